// Assignment, label lines, SUB calls, user-declared commands, DIM, DIM_LOCAL,
// FREE, POKE and END_SUB / EXIT_SUB.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"

// ---------------------------------------------------------------- assignment

TEST(Assignment, IntegersRoundHalfToEvenAndKeepTheLow32Bits) {
  Verifie_Entiers({
      {"DIM A%, B%, C%, D%, E%\nA% = 2.5\nB% = 3.5\nC% = -2.5\nD% = 4294967297\nE% = 7 / 2",
       {{"A%", 2}, {"B%", 4}, {"C%", -2}, {"D%", 1}, {"E%", 4}}},
      {"dim a%\na% = 41 + 1", {{"A%", 42}}},
  });
}

TEST(Assignment, RealsStringsAndArrayElements) {
  Execution r = Lance(
      "DIM X, S$, T%(3), M(2, 2), U$(1)\nX = 1 / 4\nS$ = \"Hello\"\nT%(1 + 1) = 5.5\n"
      "M(1, 2) = 2.5\nU$(1) = \"x\" + \"y\"\nM(2,0)=T%(2)");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_DOUBLE_EQ(Valeur_Reelle("X"), 0.25);
  EXPECT_EQ(Valeur_Chaine("S$"), "Hello");
  EXPECT_EQ(Lit_Element_Entier_1D("T%", 2), 6);
  EXPECT_DOUBLE_EQ(Lit_Element_Reel_2D("M", 1, 2), 2.5);
  EXPECT_DOUBLE_EQ(Lit_Element_Reel_2D("M", 2, 0), 6);
  EXPECT_EQ(Lit_Element_Chaine_1D("U$", 1), "xy");

  // A lone unknown name in a string expression is its own text.
  r = Lance("DIM A$\nA$ = B$");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("A$"), "B$");
}

TEST(Assignment, Errors) {
  Verifie_Boites({
      {"X = 1", "(28) Not defined variable (DIM). Line : 1"},
      {"DIM A\nA(1) = 2", "(32) Illegal instruction. Line : 2"},
      {"DIM A(3)\nA (1) = 2", "(27) Illegal variable name. Line : 2"},
      {"(1) = 2", "(27) Illegal variable name. Line : 1"},
      {"Q(1) = 2", "(28) Not defined variable (DIM). Line : 1"},
      {"DIM A(3)\nA(4) = 1", "(30) Array index overflow or underflow. Line : 2"},
      {"DIM A(3)\nA(-1) = 1", "(30) Array index overflow or underflow. Line : 2"},
      {"DIM M(2,2)\nM(1) = 1", "(31) Not correct expression in variable index of array. Line : 2"},
      {"DIM M(2,2)\nM(3,0) = 1", "(30) Array index overflow or underflow. Line : 2"},
      {"DIM M(2,2)\nM(0,3) = 1", "(30) Array index overflow or underflow. Line : 2"},
      {"DIM A(3)\nA(1 +) = 1", "(29) Not correct arithmetic expression : *"},
      {"DIM A(3)\nA = 1", "(32) Illegal instruction. Line : 2"},
      {"DIM A%\nA% = 1 +", "(29) Not correct arithmetic expression : *"},
      {"DIM A\nA = 1 +", "(29) Not correct arithmetic expression : *"},
      {"DIM S$\nS$ = \"a\" +", "(52) Not correct string expression : *"},
      {"DIM A$\nA$ = \"x\" + B$", "(52) Not correct string expression : *"},
      {"FOO 1", "(32) Illegal instruction. Line : 1"},
      {"'x", "(32) Illegal instruction. Line : 1"},
  });
}

TEST(Assignment, BadValuesNeverCrash) {
  // A string where a number is needed, an unknown variable, a division by zero:
  // a documented error or the "Erreur Externe" box, nothing else.
  for (const char* p : {"DIM A%\nA% = \"x\"", "DIM A\nA = Q", "DIM A\nA = 1/0", "DIM A%\nA% = 1/0",
                        "DIM A(2)\nA(1/0) = 1", "DIM A(2)\nA(\"x\") = 1", "DIM M(2,2)\nM(1/0, 1) = 1",
                        "DIM A\nA = )", "DIM A\nA = ((", "DIM A\nA =", "DIM A$\nA$ = 1 +"}) {
    Execution r = Lance(p);
    ASSERT_EQ(r.boites.size(), 1u) << p;
    const std::string& b = r.boites[0].texte;
    EXPECT_TRUE(b.rfind("(29)", 0) == 0 || b.rfind("(52)", 0) == 0 || b.rfind("(30)", 0) == 0 ||
                b.rfind("Erreur Externe", 0) == 0)
        << p << " gave " << b;
  }
}

TEST(Assignment, LabelLineDoesNothing) {
  Verifie_Entiers({{"DIM N%\nLABEL L\nL:\nN% = 1", {{"N%", 1}}}});
}

// ---------------------------------------------------------------- SUB calls

TEST(SubCalls, ParametersLocalsAndReturn) {
  Verifie_Entiers({
      {"DIM R%\nS(2, 3)\nR% = R% + 100\nEND\nSUB S(A%, B%)\nR% = A% * 10 + B%\nEND_SUB",
       {{"R%", 123}, {"S!A%", 2}, {"S!B%", 3}}},
      // The caller's variables are visible to the arguments.
      {"DIM R%, K%\nK% = 4\nS(K% * 2)\nEND\nSUB S(A%)\nR% = A%\nEND_SUB", {{"R%", 8}}},
      // A SUB without parameters.
      {"DIM R%\nS()\nEND\nSUB S()\nR% = 5\nEND_SUB", {{"R%", 5}}},
      // DIM inside a SUB declares a global.
      {"DIM R%\nS()\nR% = G%\nEND\nSUB S()\nDIM G%\nG% = 4\nEND_SUB", {{"R%", 4}}},
      // A local shadows the global of the same name and goes at END_SUB.
      {"DIM X%, R%\nX% = 1\nS()\nR% = X%\nEND\nSUB S()\nDIM_LOCAL X%\nX% = 9\nEND_SUB",
       {{"R%", 1}, {"X%", 1}}},
      // EXIT_SUB returns at once.
      {"DIM R%\nS()\nEND\nSUB S()\nR% = 1\nEXIT_SUB\nR% = 2\nEND_SUB", {{"R%", 1}}},
      // Recursion through a one-line IF.
      {"DIM R%\nF(3)\nEND\nSUB F(N%)\nR% = R% + N%\nIF N% > 1 THEN F(N% - 1)\nEND_SUB", {{"R%", 6}}},
      // Parameters of string and real types; the case of the call does not matter.
      {"DIM R%\ns(\"ab\", 1.5)\nEND\nSUB S(T$, X)\nIF T$ = \"ab\" THEN R% = X * 2\nEND_SUB", {{"R%", 3}}},
  });
  // Locals are made again by each call; nested calls of two SUBs keep theirs apart.
  Execution r = Lance("DIM R%\nS()\nS()\nR% = 1\nEND\nSUB S()\nDIM_LOCAL T%\nT% = T% + 1\nEND_SUB");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("R%"), 1);
  r = Lance(
      "DIM R%\nA()\nEND\nSUB A()\nDIM_LOCAL X%\nX% = 1\nB()\nR% = X% * 10\nEND_SUB\n"
      "SUB B()\nDIM_LOCAL X%\nX% = 2\nR% = X%\nEND_SUB");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("R%"), 10);
  EXPECT_FALSE(Variable_Existe("A!X%"));
  EXPECT_FALSE(Variable_Existe("B!X%"));
  // The locals of a call are deleted at its end; the parameters stay.
  r = Lance("S(1)\nEND\nSUB S(A)\nDIM_LOCAL T%, U$(2)\nEND_SUB");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_FALSE(Variable_Existe("S!T%"));
  EXPECT_FALSE(Variable_Existe("S!U$"));
  EXPECT_TRUE(Variable_Existe("S!A"));
  EXPECT_EQ(Dans_Sub, 0);
  EXPECT_EQ(Nombre_Retours_Sub, 0);
}

TEST(SubCalls, ArgumentCountErrors) {
  // S(1) for S(A%, B$): both parameters take the last argument, then 156.
  Execution r = Lance("S(1)\nEND\nSUB S(A%, B$)\nEND_SUB");
  EXPECT_EQ(r.Boite(), "(156) Not correct parameter number in SUB call. Line : 1");
  EXPECT_EQ(Valeur_Entiere("S!A%"), 1);
  EXPECT_EQ(Valeur_Chaine("S!B$"), "1");
  Verifie_Boites({
      // More arguments than parameters: no SUB call at all.
      {"S(1, \"a\", 3)\nEND\nSUB S(A%, B$)\nEND_SUB", "(32) Illegal instruction. Line : 1"},
      // ... but an error in an argument before the last parameter's is the call's.
      {"S(1 +, \"a\", 3)\nEND\nSUB S(A%, B$)\nEND_SUB", "(29) Not correct arithmetic expression : *"},
      {"S\nEND\nSUB S()\nEND_SUB", "(32) Illegal instruction. Line : 1"},
      {"S(1)\nEND\nSUB S()\nEND_SUB", "(156) Not correct parameter number in SUB call. Line : 1"},
      {"FOO(1)", "(32) Illegal instruction. Line : 1"},
      // A string parameter's fault is error 29.
      {"S(\"a\" +)\nEND\nSUB S(A$)\nEND_SUB", "(29) Not correct arithmetic expression : *"},
      {"S(1 +)\nEND\nSUB S(A%)\nEND_SUB", "(29) Not correct arithmetic expression : *"},
      {"END_SUB", "(152) END_SUB without CALL. Line : 1"},
      {"EXIT_SUB", "(152) END_SUB without CALL. Line : 1"},
  });
  // Commas inside parentheses and quotes do not split.
  r = Lance("DIM R$\nS(\"a,b\", (1, 2))\nEND\nSUB S(A$, B$)\nR$ = A$\nEND_SUB");
  EXPECT_EQ(r.boites.size(), 1u);  // (1, 2) is no string expression
  r = Lance("DIM R$\nS(\"a,b\")\nEND\nSUB S(A$)\nR$ = A$\nEND_SUB");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("R$"), "a,b");
}

TEST(SubCalls, MoreThanAThousandNestedCallsAreRefused) {
  Execution r = Lance("DIM N%\nS()\nEND\nSUB S()\nN% = N% + 1\nS()\nEND_SUB");
  EXPECT_EQ(r.Boite(), "(27) Too much nested GOSUB or EVENTS (more than 1000)");
  EXPECT_EQ(Valeur_Entiere("N%"), 1000);
  EXPECT_EQ(Nombre_Retours_Sub, 1000);
}

// A SUB called again finds its locals where they were, unless its locals, the
// globals or the caller changed: each case reads the right variable every time.
TEST(SubCalls, LocalsOfRepeatedCallsAreTheRightOnes) {
  struct Cas {
    std::string programme, attendu;
  };
  const std::vector<Cas> cas = {
      // Locals made in another order on one call; a global read before the
      // locals exist; a global made inside the SUB after its locals.
      {"DIM I%, R$, X%\nX% = 7\nFOR I% = 1 TO 4\nS(I%)\nNEXT I%\nEND\nSUB S(N%)\n"
       "R$ = R$ + STR$(X%)\nIF N% = 2\nDIM_LOCAL B%, X%\nELSE\nDIM_LOCAL X%, B%\nEND_IF\n"
       "X% = N% * 10\nB% = N%\nR$ = R$ + \".\" + STR$(X% + B%)\nIF N% = 3 THEN DIM G%\n"
       "IF N% = 4 THEN G% = G% + 5: R$ = R$ + \"g\" + STR$(G%)\nR$ = R$ + \"-\"\nEND_SUB",
       "7.11-7.22-7.33-7.44g5-"},
      // The same SUB called from the main loop and from an event handler run
      // inside another SUB: its locals sit at other places.
      {"DIM R$, K%\nLABEL L\nBUTTON 4\nON_CLICK 4, L\nFOR K% = 1 TO 3\nB(100)\nA(K%)\nNEXT K%\nEND\n"
       "L:\nB(K%)\nRETURN\nSUB A(N%)\nDIM_LOCAL X%, Y$\nX% = N%\nY$ = \"a\"\nTRIGGER_CLICK 4\n"
       "R$ = R$ + Y$ + STR$(X%) + \";\"\nEND_SUB\nSUB B(N%)\nDIM_LOCAL X%, Y$\nX% = N% + 1\n"
       "Y$ = \"b\"\nR$ = R$ + Y$ + STR$(X%) + \",\"\nEND_SUB",
       "b101,b2,a1;b101,b3,a2;b101,b4,a3;"},
      // An error inside the SUB diverted by ON_ERROR_GOTO leaves the call
      // open and its locals in place: the next DIM_LOCAL finds them.
      {"DIM R$, K%\nLABEL E, SUITE\nON_ERROR_GOTO E\nFOR K% = 1 TO 3\nS(K%)\nSUITE:\nNEXT K%\nEND\n"
       "E:\nR$ = R$ + \"e\" + STR$(K%)\nGOTO SUITE\nSUB S(N%)\nDIM_LOCAL X%\nX% = N%\n"
       "R$ = R$ + \"s\" + STR$(X%)\nIF N% = 2 THEN DIM_LOCAL X%\nR$ = R$ + \"t\"\nEND_SUB",
       "s1ts2e2e3"},
      // Local arrays and a FOR with a real step over a local; a nested call.
      {"DIM R$, K%, T\nFOR K% = 1 TO 5\nF(K%)\nNEXT K%\nR$ = R$ + \"_\" + STR$(T)\nEND\n"
       "SUB F(N%)\nDIM_LOCAL A, B, C(3)\nA = N% / 3\nFOR B = 0.5 TO 2 STEP 0.25\nC(1) = C(1) + B\n"
       "NEXT B\nT = T + A + C(1)\nIF N% < 3 THEN G(N%)\nR$ = R$ + STR$(C(1))\nEND_SUB\n"
       "SUB G(M%)\nDIM_LOCAL A, Z$\nA = M%\nZ$ = STRING$(M%, \"z\")\nR$ = R$ + Z$\nEND_SUB",
       "z8.75zz8.758.758.758.75_48.75"},
  };
  for (const Cas& c : cas) {
    Execution r = Lance(c.programme);
    EXPECT_EQ(r.Boite(), "") << c.programme;
    EXPECT_EQ(Valeur_Chaine("R$"), c.attendu) << c.programme;
  }
  // After a run every local is gone and the variables of the next run are found.
  Lance("DIM R$\nS()\nS()\nEND\nSUB S()\nDIM_LOCAL Q%\nQ% = 3\nR$ = R$ + STR$(Q%)\nEND_SUB");
  EXPECT_EQ(Valeur_Chaine("R$"), "33");
  EXPECT_FALSE(Variable_Existe("S!Q%"));
}

// ---------------------------------------------------------------- user-declared commands

TEST(SubCalls, UserDeclaredCommandTakesItsTemplate) {
  Execution r = Capture([] {
    TForm1& f = *Form1;
    const size_t taille = Table_Commandes_Librairie.size();
    ASSERT_GE(taille, 4u);
    Nombre_Commandes_Librairie = 3;
    Table_Commandes_Librairie[1].Nom = "BEEPX";
    Table_Commandes_Librairie[1].Nombre_Arguments = 2;
    Table_Commandes_Librairie[2].Nom = "OTHER";
    Table_Commandes_Librairie[3].Nom = "BEEPX";
    Table_Commandes_Librairie[3].Nombre_Arguments = 3;
    f.Instruction_Ecrite = "beepx 1, \"a\", 3";
    f.Instruction_Courante = "BEEPX 1, \"A\", 3";
    f.Parametre1.clear();
    EXPECT_EQ(Chemin_Sans_Mot_Cle(), kSans_Mot_Cle_Commande);
    EXPECT_EQ(f.Code_Instruction, kCode_Commande_Utilisateur);
    EXPECT_EQ(Index_Commande_Courante, 3);  // the last equal name wins
    EXPECT_EQ(f.Parametre1, "1");
    EXPECT_EQ(f.Parametre2, " \"a\"");
    EXPECT_EQ(f.Parametre3, " 3");
    // A missing argument: error 24 and no block.
    f.Instruction_Ecrite = f.Instruction_Courante = "BEEPX 1";
    Programme_Arrete = 0;
    EXPECT_EQ(Chemin_Sans_Mot_Cle(), kSans_Mot_Cle_Fait);
    EXPECT_EQ(Programme_Arrete, 1);
    // An unknown word is no command.
    f.Instruction_Ecrite = f.Instruction_Courante = "NOTHING";
    EXPECT_EQ(Chemin_Sans_Mot_Cle(), kSans_Mot_Cle_Inconnu);
    Nombre_Commandes_Librairie = 0;
    for (size_t i = 1; i < taille; ++i) Table_Commandes_Librairie[i] = Tableau_Extension{};
  });
  ASSERT_EQ(r.boites.size(), 1u);
  EXPECT_EQ(r.boites[0].texte.substr(0, 5), "(24) ");
}

// ---------------------------------------------------------------- DIM, DIM_LOCAL

TEST(Declarations, DimTypesAndErrors) {
  Execution r = Lance("DIM A%, B$(3), C(2, 2), D, SIN, MAX(2)");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Type_Variable("A%"), 1);
  EXPECT_EQ(Type_Variable("B$"), 5);
  EXPECT_EQ(Type_Variable("C"), 9);
  EXPECT_EQ(Type_Variable("D"), 3);
  EXPECT_EQ(Type_Variable("SIN"), 3);
  EXPECT_EQ(Type_Variable("MAX"), 6);
  EXPECT_TRUE(Indice_Valide_1D("B$", 3));
  EXPECT_FALSE(Indice_Valide_1D("B$", 4));
  EXPECT_TRUE(Indices_Valides_2D("C", 2, 2));

  r = Lance("DIM A, A");
  EXPECT_EQ(r.Boite(), "(35) Name already defined. Line : 1");
  EXPECT_TRUE(Variable_Existe("A"));

  Verifie_Boites({
      {"DIM M(2,3,4)", "(36) Too many dimensions in array variable. Line : 1"},
      {"DIM MAX(2,3)", "(37) Used name is a function name. Line : 1"},
      {"DIM 1A", "(27) Illegal variable name. Line : 1"},
      {"DIM A(", "(27) Illegal variable name. Line : 1"},
      {"DIM A)", "(27) Illegal variable name. Line : 1"},
      {"DIM A (2)", "(27) Illegal variable name. Line : 1"},
      {"DIM PI", "(35) Name already defined. Line : 1"},
      {"DIM A(2)\nDIM A%, A(3)", "(35) Name already defined. Line : 2"},
      // A bound is 0 or more; a bound far beyond memory is refused.
      {"DIM A(-1)", "(38) Not correct array size. Line : 1"},
      {"DIM A%(3, -2)", "(38) Not correct array size. Line : 1"},
      {"DIM A(1000000000)", "(39) Allowed capacity of array exceeded. Line : 1"},
      {"DIM A$(100000, 100000)", "(39) Allowed capacity of array exceeded. Line : 1"},
      {"DIM A(1 +)", "(46) Not correct expression in OBJECT number : *"},
      {"DIM_LOCAL A", "(153) DIM_LOCAL without SUB. Line : 1"},
      {"S()\nEND\nSUB S()\nDIM_LOCAL T, T\nEND_SUB", "(35) Name already defined. Line : 4"},
  });
  // Bounds are rounded half to even.
  r = Lance("DIM A%(2.5), B%(3.5)");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_TRUE(Indice_Valide_1D("A%", 2));
  EXPECT_FALSE(Indice_Valide_1D("A%", 3));
  EXPECT_TRUE(Indice_Valide_1D("B%", 4));
}

// ---------------------------------------------------------------- FREE, POKE

TEST(Declarations, FreeDeletesTheWholeVariable) {
  Execution r = Lance("DIM A, B(3), C%(2, 2), D\nFREE A\nFREE B(1)\nfree c%(1, 1)");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_FALSE(Variable_Existe("A"));
  EXPECT_FALSE(Variable_Existe("B"));
  EXPECT_FALSE(Variable_Existe("C%"));
  EXPECT_TRUE(Variable_Existe("D"));
  Verifie_Boites({
      {"FREE Q", "(28) Not defined variable (DIM). Line : 1"},
      {"DIM B(3)\nFREE B(9)", "(28) Not defined variable (DIM). Line : 2"},
      {"DIM A\nFREE A\nA = 1", "(28) Not defined variable (DIM). Line : 3"},
  });
}

TEST(Declarations, PokeWritesAByteOfAVariable) {
  Verifie_Entiers({
      {"DIM A%\nPOKE ADR(A%), 65", {{"A%", 65}}},
      {"DIM A%\nA% = 256\nPOKE ADR(A%), 254.6", {{"A%", 511}}},
  });
  Verifie_Boites({
      {"POKE 0, 1", "(72) Value must be between 1 and 2000. Line : 1"},
      {"POKE -5, 1", "(72) Value must be between 1 and 2000. Line : 1"},
      {"POKE 123, 1", "(72) Value must be between 1 and 2000. Line : 1"},
      {"POKE 1000000000 * 1000000000 * 1000000000, 1", "(72) Value must be between 1 and 2000. Line : 1"},
      {"DIM A%\nPOKE ADR(A%), 300", "(75) Value must be between 0 and 255. Line : 2"},
      {"DIM A%\nPOKE ADR(A%), -0.4", "(75) Value must be between 0 and 255. Line : 2"},
      {"DIM A%\nPOKE ADR(A%), 255.4", "(75) Value must be between 0 and 255. Line : 2"},
      {"POKE 1 +, 1", "(46) Not correct expression in OBJECT number : *"},
      {"DIM A%\nPOKE ADR(A%), 1 +", "(29) Not correct arithmetic expression : *"},
      {"POKE 1", "(24) Not correct expression : error in parameter number. Line : 1"},
  });
}
