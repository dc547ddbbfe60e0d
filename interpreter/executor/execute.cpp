// Execute_Instruction: set-up, keyword recognition, argument templates and
// dispatch to the one block of the command code.
#include <cstring>
#include <array>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/table_hachage.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/memoire_instruction.h"

namespace {

// Keywords hold no blank, so a statement can match at most one argument form
// (the keyword is the text before its first blank) and at most one bare form
// (the whole statement). Two lookups give the same first match as trying every
// form from the longest to the shortest.
struct Index_Mots_Cles {
  std::unordered_map<std::string_view, const Mot_Cle*> arguments;
  std::unordered_map<std::string_view, const Mot_Cle*> nus;
  std::unordered_map<int32_t, std::string> noms;
  Index_Mots_Cles() {
    for (int i = 0; i < kNombre_Mots_Cles; ++i) {
      const Mot_Cle& m = kMots_Cles[i];
      std::string_view f(m.forme);
      if (!f.empty() && f.back() == ' ')
        arguments.emplace(f.substr(0, f.size() - 1), &m);
      else
        nus.emplace(f, &m);
      std::string nom(f);
      while (!nom.empty() && nom.back() == ' ') nom.pop_back();
      noms.emplace(m.code, nom);
    }
  }
};

const Index_Mots_Cles& Index() {
  static const Index_Mots_Cles index;
  return index;
}

constexpr int32_t kCode_Max = 26000;
std::array<Bloc_Instruction, kCode_Max>& Blocs() {
  static std::array<Bloc_Instruction, kCode_Max> blocs{};
  return blocs;
}
Bloc_Instruction g_bloc_utilisateur = nullptr;

void Enregistre_Tous_Les_Blocs() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  Enregistre_Blocs_Commentaires();
  Enregistre_Blocs_Controle();
  Enregistre_Blocs_Affectation();
  Enregistre_Blocs_Reglages();
  Enregistre_Blocs_Impression();
  Enregistre_Blocs_Creation_Objets();
  Enregistre_Blocs_Evenements();
  Enregistre_Blocs_Proprietes();
  Enregistre_Blocs_Listes();
  Enregistre_Blocs_Sprites();
  Enregistre_Blocs_Dessin_2D();
  Enregistre_Blocs_Polices_Curseurs();
  Enregistre_Blocs_Fichiers_Dossiers();
  Enregistre_Blocs_Fichiers_Texte();
  Enregistre_Blocs_Fichiers_Binaires();
  Enregistre_Blocs_DLL();
  Enregistre_Blocs_Port_Parallele();
  Enregistre_Blocs_Tableur();
  Enregistre_Blocs_Systeme();
  Enregistre_Blocs_Presse_Papiers();
  Enregistre_Blocs_Archives();
  Enregistre_Blocs_Sons();
  Enregistre_Blocs_Attentes_Minuteries();
  Enregistre_Blocs_Scene_3D();
  Enregistre_Blocs_Collisions_Chaines_3D();
  Enregistre_Blocs_Modeles_3D();
  Enregistre_Blocs_Textures_3D();
}

// The text after the first blank of a statement.
std::string Apres_Premier_Blanc(const std::string& s) {
  size_t p = s.find(' ');
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

}  // namespace

const Mot_Cle* Reconnait_Mot_Cle(const std::string& s) {
  const Index_Mots_Cles& index = Index();
  size_t blanc = s.find(' ');
  if (blanc != std::string::npos) {
    // Argument form: at least one character must follow the blank.
    if (s.size() <= blanc + 1) return nullptr;
    auto it = index.arguments.find(std::string_view(s).substr(0, blanc));
    return it == index.arguments.end() ? nullptr : it->second;
  }
  auto it = index.nus.find(s);
  return it == index.nus.end() ? nullptr : it->second;
}

std::string Nom_Mot_Cle(int32_t code) {
  auto it = Index().noms.find(code);
  return it == Index().noms.end() ? std::to_string(code) : it->second;
}

void Enregistre_Bloc(int32_t code, Bloc_Instruction bloc) {
  if (code == kCode_Commande_Utilisateur)
    g_bloc_utilisateur = bloc;
  else if (code > 0 && code < kCode_Max)
    Blocs()[code] = bloc;
}

void Enregistre_Blocs_Par_Forme(std::initializer_list<Bloc_Par_Forme> blocs) {
  for (const Bloc_Par_Forme& b : blocs)
    for (int i = 0; i < kNombre_Mots_Cles; ++i)
      if (std::strcmp(kMots_Cles[i].forme, b.forme) == 0) {
        Enregistre_Bloc(kMots_Cles[i].code, b.bloc);
        break;
      }
}

bool Bloc_Disponible(int32_t code) {
  Enregistre_Tous_Les_Blocs();
  if (code == kCode_Commande_Utilisateur) return g_bloc_utilisateur != nullptr;
  return code > 0 && code < kCode_Max && Blocs()[code] != nullptr;
}

namespace {

// Splits the statement by template m into p[0..5]. Returns 0 when the block
// may run, -1 when the template runs no block, or the error number (24, 25,
// 26). Depends only on the statement text.
int Decoupe_Modele(Modele m, const std::string& ecrite, const std::string& u, std::string p[6]) {
  switch (m) {
    case Modele::Aucun:
      return -1;
    case Modele::Zero:
      return 0;
    case Modele::U1:
      p[0] = Trim(Apres_Premier_Blanc(u));
      return 0;
    case Modele::Un:
      p[0] = Trim(Apres_Premier_Blanc(ecrite));
      return 0;
    case Modele::Deux:
    case Modele::Trois:
    case Modele::Quatre:
    case Modele::Cinq:
    case Modele::Six: {
      int n = static_cast<int>(m) - static_cast<int>(Modele::Deux) + 2;
      std::string reste = Apres_Premier_Blanc(ecrite);
      // Parts 1 to n - 1 end at the first comma of parenthesis depth 0 (string
      // literals are not considered); the last part keeps every further comma.
      for (int k = 0; k < n - 1; ++k) {
        int profondeur = 0;
        size_t virgule = std::string::npos;
        for (size_t i = 0; i < reste.size(); ++i) {
          char c = reste[i];
          if (c == '(')
            ++profondeur;
          else if (c == ')')
            --profondeur;
          else if (c == ',' && profondeur == 0) {
            virgule = i;
            break;
          }
        }
        if (virgule == std::string::npos) return 24;
        p[k] = reste.substr(0, virgule);
        reste.erase(0, virgule + 1);
      }
      p[n - 1] = std::move(reste);
      return 0;
    }
    case Modele::For: {
      size_t egal = u.find('=');
      if (egal == std::string::npos) return 25;
      size_t to = u.find(" TO ");
      if (to == std::string::npos) return 26;
      // Loop variable: characters 5 to the "=" (1-based), trimmed.
      p[0] = egal > 4 ? Trim(u.substr(4, egal - 4)) : std::string();
      p[1] = to > egal ? Trim(u.substr(egal + 1, to - egal - 1)) : std::string();
      size_t step = u.find("STEP ");
      if (step != std::string::npos) {
        p[2] = step > to + 4 ? Trim(u.substr(to + 4, step - to - 4)) : std::string();
        p[3] = Trim(u.substr(step + 5));
      } else {
        p[2] = Trim(u.substr(to + 4));
        p[3] = "1";
      }
      return 0;
    }
  }
  return -1;
}

// Equality of two texts without a call for the short ones.
inline bool Memes_Textes(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Memes_Octets(a.data(), b.data(), a.size());
}

// What recognition and the template make of one statement text.
struct Analyse_Instruction {
  bool pret = false;
  std::string texte;      // the statement as written: the key
  std::string majuscules;
  const Mot_Cle* mot = nullptr;
  int32_t code = 0;
  int resultat_modele = 0;
  // The template's six parts, or none when they are all empty.
  std::vector<std::string> p;
  // The handler's, for this text: made when the handler first asks for it.
  std::unique_ptr<Memoire_Instruction> memoire;
};

void Analyse(const std::string& texte, Analyse_Instruction& a) {
  a.pret = true;
  a.texte = texte;
  a.majuscules = Majuscules(texte);
  a.mot = Reconnait_Mot_Cle(a.majuscules);
  a.p.clear();
  a.code = 0;
  a.resultat_modele = 0;
  // A handler may still hold the memory it had: it is emptied, not freed.
  if (a.memoire) *a.memoire = Memoire_Instruction{};
  if (a.mot == nullptr) return;
  a.code = a.mot->code;
  if (a.code == 2001 && a.majuscules.find(" THEN ") != std::string::npos) a.code = 2002;
  std::string p[6];
  a.resultat_modele = Decoupe_Modele(a.mot->modele, a.texte, a.majuscules, p);
  bool vides = true;
  for (const auto& x : p) vides = vides && x.empty();
  if (!vides) a.p.assign(std::make_move_iterator(p), std::make_move_iterator(p + 6));
}

// One entry per statement index: the statement itself, and the last other text
// run at that index (the THEN part of a one-line IF).
struct Cache_Ligne {
  Analyse_Instruction principale;
  std::unique_ptr<Analyse_Instruction> autre;  // made when first needed
  // The stored statement that principale was last found equal to, in the
  // main loop of generation Generation_Boucle: the same statement object in
  // the same loop is that text without comparing it again.
  const std::string* source = nullptr;
  uint64_t generation = 0;
};
// Each entry on its own: growing the table keeps the entries where they are
// (a handler holds its memory).
std::vector<std::unique_ptr<Cache_Ligne>> g_cache;
Analyse_Instruction g_hors_cache;

// The analysis of statement s run at Ligne_Courante; principale: s is the
// statement stored at that index.
[[gnu::noinline]] Analyse_Instruction& Analyse_Courante_Lente(const TForm1& f, const std::string& s,
                                                             bool principale) {
  if (f.Ligne_Courante < 0 || static_cast<size_t>(f.Ligne_Courante) >= f.Instructions.size()) {
    Analyse(s, g_hors_cache);
    return g_hors_cache;
  }
  size_t i = static_cast<size_t>(f.Ligne_Courante);
  if (g_cache.size() < f.Instructions.size()) g_cache.resize(f.Instructions.size());
  if (!g_cache[i]) g_cache[i] = std::make_unique<Cache_Ligne>();
  Cache_Ligne& c = *g_cache[i];
  if (c.principale.pret && Memes_Textes(c.principale.texte, s)) {
    if (principale) {
      c.source = &s;
      c.generation = Generation_Boucle;
    }
    return c.principale;
  }
  if (!principale && c.autre && Memes_Textes(c.autre->texte, s)) return *c.autre;
  const bool la_principale = principale || s == f.Instructions[i];
  if (!la_principale && !c.autre) c.autre = std::make_unique<Analyse_Instruction>();
  Analyse_Instruction& cible = la_principale ? c.principale : *c.autre;
  Analyse(s, cible);
  if (principale && &cible == &c.principale) {
    c.source = &s;
    c.generation = Generation_Boucle;
  }
  return cible;
}

// The stored statement met again in the same main loop is the text its
// analysis was last found equal to.
inline Analyse_Instruction& Analyse_Courante(const TForm1& f, const std::string& s, bool principale) {
  const size_t i = static_cast<size_t>(f.Ligne_Courante);
  if (principale && i < g_cache.size()) {
    const Cache_Ligne* c = g_cache[i].get();
    if (c != nullptr && c->source == &s && c->generation == Generation_Boucle && c->principale.pret) [[likely]]
      return g_cache[i]->principale;
  }
  return Analyse_Courante_Lente(f, s, principale);
}

// The parameters show the template's parts, the missing ones an empty text;
// the texts belong to the statement's analysis, which outlives the statement.
const std::string kVide;
const std::vector<std::string> kAucune_Partie;
void Montre_Parametres(TForm1& f, const std::vector<std::string>& p) {
  const std::string* t = p.empty() ? nullptr : p.data();
  f.Parametre1.Montre(t ? t[0] : kVide);
  f.Parametre2.Montre(t ? t[1] : kVide);
  f.Parametre3.Montre(t ? t[2] : kVide);
  f.Parametre4.Montre(t ? t[3] : kVide);
  f.Parametre5.Montre(t ? t[4] : kVide);
  f.Parametre6.Montre(t ? t[5] : kVide);
}

// Raises the template's error; true when the block may run.
bool Resultat_Modele(int resultat) {
  Erreur_Separation = resultat == 24 ? 1 : 0;
  if (resultat > 0) {
    Erreur_Execution(resultat);
    return false;
  }
  return resultat == 0;
}

}  // namespace

bool Applique_Modele(Modele m) {
  TForm1& f = *Form1;
  std::string p[6];
  int r = Decoupe_Modele(m, f.Instruction_Ecrite, f.Instruction_Courante, p);
  if (r == 0) {
    Texte_Etat* cibles[6] = {&f.Parametre1, &f.Parametre2, &f.Parametre3,
                             &f.Parametre4, &f.Parametre5, &f.Parametre6};
    for (int k = 0; k < 6; ++k) *cibles[k] = std::move(p[k]);
  }
  return Resultat_Modele(r);
}

const std::string* Instruction_Differee = nullptr;
uint64_t Generation_Boucle = 0;

std::unique_ptr<Memoire_Instruction>* Memoire_Courante = nullptr;

namespace {
Memoire_Instruction g_memoire_vide;
}  // namespace

Memoire_Instruction& Memoire_Instruction_Courante_Lente() {
  if (Memoire_Courante != nullptr) {
    if (!*Memoire_Courante) *Memoire_Courante = std::make_unique<Memoire_Instruction>();
    return **Memoire_Courante;
  }
  g_memoire_vide = Memoire_Instruction{};
  return g_memoire_vide;
}

namespace {
void Execute_Instruction_Analysee();
}  // namespace

void Execute_Instruction() {
  try {
    Execute_Instruction_Analysee();
  } catch (const Erreur_Rapportee& e) {
    Form1->Ligne_Courante = e.Ligne;
  }
}

namespace {
void Execute_Instruction_Analysee() {
  Enregistre_Tous_Les_Blocs();
  TForm1& f = *Form1;
  const std::string* differee = Instruction_Differee;
  Instruction_Differee = nullptr;
  Analyse_Instruction& a =
      differee != nullptr ? Analyse_Courante(f, *differee, true) : Analyse_Courante(f, f.Instruction_Courante, false);
  // The memory of an enclosing statement comes back when this one ends.
  struct Garde_Memoire {
    std::unique_ptr<Memoire_Instruction>* avant;
    ~Garde_Memoire() { Memoire_Courante = avant; }
  } garde_memoire{Memoire_Courante};
  Memoire_Courante = &a.memoire;
  f.Code_Instruction = 0;
  f.Instruction_Ecrite.Montre(a.texte);
  f.Instruction_Courante.Montre(a.majuscules);
  f.Longueur_Instruction = static_cast<int32_t>(a.majuscules.size());

  if (a.mot == nullptr) {
    Montre_Parametres(f, kAucune_Partie);
    switch (Chemin_Sans_Mot_Cle()) {
      case kSans_Mot_Cle_Inconnu:
        Erreur_Execution(32);
        return;
      case kSans_Mot_Cle_Fait:
        return;
      default:
        // A user-declared command whose template has been applied.
        if (g_bloc_utilisateur == nullptr)
          throw Erreur_Externe("Instruction non disponible : COMMAND");
        g_bloc_utilisateur();
        return;
    }
  }
  f.Code_Instruction = a.code;
  Montre_Parametres(f, a.p);
  if (!Resultat_Modele(a.resultat_modele)) return;
  Bloc_Instruction bloc = Blocs()[a.code];
  if (bloc == nullptr)
    throw Erreur_Externe("Instruction non disponible : " + Nom_Mot_Cle(a.code));
  bloc();
}
}  // namespace
