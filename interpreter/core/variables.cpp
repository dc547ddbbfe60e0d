// DNoyau: the variable store. One table of entries and six value pools.
//
// Lookups go through a hash index from name to the lowest table index that
// carries the name, kept exact across creation, deletion and reset, so a
// lookup costs one hash probe (two inside a SUB) instead of a scan.
//
// Arrays sit in the pools at 1 + the sums of the sizes of the entries before
// them, one- and two-dimensional arrays of one element type counted together.
// Deleting an array closes its gap in both pools of its element type, so the
// later arrays of that type again sit at the sums before them and every
// remaining array keeps its values.
#include "interpreter/core/variables.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "common/erreur_externe.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/table_hachage.h"
#include "interpreter/core/unit1.h"

// Holds the variables of the interpreted program and finds, creates, reads, writes and deletes
// them. Creation reserves pool space for an array, then Nouvelle_Entree fills the entry at
// Prochaine_Variable and records its name. Reads by name go from the name index to the entry and
// from its base to the pool, while writes take a table index found beforehand. Live entries are 1
// to Prochaine_Variable - 1, and index 0 is never given out. Deletion renumbers later entries, so
// Generation_Variables and Version_Locaux rise to mark remembered lookups as out of date. Form1
// must exist first, as it holds the capacities.
std::vector<Tableau_Variables> Table_Variables;
int32_t Prochaine_Variable = 1;
// Rises when the table changes in a way that can alter a lookup anywhere. Locals added or removed
// at the end of the table leave it alone and raise Version_Locaux instead.
uint64_t Generation_Variables = 0;
Contexte_Memorise Contexte_Courant;
uint64_t Version_Locaux = 0;

// Array bases start at 1, so position 0 of a one-dimensional pool belongs to no array.
std::vector<int32_t> Valeurs_Entieres_1D;
std::vector<double> Valeurs_Reelles_1D;
std::vector<std::string> Valeurs_Chaines_1D;
Pool_2D<int32_t> Valeurs_Entieres_2D;
Pool_2D<double> Valeurs_Reelles_2D;
Pool_2D<std::string> Valeurs_Chaines_2D;

namespace {

// ---------------------------------------------------------------- element types
enum Genre : int { kGenre_Entier = 0, kGenre_Chaine = 1, kGenre_Reel = 2 };

// Codes 1, 2 and 3 are integer, string and real scalars, 4 to 6 the one-dimensional arrays and 7
// to 9 the two-dimensional ones. Scalars and unknown codes give -1, which callers use to pass over
// entries without pool space.
int Genre_Tableau(int32_t code) {
  switch (code) {
    case 4: case 7: return kGenre_Entier;
    case 5: case 8: return kGenre_Chaine;
    case 6: case 9: return kGenre_Reel;
    default: return -1;
  }
}
bool Est_2D(int32_t code) { return code >= 7 && code <= 9; }

// Base, Base_Col, Taille and Colonnes pick the field of element type g and return a reference, so
// the same helper serves for reading and for adjusting. A g that is neither integer nor string
// selects the real fields, hence -1 must be filtered out before.
int32_t& Base(Tableau_Variables& e, int g) {
  return g == kGenre_Entier ? e.Base_Entiers : g == kGenre_Chaine ? e.Base_Chaines : e.Base_Reels;
}
int32_t& Base_Col(Tableau_Variables& e, int g) {
  return g == kGenre_Entier ? e.Base_Col_Entiers
                            : g == kGenre_Chaine ? e.Base_Col_Chaines : e.Base_Col_Reels;
}
int32_t& Taille(Tableau_Variables& e, int g) {
  return g == kGenre_Entier ? e.Taille_Entiers : g == kGenre_Chaine ? e.Taille_Chaines : e.Taille_Reels;
}
int32_t& Colonnes(Tableau_Variables& e, int g) {
  return g == kGenre_Entier ? e.Colonnes_Entiers
                            : g == kGenre_Chaine ? e.Colonnes_Chaines : e.Colonnes_Reels;
}

// Sums of Taille and Colonnes over entries 1 .. Prochaine_Variable - 1, by
// element type: a new array (always the last entry) sits at 1 + these.
int64_t Somme_Tailles[3] = {0, 0, 0};
// Only two-dimensional arrays add to the columns, while both kinds add to the rows. A
// one-dimensional array of 11 elements thus moves the next matrix block down 11 rows and no column
// to the right.
int64_t Somme_Colonnes[3] = {0, 0, 0};

// ---------------------------------------------------------------- name index
struct Info_Nom {
  int32_t premier = 0;  // lowest table index with this name
  int32_t nombre = 0;   // how many entries carry it
};
// Holds full stored names in capitals, with locals under SUB!NAME. A name may be carried by
// several entries, and a lookup gives the lowest of them.
Table_Textes<Info_Nom> Index_Noms;

// ADR handles: serial number -> table index, for the variables that have one.
std::unordered_map<int64_t, int32_t> Index_Series;
// The search for a free serial starts after this one, so the serial of a deleted variable is not
// handed out again at once and an old address finds nothing meanwhile. A reset of the table does
// not set it back.
int64_t Derniere_Serie = 0;

// An address is serial * kPas_Adresse + byte offset. Addresses stay below
// 10^15 so that their decimal text survives the 15-digit number format.
constexpr int64_t kPas_Adresse = int64_t{1} << 30;
// The division gives 931322, so the highest serial is 931321. Even with the largest offset its
// address stays under 931322 * 2^30, which is below 10^15.
constexpr int64_t kMax_Serie = 1000000000000000LL / kPas_Adresse - 1;

// Dereferences Form1 without a test, so whatever reads a capacity or the name length limit needs
// the main form to be set already.
TForm1& F() { return *Form1; }

bool A_Minuscules(std::string_view s) {
  for (char c : s)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

// The upper-case form of nom: nom itself when it has no lower-case letter,
// else tampon filled with it.
std::string_view Majuscule_Vue(std::string_view nom, std::string& tampon) {
  // The result points into nom or into tampon, so both must outlive it. Returning nom itself
  // spares a copy for names that are already in capitals.
  if (!A_Minuscules(nom)) return nom;
  tampon.assign(nom);
  // Only the letters a to z are folded, the same rule as in Nouvelle_Entree. The two must agree,
  // or a stored name could not be found again.
  for (char& c : tampon)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return tampon;
}

bool Cherche_Exact(std::string_view nom, int32_t& index) {
  const Info_Nom* info = Index_Noms.Cherche(nom);
  if (info == nullptr) return false;
  index = info->premier;
  return true;
}

// Lookup of an upper-case name: the local name first inside a SUB.
bool Cherche_Majuscule(std::string_view nom, int32_t& index) {
  // Inside a SUB named AREA, X is looked up as AREA!X and then as X, so a local hides a global of
  // the same name.
  if (Dans_Sub) {
    // The buffer is static so that its storage is reused from one lookup to the next. Its content
    // has meaning only until the next call.
    static std::string local;
    local.assign(Nom_Sub_Courante);
    local.push_back('!');
    local.append(nom);
    if (Cherche_Exact(local, index)) return true;
  }
  return Cherche_Exact(nom, index);
}

void Indexe_Nom(const std::string& nom, int32_t index) {
  // Insere gives the existing record when the name is already known. The count then rises, and
  // premier moves only for a lower index, so a second variable of the same name stays hidden
  // behind the first.
  auto [info, nouveau] = Index_Noms.Insere(nom, Info_Nom{index, 1});
  if (!nouveau) {
    ++info->nombre;
    if (index < info->premier) info->premier = index;
  }
}

// ---------------------------------------------------------------- SUB locals
// Each SUB's locals as the table holds them now, in the order DIM_LOCAL made
// them, each with the label of the layout it completed; past them, those the
// SUB made after them the last time. A SUB that makes the same locals at the
// same places on its next call goes through the same labels, so lookups made
// inside it on the former call hold again. Every change of the table that
// moves or deletes a local updates the record, so it is always exact.
struct Pas_Local {
  // One local: its place in the table, its type code and its full name. Together they decide
  // whether a later call repeats the same step, and etat labels the layout reached once this local
  // exists.
  int32_t index;
  int32_t code;
  std::string nom;
  uint64_t etat;
};
struct Locaux_Sub {
  std::vector<Pas_Local> suite;
  size_t presents = 0;  // how many of suite the table holds now
  uint64_t vide = 0;    // the label of the layout without any local
};
// Locaux may enlarge this vector, so a reference it returned must not be kept across a call for
// another SUB.
std::vector<Locaux_Sub> g_locaux;  // by SUB entry
// Not set back even when the table is reset, so a label remembered from before cannot match a
// layout made later.
uint64_t g_dernier_etat = 0;       // labels are never given twice
// Counts the Creation_Locale objects alive that were made with true. While it is above zero, new
// entries are recorded as locals of the current SUB.
int g_creation_locale = 0;

Locaux_Sub& Locaux(int32_t e) {
  // Negative entries share record 0, and the vector grows on demand up to the entry asked for.
  const size_t i = static_cast<size_t>(std::max(e, 0));
  if (g_locaux.size() <= i) g_locaux.resize(i + 1);
  Locaux_Sub& l = g_locaux[i];
  // Labels start at 1, so 0 means that the empty layout has none yet. It receives one at the first
  // use of the record.
  if (l.vide == 0) l.vide = ++g_dernier_etat;
  return l;
}

void Note_Local(int32_t index, int32_t code, const std::string& nom) {
  Locaux_Sub& l = Locaux(Index_Sub_Courante);
  ++Version_Locaux;
  // Follows the record of the former call. If that call made X at 5 with label 7 and Y at 6 with
  // label 8, making X at 5 again only raises presents to 1 and label 7 holds once more.
  if (l.presents < l.suite.size()) {
    const Pas_Local& a = l.suite[l.presents];
    if (a.index == index && a.code == code && a.nom == nom) {
      ++l.presents;
      return;
    }
    // The call departs from the remembered one, so the steps past this point no longer apply. In
    // the case above, Z at 6 in place of Y drops label 8 and takes a fresh one.
    l.suite.resize(l.presents);
  }
  l.suite.push_back(Pas_Local{index, code, nom, ++g_dernier_etat});
  ++l.presents;
}

// Entry k leaves the table and the later ones move down by one; with
// k = -1, every entry from Prochaine_Variable on is gone. A SUB whose locals
// this touches keeps those that remain, under new labels.
void Retire_Des_Locaux(int32_t k) {
  for (Locaux_Sub& l : g_locaux) {
    bool touche = false;
    // Only the locals present are gathered here. When the record is touched, the steps remembered
    // beyond them go too, since their places came from the former layout.
    std::vector<Pas_Local> reste;
    for (size_t j = 0; j < l.presents; ++j) {
      Pas_Local a = l.suite[j];
      // With k = -1 the test reads Prochaine_Variable, so it must already hold its reduced value.
      // With k = 5, locals at 4, 5 and 7 become locals at 4 and 6.
      if (k < 0 ? a.index >= Prochaine_Variable : a.index == k) {
        touche = true;
        continue;
      }
      if (k >= 0 && a.index > k) {
        --a.index;
        touche = true;
      }
      reste.push_back(std::move(a));
    }
    if (!touche) continue;
    // The whole remaining list is relabelled, including locals that did not move, because a label
    // stands for the complete layout up to its local.
    for (Pas_Local& a : reste) a.etat = ++g_dernier_etat;
    l.suite = std::move(reste);
    l.presents = l.suite.size();
    ++Version_Locaux;
  }
}

// ---------------------------------------------------------------- creation
[[noreturn]] void Memoire_Insuffisante() { throw Erreur_Externe("Out of memory"); }

// Makes room for one more entry and fills it; gives its index.
int32_t Nouvelle_Entree(std::string_view nom, int32_t code) {
  // The capacity kept in the form follows the table upward, so creation does not fail at the
  // capacity set beforehand. The table gets two positions more than the index used.
  if (Prochaine_Variable >= F().Capacite_Variables) {
    F().Capacite_Variables = Prochaine_Variable;
    if (Table_Variables.size() < static_cast<size_t>(Prochaine_Variable) + 2)
      Table_Variables.resize(static_cast<size_t>(Prochaine_Variable) + 2);
  }
  if (Table_Variables.size() <= static_cast<size_t>(Prochaine_Variable))
    Table_Variables.resize(static_cast<size_t>(Prochaine_Variable) + 2);
  const int32_t k = Prochaine_Variable;
  // Taken after the resizes above, which may move the entries in memory.
  Tableau_Variables& e = Table_Variables[static_cast<size_t>(k)];
  // Starts from a blank entry, so no value, base or serial number of an earlier variable at this
  // index survives.
  e = Tableau_Variables{};
  e.Nom.assign(nom);
  for (char& c : e.Nom)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  e.Code_Type = code;
  Indexe_Nom(e.Nom, k);
  ++Prochaine_Variable;
  // A local at the end of the table moves no other entry and changes only
  // what lookups inside its SUB find.
  if (g_creation_locale > 0)
    Note_Local(k, code, e.Nom);
  else
    ++Generation_Variables;
  return k;
}

template <class T>
void Cree_1D(std::string_view nom, int32_t borne, int g, int32_t code, std::vector<T>& pool,
             int32_t& capacite) {
  // A bound of -1 stands for an array without elements, and lower bounds are brought up to it. The
  // size is always the bound plus one, as elements count from 0.
  if (borne < -1) borne = -1;
  const int64_t base = 1 + Somme_Tailles[g];
  // For the first array with bound 10, base is 1, the elements take positions 1 to 11 and spare is
  // 12. The next array of this type starts at 12, on that spare position.
  const int64_t spare = base + borne + 1;  // one position past the last element
  // Computed in 64 bits and tested before anything changes, so the casts to 32 bits below fit and
  // the exception leaves the table as it was.
  if (spare > INT32_MAX - 2) Memoire_Insuffisante();
  if (spare >= capacite) {
    capacite = static_cast<int32_t>(base + borne);
    if (pool.size() < static_cast<size_t>(capacite) + 2) pool.resize(static_cast<size_t>(capacite) + 2);
  }
  if (pool.size() <= static_cast<size_t>(spare)) pool.resize(static_cast<size_t>(spare) + 1);
  // The positions may still hold values of deleted arrays or of the program before a reset, since
  // neither event clears them. The spare position is cleared along with the elements.
  std::fill(pool.begin() + base, pool.begin() + spare + 1, T{});
  const int32_t k = Nouvelle_Entree(nom, code);
  Tableau_Variables& e = Table_Variables[static_cast<size_t>(k)];
  Base(e, g) = static_cast<int32_t>(base);
  Taille(e, g) = borne + 1;
  // Raised only once the entry exists, so an exception on the way leaves the sums in step with the
  // table.
  Somme_Tailles[g] += borne + 1;
}

template <class T>
void Cree_2D(std::string_view nom, int32_t borne1, int32_t borne2, int g, int32_t code,
             Pool_2D<T>& pool, int32_t& capacite_lignes, int32_t& capacite_colonnes) {
  if (borne1 < -1) borne1 = -1;
  if (borne2 < -1) borne2 = -1;
  // Each array starts past the rows and the columns of all earlier ones, so the blocks lie along a
  // diagonal and do not overlap. After a 2 by 3 array at (1, 1) the next begins at (3, 4).
  const int64_t base = 1 + Somme_Tailles[g];
  const int64_t base_col = 1 + Somme_Colonnes[g];
  const int64_t lignes = int64_t{borne1} + 1, colonnes = int64_t{borne2} + 1;
  if (base + lignes > INT32_MAX - 2 || base_col + colonnes > INT32_MAX - 2) Memoire_Insuffisante();
  const int64_t cellules = lignes * colonnes;
  // Only the cells inside the blocks are stored, end to end in order of creation, so a new block
  // starts at the present end.
  const size_t position = pool.Cellules.size();
  // The subtraction on the right keeps the comparison from overflowing, which adding position to
  // the product could do.
  if (static_cast<uint64_t>(cellules) > pool.Cellules.max_size() - position) Memoire_Insuffisante();
  if (base + borne1 + 1 >= capacite_lignes) capacite_lignes = static_cast<int32_t>(base + borne1);
  if (base_col + borne2 + 1 >= capacite_colonnes)
    capacite_colonnes = static_cast<int32_t>(base_col + borne2);
  pool.Cellules.resize(position + static_cast<size_t>(cellules));  // new cells are clear
  // The spare row and column past the block are cleared too.
  if (!pool.Hors_Blocs.empty()) {
    // Cells written earlier outside every block can lie where the new array goes. They are
    // dropped, as the new cells must start clear and lookups will now find the block. The bounds
    // include the spare row and column.
    for (auto it = pool.Hors_Blocs.begin(); it != pool.Hors_Blocs.end();) {
      const auto [p, q] = it->first;
      if (p >= base && p <= base + lignes && q >= base_col && q <= base_col + colonnes)
        it = pool.Hors_Blocs.erase(it);
      else
        ++it;
    }
  }
  const int32_t k = Nouvelle_Entree(nom, code);
  Tableau_Variables& e = Table_Variables[static_cast<size_t>(k)];
  Base(e, g) = static_cast<int32_t>(base);
  Base_Col(e, g) = static_cast<int32_t>(base_col);
  Taille(e, g) = static_cast<int32_t>(lignes);
  Colonnes(e, g) = static_cast<int32_t>(colonnes);
  // The block is stored row by row, so element (i, j) lies at Position_2D + i * columns + j. In a
  // 2 by 3 block, element (1, 2) is the cell at offset 5, the last one.
  e.Position_2D = static_cast<int64_t>(position);
  Somme_Tailles[g] += lignes;
  Somme_Colonnes[g] += colonnes;
}

// ---------------------------------------------------------------- element access
Tableau_Variables* Entree_Par_Nom(const std::string& nom) {
  // The buffer only has to last for the lookup. The pointer returned leads into Table_Variables
  // and holds until the table is resized or entries move.
  std::string tampon;
  int32_t k = 0;
  if (!Cherche_Majuscule(Majuscule_Vue(nom, tampon), k)) return nullptr;
  return &Table_Variables[static_cast<size_t>(k)];
}

Tableau_Variables* Entree_Par_Index(int32_t index) {
  // Refuses index 0 and everything from Prochaine_Variable on, including blank entries that the
  // table holds in reserve.
  if (index < 1 || index >= Prochaine_Variable) return nullptr;
  return &Table_Variables[static_cast<size_t>(index)];
}

// Gives the highest valid index, so an array without elements has -1 and rejects every index. Any
// other code gives 0, which lets index 0 alone pass in callers that do not compare the type.
int64_t Borne_1D(const Tableau_Variables& e) {
  switch (e.Code_Type) {
    case 4: return int64_t{e.Taille_Entiers} - 1;
    case 5: return int64_t{e.Taille_Chaines} - 1;
    case 6: return int64_t{e.Taille_Reels} - 1;
    default: return 0;
  }
}
void Bornes_2D(const Tableau_Variables& e, int64_t& b1, int64_t& b2) {
  switch (e.Code_Type) {
    case 7: b1 = int64_t{e.Taille_Entiers} - 1; b2 = int64_t{e.Colonnes_Entiers} - 1; return;
    case 8: b1 = int64_t{e.Taille_Chaines} - 1; b2 = int64_t{e.Colonnes_Chaines} - 1; return;
    case 9: b1 = int64_t{e.Taille_Reels} - 1; b2 = int64_t{e.Colonnes_Reels} - 1; return;
    default: b1 = 0; b2 = 0;
  }
}

void Depassement_Indice() {
  static const std::string anglais = "Index overflow";
  static const std::string francais = "D\xE9passement d'indice";
  // Raises the evaluation error and leaves it standing. The reader that called this goes on and
  // returns a zero or empty value, so the caller learns of the failure from the flag alone.
  Erreur_Evaluation = 1;
  Message_Erreur_Evaluation = Selon_Langue(anglais, francais);
}

// Element i of the one-dimensional pool by the layout rule, or null when the
// position lies outside the pool.
template <class T>
T* Element_1D(std::vector<T>& pool, Tableau_Variables& e, int g, int64_t i) {
  // Limits the position by the pool and not by the array, so an index past the end reaches the
  // positions of the next array. Callers that want the array's own bounds test them first.
  const int64_t p = int64_t{Base(e, g)} + i;
  if (p < 0 || p >= static_cast<int64_t>(pool.size())) return nullptr;
  return &pool[static_cast<size_t>(p)];
}

// Cell (p, q) of the matrix of element type g: the block that holds it, else
// the cells outside every block (created when creer, else null).
template <class T>
T* Cellule_Matrice(Pool_2D<T>& pool, int g, int64_t p, int64_t q, bool creer) {
  // Scans the table for the block that covers the position, so it costs time in proportion to the
  // number of variables. Element_2D comes here only for positions outside the array's own block.
  for (int32_t k = 1; k < Prochaine_Variable; ++k) {
    Tableau_Variables& e = Table_Variables[static_cast<size_t>(k)];
    if (!Est_2D(e.Code_Type) || Genre_Tableau(e.Code_Type) != g) continue;
    const int64_t i = p - Base(e, g), j = q - Base_Col(e, g);
    if (i >= 0 && i < Taille(e, g) && j >= 0 && j < Colonnes(e, g))
      return &pool.Cellules[static_cast<size_t>(e.Position_2D + i * Colonnes(e, g) + j)];
  }
  auto cle = std::make_pair(p, q);
  // Writes pass creer and make the cell when it is missing. Reads do not, so reading leaves the
  // store unchanged.
  if (creer) return &pool.Hors_Blocs[cle];
  auto it = pool.Hors_Blocs.find(cle);
  return it == pool.Hors_Blocs.end() ? nullptr : &it->second;
}

// Element (i, j) by the layout rule: pool2D[Base + i][Base_Col + j].
template <class T>
T* Element_2D(Pool_2D<T>& pool, Tableau_Variables& e, int g, int64_t i, int64_t j, bool creer) {
  // The usual case: an element inside its own block is computed directly. Otherwise the position
  // decides: with a 2 by 3 array at (1, 1) and the next one at (3, 4), element (2, 3) of the first
  // is element (0, 0) of the second.
  if (Est_2D(e.Code_Type) && Genre_Tableau(e.Code_Type) == g && i >= 0 && i < Taille(e, g) &&
      j >= 0 && j < Colonnes(e, g))
    return &pool.Cellules[static_cast<size_t>(e.Position_2D + i * Colonnes(e, g) + j)];
  return Cellule_Matrice(pool, g, Base(e, g) + i, Base_Col(e, g) + j, creer);
}

template <class T>
T Lit_1D(const std::string& nom, int64_t i, std::vector<T>& pool, int g) {
  Tableau_Variables* e = Entree_Par_Nom(nom);
  // An unknown name is reported in the same way as an index out of range.
  if (e == nullptr || i < 0 || i > Borne_1D(*e)) {
    Depassement_Indice();
    return T{};
  }
  T* v = Element_1D(pool, *e, g, i);
  // An index within the bounds whose position lies outside the pool gives a zero or empty value
  // without raising the error.
  return v ? *v : T{};
}

template <class T>
T Lit_2D(const std::string& nom, int64_t i, int64_t j, Pool_2D<T>& pool, int g) {
  Tableau_Variables* e = Entree_Par_Nom(nom);
  int64_t b1 = 0, b2 = 0;
  if (e != nullptr) Bornes_2D(*e, b1, b2);
  if (e == nullptr || i < 0 || i > b1 || j < 0 || j > b2) {
    Depassement_Indice();
    return T{};
  }
  T* v = Element_2D(pool, *e, g, i, j, false);
  return v ? *v : T{};
}

template <class T>
void Ecrit_1D(int32_t index, int64_t i, T v, std::vector<T>& pool, int g) {
  // An invalid table index drops the value silently, and so does a position outside the pool. The
  // array's own bounds are not compared here; Indice_Valide_1D does that by name.
  Tableau_Variables* e = Entree_Par_Index(index);
  if (e == nullptr) return;
  if (T* p = Element_1D(pool, *e, g, i)) *p = std::move(v);
}

template <class T>
void Ecrit_2D(int32_t index, int64_t i, int64_t j, T v, Pool_2D<T>& pool, int g) {
  Tableau_Variables* e = Entree_Par_Index(index);
  if (e == nullptr) return;
  // Passes true, so a position outside every block receives a cell of its own and can be read back
  // by position.
  if (T* p = Element_2D(pool, *e, g, i, j, true)) *p = std::move(v);
}

// ---------------------------------------------------------------- deletion
// Closes a gap of b positions at base in a one-dimensional pool.
template <class T>
void Ferme_Pool_1D(std::vector<T>& pool, int64_t base, int64_t b) {
  // Does nothing for an empty gap or when nothing lies behind it. The pool keeps its length, and
  // the positions left over at the end stay uncleared until Cree_1D reuses them.
  if (b <= 0 || base < 0 || base + b >= static_cast<int64_t>(pool.size())) return;
  std::move(pool.begin() + base + b, pool.end(), pool.begin() + base);
}

template <class T>
void Ferme_Bloc_2D(Pool_2D<T>& pool, int64_t position, int64_t cellules) {
  if (cellules <= 0) return;
  const auto debut = pool.Cellules.begin() + position;
  // Later blocks slide down by cellules, so their Position_2D must be lowered by the same amount,
  // which Libere_Tableau does.
  pool.Cellules.erase(debut, debut + cellules);
}

void Libere_Tableau(Tableau_Variables& e, int32_t k) {
  const int g = Genre_Tableau(e.Code_Type);
  if (g < 0) return;
  // Sizes are copied before anything moves. The fields of entry e stay as they are, since the
  // caller blanks or overwrites the entry afterwards.
  const int64_t base = Base(e, g), b = Taille(e, g);
  const bool deux_d = Est_2D(e.Code_Type);
  const int64_t c = deux_d ? Colonnes(e, g) : 0;
  const int64_t cellules = b * c;
  // The rows an array reserves are a run of the one-dimensional pool whether
  // it has one or two dimensions.
  switch (g) {
    case kGenre_Entier: Ferme_Pool_1D(Valeurs_Entieres_1D, base, b); break;
    case kGenre_Chaine: Ferme_Pool_1D(Valeurs_Chaines_1D, base, b); break;
    default: Ferme_Pool_1D(Valeurs_Reelles_1D, base, b); break;
  }
  if (deux_d) {
    switch (g) {
      case kGenre_Entier: Ferme_Bloc_2D(Valeurs_Entieres_2D, e.Position_2D, cellules); break;
      case kGenre_Chaine: Ferme_Bloc_2D(Valeurs_Chaines_2D, e.Position_2D, cellules); break;
      default: Ferme_Bloc_2D(Valeurs_Reelles_2D, e.Position_2D, cellules); break;
    }
  }
  Somme_Tailles[g] -= b;
  Somme_Colonnes[g] -= c;
  // Table order is creation order, so exactly the later entries of this element type lie behind
  // the gap. If an array of 11 integers at base 1 goes, the next one moves from base 12 to base 1.
  for (int32_t j = k + 1; j < Prochaine_Variable; ++j) {
    Tableau_Variables& s = Table_Variables[static_cast<size_t>(j)];
    if (Genre_Tableau(s.Code_Type) != g) continue;
    Base(s, g) -= static_cast<int32_t>(b);
    if (Est_2D(s.Code_Type)) {
      Base_Col(s, g) -= static_cast<int32_t>(c);
      s.Position_2D -= cellules;
    }
  }
}

// ---------------------------------------------------------------- ADR bytes
// Byte offset o of a run of elements of one size: the element and the byte in it.
uint8_t Octet_Entier(int32_t v, int64_t o) {
  // Byte 0 is the lowest one whatever the byte order of the machine, because the value is shifted
  // and not read from memory. For 258 byte 0 is 2 and byte 1 is 1.
  return static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * o)) & 0xFF);
}
void Pose_Octet_Entier(int32_t& v, int64_t o, uint8_t b) {
  uint32_t u = static_cast<uint32_t>(v);
  // Clears the eight bits of byte o, then puts b there. Writing 1 to byte 1 of the value 0 gives
  // 256. Unsigned arithmetic keeps the top byte clear of sign trouble.
  u = (u & ~(uint32_t{0xFF} << (8 * o))) | (uint32_t{b} << (8 * o));
  v = static_cast<int32_t>(u);
}
uint8_t Octet_Reel(double v, int64_t o) {
  // The bits are copied with memcpy, as reading a double through an integer pointer is undefined
  // in C++. For 1.0 byte 7 is 63 and byte 6 is 240, with the usual 64-bit floating format.
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return static_cast<uint8_t>((u >> (8 * o)) & 0xFF);
}
void Pose_Octet_Reel(double& v, int64_t o, uint8_t b) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  u = (u & ~(uint64_t{0xFF} << (8 * o))) | (uint64_t{b} << (8 * o));
  std::memcpy(&v, &u, sizeof u);
}

// Byte o of a run of n strings taken as their characters one after another.
bool Octet_Chaines(std::string* debut, int64_t n, int64_t o, bool ecrire, uint8_t& b) {
  // Walks the strings and takes each length off the offset. In AB, an empty string and CD, offset
  // 2 is the C. A write replaces one character and never changes a length, and an offset past the
  // last character fails.
  for (int64_t k = 0; k < n; ++k) {
    std::string& s = debut[k];
    if (o < static_cast<int64_t>(s.size())) {
      if (ecrire)
        s[static_cast<size_t>(o)] = static_cast<char>(b);
      else
        b = static_cast<uint8_t>(s[static_cast<size_t>(o)]);
      return true;
    }
    o -= static_cast<int64_t>(s.size());
  }
  return false;
}

template <class T>
T* Run_1D(std::vector<T>& pool, int64_t base, int64_t n) {
  // The whole run must lie in the pool, else the answer is null. An array without elements has no
  // run, so its bytes can be neither read nor written.
  if (n <= 0 || base < 0 || base + n > static_cast<int64_t>(pool.size())) return nullptr;
  return pool.data() + base;
}
template <class T>
T* Run_2D(Pool_2D<T>& pool, int64_t position, int64_t n) {
  if (n <= 0 || position < 0 || position + n > static_cast<int64_t>(pool.Cellules.size()))
    return nullptr;
  return pool.Cellules.data() + position;
}

bool Octet_Variable(int64_t adresse, bool ecrire, uint8_t& b) {
  // Serials start at 1, so smaller values, among them the 0 that Adresse_Variable gives for a bad
  // index, match no variable.
  if (adresse < kPas_Adresse) return false;
  // Splits the address: 3221225477 is 3 * 2^30 + 5, that is byte 5 of the variable with serial 3.
  // The parameter b is the input of a write and the output of a read.
  const int64_t serie = adresse / kPas_Adresse, o = adresse % kPas_Adresse;
  auto it = Index_Series.find(serie);
  if (it == Index_Series.end()) return false;
  Tableau_Variables* e = Entree_Par_Index(it->second);
  if (e == nullptr) return false;
  switch (e->Code_Type) {
    case 1:
      if (o >= 4) return false;
      if (ecrire) Pose_Octet_Entier(e->Entier, o, b); else b = Octet_Entier(e->Entier, o);
      return true;
    case 3:
      if (o >= 8) return false;
      if (ecrire) Pose_Octet_Reel(e->Reel, o, b); else b = Octet_Reel(e->Reel, o);
      return true;
    case 2:
      return Octet_Chaines(&e->Chaine, 1, o, ecrire, b);
    case 4: case 7: {
      // Element count of the array, rows times columns for two dimensions. It is worked out in 64
      // bits, as the product can exceed 32 bits.
      const int64_t n = int64_t{e->Taille_Entiers} * (e->Code_Type == 7 ? e->Colonnes_Entiers : 1);
      int32_t* run = e->Code_Type == 4 ? Run_1D(Valeurs_Entieres_1D, e->Base_Entiers, n)
                                        : Run_2D(Valeurs_Entieres_2D, e->Position_2D, n);
      if (run == nullptr || o >= n * 4) return false;
      // Four bytes to an element, so offset 6 is byte 2 of element 1. Two-dimensional arrays run
      // row by row, as their block is stored.
      if (ecrire) Pose_Octet_Entier(run[o / 4], o % 4, b); else b = Octet_Entier(run[o / 4], o % 4);
      return true;
    }
    case 6: case 9: {
      const int64_t n = int64_t{e->Taille_Reels} * (e->Code_Type == 9 ? e->Colonnes_Reels : 1);
      double* run = e->Code_Type == 6 ? Run_1D(Valeurs_Reelles_1D, e->Base_Reels, n)
                                       : Run_2D(Valeurs_Reelles_2D, e->Position_2D, n);
      if (run == nullptr || o >= n * 8) return false;
      if (ecrire) Pose_Octet_Reel(run[o / 8], o % 8, b); else b = Octet_Reel(run[o / 8], o % 8);
      return true;
    }
    case 5: case 8: {
      // String elements have no fixed width, so an offset is resolved by adding up the lengths.
      // Changing the length of one string shifts the offsets of all characters behind it.
      const int64_t n = int64_t{e->Taille_Chaines} * (e->Code_Type == 8 ? e->Colonnes_Chaines : 1);
      std::string* run = e->Code_Type == 5 ? Run_1D(Valeurs_Chaines_1D, e->Base_Chaines, n)
                                            : Run_2D(Valeurs_Chaines_2D, e->Position_2D, n);
      return run != nullptr && Octet_Chaines(run, n, o, ecrire, b);
    }
    default:
      return false;
  }
}

// Rebuilds the name and handle indexes and the size sums from the entries.
void Reconstruit_Index() {
  // Starts from empty indexes and zero sums, then takes in every live entry. Going upward from 1
  // makes premier the lowest index of each name.
  ++Generation_Variables;
  Index_Noms.Vide();
  Index_Series.clear();
  for (int g = 0; g < 3; ++g) Somme_Tailles[g] = Somme_Colonnes[g] = 0;
  for (int32_t k = 1; k < Prochaine_Variable; ++k) {
    Tableau_Variables& e = Table_Variables[static_cast<size_t>(k)];
    Indexe_Nom(e.Nom, k);
    if (e.Numero_Serie != 0) Index_Series[e.Numero_Serie] = k;
    for (int g = 0; g < 3; ++g) {
      Somme_Tailles[g] += Taille(e, g);
      Somme_Colonnes[g] += Colonnes(e, g);
    }
  }
}

template <class T>
void Taille_Pool(std::vector<T>& pool, int32_t capacite) {
  // Positions run from 0 to the capacity, hence one more than it. Elements past the new end are
  // lost.
  pool.resize(static_cast<size_t>(std::max(capacite, 0)) + 1);
  // Memory is given back only when far more is held than needed, so repeated small changes do not
  // reallocate. For 101 positions that means a reserve above 1428.
  if (pool.capacity() > 4 * pool.size() + 1024) pool.shrink_to_fit();
}

template <class T>
void Vide_Pool_2D(Pool_2D<T>& pool) {
  pool.Cellules.clear();
  // A small block of memory is kept for the next run, and one of more than 4096 cells is released.
  if (pool.Cellules.capacity() > 4096) pool.Cellules.shrink_to_fit();
  pool.Hors_Blocs.clear();
}

}  // namespace

// ---------------------------------------------------------------- lookup
bool Cherche_Variable_Vue(std::string_view nom, int32_t& index) {
  std::string tampon;
  return Cherche_Majuscule(Majuscule_Vue(nom, tampon), index);
}

bool Cherche_Variable(const std::string& nom, int32_t& index) { return Cherche_Variable_Vue(nom, index); }

bool Cherche_Variable_Locale(const std::string& nom, int32_t& index) {
  // The name is joined as given, without folding, so it has to come in capitals to match a stored
  // one. Unlike Cherche_Majuscule, this neither falls back on a global nor asks whether a SUB is
  // running.
  std::string local;
  local.reserve(Nom_Sub_Courante.size() + 1 + nom.size());
  local.append(Nom_Sub_Courante).append("!").append(nom);
  return Cherche_Exact(local, index);
}

bool Cherche_Variable_Exacte(std::string_view nom, int32_t& index) { return Cherche_Exact(nom, index); }

bool Variable_Existe(const std::string& nom) {
  int32_t k = 0;
  return Cherche_Variable_Vue(nom, k);
}

int32_t Type_Variable(const std::string& nom) {
  int32_t k = 0;
  // Unknown names give 0, which is no valid type code.
  if (!Cherche_Variable_Vue(nom, k)) return 0;
  return Table_Variables[static_cast<size_t>(k)].Code_Type;
}

bool Est_Parametre_Sub(const std::string& nom, int32_t sub) {
  if (sub < 1 || static_cast<size_t>(sub) >= Table_Sub.size()) return false;
  std::string tampon;
  std::string_view n = Majuscule_Vue(nom, tampon);
  const Tableau_Sub& s = Table_Sub[static_cast<size_t>(sub)];
  // The count is limited to kMax_Parametres_Sub before the loop reads the names, which are
  // numbered from 1.
  const int32_t nombre = std::min<int32_t>(s.Nombre_Parametres, kMax_Parametres_Sub);
  for (int32_t i = 1; i <= nombre; ++i)
    if (s.Noms_Parametres[static_cast<size_t>(i)] == n) return true;
  return false;
}

// ---------------------------------------------------------------- name rules
bool Nom_Variable_Valide(const std::string& nom) {
  auto lettre = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto interieur = [&](char c) { return lettre(c) || (c >= '0' && c <= '9') || c == '_'; };
  std::string tampon;
  std::string_view n = Majuscule_Vue(nom, tampon);
  if (n.empty()) return false;
  // A single letter is accepted before the length limit is looked at, so it stays valid whatever
  // the limit. A lone $ or digit is refused.
  if (n.size() == 1) return lettre(n[0]);
  if (!lettre(n[0])) return false;
  // Covers the characters between the first and the last. The last one is tested apart, because
  // only there may $ or % stand: A$ passes and A$B does not.
  for (size_t i = 1; i + 1 < n.size(); ++i)
    if (!interieur(n[i])) return false;
  const char d = n.back();
  if (!interieur(d) && d != '$' && d != '%') return false;
  return n.size() <= static_cast<size_t>(std::max(F().Longueur_Max_Nom, 0));
}

bool Est_Nom_Reserve(const std::string& nom, int32_t type) {
  // Only these two values of type are checked against the function names. For the others any name
  // counts as free.
  if (type != 4 && type != 9) return false;
  return Est_Fonction_Numerique(nom) || Est_Fonction_Chaine(nom);
}

// ---------------------------------------------------------------- creation
void Cree_Variable_Entiere(const std::string& nom) { Nouvelle_Entree(nom, 1); }
void Cree_Variable_Chaine(const std::string& nom) { Nouvelle_Entree(nom, 2); }
void Cree_Variable_Reelle(const std::string& nom) { Nouvelle_Entree(nom, 3); }

void Cree_Tableau_Entier_1D(const std::string& nom, int32_t borne) {
  Cree_1D(nom, borne, kGenre_Entier, 4, Valeurs_Entieres_1D, F().Capacite_Entiers_1D);
}
void Cree_Tableau_Chaine_1D(const std::string& nom, int32_t borne) {
  Cree_1D(nom, borne, kGenre_Chaine, 5, Valeurs_Chaines_1D, F().Capacite_Chaines_1D);
}
void Cree_Tableau_Reel_1D(const std::string& nom, int32_t borne) {
  Cree_1D(nom, borne, kGenre_Reel, 6, Valeurs_Reelles_1D, F().Capacite_Reels_1D);
}
void Cree_Tableau_Entier_2D(const std::string& nom, int32_t borne1, int32_t borne2) {
  Cree_2D(nom, borne1, borne2, kGenre_Entier, 7, Valeurs_Entieres_2D,
          F().Capacite_Lignes_Entiers_2D, F().Capacite_Colonnes_Entiers_2D);
}
void Cree_Tableau_Chaine_2D(const std::string& nom, int32_t borne1, int32_t borne2) {
  Cree_2D(nom, borne1, borne2, kGenre_Chaine, 8, Valeurs_Chaines_2D,
          F().Capacite_Lignes_Chaines_2D, F().Capacite_Colonnes_Chaines_2D);
}
void Cree_Tableau_Reel_2D(const std::string& nom, int32_t borne1, int32_t borne2) {
  Cree_2D(nom, borne1, borne2, kGenre_Reel, 9, Valeurs_Reelles_2D,
          F().Capacite_Lignes_Reels_2D, F().Capacite_Colonnes_Reels_2D);
}

// ---------------------------------------------------------------- index checks
bool Indice_Valide_1D(const std::string& nom, int64_t i) {
  Tableau_Variables* e = Entree_Par_Nom(nom);
  return e != nullptr && i >= 0 && i <= Borne_1D(*e);
}

bool Indices_Valides_2D(const std::string& nom, int64_t i, int64_t j) {
  Tableau_Variables* e = Entree_Par_Nom(nom);
  if (e == nullptr) return false;
  int64_t b1 = 0, b2 = 0;
  Bornes_2D(*e, b1, b2);
  return i >= 0 && i <= b1 && j >= 0 && j <= b2;
}

// ---------------------------------------------------------------- reads by name
int32_t Valeur_Entiere(const std::string& nom) {
  Tableau_Variables* e = Entree_Par_Nom(nom);
  // Reads the integer field without comparing the type, and an unknown name gives 0 without an
  // error.
  return e ? e->Entier : 0;
}

std::string Valeur_Chaine(const std::string& nom) {
  std::string tampon;
  std::string_view n = Majuscule_Vue(nom, tampon);
  // System names are tried first, so a variable of the same name would not be read here. The order
  // is the same in Valeur_Reelle.
  if (int32_t code = Code_Systeme_Chaine(n)) return Valeur_Systeme_Chaine(code);
  int32_t k = 0;
  if (!Cherche_Majuscule(n, k)) return std::string();
  return Table_Variables[static_cast<size_t>(k)].Chaine;
}

double Valeur_Reelle(const std::string& nom) {
  std::string tampon;
  std::string_view n = Majuscule_Vue(nom, tampon);
  if (int32_t code = Code_Systeme_Reel(n)) return Valeur_Systeme_Reelle(code);
  int32_t k = 0;
  if (!Cherche_Majuscule(n, k)) return 0.0;
  return Table_Variables[static_cast<size_t>(k)].Reel;
}

int32_t Lit_Element_Entier_1D(const std::string& nom, int32_t i) {
  return Lit_1D(nom, i, Valeurs_Entieres_1D, kGenre_Entier);
}
std::string Lit_Element_Chaine_1D(const std::string& nom, int32_t i) {
  return Lit_1D(nom, i, Valeurs_Chaines_1D, kGenre_Chaine);
}
double Lit_Element_Reel_1D(const std::string& nom, int32_t i) {
  return Lit_1D(nom, i, Valeurs_Reelles_1D, kGenre_Reel);
}
int32_t Lit_Element_Entier_2D(const std::string& nom, int32_t i, int32_t j) {
  return Lit_2D(nom, i, j, Valeurs_Entieres_2D, kGenre_Entier);
}
std::string Lit_Element_Chaine_2D(const std::string& nom, int32_t i, int32_t j) {
  return Lit_2D(nom, i, j, Valeurs_Chaines_2D, kGenre_Chaine);
}
double Lit_Element_Reel_2D(const std::string& nom, int32_t i, int32_t j) {
  return Lit_2D(nom, i, j, Valeurs_Reelles_2D, kGenre_Reel);
}

// ---------------------------------------------------------------- reads by index
namespace {

template <class T>
bool Element_1D_Index(int32_t index, int64_t i, int32_t code, std::vector<T>& pool, int g, T*& v) {
  // Unlike the readers by name, this compares the type code and reports failure by its result
  // alone, without setting the error flag. True with v still null means a valid index whose
  // position lies outside the pool; the callers turn that into a zero or empty value.
  Tableau_Variables* e = Entree_Par_Index(index);
  if (e == nullptr || e->Code_Type != code || i < 0 || i > Borne_1D(*e)) return false;
  v = Element_1D(pool, *e, g, i);
  return true;
}

template <class T>
bool Element_2D_Index(int32_t index, int64_t i, int64_t j, int32_t code, Pool_2D<T>& pool, int g,
                      T*& v) {
  Tableau_Variables* e = Entree_Par_Index(index);
  if (e == nullptr || e->Code_Type != code) return false;
  int64_t b1 = 0, b2 = 0;
  Bornes_2D(*e, b1, b2);
  if (i < 0 || i > b1 || j < 0 || j > b2) return false;
  v = Element_2D(pool, *e, g, i, j, false);
  return true;
}

// Lives as long as the program, so the string readers can hand out its address in place of a
// missing element.
const std::string kChaine_Vide;

}  // namespace

bool Element_Entier_1D_Index(int32_t index, int64_t i, int32_t& v) {
  int32_t* p = nullptr;
  if (!Element_1D_Index(index, i, 4, Valeurs_Entieres_1D, kGenre_Entier, p)) return false;
  v = p ? *p : 0;
  return true;
}
bool Element_Reel_1D_Index(int32_t index, int64_t i, double& v) {
  double* p = nullptr;
  if (!Element_1D_Index(index, i, 6, Valeurs_Reelles_1D, kGenre_Reel, p)) return false;
  v = p ? *p : 0.0;
  return true;
}
bool Element_Chaine_1D_Index(int32_t index, int64_t i, const std::string*& v) {
  std::string* p = nullptr;
  if (!Element_1D_Index(index, i, 5, Valeurs_Chaines_1D, kGenre_Chaine, p)) return false;
  // The pointer leads into the pool and not to a copy, so it must be used before an array is
  // created or deleted or the pool is resized.
  v = p ? p : &kChaine_Vide;
  return true;
}
bool Element_Entier_2D_Index(int32_t index, int64_t i, int64_t j, int32_t& v) {
  int32_t* p = nullptr;
  if (!Element_2D_Index(index, i, j, 7, Valeurs_Entieres_2D, kGenre_Entier, p)) return false;
  v = p ? *p : 0;
  return true;
}
bool Element_Reel_2D_Index(int32_t index, int64_t i, int64_t j, double& v) {
  double* p = nullptr;
  if (!Element_2D_Index(index, i, j, 9, Valeurs_Reelles_2D, kGenre_Reel, p)) return false;
  v = p ? *p : 0.0;
  return true;
}
bool Element_Chaine_2D_Index(int32_t index, int64_t i, int64_t j, const std::string*& v) {
  std::string* p = nullptr;
  if (!Element_2D_Index(index, i, j, 8, Valeurs_Chaines_2D, kGenre_Chaine, p)) return false;
  v = p ? p : &kChaine_Vide;
  return true;
}

// ---------------------------------------------------------------- writes by index
void Ecrit_Valeur_Entiere(int32_t index, int32_t v) {
  // Scalar writes ignore an invalid index and do not compare the type. An integer written to a
  // real variable would change the integer field, which a read of the real value does not see.
  if (Tableau_Variables* e = Entree_Par_Index(index)) e->Entier = v;
}
void Ecrit_Valeur_Chaine(int32_t index, const std::string& v) {
  if (Tableau_Variables* e = Entree_Par_Index(index)) e->Chaine = v;
}
std::string* Chaine_Variable(int32_t index) {
  Tableau_Variables* e = Entree_Par_Index(index);
  // Gives direct access for changing a string in place, and null for anything but a string scalar.
  // The pointer stops being valid when the table is resized or entries move.
  return e != nullptr && e->Code_Type == 2 ? &e->Chaine : nullptr;
}
void Ecrit_Valeur_Reelle(int32_t index, double v) {
  if (Tableau_Variables* e = Entree_Par_Index(index)) e->Reel = v;
}
void Ecrit_Element_Entier_1D(int32_t index, int32_t i, int32_t v) {
  Ecrit_1D(index, i, v, Valeurs_Entieres_1D, kGenre_Entier);
}
void Ecrit_Element_Chaine_1D(int32_t index, int32_t i, const std::string& v) {
  Ecrit_1D(index, i, v, Valeurs_Chaines_1D, kGenre_Chaine);
}
void Ecrit_Element_Reel_1D(int32_t index, int32_t i, double v) {
  Ecrit_1D(index, i, v, Valeurs_Reelles_1D, kGenre_Reel);
}
void Ecrit_Element_Entier_2D(int32_t index, int32_t i, int32_t j, int32_t v) {
  Ecrit_2D(index, i, j, v, Valeurs_Entieres_2D, kGenre_Entier);
}
void Ecrit_Element_Chaine_2D(int32_t index, int32_t i, int32_t j, const std::string& v) {
  Ecrit_2D(index, i, j, v, Valeurs_Chaines_2D, kGenre_Chaine);
}
void Ecrit_Element_Reel_2D(int32_t index, int32_t i, int32_t j, double v) {
  Ecrit_2D(index, i, j, v, Valeurs_Reelles_2D, kGenre_Reel);
}

// ---------------------------------------------------------------- deletion and reset
namespace {

// Entry k's storage, name and handle leave the indexes (the entry itself and
// the later ones stay where they are).
void Oublie_Entree(int32_t k) {
  Tableau_Variables& e = Table_Variables[static_cast<size_t>(k)];
  // Must come while the entry still has its type, sizes and base, as those say which gap to close.
  // The name and the serial are read further down for the same reason.
  Libere_Tableau(e, k);
  if (Info_Nom* info = Index_Noms.Cherche(e.Nom)) {
    if (--info->nombre <= 0) {
      Index_Noms.Efface(e.Nom);
    } else if (info->premier == k) {
      // The lowest carrier goes while others remain, so the next one upward becomes visible. Its
      // index is the one before any shift, which Supprime_Variable corrects afterwards.
      for (int32_t j = k + 1; j < Prochaine_Variable; ++j)
        if (Table_Variables[static_cast<size_t>(j)].Nom == e.Nom) {
          info->premier = j;
          break;
        }
    }
  }
  if (e.Numero_Serie != 0) Index_Series.erase(e.Numero_Serie);
}

}  // namespace

void Supprime_Variable(int32_t index) {
  if (index < 1 || index >= Prochaine_Variable) return;
  ++Generation_Variables;
  const int32_t k = index;
  // The indexes are corrected while the entries still stand at their old places, and only then are
  // the entries moved. The loop below relies on this, since it compares premier with the old index
  // j.
  Oublie_Entree(k);
  Retire_Des_Locaux(k);
  for (int32_t j = k + 1; j < Prochaine_Variable; ++j) {
    const Tableau_Variables& s = Table_Variables[static_cast<size_t>(j)];
    Info_Nom* n = Index_Noms.Cherche(s.Nom);
    if (n != nullptr && n->premier == j) n->premier = j - 1;
    // The serial stays with the variable while its index drops by one, so an address taken earlier
    // still reaches the same variable.
    if (s.Numero_Serie != 0) Index_Series[s.Numero_Serie] = j - 1;
  }

  std::move(Table_Variables.begin() + k + 1, Table_Variables.begin() + Prochaine_Variable,
            Table_Variables.begin() + k);
  // The last place now holds a moved-from entry, so it is blanked before the count drops.
  Table_Variables[static_cast<size_t>(Prochaine_Variable) - 1] = Tableau_Variables{};
  --Prochaine_Variable;
}

uint64_t Calcule_Contexte_Variables() {
  const Locaux_Sub& l = Locaux(Index_Sub_Courante);
  // Stores the version and the SUB next to the label, so it can be seen later whether the label
  // still applies. With no local present the label is that of the empty layout.
  Contexte_Courant.version = Version_Locaux;
  Contexte_Courant.sub = Index_Sub_Courante;
  Contexte_Courant.valeur = l.presents == 0 ? l.vide : l.suite[l.presents - 1].etat;
  return Contexte_Courant.valeur;
}

// Marks the creations made during the object's life as local. It counts instead of setting a flag,
// so objects can nest, and one made with false changes nothing.
Creation_Locale::Creation_Locale(bool locale) : locale_(locale) { g_creation_locale += locale_; }
Creation_Locale::~Creation_Locale() { g_creation_locale -= locale_; }

bool Supprime_Locaux_Fin() {
  Locaux_Sub& l = Locaux(Index_Sub_Courante);
  const int32_t n = static_cast<int32_t>(l.presents);
  for (int32_t j = 0; j < n; ++j) {
    const Pas_Local& a = l.suite[static_cast<size_t>(j)];
    // The fast way applies only when the locals are exactly the last n entries, in order. With
    // Prochaine_Variable = 10 and three locals, they must stand at 7, 8 and 9. Otherwise nothing
    // has been changed yet, and the caller has to delete them another way.
    if (a.index != Prochaine_Variable - n + j || Table_Variables[static_cast<size_t>(a.index)].Nom != a.nom)
      return false;
  }
  // From the last: each is then the last entry, and nothing moves.
  for (int32_t j = 0; j < n; ++j) {
    const int32_t k = Prochaine_Variable - 1;
    Oublie_Entree(k);
    Table_Variables[static_cast<size_t>(k)] = Tableau_Variables{};
    --Prochaine_Variable;
  }
  // Only the count goes back to 0. The steps stay in suite, so the next call can follow them and
  // get the same labels again.
  l.presents = 0;
  ++Version_Locaux;
  return true;
}

void Init_Tableau_Variables() {
  const size_t fin = std::min(Table_Variables.size(), static_cast<size_t>(std::max(F().Capacite_Variables, 0)) + 1);
  for (size_t k = 1; k < fin; ++k) Table_Variables[k] = Tableau_Variables{};
  // Entries past the capacity are never reached; clear them as well.
  for (size_t k = fin; k < Table_Variables.size(); ++k) Table_Variables[k] = Tableau_Variables{};
  Prochaine_Variable = 1;
  ++Generation_Variables;
  // Dropping the records also drops the labels of the empty layouts, and each SUB takes a new one
  // when it is next used.
  g_locaux.clear();
  ++Version_Locaux;
  Index_Noms.Vide();
  Index_Series.clear();
  // The sums return to zero, so the next arrays start at base 1. The one-dimensional pools are
  // left as they are, as Cree_1D clears the positions it takes.
  for (int g = 0; g < 3; ++g) Somme_Tailles[g] = Somme_Colonnes[g] = 0;
  Vide_Pool_2D(Valeurs_Entieres_2D);
  Vide_Pool_2D(Valeurs_Reelles_2D);
  Vide_Pool_2D(Valeurs_Chaines_2D);
}

void Dimensionne_Variables() {
  TForm1& f = F();
  ++Generation_Variables;
  // Index 0 is unused, so the table needs one position more than its capacity.
  Table_Variables.resize(static_cast<size_t>(std::max(f.Capacite_Variables, 0)) + 1);
  if (Table_Variables.capacity() > 4 * Table_Variables.size() + 1024) Table_Variables.shrink_to_fit();
  if (Prochaine_Variable > static_cast<int32_t>(Table_Variables.size()) - 1) {
    // Entries past the new length are gone: the index follows.
    Prochaine_Variable = std::max<int32_t>(1, static_cast<int32_t>(Table_Variables.size()) - 1);
    // Runs after the new Prochaine_Variable is set, because -1 means every local at or past it.
    // Reconstruit_Index then forgets the names and serials of the lost entries and counts the sums
    // anew.
    Retire_Des_Locaux(-1);
    Reconstruit_Index();
  }
  Taille_Pool(Valeurs_Entieres_1D, f.Capacite_Entiers_1D);
  Taille_Pool(Valeurs_Chaines_1D, f.Capacite_Chaines_1D);
  Taille_Pool(Valeurs_Reelles_1D, f.Capacite_Reels_1D);
  // The matrices store only their arrays' blocks: their capacities are the
  // bounds of the positions and need no storage.
}

// ---------------------------------------------------------------- ADR and POKE
int64_t Adresse_Variable(int32_t index) {
  Tableau_Variables* e = Entree_Par_Index(index);
  if (e == nullptr) return 0;
  // The serial is given at the first request and kept, so later calls return the same address.
  // Variables whose address is never asked for use none.
  if (e->Numero_Serie == 0) {
    int64_t s = Derniere_Serie + 1;
    // Past the highest serial the search starts again at 1 and skips those still in use.
    if (s > kMax_Serie) s = 1;
    while (Index_Series.count(s) != 0) s = s >= kMax_Serie ? 1 : s + 1;
    Derniere_Serie = s;
    e->Numero_Serie = s;
    Index_Series[s] = index;
  }
  return e->Numero_Serie * kPas_Adresse;
}

// Takes octet by value, as Octet_Variable reads it here, while Peek_Octet passes a reference for
// it to fill. Both return false when the address matches no byte of a live variable.
bool Poke_Octet(int64_t adresse, uint8_t octet) { return Octet_Variable(adresse, true, octet); }

bool Peek_Octet(int64_t adresse, uint8_t& octet) { return Octet_Variable(adresse, false, octet); }
