#pragma once
// DNoyau: the variable store. One table of entries and six value pools.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Tableau_Variables {
  std::string Nom;
  int32_t Code_Type = 0;  // 1 int, 2 string, 3 real, 4/5/6 1D arrays, 7/8/9 2D arrays
  int32_t Entier = 0;
  std::string Chaine;
  double Reel = 0.0;
  int32_t Base_Entiers = 0, Base_Chaines = 0, Base_Reels = 0;
  int32_t Base_Col_Entiers = 0, Base_Col_Chaines = 0, Base_Col_Reels = 0;
  int32_t Taille_Entiers = 0, Taille_Chaines = 0, Taille_Reels = 0;
  int32_t Colonnes_Entiers = 0, Colonnes_Chaines = 0, Colonnes_Reels = 0;
  // Handle of the variable for ADR (0 until ADR first names it); unique
  // among the variables that exist.
  int64_t Numero_Serie = 0;
  // For a two-dimensional array: the position of its cell (0, 0) in the cell
  // store of its pool (the cells of its block follow row by row).
  int64_t Position_2D = 0;
  // The evaluator's memo of a real value's read-back (the value its 15-digit
  // text reads as), for the value Reel held when it was taken: whoever writes
  // Reel need not know of it.
  mutable double Relu_De = std::numeric_limits<double>::quiet_NaN();
  mutable long double Relu = 0;
};

extern std::vector<Tableau_Variables> Table_Variables;
extern int32_t Prochaine_Variable;

// The value pools. A one-dimensional pool holds element i of an array at
// Base + i. A two-dimensional pool is a matrix whose arrays are disjoint blocks
// on its diagonal (rows from Base, columns from Base_Col); only the blocks are
// stored, each array's cells row by row from its Position_2D, so the matrix
// costs no more memory than its arrays. A cell outside every block (reached
// only through an element read or write on a variable that is not a
// two-dimensional array of that element type) lives in Hors_Blocs.
template <class T>
struct Pool_2D {
  std::vector<T> Cellules;
  std::map<std::pair<int64_t, int64_t>, T> Hors_Blocs;
};
extern std::vector<int32_t> Valeurs_Entieres_1D;
extern std::vector<double> Valeurs_Reelles_1D;
extern std::vector<std::string> Valeurs_Chaines_1D;
extern Pool_2D<int32_t> Valeurs_Entieres_2D;
extern Pool_2D<double> Valeurs_Reelles_2D;
extern Pool_2D<std::string> Valeurs_Chaines_2D;

// Lookup (inside a SUB the local name SUB!NAME first).
bool Cherche_Variable(const std::string& nom, int32_t& index);
bool Cherche_Variable_Locale(const std::string& nom, int32_t& index);
// The entry of exactly that name (no local first, no change of case).
bool Cherche_Variable_Exacte(std::string_view nom, int32_t& index);
bool Variable_Existe(const std::string& nom);
int32_t Type_Variable(const std::string& nom);
bool Est_Parametre_Sub(const std::string& nom, int32_t sub);
// Cherche_Variable on a view of the name (no copy when the name is already in
// upper case).
bool Cherche_Variable_Vue(std::string_view nom, int32_t& index);

// Name rules.
bool Nom_Variable_Valide(const std::string& nom);
bool Est_Fonction_Numerique(const std::string& nom);
bool Est_Fonction_Chaine(const std::string& nom);
bool Est_Nom_Reserve(const std::string& nom, int32_t type);

// Creation.
void Cree_Variable_Entiere(const std::string& nom);
void Cree_Variable_Chaine(const std::string& nom);
void Cree_Variable_Reelle(const std::string& nom);
void Cree_Tableau_Entier_1D(const std::string& nom, int32_t borne);
void Cree_Tableau_Chaine_1D(const std::string& nom, int32_t borne);
void Cree_Tableau_Reel_1D(const std::string& nom, int32_t borne);
void Cree_Tableau_Entier_2D(const std::string& nom, int32_t borne1, int32_t borne2);
void Cree_Tableau_Chaine_2D(const std::string& nom, int32_t borne1, int32_t borne2);
void Cree_Tableau_Reel_2D(const std::string& nom, int32_t borne1, int32_t borne2);

// Index checks.
bool Indice_Valide_1D(const std::string& nom, int64_t i);
bool Indices_Valides_2D(const std::string& nom, int64_t i, int64_t j);

// Reads by name (system variables first for strings and reals).
int32_t Valeur_Entiere(const std::string& nom);
std::string Valeur_Chaine(const std::string& nom);
double Valeur_Reelle(const std::string& nom);
int32_t Lit_Element_Entier_1D(const std::string& nom, int32_t i);
std::string Lit_Element_Chaine_1D(const std::string& nom, int32_t i);
double Lit_Element_Reel_1D(const std::string& nom, int32_t i);
int32_t Lit_Element_Entier_2D(const std::string& nom, int32_t i, int32_t j);
std::string Lit_Element_Chaine_2D(const std::string& nom, int32_t i, int32_t j);
double Lit_Element_Reel_2D(const std::string& nom, int32_t i, int32_t j);

// Writes by table index (the caller has checked).
void Ecrit_Valeur_Entiere(int32_t index, int32_t v);
void Ecrit_Valeur_Chaine(int32_t index, const std::string& v);
// The text of the string scalar at that index (null for another entry).
std::string* Chaine_Variable(int32_t index);
void Ecrit_Valeur_Reelle(int32_t index, double v);
void Ecrit_Element_Entier_1D(int32_t index, int32_t i, int32_t v);
void Ecrit_Element_Chaine_1D(int32_t index, int32_t i, const std::string& v);
void Ecrit_Element_Reel_1D(int32_t index, int32_t i, double v);
void Ecrit_Element_Entier_2D(int32_t index, int32_t i, int32_t j, int32_t v);
void Ecrit_Element_Chaine_2D(int32_t index, int32_t i, int32_t j, const std::string& v);
void Ecrit_Element_Reel_2D(int32_t index, int32_t i, int32_t j, double v);

// Element reads by table index (the entry that a lookup of the name gives):
// false when the index is outside the bounds that Indice_Valide_1D and
// Indices_Valides_2D check, or the entry is not an array of that shape and
// element type. The string forms give a view of the element's storage, valid
// until the next change of the store.
bool Element_Entier_1D_Index(int32_t index, int64_t i, int32_t& v);
bool Element_Reel_1D_Index(int32_t index, int64_t i, double& v);
bool Element_Chaine_1D_Index(int32_t index, int64_t i, const std::string*& v);
bool Element_Entier_2D_Index(int32_t index, int64_t i, int64_t j, int32_t& v);
bool Element_Reel_2D_Index(int32_t index, int64_t i, int64_t j, double& v);
bool Element_Chaine_2D_Index(int32_t index, int64_t i, int64_t j, const std::string*& v);

// Changes whenever a name is added to or leaves the table, or the table is
// reset: lookups made at one generation stay right while it lasts (within
// the same SUB context).
extern uint64_t Generation_Variables;

// ---------------------------------------------------------------- SUB locals
// DIM_LOCAL makes a SUB's locals at the end of the table (while a
// Creation_Locale lasts) and END_SUB takes them from there: the other entries
// stay where they are and Generation_Variables holds. Contexte_Variables
// names the lookup context: 0 outside a SUB; inside one, the layout of its
// locals. A lookup made in one context at one generation stays right while
// both last; a SUB that makes the same locals at the same places on its next
// call comes back to the same context. Names with '!' (the full names of
// locals) must not be remembered: making a local changes what they find.
struct Contexte_Memorise {
  uint64_t version = ~uint64_t{0}, valeur = 0;
  int32_t sub = 0;
};
extern Contexte_Memorise Contexte_Courant;  // the last one worked out
extern uint64_t Version_Locaux;             // changes with any SUB's locals
extern uint8_t Dans_Sub;
extern int32_t Index_Sub_Courante;
uint64_t Calcule_Contexte_Variables();
inline uint64_t Contexte_Variables() {
  if (!Dans_Sub) return 0;
  const Contexte_Memorise& c = Contexte_Courant;
  if (c.version == Version_Locaux && c.sub == Index_Sub_Courante)
    [[likely]] return c.valeur;
  return Calcule_Contexte_Variables();
}
struct Creation_Locale {
  explicit Creation_Locale(bool locale = true);
  ~Creation_Locale();
  Creation_Locale(const Creation_Locale&) = delete;
  Creation_Locale& operator=(const Creation_Locale&) = delete;

 private:
  bool locale_;
};
// Deletes the locals of the current SUB when they are the last entries of
// the table; false (nothing done) otherwise.
bool Supprime_Locaux_Fin();

// Deletion and reset.
void Supprime_Variable(int32_t index);
void Init_Tableau_Variables();
// Sizes the table and the six pools to their capacities + 1 (run reset).
void Dimensionne_Variables();
// Creates the 52 system variables as entries 1 to 52.
void Cree_Variables_Systeme();

// System variables by number (their entry number 1..52). The Code_ functions
// take an upper-case name and give its number when it is a system name of
// that type, else 0; the Valeur_ functions compute the value of a number.
int32_t Code_Systeme_Chaine(std::string_view nom);
int32_t Code_Systeme_Reel(std::string_view nom);
std::string Valeur_Systeme_Chaine(int32_t code);
double Valeur_Systeme_Reelle(int32_t code);
// Ends the search of FILE_FIND_FIRST$: FILE_FIND_NEXT$ then gives "_" until
// the next FILE_FIND_FIRST$. Nothing happens when no search was started.
void Ferme_Recherche_Fichiers();

// ADR and POKE: an address is a handle into the store (variable and byte
// offset), never a memory address. Adresse_Variable gives the handle of a
// variable's storage; Poke_Octet writes one byte there and is false for an
// address that names no storage.
int64_t Adresse_Variable(int32_t index);
bool Poke_Octet(int64_t adresse, uint8_t octet);
bool Peek_Octet(int64_t adresse, uint8_t& octet);
