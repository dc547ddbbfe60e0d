// The statement loop and dispatch: statements taken from the list without a
// copy, the memory a handler keeps with its statement, and whole programs
// giving the same output with the evaluator's plans and without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/memoire_instruction.h"
#include "tests/harness.h"

namespace {

// What the test block saw of its memory at each run.
std::vector<std::string> g_vus;

void Bloc_Memoire() {
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  g_vus.push_back(m.Prete ? "kept " + std::to_string(m.Entiers[0]) : "new");
  m.Prete = true;
  ++m.Entiers[0];
}

constexpr int32_t kCode_Repeat = 6002;  // REPEAT: the template runs its block with no argument

}  // namespace

TEST(Execution, AHandlerFindsItsMemoryWithItsStatement) {
  TForm1& f = *Form1;
  Lance("DIM Z%");  // the blocks are registered by the first statement
  Enregistre_Bloc(kCode_Repeat, Bloc_Memoire);
  g_vus.clear();
  const Execution r = Capture([&f] {
    f.Init_Analyseur_De_Ligne();
    f.Instructions = {"REPEAT", "REPEAT"};
    auto lance = [&f](int32_t ligne, const std::string& texte) {
      f.Ligne_Courante = ligne;
      f.Instruction_Courante = texte;
      Execute_Instruction();
    };
    lance(0, "REPEAT");
    lance(0, "REPEAT");
    lance(1, "REPEAT");  // another index: its own memory
    lance(0, "repeat");  // another text at index 0 (as the THEN part of an IF is)
    lance(0, "REPEAT");  // the statement itself again
    lance(0, "repeat");
    f.Instructions[0] = "Repeat";  // the list changed: a new statement, a new memory
    lance(0, "Repeat");
    f.Instructions.clear();
  });
  Enregistre_Blocs_Controle();
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(g_vus, (std::vector<std::string>{"new", "kept 1", "new", "new", "kept 2", "kept 1", "new"}));
}

// Programs that exercise the main loop (one-line IF with
// its THEN part run again, GOSUB, SUB calls, arrays, strings) give the same
// output and the same final values whether plans are used or not.
TEST(Execution, ProgramsGiveTheSameOutputWithAndWithoutPlans) {
  struct Cas {
    std::string programme;
    std::string sortie;  // empty: only compared between the two runs
    bool boite;          // the run ends with an error box
  };
  const std::vector<Cas> cas = {
      {"DIM I%, S%, X, T$\n"
       "FOR I% = 1 TO 20\n"
       "S% = S% + I% * I% - (I% - 3)\n"
       "X = X * 0.5 + I% / 3\n"
       "IF I% = 10 THEN PRINT S%\n"
       "T$ = T$ + \"ab\"\n"
       "NEXT I%\n"
       "PRINT S%; \" \"; T$\n"
       "PRINT X\n",
       "", false},
      {"DIM I%, S%\nFOR I% = 1 TO 20\nS% = S% + I% * I% - (I% - 3)\nIF I% = 10 THEN PRINT S%\nNEXT I%\nPRINT S%\n",
       "360\n2720\n", false},
      {"DIM I%, X\nLABEL ADD\nFOR I% = 1 TO 50\nGOSUB ADD\nNEXT I%\nPRINT X\nEND\nADD:\nX = X + 1 / 7\nRETURN\n",
       "", false},
      {"DIM I%, X\nFOR I% = 1 TO 30\nADD(I%)\nNEXT I%\nPRINT X\nEND\nSUB ADD(N)\nX = X + N / 3\nEND_SUB\n",
       "155\n", false},
      {"DIM K%, I%, S, A(10)\nFOR K% = 1 TO 3\nFOR I% = 0 TO 10\nA(I%) = I% * 2.5\nNEXT I%\n"
       "FOR I% = 0 TO 10\nS = S + A(I%)\nNEXT I%\nNEXT K%\nPRINT S; \" \"; A(10)\n",
       "412.5 25\n", false},
      {"DIM I%, A%(3)\nFOR I% = 0 TO 4\nA%(I%) = I%\nPRINT A%(I%)\nNEXT I%\n", "0\n1\n2\n3\n", true},
      {"DIM I%, X\nFOR I% = 3 TO -3 STEP -1\nX = 6 / I%\nPRINT X\nNEXT I%\n", "2\n3\n6\n", true},
      {"DIM I%, T%(2)\nFOR I% = 0 TO 3\nPRINT T%(I%) + I%\nNEXT I%\n", "0\n1\n2\n", true},
  };
  for (const Cas& c : cas) {
    Execution r[2];
    for (int sans_plans = 0; sans_plans < 2; ++sans_plans) {
      Plans_Desactives = sans_plans == 1;
      r[sans_plans] = Lance(c.programme);
    }
    Plans_Desactives = false;
    EXPECT_EQ(r[0].sortie, r[1].sortie) << c.programme;
    EXPECT_EQ(r[0].Boite(), r[1].Boite()) << c.programme;
    EXPECT_EQ(!r[0].Boite().empty(), c.boite) << c.programme << r[0].Boite();
    if (!c.sortie.empty()) {
      EXPECT_EQ(r[0].sortie, c.sortie) << c.programme;
    }
  }
}
