/*
 * Builds small MD2 and 3DS models byte by byte in memory, and can put such bytes on disk. The
 * builders append to an Ecrivain and return its vector. An MD2 header gives the offsets of the
 * sections before they are written, so these must follow in exactly that order and size. A 3DS
 * file is a tree of chunks whose lengths are filled in as they close, innermost first. The figure
 * is a series of poses packed by Md2_Ecrit, and the pyramid goes through Trois_Ds_Maillage.
 */
#include "fixtures_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace fixtures_3d {
namespace {

struct Ecrivain {
  std::vector<uint8_t> o;

  void U8(uint8_t v) { o.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v & 0xFF));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v & 0xFFFF));
    U16(uint16_t(v >> 16));
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  // A size of 0 ends the text with one zero byte; any other size pads it with zeros. Nothing cuts
  // a longer text, so it must fit, or the sections after it would move off their offsets.
  void Texte(const char* t, size_t taille_fixe = 0) {
    const size_t n = std::strlen(t);
    for (size_t i = 0; i < n; ++i) U8(uint8_t(t[i]));
    if (taille_fixe == 0) U8(0);
    for (size_t i = n; i < taille_fixe; ++i) U8(0);
  }
  // A 3DS chunk: id, then its whole length patched in when it closes.
  size_t Ouvre(uint16_t id) {
    // An index and not a pointer, since the vector may move its bytes while the chunk is open.
    const size_t debut = o.size();
    U16(id);
    U32(0);
    return debut;
  }
  void Ferme(size_t debut) {
    // The count starts at the id, so the six header bytes are in it: the version chunk with its
    // one U32 closes at 10.
    const uint32_t longueur = uint32_t(o.size() - debut);
    std::memcpy(&o[debut + 2], &longueur, 4);
  }
};

}  // namespace

// The four bytes must already be there: nothing is checked or appended. A value of -1 gives four
// FF bytes.
void Ecrit_Entier(std::vector<uint8_t>& octets, size_t offset, int32_t valeur) {
  const uint32_t v = uint32_t(valeur);
  for (int i = 0; i < 4; ++i) octets[offset + size_t(i)] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> Md2_Minuscule() {
  Ecrivain e;
  e.Texte("IDP2", 4);
  // The magic and these sixteen integers take 68 bytes, where the skins start. The other offsets
  // follow from the sizes: 68 + 64 = 132, + 3 × 4 = 144, + 12 = 156, + 5 × 52 = 416, + 11 × 4 =
  // 460.
  const int32_t entete[16] = {8, Md2_Peau_Largeur, Md2_Peau_Hauteur, Md2_Taille_Image,
                              1,    // skins
                              3,    // vertices
                              3,    // texture coordinates
                              1,    // triangles
                              11,   // GL command words
                              5,    // frames
                              Md2_Skins, Md2_Coordonnees, Md2_Triangles, Md2_Images,
                              Md2_Commandes, Md2_Fin};
  for (int32_t v : entete) e.U32(uint32_t(v));
  e.Texte("skin.pcx", 64);
  // Texels of the 64 × 32 skin: 32 / 64 and 16 / 32 both give the 0.5 of the GL commands below.
  const int16_t st[6] = {0, 0, 32, 0, 0, 16};
  for (int16_t v : st) e.U16(uint16_t(v));
  for (uint16_t v : {0, 1, 2, 0, 1, 2}) e.U16(v);
  const char* noms[5] = {"stand1", "stand2", "run1", "run2", "run3"};
  for (int i = 0; i < 5; ++i) {
    for (float v : {0.5f, 0.5f, 0.5f}) e.F32(v);  // scale
    for (float v : {float(i), 0.0f, 0.0f}) e.F32(v);  // translate
    e.Texte(noms[i], 16);
    // Per vertex, three packed coordinates and a normal index. A coordinate is byte × scale +
    // translate: for i = 2 the second vertex has x = 10 × 0.5 + 2 = 7.
    for (uint8_t v : {0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, 0}) e.U8(v);
  }
  // One strip of three corners (s, t as floats, then the vertex), then 0.
  e.U32(3);
  const float s[3] = {0, 0.5f, 0}, t[3] = {0, 0, 0.5f};
  for (int i = 0; i < 3; ++i) {
    e.F32(s[i]);
    e.F32(t[i]);
    e.U32(uint32_t(i));
  }
  e.U32(0);
  return e.o;
}

std::vector<uint8_t> Trois_Ds_Triangle(float dx, float dy, float dz, float gx, float gy, float gz) {
  Ecrivain e;
  const size_t principal = e.Ouvre(0x4D4D);
  const size_t version = e.Ouvre(0x0002);
  e.U32(3);
  e.Ferme(version);
  const size_t editeur = e.Ouvre(0x3D3D);

  const size_t matiere = e.Ouvre(0xAFFF);
  const size_t nom_matiere = e.Ouvre(0xA000);
  e.Texte("rouge");
  e.Ferme(nom_matiere);
  const size_t diffuse = e.Ouvre(0xA020);
  const size_t couleur = e.Ouvre(0x0011);  // three bytes of colour
  e.U8(255);
  e.U8(0);
  e.U8(0);
  e.Ferme(couleur);
  e.Ferme(diffuse);
  e.Ferme(matiere);

  const size_t objet = e.Ouvre(0x4000);
  e.Texte("tri");
  const size_t maillage = e.Ouvre(0x4100);
  const size_t sommets = e.Ouvre(0x4110);
  e.U16(3);
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) e.F32(v);
  e.Ferme(sommets);
  const size_t coordonnees = e.Ouvre(0x4140);
  e.U16(3);
  for (float v : {0.f, 0.f, 1.f, 0.f, 0.f, 1.f}) e.F32(v);
  e.Ferme(coordonnees);
  const size_t faces = e.Ouvre(0x4120);
  e.U16(1);
  for (uint16_t v : {0, 1, 2, 0}) e.U16(v);  // three corners, then flags
  const size_t matieres = e.Ouvre(0x4130);
  e.Texte("rouge");
  e.U16(1);
  e.U16(0);
  e.Ferme(matieres);
  e.Ferme(faces);
  e.Ferme(maillage);
  e.Ferme(objet);
  e.Ferme(editeur);

  // Keyframer: a group node moving by (gx, gy, gz), and the object's node
  // under it moving by (dx, dy, dz).
  const size_t images_cles = e.Ouvre(0xB000);
  // A parent is the id of another node, 0xFFFF for none; a null instance leaves that chunk out.
  // The single key at frame 0 makes the move constant.
  const auto noeud = [&e](uint16_t id, const char* nom, const char* instance, uint16_t parent,
                          float x, float y, float z) {
    const size_t n = e.Ouvre(0xB002);
    const size_t numero = e.Ouvre(0xB030);
    e.U16(id);
    e.Ferme(numero);
    const size_t entete = e.Ouvre(0xB010);
    e.Texte(nom);
    e.U16(0);
    e.U16(0);
    e.U16(parent);
    e.Ferme(entete);
    if (instance) {
      const size_t nom_instance = e.Ouvre(0xB011);
      e.Texte(instance);
      e.Ferme(nom_instance);
    }
    const size_t pivot = e.Ouvre(0xB013);
    for (float v : {0.f, 0.f, 0.f}) e.F32(v);
    e.Ferme(pivot);
    const size_t piste = e.Ouvre(0xB020);
    e.U16(0);  // track flags
    e.U32(0);
    e.U32(0);
    e.U32(1);  // keys
    e.U32(0);  // frame
    e.U16(0);  // no spline data
    e.F32(x);
    e.F32(y);
    e.F32(z);
    e.Ferme(piste);
    e.Ferme(n);
  };
  noeud(0, "$$$DUMMY", "groupe", 0xFFFF, gx, gy, gz);
  // Parent 0 is the group's id, so the two moves add up: (1, 0, 0) under a group at (0, 2, 0) puts
  // the triangle at (1, 2, 0).
  noeud(1, "tri", nullptr, 0, dx, dy, dz);
  e.Ferme(images_cles);
  e.Ferme(principal);
  return e.o;
}

// The frames must have as many positions as the first one, and st one entry per vertex; neither is
// checked. The figure, with 24 vertices, 12 triangles and 8 frames, gets its coordinates at 132,
// triangles at 228, frames at 372 and its end at 1460.
std::vector<uint8_t> Md2_Ecrit(const std::vector<std::array<uint16_t, 3>>& triangles,
                               const std::vector<std::array<int16_t, 2>>& st,
                               const std::vector<Image_Md2>& images) {
  const int32_t sommets = images.empty() ? 0 : int32_t(images[0].positions.size());
  const int32_t taille_image = 40 + 4 * sommets;
  const int32_t ofs_peaux = 68, ofs_st = ofs_peaux + 64, ofs_triangles = ofs_st + 4 * int32_t(st.size()),
                ofs_images = ofs_triangles + 12 * int32_t(triangles.size()),
                fin = ofs_images + taille_image * int32_t(images.size());
  Ecrivain e;
  e.Texte("IDP2", 4);
  const int32_t entete[16] = {8, 64, 64, taille_image, 1, sommets, int32_t(st.size()),
                              int32_t(triangles.size()), 0, int32_t(images.size()),
                              ofs_peaux, ofs_st, ofs_triangles, ofs_images, fin, fin};
  for (int32_t v : entete) e.U32(uint32_t(v));
  e.Texte("skin.pcx", 64);
  for (const auto& c : st) {
    e.U16(uint16_t(c[0]));
    e.U16(uint16_t(c[1]));
  }
  for (const auto& t : triangles) {
    for (uint16_t v : t) e.U16(v);
    for (uint16_t v : t) e.U16(v);  // each vertex has its own coordinates
  }
  for (const Image_Md2& image : images) {
    std::array<float, 3> bas{0, 0, 0}, haut{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      // Starting both bounds from the first vertex keeps the origin out of the box when the
      // vertices lie away from it.
      bas[size_t(k)] = haut[size_t(k)] = image.positions.empty() ? 0 : image.positions[0][size_t(k)];
      for (const auto& p : image.positions) {
        bas[size_t(k)] = std::min(bas[size_t(k)], p[size_t(k)]);
        haut[size_t(k)] = std::max(haut[size_t(k)], p[size_t(k)]);
      }
    }
    std::array<float, 3> echelle;
    // An axis without extent, like z in the flat figure, takes scale 1, since 0 would divide by
    // zero below. Its bytes are then 0 and the position is exact.
    for (size_t k = 0; k < 3; ++k) echelle[k] = haut[k] > bas[k] ? (haut[k] - bas[k]) / 255 : 1;
    for (float v : echelle) e.F32(v);
    for (float v : bas) e.F32(v);
    e.Texte(image.nom.c_str(), 16);
    for (const auto& p : image.positions) {
      // Rounds to the nearest step: with x from 0 to 5.1 the step is 0.02 and 1.0 becomes byte 50.
      for (size_t k = 0; k < 3; ++k)
        e.U8(uint8_t(std::clamp(std::lround((p[k] - bas[k]) / echelle[k]), 0L, 255L)));
      e.U8(0);  // normal index
    }
  }
  return e.o;
}

// Counts and indices go out in 16 bits, so a list may have at most 65535 entries. The sizes of the
// lists are not compared.
std::vector<uint8_t> Trois_Ds_Maillage(const std::vector<std::array<float, 3>>& sommets,
                                       const std::vector<std::array<float, 2>>& uv,
                                       const std::vector<std::array<uint16_t, 3>>& faces,
                                       std::array<uint8_t, 3> couleur) {
  Ecrivain e;
  const size_t principal = e.Ouvre(0x4D4D);
  const size_t version = e.Ouvre(0x0002);
  e.U32(3);
  e.Ferme(version);
  const size_t editeur = e.Ouvre(0x3D3D);
  const size_t matiere = e.Ouvre(0xAFFF);
  const size_t nom_matiere = e.Ouvre(0xA000);
  e.Texte("couleur");
  e.Ferme(nom_matiere);
  const size_t diffuse = e.Ouvre(0xA020);
  const size_t octets = e.Ouvre(0x0011);
  for (uint8_t c : couleur) e.U8(c);
  e.Ferme(octets);
  e.Ferme(diffuse);
  e.Ferme(matiere);
  const size_t objet = e.Ouvre(0x4000);
  e.Texte("maillage");
  const size_t maillage = e.Ouvre(0x4100);
  const size_t points = e.Ouvre(0x4110);
  e.U16(uint16_t(sommets.size()));
  for (const auto& p : sommets)
    for (float v : p) e.F32(v);
  e.Ferme(points);
  if (!uv.empty()) {
    const size_t coordonnees = e.Ouvre(0x4140);
    e.U16(uint16_t(uv.size()));
    for (const auto& c : uv)
      for (float v : c) e.F32(v);
    e.Ferme(coordonnees);
  }
  const size_t liste = e.Ouvre(0x4120);
  e.U16(uint16_t(faces.size()));
  for (const auto& f : faces) {
    for (uint16_t v : f) e.U16(v);
    e.U16(0);  // flags
  }
  const size_t matieres = e.Ouvre(0x4130);
  e.Texte("couleur");
  e.U16(uint16_t(faces.size()));
  for (size_t i = 0; i < faces.size(); ++i) e.U16(uint16_t(i));
  e.Ferme(matieres);
  // A smoothing group of its own for each face: the faces stay flat (without
  // groups the reader smooths them all together).
  const size_t lissage = e.Ouvre(0x4150);
  // One word per face, without a count of its own. Face 0 gets 1, face 5 gets 32, and from face 32
  // the bits start over with 1.
  for (size_t i = 0; i < faces.size(); ++i) e.U32(1u << (i % 32));
  e.Ferme(lissage);
  e.Ferme(liste);
  e.Ferme(maillage);
  e.Ferme(objet);
  e.Ferme(editeur);
  e.Ferme(principal);
  return e.o;
}

namespace {

using Point_3 = std::array<float, 3>;

// A bar of the figure: four corners from a pivot, along an angle (degrees
// from +X, counter-clockwise), counter-clockwise seen from +Z.
void Barre(std::vector<Point_3>& p, float x, float y, float longueur, float largeur, float degres) {
  const float a = degres * 3.14159265f / 180;
  const float dx = std::cos(a), dy = std::sin(a);
  // Half the width, across the bar; the pivot is the middle of its short side. The torso, 0.9 wide
  // from (0, 1.4) upward, gets the corners (0.45, 1.4), (0.45, 2.7), (-0.45, 2.7) and (-0.45,
  // 1.4).
  const float nx = -dy * largeur / 2, ny = dx * largeur / 2;
  p.push_back({x - nx, y - ny, 0});
  p.push_back({x + dx * longueur - nx, y + dy * longueur - ny, 0});
  p.push_back({x + dx * longueur + nx, y + dy * longueur + ny, 0});
  p.push_back({x + nx, y + ny, 0});
}

// The figure with its limbs at these angles (degrees from straight down,
// counter-clockwise seen from the front).
std::vector<Point_3> Pose_Personnage(float bras_gauche, float bras_droit, float jambe_gauche,
                                     float jambe_droite) {
  // A pose yields 24 points in a fixed order, four per bar; Md2_Personnage relies on it for its
  // triangles and texture coordinates.
  std::vector<Point_3> p;
  Barre(p, 0, 1.4f, 1.3f, 0.9f, 90);                                 // torso
  Barre(p, 0, 2.75f, 0.6f, 0.6f, 90);                                // head
  // The -90 turns an angle from straight down into Barre's angle from +X. A positive angle swings
  // a limb toward +X: 75 points it at -15 degrees.
  Barre(p, -0.55f, 2.6f, 1.1f, 0.2f, -90 + bras_gauche);             // left arm (−X)
  Barre(p, 0.55f, 2.6f, 1.1f, 0.2f, -90 + bras_droit);               // right arm (+X)
  Barre(p, -0.22f, 1.45f, 1.45f, 0.28f, -90 + jambe_gauche);         // left leg
  Barre(p, 0.22f, 1.45f, 1.45f, 0.28f, -90 + jambe_droite);          // right leg
  return p;
}

}  // namespace

std::vector<uint8_t> Md2_Personnage() {
  std::vector<std::array<uint16_t, 3>> triangles;
  // A bar is split along the diagonal from its first corner: bar 2 gives (8, 9, 10) and (8, 10,
  // 11).
  for (uint16_t b = 0; b < 6; ++b) {
    const uint16_t o = uint16_t(4 * b);
    triangles.push_back({o, uint16_t(o + 1), uint16_t(o + 2)});
    triangles.push_back({o, uint16_t(o + 2), uint16_t(o + 3)});
  }
  // Texture coordinates: the figure's outline over the skin.
  const std::vector<Point_3> repos = Pose_Personnage(0, 0, 0, 0);
  // Taken once, from the pose at rest, so the skin moves with the limbs. The y axis is turned
  // over, as texel rows run down: the soles at y = 0 fall on row 56, the top of the head at 3.35
  // on row 2.
  std::vector<std::array<int16_t, 2>> st;
  for (const Point_3& q : repos)
    st.push_back({int16_t(std::lround((q[0] + 2) * 16)), int16_t(std::lround((3.5f - q[1]) * 16))});
  std::vector<Image_Md2> images;
  // The left limbs get the negated angles, which mirrors the figure about its middle.
  const float bras[4] = {0, 75, 150, 75}, jambes[4] = {0, 12, 25, 12};
  for (int i = 0; i < 4; ++i)
    images.push_back({"jump" + std::to_string(i + 1), Pose_Personnage(-bras[i], bras[i], -jambes[i], jambes[i])});
  const float salut[4] = {120, 160, 120, 160};
  for (int i = 0; i < 4; ++i)
    images.push_back({"wave" + std::to_string(i + 1), Pose_Personnage(0, salut[i], 0, 0)});
  return Md2_Ecrit(triangles, st, images);
}

std::vector<uint8_t> Trois_Ds_Pyramide() {
  const std::vector<std::array<float, 3>> sommets = {
      {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {0, 1.5f, 0}};
  const std::vector<std::array<float, 2>> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
  // Counter-clockwise seen from outside.
  const std::vector<std::array<uint16_t, 3>> faces = {
      {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {0, 3, 2}, {0, 2, 1}};
  return Trois_Ds_Maillage(sommets, uv, faces, {255, 140, 0});
}

bool Ecrit_Fichier(const std::string& chemin, const std::vector<uint8_t>& octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  // After a failed open the stream is in error, the write does nothing and the result is false.
  f.write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
  return bool(f);
}

}  // namespace fixtures_3d
