// 3D scenes and their primitives.
// Keywords: SCENE3D, 3D_TARGET_IS, 3D_BOX, 3D_CUBE, 3D_SPHERE, 3D_CONE, 3D_TORUS,
// 3D_CYLINDER, 3D_DODECAHEDRON, 3D_TEAPOT, 3D_TEXT, 3D_LINE, 3D_MESH, 3D_ACTOR,
// 3D_SKYBOX, 3D_PLANE, 3D_DELETE, 3D_DELETE_ALL.
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWidget>

#include "common/erreur_externe.h"

#include "common/cp1252.h"
#include "common/number_format.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/scene3d/vue_3d.h"

using namespace scene3d;

namespace {

// Whether the platform draws OpenGL widgets at all: the platforms that only
// paint into memory (QT_QPA_PLATFORM=offscreen, even with a display to make
// contexts on) do not, nor does a display without OpenGL. A 3D view is never
// made without it.
bool OpenGL_Disponible() {
  static const bool disponible = [] {
    const QString plateforme = QGuiApplication::platformName();
    if (plateforme == "offscreen" || plateforme == "minimal" || plateforme == "vnc") return false;
    QOpenGLContext essai;
    return essai.create();
  }();
  return disponible;
}

void Redessine_Cible() {
  if (Vue3D* v = Vue_Scene_3D(Form1->Cible_3D)) v->update();
}

// ---------------------------------------------------------------- SCENE3D, 3D_TARGET_IS

void Bloc_SCENE3D() {
  TForm1& f = *Form1;
  Erreur_Evaluation = 0;
  const double v = Evalue_Expression_Numerique(Parametre(1));
  if (Erreur_Evaluation) {
    Erreur_Execution(46);
    return;
  }
  int32_t n = 0;
  if (!Arrondi_Int32(v, n) || n < 1 || n > 9999) {
    Erreur_Execution(47);
    return;
  }
  Assure_Capacite_Objet(kSCENE3D, n);  // stays even when the statement fails
  Assure_Parties_Scene_3D(n);
  if (!Not_Object(n)) {
    Erreur_Execution(62);
    return;
  }
  const int32_t conteneur = Conteneur_Courant();
  QWidget* hote = Widget_Conteneur(conteneur);
  if (!OpenGL_Disponible()) throw Erreur_Externe("OpenGL is not available on this display");

  ++Nombre_Objets_Type[kSCENE3D];
  auto* vue = new Vue3D(hote);
  Enregistre_Scene_3D(n, vue);
  vue->setVisible(Creation_Visible != 0);
  Tableau_Objets& fiche = Registre_Objets[static_cast<size_t>(n)];
  fiche.Parent_Objet = conteneur;
  fiche.Instance = vue;
  Instances_Objets[kSCENE3D][static_cast<size_t>(n)] = vue;
  vue->Fixe_Fond(Qt::white);
  vue->move(0, 0);
  vue->resize(200, 200);
  Curseur_Creation(kSCENE3D, vue);
  Attache_Evenements(vue, kEv_Click | kEv_DblClick | kEv_Mouse);
  Nouvel_Objet(n, kSCENE3D);  // serves the message queue
  if (f.Cible_3D == 0 && Vue_Scene_3D(n) != nullptr) f.Cible_3D = n;
}

void Bloc_3D_TARGET_IS() {
  TForm1& f = *Form1;
  int32_t n;
  if (!Verifie_Objet(f.Parametre1, n)) return;
  if (n == 0 || Registre_Objets[static_cast<size_t>(n)].Type_Objet != kSCENE3D) {
    Erreur_Execution(50);
    return;
  }
  f.Cible_3D = n;
}

// ---------------------------------------------------------------- creators

// One creating statement: its kind and how many sizes follow the number.
struct Createur {
  int32_t type;
  int tailles;
};

Noeud_3D* Nouveau_Noeud(int32_t type, const float* t, const std::string& texte) {
  switch (type) {
    case k3D_CUBE: return new Noeud_Boite(nullptr, t[0], t[0], t[0]);
    case k3D_BOX: return new Noeud_Boite(nullptr, t[0], t[1], t[2]);
    case k3D_SPHERE: return new Noeud_Sphere(nullptr, t[0]);
    case k3D_CONE: return new Noeud_Cone(nullptr, t[0], t[1]);
    case k3D_TORUS: return new Noeud_Tore(nullptr, t[0], t[1]);
    case k3D_CYLINDER: return new Noeud_Cylindre(nullptr, t[0], t[1], t[2]);
    case k3D_DODECAHEDRON: return new Noeud_Dodecaedre(nullptr);
    case k3D_TEAPOT: return new Noeud_Theiere(nullptr);
    case k3D_TEXT: return new Noeud_Texte(nullptr, Depuis_1252(texte), 0.1f);
    case k3D_MESH: return new Noeud_Maillage(nullptr);
    case k3D_ACTOR: return new Noeud_Acteur(nullptr);
    case k3D_PLANE: {
      auto* plan = new Noeud_Plan(nullptr);
      plan->Fixe_Dimensions(10, 10);
      plan->Fixe_Tuiles(2, 2);
      return plan;
    }
    default: return nullptr;
  }
}

// The creation rule, then the sizes (29, 79) or the text (52), then a free
// number (82); the node hangs in the target scene's object root.
void Cree_Objet_3D(const Createur& c) {
  int32_t n;
  if (!Numero_Creation_3D(Parametre(1), n)) return;
  float tailles[3] = {1, 1, 1};
  std::string texte;
  if (c.type == k3D_TEXT) {
    if (!Evalue_Argument_Chaine(Parametre(2), texte)) return;
  }
  for (int i = 0; i < c.tailles; ++i) {
    double v;
    if (!Evalue_Argument_Numerique(Parametre(i + 2), v)) return;
    if (!(v > 0)) {
      Erreur_Execution(79);
      return;
    }
    tailles[i] = static_cast<float>(v);
  }
  if (!Not_Object_3D(n)) {
    Erreur_Execution(82);
    return;
  }
  Place_Objet_3D(n, c.type, Nouveau_Noeud(c.type, tailles, texte));
  Redessine_Cible();
}

template <int32_t Type, int Tailles>
void Bloc_Createur() {
  Cree_Objet_3D({Type, Tailles});
}

// 3D_LINE n, x, y, z: a new line from its first point, or one more point on a line.
void Bloc_3D_LINE() {
  int32_t n;
  if (!Numero_Creation_3D(Parametre(1), n)) return;
  float p[3];
  for (int i = 0; i < 3; ++i) {
    double v;
    if (!Evalue_Argument_Numerique(Parametre(i + 2), v)) return;
    p[i] = static_cast<float>(v);
  }
  if (Not_Object_3D(n)) {
    auto* ligne = new Noeud_Lignes(nullptr);
    ligne->Fixe_Couleur(0, 0, 0);
    ligne->Fixe_Largeur(1);
    ligne->Ajoute_Point({p[0], p[1], p[2]});
    Place_Objet_3D(n, k3D_LINE, ligne);
  } else if (Registre_Objets_3D[static_cast<size_t>(n)].Type_3D == k3D_LINE) {
    if (auto* ligne = dynamic_cast<Noeud_Lignes*>(Noeud_Objet_3D(n))) {
      ligne->Ajoute_Point({p[0], p[1], p[2]});
      Redessine_Noeud_3D(ligne);
    }
  } else {
    Erreur_Execution(98);
    return;
  }
  Redessine_Cible();
}

// 3D_SKYBOX n: its number within the tables as they are (53, 76), a scene
// (80), a free number (82).
void Bloc_3D_SKYBOX() {
  TForm1& f = *Form1;
  double v;
  if (!Evalue_Numero_3D(Parametre(1), v)) return;
  if (Nombre_Objets_Type[kSCENE3D] == 0 || Vue_Scene_3D(f.Cible_3D) == nullptr) {
    Erreur_Execution(80);
    return;
  }
  const int32_t n = static_cast<int32_t>(Arrondi(v));
  if (!Not_Object_3D(n) || n < 1) {
    Erreur_Execution(82);
    return;
  }
  Place_Objet_3D(n, k3D_SKYBOX, new Noeud_Ciel(nullptr));
  Redessine_Cible();
}

// 3D_DELETE n: rounded within 0 .. Capacite_Objets_3D (53, 76), registered
// (92), without chained children (104).
void Bloc_3D_DELETE() {
  Erreur_Evaluation = 0;
  const double v = Evalue_Expression_Numerique(Parametre(1));
  if (Erreur_Evaluation) {
    Erreur_Execution(53);
    return;
  }
  int32_t n = 0;
  if (!Arrondi_Int32(v, n) || n < 0 || n > Form1->Capacite_Objets_3D) {
    Erreur_Execution(76);
    return;
  }
  if (Not_Object_3D(n)) {
    Erreur_Execution(92);
    return;
  }
  if (Registre_Objets_3D[static_cast<size_t>(n)].Nombre_Fils != 0) {
    Erreur_Execution(104);
    return;
  }
  Supprime_Objet_3D(n);
}

void Bloc_3D_DELETE_ALL() { Supprime_Objets_3D(); }

}  // namespace

void Enregistre_Blocs_Scene_3D() {
  Enregistre_Blocs_Par_Forme({
      {"SCENE3D ", Bloc_SCENE3D},
      {"3D_TARGET_IS ", Bloc_3D_TARGET_IS},
      {"3D_BOX ", Bloc_Createur<k3D_BOX, 3>},
      {"3D_CUBE ", Bloc_Createur<k3D_CUBE, 1>},
      {"3D_SPHERE ", Bloc_Createur<k3D_SPHERE, 1>},
      {"3D_CONE ", Bloc_Createur<k3D_CONE, 2>},
      {"3D_TORUS ", Bloc_Createur<k3D_TORUS, 2>},
      {"3D_CYLINDER ", Bloc_Createur<k3D_CYLINDER, 3>},
      {"3D_DODECAHEDRON ", Bloc_Createur<k3D_DODECAHEDRON, 0>},
      {"3D_TEAPOT ", Bloc_Createur<k3D_TEAPOT, 0>},
      {"3D_TEXT ", Bloc_Createur<k3D_TEXT, 0>},
      {"3D_LINE ", Bloc_3D_LINE},
      {"3D_MESH ", Bloc_Createur<k3D_MESH, 0>},
      {"3D_ACTOR ", Bloc_Createur<k3D_ACTOR, 0>},
      {"3D_SKYBOX ", Bloc_3D_SKYBOX},
      {"3D_PLANE ", Bloc_Createur<k3D_PLANE, 0>},
      {"3D_DELETE ", Bloc_3D_DELETE},
      {"3D_DELETE_ALL", Bloc_3D_DELETE_ALL},
  });
  Enregistre_Blocs_Placement_3D();
  Enregistre_Blocs_Camera_3D();
}
