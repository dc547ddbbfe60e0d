#pragma once
// Model files written by code for the tests: a tiny MD2 and a tiny 3DS.
#include <array>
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

// A key frame of a written MD2: its name and one position per vertex.
struct Image_Md2 {
  std::string nom;
  std::vector<std::array<float, 3>> positions;
};

// An MD2 of the given triangles (three vertex indices each, counter-clockwise
// seen from the front); each vertex has its own texture coordinates st, in
// texels of a 64 × 64 skin. Each frame's positions are packed over its own
// bounding box (exact at its ends, within 1/510 of its size elsewhere). No
// GL commands.
std::vector<uint8_t> Md2_Ecrit(const std::vector<std::array<uint16_t, 3>>& triangles,
                               const std::vector<std::array<int16_t, 2>>& st,
                               const std::vector<Image_Md2>& images);

// A 3DS file of one object: its vertices, texture coordinates (one per
// vertex), faces and one material of the given diffuse colour, without a
// keyframer.
std::vector<uint8_t> Trois_Ds_Maillage(const std::vector<std::array<float, 3>>& sommets,
                                       const std::vector<std::array<float, 2>>& uv,
                                       const std::vector<std::array<uint16_t, 3>>& faces,
                                       std::array<uint8_t, 3> couleur);

// The models of examples/models3d. A flat figure facing +Z (Y up, feet at
// y = 0, about 3.4 high): torso, head, two arms, two legs. Its frames
// "jump1" to "jump4" are a jumping jack (jump1 stands at rest, jump3 has the
// arms up and the legs apart), "wave1" to "wave4" raise its right arm
// (toward +X) and wave it.
std::vector<uint8_t> Md2_Personnage();
// A square pyramid, base 2 × 2 on y = 0, apex at (0, 1.5, 0), orange.
std::vector<uint8_t> Trois_Ds_Pyramide();

bool Ecrit_Fichier(const std::string& chemin, const std::vector<uint8_t>& octets);

}  // namespace fixtures_3d
