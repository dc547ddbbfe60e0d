// Control flow: IF, loops, EXIT, SELECT, jumps, labels, END, STOP, TERMINATE,
// CHAIN, the error diversion and DATA / READ / RESTORE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QTimer>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

// ---------------------------------------------------------------- FOR / NEXT

TEST(ControlFor, BodyRunsFirstAndTheVariableEndsPastTheEnd) {
  Verifie_Entiers({
      // 5 TO 1: the body runs once, then 6 > 1 ends the loop.
      {"DIM I%, N%\nFOR I% = 5 TO 1\nN% = N% + 1\nNEXT I%", {{"N%", 1}, {"I%", 6}}},
      {"DIM I%, N%\nFOR I% = 1 TO 3\nN% = N% + I%\nNEXT I%", {{"N%", 6}, {"I%", 4}}},
      // STEP -1 from 3 to 1: 3, 2, 1, and I ends at 0.
      {"DIM I%, N%\nFOR I% = 3 TO 1 STEP -1\nN% = N% * 10 + I%\nNEXT I%", {{"N%", 321}, {"I%", 0}}},
      // Lower case keywords and variables.
      {"dim i%, n%\nfor i% = 1 to 4 step 2\nn% = n% + 1\nnext i%", {{"N%", 2}, {"I%", 5}}},
      // The start is rounded half to even into an integer variable.
      {"DIM I%, N%\nFOR I% = 2.5 TO 2\nN% = I%\nNEXT I%", {{"N%", 2}}},
      // Nested loops.
      {"DIM I%, J%, N%\nFOR I% = 1 TO 3\nFOR J% = 1 TO 4\nN% = N% + 1\nNEXT J%\nNEXT I%",
       {{"N%", 12}, {"I%", 4}, {"J%", 5}}},
  });
}

TEST(ControlFor, IntegerLoopAddsTheStepRoundedHalfToEven) {
  // The step of an integer loop is rounded half to even before it is added:
  // STEP 1.5 adds 2, STEP 2.5 adds 2, STEP 3.5 adds 4, STEP 0.5 adds 0.
  Verifie_Entiers({
      {"DIM I%, N%\nFOR I% = 1 TO 5 STEP 1.5\nN% = N% + 1\nNEXT I%", {{"N%", 3}, {"I%", 7}}},
      {"DIM I%, N%\nFOR I% = 1 TO 5 STEP 2.5\nN% = N% + 1\nNEXT I%", {{"N%", 3}, {"I%", 7}}},
      {"DIM I%, N%\nFOR I% = 1 TO 9 STEP 3.5\nN% = N% + 1\nNEXT I%", {{"N%", 3}, {"I%", 13}}},
      {"DIM I%, N%\nFOR I% = 1 TO 3 STEP 0.5\nN% = N% + 1\nIF N% = 5 THEN EXIT_FOR\nNEXT I%",
       {{"N%", 5}, {"I%", 1}}},
  });
}

TEST(ControlFor, RealLoopAndStepZero) {
  Execution r = Lance("DIM X, N%\nFOR X = 0 TO 1 STEP 0.5\nN% = N% + 1\nNEXT X");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 3);
  EXPECT_DOUBLE_EQ(Valeur_Reelle("X"), 1.5);
  // STEP 0 with a start below the end ends after one pass.
  Verifie_Entiers({{"DIM I%, N%\nFOR I% = 1 TO 3 STEP 0\nN% = N% + 1\nNEXT I%", {{"N%", 1}}}});
}

TEST(ControlFor, ExitForLeavesTheInnermostLoop) {
  Verifie_Entiers({
      {"DIM I%, J%, N%\nFOR I% = 1 TO 2\nFOR J% = 1 TO 2\nN% = N% + 1\nEXIT_FOR\nNEXT J%\nNEXT I%",
       {{"N%", 2}, {"I%", 3}, {"J%", 1}}},
      {"DIM I%, N%\nFOR I% = 1 TO 10\nIF I% = 4 THEN EXIT_FOR\nN% = N% + 1\nNEXT I%",
       {{"N%", 3}, {"I%", 4}}},
  });
}

TEST(ControlFor, Errors) {
  Verifie_Boites({
      {"FOR I% = 1 TO 2\nNEXT I%", "(28) Not defined variable (DIM). Line : 1"},
      {"DIM S$\nFOR S$ = 1 TO 2\nNEXT S$", "(41) Loop FOR/NEXT : variable must be simple integer or simple real. Line : 2"},
      {"DIM A%(3)\nFOR A% = 1 TO 2\nNEXT A%", "(41) Loop FOR/NEXT : variable must be simple integer or simple real. Line : 2"},
      {"DIM I%, J%\nFOR I% = 1 TO 2\nNEXT J%", "(58) Loop FOR/NEXT : error in the structure. Line : 3"},
      // A NEXT whose FOR never ran.
      {"DIM I%\nLABEL L\nGOTO L\nFOR I% = 1 TO 2\nL:\nNEXT I%",
       "(58) Loop FOR/NEXT : error in the structure. Line : 6"},
      // NEXT written before its FOR: the FOR has no partner, the NEXT is in no entry.
      {"DIM I%\nNEXT I%\nFOR I% = 1 TO 3", "(58) Loop FOR/NEXT : error in the structure. Line : 2"},
      // FOR and NEXT not in the table (reached through a one-line IF).
      {"DIM I%\nIF 1 = 1 THEN FOR I% = 1 TO 2", "(42) Loop FOR/NEXT : not correct START expression : *"},
      {"DIM I%\nIF 1 = 1 THEN NEXT I%", "(58) Loop FOR/NEXT : error in the structure. Line : 2"},
      {"EXIT_FOR", "(94) No loop FOR / NEXT. Line : 1"},
      {"DIM I%\nFOR I% = 1 TO 2\nNEXT I%\nEXIT_FOR", "(94) No loop FOR / NEXT. Line : 4"},
      {"DIM I%\nFOR I%  1 TO 2\nNEXT I%", "(25) \"=\" is missing. Line : 2"},
      {"DIM I%\nFOR I% = 1 T 2\nNEXT I%", "(26) \"TO\" is missing. Line : 2"},
  });
}

TEST(ControlFor, BadExpressionsGiveTheirErrorOrTheExternalBox) {
  for (const char* p : {"DIM I%\nFOR I% = TO 2\nNEXT I%", "DIM I%\nFOR I% = 1 TO\nNEXT I%",
                        "DIM I%\nFOR I% = 1 TO 2 STEP\nNEXT I%", "DIM I%\nFOR I% = 1/0 TO 2\nNEXT I%",
                        "DIM I%\nFOR I% = \"A\" TO 2\nNEXT I%", "DIM I%\nFOR I% = Q TO 2\nNEXT I%"}) {
    Execution r = Lance(p);
    ASSERT_EQ(r.boites.size(), 1u) << p;
    const std::string& b = r.boites[0].texte;
    EXPECT_TRUE(b.rfind("(42)", 0) == 0 || b.rfind("(44)", 0) == 0 || b.rfind("(45)", 0) == 0 ||
                b.rfind("(26)", 0) == 0 || b.rfind("Erreur Externe", 0) == 0)
        << p << " gave " << b;
  }
}

// ---------------------------------------------------------------- IF

TEST(ControlIf, BlocksAndOneLineForms) {
  Verifie_Entiers({
      {"DIM N%\nIF 1 = 0\nN% = 1\nELSE\nN% = 2\nEND_IF", {{"N%", 2}}},
      {"DIM N%, M%\nIF 1 = 1\nN% = 1\nELSE\nN% = 2\nEND_IF\nM% = 5", {{"N%", 1}, {"M%", 5}}},
      {"DIM N%\nIF 1 = 2\nN% = 1\nEND_IF", {{"N%", 0}}},
      // Nested blocks: an ELSE belongs to its own IF.
      {"DIM A%, N%\nA% = 2\nIF A% > 1\nIF A% > 5\nN% = 1\nELSE\nN% = 2\nEND_IF\nELSE\nN% = 3\nEND_IF",
       {{"N%", 2}}},
      {"DIM A%, N%\nA% = 0\nIF A% > 1\nIF A% > 5\nN% = 1\nELSE\nN% = 2\nEND_IF\nELSE\nN% = 3\nEND_IF",
       {{"N%", 3}}},
      // One-line IF.
      {"DIM N%\nIF 1 = 1 THEN N% = 7", {{"N%", 7}}},
      {"DIM N%\nIF 1 = 2 THEN N% = 7", {{"N%", 0}}},
      {"dim n%\nif 1 = 1 then n% = 8", {{"N%", 8}}},
      // IF c THEN a: b is rewritten into a block.
      {"DIM N%, M%\nIF 1 = 1 THEN N% = 1: M% = 2", {{"N%", 1}, {"M%", 2}}},
      {"DIM N%, M%\nIF 1 = 2 THEN N% = 1: M% = 2", {{"N%", 0}, {"M%", 0}}},
      // Only one re-execution: the inner one-line IF's THEN part never runs.
      {"DIM A%, B%, N%\nA% = 1\nB% = 1\nIF A% = 1 THEN IF B% = 1 THEN N% = 1", {{"N%", 0}}},
  });
}

TEST(ControlIf, Errors) {
  Verifie_Boites({
      // A block IF that is in no table (the THEN part of a one-line IF).
      {"DIM A\nIF 1 = 1 THEN IF A = 1", "(34) No corresponding END_IF found. Line : 2"},
      // IF A=1 THEN alone is run as a block IF whose condition holds THEN.
      {"DIM A\nIF A = 1 THEN", "(33) Not correct logical expression : *"},
      // An ELSE that a later ELSE of the same block replaced.
      {"IF 1 = 1\nELSE\nELSE\nEND_IF\nIF 1 = 0\nEND_IF", "(65) No Corresponding END_IF found. Line : 2"},
      {"IF 1 = 1 THEN ELSE", "(65) No Corresponding END_IF found. Line : 1"},
      {"IF 1 +\nEND_IF", "(33) Not correct logical expression : *"},
      {"IF 1 + THEN END", "(33) Not correct logical expression : *"},
  });
}

// ---------------------------------------------------------------- WHILE / REPEAT

TEST(ControlLoops, WhileAndRepeat) {
  Verifie_Entiers({
      {"DIM N%\nWHILE N% < 5\nN% = N% + 1\nEND_WHILE", {{"N%", 5}}},
      {"DIM N%\nWHILE N% > 5\nN% = N% + 1\nEND_WHILE", {{"N%", 0}}},
      {"DIM N%, M%\nWHILE N% < 3\nN% = N% + 1\nM% = 0\nWHILE M% < 4\nM% = M% + 1\nEND_WHILE\nEND_WHILE",
       {{"N%", 3}, {"M%", 4}}},
      {"DIM N%\nWHILE 1 = 1\nN% = N% + 1\nIF N% = 7 THEN EXIT_WHILE\nEND_WHILE", {{"N%", 7}}},
      {"DIM N%\nREPEAT\nN% = N% + 1\nUNTIL N% = 4", {{"N%", 4}}},
      // The body of REPEAT runs at least once.
      {"DIM N%\nREPEAT\nN% = N% + 1\nUNTIL 1 = 1", {{"N%", 1}}},
      {"DIM N%\nREPEAT\nN% = N% + 1\nIF N% = 3 THEN EXIT_REPEAT\nUNTIL 1 = 2", {{"N%", 3}}},
      // EXIT_WHILE inside a FOR inside a WHILE leaves the WHILE.
      {"DIM N%, I%\nWHILE 1 = 1\nFOR I% = 1 TO 5\nN% = N% + 1\nIF I% = 2 THEN EXIT_WHILE\nNEXT I%\nEND_WHILE",
       {{"N%", 2}, {"I%", 2}}},
  });
}

TEST(ControlLoops, Errors) {
  Verifie_Boites({
      {"EXIT_WHILE", "(95) No loop WHILE / END_WHILE. Line : 1"},
      {"EXIT_REPEAT", "(96) No loop REPEAT / UNTIL. Line : 1"},
      {"WHILE 1 = 0\nEND_WHILE\nEXIT_WHILE", "(95) No loop WHILE / END_WHILE. Line : 3"},
      {"WHILE 1 = 0\nEND_WHILE\nEND_WHILE\nWHILE 1 = 0", "(106) No corresponding WHILE found. Line : 3"},
      {"IF 1 = 1 THEN WHILE 1 = 0", "(66) No Corresponding END_WHILE found. Line : 1"},
      {"IF 1 = 1 THEN UNTIL 1 = 0", "(67) No Corresponding REPEAT found. Line : 1"},
      {"IF 1 = 1 THEN END_WHILE", "(106) No corresponding WHILE found. Line : 1"},
      {"WHILE 1 +\nEND_WHILE", "(33) Not correct logical expression : *"},
      {"REPEAT\nUNTIL 1 +", "(33) Not correct logical expression : *"},
  });
}

// ---------------------------------------------------------------- SELECT

TEST(ControlSelect, MatchingCaseOnlyNoFallThrough) {
  const char* corps = "\nCASE 1\nN% = 1\nCASE 2\nN% = 2\nCASE 3\nN% = 3\nEND_SELECT\nM% = 9";
  auto programme = [corps](const char* valeur) {
    return std::string("DIM N%, M%\nSELECT ") + valeur + corps;
  };
  struct Cas {
    const char* valeur;
    int32_t n;
  } cas[] = {{"2", 2}, {"1", 1}, {"3", 3}, {"9", 0}, {"2.5", 2}, {"3.5", 0}, {"1 + 1", 2}, {"-1", 0}};
  for (const auto& c : cas) {
    Execution r = Lance(programme(c.valeur));
    EXPECT_EQ(r.Boite(), "") << c.valeur;
    EXPECT_EQ(Valeur_Entiere("N%"), c.n) << c.valeur;
    EXPECT_EQ(Valeur_Entiere("M%"), 9) << c.valeur;
  }
}

TEST(ControlSelect, NestedAndManyCases) {
  Verifie_Entiers({
      {"DIM N%, M%\nM% = 3\nSELECT 2\nCASE 2\nSELECT M%\nCASE 3\nN% = 23\nCASE 4\nN% = 24\nEND_SELECT\nCASE 3\nN% = 3\nEND_SELECT",
       {{"N%", 23}}},
  });
  // Twenty CASEs (answered through the value table).
  std::string p = "DIM N%, K%\nFOR K% = 0 TO 21\nSELECT K%\n";
  for (int k = 1; k <= 20; ++k) p += "CASE " + std::to_string(k * 3) + "\nN% = N% + " + std::to_string(k) + "\n";
  p += "END_SELECT\nNEXT K%";
  Execution r = Lance(p);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 1 + 2 + 3 + 4 + 5 + 6 + 7);  // 3, 6, ..., 21
}

TEST(ControlSelect, Errors) {
  Verifie_Boites({
      {"IF 1 = 1 THEN SELECT 1", "(64) Error in SELECT / END_SELECT structure. Line : 1"},
      {"IF 1 = 1 THEN CASE 1", "(64) Error in SELECT / END_SELECT structure. Line : 1"},
      {"SELECT 1 +\nCASE 1\nEND_SELECT", "(29) Not correct arithmetic expression : *"},
  });
}

// ---------------------------------------------------------------- GOTO, GOSUB, RETURN, LABEL

TEST(ControlJumps, GotoGosubReturn) {
  Verifie_Entiers({
      {"DIM N%\nLABEL SKIP\nGOTO SKIP\nN% = 1\nSKIP:\nN% = N% + 10", {{"N%", 10}}},
      {"DIM N%\nlabel skip\ngoto skip\nN% = 1\nSkip:\nN% = N% + 10", {{"N%", 10}}},
      {"DIM N%\nLABEL SUB1\nGOSUB SUB1\nGOSUB SUB1\nN% = N% * 100\nEND\nSUB1:\nN% = N% + 1\nRETURN",
       {{"N%", 200}}},
      // Nested GOSUB.
      {"DIM N%\nLABEL A, B\nGOSUB A\nEND\nA:\nN% = N% + 1\nGOSUB B\nN% = N% * 10\nRETURN\nB:\nN% = N% + 2\nRETURN",
       {{"N%", 30}}},
      // A label on the last statement: the loop leaves after the jump.
      {"DIM N%\nLABEL FIN\nGOTO FIN\nN% = 1\nFIN:", {{"N%", 0}}},
      // Several labels in one LABEL statement, then a label line that does nothing.
      {"DIM N%\nLABEL A_1, B2\nA_1:\nN% = 1\nB2:\nN% = N% + 1", {{"N%", 2}}},
  });
}

TEST(ControlJumps, Errors) {
  Verifie_Boites({
      {"DIM N%\nLABEL L\nGOTO M\nL:", "(56) Not a legal label. Line : 3"},
      {"GOTO L\nLABEL L\nL:", "(56) Not a legal label. Line : 1"},
      {"GOSUB L\nL:", "(56) Not a legal label. Line : 1"},
      // Two blanks: the label is " L".
      {"LABEL L\nGOTO  L\nL:", "(56) Not a legal label. Line : 2"},
      {"RETURN", "(83) RETURN without GOSUB. Line : 1"},
      {"LABEL L\nL:\nRETURN", "(83) RETURN without GOSUB. Line : 3"},
      {"LABEL L\nLABEL L\nL:", "(68) Label defined twice. Line : 2"},
      {"LABEL L, L\nL:", "(68) Label defined twice. Line : 1"},
      {"LABEL X\nY:", "(70) Label not defined (LABEL). Line : 1"},
      {"LABEL A-B\nA-B:", "(70) Label not defined (LABEL). Line : 1"},
      {"LABEL L\nL:\nL:", "(149) LABEL found several times. Line : 1"},
      // A label line reached before its LABEL ran is no statement.
      {"L:\nLABEL L", "(32) Illegal instruction. Line : 1"},
  });
  // The names declared before the failing one stay declared.
  Execution r = Lance("DIM N%\nLABEL A, Q\nA:\nN% = 1");
  EXPECT_EQ(r.Boite(), "(70) Label not defined (LABEL). Line : 2");
  int32_t index = -1;
  EXPECT_TRUE(Is_Label("A", index));
  EXPECT_EQ(index, 2);
}

TEST(ControlJumps, GosubNestedThousandDeepRaisesStructure27) {
  Execution r = Lance("DIM N%\nLABEL R\nGOSUB R\nEND\nR:\nN% = N% + 1\nGOSUB R");
  EXPECT_EQ(r.Boite(), "(27) Too much nested GOSUB or EVENTS (more than 1000)");
  EXPECT_EQ(Valeur_Entiere("N%"), 999);
  EXPECT_EQ(Nombre_Retours, 999);
  EXPECT_TRUE(r.terminaison);
}

TEST(ControlJumps, DivertedStructure27LeavesOnlyWrittenReturns) {
  // After the refused push is diverted, every pending return is a real index:
  // unwinding them all runs the statement after each GOSUB.
  Execution r = Lance(
      "DIM N%, M%, E\nLABEL R, ERR\nON_ERROR_GOTO ERR\nGOSUB R\nM% = M% + 1\nEND\n"
      "R:\nN% = N% + 1\nGOSUB R\nM% = M% + 1\nRETURN\n"
      "ERR:\nE = ERROR_NUMBER\nOFF_ERROR_GOTO\nRETURN");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 999);
  EXPECT_DOUBLE_EQ(Valeur_Reelle("E"), 27);
  // The handler's RETURN pops the return of the 999th GOSUB; the 998 RETURNs
  // after it and the main program's line add one each.
  EXPECT_EQ(Valeur_Entiere("M%"), 999);
  EXPECT_EQ(Nombre_Retours, 0);
}

// ---------------------------------------------------------------- END, STOP, TERMINATE

TEST(ControlEnd, EndStopsAtOnce) {
  Verifie_Entiers({{"DIM N%\nN% = 1\nEND\nN% = 2", {{"N%", 1}}}});
  Execution r = Lance("END");
  EXPECT_FALSE(r.terminaison);
  EXPECT_EQ(Programme_Arrete, 1);
}

TEST(ControlEnd, StopAsksAndNoRaises61) {
  Options_Execution oui;
  oui.reponses = {Reponse_Oui};
  Execution r = Lance("DIM N%\nN% = 1\nSTOP\nN% = 2", oui);
  ASSERT_EQ(r.boites.size(), 1u);
  EXPECT_EQ(r.boites[0].texte, "STOP at line 3. Continue or Not ?");
  EXPECT_EQ(r.boites[0].genre, Genre_Boite::Avertissement);
  EXPECT_EQ(r.boites[0].boutons, Boutons_Boite::Oui_Non);
  EXPECT_EQ(Valeur_Entiere("N%"), 2);

  Options_Execution non;
  non.reponses = {Reponse_Non};
  r = Lance("DIM N%\nN% = 1\n\nSTOP\nN% = 2", non);
  ASSERT_EQ(r.boites.size(), 2u);
  EXPECT_EQ(r.boites[0].texte, "STOP at line 4. Continue or Not ?");
  EXPECT_EQ(r.boites[1].texte, "(61) STOP. Line : 4");
  EXPECT_EQ(Valeur_Entiere("N%"), 1);

  r = Lance("ERROR_FRENCH\nSTOP", oui);
  ASSERT_EQ(r.boites.size(), 1u);
  EXPECT_EQ(r.boites[0].texte, "STOP en ligne 2. Continue ou Non ?");
  Langue = 1;
}

TEST(ControlEnd, TerminateEndsTheInterpreter) {
  Execution r = Lance("DIM N%\nN% = 1\nTERMINATE\nN% = 2");
  EXPECT_TRUE(r.terminaison);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 1);
  // Also for a program run from the editor.
  Options_Execution editeur;
  editeur.hors_editeur = false;
  r = Lance("TERMINATE", editeur);
  EXPECT_TRUE(r.terminaison);
  EXPECT_EQ(Form1->Hors_Editeur, 1);
  EXPECT_EQ(Form1->Fin_Demandee, 1);
  EXPECT_TRUE(r.editeur.empty());
}

// ---------------------------------------------------------------- CHAIN

TEST(ControlChain, RunsTheNextFileOnTheNextTick) {
  const std::string dossier = Dossier_Temporaire();
  {
    std::ofstream f(dossier + "/next.bas", std::ios::binary);
    f << "DIM Z%\r\nZ% = 7\r\n";
  }
  {
    std::ofstream f(dossier + "/OTHER.BAS", std::ios::binary);
    f << "DIM W%\r\nW% = 8\r\n";
  }
  Execution r = Lance("DIM N%\nCHAIN \"" + dossier + "/next\"\nN% = 1");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 0);
  EXPECT_EQ(Form1->Execution_Demandee, 1);
  EXPECT_EQ(Form1->Hors_Editeur, 1);
  Execution suite = Capture([] { Form1->Timer1Timer(); });
  EXPECT_EQ(suite.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("Z%"), 7);
  EXPECT_FALSE(Variable_Existe("N%"));

  // A name ending in .BAS in any case is used as written.
  r = Lance("CHAIN \"" + dossier + "/OTHER.BAS\"");
  EXPECT_EQ(r.Boite(), "");
  Capture([] { Form1->Timer1Timer(); });
  EXPECT_EQ(Valeur_Entiere("W%"), 8);
}

TEST(ControlChain, Errors) {
  const std::string dossier = Dossier_Temporaire();
  Execution r = Lance("CHAIN \"" + dossier + "/missing\"");
  EXPECT_EQ(r.Boite(), "(99) Impossible to load the FILE. Line : 1");
  EXPECT_EQ(Form1->Execution_Demandee, 0);
  // A directory is no file.
  std::filesystem::create_directory(dossier + "/x.bas");
  r = Lance("CHAIN \"" + dossier + "/x.bas\"\n");
  EXPECT_EQ(r.Boite(), "(99) Impossible to load the FILE. Line : 1");
  r = Lance("CHAIN \"a\" +");
  EXPECT_EQ(r.Boite().substr(0, 36), "(52) Not correct string expression :");
}

// ---------------------------------------------------------------- ON_ERROR_GOTO

TEST(ControlErrors, DiversionGivesNumberAndLine) {
  Execution r = Lance(
      "DIM N, L, M%\nLABEL E\nON_ERROR_GOTO E\nM% = 1\nGOTO NOWHERE\nM% = 2\nE:\nN = ERROR_NUMBER\nL = ERROR_LINE");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_DOUBLE_EQ(Valeur_Reelle("N"), 56);
  EXPECT_DOUBLE_EQ(Valeur_Reelle("L"), 5);
  EXPECT_EQ(Valeur_Entiere("M%"), 1);

  // An arithmetic fault is diverted with 29.
  r = Lance("DIM N, A\nLABEL E\nON_ERROR_GOTO E\nA = 1/0/2\nEND\nE:\nN = ERROR_NUMBER");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_DOUBLE_EQ(Valeur_Reelle("N"), 29);

  // OFF_ERROR_GOTO clears the diversion and the error state.
  r = Lance("DIM N\nLABEL E\nON_ERROR_GOTO E\nGOTO X\nE:\nOFF_ERROR_GOTO\nN = ERROR_NUMBER\nGOTO Y");
  EXPECT_EQ(r.Boite(), "(56) Not a legal label. Line : 8");
  EXPECT_DOUBLE_EQ(Valeur_Reelle("N"), 0);

  r = Lance("ON_ERROR_GOTO E\nE:");
  EXPECT_EQ(r.Boite(), "(56) Not a legal label. Line : 1");
}

// ---------------------------------------------------------------- DATA, READ, RESTORE

TEST(ControlData, ReadRestoreAndRestoreLabel) {
  Verifie_Entiers({
      {"DIM A%, B%, C%\nDATA 1, 2\nDATA 3\nREAD A%\nREAD B%\nREAD C%", {{"A%", 1}, {"B%", 2}, {"C%", 3}}},
      {"DIM A%, B%\nDATA 1, 2\nREAD A%\nRESTORE\nREAD B%", {{"A%", 1}, {"B%", 1}}},
      // Integer targets round half to even; items are expressions.
      {"DIM A%, B%, C%\nDATA 2.5, 3.5, 2 * 4\nREAD A%\nREAD B%\nREAD C%", {{"A%", 2}, {"B%", 4}, {"C%", 8}}},
      // RESTORE_LABEL goes to the first DATA from the label on.
      {"DIM A%, B%\nLABEL L\nDATA 1\nL:\nDATA 5, 6\nRESTORE_LABEL L\nREAD A%\nREAD B%", {{"A%", 5}, {"B%", 6}}},
      // RESTORE returns to the DATA found by the last RESTORE_LABEL.
      {"DIM A%, B%\nLABEL L\nDATA 1\nL:\nDATA 5, 6\nRESTORE_LABEL L\nREAD A%\nRESTORE\nREAD B%",
       {{"A%", 5}, {"B%", 5}}},
      // Array elements as targets.
      {"DIM T%(3), U%(2, 2)\nDATA 4, 9\nREAD T%(2)\nREAD U%(1, 2)", {}},
  });
  EXPECT_EQ(Lit_Element_Entier_1D("T%", 2), 4);
  EXPECT_EQ(Lit_Element_Entier_2D("U%", 1, 2), 9);

  Execution r = Lance("DIM A$, B$, C$, X\nDATA \"abc\", xyz, \"a,b\"\nREAD A$\nREAD B$\nREAD C$\nDATA 1.25\nREAD X");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("A$"), "abc");
  EXPECT_EQ(Valeur_Chaine("B$"), "xyz");
  EXPECT_EQ(Valeur_Chaine("C$"), "a,b");
  EXPECT_DOUBLE_EQ(Valeur_Reelle("X"), 1.25);
}

TEST(ControlData, Errors) {
  Verifie_Boites({
      {"DIM A%\nREAD A%", "(59) No DATA found. Line : 2"},
      {"RESTORE", "(59) No DATA found. Line : 1"},
      {"DIM A%\nDATA 1, 2\nDATA 3\nREAD A%\nREAD A%\nREAD A%\nREAD A%", "(60) Out of data. Line : 7"},
      {"DATA 1\nREAD Q%", "(28) Not defined variable (DIM). Line : 2"},
      {"DIM A%(2)\nDATA 1\nREAD A%(5)", "(28) Not defined variable (DIM). Line : 3"},
      {"DIM A%\nDATA 1 +\nREAD A%", "(29) Not correct arithmetic expression : *"},
      {"DIM A$\nDATA \"a\" +\nREAD A$", "(52) Not correct string expression : *"},
      {"DIM A%\nLABEL L\nRESTORE_LABEL M\nL:", "(56) Not a legal label. Line : 3"},
      // No DATA after the label: the next READ finds none.
      {"DIM A%\nDATA 1\nLABEL L\nL:\nRESTORE_LABEL L\nREAD A%", "(59) No DATA found. Line : 6"},
  });
}

// ---------------------------------------------------------------- WHILE / UNTIL and events

namespace {

// Branches to label H as an event raised while the program runs does: the
// return index goes on the stack and the current statement jumps to the label.
void Branche_Au_Prochain_Pompage() {
  QTimer::singleShot(0, [] {
    int32_t index;
    if (!Is_Label("H", index)) return;
    if (Empile_Retour(Form1->Ligne_Courante)) Form1->Ligne_Courante = index;
  });
}

}  // namespace

TEST(ControlLoops, EventBranchingDuringThePumpKeepsItsReturn) {
  // True condition: the handler runs, then the loop body.
  Branche_Au_Prochain_Pompage();
  Execution r = Lance("DIM N%, E%\nLABEL H\nWHILE N% < 3\nN% = N% + 1\nEND_WHILE\nEND\nH:\nE% = E% + 1\nRETURN");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 3);
  EXPECT_EQ(Valeur_Entiere("E%"), 1);
  EXPECT_EQ(Nombre_Retours, 0);

  // False condition: the handler runs and comes back after END_WHILE.
  Branche_Au_Prochain_Pompage();
  r = Lance("DIM N%, E%\nLABEL H\nWHILE N% > 0\nN% = N% + 1\nEND_WHILE\nEND\nH:\nE% = E% + 1\nRETURN");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 0);
  EXPECT_EQ(Valeur_Entiere("E%"), 1);
  EXPECT_EQ(Nombre_Retours, 0);

  // UNTIL false: back to the loop body after the handler.
  Branche_Au_Prochain_Pompage();
  r = Lance("DIM N%, E%\nLABEL H\nREPEAT\nN% = N% + 1\nUNTIL N% = 2\nEND\nH:\nE% = E% + 1\nRETURN");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 2);
  EXPECT_EQ(Valeur_Entiere("E%"), 1);
  EXPECT_EQ(Nombre_Retours, 0);

  // A block IF whose condition pumps (INKEY$): the handler runs, then the jump.
  Branche_Au_Prochain_Pompage();
  r = Lance("DIM N%, E%, M%\nLABEL H\nIF INKEY$ = \"x\"\nN% = 1\nEND_IF\nM% = 1\nEND\nH:\nE% = E% + 1\nRETURN");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 0);
  EXPECT_EQ(Valeur_Entiere("E%"), 1);
  EXPECT_EQ(Valeur_Entiere("M%"), 1);
  EXPECT_EQ(Nombre_Retours, 0);

  // An error of the condition is reported at the loop's own line.
  Branche_Au_Prochain_Pompage();
  r = Lance("DIM E%\nLABEL H\nWHILE 1 +\nEND_WHILE\nEND\nH:\nE% = 1\nRETURN");
  EXPECT_EQ(r.Boite().substr(0, 5), "(33) ");
  EXPECT_NE(r.Boite().find(". Line : 3"), std::string::npos) << r.Boite();
}

// ---------------------------------------------------------------- bad input

TEST(ControlErrors, BadValuesGiveAnErrorOrTheExternalBoxNeverACrash) {
  for (const char* p : {
           "IF 1/0 = 1\nEND_IF", "IF Q = 1\nEND_IF", "IF \"a\" = 1\nEND_IF", "IF 1 = 1 THEN",
           "WHILE 1/0 > 0\nEND_WHILE", "WHILE Q > 0\nEND_WHILE", "REPEAT\nUNTIL \"a\"",
           "SELECT 1/0\nCASE 1\nEND_SELECT", "SELECT \"a\"\nCASE 1\nEND_SELECT",
           "SELECT Q\nCASE 1\nEND_SELECT", "DIM A$\nDATA 1/0\nREAD A$", "DIM A\nDATA \"x\"\nREAD A",
           "DIM A\nDATA Q\nREAD A", "DIM A%\nDATA 1/0\nREAD A%", "DIM A\nDATA\nREAD A",
           "DIM A\nDATA ,\nREAD A", "CHAIN 1/0", "CHAIN Q", "TESTIII \"a\", 1, 2", "TESTIII 1/0, 1, 2",
           "TESTRRR Q, 1, 2", "TESTSSS \"a\" + 1, 1, 2", "TRACE_ON 1/0", "POKE \"a\", 1", "POKE 1/0, 1",
           "DIM A(\"x\")", "DIM A(Q)", "DIM A(1/0)", "DIM I%\nFOR I% = 1 TO 1/0\nNEXT I%",
           "DIM I\nFOR I = 1 TO 2 STEP 1/0\nNEXT I", "DIM I\nFOR I = \"a\" TO 2\nNEXT I",
           "S(1/0)\nEND\nSUB S(A)\nEND_SUB", "S(Q)\nEND\nSUB S(A%)\nEND_SUB",
           "S(1/0)\nEND\nSUB S(A$)\nEND_SUB", "LABEL\nX:", "GOTO", "GOSUB ",
       }) {
    Execution r = Lance(p);
    for (const auto& b : r.boites)
      EXPECT_TRUE(b.texte.rfind("(", 0) == 0 || b.texte.rfind("Erreur Externe", 0) == 0)
          << p << " gave " << b.texte;
    EXPECT_LE(r.boites.size(), 1u) << p;
  }
}
