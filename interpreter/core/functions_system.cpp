#include "interpreter/core/functions.h"

void Enregistre_Fonctions_Systeme() {}
