// DObj3D: the 3D object table (register, per-kind node tables, the parts of
// every SCENE3D), registration and freeing, the two number rules, and the
// HUD texts handed to the viewers.
#include "interpreter/core/dobj3d.h"

#include <QObject>
#include <algorithm>
#include <cmath>
#include <set>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/couleurs.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/print_engine.h"
#include "interpreter/core/unit1.h"
#include "platform/scene3d/vue_3d.h"

using scene3d::Noeud_3D;
using scene3d::Vue3D;

// Registers numbered 3D objects, ties each to a node of a scene and frees the two together.
// Enregistre_Scene_3D first stores a viewer's parts; a creation then passes through
// Numero_Creation_3D, which grows the tables, and Place_Objet_3D, which hangs and registers the
// node. An object goes either by number through Supprime_Objet_3D or with its tree through
// Noeud_Detruit, and both reach Libere_Fiche_3D. The register, the set of numbers and the count
// describe the same objects and have to change together.
std::vector<Tableau_Objets_3D> Registre_Objets_3D(1);
int32_t Nombre_Objets_3D = 0;
std::array<std::vector<Noeud_3D*>, kDernier_Type_3D + 1> Instances_3D;
std::vector<std::unique_ptr<Bibliotheque_Materiaux_3D>> Bibliotheques_SkyBox;

std::vector<Noeud_3D*> Scenes_GL;
std::vector<Vue3D*> Vues_3D;
std::vector<scene3d::Noeud_Camera*> Cameras_3D;
std::vector<scene3d::Noeud_Lumiere*> Lumieres_3D;
std::vector<Noeud_3D*> Racines_3D;
std::vector<Noeud_3D*> Points_3D;
std::vector<Vue3D*> Cadenceurs_3D;
std::vector<std::unique_ptr<Gestionnaire_Collisions_3D>> Collisions_3D;

namespace {

// The registered numbers, so that freeing all never walks a sparse register.
std::set<int32_t> g_numeros;

size_t Indice(int32_t n) { return static_cast<size_t>(n); }

Tableau_Objets_3D& Fiche_3D(int32_t n) { return Registre_Objets_3D[Indice(n)]; }

// Grows only: asking for 5 entries of a table of 20 changes nothing.
template <class T>
void Taille(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n);
}

// Record n leaves the register (its node is already out of its table).
void Libere_Fiche_3D(int32_t n) {
  Tableau_Objets_3D& r = Fiche_3D(n);
  // The father's count drops only for a chained record whose father is still registered, and not
  // below zero. This must come before the record is blanked, since it reads Pere.
  if (r.Enchaine == 1 && !Not_Object_3D(r.Pere) && r.Pere > 0 && Fiche_3D(r.Pere).Nombre_Fils > 0)
    --Fiche_3D(r.Pere).Nombre_Fils;
  // A freed object leaves the collision manager it was enrolled in.
  for (auto& g : Collisions_3D)
    if (g) g->Retire(n);
  // A blank record has Numero 0, which is what makes Not_Object_3D(n) true for n above 0.
  r = Tableau_Objets_3D{};
  --Nombre_Objets_3D;
  g_numeros.erase(n);
}

// A registered node deleted by its tree (its scene or its father going)
// leaves the register with it.
void Noeud_Detruit(Noeud_3D* noeud, int32_t n, int32_t type) {
  auto& table = Instances_3D[Indice(type)];
  // The entry must still hold this very node. Supprime_Objet_3D clears it before its delete, so
  // the callback stops here in that case. The node is being destroyed and is only compared, not
  // read.
  if (Indice(n) >= table.size() || table[Indice(n)] != noeud) return;
  table[Indice(n)] = nullptr;
  if (type == k3D_SKYBOX && Indice(n) < Bibliotheques_SkyBox.size()) Bibliotheques_SkyBox[Indice(n)].reset();
  if (!Not_Object_3D(n) && n > 0 && Fiche_3D(n).Type_3D == type) Libere_Fiche_3D(n);
}

// A node counts as being in its own tree: the climb starts at the node itself.
bool Dans_Arbre(const Noeud_3D* noeud, const Noeud_3D* haut) {
  for (const Noeud_3D* p = noeud; p != nullptr; p = p->Parent())
    if (p == haut) return true;
  return false;
}

// Lists the deepest nodes first and leaves out n: for n over B over C the result is C, B.
void Descendants(const Noeud_3D* n, std::vector<const Noeud_3D*>& sortie) {
  for (const Noeud_3D* e : n->Enfants()) {
    Descendants(e, sortie);
    sortie.push_back(e);
  }
}

// A HUD coordinate in whole pixels, kept within what a painter takes.
int Pixel_HUD(float v) {
  // The negated test also catches NAN, which gives -1000000 because NAN > 0 is false. A value of
  // 2e6 gives 1000000.
  if (!(v > -1e6f && v < 1e6f)) return v > 0 ? 1000000 : -1000000;
  return static_cast<int>(std::lround(v));
}

void Libere_Scene_3D(int32_t n) {
  QObject* vue = Indice(n) < Instances_Objets[kSCENE3D].size() ? Instances_Objets[kSCENE3D][Indice(n)] : nullptr;
  // Forgetting the parts before the viewer goes means that the destroyed handler set in
  // Enregistre_Scene_3D no longer finds this viewer at n and does nothing.
  Oublie_Scene_3D(n);
  Libere_Objet_Plateforme(vue);
}

// Deleting a SCENE3D frees its 3D objects first, then its viewer and parts.
const bool g_suppression_enregistree = [] {
  // Runs while the constant is initialised, so the registration needs no explicit call.
  Enregistre_Suppression_Type(kSCENE3D, Supprime_Objets_Scene_3D, Libere_Scene_3D);
  return true;
}();

}  // namespace

bool Type_3D_Ordinaire(int32_t type) { return (type >= 1 && type <= 12) || type == k3D_PLANE; }
bool Type_3D_Valide(int32_t type) { return Type_3D_Ordinaire(type) || type == k3D_SKYBOX; }

// Nodes are not deleted here, their entries are just dropped. A node destroyed later finds no
// matching entry in Noeud_Detruit and leaves the new register alone.
void Dimensionne_Objets_3D() {
  const TForm1& f = *Form1;
  // Shrunk tables give their memory back (a run may have grown them far).
  std::vector<Tableau_Objets_3D>(Indice(f.Capacite_Objets_3D) + 1).swap(Registre_Objets_3D);
  for (int k = 1; k <= kDernier_Type_3D; ++k)
    if (Type_3D_Valide(k)) std::vector<Noeud_3D*>(Indice(f.Capacite_Objets_3D_Type) + 1).swap(Instances_3D[Indice(k)]);
  std::vector<std::unique_ptr<Bibliotheque_Materiaux_3D>>(Indice(f.Capacite_Objets_3D_Type) + 1)
      .swap(Bibliotheques_SkyBox);
  const size_t scenes = Indice(f.Capacites_Objets_Type[kSCENE3D]) + 1;
  // Live scenes keep their parts (only the entries beyond are dropped).
  auto coupe = [scenes](auto& v) { v.resize(scenes); };
  coupe(Scenes_GL); coupe(Vues_3D); coupe(Cameras_3D); coupe(Lumieres_3D);
  coupe(Racines_3D); coupe(Points_3D); coupe(Cadenceurs_3D); coupe(Collisions_3D);
  g_numeros.clear();
  Nombre_Objets_3D = 0;
}

void Assure_Parties_Scene_3D(int32_t n) {
  const size_t t = Indice(n) + 1;
  Taille(Scenes_GL, t); Taille(Vues_3D, t); Taille(Cameras_3D, t); Taille(Lumieres_3D, t);
  Taille(Racines_3D, t); Taille(Points_3D, t); Taille(Cadenceurs_3D, t); Taille(Collisions_3D, t);
}

// The stored pointers are borrowed from the viewer; only the collision manager belongs to the
// table. Registering n again replaces that manager, and its enrolments are lost.
void Enregistre_Scene_3D(int32_t n, Vue3D* vue) {
  Assure_Parties_Scene_3D(n);
  const size_t i = Indice(n);
  Scenes_GL[i] = vue->Scene();
  Vues_3D[i] = vue;
  Cameras_3D[i] = vue->Camera();
  Lumieres_3D[i] = vue->Lumiere();
  Racines_3D[i] = vue->Racine_Objets();
  Points_3D[i] = vue->Point_Cible();
  Cadenceurs_3D[i] = vue;
  Collisions_3D[i] = std::make_unique<Gestionnaire_Collisions_3D>();
  // A viewer destroyed by its owner takes its parts along.
  QObject::connect(vue, &QObject::destroyed, [vue, n] {
    // The destroyed signal comes from the QObject destructor, so vue is only compared and not
    // used. The comparison also spares the parts of another viewer registered at n in the
    // meantime.
    if (Indice(n) < Vues_3D.size() && Vues_3D[Indice(n)] == vue) Oublie_Scene_3D(n);
  });
}

void Oublie_Scene_3D(int32_t n) {
  const size_t i = Indice(n);
  // One bound serves for all eight tables, because they are always resized together.
  if (i < Vues_3D.size()) {
    Scenes_GL[i] = nullptr;
    Vues_3D[i] = nullptr;
    Cameras_3D[i] = nullptr;
    Lumieres_3D[i] = nullptr;
    Racines_3D[i] = nullptr;
    Points_3D[i] = nullptr;
    Cadenceurs_3D[i] = nullptr;
    Collisions_3D[i].reset();
  }
  Retire_HUD_3D(n);
}

// A stored viewer is not enough: n must also be a live SCENE3D in the general register. The result
// can still be null for such an object.
Vue3D* Vue_Scene_3D(int32_t n) {
  if (n <= 0 || Indice(n) >= Vues_3D.size() || Not_Object(n) ||
      Registre_Objets[Indice(n)].Type_Objet != kSCENE3D)
    return nullptr;
  return Vues_3D[Indice(n)];
}

// Blanks every record but keeps the table lengths, unlike Dimensionne_Objets_3D. No node is
// deleted.
void Init_Table_Objets_3D() {
  Nombre_Objets_3D = 0;
  g_numeros.clear();
  std::fill(Registre_Objets_3D.begin(), Registre_Objets_3D.end(), Tableau_Objets_3D{});
  // Nothing may keep a pointer to a freed node.
  for (auto& table : Instances_3D) std::fill(table.begin(), table.end(), nullptr);
  for (auto& b : Bibliotheques_SkyBox) b.reset();
  for (auto& g : Collisions_3D)
    if (g) g->Vide();
}

bool Not_Object_3D(int32_t n) {
  if (n < 0 || Indice(n) >= Registre_Objets_3D.size()) return true;
  // A blank record holds Numero 0, so it is free for any n above 0, yet record 0 matches its own
  // number and counts as existing. Hence the separate n <= 0 tests in other functions.
  return Registre_Objets_3D[Indice(n)].Numero != n;
}

void Nouvel_Objet_3D(int32_t n, int32_t type) {
  ++Nombre_Objets_3D;
  if (Nombre_Objets_3D > Form1->Capacite_Objets_3D) {
    Message_Erreur_Evaluation = Selon_Langue("More 3D OBJECTS than Allowed Number",
                                             "Plus d'OBJETS 3D que le Nombre Autoris\xE9");
    Erreur_Evaluation = 1;
    return;
  }
  Tableau_Objets_3D& r = Fiche_3D(n);
  r = Tableau_Objets_3D{};
  r.Numero = n;
  r.Type_3D = type;
  g_numeros.insert(n);
}

// Expects Numero_Creation_3D to have succeeded for n: the target scene's root and the tables are
// indexed here without a check.
void Place_Objet_3D(int32_t n, int32_t type, Noeud_3D* noeud) {
  const int32_t scene = Form1->Cible_3D;
  noeud->Fixe_Parent(Racines_3D[Indice(scene)]);
  Instances_3D[Indice(type)][Indice(n)] = noeud;
  noeud->Fixe_Tag(n);
  // The number and kind are captured with the pointer, so that the callback can find the table
  // entry without reading the dying node.
  noeud->Quand_Detruit([noeud, n, type] { Noeud_Detruit(noeud, n, type); });
  if (type == k3D_SKYBOX) {
    Bibliotheques_SkyBox[Indice(n)] = std::make_unique<Bibliotheque_Materiaux_3D>();
    if (auto* ciel = dynamic_cast<scene3d::Noeud_Ciel*>(noeud)) Bibliotheques_SkyBox[Indice(n)]->materiaux = ciel->Bibliotheque();
  }
  Nouvel_Objet_3D(n, type);
  // Nouvel_Objet_3D signals a refusal only through Erreur_Evaluation, so the record is checked
  // before its owner is written.
  if (!Not_Object_3D(n)) Fiche_3D(n).Scene_Proprietaire = scene;
}

Noeud_3D* Noeud_Objet_3D(int32_t n) {
  if (n <= 0 || Not_Object_3D(n)) return nullptr;
  const int32_t type = Fiche_3D(n).Type_3D;
  if (!Type_3D_Valide(type)) return nullptr;
  const auto& table = Instances_3D[Indice(type)];
  // The register and the kind tables have separate capacities, so a registered number does not
  // prove that this index exists.
  return Indice(n) < table.size() ? table[Indice(n)] : nullptr;
}

int32_t Scene_Du_Noeud_3D(const Noeud_3D* noeud) {
  if (noeud == nullptr) return -1;
  // The node's scene is recognised by the root of its tree; a detached node matches none and gives
  // -1.
  const Noeud_3D* haut = noeud->Racine();
  for (size_t i = 1; i < Scenes_GL.size(); ++i)
    if (Scenes_GL[i] == haut) return static_cast<int32_t>(i);
  return -1;
}

Vue3D* Vue_Du_Noeud_3D(const Noeud_3D* noeud) {
  const int32_t n = Scene_Du_Noeud_3D(noeud);
  return n > 0 && Indice(n) < Vues_3D.size() ? Vues_3D[Indice(n)] : nullptr;
}

void Redessine_Noeud_3D(const Noeud_3D* noeud) {
  if (Vue3D* v = Vue_Du_Noeud_3D(noeud)) v->update();
}

// Returns a copy, which lets callers free objects while they walk it, although each freeing erases
// from g_numeros.
std::vector<int32_t> Numeros_Objets_3D() { return {g_numeros.begin(), g_numeros.end()}; }

void Supprime_Objet_3D(int32_t n) {
  if (n <= 0 || Not_Object_3D(n)) return;
  const int32_t type = Fiche_3D(n).Type_3D;
  if (!Type_3D_Valide(type)) return;
  // Children first: those chained to it, then those hanging below its node.
  for (int32_t i : Numeros_Objets_3D())
    if (i != n && !Not_Object_3D(i) && Fiche_3D(i).Enchaine == 1 && Fiche_3D(i).Pere == n) Supprime_Objet_3D(i);
  if (Noeud_3D* noeud = Noeud_Objet_3D(n)) {
    std::vector<const Noeud_3D*> dessous;
    Descendants(noeud, dessous);
    // The tag is trusted only if the node registered under that number is this one; other nodes
    // are passed over.
    for (const Noeud_3D* d : dessous)
      if (Noeud_Objet_3D(d->Tag()) == d) Supprime_Objet_3D(d->Tag());
  }
  // The recursive calls above may have altered the register, so n is checked again before its
  // record is used.
  if (Not_Object_3D(n) || Fiche_3D(n).Type_3D != type) return;
  auto& table = Instances_3D[Indice(type)];
  Noeud_3D* noeud = Indice(n) < table.size() ? table[Indice(n)] : nullptr;
  if (noeud != nullptr) table[Indice(n)] = nullptr;
  if (type == k3D_SKYBOX && Indice(n) < Bibliotheques_SkyBox.size()) Bibliotheques_SkyBox[Indice(n)].reset();
  Libere_Fiche_3D(n);
  if (noeud != nullptr) {
    // Has to precede the delete: the viewer is found by climbing from the node to its root.
    Redessine_Noeud_3D(noeud);
    delete noeud;
  }
}

void Supprime_Objets_3D() {
  // Numbers already freed as children of an earlier one come up again here and are ignored by
  // Supprime_Objet_3D.
  for (int32_t i : Numeros_Objets_3D()) Supprime_Objet_3D(i);
}

void Supprime_Objets_Scene_3D(int32_t n) {
  const Noeud_3D* scene = Indice(n) < Scenes_GL.size() ? Scenes_GL[Indice(n)] : nullptr;
  for (int32_t i : Numeros_Objets_3D()) {
    if (Not_Object_3D(i)) continue;
    const Noeud_3D* noeud = Noeud_Objet_3D(i);
    // Ownership and position can differ, so either is enough: an object recorded for scene n, or
    // one whose node hangs in its tree.
    if (Fiche_3D(i).Scene_Proprietaire == n || (scene != nullptr && noeud != nullptr && Dans_Arbre(noeud, scene)))
      Supprime_Objet_3D(i);
  }
}

bool Arrondi_Int32(double v, int32_t& n) {
  // Tested on the double, before any conversion to an integer; the negated form refuses NAN.
  // 2147483647.5 is refused because half to even would give 2147483648. On false, n is left
  // unchanged.
  if (!(v > -2147483648.5 && v < 2147483647.5)) return false;
  const int64_t r = Arrondi(v);
  if (r < INT32_MIN || r > INT32_MAX) return false;
  n = static_cast<int32_t>(r);
  return true;
}

bool Evalue_Numero_3D(const std::string& texte, double& valeur) {
  // Evaluation reports failure through this flag, so a value left by an earlier call must be
  // cleared first.
  Erreur_Evaluation = 0;
  valeur = Evalue_Expression_Numerique(texte);
  if (Erreur_Evaluation) {
    Erreur_Execution(53);
    return false;
  }
  // Compared before rounding; a NAN is out of range.
  if (!(valeur > 0 && valeur <= static_cast<double>(Form1->Capacite_Objets_3D_Type))) {
    Erreur_Execution(76);
    return false;
  }
  return true;
}

bool Objet_3D_Existant(double valeur, int32_t& n) {
  // The conversion relies on the range already tested by Evalue_Numero_3D. A value of 0.4 passes
  // that test and rounds to 0, which counts as existing, so n can come back as 0.
  n = static_cast<int32_t>(Arrondi(valeur));
  if (Not_Object_3D(n)) {
    Erreur_Execution(92);
    return false;
  }
  return true;
}

bool Numero_Creation_3D(const std::string& texte, int32_t& n) {
  TForm1& f = *Form1;
  // The order matters: a non-null viewer proves that Cible_3D is a valid index before Racines_3D
  // is read with it.
  if (Nombre_Objets_Type[kSCENE3D] == 0 || Vue_Scene_3D(f.Cible_3D) == nullptr ||
      Racines_3D[Indice(f.Cible_3D)] == nullptr) {
    Erreur_Execution(80);
    return false;
  }
  Erreur_Evaluation = 0;
  const double v = Evalue_Expression_Numerique(texte);
  if (Erreur_Evaluation) {
    Erreur_Execution(53);
    return false;
  }
  // Rounded before the range test, unlike Evalue_Numero_3D: 0.6 becomes 1 and is accepted, 0.5
  // becomes 0 and gives error 76.
  if (!Arrondi_Int32(v, n) || n < 1) {
    Erreur_Execution(76);
    return false;
  }
  // Checked before anything is allocated.
  if (n > kCapacite_Maximale_3D) throw Erreur_Externe("Out of memory");
  // The kinds share one capacity, so their tables grow together: n = 150 over a capacity of 100
  // gives each 151 entries.
  if (n > f.Capacite_Objets_3D_Type) {
    f.Capacite_Objets_3D_Type = n;
    for (int k = 1; k <= kDernier_Type_3D; ++k)
      if (Type_3D_Valide(k)) Taille(Instances_3D[Indice(k)], Indice(n) + 1);
    Taille(Bibliotheques_SkyBox, Indice(n) + 1);
  }
  // This capacity is also the limit on the object count in Nouvel_Objet_3D, so a high number
  // raises that limit too.
  if (n > f.Capacite_Objets_3D) {
    f.Capacite_Objets_3D = n;
    Taille(Registre_Objets_3D, Indice(n) + 1);
  }
  return true;
}

void Actualise_HUD_3D(int32_t n) {
  Vue3D* v = Vue_Scene_3D(n);
  if (v == nullptr) return;
  std::vector<scene3d::Texte_Hud> textes;
  for (const Texte_HUD& h : Liste_Textes_HUD) {
    // The viewer's list is rebuilt whole on each call; when no text belongs to n, it is handed an
    // empty one.
    if (h.Scene != n) continue;
    scene3d::Texte_Hud t;
    t.x = Pixel_HUD(h.X);
    t.y = Pixel_HUD(h.Y);
    t.texte = Depuis_1252(h.Texte);
    t.couleur = Couleur_Qt(h.Couleur);
    textes.push_back(std::move(t));
  }
  v->Fixe_Hud(std::move(textes));
}

void Actualise_HUD_3D_Toutes() {
  for (size_t i = 1; i < Vues_3D.size(); ++i)
    if (Vues_3D[i] != nullptr) Actualise_HUD_3D(static_cast<int32_t>(i));
}

// Changes only the shared list; a viewer still in place learns of it at the next Actualise_HUD_3D.
void Retire_HUD_3D(int32_t n) {
  std::erase_if(Liste_Textes_HUD, [n](const Texte_HUD& h) { return h.Scene == n; });
}
