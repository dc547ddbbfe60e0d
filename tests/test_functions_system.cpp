// System functions: files and folders, disks, file channels, the spreadsheet,
// PEEK, the parallel port, sprites and 3D objects, the message and input
// dialogs and the calls into the DLL of DLL_ON.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/erreur_externe.h"
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "platform/dialogs.h"
#include "tests/harness.h"

namespace {

// Keeps tests independent of one another: the interpreter keeps its language, channels,
// spreadsheet flags and DLL handle in globals, so each test starts from a reset state and hands
// one back. The drive mapping comes from the process environment, which is saved and restored
// around each test.
class FunctionsSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied before unsetenv, because the pointer that getenv returns may no longer be
    // valid once the environment changes.
    if (const char* v = std::getenv("MERIDOLAN_DRIVES")) ancien_ = v;
    unsetenv("MERIDOLAN_DRIVES");
    Langue = 1;
    Form1->Init_Analyseur_De_Ligne();
    Erreur_Evaluation = 0;
    Message_Erreur_Evaluation.clear();
  }
  // Runs after a failed ASSERT too, so whatever a test set by hand is undone here and not at the
  // end of the test body.
  void TearDown() override {
    // An unset variable and one set to an empty text are different states; the optional keeps them
    // apart, so each is put back as it was.
    if (ancien_)
      setenv("MERIDOLAN_DRIVES", ancien_->c_str(), 1);
    else
      unsetenv("MERIDOLAN_DRIVES");
    Port_Parallele_Ouvert = 0;
    Excel_Demarre = Excel_Fichier_Ouvert = 0;
    // The module is released only while the flag says it is loaded. Flag and handle are then
    // cleared together, so that the next test sees no stale handle.
    if (DLL_Chargee) Libere_Module(Module_DLL);
    DLL_Chargee = 0;
    Module_DLL = nullptr;
    Langue = 1;
    Form1->Init_Analyseur_De_Ligne();
    Erreur_Evaluation = 0;
    Message_Erreur_Evaluation.clear();
  }
  // Value of MERIDOLAN_DRIVES before the test; empty when the variable was not set.
  std::optional<std::string> ancien_;
};

// What evaluating e as a string gives: its text, "!" + the detail of a
// fault, or "#" + the message of an exception that ends the statement.
std::string Evalue(const std::string& e) { return Texte_Evalue(e); }

// One expression with the text expected from Evalue. The third member can be left out of the
// braces when both languages give the same result. Accented letters are written as single bytes
// such as \xE9, not as UTF-8.
struct Cas {
  std::string expression;
  std::string anglais;
  const char* francais = nullptr;  // null: as in English
};

// Every case in English, then in French.
void Verifie(const std::vector<Cas>& cas) {
  // Each expression is evaluated once per language, so only repeatable ones belong in these
  // tables. A read that advances a channel would give another result on the French pass; such
  // reads are checked with Evalue directly.
  for (uint8_t langue : {1, 2}) {
    Langue = langue;
    for (const Cas& c : cas) {
      // For DISK_EXISTS("CD") the English pass expects "!Error in function" and the French pass
      // "!Erreur dans une fonction"; for a plain "1" the pointer is null and both passes expect
      // "1".
      const std::string attendu = langue == 2 && c.francais ? c.francais : c.anglais;
      // EXPECT lets the rest of the table run after a mismatch, and the message names the
      // expression and the language that failed.
      EXPECT_EQ(Evalue(c.expression), attendu) << c.expression << " (language " << int(langue) << ")";
    }
  }
  // Checks that follow in the same test compare against English texts, so the language must not
  // stay at 2.
  Langue = 1;
}

// Puts t between the double quotes of a program text. Nothing is escaped: t must hold no double
// quote, and backslashes pass through unchanged.
std::string Chaine_Programme(const std::string& t) { return "\"" + t + "\""; }

// ---------------------------------------------------------------- files and disks
TEST_F(FunctionsSystem, FileAndFolderTests) {
  const std::string s = Dossier_Temporaire();
  ASSERT_TRUE(QDir(QString::fromStdString(s)).mkpath("Folder"));
  // An empty file is enough, as only its existence is tested.
  QFile f(QString::fromStdString(s + "/Notes.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // Builds the Windows spelling of the same folder: /tmp/x becomes C:\tmp\x. The cases then show
  // that drive C is the root of the file system and that both separators work.
  std::string windows = "C:" + s;
  for (char& c : windows)
    if (c == '/') c = '\\';
  // NOTES.TXT and folder differ in case from the names on disk and must still be found. Each test
  // answers 0 for the other kind of entry, a trailing backslash is accepted on a folder, and a
  // network path or an empty name gives 0 without a fault. The last case checks that the result
  // can be used as a number in a larger expression.
  Verifie({
      {"FILE_EXISTS(" + Chaine_Programme(s + "/Notes.txt") + ")", "1"},
      {"FILE_EXISTS(" + Chaine_Programme(windows + "\\NOTES.TXT") + ")", "1"},
      {"FILE_EXISTS(" + Chaine_Programme(s + "/Folder") + ")", "0"},
      {"FILE_EXISTS(" + Chaine_Programme(s + "/none.txt") + ")", "0"},
      {"FILE_EXISTS(\"\")", "0"},
      {"DIR_EXISTS(" + Chaine_Programme(windows + "\\folder\\") + ")", "1"},
      {"DIR_EXISTS(" + Chaine_Programme(s + "/Notes.txt") + ")", "0"},
      {"DIR_EXISTS(\"\\\\server\\share\")", "0"},
      {"FILE_EXISTS(" + Chaine_Programme(s + "/Notes.txt") + ") + 1", "2"},
  });
}

TEST_F(FunctionsSystem, Disks) {
  // Y is mapped to a folder that does not exist, so it must behave like Z, which is not mapped at
  // all.
  setenv("MERIDOLAN_DRIVES", "Y=/nonexistent/meridolan-drive", 1);
  // A drive is one letter, in either case, with spaces around it ignored. A well-formed letter
  // without a disk is no fault: it gives 0, or -0.001 for a size. Two letters, an empty or blank
  // text, a digit and an accented letter are faults.
  Verifie({
      {"DISK_EXISTS(\"c\")", "1"},
      {"DISK_EXISTS(\" C \")", "1"},
      {"DISK_EXISTS(\"Z\")", "0"},
      {"DISK_EXISTS(\"Y\")", "0"},
      {"DISK_KILO_SIZE(\"Z\")", "-0.001"},
      {"DISK_KILO_FREE(\"y\")", "-0.001"},
      {"DISK_EXISTS(\"CD\")", "!Error in function", "!Erreur dans une fonction"},
      {"DISK_EXISTS(\"\")", "!Error in function", "!Erreur dans une fonction"},
      {"DISK_EXISTS(\" \")", "!Error in function", "!Erreur dans une fonction"},
      {"DISK_KILO_SIZE(\"1\")", "!Error in function", "!Erreur dans une fonction"},
      {"DISK_KILO_FREE(\"\xE9\")", "!Error in function", "!Erreur dans une fonction"},
  });
  const double taille = Evalue_Expression_Numerique("DISK_KILO_SIZE(\"c\")");
  const double libre = Evalue_Expression_Numerique("DISK_KILO_FREE(\"C\")");
  // The values depend on the machine, so only their relation is checked: a disk has a size, and
  // its free space lies between zero and that size.
  EXPECT_GT(taille, 0);
  EXPECT_GE(libre, 0);
  EXPECT_LE(libre, taille);
  // The unit is 1000 bytes, not 1024. The tolerance of 1e6 units is therefore a thousand million
  // bytes.
  EXPECT_NEAR(taille, static_cast<double>(QStorageInfo::root().bytesTotal()) / 1000, 1e6);
  // Another drive reports the file system that holds its folder.
  const std::string s = Dossier_Temporaire();
  // Replaces the whole mapping, so Y is no longer in it. The new value must count without a reset
  // of the interpreter. The tolerance below, 1e-3 units, is one byte.
  setenv("MERIDOLAN_DRIVES", ("D=" + s).c_str(), 1);
  EXPECT_EQ(Evalue("DISK_EXISTS(\"d\")"), "1");
  EXPECT_NEAR(Evalue_Expression_Numerique("DISK_KILO_SIZE(\"D\")"),
              static_cast<double>(QStorageInfo(QString::fromStdString(s)).bytesTotal()) / 1000, 1e-3);
}

// ---------------------------------------------------------------- channels and the spreadsheet
TEST_F(FunctionsSystem, ChannelChecks) {
  // No channel is open after the reset: five text and five binary channels.
  Verifie({
      {"FILE_EOF(0)", "!FILE number out of range", "!Num\xE9ro de FICHIER hors limites"},
      {"FILE_EOF(0.5)", "!FILE number out of range", "!Num\xE9ro de FICHIER hors limites"},
      {"FILE_EOF(6)", "!FILE number out of range", "!Num\xE9ro de FICHIER hors limites"},
      {"FILE_EOF(1)", "!FILE number not defined", "!Num\xE9ro de FICHIER non d\xE9" "fini"},
      {"FILE_EOF(5.5)", "!FILE number out of range", "!Num\xE9ro de FICHIER hors limites"},
      {"FILEBIN_POS(1)", "!FILE number not defined", "!Num\xE9ro de FICHIER non d\xE9" "fini"},
      {"FILEBIN_SIZE(-1)", "!FILE number out of range", "!Num\xE9ro de FICHIER hors limites"},
      {"FILEBIN_READ(1)", "!FILE number not used for reading",
       "!Num\xE9ro de FICHIER non utilis\xE9 en lecture"},
      {"FILEBIN_READ(6)", "!FILE number out of range", "!Num\xE9ro de FICHIER hors limites"},
      {"FILE_READ$(1)", "!FILE number not used for reading",
       "!Num\xE9ro de FICHIER non utilis\xE9 en lecture"},
      {"FILE_READLN$(0)", "!FILE number out of range", "!Num\xE9ro de FICHIER hors limites"},
      {"FILEBIN_HEXA_READ$(1, 0)", "!FILE number not used for reading",
       "!Num\xE9ro de FICHIER non utilis\xE9 en lecture"},
      {"FILEBIN_HEXA_READ$(9, 5)", "!FILE number out of range", "!Num\xE9ro de FICHIER hors limites"},
  });
  // Integer arguments of the W functions: a fraction ends the statement.
  EXPECT_EQ(Evalue("FILE_READ$(1.5)").substr(0, 1), "#");
  // Channel 1 is in range but not open, yet the result is "#" and not the "!" of a channel check:
  // the conversion to an integer comes first. Only the marker is compared, so the wording of the
  // exception is left free.
  EXPECT_EQ(Evalue("FILEBIN_HEXA_READ$(1, 2.5)").substr(0, 1), "#");
  // A text where a number is expected: never reduced, no detail.
  EXPECT_EQ(Evalue("FILE_EOF(\"x\")"), "!");

  // Channels in use read their files: binary 2 open for writing, 3 for
  // reading a file of three bytes, text 1 open for writing.
  const std::string d = Dossier_Temporaire();
  {
    // The length is passed because the data are raw bytes, not text. The block ends the life of f,
    // which closes the file and flushes it before channel 3 opens it.
    QFile f(QString::fromStdString(d + "/b.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01\x02\x03", 3);
  }
  using O = Fichier_Octets::Ouverture;
  // A channel in use consists of two parts, the open stream and the table entry with its mode and
  // path, so both are filled here. The ASSERT leaves only the lambda: when the open fails, the
  // table entry stays as it was and the test goes on.
  auto ouvre = [](std::unique_ptr<Fichier_Octets>& f, Tableau_Fichiers& t, const std::string& chemin,
                  O ouverture, const char* mode) {
    f = std::make_unique<Fichier_Octets>();
    int erreur = 0;
    ASSERT_TRUE(f->Ouvre(chemin, ouverture, erreur)) << chemin;
    t = {mode, chemin};
  };
  // The channel number is used directly as the index. Creation makes w.bin new and empty, which is
  // why its position reads 0 below.
  ouvre(Flux_Binaires[2], Table_Fichiers_Binaires[2], d + "/w.bin", O::Creation, "W");
  ouvre(Flux_Binaires[3], Table_Fichiers_Binaires[3], d + "/b.bin", O::Lecture, "R");
  ouvre(Fichiers_Texte[1], Table_Fichiers_Texte[1], d + "/t.txt", O::Creation, "W");
  // None of these cases moves a read position, so they can run in both languages. The byte counts
  // 0 and 2001 lie just outside the limits and are refused before anything is read: the first
  // FILEBIN_READ(3) afterwards still returns byte 1.
  Verifie({
      {"FILEBIN_READ(2)", "!FILE number not used for reading",
       "!Num\xE9ro de FICHIER non utilis\xE9 en lecture"},
      {"FILEBIN_POS(2)", "0"},
      {"FILEBIN_SIZE(3)", "3"},
      {"FILEBIN_HEXA_READ$(3, 0)", "!Value must be between 1 and 2000",
       "!La valeur doit \xEAtre comprise entre 1 et 2000"},
      {"FILEBIN_HEXA_READ$(3, 2001)", "!Value must be between 1 and 2000",
       "!La valeur doit \xEAtre comprise entre 1 et 2000"},
      {"FILE_EOF(1)", "!FILE number not used for reading",
       "!Num\xE9ro de FICHIER non utilis\xE9 en lecture"},
      {"FILE_READLN$(1)", "!FILE number not used for reading",
       "!Num\xE9ro de FICHIER non utilis\xE9 en lecture"},
  });
  // Reads advance; the hexadecimal text stops at the end, a byte there is -1.
  EXPECT_EQ(Evalue("FILEBIN_READ(3)"), "1");
  // 2000 is the largest count allowed. Byte 1 has been read already, so two bytes remain and give
  // "0203", two digits for each byte.
  EXPECT_EQ(Evalue("FILEBIN_HEXA_READ$(3, 2000)"), "0203");
  EXPECT_EQ(Evalue("FILEBIN_POS(3)"), "3");
  // The position equals the size of 3 here. The end is reported by the value -1, which no byte can
  // have, and not by a fault.
  EXPECT_EQ(Evalue("FILEBIN_READ(3)"), "-1");
}

// The checks come in order: the spreadsheet must be running, then a file must be open, then the
// workbook itself is asked.
TEST_F(FunctionsSystem, SpreadsheetState) {
  Verifie({{"EXCEL_READ$(\"A1\")", "!Excel not running", "!Excel non d\xE9marr\xE9"}});
  Excel_Demarre = 1;
  Verifie({{"EXCEL_READ$(\"A1\")", "!No FILE opened", "!Aucun FICHIER ouvert"}});
  Excel_Fichier_Ouvert = 1;
  // The flags were set by hand with no workbook behind them, so the call gets past both checks and
  // ends with an exception, "#", where the earlier two were faults, "!".
  EXPECT_EQ(Evalue("EXCEL_READ$(\"A1\")"), "#No workbook is open");
}

// ---------------------------------------------------------------- PEEK and the parallel port
TEST_F(FunctionsSystem, PeekReadsWhatPokeWrote) {
  // Integers are stored with the low byte first, in four bytes: 258 is 1 * 256 + 2, so the first
  // byte is 2 and the second 1. Poking 1 into the fourth byte adds 2^24: 16777216 + 258 =
  // 16777474. In the text "Hi", offset 1 is "i", code 105. The loop adds 1 + 2 + 3 = 6, which a
  // byte remembered from the first pass would not give.
  Verifie_Entiers({
      {"DIM A%, P%, Q%, R%\nA% = 258\nP% = PEEK(ADR(A%))\nQ% = PEEK(ADR(A%) + 1)\n"
       "POKE ADR(A%) + 3, 1\nR% = PEEK(ADR(A%) + 3)",
       {{"P%", 2}, {"Q%", 1}, {"R%", 1}, {"A%", 16777474}}},
      // The second address is above 2^31: addresses are not 32-bit integers.
      {"DIM A%, B%, P%\nB% = 77\nP% = ADR(A%)\nP% = PEEK(ADR(B%))", {{"P%", 77}}},
      {"DIM A$, P%\nA$ = \"Hi\"\nP% = PEEK(ADR(A$) + 1)", {{"P%", 105}}},
      // Repeated evaluations read the byte as it is now.
      {"DIM A%, I, S%\nFOR I = 1 TO 3\nPOKE ADR(A%), I\nS% = S% + PEEK(ADR(A%))\nNEXT I", {{"S%", 6}}},
  });
  // The offsets 0 to 3 belong to A%, so offset 4 is the first one outside it. An address that
  // belongs to no variable and one with a fraction are refused in the same way.
  Verifie_Boites({
      {"DIM A%, P%\nP% = PEEK(ADR(A%) + 4)",
       "(29) Not correct arithmetic expression : Error in function*"},
      {"DIM P%\nP% = PEEK(1)", "(29) Not correct arithmetic expression : Error in function*"},
      {"DIM A%, P%\nP% = PEEK(ADR(A%) + 0.5)",
       "(29) Not correct arithmetic expression : Error in function*"},
  });
  // Addresses outside the variables must end in a fault and not in a memory access. The product is
  // 1e20, more than a 64-bit integer can hold, so the range has to be tested before the value is
  // converted.
  Verifie({
      {"PEEK(0)", "!Error in function", "!Erreur dans une fonction"},
      {"PEEK(-1073741824)", "!Error in function", "!Erreur dans une fonction"},
      {"PEEK(10000000000 * 10000000000)", "!Error in function", "!Erreur dans une fonction"},
      {"PEEK(99999999999999999999999)", "!Error in function", "!Erreur dans une fonction"},
      {"PEEK(1073741824)", "!Error in function", "!Erreur dans une fonction"},  // no such handle
  });
}

TEST_F(FunctionsSystem, ParallelPort) {
  // The port state is tested before the number: 5000 gets the same answer as 1.
  Verifie({
      {"PARALLEL_INP(1)", "!Parallel port is not ON", "!Le port parall\xE8le n'est pas ouvert"},
      {"PARALLEL_INP(5000)", "!Parallel port is not ON", "!Le port parall\xE8le n'est pas ouvert"},
  });
  Port_Parallele_Ouvert = 1;  // as PARALLEL_ON leaves it
  // With the port on, the message changes from the state to the number.
  Verifie({
      {"PARALLEL_INP(1000.4)", "!PORT number out of range", "!Num\xE9ro de PORT hors limites"},
      {"PARALLEL_INP(-0.4)", "!PORT number out of range", "!Num\xE9ro de PORT hors limites"},
      // No port is claimed: no number is a register.
      {"PARALLEL_INP(999.6)", "!PORT number out of range", "!Num\xE9ro de PORT hors limites"},
      {"PARALLEL_INP(0)", "!PORT number out of range", "!Num\xE9ro de PORT hors limites"},
  });
}

// ---------------------------------------------------------------- sprites and 3D objects
TEST_F(FunctionsSystem, SpritesAndObjects3DBeforeAnyIsCreated) {
  const char* sprite_hors = "!SPRITE number out of range";
  const char* sprite_hors_fr = "!Num\xE9ro de SPRITE hors limites";
  const char* o3d_hors = "!3D OBJECT number out of range";
  const char* o3d_hors_fr = "!Num\xE9ro d'OBJET 3D hors limites";
  const char* o3d_absent = "!3D OBJECT does not exist (not created)";
  const char* o3d_absent_fr = "!L'OBJET 3D n'existe pas (pas cr\xE9\xE9)";
  // The EXISTS and TYPE functions answer out-of-range numbers with a value, while positions,
  // angles and scales report a fault and tell a number out of range from an object not created.
  // The last valid numbers are 20 for sprites and 25 for 3D objects; 20.5 rounds to 20 and so is
  // only "not created". O3D_COLLISION checks its first argument completely before the second: (1,
  // 26) reports that 1 is absent, not that 26 is out of range.
  Verifie({
      {"SPRITE_EXISTS(0)", "0"},
      {"SPRITE_EXISTS(1)", "0"},
      {"SPRITE_EXISTS(21)", "0"},
      {"SPRITE_X_POSITION(0)", sprite_hors, sprite_hors_fr},
      {"SPRITE_Y_POSITION(21)", sprite_hors, sprite_hors_fr},
      {"SPRITE_X_POSITION(0.5)", sprite_hors, sprite_hors_fr},  // rounds to 0
      {"SPRITE_Y_POSITION(20.5)", "!SPRITE does not exist (not created)",
       "!Le SPRITE n'existe pas (pas cr\xE9\xE9)"},
      {"O3D_OBJECT_EXISTS(0)", "0"},
      {"O3D_OBJECT_EXISTS(1)", "0"},
      {"O3D_OBJECT_TYPE(0)", "0"},
      {"O3D_OBJECT_TYPE(0.5)", "0"},
      {"O3D_OBJECT_TYPE(1)", "-1"},
      {"O3D_OBJECT_TYPE(-1)", "-1"},
      {"O3D_OBJECT_TYPE(26)", "-1"},
      {"O3D_X_POSITION(-1)", o3d_hors, o3d_hors_fr},
      {"O3D_Y_ROTATE(26)", o3d_hors, o3d_hors_fr},
      {"O3D_Z_SCALE(25)", o3d_absent, o3d_absent_fr},
      {"O3D_X_SCALE(1)", o3d_absent, o3d_absent_fr},
      {"O3D_Z_POSITION(0)", "0"},  // record 0 has no node: it reads 0
      {"O3D_COLLISION(1, 26)", o3d_absent, o3d_absent_fr},  // a first
      {"O3D_COLLISION(26, 1)", o3d_hors, o3d_hors_fr},
      {"O3D_COLLISION(0, 1)", o3d_absent, o3d_absent_fr},
      {"O3D_COLLISION(0, 26)", o3d_hors, o3d_hors_fr},
  });
  // Starts from a value other than 0, so that the 0 found afterwards proves that the call wrote
  // it. The argument 0.4 rounds to 0, so both sides are record 0, which passes the checks although
  // nothing was created.
  Form1->Collision_Detectee = 5;
  EXPECT_EQ(Evalue("O3D_COLLISION(0, 0.4)"), "0");
  EXPECT_EQ(Form1->Collision_Objet_1, 0);
  EXPECT_EQ(Form1->Collision_Objet_2, 0);
  EXPECT_EQ(Form1->Collision_Detectee, 0);
  // The same checks through a statement.
  Verifie_Boites({{"DIM A\nA = SPRITE_X_POSITION(0)",
                   "(29) Not correct arithmetic expression : SPRITE number out of range*"}});
}

// ---------------------------------------------------------------- DLL calls
TEST_F(FunctionsSystem, DllCalls) {
  // Without a DLL the name is not looked up: getpid and an invented name give the same fault.
  Verifie({
      {"DLL_CALL2(\"Add\", 2, 3)", "!No DLL loaded", "!Pas de DLL charg\xE9" "e"},
      {"DLL_CALL0(\"getpid\")", "!No DLL loaded", "!Pas de DLL charg\xE9" "e"},
      {"DLL_CALL6(\"f\", 1, 2, 3, 4, 5, 6)", "!No DLL loaded", "!Pas de DLL charg\xE9" "e"},
  });
  // Integer arguments are converted first: a fraction ends the statement.
  EXPECT_EQ(Evalue("DLL_CALL1(\"abs\", 1.5)").substr(0, 1), "#");

  // The C library stands for the DLL of DLL_ON.
  Module_DLL = dlopen("libc.so.6", RTLD_NOW);
  // Stops the test before the flag is set, so that TearDown does not try to release a null handle.
  ASSERT_NE(Module_DLL, nullptr);
  DLL_Chargee = 1;
  // Negative arguments are written as subtractions. abs(-2147483647) + 1 gives 2147483648, one
  // more than a signed 32-bit integer can hold, so the result of a call continues as a wider
  // number. Entry names are case sensitive, unlike file names and drive letters.
  Verifie({
      {"DLL_CALL1(\"abs\", 0 - 5)", "5"},
      {"DLL_CALL1(\"abs\", 0 - 2147483647) + 1", "2147483648"},
      {"DLL_CALL0(\"getpid\")", std::to_string(getpid())},
      {"DLL_CALL1(\"ABS\", 5)", "!Error in function", "!Erreur dans une fonction"},  // exact name
      {"DLL_CALL3(\"no_such_entry\", 1, 2, 3)", "!Error in function", "!Erreur dans une fonction"},
  });
  // A missing entry still replaces the call.
  Evalue_Expression_Chaine("DLL_CALL2(\"no_such_entry\", 1, 2)");
  // The fault is recorded, and the expression has still been reduced to the single item "0".
  EXPECT_EQ(Erreur_Evaluation, 1);
  EXPECT_EQ(SL_Express, std::vector<std::string>{"0"});
}

// ---------------------------------------------------------------- dialogs
TEST_F(FunctionsSystem, MessageDialogs) {
  // The function name alone decides caption, kind and buttons; the program supplies only the text.
  struct Forme {
    const char* nom;
    const char* titre;
    Genre_Boite genre;
    Boutons_Boite boutons;
  } formes[] = {
      {"MESSAGE_WARNING_OK", "Warning", Genre_Boite::Avertissement, Boutons_Boite::OK},
      {"MESSAGE_WARNING_YES_NO", "Warning", Genre_Boite::Avertissement, Boutons_Boite::Oui_Non},
      {"MESSAGE_ERROR_OK", "Error", Genre_Boite::Erreur, Boutons_Boite::OK},
      {"MESSAGE_ERROR_YES_NO", "Error", Genre_Boite::Erreur, Boutons_Boite::Oui_Non},
      {"MESSAGE_INFORMATION_OK", "Information", Genre_Boite::Information, Boutons_Boite::OK},
      {"MESSAGE_INFORMATION_YES_NO", "Information", Genre_Boite::Information, Boutons_Boite::Oui_Non},
      {"MESSAGE_CONFIRMATION_OK", "Confirm", Genre_Boite::Confirmation, Boutons_Boite::OK},
      {"MESSAGE_CONFIRMATION_YES_NO", "Confirm", Genre_Boite::Confirmation, Boutons_Boite::Oui_Non},
  };
  for (const Forme& f : formes) {
    const bool oui_non = f.boutons == Boutons_Boite::Oui_Non;
    // Answers: the first button, the second, then a dialog closed otherwise.
    Options_Execution o;
    // The answers are used up in order, one for each dialog, so the queue must match the three
    // calls of the program below.
    o.reponses = oui_non ? std::deque<int>{Reponse_Oui, Reponse_Non, Reponse_Annuler}
                         : std::deque<int>{Reponse_OK, Reponse_Annuler, Reponse_Annuler};
    const std::string n = f.nom;
    // Covers a plain text with accents, a text computed by an expression, and an empty text, which
    // must still show its dialog.
    Execution r = Lance("DIM A%, B%, C%\nA% = " + n + "(\"Go \xE9t\xE9 ?\")\nB% = " + n +
                            "(\"x\" + \"y\")\nC% = " + n + "(\"\")",
                        o);
    // An ASSERT, because the next lines index into the list of boxes.
    ASSERT_EQ(r.boites.size(), 3u) << n;
    EXPECT_EQ(r.boites[0].texte, "Go \xE9t\xE9 ?");
    EXPECT_EQ(r.boites[1].texte, "xy");
    for (const Boite_Enregistree& b : r.boites) {
      EXPECT_EQ(b.titre, f.titre) << n;
      EXPECT_EQ(b.genre, f.genre) << n;
      EXPECT_EQ(b.boutons, f.boutons) << n;
    }
    // The results are 1 for the first button, 2 for No and 0 for a dialog closed without a button.
    // The second answer of an OK box is already a cancel, hence 0 for B%.
    EXPECT_EQ(Valeur_Entiere("A%"), 1) << n;
    EXPECT_EQ(Valeur_Entiere("B%"), oui_non ? 2 : 0) << n;
    EXPECT_EQ(Valeur_Entiere("C%"), 0) << n;
  }
  // A dialog is shown on every evaluation, also when a loop repeats it.
  Execution r = Lance("DIM I, A%\nFOR I = 1 TO 3\nA% = A% + MESSAGE_INFORMATION_OK(\"n\")\nNEXT I");
  // Three boxes show that the call is not evaluated once and reused; each default answer counts 1,
  // which makes the sum 3.
  EXPECT_EQ(r.boites.size(), 3u);
  EXPECT_EQ(Valeur_Entiere("A%"), 3);
}

TEST_F(FunctionsSystem, InputDialogs) {
  Options_Execution o;
  // A text stands for OK with that content, nullopt for Cancel. An empty text is still OK, which
  // is why the two are kept apart.
  o.saisies = {std::string("typed \xE9"), std::nullopt, std::string(""), std::string("x"), std::nullopt};
  // MESSAGE_INPUT returns the button and leaves the text in MESSAGE_TEXT$, so the program copies
  // it before the next dialog replaces it. MESSAGE_INPUT$ returns the text itself and gives no
  // sign of a cancel: V$ simply receives the default "d3".
  Execution r = Lance(
      "DIM A%, B%, C%, T1$, T2$, T3$, U$, V$\n"
      "A% = MESSAGE_INPUT(\"Caption\", \"Prompt\", \"default\")\nT1$ = MESSAGE_TEXT$\n"
      "B% = MESSAGE_INPUT(\"C\", \"P\", \"kept\")\nT2$ = MESSAGE_TEXT$\n"
      "C% = MESSAGE_INPUT(\"C\", \"P\", \"d\")\nT3$ = MESSAGE_TEXT$\n"
      "U$ = MESSAGE_INPUT$(\"C2\", \"P2\", \"d2\")\nV$ = MESSAGE_INPUT$(\"C3\", \"P3\", \"d3\")",
      o);
  // No error box appeared, so the program ran to its end and the values below come from all five
  // dialogs.
  EXPECT_EQ(r.Boite(), "");
  ASSERT_EQ(r.saisies.size(), 5u);
  EXPECT_EQ(r.saisies[0].titre, "Caption");
  EXPECT_EQ(r.saisies[0].invite, "Prompt");
  EXPECT_EQ(r.saisies[0].texte, "default");
  EXPECT_EQ(r.saisies[3].titre, "C2");
  EXPECT_EQ(r.saisies[3].texte, "d2");
  EXPECT_EQ(Valeur_Entiere("A%"), 1);
  EXPECT_EQ(Valeur_Chaine("T1$"), "typed \xE9");
  EXPECT_EQ(Valeur_Entiere("B%"), 0);  // cancelled: the default text
  EXPECT_EQ(Valeur_Chaine("T2$"), "kept");
  EXPECT_EQ(Valeur_Entiere("C%"), 1);  // OK with an empty edit
  EXPECT_EQ(Valeur_Chaine("T3$"), "");
  EXPECT_EQ(Valeur_Chaine("U$"), "x");
  EXPECT_EQ(Valeur_Chaine("V$"), "d3");
}

// The default dialog layer shows a real QMessageBox; a timer answers it.
TEST_F(FunctionsSystem, RealMessageBoxIsAnsweredByATimer) {
  // A null pointer selects the default dialog layer in place of the recording one.
  Installe_Plateforme(nullptr);
  std::string titre;
  // Looks for the box until it is open, then clicks its OK button.
  QTimer reponse;
  // The evaluation blocks while the box is open, so the answer has to come from the event loop of
  // the box. The timer is therefore set up and started before the evaluation.
  QObject::connect(&reponse, &QTimer::timeout, [&titre, &reponse] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The box may not be open yet at the first ticks; the timer keeps running and tries again 20
    // ms later.
    if (box == nullptr) return;
    // Stopped before the click, so that no further tick acts on a box that is closing. The caption
    // is read first for the same reason: after the click the box may be gone.
    reponse.stop();
    titre = box->windowTitle().toStdString();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      ok->click();
    else
      box->accept();
  });
  reponse.start(20);
  // Whatever happens, no modal widget stays open.
  QTimer secours;
  // Without this a box that the first timer fails to answer would block the whole test run. After
  // 5 seconds it closes whatever modal widget is open, and the test then fails on the result.
  QObject::connect(&secours, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  secours.start(5000);
  const double r = Evalue_Expression_Numerique("MESSAGE_WARNING_OK(\"Real box\")");
  // Both timers end with the evaluation, so that neither reaches a dialog opened later.
  reponse.stop();
  secours.stop();
  EXPECT_EQ(Erreur_Evaluation, 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(titre, "Warning");

  // Escape and the close box end a Yes/No box or an OK box with 0; No gives 2.
  struct Cas {
    // Local type that hides the Cas of the tables above: here the result is compared as a number
    // and a gesture takes the place of the French text.
    const char* expression;
    int geste;  // 0 Escape, 1 close box, 2 the No button
    double attendu;
  };
  const Cas cas[] = {
      {"MESSAGE_WARNING_YES_NO(\"q\")", 0, 0}, {"MESSAGE_ERROR_YES_NO(\"q\")", 1, 0},
      {"MESSAGE_CONFIRMATION_YES_NO(\"q\")", 2, 2}, {"MESSAGE_INFORMATION_OK(\"q\")", 0, 0},
      {"MESSAGE_ERROR_OK(\"q\")", 1, 0},
  };
  for (const Cas& c : cas) {
    QTimer geste;
    // A new timer for each case; its lambda holds references to the timer and to the case, and
    // both live until the evaluation below has returned.
    QObject::connect(&geste, &QTimer::timeout, [&geste, &c] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      geste.stop();
      if (c.geste == 0) {
        // The event goes straight to the box, so the test does not depend on which window has the
        // keyboard focus. sendEvent handles it before returning and does not take ownership, so it
        // can live on the stack.
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &echap);
      } else if (c.geste == 1) {
        box->close();
      } else {
        // Used only with a Yes/No function: an OK box has no such button and the pointer would be
        // null.
        box->button(QMessageBox::No)->click();
      }
    });
    geste.start(20);
    // Starting the timer again gives each case its own full 5 seconds.
    secours.start(5000);
    const double v = Evalue_Expression_Numerique(c.expression);
    geste.stop();
    secours.stop();
    EXPECT_EQ(v, c.attendu) << c.expression << " gesture " << c.geste;
  }
}

}  // namespace
