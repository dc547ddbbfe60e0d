// Texts, hints, colours, the picture filters, the file dialogs' settings and
// the loading and saving of objects' contents.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/executable_file.h"
#include "common/resources.h"
#include "interpreter/core/couleurs.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/spritebx.h"
#include "interpreter/core/sprites.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/paths.h"
#include "tests/harness.h"

namespace {

// Looks up an object left by the last program run. The type and number are used directly as
// indexes, so both must be valid, and qobject_cast gives null when the object there is not a T.
template <class T>
T* Objet(int32_t type, int32_t n) {
  return qobject_cast<T*>(Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)]);
}

// The value of a numeric expression after the last run.
int64_t Entier(const std::string& e) {
  // The error code is global and may remain from an earlier evaluation, so it is cleared first;
  // otherwise a correct expression could be reported as failed.
  Erreur_Evaluation = 0;
  const double v = Evalue_Expression_Numerique(e);
  EXPECT_EQ(Erreur_Evaluation, 0) << e;
  // The cast drops any fraction towards zero, which is enough for the counts, sizes and colour
  // components read here.
  return static_cast<int64_t>(v);
}

// The pixel (x, y) of PICTURE n read through the COLOR_PIXEL functions.
struct Rvb {
  // The components are wide signed integers because a read outside the picture gives -1 in each of
  // them, a value that a colour type could not hold.
  int64_t r, g, b;
  bool operator==(const Rvb&) const = default;
};
// Lets a failed comparison print the components instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Rvb& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
// Goes through the interpreter's own functions instead of the Qt image, so it sees what a program
// would see. The same argument list, for example "(1, 5, 5)", serves the three calls.
Rvb Pixel_Lu(int n, int x, int y) {
  const std::string a = "(" + std::to_string(n) + ", " + std::to_string(x) + ", " + std::to_string(y) + ")";
  return {Entier("COLOR_PIXEL_RED" + a), Entier("COLOR_PIXEL_GREEN" + a), Entier("COLOR_PIXEL_BLUE" + a)};
}

// The bytes of a picture of w x h pixels in a file format, coloured by f (0xRRGGBB).
std::string Octets_Image(int w, int h, const char* format, const std::function<QRgb(int, int)>& f) {
  // RGB32 expects an opaque alpha byte, so 0xFF is added here and f only has to give the red,
  // green and blue bytes.
  QImage i(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) i.setPixel(x, y, 0xFF000000u | f(x, y));
  // The buffer writes into this array through a pointer, so the array has to be declared first and
  // outlive it. A buffer has no file name, hence the explicit format given to save.
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  EXPECT_TRUE(i.save(&tampon, format));
  return octets.toStdString();
}

// A BMP stores these colours without loss, so tests may compare its pixels exactly.
std::string Bmp_Uni(int w, int h, QRgb c = 0x336699) {
  return Octets_Image(w, h, "BMP", [c](int, int) { return c; });
}

const std::string k46 = "(46) Not correct expression in OBJECT number : *";
const std::string k52 = "(52) Not correct string expression : *";
const std::string k29 = "(29) Not correct arithmetic expression : *";
// Builds the message for error n on a line counted from 1: E(51, 1) ends in ". Line : 1". A number
// missing from the table makes at() throw, so a mistyped code fails the test instead of giving an
// empty text.
std::string E(int n, int ligne) {
  static const std::map<int, std::string> textes = {
      {47, "OBJECT number out of range"},
      {50, "Not successful command for this kind of OBJECT"},
      {51, "OBJECT does not exist (Not Created)"},
      {75, "Value must be between 0 and 255"},
      {99, "Impossible to load the FILE"},
      {105, "Impossible to save to the FILE"},
      {140, "File extension is not correct"},
      {141, "Value must be between -128 and 127"}};
  return "(" + std::to_string(n) + ") " + textes.at(n) + ". Line : " + std::to_string(ligne);
}

}  // namespace

TEST(Proprietes_Images, TextAndHintChecksInTheirOrder) {
  // An empty expected text means the program runs without a message. The rows fix the order for
  // TEXT: number expression, number range, text expression, existence, then kind. Thus "TEXT -1, 1
  // +" reports the range although its text is also wrong. Object 2.4 is rounded to 2, and object
  // 0, the main window, accepts a hint but refuses TEXT.
  Verifie_Boites({
      {"TEXT 1 +, \"x\"", k46},
      {"TEXT -1, 1 +", E(47, 1)},
      {"TEXT 3, 1 +", k52},
      {"TEXT 3, \"x\"", E(51, 1)},
      {"BUTTON 2\nTEXT 2, \"x\"", E(50, 2)},
      {"LIST 2\nTEXT 2, \"x\"", E(50, 2)},
      {"TEXT 0, \"x\"", E(50, 1)},
      {"EDIT 2\nTEXT 2.4, \"x\"", ""},
      {"HINT 3, 1 +", k52},
      {"HINT 3, \"x\"", E(51, 1)},
      {"OPEN_DIALOG 2\nHINT 2, \"x\"", E(50, 2)},
      {"DLIST 2\nHINT 2, \"x\"", E(50, 2)},
      {"SOUND 2\nHINT 2, \"x\"", E(50, 2)},
      {"TIMER 2\nHINT 2, \"x\"", ""},
      {"IMAGE 2\nHINT 2, \"x\"", ""},
      {"HINT 0, \"x\"", ""},
      {"HINT_HIDE 1 +", k46},
      {"HINT_HIDE 3", E(51, 1)},
      {"MAIN_MENU 2\nHINT_HIDE 2", E(50, 2)},
      {"TIMER 2\nHINT_HIDE 2", ""},
      {"HINT_HIDE 0", ""},
  });
}

TEST(Proprietes_Images, ColourAndFilterChecksInTheirOrder) {
  // COLOR looks for the object before reading its components, while the filters read and check
  // their value first, so a missing object is reported at a different point. Ranges are tested on
  // the unrounded value: 255.2 and -0.1 are refused although they would round to 255 and 0, while
  // 254.6 is accepted. COLOR also checks the range before the kind, as 256 on a button shows.
  Verifie_Boites({
      {"COLOR 1 +, 0, 0, 0", k46},
      {"COLOR 36, 0, 0, 0", E(47, 1)},
      // The object's existence comes before its components.
      {"COLOR 3, 1 +, 0, 0", E(51, 1)},
      {"COLOR 0, 1 +, 300, 0", k29},
      {"COLOR 0, 0, 0, 1 +", k29},
      {"COLOR 0, 256, 0, 0", E(75, 1)},
      {"COLOR 0, 0, -0.1, 0", E(75, 1)},
      {"COLOR 0, 0, 0, 255.2", E(75, 1)},
      {"COLOR 0, 255, 0, 1 +", k29},
      {"BUTTON 2\nCOLOR 2, 1, 2, 3", E(50, 2)},
      {"TRACK_BAR 2\nCOLOR 2, 1, 2, 3", E(50, 2)},
      {"HVIEWER 2\nCOLOR 2, 1, 2, 3", E(50, 2)},
      {"BUTTON 2\nCOLOR 2, 256, 0, 0", E(75, 2)},
      {"COLOR 0, 254.6, 0, 0", ""},
      {"GAMMA 1 +, 0", k46},
      {"GAMMA 3, 1 +", k29},
      // The range of v is tested before rounding and before existence.
      {"GAMMA 3, 128", E(141, 1)},
      {"CONTRAST 3, -128.2", E(141, 1)},
      {"BRIGHTNESS 3, 127.1", E(141, 1)},
      {"GAMMA 3, 127", E(51, 1)},
      {"EDIT 2\nCONTRAST 2, 0", E(50, 2)},
      {"BRIGHTNESS 0, -128", E(50, 1)},
      {"PICTURE 2\nGAMMA 2, -128\nCONTRAST 2, 127\nBRIGHTNESS 2, 0", ""},
  });
}

TEST(Proprietes_Images, DialogAndFileChecksInTheirOrder) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  // A folder bearing a text file's name shows that finding the name is not enough: loading from it
  // and saving to it must both fail.
  std::filesystem::create_directory(dossier + "/folder.txt");
  // For FILE_LOAD the kind is tested first, then a picture's extension, then the file. A missing
  // .gif therefore reports the extension, and a missing .Jpg the file, which also shows that case
  // is ignored. The spelling .jpeg and a bare "bmp" without a dot are refused. Saving fails for a
  // missing folder and for an IMAGE that has no content yet.
  Verifie_Boites({
      {"FILTER 1 +, \"x\"", k46},
      {"FILTER 3, 1 +", k52},
      {"FILTER 3, \"x\"", E(51, 1)},
      {"LIST 2\nFILTER 2, \"x\"", E(50, 2)},
      {"FILTER 0, \"x\"", E(50, 1)},
      {"DIR_DIALOG -1, 1 +", E(47, 1)},
      {"DIR_DIALOG 3, 1 +", k52},
      {"SAVE_DIALOG 2\nDIR_DIALOG 2, 1 +", k52},
      {"EDIT 2\nDIR_DIALOG 2, \"x\"", E(50, 2)},
      {"FILE_LOAD 1 +, \"x\"", k46},
      {"FILE_LOAD 3, 1 +", k52},
      {"FILE_LOAD 3, \"x\"", E(51, 1)},
      {"FILE_LOAD 0, \"x\"", E(50, 1)},
      {"BUTTON 2\nFILE_LOAD 2, \"none.bmp\"", E(50, 2)},
      {"GRID 2\nFILE_LOAD 2, \"none.txt\"", E(50, 2)},
      {"PICTURE 2\nFILE_LOAD 2, \"none.gif\"", E(140, 2)},
      {"PICTURE 2\nFILE_LOAD 2, \"none.jpeg\"", E(140, 2)},
      {"PICTURE 2\nFILE_LOAD 2, \"bmp\"", E(140, 2)},
      {"PICTURE 2\nFILE_LOAD 2, \"none.bmp\"", E(99, 2)},
      {"PICTURE 2\nFILE_LOAD 2, \"none.Jpg\"", E(99, 2)},
      {"MEMO 2\nFILE_LOAD 2, \"none.txt\"", E(99, 2)},
      {"DLIST 2\nFILE_LOAD 2, \"folder.txt\"", E(99, 2)},
      {"BUTTON_PICTURE 2\nFILE_LOAD 2, \"none.bmp\"", E(99, 2)},
      {"SCENE2D 2\nFILE_LOAD 2, \"none.bmp\"", E(99, 2)},
      {"IMAGE 2\nFILE_LOAD 2, \"none.bmp\"", E(99, 2)},
      {"HVIEWER 2\nFILE_LOAD 2, \"none.htm\"", E(99, 2)},
      {"SOUND 2\nFILE_LOAD 2, \"a.wav\"", E(99, 2)},
      {"MOVIE 2\nFILE_LOAD 2, \"a.avi\"", E(99, 2)},
      {"FILE_SAVE 1 +, \"x\"", k46},
      {"FILE_SAVE 3, 1 +", k52},
      {"FILE_SAVE 3, \"x\"", E(51, 1)},
      {"FILE_SAVE 0, \"x\"", E(50, 1)},
      {"BUTTON_PICTURE 2\nFILE_SAVE 2, \"x.bmp\"", E(50, 2)},
      {"HVIEWER 2\nFILE_SAVE 2, \"x.htm\"", E(50, 2)},
      {"MEMO 2\nFILE_SAVE 2, \"folder.txt\"", E(105, 2)},
      {"LIST 2\nFILE_SAVE 2, \"none\\x.txt\"", E(105, 2)},
      {"IMAGE 2\nFILE_SAVE 2, \"empty.bmp\"", E(105, 2)},
  });
}

TEST(Proprietes_Images, TextSetsTheTextOfEditsMemosAndCombos) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  Ecrit_Fichier_Test(dossier + "/un.txt", "un\r\n");
  // The file gives the combo one item before TEXT is applied, so the count below can tell setting
  // the text from adding an item.
  ASSERT_EQ(Lance("EDIT 1\nMEMO 2\nCOMBO 3\nTEXT 1, \"caf\" + CHR$(233)\n"
                  "TEXT 2, \"a\" + CHR$(13) + CHR$(10) + \"b\" + CHR$(13) + CHR$(10) + \"c\"\n"
                  "FILE_LOAD 3, \"un.txt\"\nTEXT 3, \"deux\"\n")
                .Boite(),
            "");
  // CHR$(233) is a Windows-1252 byte and has to reach the widget as U+00E9.
  EXPECT_EQ(Objet<QLineEdit>(kEDIT, 1)->text(), QStringLiteral("caf\u00e9"));
  EXPECT_EQ(Objet<QPlainTextEdit>(kMEMO, 2)->toPlainText(), QStringLiteral("a\nb\nc"));
  // Each CR LF pair must make one line break. Treating the two characters separately would leave
  // empty blocks and give 5 instead of 3.
  EXPECT_EQ(Objet<QPlainTextEdit>(kMEMO, 2)->document()->blockCount(), 3);
  EXPECT_EQ(Objet<QComboBox>(kCOMBO, 3)->currentText(), QStringLiteral("deux"));
  // "deux" is now the current text, but the list still holds only the line read from the file.
  EXPECT_EQ(Objet<QComboBox>(kCOMBO, 3)->count(), 1);
}

TEST(Proprietes_Images, HintsAreTheToolTipsOfTheWidgets) {
  struct Cas {
    std::string programme;
    // A function rather than a pointer, because the widget does not exist until the program of the
    // case has run.
    std::function<QWidget*()> widget;
    QString bulle;
  };
  const auto edit = [] { return static_cast<QWidget*>(Objet<QLineEdit>(kEDIT, 1)); };
  const auto classeur = [] { return static_cast<QWidget*>(Objet<QTabWidget>(kCONTAINER_TAB, 1)); };
  const auto visionneuse = [] { return Widget_Objet(1); };
  const auto forme = [] { return static_cast<QWidget*>(Form1); };
  const std::vector<Cas> cas = {
      {"EDIT 1\nHINT 1, \"aide \" + CHR$(233)", edit, QStringLiteral("aide \u00e9")},
      {"EDIT 1\nHINT 1, \"aide\"\nHINT_HIDE 1", edit, QString()},
      {"EDIT 1\nHINT 1, \"aide\"\nHINT_HIDE 1\nHINT 1, \"encore\"", edit, QStringLiteral("encore")},
      // Hiding leaves a page control's hint shown.
      {"CONTAINER_TAB 1\nHINT 1, \"pages\"\nHINT_HIDE 1", classeur, QStringLiteral("pages")},
      {"HVIEWER 1\nHINT 1, \"doc\"", visionneuse, QStringLiteral("doc")},
      {"HINT 0, \"fenetre\"", forme, QStringLiteral("fenetre")},
      {"HINT 0, \"fenetre\"\nHINT_HIDE 0", forme, QString()},
  };
  // Each program is run before its widget is looked up; a pointer kept from an earlier turn could
  // refer to an object that has been replaced.
  for (const Cas& c : cas) {
    ASSERT_EQ(Lance(c.programme).Boite(), "") << c.programme;
    ASSERT_NE(c.widget(), nullptr) << c.programme;
    EXPECT_EQ(c.widget()->toolTip(), c.bulle) << c.programme;
  }
  // The main form outlives these programs, so its hint is emptied for the tests that follow.
  Form1->setToolTip(QString());
}

TEST(Proprietes_Images, ColourShowsOnTheBackgroundOfControls) {
  // The creation statement and a point of the control's inside, away from
  // its frame, its text and its buttons (a grid's fixed cells keep their colour).
  struct Cas {
    const char* creation;
    // Lies inside the 120 x 60 size that every control is given below. The grid needs its own
    // point to land on an ordinary cell.
    QPoint point = {60, 50};
  };
  const std::vector<Cas> cas = {
      {"EDIT"}, {"MEMO"},  {"COMBO"}, {"ALPHA"},     {"LIST"},  {"CHECK"},     {"OPTION"},
      {"SPIN"}, {"GRID", {100, 40}},  {"CONTAINER"}, {"PANEL"}, {"CONTAINER_OPTION"}, {"MOVIE"},
  };
  const QColor rouge(255, 0, 0);
  for (const Cas& c : cas) {
    // The size is fixed so that the sampled point has the same meaning for all kinds, and 199.6
    // checks that a component is rounded, to 200, rather than cut.
    const std::string programme = std::string(c.creation) + " 1\nWIDTH 1, 120\nHEIGHT 1, 60\nSHOW 1\n"
                                  "COLOR 1, 0, 128, 199.6\n";
    ASSERT_EQ(Lance(programme).Boite(), "") << c.creation;
    QWidget* w = Widget_Objet(1);
    ASSERT_NE(w, nullptr) << c.creation;
    // Read on the widget as it paints (a group box's style darkens its inside a little).
    const QColor vu = w->grab().toImage().pixelColor(c.point);
    // A margin of 3 absorbs the small shading a style may add, while still telling 200 from other
    // colours a control could have.
    EXPECT_NEAR(vu.red(), 0, 3) << c.creation;
    EXPECT_NEAR(vu.green(), 128, 3) << c.creation;
    EXPECT_NEAR(vu.blue(), 200, 3) << c.creation;
  }
  ASSERT_EQ(Lance("EDIT 1\nCOLOR 1, 255, 0, 0\n").Boite(), "");
  // An edit field paints its inside with the palette's Base role, so that is the role that has to
  // change, not Window as for the forms below.
  EXPECT_EQ(Objet<QLineEdit>(kEDIT, 1)->palette().color(QPalette::Base), rouge);
}

TEST(Proprietes_Images, ColourOfTheWindowsPicturesAndScenes) {
  const QColor vert(0, 200, 0);
  // The main form and a FORM: window colour, brush, what was drawn painted over.
  for (const char* programme :
       {"2D_PEN_COLOR 255, 0, 0\n2D_POINT 3, 3\nCOLOR 0, 0, 200, 0\n",
        "FORM 1\n2D_TARGET_IS 1\n2D_PEN_COLOR 255, 0, 0\n2D_POINT 3, 3\nCOLOR 1, 0, 200, 0\n"}) {
    ASSERT_EQ(Lance(programme).Boite(), "") << programme;
    // The widget is found through the current drawing target, so the same checks serve the main
    // form and FORM 1.
    auto* c = qobject_cast<Widget_Canevas*>(Widget_Objet(Form1->Cible_2D));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->palette().color(QPalette::Window), vert) << programme;
    EXPECT_EQ(c->Couleur_Pinceau, vert) << programme;
    // The red point drawn at 3, 3 before COLOR has to be gone; the opposite corner then shows that
    // the whole canvas was painted, not just a part.
    EXPECT_EQ(c->Image_Actuelle().pixelColor(3, 3), vert) << programme;
    EXPECT_EQ(c->Image_Actuelle().pixelColor(c->width() - 1, c->height() - 1), vert) << programme;
  }
  // A PICTURE is painted in the pen, which keeps its colour afterwards.
  ASSERT_EQ(Lance("PICTURE 1\n2D_TARGET_IS 1\n2D_PEN_COLOR 255, 0, 0\nCOLOR 1, 0, 200, 0\n"
                  "2D_POINT 50, 50\n")
                .Boite(),
            "");
  // A new picture is 105 x 105, so 0, 0 and 104, 104 are its opposite corners. The point drawn
  // after COLOR is still red, which shows that the pen was only borrowed for the fill.
  EXPECT_EQ(Pixel_Lu(1, 0, 0), (Rvb{0, 200, 0}));
  EXPECT_EQ(Pixel_Lu(1, 104, 104), (Rvb{0, 200, 0}));
  EXPECT_EQ(Pixel_Lu(1, 50, 50), (Rvb{255, 0, 0}));
  // A scene rebuilds its background.
  ASSERT_EQ(Lance("SCENE2D 1\nCOLOR 1, 1, 2, 3\n").Boite(), "");
  ASSERT_NE(Scene_Sprites(1), nullptr);
  // Red is in the low byte, then green, then blue: 1 + 512 + 196608 = 197121. That is the reverse
  // of the 0xRRGGBB order used by QRgb.
  EXPECT_EQ(Scene_Sprites(1)->Color, 1u + 256u * 2u + 65536u * 3u);
  EXPECT_EQ(Scene_Sprites(1)->BackgroundCache.pixelColor(10, 10), QColor(1, 2, 3));
}

TEST(Proprietes_Images, FiltersChangeThePixelsDrawnOnAPicture) {
  // A pixel drawn at 5, 5 and a black one at 6, 5, the filter, then both read back.
  struct Cas {
    std::string filtre;
    Rvb avant, apres;
  };
  // The expected numbers follow from k = value x 256 / 100 cut towards zero: 50 gives 128, 127
  // gives 325 and -10 gives -25. Brightness adds mean x k / 256 to each component, so 10, 20, 30
  // with mean 20 gain 10 each. Contrast scales the distance from 127: 200 becomes 127 + 73 + 36 =
  // 236. Gamma adds T[c] x k / 256, so 64 becomes 64 - 12 = 52. Results are held within 0 to 255.
  const std::vector<Cas> cas = {
      {"BRIGHTNESS 1, 50", {10, 20, 30}, {20, 30, 40}},
      {"BRIGHTNESS 1, 0", {10, 20, 30}, {10, 20, 30}},
      // The mean is rounded up from two thirds: (1 + 1 + 2 + 2) div 3 = 2.
      {"BRIGHTNESS 1, 50", {1, 1, 2}, {2, 2, 3}},
      // k = -2; -200 / 256 truncates to 0.
      {"BRIGHTNESS 1, -1", {100, 100, 100}, {100, 100, 100}},
      // (355 + 2) div 3 = 119; 119 x 325 / 256 = 151.07.
      {"BRIGHTNESS 1, 127", {250, 100, 5}, {255, 251, 156}},
      {"CONTRAST 1, 50", {200, 100, 127}, {236, 87, 127}},
      // k = -128: 100 + 13.5 and 200 - 36.5, both truncated towards zero.
      {"CONTRAST 1, -50", {100, 200, 127}, {113, 164, 127}},
      {"CONTRAST 1, 127", {250, 5, 130}, {255, 0, 133}},
      {"GAMMA 1, 50", {100, 100, 100}, {180, 180, 180}},
      {"GAMMA 1, 50.4", {100, 100, 100}, {180, 180, 180}},
      // T[64] = 128; 128 x -327 / 256 = -163.5.
      {"GAMMA 1, -128", {64, 64, 64}, {0, 0, 0}},
      {"GAMMA 1, -10", {64, 64, 64}, {52, 52, 52}},
      {"GAMMA 1, 127", {255, 255, 255}, {255, 255, 255}},
  };
  for (const Cas& c : cas) {
    // The filter comes last in the program, so it acts on pixels already drawn rather than on the
    // pen.
    const std::string programme = "PICTURE 1\n2D_TARGET_IS 1\n2D_PEN_COLOR " + std::to_string(c.avant.r) +
                                  ", " + std::to_string(c.avant.g) + ", " + std::to_string(c.avant.b) +
                                  "\n2D_POINT 5, 5\n2D_PEN_COLOR 0, 0, 0\n2D_POINT 6, 5\n" + c.filtre + "\n";
    ASSERT_EQ(Lance(programme).Boite(), "") << c.filtre;
    EXPECT_EQ(Pixel_Lu(1, 5, 5), c.apres) << c.filtre << " on " << c.avant;
    // Black is checked for each filter because the contrast arithmetic alone would not keep it: at
    // -50, a component of 0 would move towards 127 and become 63.
    EXPECT_EQ(Pixel_Lu(1, 6, 5), (Rvb{0, 0, 0})) << c.filtre << ": black stays black";
  }
}

TEST(Proprietes_Images, TheFileDialogsTakeTheirFiltersAndFolder) {
  const std::string dossier = Dossier_Temporaire();
  std::filesystem::create_directory(dossier + "/Docs");
  struct Cas {
    std::string filtre;
    QStringList attendus;
  };
  // The text is read as pairs of a description and its patterns, separated by bars. Semicolons
  // between patterns become the spaces that Qt expects, and a last description without patterns,
  // such as "Alone", is dropped. A description that already shows its patterns keeps them and gets
  // them once more for Qt.
  const std::vector<Cas> cas = {
      {"Texts|*.txt;*.doc|All|*.*", {"Texts (*.txt *.doc)", "All (*.*)"}},
      {"Pictures (*.bmp)|*.bmp", {"Pictures (*.bmp) (*.bmp)"}},
      {"Texts|*.txt|Alone", {"Texts (*.txt)"}},
  };
  for (const Cas& c : cas) {
    // The folder is passed the way a program names it, with a drive letter and backslashes, so the
    // path conversion is covered too.
    ASSERT_EQ(Lance("OPEN_DIALOG 1\nFILTER 1, \"" + c.filtre + "\"\nSAVE_DIALOG 2\nDIR_DIALOG 2, \"" +
                    Chemin_Programme(dossier) + "\\DOCS\"\n")
                  .Boite(),
              "")
        << c.filtre;
    auto* d = Objet<QFileDialog>(kOPEN_DIALOG, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nameFilters(), c.attendus) << c.filtre;
    // With this option Qt hides the added pattern list, so "Pictures (*.bmp)" is not shown with
    // its patterns twice.
    EXPECT_TRUE(d->testOption(QFileDialog::HideNameFilterDetails));
    // A folder named in another case is found.
    EXPECT_EQ(Objet<QFileDialog>(kSAVE_DIALOG, 2)->directory().absolutePath(),
              QString::fromStdString(dossier + "/Docs"));
  }
}

TEST(Proprietes_Images, ListFilesRoundTripFromDiskAndFromTheExecutable) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  // Lines end at CR LF, LF or CR; Windows-1252 text is kept byte for byte.
  const std::string lu = "un\r\ndeux\n\ntrois \xE9\rquatre";
  // The five lines are "un", "deux", an empty one, "trois" with its accent, and "quatre". Saving
  // ends each of them with CR LF, including the last, which had no line end in the source.
  const std::string ecrit = "un\r\ndeux\r\n\r\ntrois \xE9\r\nquatre\r\n";
  Ecrit_Fichier_Test(dossier + "/items.txt", lu);
  Executable_Avec_Ressources exe(dossier, {{"NOTES.TXT", lu}});
  // The resource wins over a disk file of the same name.
  Ecrit_Fichier_Test(dossier + "/notes.txt", "disque\r\n");
  // Its two lines are loaded first in each program; if they were kept, the saved copy and the
  // count of 5 would both be wrong.
  Ecrit_Fichier_Test(dossier + "/avant.txt", "avant\r\nencore\r\n");
  for (const char* creation : {"MEMO", "COMBO", "LIST", "DLIST"}) {
    // The second name differs in case from the resource NOTES.TXT and from the file on disk, so
    // the lookup in the executable must ignore case. Reading the disk file instead would save
    // "disque".
    for (const char* source : {"items.txt", "Notes.Txt"}) {
      // What was there before is replaced.
      const std::string programme = std::string(creation) + " 1\nFILE_LOAD 1, \"avant.txt\"\nFILE_LOAD 1, \"" +
                                    source + "\"\nFILE_SAVE 1, \"copie.txt\"\n";
      ASSERT_EQ(Lance(programme).Boite(), "") << programme;
      EXPECT_EQ(Lit_Fichier_Test(dossier + "/copie.txt"), ecrit) << programme;
      EXPECT_EQ(Entier("COUNT(1)"), 5) << programme;
    }
  }
}

TEST(Proprietes_Images, APictureTakesTheSizeOfTheFileItLoads) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  Ecrit_Fichier_Test(dossier + "/disque.bmp", Bmp_Uni(40, 30));
  Ecrit_Fichier_Test(dossier + "/large.bmp", Bmp_Uni(200, 10, 0x646464));
  Ecrit_Fichier_Test(dossier + "/photo.jpg", Octets_Image(24, 16, "JPEG", [](int, int) { return 0xFFFFFFu; }));
  // The executable offers one picture of each resource type, with sizes that no disk file shares,
  // so the size alone tells which source was read.
  Executable_Avec_Ressources exe(dossier, {{"RES.BMP", Bmp_Uni(50, 20), "BITMAP"},
                                           {"RES.JPG", Octets_Image(12, 8, "JPEG", [](int, int) { return 0u; }), "JPEG"}});
  struct Cas {
    std::string programme;
    QSize taille;
  };
  // Loading gives the bitmap the file's size, and a later WIDTH or HEIGHT changes only its own
  // side: 40 x 30 with a height of 50 becomes 40 x 50. A side of 0 is the exception, since the
  // whole bitmap then becomes 0 x 0.
  const std::vector<Cas> cas = {
      {"FILE_LOAD 1, \"disque.bmp\"", {40, 30}},
      {"FILE_LOAD 1, \"res.bmp\"", {50, 20}},
      {"FILE_LOAD 1, \"photo.JPG\"", {24, 16}},
      {"FILE_LOAD 1, \"Res.jpg\"", {12, 8}},
      {"WIDTH 1, 60", {60, 105}},
      {"FILE_LOAD 1, \"disque.bmp\"\nHEIGHT 1, 50", {40, 50}},
      {"WIDTH 1, 0", {0, 0}},
      // A bitmap of no size takes drawing, printing and filters without effect.
      {"HEIGHT 1, 0\n2D_TARGET_IS 1\n2D_PEN_WIDTH 3\n2D_LINE 0, 0, 10, 10\n2D_CIRCLE 5, 5, 3\nIMAGE 2\n"
       "2D_IMAGE_COPY 2, 0, 0, 4, 4\n2D_IMAGE_PASTE 2, 0, 0\nPRINT_TARGET_IS 1\nPRINT \"x\"\nCLS\n"
       "COLOR 1, 1, 2, 3\nGAMMA 1, 50",
       {0, 0}},
  };
  for (const Cas& c : cas) {
    ASSERT_EQ(Lance("PICTURE 1\n" + c.programme + "\n").Boite(), "") << c.programme;
    auto* p = Objet<TImage_Objet>(kPICTURE, 1);
    EXPECT_EQ(p->Image_Actuelle().size(), c.taille) << c.programme;
  }
  // Drawing is clipped to the bitmap, and the filters leave what lies beyond
  // the control alone; the control keeps its size.
  ASSERT_EQ(Lance("PICTURE 1\nFILE_LOAD 1, \"large.bmp\"\nBRIGHTNESS 1, 50\n").Boite(), "");
  // The bitmap is 200 pixels wide but the control only 105, so column 104 is the last one
  // filtered: 100 + 100 x 128 / 256 = 150. Columns 105 and 150 keep their 100, and column 200 is
  // outside the bitmap, hence -1.
  EXPECT_EQ(Pixel_Lu(1, 104, 5), (Rvb{150, 150, 150}));
  EXPECT_EQ(Pixel_Lu(1, 105, 5), (Rvb{100, 100, 100}));
  EXPECT_EQ(Pixel_Lu(1, 150, 5), (Rvb{100, 100, 100}));
  EXPECT_EQ(Pixel_Lu(1, 200, 5), (Rvb{-1, -1, -1}));
  // WIDTH reads the control, not the bitmap, so it still gives 105.
  EXPECT_EQ(Entier("WIDTH(1)"), 105);
  ASSERT_EQ(Lance("PICTURE 1\nFILE_LOAD 1, \"disque.bmp\"\n2D_TARGET_IS 1\n2D_LINE 0, 10, 100, 10\n").Boite(), "");
  // The line is asked to run to x = 100, but the loaded bitmap ends at column 39. Beyond it
  // nothing is drawn and the read gives -1.
  EXPECT_EQ(Pixel_Lu(1, 39, 10), (Rvb{0, 0, 0}));
  EXPECT_EQ(Pixel_Lu(1, 40, 10), (Rvb{-1, -1, -1}));
}

TEST(Proprietes_Images, APictureIsSavedInTheFormatOfItsGraphic) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  Ecrit_Fichier_Test(dossier + "/photo.jpg", Octets_Image(24, 16, "JPEG", [](int, int) { return 0xFFFFFFu; }));
  // A created picture is a bitmap; after a .JPG it is a JPEG, drawn on all
  // the same; the suffix of the saved name does not matter.
  ASSERT_EQ(Lance("PICTURE 1\nFILE_SAVE 1, \"neuve.jpg\"\nPICTURE 2\nFILE_LOAD 2, \"photo.jpg\"\n"
                  "2D_TARGET_IS 2\n2D_FILL_COLOR 0, 0, 0\n2D_RECTANGLE 0, 0, 12, 16\nFILE_SAVE 2, \"copie.bmp\"\n")
                .Boite(),
            "");
  const std::string neuve = Lit_Fichier_Test(dossier + "/neuve.jpg"), copie = Lit_Fichier_Test(dossier + "/copie.bmp");
  // "BM" opens a BMP file, so the name ending in .jpg had no influence on the format written.
  EXPECT_EQ(neuve.substr(0, 2), "BM");
  EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(neuve), "BMP").size(), QSize(105, 105));
  ASSERT_GE(copie.size(), 2u);
  // FF D8 are the first bytes of a JPEG, here under a name ending in .bmp.
  EXPECT_EQ(copie.substr(0, 2), "\xFF\xD8");
  const QImage jpeg = QImage::fromData(QByteArray::fromStdString(copie), "JPEG");
  ASSERT_EQ(jpeg.size(), QSize(24, 16));
  // JPEG is lossy, so the black left half and the white right half are tested against limits, at
  // columns 4 and 20, well away from the edge at 12 where the two may blur.
  EXPECT_LT(qGray(jpeg.pixel(4, 8)), 40);
  EXPECT_GT(qGray(jpeg.pixel(20, 8)), 215);
}

TEST(Proprietes_Images, AFailedSaveKeepsTheFileThatWasThere) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  Ecrit_Fichier_Test(dossier + "/garde.bmp", "ancien");
  // Both programs have nothing to write: a bitmap reduced to no size, and an IMAGE that was never
  // filled. The old content must survive, so the target may not be emptied before the save is
  // known to succeed.
  for (const char* programme : {"PICTURE 1\nWIDTH 1, 0\nFILE_SAVE 1, \"garde.bmp\"",
                                "IMAGE 1\nFILE_SAVE 1, \"garde.bmp\""}) {
    EXPECT_EQ(Lance(programme).Boite(), E(105, programme[0] == 'P' ? 3 : 2)) << programme;
    EXPECT_EQ(Lit_Fichier_Test(dossier + "/garde.bmp"), "ancien") << programme;
  }
}

TEST(Proprietes_Images, ButtonGlyphsScenesImagesAndViewersLoadTheirFiles) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  // Red lower-left corner: that colour becomes transparent.
  Ecrit_Fichier_Test(dossier + "/glyphe.bmp",
        Octets_Image(16, 16, "BMP", [](int x, int y) { return x < 2 && y > 13 ? 0xFF0000u : 0x0000FFu; }));
  // Twice as wide as it is high, this stands for two glyphs side by side, of which the button has
  // to show a single 16 x 16 one.
  Ecrit_Fichier_Test(dossier + "/etats.bmp", Bmp_Uni(32, 16));
  Ecrit_Fichier_Test(dossier + "/fond.bmp", Bmp_Uni(30, 20, 0x00FF00));
  Ecrit_Fichier_Test(dossier + "/page.htm", "<html><body><p>Bonjour \xE9t\xE9</p></body></html>");
  // Sprites are numbered apart from objects, so SPRITE 1 does not clash with button 1. It is
  // created before the scene is saved, to check that it stays out of the file.
  ASSERT_EQ(Lance("BUTTON_PICTURE 1\nFILE_LOAD 1, \"glyphe.bmp\"\nBUTTON_PICTURE 2\nFILE_LOAD 2, \"etats.bmp\"\n"
                  "SCENE2D 3\nFILE_LOAD 3, \"fond.bmp\"\nSPRITE 1\nSPRITE_FILE_LOAD 1, \"glyphe.bmp\"\n"
                  "FILE_SAVE 3, \"scene.bmp\"\nIMAGE 4\nFILE_LOAD 4, \"fond.bmp\"\nFILE_SAVE 4, \"image.bmp\"\n"
                  "HVIEWER 5\nFILE_LOAD 5, \"page.htm\"\n")
                .Boite(),
            "");
  auto* b = Objet<QPushButton>(kBUTTON_PICTURE, 1);
  ASSERT_FALSE(b->icon().isNull());
  const QImage glyphe = b->icon().pixmap(16, 16).toImage();
  // The sampled pixel lies in the 2 x 2 red corner, which must be fully transparent, while the
  // blue centre checked next stays opaque.
  EXPECT_EQ(qAlpha(glyphe.pixel(0, 15)), 0);
  EXPECT_EQ(glyphe.pixel(8, 8), 0xFF0000FFu);
  EXPECT_EQ(Objet<QPushButton>(kBUTTON_PICTURE, 2)->iconSize(), QSize(16, 16));
  // Like a picture, the scene takes the size of the file it loads.
  EXPECT_EQ(Scene_Sprites(3)->Image.size(), QSize(30, 20));
  // The scene's file holds its background only, without the sprite.
  const QImage scene(QString::fromStdString(dossier + "/scene.bmp"), "BMP");
  ASSERT_EQ(scene.size(), QSize(30, 20));
  EXPECT_EQ(scene.pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(Image_Memoire(4)->Image.size(), QSize(30, 20));
  EXPECT_EQ(QImage(QString::fromStdString(dossier + "/image.bmp"), "BMP").size(), QSize(30, 20));
  // The page is written with Windows-1252 bytes and declares no character set, so the accents only
  // come out right if the loader decodes them from that code page.
  EXPECT_TRUE(qobject_cast<QTextBrowser*>(Widget_Objet(5))->toPlainText().contains(QStringLiteral("Bonjour \u00e9t\u00e9")));
}
