// The expression evaluator's entry points (numeric, string, logical) and the
// parser of assignment targets, which evaluates array indices.
#include <functional>

#include "common/number_format.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"

namespace {

constexpr size_t npos = std::string::npos;

// Works byte by byte and changes only the ASCII letters a to z, so accented bytes and digits pass
// through unchanged.
std::string Majuscules(const std::string& t) {
  std::string r(t);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

// Returns a part of the caller's own text without copying, so the result lives only as long as
// that text. Only spaces are dropped, not tabs; a text made of spaces alone gives an empty view.
std::string_view Sans_Blancs_Bords(std::string_view t) {
  size_t d = 0, f = t.size();
  while (d < f && t[d] == ' ') ++d;
  while (f > d && t[f - 1] == ' ') --f;
  return t.substr(d, f - d);
}

std::string Retire_Blancs(const std::string& t) {
  size_t d = 0, f = t.size();
  while (d < f && t[d] == ' ') ++d;
  while (f > d && t[f - 1] == ' ') --f;
  return t.substr(d, f - d);
}

// Normalise_Nombres on a list just prepared. With the point as separator on
// both sides no number token can hold a comma (literals never do, and values
// are written with the point), so the pass would change nothing.
void Normalise_Nombres_Apres_Preparation() {
  if (Separateur_Decimal == '.' && Separateur_Est_Point == 1) return;
  Normalise_Nombres();
}

// True when texte lies in one of the tokens of the list, which the entry
// points empty first: the text is then copied before.
bool Dans_La_Liste(std::string_view texte) {
  if (texte.empty()) return false;
  // std::less gives a total order over pointers into unrelated buffers, which the built-in < does
  // not promise.
  const std::less<const char*> avant;
  for (const std::string& t : SL_Express) {
    const char* d = t.data();
    // Only the start of texte is tested. The extra 1 takes in the terminating null: a
    // three-character token stored at 100 matches starts from 100 to 103.
    if (!avant(texte.data(), d) && avant(texte.data(), d + t.size() + 1)) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- entry points
// Each entry point evaluates by a plan when one fits the text and the
// variables it names, else runs the full algorithm (which may record a plan).
namespace {

// plan: 1 when the list already holds the final token of a replayed plan.
double Numerique_De(Expression_Lexee& e, int plan = -1) {
  // A negative plan means that no plan has been tried yet; 0 means that none fitted, so the full
  // run below is needed.
  if (plan < 0) plan = Evalue_Par_Plan(e, Mode_Plan::Numerique) ? 1 : 0;
  if (plan == 0) {
    // The guard covers the whole full run. Fin_Enregistrement is reached only when no step has
    // faulted; a faulty run leaves through an early return without it.
    const Garde_Enregistrement garde;
    Vide_Expression();
    Erreur_Evaluation = 0;
    Prepare_Depuis(e);
    if (Erreur_Evaluation != 0) return 0;
    Normalise_Nombres_Apres_Preparation();
    Boucle_Reduction_Numerique();
    if (Erreur_Evaluation != 0) return 0;
    Fin_Enregistrement();
  }
  // A complete reduction leaves exactly one token. An empty list, or tokens that no pass could
  // combine, becomes a fault here even though no pass reported one.
  if (SL_Express.size() != 1) {
    Erreur_Evaluation = 1;
    return 0;
  }
  // Nombre_Jeton raises Erreur_Externe when the last token is not a number text, so a caller can
  // get an exception as well as a set Erreur_Evaluation.
  return static_cast<double>(Nombre_Jeton(0));
}

// The string passes on e, by a plan (tried already when par_plan) or by the
// full algorithm: false after a fault; else the list holds the one token.
bool Passes_Chaine(Expression_Lexee& e, bool par_plan) {
  // The string loop runs the passes of the numeric loop: the same plans.
  if (!par_plan) {
    const Garde_Enregistrement garde;
    Vide_Expression();
    Erreur_Evaluation = 0;
    Prepare_Depuis(e);
    if (Erreur_Evaluation != 0) return false;
    // Unlike the numeric and logical runs, the separator pass is not repeated before this loop.
    Boucle_Reduction_Chaine();
    if (Erreur_Evaluation != 0) return false;
    Fin_Enregistrement();
  }
  if (SL_Express.size() != 1) {
    Erreur_Evaluation = 1;
    return false;
  }
  return true;
}

// The text between the quotes must hold at least one character: "A" in quotes counts, while two
// quotes alone do not and are kept as they stand.
bool Entre_Guillemets(const std::string& t) {
  return t.size() > 2 && t.front() == '"' && t.back() == '"';
}

// A numeric result is not refused: its token text is returned as the string. After a fault the
// result is empty, so callers have to look at Erreur_Evaluation to tell that from a real empty
// text.
std::string Chaine_De(Expression_Lexee& e) {
  if (!Passes_Chaine(e, Evalue_Par_Plan(e, Mode_Plan::Numerique))) return std::string();
  const std::string& t = SL_Express[0];
  if (Entre_Guillemets(t)) return t.substr(1, t.size() - 2);
  return t;
}

bool Logique_De(Expression_Lexee& e, int plan = -1) {
  if (plan < 0) plan = Evalue_Par_Plan(e, Mode_Plan::Logique) ? 1 : 0;
  if (plan == 0) {
    const Garde_Enregistrement garde;
    Vide_Expression();
    Erreur_Evaluation = 0;
    Prepare_Depuis(e);
    if (Erreur_Evaluation != 0) return false;
    Normalise_Nombres_Apres_Preparation();
    Boucle_Reduction_Logique();
    Fin_Enregistrement();
  }
  // Only a single T or F token is a logical result; an expression that reduces to a number, such
  // as 5, is a fault here.
  if (SL_Express.size() != 1 || (SL_Express[0] != "T" && SL_Express[0] != "F")) {
    Erreur_Evaluation = 1;
    return false;
  }
  return SL_Express[0] == "T";
}

// The lexed form that a prepared expression keeps (0: trimmed, for the
// numeric entry point; 1: as written).
[[gnu::noinline]] Expression_Lexee& Lexe_Preparee(Expression_Preparee& p, int forme) {
  p.Entrees[forme] = &Lexe_Expression(forme == 0 ? Sans_Blancs_Bords(p.Texte()) : std::string_view(p.Texte()));
  // The epoch is read after the lookup, so the stamp still matches if the lookup itself moved the
  // epoch.
  p.Epoques[forme] = Epoque_Cache_Lexeur;
  return *p.Entrees[forme];
}

inline Expression_Lexee& Entree_De(Expression_Preparee& p, int forme) {
  // The cache check comes before the epoch comparison so that a change it makes is noticed. The
  // kept pointer must not be followed until the epochs agree, since the entry may be gone.
  Verifie_Cache_Lexeur();
  Expression_Lexee* entree = p.Entrees[forme];
  if (entree != nullptr && p.Epoques[forme] == Epoque_Cache_Lexeur) [[likely]]
    return *entree;
  return Lexe_Preparee(p, forme);
}

}  // namespace

double Evalue_Expression_Numerique(const std::string& texte) {
  return Evalue_Expression_Numerique(std::string_view(texte));
}
// Without this overload a string literal would convert equally well to std::string and to
// std::string_view, and the call would be ambiguous.
double Evalue_Expression_Numerique(const char* texte) {
  return Evalue_Expression_Numerique(std::string_view(texte));
}

double Evalue_Expression_Numerique(std::string_view texte) {
  if (Dans_La_Liste(texte)) {
    // Emptying the list would destroy the text being read. The copy lies outside the list, so the
    // second call goes straight on.
    const std::string copie(texte);
    return Evalue_Expression_Numerique(std::string_view(copie));
  }
  Erreur_Evaluation = 0;
  return Numerique_De(Lexe_Expression(Sans_Blancs_Bords(texte)));
}

// No test against the list is needed, because the prepared expression owns its text.
double Evalue_Expression_Numerique(Expression_Preparee& texte) {
  Erreur_Evaluation = 0;
  return Numerique_De(Entree_De(texte, 0));
}

void Evalue_Expression_Chaine(const std::string& texte, std::string& resultat) {
  // The result is complete before it is assigned, so texte and resultat may be the same string.
  resultat = Evalue_Expression_Chaine(std::string_view(texte));
}

std::string Evalue_Expression_Chaine(const std::string& texte) {
  return Evalue_Expression_Chaine(std::string_view(texte));
}
std::string Evalue_Expression_Chaine(const char* texte) {
  return Evalue_Expression_Chaine(std::string_view(texte));
}

std::string Evalue_Expression_Chaine(std::string_view texte) {
  if (Dans_La_Liste(texte)) {
    const std::string copie(texte);
    return Evalue_Expression_Chaine(std::string_view(copie));
  }
  Erreur_Evaluation = 0;
  return Chaine_De(Lexe_Expression(texte));
}

std::string Evalue_Expression_Chaine(Expression_Preparee& texte) {
  Erreur_Evaluation = 0;
  return Chaine_De(Entree_De(texte, 1));
}

bool Affecte_Expression_Chaine(Expression_Preparee& texte, int32_t index) {
  std::string* cible = Chaine_Variable(index);
  // The target is checked before anything is evaluated. From here on the answer is true even after
  // a fault, so true alone does not mean that the variable changed.
  if (cible == nullptr) return false;
  Erreur_Evaluation = 0;
  Expression_Lexee& e = Entree_De(texte, 1);
  if (!Passes_Chaine(e, Evalue_Chaine_Par_Plan_Dans(e, index))) return true;
  // The result's text moves into the variable (the list keeps no copy).
  std::string& t = SL_Express[0];
  if (Entre_Guillemets(t)) {
    // The closing quote goes first so that the erase has one character less to shift; the text is
    // unquoted in its own buffer.
    t.pop_back();
    t.erase(0, 1);
  }
  // The swap hands over the buffer without copying. The token then holds the variable's former
  // text, which is why it is cleared.
  cible->swap(t);
  t.clear();
  return true;
}

bool Evalue_Expression_Logique(const std::string& texte) {
  return Evalue_Expression_Logique(std::string_view(texte));
}
bool Evalue_Expression_Logique(const char* texte) {
  return Evalue_Expression_Logique(std::string_view(texte));
}

bool Evalue_Expression_Logique(std::string_view texte) {
  if (Dans_La_Liste(texte)) {
    const std::string copie(texte);
    return Evalue_Expression_Logique(std::string_view(copie));
  }
  Erreur_Evaluation = 0;
  return Logique_De(Lexe_Expression(texte));
}

bool Evalue_Expression_Logique(Expression_Preparee& texte) {
  Erreur_Evaluation = 0;
  return Logique_De(Entree_De(texte, 1));
}

double Evalue_Valeur_Numerique(Expression_Preparee& texte) {
  Erreur_Evaluation = 0;
  // Cleared first so that Note_Relu_Variable cannot pick up the read-back of an earlier
  // evaluation.
  Resultat_Relu_Valide = false;
  Expression_Lexee& e = Entree_De(texte, 0);
  double v = 0;
  bool l = false;
  // 2 means that the result is already in v. Any other answer is passed on, so that Numerique_De
  // does not try the plan a second time.
  const int plan = Valeur_Par_Plan(e, Mode_Plan::Numerique, v, l);
  if (plan == 2) return v;
  v = Numerique_De(e, plan);
  Vide_Expression();
  return v;
}

bool Evalue_Valeur_Logique(Expression_Preparee& texte) {
  Erreur_Evaluation = 0;
  Expression_Lexee& e = Entree_De(texte, 1);
  double v = 0;
  bool l = false;
  const int plan = Valeur_Par_Plan(e, Mode_Plan::Logique, v, l);
  if (plan == 2) return l;
  l = Logique_De(e, plan);
  Vide_Expression();
  return l;
}

void Expression_Preparee::Change(std::string_view texte) {
  if (texte == Texte_) return;
  Texte_.assign(texte);
  // Both lexed forms belong to the old text. The epochs can stay, because a null entry is tested
  // before its epoch.
  Entrees[0] = Entrees[1] = nullptr;
}

// ---------------------------------------------------------------- assignment targets
bool Analyse_Cible_Affectation(const std::string& texte, std::string& nom, int32_t& type,
                               std::string& message, int32_t& index2, int32_t& index1,
                               int32_t& index_table) {
  static const std::string nom_incorrect_en = "Illegal variable name";
  static const std::string nom_incorrect_fr = "Nom de variable incorrect";
  static const std::string non_declaree_en = "Not defined variable (DIM)";
  // The literal is split because a hex escape takes in every hex digit that follows: the c and the
  // e after \xE9 would otherwise become part of it.
  static const std::string non_declaree_fr = "Variable non d\xE9" "clar\xE9" "e (DIM)";
  static const std::string expression_en = "Not correct expression : ";
  static const std::string expression_fr = "Expression incorrecte : ";
  static const std::string hors_limites_en = "Array index overflow or underflow";
  static const std::string hors_limites_fr = "Indice de tableau hors limites";
  static const std::string index_en = "Not correct expression in variable index of array";
  static const std::string index_fr = "Expression incorrecte dans une variable indexant un tableau";

  message.clear();
  // Scalars leave both indices at 0, and so does a failure before the bounds check has passed.
  index1 = 0;
  index2 = 0;
  const std::string t = Retire_Blancs(texte);

  // nom is written even when the name is refused; type and index_table are set only once the
  // variable is found.
  auto trouve = [&](const std::string& n) {
    nom = n;
    if (!Nom_Variable_Valide(nom)) {
      message = Selon_Langue(nom_incorrect_en, nom_incorrect_fr);
      return false;
    }
    int32_t k = 0;
    if (!Cherche_Variable(nom, k)) {
      message = Selon_Langue(non_declaree_en, non_declaree_fr);
      return false;
    }
    index_table = k;
    type = Table_Variables[static_cast<size_t>(k)].Code_Type;
    return true;
  };
  // An index evaluated and rounded; false with the message on a fault.
  auto indice = [&](const std::string& expression, int64_t& valeur) {
    const double v = Evalue_Expression_Numerique(expression);
    if (Erreur_Evaluation != 0) {
      message = Selon_Langue(expression_en, expression_fr) + Message_Erreur_Evaluation;
      return false;
    }
    valeur = Arrondi(v);
    return true;
  };

  // A target without a closing parenthesis is looked up as a plain name. An array named without an
  // index is accepted too, with both indices 0.
  if (t.empty() || t.back() != ')') return trouve(Majuscules(t));

  const size_t ouvrante = t.find('(');
  if (ouvrante == npos) {
    nom = Majuscules(t);
    message = Selon_Langue(nom_incorrect_en, nom_incorrect_fr);
    return false;
  }
  if (!trouve(Majuscules(t.substr(0, ouvrante)))) return false;
  const size_t fermante = t.find(')');
  const std::string index =
      fermante > ouvrante ? t.substr(ouvrante + 1, fermante - ouvrante - 1) : std::string();

  if (type >= 4 && type <= 6) {
    // The index stays in 64 bits until the bounds check has passed, so a huge value cannot wrap
    // into a valid one when narrowed.
    int64_t i = 0;
    if (!indice(index, i)) return false;
    if (!Indice_Valide_1D(nom, i)) {
      message = Selon_Langue(hors_limites_en, hors_limites_fr);
      return false;
    }
    index1 = static_cast<int32_t>(i);
    return true;
  }
  if (type >= 7 && type <= 9) {
    size_t virgule = npos;
    int profondeur = 0;
    // Finds the first comma outside inner parentheses. For T(2,3) index is "2,3" and virgule is 1,
    // so i becomes 2 and j becomes 3.
    for (size_t k = 0; k < index.size() && virgule == npos; ++k) {
      if (index[k] == '(') ++profondeur;
      else if (index[k] == ')') --profondeur;
      else if (index[k] == ',' && profondeur == 0) virgule = k;
    }
    if (virgule == npos) {
      message = Selon_Langue(index_en, index_fr);
      return false;
    }
    int64_t i = 0, j = 0;
    if (!indice(index.substr(0, virgule), i)) return false;
    if (!indice(index.substr(virgule + 1), j)) return false;
    if (!Indices_Valides_2D(nom, i, j)) {
      message = Selon_Langue(hors_limites_en, hors_limites_fr);
      return false;
    }
    // The first index written goes to index1 and the second to index2, although the parameter list
    // names index2 first.
    index1 = static_cast<int32_t>(i);
    index2 = static_cast<int32_t>(j);
    return true;
  }
  return false;  // a scalar followed by parentheses
}

void Note_Relu_Variable(int32_t index) {
  if (!Resultat_Relu_Valide) return;
  const Tableau_Variables& t = Table_Variables[static_cast<size_t>(index)];
  // The read-back is kept only if the variable really holds that result, compared after narrowing
  // to double; another value stored since then would not match.
  if (t.Code_Type != 3 || t.Reel != static_cast<double>(Resultat_Relu)) return;
  // Relu_De records the value that Relu was read for, so the pair must be written together.
  t.Relu_De = t.Reel;
  t.Relu = Resultat_Relu;
}
