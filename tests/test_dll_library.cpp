// DLL extensions: DLL_ON and DLL_CALLk, library slots, declared commands and
// functions, the loading of libraries by their program names, the guard
// around calls, and the parallel port through a stand-in for ppdev.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"
#include "platform/librairies.h"
#include "platform/port_parallele.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder holding the test library as extension.so, the current
// folder while the fixture lives.
class DllLibrary : public ::testing::Test {
 protected:
  // The folder must exist before courant_ makes it current. Members are built in declaration
  // order, so dossier_ has to stay declared above courant_; they are destroyed in reverse,
  // courant_ first.
  DllLibrary() : dossier_(Dossier_Temporaire()), courant_(dossier_) {}
  // The copy is named extension.so while the programs ask for extension.dll, so their loads also
  // exercise the translation of names. A failed copy throws, which fails the test before its body
  // runs.
  void SetUp() override { fs::copy_file(MERIDOLAN_TEST_EXTENSION, dossier_ + "/extension.so"); }
  std::string dossier_;
  Dossier_Courant courant_;
};

// The texts a program printed, lines joined by "|".
std::string Imprime(const std::string& programme) {
  const Execution e = Lance(programme);
  // EXPECT rather than ASSERT: the function returns a value, and a program that stopped on an
  // error still gives back what it had printed, for the caller's comparison to show.
  EXPECT_EQ(e.Boite(), "") << programme;
  // Trailing newlines go first so that the last line gets no separator: "42\n-7\n" becomes
  // "42|-7". Trailing spaces are kept.
  std::string s = e.sortie;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  for (char& c : s)
    if (c == '\n') c = '|';
  return s;
}

const char* const kDeclarations =
    "LIBRARY 1, \"extension.dll\"\n"
    "FUNCTION \"QUARANTE_DEUX\", \"quarante_deux\", 1, \"\", \"STDCALL\"\n"
    "FUNCTION \"OPPOSE\", \"oppose\", 1, \"I\", \"CDECL\"\n"
    "FUNCTION \"ADD\", \"Add\", 1, \"II\", \"stdcall\"\n"
    "FUNCTION \"POIDS3\", \"poids3\", 1, \"III\", \"CDECL\"\n"
    "FUNCTION \"POIDS4\", \"poids4\", 1, \"IIII\", \"CDECL\"\n"
    "FUNCTION \"POIDS5\", \"poids5\", 1, \"IIIII\", \"CDECL\"\n"
    "FUNCTION \"POIDS6\", \"poids6\", 1, \"IIIIII\", \"CDECL\"\n"
    "FUNCTION \"COMPTE\", \"compte\", 1, \"\", \"CDECL\"\n"
    "FUNCTION \"LU_I\", \"lu_i\", 1, \"\", \"CDECL\"\n"
    "FUNCTION \"LU_R\", \"lu_r_millimes\", 1, \"\", \"CDECL\"\n"
    "FUNCTION \"LU_S\", \"lu_s_longueur\", 1, \"\", \"CDECL\"\n"
    "FUNCTION \"LU_OCTET\", \"lu_s_octet\", 1, \"I\", \"CDECL\"\n"
    "COMMAND \"NOTE\", \"enregistre\", 1, \"IRS\", \"CDECL\"\n"
    "COMMAND \"NOTE3\", \"enregistre3\", 1, \"III\", \"STDCALL\"\n";

TEST_F(DllLibrary, DeclaredFunctionsOfEveryArity) {
  const std::string p = std::string(kDeclarations) +
                        "PRINT quarante_deux()\n"
                        "PRINT OPPOSE(7)\n"
                        "PRINT ADD(2, 3)\n"
                        "PRINT add(2.5, 3.5)\n"          // rounded half to even: 2 and 4
                        "PRINT POIDS3(1, 2, 3)\n"
                        "PRINT POIDS4(1.5, 2.5, (-1), 4)\n"  // 2, 2, -1, 4
                        "PRINT POIDS5(1, 2, 3, 4, 5)\n"
                        "PRINT POIDS6(1, 2, 3, 4, 5, 6)\n";
  // The poids functions give each argument its own decimal place, so a swapped or lost argument
  // changes the result. For POIDS4 the rounded words 2, 2, -1, 4 give 2000 + 200 - 10 + 4 = 2194.
  // ADD(2.5, 3.5) gives 2 + 4 = 6, where rounding halves up would give 7.
  EXPECT_EQ(Imprime(p), "42|-7|5|6|123|2194|12345|123456");
}

TEST_F(DllLibrary, DeclaredFunctionsInsideExpressions) {
  // Nested calls, calls behind built-in ones and calls of expressions.
  const std::string p = std::string(kDeclarations) +
                        "PRINT ABS(ADD(1, (-5)))\n"
                        "PRINT ADD(ADD(1, 2), 3)\n"
                        "PRINT MAX(1, 2) + ADD(1 + 1, ABS(-3))\n"
                        "PRINT STR$(ADD(10, 20)) + \"!\"\n"
                        "DIM A\nA = OPPOSE(OPPOSE(9)) * 2\nPRINT A\n";
  // The third line is 2 + ADD(2, 3) = 7, with a built-in call both before the declared one and
  // inside its arguments. The last is -(-9) * 2 = 18.
  EXPECT_EQ(Imprime(p), "4|6|7|30!|18");
}

// The library keeps the values of the last NOTE or NOTE3, and the LU_ functions read them back in
// later calls. The order of the statements therefore matters: the final LU_I sees what note3
// stored.
TEST_F(DllLibrary, DeclaredCommandsPassArgumentsByTheirLetters) {
  const std::string p = std::string(kDeclarations) +
                        "NOTE 2.5, 1.25, \"abc\" + CHR$(233)\n"
                        "PRINT LU_I()\nPRINT LU_R()\nPRINT LU_S()\nPRINT LU_OCTET(4)\n"
                        "note3 1.5, 2.5, -1\n"  // the words 2, 2, -1
                        "PRINT LU_I()\n";
  EXPECT_EQ(Imprime(p), "2|1250|4|233|219");
}

TEST_F(DllLibrary, LoadingFollowsTheProgramsName) {
  fs::create_directory(dossier_ + "/sous");
  // With the lib prefix and the capital A, sous\autre.dll can match this file only if the search
  // turns the backslash into a separator, tries the prefix and ignores case.
  fs::copy_file(dossier_ + "/extension.so", dossier_ + "/sous/libAutre.so");
  // This file exists under the exact name requested, so its failure comes from its content;
  // absent.dll covers the case of a missing file.
  Ecrit_Fichier_Test(dossier_ + "/windows.dll", "MZ\x90\0 not a library for this machine");
  struct Cas {
    const char* nom;
    bool charge;
  } cas[] = {
      {"extension.dll", true},  {"EXTENSION.DLL", true},  {"extension", true},
      {"extension.so", true},   {"sous\\autre.dll", true}, {"sous/Autre", true},
      {"sous\\extension.dll", false},  // a folder is the only place looked at
      {"windows.dll", false},   {"absent.dll", false},    {"libc.so.6", true},
  };
  for (const Cas& c : cas) {
    const Execution e = Lance(std::string("DLL_ON \"") + c.nom + "\"\nDLL_OFF");
    EXPECT_EQ(e.Boite(), c.charge ? "" : "(136) Impossible to load DLL. Line : 1") << c.nom;
  }
  // libc.so.6 is not in the scratch folder, so this load relies on the system's own library
  // search. The call then proves that the handle is usable.
  EXPECT_EQ(Imprime("DLL_ON \"libc.so.6\"\nPRINT DLL_CALL1(\"abs\", (-12))"), "12");
}

TEST_F(DllLibrary, DllCallsOfTheLibraryOfDllOn) {
  EXPECT_EQ(Imprime("DLL_ON \"extension.dll\"\n"
                    "PRINT DLL_CALL0(\"quarante_deux\")\n"
                    "PRINT DLL_CALL2(\"Add\", 2, 3)\n"
                    "PRINT DLL_CALL6(\"poids6\", 1, 2, 3, 4, 5, 6)"),
            "42|5|123456");
  Verifie_Boites({
      {"DLL_ON \"extension.dll\"\nDIM A\nA = DLL_CALL2(\"add\", 2, 3)",
       "(29) Not correct arithmetic expression : Error in function. Line : 3"},
      {"DLL_ON \"absent.dll\"", "(136) Impossible to load DLL. Line : 1"},
      {"DLL_ON \"extension.dll\"\nDLL_ON \"extension.dll\"", "(138) A DLL is already used. Line : 2"},
      {"DLL_OFF", "(137) No DLL in use. Line : 1"},
      {"DLL_ON 1+", "(52) Not correct string expression : *"},
  });
}

// Several programs hold two mistakes, and the one reported shows which check runs first. With
// LIBRARY 10001, 1+ the number is refused before the text is evaluated; with seven letters and a
// broken convention, the count of letters is reported first.
TEST_F(DllLibrary, DeclarationErrorsInTheirOrder) {
  const std::string lib = "LIBRARY 3, \"extension.dll\"\n";
  // Declaring a library does not open it: slot 80 accepts "x" although no such file was made. Six
  // parameter letters pass and a seventh gives 182. Names are compared without regard to case, so
  // "C" and "c" collide, and a repeated FUNCTION reports the same error 180 as a repeated COMMAND.
  Verifie_Boites({
      {"LIBRARY 1+, \"x\"", "(46) Not correct expression in OBJECT number : *"},
      {"LIBRARY 10001, 1+", "(177) LIBRARY number out of range. Line : 1"},
      {"LIBRARY -1, \"x\"", "(177) LIBRARY number out of range. Line : 1"},
      {"LIBRARY 3, 1+", "(52) Not correct string expression : *"},
      {lib + lib, "(178) LIBRARY already defined. Line : 2"},
      {"LIBRARY 80, \"x\"\nPRINT LIBRARY$(80)", ""},
      {"COMMAND 1+, \"e\", 3, \"I\", \"CDECL\"", "(52) Not correct string expression : *"},
      {"COMMAND \"C\", 1+, 3, \"I\", \"CDECL\"", "(52) Not correct string expression : *"},
      {"COMMAND \"C\", \"e\", 1+, \"I\", \"CDECL\"", "(48) Not correct expression*"},
      {"COMMAND \"C\", \"e\", 10001, \"I\", 1+", "(181) COMMAND number out of range. Line : 1"},
      {"FUNCTION \"C\", \"e\", -1, \"I\", 1+", "(185) FUNCTION number out of range. Line : 1"},
      {"COMMAND \"C\", \"e\", 3, 1+, \"CDECL\"", "(52) Not correct string expression : *"},
      {lib + "COMMAND \"C\", \"e\", 3, \"IIRRSSI\", \"CDECL\"", "(182) Too many parameters. Line : 2"},
      {lib + "COMMAND \"C\", \"e\", 3, \"IIRRSS\", 1+", "(52) Not correct string expression : *"},
      {lib + "FUNCTION \"C\", \"e\", 3, \"I\", \"FASTCALL\"", "(184) Error in calling convention. Line : 2"},
      {"COMMAND \"C\", \"e\", 4, \"I\", \"cdecl\"", "(179) LIBRARY number is unknown. Line : 1"},
      {"FUNCTION \"C\", \"e\", 90, \"I\", \"cdecl\"", "(179) LIBRARY number is unknown. Line : 1"},
      {lib + "COMMAND \"C\", \"e\", 3, \"I\", \"CDECL\"\nCOMMAND \"c\", \"f\", 3, \"\", \"CDECL\"",
       "(180) COMMAND already declared. Line : 3"},
      {lib + "FUNCTION \"F\", \"e\", 3, \"I\", \"CDECL\"\nFUNCTION \"f\", \"f\", 3, \"\", \"CDECL\"",
       "(180) COMMAND already declared. Line : 3"},
      {"DLL_PROCEDURE anything at all", ""},
  });
}

// The entry is counted before the library slot is checked, so error 179 leaves a counted entry
// with an empty name. Code that walks the table must expect such entries. The first entry has
// index 1.
TEST_F(DllLibrary, ARefusedDeclarationKeepsItsEmptyEntry) {
  const Execution e = Lance(
      "LABEL suite\nON_ERROR_GOTO suite\n"
      "COMMAND \"A\", \"e\", 7, \"I\", \"CDECL\"\n"  // 179 after the entry was counted
      "suite:\n");
  // The handler took error 179, so no box appears. The table is read after the run has ended,
  // which requires that ending a run leaves it in place.
  EXPECT_EQ(e.Boite(), "");
  EXPECT_EQ(Nombre_Commandes_Librairie, 1);
  EXPECT_EQ(Table_Commandes_Librairie[1].Nom, "");
}

// These declarations all pass; the faults appear at the call. The letter X is refused with 181
// before the broken third argument is evaluated, and a missing file gives 136 at the call, not at
// LIBRARY. For a declared function an unknown export keeps its own error 183, unlike DLL_CALL2,
// which reports 29.
TEST_F(DllLibrary, ErrorsOfDeclaredCommandsAndFunctionsWhenTheyRun) {
  const std::string lib = "LIBRARY 3, \"extension.dll\"\n";
  const std::string absent = "LIBRARY 4, \"absent.dll\"\n";
  Verifie_Boites({
      {lib + "COMMAND \"C\", \"enregistre\", 3, \"IXS\", \"CDECL\"\nC 1, 2, 1+",
       "(181) COMMAND number out of range. Line : 3"},
      {lib + "COMMAND \"C\", \"enregistre\", 3, \"IRS\", \"CDECL\"\nC 1+, 2, \"a\"",
       "(29) Not correct arithmetic expression : *"},
      {lib + "COMMAND \"C\", \"enregistre\", 3, \"IRS\", \"CDECL\"\nC 1, 2, 3+",
       "(52) Not correct string expression : *"},
      {absent + "COMMAND \"C\", \"x\", 4, \"\", \"CDECL\"\nC", "(136) Impossible to load DLL. Line : 3"},
      {lib + "COMMAND \"C\", \"Enregistre\", 3, \"\", \"CDECL\"\nC", "(183) Command or function not found in library. Line : 3"},
      {absent + "FUNCTION \"F\", \"x\", 4, \"I\", \"CDECL\"\nDIM A\nA = 1 + F(2)",
       "(136) Impossible to load DLL. Line : 4"},
      {lib + "FUNCTION \"F\", \"ADD\", 3, \"II\", \"CDECL\"\nPRINT F(1, 2)",
       "(183) Command or function not found in library. Line : 3"},
      // Five or six arguments must be integer texts.
      {lib + "FUNCTION \"F\", \"poids5\", 3, \"IIIII\", \"CDECL\"\nPRINT F(1.5, 2, 3, 4, 5)",
       "(29) Not correct arithmetic expression : Error in function. Line : 3"},
      // The wrong number of arguments is never reduced.
      {lib + "FUNCTION \"F\", \"Add\", 3, \"II\", \"CDECL\"\nPRINT F(1)",
       "(29) Not correct arithmetic expression : *"},
  });
}

// F(2) fails while the expression is being evaluated. The error must stay 136 and not be replaced
// by the general expression error 29, and the handler must be entered once, directly from that
// statement.
TEST_F(DllLibrary, ALoadErrorInsideAnExpressionIsTheStatementsOnlyError) {
  const Execution e = Lance(
      "LIBRARY 4, \"absent.dll\"\n"
      "FUNCTION \"F\", \"x\", 4, \"I\", \"CDECL\"\n"
      "DIM A, N\nLABEL handler\n"
      "ON_ERROR_GOTO handler\n"
      "A = F(2)\n"
      "N = 1\n"
      "handler:\n"
      "PRINT ERROR_NUMBER\n"
      "PRINT N\n");
  EXPECT_EQ(e.Boite(), "");
  // The 0 shows that N = 1 was skipped: control went from the failing assignment straight to the
  // handler.
  EXPECT_EQ(e.sortie, "136\n0\n");
}

TEST_F(DllLibrary, LibrariesAreFreedAndForgottenBetweenRuns) {
  const std::string p =
      "LIBRARY 0, \"extension.dll\"\nLIBRARY 60, \"extension.dll\"\n"
      "FUNCTION \"A\", \"compte\", 0, \"\", \"CDECL\"\nFUNCTION \"B\", \"compte\", 60, \"\", \"CDECL\"\n"
      "PRINT A()\nPRINT A()\nPRINT B()\n";
  // Both slots name the same file, which the system loads once, so A and B share one counter and B
  // continues with 3.
  EXPECT_EQ(Imprime(p), "1|2|3");
  // A single handle left open would keep the library in memory with its counter, and this run
  // would print 4|5|6.
  EXPECT_EQ(Imprime(p), "1|2|3");  // the counter restarts: nothing stayed loaded
  // The previous runs filled slot 0, so its name must have been cleared as well as its handle; an
  // undefined slot prints as "_".
  EXPECT_EQ(Imprime("PRINT LIBRARY$(0)"), "_");
}

// A fault is reported differently by route. A declared function called in an expression gives the
// ordinary error 29, which a program can handle; a declared command or a DLL_CALL gives a box
// containing "Erreur Externe".
TEST_F(DllLibrary, AFaultInsideTheLibraryIsCaught) {
#if defined(MERIDOLAN_SANITIZE)
  GTEST_SKIP() << "the sanitizers own the fault signals";
#else
  const std::string lib = "LIBRARY 1, \"extension.dll\"\n"
                          "FUNCTION \"NUL\", \"ecrit_nul\", 1, \"I\", \"CDECL\"\n"
                          "FUNCTION \"DIV\", \"divise\", 1, \"II\", \"CDECL\"\n"
                          "COMMAND \"PLANTE\", \"ecrit_nul\", 1, \"I\", \"CDECL\"\n";
  Verifie_Boites({
      {lib + "PRINT NUL(1)", "(29) Not correct arithmetic expression : Error in function. Line : 5"},
      {lib + "PRINT DIV(1, 0)", "(29) Not correct arithmetic expression : Error in function. Line : 5"},
  });
  // The library stays usable after a caught fault: the handler continues and DIV(7, 2) gives the
  // integer quotient 3.
  EXPECT_EQ(Imprime(lib + "DIM A\nLABEL suite\nON_ERROR_GOTO suite\nA = NUL(1)\nsuite:\nPRINT DIV(7, 2)"), "3");
  const Execution e = Lance(lib + "PLANTE 1");
  EXPECT_NE(e.Boite().find("Erreur Externe"), std::string::npos);
  const Execution f = Lance("DLL_ON \"extension.dll\"\nPRINT DLL_CALL1(\"ecrit_nul\", 3)");
  EXPECT_NE(f.Boite().find("Erreur Externe"), std::string::npos);
  // By now several faults have been caught in this same process; a new run must still be able to
  // load the library and call it.
  EXPECT_EQ(Imprime("DLL_ON \"extension.dll\"\nPRINT DLL_CALL2(\"Add\", 1, 1)"), "2");
#endif
}

TEST_F(DllLibrary, TheExampleCallsItsLibrary) {
#if defined(MERIDOLAN_SANITIZE)
  GTEST_SKIP() << "the example's faulting call needs the fault signals";
#else
  fs::copy_file(std::string(MERIDOLAN_TOOLS_DIR) + "/numbers.so", dossier_ + "/numbers.so");
  const std::string programme =
      Lit_Fichier_Test(std::string(MERIDOLAN_SOURCE_DIR) + "/examples/extension/extension.bas");
  // Stops here if the example could not be read, so that a missing file is not mistaken for a
  // program with wrong output.
  ASSERT_FALSE(programme.empty());
  // The space after 36 comes from the program, as Imprime strips newlines only. The BROKEN line is
  // printed by the example itself after its faulting call, and Imprime also requires that no box
  // appeared.
  EXPECT_EQ(Imprime(programme),
            "Squares: 1 4 9 16 25 36 |GCD(84, 36) = 12|Remembered a name of 9 letters|"
            "SCALED(10) = 25|abs(-17) = 17|BROKEN(1): Not correct arithmetic expression : Error in function");
#endif
}

// ---------------------------------------------------------------- the parallel port
// Two ports at 888 and 632 whose registers are kept in memory.
class Ports_Simules : public Couche_Port_Parallele {
 public:
  // The map is borrowed, not owned: it must outlive this object. It lets a test preset registers
  // and inspect them after the run. With nombre at 0 no port is offered, at 1 only the one at 888.
  explicit Ports_Simules(std::map<int, uint8_t>* registres, int nombre = 2)
      : registres_(registres), nombre_(nombre) {}

 protected:
  std::vector<Peripherique> Reclame_Peripheriques() override {
    std::vector<Peripherique> r;
    if (nombre_ >= 1) r.push_back({1, 888});
    if (nombre_ >= 2) r.push_back({2, 632});
    return r;
  }
  void Libere_Peripherique(const Peripherique&) override {}
  // Registers are keyed by absolute address, so register 2 of the port at 888 is entry 890. Every
  // write is stored, with no special case for the status register; ignoring those writes is left
  // to the caller.
  bool Ecrit_Registre(const Peripherique& p, int registre, uint8_t valeur) override {
    (*registres_)[p.Base + registre] = valeur;
    return true;
  }
  bool Lit_Registre(const Peripherique& p, int registre, uint8_t& valeur) override {
    // Indexing the map creates a missing entry as 0, so a register that was never written reads as
    // 0.
    valeur = (*registres_)[p.Base + registre];
    return true;
  }

 private:
  std::map<int, uint8_t>* registres_;
  int nombre_;
};

class ParallelPort : public ::testing::Test {
 protected:
  // The simulated layer points into registres_, so it is uninstalled here, before the fixture's
  // members are destroyed.
  void TearDown() override { Installe_Port_Parallele(nullptr); }
  std::map<int, uint8_t> registres_;
};

TEST_F(ParallelPort, WritesAndReadsTheRegistersOfClaimedPorts) {
  Installe_Port_Parallele(std::make_unique<Ports_Simules>(&registres_));
  // Set directly in the map, since a program cannot write this register.
  registres_[889] = 0x78;  // status
  const Execution e = Lance(
      "PARALLEL_ON\n"
      "PARALLEL_OUT 888, 170\nPARALLEL_OUT 890.4, 12\nPARALLEL_OUT 889, 1\nPARALLEL_OUT 632, 5\n"
      "PRINT PARALLEL_INP(888)\nPRINT PARALLEL_INP(889)\nPRINT PARALLEL_INP(889.6)\nPRINT PARALLEL_INP(632)\n"
      "PARALLEL_OFF\n");
  EXPECT_EQ(e.Boite(), "");
  // Port numbers are rounded: 890.4 and 889.6 both mean 890, so the third line reads back the 12.
  // The second is the preset 0x78, or 120, despite the PARALLEL_OUT 889, 1 before it.
  EXPECT_EQ(e.sortie, "170\n120\n12\n5\n");
  EXPECT_EQ(registres_[889], 0x78);  // writes to the status register are ignored
}

TEST_F(ParallelPort, ErrorsInTheirOrder) {
  Installe_Port_Parallele(std::make_unique<Ports_Simules>(&registres_));
  // The pair 1001, 256 is wrong twice and reports the port, so the port's range is checked before
  // the value's. 900 belongs to neither simulated port and gives 120 too; inside an expression
  // that message is wrapped in error 29. Some programs end with the port on, yet the next
  // PARALLEL_ON succeeds, so a run must close the port when it ends.
  Verifie_Boites({
      {"PARALLEL_OUT 888, 0", "(118) Parallel port is not ON. Line : 1"},
      {"PARALLEL_OFF", "(119) Parallel port is already OFF. Line : 1"},
      {"PARALLEL_ON\nPARALLEL_ON", "(115) Parallel port is already ON. Line : 2"},
      {"PARALLEL_ON\nPARALLEL_OUT 1+, 0", "(29) Not correct arithmetic expression : *"},
      {"PARALLEL_ON\nPARALLEL_OUT 888, 1+", "(29) Not correct arithmetic expression : *"},
      {"PARALLEL_ON\nPARALLEL_OUT 1001, 256", "(120) PORT number out of range. Line : 2"},
      {"PARALLEL_ON\nPARALLEL_OUT 888, 256", "(75) Value must be between 0 and 255. Line : 2"},
      {"PARALLEL_ON\nPARALLEL_OUT 900, 1", "(120) PORT number out of range. Line : 2"},
      {"PARALLEL_ON\nPARALLEL_OFF\nPARALLEL_OFF", "(119) Parallel port is already OFF. Line : 3"},
      {"PARALLEL_ON\nDIM A\nA = PARALLEL_INP(900)",
       "(29) Not correct arithmetic expression : PORT number out of range. Line : 3"},
  });
}

TEST_F(ParallelPort, NoPortGives116AndClaimsNothing) {
  Installe_Port_Parallele(std::make_unique<Ports_Simules>(&registres_, 0));
  Verifie_Boites({{"PARALLEL_ON", "(116) Inpout32.dll is not ready. Line : 1"},
                  {"PARALLEL_ON\nPARALLEL_OUT 888, 0", "(116) Inpout32.dll is not ready. Line : 1"}});
  // The layer and the interpreter's own flag must both stay closed; a flag left set would make a
  // later PARALLEL_ON report 115 instead of 116.
  EXPECT_FALSE(Port_Parallele().Ouvert());
  EXPECT_EQ(Port_Parallele_Ouvert, 0);
}

TEST_F(ParallelPort, TheRealLayerWithoutADeviceGives116) {
  // No simulated layer is installed in this test, so the result depends on the machine, and one
  // with a real device has to skip it.
  if (fs::exists("/dev/parport0")) GTEST_SKIP() << "this machine has a parallel port";
  Verifie_Boites({{"PARALLEL_ON", "(116) Inpout32.dll is not ready. Line : 1"}});
}

}  // namespace
