// The collision manager of every SCENE3D: the shapes of its enrolled 3D
// objects in absolute coordinates, tested pair by pair; and the owner scene
// of 3D objects moved from one scene's tree into another's.
#include <algorithm>
#include <cmath>

#include "interpreter/core/dobj3d.h"
#include "interpreter/core/events.h"
#include "platform/scene3d/modeles/collisions_3d.h"
#include "platform/scene3d/noeud_3d.h"

using scene3d::Noeud_3D;
using scene3d::Vec3;

namespace {

size_t Indice(int32_t n) { return static_cast<size_t>(n); }

Matrice_4 Matrice(const scene3d::Mat4& m) {
  Matrice_4 r;
  std::copy(m.m.begin(), m.m.end(), r.m);  // both column by column
  return r;
}

Vecteur_3 Vecteur(const Vec3& v) { return {v.x, v.y, v.z}; }

// The shape of a node for a genre, in its own coordinates, placed by its
// world matrix (its fathers' moves, turns and scales included). A node
// without faces collides as its origin.
Forme_Collision Forme_Noeud(const Noeud_3D& noeud, Genre_Collision genre) {
  const Matrice_4 monde = Matrice(noeud.Matrice_Monde());
  if (genre == Genre_Collision::Point) return Forme_De(genre, std::vector<Vecteur_3>{}, monde);
  // A sphere is its own radius (its triangles lie inside it).
  if (const auto* s = dynamic_cast<const scene3d::Noeud_Sphere*>(&noeud); s && genre == Genre_Collision::Sphere) {
    Forme_Collision f = Forme_De(genre, std::vector<Vecteur_3>{}, monde);
    f.rayon = std::fabs(s->Rayon());
    return f;
  }
  std::vector<Vecteur_3> coins;
  for (const Vec3& c : noeud.Triangles_Locaux()) coins.push_back(Vecteur(c));
  return Forme_De(genre, std::move(coins), monde);
}

Gestionnaire_Collisions_3D* Gestionnaire(int32_t scene) {
  if (scene <= 0 || Indice(scene) >= Collisions_3D.size()) return nullptr;
  return Collisions_3D[Indice(scene)].get();
}

// Record n belongs to `scene` from now on, its enrolment with it.
void Change_Scene(int32_t n, int32_t scene) {
  Tableau_Objets_3D& r = Registre_Objets_3D[Indice(n)];
  if (r.Scene_Proprietaire == scene) return;
  if (Gestionnaire_Collisions_3D* ancien = Gestionnaire(r.Scene_Proprietaire); ancien && ancien->Est_Inscrit(n)) {
    const Genre_Collision mode = ancien->Mode(n);
    ancien->Retire(n);
    if (Gestionnaire_Collisions_3D* nouveau = Gestionnaire(scene)) nouveau->Inscrit(n, mode);
  }
  r.Scene_Proprietaire = scene;
}

void Sous_Objets(const Noeud_3D* noeud, std::vector<int32_t>& numeros) {
  for (const Noeud_3D* e : noeud->Enfants()) {
    if (Noeud_Objet_3D(e->Tag()) == e) numeros.push_back(e->Tag());
    Sous_Objets(e, numeros);
  }
}

}  // namespace

Genre_Collision Gestionnaire_Collisions_3D::Mode(int32_t n) const {
  auto i = inscrits_.find(n);
  return i == inscrits_.end() ? Genre_Collision::Point : i->second;
}

bool Gestionnaire_Collisions_3D::Se_Touchent(int32_t a, int32_t b) const {
  // The manager tests pairs of two objects: an object does not meet itself.
  if (a == b || !Est_Inscrit(a) || !Est_Inscrit(b)) return false;
  const Noeud_3D* na = Noeud_Objet_3D(a);
  const Noeud_3D* nb = Noeud_Objet_3D(b);
  if (na == nullptr || nb == nullptr) return false;
  return Collision_3D(Forme_Noeud(*na, Mode(a)), Forme_Noeud(*nb, Mode(b)));
}

void Verifie_Collision_3D(int32_t a, int32_t b) {
  if (a <= 0 || b <= 0 || Not_Object_3D(a) || Not_Object_3D(b)) return;
  const Gestionnaire_Collisions_3D* g = Gestionnaire(Registre_Objets_3D[Indice(a)].Scene_Proprietaire);
  if (g == nullptr || !g->Se_Touchent(a, b)) return;
  if (Gestionnaire_Evenements != nullptr) Gestionnaire_Evenements->Objet_Collision(a, b);
}

void Suit_Scene_Objet_3D(int32_t n, int32_t secours) {
  Noeud_3D* noeud = Noeud_Objet_3D(n);
  if (noeud == nullptr) return;
  int32_t scene = Scene_Du_Noeud_3D(noeud);
  if (scene < 0) scene = secours;
  std::vector<int32_t> numeros{n};
  Sous_Objets(noeud, numeros);
  for (int32_t i : numeros) Change_Scene(i, scene);
}
