// The spreadsheet: the statements' errors in their order, cells written and
// read back through each form of reference, our .xlsx files and hand-made
// ones read, damaged files refused, and changed workbooks kept at the end.
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QTableWidget>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/erreur_externe.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "platform/spreadsheet.h"
#include "tests/harness.h"

namespace {

// Each test runs in a scratch folder and ends with no workbook application,
// so that no workbook kept by one test reaches the next.
class Tableur : public ::testing::Test {
 protected:
  // Must stay declared before ici_, which is built from it: members are initialised in order of
  // declaration.
  std::string d_ = Dossier_Temporaire();
  Dossier_Courant ici_{d_};
  std::string Chemin(const std::string& nom) const { return d_ + "/" + nom; }
  // Runs after a failed assertion as well, so the globals are reset in each case. Both pointers
  // are cleared along with the two flags, or the next test would start with a deleted application.
  void TearDown() override {
    delete Excel_Application;
    Excel_Application = nullptr;
    Excel_Classeur = nullptr;
    Excel_Demarre = Excel_Fichier_Ouvert = 0;
  }
};

const std::string kNouveau = "EXCEL_START\nEXCEL_FILE_NEW 1\n";

// A zip written with exactly these parts.
void Ecrit_Zip(const std::string& chemin, const std::vector<std::pair<std::string, std::string>>& parties,
               bool stocke = false) {
  // The assertions in this helper only leave the helper itself: the calling test goes on after a
  // failure.
  int erreur = 0;
  zip_t* z = zip_open(chemin.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
  ASSERT_NE(z, nullptr);
  for (const auto& [nom, octets] : parties) {
    // The last argument, 0, means that libzip does not free the buffer. It reads the bytes only at
    // zip_close, so `parties` must live until then, as it does here.
    zip_source_t* s = zip_source_buffer(z, octets.data(), octets.size(), 0);
    ASSERT_NE(s, nullptr);
    const zip_int64_t k = zip_file_add(z, nom.c_str(), s, ZIP_FL_OVERWRITE);
    ASSERT_GE(k, 0);
    // Storing without compression leaves the text of a part readable in the archive, so that a
    // test can find and change it.
    if (stocke) zip_set_file_compression(z, static_cast<zip_uint64_t>(k), ZIP_CM_STORE, 0);
  }
  // The archive is written here, so an error in writing it shows at this point.
  ASSERT_EQ(zip_close(z), 0);
}

const std::string kEntete = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The parts of a minimal workbook as another program writes it: prefixed
// elements, shared strings (one of rich runs with a phonetic run), a number,
// a boolean and a cell without reference; `feuille` replaces the sheet.
std::vector<std::pair<std::string, std::string>> Parties_Minimales(const std::string& feuille = "") {
  // The cell without a reference takes the column after B1 and so becomes C1. Type "s" is an index
  // into the shared strings, counted from 0. The reference b3 is in small letters on purpose, and
  // C3 has a formula whose stored result, "calc", is what must be read.
  const std::string sheet =
      feuille.empty()
          ? kEntete + "<x:worksheet xmlns:x=\"" + kMain + "\"><x:sheetData>"
                "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B1\"><x:v>2.5</x:v></x:c>"
                "<x:c t=\"s\"><x:v>1</x:v></x:c></x:row>"
                "<x:row r=\"3\"><x:c r=\"b3\" t=\"b\"><x:v>1</x:v></x:c>"
                "<x:c r=\"C3\" t=\"str\"><x:f>A1</x:f><x:v>calc</x:v></x:c></x:row>"
                "</x:sheetData></x:worksheet>"
          : feuille;
  // The order matters to one test, which removes xl/workbook.xml as the second entry. The sheet is
  // found through its relationship id, rId7, with a target from the root of the archive, while the
  // strings use a target relative to xl/. The text x of the phonetic run must not end up in "ab
  // cd".
  return {
      {"[Content_Types].xml", kEntete + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"xl/workbook.xml", kEntete + "<x:workbook xmlns:x=\"" + kMain + "\" xmlns:r=\"" + kRel +
                              "\"><x:sheets><x:sheet name=\"Data\" sheetId=\"1\" r:id=\"rId7\"/></x:sheets></x:workbook>"},
      {"xl/_rels/workbook.xml.rels",
       kEntete + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId7\" Type=\"" + kRel + "/worksheet\" Target=\"/xl/worksheets/s.xml\"/>"
                 "<Relationship Id=\"rId8\" Type=\"" + kRel + "/sharedStrings\" Target=\"strings.xml\"/>"
                 "</Relationships>"},
      {"xl/strings.xml", kEntete + "<sst xmlns=\"" + kMain + "\"><si><t>caf\xC3\xA9</t></si>"
                         "<si><r><t>ab</t></r><r><t xml:space=\"preserve\"> cd</t></r><rPh><t>x</t></rPh></si></sst>"},
      {"xl/worksheets/s.xml", sheet},
  };
}

TEST_F(Tableur, ErrorsComeInTheirOrder) {
  const std::string un = kNouveau;
  // Several cases hold two errors at once to fix which is seen first: the state of the
  // application, then an open file, come before the arguments are evaluated, so "1 +, 2 +" still
  // gives 107. File numbers are turned into whole ones: 0.4 is out of range like 0, and 7.2 is the
  // same file as 7. On a fresh start, closing 3 is out of range while closing 2 names a file not
  // created.
  Verifie_Boites({
      {"EXCEL_STOP", "(107) Excel not running. Line : 1"},
      {"EXCEL_FILE_NEW 1", "(107) Excel not running. Line : 1"},
      {"EXCEL_FILE_OPEN 1 +, 2 +", "(107) Excel not running. Line : 1"},
      {"EXCEL_FILE_CLOSE 1", "(107) Excel not running. Line : 1"},
      {"EXCEL_WRITE \"A1\", \"x\"", "(107) Excel not running. Line : 1"},
      {"EXCEL_START\nEXCEL_START", "(110) Excel already running. Line : 2"},
      {"EXCEL_START\nEXCEL_STOP\nEXCEL_STOP", "(107) Excel not running. Line : 3"},
      {"EXCEL_START\nEXCEL_WRITE \"A1\" +, \"x\"", "(112) No FILE opened. Line : 2"},
      {"EXCEL_START\nEXCEL_FILE_NEW 1 +", "(55) Not correct expression in FILE number : *"},
      {"EXCEL_START\nEXCEL_FILE_NEW 0.4", "(78) FILE number out of range. Line : 2"},
      {"EXCEL_START\nEXCEL_FILE_NEW 10001", "(78) FILE number out of range. Line : 2"},
      {un + "EXCEL_FILE_NEW 1", "(122) FILE already used. Line : 3"},
      {un + "EXCEL_FILE_OPEN 1, \"a\" +", "(122) FILE already used. Line : 3"},
      {"EXCEL_START\nEXCEL_FILE_NEW 7\nEXCEL_FILE_NEW 7.2", "(122) FILE already used. Line : 3"},
      {"EXCEL_START\nEXCEL_FILE_OPEN 1, \"a\" +", "(52) Not correct string expression : *"},
      {"EXCEL_START\nEXCEL_FILE_CLOSE 3", "(78) FILE number out of range. Line : 2"},
      {"EXCEL_START\nEXCEL_FILE_CLOSE 2", "(93) FILE does not exist (not created). Line : 2"},
      {"EXCEL_START\nEXCEL_FILE_NEW 5\nEXCEL_FILE_CLOSE 5\nEXCEL_FILE_NEW 5", ""},
      // Closing closes every workbook: the other number is still in use.
      {un + "EXCEL_FILE_NEW 2\nEXCEL_FILE_CLOSE 1\nEXCEL_WRITE \"A1\", \"x\"", "(112) No FILE opened. Line : 5"},
      {un + "EXCEL_FILE_NEW 2\nEXCEL_FILE_CLOSE 1\nEXCEL_FILE_NEW 2", "(122) FILE already used. Line : 5"},
      {un + "EXCEL_STOP\nEXCEL_START\nEXCEL_WRITE \"A1\", \"x\"", "(112) No FILE opened. Line : 5"},
      {un + "EXCEL_WRITE \"A1\" +, \"x\"", "(52) Not correct string expression : *"},
      {un + "EXCEL_WRITE \"A1\", \"x\" +", "(52) Not correct string expression : *"},
      {"EXCEL_START\nEXCEL_FILE_OPEN 1, \"missing.xlsx\"",
       "Erreur Externe \r\nLigne = 2\r\nCannot open workbook \"missing.xlsx\" : *"},
      {un + "EXCEL_WRITE \"A1:IV16384\", \"x\"", "Erreur Externe \r\nLigne = 3\r\nRange too large : A1:IV16384"},
      // The run reset quits: a new run starts again.
      {"EXCEL_START", ""},
      {"EXCEL_START", ""},
  });
}

TEST_F(Tableur, BadReferencesAreExternalErrors) {
  // IW1 and A16385 are each one step past the last cell, IV16384. Spaces are not trimmed, a
  // half-written range is refused, and each part takes one dollar sign at most. The last text is
  // split in two literals, since a hexadecimal escape would otherwise take in the digit 1.
  for (const char* r : {"", "A0", "1A", "A", "A1:", ":A1", "A1:B", "A 1", " A1", "A1B2", "AAAA1", "IW1",
                        "A16385", "A$$1", "$$A1", "A1:C3:D4", "A-1", "\xE9" "1"}) {
    const std::string s = r;
    Verifie_Boites({
        {kNouveau + "EXCEL_WRITE \"" + s + "\", \"x\"", "Erreur Externe \r\nLigne = 3\r\nInvalid cell reference : " + s},
        {kNouveau + "DIM S$\nS$ = EXCEL_READ$(\"" + s + "\")",
         "Erreur Externe \r\nLigne = 4\r\nInvalid cell reference : " + s},
    });
  }
}

TEST_F(Tableur, ReadingNeedsTheApplicationAndAWorkbook) {
  // The application is checked before the workbook, as for the statements. Only part of the
  // message is compared.
  Execution r = Lance("DIM S$\nS$ = EXCEL_READ$(\"A1\")");
  EXPECT_NE(r.Boite().find("Excel not running"), std::string::npos) << r.Boite();
  r = Lance("EXCEL_START\nDIM S$\nS$ = EXCEL_READ$(\"A1\")");
  EXPECT_NE(r.Boite().find("No FILE opened"), std::string::npos) << r.Boite();
}

TEST_F(Tableur, CellsReadBackThroughEachFormOfReference) {
  // A text is written at `ecrit`, then the cell `lu` is read and must give `attendu`. The two
  // references often differ in capitals, dollar signs or extent but still name the same cell.
  struct Cas {
    const char* ecrit;
    const char* texte;
    const char* lu;
    const char* attendu;
  };
  const Cas cas[] = {
      {"A1", "hello", "A1", "hello"},
      {"$B$2", "1.50", "b2", "1.5"},        // a decimal-number text is a number
      {"c3", "-2E3", "$C$3", "-2000"},
      {"a$4", "0.1", "$A4", "0.1"},
      {"D1:E2", "r", "E2", "r"},            // a range is written whole
      {"D1:E2", "r", "d1", "r"},
      {"d1:e2", "7", "D1:E2", "7"},         // and read at its first cell
      {"C6:A5", "z", "B6", "z"},            // a reversed range is put in order
      {"IV16384", "end", "iv16384", "end"},
      {"F1", "12abc", "F1", "12abc"},
      {"F2", "1.2.3", "F2", "1.2.3"},
      {"F3", "", "F3", ""},
      {"G1", "x", "Z99", ""},               // an empty cell
      {"G2", "caf\xE9 \x80", "G2", "caf\xE9 \x80"},
  };
  // Each case runs as a new program with a new workbook, so no cell of one case is seen by the
  // next.
  for (const Cas& c : cas) {
    Execution r = Lance(kNouveau + "DIM S$\nEXCEL_WRITE \"" + c.ecrit + "\", \"" + c.texte + "\"\nS$ = EXCEL_READ$(\"" +
                        c.lu + "\")");
    ASSERT_EQ(r.Boite(), "") << c.ecrit;
    // The text is taken from the program's own variable after the run, which also passes it
    // through the string assignment.
    EXPECT_EQ(Valeur_Chaine("S$"), c.attendu) << c.ecrit << " " << c.lu;
  }
  // A later write replaces a cell; an empty text empties it.
  Lance(kNouveau + "DIM S$, T$\nEXCEL_WRITE \"A1:B1\", \"1\"\nEXCEL_WRITE \"A1\", \"\"\n"
                   "S$ = EXCEL_READ$(\"A1\")\nT$ = EXCEL_READ$(\"B1\")");
  EXPECT_EQ(Valeur_Chaine("S$"), "");
  EXPECT_EQ(Valeur_Chaine("T$"), "1");
  // Number texts follow the decimal separator.
  Execution r = Lance("SEPARATOR_IS_COMMA\n" + kNouveau +
                      "DIM S$, T$\nEXCEL_WRITE \"A1\", \"1,50\"\nEXCEL_WRITE \"A2\", \"1.5\"\n"
                      "S$ = EXCEL_READ$(\"A1\")\nT$ = EXCEL_READ$(\"A2\")");
  ASSERT_EQ(r.Boite(), "");
  // With the comma as separator "1,50" is a number and loses its last zero, while "1.5" is kept as
  // a text.
  EXPECT_EQ(Valeur_Chaine("S$"), "1,5");
  EXPECT_EQ(Valeur_Chaine("T$"), "1.5");
  ASSERT_NE(Excel_Application->Classeur_Actif(), nullptr);
  // The kinds are checked in the cells themselves, because a reading of "1.5" would look the same
  // for a number and a text.
  EXPECT_EQ(Excel_Application->Classeur_Actif()->Lit(1, 1).genre, Valeur_Cellule::Genre::Nombre);
  EXPECT_EQ(Excel_Application->Classeur_Actif()->Lit(2, 1).genre, Valeur_Cellule::Genre::Texte);
}

TEST_F(Tableur, TheActiveWorkbookIsTheLastOneAdded) {
  Execution r = Lance(kNouveau + "DIM S$, T$\nEXCEL_WRITE \"A1\", \"one\"\nEXCEL_FILE_NEW 2\n"
                                 "S$ = EXCEL_READ$(\"A1\")\nEXCEL_WRITE \"A1\", \"two\"\nT$ = EXCEL_READ$(\"A1\")");
  // S$ is empty because it was read after workbook 2 was added, from that workbook's A1 and not
  // from the "one" in the first. Both workbooks stay open.
  ASSERT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("S$"), "");
  EXPECT_EQ(Valeur_Chaine("T$"), "two");
  EXPECT_EQ(Excel_Application->Classeurs().size(), 2u);
}

TEST_F(Tableur, TheUsersEditsReachTheCells) {
  ASSERT_EQ(Lance(kNouveau + "EXCEL_WRITE \"B1\", \"x\"").Boite(), "");
  Classeur_Tableur* c = Excel_Application->Classeur_Actif();
  ASSERT_NE(c, nullptr);
  // Saving first clears the mark of change, so that Modifie can only be true later through the
  // edits made in the grid.
  c->Enregistre(Chemin("edit.xlsx"));
  auto* grille = c->findChild<QTableWidget*>();
  ASSERT_NE(grille, nullptr);
  // The grid counts rows and columns from 0 and Lit from 1: item(0, 1) and Lit(1, 2) are both B1.
  EXPECT_EQ(grille->item(0, 1)->text(), "x");
  // The grid takes ownership of the new item. A typed "2.50" must become the number 2.5, as with
  // EXCEL_WRITE, and an emptied text must leave an empty cell.
  grille->setItem(0, 0, new QTableWidgetItem("2.50"));
  grille->item(0, 1)->setText("");
  EXPECT_TRUE(c->Modifie());
  EXPECT_EQ(c->Lit(1, 1), (Valeur_Cellule{Valeur_Cellule::Genre::Nombre, 2.5, ""}));
  EXPECT_EQ(c->Lit(1, 2).genre, Valeur_Cellule::Genre::Vide);
}

TEST_F(Tableur, OurFilesReadBackAsWritten) {
  Donnees_Classeur d;
  // The sheet name is split after the escape because the c that follows is a hexadecimal digit
  // too.
  Feuille_Tableur f1{"First", {}}, f2{"S\xE9" "cond <&>", {}};
  auto nombre = [](double v) { return Valeur_Cellule{Valeur_Cellule::Genre::Nombre, v, ""}; };
  auto texte = [](const std::string& t) { return Valeur_Cellule{Valeur_Cellule::Genre::Texte, 0, t}; };
  // The numbers are ones that a short decimal format would spoil: a fraction with no exact binary
  // form, a very large exponent and fifteen digits. They are compared exactly after reading.
  f1.cellules[{1, 1}] = nombre(0.1);
  f1.cellules[{1, 2}] = nombre(-1e300);
  f1.cellules[{1, 3}] = nombre(123456789012345.0);
  // Outer spaces, markup characters and Windows-1252 bytes must all survive the passage through
  // XML.
  f1.cellules[{2, 1}] = texte("  <a & \"b\"> '\xE9\x80'  ");
  f1.cellules[{2, 2}] = texte("12");  // a number-like text stays a text
  // XML 1.0 cannot hold the bytes 1 and 1F, and .xlsx files write such characters as _xHHHH_. A
  // text that already looks like this, as _x0041_ does, must come back as it is and not as "A";
  // _x12 is an incomplete form.
  f1.cellules[{2, 3}] = texte("line\nbreak\r\n\ttab \x01\x1F _x0041_ _x12");
  // The last cell of the sheet checks that the limits themselves are accepted.
  f1.cellules[{kLignes_Tableur, kColonnes_Tableur}] = nombre(5);
  f2.cellules[{3, 4}] = texte("x");
  d.feuilles = {f1, f2};
  // The index counts from 0, so the second sheet is the active one.
  d.active = 1;
  const std::string chemin = Chemin("ours.xlsx");
  Ecrit_Xlsx(chemin, d, "ours.xlsx");
  const Donnees_Classeur l = Lit_Xlsx(chemin, "ours.xlsx");
  ASSERT_EQ(l.feuilles.size(), 2u);
  EXPECT_EQ(l.active, 1);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(l.feuilles[k].nom, d.feuilles[k].nom);
    EXPECT_EQ(l.feuilles[k].cellules, d.feuilles[k].cellules) << k;
  }
  // Numbers are written as numbers, strings inline.
  int erreur = 0;
  zip_t* z = zip_open(chemin.c_str(), ZIP_RDONLY, &erreur);
  ASSERT_NE(z, nullptr);
  zip_file_t* p = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
  ASSERT_NE(p, nullptr);
  // The buffer of 65536 bytes is meant to take the whole sheet in one read; it is then cut to the
  // length read.
  std::string xml(1 << 16, '\0');
  xml.resize(static_cast<size_t>(zip_fread(p, xml.data(), xml.size())));
  zip_fclose(p);
  // Closes the archive without writing anything back.
  zip_discard(z);
  EXPECT_NE(xml.find("<c r=\"A1\"><v>0.1</v></c>"), std::string::npos) << xml;
  // The text 12 has to be marked as a string in the file, or it would be read back as a number.
  EXPECT_NE(xml.find("<c r=\"B2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">12</t></is></c>"), std::string::npos)
      << xml;
}

TEST_F(Tableur, AWorkbookSavedOpensInTheNextRun) {
  ASSERT_EQ(Lance(kNouveau + "EXCEL_WRITE \"B2\", \"2.50\"\nEXCEL_WRITE \"C3\", \"caf\xE9\"").Boite(), "");
  Classeur_Tableur* c = Excel_Application->Classeur_Actif();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->Modifie());
  // Saving clears the mark of change, so the reset at the start of the next run closes this
  // workbook and does not keep it.
  c->Enregistre(Chemin("saved.xlsx"));
  EXPECT_FALSE(c->Modifie());
  // The file is opened as SAVED.XLSX although it was saved in small letters: the name must be
  // found whatever its case, even where the file system tells them apart.
  Execution r = Lance("EXCEL_START\nDIM S$, T$\nEXCEL_FILE_OPEN 2, \"SAVED.XLSX\"\n"
                      "S$ = EXCEL_READ$(\"B2\")\nT$ = EXCEL_READ$(\"c3\")");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("S$"), "2.5");
  EXPECT_EQ(Valeur_Chaine("T$"), "caf\xE9");
}

TEST_F(Tableur, AMinimalWorkbookOfAnotherProgramIsRead) {
  Ecrit_Zip(Chemin("other.xlsx"), Parties_Minimales());
  struct Cas {
    const char* cellule;
    const char* attendu;
  };
  // C1 joins its two runs with the space kept, B3 gives a true boolean as "1", and A2 lies in a
  // row that the file does not have.
  for (const Cas& c : {Cas{"A1", "caf\xE9"}, Cas{"B1", "2.5"}, Cas{"C1", "ab cd"}, Cas{"B3", "1"},
                       Cas{"C3", "calc"}, Cas{"A2", ""}}) {
    Execution r = Lance(std::string("EXCEL_START\nDIM S$\nEXCEL_FILE_OPEN 1, \"other.xlsx\"\nS$ = EXCEL_READ$(\"") +
                        c.cellule + "\")");
    ASSERT_EQ(r.Boite(), "") << c.cellule;
    EXPECT_EQ(Valeur_Chaine("S$"), c.attendu) << c.cellule;
  }
  // The program cannot ask for the name of a sheet, so the reader is called directly.
  EXPECT_EQ(Lit_Xlsx(Chemin("other.xlsx"), "other").feuilles.at(0).nom, "Data");
}

TEST_F(Tableur, DamagedFilesAreRefusedWithTheirName) {
  const std::string feuille = kEntete + "<worksheet xmlns=\"" + kMain + "\"><sheetData>";
  const std::string fin = "</sheetData></worksheet>";
  std::vector<std::pair<std::string, std::string>> sans_classeur = Parties_Minimales();
  // Removes the second entry, xl/workbook.xml, and leaves the relationships that go with it.
  sans_classeur.erase(sans_classeur.begin() + 1);
  Ecrit_Zip(Chemin("nobook.xlsx"), sans_classeur);
  Ecrit_Zip(Chemin("badxml.xlsx"), Parties_Minimales(feuille + "<row r=\"1\"><c r=\"A1\"><v>1</v></row>" + fin));
  Ecrit_Zip(Chemin("badref.xlsx"), Parties_Minimales(feuille + "<row><c r=\"A0\"><v>1</v></c></row>" + fin));
  // XFD1048576 is the last cell of a current .xlsx sheet, so the reference is well formed but lies
  // beyond the 256 columns and 16384 rows used here.
  Ecrit_Zip(Chemin("huge.xlsx"), Parties_Minimales(feuille + "<row><c r=\"XFD1048576\"><v>1</v></c></row>" + fin));
  // The row number is too large for 32 bits, so it must be refused and not wrapped round to a
  // small row.
  Ecrit_Zip(Chemin("row.xlsx"), Parties_Minimales(feuille + "<row r=\"99999999999\"><c><v>1</v></c></row>" + fin));
  // The file has two shared strings, so index 9 points to nothing.
  Ecrit_Zip(Chemin("index.xlsx"), Parties_Minimales(feuille + "<row><c r=\"A1\" t=\"s\"><v>9</v></c></row>" + fin));
  Ecrit_Zip(Chemin("number.xlsx"), Parties_Minimales(feuille + "<row><c r=\"A1\"><v>1x</v></c></row>" + fin));
  // One byte over the limit. The spaces compress to very little, so it is the unpacked size that
  // must be checked.
  Ecrit_Zip(Chemin("large.xlsx"), Parties_Minimales(std::string((kTaille_Partie_Max) + 1, ' ')));
  Ecrit_Fichier_Test(Chemin("text.xlsx"), "not a zip at all");
  Ecrit_Zip(Chemin("whole.xlsx"), Parties_Minimales(), true);
  const std::string entier = Lit_Fichier_Test(Chemin("whole.xlsx"));
  // The directory of a zip stands at its end, so the first half alone has lost it.
  Ecrit_Fichier_Test(Chemin("cut.xlsx"), entier.substr(0, entier.size() / 2));
  // A stored part changed after its checksum was taken.
  std::string abime = entier;
  // The word is only found because this archive was stored without compression. Changing one
  // letter keeps all lengths right and breaks just the checksum.
  const size_t k = abime.find("caf");
  ASSERT_NE(k, std::string::npos);
  abime[k] = 'k';
  Ecrit_Fichier_Test(Chemin("garbled.xlsx"), abime);
  struct Cas {
    const char* fichier;
    const char* raison;
  };
  // An empty reason accepts whatever text follows, since an empty text is found in any message;
  // these two cases check only the first part of it.
  for (const Cas& c : {Cas{"nobook.xlsx", "no workbook part"}, Cas{"badxml.xlsx", "bad XML"},
                       Cas{"badref.xlsx", "bad cell reference A0"}, Cas{"huge.xlsx", "bad cell reference XFD1048576"},
                       Cas{"row.xlsx", "row beyond the sheet"}, Cas{"index.xlsx", "bad shared string index"},
                       Cas{"number.xlsx", "bad number"}, Cas{"large.xlsx", "part too large"},
                       Cas{"text.xlsx", ""}, Cas{"cut.xlsx", ""}, Cas{"garbled.xlsx", "damaged"}}) {
    Execution r = Lance(std::string("EXCEL_START\nEXCEL_FILE_OPEN 1, \"") + c.fichier + "\"");
    const std::string attendu = std::string("Erreur Externe \r\nLigne = 2\r\nCannot open workbook \"") + c.fichier + "\" : ";
    // Searching backwards from position 0 tests that the message starts with this text.
    EXPECT_EQ(r.Boite().rfind(attendu, 0), 0u) << r.Boite();
    EXPECT_NE(r.Boite().find(c.raison), std::string::npos) << r.Boite();
    // The number stays free and no workbook was added.
    EXPECT_EQ(Table_Fichiers_Excel[1].Mode, "") << c.fichier;
    EXPECT_EQ(Excel_Application->Classeurs().size(), 0u) << c.fichier;
  }
}

TEST_F(Tableur, ChangedWorkbooksStayAndAreKeptAtTheEnd) {
  const std::string donnees = Dossier_Temporaire();
  const char* ancien = std::getenv("XDG_DATA_HOME");
  // The value is copied because the pointer from getenv may no longer hold it after setenv. Later
  // the pointer serves only to tell whether the variable was set at all.
  const std::string garde = ancien ? ancien : "";
  // Sends the recovered files to a scratch folder, away from the user's own data.
  setenv("XDG_DATA_HOME", donnees.c_str(), 1);
  // An unchanged workbook goes at the close; a changed one stays, marked,
  // and the window stays shown for it after the stop.
  ASSERT_EQ(Lance(kNouveau + "EXCEL_FILE_NEW 2\nEXCEL_WRITE \"A1\", \"kept\"\nEXCEL_FILE_CLOSE 2\nEXCEL_STOP").Boite(),
            "");
  std::vector<Classeur_Tableur*> restants = Excel_Application->Classeurs();
  ASSERT_EQ(restants.size(), 1u);
  EXPECT_TRUE(restants[0]->Garde());
  EXPECT_TRUE(Excel_Application->isVisible());
  // A workbook that is only kept is no longer active, so a later program cannot write into it by
  // mistake.
  EXPECT_EQ(Excel_Application->Classeur_Actif(), nullptr);
  // A workbook changed then saved is not kept; the run reset closes the last one.
  ASSERT_EQ(Lance(kNouveau + "EXCEL_WRITE \"B2\", \"3\"").Boite(), "");
  Excel_Application->Classeur_Actif()->Enregistre(Chemin("saved.xlsx"));
  // The reset before this run closes the saved workbook for good. The new one is changed and not
  // saved, so the next reset adds it to the kept one, which makes two.
  ASSERT_EQ(Lance(kNouveau + "EXCEL_WRITE \"C3\", \"1.25\"").Boite(), "");
  Lance("REM the reset closes the workbooks");
  EXPECT_EQ(Excel_Application->Classeurs().size(), 2u);
  // Writes the kept workbooks and returns their paths, which the checks below open again.
  const std::vector<std::string> ecrits = Fin_Tableur();
  if (ancien) setenv("XDG_DATA_HOME", garde.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(ecrits.size(), 2u);
  std::vector<std::string> valeurs;
  for (const std::string& e : ecrits) {
    EXPECT_EQ(QFileInfo(QString::fromStdString(e)).absolutePath().toStdString(),
              donnees + "/Meridolan/recovered");
    const Donnees_Classeur d = Lit_Xlsx(e, e);
    ASSERT_EQ(d.feuilles.at(0).cellules.size(), 1u);
    const Valeur_Cellule& v = d.feuilles[0].cellules.begin()->second;
    // std::to_string writes six decimals, which is why 1.25 is expected as "1.250000". The order
    // shows that the older workbook is written first.
    valeurs.push_back(v.genre == Valeur_Cellule::Genre::Texte ? v.texte : std::to_string(v.nombre));
  }
  EXPECT_EQ(valeurs, (std::vector<std::string>{"kept", "1.250000"}));
}

TEST_F(Tableur, ExampleFillsAndReadsItsTable) {
  // Read in binary so that the program gets the bytes of the file as they are. The whole output is
  // compared, so a change to the example must be followed here.
  std::ifstream f(std::string(MERIDOLAN_SOURCE_DIR) + "/examples/spreadsheet.bas", std::ios::binary);
  ASSERT_TRUE(f.good());
  std::stringstream tampon;
  tampon << f.rdbuf();
  const Execution r = Lance(tampon.str());
  ASSERT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie,
            "Read back from the active sheet:\n  Fruit  Price  Quantity  shop\n  Apple  0.4  12  shop\n"
            "  Pear  0.55  8  shop\n  Plum  2.5  3  shop\nEmpty cell E1: []\n");
  EXPECT_TRUE(Excel_Application->isVisible());
}

TEST_F(Tableur, ReferencesNameCells) {
  struct Cas {
    const char* texte;
    Plage_Cellules plage;
  };
  // The four numbers are first row, first column, last row, last column. Rows and columns are put
  // in order separately: AA1:a$2 has its columns reversed and its rows not, and becomes rows 1 to
  // 2, columns 1 to 27.
  for (const Cas& c : {Cas{"A1", {1, 1, 1, 1}}, Cas{"$z$26", {26, 26, 26, 26}}, Cas{"AA1:a$2", {1, 1, 2, 27}},
                       Cas{"IV16384", {kLignes_Tableur, 256, kLignes_Tableur, 256}}, Cas{"B3:A1", {1, 1, 3, 2}}}) {
    Plage_Cellules p;
    ASSERT_TRUE(Lit_Plage(c.texte, p)) << c.texte;
    EXPECT_EQ(std::tie(p.ligne1, p.colonne1, p.ligne2, p.colonne2),
              std::tie(c.plage.ligne1, c.plage.colonne1, c.plage.ligne2, c.plage.colonne2))
        << c.texte;
  }
  // Column names count in 26 letters without a zero: BA is 2 x 26 + 1 = 53 and ZZ is 26 x 26 + 26
  // = 702, so 703 starts AAA. Nom_Cellule goes on past column 256, although Lit_Plage stops there.
  for (const auto& [colonne, nom] : std::vector<std::pair<int32_t, std::string>>{
           {1, "A1"}, {26, "Z1"}, {27, "AA1"}, {52, "AZ1"}, {53, "BA1"}, {256, "IV1"}, {702, "ZZ1"}, {703, "AAA1"}})
    EXPECT_EQ(Nom_Cellule(1, colonne), nom);
}

}  // namespace
