// The reducers and the reduction loops. Each reducer looks for the first
// occurrence of its pattern in Types_Express and rewrites that place only.
#include <array>
#include <string_view>
#include <unordered_map>

#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/functions.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"

extern bool Expression_Sans_ADR;
extern bool Variables_Remplacees;

void (*Reducteur_Fonction_Librairie)() = nullptr;

namespace {

constexpr size_t npos = std::string::npos;

std::string Majuscules(std::string_view t) {
  std::string r(t);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

bool Egal_Majuscules(std::string_view texte, std::string_view majuscules) {
  if (texte.size() != majuscules.size()) return false;
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != majuscules[i]) return false;
  }
  return true;
}

// The letter counts of a reduction loop agree with the type string (checked
// in debug builds, where the tests run under the sanitizers).
inline void Verifie_Comptes() {
#ifndef NDEBUG
  if (!Comptes_Express.Actifs) return;
  uint32_t n[256] = {};
  for (char t : Types_Express) ++n[static_cast<unsigned char>(t)];
  for (int c = 0; c < 256; ++c)
    if (n[c] != Comptes_Express.N[c]) std::abort();
#endif
}

// True when no token has the letter c (known from the counts of a loop, or
// by a scan).
bool Absente(char c) {
  Verifie_Comptes();
  if (Comptes_Express.Actifs) return Comptes_Express.Absente(c);
  return Types_Express.find(c) == std::string::npos;
}

// First position of motif in the type string (short strings: a plain scan;
// a pattern with a letter that no token has is absent at once).
size_t Cherche(std::string_view motif) {
  const char* t = Types_Express.data();
  const size_t n = Types_Express.size(), m = motif.size();
  if (m == 0 || m > n) return m == 0 ? 0 : npos;
  if (Comptes_Express.Actifs) {
    Verifie_Comptes();
    for (char c : motif)
      if (Comptes_Express.Absente(c)) return npos;
  }
  const char premier = motif[0];
  for (size_t p = 0; p + m <= n; ++p) {
    if (t[p] != premier) continue;
    size_t k = 1;
    while (k < m && t[p + k] == motif[k]) ++k;
    if (k == m) return p;
  }
  return npos;
}

bool Commence_Par(std::string_view motif) {
  return std::string_view(Types_Express).substr(0, motif.size()) == motif;
}

// An index token read as an integer text (raises as the integer conversion
// on a text with a fraction or an exponent); plain digits are read here.
int32_t Indice_Jeton(size_t i) {
  const std::string& t = SL_Express[i];
  const size_t debut = !t.empty() && t[0] == '-' ? 1 : 0;
  if (t.size() > debut && t.size() - debut <= 9) {
    int32_t v = 0;
    size_t k = debut;
    for (; k < t.size() && t[k] >= '0' && t[k] <= '9'; ++k) v = v * 10 + (t[k] - '0');
    if (k == t.size()) return debut ? -v : v;
  }
  return Convertit_Entier(t);
}

void Depassement_Indice() {
  static const std::string anglais = "Index overflow";
  static const std::string francais = "D\xE9passement d'indice";
  Erreur_Evaluation = 1;
  Message_Erreur_Evaluation = Selon_Langue(anglais, francais);
}

// ---------------------------------------------------------------- function registry
// Entries keep their address while the table lives (plans point at them); a
// removed implementation leaves its entry with no code.
using Table_Noms = std::unordered_map<std::string, Fonction_Enregistree>;
using Tables_Motifs = std::array<Table_Noms, static_cast<size_t>(Motif_Fonction::Nombre_Motifs)>;

Tables_Motifs& Registre_Brut() {
  static Tables_Motifs registre;
  return registre;
}

// The registry with every family of functions installed.
Tables_Motifs& Registre() {
  static const bool installe = (Installe_Fonctions(), true);
  (void)installe;
  return Registre_Brut();
}

// ---------------------------------------------------------------- arithmetic
// Replaces N op N at p by the sum (op '+') or the difference (op '-').
void Somme_En(size_t p, char op) {
  const long double a = Nombre_Jeton(p);
  const long double b = Nombre_Jeton(p + 2);
  Note_Etape(op == '+' ? Etape_Plan::Addition : Etape_Plan::Soustraction, p);
  Remplace_Jetons_Nombre(p, 3, op == '+' ? a + b : a - b);
  Reduction_Effectuee = 1;
}

void Reduit_Division() {
  const size_t p = Cherche("N/N");
  if (p == npos) return;
  long double a = 0, b = 0;
  if (!Lit_Nombre_Jeton(p, a) || !Lit_Nombre_Jeton(p + 2, b)) {
    static const std::string anglais = "Error when dividing";
    static const std::string francais = "Erreur pendant la division";
    Erreur_Evaluation = 1;
    Message_Erreur_Evaluation = Selon_Langue(anglais, francais);
    return;
  }
  Note_Etape(Etape_Plan::Division, p);
  Remplace_Jetons_Nombre(p, 3, a / b);
  Reduction_Effectuee = 1;
}

void Reduit_Multiplication() {
  const size_t p = Cherche("N*N");
  if (p == npos) return;
  const long double a = Nombre_Jeton(p);
  const long double b = Nombre_Jeton(p + 2);
  Note_Etape(Etape_Plan::Multiplication, p);
  Remplace_Jetons_Nombre(p, 3, a * b);
  Reduction_Effectuee = 1;
}

// N+N (op '+') and N-N (op '-'). + and - go left to right; a pair is reduced
// at the start or the end of the expression or inside one of 16 contexts.
// After a '-' the pair takes the other operation: a - b + c = a - (b - c)
// and a - b - c = a - (b + c).
void Reduit_Somme(char op) {
  const std::string& s = Types_Express;
  const size_t len = s.size();
  if (len < 3 || Absente(op)) return;
  const char autre = op == '+' ? '-' : '+';
  auto paire = [&](size_t p) { return s[p] == 'N' && s[p + 1] == op && s[p + 2] == 'N'; };

  if (len == 3 && paire(0)) return Somme_En(0, op);
  if (len > 3 && paire(0) && s[3] != '*' && s[3] != '/') return Somme_En(0, op);
  if (len > 3 && paire(len - 3)) {
    const char avant = s[len - 4];
    if (avant != '*' && avant != '/') return Somme_En(len - 3, avant == '-' ? autre : op);
  }
  if (len < 5) return;
  // The 16 contexts a N op N b, tried in the order of a in + ( , - and then
  // of b in + - ) , : the first context that occurs anywhere wins, at its
  // first occurrence. One scan ranks every occurrence instead.
  auto rang = [](char c, const char* liste) {
    for (int k = 0; k < 4; ++k)
      if (liste[k] == c) return k;
    return -1;
  };
  int meilleur = 16;
  size_t position = npos;
  for (size_t p = 1; p + 3 < len; ++p) {
    if (!paire(p)) continue;
    const int a = rang(s[p - 1], "+(,-"), b = rang(s[p + 3], "+-),");
    if (a < 0 || b < 0) continue;
    const int r = a * 4 + b;
    if (r < meilleur) {
      meilleur = r;
      position = p;
    }
  }
  if (position != npos) Somme_En(position, s[position - 1] == '-' ? autre : op);
}

// ---------------------------------------------------------------- functions
bool Est_Fonction_De_Librairie(const std::string& nom) {
  return Entree_Declaree(Table_Fonctions_Librairie, Nombre_Fonctions_Librairie, nom) != 0;
}

void Reduit_Fonction(const Table_Noms& table, std::string_view lettres) {
  const size_t p = Cherche(lettres);
  if (p == npos) return;
  const std::string nom = Majuscules(SL_Express[p]);
  auto it = table.find(nom);
  if (it == table.end() || it->second.Code == nullptr) {
    // A built-in function that is not available in this version ends the
    // statement with a message naming it, instead of an unexplained fault.
    if (!Fonction_Disponible(nom) && !Est_Fonction_De_Librairie(nom))
      throw Erreur_Externe("Fonction non disponible : " + nom);
    return;
  }
  const Fonction_Enregistree& f = it->second;
  Appel_Fonction appel;
  appel.Nom = f.Nom;
  appel.Nombre_Arguments = static_cast<int>(lettres.size() - 2) / 2;
  for (int k = 0; k < appel.Nombre_Arguments; ++k) {
    Appel_Fonction::Argument& a = appel.Arguments[k];
    a.Jeton = p + 2 + 2 * static_cast<size_t>(k);
    a.Texte = &SL_Express[a.Jeton];
  }
  if (!f.Code(appel)) {
    Note_Hors_Plan();
    return;
  }
  if (Erreur_Evaluation == 0 && f.Rejeu != Rejeu_Fonction::Non)
    Note_Fonction(p, appel.Nombre_Arguments, &f, appel.Type_Resultat);
  else
    Note_Hors_Plan();
  Remplace_Jetons(p, lettres.size(), appel.Resultat, appel.Type_Resultat);
  Valeurs_Express[p] = appel.Valeur_Resultat;
  Reduction_Effectuee = 1;
}

bool Fonction_ADR(Appel_Fonction& appel) {
  // The variable was replaced by its address when the list was prepared.
  appel.Resultat_Reel(appel.Reel(1));
  return true;
}

// ---------------------------------------------------------------- array elements
void Reduit_Element_Tableau_1D() {
  const size_t p = Cherche("V(N)");
  if (p == npos) return;
  int32_t k = 0;
  if (!Cherche_Variable_Vue(SL_Express[p], k)) return;
  const int32_t i = Indice_Jeton(p + 2);
  const std::string& nom = SL_Express[p];  // the store upper-cases names itself
  const int32_t type = Table_Variables[static_cast<size_t>(k)].Code_Type;
  // A name of another shape accepts only index 0 and has no element: refused.
  if (!Indice_Valide_1D(nom, i) || type < 4 || type > 6) return Depassement_Indice();
  Note_Etape(Etape_Plan::Element_1D, p);
  switch (type) {
    case 4: {
      const int32_t e = Lit_Element_Entier_1D(nom, i);
      Remplace_Jetons_Entier(p, 4, e);
      break;
    }
    case 5: {
      const std::string e = Lit_Element_Chaine_1D(nom, i);
      Remplace_Jetons(p, 4, e, 'T');
      break;
    }
    default: {
      const double e = Lit_Element_Reel_1D(nom, i);
      Remplace_Jetons_Nombre(p, 4, e);
      break;
    }
  }
  Reduction_Effectuee = 1;
}

void Reduit_Element_Tableau_2D() {
  const size_t p = Cherche("V(N,N)");
  if (p == npos) return;
  int32_t k = 0;
  if (!Cherche_Variable_Vue(SL_Express[p], k)) return;
  const int32_t i = Indice_Jeton(p + 2);
  const int32_t j = Indice_Jeton(p + 4);
  const std::string& nom = SL_Express[p];
  const int32_t type = Table_Variables[static_cast<size_t>(k)].Code_Type;
  if (!Indices_Valides_2D(nom, i, j) || type < 7 || type > 9) return Depassement_Indice();
  Note_Etape(Etape_Plan::Element_2D, p);
  switch (type) {
    case 7: {
      const int32_t e = Lit_Element_Entier_2D(nom, i, j);
      Remplace_Jetons_Entier(p, 6, e);
      break;
    }
    case 8: {
      const std::string e = Lit_Element_Chaine_2D(nom, i, j);
      Remplace_Jetons(p, 6, e, 'T');
      break;
    }
    default: {
      const double e = Lit_Element_Reel_2D(nom, i, j);
      Remplace_Jetons_Nombre(p, 6, e);
      break;
    }
  }
  Reduction_Effectuee = 1;
}

// ---------------------------------------------------------------- parentheses, concatenation
// Removes the parentheses of the three tokens ( X ) at p.
void Retire_Parentheses(size_t p) {
  Note_Etape(Etape_Plan::Parentheses, p);
  SL_Express.erase(SL_Express.begin() + static_cast<std::ptrdiff_t>(p + 2));
  SL_Express.erase(SL_Express.begin() + static_cast<std::ptrdiff_t>(p));
  Valeurs_Express.erase(Valeurs_Express.begin() + static_cast<std::ptrdiff_t>(p + 2));
  Valeurs_Express.erase(Valeurs_Express.begin() + static_cast<std::ptrdiff_t>(p));
  if (Comptes_Express.Actifs) {
    Comptes_Express.Retire(Types_Express[p + 2]);
    Comptes_Express.Retire(Types_Express[p]);
  }
  Types_Express.erase(p + 2, 1);
  Types_Express.erase(p, 1);
  Reduction_Effectuee = 1;
}

void Reduit_Parentheses() {
  if (Commence_Par("(N)")) return Retire_Parentheses(0);
  const std::string& s = Types_Express;
  if (s.size() < 4 || Absente('(')) return;
  // The contexts "((N)", "+(N)", "-(N)", "*(N)", "/(N)", ",(N)", "C(N)" in
  // this order: the first that occurs anywhere, at its first occurrence.
  static constexpr std::string_view kAvant = "(+-*/,C";
  size_t meilleur = kAvant.size(), position = npos;
  for (size_t p = 1; p + 2 < s.size(); ++p) {
    if (s[p] != '(' || s[p + 1] != 'N' || s[p + 2] != ')') continue;
    const size_t r = kAvant.find(s[p - 1]);
    if (r < meilleur) {
      meilleur = r;
      position = p;
    }
  }
  if (position != npos) Retire_Parentheses(position);
}

void Reduit_Concatenation() {
  const size_t p = Cherche("T+T");
  if (p == npos) return;
  Note_Etape(Etape_Plan::Concatenation, p);
  std::string t = SL_Express[p];
  t += SL_Express[p + 2];
  Remplace_Jetons(p, 3, t, 'T');
  Reduction_Effectuee = 1;
}

// ---------------------------------------------------------------- the numeric pass
// One pass calls, in this order: N/N; N*N; N+N; N-N; the built-in function
// reducers of the table below; the library-function reducer; V(N); V(N,N);
// (N); T+T.
struct Etape_Fonction {
  Motif_Fonction Motif;
  std::string_view Lettres;
};

constexpr Etape_Fonction kFonctions[] = {
    {Motif_Fonction::F_N, "F(N)"},
    {Motif_Fonction::F_NN, "F(N,N)"},
    {Motif_Fonction::F_NNN, "F(N,N,N)"},
    {Motif_Fonction::F_T, "F(T)"},
    {Motif_Fonction::F_TT, "F(T,T)"},
    {Motif_Fonction::F_TN, "F(T,N)"},
    {Motif_Fonction::F_TTT, "F(T,T,T)"},
    {Motif_Fonction::F_TTN, "F(T,T,N)"},
    {Motif_Fonction::F_TN, "F(T,N)"},
    {Motif_Fonction::F_TNN, "F(T,N,N)"},
    {Motif_Fonction::F_TNNN, "F(T,N,N,N)"},
    {Motif_Fonction::F_TNNNN, "F(T,N,N,N,N)"},
    {Motif_Fonction::F_TNNNNN, "F(T,N,N,N,N,N)"},
    {Motif_Fonction::F_TNNNNNN, "F(T,N,N,N,N,N,N)"},
    {Motif_Fonction::W_T_Nombre, "W(T)"},
    {Motif_Fonction::W_N, "W(N)"},
    {Motif_Fonction::W_T, "W(T)"},
    {Motif_Fonction::W_TN, "W(T,N)"},
    {Motif_Fonction::W_TTN, "W(T,T,N)"},
    {Motif_Fonction::W_TTT, "W(T,T,T)"},
    {Motif_Fonction::W_NT, "W(N,T)"},
    {Motif_Fonction::W_NN, "W(N,N)"},
    {Motif_Fonction::W_NNN, "W(N,N,N)"},
    {Motif_Fonction::W_TNN, "W(T,N,N)"},
};

void Passe_Numerique() {
  // The letters ( F W V are never created by a reducer: a step whose pattern
  // needs one that the pass starts without cannot act in this pass.
  const bool parenthese = !Absente('('), f = !Absente('F'), w = !Absente('W'),
             v = !Absente('V');
  Reduit_Division();
  Reduit_Multiplication();
  Reduit_Somme('+');
  Reduit_Somme('-');
  if (parenthese) {
    if (f || w) {
      auto& registre = Registre();
      for (const Etape_Fonction& e : kFonctions)
        if (e.Lettres[0] == 'F' ? f : w)
          Reduit_Fonction(registre[static_cast<size_t>(e.Motif)], e.Lettres);
    }
    if (f && Nombre_Fonctions_Librairie > 0 && Reducteur_Fonction_Librairie != nullptr) {
      Note_Hors_Plan();
      Reducteur_Fonction_Librairie();
    }
    if (v) {
      Reduit_Element_Tableau_1D();
      Reduit_Element_Tableau_2D();
    }
    Reduit_Parentheses();
  }
  Reduit_Concatenation();
}

// ---------------------------------------------------------------- logical reducers
void Remplace_Par_Logique(size_t p, size_t nombre, bool v) {
  Remplace_Jetons(p, nombre, v ? "T" : "F", 'L');
  Reduction_Effectuee = 1;
}

void Reduit_Comparaison_Nombres() {
  const size_t p = Cherche("NCN");
  if (p == npos) return;
  const double a = static_cast<double>(Nombre_Jeton(p));
  const double b = static_cast<double>(Nombre_Jeton(p + 2));
  const std::string& op = SL_Express[p + 1];
  bool r;
  if (op == "=")
    r = a == b;
  else if (op == "<")
    r = a < b;
  else if (op == ">")
    r = a > b;
  else if (op == "<=" || op == "=<")
    r = a <= b;
  else if (op == ">=" || op == "=>")
    r = a >= b;
  else if (op == "<>" || op == "><")
    r = a != b;
  else
    return;
  Note_Etape(Etape_Plan::Comparaison_Nombres, p);
  Remplace_Par_Logique(p, 3, r);
}

void Reduit_Comparaison_Textes() {
  const size_t p = Cherche("TCT");
  if (p == npos) return;
  const std::string& op = SL_Express[p + 1];
  bool r;
  if (op == "=")
    r = SL_Express[p] == SL_Express[p + 2];
  else if (op == "<>" || op == "><")
    r = SL_Express[p] != SL_Express[p + 2];
  else
    return;
  Note_Etape(Etape_Plan::Comparaison_Textes, p);
  Remplace_Par_Logique(p, 3, r);
}

// AND and OR look at the same first L V L: equal precedence, left to right.
void Reduit_AND_OR(bool et) {
  const size_t p = Cherche("LVL");
  if (p == npos) return;
  if (!Egal_Majuscules(SL_Express[p + 1], et ? "AND" : "OR")) return;
  const bool a = SL_Express[p] == "T", b = SL_Express[p + 2] == "T";
  Note_Etape(et ? Etape_Plan::Et : Etape_Plan::Ou, p);
  Remplace_Par_Logique(p, 3, et ? (a && b) : (a || b));
}

void Reduit_NOT() {
  const size_t p = Cherche("V(L)");
  if (p == npos || !Egal_Majuscules(SL_Express[p], "NOT")) return;
  Note_Etape(Etape_Plan::Non, p);
  Remplace_Par_Logique(p, 4, SL_Express[p + 2] != "T");
}

void Reduit_Parentheses_Logiques() {
  if (Commence_Par("(L)")) return Retire_Parentheses(0);
  if (Types_Express.size() < 4) return;
  size_t p = Cherche("V(L)");
  if (p != npos && !Egal_Majuscules(SL_Express[p], "NOT")) Retire_Parentheses(p + 1);
  p = Cherche("((L)");
  if (p != npos) return Retire_Parentheses(p + 1);
  p = Cherche("(L))");
  if (p != npos) Retire_Parentheses(p);
}

// Step 1 of the loops: the ADR and variable passes once more (skipped when
// the preparation of this same list has made them idle).
void Debut_Boucle() {
  Erreur_Evaluation = 0;
  Reduction_Effectuee = 1;
  if (!Expression_Sans_ADR) Remplace_ADR();
  if (!Variables_Remplacees) Remplace_Variables();
  Expression_Sans_ADR = false;
  Variables_Remplacees = false;
}

}  // namespace

// ---------------------------------------------------------------- registry
uint64_t Generation_Fonctions = 0;

void Enregistre_Fonction(Motif_Fonction motif, const std::string& nom, Fonction_Expression f,
                         Rejeu_Fonction rejeu) {
  Table_Noms& table = Registre_Brut()[static_cast<size_t>(motif)];
  const std::string cle = Majuscules(nom);
  Fonction_Enregistree& e = table[cle];
  e.Nom = cle;
  e.Code = f;
  e.Rejeu = rejeu;
  ++Generation_Fonctions;  // plans recorded with the former code are dropped
}

bool Fonction_Disponible(const std::string& nom) {
  for (const Table_Noms& t : Registre()) {
    auto it = t.find(nom);
    if (it != t.end() && it->second.Code != nullptr) return true;
  }
  return false;
}

Fonction_Expression Cherche_Fonction(Motif_Fonction motif, const std::string& nom) {
  const Table_Noms& table = Registre()[static_cast<size_t>(motif)];
  auto it = table.find(Majuscules(nom));
  return it == table.end() ? nullptr : it->second.Code;
}

void Enregistre_Fonctions_Base() { Enregistre_Fonction(Motif_Fonction::F_N, "ADR", Fonction_ADR); }

// ---------------------------------------------------------------- calls
const std::string& Appel_Fonction::Texte(int k) {
  Argument& a = Arguments[k - 1];
  if (a.Texte == nullptr) {
    // A number of a replayed plan: its text as the full algorithm writes it.
    Valeur_Jeton v;
    if (a.Est_Entier)
      Ecrit_Entier(a.Entier, a.Tampon, v);
    else
      Ecrit_Nombre(a.Brut, a.Tampon, v);
    a.Texte = &a.Tampon;
  }
  return *a.Texte;
}

bool Appel_Fonction::Lit_Reel(int k, long double& v) {
  Argument& a = Arguments[k - 1];
  if (a.Etat == 0) {
    long double x = 0;
    const bool ok = Rejeu ? Lit_Nombre(Texte(k), x) : Lit_Nombre_Jeton(a.Jeton, x);
    a.Etat = ok ? 1 : 2;
    a.Valeur = ok ? x : 0;
  }
  if (a.Etat != 1) return false;
  v = a.Valeur;
  return true;
}

long double Appel_Fonction::Reel(int k) {
  long double v = 0;
  if (Lit_Reel(k, v)) return v;
  return Convertit_Nombre(Texte(k));  // raises
}

int64_t Appel_Fonction::Arrondi_Reel(int k) { return Arrondi(Reel(k)); }

bool Appel_Fonction::Lit_Entier(int k, int32_t& v) {
  const Argument& a = Arguments[k - 1];
  if (a.Texte == nullptr && a.Est_Entier) {  // a computed integer: its digits
    if (a.Entier < INT32_MIN || a.Entier > INT32_MAX) return false;
    v = static_cast<int32_t>(a.Entier);
    return true;
  }
  return ::Lit_Entier(Texte(k), v);
}

int32_t Appel_Fonction::Entier(int k) {
  int32_t v = 0;
  if (Lit_Entier(k, v)) return v;
  return Convertit_Entier(Texte(k));  // raises
}

void Appel_Fonction::Resultat_Reel(long double v) {
  Type_Resultat = 'N';
  if (Rejeu) {
    Brut_Resultat = v;
    Resultat_Entier_Exact = false;
    return;
  }
  Ecrit_Nombre(v, Resultat, Valeur_Resultat);
}

void Appel_Fonction::Resultat_Entier(int64_t v) {
  Type_Resultat = 'N';
  if (Rejeu) {
    Entier_Resultat = v;
    Resultat_Entier_Exact = true;
    return;
  }
  Ecrit_Entier(v, Resultat, Valeur_Resultat);
}

void Appel_Fonction::Resultat_Texte(const std::string& t) {
  Type_Resultat = 'T';
  Resultat = t;
  Valeur_Resultat = Valeur_Jeton{};
}

void Appel_Fonction::Resultat_Texte(std::string&& t) {
  Type_Resultat = 'T';
  Resultat = std::move(t);
  Valeur_Resultat = Valeur_Jeton{};
}

// ---------------------------------------------------------------- loops
// The letter counts of one loop, dropped when it ends (also by an exception).
struct Comptes_De_Boucle {
  Comptes_De_Boucle() { Compte_Types_Express(); }
  ~Comptes_De_Boucle() { Arrete_Comptes_Types(); }
};

void Boucle_Reduction_Numerique() {
  Debut_Boucle();
  Comptes_De_Boucle comptes;
  // Every pattern has two letters or more: a lone token ends the loop as the
  // pass that would find nothing to reduce does.
  while (Reduction_Effectuee == 1 && Erreur_Evaluation == 0 && Types_Express.size() > 1) {
    Reduction_Effectuee = 0;
    Passe_Numerique();
  }
  if (Erreur_Evaluation == 0 && Types_Express.size() <= 1) Reduction_Effectuee = 0;
}

void Boucle_Reduction_Chaine() { Boucle_Reduction_Numerique(); }

void Boucle_Reduction_Logique() {
  Boucle_Reduction_Numerique();
  Erreur_Evaluation = 0;  // a fault of the numeric loop is dropped; its detail stays
  Reduction_Effectuee = 1;
  Comptes_De_Boucle comptes;
  while (Reduction_Effectuee == 1 && Erreur_Evaluation == 0 && Types_Express.size() > 1) {
    Reduction_Effectuee = 0;
    Reduit_Comparaison_Nombres();
    Reduit_Comparaison_Textes();
    Reduit_AND_OR(true);
    Reduit_AND_OR(false);
    Reduit_NOT();
    Reduit_Parentheses_Logiques();
  }
  if (Erreur_Evaluation == 0 && Types_Express.size() <= 1) Reduction_Effectuee = 0;
}

