// The block pre-passes: structure errors, the SUB header errors, and the
// block tables they build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

// Ends each of the n copies with a newline, so results can be chained without a separator. With n
// at 0 or below the loop never runs and the result is empty.
std::string Repete(const std::string& ligne, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += ligne + "\n";
  return r;
}

}  // namespace

// Each program holds a structure error that is found by counting keywords, so the message belongs
// to the whole program and has no "Line :" suffix. The cases with several errors fix which pass
// reports first: with an open SUB, a stray NEXT and a stray END_IF, only the END_IF error (5)
// appears.
TEST(PrePass, StructureErrorsCarryNoLineAndStopTheRun) {
  const std::vector<Cas_Boite> cas = {
      {"END_IF", "(5) More END_IF than IF"},
      {"IF 1", "(6) More IF than END_IF"},
      {"IF X=1\nELSE\nELSE\nEND_IF", "(7) More ELSE than IF"},
      // A name holding THEN makes no block IF.
      {"IF ATHENS = 1\nEND_IF", "(5) More END_IF than IF"},
      // IF A=1 THEN alone is a one-line IF for the pass.
      {"DIM A\nIF A=1 THEN\nEND_IF", "(5) More END_IF than IF"},
      {"NEXT I", "(9) More NEXT than FOR"},
      {"FOR I = 1 TO 2", "(10) More FOR than NEXT"},
      {"END_WHILE", "(12) More END_WHILE than WHILE"},
      {"WHILE 1", "(13) More WHILE than END_WHILE"},
      {"UNTIL 1", "(16) More UNTIL than REPEAT"},
      {"REPEAT", "(17) More REPEAT than UNTIL"},
      {"END_SELECT", "(18) More END_SELECT than SELECT"},
      {"SELECT 1", "(19) More SELECT than END_SELECT"},
      {"SELECT N\nCASE 1\nCASE 1\nEND_SELECT", "(23) Two CASE with the Same value"},
      {"SELECT N\nCASE 1+1\nEND_SELECT", "(22) Error in Value after CASE"},
      {"SELECT N\nCASE A\nEND_SELECT", "(22) Error in Value after CASE"},
      {"SELECT N\nCASE 4294967296\nEND_SELECT", "(22) Error in Value after CASE"},
      {"SELECT N\nCASE 1.5\nEND_SELECT", "(22) Error in Value after CASE"},
      {"SELECT N\nCASE $10\nCASE 16\nEND_SELECT", "(23) Two CASE with the Same value"},
      {"SELECT N\nCASE 0x1F\nCASE 31\nEND_SELECT", "(23) Two CASE with the Same value"},
      {"SUB S(A)", "(26) More SUB than END_SUB"},
      // The passes run in the order IF, FOR, WHILE, REPEAT, SELECT, SUB.
      {"SUB S(A)\nNEXT I\nEND_IF", "(5) More END_IF than IF"},
      {"SUB S(A)\nREPEAT\nWHILE 1", "(13) More WHILE than END_WHILE"},
  };
  for (const auto& c : cas) {
    // The TESTIII statement goes in front as a probe. Exactly one box is expected below, so the
    // statement must leave no box of its own before or after the structure error.
    Execution r = Lance("TESTIII 1, 2, 3\n" + c.programme);
    ASSERT_EQ(r.boites.size(), 1u) << c.programme;
    EXPECT_EQ(r.boites[0].texte, c.boite) << c.programme;
    EXPECT_TRUE(r.terminaison);
  }
  // From the editor the report has the line -1.
  Options_Execution editeur;
  // With hors_editeur false the message is read from r.editeur, where line and text are joined by
  // a slash. The -1 fills the place of a line number that a count error does not have.
  editeur.hors_editeur = false;
  Execution r = Lance("END_IF", editeur);
  ASSERT_EQ(r.editeur.size(), 1u);
  EXPECT_EQ(r.editeur[0], "-1/(5) More END_IF than IF");
}

// Only totals are compared, not order or nesting: NEXT before FOR passes because there is one of
// each, and two ELSE in one block pass because the program has two IF. SUB is looser still: two
// SUB with one END_SUB pass, and so does a lone END_SUB. The leading END stops the run before
// these odd blocks are reached.
TEST(PrePass, BalancedCountsRaiseNothing) {
  for (const char* p : {"END\nIF A\nELSE\nELSE\nEND_IF\nIF B\nEND_IF",
                        "END\nNEXT I\nFOR I = 1 TO 3", "END\nEND_WHILE\nWHILE 1",
                        "END\nUNTIL 1\nREPEAT", "END\nSUB A(X)\nSUB B(Y)\nEND_SUB",
                        "END\nEND_SUB"}) {
    Execution r = Lance(p);
    EXPECT_EQ(r.Boite(), "") << p;
  }
}

TEST(PrePass, SubHeaderErrorsCarryTheHeaderLine) {
  const std::vector<Cas_Boite> cas = {
      {"END\nSUB DRAW\nEND_SUB", "(155) Not correct SUB parameter. Line : 2"},
      {"END\nSUB DRAW(A())\nEND_SUB", "(165) Negative value for coordinate. Line : 2"},
      {"END\nSUB 1DRAW(A)\nEND_SUB", "(150) Not correct SUB name. Line : 2"},
      {"END\nSUB DRAW (A)\nEND_SUB", "(150) Not correct SUB name. Line : 2"},
      {"END\nSUB DRAW(A\nEND_SUB", "(48) Not correct expression. Line : 2"},
      {"END\nSUB DRAW(A-B)\nEND_SUB", "(27) Illegal variable name. Line : 2"},
      {"END\nSUB DRAW(,A)\nEND_SUB", "(27) Illegal variable name. Line : 2"},
      {"END\nSUB DRAW(A, a)\nEND_SUB", "(35) Name already defined. Line : 2"},
      // Two SUBs of one name: the second header is refused.
      {"END\nSUB S(A)\nEND_SUB\n\nSUB S(B)\nEND_SUB", "(151) SUB name is already used. Line : 5"},
  };
  for (const auto& c : cas) {
    Execution r = Lance(c.programme);
    EXPECT_EQ(r.Boite(), c.boite) << c.programme;
  }
  // More than 255 parameters.
  std::string liste;
  // Builds "P1, P2, ..., P256", one more than the limit of 255. The names all differ, so the
  // duplicate name error (35) cannot be raised in place of (155).
  for (int i = 1; i <= 256; ++i) liste += (i > 1 ? ", P" : "P") + std::to_string(i);
  Execution r = Lance("END\nSUB S(" + liste + ")\nEND_SUB");
  EXPECT_EQ(r.Boite(), "(155) Not correct SUB parameter. Line : 2");
}

// Entries and parameters are numbered from 1, which leaves 0 free as the "not found" answer of the
// lookups. Names are stored in upper case, and a parameter is prefixed by its SUB name and "!", so
// two SUBs can use the same parameter name.
TEST(PrePass, SubTableAndParameterVariables) {
  Execution r = Lance("END\nsub Draw(X, y$, Z%)\nEND_SUB\nSUB NONE()\nEND_SUB\nSUB T(A,)\nEND_SUB");
  EXPECT_EQ(r.Boite(), "");
  ASSERT_EQ(Nombre_Sub, 3);
  EXPECT_EQ(Nombre_End_Sub, 3);
  // A reference into a global table that every run rebuilds: read it only before the next call of
  // Lance.
  const Tableau_Sub& s = Table_Sub[1];
  EXPECT_EQ(s.Nom_Sub, "DRAW");
  EXPECT_EQ(s.Ligne_Sub, 1);
  EXPECT_EQ(s.Ligne_End_Sub, 2);
  ASSERT_EQ(s.Nombre_Parametres, 3);
  EXPECT_EQ(s.Noms_Parametres[1], "DRAW!X");
  EXPECT_EQ(s.Noms_Parametres[2], "DRAW!Y$");
  EXPECT_EQ(s.Noms_Parametres[3], "DRAW!Z%");
  // The type follows the suffix of the name: no suffix gives 3, "$" gives 2 and "%" gives 1.
  EXPECT_EQ(s.Types_Parametres[1], 3);
  EXPECT_EQ(s.Types_Parametres[2], 2);
  EXPECT_EQ(s.Types_Parametres[3], 1);
  // The parameters already exist as variables with the same type codes, although END stops the
  // program before any SUB is called.
  EXPECT_EQ(Type_Variable("DRAW!X"), 3);
  EXPECT_EQ(Type_Variable("DRAW!Y$"), 2);
  EXPECT_EQ(Type_Variable("DRAW!Z%"), 1);
  EXPECT_EQ(Table_Sub[2].Nombre_Parametres, 0);
  // In T(A,) the empty place after the last comma is dropped and one parameter remains. An empty
  // place before a comma, as in DRAW(,A), is refused with error 27.
  EXPECT_EQ(Table_Sub[3].Nombre_Parametres, 1);
  EXPECT_EQ(Entree_Sub_Par_Nom("DRAW"), 1);
  EXPECT_EQ(Entree_Sub_Par_Nom("T"), 3);
  EXPECT_EQ(Entree_Sub_Par_Nom("Q"), 0);

  // Both headers reach the same END_SUB.
  r = Lance("END\nSUB A(X)\nSUB B(Y)\nEND_SUB");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Table_Sub[1].Ligne_End_Sub, 3);
  EXPECT_EQ(Table_Sub[2].Ligne_End_Sub, 3);

  // Six SUBs grow the table past its capacity of 5.
  std::string p = "END\n";
  for (int i = 1; i <= 6; ++i) p += "SUB S" + std::to_string(i) + "()\nEND_SUB\n";
  r = Lance(p);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Nombre_Sub, 6);
  EXPECT_EQ(Table_Sub[6].Nom_Sub, "S6");
  // The capacity grows to exactly the number needed, 6 here, and does not double.
  EXPECT_EQ(Form1->Capacite_Sub, 6);
}

TEST(PrePass, IfTablePairsElseAndEndIf) {
  // 0 IF A / 1 IF B / 2 ELSE / 3 END_IF / 4 ELSE / 5 ELSE / 6 END_IF / 7 IF C / 8 END_IF / 9 END
  Execution r = Lance("IF A\nIF B\nELSE\nEND_IF\nELSE\nELSE\nEND_IF\nIF C\nEND_IF\nEND\n");
  // Counts: IF 3, ELSE 3, END_IF 3 - no error; the run raises at IF A (A unknown) or not.
  (void)r;
  // The tables are globals that keep their contents after the run, so they can be read here
  // whatever the run itself raised. An ASSERT guards the count before entries are indexed.
  ASSERT_EQ(Nombre_Blocs_If, 3);
  EXPECT_EQ(Table_Blocs_If[1].Ligne_If, 0);
  EXPECT_EQ(Table_Blocs_If[1].Ligne_Else, 5);  // the later ELSE at depth 0 replaces
  EXPECT_EQ(Table_Blocs_If[1].Ligne_End_If, 6);
  EXPECT_EQ(Table_Blocs_If[2].Ligne_If, 1);
  EXPECT_EQ(Table_Blocs_If[2].Ligne_Else, 2);
  EXPECT_EQ(Table_Blocs_If[2].Ligne_End_If, 3);
  EXPECT_EQ(Table_Blocs_If[3].Ligne_Else, 0);
  EXPECT_EQ(Table_Blocs_If[3].Ligne_End_If, 8);
  EXPECT_EQ(Entree_If_Par_Ligne_If(7), 3);
  EXPECT_EQ(Entree_If_Par_Ligne_Else(5), 1);
  EXPECT_EQ(Entree_If_Par_Ligne_Else(4), 0);
  // Ligne_Else 0 stands for "none": the first such entry answers for index 0.
  EXPECT_EQ(Entree_If_Par_Ligne_Else(0), 3);
}

TEST(PrePass, ForTableAndGrowth) {
  Execution r = Lance("END\nNEXT I\nFOR I = 1 TO 3\nFOR J = 1 TO 2\nNEXT J");
  EXPECT_EQ(r.Boite(), "");
  ASSERT_EQ(Nombre_Boucles_For, 2);
  EXPECT_EQ(Table_Boucles_For[1].Ligne_For, 2);
  // A Ligne_Next of 0 means that no NEXT was found. The equal totals let this program through the
  // count check although the first FOR stays open.
  EXPECT_EQ(Table_Boucles_For[1].Ligne_Next, 0);
  EXPECT_EQ(Table_Boucles_For[2].Ligne_Next, 4);
  // The header gives no step, and the entry holds 1.0 even though END keeps the loop from ever
  // starting.
  EXPECT_EQ(Table_Boucles_For[1].Pas_For, 1.0);
  EXPECT_EQ(Entree_For_Par_Ligne_Next(4), 2);
  EXPECT_EQ(Entree_For_Par_Ligne_Next(1), 0);
  EXPECT_EQ(Entree_For_Par_Ligne_For(2), 1);

  // A 41st FOR raises the capacity to 41 and the table length to 43.
  r = Lance("END\n" + Repete("FOR I = 1 TO 2", 41) + Repete("NEXT I", 41));
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Nombre_Boucles_For, 41);
  EXPECT_EQ(Form1->Capacite_For, 41);
  EXPECT_EQ(Table_Boucles_For.size(), 43u);
  EXPECT_EQ(Table_Boucles_For[41].Ligne_For, 41);
  EXPECT_EQ(Table_Boucles_For[41].Ligne_Next, 42);
  EXPECT_EQ(Table_Boucles_For[1].Ligne_Next, 82);
}

TEST(PrePass, WhileRepeatTables) {
  // 0 END / 1 WHILE / 2 REPEAT / 3 REPEAT / 4 X = 1 / 5 UNTIL / 6 UNTIL / 7 END_WHILE
  Execution r = Lance("END\nWHILE A\nREPEAT\nREPEAT\nX = 1\nUNTIL 1\nUNTIL 2\nEND_WHILE");
  EXPECT_EQ(r.Boite(), "");
  ASSERT_EQ(Nombre_Boucles_While, 1);
  EXPECT_EQ(Table_Boucles_While[1].Ligne_While, 1);
  EXPECT_EQ(Table_Boucles_While[1].Ligne_End_While, 7);
  ASSERT_EQ(Nombre_Boucles_Repeat, 2);
  EXPECT_EQ(Table_Boucles_Repeat[1].Ligne_Repeat, 2);
  EXPECT_EQ(Table_Boucles_Repeat[1].Ligne_Until, 6);
  EXPECT_EQ(Table_Boucles_Repeat[2].Ligne_Until, 5);
  EXPECT_EQ(Entree_Repeat_Par_Ligne_Until(5), 2);
  EXPECT_EQ(Entree_While_Par_Ligne_End_While(7), 1);
  // The innermost loop: the smallest span around the statement.
  EXPECT_EQ(Boucle_Repeat_Englobante(4), 2);
  EXPECT_EQ(Boucle_Repeat_Englobante(5), 1);
  EXPECT_EQ(Boucle_Repeat_Englobante(6), 0);
  EXPECT_EQ(Boucle_While_Englobante(4), 1);
  EXPECT_EQ(Boucle_While_Englobante(7), 0);
}

TEST(PrePass, SelectTablesAndNestedCases) {
  Execution r = Lance("END\nSELECT N\nSELECT M\nCASE 2\nEND_SELECT\nCASE 3\nEND_SELECT");
  EXPECT_EQ(r.Boite(), "");
  ASSERT_EQ(Nombre_Select, 2);
  EXPECT_EQ(Table_Select[1].Ligne_Select, 1);
  EXPECT_EQ(Table_Select[1].Ligne_End_Select, 6);
  ASSERT_EQ(Table_Select[1].Nombre_Case, 1);
  // Valeurs_Case and Lignes_Case run in parallel: the first index is the SELECT entry, the second
  // the CASE within it, both from 1.
  EXPECT_EQ(Valeurs_Case[1][1], 3);
  EXPECT_EQ(Lignes_Case[1][1], 5);
  ASSERT_EQ(Table_Select[2].Nombre_Case, 1);
  EXPECT_EQ(Valeurs_Case[2][1], 2);
  EXPECT_EQ(Entree_Select_Par_Ligne_Case(3), 2);
  EXPECT_EQ(Entree_Select_Par_Ligne_Case(5), 1);

  // Hexadecimal and signed values.
  r = Lance("END\nSELECT N\nCASE $10\nCASE 0x1f\nCASE -5\nCASE +7\nCASE $FFFFFFFF\nEND_SELECT");
  EXPECT_EQ(r.Boite(), "");
  ASSERT_EQ(Table_Select[1].Nombre_Case, 5);
  EXPECT_EQ(Valeurs_Case[1][1], 16);
  EXPECT_EQ(Valeurs_Case[1][2], 31);
  EXPECT_EQ(Valeurs_Case[1][3], -5);
  EXPECT_EQ(Valeurs_Case[1][4], 7);
  // All 32 bits set read as a signed number give -1. One more, 4294967296, no longer fits and is
  // refused with error 22 in the structure error test.
  EXPECT_EQ(Valeurs_Case[1][5], -1);
}

TEST(PrePass, FortyOneSelectsAndManyCasesAreAllStored) {
  std::string p = "END\n";
  for (int s = 1; s <= 41; ++s) p += "SELECT N\nCASE " + std::to_string(s) + "\nEND_SELECT\n";
  Execution r = Lance(p);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Nombre_Select, 41);
  EXPECT_EQ(Form1->Capacite_Select, 41);
  for (int s = 1; s <= 41; ++s) {
    ASSERT_EQ(Table_Select[s].Nombre_Case, 1) << s;
    EXPECT_EQ(Valeurs_Case[s][1], s);
    EXPECT_EQ(Lignes_Case[s][1], 3 * s - 1);
  }
  // 45 CASEs in one SELECT grow the CASE capacity.
  p = "END\nSELECT N\n";
  for (int k = 1; k <= 45; ++k) p += "CASE " + std::to_string(k * 10) + "\n";
  p += "END_SELECT";
  r = Lance(p);
  EXPECT_EQ(r.Boite(), "");
  ASSERT_EQ(Table_Select[1].Nombre_Case, 45);
  EXPECT_EQ(Form1->Capacite_Case, 45);
  EXPECT_EQ(Valeurs_Case[1][45], 450);
  // Case_Par_Valeur takes the SELECT entry and a value and gives the position of the matching
  // CASE. As CASE k holds 10k, 450 is found at 45, while 451 gives 0 for no match.
  EXPECT_EQ(Case_Par_Valeur(1, 450), 45);
  EXPECT_EQ(Case_Par_Valeur(1, 451), 0);
}

TEST(PrePass, TablesAreRebuiltForEveryRun) {
  Execution r = Lance("END\nFOR I = 1 TO 2\nNEXT I\nIF A\nEND_IF");
  EXPECT_EQ(Nombre_Boucles_For, 1);
  r = Lance("END");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Nombre_Boucles_For, 0);
  EXPECT_EQ(Nombre_Blocs_If, 0);
  EXPECT_EQ(Table_Boucles_For[1].Ligne_Next, 0);
  EXPECT_EQ(Entree_For_Par_Ligne_Next(2), 0);
  EXPECT_EQ(Entree_If_Par_Ligne_If(3), 0);
}
