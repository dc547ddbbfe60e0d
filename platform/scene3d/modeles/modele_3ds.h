#pragma once
// Reader of 3DS models through assimp: every mesh of the file with the full
// chain of its node transforms applied, merged into one triangle list in the
// file's own coordinates (no axis swap, no rescale), with the diffuse colours
// and texture coordinates kept.
#include <string>

#include "platform/scene3d/modeles/modele.h"

// Reads the 3DS file at the Linux path chemin into maillage; false with a
// reason (and maillage left empty) when the file cannot be read, is not a
// 3DS file or holds no triangle.
bool Lit_3ds(const std::string& chemin, Modele_Maillage& maillage, std::string& raison);
