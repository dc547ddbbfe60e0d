// Execute_Instruction: set-up, keyword recognition, argument templates and
// dispatch to the one block of the command code.
#include <array>
#include <string_view>
#include <unordered_map>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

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

bool Applique_Modele(Modele m) {
  TForm1& f = *Form1;
  switch (m) {
    case Modele::Aucun:
      return false;
    case Modele::Zero:
      return true;
    case Modele::U1:
      f.Parametre1 = Trim(Apres_Premier_Blanc(f.Instruction_Courante));
      return true;
    case Modele::Un:
      f.Parametre1 = Trim(Apres_Premier_Blanc(f.Instruction_Ecrite));
      return true;
    case Modele::Deux:
    case Modele::Trois:
    case Modele::Quatre:
    case Modele::Cinq:
    case Modele::Six: {
      Erreur_Separation = 0;
      std::string reste = Apres_Premier_Blanc(f.Instruction_Ecrite);
      switch (m) {
        case Modele::Deux: f.Separe_Expression2(reste); break;
        case Modele::Trois: f.Separe_Expression3(reste); break;
        case Modele::Quatre: f.Separe_Expression4(reste); break;
        case Modele::Cinq: f.Separe_Expression5(reste); break;
        default: f.Separe_Expression6(reste); break;
      }
      if (Erreur_Separation == 1) {
        Erreur_Execution(24);
        return false;
      }
      return true;
    }
    case Modele::For: {
      const std::string& u = f.Instruction_Courante;
      size_t p = u.find('=');
      if (p == std::string::npos) {
        Erreur_Execution(25);
        return false;
      }
      size_t q = u.find(" TO ");
      if (q == std::string::npos) {
        Erreur_Execution(26);
        return false;
      }
      // Loop variable: characters 5 to p - 1 (1-based).
      f.Parametre1 = p > 4 ? Trim(u.substr(4, p - 4)) : std::string();
      f.Parametre2 = q > p ? Trim(u.substr(p + 1, q - p - 1)) : std::string();
      size_t s = u.find("STEP ");
      if (s != std::string::npos) {
        f.Parametre3 = s > q + 4 ? Trim(u.substr(q + 4, s - q - 4)) : std::string();
        f.Parametre4 = Trim(u.substr(s + 5));
      } else {
        f.Parametre3 = Trim(u.substr(q + 4));
        f.Parametre4 = "1";
      }
      return true;
    }
  }
  return false;
}

void Execute_Instruction() {
  Enregistre_Tous_Les_Blocs();
  TForm1& f = *Form1;
  f.Parametre1.clear();
  f.Parametre2.clear();
  f.Parametre3.clear();
  f.Parametre4.clear();
  f.Parametre5.clear();
  f.Parametre6.clear();
  f.Code_Instruction = 0;
  f.Instruction_Ecrite = f.Instruction_Courante;
  f.Instruction_Courante = Majuscules(f.Instruction_Courante);
  f.Longueur_Instruction = static_cast<int32_t>(f.Instruction_Courante.size());

  const Mot_Cle* m = Reconnait_Mot_Cle(f.Instruction_Courante);
  if (m == nullptr) {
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
  int32_t code = m->code;
  if (code == 2001 && f.Instruction_Courante.find(" THEN ") != std::string::npos) code = 2002;
  f.Code_Instruction = code;
  if (!Applique_Modele(m->modele)) return;
  Bloc_Instruction bloc = Blocs()[code];
  if (bloc == nullptr)
    throw Erreur_Externe("Instruction non disponible : " + Nom_Mot_Cle(code));
  bloc();
}
