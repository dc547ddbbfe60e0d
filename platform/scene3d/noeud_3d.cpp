/*
 * Implements a tree of scene nodes, the camera matrices and the nodes that supply geometry. A node
 * holds a position, a scale and a direction/up pair kept orthonormal; turning and aiming change
 * that pair, Matrice_Locale makes a matrix of it, and Matrice_Monde chains the matrices up to the
 * root. A node deletes its children when destroyed, so a child must come from new unless it is
 * detached or destroyed before its parent. Primitives build their mesh on first request and keep
 * it, while actors blend keyframes each time their triangles are asked for.
 */
#include "platform/scene3d/noeud_3d.h"

#include <QImage>
#include <algorithm>

#include "platform/scene3d/geometrie_3d.h"

namespace scene3d {

// Divides the transposed cofactors by the determinant, so it handles any invertible matrix,
// projections included.
Mat4 Mat4::Inverse() const {
  // Cofactors of the 4 x 4 matrix.
  const auto& a = m;
  std::array<float, 16> inv;
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first four elements, reusing the cofactors just computed.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // Written as a negation so that NaN fails too. A singular matrix gives the default one, the same
  // that Vise uses for a node without a parent. Scaling all three axes by 1e-11 gives a
  // determinant of 1e-33 and already counts as singular.
  if (!(std::fabs(det) > 1e-30f) || !std::isfinite(det)) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

// The rows are side, up and minus direction, so the view looks down its own -Z. d must have unit
// length, because only s is normalised here. If d is parallel to haut, their product vanishes and
// the side falls back to +X.
Mat4 Matrice_Vue(const Vec3& oeil, const Vec3& d, const Vec3& haut) {
  Vec3 s = Normalise(Vectoriel(d, haut), {1, 0, 0});
  Vec3 u = Vectoriel(s, d);
  Mat4 v;
  v(0, 0) = s.x; v(0, 1) = s.y; v(0, 2) = s.z;
  v(1, 0) = u.x; v(1, 1) = u.y; v(1, 2) = u.z;
  v(2, 0) = -d.x; v(2, 1) = -d.y; v(2, 2) = -d.z;
  // The last column moves the eye to the origin: from (0, 0, 5) looking along (0, 0, -1), v(2, 3)
  // is -5 and the world origin lands 5 units ahead.
  v(0, 3) = -Scalaire(s, oeil);
  v(1, 3) = -Scalaire(u, oeil);
  v(2, 3) = Scalaire(d, oeil);
  return v;
}

Mat4 Perspective_Infinie(float champ, float rapport, float proche) {
  // The limit of the usual perspective matrix as the far plane goes to
  // infinity, pulled in by a hair so that points at infinity stay in depth.
  const float eps = 2.4e-7f;
  // champ is the full vertical angle in degrees; dividing by 360 rather than 180 takes half of it.
  // 90 degrees gives f = 1.
  float f = float(1.0 / std::tan(champ * 3.14159265358979323846 / 360.0));
  // Also catches NaN, and avoids dividing by a zero aspect ratio.
  if (!(rapport > 0)) rapport = 1;
  Mat4 p;
  p.m.fill(0);
  p(0, 0) = f / rapport;
  p(1, 1) = f;
  // A point at distance D gets w = D, so after the division depth runs from -1 at D = proche to 1
  // - eps at infinity.
  p(2, 2) = eps - 1;
  p(2, 3) = (eps - 2) * proche;
  p(3, 2) = -1;
  return p;
}

Noeud_3D::Noeud_3D(Noeud_3D* parent) { Fixe_Parent(parent); }

Noeud_3D::~Noeud_3D() {
  // Runs before the tree is touched, so children and parent are still linked; the derived parts of
  // the node are already destroyed by then.
  for (auto& f : a_la_destruction_) f();
  // Each child leaves this list as it is deleted.
  while (!enfants_.empty()) delete enfants_.back();
  // This removal is what makes the loop above end when the parent is the one deleting.
  if (parent_) {
    auto& e = parent_->enfants_;
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
  }
}

// Only the link changes: position, direction and scale stay as they are relative to the parent, so
// the node generally moves in the world. Null detaches it, and the old parent no longer deletes
// it.
void Noeud_3D::Fixe_Parent(Noeud_3D* parent) {
  if (parent == parent_) return;
  // Refuses, without a signal, to hang a node under itself or a descendant; such a cycle would
  // make the walks up the parents endless.
  for (Noeud_3D* p = parent; p; p = p->parent_)
    if (p == this) return;
  if (parent_) {
    auto& e = parent_->enfants_;
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
  }
  parent_ = parent;
  if (parent_) parent_->enfants_.push_back(this);
}

// axe is expressed in the parent's coordinates, like direction_ and haut_. Both are turned by the
// same angle, and the angle totals are left to the callers.
void Noeud_3D::Tourne_Autour(const Vec3& axe, float degres) {
  if (degres == 0) return;
  Vec3 d = Normalise(Tourne(direction_, axe, degres), direction_);
  Vec3 h = Tourne(haut_, axe, degres);
  // Keep the frame orthonormal against rounding.
  h = Normalise(h - d * Scalaire(h, d), haut_);
  direction_ = d;
  haut_ = h;
}

// Turns about the node's current side axis and adds to a running total, which Fixe_Tangage later
// uses as its starting point. Vire and Roule do the same with the up and direction axes.
void Noeud_3D::Tangue(float degres) {
  Tourne_Autour(Normalise(Droite(), {1, 0, 0}), degres);
  tangage_ += degres;
}
void Noeud_3D::Vire(float degres) {
  Tourne_Autour(haut_, degres);
  lacet_ += degres;
}
void Noeud_3D::Roule(float degres) {
  Tourne_Autour(direction_, degres);
  roulis_ += degres;
}
// Applies only the difference: with a total of 30, asking for 45 turns 15 degrees more. The axis
// is the current one, so the resulting attitude depends on the turns made in between.
void Noeud_3D::Fixe_Tangage(float degres) {
  Tourne_Autour(Normalise(Droite(), {1, 0, 0}), degres - tangage_);
  tangage_ = degres;
}
void Noeud_3D::Fixe_Lacet(float degres) {
  Tourne_Autour(haut_, degres - lacet_);
  lacet_ = degres;
}
void Noeud_3D::Fixe_Roulis(float degres) {
  Tourne_Autour(direction_, degres - roulis_);
  roulis_ = degres;
}
// The order counts: each step turns about an axis that the previous one may have moved.
void Noeud_3D::Fixe_Angles(float tangage, float lacet, float roulis) {
  Fixe_Tangage(tangage);
  Fixe_Lacet(lacet);
  Fixe_Roulis(roulis);
}

// Points the node along dv, in the parent's coordinates, while keeping its up as close as possible
// to the old one. The pitch, yaw and roll totals are not touched.
void Noeud_3D::Fixe_Direction(const Vec3& dv) {
  // A null, infinite or NaN direction leaves the node as it was.
  if (!(Longueur(dv) > 1e-12f) || !std::isfinite(Longueur(dv))) return;
  Vec3 d = Normalise(dv);
  // Removes the part of up that lies along d: (0, 1, 0) with d = (0, 0.6, 0.8) leaves (0, 0.64,
  // -0.48), normalised at the end to (0, 0.8, -0.6).
  Vec3 h = haut_ - d * Scalaire(haut_, d);
  if (Longueur(h) < 1e-4f) {
    // The old up lies along the new direction: take the old direction's
    // side, which is orthogonal to it, then any axis as a last resort.
    h = direction_ * (Scalaire(haut_, d) > 0 ? -1.0f : 1.0f);
    h = h - d * Scalaire(h, d);
    if (Longueur(h) < 1e-4f) h = std::fabs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    // A substitute axis is not yet perpendicular to d, so it is projected again.
    h = h - d * Scalaire(h, d);
  }
  direction_ = d;
  haut_ = Normalise(h, {0, 1, 0});
}

// cible and haut are in world coordinates. The inverse of the parent's matrix brings both into the
// space where position_ and direction_ live; haut goes through Vecteur because it is a direction,
// not a place.
void Noeud_3D::Vise(const Vec3& cible, const Vec3& haut) {
  Mat4 inverse = parent_ ? parent_->Matrice_Monde().Inverse() : Mat4{};
  Vec3 d = inverse.Point(cible) - position_;
  // A target at the node's own position gives no direction, so nothing changes.
  if (!(Longueur(d) > 1e-12f) || !std::isfinite(Longueur(d))) return;
  d = Normalise(d);
  Vec3 ref = Normalise(inverse.Vecteur(haut), {0, 1, 0});
  Vec3 h = ref - d * Scalaire(ref, d);
  if (Longueur(h) < 1e-4f) {
    // Straight up or down: keep the side the node had.
    Vec3 cote = Vectoriel(haut_, direction_);
    // When d equals the old direction, this double product gives back the old up.
    h = Vectoriel(d, cote);
    // The 0.9 threshold avoids choosing an axis almost parallel to d, whose projection would
    // nearly vanish.
    if (Longueur(h) < 1e-4f) h = std::fabs(d.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    h = h - d * Scalaire(h, d);
  }
  direction_ = d;
  haut_ = Normalise(h, {0, 1, 0});
}

// One hidden ancestor is enough to hide the node, whatever its own flag.
bool Noeud_3D::Visible_Dans_Scene() const {
  for (const Noeud_3D* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

// The columns are side, up and direction, each times its scale, then the position, so scaling
// happens before turning. With echelle_.z = 2 and direction (1, 0, 0), the local point (0, 0, 3)
// lands 6 units along x from the position.
Mat4 Noeud_3D::Matrice_Locale() const {
  Vec3 x = Droite();
  Mat4 r;
  r(0, 0) = x.x * echelle_.x; r(1, 0) = x.y * echelle_.x; r(2, 0) = x.z * echelle_.x;
  r(0, 1) = haut_.x * echelle_.y; r(1, 1) = haut_.y * echelle_.y; r(2, 1) = haut_.z * echelle_.y;
  r(0, 2) = direction_.x * echelle_.z; r(1, 2) = direction_.y * echelle_.z; r(2, 2) = direction_.z * echelle_.z;
  r(0, 3) = position_.x; r(1, 3) = position_.y; r(2, 3) = position_.z;
  return r;
}

// Recomputed up to the root at each call; nothing is cached, so a change to an ancestor shows at
// once.
Mat4 Noeud_3D::Matrice_Monde() const {
  return parent_ ? parent_->Matrice_Monde() * Matrice_Locale() : Matrice_Locale();
}

namespace {
// 8 vertices yield 6 corners; an incomplete last triangle is left out.
std::vector<Vec3> Coins(const std::vector<Sommet_3D>& sommets) {
  std::vector<Vec3> r;
  const size_t n = sommets.size() / 3 * 3;  // whole triangles only
  r.reserve(n);
  for (size_t i = 0; i < n; ++i) r.push_back(sommets[i].position);
  return r;
}
}  // namespace

std::vector<Vec3> Noeud_3D::Triangles_Locaux() const {
  std::shared_ptr<const Maillage_3D> g = Geometrie();
  return g ? Coins(g->sommets) : std::vector<Vec3>{};
}

// Built on the first request, then shared with later callers. A null result is not remembered, so
// Construit is tried again next time.
std::shared_ptr<const Maillage_3D> Noeud_Primitive::Geometrie() const {
  if (!geometrie_) geometrie_ = Construit();
  return geometrie_;
}

// A shape whose Construit_Grossiere gives null is served its full geometry instead.
std::shared_ptr<const Maillage_3D> Noeud_Primitive::Geometrie_Grossiere() const {
  if (!grossiere_) grossiere_ = Construit_Grossiere();
  return grossiere_ ? grossiere_ : Geometrie();
}

namespace {
// The half-diagonal of a shape of height h and radius r about its centre.
float Demi_Diagonale(float h, float r) { return std::sqrt(h * h / 4 + r * r); }
}  // namespace

Noeud_Boite::Noeud_Boite(Noeud_3D* parent, float l, float h, float p) : Noeud_Primitive(parent), l_(l), h_(h), p_(p) {}
void Noeud_Boite::Fixe_Dimensions(float l, float h, float p) { l_ = l; h_ = h; p_ = p; Change(); }
std::shared_ptr<const Maillage_3D> Noeud_Boite::Construit() const { return Geometrie_Boite(l_, h_, p_); }

Noeud_Sphere::Noeud_Sphere(Noeud_3D* parent, float r) : Noeud_Primitive(parent), r_(r) {}
std::shared_ptr<const Maillage_3D> Noeud_Sphere::Construit() const { return Geometrie_Sphere(r_); }
std::shared_ptr<const Maillage_3D> Noeud_Sphere::Construit_Grossiere() const { return Geometrie_Sphere(r_, true); }

Noeud_Cylindre::Noeud_Cylindre(Noeud_3D* parent, float h, float rb, float rh)
    : Noeud_Primitive(parent), h_(h), rb_(rb), rh_(rh) {}
void Noeud_Cylindre::Fixe_Dimensions(float h, float rb, float rh) { h_ = h; rb_ = rb; rh_ = rh; Change(); }
std::shared_ptr<const Maillage_3D> Noeud_Cylindre::Construit() const { return Geometrie_Cylindre(h_, rb_, rh_); }
std::shared_ptr<const Maillage_3D> Noeud_Cylindre::Construit_Grossiere() const {
  return Geometrie_Cylindre(h_, rb_, rh_, true);
}
// The wider end sets the radius: height 6 with radii 4 and 1 gives sqrt(9 + 16) = 5. Signs are
// dropped so that a negative radius still counts by its size.
float Noeud_Cylindre::Rayon_Englobant() const { return Demi_Diagonale(h_, std::max(std::fabs(rb_), std::fabs(rh_))); }

Noeud_Cone::Noeud_Cone(Noeud_3D* parent, float h, float rb) : Noeud_Primitive(parent), h_(h), rb_(rb) {}
void Noeud_Cone::Fixe_Dimensions(float h, float rb) { h_ = h; rb_ = rb; Change(); }
// A cone is a cylinder whose top radius is 0.
std::shared_ptr<const Maillage_3D> Noeud_Cone::Construit() const { return Geometrie_Cylindre(h_, rb_, 0); }
std::shared_ptr<const Maillage_3D> Noeud_Cone::Construit_Grossiere() const { return Geometrie_Cylindre(h_, rb_, 0, true); }
float Noeud_Cone::Rayon_Englobant() const { return Demi_Diagonale(h_, std::fabs(rb_)); }

Noeud_Tore::Noeud_Tore(Noeud_3D* parent, float R, float r) : Noeud_Primitive(parent), R_(R), r_(r) {}
void Noeud_Tore::Fixe_Rayons(float R, float r) { R_ = R; r_ = r; Change(); }
std::shared_ptr<const Maillage_3D> Noeud_Tore::Construit() const { return Geometrie_Tore(R_, r_); }
std::shared_ptr<const Maillage_3D> Noeud_Tore::Construit_Grossiere() const { return Geometrie_Tore(R_, r_, true); }
// The farthest points lie on the outer rim: radii 5 and 2 give 7.
float Noeud_Tore::Rayon_Englobant() const { return std::fabs(R_) + std::fabs(r_); }

Noeud_Plan::Noeud_Plan(Noeud_3D* parent) : Noeud_Primitive(parent) {}
void Noeud_Plan::Fixe_Dimensions(float l, float h) { l_ = l; h_ = h; Change(); }
void Noeud_Plan::Fixe_Tuiles(int x, int y) { tx_ = x; ty_ = y; Change(); }
std::shared_ptr<const Maillage_3D> Noeud_Plan::Construit() const { return Geometrie_Plan(l_, h_, tx_, ty_); }

std::shared_ptr<const Maillage_3D> Noeud_Dodecaedre::Construit() const { return Geometrie_Dodecaedre(); }
std::shared_ptr<const Maillage_3D> Noeud_Theiere::Construit() const { return Geometrie_Theiere(); }

Noeud_Texte::Noeud_Texte(Noeud_3D* parent, const QString& texte, float extrusion)
    : Noeud_Primitive(parent), texte_(texte), extrusion_(extrusion) {}
std::shared_ptr<const Maillage_3D> Noeud_Texte::Construit() const { return Geometrie_Texte(texte_, extrusion_); }

void Noeud_Maillage::Ajoute_Triangle(const Sommet_3D& a, const Sommet_3D& b, const Sommet_3D& c) {
  sommets_.push_back(a);
  sommets_.push_back(b);
  sommets_.push_back(c);
}

std::vector<Vec3> Noeud_Maillage::Triangles_Locaux() const { return Coins(sommets_); }

// Uses the pose of the moment, so tests on these triangles follow the animation.
std::vector<Vec3> Noeud_Acteur::Triangles_Locaux() const { return Coins(Triangles_Courants()); }

// Refuses a keyframe whose vertex count differs from the first one's, because Triangles_Courants
// blends vertices index by index.
bool Noeud_Acteur::Ajoute_Image_Cle(std::vector<Sommet_3D> t) {
  if (!images_.empty() && t.size() != images_.front().size()) return false;
  images_.push_back(std::move(t));
  return true;
}

// With 5 keyframes, 7.2 becomes 4; NaN and infinity become 0. Clearing pose_ matters, since a
// stored pose would otherwise hide the chosen frame.
void Noeud_Acteur::Fixe_Image(float image) {
  float fin = images_.empty() ? 0.0f : float(images_.size() - 1);
  image_ = std::isfinite(image) ? std::clamp(image, 0.0f, fin) : 0.0f;
  pose_.clear();
}

std::vector<Sommet_3D> Noeud_Acteur::Triangles_Courants() const {
  if (images_.empty()) return {};
  // An explicit pose wins over the keyframes, provided it has their vertex count.
  if (!pose_.empty() && pose_.size() == images_.front().size()) return pose_;
  // image_ = 2.25 blends frames 2 and 3 with weights 0.75 and 0.25. On the last frame b is held
  // equal to a, so the index stays in range.
  size_t a = size_t(image_);
  size_t b = std::min(a + 1, images_.size() - 1);
  float t = image_ - float(a);
  if (a == b || t == 0) return images_[a];
  // Starting from a copy of frame a, vertex data other than position and normal stays that of a.
  std::vector<Sommet_3D> r = images_[a];
  for (size_t i = 0; i < r.size(); ++i) {
    const Sommet_3D& s = images_[b][i];
    r[i].position = r[i].position * (1 - t) + s.position * t;
    // Blending shortens normals, so they are rescaled; if two opposite ones cancel out, frame b's
    // is the fallback.
    r[i].normale = Normalise(r[i].normale * (1 - t) + s.normale * t, s.normale);
  }
  return r;
}

// Gives null for an unnamed face, an unknown material, or a material without a usable texture. The
// library is consulted only once the face has a name.
std::shared_ptr<const QImage> Noeud_Ciel::Image_Face(Face_Ciel f) const {
  const QString& nom = noms_[static_cast<size_t>(f)];
  if (nom.isEmpty()) return nullptr;
  auto it = bibliotheque_->materiaux.find(nom);
  if (it == bibliotheque_->materiaux.end() || !it->second.texture || it->second.texture->isNull()) return nullptr;
  return it->second.texture;
}

// Starts out looking down -Z with Y up; for that pair, Matrice_Vue from the origin gives the
// identity.
Noeud_Camera::Noeud_Camera(Noeud_3D* parent) : Noeud_3D(parent) { Fixe_Orientation({0, 0, -1}, {0, 1, 0}); }

}  // namespace scene3d
