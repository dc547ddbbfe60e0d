/*
 * Decides whether two placed shapes touch, and derives bounds and collision shapes from points.
 * Collision_3D brings both shapes into world space with Vers_Monde, which reduces an empty or
 * degenerate one to a point, and Se_Touchent chooses the test. An ellipsoid is made the unit
 * sphere by a change of space, spheres measure nearest distances, and points, boxes and triangles
 * use separating axes. Comparisons allow a tolerance that grows with the coordinates, so shapes in
 * bare contact count as touching. Forme_De keeps its shapes in local space and stores the matrix
 * for the test to apply.
 */
#include "platform/scene3d/modeles/collisions_3d.h"

#include <algorithm>
#include <cmath>

// ---- Matrices --------------------------------------------------------------

Matrice_4 Matrice_4::Translation(const Vecteur_3& t) {
  Matrice_4 r;
  // Entries 12 to 14 are the fourth column, which Point adds and Direction leaves out.
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Matrice_4 Matrice_4::Echelle(const Vecteur_3& e) {
  Matrice_4 r;
  r.m[0] = e.x;
  r.m[5] = e.y;
  r.m[10] = e.z;
  return r;
}

Matrice_4 Matrice_4::Rotation(const Vecteur_3& axe, float angle) {
  const Vecteur_3 a = Normalise(axe);
  // The angle is in radians. A quarter turn about Z has c = 0, s = 1 and k = 1, so the first
  // column becomes (0, 1, 0): X turns to Y.
  const float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  Matrice_4 r;
  // Rodrigues' formula, written by columns.
  r.m[0] = c + a.x * a.x * k;
  r.m[1] = a.y * a.x * k + a.z * s;
  r.m[2] = a.z * a.x * k - a.y * s;
  r.m[4] = a.x * a.y * k - a.z * s;
  r.m[5] = c + a.y * a.y * k;
  r.m[6] = a.z * a.y * k + a.x * s;
  r.m[8] = a.x * a.z * k + a.y * s;
  r.m[9] = a.y * a.z * k - a.x * s;
  r.m[10] = c + a.z * a.z * k;
  return r;
}

// The product applies b first, then this matrix.
Matrice_4 Matrice_4::operator*(const Matrice_4& b) const {
  Matrice_4 r;
  for (int c = 0; c < 4; ++c)
    for (int l = 0; l < 4; ++l) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(l, k) * b(k, c);
      r.m[c * 4 + l] = s;
    }
  return r;
}

Vecteur_3 Matrice_4::Point(const Vecteur_3& p) const {
  return Direction(p) + Vecteur_3{m[12], m[13], m[14]};
}

Vecteur_3 Matrice_4::Direction(const Vecteur_3& d) const {
  return Colonne(0) * d.x + Colonne(1) * d.y + Colonne(2) * d.z;
}

namespace {

// ---- World-space shapes ----------------------------------------------------

// A 3×3 linear map by its three columns.
struct Lineaire {
  Vecteur_3 c[3];

  Vecteur_3 operator*(const Vecteur_3& v) const { return c[0] * v.x + c[1] * v.y + c[2] * v.z; }
  Lineaire operator*(const Lineaire& b) const { return {{*this * b.c[0], *this * b.c[1], *this * b.c[2]}}; }
  // Multiplies by the transpose without building it, one product per column; Ellipsoide_Pres_De
  // needs it for its gradient.
  Vecteur_3 Transposee_Fois(const Vecteur_3& v) const {
    return {Produit_Scalaire(c[0], v), Produit_Scalaire(c[1], v), Produit_Scalaire(c[2], v)};
  }
  float Determinant() const { return Produit_Scalaire(c[0], Produit_Vectoriel(c[1], c[2])); }
  float Norme_Carree() const {
    return Produit_Scalaire(c[0], c[0]) + Produit_Scalaire(c[1], c[1]) + Produit_Scalaire(c[2], c[2]);
  }
  // The inverse by the rows of cofactors; false when nearly singular.
  bool Inverse(Lineaire& r) const {
    const float d = Determinant();
    const float n = Norme_Carree();
    // The determinant grows with the cube of the size, and so does n·√n, so the test measures
    // flatness and not smallness: a uniform scale of 0.001 has determinant 1e-9 against a limit
    // near 5e-21. NaN fails it too, and r is left untouched on failure.
    if (!(std::fabs(d) > 1e-12f * n * std::sqrt(n)) || !std::isfinite(d)) return false;
    const Vecteur_3 l0 = Produit_Vectoriel(c[1], c[2]) * (1 / d);
    const Vecteur_3 l1 = Produit_Vectoriel(c[2], c[0]) * (1 / d);
    const Vecteur_3 l2 = Produit_Vectoriel(c[0], c[1]) * (1 / d);
    // l0, l1 and l2 are the rows of the inverse, so they are spread across the columns here.
    r.c[0] = {l0.x, l1.x, l2.x};
    r.c[1] = {l0.y, l1.y, l2.y};
    r.c[2] = {l0.z, l1.z, l2.z};
    return true;
  }
};

enum class Genre { Point, Sphere, Ellipsoide, Boite, Triangles };

// x = centre + axes · u with |u| ≤ 1 for an ellipsoid, |u_i| ≤ 1 for a box
// (a parallelepiped once mapped into an ellipsoid's space).
struct Forme {
  // The kind decides which fields count: rayon for a sphere, axes for an ellipsoid or box,
  // triangles for a triangle list. A point needs the centre alone.
  Genre genre = Genre::Point;
  Vecteur_3 centre;
  float rayon = 0;
  Lineaire axes{};
  std::vector<Vecteur_3> triangles;
};

// The result starts as a point at the transformed centre and takes its real kind once its sizes
// prove usable. A sphere of radius 0, a cube without extent or a list of fewer than three corners
// therefore stays a point.
Forme Vers_Monde(const Forme_Collision& f) {
  Forme r;
  const Matrice_4& m = f.monde;
  r.centre = m.Point(f.centre);
  const Lineaire lin{{m.Colonne(0), m.Colonne(1), m.Colonne(2)}};
  const Vecteur_3 h{std::fabs(f.demi_tailles.x), std::fabs(f.demi_tailles.y),
                    std::fabs(f.demi_tailles.z)};
  switch (f.genre) {
    case Genre_Collision::Point:
      break;
    case Genre_Collision::Sphere: {
      // A sphere stays a sphere under uneven scaling by taking the longest column: radius 3 under
      // scales 1, 2, 1 becomes 6.
      const float echelle =
          std::max({Longueur(lin.c[0]), Longueur(lin.c[1]), Longueur(lin.c[2])});
      r.rayon = std::fabs(f.rayon) * echelle;
      if (r.rayon > 0) r.genre = Genre::Sphere;
      break;
    }
    case Genre_Collision::Cube:
      // One positive extent is enough, so flat and needle-like boxes remain boxes; Polyedre_Boite
      // supplies extra axes for them.
      if (h.x > 0 || h.y > 0 || h.z > 0) {
        r.genre = Genre::Boite;
        r.axes = {{lin.c[0] * h.x, lin.c[1] * h.y, lin.c[2] * h.z}};
      }
      break;
    case Genre_Collision::Ellipsoide: {
      const float plus = std::max({h.x, h.y, h.z});
      if (plus > 0) {
        // A flat ellipsoid gets a sliver of thickness so its space exists.
        const float moins = plus * 1e-6f;
        r.axes = {{lin.c[0] * std::max(h.x, moins), lin.c[1] * std::max(h.y, moins),
                   lin.c[2] * std::max(h.z, moins)}};
        Lineaire inverse;
        // An ellipsoid flattened by its matrix has no inverse and remains a point.
        if (r.axes.Inverse(inverse)) r.genre = Genre::Ellipsoide;
      }
      break;
    }
    case Genre_Collision::Faces:
      if (f.triangles.size() >= 3) {
        r.genre = Genre::Triangles;
        // Drops a trailing incomplete triangle: 7 corners become 6.
        const size_t n = f.triangles.size() / 3 * 3;
        r.triangles.reserve(n);
        for (size_t i = 0; i < n; ++i) r.triangles.push_back(m.Point(f.triangles[i]));
      }
      break;
  }
  return r;
}

// The shape seen through x -> inverse · (x - origine).
Forme Dans_Espace(const Forme& f, const Vecteur_3& origine, const Lineaire& inverse) {
  // The map may stretch directions differently, so a sphere becomes an ellipsoid and a box may
  // lose its right angles. Points and triangles keep their kind.
  Forme r = f;
  r.centre = inverse * (f.centre - origine);
  switch (f.genre) {
    case Genre::Point:
      break;
    case Genre::Sphere:
      r.genre = Genre::Ellipsoide;
      // Each column is the image of one radius: if the map halves x, a sphere of radius 2 gets
      // half-axes 1, 2 and 2.
      r.axes = {{inverse.c[0] * f.rayon, inverse.c[1] * f.rayon, inverse.c[2] * f.rayon}};
      break;
    case Genre::Ellipsoide:
    case Genre::Boite:
      r.axes = inverse * f.axes;
      break;
    case Genre::Triangles:
      for (Vecteur_3& p : r.triangles) p = inverse * (p - origine);
      break;
  }
  return r;
}

// ---- Closest points ----------------------------------------------------------

Vecteur_3 Plus_Proche_Segment(const Vecteur_3& p, const Vecteur_3& a, const Vecteur_3& b) {
  const Vecteur_3 ab = b - a;
  const float l = Produit_Scalaire(ab, ab);
  // A segment of no length is its first end, and the division below is avoided.
  if (!(l > 0)) return a;
  // For a = (0, 0, 0), b = (4, 0, 0) and p = (5, 1, 0), 20 / 16 = 1.25 is clamped to 1, which
  // gives b.
  const float t = std::clamp(Produit_Scalaire(p - a, ab) / l, 0.0f, 1.0f);
  return a + ab * t;
}

// The point of the triangle nearest p: the foot on its plane when it falls
// inside, else the nearest point of its edges.
Vecteur_3 Plus_Proche_Triangle(const Vecteur_3& p, const Vecteur_3& a, const Vecteur_3& b,
                               const Vecteur_3& c) {
  const Vecteur_3 n = Produit_Vectoriel(b - a, c - a);
  const float nn = Produit_Scalaire(n, n);
  // A triangle without area has no plane and goes straight to its edges.
  if (nn > 0) {
    // The normal is not of unit length, hence the division by its squared length.
    const Vecteur_3 pied = p - n * (Produit_Scalaire(p - a, n) / nn);
    if (Produit_Scalaire(Produit_Vectoriel(b - a, pied - a), n) >= 0 &&
        Produit_Scalaire(Produit_Vectoriel(c - b, pied - b), n) >= 0 &&
        Produit_Scalaire(Produit_Vectoriel(a - c, pied - c), n) >= 0)
      return pied;
  }
  const Vecteur_3 q[3] = {Plus_Proche_Segment(p, a, b), Plus_Proche_Segment(p, b, c),
                          Plus_Proche_Segment(p, c, a)};
  Vecteur_3 meilleur = q[0];
  for (const Vecteur_3& x : q)
    if (Longueur(x - p) < Longueur(meilleur - p)) meilleur = x;
  return meilleur;
}

// Rounding error grows with the coordinates: the margin is 1e-5 near the origin and 1e-3 at 99.
float Tolerance(float taille) { return 1e-5f * (1.0f + taille); }

// ---- Separating axes -------------------------------------------------------

struct Polyedre {
  std::vector<Vecteur_3> sommets;
  std::vector<Vecteur_3> aretes;    // edge directions
  std::vector<Vecteur_3> normales;  // axes of its own to try
};

// A point brings no axes of its own, so the other polyhedron has to supply them.
Polyedre Polyedre_Point(const Vecteur_3& p) { return {{p}, {}, {}}; }

Polyedre Polyedre_Boite(const Forme& f) {
  Polyedre r;
  const Vecteur_3* u = f.axes.c;
  // The bits of i choose the signs: i = 5 is +u[0], -u[1], +u[2].
  for (int i = 0; i < 8; ++i)
    r.sommets.push_back(f.centre + u[0] * ((i & 1) ? 1.f : -1.f) + u[1] * ((i & 2) ? 1.f : -1.f) +
                        u[2] * ((i & 4) ? 1.f : -1.f));
  r.aretes = {u[0], u[1], u[2]};
  // Cross products are used because the axes need not be perpendicular after a change of space;
  // the edges themselves would then not be face normals.
  const Vecteur_3 n[3] = {Produit_Vectoriel(u[1], u[2]), Produit_Vectoriel(u[2], u[0]),
                          Produit_Vectoriel(u[0], u[1])};
  r.normales = {n[0], n[1], n[2]};
  // A flat or thin box (a zero extent) lacks some face normals: its edges
  // and the directions across its edges stand in for them.
  for (int i = 0; i < 3; ++i) {
    r.normales.push_back(u[i]);
    for (int k = 0; k < 3; ++k) r.normales.push_back(Produit_Vectoriel(n[k], u[i]));
  }
  return r;
}

Polyedre Polyedre_Triangle(const Vecteur_3& a, const Vecteur_3& b, const Vecteur_3& c) {
  Polyedre r;
  r.sommets = {a, b, c};
  r.aretes = {b - a, c - b, a - c};
  const Vecteur_3 n = Produit_Vectoriel(b - a, c - a);
  // Its plane's normal, and across each edge within the plane (which
  // separates coplanar shapes).
  r.normales = {n, Produit_Vectoriel(n, b - a), Produit_Vectoriel(n, c - b),
                Produit_Vectoriel(n, a - c)};
  return r;
}

// Projects both sets of corners on the axis and reports a gap between the two ranges.
bool Separe_Sur(const Polyedre& a, const Polyedre& b, const Vecteur_3& axe) {
  const float l = Longueur(axe);
  // Parallel edges or a missing normal give a zero axis, which proves nothing, so it must not
  // count as a separation.
  if (!(l > 1e-12f)) return false;
  const Vecteur_3 d = axe * (1 / l);
  float amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
  for (const Vecteur_3& p : a.sommets) {
    const float x = Produit_Scalaire(p, d);
    amin = std::min(amin, x);
    amax = std::max(amax, x);
  }
  for (const Vecteur_3& p : b.sommets) {
    const float x = Produit_Scalaire(p, d);
    bmin = std::min(bmin, x);
    bmax = std::max(bmax, x);
  }
  const float tol = Tolerance(std::max({std::fabs(amin), std::fabs(amax), std::fabs(bmin),
                                        std::fabs(bmax)}));
  // The gap has to exceed the tolerance, so ranges that merely meet are not separated.
  return amax + tol < bmin || bmax + tol < amin;
}

// Two convex solids are apart exactly when some axis among their face normals and the cross
// products of their edges separates them. One such axis settles it; contact is concluded after all
// have failed. Both arguments must therefore be convex, which is why a triangle list is tested
// piece by piece.
bool Polyedres_Se_Touchent(const Polyedre& a, const Polyedre& b) {
  for (const Vecteur_3& n : a.normales)
    if (Separe_Sur(a, b, n)) return false;
  for (const Vecteur_3& n : b.normales)
    if (Separe_Sur(a, b, n)) return false;
  for (const Vecteur_3& ea : a.aretes)
    for (const Vecteur_3& eb : b.aretes)
      if (Separe_Sur(a, b, Produit_Vectoriel(ea, eb))) return false;
  return true;
}

Boite_Englobante Boite_Polyedre(const Polyedre& p) { return Boite_De(p.sommets); }

// Uses the same tolerance rule as Separe_Sur, so this quick test does not discard pairs that are
// in bare contact.
bool Boites_Se_Touchent(const Boite_Englobante& a, const Boite_Englobante& b) {
  for (int i = 0; i < 3; ++i) {
    const float tol = Tolerance(std::max({std::fabs(a.minimum[i]), std::fabs(a.maximum[i]),
                                          std::fabs(b.minimum[i]), std::fabs(b.maximum[i])}));
    if (a.maximum[i] + tol < b.minimum[i] || b.maximum[i] + tol < a.minimum[i]) return false;
  }
  return true;
}

// Cuts a shape into convex pieces. Triangles count as surfaces: a shape lying wholly inside a
// closed list without reaching a triangle does not touch it. Spheres and ellipsoids are handled by
// Se_Touchent before this point.
std::vector<Polyedre> Polyedres(const Forme& f) {
  std::vector<Polyedre> r;
  switch (f.genre) {
    case Genre::Boite:
      r.push_back(Polyedre_Boite(f));
      break;
    case Genre::Triangles:
      for (size_t i = 0; i + 2 < f.triangles.size(); i += 3)
        r.push_back(Polyedre_Triangle(f.triangles[i], f.triangles[i + 1], f.triangles[i + 2]));
      break;
    default:
      r.push_back(Polyedre_Point(f.centre));
      break;
  }
  return r;
}

// Points, boxes and triangle lists: every pair of pieces, boxes around them
// first to skip the far ones.
bool Polyedriques_Se_Touchent(const Forme& a, const Forme& b) {
  // Two points have no axis between them, and the axis test would call any pair touching, so their
  // distance is compared directly.
  if (a.genre == Genre::Point && b.genre == Genre::Point) {
    const float tol = Tolerance(std::max(Longueur(a.centre), Longueur(b.centre)));
    return Longueur(a.centre - b.centre) <= tol;
  }
  const std::vector<Polyedre> pa = Polyedres(a), pb = Polyedres(b);
  std::vector<Boite_Englobante> ba, bb;
  for (const Polyedre& p : pa) ba.push_back(Boite_Polyedre(p));
  for (const Polyedre& p : pb) bb.push_back(Boite_Polyedre(p));
  for (size_t i = 0; i < pa.size(); ++i)
    for (size_t k = 0; k < pb.size(); ++k)
      if (Boites_Se_Touchent(ba[i], bb[k]) && Polyedres_Se_Touchent(pa[i], pb[k])) return true;
  return false;
}

// ---- Spheres ---------------------------------------------------------------

// Whether some x = e.centre + e.axes · u with |u| ≤ 1 lies within rayon of
// the point c. The nearest u is found by projected gradient steps on
// |e.centre - c + e.axes · u|²; every step stays inside the ellipsoid, so the
// answer can only err towards "apart", and only near tangency.
bool Ellipsoide_Pres_De(const Forme& e, const Vecteur_3& c, float rayon) {
  const Vecteur_3 d = e.centre - c;
  const float tol = Tolerance(std::max(Longueur(e.centre), Longueur(c)) + rayon);
  Lineaire inverse;
  // A point inside the ellipsoid has |u| ≤ 1 in its space, which settles it without iterating.
  if (e.axes.Inverse(inverse) && Longueur(inverse * (c - e.centre)) <= 1) return true;
  const float norme = e.axes.Norme_Carree();
  if (!(norme > 0)) return Longueur(d) <= rayon + tol;
  // The sum of squares is at least the largest squared stretch of the axes, so a step of 2 · pas =
  // 1 / norme along the transposed product does not overshoot.
  const float pas = 0.5f / norme;
  // Starts on the unit sphere in the direction that leads toward c, or at the centre when there is
  // none.
  Vecteur_3 u = Normalise(e.axes.Transposee_Fois(-d), {0, 0, 0});
  for (int i = 0; i < 2000; ++i) {
    const Vecteur_3 ecart = d + e.axes * u;
    // Any u in the unit ball is a real point of the ellipsoid, so the first one close enough is
    // proof of contact.
    if (Longueur(ecart) <= rayon + tol) return true;
    u = u - e.axes.Transposee_Fois(ecart) * (2 * pas);
    const float l = Longueur(u);
    // Brings u back to the nearest point of the unit ball, which keeps every trial inside the
    // ellipsoid.
    if (l > 1) u = u * (1 / l);
  }
  return Longueur(d + e.axes * u) <= rayon + tol;
}

bool Sphere_Touche(const Vecteur_3& c, float rayon, const Forme& f) {
  // For a triangle list the centre plays no part in the distance, but it still widens the
  // tolerance.
  const float tol = Tolerance(Longueur(c) + rayon + Longueur(f.centre));
  switch (f.genre) {
    case Genre::Point:
      return Longueur(f.centre - c) <= rayon + tol;
    case Genre::Sphere:
      return Longueur(f.centre - c) <= rayon + f.rayon + tol;
    case Genre::Ellipsoide:
      return Ellipsoide_Pres_De(f, c, rayon);
    case Genre::Boite: {
      const Polyedre boite = Polyedre_Boite(f);
      // The faces alone would miss a centre deep inside the box, farther than the radius from all
      // of them.
      if (Polyedres_Se_Touchent(boite, Polyedre_Point(c))) return true;
      // Outside: the nearest point lies on one of the six faces.
      const Vecteur_3* u = f.axes.c;
      for (int i = 0; i < 3; ++i)
        for (float s : {-1.f, 1.f}) {
          const Vecteur_3 m = f.centre + u[i] * s;
          // The remainder picks the two other axes: for i = 2 they are u[0] and u[1]. They span
          // the face as a parallelogram, which is then cut along the diagonal p00 to p11.
          const Vecteur_3 v = u[(i + 1) % 3], w = u[(i + 2) % 3];
          const Vecteur_3 p00 = m - v - w, p10 = m + v - w, p11 = m + v + w, p01 = m - v + w;
          if (Longueur(Plus_Proche_Triangle(c, p00, p10, p11) - c) <= rayon + tol ||
              Longueur(Plus_Proche_Triangle(c, p00, p11, p01) - c) <= rayon + tol)
            return true;
        }
      return false;
    }
    case Genre::Triangles:
      for (size_t i = 0; i + 2 < f.triangles.size(); i += 3)
        if (Longueur(Plus_Proche_Triangle(c, f.triangles[i], f.triangles[i + 1],
                                          f.triangles[i + 2]) - c) <= rayon + tol)
          return true;
      return false;
  }
  return false;
}

// The order of the cases matters: ellipsoids first, then spheres, so that the polyhedron test
// receives points, boxes and triangles alone. With two ellipsoids, a becomes the unit sphere and b
// is carried into its space.
bool Se_Touchent(const Forme& a, const Forme& b) {
  if (a.genre == Genre::Ellipsoide || b.genre == Genre::Ellipsoide) {
    const Forme& e = a.genre == Genre::Ellipsoide ? a : b;
    const Forme& autre = a.genre == Genre::Ellipsoide ? b : a;
    Lineaire inverse;
    // An ellipsoid that cannot be inverted is replaced by its centre; the call then repeats with
    // one ellipsoid fewer, so it ends.
    if (!e.axes.Inverse(inverse)) {
      Forme point;
      point.centre = e.centre;
      return Se_Touchent(point, autre);
    }
    // In the ellipsoid's space it is the unit sphere at the origin.
    return Sphere_Touche({0, 0, 0}, 1, Dans_Espace(autre, e.centre, inverse));
  }
  // The sphere goes first in either order, as Sphere_Touche accepts any kind for the other shape.
  if (a.genre == Genre::Sphere) return Sphere_Touche(a.centre, a.rayon, b);
  if (b.genre == Genre::Sphere) return Sphere_Touche(b.centre, b.rayon, a);
  return Polyedriques_Se_Touchent(a, b);
}

}  // namespace

bool Collision_3D(const Forme_Collision& a, const Forme_Collision& b) {
  return Se_Touchent(Vers_Monde(a), Vers_Monde(b));
}

// ---- Bounds ----------------------------------------------------------------

Boite_Englobante Boite_De(const std::vector<Vecteur_3>& points) {
  Boite_Englobante b;
  for (const Vecteur_3& p : points) {
    // The first point sets both corners, so no artificial starting bounds enter the box; an empty
    // list returns it still marked vide.
    if (b.vide) {
      b.minimum = b.maximum = p;
      b.vide = false;
      continue;
    }
    b.minimum = {std::min(b.minimum.x, p.x), std::min(b.minimum.y, p.y), std::min(b.minimum.z, p.z)};
    b.maximum = {std::max(b.maximum.x, p.x), std::max(b.maximum.y, p.y), std::max(b.maximum.z, p.z)};
  }
  return b;
}

Boite_Englobante Boite_De(const Modele_Maillage& maillage) { return Boite_De(maillage.positions); }

// Centres the sphere on the bounding box and reaches to the farthest point, which is not always
// the smallest sphere. For (0, 0, 0), (4, 0, 0) and (0, 3, 0) the centre is (2, 1.5, 0) and the
// radius 2.5.
Sphere_Englobante Sphere_De(const std::vector<Vecteur_3>& points) {
  Sphere_Englobante s;
  const Boite_Englobante b = Boite_De(points);
  if (b.vide) return s;
  s.centre = b.Centre();
  for (const Vecteur_3& p : points) s.rayon = std::max(s.rayon, Longueur(p - s.centre));
  return s;
}

Sphere_Englobante Sphere_De(const Modele_Maillage& maillage) { return Sphere_De(maillage.positions); }

// Sizes are measured before the matrix is applied, so the same points can be placed again by
// changing monde. The corners are kept for Faces alone; the other kinds retain just their
// measurements.
Forme_Collision Forme_De(Genre_Collision genre, std::vector<Vecteur_3> triangles, const Matrice_4& monde) {
  Forme_Collision f;
  f.genre = genre;
  f.monde = monde;
  switch (genre) {
    case Genre_Collision::Point:
      break;
    case Genre_Collision::Sphere: {
      const Sphere_Englobante s = Sphere_De(triangles);
      f.centre = s.centre;
      f.rayon = s.rayon;
      break;
    }
    case Genre_Collision::Cube:
    case Genre_Collision::Ellipsoide: {
      const Boite_Englobante b = Boite_De(triangles);
      // Without points the centre and half sizes keep their defaults.
      if (!b.vide) {
        f.centre = b.Centre();
        f.demi_tailles = b.Demi_Tailles();
      }
      break;
    }
    case Genre_Collision::Faces:
      f.triangles = std::move(triangles);
      break;
  }
  return f;
}

Forme_Collision Forme_De(Genre_Collision genre, const Modele_Maillage& maillage,
                         const Matrice_4& monde) {
  // The positions are copied into the by-value parameter, so the move there leaves the mesh
  // intact.
  return Forme_De(genre, maillage.positions, monde);
}
