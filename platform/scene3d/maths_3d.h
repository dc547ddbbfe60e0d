// Small vector and matrix types of the 3D scene: single-precision floats,
// right-handed coordinates, matrices stored column by column as OpenGL reads
// them.
#pragma once

#include <array>
#include <cmath>

namespace scene3d {

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  bool operator==(const Vec3&) const = default;
};

inline float Scalaire(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Vectoriel(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Longueur(const Vec3& v) { return std::sqrt(Scalaire(v, v)); }
// The unit vector along v, or `secours` when v is too short to have a direction.
inline Vec3 Normalise(const Vec3& v, const Vec3& secours = {0, 0, 1}) {
  float l = Longueur(v);
  if (!(l > 1e-12f) || !std::isfinite(l)) return secours;
  return v * (1.0f / l);
}
// v turned by `degres` about the unit axis `axe`, by the right-hand rule.
inline Vec3 Tourne(const Vec3& v, const Vec3& axe, float degres) {
  double a = degres * 3.14159265358979323846 / 180.0;
  float c = float(std::cos(a)), s = float(std::sin(a));
  return v * c + Vectoriel(axe, v) * s + axe * (Scalaire(axe, v) * (1 - c));
}

// A 4 x 4 matrix, column-major (m[colonne * 4 + ligne]).
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& operator()(int ligne, int colonne) { return m[colonne * 4 + ligne]; }
  float operator()(int ligne, int colonne) const { return m[colonne * 4 + ligne]; }

  Mat4 operator*(const Mat4& b) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += (*this)(i, k) * b(k, j);
        r(i, j) = s;
      }
    return r;
  }
  Vec3 Point(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 Vecteur(const Vec3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
  // The inverse (identity when the matrix cannot be inverted).
  Mat4 Inverse() const;
};

// The view matrix of an eye at `oeil` looking along the unit `direction`
// with the unit `haut` orthogonal to it.
Mat4 Matrice_Vue(const Vec3& oeil, const Vec3& direction, const Vec3& haut);
// A perspective projection without far plane: vertical field `champ`
// degrees, width / height `rapport`, near plane `proche`.
Mat4 Perspective_Infinie(float champ, float rapport, float proche);

}  // namespace scene3d
