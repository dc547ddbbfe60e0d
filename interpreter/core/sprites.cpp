// Sprites: the sprite table.
#include "interpreter/core/sprites.h"

int32_t Nombre_Sprites = 0;
std::array<int32_t, 3> Couleur_Transparente{};

void SPRITE_Delete_All() {}
void Init_Table_Sprites() { Nombre_Sprites = 0; }
void Dimensionne_Sprites() {}
