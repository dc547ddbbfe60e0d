// Variable store and system variables: layout of arrays in the pools,
// lookup, name rules, deletion, reads and writes, ADR handles, system values.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/erreur_externe.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/table_hachage.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

// Tests simulate running inside a SUB by setting the two globals directly. They are put back
// before the base class tears down, so a failed test does not leave the next one resolving local
// names.
class Variables : public Banc_Evaluateur {
 protected:
  void TearDown() override {
    Dans_Sub = 0;
    Nom_Sub_Courante.clear();
    Banc_Evaluateur::TearDown();
  }
};

// Table index of nom, or 0 when it is not found; real entries start at 1, so 0 is free to mean
// absence. The lookup follows the SUB scoping rules, so the result depends on Dans_Sub and
// Nom_Sub_Courante at the time of the call.
int32_t Index(const std::string& nom) {
  int32_t k = 0;
  return Cherche_Variable(nom, k) ? k : 0;
}

// An unknown name yields entry 0 instead of a failure. Creating variables can grow the table and
// deleting them shifts entries, so fetch the reference again after either.
const Tableau_Variables& Entree(const std::string& nom) {
  return Table_Variables[static_cast<size_t>(Index(nom))];
}

// The first entry named nom, by a scan of the table.
int32_t Scan(const std::string& nom) {
  // Live entries fill 1 to Prochaine_Variable - 1 without holes. The comparison is exact, so nom
  // must be given in capitals, as the table stores it.
  for (int32_t k = 1; k < Prochaine_Variable; ++k)
    if (Table_Variables[static_cast<size_t>(k)].Nom == nom) return k;
  return 0;
}

// Every array sits at 1 + the sums of the sizes of the entries before it.
void Verifie_Disposition() {
  // Integers, strings and reals each have their own running sums, and columns are summed apart
  // from rows.
  int64_t tailles[3] = {0, 0, 0}, colonnes[3] = {0, 0, 0};
  for (int32_t k = 1; k < Prochaine_Variable; ++k) {
    const Tableau_Variables& e = Table_Variables[static_cast<size_t>(k)];
    const int32_t bases[3] = {e.Base_Entiers, e.Base_Chaines, e.Base_Reels};
    const int32_t cols[3] = {e.Base_Col_Entiers, e.Base_Col_Chaines, e.Base_Col_Reels};
    const int32_t t[3] = {e.Taille_Entiers, e.Taille_Chaines, e.Taille_Reels};
    const int32_t c[3] = {e.Colonnes_Entiers, e.Colonnes_Chaines, e.Colonnes_Reels};
    for (int g = 0; g < 3; ++g) {
      // A base is compared only where the entry owns space of that kind; elsewhere it has no
      // meaning. With A%(5) then B%(3), A% sits at 1 with size 6 and B% must sit at 7.
      if (t[g] > 0) {
        EXPECT_EQ(bases[g], 1 + tailles[g]) << e.Nom;
      }
      if (c[g] > 0) {
        EXPECT_EQ(cols[g], 1 + colonnes[g]) << e.Nom;
      }
      // Added after the comparison, so an entry is measured against its predecessors alone.
      tailles[g] += t[g];
      colonnes[g] += c[g];
    }
  }
}

TEST_F(Variables, SystemVariablesAreEntriesOneToFiftyTwo) {
  // The index of the next entry to be created: 52 system entries, then the first free place.
  EXPECT_EQ(Prochaine_Variable, 53);
  EXPECT_EQ(Table_Variables[1].Nom, "CLIPBOARD_STRING_PASTE$");
  EXPECT_EQ(Table_Variables[1].Code_Type, 2);
  EXPECT_EQ(Table_Variables[17].Nom, "PI");
  EXPECT_EQ(Table_Variables[17].Code_Type, 3);
  EXPECT_EQ(Table_Variables[29].Nom, "INKEY$");
  EXPECT_EQ(Table_Variables[52].Nom, "NUMBER_3D_TARGET");
  int chaines = 0, reels = 0;
  for (int k = 1; k <= 52; ++k) {
    const auto& e = Table_Variables[static_cast<size_t>(k)];
    (e.Code_Type == 2 ? chaines : reels) += 1;
    // The "$" suffix and type 2 go together in both directions; the other system entries are
    // reals.
    EXPECT_EQ(e.Code_Type == 2, e.Nom.back() == '$') << e.Nom;
    EXPECT_EQ(Index(e.Nom), k);
  }
  EXPECT_EQ(chaines, 12);
  EXPECT_EQ(reels, 40);
  EXPECT_EQ(Form1->Capacite_Variables, 68);
  // One more than the capacity, because entry 0 is unused.
  EXPECT_EQ(Table_Variables.size(), 69u);
  EXPECT_EQ(Valeurs_Entieres_1D.size(), 201u);
}

TEST_F(Variables, PoolPositionsOfIntegerArrays) {
  // The pool is dirtied first, so that the zeros found later prove that creation clears its
  // positions.
  for (int p = 1; p <= 14; ++p) Valeurs_Entieres_1D[static_cast<size_t>(p)] = 99;
  // The bound is inclusive: 5 gives the elements 0 to 5, hence a size of 6.
  Cree_Tableau_Entier_1D("A%", 5);
  EXPECT_EQ(Entree("A%").Code_Type, 4);
  EXPECT_EQ(Entree("A%").Base_Entiers, 1);
  EXPECT_EQ(Entree("A%").Taille_Entiers, 6);
  // Positions 1 to 6 and the spare position 7 are cleared; 8 is untouched.
  for (int p = 1; p <= 7; ++p) EXPECT_EQ(Valeurs_Entieres_1D[static_cast<size_t>(p)], 0) << p;
  EXPECT_EQ(Valeurs_Entieres_1D[8], 99);
  // The name is stored in capitals, so "b%" is found as "B%". Its base is 1 + 6 = 7, which is the
  // spare position left after A%.
  Cree_Tableau_Entier_1D("b%", 3);
  EXPECT_EQ(Entree("B%").Base_Entiers, 7);
  EXPECT_EQ(Entree("B%").Taille_Entiers, 4);
  // Elements 0 to 3 take positions 7 to 10, and 11 is the new spare one.
  for (int p = 7; p <= 11; ++p) EXPECT_EQ(Valeurs_Entieres_1D[static_cast<size_t>(p)], 0) << p;
  EXPECT_EQ(Valeurs_Entieres_1D[12], 99);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(Lit_Element_Entier_1D("A%", i), 0);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(Lit_Element_Entier_1D("B%", i), 0);
  EXPECT_EQ(Entree("B%").Base_Reels, 0);
  EXPECT_EQ(Entree("B%").Taille_Reels, 0);
}

TEST_F(Variables, OneAndTwoDimensionalArraysShareTheSums) {
  // Bounds 2 and 3 give three rows and four columns. Rows go into Taille_Reels and columns into
  // Colonnes_Reels.
  Cree_Tableau_Reel_2D("M", 2, 3);
  const auto& m = Entree("M");
  EXPECT_EQ(m.Code_Type, 9);
  EXPECT_EQ(m.Base_Reels, 1);
  EXPECT_EQ(m.Base_Col_Reels, 1);
  EXPECT_EQ(m.Taille_Reels, 3);
  EXPECT_EQ(m.Colonnes_Reels, 4);
  Cree_Tableau_Reel_1D("V", 4);
  EXPECT_EQ(Entree("V").Base_Reels, 4);  // M's three rows count in the sum
  Cree_Tableau_Reel_2D("N", 1, 1);
  // M's three rows and V's five elements come before N.
  EXPECT_EQ(Entree("N").Base_Reels, 1 + 3 + 5);
  // V is one-dimensional and adds no column, so only M's four count.
  EXPECT_EQ(Entree("N").Base_Col_Reels, 1 + 4);
  // String and integer arrays never share a sum.
  Cree_Tableau_Chaine_1D("S$", 2);
  Cree_Tableau_Entier_1D("N%", 2);
  EXPECT_EQ(Entree("S$").Base_Chaines, 1);
  EXPECT_EQ(Entree("N%").Base_Entiers, 1);
  Verifie_Disposition();
}

// Six arrays of different types and shapes are created before anything is written, so two arrays
// sharing a position would spoil a value read back at the end.
TEST_F(Variables, ElementsReadBackWhatWasWritten) {
  Cree_Tableau_Entier_1D("A%", 4);
  Cree_Tableau_Reel_2D("M", 2, 3);
  Cree_Tableau_Chaine_2D("G$", 3, 2);
  Cree_Tableau_Entier_2D("K%", 1, 1);
  Cree_Tableau_Reel_1D("V", 2);
  Cree_Tableau_Chaine_1D("S$", 1);
  // Writes take a table index while reads take a name, so a round trip also checks that both
  // resolve to the same entry.
  for (int i = 0; i <= 4; ++i) Ecrit_Element_Entier_1D(Index("A%"), i, 10 + i);
  // The value encodes its position: M(1, 2) holds 12.5, so swapped subscripts or a wrong stride
  // would show.
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 3; ++j) Ecrit_Element_Reel_2D(Index("M"), i, j, i * 10 + j + 0.5);
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 2; ++j)
      Ecrit_Element_Chaine_2D(Index("G$"), i, j, std::to_string(i) + "," + std::to_string(j));
  Ecrit_Element_Entier_2D(Index("K%"), 1, 0, -7);
  Ecrit_Element_Reel_1D(Index("V"), 2, 1e300);
  // Texts are plain bytes: E9 is not valid UTF-8 here and must come back unchanged.
  Ecrit_Element_Chaine_1D(Index("S$"), 1, "\xE9t\xE9");
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(Lit_Element_Entier_1D("a%", i), 10 + i);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 3; ++j) EXPECT_EQ(Lit_Element_Reel_2D("M", i, j), i * 10 + j + 0.5);
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 2; ++j)
      EXPECT_EQ(Lit_Element_Chaine_2D("G$", i, j), std::to_string(i) + "," + std::to_string(j));
  EXPECT_EQ(Lit_Element_Entier_2D("K%", 1, 0), -7);
  // The mirror of the element written at (1, 0) must still be clear.
  EXPECT_EQ(Lit_Element_Entier_2D("K%", 0, 1), 0);
  EXPECT_EQ(Lit_Element_Reel_1D("V", 2), 1e300);
  EXPECT_EQ(Lit_Element_Chaine_1D("S$", 1), "\xE9t\xE9");
  // A read outside the bounds would have set this to 1.
  EXPECT_EQ(Erreur_Evaluation, 0);
}

TEST_F(Variables, ScalarsStartClearAndTakeWrites) {
  Cree_Variable_Entiere("i%");
  Cree_Variable_Chaine("t$");
  Cree_Variable_Reelle("x");
  // Scalars have types 1 for integers, 2 for strings and 3 for reals; Type_Variable gives 0 for an
  // unknown name.
  EXPECT_EQ(Entree("I%").Code_Type, 1);
  EXPECT_EQ(Type_Variable("T$"), 2);
  EXPECT_EQ(Type_Variable("x"), 3);
  EXPECT_EQ(Type_Variable("NOPE"), 0);
  EXPECT_EQ(Valeur_Entiere("I%"), 0);
  EXPECT_EQ(Valeur_Chaine("T$"), "");
  EXPECT_EQ(Valeur_Reelle("X"), 0.0);
  Ecrit_Valeur_Entiere(Index("I%"), -5);
  Ecrit_Valeur_Chaine(Index("T$"), "abc");
  Ecrit_Valeur_Reelle(Index("X"), 0.25);
  EXPECT_EQ(Valeur_Entiere("i%"), -5);
  EXPECT_EQ(Valeur_Chaine("t$"), "abc");
  EXPECT_EQ(Valeur_Reelle("x"), 0.25);
  // Reading an unknown scalar gives the neutral value of the type asked for.
  EXPECT_EQ(Valeur_Entiere("UNKNOWN%"), 0);
  EXPECT_EQ(Valeur_Chaine("UNKNOWN$"), "");
  EXPECT_EQ(Valeur_Reelle("UNKNOWN"), 0.0);
  EXPECT_TRUE(Variable_Existe("t$"));
  // The suffix belongs to the name: T$ exists, T does not.
  EXPECT_FALSE(Variable_Existe("T"));
}

// Deletion closes the gap in the table and in the pools, so later arrays move. The test fills
// seven variables, frees some, and checks after each step that the others kept their contents.
TEST_F(Variables, FreeOfAMiddleArrayKeepsTheOthers) {
  Cree_Tableau_Entier_1D("A%", 3);
  Cree_Tableau_Reel_2D("B", 2, 2);
  Cree_Variable_Reelle("X");
  Cree_Tableau_Entier_1D("C%", 4);
  Cree_Tableau_Reel_1D("D", 3);
  Cree_Tableau_Entier_2D("E%", 1, 2);
  Cree_Tableau_Entier_1D("F%", 2);
  // Each array gets its own range of hundreds, so a wrong value tells which array it came from.
  auto remplit = [] {
    for (int i = 0; i <= 3; ++i) Ecrit_Element_Entier_1D(Index("A%"), i, 100 + i);
    for (int i = 0; i <= 2; ++i)
      for (int j = 0; j <= 2; ++j) Ecrit_Element_Reel_2D(Index("B"), i, j, 200 + i * 3 + j);
    for (int i = 0; i <= 4; ++i) Ecrit_Element_Entier_1D(Index("C%"), i, 300 + i);
    for (int i = 0; i <= 3; ++i) Ecrit_Element_Reel_1D(Index("D"), i, 400 + i);
    for (int i = 0; i <= 1; ++i)
      for (int j = 0; j <= 2; ++j) Ecrit_Element_Entier_2D(Index("E%"), i, j, 500 + i * 3 + j);
    for (int i = 0; i <= 2; ++i) Ecrit_Element_Entier_1D(Index("F%"), i, 600 + i);
    Ecrit_Valeur_Reelle(Index("X"), 7.5);
  };
  // The flags skip the arrays already freed. Reading those would return 0 and report an error
  // instead of the old contents.
  auto verifie = [](bool avec_c, bool avec_b) {
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(Lit_Element_Entier_1D("A%", i), 100 + i);
    if (avec_b) {
      for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) EXPECT_EQ(Lit_Element_Reel_2D("B", i, j), 200 + i * 3 + j);
    }
    if (avec_c) {
      for (int i = 0; i <= 4; ++i) EXPECT_EQ(Lit_Element_Entier_1D("C%", i), 300 + i);
    }
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(Lit_Element_Reel_1D("D", i), 400 + i);
    for (int i = 0; i <= 1; ++i)
      for (int j = 0; j <= 2; ++j) EXPECT_EQ(Lit_Element_Entier_2D("E%", i, j), 500 + i * 3 + j);
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(Lit_Element_Entier_1D("F%", i), 600 + i);
    EXPECT_EQ(Valeur_Reelle("X"), 7.5);
  };
  remplit();
  verifie(true, true);
  const int32_t avant = Prochaine_Variable;
  // C% holds five integer positions between A% and E%, so F% must move from base 12 = 1 + 4 + 5 +
  // 2 down to 7 together with its values.
  Supprime_Variable(Index("C%"));
  EXPECT_EQ(Prochaine_Variable, avant - 1);
  EXPECT_FALSE(Variable_Existe("C%"));
  verifie(false, true);
  Verifie_Disposition();
  Supprime_Variable(Index("B"));
  verifie(false, false);
  Verifie_Disposition();
  // B's three rows no longer count, so D moves from 4 to 1.
  EXPECT_EQ(Entree("D").Base_Reels, 1);
  // New arrays are clear and share no position with the remaining ones.
  Cree_Tableau_Entier_1D("G%", 5);
  Cree_Tableau_Entier_2D("H%", 2, 2);
  Cree_Tableau_Reel_2D("R", 3, 1);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(Lit_Element_Entier_1D("G%", i), 0);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j) EXPECT_EQ(Lit_Element_Entier_2D("H%", i, j), 0);
  // The newcomers are filled with negative numbers, which the older arrays never hold; any shared
  // position would then fail in verifie.
  for (int i = 0; i <= 5; ++i) Ecrit_Element_Entier_1D(Index("G%"), i, -1);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j) Ecrit_Element_Entier_2D(Index("H%"), i, j, -2);
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 1; ++j) Ecrit_Element_Reel_2D(Index("R"), i, j, -3);
  verifie(false, false);
  Verifie_Disposition();
  // Freeing a scalar moves the later entries down and keeps their values.
  Supprime_Variable(Index("X"));
  EXPECT_FALSE(Variable_Existe("X"));
  // X stood before D in the table, so D's index drops by one. A scalar takes no place in the array
  // pools, so the bases stay as they were.
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(Lit_Element_Reel_1D("D", i), 400 + i);
  EXPECT_EQ(Lit_Element_Entier_2D("H%", 2, 2), -2);
  EXPECT_EQ(Lit_Element_Reel_2D("R", 3, 1), -3);
}

TEST_F(Variables, GrowthOfTheTableAndThePools) {
  for (int k = 0; k < 100; ++k) Cree_Variable_Reelle("V" + std::to_string(k));
  // 52 system entries plus 100 new ones, and the next free index after them.
  EXPECT_EQ(Prochaine_Variable, 153);
  // The default capacity of 68 is exceeded, so the table has grown to hold exactly the 152 entries
  // in use. The vector is larger by two: the unused entry 0 and one spare place at the end.
  EXPECT_EQ(Form1->Capacite_Variables, 152);
  EXPECT_EQ(Table_Variables.size(), 154u);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(Index("V" + std::to_string(k)), 53 + k);
  Cree_Tableau_Entier_1D("A%", 500);
  // A bound of 500 needs 501 elements; the vector adds position 0 and the spare position that
  // creation clears after the array.
  EXPECT_EQ(Form1->Capacite_Entiers_1D, 501);
  EXPECT_EQ(Valeurs_Entieres_1D.size(), 503u);
  Ecrit_Element_Entier_1D(Index("A%"), 500, 42);
  EXPECT_EQ(Lit_Element_Entier_1D("A%", 500), 42);
  Cree_Tableau_Chaine_2D("G$", 300, 250);
  // The two-dimensional pool grows in rows and columns separately, to 300 + 1 and 250 + 1.
  EXPECT_EQ(Form1->Capacite_Lignes_Chaines_2D, 301);
  EXPECT_EQ(Form1->Capacite_Colonnes_Chaines_2D, 251);
  Ecrit_Element_Chaine_2D(Index("G$"), 300, 250, "z");
  EXPECT_EQ(Lit_Element_Chaine_2D("G$", 300, 250), "z");
  // The next run starts from the default capacities.
  Form1->Init_Analyseur_De_Ligne();
  EXPECT_EQ(Form1->Capacite_Variables, 68);
  EXPECT_EQ(Table_Variables.size(), 69u);
  EXPECT_EQ(Valeurs_Entieres_1D.size(), 201u);
  EXPECT_EQ(Prochaine_Variable, 53);
  EXPECT_FALSE(Variable_Existe("A%"));
  EXPECT_FALSE(Variable_Existe("V0"));
}

// A local variable is an ordinary table entry named after its SUB, "!" and the variable. Inside a
// SUB the lookup tries that qualified name first and falls back on the plain one.
TEST_F(Variables, LocalNamesComeFirstInsideASub) {
  Cree_Variable_Reelle("X");
  Cree_Variable_Reelle("Y");
  // Entries 53, 54 and 55 are X, Y and the local X of S.
  Cree_Variable_Reelle("S!X");
  const int32_t global = Index("X");
  EXPECT_EQ(global, 53);
  int32_t k = 0;
  Dans_Sub = 1;
  Nom_Sub_Courante = "S";
  // The name is turned into capitals and qualified before the search, so "x" finds "S!X".
  ASSERT_TRUE(Cherche_Variable("x", k));
  EXPECT_EQ(k, 55);
  EXPECT_EQ(Index("Y"), 54);  // no local Y: the global one
  Ecrit_Valeur_Reelle(55, 3.0);
  EXPECT_EQ(Valeur_Reelle("X"), 3.0);
  // The local lookup qualifies the name too, but it neither changes the case nor falls back on a
  // global variable.
  EXPECT_TRUE(Cherche_Variable_Locale("X", k));
  EXPECT_EQ(k, 55);
  EXPECT_FALSE(Cherche_Variable_Locale("x", k));  // taken as given
  EXPECT_FALSE(Cherche_Variable_Locale("Y", k));
  // No "T!X" exists, so the global X answers again.
  Nom_Sub_Courante = "T";
  EXPECT_EQ(Index("X"), global);
  Dans_Sub = 0;
  // With Dans_Sub at 0 the SUB name is ignored, even when it is still set.
  Nom_Sub_Courante = "S";
  EXPECT_EQ(Index("X"), global);
  // The write to entry 55 left the global X alone.
  EXPECT_EQ(Valeur_Reelle("X"), 0.0);
}

TEST_F(Variables, ParametersOfASub) {
  // Table_Sub is global, so the entry is saved here and put back at the end.
  Tableau_Sub sauve = Table_Sub[1];
  Table_Sub[1].Nom_Sub = "DRAW";
  Table_Sub[1].Nombre_Parametres = 2;
  Table_Sub[1].Noms_Parametres[1] = "DRAW!X%";
  Table_Sub[1].Noms_Parametres[2] = "DRAW!T$";
  // A parameter must be given with its qualified name. Case does not matter, but a bare "X%" does
  // not match.
  EXPECT_TRUE(Est_Parametre_Sub("draw!x%", 1));
  EXPECT_TRUE(Est_Parametre_Sub("DRAW!T$", 1));
  EXPECT_FALSE(Est_Parametre_Sub("X%", 1));
  EXPECT_FALSE(Est_Parametre_Sub("DRAW!Y", 1));
  EXPECT_FALSE(Est_Parametre_Sub("DRAW!X%", 2));
  // A SUB number outside the table gives false instead of reading out of range.
  EXPECT_FALSE(Est_Parametre_Sub("DRAW!X%", 0));
  EXPECT_FALSE(Est_Parametre_Sub("DRAW!X%", 100000));
  Table_Sub[1] = sauve;
}

TEST_F(Variables, NameRules) {
  struct Cas {
    std::string nom;
    bool valide;
  };
  // A name starts with a letter, goes on with letters, digits or "_", and may end with one "$" or
  // "%". "A%%" has one suffix too many, "$" has no letter before it, and accented letters are
  // refused.
  const Cas cas[] = {
      {"", false},       {"A", true},       {"a", true},        {"1A", false},
      {"A-B", false},    {"A$", true},      {"B_2%", true},     {"$", false},
      {"_", false},      {"1", false},      {"AB", true},       {"A1", true},
      {"A_", true},      {"_A", false},     {"A$B", false},     {"A%%", false},
      {"A B", false},    {"\xE9T\xE9", false}, {"Z9_Y$", true}, {"A.B", false},
  };
  for (const Cas& c : cas) EXPECT_EQ(Nom_Variable_Valide(c.nom), c.valide) << c.nom;
  // The limit is 200 characters, with the suffix counted: 199 letters plus "$" still pass.
  EXPECT_TRUE(Nom_Variable_Valide(std::string(200, 'A')));
  EXPECT_FALSE(Nom_Variable_Valide(std::string(201, 'A')));
  EXPECT_TRUE(Nom_Variable_Valide(std::string(199, 'A') + "$"));
}

TEST_F(Variables, ReservedNamesForTypesFourAndNine) {
  // For types 4 and 9, function names are refused whatever their case. For types 1, 5 and 6 the
  // same name is not reserved.
  EXPECT_TRUE(Est_Nom_Reserve("SIN", 4));
  EXPECT_TRUE(Est_Nom_Reserve("sin", 9));
  EXPECT_TRUE(Est_Nom_Reserve("LEFT$", 4));
  EXPECT_FALSE(Est_Nom_Reserve("SIN", 1));
  EXPECT_FALSE(Est_Nom_Reserve("SIN", 5));
  EXPECT_FALSE(Est_Nom_Reserve("SIN", 6));
  // The whole name is compared, so one that merely begins like a function is free.
  EXPECT_FALSE(Est_Nom_Reserve("SINUS", 4));
}

TEST_F(Variables, IndexChecks) {
  Cree_Variable_Entiere("S%");
  Cree_Tableau_Reel_1D("V", 3);
  Cree_Tableau_Chaine_2D("G$", 2, 4);
  // A scalar behaves as an array with bound 0: index 0 passes and 1 does not.
  EXPECT_TRUE(Indice_Valide_1D("S%", 0));
  EXPECT_FALSE(Indice_Valide_1D("S%", 1));
  EXPECT_FALSE(Indice_Valide_1D("S%", -1));
  EXPECT_TRUE(Indice_Valide_1D("v", 3));
  EXPECT_FALSE(Indice_Valide_1D("V", 4));
  EXPECT_FALSE(Indice_Valide_1D("V", -1));
  // An unknown name has no valid index, not even 0.
  EXPECT_FALSE(Indice_Valide_1D("W", 0));
  EXPECT_TRUE(Indice_Valide_1D("G$", 0));  // a 2D array has bound 0 here
  EXPECT_FALSE(Indice_Valide_1D("G$", 1));
  EXPECT_TRUE(Indices_Valides_2D("G$", 2, 4));
  EXPECT_FALSE(Indices_Valides_2D("G$", 3, 4));
  EXPECT_FALSE(Indices_Valides_2D("G$", 2, 5));
  EXPECT_FALSE(Indices_Valides_2D("G$", -1, 0));
  EXPECT_TRUE(Indices_Valides_2D("S%", 0, 0));
  EXPECT_FALSE(Indices_Valides_2D("S%", 0, 1));
  // In the two-dimensional check a one-dimensional array counts as having bound 0 both ways,
  // whatever its real length.
  EXPECT_TRUE(Indices_Valides_2D("V", 0, 0));
  EXPECT_FALSE(Indices_Valides_2D("V", 1, 0));
  EXPECT_FALSE(Indices_Valides_2D("W", 0, 0));
  EXPECT_TRUE(Indice_Valide_1D("V", 0));
  // The index must be compared at its full 64 bits: cut to 32 bits, 2^40 would become 0 and pass.
  EXPECT_FALSE(Indice_Valide_1D("V", int64_t{1} << 40));
}

TEST_F(Variables, ReadOutsideTheBoundsSetsTheDetail) {
  Cree_Tableau_Entier_1D("A%", 2);
  Cree_Tableau_Reel_2D("M", 1, 1);
  // A refused read still returns a neutral value; the error is reported through the globals, which
  // the caller has to look at.
  EXPECT_EQ(Lit_Element_Entier_1D("A%", 3), 0);
  EXPECT_EQ(Erreur_Evaluation, 1);
  EXPECT_EQ(Message_Erreur_Evaluation, "Index overflow");
  // Cleared by hand, so that the next check sees a new error and not this one.
  Erreur_Evaluation = 0;
  // Language 2 selects the French text, whose accented letter is a single byte.
  Langue = 2;
  EXPECT_EQ(Lit_Element_Reel_2D("M", 0, 2), 0.0);
  EXPECT_EQ(Erreur_Evaluation, 1);
  EXPECT_EQ(Message_Erreur_Evaluation, "D\xE9passement d'indice");
  Erreur_Evaluation = 0;
  EXPECT_EQ(Lit_Element_Chaine_1D("NONE$", 0), "");
  EXPECT_EQ(Erreur_Evaluation, 1);
}

// Random creations and deletions compare the name lookup with a plain scan after each step. Both
// must give the first entry of that name, even when several exist.
TEST_F(Variables, IndexMatchesALinearScanThroughCreationAndDeletion) {
  // A fixed seed gives the same sequence on each run, so the step printed by a failure can be
  // reached again.
  std::mt19937 alea(12345);
  // With eight names and 600 steps, duplicates are frequent. "PI" also duplicates a system entry,
  // and then the system one must win because it comes first. Creation here does not tie the suffix
  // to the type.
  const std::vector<std::string> noms = {"A", "B%", "C$", "S!A", "T!A", "PI", "D", "E%"};
  for (int pas = 0; pas < 600; ++pas) {
    const std::string& nom = noms[alea() % noms.size()];
    const unsigned action = alea() % 6;
    // Half of the draws create. With no entry beyond the system ones a creation is forced, since
    // there is nothing to delete and the modulo below would divide by zero.
    if (action < 3 || Prochaine_Variable <= 53) {
      switch (alea() % 4) {
        case 0: Cree_Variable_Reelle(nom); break;
        case 1: Cree_Tableau_Entier_1D(nom, static_cast<int32_t>(alea() % 5)); break;
        case 2: Cree_Tableau_Reel_2D(nom, static_cast<int32_t>(alea() % 3), static_cast<int32_t>(alea() % 3)); break;
        default: Cree_Tableau_Chaine_1D(nom, static_cast<int32_t>(alea() % 4)); break;
      }
    } else {
      // The index is drawn from 53 upwards, so the system entries stay. Deleting the first of two
      // duplicates must make the lookup find the second.
      Supprime_Variable(53 + static_cast<int32_t>(alea() % static_cast<unsigned>(Prochaine_Variable - 53)));
    }
    for (const std::string& n : noms) {
      int32_t k = 0;
      const bool trouve = Cherche_Variable(n, k);
      EXPECT_EQ(trouve ? k : 0, Scan(n)) << n << " at step " << pas;
    }
    Verifie_Disposition();
  }
}

TEST_F(Variables, NumberOfVariables) {
  // The count leaves out the 52 system entries; an array counts as one whatever its size.
  EXPECT_EQ(Valeur_Reelle("NUMBER_VARIABLES"), 0.0);
  Cree_Variable_Reelle("A");
  EXPECT_EQ(Valeur_Reelle("number_variables"), 1.0);
  Cree_Tableau_Entier_1D("B%", 3);
  EXPECT_EQ(Valeur_Reelle("NUMBER_VARIABLES"), 2.0);
  Supprime_Variable(Index("A"));
  EXPECT_EQ(Valeur_Reelle("NUMBER_VARIABLES"), 1.0);
}

TEST_F(Variables, SystemValues) {
  EXPECT_EQ(Valeur_Chaine("VERSION$"), "0.9.27");
  EXPECT_EQ(Valeur_Chaine("environment$"), "CLASSIC");
  EXPECT_EQ(Valeur_Chaine("SYSTEM$"), "WINDOWS");
  const double pi = Valeur_Reelle("PI");
  uint64_t bits = 0;
  // The bits are compared, so a value that is merely close to pi does not pass.
  std::memcpy(&bits, &pi, sizeof bits);
  EXPECT_EQ(bits, 0x400921FB54442D18ull);
  // An assignment writes the stored value, which no read returns.
  Ecrit_Valeur_Reelle(Index("PI"), 3.0);
  EXPECT_EQ(Valeur_Reelle("PI"), pi);
  Ecrit_Valeur_Chaine(Index("VERSION$"), "1");
  EXPECT_EQ(Valeur_Chaine("VERSION$"), "0.9.27");
  // Inside a SUB, a local of the same name does not shadow it either.
  Cree_Variable_Reelle("S!PI");
  Ecrit_Valeur_Reelle(Index("S!PI"), 4.0);
  Dans_Sub = 1;
  Nom_Sub_Courante = "S";
  EXPECT_EQ(Valeur_Reelle("PI"), pi);
  Dans_Sub = 0;
  // A string system name is not a real one and the reverse.
  EXPECT_EQ(Valeur_Reelle("VERSION$"), 0.0);
  EXPECT_EQ(Valeur_Chaine("PI"), "");

  EXPECT_EQ(Valeur_Reelle("ERROR_NUMBER"), 0.0);
  // The line is kept as text and converted at the read. Before any error the text is empty, the
  // conversion fails, and this surfaces as an exception instead of a 0.
  EXPECT_THROW(Valeur_Reelle("ERROR_LINE"), Erreur_Externe);
  Numero_Erreur = 46;
  Ligne_Erreur = "12";
  Message_Erreur = "Some error";
  EXPECT_EQ(Valeur_Reelle("ERROR_LINE"), 12.0);
  EXPECT_EQ(Valeur_Reelle("ERROR_NUMBER"), 46.0);
  EXPECT_EQ(Valeur_Chaine("ERROR_TYPE$"), "Some error");
  Ligne_Erreur = "-1";
  EXPECT_EQ(Valeur_Reelle("ERROR_LINE"), -1.0);
  // These are globals that outlive the test, so they are put back as they were; the same is done
  // after the groups below.
  Numero_Erreur = 0;
  Ligne_Erreur.clear();
  Message_Erreur.clear();

  Texte_Message = "typed";
  EXPECT_EQ(Valeur_Chaine("MESSAGE_TEXT$"), "typed");
  Texte_Message.clear();

  User_Event_WParam = 11;
  User_Event_LParam = 22;
  EXPECT_EQ(Valeur_Reelle("USER_EVENT_LPARAM"), 11.0);
  EXPECT_EQ(Valeur_Reelle("USER_EVENT_WPARAM"), 22.0);
  User_Event_WParam = User_Event_LParam = 0;

  EXPECT_EQ(Valeur_Reelle("SCANCODE"), 0.0);
  Etat_Touches[65] = 1;
  Etat_Touches[17] = 1;
  // With 17 and 65 both down, a single code is returned, here the higher one.
  EXPECT_EQ(Valeur_Reelle("SCANCODE"), 65.0);
  Etat_Touches[65] = Etat_Touches[17] = 0;

  // The values differ from one another, so a system name wired to the wrong field would show.
  Form1->Cible_2D = 3;
  Form1->Cible_Affichage = 4;
  Form1->Cible_Commandes = 5;
  Form1->Source_Saisie = 6;
  Form1->Cible_Sprite = 7;
  Form1->Cible_3D = 8;
  Form1->Code_Touche_Bas = 13;
  Form1->Special_Touche_Haut = 2;
  EXPECT_EQ(Valeur_Reelle("NUMBER_2D_TARGET"), 3.0);
  EXPECT_EQ(Valeur_Reelle("NUMBER_PRINT_TARGET"), 4.0);
  EXPECT_EQ(Valeur_Reelle("NUMBER_COMMAND_TARGET"), 5.0);
  EXPECT_EQ(Valeur_Reelle("NUMBER_INPUT_SOURCE"), 6.0);
  EXPECT_EQ(Valeur_Reelle("NUMBER_SPRITE_TARGET"), 7.0);
  EXPECT_EQ(Valeur_Reelle("NUMBER_3D_TARGET"), 8.0);
  EXPECT_EQ(Valeur_Reelle("KEY_DOWN_CODE"), 13.0);
  EXPECT_EQ(Valeur_Reelle("KEY_UP_SPECIAL"), 2.0);
  Form1->Cible_2D = Form1->Cible_Affichage = Form1->Cible_Commandes = 0;
  Form1->Source_Saisie = Form1->Cible_Sprite = Form1->Cible_3D = 0;
  Form1->Code_Touche_Bas = 0;
  Form1->Special_Touche_Haut = 0;

  Numero_Click = 9;
  EXPECT_EQ(Valeur_Reelle("NUMBER_CLICK"), 9.0);
  Numero_Click = 0;
  EXPECT_EQ(Valeur_Reelle("PARAM_NUMBER"), static_cast<double>(Arguments_Ligne_Commande.size()));

  const TStringList lignes = Form1->Numeros_Lignes;
  const int32_t courante = Form1->Ligne_Courante;
  Form1->Numeros_Lignes = {"", "10", "20"};
  Form1->Ligne_Courante = 2;
  EXPECT_EQ(Valeur_Reelle("NUMBER_CURRENT_LINE"), 20.0);
  Form1->Numeros_Lignes = lignes;
  Form1->Ligne_Courante = courante;

  EXPECT_EQ(Valeur_Chaine("DATE$").size(), 10u);
  EXPECT_EQ(Valeur_Chaine("TIME$").size(), 8u);
  const QDate aujourdhui = QDate::currentDate();
  EXPECT_EQ(Valeur_Reelle("DATE_YEAR"), aujourdhui.year());
  EXPECT_GE(Valeur_Reelle("DATE_DAY"), 1.0);
  EXPECT_LE(Valeur_Reelle("DATE_MONTH"), 12.0);
  EXPECT_LE(Valeur_Reelle("TIME_HOUR"), 23.0);
  const double ticks = Valeur_Reelle("NUMBER_TICKS");
  EXPECT_GE(ticks, 0.0);
  // The largest value of an unsigned 32-bit counter.
  EXPECT_LE(ticks, 4294967295.0);
  EXPECT_EQ(Valeur_Chaine("DIR_CURRENT$"), QDir::currentPath().toStdString());
  EXPECT_GE(Valeur_Reelle("SCREEN_X"), 0.0);
  EXPECT_NE(Valeur_Reelle("HANDLE_APPLICATION"), 0.0);
}

TEST_F(Variables, InkeyGivesTheKeyOnce) {
  Form1->Texte_Inkey = "q";
  EXPECT_EQ(Valeur_Chaine("INKEY$"), "q");
  // The first read consumed the key.
  EXPECT_EQ(Valeur_Chaine("INKEY$"), "");
}

TEST_F(Variables, FileFindListsTheCurrentDirectory) {
  const QString dossier = QString::fromStdString(Dossier_Temporaire());
  // The current directory belongs to the whole process and must be restored for later tests.
  const QString ancien = QDir::currentPath();
  ASSERT_TRUE(QDir(dossier).mkpath("c"));
  for (const char* n : {"b.txt", "A.txt"}) {
    QFile f(dossier + "/" + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir::setCurrent(dossier));
  std::vector<std::string> vus = {Valeur_Chaine("FILE_FIND_FIRST$")};
  // Five reads: the four remaining names, then the "_" that marks the end.
  for (int k = 0; k < 5; ++k) vus.push_back(Valeur_Chaine("FILE_FIND_NEXT$"));
  // The order ignores case and mixes files with directories, after the two dot entries. The files
  // were created in another order, so the list must have been sorted.
  const std::vector<std::string> attendus = {".", "..", "A.txt", "b.txt", "c", "_"};
  EXPECT_EQ(vus, attendus);
  // Reading past the end keeps giving "_" and raises no error.
  EXPECT_EQ(Valeur_Chaine("FILE_FIND_NEXT$"), "_");
  EXPECT_EQ(Erreur_Evaluation, 0);
  // A new search starts over.
  EXPECT_EQ(Valeur_Chaine("FILE_FIND_FIRST$"), ".");
  ASSERT_TRUE(QDir::setCurrent(ancien));
}

// Before any FILE_FIND_FIRST$ in the process: checked in a fresh process.
TEST_F(Variables, FileFindNextBeforeFirst) {
  // This style runs the test binary again for the child instead of just forking, so a search made
  // by an earlier test cannot be inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code, since the parent would not see a failed expectation
  // there. Both languages must give "_", the error flag and their own text.
  EXPECT_EXIT(
      {
        Langue = 1;
        const bool anglais = Valeur_Chaine("FILE_FIND_NEXT$") == "_" && Erreur_Evaluation == 1 &&
                             Message_Erreur_Evaluation == "Use FILE_FIND_FIRST$ before FILE_FIND_NEXT$";
        Langue = 2;
        Erreur_Evaluation = 0;
        const bool francais = Valeur_Chaine("FILE_FIND_NEXT$") == "_" && Erreur_Evaluation == 1 &&
                              Message_Erreur_Evaluation == "Utiliser FILE_FIND_FIRST$ avant FILE_FIND_NEXT$";
        _exit(anglais && francais ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Variables, AddressesOfScalars) {
  Cree_Variable_Entiere("I%");
  Cree_Variable_Reelle("X");
  Cree_Variable_Chaine("S$");
  const int64_t ai = Adresse_Variable(Index("I%"));
  const int64_t ax = Adresse_Variable(Index("X"));
  const int64_t as = Adresse_Variable(Index("S$"));
  EXPECT_GT(ai, 0);
  // Below 10^15 a real variable holds the address exactly, so a program can store it in one and do
  // arithmetic on it.
  EXPECT_LT(ai, 1000000000000000LL);
  EXPECT_NE(ai, ax);
  EXPECT_EQ(Adresse_Variable(Index("I%")), ai);  // stable
  // Bytes are stored lowest first: poking 1, 2, 3, 4 gives 0x04030201. A fifth byte lies outside
  // the variable and is refused.
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Poke_Octet(ai + k, static_cast<uint8_t>(k + 1)));
  EXPECT_FALSE(Poke_Octet(ai + 4, 0));
  EXPECT_EQ(Valeur_Entiere("I%"), 0x04030201);
  Ecrit_Valeur_Entiere(Index("I%"), -1);
  uint8_t b = 0;
  ASSERT_TRUE(Peek_Octet(ai + 3, b));
  EXPECT_EQ(b, 0xFF);
  const double v = 2.5;
  uint8_t octets[8];
  // The eight bytes are copied out of a double and poked back one by one, which must rebuild the
  // same value.
  std::memcpy(octets, &v, 8);
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(Poke_Octet(ax + k, octets[k]));
  EXPECT_FALSE(Poke_Octet(ax + 8, 0));
  EXPECT_EQ(Valeur_Reelle("X"), 2.5);
  // The reachable range of a string is its present text, three bytes here. A poke can replace a
  // character but cannot lengthen the text.
  Ecrit_Valeur_Chaine(Index("S$"), "ABC");
  EXPECT_TRUE(Poke_Octet(as + 1, 'x'));
  EXPECT_FALSE(Poke_Octet(as + 3, 'y'));
  EXPECT_EQ(Valeur_Chaine("S$"), "AxC");
  ASSERT_TRUE(Peek_Octet(as + 2, b));
  EXPECT_EQ(b, 'C');
  // Addresses that name no storage.
  for (int64_t bad : {int64_t{0}, int64_t{-1}, int64_t{1}, int64_t{1000}, int64_t{999999999999999LL},
                      INT64_MAX, INT64_MIN})
    EXPECT_FALSE(Poke_Octet(bad, 1)) << bad;
  EXPECT_FALSE(Peek_Octet(0, b));
  // Neither index 0 nor the first free index is an entry, so both give address 0, which names no
  // storage.
  EXPECT_EQ(Adresse_Variable(0), 0);
  EXPECT_EQ(Adresse_Variable(Prochaine_Variable), 0);
}

TEST_F(Variables, AddressesOfArrays) {
  Cree_Tableau_Entier_1D("A%", 2);
  Cree_Tableau_Reel_1D("R", 1);
  Cree_Tableau_Entier_2D("M%", 1, 2);
  Cree_Tableau_Chaine_1D("S$", 2);
  Cree_Tableau_Reel_2D("Q", 1, 1);
  // Element n starts at offset 4n, so three integers cover offsets 0 to 11.
  const int64_t aa = Adresse_Variable(Index("A%"));
  EXPECT_TRUE(Poke_Octet(aa + 4, 7));   // element 1, low byte
  EXPECT_TRUE(Poke_Octet(aa + 11, 1));  // element 2, high byte
  EXPECT_FALSE(Poke_Octet(aa + 12, 1));
  EXPECT_EQ(Lit_Element_Entier_1D("A%", 1), 7);
  EXPECT_EQ(Lit_Element_Entier_1D("A%", 2), 0x01000000);
  const int64_t am = Adresse_Variable(Index("M%"));
  EXPECT_TRUE(Poke_Octet(am + (1 * 3 + 2) * 4, 9));  // row by row: (1, 2)
  // Two rows of three integers take 24 bytes. The element poked above began at offset 20, the last
  // one.
  EXPECT_FALSE(Poke_Octet(am + 24, 9));
  EXPECT_EQ(Lit_Element_Entier_2D("M%", 1, 2), 9);
  EXPECT_EQ(Lit_Element_Entier_2D("M%", 0, 2), 0);
  const int64_t ar = Adresse_Variable(Index("R"));
  Ecrit_Element_Reel_1D(Index("R"), 1, 1.0);
  uint8_t b = 0;
  // Two reals take 16 bytes, and offset 15 is the last byte of element 1.
  ASSERT_TRUE(Peek_Octet(ar + 15, b));
  EXPECT_EQ(b, 0x3F);  // high byte of 1.0
  EXPECT_FALSE(Peek_Octet(ar + 16, b));
  const int64_t aq = Adresse_Variable(Index("Q"));
  Ecrit_Element_Reel_2D(Index("Q"), 1, 0, -2.0);
  // Element (1, 0) is number 1 * 2 + 0 = 2 in a row-by-row layout, and byte 7 is its highest, with
  // the sign.
  ASSERT_TRUE(Peek_Octet(aq + 2 * 8 + 7, b));
  EXPECT_EQ(b, 0xC0);
  // A string array is its texts one after another.
  Ecrit_Element_Chaine_1D(Index("S$"), 0, "ab");
  Ecrit_Element_Chaine_1D(Index("S$"), 2, "cd");
  const int64_t as = Adresse_Variable(Index("S$"));
  // Element 1 is empty and takes no byte, so "ab" and "cd" follow each other directly. Offset 3 is
  // the "d", and offset 4 is already outside.
  EXPECT_TRUE(Poke_Octet(as + 3, 'Z'));
  EXPECT_FALSE(Poke_Octet(as + 4, 'Z'));
  EXPECT_EQ(Lit_Element_Chaine_1D("S$", 2), "cZ");
}

// An address is a handle tied to a variable, not to a position: it must follow its variable when
// the table and the pools are compacted, and stop working once that variable is freed.
TEST_F(Variables, AddressesSurviveOtherVariablesBeingFreed) {
  Cree_Tableau_Entier_1D("X%", 3);
  Cree_Variable_Reelle("T");
  Cree_Tableau_Entier_1D("Y%", 3);
  Cree_Variable_Entiere("K%");
  const int64_t ay = Adresse_Variable(Index("Y%"));
  const int64_t ak = Adresse_Variable(Index("K%"));
  const int64_t ax = Adresse_Variable(Index("X%"));
  Supprime_Variable(Index("X%"));  // Y% moves in the table and in the pool
  // Y% has moved from base 5 to base 1, yet the address taken before must still reach it.
  EXPECT_EQ(Entree("Y%").Base_Entiers, 1);
  EXPECT_TRUE(Poke_Octet(ay + 4, 5));
  EXPECT_EQ(Lit_Element_Entier_1D("Y%", 1), 5);
  EXPECT_TRUE(Poke_Octet(ak, 6));
  EXPECT_EQ(Valeur_Entiere("K%"), 6);
  EXPECT_FALSE(Poke_Octet(ax, 1));  // freed
  Cree_Tableau_Entier_1D("Z%", 3);  // a newcomer does not take the freed handle
  EXPECT_FALSE(Poke_Octet(ax, 1));
  EXPECT_NE(Adresse_Variable(Index("Z%")), ax);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(Lit_Element_Entier_1D("Z%", i), 0);
  Supprime_Variable(Index("K%"));
  EXPECT_FALSE(Poke_Octet(ak, 1));
  EXPECT_TRUE(Poke_Octet(ay, 1));
  EXPECT_EQ(Lit_Element_Entier_1D("Y%", 0), 1);
  // The run reset frees every handle.
  Form1->Init_Analyseur_De_Ligne();
  EXPECT_FALSE(Poke_Octet(ay, 1));
}

}  // namespace

namespace {

// A program, the text it must print and the text of the box it must show, empty when no box is
// expected.
struct Programme_Attendu {
  const char* programme;
  const char* sortie;
  const char* boite;
};

// The reads by table index give what the reads by name give, and refuse what
// the index checks refuse.
TEST_F(Variables, ReadsByIndexMatchReadsByName) {
  Cree_Tableau_Entier_1D("T%", 3);
  Cree_Tableau_Reel_1D("R", 2);
  Cree_Tableau_Chaine_1D("S$", 2);
  Cree_Tableau_Entier_2D("M%", 1, 2);
  Cree_Tableau_Reel_2D("M", 2, 1);
  Cree_Tableau_Chaine_2D("N$", 1, 1);
  Cree_Variable_Entiere("A%");
  for (int i = 0; i <= 3; ++i) Ecrit_Element_Entier_1D(Index("T%"), i, 10 + i);
  for (int i = 0; i <= 2; ++i) Ecrit_Element_Reel_1D(Index("R"), i, 0.5 * i);
  for (int i = 0; i <= 2; ++i) Ecrit_Element_Chaine_1D(Index("S$"), i, std::string(1, 'a' + i));
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 2; ++j) Ecrit_Element_Entier_2D(Index("M%"), i, j, 10 * i + j);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 1; ++j) Ecrit_Element_Reel_2D(Index("M"), i, j, i + 0.25 * j);
  Ecrit_Element_Chaine_2D(Index("N$"), 1, 1, "z");
  // The range passes both ends of the three arrays, whose bounds are 3, 2 and 2, so acceptance and
  // refusal are both exercised.
  for (int64_t i = -2; i <= 5; ++i) {
    int32_t e = -1;
    double r = -1;
    const std::string* t = nullptr;
    EXPECT_EQ(Element_Entier_1D_Index(Index("T%"), i, e), Indice_Valide_1D("T%", i)) << i;
    // The value is compared only after an accepted index. For strings the result is a pointer, and
    // it must not be followed after a refusal.
    if (Indice_Valide_1D("T%", i)) {
      EXPECT_EQ(e, Lit_Element_Entier_1D("T%", static_cast<int32_t>(i)));
    }
    EXPECT_EQ(Element_Reel_1D_Index(Index("R"), i, r), Indice_Valide_1D("R", i)) << i;
    if (Indice_Valide_1D("R", i)) {
      EXPECT_EQ(r, Lit_Element_Reel_1D("R", static_cast<int32_t>(i)));
    }
    EXPECT_EQ(Element_Chaine_1D_Index(Index("S$"), i, t), Indice_Valide_1D("S$", i)) << i;
    if (Indice_Valide_1D("S$", i)) {
      EXPECT_EQ(*t, Lit_Element_Chaine_1D("S$", static_cast<int32_t>(i)));
    }
    // From -1 to 3 also passes both column bounds, 2 and 1.
    for (int64_t j = -1; j <= 3; ++j) {
      EXPECT_EQ(Element_Entier_2D_Index(Index("M%"), i, j, e), Indices_Valides_2D("M%", i, j));
      if (Indices_Valides_2D("M%", i, j)) {
        EXPECT_EQ(e, Lit_Element_Entier_2D("M%", static_cast<int32_t>(i), static_cast<int32_t>(j)));
      }
      EXPECT_EQ(Element_Reel_2D_Index(Index("M"), i, j, r), Indices_Valides_2D("M", i, j));
      if (Indices_Valides_2D("M", i, j)) {
        EXPECT_EQ(r, Lit_Element_Reel_2D("M", static_cast<int32_t>(i), static_cast<int32_t>(j)));
      }
      EXPECT_EQ(Element_Chaine_2D_Index(Index("N$"), i, j, t), Indices_Valides_2D("N$", i, j));
      if (Indices_Valides_2D("N$", i, j)) {
        EXPECT_EQ(*t, Lit_Element_Chaine_2D("N$", static_cast<int32_t>(i), static_cast<int32_t>(j)));
      }
    }
  }
  // Another shape or element type, or a scalar, is refused.
  int32_t e = 0;
  double r = 0;
  EXPECT_FALSE(Element_Entier_1D_Index(Index("R"), 0, e));
  EXPECT_FALSE(Element_Reel_1D_Index(Index("M"), 0, r));
  EXPECT_FALSE(Element_Entier_2D_Index(Index("T%"), 0, 0, e));
  EXPECT_FALSE(Element_Entier_1D_Index(Index("A%"), 0, e));
  // Index 0 is what a failed lookup returns here, so it must be refused too.
  EXPECT_FALSE(Element_Entier_1D_Index(0, 0, e));
}

// Names added, deleted or reset change the generation; values do not.
TEST_F(Variables, GenerationFollowsTheNames) {
  // Only a difference is tested, not by how much the number changes.
  const uint64_t g0 = Generation_Variables;
  Cree_Variable_Entiere("A%");
  const uint64_t g1 = Generation_Variables;
  EXPECT_NE(g1, g0);
  Ecrit_Valeur_Entiere(Index("A%"), 5);
  Cree_Tableau_Reel_1D("R", 3);
  const uint64_t g2 = Generation_Variables;
  EXPECT_NE(g2, g1);
  Ecrit_Element_Reel_1D(Index("R"), 1, 2.5);
  // Writing values leaves it alone, so a table index looked up earlier still names the same
  // variable while the generation stands.
  EXPECT_EQ(Generation_Variables, g2);
  Supprime_Variable(Index("A%"));
  const uint64_t g3 = Generation_Variables;
  EXPECT_NE(g3, g2);
  // An index past the last entry deletes nothing and therefore must not change the generation.
  Supprime_Variable(9999);  // nothing to delete
  EXPECT_EQ(Generation_Variables, g3);
  Init_Tableau_Variables();
  EXPECT_NE(Generation_Variables, g3);
}

// The text table behaves as a map through insertions, deletions (with the
// places they leave) and growth.
TEST(TableTextes, BehavesAsAMap) {
  // The same random operations are applied to the table and to a std::map, and the results are
  // compared after each one.
  Table_Textes<int> table;
  std::map<std::string, int> reference;
  std::mt19937 alea(5);
  auto nom = [&] {
    std::string n;
    // Up to 20 letters out of six. Short names come back often, which exercises duplicates and
    // deletions that succeed, while long ones are mostly new and make the table grow.
    const int longueur = 1 + static_cast<int>(alea() % 20);
    for (int i = 0; i < longueur; ++i) n.push_back(static_cast<char>('A' + alea() % 6));
    return n;
  };
  for (int i = 0; i < 60000; ++i) {
    const std::string n = nom();
    // Two cases out of four insert, one deletes and one looks up, so the table tends to fill.
    switch (alea() % 4) {
      case 0:
      case 1: {
        // Inserting a name already present must keep the old value and return a pointer to it, as
        // emplace does on the map.
        auto [v, nouveau] = table.Insere(n, i);
        const bool attendu = reference.emplace(n, i).second;
        ASSERT_EQ(nouveau, attendu) << n;
        ASSERT_EQ(*v, reference[n]) << n;
        break;
      }
      case 2:
        // Efface tells whether something was removed, and the map's erase gives the same as a
        // count of 0 or 1.
        ASSERT_EQ(table.Efface(n), reference.erase(n) == 1) << n;
        break;
      default: {
        int* v = table.Cherche(n);
        auto it = reference.find(n);
        ASSERT_EQ(v != nullptr, it != reference.end()) << n;
        if (v) {
          ASSERT_EQ(*v, it->second);
        }
        break;
      }
    }
    ASSERT_EQ(table.Taille(), reference.size());
    // Emptied once in mid-run, so the remaining steps check that the table works again after Vide.
    if (i == 40000) {
      table.Vide();
      reference.clear();
    }
  }
  // The sizes were already found equal, so finding every reference name here also rules out extra
  // ones.
  for (const auto& [n, v] : reference) ASSERT_EQ(*table.Cherche(n), v) << n;
  // The generator makes names of at least one letter, so the empty key is tried apart: absent
  // first, then stored like any other.
  EXPECT_EQ(table.Cherche(""), nullptr);
  table.Insere("", 7);
  EXPECT_EQ(*table.Cherche(""), 7);
}

TEST(VariablesPrograms, StoreThroughStatements) {
  // The same rules seen from the language. POKE of 65 and then 1 into an integer gives 65 + 256 =
  // 321. Freeing A% leaves the address held in P reaching B%, and D% created after FREE B% starts
  // clear without touching C%.
  const Programme_Attendu cas[] = {
      {"PRINT NUMBER_VARIABLES\nDIM A\nPRINT NUMBER_VARIABLES", "0\n1\n", ""},
      {"DIM A%(5)\nDIM B%(3)\nA%(5) = 7\nB%(0) = 8\nPRINT A%(5)\nPRINT B%(0)\nPRINT A%(0)", "7\n8\n0\n",
       ""},
      {"DIM A%(2)\nDIM B%(2)\nDIM C%(2)\nA%(1) = 1\nB%(1) = 2\nC%(1) = 3\nFREE B%\nDIM D%(2)\n"
       "D%(1) = 4\nPRINT A%(1)\nPRINT C%(1)\nPRINT D%(1)\nPRINT D%(0)",
       "1\n3\n4\n0\n", ""},
      {"DIM M(2,3)\nDIM V(4)\nM(2,3) = 1.5\nV(0) = 2\nPRINT M(2,3)\nPRINT V(0)\nPRINT M(0,0)",
       "1.5\n2\n0\n", ""},
      {"PI = 3\nPRINT PI", "3.14159265358979\n", ""},
      {"print version$ + environment$ + system$", "0.9.27CLASSICWINDOWS\n", ""},
      {"DIM PI", "", "(35) Name already defined. Line : 1"},
      {"DIM I%\nPOKE ADR(I%), 65\nPOKE ADR(I%)+1, 1\nPRINT I%", "321\n", ""},
      {"DIM A%\nDIM B%\nDIM P\nP = ADR(B%)\nFREE A%\nPOKE P, 5\nPRINT B%", "5\n", ""},
      {"DIM S$\nS$ = \"abc\"\nPOKE ADR(S$)+2, 90\nPRINT S$", "abZ\n", ""},
      {"DIM A%(2)\nPRINT A%(3)", "", "(29) Not correct arithmetic expression : Index overflow. Line : 2"},
      {"PRINT ERROR_LINE", "", "Erreur Externe \r\nLigne = 1\r\n'' is not a valid integer value"},
  };
  for (const Programme_Attendu& c : cas) {
    Execution r = Lance(c.programme);
    // Output and box are both compared, so a program that should run cleanly also fails on an
    // unexpected error; the program text is printed to tell which case it was.
    EXPECT_EQ(r.sortie, c.sortie) << c.programme;
    EXPECT_EQ(r.Boite(), c.boite) << c.programme;
  }
}

}  // namespace
