/*
 * Builds the triangle lists of boxes, spheres, cylinders, tori, planes and dodecahedra and shares
 * them through one cache. The sized builders turn their dimensions into a text key and hand
 * Geometrie_Partagee a closure, which runs when no living mesh is stored under that key. Closures
 * append corners to a local mesh through Triangle and Quad; spheres and cylinders go through a
 * profile and Revolution. The cache holds weak references, so the callers' shared pointers decide
 * how long a mesh lives. Its mutex stays locked during the build, so a closure must not request
 * another shared shape.
 */
#include "platform/scene3d/geometrie_3d.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace scene3d {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The exact bits of a size in a cache key.
std::string Cle(const char* genre, std::initializer_list<double> valeurs) {
  std::string c = genre;
  char tampon[40];
  for (double v : valeurs) {
    // Hexadecimal floating point loses no digits, so two sizes share a key only when they are
    // equal: a size of 1 gives ":0x1p+0". The longest finite double fits well within the 40
    // characters.
    std::snprintf(tampon, sizeof tampon, ":%a", v);
    c += tampon;
  }
  return c;
}

void Triangle(Maillage_3D& m, const Sommet_3D& a, const Sommet_3D& b, const Sommet_3D& c) {
  m.sommets.push_back(a);
  m.sommets.push_back(b);
  m.sommets.push_back(c);
}

// A quadrilateral a b c d, counter-clockwise, as two triangles.
void Quad(Maillage_3D& m, const Sommet_3D& a, const Sommet_3D& b, const Sommet_3D& c, const Sommet_3D& d) {
  Triangle(m, a, b, c);
  Triangle(m, a, c, d);
}

Sommet_3D S(const Vec3& p, const Vec3& n, float u, float v) { return {p, n, u, v}; }

// A surface of revolution about Y through the profile points (radius,
// height, outward normal in the radius-height plane), closed by flat discs
// where the profile starts or ends off the axis.
struct Profil {
  float r, y, nr, ny;
};

// Emits the side bands alone; a shape with open ends adds its own Disque. Where a profile point
// has radius 0, one triangle of each quad there collapses to zero area.
void Revolution(Maillage_3D& m, const std::vector<Profil>& p, int tranches) {
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    for (int k = 0; k < tranches; ++k) {
      // The last slice computes its end at a full turn instead of reusing slice 0, so u reaches 1
      // at the seam and the picture does not run backwards there.
      double a0 = 2 * Pi * k / tranches, a1 = 2 * Pi * (k + 1) / tranches;
      auto P = [&](const Profil& q, double a) {
        return Vec3{float(q.r * std::sin(a)), q.y, float(q.r * std::cos(a))};
      };
      auto N = [&](const Profil& q, double a) {
        return Normalise(Vec3{float(q.nr * std::sin(a)), q.ny, float(q.nr * std::cos(a))}, {0, 1, 0});
      };
      float u0 = float(k) / tranches, u1 = float(k + 1) / tranches;
      // The division cannot be by zero, since the loop body needs at least two profile points.
      float v0 = float(i) / (p.size() - 1), v1 = float(i + 1) / (p.size() - 1);
      // Going up the profile and around toward +X from +Z is
      // counter-clockwise seen from outside.
      Quad(m, S(P(p[i], a0), N(p[i], a0), u0, v0), S(P(p[i], a1), N(p[i], a1), u1, v0),
           S(P(p[i + 1], a1), N(p[i + 1], a1), u1, v1), S(P(p[i + 1], a0), N(p[i + 1], a0), u0, v1));
    }
  }
}

void Disque(Maillage_3D& m, float r, float y, bool vers_haut, int tranches) {
  // Also rejects NaN, and lets a cone ask for a disc at its tip without producing one.
  if (!(r > 0)) return;
  Vec3 n{0, vers_haut ? 1.0f : -1.0f, 0};
  Sommet_3D c = S({0, y, 0}, n, 0.5f, 0.5f);
  for (int k = 0; k < tranches; ++k) {
    double a0 = 2 * Pi * k / tranches, a1 = 2 * Pi * (k + 1) / tranches;
    Sommet_3D p0 = S({float(r * std::sin(a0)), y, float(r * std::cos(a0))}, n,
                     float(0.5 + 0.5 * std::sin(a0)), float(0.5 + 0.5 * std::cos(a0)));
    Sommet_3D p1 = S({float(r * std::sin(a1)), y, float(r * std::cos(a1))}, n,
                     float(0.5 + 0.5 * std::sin(a1)), float(0.5 + 0.5 * std::cos(a1)));
    // From +Z toward +X is counter-clockwise seen from above, so a disc facing down swaps its two
    // rim corners.
    if (vers_haut) Triangle(m, c, p0, p1);
    else Triangle(m, c, p1, p0);
  }
}

}  // namespace

std::shared_ptr<const Maillage_3D> Geometrie_Partagee(const std::string& cle,
                                                      const std::function<Maillage_3D()>& construit) {
  static std::mutex verrou;
  static std::map<std::string, std::weak_ptr<const Maillage_3D>> cache;
  std::lock_guard<std::mutex> garde(verrou);
  // A new key creates an empty entry here. The reference stays valid while other map entries are
  // erased, and the sweep spares this one because it is filled afterwards.
  auto& place = cache[cle];
  if (auto g = place.lock()) return g;
  // Forget the shapes no node holds any more.
  for (auto it = cache.begin(); it != cache.end();)
    it = it->second.expired() && &it->second != &place ? cache.erase(it) : std::next(it);
  // If the build throws, the entry stays empty and the next request builds again.
  auto g = std::make_shared<const Maillage_3D>(construit());
  place = g;
  return g;
}

std::shared_ptr<const Maillage_3D> Geometrie_Boite(float l, float h, float p) {
  return Geometrie_Partagee(Cle("boite", {l, h, p}), [=] {
    Maillage_3D m;
    // The box is centred on the origin: a width of 2 spans x from -1 to 1.
    float x = l / 2, y = h / 2, z = p / 2;
    // Each face: normal, then its corners counter-clockwise from outside.
    struct Face {
      Vec3 n, a, b, c, d;
    };
    const Face faces[] = {
        {{0, 0, 1}, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}},
        {{0, 0, -1}, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}},
        {{1, 0, 0}, {x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}},
        {{-1, 0, 0}, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}},
        {{0, 1, 0}, {-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}},
        {{0, -1, 0}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}},
    };
    // Corners are not shared between faces, because each needs its own normal and the whole
    // picture: 6 faces of 2 triangles make 36 corners.
    for (const Face& f : faces)
      Quad(m, S(f.a, f.n, 0, 0), S(f.b, f.n, 1, 0), S(f.c, f.n, 1, 1), S(f.d, f.n, 0, 1));
    return m;
  });
}

std::shared_ptr<const Maillage_3D> Geometrie_Sphere(float r, bool grossiere) {
  // The dash in the coarse key keeps the two finenesses of one radius apart in the cache.
  return Geometrie_Partagee(Cle(grossiere ? "sphere-" : "sphere", {r}), [=] {
    Maillage_3D m;
    const int piles = grossiere ? 8 : 16;
    std::vector<Profil> p;
    for (int i = 0; i <= piles; ++i) {
      // Latitude climbs from the south pole to the north pole; with 16 steps, i = 8 is the
      // equator. Rising order is what makes Revolution's triangles face outward.
      double a = -Pi / 2 + Pi * i / piles;
      float c = float(std::cos(a)), s = float(std::sin(a));
      // The cosine and sine serve unscaled as the normal, which therefore does not depend on the
      // radius.
      p.push_back({r * c, r * s, c, s});
    }
    Revolution(m, p, grossiere ? 12 : 24);
    return m;
  });
}

std::shared_ptr<const Maillage_3D> Geometrie_Cylindre(float h, float rb, float rh, bool grossiere) {
  return Geometrie_Partagee(Cle(grossiere ? "cylindre-" : "cylindre", {h, rb, rh}), [=] {
    Maillage_3D m;
    const int tranches = grossiere ? 12 : 24;
    // The side's normal leans by the slope of the side.
    float nr = h, ny = rb - rh;
    // The side runs along (rh - rb, h) in the radius-height plane, and (h, rb - rh) is
    // perpendicular to it. With h = 4, rb = 3 and rh = 0 the length is 5 and the normal (0.8,
    // 0.6). A zero length leaves (0, 0), for which Revolution falls back to straight up.
    float l = std::sqrt(nr * nr + ny * ny);
    if (l > 0) { nr /= l; ny /= l; }
    Revolution(m, {{rb, -h / 2, nr, ny}, {rh, h / 2, nr, ny}}, tranches);
    Disque(m, rb, -h / 2, false, tranches);
    Disque(m, rh, h / 2, true, tranches);
    return m;
  });
}

std::shared_ptr<const Maillage_3D> Geometrie_Tore(float R, float r, bool grossiere) {
  return Geometrie_Partagee(Cle(grossiere ? "tore-" : "tore", {R, r}), [=] {
    Maillage_3D m;
    const int anneaux = grossiere ? 16 : 32, cotes = grossiere ? 8 : 16;
    // Angle a around Z, angle b around the tube.
    auto Coin = [&](int i, int j) {
      // The ring lies in the XY plane around Z; i = 0, j = 0 gives the point (R + r, 0, 0) with
      // normal +X. Indices equal to the segment counts are valid and close the surface with u or v
      // at 1.
      double a = 2 * Pi * i / anneaux, b = 2 * Pi * j / cotes;
      Vec3 n{float(std::cos(b) * std::cos(a)), float(std::cos(b) * std::sin(a)), float(std::sin(b))};
      Vec3 p{float((R + r * std::cos(b)) * std::cos(a)), float((R + r * std::cos(b)) * std::sin(a)),
             float(r * std::sin(b))};
      return S(p, n, float(i) / anneaux, float(j) / cotes);
    };
    for (int i = 0; i < anneaux; ++i)
      for (int j = 0; j < cotes; ++j) Quad(m, Coin(i, j), Coin(i + 1, j), Coin(i + 1, j + 1), Coin(i, j + 1));
    return m;
  });
}

std::shared_ptr<const Maillage_3D> Geometrie_Plan(float l, float h, int tx, int ty) {
  // The tile counts belong in the key because they change the texture coordinates: with tx = 3, u
  // runs from 0 to 3.
  return Geometrie_Partagee(Cle("plan", {l, h, double(tx), double(ty)}), [=] {
    Maillage_3D m;
    float x = l / 2, y = h / 2;
    Vec3 n{0, 0, 1};
    Quad(m, S({-x, -y, 0}, n, 0, 0), S({x, -y, 0}, n, float(tx), 0), S({x, y, 0}, n, float(tx), float(ty)),
         S({-x, y, 0}, n, 0, float(ty)));
    return m;
  });
}

std::shared_ptr<const Maillage_3D> Geometrie_Dodecaedre() {
  return Geometrie_Partagee("dodecaedre", [] {
    const float phi = float((1 + std::sqrt(5.0)) / 2), iphi = 1 / phi;
    std::vector<Vec3> sommets;
    // The bits of i choose the signs of the eight cube corners; the next loop adds twelve more,
    // for twenty in all. Before scaling they share the length √3, since phi² + 1/phi² = 3.
    for (int i = 0; i < 8; ++i) sommets.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    for (int i = 0; i < 4; ++i) {
      float a = i & 1 ? iphi : -iphi, b = i & 2 ? phi : -phi;
      sommets.push_back({0, a, b});
      sommets.push_back({a, b, 0});
      sommets.push_back({b, 0, a});
    }
    for (Vec3& v : sommets) v = Normalise(v);  // circumradius 1
    // The twelve face normals point to the corners of an icosahedron; each
    // face is the five corners farthest along its normal.
    std::vector<Vec3> normales;
    // The long and short components swap places relative to the corners, which lines each normal
    // up with five of them. For (0, phi, 1), the corners (±1, 1, 1), (0, 1/phi, phi) and (±1/phi,
    // phi, 0) all project to phi + 1 before scaling.
    for (int i = 0; i < 4; ++i) {
      float a = i & 1 ? 1.0f : -1.0f, b = i & 2 ? phi : -phi;
      normales.push_back(Normalise({0, b, a}));
      normales.push_back(Normalise({b, a, 0}));
      normales.push_back(Normalise({a, 0, b}));
    }
    Maillage_3D m;
    for (const Vec3& n : normales) {
      // Starts below -1, the least product two unit vectors can have.
      float haut = -2;
      for (const Vec3& v : sommets) haut = std::max(haut, Scalaire(v, n));
      std::vector<Vec3> face;
      for (const Vec3& v : sommets)
        if (Scalaire(v, n) > haut - 1e-3f) face.push_back(v);
      if (face.size() < 3) continue;
      // Order the corners counter-clockwise about the normal.
      Vec3 centre = n * haut;
      // The axes are computed before the sort, which moves face[0]. As e1, e2 and n are
      // right-handed, a growing angle turns counter-clockwise about n.
      Vec3 e1 = Normalise(face[0] - centre);
      Vec3 e2 = Vectoriel(n, e1);
      std::sort(face.begin(), face.end(), [&](const Vec3& p, const Vec3& q) {
        return std::atan2(Scalaire(p - centre, e2), Scalaire(p - centre, e1)) <
               std::atan2(Scalaire(q - centre, e2), Scalaire(q - centre, e1));
      });
      // The picture lies flat on each face, across the face's extent.
      float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
      for (const Vec3& p : face) {
        u0 = std::min(u0, Scalaire(p - centre, e1));
        u1 = std::max(u1, Scalaire(p - centre, e1));
        v0 = std::min(v0, Scalaire(p - centre, e2));
        v1 = std::max(v1, Scalaire(p - centre, e2));
      }
      auto Coin = [&](const Vec3& p) {
        return S(p, n, (Scalaire(p - centre, e1) - u0) / (u1 - u0), (Scalaire(p - centre, e2) - v0) / (v1 - v0));
      };
      // A fan from the first corner suits a convex face: five corners give three triangles, so the
      // solid has 36.
      for (size_t i = 1; i + 1 < face.size(); ++i) Triangle(m, Coin(face[0]), Coin(face[i]), Coin(face[i + 1]));
    }
    return m;
  });
}

}  // namespace scene3d
