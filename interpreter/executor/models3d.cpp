// 3D models and their animation: meshes and actors filled from model files,
// and the keyframe animations of actors stepped by their scene's frame clock.
// Keywords: 3D_LOAD_OBJECT, 3D_ANIMATION_PLAY, 3D_ANIMATION_LOOP, 3D_ANIMATION_STOP.
#include "interpreter/executor/models3d.h"

#include <QPointer>
#include <map>
#include <memory>

#include "common/cp1252.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/paths.h"
#include "platform/scene3d/modeles/md2.h"
#include "platform/scene3d/modeles/modele_3ds.h"
#include "platform/scene3d/vue_3d.h"

using namespace scene3d;

namespace {

// The model of an actor and its animator. While the animation runs, the
// frame clock of the viewer holding the actor steps it; the record leaves
// that clock when it stops or goes.
struct Acteur_Anime {
  Noeud_Acteur* acteur = nullptr;
  Modele_Images_Cles modele;
  std::unique_ptr<Animateur> animateur;
  QPointer<Vue3D> vue;
  int numero = 0;  // on the clock of vue

  ~Acteur_Anime() { Quitte_Horloge(); }
  void Quitte_Horloge() {
    if (vue && numero != 0) vue->Retire_Animation(numero);
    vue = nullptr;
    numero = 0;
  }
};

// By actor node; a record goes when its node is deleted (by 3D_DELETE, its
// scene, 3D_DELETE_ALL or the reset). Never destroyed, so that a node
// outliving the statics still finds it.
std::map<const Noeud_3D*, std::shared_ptr<Acteur_Anime>>& Acteurs() {
  static auto* acteurs = new std::map<const Noeud_3D*, std::shared_ptr<Acteur_Anime>>;
  return *acteurs;
}

// The corners of the model's triangles with a pose's vertices.
std::vector<Sommet_3D> Coins(const Modele_Images_Cles& m, const std::vector<Vecteur_3>& positions,
                             const std::vector<Vecteur_3>& normales) {
  std::vector<Sommet_3D> coins;
  coins.reserve(m.sommets.size());
  for (size_t i = 0; i < m.sommets.size(); ++i) {
    const uint32_t s = m.sommets[i];
    Sommet_3D c;
    if (s < positions.size()) c.position = {positions[s].x, positions[s].y, positions[s].z};
    if (s < normales.size()) c.normale = {normales[s].x, normales[s].y, normales[s].z};
    if (i < m.coordonnees_texture.size()) {
      // The skin's rows run down from its top; texture coordinates run up.
      c.u = m.coordonnees_texture[i].x;
      c.v = 1 - m.coordonnees_texture[i].y;
    }
    coins.push_back(c);
  }
  return coins;
}

void Montre_Pose(Acteur_Anime& a) {
  a.acteur->Fixe_Image(float(a.animateur->Image()));
  a.acteur->Fixe_Pose(Coins(a.modele, a.animateur->Positions(), a.animateur->Normales()));
}

// One tick of the clock of vue: the animation goes on by the time elapsed,
// while its actor is in that viewer's scene; once stopped it leaves the clock.
void Pas(const std::weak_ptr<Acteur_Anime>& faible, const Vue3D* vue, double secondes) {
  const std::shared_ptr<Acteur_Anime> a = faible.lock();
  if (!a || a->vue != vue || a->acteur->Racine() != vue->Scene()) return;
  a->animateur->Avance(secondes * 1000);
  Montre_Pose(*a);
  if (a->animateur->Mode() == Mode_Animation::Aucun) a->Quitte_Horloge();
}

// Puts a running animation on the clock of the viewer holding its actor now.
void Suit_Horloge(const std::shared_ptr<Acteur_Anime>& a) {
  if (a->animateur->Mode() == Mode_Animation::Aucun) {
    a->Quitte_Horloge();
    return;
  }
  Vue3D* vue = Vue_Du_Noeud_3D(a->acteur);
  if (vue == a->vue && a->numero != 0) return;
  a->Quitte_Horloge();
  if (vue == nullptr) return;
  std::weak_ptr<Acteur_Anime> faible = a;
  a->vue = vue;
  a->numero = vue->Ajoute_Animation([faible, vue](double s) { Pas(faible, vue, s); });
}

// The record of an actor node, made on its first load.
std::shared_ptr<Acteur_Anime>& Fiche_Acteur(Noeud_Acteur* acteur) {
  auto& a = Acteurs()[acteur];
  if (!a) {
    a = std::make_shared<Acteur_Anime>();
    a->acteur = acteur;
    acteur->Quand_Detruit([acteur] { Acteurs().erase(acteur); });
  }
  return a;
}

const Acteur_Anime* Anime_De(int32_t n) {
  if (Not_Object_3D(n) || Registre_Objets_3D[static_cast<size_t>(n)].Type_3D != k3D_ACTOR) return nullptr;
  auto it = Acteurs().find(Noeud_Objet_3D(n));
  return it == Acteurs().end() || !it->second->animateur ? nullptr : it->second.get();
}

// The last four characters of a file name, upper-cased.
std::string Extension(const std::string& nom) {
  return nom.size() < 4 ? std::string() : Majuscules(std::string_view(nom).substr(nom.size() - 4));
}

// A 3DS file into a mesh: its corners with their normals, texture
// coordinates and diffuse colours, in the file's coordinates.
bool Charge_3ds(Noeud_Maillage& maillage, const std::string& chemin) {
  Modele_Maillage m;
  std::string raison;
  if (!Lit_3ds(chemin, m, raison)) return false;
  std::vector<Sommet_3D> coins(m.positions.size());
  std::vector<std::array<float, 4>> couleurs(m.positions.size(), {1, 1, 1, 1});
  for (size_t i = 0; i < coins.size(); ++i) {
    coins[i].position = {m.positions[i].x, m.positions[i].y, m.positions[i].z};
    if (i < m.normales.size()) coins[i].normale = {m.normales[i].x, m.normales[i].y, m.normales[i].z};
    if (i < m.coordonnees_texture.size()) {
      coins[i].u = m.coordonnees_texture[i].x;
      coins[i].v = m.coordonnees_texture[i].y;
    }
    if (i < m.couleurs.size()) couleurs[i] = {m.couleurs[i].r, m.couleurs[i].g, m.couleurs[i].b, m.couleurs[i].a};
  }
  maillage.Fixe_Triangles(std::move(coins));
  maillage.Fixe_Couleurs(std::move(couleurs));
  return true;
}

// An MD2 file into an actor: its key frames, its animations, frame 0 shown,
// a new animator in mode none (the old one leaves the clock).
bool Charge_Md2(Noeud_Acteur& acteur, const std::string& chemin) {
  Modele_Images_Cles modele;
  std::string raison;
  if (!Lit_Md2(chemin, modele, raison)) return false;
  std::shared_ptr<Acteur_Anime>& a = Fiche_Acteur(&acteur);
  a->Quitte_Horloge();
  a->animateur.reset();
  a->modele = std::move(modele);
  a->animateur = std::make_unique<Animateur>(a->modele);
  acteur.Vide();
  for (const Modele_Image& image : a->modele.images)
    acteur.Ajoute_Image_Cle(Coins(a->modele, image.positions, image.normales));
  std::vector<Animation_Acteur> animations;
  for (const Modele_Animation& m : a->modele.animations) animations.push_back({m.nom, m.premiere, m.derniere});
  acteur.Fixe_Animations(std::move(animations));
  acteur.Fixe_Image(0);
  return true;
}

// 3D_LOAD_OBJECT n, F: a registered number (53, 76, 92), the name (52), a
// mesh or an actor (98), the extension of its kind (140), then the file
// read from disk (99). A refused file leaves the object as it was.
void Bloc_3D_LOAD_OBJECT() {
  TForm1& f = *Form1;
  double v;
  int32_t n;
  if (!Evalue_Numero_3D(f.Parametre1, v) || !Objet_3D_Existant(v, n)) return;
  std::string nom;
  if (!Evalue_Argument_Chaine(f.Parametre2, nom)) return;
  const int32_t type = Registre_Objets_3D[static_cast<size_t>(n)].Type_3D;
  if (type != k3D_MESH && type != k3D_ACTOR) {
    Erreur_Execution(98);
    return;
  }
  if (Extension(nom) != (type == k3D_MESH ? ".3DS" : ".MD2")) {
    Erreur_Execution(140);
    return;
  }
  Noeud_3D* noeud = Noeud_Objet_3D(n);
  std::string chemin;
  bool charge = false;
  if (noeud != nullptr && Chemin_Linux(nom, chemin)) {
    if (auto* m = dynamic_cast<Noeud_Maillage*>(noeud)) charge = Charge_3ds(*m, chemin);
    if (auto* a = dynamic_cast<Noeud_Acteur*>(noeud)) charge = Charge_Md2(*a, chemin);
  }
  if (!charge) {
    Erreur_Execution(99);
    return;
  }
  Redessine_Noeud_3D(noeud);
}

// The actor of a number already past the range test: registered (92), an
// actor (98). An actor without a model leaves `a` empty.
bool Acteur_Existant(double v, std::shared_ptr<Acteur_Anime>& a) {
  int32_t n;
  if (!Objet_3D_Existant(v, n)) return false;
  if (Registre_Objets_3D[static_cast<size_t>(n)].Type_3D != k3D_ACTOR) {
    Erreur_Execution(98);
    return false;
  }
  a.reset();
  auto it = Acteurs().find(Noeud_Objet_3D(n));
  if (it != Acteurs().end() && it->second->animateur) a = it->second;
  return true;
}

// 3D_ANIMATION_PLAY and 3D_ANIMATION_LOOP n, k: n's range (53, 76), k (29),
// k >= 0 (79), n registered (92) and an actor (98). The actor blends into
// animation k (an index beyond its list keeps the animation) in the mode.
template <Mode_Animation Mode>
void Bloc_Joue() {
  TForm1& f = *Form1;
  double v, k;
  if (!Evalue_Numero_3D(f.Parametre1, v)) return;
  if (!Evalue_Argument_Numerique(f.Parametre2, k)) return;
  if (!(k >= 0)) {
    Erreur_Execution(79);
    return;
  }
  std::shared_ptr<Acteur_Anime> a;
  if (!Acteur_Existant(v, a) || !a) return;
  int32_t index;
  if (!Arrondi_Int32(k, index)) index = INT32_MAX;  // beyond any list
  a->animateur->Joue(index, Mode);
  Suit_Horloge(a);
  Redessine_Noeud_3D(a->acteur);
}

// 3D_ANIMATION_STOP n: (53, 76, 92, 98); the actor keeps its pose.
void Bloc_3D_ANIMATION_STOP() {
  double v;
  if (!Evalue_Numero_3D(Form1->Parametre1, v)) return;
  std::shared_ptr<Acteur_Anime> a;
  if (!Acteur_Existant(v, a) || !a) return;
  a->animateur->Arrete();
  a->Quitte_Horloge();
}

}  // namespace

Mode_Animation Mode_Animation_Acteur_3D(int32_t n) {
  const Acteur_Anime* a = Anime_De(n);
  return a ? a->animateur->Mode() : Mode_Animation::Aucun;
}

int Animation_Acteur_3D(int32_t n) {
  const Acteur_Anime* a = Anime_De(n);
  return a ? a->animateur->Animation() : 0;
}

bool Acteur_3D_Cadence(int32_t n) {
  const Acteur_Anime* a = Anime_De(n);
  return a != nullptr && a->vue && a->numero != 0;
}

void Enregistre_Blocs_Modeles_3D() {
  Enregistre_Blocs_Par_Forme({
      {"3D_LOAD_OBJECT ", Bloc_3D_LOAD_OBJECT},
      {"3D_ANIMATION_PLAY ", Bloc_Joue<Mode_Animation::Une_Fois>},
      {"3D_ANIMATION_LOOP ", Bloc_Joue<Mode_Animation::Boucle>},
      {"3D_ANIMATION_STOP ", Bloc_3D_ANIMATION_STOP},
  });
}
