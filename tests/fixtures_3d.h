#pragma once
// Model files written by code for the tests: a tiny MD2 and a tiny 3DS.
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures_3d {

// Where the sections of the tiny MD2 lie.
constexpr int Md2_Skins = 68, Md2_Coordonnees = 132, Md2_Triangles = 144, Md2_Images = 156,
              Md2_Taille_Image = 52, Md2_Commandes = 416, Md2_Fin = 460;
constexpr int Md2_Peau_Largeur = 64, Md2_Peau_Hauteur = 32;

// One triangle, three vertices, five frames "stand1", "stand2", "run1",
// "run2", "run3". Frame i places the vertices at (i, 0, 0), (i + 5, 0, 0)
// and (i, 5, 0); the corners' texture coordinates are (0, 0), (0.5, 0) and
// (0, 0.5).
std::vector<uint8_t> Md2_Minuscule();

// Overwrites the little-endian 32-bit integer at offset.
void Ecrit_Entier(std::vector<uint8_t>& octets, size_t offset, int32_t valeur);

// A 3DS file of one triangle (0,0,0), (1,0,0), (0,1,0) with texture
// coordinates (0,0), (1,0), (0,1), a material of diffuse colour (255, 0, 0)
// and, in its keyframer, the object's node moving it by (dx, dy, dz) under a
// group node moving by (gx, gy, gz).
std::vector<uint8_t> Trois_Ds_Triangle(float dx, float dy, float dz, float gx = 0, float gy = 0,
                                       float gz = 0);

bool Ecrit_Fichier(const std::string& chemin, const std::vector<uint8_t>& octets);

}  // namespace fixtures_3d
