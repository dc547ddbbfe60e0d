// Binary file channels: exact bytes out and in, positions past the end, -1 at
// the end, blocks and hexadecimal texts, and the errors in their order.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

// Each test gets its own fixture object and scratch folder. Programs name files without a path,
// and Chemin gives the full path for the checks made from C++.
class FichiersBinaires : public ::testing::Test {
 protected:
  std::string d_ = Dossier_Temporaire();
  // Must stay below d_: members are built in the order they are declared, and this one is built
  // from d_.
  Dossier_Courant ici_{d_};
  std::string Chemin(const std::string& nom) const { return d_ + "/" + nom; }
};

// Writes 0 to 255 one at a time, reads them back as one block, then reads four more times at the
// end. An integer, a real, the function form and a one-element block must each give -1. The table
// is T%(257) because a block needs its start plus its count within the declared bound: 256 + 1 =
// 257.
TEST_F(FichiersBinaires, AllBytesBothWaysAndMinusOneAtTheEnd) {
  std::string tous;
  for (int i = 0; i < 256; ++i) tous.push_back(static_cast<char>(i));
  Execution r = Lance(
      "DIM I%, T%(257), A%, X, F, P, S\nFILEBIN_OPEN_WRITE 1, \"all.bin\"\nFOR I% = 0 TO 255\n"
      "FILEBIN_WRITE 1, I%\nNEXT I%\nFILEBIN_CLOSE 1\nFILEBIN_OPEN_READ 1, \"all.bin\"\n"
      "FILEBIN_BLOCK_READ 1, 256, T%(0)\nP = FILEBIN_POS(1)\nS = FILEBIN_SIZE(1)\nFILEBIN_READ 1, A%\n"
      "FILEBIN_READ 1, X\nF = FILEBIN_READ(1)\nFILEBIN_BLOCK_READ 1, 1, T%(256)");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Lit_Fichier_Test(Chemin("all.bin")), tous);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Lit_Element_Entier_1D("T%", i), i);
  EXPECT_EQ(Lit_Element_Entier_1D("T%", 256), -1);
  // The block read has moved the position to 256, equal to the size, so the later reads start
  // exactly at the end.
  EXPECT_DOUBLE_EQ(Valeur_Reelle("P"), 256);
  EXPECT_DOUBLE_EQ(Valeur_Reelle("S"), 256);
  EXPECT_EQ(Valeur_Entiere("A%"), -1);
  EXPECT_DOUBLE_EQ(Valeur_Reelle("X"), -1);
  EXPECT_DOUBLE_EQ(Valeur_Reelle("F"), -1);
}

TEST_F(FichiersBinaires, WritesGiveExactBytes) {
  struct Cas {
    std::string avant;  // the file before (absent when empty)
    std::string instructions;
    std::string apres;
  };
  // Values round to the nearest whole number and halves go to the even one: 255.4 gives 255, 0.5
  // gives 0, 1.5 gives 2. Opening for writing keeps what the file holds, so three bytes over
  // 0123456789 leave ABC3456789. Writing at position 5 of an empty file fills bytes 0 to 4 with
  // zeros. Results holding a zero byte pass their length, as the literal alone would stop there.
  const Cas cas[] = {
      {"", "FILEBIN_WRITE 1, 255.4\nFILEBIN_WRITE 1, 0.5\nFILEBIN_WRITE 1, 1.5", std::string("\xFF\x00\x02", 3)},
      {"0123456789", "FILEBIN_WRITE 1, 65\nFILEBIN_WRITE 1, 66\nFILEBIN_WRITE 1, 67", "ABC3456789"},
      {"", "FILEBIN_POSITION 1, 5\nFILEBIN_WRITE 1, 7", std::string("\0\0\0\0\0\x07", 6)},
      {"abcdef", "FILEBIN_POSITION 1, 2\nFILEBIN_WRITE 1, 90", "abZdef"},
      {"", "FILEBIN_HEXA_WRITE 1, 2, \"0aFF\"", "\x0A\xFF"},
      {"", "FILEBIN_HEXA_WRITE 1, 1, \"7F00\"", "\x7F"},
      {"", "FILEBIN_HEXA_WRITE 1, 3, \"01zz02\"", "\x01"},  // error 48 after the first byte
      {"", "DIM T%(4)\nT%(1) = 9\nT%(2) = 200\nFILEBIN_BLOCK_WRITE 1, 2, T%(1)", "\x09\xC8"},
      {"", "DIM T%(4)\nT%(0) = 1\nT%(1) = 300\nFILEBIN_BLOCK_WRITE 1, 3, T%(0)", "\x01"},  // error 30
  };
  int k = 0;
  for (const Cas& c : cas) {
    // A new name for each row, since opening for writing keeps old bytes and a shared file would
    // carry one row's result into the next.
    const std::string nom = "w" + std::to_string(k++) + ".bin";
    if (!c.avant.empty()) Ecrit_Fichier_Test(Chemin(nom), c.avant);
    // A program stopped by an error has its channels closed by the report.
    Lance("FILEBIN_OPEN_WRITE 1, \"" + nom + "\"\n" + c.instructions + "\nFILEBIN_CLOSE 1");
    // Only the bytes are compared, not the message box, because two rows stop on an error and must
    // still leave what was written before it.
    EXPECT_EQ(Lit_Fichier_Test(Chemin(nom)), c.apres) << c.instructions;
  }
}

TEST_F(FichiersBinaires, ReadsByteBlockAndHexadecimal) {
  Ecrit_Fichier_Test(Chemin("r.bin"), std::string("\x0A\xFF\x00\x80", 4));
  // Position 3 is the last byte, 0x80, which reads as 128 and not as a negative number. Position 9
  // is past the end: setting it is no error, and the read gives -1.
  Verifie_Entiers({
      {"DIM A%, P%\nFILEBIN_OPEN_READ 1, \"r.bin\"\nFILEBIN_POSITION 1, 3\nFILEBIN_READ 1, A%\n"
       "P% = FILEBIN_POS(1)",
       {{"A%", 128}, {"P%", 4}}},
      {"DIM A%\nFILEBIN_OPEN_READ 1, \"r.bin\"\nFILEBIN_POSITION 1, 9\nFILEBIN_READ 1, A%", {{"A%", -1}}},
  });
  // The block read ends at position 4, so the program goes back to 0 before the hexadecimal reads.
  // Two bytes give 0AFF, and asking for five with two left gives 0080.
  Execution r = Lance(
      "DIM T%(4), H$, K$, S$\nFILEBIN_OPEN_READ 1, \"r.bin\"\nFILEBIN_BLOCK_READ 1, 4, T%(0)\n"
      "FILEBIN_POSITION 1, 0\nFILEBIN_HEXA_READ 1, 2, H$\nK$ = FILEBIN_HEXA_READ$(1, 5)\n"
      "FILEBIN_READ 1, S$");
  EXPECT_EQ(r.Boite(), "");
  // DIM T%(4) makes elements 0 to 4. The last 0 is the element after the block, which must stay
  // untouched.
  const int attendus[] = {10, 255, 0, 128, 0};
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(Lit_Element_Entier_1D("T%", i), attendus[i]) << i;
  EXPECT_EQ(Valeur_Chaine("H$"), "0AFF");
  EXPECT_EQ(Valeur_Chaine("K$"), "0080");  // stops at the end
  // A string target at the end gets an empty text, where a numeric one gets -1.
  EXPECT_EQ(Valeur_Chaine("S$"), "");
}

TEST_F(FichiersBinaires, ErrorsInTheirOrder) {
  Ecrit_Fichier_Test(Chemin("r.bin"), "abcd");
  const std::string lecture = "DIM T%(3), R(9), A%, H$\nFILEBIN_OPEN_READ 1, \"r.bin\"\n";
  const std::string ecriture = "DIM T%(3), H$\nFILEBIN_OPEN_WRITE 1, \"w.bin\"\n";
  // Several rows hold two mistakes to fix which is reported first. FILEBIN_BLOCK_READ parses the
  // count before it checks the channel's range, so 9 with 1+ gives 55 and 9 with 0 gives 78.
  // Limits apply after rounding: -0.6 becomes -1 and is refused, -0.4 becomes 0 and passes, 2000.6
  // becomes 2001. The product 1000000 * 1000000 is past 32 bits and must still give error 30.
  Verifie_Boites({
      {"FILEBIN_CLOSE 1+", "(55) Not correct expression in FILE number : *"},
      {"FILEBIN_CLOSE 6", "(78) FILE number out of range. Line : 1"},
      {"FILEBIN_OPEN_READ 10001, \"r.bin\"", "(78) FILE number out of range. Line : 1"},
      {"FILEBIN_CLOSE 1", "(108) FILE number not defined. Line : 1"},
      {"FILEBIN_POSITION 1, -1", "(108) FILE number not defined. Line : 1"},
      {lecture + "FILEBIN_POSITION 1, 1+", "(29) Not correct arithmetic expression : *"},
      {lecture + "FILEBIN_POSITION 1, -0.6", "(125) Negative value. Line : 3"},
      {lecture + "FILEBIN_POSITION 1, -0.4", ""},
      {lecture + "FILEBIN_OPEN_READ 1, \"x\"", "(122) FILE already used. Line : 3"},
      {lecture + "FILEBIN_OPEN_WRITE 2, \"r.bin\"", "(122) FILE already used. Line : 3"},
      {"FILEBIN_OPEN_READ 1, \"missing.bin\"",
       "Erreur Externe \r\nLigne = 1\r\nCannot open file \"missing.bin\" : No such file or directory"},
      {"FILEBIN_OPEN_READ 1, \".\"",
       "Erreur Externe \r\nLigne = 1\r\nCannot open file \".\" : Is a directory"},
      {"DIM T%(3)\nFILEBIN_BLOCK_READ 9, 1+, T%(0)", "(55) Not correct expression in FILE number : *"},
      {"DIM T%(3)\nFILEBIN_BLOCK_READ 9, 0, T%(0)", "(78) FILE number out of range. Line : 2"},
      {"DIM T%(3)\nFILEBIN_BLOCK_READ 1, 0, T%(0)", "(103) FILE number not used for reading. Line : 2"},
      {lecture + "FILEBIN_BLOCK_READ 1, 0.4, X%(0)", "(79) Zero or negative value. Line : 3"},
      {lecture + "FILEBIN_BLOCK_READ 1, 1, R(0)", "(145) Only 1 index integer array variable can be used. Line : 3"},
      {lecture + "FILEBIN_BLOCK_READ 1, 1, A%", "(145) Only 1 index integer array variable can be used. Line : 3"},
      {lecture + "FILEBIN_BLOCK_READ 1, 4, T%(0)", "(30) Array index overflow or underflow. Line : 3"},
      {lecture + "FILEBIN_BLOCK_READ 1, 1, T%(4)", "(30) Array index overflow or underflow. Line : 3"},
      {lecture + "FILEBIN_BLOCK_READ 1, 1000000 * 1000000, T%(0)", "(30) Array index overflow or underflow. Line : 3"},
      {lecture + "FILEBIN_BLOCK_WRITE 1, 1, T%(0)", "(109) FILE number not used for writing. Line : 3"},
      {"FILEBIN_HEXA_WRITE 9, 1, \"a\" +", "(78) FILE number out of range. Line : 1"},
      {"FILEBIN_HEXA_WRITE 1, 0, \"a\" +", "(52) Not correct string expression : *"},
      {"FILEBIN_HEXA_WRITE 1, 0, \"AA\"", "(109) FILE number not used for writing. Line : 1"},
      {ecriture + "FILEBIN_HEXA_WRITE 1, 2000.6, \"AA\"", "(72) Value must be between 1 and 2000. Line : 3"},
      {ecriture + "FILEBIN_HEXA_WRITE 1, 2, \"AAA\"", "(38) Not correct array size. Line : 3"},
      {ecriture + "FILEBIN_HEXA_WRITE 1, 1, \"G0\"", "(48) Not correct expression. Line : 3"},
      {ecriture + "FILEBIN_HEXA_READ 1, 0, H$", "(103) FILE number not used for reading. Line : 3"},
      {lecture + "FILEBIN_HEXA_READ 1, 0, X$", "(72) Value must be between 1 and 2000. Line : 3"},
      {lecture + "FILEBIN_HEXA_READ 1, 1, X$", "(28) Not defined variable (DIM). Line : 3"},
      {lecture + "FILEBIN_HEXA_READ 1, 1, A%", "(117) Only chain variable can be used. Line : 3"},
      {lecture + "FILEBIN_WRITE 1, 1+", "(109) FILE number not used for writing. Line : 3"},
      {ecriture + "FILEBIN_WRITE 1, 1+", "(29) Not correct arithmetic expression : *"},
      {ecriture + "FILEBIN_WRITE 1, 255.6", "(75) Value must be between 0 and 255. Line : 3"},
      {ecriture + "FILEBIN_WRITE 1, -0.6", "(75) Value must be between 0 and 255. Line : 3"},
      {ecriture + "FILEBIN_READ 1, X%", "(103) FILE number not used for reading. Line : 3"},
      {lecture + "FILEBIN_READ 1, X%", "(28) Not defined variable (DIM). Line : 3"},
      {ecriture + "DIM F\nF = FILEBIN_READ(1)", "(29) Not correct arithmetic expression : FILE number not used for reading*"},
      {"DIM F\nF = FILEBIN_SIZE(1)", "(29) Not correct arithmetic expression : FILE number not defined*"},
      {"DIM S$\nS$ = FILEBIN_HEXA_READ$(1, 1)", "(52) Not correct string expression : FILE number not used for reading*"},
      {lecture + "H$ = FILEBIN_HEXA_READ$(1, 2001)", "(52) Not correct string expression : Value must be between 1 and 2000*"},
  });
}

}  // namespace
