#pragma once
// Reader of MD2 models (keyframe-animated triangle meshes). Every count and
// offset of the header is checked against the file's size and against fixed
// limits before anything is allocated or read: a truncated or hostile file
// is refused with a reason, never read past its end. Skins are ignored;
// texture coordinates are divided by the skin size. Animations are the runs
// of consecutive keyframes whose names agree once trailing digits are
// removed, in file order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene3d/modeles/modele.h"

namespace md2 {
constexpr int Sommets_Max = 4096;
constexpr int Triangles_Max = 8192;
constexpr int Images_Max = 1024;
constexpr int Peau_Max = 4096;          // skin width and height
constexpr int Coordonnees_Max = 32768;  // texture coordinate pairs
constexpr int Peaux_Max = 256;          // skin names
constexpr int Commandes_Max = 1 << 20;  // GL command words
constexpr size_t Taille_Fichier_Max = 64u << 20;
}  // namespace md2

// Reads the MD2 file at the Linux path chemin into modele; false with a
// reason (and modele left empty) on failure.
bool Lit_Md2(const std::string& chemin, Modele_Images_Cles& modele, std::string& raison);

// The same from the file's bytes.
bool Lit_Md2_Octets(const uint8_t* octets, size_t taille, Modele_Images_Cles& modele,
                    std::string& raison);

// A frame name without its trailing digits: the name of its animation.
std::string Nom_Animation_Md2(const std::string& nom_image);
