// DObj3D: the 3D object table.
#include "interpreter/core/dobj3d.h"

int32_t Nombre_Objets_3D = 0;

void Init_Table_Objets_3D() { Nombre_Objets_3D = 0; }
void Supprime_Objets_3D() {}
void Dimensionne_Objets_3D() {}
