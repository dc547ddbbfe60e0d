// The model and animation state of 3D actors, as the model statements leave it.
#pragma once
#include <cstdint>

#include "platform/scene3d/modeles/animation_3d.h"

// The animation mode of 3D actor n: Aucun when it has no model loaded.
Mode_Animation Mode_Animation_Acteur_3D(int32_t n);
// Its animation index (0 when it has no model).
int Animation_Acteur_3D(int32_t n);
// Whether the frame clock of a viewer steps its animation now.
bool Acteur_3D_Cadence(int32_t n);
