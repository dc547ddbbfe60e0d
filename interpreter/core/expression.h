#pragma once
// The expression evaluator: lexer, token list and reducers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/core/liste_jetons.h"

// The token list of the expression being evaluated and its type string
// (one letter per token: N T F W V C L ( ) , + - * /).
extern Liste_Jetons<std::string> SL_Express;
extern std::string Types_Express;
extern uint8_t Reduction_Effectuee;

// While a reduction loop runs: how many tokens have each type letter, kept in
// step by the loop's edits of the list (Reduit_A_Un, the removal of
// parentheses), so that a pattern holding a letter no token has is known
// absent without a scan.
struct Comptes_Types {
  bool Actifs = false;
  uint32_t N[256] = {};
  bool Absente(char c) const { return Actifs && N[static_cast<unsigned char>(c)] == 0; }
  void Retire(char c) { --N[static_cast<unsigned char>(c)]; }
  void Ajoute(char c) { ++N[static_cast<unsigned char>(c)]; }
};
extern Comptes_Types Comptes_Express;
// Counts the letters of Types_Express and keeps the counts until Arrete.
void Compte_Types_Express();
inline void Arrete_Comptes_Types() { Comptes_Express.Actifs = false; }

// Entry points; the caller tests Erreur_Evaluation right after each call.
// Conversions documented to raise throw Erreur_Externe. The text may be a
// view of any text (a part of a statement needs no copy), also of a token
// of the list.
double Evalue_Expression_Numerique(std::string_view texte);
double Evalue_Expression_Numerique(const std::string& texte);
double Evalue_Expression_Numerique(const char* texte);
void Evalue_Expression_Chaine(const std::string& texte, std::string& resultat);
std::string Evalue_Expression_Chaine(std::string_view texte);
std::string Evalue_Expression_Chaine(const std::string& texte);
std::string Evalue_Expression_Chaine(const char* texte);
bool Evalue_Expression_Logique(std::string_view texte);
bool Evalue_Expression_Logique(const std::string& texte);
bool Evalue_Expression_Logique(const char* texte);

// A text that one place evaluates again and again (an argument of one
// statement): it keeps the lexed form found the last time, so that the next
// evaluation of the same text needs no lookup. The results are those of the
// entry points above on Texte().
struct Expression_Lexee;
class Expression_Preparee {
 public:
  Expression_Preparee() = default;
  explicit Expression_Preparee(std::string_view texte) : Texte_(texte) {}
  const std::string& Texte() const { return Texte_; }
  // A new text (nothing happens when it is the same).
  void Change(std::string_view texte);

  // Kept by the evaluator: the lexed form of the trimmed text and of the
  // text as written, each valid while the lexer's cache keeps it.
  Expression_Lexee* Entrees[2] = {nullptr, nullptr};
  uint64_t Epoques[2] = {0, 0};

 private:
  std::string Texte_;
};
double Evalue_Expression_Numerique(Expression_Preparee& texte);
std::string Evalue_Expression_Chaine(Expression_Preparee& texte);
// A string expression assigned to the string scalar at `index`: its result
// replaces the variable's text, which a concatenation starting from the
// variable itself extends in place (S$ = S$ + X costs X, not S$). False,
// with nothing done, when index is not a string scalar; else the variable
// is unchanged after a fault (Erreur_Evaluation set).
bool Affecte_Expression_Chaine(Expression_Preparee& texte, int32_t index);
bool Evalue_Expression_Logique(Expression_Preparee& texte);
// The same for a caller that needs only the result: the token list is left
// empty (nothing reads it after such a caller). Results, faults, details and
// exceptions are those of the entry points above.
double Evalue_Valeur_Numerique(Expression_Preparee& texte);
// After a real variable was given the result of Evalue_Valeur_Numerique:
// keeps that result's read-back beside the variable, so that reading it next
// needs no rounding.
void Note_Relu_Variable(int32_t index);
bool Evalue_Valeur_Logique(Expression_Preparee& texte);

// Target of READ, INPUT, the file-reading statements and FREE.
bool Analyse_Cible_Affectation(const std::string& texte, std::string& nom, int32_t& type,
                               std::string& message, int32_t& index2, int32_t& index1,
                               int32_t& index_table);

// PRINT: after a numeric evaluation turns the first ',' of token 0 into '.'
// when Separateur_Est_Point is 0.
void Normalise_Separateur_Resultat();

// Empties the token list and the type string (run reset).
void Vide_Expression();

// ---------------------------------------------------------------- token values
// The number a token's text reads as (the platform's float conversion with the
// current separator), kept beside the token so that it is read only once.
// Every change of a token goes through Remplace_Jetons (or the writers below),
// which keep SL_Express, Types_Express and Valeurs_Express in step.
struct Valeur_Jeton {
  long double Valeur = 0;
  uint8_t Etat = 0;  // 0 not read yet, 1 a number, 2 not a number text
};
extern Liste_Jetons<Valeur_Jeton> Valeurs_Express;

// Token i read as a real; raises Erreur_Externe (as the float conversion) when
// its text is not a number.
long double Nombre_Jeton(size_t i);
// The same without raising: false when the text is not a number.
bool Lit_Nombre_Jeton(size_t i, long double& valeur);

// Writes v with the number format (15 significant digits) into texte and the
// value that reading texte back gives into valeur.
void Ecrit_Nombre(long double v, std::string& texte, Valeur_Jeton& valeur);

// Replaces the nombre tokens from position i (0-based) by one token.
void Remplace_Jetons(size_t i, size_t nombre, const std::string& texte, char type);
// The same with a number result written with the number format.
void Remplace_Jetons_Nombre(size_t i, size_t nombre, long double v);
// The same with an integer result written as an integer text.
void Remplace_Jetons_Entier(size_t i, size_t nombre, int64_t v);

// ---------------------------------------------------------------- lexer and passes
// Builds the list from text: the lexer, then Remplace_ADR, Remplace_Variables,
// Retire_Guillemets and the separator rule on every number token. A bad
// character sets Erreur_Evaluation with "Sequence error, bad character".
void Prepare_Expression(const std::string& texte);
// The lexer alone; false on a bad character.
bool Decoupe_Expression(const std::string& texte);
void Remplace_ADR();
void Remplace_Variables();
void Retire_Guillemets();
void Normalise_Nombres();
void Normalise_Separateur_Nombre(const std::string& entree, std::string& sortie);

// The reduction loops.
void Boucle_Reduction_Numerique();
void Boucle_Reduction_Chaine();
void Boucle_Reduction_Logique();

// ---------------------------------------------------------------- function registry
// The argument shapes of the built-in function reducers, in the order in which
// a pass calls them (F(T,N) runs twice).
enum class Motif_Fonction : uint8_t {
  F_N, F_NN, F_NNN, F_T, F_TT, F_TN, F_TTT, F_TTN, F_TNN, F_TNNN, F_TNNNN, F_TNNNNN, F_TNNNNNN,
  W_T_Nombre,  // W(T) with a numeric result
  W_N,
  W_T,  // W(T) with a text result
  W_TN, W_TTN, W_TTT, W_NT, W_NN, W_NNN, W_TNN,
  Nombre_Motifs
};

// One call being reduced. An implementation reads its arguments (1-based,
// in the order written), sets the result, or a fault through Echec_Fonction
// (functions.h), and returns true when the call is to be replaced by the
// result. It never touches SL_Express itself: the same implementation serves
// the reducers of the passes and the replay of a reduction plan, where the
// arguments are values and the list is not built.
struct Fonction_Enregistree;
class Appel_Fonction {
 public:
  std::string_view Nom;  // upper case
  int Nombre_Arguments = 0;

  // The text of argument k: a text as it is, a number as its token reads.
  const std::string& Texte(int k);
  // Argument class x: the real number of argument k; raises Erreur_Externe (the
  // float conversion's fault) when its text is not a number ("INF", "NAN").
  long double Reel(int k);
  // The same without raising: false when the text is not a number.
  bool Lit_Reel(int k, long double& v);
  // Argument class n: Reel(k) rounded half to even (raises as Reel).
  int64_t Arrondi_Reel(int k);
  // Argument class i: the text read by the strict integer conversion (digits
  // with an optional sign, 32 bits); raises Erreur_Externe on any other text
  // (a fraction, an exponent).
  int32_t Entier(int k);
  // The same without raising: false when the text is no integer text.
  bool Lit_Entier(int k, int32_t& v);

  void Resultat_Reel(long double v);   // written with the number format
  void Resultat_Entier(int64_t v);     // written as an integer text
  void Resultat_Texte(const std::string& t);
  void Resultat_Texte(std::string&& t);

  // ---- for the evaluator ----
  struct Argument {
    const std::string* Texte = nullptr;  // null: written from the value on demand
    long double Valeur = 0;              // a number: the value its text reads as
    uint8_t Etat = 0;                    // 0 not read yet, 1 a number, 2 not a number
    size_t Jeton = 0;                    // in the list: its token
    bool Est_Entier = false;             // replay: the value is the integer Entier
    int64_t Entier = 0;
    long double Brut = 0;                // replay: the value as computed
    std::string Tampon;
  };
  Argument Arguments[7];
  bool Rejeu = false;  // arguments come from a plan's registers
  std::string Resultat;
  char Type_Resultat = 'N';
  Valeur_Jeton Valeur_Resultat;
  long double Brut_Resultat = 0;  // replay: a number result as computed
  bool Resultat_Entier_Exact = false;
  int64_t Entier_Resultat = 0;
};
using Fonction_Expression = bool (*)(Appel_Fonction& appel);

// Whether a plan may replay a function: Oui when its result depends only on
// its arguments, the angle unit and the state of the objects, files and tables
// it reads, and calling it once more changes nothing (a replay that gives up
// runs the full algorithm, which calls it again). Non for every function with
// an effect: dialogs, reads that clear a flag or move a file position, DLL
// calls, collision checks. Aleatoire: as Oui for a result that differs from
// call to call by design (RND); its plan is kept without the check that a
// replay gives the recorded token.
enum class Rejeu_Fonction : uint8_t { Oui, Aleatoire, Non };

// Registers (or replaces) the implementation of a function name (upper case)
// for one argument shape; f null removes it.
void Enregistre_Fonction(Motif_Fonction motif, const std::string& nom, Fonction_Expression f,
                         Rejeu_Fonction rejeu = Rejeu_Fonction::Oui);
// The implementation registered for name under motif, or null.
Fonction_Expression Cherche_Fonction(Motif_Fonction motif, const std::string& nom);
// True when a built-in function (upper case) has an implementation for at
// least one of its argument shapes.
bool Fonction_Disponible(const std::string& nom);
// The names of the built-in functions: the F list, then the W list.
const std::vector<std::string_view>& Noms_Fonctions_Integrees();

// The library-function reducer of the passes; called only while
// Nombre_Fonctions_Librairie > 0. Null until the library calls are installed.
extern void (*Reducteur_Fonction_Librairie)();
