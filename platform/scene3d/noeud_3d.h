// The nodes of a 3D scene: a tree of nodes, each placed relative to its
// parent by a position, a unit direction (its local Z), an up vector (its
// local Y) and a scale; local X is up × direction. Y is up, coordinates are
// right-handed. A node owns its children: deleting a node deletes its
// subtree, each node once.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene3d/maths_3d.h"

class QImage;

namespace scene3d {

struct Maillage_3D;

// The material of a node, with OpenGL's defaults. Colours are r, g, b, a in 0..1.
struct Materiau_3D {
  std::array<float, 4> diffuse{0.8f, 0.8f, 0.8f, 1};
  std::array<float, 4> ambiante{0.2f, 0.2f, 0.2f, 1};
  std::array<float, 4> speculaire{0, 0, 0, 1};
  std::array<float, 4> emission{0, 0, 0, 1};
  // Once a transparency has been given the node is blended for good, also
  // when its opacity returns to 1.
  bool melange = false;
  // A picture modulating the lit colour (shared by the copies of the
  // material; the viewers make their GL textures from it), or none.
  std::shared_ptr<const QImage> texture;

  void Fixe_Emission(float r, float g, float b) { emission = {r, g, b, 1}; }
  // opacite 1 = opaque, 0 = invisible.
  void Fixe_Opacite(float opacite) {
    diffuse[3] = opacite;
    melange = true;
  }
};

enum class Genre_Noeud {
  Vide, Boite, Sphere, Cylindre, Cone, Tore, Plan, Dodecaedre, Theiere, Texte, Lignes, Maillage, Acteur,
  Ciel, Camera, Lumiere
};

class Noeud_3D {
 public:
  explicit Noeud_3D(Noeud_3D* parent = nullptr);
  virtual ~Noeud_3D();
  Noeud_3D(const Noeud_3D&) = delete;
  Noeud_3D& operator=(const Noeud_3D&) = delete;

  virtual Genre_Noeud Genre() const { return Genre_Noeud::Vide; }

  // Tree. Fixe_Parent keeps the position relative to the parent (the node
  // jumps with its new parent); nullptr detaches it. A node cannot become a
  // child of itself or of its own subtree (the call is then ignored).
  Noeud_3D* Parent() const { return parent_; }
  // The top of the node's tree (the node itself when it has no parent).
  const Noeud_3D* Racine() const {
    const Noeud_3D* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return n;
  }
  const std::vector<Noeud_3D*>& Enfants() const { return enfants_; }
  void Fixe_Parent(Noeud_3D* parent);

  // Placement relative to the parent.
  Vec3 Position() const { return position_; }
  void Fixe_Position(const Vec3& p) { position_ = p; }
  Vec3 Direction() const { return direction_; }
  Vec3 Haut() const { return haut_; }
  Vec3 Droite() const { return Vectoriel(haut_, direction_); }
  // Points the node along d (parent coordinates), keeping up as close as it
  // can; a zero d changes nothing.
  void Fixe_Direction(const Vec3& d);
  Vec3 Echelle() const { return echelle_; }
  void Fixe_Echelle(const Vec3& e) { echelle_ = e; }

  // Angles in degrees. Setting one turns the node about its own axis (pitch:
  // local X, turn: up, roll: direction; right-hand rule) by new − old.
  float Tangage() const { return tangage_; }
  float Lacet() const { return lacet_; }
  float Roulis() const { return roulis_; }
  void Fixe_Tangage(float degres);
  void Fixe_Lacet(float degres);
  void Fixe_Roulis(float degres);
  // Pitch, then turn, then roll.
  void Fixe_Angles(float tangage, float lacet, float roulis);
  // Relative turns: add to the stored angle.
  void Tangue(float degres);
  void Vire(float degres);
  void Roule(float degres);

  // Position += distance × direction.
  void Avance(float distance) { position_ += direction_ * distance; }
  // Turns the node toward the absolute point `cible`, with its up as close to
  // the absolute `haut` as it can (never NaN: a target on the node or
  // straight above or below it keeps a usable frame).
  void Vise(const Vec3& cible, const Vec3& haut = {0, 1, 0});

  bool Visible() const { return visible_; }
  void Fixe_Visible(bool v) { visible_ = v; }
  // Whether the node and all its ancestors are visible.
  bool Visible_Dans_Scene() const;

  int Tag() const { return tag_; }
  void Fixe_Tag(int t) { tag_ = t; }

  Materiau_3D& Materiau() { return materiau_; }
  const Materiau_3D& Materiau() const { return materiau_; }

  // Lines through the node's origin along its axes (X red, Y green, Z blue).
  bool Axes() const { return axes_; }
  void Fixe_Axes(bool a) { axes_ = a; }

  Mat4 Matrice_Locale() const;
  Mat4 Matrice_Monde() const;
  Vec3 Position_Absolue() const { return Matrice_Monde().Point({0, 0, 0}); }

  // The triangles to draw in node coordinates (shared between nodes of the
  // same kind and size), or nullptr.
  virtual std::shared_ptr<const Maillage_3D> Geometrie() const { return nullptr; }
  // The corners of the node's triangles in its own coordinates, three per
  // triangle (those of Geometrie(); a mesh's and an actor's own list); empty
  // when the node has no faces.
  virtual std::vector<Vec3> Triangles_Locaux() const;
  // Whether the faces are lit on both sides.
  virtual bool Deux_Faces() const { return false; }

  // Called once when the node is deleted (viewers forget a deleted camera).
  void Quand_Detruit(std::function<void()> f) { a_la_destruction_.push_back(std::move(f)); }

 protected:
  void Fixe_Orientation(const Vec3& direction, const Vec3& haut) { direction_ = direction; haut_ = haut; }

 private:
  void Tourne_Autour(const Vec3& axe, float degres);

  Noeud_3D* parent_ = nullptr;
  std::vector<Noeud_3D*> enfants_;
  Vec3 position_{0, 0, 0};
  Vec3 direction_{0, 0, 1};
  Vec3 haut_{0, 1, 0};
  Vec3 echelle_{1, 1, 1};
  float tangage_ = 0, lacet_ = 0, roulis_ = 0;
  bool visible_ = true;
  bool axes_ = false;
  int tag_ = 0;
  Materiau_3D materiau_;
  std::vector<std::function<void()>> a_la_destruction_;
};

// A node whose shape comes from the shared geometry cache, rebuilt when a
// size changes.
class Noeud_Primitive : public Noeud_3D {
 public:
  using Noeud_3D::Noeud_3D;
  std::shared_ptr<const Maillage_3D> Geometrie() const override;
  // The same shape with fewer triangles for when it is drawn a few pixels
  // across (the shape itself when it has no coarser form), and the radius of
  // a sphere about the origin that holds it.
  std::shared_ptr<const Maillage_3D> Geometrie_Grossiere() const;
  virtual float Rayon_Englobant() const { return 0; }

 protected:
  void Change() { geometrie_.reset(); grossiere_.reset(); }
  virtual std::shared_ptr<const Maillage_3D> Construit() const = 0;
  virtual std::shared_ptr<const Maillage_3D> Construit_Grossiere() const { return nullptr; }

 private:
  mutable std::shared_ptr<const Maillage_3D> geometrie_, grossiere_;
};

// Width along X, height along Y, depth along Z, centred on the origin.
class Noeud_Boite : public Noeud_Primitive {
 public:
  explicit Noeud_Boite(Noeud_3D* parent = nullptr, float largeur = 1, float hauteur = 1, float profondeur = 1);
  Genre_Noeud Genre() const override { return Genre_Noeud::Boite; }
  float Largeur() const { return l_; }
  float Hauteur() const { return h_; }
  float Profondeur() const { return p_; }
  void Fixe_Dimensions(float largeur, float hauteur, float profondeur);

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;

 private:
  float l_, h_, p_;
};

class Noeud_Sphere : public Noeud_Primitive {
 public:
  explicit Noeud_Sphere(Noeud_3D* parent = nullptr, float rayon = 0.5f);
  Genre_Noeud Genre() const override { return Genre_Noeud::Sphere; }
  float Rayon() const { return r_; }
  void Fixe_Rayon(float r) { r_ = r; Change(); }
  float Rayon_Englobant() const override { return r_; }

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;
  std::shared_ptr<const Maillage_3D> Construit_Grossiere() const override;

 private:
  float r_;
};

// Height along Y, centred on the origin, closed at both ends.
class Noeud_Cylindre : public Noeud_Primitive {
 public:
  explicit Noeud_Cylindre(Noeud_3D* parent = nullptr, float hauteur = 1, float rayon_bas = 0.5f,
                          float rayon_haut = 0.5f);
  Genre_Noeud Genre() const override { return Genre_Noeud::Cylindre; }
  float Hauteur() const { return h_; }
  float Rayon_Bas() const { return rb_; }
  float Rayon_Haut() const { return rh_; }
  void Fixe_Dimensions(float hauteur, float rayon_bas, float rayon_haut);
  float Rayon_Englobant() const override;

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;
  std::shared_ptr<const Maillage_3D> Construit_Grossiere() const override;

 private:
  float h_, rb_, rh_;
};

// Height along Y centred on the origin, apex toward +Y, closed at the bottom.
class Noeud_Cone : public Noeud_Primitive {
 public:
  explicit Noeud_Cone(Noeud_3D* parent = nullptr, float hauteur = 1, float rayon_bas = 0.5f);
  Genre_Noeud Genre() const override { return Genre_Noeud::Cone; }
  float Hauteur() const { return h_; }
  float Rayon_Bas() const { return rb_; }
  void Fixe_Dimensions(float hauteur, float rayon_bas);
  float Rayon_Englobant() const override;

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;
  std::shared_ptr<const Maillage_3D> Construit_Grossiere() const override;

 private:
  float h_, rb_;
};

// A ring around the Z axis, in the XY plane.
class Noeud_Tore : public Noeud_Primitive {
 public:
  explicit Noeud_Tore(Noeud_3D* parent = nullptr, float grand_rayon = 0.4f, float petit_rayon = 0.1f);
  Genre_Noeud Genre() const override { return Genre_Noeud::Tore; }
  float Grand_Rayon() const { return R_; }
  float Petit_Rayon() const { return r_; }
  void Fixe_Rayons(float grand, float petit);
  float Rayon_Englobant() const override;

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;
  std::shared_ptr<const Maillage_3D> Construit_Grossiere() const override;

 private:
  float R_, r_;
};

// A rectangle in the XY plane facing +Z, centred on the origin; the tiles
// repeat the texture coordinates across it. Lit on both sides.
class Noeud_Plan : public Noeud_Primitive {
 public:
  explicit Noeud_Plan(Noeud_3D* parent = nullptr);
  Genre_Noeud Genre() const override { return Genre_Noeud::Plan; }
  bool Deux_Faces() const override { return true; }
  float Largeur() const { return l_; }
  float Hauteur() const { return h_; }
  int Tuiles_X() const { return tx_; }
  int Tuiles_Y() const { return ty_; }
  void Fixe_Dimensions(float largeur, float hauteur);
  void Fixe_Tuiles(int x, int y);

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;

 private:
  float l_ = 10, h_ = 10;
  int tx_ = 2, ty_ = 2;
};

// Circumradius 1.
class Noeud_Dodecaedre : public Noeud_Primitive {
 public:
  using Noeud_Primitive::Noeud_Primitive;
  Genre_Noeud Genre() const override { return Genre_Noeud::Dodecaedre; }

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;
};

// The Newell teapot, about 1 across, lid toward +Y, spout toward +X.
class Noeud_Theiere : public Noeud_Primitive {
 public:
  using Noeud_Primitive::Noeud_Primitive;
  Genre_Noeud Genre() const override { return Genre_Noeud::Theiere; }
  bool Deux_Faces() const override { return true; }

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;
};

// A text in DejaVu Sans outlines: em height 1, baseline on the node's
// origin along +X, front face at z = 0, extruded toward −Z. Lit on both sides.
class Noeud_Texte : public Noeud_Primitive {
 public:
  explicit Noeud_Texte(Noeud_3D* parent = nullptr, const QString& texte = {}, float extrusion = 0.1f);
  Genre_Noeud Genre() const override { return Genre_Noeud::Texte; }
  bool Deux_Faces() const override { return true; }
  QString Texte() const { return texte_; }
  void Fixe_Texte(const QString& t) { texte_ = t; Change(); }
  float Extrusion() const { return extrusion_; }
  void Fixe_Extrusion(float e) { extrusion_ = e; Change(); }

 protected:
  std::shared_ptr<const Maillage_3D> Construit() const override;

 private:
  QString texte_;
  float extrusion_;
};

// A poly-line through points in the node's coordinates, unlit.
class Noeud_Lignes : public Noeud_3D {
 public:
  using Noeud_3D::Noeud_3D;
  Genre_Noeud Genre() const override { return Genre_Noeud::Lignes; }
  const std::vector<Vec3>& Points() const { return points_; }
  void Ajoute_Point(const Vec3& p) { points_.push_back(p); }
  std::array<float, 3> Couleur() const { return couleur_; }
  void Fixe_Couleur(float r, float g, float b) { couleur_ = {r, g, b}; }
  float Largeur() const { return largeur_; }
  void Fixe_Largeur(float l) { largeur_ = l; }

 private:
  std::vector<Vec3> points_;
  std::array<float, 3> couleur_{0, 0, 0};
  float largeur_ = 1;
};

// One corner of a triangle.
struct Sommet_3D {
  Vec3 position;
  Vec3 normale{0, 0, 1};
  float u = 0, v = 0;
};

// A triangle list filled by its owner (models are loaded into it); empty,
// it draws nothing.
class Noeud_Maillage : public Noeud_3D {
 public:
  using Noeud_3D::Noeud_3D;
  Genre_Noeud Genre() const override { return Genre_Noeud::Maillage; }
  // Three corners per triangle.
  const std::vector<Sommet_3D>& Triangles() const { return sommets_; }
  void Fixe_Triangles(std::vector<Sommet_3D> s) { sommets_ = std::move(s); }
  void Ajoute_Triangle(const Sommet_3D& a, const Sommet_3D& b, const Sommet_3D& c);
  // A diffuse colour (r, g, b, a in 0..1) per corner, lit as the material's
  // diffuse colour is; drawn only when there is one for every corner.
  const std::vector<std::array<float, 4>>& Couleurs() const { return couleurs_; }
  void Fixe_Couleurs(std::vector<std::array<float, 4>> c) { couleurs_ = std::move(c); }
  void Vide() { sommets_.clear(); couleurs_.clear(); }
  std::vector<Vec3> Triangles_Locaux() const override;

 private:
  std::vector<Sommet_3D> sommets_;
  std::vector<std::array<float, 4>> couleurs_;
};

// A keyframed triangle list: every key frame holds the same triangles in
// other places; the node draws the frame `Image()`, blending between the two
// key frames around a fractional value.
// A named run of key frames (both ends included).
struct Animation_Acteur {
  std::string nom;
  int premiere = 0, derniere = 0;
};

class Noeud_Acteur : public Noeud_3D {
 public:
  using Noeud_3D::Noeud_3D;
  Genre_Noeud Genre() const override { return Genre_Noeud::Acteur; }
  int Nombre_Images() const { return int(images_.size()); }
  // Refused (false) when its size differs from the first frame's.
  bool Ajoute_Image_Cle(std::vector<Sommet_3D> triangles);
  void Vide() { images_.clear(); image_ = 0; animations_.clear(); pose_.clear(); }
  float Image() const { return image_; }
  // Clamped to 0 .. number of frames − 1; drops the pose.
  void Fixe_Image(float image);
  // The animations the model brings, in its order.
  const std::vector<Animation_Acteur>& Animations() const { return animations_; }
  void Fixe_Animations(std::vector<Animation_Acteur> a) { animations_ = std::move(a); }
  // A pose worked out by an animation, drawn instead of the frame Image()
  // while it has as many corners as the frames.
  void Fixe_Pose(std::vector<Sommet_3D> pose) { pose_ = std::move(pose); }
  // The triangles of the current pose or frame (three corners each).
  std::vector<Sommet_3D> Triangles_Courants() const;
  // Those of the present pose.
  std::vector<Vec3> Triangles_Locaux() const override;

 private:
  std::vector<std::vector<Sommet_3D>> images_;
  float image_ = 0;
  std::vector<Animation_Acteur> animations_;
  std::vector<Sommet_3D> pose_;
};

// Materials by name.
struct Bibliotheque_Materiaux {
  std::map<QString, Materiau_3D> materiaux;
};

enum class Face_Ciel { Haut, Arriere, Gauche, Avant, Droite, Bas };

// A sky box: a cube of pictures drawn around the camera before everything
// else, turning with the camera but never nearer. Each face shows the
// picture of the material its name gives in the sky box's library (Front is
// what a new camera faces, −Z; Back +Z, Left −X, Right +X, Top +Y, Bottom
// −Y); a face without a picture is not drawn. The node's own placement is
// not used.
class Noeud_Ciel : public Noeud_3D {
 public:
  explicit Noeud_Ciel(Noeud_3D* parent = nullptr)
      : Noeud_3D(parent), bibliotheque_(std::make_shared<Bibliotheque_Materiaux>()) {}
  Genre_Noeud Genre() const override { return Genre_Noeud::Ciel; }
  const std::shared_ptr<Bibliotheque_Materiaux>& Bibliotheque() const { return bibliotheque_; }
  QString Nom_Materiau(Face_Ciel f) const { return noms_[static_cast<size_t>(f)]; }
  void Fixe_Nom_Materiau(Face_Ciel f, const QString& nom) { noms_[static_cast<size_t>(f)] = nom; }
  // The picture of face f, or nullptr.
  std::shared_ptr<const QImage> Image_Face(Face_Ciel f) const;

 private:
  std::shared_ptr<Bibliotheque_Materiaux> bibliotheque_;
  std::array<QString, 6> noms_;
};

// A camera looks along its direction; a new one looks toward −Z.
class Noeud_Camera : public Noeud_3D {
 public:
  explicit Noeud_Camera(Noeud_3D* parent = nullptr);
  Genre_Noeud Genre() const override { return Genre_Noeud::Camera; }
  float Champ() const { return champ_; }
  void Fixe_Champ(float degres) { champ_ = degres; }
  float Proche() const { return proche_; }
  void Fixe_Proche(float p) { proche_ = p; }

 private:
  float champ_ = 60;
  float proche_ = 0.1f;
};

// A positional white light at the node's place; hidden, it is off.
class Noeud_Lumiere : public Noeud_3D {
 public:
  using Noeud_3D::Noeud_3D;
  Genre_Noeud Genre() const override { return Genre_Noeud::Lumiere; }
};

}  // namespace scene3d
