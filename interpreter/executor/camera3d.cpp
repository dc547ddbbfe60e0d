// The camera, light, target point, fog and axes of the 3D target scene.
// Keywords: CAM_POSITION, CAM_X_POSITION, CAM_Y_POSITION, CAM_Z_POSITION,
// CAM_MOVE, CAM_PITCH, CAM_TURN, CAM_ROLL, LIGHT_POSITION, LIGHT_X_POSITION,
// LIGHT_Y_POSITION, LIGHT_Z_POSITION, POINT_POSITION, POINT_X_POSITION,
// POINT_Y_POSITION, POINT_Z_POSITION, POINT_OBJECT, FOG_ON, FOG_OFF,
// FOG_COLOR, FOG_DISTANCE_MIN, FOG_DISTANCE_MAX, AXES_SHOW, AXES_HIDE.
#include "interpreter/core/couleurs.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/scene3d/vue_3d.h"

using namespace scene3d;

namespace {

// The arguments, each evaluated in turn (29), into v.
bool Arguments(int nombre, double* v) {
  // Parametre counts from 1 while v counts from 0. The loop stops at the first argument that
  // fails, leaving the later entries of v unset, so a caller must not read v after false.
  for (int i = 0; i < nombre; ++i)
    if (!Evalue_Argument_Numerique(Parametre(i + 1), v[i])) return false;
  return true;
}

// The viewer of the 3D target, or error 81.
Vue3D* Vue_Cible() {
  // The handlers with arguments call this after evaluating them, so a failing argument returns
  // before error 81 can be raised.
  Vue3D* v = Vue_Scene_3D(Form1->Cible_3D);
  if (v == nullptr) Erreur_Execution(81);
  return v;
}

float F(double v) { return static_cast<float>(v); }

enum class Partie { Camera, Lumiere, Point };

Noeud_3D* Noeud_Partie(Vue3D& v, Partie p) {
  switch (p) {
    case Partie::Camera: return v.Camera();
    case Partie::Lumiere: return v.Lumiere();
    case Partie::Point: return v.Point_Cible();
  }
  return nullptr;
}

// A position statement: all three axes (axe -1) or one; the camera and the
// point then aim the camera at the point.
template <Partie P, int Axe>
void Bloc_Position() {
  // The one-axis forms fill v[0] only; v[1] and v[2] stay uninitialised and are read solely when
  // Axe is negative.
  double v[3];
  if (!Arguments(Axe < 0 ? 3 : 1, v)) return;
  Vue3D* vue = Vue_Cible();
  if (vue == nullptr) return;
  if (Noeud_3D* n = Noeud_Partie(*vue, P)) {
    // Starting from the present position keeps the axes that are not named: from (1, 2, 3),
    // CAM_Y_POSITION 9 gives (1, 9, 3).
    Vec3 p = n->Position();
    if (Axe < 0) p = {F(v[0]), F(v[1]), F(v[2])};
    if (Axe == 0) p.x = F(v[0]);
    if (Axe == 1) p.y = F(v[0]);
    if (Axe == 2) p.z = F(v[0]);
    n->Fixe_Position(p);
  }
  // Moving either end changes the line between camera and point, so the camera is aimed again;
  // this replaces an orientation left by CAM_TURN or POINT_OBJECT. The light has no part in that
  // line.
  if (P != Partie::Lumiere) vue->Vise_Point();
  vue->update();
}

enum class Mouvement { Avance, Tangue, Vire, Roule };

// No aiming at the point follows here, so the orientation these statements give lasts until a
// position statement for the camera or the point aims it again.
template <Mouvement M>
void Bloc_Camera() {
  double v;
  if (!Arguments(1, &v)) return;
  Vue3D* vue = Vue_Cible();
  if (vue == nullptr) return;
  if (Noeud_Camera* c = vue->Camera()) {
    switch (M) {
      case Mouvement::Avance: c->Avance(F(v)); break;
      case Mouvement::Tangue: c->Tangue(F(v)); break;
      case Mouvement::Vire: c->Vire(F(v)); break;
      case Mouvement::Roule: c->Roule(F(v)); break;
    }
  }
  vue->update();
}

// POINT_OBJECT n: the number (53, 76), registered (92), the target (81).
void Bloc_POINT_OBJECT() {
  double brut;
  if (!Evalue_Numero_3D(Parametre(1), brut)) return;
  int32_t n;
  if (!Objet_3D_Existant(brut, n)) return;
  Vue3D* vue = Vue_Cible();
  if (vue == nullptr) return;
  const int32_t type = Registre_Objets_3D[static_cast<size_t>(n)].Type_3D;
  // Record 0 and kinds outside 1 to 12 are ignored without an error, but only after the target
  // test, so error 81 still comes first for them.
  if (n == 0 || type < 1 || type > 12) return;
  Noeud_3D* objet = Noeud_Objet_3D(n);
  // The absolute position is needed because a chained object's own position is relative to its
  // father. The target point itself does not move, so a later CAM_POSITION turns the camera back
  // to it.
  if (objet != nullptr && vue->Camera() != nullptr) vue->Camera()->Vise(objet->Position_Absolue(), {0, 1, 0});
  vue->update();
}

void Bloc_FOG_ON() {
  Vue3D* vue = Vue_Cible();
  if (vue == nullptr) return;
  // A fresh record is filled rather than the current one, so FOG_ON discards any colour and
  // distances set earlier; statements changing them must come after it.
  Brouillard_3D b;
  b.actif = true;
  b.debut = 1;
  b.fin = 1000;
  b.couleur = Qt::white;
  vue->Fixe_Brouillard(b);
}

void Bloc_FOG_OFF() {
  Vue3D* vue = Vue_Cible();
  if (vue == nullptr) return;
  Brouillard_3D b = vue->Brouillard();
  b.actif = false;
  vue->Fixe_Brouillard(b);
}

// The fog's colour and the background.
void Bloc_FOG_COLOR() {
  uint32_t couleur;
  if (!Couleur_Arguments(Parametre(1), Parametre(2), Parametre(3), couleur)) return;
  Vue3D* vue = Vue_Cible();
  if (vue == nullptr) return;
  // The current record is read back so that the distances and the active flag survive; setting a
  // colour does not switch the fog on.
  Brouillard_3D b = vue->Brouillard();
  b.couleur = Couleur_Qt(couleur);
  vue->Fixe_Brouillard(b);
  // The background changes even while the fog is off.
  vue->Fixe_Fond(Couleur_Qt(couleur));
}

template <bool Minimum>
void Bloc_FOG_DISTANCE() {
  double v;
  if (!Arguments(1, &v)) return;
  // Written as a negation so that a NaN is refused along with zero and negative values. The test
  // precedes the target lookup, so error 79 wins over 81.
  if (!(v > 0)) {
    Erreur_Execution(79);
    return;
  }
  Vue3D* vue = Vue_Cible();
  if (vue == nullptr) return;
  Brouillard_3D b = vue->Brouillard();
  (Minimum ? b.debut : b.fin) = F(v);
  vue->Fixe_Brouillard(b);
}

template <bool Montre>
void Bloc_AXES() {
  Vue3D* vue = Vue_Cible();
  if (vue == nullptr) return;
  if (Noeud_3D* racine = vue->Racine_Objets()) racine->Fixe_Axes(Montre);
  vue->update();
}

}  // namespace

void Enregistre_Blocs_Camera_3D() {
  // The keys of statements that take arguments end with a space; FOG_ON, FOG_OFF, AXES_SHOW and
  // AXES_HIDE take none and have no space.
  Enregistre_Blocs_Par_Forme({
      {"CAM_POSITION ", Bloc_Position<Partie::Camera, -1>},
      {"CAM_X_POSITION ", Bloc_Position<Partie::Camera, 0>},
      {"CAM_Y_POSITION ", Bloc_Position<Partie::Camera, 1>},
      {"CAM_Z_POSITION ", Bloc_Position<Partie::Camera, 2>},
      {"CAM_MOVE ", Bloc_Camera<Mouvement::Avance>},
      {"CAM_PITCH ", Bloc_Camera<Mouvement::Tangue>},
      {"CAM_TURN ", Bloc_Camera<Mouvement::Vire>},
      {"CAM_ROLL ", Bloc_Camera<Mouvement::Roule>},
      {"LIGHT_POSITION ", Bloc_Position<Partie::Lumiere, -1>},
      {"LIGHT_X_POSITION ", Bloc_Position<Partie::Lumiere, 0>},
      {"LIGHT_Y_POSITION ", Bloc_Position<Partie::Lumiere, 1>},
      {"LIGHT_Z_POSITION ", Bloc_Position<Partie::Lumiere, 2>},
      {"POINT_POSITION ", Bloc_Position<Partie::Point, -1>},
      {"POINT_X_POSITION ", Bloc_Position<Partie::Point, 0>},
      {"POINT_Y_POSITION ", Bloc_Position<Partie::Point, 1>},
      {"POINT_Z_POSITION ", Bloc_Position<Partie::Point, 2>},
      {"POINT_OBJECT ", Bloc_POINT_OBJECT},
      {"FOG_ON", Bloc_FOG_ON},
      {"FOG_OFF", Bloc_FOG_OFF},
      {"FOG_COLOR ", Bloc_FOG_COLOR},
      {"FOG_DISTANCE_MIN ", Bloc_FOG_DISTANCE<true>},
      {"FOG_DISTANCE_MAX ", Bloc_FOG_DISTANCE<false>},
      {"AXES_SHOW", Bloc_AXES<true>},
      {"AXES_HIDE", Bloc_AXES<false>},
  });
}
