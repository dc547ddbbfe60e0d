#pragma once
// Inside the evaluator: the lexed form of an expression text, kept in a cache,
// and the reduction plans recorded for it.
//
// The reductions that the passes apply depend only on the type letters of the
// prepared list (and on fixed texts: operators, comparison and logical words,
// array names), never on the values, as long as no reducer faults. The type
// letters after the variable pass follow from the lexed list and from the
// type of each variable that a V token names. So the first evaluation of a
// text under one such signature runs the full algorithm and records what each
// reducer did; later evaluations replay that record on the values alone and
// write only the final token. A replay that meets anything the record did not
// see (an operand that would not read back, an index that does not convert or
// is out of bounds) gives up before any effect, and the full algorithm runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/core/expression.h"
#include "interpreter/core/nombre_15.h"

// The passes a plan covers: the numeric loop (also the string loop, the same
// passes), or the numeric loop followed by the logical loop.
enum class Mode_Plan : uint8_t { Numerique = 0, Logique = 1 };

struct Plan_Reduction;  // expression_plan.cpp
struct Efface_Plan {
  void operator()(Plan_Reduction* p) const;
};
using Plan_Possede = std::unique_ptr<Plan_Reduction, Efface_Plan>;

// What the variable pass makes of the V tokens of one lexed text at one time:
// the table index and type of each named variable.
constexpr size_t kMax_Noms_Plan = 16;
struct Resolution_Noms {
  uint64_t Generation = ~uint64_t{0};  // Generation_Variables when it was made
  uint64_t Contexte = 0;                // Contexte_Variables() when it was made
  bool Planifiable = false;             // no V token reads a system variable
  uint64_t Signature = 0;               // 4 bits per V token: its variable type, 0 unknown
  int32_t Index[kMax_Noms_Plan] = {};
};

struct Expression_Lexee {
  bool Correcte = false;
  bool Brute = false;  // an ADR call: the tokens as lexed, every pass runs
  std::vector<std::string> Jetons;
  std::string Types;
  std::vector<Valeur_Jeton> Valeurs;

  // For plans: set when the lexed list has no ADR call and few enough tokens
  // and names.
  bool Planifiable = false;
  std::vector<uint16_t> Positions_Noms;  // the positions of the V tokens
  std::vector<uint8_t> Nom_Systeme;      // per V token: 1 system string name, 2 system real name, 0
  std::vector<int16_t> Rang_Nom;         // per token: its rank among the V tokens, or -1
  Resolution_Noms Resolution;
  std::vector<Plan_Possede> Plans;
};

// The lexed form of texte (from the cache); the separator settings and the
// declared library functions are part of the key.
Expression_Lexee& Lexe_Expression(std::string_view texte);
// Empties the lexer's cache when the separator settings, the declared
// library functions or the function registry changed since the last lookup
// (Lexe_Expression does it too).
struct Signature_Lexeur {
  char Separateur = '.';
  uint8_t Est_Point = 1;
  int32_t Nombre_Fonctions = 0;
  size_t Empreinte_Fonctions = 0;
  uint64_t Generation = 0;  // of the built-in function registry
  bool operator==(const Signature_Lexeur&) const = default;
};
extern Signature_Lexeur Signature_Lexeur_Vue;
void Verifie_Cache_Lexeur_Lent();
extern char Separateur_Decimal;
extern uint8_t Separateur_Est_Point;
extern int32_t Nombre_Fonctions_Librairie;
// Changes whenever a function is registered: the lexer's cache and the plans
// recorded with the former code are dropped.
extern uint64_t Generation_Fonctions;
inline void Verifie_Cache_Lexeur() {
  // Without library functions the signature is its fields as they are.
  const Signature_Lexeur& s = Signature_Lexeur_Vue;
  if (Nombre_Fonctions_Librairie == 0 && s.Nombre_Fonctions == 0 && Separateur_Decimal == s.Separateur &&
      Separateur_Est_Point == s.Est_Point && Generation_Fonctions == s.Generation) [[likely]]
    return;
  Verifie_Cache_Lexeur_Lent();
}
// Prepare_Expression from a lexed form.
void Prepare_Depuis(const Expression_Lexee& e);
// Bumped whenever the lexer cache is emptied (its entries are then gone).
extern uint64_t Epoque_Cache_Lexeur;

// ---------------------------------------------------------------- plans
// Evaluates by a plan when one fits: true when the list now holds what the
// full algorithm would leave (the final token, Erreur_Evaluation 0). When it
// returns false the caller runs the full algorithm from e; a recording may
// then be under way, which Fin_Enregistrement keeps after a normal end.
bool Evalue_Par_Plan(Expression_Lexee& e, Mode_Plan mode);
// The same in the string passes for an expression about to replace the
// string scalar at `index`: the replay may take that variable's text as the
// start of a concatenation instead of copying it (it then holds another
// text, which the assignment replaces).
bool Evalue_Chaine_Par_Plan_Dans(Expression_Lexee& e, int32_t index);
// The same for a caller that needs only the value: 2 when the plan gave it
// (nombre for the numeric passes, logique for the logical ones) and the list
// was emptied; 1 when the list holds the final token as by Evalue_Par_Plan;
// 0 as false there.
int Valeur_Par_Plan(Expression_Lexee& e, Mode_Plan mode, double& nombre, bool& logique);
// Set by Valeur_Par_Plan when it gave a non-integral number: the value that
// number's 15-digit text reads back as (its double reads back as the same).
extern bool Resultat_Relu_Valide;
extern long double Resultat_Relu;
// After the full algorithm on the entry of the last Evalue_Par_Plan: keeps
// the recorded plan when the evaluation ended with one token and no fault.
// Any other end (also an exception) drops the recording through
// Abandon_Enregistrement.
void Fin_Enregistrement();
void Abandon_Enregistrement();

// Drops the recording at once (a guard of the entry points).
struct Garde_Enregistrement {
  ~Garde_Enregistrement() { Abandon_Enregistrement(); }
};

// Hooks of the reducers while a recording is under way (Plan_Enregistre is
// then not null). Positions are those of the list before the reduction.
class Enregistreur_Plan;
extern Enregistreur_Plan* Plan_Enregistre;
enum class Etape_Plan : uint8_t {
  Division, Multiplication, Addition, Soustraction,  // N op N at p
  Concatenation,                                     // T+T at p
  Element_1D, Element_2D,                            // V(N), V(N,N) at p
  Parentheses,                                       // ( X ) at p: X stays
  Comparaison_Nombres, Comparaison_Textes,           // N C N, T C T at p
  Et, Ou,                                            // L V L at p
  Non,                                               // V(L) at p
};
void Note_Etape(Etape_Plan etape, size_t p);
// A built-in function call at p (its name token) with nombre arguments was
// reduced to a result of the type letter given.
struct Fonction_Enregistree {
  std::string Nom;  // upper case
  Fonction_Expression Code = nullptr;
  Rejeu_Fonction Rejeu = Rejeu_Fonction::Oui;
};
void Note_Fonction(size_t p, int nombre, const Fonction_Enregistree* f, char type_resultat);
// ADR, the one function the evaluator itself implements.
void Enregistre_Fonctions_Base();
// A reducer that plans cannot follow acted (a function call).
void Note_Hors_Plan();


// Writes an integer as a number token (its digits; the value itself).
void Ecrit_Entier(int64_t n, std::string& texte, Valeur_Jeton& valeur);

// Counters for tests: plans kept, replays done, replays that gave up, and
// recordings refused because their replay did not give the same token.
struct Statistiques_Plans {
  uint64_t Plans = 0, Rejoues = 0, Abandons = 0, Refus = 0;
};
extern Statistiques_Plans Stats_Plans;
// Switches plans off (true) or on; for tests that compare both ways.
extern bool Plans_Desactives;
