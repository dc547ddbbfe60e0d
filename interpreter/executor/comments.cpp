// Comments and the statements recognised without a block.
// Keywords: REM, ', DLL_PROCEDURE, 2D_FILL_SOLID
#include "interpreter/executor/executor.h"

namespace {
void Rien() {}
}  // namespace

void Enregistre_Blocs_Commentaires() {
  Enregistre_Bloc(3001, Rien);   // REM, '
  Enregistre_Bloc(13015, Rien);  // DLL_PROCEDURE: recognised, does nothing
  Enregistre_Bloc(13023, Rien);  // 2D_FILL_SOLID: recognised, does nothing
}
