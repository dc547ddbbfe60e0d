// 3D objects related to one another: enrolled in their scene's collision
// manager with a shape, chained to a father and detached again, turned toward
// another.
// Keywords: 3D_COLLISION_AS_CUBE, 3D_COLLISION_AS_POINT, 3D_COLLISION_AS_FACES,
// 3D_COLLISION_AS_SPHERE, 3D_COLLISION_AS_ELLIPSOID, 3D_CHAIN, 3D_CHAIN_BREAK,
// 3D_POINT_OBJECT.
#include <cmath>

#include "common/number_format.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/scene3d/noeud_3d.h"

using namespace scene3d;

namespace {

size_t Indice(int32_t n) { return static_cast<size_t>(n); }

Tableau_Objets_3D& Fiche(int32_t n) { return Registre_Objets_3D[Indice(n)]; }

// The kinds whose scene objects take part in collisions, chains and turns.
bool Type_Scene(int32_t type) { return type >= 1 && type <= 12; }

// 3D_COLLISION_AS_ members, n: the existing-object rule (53, 76, 92); kinds 1
// to 12 are enrolled in the manager of their own scene.
template <Genre_Collision Mode>
void Bloc_Collision() {
  double v;
  if (!Evalue_Numero_3D(Form1->Parametre1, v)) return;
  int32_t n;
  if (!Objet_3D_Existant(v, n)) return;
  if (n == 0 || !Type_Scene(Fiche(n).Type_3D)) return;
  const int32_t scene = Fiche(n).Scene_Proprietaire;
  if (scene > 0 && Indice(scene) < Collisions_3D.size() && Collisions_3D[Indice(scene)])
    Collisions_3D[Indice(scene)]->Inscrit(n, Mode);
}

// Both numbers evaluated and range-tested in turn (53, 76), then rounded.
bool Deux_Numeros(int32_t& a, int32_t& b) {
  double va, vb;
  if (!Evalue_Numero_3D(Form1->Parametre1, va)) return false;
  if (!Evalue_Numero_3D(Form1->Parametre2, vb)) return false;
  a = static_cast<int32_t>(Arrondi(va));
  b = static_cast<int32_t>(Arrondi(vb));
  return true;
}

// Registration of a, then of b (92).
bool Deux_Existants(int32_t a, int32_t b) {
  if (Not_Object_3D(a) || Not_Object_3D(b)) {
    Erreur_Execution(92);
    return false;
  }
  return true;
}

// Whether b is chained to a, directly or through others.
bool Descend_De(int32_t b, int32_t a) {
  // A chain never loops, so the walk ends; the bound only guards it.
  for (size_t pas = 0; b > 0 && !Not_Object_3D(b) && pas < Registre_Objets_3D.size(); ++pas) {
    if (b == a) return true;
    if (Fiche(b).Enchaine != 1) return false;
    b = Fiche(b).Pere;
  }
  return false;
}

// Hangs the node of a below `pere`, keeping its position numbers; a moved
// into another scene's tree goes with it.
void Accroche(int32_t a, Noeud_3D* pere, int32_t scene) {
  Noeud_3D* noeud = Noeud_Objet_3D(a);
  if (noeud == nullptr || pere == nullptr) return;
  Redessine_Noeud_3D(noeud);
  noeud->Fixe_Parent(pere);
  Suit_Scene_Objet_3D(a, scene);
  Redessine_Noeud_3D(noeud);
}

// 3D_CHAIN a, b: 53, 76 for a then b; 92 for a then b; a = b (100); a chained
// already (101); b chained to a, which would close a loop (100). Record 0 is
// never a child or a father: a number rounding to 0 changes nothing.
void Bloc_3D_CHAIN() {
  int32_t a, b;
  if (!Deux_Numeros(a, b) || !Deux_Existants(a, b)) return;
  if (a == b) {
    Erreur_Execution(100);
    return;
  }
  if (a == 0 || b == 0) return;
  if (Fiche(a).Enchaine == 1) {
    Erreur_Execution(101);
    return;
  }
  if (Descend_De(b, a)) {
    Erreur_Execution(100);
    return;
  }
  Fiche(a).Enchaine = 1;
  Fiche(a).Pere = b;
  ++Fiche(b).Nombre_Fils;
  // The sky box and the plane only link their records.
  if (Type_Scene(Fiche(a).Type_3D) && Type_Scene(Fiche(b).Type_3D))
    Accroche(a, Noeud_Objet_3D(b), Fiche(b).Scene_Proprietaire);
}

// 3D_CHAIN_BREAK a, b: 53, 76 for a then b; a = b (100); 92 for a then b; a
// not chained to b (124). The child of kind 1 to 12 then hangs from the
// object root of the 3D target, or of its own scene when there is no target.
void Bloc_3D_CHAIN_BREAK() {
  int32_t a, b;
  if (!Deux_Numeros(a, b)) return;
  if (a == b) {
    Erreur_Execution(100);
    return;
  }
  if (!Deux_Existants(a, b)) return;
  if (a == 0 || b == 0) return;
  if (Fiche(a).Enchaine != 1 || Fiche(a).Pere != b) {
    Erreur_Execution(124);
    return;
  }
  Fiche(a).Enchaine = 0;
  Fiche(a).Pere = 0;
  if (Fiche(b).Nombre_Fils > 0) --Fiche(b).Nombre_Fils;
  if (!Type_Scene(Fiche(a).Type_3D)) return;
  int32_t scene = Form1->Cible_3D;
  if (Vue_Scene_3D(scene) == nullptr) scene = Fiche(a).Scene_Proprietaire;
  if (Vue_Scene_3D(scene) == nullptr) return;
  Accroche(a, Racines_3D[Indice(scene)], scene);
}

// 3D_POINT_OBJECT a, b: 53, 76 for a then b; 92 for a then b; a = b (123).
// a's direction is turned toward b's absolute position, with a's present
// absolute up as the up reference; its stored angles stay.
void Bloc_3D_POINT_OBJECT() {
  int32_t a, b;
  if (!Deux_Numeros(a, b) || !Deux_Existants(a, b)) return;
  if (a == b) {
    Erreur_Execution(123);
    return;
  }
  if (a == 0 || b == 0 || !Type_Scene(Fiche(a).Type_3D) || !Type_Scene(Fiche(b).Type_3D)) return;
  Noeud_3D* na = Noeud_Objet_3D(a);
  const Noeud_3D* nb = Noeud_Objet_3D(b);
  if (na == nullptr || nb == nullptr) return;
  const Vec3 ici = na->Position_Absolue();
  const Vec3 cible = nb->Position_Absolue();
  // Coincident places (within rounding) give no direction to turn to.
  if (!(Longueur(cible - ici) > 1e-5f * (1 + Longueur(ici) + Longueur(cible)))) return;
  const Vec3 haut = na->Parent() ? na->Parent()->Matrice_Monde().Vecteur(na->Haut()) : na->Haut();
  na->Vise(cible, haut);
  Redessine_Noeud_3D(na);
}

}  // namespace

void Enregistre_Blocs_Collisions_Chaines_3D() {
  Enregistre_Blocs_Par_Forme({
      {"3D_COLLISION_AS_CUBE ", Bloc_Collision<Genre_Collision::Cube>},
      {"3D_COLLISION_AS_POINT ", Bloc_Collision<Genre_Collision::Point>},
      {"3D_COLLISION_AS_FACES ", Bloc_Collision<Genre_Collision::Faces>},
      {"3D_COLLISION_AS_SPHERE ", Bloc_Collision<Genre_Collision::Sphere>},
      {"3D_COLLISION_AS_ELLIPSOID ", Bloc_Collision<Genre_Collision::Ellipsoide>},
      {"3D_CHAIN ", Bloc_3D_CHAIN},
      {"3D_CHAIN_BREAK ", Bloc_3D_CHAIN_BREAK},
      {"3D_POINT_OBJECT ", Bloc_3D_POINT_OBJECT},
  });
}
