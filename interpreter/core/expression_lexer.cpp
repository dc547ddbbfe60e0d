// The expression lexer, the token list and the passes that prepare it:
// ADR addresses, variable values, string quotes and the decimal separator.
//
// Lexing depends only on the text (and on the separator settings and the
// declared library function names, which the cache checks), so the lexed list
// of each text is kept in a bounded cache. Literal tokens are kept with their
// quotes removed, their separator normalised and their number value read,
// except for texts with an ADR call, whose first ADR pass must see the
// literals as written.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <memory>

#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/nombre_15.h"
#include "interpreter/core/table_hachage.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"

// Turns expression text into parallel lists that share one index: text in SL_Express, type letter
// in Types_Express and number value in Valeurs_Express. Lexe_Expression lexes a text once and
// caches the result; Prepare_Depuis copies that entry into these globals and replaces simple
// variables by their values. Reductions then shrink the lists through the Remplace_Jetons
// functions, which write the result at the first token and drop the others. Code that changes a
// token's text must also set or reset its value, or a later read returns the old number.
Liste_Jetons<std::string> SL_Express;
std::string Types_Express;
Liste_Jetons<Valeur_Jeton> Valeurs_Express;
Comptes_Types Comptes_Express;

// Recounts from zero and switches the tallies on; from then on Reduit_A_Un keeps them in step. The
// variable and ADR passes change type letters without touching the tallies, so a count taken
// before them goes stale.
void Compte_Types_Express() {
  Comptes_Types& c = Comptes_Express;
  std::fill(std::begin(c.N), std::end(c.N), 0u);
  for (char t : Types_Express) c.Ajoute(t);
  c.Actifs = true;
}
uint8_t Reduction_Effectuee = 0;

// Set by Prepare_Expression when the passes that the reduction loops repeat
// before their first pass would change nothing; cleared by the loops.
bool Expression_Sans_ADR = false;
bool Variables_Remplacees = false;

namespace {

using nombre_15::Decimales_Fixes;
using nombre_15::kPuissances10;
using nombre_15::Valeur_Decimale;

// The two digits of r stand at offsets 2r and 2r + 1, so 37 is found at 74 and 75.
constexpr char kPaires[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Fills the buffer from its end, two digits per division: 1234 gives 34, then the remaining 12. A
// sign and the 19 digits of the largest magnitude fit in the 24 characters.
void Texte_Entier(int64_t v, std::string& texte) {
  char tampon[24];
  char* fin = tampon + sizeof tampon;
  char* p = fin;
  // Negating in unsigned arithmetic keeps the lowest int64_t value defined; its magnitude, 2^63,
  // does not fit in the signed type.
  uint64_t n = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  while (n >= 100) {
    const uint64_t r = n % 100;
    n /= 100;
    *--p = kPaires[2 * r + 1];
    *--p = kPaires[2 * r];
  }
  // What remains is below 100. A single digit is written alone to avoid a leading zero, and this
  // branch also writes "0" for zero.
  if (n >= 10) {
    *--p = kPaires[2 * n + 1];
    *--p = kPaires[2 * n];
  } else {
    *--p = static_cast<char>('0' + n);
  }
  if (v < 0) *--p = '-';
  texte.clear();
  texte.append(p, static_cast<size_t>(fin - p));
}

// ---------------------------------------------------------------- small helpers
bool Egal_Majuscules(std::string_view texte, std::string_view majuscules) {
  if (texte.size() != majuscules.size()) return false;
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    // Only the first argument is folded, and only for ASCII letters, so the second must already be
    // in capitals.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != majuscules[i]) return false;
  }
  return true;
}

[[gnu::noinline]] void Aligne_Valeurs_Lent() { Valeurs_Express.resize(SL_Express.size()); }

// Only the length is repaired, and no value moves. Code that removes tokens from the middle must
// therefore erase the same positions in both lists, as Reduit_A_Un does.
inline void Aligne_Valeurs() {
  if (Valeurs_Express.size() != SL_Express.size()) [[unlikely]]
    Aligne_Valeurs_Lent();
}

// Applies the separator rule in place; true when the text changed.
bool Normalise_En_Place(std::string& t) {
  const char de = Separateur_Est_Point == 1 ? ',' : '.';
  const char vers = Separateur_Est_Point == 1 ? '.' : ',';
  // Only the first occurrence is changed: with Separateur_Est_Point at 1, "1,5" becomes "1.5" and
  // "1,2,3" becomes "1.2,3".
  size_t p = t.find(de);
  if (p == std::string::npos) return false;
  t[p] = vers;
  return true;
}

// Removes the surrounding quotes of a T token; true when it did.
bool Retire_Guillemets_Jeton(std::string& t) {
  // The length test keeps a lone quote from counting as both the opening and the closing one. The
  // two-character text "" becomes empty.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
    t.erase(t.size() - 1);
    t.erase(0, 1);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- number texts
// The fixed notation of the number format; false when the number needs the
// scientific notation.
bool Ecrit_Fixe(long double v, std::string& texte, Valeur_Jeton& valeur) {
  uint64_t q = 0;
  int k = 0, exposant = 0;
  // On refusal neither texte nor valeur has been touched, so the caller can go on to the general
  // format.
  if (!Decimales_Fixes(v, q, k, exposant)) return false;

  // The 15 digits, two at a time.
  char chiffres[16];
  uint64_t n = q;
  // Seven rounds fill places 14 down to 1 and leave the leading digit in n. With q =
  // 123456789012345 the first round puts 45 in places 13 and 14, and the last leaves n = 1.
  for (int i = 13; i >= 1; i -= 2) {
    const uint64_t r = n % 100;
    n /= 100;
    chiffres[i] = kPaires[2 * r];
    chiffres[i + 1] = kPaires[2 * r + 1];
  }
  chiffres[0] = static_cast<char>('0' + n);
  size_t nombre = 15;
  while (nombre > 1 && chiffres[nombre - 1] == '0') --nombre;

  // The only caller passes magnitudes from 1e-5 up to 1e15, so the longest text is a sign, "0",
  // the separator, four zeros and 15 digits: 22 characters.
  char tampon[40];
  char* t = tampon;
  if (v < 0) *t++ = '-';
  if (exposant < 0) {
    *t++ = '0';
    *t++ = Separateur_Decimal;
    // An exponent of -3 with the digits 25 needs two zeros after the separator: 0.0025.
    for (int z = 0; z < -exposant - 1; ++z) *t++ = '0';
    std::memcpy(t, chiffres, nombre);
    t += nombre;
  } else {
    // The exponent is that of the leading digit, so exponent 2 means three integer digits: 12345
    // is written 123.45. With fewer digits than that, zeros fill the integer part and no separator
    // is written: digit 5 with exponent 3 gives 5000.
    const size_t entiers = static_cast<size_t>(exposant) + 1;
    if (nombre <= entiers) {
      std::memcpy(t, chiffres, nombre);
      t += nombre;
      for (size_t z = nombre; z < entiers; ++z) *t++ = '0';
    } else {
      std::memcpy(t, chiffres, entiers);
      t += entiers;
      *t++ = Separateur_Decimal;
      std::memcpy(t, chiffres + entiers, nombre - entiers);
      t += nombre - entiers;
    }
  }
  texte.assign(tampon, t);
  // The value comes from the decimal digits just written, so a later step computes with what the
  // text says and not with extra precision that the text has lost.
  valeur.Valeur = Valeur_Decimale(v, q, k);
  valeur.Etat = 1;
  return true;
}

// ---------------------------------------------------------------- lexer
enum class Etat_Lexeur { Aucun, Nombre, Nom, Comparaison, Chaine };

bool Caractere_Nom(char c) {
  return c == '$' || c == '%' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool Caractere_Nombre(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool Caractere_Comparaison(char c) { return c == '<' || c == '=' || c == '>'; }
bool Operateur(char c) { return c == '*' || c == '+' || c == '-' || c == '/'; }
bool Avant_Signe(char c) {
  return c == '(' || c == '*' || c == '+' || c == '-' || c == '/' || c == '<' || c == '=' ||
         c == '>';
}

// A state machine over single characters: courant collects the open token and etat says which kind
// it is. Quotes stay in string tokens and separators stay as typed. On an unknown character it
// returns false with the tokens closed so far still in the lists, so a caller that wants them
// empty must clear them.
bool Decoupe(std::string_view texte, std::vector<std::string>& jetons, std::string& types) {
  jetons.clear();
  types.clear();
  std::string courant;
  Etat_Lexeur etat = Etat_Lexeur::Aucun;
  char precedent = 0;  // the previous non-blank character (0: none yet)

  auto ajoute = [&](std::string t, char type) {
    jetons.push_back(std::move(t));
    types.push_back(type);
  };
  auto ferme = [&]() {
    if (!courant.empty()) {
      char type = 'N';
      switch (etat) {
        case Etat_Lexeur::Nom:
          // A name is classified when it ends, numeric functions first, then string functions, and
          // otherwise as a variable. The result depends on the declared functions, which is why
          // the cache signature covers them.
          type = Est_Fonction_Numerique(courant) ? 'F' : Est_Fonction_Chaine(courant) ? 'W' : 'V';
          break;
        case Etat_Lexeur::Comparaison: type = 'C'; break;
        case Etat_Lexeur::Chaine: type = 'T'; break;
        default: type = 'N'; break;
      }
      ajoute(std::move(courant), type);
      // A moved-from string has an unspecified content, so it is cleared before the next token
      // starts.
      courant.clear();
    }
    etat = Etat_Lexeur::Aucun;
  };
  auto commence = [&](char c, Etat_Lexeur e) {
    ferme();
    courant.push_back(c);
    etat = e;
  };

  for (char c : texte) {
    // Inside quotes every character is kept, blanks and operators included, until the next quote.
    // This test must come first, or a blank would split the string.
    if (etat == Etat_Lexeur::Chaine) {
      courant.push_back(c);
      if (c == '"') ferme();
      if (c != ' ') precedent = c;
      continue;
    }
    // A blank ends the open token but leaves precedent alone, so "< =" gives two comparison
    // tokens.
    if (c == ' ') {
      ferme();
      continue;
    }
    // A minus starts a number at the beginning of the text or after an opening parenthesis, an
    // operator or a comparison. In "5--3" the first is an operator because a number is open, and
    // the second begins "-3". In "A -3" precedent is still A despite the blank, so the minus is a
    // subtraction.
    if (c == '-' && (etat == Etat_Lexeur::Aucun || etat == Etat_Lexeur::Comparaison) &&
        (precedent == 0 || Avant_Signe(precedent))) {
      commence(c, Etat_Lexeur::Nombre);
    } else if (Operateur(c) || c == '(' || c == ')' || c == ',') {
      ferme();
      ajoute(std::string(1, c), c);
    } else if (Caractere_Nom(c)) {
      if (etat == Etat_Lexeur::Nom)
        courant.push_back(c);
      else
        commence(c, Etat_Lexeur::Nom);
    } else if (Caractere_Nombre(c)) {
      // Digits and points extend an open name, so "A1" is one token, while "2A" gives the number 2
      // followed by the name A.
      if (etat == Etat_Lexeur::Nom || etat == Etat_Lexeur::Nombre)
        courant.push_back(c);
      else
        commence(c, Etat_Lexeur::Nombre);
    } else if (Caractere_Comparaison(c)) {
      if (etat == Etat_Lexeur::Comparaison)
        courant.push_back(c);
      else
        commence(c, Etat_Lexeur::Comparaison);
    } else if (c == '"') {
      commence(c, Etat_Lexeur::Chaine);
    } else {
      return false;
    }
    precedent = c;
  }
  // Closes the last token. A string with no closing quote is also emitted here, as a T token that
  // has only its opening quote.
  ferme();
  return true;
}

// ---------------------------------------------------------------- the cache
constexpr size_t kTaille_Cache = 4096;
// Lists longer than this are never planned (a plan numbers the tokens in 16 bits).
constexpr size_t kMax_Jetons_Plan = 200;

// The entries live apart from the table so that a reference to one stays
// good while others are added.
using Cache_Lexeur = Table_Textes<std::unique_ptr<Expression_Lexee>>;

Cache_Lexeur& Cache() {
  static Cache_Lexeur cache;
  return cache;
}

// Gathers what lexing depends on besides the text itself; two equal signatures mean that cached
// entries can still be used.
Signature_Lexeur Signature_Courante() {
  Signature_Lexeur s;
  s.Separateur = Separateur_Decimal;
  s.Est_Point = Separateur_Est_Point;
  s.Nombre_Fonctions = Nombre_Fonctions_Librairie;
  s.Generation = Generation_Fonctions;
  if (Nombre_Fonctions_Librairie > 0) {
    size_t h = 0;
    // Function names are read from index 1, hence the count plus one, limited to the table's real
    // size. Multiplying before each XOR makes the hash depend on the order of the names.
    const size_t n = std::min<size_t>(static_cast<size_t>(Nombre_Fonctions_Librairie) + 1,
                                      Table_Fonctions_Librairie.size());
    for (size_t i = 1; i < n; ++i)
      h = h * 1000003u ^ std::hash<std::string>{}(Table_Fonctions_Librairie[i].Nom);
    s.Empreinte_Fonctions = h;
  }
  return s;
}

// What plans need of a new entry: the V tokens and whether each names a
// system variable (whose value the variable pass computes). Calls of built-in
// functions are planned as their reducers record them (a library function or
// a function with an effect makes the recording give up).
void Prepare_Plans(Expression_Lexee& e) {
  // Cleared first so that each early return below leaves the entry without plans; it becomes true
  // only after every V token has been ranked.
  e.Planifiable = false;
  if (!e.Correcte || e.Brute || e.Jetons.size() > kMax_Jetons_Plan) return;
  e.Rang_Nom.assign(e.Jetons.size(), -1);
  std::string majuscules;
  for (size_t i = 0; i < e.Jetons.size(); ++i) {
    const char t = e.Types[i];
    if (t != 'V') continue;
    if (e.Positions_Noms.size() >= kMax_Noms_Plan) return;
    majuscules.assign(e.Jetons[i]);
    for (char& c : majuscules)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    // Rang_Nom leads from a token to its name rank and Positions_Noms leads back. In "A+B*A" the V
    // tokens at 0, 2 and 4 get ranks 0, 1 and 2, so a repeated name has one rank per occurrence.
    e.Rang_Nom[i] = static_cast<int16_t>(e.Positions_Noms.size());
    e.Positions_Noms.push_back(static_cast<uint16_t>(i));
    e.Nom_Systeme.push_back(Code_Systeme_Chaine(majuscules) != 0   ? 1
                            : Code_Systeme_Reel(majuscules) != 0 ? 2
                                                                 : 0);
  }
  e.Planifiable = true;
}

}  // namespace

// Goes up each time the cache is emptied. Code that keeps a pointer to an entry compares epochs to
// learn whether that entry still exists, as the plan recorder does.
uint64_t Epoque_Cache_Lexeur = 0;

Signature_Lexeur Signature_Lexeur_Vue;

void Verifie_Cache_Lexeur_Lent() {
  Signature_Lexeur& signature = Signature_Lexeur_Vue;
  const Signature_Lexeur courante = Signature_Courante();
  // Entries do not record their own signature, so any difference empties the whole cache.
  if (!(courante == signature)) {
    Cache().Vide();
    ++Epoque_Cache_Lexeur;
    signature = courante;
  }
}

// The cache owns the entry returned. The reference stays good while others are added, but ends
// when the cache is emptied, which a later call may do.
Expression_Lexee& Lexe_Expression(std::string_view texte) {
  Verifie_Cache_Lexeur();
  auto& cache = Cache();
  if (auto* trouvee = cache.Cherche(texte)) return **trouvee;
  // Emptying comes before the new entry is built and inserted, so the reference returned below is
  // never to an entry just destroyed.
  if (cache.Taille() >= kTaille_Cache) {
    cache.Vide();
    ++Epoque_Cache_Lexeur;
  }

  auto nouvelle = std::make_unique<Expression_Lexee>();
  Expression_Lexee& e = *nouvelle;
  // A text that fails is cached too, with empty lists, so meeting it again costs only a lookup.
  e.Correcte = Decoupe(texte, e.Jetons, e.Types);
  if (!e.Correcte) {
    e.Jetons.clear();
    e.Types.clear();
  }
  e.Valeurs.assign(e.Jetons.size(), Valeur_Jeton{});
  for (size_t i = 0; i + 1 < e.Types.size(); ++i)
    if (e.Types[i] == 'F' && e.Types[i + 1] == '(' && Egal_Majuscules(e.Jetons[i], "ADR"))
      e.Brute = true;
  if (!e.Brute) {
    for (size_t i = 0; i < e.Jetons.size(); ++i) {
      if (e.Types[i] == 'T') {
        Retire_Guillemets_Jeton(e.Jetons[i]);
      } else if (e.Types[i] == 'N') {
        Normalise_En_Place(e.Jetons[i]);
        long double v = 0;
        const bool ok = Lit_Nombre(e.Jetons[i], v);
        e.Valeurs[i].Valeur = ok ? v : 0;
        e.Valeurs[i].Etat = ok ? 1 : 2;
      }
    }
  }
  // Must come last: it reads Correcte, Brute and the finished token list.
  Prepare_Plans(e);
  return **cache.Insere(texte, std::move(nouvelle)).first;
}

namespace {

// The variable pass; with finalise the quote and separator rules are applied
// at once to the tokens it writes (the literal tokens had them already).
void Remplace_Variables_Passe(bool finalise) {
  Aligne_Valeurs();
  std::string majuscules;
  for (size_t i = 0; i < SL_Express.size(); ++i) {
    if (Types_Express[i] != 'V') continue;
    int32_t k = 0;
    // An unknown name stays a V token with its text unchanged.
    if (!Cherche_Variable_Vue(SL_Express[i], k)) continue;
    const Tableau_Variables& e = Table_Variables[static_cast<size_t>(k)];
    std::string& t = SL_Express[i];
    Valeur_Jeton& v = Valeurs_Express[i];
    // Types 1, 2 and 3 are simple integer, string and real variables. Any other type, arrays
    // included, keeps its V token, because an element can be read only once its indices are known.
    switch (e.Code_Type) {
      case 1:
        Texte_Entier(e.Entier, t);
        v.Valeur = e.Entier;
        v.Etat = 1;
        Types_Express[i] = 'N';
        break;
      case 2: {
        // The name is copied in capitals before t is overwritten, since t is the token holding
        // that name.
        majuscules.assign(t);
        for (char& c : majuscules)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        const int32_t code = Code_Systeme_Chaine(majuscules);
        t = code != 0 ? Valeur_Systeme_Chaine(code) : e.Chaine;
        v = Valeur_Jeton{};
        Types_Express[i] = 'T';
        if (finalise) Retire_Guillemets_Jeton(t);
        break;
      }
      case 3: {
        majuscules.assign(t);
        for (char& c : majuscules)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        const int32_t code = Code_Systeme_Reel(majuscules);
        const double r = code != 0 ? Valeur_Systeme_Reelle(code) : e.Reel;
        Ecrit_Nombre(r, t, v);
        Types_Express[i] = 'N';
        // The text changes only when the separator just written differs from the one the rule
        // wants; the value is then dropped and read again from the text on demand.
        if (finalise && Normalise_En_Place(t)) v = Valeur_Jeton{};
        break;
      }
      default: break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- token values
bool Lit_Nombre_Jeton(size_t i, long double& valeur) {
  Aligne_Valeurs();
  Valeur_Jeton& j = Valeurs_Express[i];
  // Etat 0 means not read yet, 1 a valid number, 2 a text that is no number. Failures are
  // remembered as well, so each text is parsed once, and valeur is left untouched when the result
  // is false.
  if (j.Etat == 0) {
    long double v = 0;
    j.Etat = Lit_Nombre(SL_Express[i], v) ? 1 : 2;
    j.Valeur = j.Etat == 1 ? v : 0;
  }
  if (j.Etat != 1) return false;
  valeur = j.Valeur;
  return true;
}

long double Nombre_Jeton(size_t i) {
  long double v = 0;
  if (Lit_Nombre_Jeton(i, v)) return v;
  return Convertit_Nombre(SL_Express[i]);  // raises
}

// Integral values below 10^15 are written as integers; they convert to double
// exactly, and the test uses the current rounding (no change of the x87
// control word, which a conversion to an integer type would need).
inline bool Entier_Exact(long double v, long double a) { return a < 1e15L && __builtin_rintl(v) == v; }

// Tries three forms in order: 3.0 is written "3", 0.5 takes the fixed notation, and 2e15 or 1e-6
// goes to Format_Nombre. Infinities and NaN go straight to the last.
void Ecrit_Nombre(long double v, std::string& texte, Valeur_Jeton& valeur) {
  if (std::isfinite(v)) {
    const long double a = std::fabs(v);
    if (Entier_Exact(v, a)) {
      // Negative zero passes the integer test and becomes 0 here, so it is written without a sign.
      const int64_t n = static_cast<int64_t>(static_cast<double>(v));
      Texte_Entier(n, texte);
      valeur.Valeur = static_cast<long double>(n);
      valeur.Etat = 1;
      return;
    }
    if (a >= 1e-5L && a < 1e15L && Ecrit_Fixe(v, texte, valeur)) return;
  }
  texte = Format_Nombre(v);
  // The general format may round, so the value is left unread and will be taken from the text
  // itself.
  valeur = Valeur_Jeton{};
}

void Ecrit_Entier(int64_t n, std::string& texte, Valeur_Jeton& valeur) {
  Texte_Entier(n, texte);
  valeur.Valeur = static_cast<long double>(n);
  valeur.Etat = 1;
}


namespace {
// Drops the tokens i + 1 .. i + nombre - 1; token i takes the type letter.
void Reduit_A_Un(size_t i, size_t nombre, char type) {
  // Both lists must have equal length before the erasures below, which remove the same positions
  // from each.
  Aligne_Valeurs();
  if (Comptes_Express.Actifs) {
    // Runs while Types_Express still has the old letters. Reducing N + N to one number takes out
    // two N and one +, then adds one N.
    for (size_t k = i; k < i + nombre; ++k) Comptes_Express.Retire(Types_Express[k]);
    Comptes_Express.Ajoute(type);
  }
  if (nombre > 1) {
    SL_Express.erase(SL_Express.begin() + static_cast<std::ptrdiff_t>(i + 1),
                     SL_Express.begin() + static_cast<std::ptrdiff_t>(i + nombre));
    Valeurs_Express.erase(Valeurs_Express.begin() + static_cast<std::ptrdiff_t>(i + 1),
                          Valeurs_Express.begin() + static_cast<std::ptrdiff_t>(i + nombre));
  }
  Types_Express.replace(i, nombre, 1, type);
}
}  // namespace

void Remplace_Jetons_Nombre(size_t i, size_t nombre, long double v) {
  // The reduction comes first and keeps token i, so the result can then be written at the same
  // index.
  Reduit_A_Un(i, nombre, 'N');
  Ecrit_Nombre(v, SL_Express[i], Valeurs_Express[i]);
}

void Remplace_Jetons_Entier(size_t i, size_t nombre, int64_t v) {
  Reduit_A_Un(i, nombre, 'N');
  Texte_Entier(v, SL_Express[i]);
  Valeurs_Express[i].Valeur = static_cast<long double>(v);
  Valeurs_Express[i].Etat = 1;
}

void Remplace_Jetons(size_t i, size_t nombre, const std::string& texte, char type) {
  Aligne_Valeurs();
  // The text is copied before anything is erased, so texte may refer to one of the tokens about to
  // be dropped.
  SL_Express[i] = texte;
  Valeurs_Express[i] = Valeur_Jeton{};
  Reduit_A_Un(i, nombre, type);
}

// ---------------------------------------------------------------- lexer and passes
bool Decoupe_Expression(const std::string& texte) {
  Expression_Sans_ADR = false;
  Variables_Remplacees = false;
  // Lexes straight into the globals without the cache, leaving quotes, separators and variable
  // names as written; the separate passes must follow.
  const bool ok = Decoupe(texte, SL_Express.Remplace(), Types_Express);
  Valeurs_Express.assign(SL_Express.size(), Valeur_Jeton{});
  return ok;
}

void Prepare_Expression(const std::string& texte) { Prepare_Depuis(Lexe_Expression(texte)); }

void Prepare_Depuis(const Expression_Lexee& e) {
  if (!e.Correcte) {
    static const std::string anglais = "Sequence error, bad character";
    static const std::string francais = "Erreur dans la s\xE9quence, mauvais caract\xE8re";
    SL_Express.clear();
    Types_Express.clear();
    Valeurs_Express.clear();
    // A bad character is reported through the error code and message with all three lists empty;
    // nothing is thrown here.
    Erreur_Evaluation = 1;
    Message_Erreur_Evaluation = Selon_Langue(anglais, francais);
    return;
  }
  // The lists are copied because reductions consume them, while the cached entry must serve the
  // next evaluation of the same text.
  SL_Express = e.Jetons;
  Types_Express = e.Types;
  Valeurs_Express = e.Valeurs;
  if (e.Brute) {
    // ADR must come before the variable pass, which would otherwise replace the name in the
    // parentheses by its value and leave nothing to look up.
    Remplace_ADR();
    Remplace_Variables_Passe(false);
    Retire_Guillemets();
    for (size_t i = 0; i < SL_Express.size(); ++i)
      if (Types_Express[i] == 'N' && Normalise_En_Place(SL_Express[i]))
        Valeurs_Express[i] = Valeur_Jeton{};
    Expression_Sans_ADR = false;
  } else {
    Remplace_Variables_Passe(true);
    Expression_Sans_ADR = true;
  }
  Variables_Remplacees = true;
}

void Remplace_ADR() {
  Aligne_Valeurs();
  for (size_t i = 0; i + 2 < SL_Express.size(); ++i) {
    if (Types_Express[i] != 'F' || Types_Express[i + 1] != '(' || !Egal_Majuscules(SL_Express[i], "ADR"))
      continue;
    int32_t k = 0;
    if (!Cherche_Variable_Vue(SL_Express[i + 2], k)) continue;
    const int64_t adresse = Adresse_Variable(k);
    // Only the argument is replaced: ADR(X) goes from F ( V ) to F ( N ), and the call itself
    // stays in the list.
    Texte_Entier(adresse, SL_Express[i + 2]);
    Types_Express[i + 2] = 'N';
    Valeurs_Express[i + 2].Valeur = static_cast<long double>(adresse);
    Valeurs_Express[i + 2].Etat = 1;
  }
}

void Remplace_Variables() { Remplace_Variables_Passe(false); }

void Retire_Guillemets() {
  Aligne_Valeurs();
  for (size_t i = 0; i < SL_Express.size(); ++i)
    if (Types_Express[i] == 'T' && Retire_Guillemets_Jeton(SL_Express[i]))
      Valeurs_Express[i] = Valeur_Jeton{};
}

void Normalise_Nombres() {
  Aligne_Valeurs();
  for (size_t i = 0; i < SL_Express.size(); ++i)
    if (Types_Express[i] == 'N' && Normalise_En_Place(SL_Express[i]))
      Valeurs_Express[i] = Valeur_Jeton{};
}

void Normalise_Separateur_Nombre(const std::string& entree, std::string& sortie) {
  // Copying first lets both arguments be the same string.
  sortie = entree;
  Normalise_En_Place(sortie);
}

void Normalise_Separateur_Resultat() {
  if (Separateur_Est_Point != 0 || SL_Express.empty()) return;
  Aligne_Valeurs();
  size_t p = SL_Express[0].find(',');
  if (p == std::string::npos) return;
  SL_Express[0][p] = '.';
  Valeurs_Express[0] = Valeur_Jeton{};
}

// Resets the lists and the two pass flags; the type tallies and the error state stay as they are.
void Vide_Expression() {
  if (!SL_Express.empty()) SL_Express.clear();
  Types_Express.clear();
  if (!Valeurs_Express.empty()) Valeurs_Express.clear();
  Expression_Sans_ADR = false;
  Variables_Remplacees = false;
}
