// Text file channels: what reaches the disk, how lines and characters read
// back, the errors in their order, and files completed at the end of a run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <fstream>
#include <sstream>
#include <string>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

// Each test runs in a scratch folder of its own.
class FichiersTexte : public ::testing::Test {
 protected:
  std::string d_ = Dossier_Temporaire();
  Dossier_Courant ici_{d_};
  std::string Chemin(const std::string& nom) const { return d_ + "/" + nom; }
};

TEST_F(FichiersTexte, WritingPutsCrLfAndPadsOrCutsBuffers) {
  // A buffer write has a fixed width: xy in 4 gets two spaces, abcdef in 3 is cut to abc, and
  // neither ends the line. The empty FILE_WRITELN does that.
  Execution r = Lance(
      "FILE_OPEN_WRITE 1, \"w.txt\"\nFILE_WRITELN 1, \"abc\"\nFILE_WRITE 1, \"de\"\n"
      "FILE_WRITEBUF 1, \"xy\", 4\nFILE_WRITEBUF 1, \"abcdef\", 3\nFILE_WRITELN 1, \"\"\nFILE_CLOSE 1\n"
      "FILE_OPEN_APPEND 1, \"w.txt\"\nFILE_WRITELN 1, \"more\"\nFILE_CLOSE 1");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Lit_Fichier_Test(Chemin("w.txt")), "abc\r\ndexy  abc\r\nmore\r\n");
}

TEST_F(FichiersTexte, LinesEndAtLfOrCrLfAndALoneCrIsACharacter) {
  Ecrit_Fichier_Test(Chemin("r.txt"), std::string("l1\nl2\r\nA\rB\r\n\nlast"));
  // Each step: a statement or an assignment, and what S$ and E hold after it.
  struct Pas {
    const char* instruction;
    std::string s;
    int eof;
  };
  // FILE_READ stops before the line end and leaves it, so a second one gives an empty text;
  // FILE_READLN takes the rest of the line and passes the end. FILE_EOF turns 1 as soon as last is
  // read, though no line end follows it, and reads after that give an empty text without an error.
  const Pas pas[] = {
      {"FILE_READ 1, S$", "l1", 0},     {"FILE_READ 1, S$", "", 0},  // the line end stays
      {"FILE_READLN 1, S$", "", 0},     {"FILE_READ 1, S$", "l2", 0},
      {"FILE_READLN 1, S$", "", 0},     {"FILE_READLN 1, S$", "A\rB", 0},
      {"S$ = FILE_READ$(1)", "", 0},    {"S$ = FILE_READLN$(1)", "", 0},
      {"S$ = FILE_READLN$(1)", "last", 1}, {"FILE_READ 1, S$", "", 1},
      {"FILE_READLN 1, S$", "", 1},
  };
  std::string programme = "DIM S$, E\nFILE_OPEN_READ 1, \"r.txt\"";
  for (const Pas& p : pas) {
    // The program grows by one step and runs again from the top, so each run reopens the file and
    // checks the state after its last step. This relies on the channel left open by one run being
    // closed before the next opens it.
    programme += std::string("\n") + p.instruction + "\nE = FILE_EOF(1)";
    Execution r = Lance(programme);
    ASSERT_EQ(r.Boite(), "") << programme;
    EXPECT_EQ(Valeur_Chaine("S$"), p.s) << programme;
    EXPECT_EQ(Valeur_Reelle("E"), p.eof) << programme;
  }
}

TEST_F(FichiersTexte, ReadBufGivesLineEndsAndChr26PastTheEnd) {
  // The file has six characters. Five take it up to c, with CR and LF counted as two. The length
  // 2.6 is rounded to 3, so one real character is followed by two of character 26, which also
  // fills a read made wholly past the end.
  Ecrit_Fichier_Test(Chemin("b.txt"), "ab\r\ncd");
  Execution r = Lance(
      "DIM S$, T$(2), U$(1, 1)\nFILE_OPEN_READ 1, \"b.txt\"\nFILE_READBUF 1, S$, 5\n"
      "FILE_READBUF 1, T$(2), 2.6\nFILE_READBUF 1, U$(1, 1), 1");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("S$"), "ab\r\nc");
  EXPECT_EQ(Lit_Element_Chaine_1D("T$", 2), "d\x1A\x1A");
  EXPECT_EQ(Lit_Element_Chaine_2D("U$", 1, 1), "\x1A");
}

TEST_F(FichiersTexte, NumericTargetsConvertTheText) {
  // The lines include the lowest 32-bit integer, a leading space, a decimal comma and an exponent.
  // 12,5 is read after SEPARATOR_IS_COMMA, and the point is set again before 2.5E1, which gives
  // 25.
  Ecrit_Fichier_Test(Chemin("n.txt"), "12\n-2147483648\n 7\n12,5\n2.5E1\n");
  Execution r = Lance(
      "DIM A%, T%(3), M%(1, 2), X, R(1)\nFILE_OPEN_READ 1, \"n.txt\"\nFILE_READLN 1, A%\n"
      "FILE_READLN 1, T%(3)\nFILE_READLN 1, M%(1, 2)\nSEPARATOR_IS_COMMA\nFILE_READLN 1, X\n"
      "SEPARATOR_IS_POINT\nFILE_READLN 1, R(1)");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("A%"), 12);
  EXPECT_EQ(Lit_Element_Entier_1D("T%", 3), INT32_MIN);
  EXPECT_EQ(Lit_Element_Entier_2D("M%", 1, 2), 7);
  EXPECT_DOUBLE_EQ(Valeur_Reelle("X"), 12.5);
  EXPECT_DOUBLE_EQ(Lit_Element_Reel_1D("R", 1), 25);
}

TEST_F(FichiersTexte, AllBytesGoOutAndComeBackUnchanged) {
  std::string tous;
  for (int i = 0; i < 256; ++i) tous.push_back(static_cast<char>(i));
  // The read back counts characters because the bytes include 10, 13 and 26: a line read would
  // stop at 10, and 26 must come back as data, not as the end.
  Execution r = Lance(
      "DIM I%, S$\nFILE_OPEN_WRITE 1, \"all.txt\"\nFOR I% = 0 TO 255\nFILE_WRITE 1, CHR$(I%)\nNEXT I%\n"
      "FILE_CLOSE 1\nFILE_OPEN_READ 2, \"all.txt\"\nFILE_READBUF 2, S$, 256");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Lit_Fichier_Test(Chemin("all.txt")), tous);
  EXPECT_EQ(Valeur_Chaine("S$"), tous);
}

TEST_F(FichiersTexte, ErrorsInTheirOrder) {
  Ecrit_Fichier_Test(Chemin("r.txt"), "x\n");
  Ecrit_Fichier_Test(Chemin("ro.txt"), "x\n");
  // The Permission denied row needs this file to exist without a write bit.
  ASSERT_EQ(::chmod(Chemin("ro.txt").c_str(), 0444), 0);
  const std::string lecture = "DIM S$, A%\nFILE_OPEN_READ 1, \"r.txt\"\n";
  const std::string ecriture = "DIM S$\nFILE_OPEN_WRITE 1, \"w.txt\"\n";
  // Channel 6 is out of range at first, but opening 7 raises the limit, so reading on 7 works and
  // 8 fails. Opening accepts numbers up to 10000. A busy channel gives 122 before the name is
  // looked at, even when the name is the number 3. A length of 0.9 is refused and not rounded up
  // to 1. A name open on one text channel is refused on a second, yet accepted on a binary one.
  Verifie_Boites({
      {"DIM S$\nFILE_READ 1+, S$", "(55) Not correct expression in FILE number : *"},
      {"DIM S$\nFILE_READ 0, S$", "(78) FILE number out of range. Line : 2"},
      {"DIM S$\nFILE_READ 6, S$", "(78) FILE number out of range. Line : 2"},
      {"FILE_OPEN_READ 10001, \"r.txt\"", "(78) FILE number out of range. Line : 1"},
      {"FILE_OPEN_READ 7, \"r.txt\"\nDIM S$\nFILE_READ 7, S$\nFILE_READ 8, S$",
       "(78) FILE number out of range. Line : 4"},
      {"FILE_OPEN_WRITE 10000, \"w.txt\"\nFILE_WRITE 10000, \"x\"", ""},
      {"FILE_CLOSE 1", "(108) FILE number not defined. Line : 1"},
      {lecture + "FILE_OPEN_READ 1, 3", "(122) FILE already used. Line : 3"},
      {lecture + "FILE_OPEN_READ 2, \"a\" +", "(52) Not correct string expression : *"},
      {lecture + "FILE_OPEN_READ 2, \"r.txt\"", "(122) FILE already used. Line : 3"},
      {lecture + "FILE_OPEN_WRITE 2, \"R.txt\"\nFILEBIN_OPEN_READ 1, \"r.txt\"", ""},
      {"FILE_OPEN_READ 1, \"missing.txt\"", "(93) FILE does not exist (not created). Line : 1"},
      {"FILE_OPEN_READ 1, \".\"", "(93) FILE does not exist (not created). Line : 1"},
      {"FILE_OPEN_APPEND 1, \"missing.txt\"",
       "Erreur Externe \r\nLigne = 1\r\nCannot open file \"missing.txt\" : No such file or directory"},
      {"FILE_OPEN_WRITE 1, \"no\\dir.txt\"",
       "Erreur Externe \r\nLigne = 1\r\nCannot create file \"no\\dir.txt\" : No such file or directory"},
      {"FILE_OPEN_WRITE 1, \"ro.txt\"",
       "Erreur Externe \r\nLigne = 1\r\nCannot create file \"ro.txt\" : Permission denied"},
      {ecriture + "FILE_READ 1, S$", "(103) FILE number not used for reading. Line : 3"},
      {ecriture + "FILE_READBUF 1, S$, 1", "(103) FILE number not used for reading. Line : 3"},
      {ecriture + "S$ = FILE_READ$(1)", "(52) Not correct string expression : FILE number not used for reading*"},
      {ecriture + "DIM E\nE = FILE_EOF(1)", "(29) Not correct arithmetic expression : FILE number not used for reading*"},
      {"DIM E\nE = FILE_EOF(1)", "(29) Not correct arithmetic expression : FILE number not defined*"},
      {lecture + "FILE_READ 1, X$", "(28) Not defined variable (DIM). Line : 3"},
      {lecture + "FILE_READLN 1, A%", "(48) Not correct expression. Line : 3"},
      {lecture + "FILE_READBUF 1, A%, 1", "(117) Only chain variable can be used. Line : 3"},
      {lecture + "FILE_READBUF 1, S$, 1+", "(29) Not correct arithmetic expression : *"},
      {lecture + "FILE_READBUF 1, S$, 0.9", "(79) Zero or negative value. Line : 3"},
      {lecture + "FILE_WRITE 1, 1+", "(109) FILE number not used for writing. Line : 3"},
      {ecriture + "FILE_WRITE 1, \"a\" +", "(52) Not correct string expression : *"},
      {ecriture + "FILE_WRITEBUF 1, \"a\", 0", "(79) Zero or negative value. Line : 3"},
      {ecriture + "FILE_WRITEBUF 1, \"a\" +, 0", "(52) Not correct string expression : *"},
      {ecriture + "FILE_WRITEBUF 1, \"a\", 1000000 * 1000000", "Erreur Externe \r\nLigne = 3\r\nOut of system resources"},
  });
}

TEST_F(FichiersTexte, FailedOpensLeaveTheChannelFree) {
  Ecrit_Fichier_Test(Chemin("r.txt"), "x\n");
  // The failed open jumps to E, where the error number is kept. The next open uses the same
  // channel and would give 122 had the failure left it marked as used.
  Execution r = Lance(
      "DIM N%\nLABEL E\nON_ERROR_GOTO E\nFILE_OPEN_READ 1, \"missing.txt\"\nE:\nN% = ERROR_NUMBER\n"
      "FILE_OPEN_READ 1, \"r.txt\"");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Entiere("N%"), 93);
  // The other opens are tried on channel 2. An empty Mode in both tables shows that it is still
  // free.
  for (const char* ouverture : {"FILE_OPEN_WRITE 2, \"no\\x\"", "FILE_OPEN_APPEND 2, \"missing.txt\"",
                                "FILEBIN_OPEN_READ 2, \"missing.txt\""}) {
    r = Lance(ouverture);
    EXPECT_NE(r.Boite(), "") << ouverture;
    EXPECT_EQ(Table_Fichiers_Texte[2].Mode, "") << ouverture;
    EXPECT_EQ(Table_Fichiers_Binaires[2].Mode, "") << ouverture;
  }
}

TEST_F(FichiersTexte, TheNextRunReadsWhatARunLeftOpen) {
  // Channels above the first capacity are closed too, text and binary.
  Execution r = Lance(
      "FILE_OPEN_WRITE 9, \"k.txt\"\nFILE_WRITELN 9, \"kept\"\nFILEBIN_OPEN_WRITE 12, \"k.bin\"\n"
      "FILEBIN_WRITE 12, 65");
  EXPECT_EQ(r.Boite(), "");
  // This run needs two things from the end of the one before: the channels released, or the opens
  // would give 122, and the written data on disk, or kept and 65 would not come back.
  r = Lance(
      "DIM S$, B%\nFILE_OPEN_READ 9, \"k.txt\"\nFILE_READLN 9, S$\nFILEBIN_OPEN_READ 12, \"k.bin\"\n"
      "FILEBIN_READ 12, B%");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("S$"), "kept");
  EXPECT_EQ(Valeur_Entiere("B%"), 65);
  // The text limit is the highest text channel opened, 9, and is not moved by binary channel 12.
  // The table has two entries more, 11.
  EXPECT_EQ(Form1->Capacite_Fichiers_Texte, 9);
  EXPECT_EQ(Table_Fichiers_Texte.size(), 11u);
}

TEST_F(FichiersTexte, VariablesAreListedFromTheSystemOnesToTheFirstFreeEntry) {
  Execution r = Lance("DIM A%, B$\nFILE_VARIABLES \"v.txt\"");
  EXPECT_EQ(r.Boite(), "");
  const std::string v = Lit_Fichier_Test(Chemin("v.txt"));
  // rfind from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(v.rfind("KEY_DOWN_SPECIAL\r\n", 0), 0u) << v;
  // The program's own variables follow the last system one, and the empty line is the first free
  // entry, where the list stops.
  const std::string fin = "NUMBER_3D_TARGET\r\nA%\r\nB$\r\n\r\n";
  ASSERT_GE(v.size(), fin.size());
  EXPECT_EQ(v.substr(v.size() - fin.size()), fin);
  size_t lignes = 0;
  for (size_t p = v.find("\r\n"); p != std::string::npos; p = v.find("\r\n", p + 2)) ++lignes;
  // 22 system names, then A% and B$, then the empty line.
  EXPECT_EQ(lignes, 22u + 2 + 1);
}

TEST_F(FichiersTexte, TerminateWithoutCloseLeavesCompleteFiles) {
  const std::string programme = Chemin("prog.bas");
  const std::string texte = Chemin("t.txt"), binaire = Chemin("t.bin");
  // More than one buffer of text, and bytes on a binary channel.
  Ecrit_Fichier_Test(programme, "DIM I%\r\nFILE_OPEN_WRITE 1, \"" + texte + "\"\r\nFILEBIN_OPEN_WRITE 1, \"" + binaire +
                       "\"\r\nFOR I% = 1 TO 20000\r\nFILE_WRITELN 1, \"line \" + STR$(I%)\r\nNEXT I%\r\n"
                       "FILEBIN_WRITE 1, 7\r\nFILEBIN_WRITE 1, 255\r\nTERMINATE\r\n");
  // TERMINATE ends the whole program, so it runs as a process of its own, and the files are
  // checked as they stand after its exit.
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Qt then needs no display, so the test also runs where there is none.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(Dossier_Temporaire()));
  p.setProcessEnvironment(env);
  p.start(MERIDOLAN_BINARY, {QString::fromStdString(programme)});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0);
  // The 20000 lines come to 228894 bytes: 7 for each line besides its number, and 88894 digits. A
  // text buffer not written out at the exit would cut the tail.
  std::string attendu;
  for (int i = 1; i <= 20000; ++i) attendu += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(Lit_Fichier_Test(texte), attendu);
  EXPECT_EQ(Lit_Fichier_Test(binaire), std::string("\x07\xFF"));
}

}  // namespace
