#pragma once
// DObj3D: the 3D object table.
#include <cstdint>

extern int32_t Nombre_Objets_3D;
void Init_Table_Objets_3D();
void Supprime_Objets_3D();
void Dimensionne_Objets_3D();
