#pragma once
// Sprites: the sprite table and the sprite controls.
#include <array>
#include <cstdint>

extern int32_t Nombre_Sprites;
extern std::array<int32_t, 3> Couleur_Transparente;
void SPRITE_Delete_All();
void Init_Table_Sprites();
void Dimensionne_Sprites();
