#pragma once
// Collision geometry: shapes placed by a 4×4 world matrix, and a test that
// tells whether two of them overlap (touching counts).
//
// Point, sphere, box and triangle tests are exact: separating axes between
// boxes and triangles, closest points between a sphere and a box or a
// triangle. An ellipsoid is tested in its own unit-sphere space, where boxes,
// triangles and points stay exact; a sphere or another ellipsoid becomes an
// ellipsoid there, whose distance to the unit sphere is found by iteration
// (close to exact, may miss by a hair when the two only just touch).
// A shape without geometry (no radius, no extent, no triangle) is a point.
#include <vector>

#include "platform/scene3d/modeles/modele.h"

// Column-major: element (ligne, colonne) is m[colonne * 4 + ligne]; the
// translation is m[12], m[13], m[14].
struct Matrice_4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrice_4 Identite() { return {}; }
  static Matrice_4 Translation(const Vecteur_3& t);
  static Matrice_4 Echelle(const Vecteur_3& e);
  // A turn of angle radians about axe (counter-clockwise looking down axe).
  static Matrice_4 Rotation(const Vecteur_3& axe, float angle);

  float operator()(int ligne, int colonne) const { return m[colonne * 4 + ligne]; }
  Matrice_4 operator*(const Matrice_4& b) const;
  Vecteur_3 Point(const Vecteur_3& p) const;      // with the translation
  Vecteur_3 Direction(const Vecteur_3& d) const;  // without it
  Vecteur_3 Colonne(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2]}; }
};

enum class Genre_Collision { Point, Sphere, Ellipsoide, Cube, Faces };

// A shape: its world matrix and its data in the object's own coordinates.
struct Forme_Collision {
  Genre_Collision genre = Genre_Collision::Point;
  Matrice_4 monde;
  Vecteur_3 centre;                  // point position; centre of sphere, box, ellipsoid
  float rayon = 0;                   // sphere, scaled by the largest axis scale
  Vecteur_3 demi_tailles;            // box half-extents; ellipsoid radii
  std::vector<Vecteur_3> triangles;  // faces: three corners per triangle
};

bool Collision_3D(const Forme_Collision& a, const Forme_Collision& b);

struct Boite_Englobante {
  Vecteur_3 minimum, maximum;
  bool vide = true;

  Vecteur_3 Centre() const { return (minimum + maximum) * 0.5f; }
  Vecteur_3 Demi_Tailles() const { return (maximum - minimum) * 0.5f; }
};

struct Sphere_Englobante {
  Vecteur_3 centre;
  float rayon = 0;
};

Boite_Englobante Boite_De(const std::vector<Vecteur_3>& points);
Boite_Englobante Boite_De(const Modele_Maillage& maillage);
// Centred on the bounding box, reaching the farthest point.
Sphere_Englobante Sphere_De(const std::vector<Vecteur_3>& points);
Sphere_Englobante Sphere_De(const Modele_Maillage& maillage);

// The shape of triangles (three corners each) for a genre: their bounding
// box as a cube or as the ellipsoid's radii, their bounding sphere, the
// triangles themselves, or the origin.
Forme_Collision Forme_De(Genre_Collision genre, std::vector<Vecteur_3> triangles, const Matrice_4& monde);
// The same for a mesh.
Forme_Collision Forme_De(Genre_Collision genre, const Modele_Maillage& maillage,
                         const Matrice_4& monde);
