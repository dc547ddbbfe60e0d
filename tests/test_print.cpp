// The PRINT engine (Imprime, ClearPrint, the canvas) and the print statements.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/print_engine.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"
#include "tests/harness.h"

namespace {

// ---------------------------------------------------------------- helpers

Couche_Silencieuse& Couche() { return Couche_Silencieuse_Commune(); }

// The error number at the start of a box text "(n) ...", 0 for none.
int Numero_Boite(const std::vector<std::string>& boites) {
  // Only the first box is read. For "(29) ..." the conversion starts after the parenthesis and
  // stops at the closing one, giving 29. A text of another form gives -1, so it can pass neither
  // for an error number nor for "no box".
  if (boites.empty()) return 0;
  const std::string& t = boites.front();
  if (t.size() < 3 || t[0] != '(') return -1;
  return std::atoi(t.c_str() + 1);
}

// Statements run one at a time after a run reset, with objects registered by
// the test itself.
class Session {
 public:
  // The run of an empty program resets the interpreter's state. The silent platform and the
  // observer are installed after it, so they are the ones in force for the statements that follow.
  Session() {
    Lance("");
    Installe_Plateforme(&Couche());
    // The observer is a single global slot and captures this, so only one Session may be alive at
    // a time and the destructor has to clear it.
    Observateur_Impression = [this](const std::string& texte, int drapeau) {
      sortie += texte;
      if (drapeau == 0) sortie += "\n";
    };
  }
  ~Session() {
    // The records are emptied in the destructor's body, which runs before the members are
    // destroyed. The registry therefore never holds a pointer to a widget that widgets_ has
    // already deleted.
    for (int32_t n : numeros_) Registre_Objets[static_cast<size_t>(n)] = Tableau_Objets{};
    Form1->Cible_Affichage = Form1->Type_Cible_Affichage = 0;
    Form1->Source_Saisie = Form1->Type_Source_Saisie = 0;
    Observateur_Impression = nullptr;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Registers a widget of the test's as object n of the given kind.
  template <class W>
  W* Objet(int32_t n, int32_t type) {
    // The widget is owned by widgets_ from the next statement on, and the registry only gets a
    // plain pointer to it. The number is noted so that the destructor can free the record. Use
    // each number once per Session, since a second call would overwrite the record.
    auto* w = new W;
    widgets_.emplace_back(w);
    Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
    r.Numero = n;
    r.Type_Objet = type;
    r.Parent_Objet = 0;
    r.Instance = w;
    numeros_.push_back(n);
    return w;
  }

  // Runs one statement; gives the number of the error it raised, 0 for none.
  int Execute(const std::string& instruction) {
    // Boxes, the stop flag and the evaluation error are cleared first, so that a statement that
    // failed does not affect the next one. Print position and target are left alone, which lets a
    // test build on earlier statements.
    Couche().boites.clear();
    Programme_Arrete = 0;
    Erreur_Evaluation = 0;
    Form1->Instruction_Courante = instruction;
    Sous_Gestionnaire_Exceptions([] { Execute_Instruction(); });
    return Numero_Boite(Couche().boites);
  }

  // Collects the printed texts whatever their target, with a newline for each call whose flag is
  // 0. It shows what PRINT sent, not how a widget laid it out.
  std::string sortie;

 private:
  std::vector<std::unique_ptr<QWidget>> widgets_;
  std::vector<int32_t> numeros_;
};

QColor Couleur_Forme() { return Form1->palette().color(QPalette::Window); }

// Only pure black counts: a blended grey pixel at the edge of a glyph would not be ink here. Alpha
// is ignored.
bool Est_Noir(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0; }

// Number of black pixels of the image inside the rectangle.
int Pixels_Noirs(const QImage& image, const QRect& zone) {
  int n = 0;
  // Clipping lets a caller name a zone larger than the image. QRect's bottom and right are
  // inclusive, hence the <= in the loops, and an empty intersection gives 0.
  QRect z = zone.intersected(image.rect());
  for (int y = z.top(); y <= z.bottom(); ++y)
    for (int x = z.left(); x <= z.right(); ++x)
      if (Est_Noir(image.pixel(x, y))) ++n;
  return n;
}

// Width and height of a text in the main form's canvas font.
int Largeur(const std::string& texte) { return Form1->Largeur_Texte(Depuis_1252(texte)); }
// The height comes from the font and not from the text, so an empty string is enough.
int Hauteur() { return Form1->Hauteur_Texte(QString()); }

// ---------------------------------------------------------------- engine on the main form

TEST(PrintEngine, TextAtOriginThenAfterItThenOnTheNextLine) {
  // Flag 1 moves the position right by the width of the text. Flag 0 ends the line: X returns to 0
  // and Y grows by a fixed 14, whatever the height of the font.
  Session s;
  TForm1& f = *Form1;
  const QRect tout(0, 0, 600, 480);
  ASSERT_EQ(Pixels_Noirs(f.Image(), tout), 0) << "the run reset clears the form";

  f.Imprime("AB", 1);
  const int l_ab = Largeur("AB");
  EXPECT_EQ(f.Impression_X, l_ab);
  EXPECT_EQ(f.Impression_Y, 0);
  f.Imprime("C", 0);
  EXPECT_EQ(f.Impression_X, 0);
  EXPECT_EQ(f.Impression_Y, 14);
  f.Imprime("D", 0);
  EXPECT_EQ(f.Impression_Y, 28);

  const int h = Hauteur();
  const QImage& im = f.Image();
  EXPECT_GT(Pixels_Noirs(im, QRect(0, 0, l_ab, h)), 0);
  EXPECT_GT(Pixels_Noirs(im, QRect(l_ab, 0, Largeur("C"), h)), 0) << "C follows AB";
  EXPECT_GT(Pixels_Noirs(im, QRect(0, 14, Largeur("D"), h)), 0) << "the next line is 14 lower";
  // The cells of the two lines must not overlap, or the sum below would count shared pixels twice.
  ASSERT_LE(h, 14);
  EXPECT_EQ(Pixels_Noirs(im, tout), Pixels_Noirs(im, QRect(0, 0, l_ab + Largeur("C"), h)) +
                                        Pixels_Noirs(im, QRect(0, 14, Largeur("D"), h)))
      << "nothing is drawn outside the texts' cells";
  EXPECT_EQ(s.sortie, "ABC\nD\n");
}

TEST(PrintEngine, EmptyLineEndDrawsNothingAndMovesDown) {
  Session s;
  TForm1& f = *Form1;
  f.Impression_X = 33;
  // A copy of the pixels is taken before the call, so the comparison is with the earlier state and
  // not with the live canvas.
  QImage avant = f.Image().copy();
  f.Imprime("", 0);
  EXPECT_EQ(f.Image(), avant);
  EXPECT_EQ(f.Impression_X, 0);
  EXPECT_EQ(f.Impression_Y, 14);
}

// Halves go to the even neighbour: 2.5 is drawn at 2, 3.5 at 4 and 42.5 at 42, while 100.4 and
// 60.6 go to 100 and 61. The position itself is never rounded, so fractions do not get lost over
// several prints on a line.
TEST(PrintEngine, PositionRoundsHalvesToEvenOnlyWhenDrawing) {
  Session s;
  TForm1& f = *Form1;
  // A red brush makes the text's cell visible.
  f.Couleur_Pinceau = QColor(255, 0, 0);
  const QColor fond = Couleur_Forme();
  const int w = Largeur("M"), h = Hauteur();
  struct Cas {
    double x, y;
    int px, py;
  };
  const Cas cas[] = {{2.5, 3.5, 2, 4}, {3.5, 42.5, 4, 42}, {100.4, 60.6, 100, 61}};
  for (const Cas& c : cas) {
    f.Impression_X = c.x;
    f.Impression_Y = c.y;
    f.Imprime("M", 1);
    EXPECT_DOUBLE_EQ(f.Impression_X, c.x + w) << "the fraction stays in the field";
    EXPECT_DOUBLE_EQ(f.Impression_Y, c.y);
    const QImage& im = f.Image();
    // Two opposite corners inside the cell must be painted and the pixels just outside must not
    // be. Together they pin the cell to the exact pixel, so an error of one in rounding or size
    // fails.
    EXPECT_NE(im.pixelColor(c.px, c.py), fond) << c.x << "," << c.y;
    EXPECT_NE(im.pixelColor(c.px + w - 1, c.py + h - 1), fond);
    EXPECT_EQ(im.pixelColor(c.px - 1, c.py), fond);
    EXPECT_EQ(im.pixelColor(c.px, c.py - 1), fond);
    EXPECT_EQ(im.pixelColor(c.px + w, c.py), fond);
    EXPECT_EQ(im.pixelColor(c.px, c.py + h), fond);
    // The cell is the brush colour where the glyph leaves it, the glyph black.
    EXPECT_EQ(im.pixelColor(c.px, c.py), QColor(255, 0, 0));
    EXPECT_GT(Pixels_Noirs(im, QRect(c.px, c.py, w, h)), 0);
  }
}

TEST(PrintEngine, ClearBrushLeavesTheBackground) {
  Session s;
  TForm1& f = *Form1;
  f.Couleur_Pinceau = QColor(255, 0, 0);
  // The brush stays red but is switched off. Each pixel of the cell must then be pure black or the
  // form's colour, which rules out red and also blended edges on the glyph.
  f.Pinceau_Plein = false;
  f.Imprime("M", 0);
  const QImage& im = f.Image();
  for (int y = 0; y < Hauteur(); ++y)
    for (int x = 0; x < Largeur("M"); ++x)
      EXPECT_TRUE(Est_Noir(im.pixel(x, y)) || im.pixelColor(x, y) == Couleur_Forme()) << x << "," << y;
  EXPECT_GT(Pixels_Noirs(im, QRect(0, 0, Largeur("M"), Hauteur())), 0);
}

TEST(PrintEngine, TextStaysWhenTheFormIsResizedAndRepainted) {
  Session s;
  TForm1& f = *Form1;
  f.Imprime("Persistent", 0);
  const QRect cellule(0, 0, Largeur("Persistent"), Hauteur());
  const int noirs = Pixels_Noirs(f.Image(), cellule);
  ASSERT_GT(noirs, 0);
  // The form shrinks below the size of the text and grows again, with events processed in between
  // so that each resize takes effect. A canvas cropped to the small size would lose ink that the
  // count below would miss.
  f.resize(40, 20);
  QCoreApplication::processEvents();
  f.resize(600, 480);
  f.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(Pixels_Noirs(f.Image(), cellule), noirs);
  // What the window shows is painted from the image.
  QImage vue = f.grab().toImage();
  EXPECT_EQ(Pixels_Noirs(vue, cellule), noirs);
  // The point lies far outside the 40 by 20 form, so it belongs to the area gained when the form
  // grew.
  EXPECT_EQ(vue.pixelColor(300, 300), Couleur_Forme()) << "new area in the form's colour";
}

TEST(PrintEngine, RunResetRestoresTheCanvas) {
  {
    // The inner scope ends the first Session before the second begins. Its destructor does not
    // touch brush, pen or canvas, so the values checked below can only come from the run reset in
    // the second constructor.
    Session s;
    Form1->Imprime("Old text", 0);
    Form1->Pinceau_Plein = false;
    Form1->Couleur_Pinceau = Qt::green;
    Form1->Couleur_Crayon = Qt::red;
    Form1->Largeur_Crayon = 5;
    Form1->Style_Crayon = Qt::DotLine;
  }
  Session s;
  TForm1& f = *Form1;
  EXPECT_EQ(Pixels_Noirs(f.Image(), QRect(0, 0, 600, 480)), 0);
  EXPECT_TRUE(f.Pinceau_Plein);
  EXPECT_EQ(f.Couleur_Pinceau, Couleur_Forme());
  EXPECT_EQ(f.Couleur_Pinceau, QPalette().color(QPalette::Button)) << "clBtnFace";
  EXPECT_EQ(f.Couleur_Crayon, QColor(Qt::black));
  EXPECT_EQ(f.Largeur_Crayon, 1);
  EXPECT_EQ(f.Style_Crayon, Qt::SolidLine);
  // The last pixel of a 600 by 480 canvas, to show that the fill reaches the far corner.
  EXPECT_EQ(f.Image().pixelColor(599, 479), Couleur_Forme());
}

// ---------------------------------------------------------------- engine on object targets

TEST(PrintEngine, CanvasTargetsDrawOnTheirImageAndAdvanceInTheMainFormFont) {
  Session s;
  TForm1& f = *Form1;
  struct Cas {
    int32_t numero, type;
  };
  for (Cas c : {Cas{7, kFORM}, Cas{9, kPICTURE}}) {
    auto* w = s.Objet<Widget_Canevas>(c.numero, c.type);
    w->resize(300, 100);
    // The larger font makes the two widths differ. Glyphs are drawn on the target in its own font,
    // but the position advances by the width in the main form's font.
    w->Police.setPointSize(24);  // another font than the main form's
    f.Cible_Affichage = c.numero;
    f.Type_Cible_Affichage = c.type;
    f.Impression_X = 0;
    f.Impression_Y = 0;
    f.Imprime("WW", 1);
    EXPECT_EQ(f.Impression_X, Largeur("WW")) << "kind " << c.type;
    // Guards the check above: if both fonts gave the same width, that check could not tell which
    // one was used.
    EXPECT_LT(Largeur("WW"), w->Largeur_Texte(QStringLiteral("WW")));
    EXPECT_EQ(f.Impression_Y, 0);
    EXPECT_GT(Pixels_Noirs(w->Image(), QRect(0, 0, w->Largeur_Texte("WW"), w->Hauteur_Texte(""))), 0);
    f.Imprime("x", 0);
    EXPECT_EQ(f.Impression_X, 0);
    EXPECT_EQ(f.Impression_Y, 14);
  }
  EXPECT_EQ(Pixels_Noirs(f.Image(), QRect(0, 0, 600, 480)), 0) << "nothing on the main form";
}

TEST(PrintEngine, ControlTargetsKeepThePosition) {
  Session s;
  TForm1& f = *Form1;
  auto* edit = s.Objet<QLineEdit>(3, kEDIT);
  auto* memo = s.Objet<QPlainTextEdit>(4, kMEMO);
  auto* combo = s.Objet<QComboBox>(5, kCOMBO);
  auto* liste = s.Objet<QListWidget>(8, kLIST);
  edit->setText("before");
  // Start values other than 0 make both a move and a reset of the position visible at the end.
  f.Impression_X = 5;
  f.Impression_Y = 7;
  // Number and kind describe the target together and are set directly here, without the checks and
  // the position reset of PRINT_TARGET_IS.
  auto imprime = [&f](int32_t n, int32_t type, const std::string& texte, int drapeau) {
    f.Cible_Affichage = n;
    f.Type_Cible_Affichage = type;
    f.Imprime(texte, drapeau);
  };
  imprime(3, kEDIT, "one", 1);
  EXPECT_EQ(edit->text(), "one");
  // Program text is in code page 1252, where E9 is an e with an acute accent. The widget must show
  // that character, which is C3 A9 in UTF-8.
  imprime(3, kEDIT, "two \xE9", 0);
  EXPECT_EQ(edit->text(), QString::fromUtf8("two \xC3\xA9")) << "each call replaces the text";
  imprime(4, kMEMO, "first", 1);
  imprime(4, kMEMO, "second", 0);
  // An empty text still adds a line to a memo, which is why the expected text ends with a newline.
  imprime(4, kMEMO, "", 0);
  EXPECT_EQ(memo->toPlainText(), "first\nsecond\n") << "one line per call, flag or not";
  imprime(5, kCOMBO, "a", 1);
  imprime(5, kCOMBO, "b", 0);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), "b");
  imprime(8, kLIST, "a", 0);
  imprime(8, kLIST, "b", 1);
  ASSERT_EQ(liste->count(), 2);
  EXPECT_EQ(liste->item(0)->text(), "a");
  EXPECT_EQ(f.Impression_X, 5);
  EXPECT_EQ(f.Impression_Y, 7);
  EXPECT_EQ(Pixels_Noirs(f.Image(), QRect(0, 0, 600, 480)), 0);
}

// On a scene each call adds one entry to the HUD list and moves down by 14, even with flag 1,
// while X never changes: Y goes from 3 to 17 to 31. Each entry keeps the position from before the
// move, so the second text has Y 17.
TEST(PrintEngine, SceneTargetAddsHudTextsAndOnlyMovesDown) {
  Session s;
  TForm1& f = *Form1;
  f.Cible_3D = 2;
  f.Cible_Affichage = 2;
  f.Type_Cible_Affichage = kSCENE3D;
  f.Impression_X = 10.5;
  f.Impression_Y = 3;
  f.Imprime("top", 1);
  f.Imprime("next", 0);
  EXPECT_EQ(f.Impression_X, 10.5);
  EXPECT_EQ(f.Impression_Y, 31);
  ASSERT_EQ(Liste_Textes_HUD.size(), 2u);
  EXPECT_EQ(Liste_Textes_HUD[0].Texte, "top");
  EXPECT_EQ(Liste_Textes_HUD[0].X, 10.5f);
  EXPECT_EQ(Liste_Textes_HUD[0].Y, 3.0f);
  EXPECT_EQ(Liste_Textes_HUD[1].Y, 17.0f);
  EXPECT_EQ(Liste_Textes_HUD[1].Scene, 2);
  EXPECT_EQ(Liste_Textes_HUD[1].Taille, 7);
  EXPECT_EQ(Liste_Textes_HUD[1].Couleur, 0u);
  // Clearing empties the HUD list as well as setting the position back to 0, 0.
  f.ClearPrint();
  EXPECT_TRUE(Liste_Textes_HUD.empty());
  EXPECT_EQ(f.Impression_X, 0);
  EXPECT_EQ(f.Impression_Y, 0);
  // The Session destructor resets the print target but not Cible_3D, so the test puts it back
  // itself.
  f.Cible_3D = 0;
}

TEST(PrintEngine, TargetThatWentDrawsNothing) {
  Session s;
  TForm1& f = *Form1;
  // A FORM target whose record is free: only the position moves.
  f.Cible_Affichage = 12;
  f.Type_Cible_Affichage = kFORM;
  f.Imprime("gone", 0);
  EXPECT_EQ(f.Impression_Y, 14);
  f.Cible_Affichage = 12;
  f.Type_Cible_Affichage = kEDIT;
  f.Imprime("gone", 0);
  EXPECT_EQ(f.Impression_Y, 14);
  EXPECT_EQ(Pixels_Noirs(f.Image(), QRect(0, 0, 600, 480)), 0);
}

// ---------------------------------------------------------------- PRINT statements

struct Programme_Sortie {
  const char* programme;
  const char* sortie;
};

// A semicolon and a comma both join items with nothing in between, and one semicolon at the end
// keeps the line open for the next PRINT. Separators inside quotes are text and do not split the
// item, as "a;b" shows. Numbers are shown with up to 15 digits in 1/3, and with no decimals for
// whole values.
TEST(PrintStatement, ItemsJoinAndEndTheLine) {
  const Programme_Sortie cas[] = {
      {"DIM A%, B%\nA% = 1\nB% = 2\nPRINT A%;B%", "12\n"},
      {"DIM A%, B%\nA% = 1\nB% = 2\nPRINT A%,B%", "12\n"},
      {"DIM A%, B%\nA% = 1\nB% = 2\nPRINT A%;B%;\nPRINT 3", "123\n"},
      {"PRINT \"Hello\"", "Hello\n"},
      {"PRINT \"a;b\",\"c,d\";", "a;bc,d"},
      {"PRINT (1+2)*3;\"x\"", "9x\n"},
      {"PRINT 1/3", "0.333333333333333\n"},
      {"DIM N%\nN% = 5\nPRINT N%", "5\n"},
      {"DIM S$\nS$ = \"abc\"\nPRINT S$;S$", "abcabc\n"},
      {"PRINT\nPRINT", "\n\n"},
      {"PRINT 1;   2", "12\n"},
  };
  for (const auto& c : cas) {
    Execution r = Lance(c.programme);
    EXPECT_EQ(r.Boite(), "") << c.programme;
    EXPECT_EQ(r.sortie, c.sortie) << c.programme;
  }
}

// Nothing is printed unless every item is valid: PRINT 2;(3 leaves no "2" behind. An empty or
// broken number item gives 29, and in these cases an item that starts with a quoted text gives 52.
TEST(PrintStatement, ItemErrorsPrintNothing) {
  struct Cas {
    const char* programme;
    int erreur;
  };
  const Cas cas[] = {
      {"PRINT ;1", 29},         {"PRINT 1;;2", 29},   {"PRINT 1,", 29},
      {"PRINT 1+", 29},         {"PRINT 1;\"x\"+1", 52}, {"PRINT 2;(3", 29},
      {"PRINT \"ok\";\"a\"+", 52},
  };
  for (const auto& c : cas) {
    Execution r = Lance(c.programme);
    // The box text is wrapped in a list for the helper. A program that raised nothing would give
    // an empty text and so -1, which matches no expected number.
    EXPECT_EQ(Numero_Boite({r.Boite()}), c.erreur) << c.programme << ": " << r.Boite();
    EXPECT_EQ(r.sortie, "") << c.programme;
  }
}

TEST(PrintStatement, SemicolonAtTheEndContinuesOnTheCanvas) {
  Execution r = Lance("PRINT \"AB\";\nPRINT \"C\"\nPRINT \"D\"");
  EXPECT_EQ(r.sortie, "ABC\nD\n");
  TForm1& f = *Form1;
  EXPECT_EQ(f.Impression_X, 0);
  EXPECT_EQ(f.Impression_Y, 28);
  const int h = Hauteur();
  // C must have ink just right of the width of AB, which shows that the open line went on across
  // two statements and not only in the observed text.
  EXPECT_GT(Pixels_Noirs(f.Image(), QRect(Largeur("AB"), 0, Largeur("C"), h)), 0);
  EXPECT_GT(Pixels_Noirs(f.Image(), QRect(0, 14, Largeur("D"), h)), 0);
}

TEST(PrintStatement, LocateSetsThePositionUnrounded) {
  Execution r = Lance("PRINT_LOCATE 2.5, 3.5\nPRINT \"I\";");
  EXPECT_EQ(r.Boite(), "");
  TForm1& f = *Form1;
  // X is the fractional start plus the width of the text. The drawing rounds 2.5 and 3.5 to 2 and
  // 4, but the stored position keeps the halves.
  EXPECT_DOUBLE_EQ(f.Impression_X, 2.5 + Largeur("I"));
  EXPECT_DOUBLE_EQ(f.Impression_Y, 3.5);
  // Drawn at (2, 4): no ink left of column 2 or above row 4.
  EXPECT_EQ(Pixels_Noirs(f.Image(), QRect(0, 0, 2, 40)), 0);
  EXPECT_EQ(Pixels_Noirs(f.Image(), QRect(0, 0, 40, 4)), 0);
  EXPECT_GT(Pixels_Noirs(f.Image(), QRect(2, 4, Largeur("I"), Hauteur())), 0);

  // Each statement sets one coordinate and leaves the other, and the operand may be an expression.
  r = Lance("PRINT_X_LOCATE 7.25\nPRINT_Y_LOCATE 1+2");
  EXPECT_EQ(f.Impression_X, 7.25);
  EXPECT_EQ(f.Impression_Y, 3);

  // A failing coordinate leaves the position as it was.
  const char* erreurs[] = {"PRINT_LOCATE 1+, 2", "PRINT_X_LOCATE 1+", "PRINT_Y_LOCATE 3-"};
  for (const char* e : erreurs) {
    // The first statement gives a known position of 4, 5, so a partial change by the failing
    // statement after it would show.
    r = Lance(std::string("PRINT_LOCATE 4, 5\n") + e);
    EXPECT_EQ(r.Boite().substr(0, 4), "(29)") << e;
    EXPECT_EQ(f.Impression_X, 4) << e;
    EXPECT_EQ(f.Impression_Y, 5) << e;
  }
  // Here the second coordinate is the one that fails, and the check is that Y keeps its 5.
  r = Lance("PRINT_LOCATE 4, 5\nPRINT_LOCATE 1, 2+");
  EXPECT_EQ(r.Boite().substr(0, 4), "(29)");
  EXPECT_EQ(f.Impression_Y, 5);
}

TEST(PrintStatement, ClearAndDisplay) {
  // Before the clear, X is the width of "b" and Y is 14, so both coordinates have something to
  // reset. DISPLAY must then run without an error and leave the position alone.
  Execution r = Lance("PRINT \"a\"\nPRINT \"b\";\nPRINT_CLEAR\nDISPLAY");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Form1->Impression_X, 0);
  EXPECT_EQ(Form1->Impression_Y, 0);
}

TEST(PrintStatement, TargetIsMainFormKeepsThePosition) {
  // The number is rounded with halves to even, so 0.5 selects target 0, the main form. Unlike
  // other targets it keeps the print position, and its kind is stored as 7.
  Execution r = Lance("PRINT \"abc\";\nPRINT_TARGET_IS 0.5");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Form1->Cible_Affichage, 0);
  EXPECT_EQ(Form1->Type_Cible_Affichage, 7);
  EXPECT_EQ(Form1->Impression_X, Largeur("abc"));
}

TEST(PrintStatement, TargetIsChecksTheObjectNumber) {
  Session s;
  s.Objet<QPushButton>(2, kBUTTON);
  s.Objet<QPlainTextEdit>(4, kMEMO);
  struct Cas {
    const char* instruction;
    int erreur;
  };
  // The range from 0 to 35 is checked before rounding: -0.1 and 35.2 give 47 although they would
  // round to valid numbers. After that halves go to even, so 3.5 and 4.5 both reach the memo 4,
  // and 1.5 reaches the button 2, which cannot be printed to (50). A number without an object
  // gives 51.
  const Cas cas[] = {
      {"PRINT_TARGET_IS 1+", 46},  {"PRINT_TARGET_IS -1", 47},   {"PRINT_TARGET_IS -0.1", 47},
      {"PRINT_TARGET_IS 35.2", 47}, {"PRINT_TARGET_IS 36", 47},  {"PRINT_TARGET_IS 5", 51},
      {"PRINT_TARGET_IS 35", 51},   {"PRINT_TARGET_IS 2", 50},   {"PRINT_TARGET_IS 4.5", 0},
      {"PRINT_TARGET_IS 3.5", 0},   {"PRINT_TARGET_IS 1.5", 50}, {"PRINT_TARGET_IS 0", 0},
  };
  for (const auto& c : cas) EXPECT_EQ(s.Execute(c.instruction), c.erreur) << c.instruction;
}

TEST(PrintStatement, TargetsOfEveryKind) {
  Session s;
  TForm1& f = *Form1;
  auto* edit = s.Objet<QLineEdit>(3, kEDIT);
  auto* memo = s.Objet<QPlainTextEdit>(4, kMEMO);
  auto* combo = s.Objet<QComboBox>(5, kCOMBO);
  auto* forme = s.Objet<Widget_Canevas>(7, kFORM);
  auto* liste = s.Objet<QListWidget>(8, kLIST);
  auto* image = s.Objet<Widget_Canevas>(9, kPICTURE);
  forme->resize(200, 100);
  image->resize(200, 100);

  ASSERT_EQ(s.Execute("PRINT \"x\";"), 0);
  ASSERT_GT(f.Impression_X, 0);
  ASSERT_EQ(s.Execute("PRINT_TARGET_IS 4"), 0);
  EXPECT_EQ(f.Cible_Affichage, 4);
  EXPECT_EQ(f.Type_Cible_Affichage, kMEMO);
  EXPECT_EQ(f.Impression_X, 0) << "a non-zero target sets the position to 0, 0";
  s.Execute("PRINT \"one\";");
  s.Execute("PRINT");
  s.Execute("PRINT \"two\"");
  // Each PRINT gives the memo one line, so the semicolon after "one" does not join it to the next,
  // and PRINT alone adds the blank line.
  EXPECT_EQ(memo->toPlainText(), "one\n\ntwo");

  s.Execute("PRINT_TARGET_IS 3");
  s.Execute("PRINT \"one\"");
  s.Execute("PRINT 2;");
  EXPECT_EQ(edit->text(), "2");
  s.Execute("PRINT");
  EXPECT_EQ(edit->text(), "") << "PRINT alone empties an edit";

  s.Execute("PRINT_TARGET_IS 5");
  s.Execute("PRINT \"a\"");
  s.Execute("PRINT_TARGET_IS 8");
  s.Execute("PRINT \"b\";");
  s.Execute("PRINT \"c\"");
  EXPECT_EQ(combo->count(), 1);
  EXPECT_EQ(liste->count(), 2);
  // Printing to memo, edit, combo and list has not moved the position since the first target
  // change set it to 0, 0.
  EXPECT_EQ(f.Impression_X, 0);
  EXPECT_EQ(f.Impression_Y, 0);

  // Choosing each target sets the position to 0, 0 again, so Y is 14 after both prints and does
  // not add up to 28.
  for (auto [n, w] : {std::pair{7, forme}, std::pair{9, image}}) {
    s.Execute("PRINT_TARGET_IS " + std::to_string(n));
    s.Execute("PRINT \"ink\"");
    EXPECT_EQ(f.Impression_Y, 14);
    EXPECT_GT(Pixels_Noirs(w->Image(), QRect(0, 0, 60, 14)), 0) << n;
  }
  s.Execute("PRINT_TARGET_IS 0");
  EXPECT_EQ(f.Impression_Y, 14) << "back to the main form, position kept";
  // The observer follows the flags and not the widgets: "x" and "one" share a line because both
  // ended with a semicolon, although they went to the form and to the memo.
  EXPECT_EQ(s.sortie, "xone\ntwo\none\n2\na\nbc\nink\nink\n");
}

}  // namespace
