// DNoyau: the block pre-passes that pair IF, FOR, WHILE, REPEAT, SELECT and SUB blocks.
#include "interpreter/core/dnoyau.h"

void Controle_Structure_IF() {}
void Controle_Structure_FOR() {}
void Controle_Structure_WHILE() {}
void Controle_Structure_REPEAT() {}
void Controle_Structure_SELECT() {}
void Controle_Structure_SUB() {}
