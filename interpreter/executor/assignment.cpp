// Statement family (to be built).
#include "interpreter/executor/executor.h"

void Enregistre_Blocs_Affectation() {}

int Chemin_Sans_Mot_Cle() { return kSans_Mot_Cle_Inconnu; }
