// Fonts and mouse cursors of objects.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/spritebx.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"

namespace {

// Gives the object behind a number once Lance has run a program; number 0 is used below for the
// main form. The result can be null, as KindsWithoutEffect allows for, but the helpers that follow
// dereference it directly, so a case must create the object before it asks for its font, colour or
// cursor.
QWidget* Widget(int32_t n) { return Widget_Objet(n); }
QFont Police(int32_t n) { return Widget(n)->font(); }
// The cast gives null for a widget that is not a Widget_Canevas. Callers dereference it unchecked,
// so pass numbers of objects that have a canvas, such as a PICTURE or a FORM.
Widget_Canevas* Canevas(int32_t n) { return qobject_cast<Widget_Canevas*>(Widget(n)); }
QColor Texte(int32_t n, QPalette::ColorRole role) { return Widget(n)->palette().color(role); }
// QWidget::cursor() climbs to the parent when a widget has no cursor set, so this reports the
// shape a user would see and may be an inherited one. Test WA_SetCursor as well to tell the two
// apart.
Qt::CursorShape Forme(QWidget* w) { return w->cursor().shape(); }

// A program that must run without a box, then what it left.
struct Cas_Etat {
  std::string programme;
  // Returns void because the ASSERT macros leave with a plain return. Such an assertion ends this
  // check alone, and Verifie_Etats then goes on to the next case.
  std::function<void()> verifie;
};

// Runs the cases in the order given and checks each one before the next Lance, since a new run
// resets what the last one left. The first unexpected box abandons the remaining cases.
void Verifie_Etats(const std::vector<Cas_Etat>& cas) {
  for (const Cas_Etat& c : cas) {
    // The checks are lambdas that do not know their program, so the trace adds its text to their
    // failure messages.
    SCOPED_TRACE(c.programme);
    ASSERT_EQ(Lance(c.programme).Boite(), "");
    c.verifie();
  }
}

// The pixels of one colour in an image: their bounding box.
QRect Boite_Couleur(const QImage& image, QRgb couleur) {
  // Starts as a null rectangle, and uniting it with a first 1x1 square gives that square. Pixels
  // at (2,3) and (5,3) therefore give a box 4 wide and 1 high, and a colour that does not occur
  // leaves it empty. The comparison drops the alpha byte but is otherwise exact, so blended edge
  // pixels of a glyph do not count.
  QRect boite;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (couleur & 0xFFFFFF)) boite |= QRect(x, y, 1, 1);
  return boite;
}

}  // namespace

TEST(PolicesCurseurs, ErrorsInTheOrderOfTheChecks) {
  // Many cases hold two faults at once, so that the box tells which check comes first: colour 300
  // gives error 51 without an object but 75 on a SOUND. Limits apply to the value before rounding:
  // 0.99 is refused as a size although it would round to 1, and 255.1 as a component although it
  // would round to 255, while 1.4 and 0.4 pass.
  Verifie_Boites({
      // The object number, then the further argument, then existence, then the kind.
      {"FONT_SIZE 1 +, 5", "(46) Not correct expression in OBJECT number : *"},
      {"FONT_SIZE -0.4, 5", "(47) OBJECT number out of range*"},
      {"FONT_SIZE 1, 5 +", "(29) Not correct arithmetic expression : *"},
      {"FONT_SIZE 1, 0.5", "(73) Value must be between greater than 1*"},
      {"BUTTON 1\nFONT_SIZE 1, 0.99", "(73) Value must be between greater than 1*"},
      {"FONT_SIZE 1, 5", "(51) OBJECT does not exist (Not Created)*"},
      {"TRACK_BAR 1\nFONT_SIZE 1, 5", "(50) Not successful command for this kind of OBJECT*"},
      {"BUTTON 1\nFONT_SIZE 1, 1.4", ""},
      {"FONT_NAME 1, \"a\" +", "(52) Not correct string expression : *"},
      {"FONT_NAME 1, \"Serif\"", "(51) OBJECT does not exist (Not Created)*"},
      {"SOUND 1\nFONT_NAME 1, \"Serif\"", "(50) Not successful command for this kind of OBJECT*"},
      // FONT_COLOR: existence before the components, the components before the kind.
      {"FONT_COLOR 1, 300, 0, 0", "(51) OBJECT does not exist (Not Created)*"},
      {"FONT_COLOR 1, 1 +, 0, 0", "(51) OBJECT does not exist (Not Created)*"},
      {"FONT_COLOR 1 +, 0, 0, 0", "(46) Not correct expression in OBJECT number : *"},
      {"BUTTON 1\nFONT_COLOR 1, 255.1, 0, 0", "(75) Value must be between 0 and 255*"},
      {"BUTTON 1\nFONT_COLOR 1, 0, -0.1, 0", "(75) Value must be between 0 and 255*"},
      {"BUTTON 1\nFONT_COLOR 1, 0, 0, 1 +", "(29) Not correct arithmetic expression : *"},
      {"BUTTON 1\nFONT_COLOR 1, 1 +, 300, 0", "(29) Not correct arithmetic expression : *"},
      {"SOUND 1\nFONT_COLOR 1, 300, 0, 0", "(75) Value must be between 0 and 255*"},
      {"SOUND 1\nFONT_COLOR 1, 0, 0, 0", "(50) Not successful command for this kind of OBJECT*"},
      {"BUTTON 1\nFONT_COLOR 1, 255, 0, 0.4", ""},
      {"FONT_BOLD 1", "(51) OBJECT does not exist (Not Created)*"},
      {"MAIN_MENU 1\nFONT_BOLD 1", "(50) Not successful command for this kind of OBJECT*"},
      {"SCROLL_BAR 1\nFONT_STRIKE_OFF 1", "(50) Not successful command for this kind of OBJECT*"},
      {"FONT_NAMES_LOAD 0", "(50) Not successful command for this kind of OBJECT*"},
      {"BUTTON 1\nFONT_NAMES_ADD 1", "(50) Not successful command for this kind of OBJECT*"},
      {"FONT_NAMES_ADD 1", "(51) OBJECT does not exist (Not Created)*"},
      {"CURSOR_HIDE 1", "(51) OBJECT does not exist (Not Created)*"},
      {"CURSOR_HIDE 1 +", "(46) Not correct expression in OBJECT number : *"},
      {"SOUND 1\nCURSOR_HIDE 1", "(50) Not successful command for this kind of OBJECT*"},
      {"DLIST 1\nCURSOR_POINT 1", "(50) Not successful command for this kind of OBJECT*"},
  });
}

TEST(PolicesCurseurs, KindsWithoutEffect) {
  // Statement and kind pairs that pass without error and change nothing.
  const char* const sans_effet[][2] = {
      {"FONT_SIZE 1, 20", "TIMER"},        {"FONT_SIZE 1, 20", "HVIEWER"},
      {"FONT_SIZE 1, 20", "IMAGE"},        {"FONT_NAME 1, \"Serif\"", "CONTAINER_TAB"},
      {"FONT_COLOR 1, 9, 9, 9", "TIMER"},  {"FONT_COLOR 1, 9, 9, 9", "HVIEWER"},
      {"FONT_BOLD 1", "IMAGE"},            {"FONT_ITALIC_OFF 1", "HVIEWER"},
      {"CURSOR_HIDE 1", "TIMER"},          {"CURSOR_HOURGLASS 1", "IMAGE"},
      {"CURSOR_CROSS 1", "CONTAINER_TAB"}, {"CURSOR_CROSS 1", "TAB"},
  };
  for (const auto& c : sans_effet) {
    // The pair holds the statement first and the kind second, but the object has to exist first,
    // so they are joined in reverse: "TIMER 1", then "FONT_SIZE 1, 20".
    const std::string programme = std::string(c[1]) + " 1\n" + c[0];
    ASSERT_EQ(Lance(programme).Boite(), "") << programme;
    // Where the object has no widget, the absence of a box is all that is checked.
    if (QWidget* w = Widget(1)) {
      // Qt raises this attribute when a widget is given a font of its own, so it shows that none
      // was set even if the font would have looked the same.
      EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont)) << programme;
      // rfind with position 0 can match at the very start and nowhere else, which makes it a
      // prefix test. It separates the cursor statements from the font ones.
      if (std::string(c[0]).rfind("CURSOR", 0) == 0)
        EXPECT_EQ(Forme(w), Qt::ArrowCursor) << programme;
      else
        EXPECT_NE(w->palette().color(QPalette::WindowText), QColor(9, 9, 9)) << programme;
    }
  }
  // The size and name of a page control stay as they are.
  ASSERT_EQ(Lance("CONTAINER_TAB 1\nFONT_SIZE 1, 30\nFONT_NAME 1, \"Serif\"").Boite(), "");
  EXPECT_FALSE(Widget(1)->testAttribute(Qt::WA_SetFont));
  // The canvas font of a page control is kept in a dynamic property. An invalid value means that
  // it was not written at all, whereas FONT_BOLD and FONT_ITALIC do write it, as
  // FontsOfControlsCanvasesAndScenes checks.
  EXPECT_FALSE(Widget(1)->property("police_canevas").isValid());
}

TEST(PolicesCurseurs, FontsOfControlsCanvasesAndScenes) {
  // Controls are checked in pixels and canvases in points. A control's size is rounded to whole
  // points, then multiplied by 96 / 72 and rounded again: 10.5 becomes 10, then 13.33, then 13,
  // while rounding the half up to 11 would end near 15. The order of the cases matters where one
  // checks what the run before it left behind.
  Verifie_Etats({
      {"BUTTON 1\nFONT_BOLD 1\nFONT_ITALIC 1",
       [] { EXPECT_TRUE(Police(1).bold() && Police(1).italic()); }},
      {"BUTTON 1\nFONT_BOLD 1\nFONT_ITALIC 1\nFONT_BOLD_OFF 1",
       [] {
         EXPECT_FALSE(Police(1).bold());
         EXPECT_TRUE(Police(1).italic());
       }},
      {"EDIT 1\nFONT_UNDERLINE 1\nFONT_STRIKE 1\nFONT_UNDERLINE_OFF 1",
       [] {
         EXPECT_FALSE(Police(1).underline());
         EXPECT_TRUE(Police(1).strikeOut());
       }},
      // Sizes in points at 96 dpi: a control's font in pixels, rounded half to even first.
      {"MEMO 1\nFONT_SIZE 1, 12", [] { EXPECT_EQ(Police(1).pixelSize(), 16); }},
      {"LIST 1\nFONT_SIZE 1, 1.4", [] { EXPECT_EQ(Police(1).pixelSize(), 1); }},
      {"SPIN 1\nFONT_SIZE 1, 10.5", [] { EXPECT_EQ(Police(1).pixelSize(), 13); }},
      {"ALPHA 1\nFONT_NAME 1, \"DejaVu Serif\"",
       [] { EXPECT_EQ(Police(1).family(), QStringLiteral("DejaVu Serif")); }},
      // A label sizes itself to its text in the new font.
      {"ALPHA 1\nCAPTION 1, \"Hello\"\nFONT_SIZE 1, 30",
       [] { EXPECT_GE(Widget(1)->height(), 40); }},
      // Controls inside a container follow its font, unless they have their own.
      {"CONTAINER 1\nCOMMAND_TARGET_IS 1\nBUTTON 2\nCHECK 3\nCOMMAND_TARGET_IS 0\n"
       "FONT_SIZE 3, 20\nFONT_SIZE 1, 14\nFONT_BOLD 1",
       [] {
         // 14 points make 18.67 pixels, hence 19, and 20 points make 26.67, hence 27. CHECK 3 gets
         // its size before the container does, so this also shows that a later change to the
         // container leaves that size alone.
         EXPECT_EQ(Police(2).pixelSize(), 19);
         EXPECT_TRUE(Police(2).bold());
         EXPECT_EQ(Police(3).pixelSize(), 27);
       }},
      // PICTURE: the canvas only.
      {"PICTURE 1\nFONT_SIZE 1, 20\nFONT_ITALIC 1\nFONT_NAME 1, \"DejaVu Serif\"",
       [] {
         EXPECT_EQ(Canevas(1)->Police.pointSize(), 20);
         EXPECT_TRUE(Canevas(1)->Police.italic());
         EXPECT_EQ(Canevas(1)->Police.family(), QStringLiteral("DejaVu Serif"));
         // The widget's own font must stay unset: the three statements reach the canvas font and
         // nothing else.
         EXPECT_FALSE(Widget(1)->testAttribute(Qt::WA_SetFont));
       }},
      // A FORM and the main form: the control's font and the canvas font together.
      {"FORM 1\nFONT_SIZE 1, 15\nFONT_BOLD 1",
       [] {
         // The same 15 points read as 15 * 96 / 72 = 20 pixels on the control and as 15 points on
         // the canvas. Both have to be written, or the form's controls and its printed text would
         // differ.
         EXPECT_EQ(Police(1).pixelSize(), 20);
         EXPECT_TRUE(Police(1).bold());
         EXPECT_EQ(Canevas(1)->Police.pointSize(), 15);
         EXPECT_TRUE(Canevas(1)->Police.bold());
       }},
      {"FONT_SIZE 0, 11\nFONT_STRIKE 0\nFONT_NAME 0, \"DejaVu Sans Mono\"",
       [] {
         EXPECT_EQ(Police(0).pixelSize(), 15);
         EXPECT_TRUE(Police(0).strikeOut());
         EXPECT_EQ(Police(0).family(), QStringLiteral("DejaVu Sans Mono"));
         EXPECT_EQ(Form1->Police.pointSize(), 11);
         EXPECT_TRUE(Form1->Police.strikeOut());
         EXPECT_EQ(Form1->Police.family(), QStringLiteral("DejaVu Sans Mono"));
       }},
      // The run reset gives the main form its own font back.
      {"FONT_SIZE 0, 11\nFONT_COLOR 0, 255, 0, 0\nCURSOR_HOURGLASS 0", [] {}},
      {"",
       [] {
         // This empty program relies on the case just before it, which leaves the main form with a
         // new size, red text and an hourglass. Keep the two next to each other and in this order,
         // or these checks prove nothing.
         EXPECT_FALSE(Form1->testAttribute(Qt::WA_SetFont));
         EXPECT_EQ(Forme(Form1), Qt::ArrowCursor);
         EXPECT_EQ(Form1->Police, Widget_Canevas::Police_Par_Defaut());
         EXPECT_EQ(Form1->Couleur_Police, QColor(Qt::black));
         EXPECT_NE(Texte(0, QPalette::WindowText), QColor(255, 0, 0));
       }},
      // SCENE2D: the font SPRITE_TEXT writes with.
      {"SCENE2D 1\nFONT_SIZE 1, 18\nFONT_BOLD 1\nFONT_COLOR 1, 0, 255, 0",
       [] {
         auto* scene = qobject_cast<TSpriteBox*>(Widget(1));
         ASSERT_NE(scene, nullptr);
         EXPECT_EQ(scene->Police.pointSize(), 18);
         EXPECT_TRUE(scene->Police.bold());
         EXPECT_EQ(scene->Couleur_Police, QColor(0, 255, 0));
         EXPECT_FALSE(scene->testAttribute(Qt::WA_SetFont));
       }},
      // CONTAINER_TAB: the style goes to its canvas font, the colour to the control.
      {"CONTAINER_TAB 1\nFONT_BOLD 1\nFONT_ITALIC 1\nFONT_BOLD_OFF 1\nFONT_COLOR 1, 0, 0, 255",
       [] {
         // value<QFont>() gives a default font if the property is missing, so the italic check
         // below is the one that proves the style was stored. The bold check shows that a style
         // can be taken off again.
         const QFont canevas = Widget(1)->property("police_canevas").value<QFont>();
         EXPECT_FALSE(canevas.bold());
         EXPECT_TRUE(canevas.italic());
         EXPECT_FALSE(Widget(1)->testAttribute(Qt::WA_SetFont));
         EXPECT_EQ(Texte(1, QPalette::WindowText), QColor(0, 0, 255));
       }},
      // A size the platform cannot hold is kept at 1000 points.
      {"PICTURE 1\nFONT_SIZE 1, 1000000000\nPRINT_TARGET_IS 1\nPRINT \"W\"\nBUTTON 2\nFONT_SIZE 2, 1000000000 * 1000000000",
       [] {
         // The second size is a product of 10^18, far past a 32-bit integer, so the limit has to
         // apply before the value is narrowed to the int that QFont takes. On the control, 1000
         // points become 1333.33 pixels, hence 1333.
         EXPECT_EQ(Canevas(1)->Police.pointSize(), 1000);
         EXPECT_EQ(Police(2).pixelSize(), 1333);
       }},
  });
}

TEST(PolicesCurseurs, TextColourShownByEachKind) {
  const QColor rouge(200, 10, 20);
  const struct {
    const char* genre;
    QPalette::ColorRole role;
  } cas[] = {
      {"BUTTON", QPalette::ButtonText}, {"CHECK", QPalette::WindowText},
      {"OPTION", QPalette::WindowText}, {"ALPHA", QPalette::WindowText},
      {"EDIT", QPalette::Text},         {"MEMO", QPalette::Text},
      {"LIST", QPalette::Text},         {"COMBO", QPalette::Text},
      {"SPIN", QPalette::Text},         {"GRID", QPalette::Text},
      {"CONTAINER", QPalette::WindowText}, {"BUTTON_PICTURE", QPalette::ButtonText},
      {"FORM", QPalette::WindowText},   {"PANEL", QPalette::WindowText},
  };
  // A palette keeps a separate colour for button captions, for edited text and for text on a
  // window. Written under the wrong role, the colour would be stored but not shown, so each kind
  // is checked under the role listed for it.
  for (const auto& c : cas) {
    const std::string programme = std::string(c.genre) + " 1\nFONT_COLOR 1, 200, 10, 20";
    ASSERT_EQ(Lance(programme).Boite(), "") << programme;
    EXPECT_EQ(Texte(1, c.role), rouge) << programme;
  }
  // The canvases print in it.
  ASSERT_EQ(Lance("PICTURE 1\nFONT_COLOR 1, 200, 10, 20\nFORM 2\nFONT_COLOR 2, 1, 2, 3\n"
                  "FONT_COLOR 0, 4, 5, 6").Boite(), "");
  // A canvas keeps its printing colour in Couleur_Police, apart from the palette. The main form
  // must carry both, as the last two checks show.
  EXPECT_EQ(Canevas(1)->Couleur_Police, rouge);
  EXPECT_EQ(Canevas(2)->Couleur_Police, QColor(1, 2, 3));
  EXPECT_EQ(Form1->Couleur_Police, QColor(4, 5, 6));
  EXPECT_EQ(Texte(0, QPalette::WindowText), QColor(4, 5, 6));
}

TEST(PolicesCurseurs, TextWidthFollowsTheFontSize) {
  for (int points : {8, 12, 36}) {
    const std::string programme = "PICTURE 1\nDIM W%, H%\nFONT_SIZE 1, " + std::to_string(points) +
                                  "\nW% = TEXT_WIDTH(\"MMMM\", 1)\nH% = TEXT_HEIGHT(\"M\", 1)";
    ASSERT_EQ(Lance(programme).Boite(), "") << programme;
    // Measured on a 96-dpi canvas: points * 96 / 72 pixels a line.
    Widget_Canevas mesure;
    // A fresh canvas that differs from the default by its point size alone, like PICTURE 1 in the
    // program, so both must measure the same text alike.
    mesure.Police.setPointSize(points);
    EXPECT_EQ(Valeur_Entiere("W%"), mesure.Largeur_Texte(QStringLiteral("MMMM"))) << programme;
    EXPECT_EQ(Valeur_Entiere("H%"), mesure.Hauteur_Texte(QStringLiteral("M"))) << programme;
    // The multiplication comes first because this is integer arithmetic: 8 * 96 / 72 is 768 / 72 =
    // 10, while 96 / 72 on its own would be 1. The bounds for the three sizes are 10, 16 and 48
    // pixels.
    EXPECT_GE(Valeur_Entiere("H%"), points * 96 / 72) << programme;
  }
}

TEST(PolicesCurseurs, PrintOnAPictureUsesItsFont) {
  const std::string debut =
      "PICTURE 1\nWIDTH 1, 300\nHEIGHT 1, 200\nPRINT_TARGET_IS 1\n";
  ASSERT_EQ(Lance(debut + "FONT_COLOR 1, 255, 0, 0\nPRINT \"H\"").Boite(), "");
  // Measured before the next Lance, which builds another PICTURE 1. Red marks the letter, so the
  // box encloses the glyph and not the whole line.
  const QRect petit = Boite_Couleur(Canevas(1)->Image(), qRgb(255, 0, 0));
  ASSERT_EQ(Lance(debut + "FONT_COLOR 1, 255, 0, 0\nFONT_SIZE 1, 40\nFONT_BOLD 1\nPRINT \"H\"")
                .Boite(),
            "");
  const QRect grand = Boite_Couleur(Canevas(1)->Image(), qRgb(255, 0, 0));
  // An empty box has width and height 0, which would pass the upper bound on the small letter and
  // make the width comparison trivial. Both boxes must therefore hold pixels before they are
  // compared.
  ASSERT_FALSE(petit.isEmpty());
  ASSERT_FALSE(grand.isEmpty());
  EXPECT_LE(petit.height(), 10);
  // 40 points are about 53 pixels, of which a capital fills roughly three quarters. The bound of
  // 35 leaves room for edge pixels that are not pure red.
  EXPECT_GE(grand.height(), 35) << "a capital of 40 points is about 39 pixels high";
  EXPECT_GT(grand.width(), 3 * petit.width());
}

TEST(PolicesCurseurs, FontNamesFillTheLists) {
  // The number of families depends on the machine, so the expected counts are worked out from the
  // same Qt call at run time.
  const qsizetype familles = QFontDatabase::families().size();
  // With no fonts installed, a count of 0 would match whether or not the statements did anything.
  ASSERT_GT(familles, 0);
  const std::string premiere = Vers_1252(QFontDatabase::families().front());
  // FONT_NAMES_ADD appends and FONT_NAMES_LOAD replaces. With N families, two additions leave 2N
  // lines in the COMBO, while the LIST, loaded after two additions, holds N and not 3N.
  Verifie_Entiers({
      {"LIST 1\nFONT_NAMES_ADD 1\nFONT_NAMES_ADD 1\nFONT_NAMES_LOAD 1\nDIM N%\nN% = COUNT(1)",
       {{"N%", static_cast<int32_t>(familles)}}},
      {"COMBO 1\nFONT_NAMES_ADD 1\nFONT_NAMES_ADD 1\nDIM N%\nN% = COUNT(1)",
       {{"N%", static_cast<int32_t>(2 * familles)}}},
      {"DLIST 1\nFONT_NAMES_ADD 1\nDIM N%\nN% = COUNT(1)",
       {{"N%", static_cast<int32_t>(familles)}}},
      {"MEMO 1\nFONT_NAMES_LOAD 1\nFONT_NAMES_LOAD 1\nDIM N%\nN% = COUNT(1)",
       {{"N%", static_cast<int32_t>(familles)}}},
  });
  ASSERT_EQ(Lance("LIST 1\nFONT_NAMES_ADD 1\nFONT_NAMES_LOAD 1").Boite(), "");
  auto* liste = qobject_cast<QListWidget*>(Widget(1));
  ASSERT_NE(liste, nullptr);
  // Both names go through Vers_1252, so a character that the conversion changes is changed on both
  // sides and cannot make them differ.
  EXPECT_EQ(Vers_1252(liste->item(0)->text()), premiere);
}

TEST(PolicesCurseurs, CursorsOnControlsAndTheirInnerWidgets) {
  // The viewport is a child widget that covers the inside of a scroll area, and a cursor of its
  // own would hide the one set on the control. The cast is not checked, so pass numbers of
  // scrolling controls, here 2, 5, 6 and 7.
  auto viewport = [](int32_t n) { return qobject_cast<QAbstractScrollArea*>(Widget(n))->viewport(); };
  const struct {
    const char* statement;
    Qt::CursorShape forme;
  } formes[] = {
      {"CURSOR_ARROW", Qt::ArrowCursor},         {"CURSOR_BEAM", Qt::IBeamCursor},
      {"CURSOR_CROSS", Qt::CrossCursor},         {"CURSOR_HELP", Qt::WhatsThisCursor},
      {"CURSOR_HIDE", Qt::BlankCursor},          {"CURSOR_HOURGLASS", Qt::WaitCursor},
      {"CURSOR_NOPARKING", Qt::ForbiddenCursor}, {"CURSOR_POINT", Qt::PointingHandCursor},
  };
  for (const auto& f : formes) {
    const std::string s = f.statement;
    const std::string programme = "BUTTON 1\nMEMO 2\nCOMBO 3\nSPIN 4\nLIST 5\nHVIEWER 6\nGRID 7\n"
                                  "ALPHA 8\nPICTURE 9\nFORM 10\nSCENE2D 11\nTRACK_BAR 12\n";
    std::string tous = programme;
    // Starts at 0 to take in the main form, then adds one statement for each of the twelve
    // objects. The loop limits here and below must follow the list of objects in programme.
    for (int n = 0; n <= 12; ++n) tous += s + " " + std::to_string(n) + "\n";
    SCOPED_TRACE(tous);
    ASSERT_EQ(Lance(tous).Boite(), "");
    for (int n = 0; n <= 12; ++n) EXPECT_EQ(Forme(Widget(n)), f.forme) << n;
    for (int n : {2, 5, 6, 7}) EXPECT_EQ(Forme(viewport(n)), f.forme) << n;
    // COMBO 3 and SPIN 4 hold a line edit that can have its own I-beam, so the shape must be set
    // there too, or it would change back over the text.
    EXPECT_EQ(Forme(Ligne_Edition(3)), f.forme);
    EXPECT_EQ(Forme(Ligne_Edition(4)), f.forme);
  }
}

TEST(PolicesCurseurs, DefaultCursorsAndContainers) {
  auto viewport = [](int32_t n) { return qobject_cast<QAbstractScrollArea*>(Widget(n))->viewport(); };
  Verifie_Etats({
      // Windowed controls keep their own cursor over a container's; labels and pictures show it.
      {"CONTAINER 1\nCOMMAND_TARGET_IS 1\nBUTTON 2\nALPHA 3\nPICTURE 4\nEDIT 5\nCOMMAND_TARGET_IS 0\n"
       "CURSOR_HOURGLASS 0\nCURSOR_CROSS 1",
       [] {
         EXPECT_EQ(Forme(Widget(0)), Qt::WaitCursor);
         EXPECT_EQ(Forme(Widget(1)), Qt::CrossCursor);
         // The button and the edit keep shapes of their own, arrow and I-beam, despite the
         // container's cross. The label and the picture have none, so their lookup climbs to
         // container 1, not to the hourglass of the main form beyond it.
         EXPECT_EQ(Forme(Widget(2)), Qt::ArrowCursor);
         EXPECT_EQ(Forme(Widget(3)), Qt::CrossCursor);
         EXPECT_EQ(Forme(Widget(4)), Qt::CrossCursor);
         EXPECT_EQ(Forme(Widget(5)), Qt::IBeamCursor);
       }},
      {"BUTTON 1\nCURSOR_HOURGLASS 0\nCURSOR_HIDE 1\nCURSOR_DEFAULT 1",
       [] { EXPECT_EQ(Forme(Widget(1)), Qt::ArrowCursor); }},
      // CURSOR_DEFAULT: the I-beam on the edited texts.
      {"EDIT 1\nMEMO 2\nCOMBO 3\nCURSOR_POINT 1\nCURSOR_POINT 2\nCURSOR_POINT 3\n"
       "CURSOR_DEFAULT 1\nCURSOR_DEFAULT 2\nCURSOR_DEFAULT 3",
       [viewport] {
         for (int n : {1, 2, 3}) EXPECT_EQ(Forme(Widget(n)), Qt::IBeamCursor) << n;
         // The viewport and the line edit are checked apart from their controls, because
         // CURSOR_POINT changed them as well and CURSOR_DEFAULT has to undo both levels.
         EXPECT_EQ(Forme(viewport(2)), Qt::IBeamCursor);
         EXPECT_EQ(Forme(Ligne_Edition(3)), Qt::IBeamCursor);
       }},
      // Inner widgets take back their own cursor.
      {"SPIN 1\nLIST 2\nCURSOR_HELP 1\nCURSOR_HELP 2\nCURSOR_DEFAULT 1\nCURSOR_DEFAULT 2",
       [viewport] {
         EXPECT_EQ(Forme(Widget(1)), Qt::ArrowCursor);
         // The two levels go back to different shapes here: the spin box itself takes the arrow
         // and its text field the I-beam.
         EXPECT_EQ(Forme(Ligne_Edition(1)), Qt::IBeamCursor);
         EXPECT_EQ(Forme(Widget(2)), Qt::ArrowCursor);
         EXPECT_EQ(Forme(viewport(2)), Qt::ArrowCursor);
       }},
      // A label's default is its container's cursor again; a form's and the main form's the arrow.
      {"ALPHA 1\nFORM 2\nCURSOR_HOURGLASS 0\nCURSOR_CROSS 1\nCURSOR_CROSS 2\nCURSOR_DEFAULT 1\n"
       "CURSOR_DEFAULT 2",
       [] {
         EXPECT_EQ(Forme(Widget(1)), Qt::WaitCursor);
         // The hourglass seen on the label could also be a copy set on it. The cleared attribute
         // shows that it is inherited, so the label will follow later changes of the main form's
         // cursor.
         EXPECT_FALSE(Widget(1)->testAttribute(Qt::WA_SetCursor));
         EXPECT_EQ(Forme(Widget(2)), Qt::ArrowCursor);
       }},
      {"CURSOR_HIDE 0\nCURSOR_DEFAULT 0",
       [] { EXPECT_EQ(Forme(Form1), Qt::ArrowCursor); }},
      // Pages of a page control show its arrow, not the main form's cursor.
      {"CONTAINER_TAB 1\nTAB 2\nPARENT 2, 1\nCOMMAND_TARGET_IS 2\nALPHA 3\nCOMMAND_TARGET_IS 0\n"
       "CURSOR_HOURGLASS 0",
       [] { EXPECT_EQ(Forme(Widget(3)), Qt::ArrowCursor); }},
  });
}

TEST(PolicesCurseurs, ExampleProgramRuns) {
  // The path starts from a source directory fixed at build time, so the test does not depend on
  // the directory it is run from.
  std::ifstream f(std::string(MERIDOLAN_SOURCE_DIR) + "/examples/fonts.bas");
  ASSERT_TRUE(f.good());
  std::stringstream tampon;
  tampon << f.rdbuf();
  ASSERT_EQ(Lance(tampon.str()).Boite(), "");
  // These object numbers, the orange and the cursor shapes are tied to examples/fonts.bas.
  // Renumbering its objects or changing its last cursor statements means changing these checks
  // too.
  EXPECT_FALSE(Boite_Couleur(Canevas(8)->Image(), qRgb(255, 128, 0)).isEmpty());
  EXPECT_EQ(Forme(Widget(5)), Qt::PointingHandCursor);
  EXPECT_EQ(Forme(Widget(6)), Qt::ForbiddenCursor);
  EXPECT_EQ(Forme(Widget(0)), Qt::WaitCursor);
  // An exact match means that the list holds the families once, with no other lines added.
  EXPECT_EQ(qobject_cast<QListWidget*>(Widget(9))->count(), QFontDatabase::families().size());
}
