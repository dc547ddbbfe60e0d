// Statement family (to be built).
#include "interpreter/executor/executor.h"

void Enregistre_Blocs_Reglages() {}
