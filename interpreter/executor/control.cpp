// Control flow.
// Keywords: END
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

namespace {
// END: stops the program.
void Bloc_END() { Programme_Arrete = 1; }
}  // namespace

void Enregistre_Blocs_Controle() { Enregistre_Bloc(3002, Bloc_END); }
