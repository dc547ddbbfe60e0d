#pragma once
// Neutral model data: what a model file holds once read, in the file's own
// coordinates, ready to be handed to whatever draws or tests it.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct Vecteur_2 {
  float x = 0, y = 0;
};

struct Vecteur_3 {
  float x = 0, y = 0, z = 0;

  Vecteur_3 operator+(const Vecteur_3& b) const { return {x + b.x, y + b.y, z + b.z}; }
  Vecteur_3 operator-(const Vecteur_3& b) const { return {x - b.x, y - b.y, z - b.z}; }
  Vecteur_3 operator-() const { return {-x, -y, -z}; }
  Vecteur_3 operator*(float k) const { return {x * k, y * k, z * k}; }
  Vecteur_3& operator+=(const Vecteur_3& b) { x += b.x; y += b.y; z += b.z; return *this; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

inline float Produit_Scalaire(const Vecteur_3& a, const Vecteur_3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vecteur_3 Produit_Vectoriel(const Vecteur_3& a, const Vecteur_3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Longueur(const Vecteur_3& a) { return std::sqrt(Produit_Scalaire(a, a)); }
// The vector scaled to length 1; a null vector gives the fallback.
inline Vecteur_3 Normalise(const Vecteur_3& a, Vecteur_3 repli = {0, 0, 1}) {
  const float l = Longueur(a);
  return l > 1e-20f ? a * (1.0f / l) : repli;
}

struct Couleur_4 {
  float r = 1, g = 1, b = 1, a = 1;
};

// A triangle list: three corners per triangle, each corner with its
// position, normal, texture coordinates and diffuse colour (the four lists
// always have the same length).
struct Modele_Maillage {
  std::vector<Vecteur_3> positions;
  std::vector<Vecteur_3> normales;
  std::vector<Vecteur_2> coordonnees_texture;
  std::vector<Couleur_4> couleurs;

  size_t Nombre_Triangles() const { return positions.size() / 3; }
};

// One keyframe: a position and a normal per vertex of the model.
struct Modele_Image {
  std::string nom;
  std::vector<Vecteur_3> positions;
  std::vector<Vecteur_3> normales;
};

// A run of consecutive keyframes played as one animation (both ends
// included, indices into Modele_Images_Cles::images).
struct Modele_Animation {
  std::string nom;
  int premiere = 0;
  int derniere = 0;
};

// A model animated by keyframes: one topology and one set of texture
// coordinates, and one set of vertex positions per keyframe. Each triangle
// corner names a vertex (an index into every keyframe's lists) and carries
// its own texture coordinates.
struct Modele_Images_Cles {
  std::vector<uint32_t> sommets;                 // three per triangle
  std::vector<Vecteur_2> coordonnees_texture;    // one per corner
  std::vector<Modele_Image> images;
  std::vector<Modele_Animation> animations;

  size_t Nombre_Triangles() const { return sommets.size() / 3; }
  size_t Nombre_Sommets() const { return images.empty() ? 0 : images[0].positions.size(); }
};

// The triangle list of the model in the given pose (one position and normal
// per vertex), in white.
Modele_Maillage Maillage_De_Pose(const Modele_Images_Cles& modele,
                                 const std::vector<Vecteur_3>& positions,
                                 const std::vector<Vecteur_3>& normales);

// Vertex normals of a pose: the area-weighted mean of the normals of the
// triangles around each vertex (counter-clockwise corners face outward).
std::vector<Vecteur_3> Normales_De_Sommets(const std::vector<uint32_t>& sommets,
                                           const std::vector<Vecteur_3>& positions);
