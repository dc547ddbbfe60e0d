// A viewer of one 3D scene, drawn with OpenGL 1.x in a QOpenGLWidget.
//
// The application must, before it creates its QApplication, call
// Vue3D::Prepare_Application(): it sets Qt::AA_ShareOpenGLContexts (the
// viewers share their contexts) and the default surface format
// (compatibility profile, depth buffer of 24 bits).
//
// The viewer owns its scene: a root node holding, in this order, the camera
// (at 0, 0, 5 looking toward −Z), the light (white, positional, at 0, 0, 5),
// the object root (parent of the program's objects) and the target point the
// camera can be aimed at. Any of them may be deleted by its owner; the
// viewer then draws without it. Changing nodes does not redraw by itself:
// call update() afterwards (the frame clock does it for animations).
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/scene3d/noeud_3d.h"

class QPainter;

namespace scene3d {

struct Maillage_3D;

// A text painted over the scene, its top-left corner at x, y.
struct Texte_Hud {
  int x = 0, y = 0;
  QString texte;
  QColor couleur = Qt::black;
};

struct Brouillard_3D {
  bool actif = false;
  float debut = 1, fin = 1000;  // eye distances
  QColor couleur = Qt::white;
};

class Vue3D : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit Vue3D(QWidget* parent = nullptr);
  ~Vue3D() override;

  // Without sharing (tests only), a viewer moved to another window gets a
  // new context.
  static void Prepare_Application(bool contextes_partages = true);

  Noeud_3D* Scene() const { return scene_.get(); }
  Noeud_Camera* Camera() const { return camera_; }
  Noeud_Lumiere* Lumiere() const { return lumiere_; }
  Noeud_3D* Racine_Objets() const { return racine_objets_; }
  Noeud_3D* Point_Cible() const { return point_; }

  // Aims the camera at the target point with up (0, 1, 0).
  void Vise_Point();

  QColor Fond() const { return fond_; }
  void Fixe_Fond(const QColor& c) { fond_ = c; update(); }
  const Brouillard_3D& Brouillard() const { return brouillard_; }
  void Fixe_Brouillard(const Brouillard_3D& b) { brouillard_ = b; update(); }

  // Texts painted over the scene (7-point DejaVu Sans at 96 dpi), and a
  // painter hook called after them.
  void Fixe_Hud(std::vector<Texte_Hud> textes) { hud_ = std::move(textes); update(); }
  const std::vector<Texte_Hud>& Hud() const { return hud_; }
  void Fixe_Peintre_Hud(std::function<void(QPainter&)> f) { peintre_hud_ = std::move(f); update(); }

  // The frame clock. Animations are called with the seconds elapsed since
  // the previous frame, then the scene is drawn again; the clock runs, at
  // most 60 frames a second, while the viewer is visible, automatic and
  // something animates. The time source (seconds) can be replaced (tests).
  int Ajoute_Animation(std::function<void(double)> f);
  void Retire_Animation(int numero);
  void Fixe_Horloge(std::function<double()> horloge);
  void Fixe_Cadence_Automatique(bool a);
  bool Cadence_Automatique() const { return automatique_; }
  bool Cadence_Active() const { return minuterie_.isActive(); }
  // One step of the clock, by hand.
  void Cadence();

  // Number of shapes held in the current GL context (tests).
  int Formes_En_Memoire() const { return int(listes_.size()); }
  // Number of pictures held as textures in the current GL context (tests).
  int Textures_En_Memoire() const { return int(textures_.size()); }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  struct A_Dessiner {
    const Noeud_3D* noeud;
    Mat4 monde;
    float profondeur;
  };
  void Libere_GL();
  void Met_A_Jour_Minuterie();
  void Parcourt(const Noeud_3D* n, const Mat4& parent, const Mat4& vue, std::vector<A_Dessiner>& opaques,
                std::vector<A_Dessiner>& melanges, std::vector<Mat4>& axes);
  void Dessine(const A_Dessiner& d, const Mat4& vue);
  void Dessine_Maillage(const std::shared_ptr<const Maillage_3D>& m);
  // The GL texture of a picture in the current context, made at its first
  // use; 0 for none or an empty picture.
  unsigned Texture_GL(const std::shared_ptr<const QImage>& image);
  void Dessine_Ciels(const Mat4& vue);

  // Cleared when the viewer goes, for the nodes that may outlive it.
  std::shared_ptr<Vue3D*> soi_;
  std::unique_ptr<Noeud_3D> scene_;
  Noeud_Camera* camera_ = nullptr;
  Noeud_Lumiere* lumiere_ = nullptr;
  Noeud_3D* racine_objets_ = nullptr;
  Noeud_3D* point_ = nullptr;

  QColor fond_ = Qt::white;
  Brouillard_3D brouillard_;
  std::vector<Texte_Hud> hud_;
  std::function<void(QPainter&)> peintre_hud_;

  // Display lists of the shapes in the current context, keeping their shapes alive.
  std::map<const Maillage_3D*, std::pair<unsigned, std::shared_ptr<const Maillage_3D>>> listes_;
  // Textures of the pictures in the current context, keeping their pictures alive.
  std::map<const QImage*, std::pair<unsigned, std::shared_ptr<const QImage>>> textures_;
  // The sky boxes met while walking the scene, drawn first.
  std::vector<const Noeud_Ciel*> ciels_;
  bool textures_npot_ = false;
  int taille_texture_max_ = 64;
  bool brouillard_radial_ = false;
  // Pixels of the frame per scene unit at an eye distance of 1 (level of detail).
  float pixels_par_unite_ = 0;

  std::map<int, std::function<void(double)>> animations_;
  int prochaine_animation_ = 1;
  std::function<double()> horloge_;
  QElapsedTimer temps_;
  double dernier_ = -1;
  bool automatique_ = true;
  QTimer minuterie_;
};

}  // namespace scene3d
