/*
 * Decodes an MD2 file into a keyframe model. The path version loads the whole file into memory and
 * hands it to the byte version, which does all the parsing. That one validates the header, then
 * the bounds of its sections, and only then builds triangles, frames and animations. The order
 * matters: frame normals need the triangle indices, and animations need the frame names. A refusal
 * passes through Refuse, which empties the model, so a rejected file leaves no half-filled data
 * behind.
 */
#include "platform/scene3d/modeles/md2.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Layout of the file: a header of 17 little-endian 32-bit integers.
constexpr size_t Taille_Entete = 17 * 4;
constexpr size_t Taille_Peau = 64;          // one skin name
constexpr size_t Taille_Coordonnee = 4;     // two 16-bit integers
constexpr size_t Taille_Triangle = 12;      // three vertex, three coordinate indices
constexpr size_t Taille_Entete_Image = 40;  // scale, translate, 16-byte name
constexpr size_t Taille_Sommet = 4;         // three packed coordinates, a normal index
constexpr size_t Taille_Commande = 4;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 08 00 00 00
// gives 8. The copy keeps the bit pattern, so FF FF FF FF gives -1.
int32_t Entier_32(const uint8_t* p) {
  const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                     uint32_t(p[3]) << 24;
  int32_t r;
  std::memcpy(&r, &v, 4);
  return r;
}
// Signed, for texture coordinates: FE FF gives -2, and negative values are let through.
int Entier_16(const uint8_t* p) {
  const uint16_t v = uint16_t(p[0] | p[1] << 8);
  int16_t r;
  std::memcpy(&r, &v, 2);
  return r;
}
// Unsigned, for triangle indices: FF FF gives 65535, which is above both index limits and so fails
// the range check instead of becoming -1.
unsigned Naturel_16(const uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }
// Reinterprets the four bytes as a float: 00 00 80 3F gives 1. NaN and infinity come through
// unchanged, so the caller has to test for them.
float Reel_32(const uint8_t* p) {
  const uint32_t v = uint32_t(Entier_32(p));
  float r;
  std::memcpy(&r, &v, 4);
  return r;
}

// Lit_Md2_Octets fills these through a table of pointers; the order of that table, not of this
// declaration, must follow the file.
struct Entete {
  int32_t ident, version, peau_largeur, peau_hauteur, taille_image;
  int32_t nb_peaux, nb_sommets, nb_coordonnees, nb_triangles, nb_commandes, nb_images;
  int32_t ofs_peaux, ofs_coordonnees, ofs_triangles, ofs_images, ofs_commandes, ofs_fin;
};

// True when count elements of size bytes from offset lie inside the file
// (64-bit arithmetic: no overflow for any 32-bit count and offset).
bool Dans_Fichier(int32_t offset, int32_t count, size_t size, size_t taille) {
  // Tested before the unsigned conversion, which would turn a negative value into a huge one.
  if (offset < 0 || count < 0) return false;
  const uint64_t fin = uint64_t(offset) + uint64_t(count) * uint64_t(size);
  // With taille 1000, 25 elements of 4 bytes at offset 900 end exactly at 1000 and pass; 26 do
  // not. A non-empty section must also start after the header, while an empty one may carry any
  // offset up to the end, even 0.
  return fin <= taille && (count == 0 || uint64_t(offset) >= Taille_Entete);
}

// Always returns false, so that a caller can reset the model, set the reason and leave in one
// statement.
bool Refuse(Modele_Images_Cles& modele, std::string& raison, const std::string& texte) {
  modele = Modele_Images_Cles{};
  raison = texte;
  return false;
}

}  // namespace

// "run12" gives "run" and "a1b2" gives "a1b"; a name made only of digits gives an empty string.
std::string Nom_Animation_Md2(const std::string& nom_image) {
  size_t fin = nom_image.size();
  while (fin > 0 && nom_image[fin - 1] >= '0' && nom_image[fin - 1] <= '9') --fin;
  return nom_image.substr(0, fin);
}

bool Lit_Md2_Octets(const uint8_t* octets, size_t taille, Modele_Images_Cles& modele,
                    std::string& raison) {
  modele = Modele_Images_Cles{};
  // Has to come first: the header reads and the signature comparison below touch the first 68
  // bytes unconditionally.
  if (octets == nullptr || taille < Taille_Entete)
    return Refuse(modele, raison, "MD2 file shorter than its header");
  if (taille > md2::Taille_Fichier_Max) return Refuse(modele, raison, "MD2 file too large");

  Entete e;
  // In file order: champs[i] receives the word at byte 4 * i, so ofs_fin comes from bytes 64 to
  // 67. Moving an entry would shift values into the wrong fields.
  int32_t* champs[] = {&e.ident, &e.version, &e.peau_largeur, &e.peau_hauteur, &e.taille_image,
                       &e.nb_peaux, &e.nb_sommets, &e.nb_coordonnees, &e.nb_triangles,
                       &e.nb_commandes, &e.nb_images, &e.ofs_peaux, &e.ofs_coordonnees,
                       &e.ofs_triangles, &e.ofs_images, &e.ofs_commandes, &e.ofs_fin};
  for (size_t i = 0; i < 17; ++i) *champs[i] = Entier_32(octets + 4 * i);

  if (std::memcmp(octets, "IDP2", 4) != 0) return Refuse(modele, raison, "not an MD2 file");
  if (e.version != 8) return Refuse(modele, raison, "unsupported MD2 version");
  // Zero must be refused because both sizes divide the texture coordinates below.
  if (e.peau_largeur <= 0 || e.peau_hauteur <= 0 || e.peau_largeur > md2::Peau_Max ||
      e.peau_hauteur > md2::Peau_Max)
    return Refuse(modele, raison, "bad MD2 skin size");
  if (e.nb_sommets <= 0 || e.nb_sommets > md2::Sommets_Max)
    return Refuse(modele, raison, "bad MD2 vertex count");
  if (e.nb_triangles <= 0 || e.nb_triangles > md2::Triangles_Max)
    return Refuse(modele, raison, "bad MD2 triangle count");
  if (e.nb_images <= 0 || e.nb_images > md2::Images_Max)
    return Refuse(modele, raison, "bad MD2 frame count");
  // Unlike skins and commands, coordinates cannot be absent: each triangle corner has to name one.
  if (e.nb_coordonnees <= 0 || e.nb_coordonnees > md2::Coordonnees_Max)
    return Refuse(modele, raison, "bad MD2 texture coordinate count");
  if (e.nb_peaux < 0 || e.nb_peaux > md2::Peaux_Max)
    return Refuse(modele, raison, "bad MD2 skin count");
  if (e.nb_commandes < 0 || e.nb_commandes > md2::Commandes_Max)
    return Refuse(modele, raison, "bad MD2 command count");
  // For 100 vertices a frame needs 40 + 400 = 440 bytes, so a stride from 440 to 1464 is accepted.
  // Extra bytes are harmless because frames are stepped by taille_image, not by this minimum.
  const uint64_t image_min = Taille_Entete_Image + uint64_t(e.nb_sommets) * Taille_Sommet;
  if (e.taille_image < 0 || uint64_t(e.taille_image) < image_min ||
      uint64_t(e.taille_image) > image_min + 1024)
    return Refuse(modele, raison, "bad MD2 frame size");
  if (e.ofs_fin < 0 || uint64_t(e.ofs_fin) > taille)
    return Refuse(modele, raison, "MD2 file shorter than its end offset");
  // Sections are measured against the declared end, not the real size; bytes after it are
  // tolerated and ignored.
  const size_t fin = size_t(e.ofs_fin);
  // The loops below do plain pointer arithmetic on these offsets and rely on this test for their
  // bounds.
  if (!Dans_Fichier(e.ofs_peaux, e.nb_peaux, Taille_Peau, fin) ||
      !Dans_Fichier(e.ofs_coordonnees, e.nb_coordonnees, Taille_Coordonnee, fin) ||
      !Dans_Fichier(e.ofs_triangles, e.nb_triangles, Taille_Triangle, fin) ||
      !Dans_Fichier(e.ofs_images, e.nb_images, size_t(e.taille_image), fin) ||
      !Dans_Fichier(e.ofs_commandes, e.nb_commandes, Taille_Commande, fin))
    return Refuse(modele, raison, "MD2 section past the end of the file");

  // Triangles: vertex and texture coordinate indices, all checked.
  const float largeur = float(e.peau_largeur), hauteur = float(e.peau_hauteur);
  const size_t coins = size_t(e.nb_triangles) * 3;
  modele.sommets.reserve(coins);
  modele.coordonnees_texture.reserve(coins);
  for (int32_t t = 0; t < e.nb_triangles; ++t) {
    const uint8_t* p = octets + e.ofs_triangles + size_t(t) * Taille_Triangle;
    for (int c = 0; c < 3; ++c) {
      const unsigned s = Naturel_16(p + 2 * c);
      const unsigned st = Naturel_16(p + 6 + 2 * c);
      // Vertex indices accepted here are valid in every frame, since each one gets exactly
      // nb_sommets positions.
      if (s >= unsigned(e.nb_sommets) || st >= unsigned(e.nb_coordonnees))
        return Refuse(modele, raison, "MD2 triangle index out of range");
      const uint8_t* q = octets + e.ofs_coordonnees + size_t(st) * Taille_Coordonnee;
      modele.sommets.push_back(s);
      // On a skin 256 wide, 64 becomes 0.25. Nothing is clamped or flipped, so values outside 0 to
      // 1 survive.
      modele.coordonnees_texture.push_back({float(Entier_16(q)) / largeur,
                                            float(Entier_16(q + 2)) / hauteur});
    }
  }

  // Frames: each vertex is three bytes scaled then translated.
  modele.images.resize(size_t(e.nb_images));
  for (int32_t i = 0; i < e.nb_images; ++i) {
    // Within a frame: scale at byte 0, translation at 12, name at 24, vertices from 40.
    const uint8_t* p = octets + e.ofs_images + size_t(i) * size_t(e.taille_image);
    float echelle[3], translation[3];
    for (int k = 0; k < 3; ++k) {
      echelle[k] = Reel_32(p + 4 * k);
      translation[k] = Reel_32(p + 12 + 4 * k);
      // Far beyond any real model: keeps the positions' cross products (the
      // normals) finite.
      if (!std::isfinite(echelle[k]) || !std::isfinite(translation[k]) ||
          std::fabs(echelle[k]) > 1e6f || std::fabs(translation[k]) > 1e6f)
        return Refuse(modele, raison, "bad MD2 frame scale or position");
    }
    Modele_Image& image = modele.images[size_t(i)];
    const char* nom = reinterpret_cast<const char*>(p + 24);
    // A name that fills its 16 bytes has no terminator, hence the bounded length.
    image.nom.assign(nom, strnlen(nom, 16));
    image.positions.resize(size_t(e.nb_sommets));
    for (int32_t s = 0; s < e.nb_sommets; ++s) {
      const uint8_t* v = p + Taille_Entete_Image + size_t(s) * Taille_Sommet;
      // With scale 0.5 and translation -10, byte 200 gives 90.
      image.positions[size_t(s)] = {float(v[0]) * echelle[0] + translation[0],
                                    float(v[1]) * echelle[1] + translation[1],
                                    float(v[2]) * echelle[2] + translation[2]};
    }
    // The normal index byte is not used: normals are computed from the faces.
    image.normales = Normales_De_Sommets(modele.sommets, image.positions);
  }

  // Animations: runs of frames sharing a name without its trailing digits.
  for (int32_t i = 0; i < e.nb_images; ++i) {
    // Frames stand1, stand2, run1, stand3 give three animations: stand 0 to 1, run 2 to 2, stand 3
    // to 3. A name that comes back later opens a new run rather than extending the old one.
    const std::string nom = Nom_Animation_Md2(modele.images[size_t(i)].nom);
    if (!modele.animations.empty() && modele.animations.back().nom == nom &&
        modele.animations.back().derniere == i - 1)
      modele.animations.back().derniere = i;
    else
      modele.animations.push_back({nom, int(i), int(i)});
  }
  raison.clear();
  return true;
}

bool Lit_Md2(const std::string& chemin, Modele_Images_Cles& modele, std::string& raison) {
  modele = Modele_Images_Cles{};
  // Opened at the end so that tellg gives the size straight away.
  std::ifstream f(chemin, std::ios::binary | std::ios::ate);
  if (!f) return Refuse(modele, raison, "cannot open the MD2 file");
  const std::streamoff taille = f.tellg();
  if (taille < 0) return Refuse(modele, raison, "cannot read the MD2 file");
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (uint64_t(taille) > md2::Taille_Fichier_Max) return Refuse(modele, raison, "MD2 file too large");
  std::vector<uint8_t> octets(static_cast<size_t>(taille));
  f.seekg(0);
  // An empty file gets through this read of zero bytes and is refused by Lit_Md2_Octets as shorter
  // than its header.
  if (!f.read(reinterpret_cast<char*>(octets.data()), taille))
    return Refuse(modele, raison, "cannot read the MD2 file");
  return Lit_Md2_Octets(octets.data(), octets.size(), modele, raison);
}
