// The grid statements: size and fixed cells, rows and columns moved, cells
// outside the size, the checks in their order, and grid files.
#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/core/dobjos.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "platform/paths.h"
#include "tests/harness.h"

namespace {

TGrille_Objet* Grille(int32_t n) {
  return qobject_cast<TGrille_Objet*>(Instances_Objets[kGRID][static_cast<size_t>(n)]);
}

// The string value of e after the last run ("!" and the detail on a fault).
std::string Valeur(const std::string& e) {
  Erreur_Evaluation = 0;
  Message_Erreur_Evaluation.clear();
  std::string r = Evalue_Expression_Chaine(e);
  return Erreur_Evaluation != 0 ? "!" + Message_Erreur_Evaluation : r;
}

// A program and the values of string expressions after it.
struct Cas_Valeurs {
  std::string programme;
  std::vector<std::pair<std::string, std::string>> valeurs;
};

void Verifie_Valeurs(const std::vector<Cas_Valeurs>& cas) {
  for (const Cas_Valeurs& c : cas) {
    SCOPED_TRACE(c.programme);
    ASSERT_EQ(Lance(c.programme).Boite(), "");
    for (const auto& [e, attendu] : c.valeurs) EXPECT_EQ(Valeur(e), attendu) << e;
  }
}

// The program's name of a file of a scratch folder, as a string literal.
std::string Nom(const std::string& chemin) { return "\"" + Chemin_Programme(chemin) + "\""; }

// A grid of three rows a, b, c in column 1 (and A, B, C in column 2).
const std::string kTrois =
    "GRID 1\nGRID_ROW 1, 3\nGRID_COLUMN 1, 2\nGRID_WRITE 1, 1, 1, \"a\"\nGRID_WRITE 1, 2, 1, \"b\"\n"
    "GRID_WRITE 1, 3, 1, \"c\"\nGRID_WRITE 1, 1, 2, \"A\"\nGRID_WRITE 1, 2, 2, \"B\"\n"
    "GRID_WRITE 1, 3, 2, \"C\"\n";

}  // namespace

TEST(Grilles, StartsWithFiveByFiveAndOneFixedRowAndColumn) {
  ASSERT_EQ(Lance("GRID 1\n").Boite(), "");
  TGrille_Objet* g = Grille(1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rowCount(), 5);
  EXPECT_EQ(g->columnCount(), 5);
  EXPECT_EQ(g->Lignes_Fixes(), 1);
  EXPECT_EQ(g->Colonnes_Fixes(), 1);
  EXPECT_EQ(g->rowHeight(3), 24);
  EXPECT_EQ(g->columnWidth(3), 64);
  EXPECT_EQ(g->Couleur_Fixe(), g->palette().color(QPalette::Button));
  const QAbstractItemModel* m = g->model();
  EXPECT_EQ(m->data(m->index(0, 3), Qt::BackgroundRole).value<QBrush>().color(), g->Couleur_Fixe());
  EXPECT_FALSE(m->data(m->index(1, 1), Qt::BackgroundRole).isValid());
  EXPECT_FALSE(m->flags(m->index(3, 0)) & Qt::ItemIsSelectable);
  EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsSelectable);
}

TEST(Grilles, SizeFixedCellsHeightsAndColours) {
  ASSERT_EQ(Lance("GRID 1\nGRID_ROW 1, 8\nGRID_COLUMN 1, 3.5\nGRID_ROW_FIXED 1, 2\n"
                  "GRID_COLUMN_FIXED 1, 0\nGRID_ONE_ROW_HEIGHT 1, 2, 50\n"
                  "GRID_ONE_COLUMN_WIDTH 1, 3, 7\nGRID_FIXED_COLOR 1, 10, 20, 30\n"
                  "GRID_ROW_SIZING_ON 1\nGRID_COLUMN_SIZING_ON 1\nGRID_COLUMN_SIZING_OFF 1\n")
                .Boite(),
            "");
  TGrille_Objet* g = Grille(1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Valeur("STR$(GRID_NUMBER_ROW(1))"), "8");
  EXPECT_EQ(Valeur("STR$(GRID_NUMBER_COLUMN(1))"), "4");
  EXPECT_EQ(g->Lignes_Fixes(), 2);
  EXPECT_EQ(g->Colonnes_Fixes(), 0);
  EXPECT_EQ(g->rowHeight(1), 50);
  EXPECT_EQ(g->rowHeight(0), 24);
  EXPECT_EQ(g->columnWidth(2), 7);
  EXPECT_EQ(g->Couleur_Fixe(), QColor(10, 20, 30));
  EXPECT_TRUE(g->Lignes_Dimensionnables);
  EXPECT_FALSE(g->Colonnes_Dimensionnables);
  // A new default height or width resets every row or column.
  ASSERT_EQ(Lance("GRID 1\nGRID_ONE_ROW_HEIGHT 1, 2, 50\nGRID_ONE_COLUMN_WIDTH 1, 1, 9\n"
                  "GRID_ROW_HEIGHT 1, 30\nGRID_COLUMN_WIDTH 1, 40\nGRID_ROW 1, 7\n")
                .Boite(),
            "");
  g = Grille(1);
  for (int r = 0; r < 7; ++r) EXPECT_EQ(g->rowHeight(r), 30) << r;
  for (int c = 0; c < 5; ++c) EXPECT_EQ(g->columnWidth(c), 40) << c;
  // A count that rounds below 1 is 1; the fixed counts stay below the count.
  ASSERT_EQ(Lance("GRID 1\nGRID_ROW 1, 0.3\nGRID_COLUMN 1, 2\nGRID_COLUMN_FIXED 1, 1\nGRID_COLUMN 1, 1\n")
                .Boite(),
            "");
  g = Grille(1);
  EXPECT_EQ(g->rowCount(), 1);
  EXPECT_EQ(g->Lignes_Fixes(), 0);
  EXPECT_EQ(g->columnCount(), 1);
  EXPECT_EQ(g->Colonnes_Fixes(), 0);
}

TEST(Grilles, RowsAndColumnsMoveTheirTexts) {
  auto lu = [](int r, int c) {
    return "GRID_READ$(1, " + std::to_string(r) + ", " + std::to_string(c) + ")";
  };
  Verifie_Valeurs({
      // The rows below move up; the last row keeps its texts, now outside.
      {kTrois + "GRID_ROW_DELETE 1, 2",
       {{"STR$(GRID_NUMBER_ROW(1))", "2"}, {lu(1, 1), "a"}, {lu(2, 1), "c"}, {lu(2, 2), "C"},
        {lu(3, 1), "c"}}},
      {kTrois + "GRID_ROW_DELETE 1, 3", {{"STR$(GRID_NUMBER_ROW(1))", "2"}, {lu(2, 1), "b"}, {lu(3, 1), "c"}}},
      // The rows from r move down; row r is empty within the columns.
      {kTrois + "GRID_WRITE 1, 2, 9, \"far\"\nGRID_ROW_INSERT 1, 2",
       {{"STR$(GRID_NUMBER_ROW(1))", "4"}, {lu(1, 1), "a"}, {lu(2, 1), ""}, {lu(2, 2), ""},
        {lu(3, 1), "b"}, {lu(4, 1), "c"}, {lu(4, 2), "C"}, {lu(2, 9), "far"}, {lu(3, 9), "far"}}},
      {kTrois + "GRID_ROW_INSERT 1, 4", {{"STR$(GRID_NUMBER_ROW(1))", "4"}, {lu(3, 1), "c"}, {lu(4, 1), ""}}},
      {kTrois + "GRID_COLUMN_DELETE 1, 1",
       {{"STR$(GRID_NUMBER_COLUMN(1))", "1"}, {lu(1, 1), "A"}, {lu(3, 1), "C"}, {lu(3, 2), "C"}}},
      {kTrois + "GRID_COLUMN_INSERT 1, 1",
       {{"STR$(GRID_NUMBER_COLUMN(1))", "3"}, {lu(1, 1), ""}, {lu(1, 2), "a"}, {lu(3, 3), "C"}}},
      // The only row or column deleted: the grid keeps one.
      {"GRID 1\nGRID_ROW 1, 1\nGRID_WRITE 1, 1, 1, \"x\"\nGRID_ROW_DELETE 1, 1",
       {{"STR$(GRID_NUMBER_ROW(1))", "1"}, {lu(1, 1), "x"}}},
      // Cells outside the size are written and read back; the size stays.
      {"GRID 1\nGRID_WRITE 1, 100, 200, \"loin\"\nGRID_WRITE 1, 2147483647, 1, \"bout\"",
       {{lu(100, 200), "loin"}, {lu(2147483647, 1), "bout"}, {"STR$(GRID_NUMBER_ROW(1))", "5"},
        {lu(100, 199), ""}}},
      {"GRID 1\nGRID_WRITE 1, 1, 1, \"x\"\nGRID_WRITE 1, 1, 1, \"\"", {{lu(1, 1), ""}}},
      // GRID_CLEAR empties rows 1 to r, columns 1 to c, fixed cells included.
      {kTrois + "GRID_CLEAR 1, 2, 1",
       {{lu(1, 1), ""}, {lu(2, 1), ""}, {lu(3, 1), "c"}, {lu(1, 2), "A"}}},
      {kTrois + "GRID_WRITE 1, 99999, 99999, \"z\"\nGRID_CLEAR 1, 1000000000, 1000000000",
       {{lu(3, 2), ""}, {lu(99999, 99999), ""}}},
  });
}

TEST(Grilles, HugeBlocksAreQuick) {
  const auto debut = std::chrono::steady_clock::now();
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/g.txt", "2000000000\r\n2000000000\r\nun\r\ndeux\r\n");
  Verifie_Valeurs({
      {"GRID 1\nGRID_WRITE 1, 1, 1, \"x\"\nGRID_WRITE 1, 5000, 5000, \"y\"\nGRID_CLEAR 1, 2000000000, 2000000000",
       {{"GRID_READ$(1, 1, 1)", ""}, {"GRID_READ$(1, 5000, 5000)", ""}}},
      // Announcing more cells than the file holds: the rest of the block empties.
      {"GRID 1\nGRID_WRITE 1, 1, 1, \"x\"\nGRID_WRITE 1, 40000, 3, \"y\"\nGRID_LOAD 1, " +
           Nom(dossier + "/g.txt"),
       {{"GRID_READ$(1, 1, 1)", "un"}, {"GRID_READ$(1, 1, 2)", "deux"}, {"GRID_READ$(1, 40000, 3)", ""},
        {"STR$(GRID_NUMBER_ROW(1))", "5"}}},
  });
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(10));
}

TEST(Grilles, ChecksInTheirOrder) {
  const std::string externe = "Erreur Externe \r\nLigne = 2\r\n";
  const std::string e50 = "(50) Not successful command for this kind of OBJECT. Line : 2";
  const std::string e51 = "(51) OBJECT does not exist (Not Created). Line : 1";
  Verifie_Boites({
      {"GRID_ROW 1 +, 2", "(46) Not correct expression in OBJECT number : *"},
      {"GRID_ROW -1, 2", "(47) OBJECT number out of range. Line : 1"},
      // Numbers after n before existence and kind.
      {"GRID_ROW 3, 1 +", "(29) Not correct arithmetic expression : *"},
      {"GRID_ROW 3, 0", "(79) Zero or negative value. Line : 1"},
      {"GRID_ROW 3, 2", e51},
      {"BUTTON 3\nGRID_COLUMN 3, -2", "(79) Zero or negative value. Line : 2"},
      {"BUTTON 3\nGRID_COLUMN 3, 2", e50},
      {"GRID_ROW 0, 2", "(50) Not successful command for this kind of OBJECT. Line : 1"},
      {"GRID_ROW_FIXED 3, -1", "(176) Negative value. Line : 1"},
      {"GRID_ONE_ROW_HEIGHT 3, 1, 0", "(79) Zero or negative value. Line : 1"},
      {"GRID_ONE_COLUMN_WIDTH 3, 0, 1 +", "(79) Zero or negative value. Line : 1"},
      {"GRID_ROW_DELETE 3, 0", "(79) Zero or negative value. Line : 1"},
      {"BUTTON 3\nGRID_ROW_INSERT 3, 99", e50},
      // Existence before the numbers.
      {"GRID_WRITE 3, 0, 1, 1 +", e51},
      {"GRID_CLEAR 3, 0, 0", e51},
      {"GRID_SAVE 3, 0, 0, 1 +", e51},
      {"GRID_FIXED_COLOR 3, 300, 0, 0", e51},
      {"BUTTON 3\nGRID_WRITE 3, 0.5, 1, \"x\"", "(79) Zero or negative value. Line : 2"},
      {"BUTTON 3\nGRID_WRITE 3, 1, 1, 1 +", "(52) Not correct string expression : *"},
      {"BUTTON 3\nGRID_WRITE 3, 1, 1, \"x\"", e50},
      {"BUTTON 3\nGRID_FIXED_COLOR 3, 0, 256, 0", "(75) Value must be between 0 and 255. Line : 2"},
      {"BUTTON 3\nGRID_FIXED_COLOR 3, 0, 1 +, 0", "(29) Not correct arithmetic expression : *"},
      {"BUTTON 3\nGRID_SAVE 3, 1, 1, \"x\"", e50},
      {"BUTTON 3\nGRID_CLEAR 3, 1, 1", e50},
      // The string before existence.
      {"GRID_LOAD 3, 1 +", "(52) Not correct string expression : *"},
      {"GRID_LOAD 3, \"none\"", e51},
      {"BUTTON 3\nGRID_LOAD 3, \"none\"", e50},
      {"GRID_ROW_SIZING_ON 3", e51},
      {"BUTTON 3\nGRID_COLUMN_SIZING_OFF 3", e50},
      // The statements' own tests.
      {"GRID 1\nGRID_ROW_FIXED 1, 5", "(159) GRID with only fixed cells. Line : 2"},
      {"GRID 1\nGRID_COLUMN_FIXED 1, 5.2", "(159) GRID with only fixed cells. Line : 2"},
      {"GRID 1\nGRID_ROW_DELETE 1, 6", "(158) Value greater than object size. Line : 2"},
      {"GRID 1\nGRID_COLUMN_DELETE 1, 6", "(158) Value greater than object size. Line : 2"},
      {"GRID 1\nGRID_ROW_INSERT 1, 7", "(160) Not possible to insert. Line : 2"},
      {"GRID 1\nGRID_COLUMN_INSERT 1, 7", "(160) Not possible to insert. Line : 2"},
      {"GRID 1\nGRID_ONE_ROW_HEIGHT 1, 6, 10", externe + "Grid index out of range"},
      {"GRID 1\nGRID_ONE_COLUMN_WIDTH 1, 0.2, 10", externe + "Grid index out of range"},
      {"GRID 1\nGRID_ROW 1, 1000000000", externe + "Grid too large for operation"},
      {"GRID 1\nGRID_COLUMN 1, POWER(10, 300)", externe + "Grid too large for operation"},
      {"GRID 1\nGRID_ROW_HEIGHT 1, 1000000000", externe + "Grid too large for operation"},
      {"GRID 1\nGRID_ONE_COLUMN_WIDTH 1, 1, 10000000", externe + "Grid too large for operation"},
      {"GRID 1\nGRID_WRITE 1, 3000000000, 1, \"x\"", externe + "Grid too large for operation"},
      {"GRID 1\nGRID_SAVE 1, 1000000000, 1000000000, \"x.txt\"", externe + "Grid too large for operation"},
  });
}

TEST(Grilles, SaveWritesTheBlockByteForByte) {
  const std::string dossier = Dossier_Temporaire();
  const std::string f = dossier + "/grid.txt";
  Ecrit_Fichier_Test(f, "an older and longer content\r\n");
  ASSERT_EQ(Lance("GRID 1\nGRID_ROW 1, 3\nGRID_COLUMN 1, 2\nGRID_WRITE 1, 1, 2, \"head\"\n"
                  "GRID_WRITE 1, 2, 1, \"x\"\nGRID_WRITE 1, 3, 1, \"\xE9t\xE9\"\n"
                  "GRID_WRITE 1, 3, 2, \"a\" + CHR$(13) + CHR$(10) + \"b\"\n"
                  "GRID_WRITE 1, 4, 1, \"beyond\"\nGRID_WRITE 1, 1, 3, \"beyond\"\n"
                  "GRID_SAVE 1, 3, 2, " + Nom(f) + "\n")
                .Boite(),
            "");
  EXPECT_EQ(Lit_Fichier_Test(f), Lit_Fichier_Test(std::string(MERIDOLAN_SOURCE_DIR) + "/tests/fixtures/grid_saved.txt"));
  // Cells outside the grid are saved too (here empty ones).
  ASSERT_EQ(Lance("GRID 1\nGRID_ROW 1, 1\nGRID_COLUMN 1, 1\nGRID_WRITE 1, 2, 2, \"q\"\n"
                  "GRID_SAVE 1, 2, 3, " + Nom(f) + "\n")
                .Boite(),
            "");
  EXPECT_EQ(Lit_Fichier_Test(f), "2\r\n3\r\n\r\n\r\n\r\n\r\nq\r\n\r\n");
}

TEST(Grilles, SaveAndLoadFaultsNameTheFile) {
  const std::string dossier = Dossier_Temporaire();
  const std::string absent = Chemin_Programme(dossier + "/none/g.txt");
  const std::string externe = "Erreur Externe \r\nLigne = 2\r\n";
  Verifie_Boites({
      {"GRID 1\nGRID_SAVE 1, 1, 1, \"" + absent + "\"", externe + "Cannot create file \"" + absent + "\"*"},
      {"GRID 1\nGRID_LOAD 1, \"" + absent + "\"", externe + "Cannot open file \"" + absent + "\"*"},
  });
  EXPECT_FALSE(std::filesystem::exists(dossier + "/none"));
}

TEST(Grilles, LoadReadsShortLongAndMalformedFiles) {
  const std::string dossier = Dossier_Temporaire();
  const std::string f = dossier + "/g.txt";
  const std::string externe = "Erreur Externe \r\nLigne = 4\r\n";
  const std::string avant = "GRID 1\nGRID_WRITE 1, 2, 2, \"old\"\nGRID_WRITE 1, 3, 1, \"keep\"\nGRID_LOAD 1, " + Nom(f);
  struct Cas {
    std::string fichier, boite;
    std::vector<std::pair<std::string, std::string>> valeurs;
  };
  const std::vector<Cas> cas = {
      // The fixture saved above: R, C and the block, the line break in a cell
      // starting a new line.
      {Lit_Fichier_Test(std::string(MERIDOLAN_SOURCE_DIR) + "/tests/fixtures/grid_saved.txt"), "",
       {{"GRID_READ$(1, 1, 2)", "head"}, {"GRID_READ$(1, 2, 1)", "x"}, {"GRID_READ$(1, 2, 2)", ""},
        {"GRID_READ$(1, 3, 1)", "\xE9t\xE9"}, {"GRID_READ$(1, 3, 2)", "a"},
        {"STR$(GRID_NUMBER_ROW(1))", "5"}, {"STR$(GRID_NUMBER_COLUMN(1))", "5"}}},
      // Short: the missing lines empty their cells; cells outside the block stay.
      {"2\r\n2\r\np\r\n", "",
       {{"GRID_READ$(1, 1, 1)", "p"}, {"GRID_READ$(1, 2, 2)", ""}, {"GRID_READ$(1, 3, 1)", "keep"}}},
      {"2\n2", "", {{"GRID_READ$(1, 2, 2)", ""}}},
      // Long: the lines past the block are not read; LF and CR end lines too.
      {"1\r\n2\ns\rt\r\nu\r\nv\r\n", "",
       {{"GRID_READ$(1, 1, 1)", "s"}, {"GRID_READ$(1, 1, 2)", "t"}, {"GRID_READ$(1, 2, 1)", ""},
        {"GRID_READ$(1, 2, 2)", "old"}}},
      {" +1\r\n1\r\nz\r\n", "", {{"GRID_READ$(1, 1, 1)", "z"}}},
      {"0\r\n5\r\nz\r\n", "", {{"GRID_READ$(1, 1, 1)", ""}, {"GRID_READ$(1, 2, 2)", "old"}}},
      {"-3\r\n5\r\nz\r\n", "", {{"GRID_READ$(1, 2, 2)", "old"}}},
      // Malformed counts: the platform's conversion fault.
      {"x\r\n2\r\n", externe + "'x' is not a valid integer value", {}},
      {"2\r\n2.5\r\n", externe + "'2.5' is not a valid integer value", {}},
      {"3\r\n", externe + "'' is not a valid integer value", {}},
      {"", externe + "'' is not a valid integer value", {}},
      {"99999999999\r\n1\r\n", externe + "'99999999999' is not a valid integer value", {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    Ecrit_Fichier_Test(f, c.fichier);
    Execution r = Lance(avant);
    EXPECT_EQ(r.Boite(), c.boite);
    for (const auto& [e, attendu] : c.valeurs) EXPECT_EQ(Valeur(e), attendu) << e;
  }
}

// A grid saved and loaded into another gives the same cells; the second
// grid's counts stay.
TEST(Grilles, SavedGridLoadsIntoAnotherGrid) {
  const std::string dossier = Dossier_Temporaire();
  const std::string f = Nom(dossier + "/g.txt");
  ASSERT_EQ(Lance("GRID 1\nGRID_ROW 1, 3\nGRID_COLUMN 1, 2\nGRID_WRITE 1, 2, 1, \"x\"\n"
                  "GRID_SAVE 1, 3, 2, " + f + "\nGRID 2\nGRID_ROW 2, 7\nGRID_LOAD 2, " + f + "\n")
                .Boite(),
            "");
  EXPECT_EQ(Lit_Fichier_Test(dossier + "/g.txt"), "3\r\n2\r\n\r\n\r\nx\r\n\r\n\r\n\r\n");
  EXPECT_EQ(Valeur("GRID_READ$(2, 2, 1)"), "x");
  EXPECT_EQ(Valeur("STR$(GRID_NUMBER_ROW(2))"), "7");
  EXPECT_EQ(Valeur("STR$(GRID_NUMBER_COLUMN(2))"), "5");
}

TEST(Grilles, ExampleProgramFillsSortsSavesAndLoads) {
  std::ifstream f(std::string(MERIDOLAN_SOURCE_DIR) + "/examples/lists.bas", std::ios::binary);
  ASSERT_TRUE(f.good());
  const std::string programme((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::string dossier = Dossier_Temporaire();
  const QString ancien = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dossier));
  const Execution r = Lance(programme);
  QDir::setCurrent(ancien);
  ASSERT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur("STR$(COUNT(1))"), "7");
  EXPECT_EQ(Valeur("ITEM_READ$(1, 3)"), "\xE9" "clair");
  EXPECT_EQ(Valeur("ITEM_READ$(1, 6)"), "two");
  EXPECT_EQ(Valeur("ITEM_INDEX$(1)"), "banana");
  EXPECT_EQ(Valeur("ITEM_INDEX$(2)"), "Green");
  EXPECT_EQ(Valeur("GRID_READ$(5, 2, 3)"), "0");
  EXPECT_EQ(Valeur("GRID_READ$(5, 5, 3)"), "27");
  EXPECT_TRUE(std::filesystem::exists(dossier + "/lists_grid.txt"));
}

namespace {

void Souris(QWidget* w, QEvent::Type t, QPoint p) {
  QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace

// With a sizing option on, dragging a line between fixed cells resizes its
// row or column; elsewhere, or with the option off, nothing is resized.
TEST(Grilles, TheUserDragsTheLinesOfTheFixedCells) {
  struct Cas {
    const char* options;
    QPoint depart;  // viewport pixel where the drag starts
    QPoint pas;     // how far it goes
    int largeur_0, largeur_1, hauteur_0, hauteur_1;
  };
  const std::vector<Cas> cas = {
      // The line after column 1 (at 64), within the fixed row.
      {"GRID_COLUMN_SIZING_ON 1", {63, 10}, {30, 0}, 94, 64, 24, 24},
      // The line after column 2, from just right of it.
      {"GRID_COLUMN_SIZING_ON 1", {129, 10}, {-20, 0}, 64, 44, 24, 24},
      // The same line below the fixed row: a click on a cell.
      {"GRID_COLUMN_SIZING_ON 1", {63, 40}, {30, 0}, 64, 64, 24, 24},
      {"GRID_ROW_SIZING_ON 1", {63, 10}, {30, 0}, 64, 64, 24, 24},
      // The line below row 1, within the fixed column.
      {"GRID_ROW_SIZING_ON 1", {10, 23}, {0, 16}, 64, 64, 40, 24},
      {"GRID_ROW_SIZING_ON 1\nGRID_ROW_SIZING_OFF 1", {10, 23}, {0, 16}, 64, 64, 24, 24},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.options);
    ASSERT_EQ(Lance(std::string("GRID 1\n") + c.options + "\n").Boite(), "");
    TGrille_Objet* g = Grille(1);
    ASSERT_NE(g, nullptr);
    QWidget* v = g->viewport();
    Souris(v, QEvent::MouseButtonPress, c.depart);
    Souris(v, QEvent::MouseMove, c.depart + c.pas);
    Souris(v, QEvent::MouseButtonRelease, c.depart + c.pas);
    EXPECT_EQ(g->columnWidth(0), c.largeur_0);
    EXPECT_EQ(g->columnWidth(1), c.largeur_1);
    EXPECT_EQ(g->rowHeight(0), c.hauteur_0);
    EXPECT_EQ(g->rowHeight(1), c.hauteur_1);
  }
}
