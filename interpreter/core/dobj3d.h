#pragma once
// DObj3D: the 3D object table. 3D objects have a numbering of their own;
// each registered number names a node of the scene layer hanging in the
// object root of the SCENE3D that was the 3D target when it was created.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene3d/modeles/collisions_3d.h"

namespace scene3d {
class Noeud_3D;
class Noeud_Camera;
class Noeud_Lumiere;
class Vue3D;
struct Bibliotheque_Materiaux;
}  // namespace scene3d

struct Tableau_Objets_3D {
  int32_t Type_3D = 0;
  int32_t Numero = 0;
  int32_t Nombre_Fils = 0;
  uint8_t Enchaine = 0;
  int32_t Pere = 0;
  int32_t Scene_Proprietaire = -1;
};

// The 3D kinds (13 and 15 are not used).
enum Type_3D_Code : int32_t {
  k3D_CUBE = 1, k3D_BOX = 2, k3D_SPHERE = 3, k3D_CONE = 4, k3D_TORUS = 5, k3D_CYLINDER = 6,
  k3D_DODECAHEDRON = 7, k3D_TEAPOT = 8, k3D_TEXT = 9, k3D_LINE = 10, k3D_MESH = 11, k3D_ACTOR = 12,
  k3D_SKYBOX = 14, k3D_PLANE = 16
};
constexpr int32_t kDernier_Type_3D = 16;
// Kinds 1 to 12 and 16 (everything but the sky box).
bool Type_3D_Ordinaire(int32_t type);
bool Type_3D_Valide(int32_t type);

// The highest number a creation may use: beyond it the tables are not grown
// (the statement ends with an external error before anything is allocated).
constexpr int32_t kCapacite_Maximale_3D = 1 << 20;

extern std::vector<Tableau_Objets_3D> Registre_Objets_3D;  // Capacite_Objets_3D + 1 entries
extern int32_t Nombre_Objets_3D;
// Per kind, the node of 3D object n at index n (Capacite_Objets_3D_Type + 1
// entries each); the node's Tag is n.
extern std::array<std::vector<scene3d::Noeud_3D*>, kDernier_Type_3D + 1> Instances_3D;
// The face materials of sky box n: the library its node draws from.
struct Bibliotheque_Materiaux_3D {
  std::shared_ptr<scene3d::Bibliotheque_Materiaux> materiaux;
};
extern std::vector<std::unique_ptr<Bibliotheque_Materiaux_3D>> Bibliotheques_SkyBox;


// The collision manager of a scene: its enrolled 3D objects (kinds 1 to 12),
// each with its shape; a later shape replaces the earlier one. An object
// leaves it when it is freed or moves into another scene's tree.
class Gestionnaire_Collisions_3D {
 public:
  void Inscrit(int32_t n, Genre_Collision mode) { inscrits_[n] = mode; }
  void Retire(int32_t n) { inscrits_.erase(n); }
  bool Est_Inscrit(int32_t n) const { return inscrits_.count(n) != 0; }
  void Vide() { inscrits_.clear(); }
  // The shape of an enrolled object (Point when not enrolled).
  Genre_Collision Mode(int32_t n) const;
  // Whether a and b are two enrolled objects whose shapes overlap in
  // absolute coordinates now (touching counts).
  bool Se_Touchent(int32_t a, int32_t b) const;

 private:
  std::map<int32_t, Genre_Collision> inscrits_;
};

// The parts of SCENE3D object n, at index n (Capacites_Objets_Type[1] + 1
// entries). The viewer owns its scene; the cadencer is the viewer's frame
// clock; the collision manager is the class above.
extern std::vector<scene3d::Noeud_3D*> Scenes_GL;
extern std::vector<scene3d::Vue3D*> Vues_3D;
extern std::vector<scene3d::Noeud_Camera*> Cameras_3D;
extern std::vector<scene3d::Noeud_Lumiere*> Lumieres_3D;
extern std::vector<scene3d::Noeud_3D*> Racines_3D;
extern std::vector<scene3d::Noeud_3D*> Points_3D;
extern std::vector<scene3d::Vue3D*> Cadenceurs_3D;
extern std::vector<std::unique_ptr<Gestionnaire_Collisions_3D>> Collisions_3D;

// Sizes every table to the capacities (the start-up and every run).
void Dimensionne_Objets_3D();
// Grows the SCENE3D part tables to hold scene n.
void Assure_Parties_Scene_3D(int32_t n);
// Stores the parts of the viewer of SCENE3D n; Oublie_Scene_3D clears them.
void Enregistre_Scene_3D(int32_t n, scene3d::Vue3D* vue);
void Oublie_Scene_3D(int32_t n);
// The viewer of SCENE3D n when it exists, else nullptr.
scene3d::Vue3D* Vue_Scene_3D(int32_t n);

void Init_Table_Objets_3D();
// True when n is free; numbers outside the register are free, record 0 is not.
bool Not_Object_3D(int32_t n);
// Registers n (the node is already at entry n of its kind's table).
void Nouvel_Objet_3D(int32_t n, int32_t type);
// Stores the node of a new 3D object n of a kind in the target scene, hangs
// it in its object root, registers it, with the owner scene and the tag.
void Place_Objet_3D(int32_t n, int32_t type, scene3d::Noeud_3D* noeud);
// Frees 3D object n (its chained and hanging children first); a free number
// does nothing.
void Supprime_Objet_3D(int32_t n);
// Frees every registered 3D object, each once.
void Supprime_Objets_3D();
// Frees the 3D objects of SCENE3D n: those hanging in its tree and those it owns.
void Supprime_Objets_Scene_3D(int32_t n);
// Sets the owner scene of 3D object n and of the objects whose nodes hang
// below its node to the scene whose tree holds them now (else `secours`);
// an enrolled object goes to that scene's collision manager with its shape.
void Suit_Scene_Objet_3D(int32_t n, int32_t secours);
// The collision check of O3D_COLLISION on a registered pair: the manager of
// a's owner scene tests a against b and reports a touching pair to
// Objet_Collision. Record 0 takes no part.
void Verifie_Collision_3D(int32_t a, int32_t b);
// The node of a registered 3D object n, else nullptr.
scene3d::Noeud_3D* Noeud_Objet_3D(int32_t n);
// Redraws the viewer whose scene holds the node.
void Redessine_Noeud_3D(const scene3d::Noeud_3D* noeud);
// The SCENE3D whose tree holds the node (else -1), and its viewer (else nullptr).
int32_t Scene_Du_Noeud_3D(const scene3d::Noeud_3D* noeud);
scene3d::Vue3D* Vue_Du_Noeud_3D(const scene3d::Noeud_3D* noeud);
// The 3D object numbers registered, ascending.
std::vector<int32_t> Numeros_Objets_3D();

// A value rounded half to even when it is a number within int32, else false.
bool Arrondi_Int32(double v, int32_t& n);

// The existing-object rule on an argument text, in two halves for the
// statements that evaluate further arguments between them: evaluation (53)
// and range before rounding, 0 < v <= Capacite_Objets_3D_Type (76); then
// rounding and registration (92).
bool Evalue_Numero_3D(const std::string& texte, double& valeur);
bool Objet_3D_Existant(double valeur, int32_t& n);
// The creation rule, steps 1 to 3: a 3D target scene (80, unless
// sans_scene), evaluation (53), n >= 1 (76), tables grown to n.
bool Numero_Creation_3D(const std::string& texte, int32_t& n);

// The HUD texts of SCENE3D n (from the print engine's list) given to its
// viewer; all viewers at once; those of scene n dropped with it.
void Actualise_HUD_3D(int32_t n);
void Actualise_HUD_3D_Toutes();
void Retire_HUD_3D(int32_t n);
