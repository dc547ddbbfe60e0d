// The functions that read system objects: the table, geometry and states,
// the event record, texts, lists and grids, pixels and text extents, handles
// and the file dialogs, with their faults in their order.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/link.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/paths.h"
#include "tests/harness.h"

namespace {

// The table is indexed by kind first and object number second, with no range check. A negative or
// oversized argument would read outside it, so a caller passes a kind constant and a number that
// the program just run has created.
QObject* Instance(int32_t type, int32_t n) {
  return Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)];
}

// qobject_cast gives null when the object under that number is not a T. The tests use the result
// without a null check, so the kind constant, the number and T must all agree with what the test's
// program created, as in Objet<QLineEdit>(kEDIT, 10) after EDIT 10.
template <class T>
T* Objet(int32_t type, int32_t n) {
  return qobject_cast<T*>(Instance(type, n));
}

// The string evaluation of e after the last run; "!" and the detail when the
// evaluator flagged a fault.
std::string Valeur(const std::string& e) {
  // The flag and its message are globals. Clearing them first means that the fault tested after
  // the call belongs to this expression and not to an earlier one.
  Erreur_Evaluation = 0;
  Message_Erreur_Evaluation.clear();
  std::string r = Evalue_Expression_Chaine(e);
  // A faulted evaluation drops its result and returns the detail behind "!", so one table can hold
  // values and faults side by side. Erreur_Externe is not caught here: a bad conversion leaves
  // this function as an exception, and the tests that expect one call the evaluator directly
  // inside EXPECT_THROW.
  return Erreur_Evaluation != 0 ? "!" + Message_Erreur_Evaluation : r;
}

// The expression is a std::string and not a literal because some rows are assembled at run time
// from measured column widths or pixel positions.
struct Cas {
  std::string expression, attendu;
};

// Rows are evaluated from top to bottom, and the order can matter: reading a mouse flag clears it,
// so two equal rows may expect "1" and then "0". A mismatch does not stop the table, and the
// failing expression is printed with it.
void Verifie(const std::vector<Cas>& cas) {
  for (const Cas& c : cas) EXPECT_EQ(Valeur(c.expression), c.attendu) << c.expression;
}

// These are the English details with the "!" that Valeur puts in front, so they match while Langue
// is 1. The French rows spell their texts out instead.
const std::string kHors = "!OBJECT number out of range";
const std::string kAbsent = "!OBJECT does not exist (not created)";
const std::string kType = "!Not successful function for this kind of OBJECT";
const std::string kErreur = "!Error in function";
const std::string kNegatif = "!Function call with negative value";
// This differs from kNegatif by including zero. An entry number starts at 1, so ITEM_READ$(1, 0)
// gives this detail, while a pixel position may be 0 and GRID_X_TO_COLUMN(1, 0) gets past the
// argument check.
const std::string kNul = "!Function call with negative or zero value";

// The point p is in the widget's own coordinates, and the global position Qt wants is derived from
// it. tenus is the set of buttons held once the event has happened, which is why it is separate
// from bouton.
void Souris(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton bouton,
            Qt::MouseButtons tenus) {
  QMouseEvent e(type, p, w->mapToGlobal(p), bouton, tenus, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // its handlers have run by the time this returns.
  QCoreApplication::sendEvent(w, &e);
}

// Following Qt's convention, the press lists its button among those held and the release no longer
// does. Passing the button as still held on release would describe a different state from a real
// click.
void Clic(QWidget* w, QPoint p, Qt::MouseButton bouton = Qt::LeftButton) {
  Souris(w, QEvent::MouseButtonPress, p, bouton, bouton);
  Souris(w, QEvent::MouseButtonRelease, p, bouton, Qt::NoButton);
}

}  // namespace

// ---------------------------------------------------------------- the table and the frame

TEST(FonctionsObjets, TableReadsAndTheirRanges) {
  // FORM 5 followed by COMMAND_TARGET_IS 5 makes the form the parent of what comes next, so EDIT 7
  // belongs to 5, while BUTTON 3, created before, belongs to the main form 0. Number 4 is left
  // unused for the rows about absent objects.
  ASSERT_EQ(Lance("BUTTON 3\nFORM 5\nCOMMAND_TARGET_IS 5\nEDIT 7\nDLIST 8\n").Boite(), "");
  // A number outside the table is treated in two ways: OBJECT_EXISTS and OBJECT_TYPE answer 0 and
  // -1, whereas OBJECT_PARENT and OBJECT_INTERNAL report a fault. A number inside the table with
  // no object, such as 4, gives a plain answer from all four.
  Verifie({
      {"OBJECT_EXISTS(0)", "1"},       {"OBJECT_EXISTS(3)", "1"},
      {"OBJECT_EXISTS(4)", "0"},       {"OBJECT_EXISTS(-1)", "0"},
      {"OBJECT_EXISTS(99999)", "0"},   {"OBJECT_EXISTS(2.5)", "0"},
      {"OBJECT_EXISTS(3.4)", "1"},  // halves to even: 2.5 is 2
      {"OBJECT_TYPE(0)", "0"},         {"OBJECT_TYPE(3)", "2"},
      {"OBJECT_TYPE(5)", "7"},         {"OBJECT_TYPE(7)", "3"},
      {"OBJECT_TYPE(4)", "-1"},        {"OBJECT_TYPE(-1)", "-1"},
      {"OBJECT_TYPE(99999)", "-1"},    {"OBJECT_PARENT(7)", "5"},
      {"OBJECT_PARENT(3)", "0"},       {"OBJECT_PARENT(8)", "-1"},
      {"OBJECT_PARENT(0)", "-1"},      {"OBJECT_PARENT(4)", "-1"},
      {"OBJECT_PARENT(99999)", kHors}, {"OBJECT_PARENT(-1)", kHors},
      {"OBJECT_INTERNAL(4)", "-1"},    {"OBJECT_INTERNAL(99999)", kHors},
  });
  // References: the same number on every call, one per object, never 0.
  const std::string a = Valeur("OBJECT_INTERNAL(3)"), b = Valeur("OBJECT_INTERNAL(5)");
  EXPECT_EQ(Valeur("OBJECT_INTERNAL(3)"), a);
  EXPECT_NE(a, b);
  EXPECT_NE(a, "0");
  EXPECT_NE(Valeur("OBJECT_INTERNAL(0)"), "0");
  EXPECT_NE(Valeur("OBJECT_INTERNAL(8)"), "0") << "objects without a window have one too";
}

TEST(FonctionsObjets, ChecksInTheirOrderAndTheStatementsErrors) {
  // The same fault is reported under 29 when an arithmetic expression is being evaluated and under
  // 52 for a string one. A final * leaves the rest of the box text open, here the line number. The
  // two last rows pass 3/2, which is 1.5 and no integer text, so they end in an external error
  // instead of a function fault.
  Verifie_Boites({
      {"DIM A\nA = WIDTH(99999)",
       "(29) Not correct arithmetic expression : OBJECT number out of range*"},
      {"DIM A\nA = WIDTH(4)",
       "(29) Not correct arithmetic expression : OBJECT does not exist (not created)*"},
      {"DIM A\nTIMER 2\nA = WIDTH(2)",
       "(29) Not correct arithmetic expression : Not successful function for this kind of OBJECT*"},
      {"DIM A$\nA$ = TEXT$(0)",
       "(52) Not correct string expression : Not successful function for this kind of OBJECT*"},
      {"DIM A$\nA$ = TEXT$(40000)",
       "(52) Not correct string expression : OBJECT number out of range*"},
      {"DIM A\nA = CHECKED(0)",
       "(29) Not correct arithmetic expression : Not successful function for this kind of OBJECT*"},
      // A string function's object number is an integer text.
      {"DIM A$\nBUTTON 1\nA$ = CAPTION$(3/2)", "Erreur Externe*"},
      {"DIM A\nLIST 1\nA = ITEM_INDEX(3/2)", "Erreur Externe*"},
  });
  // BUTTON 1 is the wrong kind for the functions below, PICTURE 2 is the right kind for the pixel
  // functions, and 3 and 4 do not exist.
  ASSERT_EQ(Lance("BUTTON 1\nPICTURE 2\n").Boite(), "");
  // Rows carry two faults at once to show which one wins. COLOR_PIXEL_RED(4, 0-1, 0) has an absent
  // object and a negative x and reports the absence; with button 1 the negative x wins over the
  // wrong kind. Negatives are written 0-1 because a minus directly after a comma is taken as an
  // operator.
  Verifie({
      // Existence before the other arguments, the other arguments before the kind.
      {"COLOR_PIXEL_RED(4, 0-1, 0)", kAbsent},
      {"COLOR_PIXEL_RED(1, 0-1, 0)", kNegatif},
      {"COLOR_PIXEL_RED(1, 0, 0)", kType},
      {"COLOR_PIXEL_RED(2, 0, 0-1)", kNegatif},
      {"GRID_X_TO_COLUMN(1, 0-1)", kNegatif},
      {"GRID_X_TO_COLUMN(1, 0)", kType},
      {"ITEM_READ$(1, 0)", kNul},
      {"ITEM_READ$(1, 1)", kType},
      {"GRID_READ$(1, 0-1, 1)", kNegatif},
      {"GRID_READ$(1, 1, 1)", kType},
      {"TEXT_WIDTH(\"a\", 1)", kType},
  });
  EXPECT_THROW(Evalue_Expression_Chaine("TEXT_WIDTH(\"a\", 3/2)"), Erreur_Externe);

  // Langue is a global that selects the language of the details. The accented letters are single
  // bytes, \xE9 for the acute e, as the evaluator works on one-byte text.
  Langue = 2;
  Verifie({
      {"WIDTH(4)", "!L'OBJET n'existe pas (pas cr\xE9\xE9)"},
      {"WIDTH(99999)", "!Num\xE9ro d'OBJET hors limites"},
      {"COUNT(1)", "!Fonction non applicable pour ce type d'OBJET"},
      {"ITEM_READ$(2, 0)", "!Appel interdit d'une fonction avec valeur n\xE9gative ou nulle"},
  });
  // English must be put back, since the language is shared with the tests that follow and their
  // constants hold the English texts. A mismatch above does not skip this line, because EXPECT
  // lets the test go on.
  Langue = 1;
}

// ---------------------------------------------------------------- geometry, visibility, activity

TEST(FonctionsObjets, GeometryFollowsTheObjectInALoop) {
  // The same expression evaluated again after each WIDTH statement.
  const uint64_t rejoues = Stats_Plans.Rejoues;
  // The text WIDTH(1) stays the same while the width goes 10, 20, 30. A replay that kept the first
  // result would print 10 three times.
  Execution r =
      Lance("DIM I, W\nBUTTON 1\nFOR I = 1 TO 3\nWIDTH 1, 10 * I\nW = WIDTH(1)\nPRINT W\nNEXT I\n");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "10\n20\n30\n");
  // The counter is cumulative over the whole test process, so it is compared with the value taken
  // before the run and not with zero.
  EXPECT_GT(Stats_Plans.Rejoues, rejoues) << "the reads were replayed";

  r = Lance(
      "BUTTON 2\nBUTTON 4\nLEFT 2, 20\nTOP 2, 30\nHEIGHT 2, 40\nWIDTH 4, 77\n"
      "PRINT LEFT(2); TOP(2); HEIGHT(2)\nPRINT WIDTH(2.5); WIDTH(3.5)\n");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "203040\n7577\n") << "object numbers round half to even";

  ASSERT_EQ(Lance("WIDTH 0, 400\nHEIGHT 0, 300\nLEFT 0, 12\nMEMO 3\nPANEL 5\nIMAGE 6\n"
                  "CONTAINER_TAB 7\nTAB 8\nPARENT 8, 7\nFORM 9\nWIDTH 9, 210\nLEFT 9, 15\n")
                .Boite(),
            "");
  // Without a menu bar the form's client size equals the size that was set, 400 by 300. Image 6
  // was given no size and answers 0, whereas number 10 was never created and faults.
  Verifie({
      {"WIDTH(0)", "400"},
      {"HEIGHT(0)", "300"},
      {"LEFT(0)", "12"},
      {"WIDTH_CLIENT(0)", "400"},
      {"HEIGHT_CLIENT(0)", "300"},
      {"WIDTH(9)", "210"},
      {"LEFT(9)", "15"},
      // An off-screen bitmap: its size, at the origin.
      {"WIDTH(6)", "0"},
      {"HEIGHT_CLIENT(6)", "0"},
      {"LEFT(6)", "0"},
      {"WIDTH(10)", kAbsent},
  });
  // The expected client width is read from the memo's viewport, because the thickness of the frame
  // depends on the widget style and a fixed number would tie the test to one platform.
  auto* memo = Objet<QPlainTextEdit>(kMEMO, 3);
  EXPECT_EQ(Valeur("WIDTH_CLIENT(3)"), std::to_string(memo->viewport()->width()));
  EXPECT_LT(std::stoi(Valeur("WIDTH_CLIENT(3)")), std::stoi(Valeur("WIDTH(3)")))
      << "less the frame";
  EXPECT_LT(std::stoi(Valeur("HEIGHT_CLIENT(5)")), std::stoi(Valeur("HEIGHT(5)")));
  QWidget* page = Objet<QWidget>(kTAB, 8);
  EXPECT_EQ(Valeur("WIDTH(8)"), std::to_string(page->width())) << "a page's own geometry";

  // A menu bar takes its height from the form's client area.
  ASSERT_EQ(Lance("WIDTH 0, 400\nHEIGHT 0, 300\nMAIN_MENU 1\nSUB_MENU 2\nCAPTION 2, "
                  "\"File\"\nPARENT 2, 1\n")
                .Boite(),
            "");
  // The menu bar is laid across the top of the form, so it costs client height and no width. Its
  // exact height depends on the style, hence a comparison with 300 and not a value.
  EXPECT_LT(std::stoi(Valeur("HEIGHT_CLIENT(0)")), 300);
  EXPECT_EQ(Valeur("WIDTH_CLIENT(0)"), "400");
  EXPECT_EQ(Valeur("LEFT(2)"), kType);
}

TEST(FonctionsObjets, VisibilityAndActivity) {
  // Button 3 is created while form 2 is the command target and so sits inside it. The target goes
  // back to 0 before form 2 is hidden and disabled. Sub-menu 8 is left untouched as the
  // counterpart of 4, which is hidden and disabled.
  ASSERT_EQ(
      Lance("BUTTON 1\nHIDE 1\nINACTIVE 1\nFORM 2\nCOMMAND_TARGET_IS 2\nBUTTON 3\n"
            "COMMAND_TARGET_IS 0\nHIDE 2\nINACTIVE 2\nSUB_MENU 4\nHIDE 4\nINACTIVE 4\nTIMER 5\n"
            "IMAGE 6\nDLIST 7\nSUB_MENU 8\nOPEN_DIALOG 9\n")
          .Boite(),
      "");
  // HIDE and INACTIVE are the opposites of SHOW and ACTIVE. Which pair applies depends on the
  // kind: a timer has activity but no visibility, the list object 7 has neither, and an image
  // answers both, hidden and active from its creation.
  Verifie({
      {"SHOW(1)", "0"},
      {"HIDE(1)", "1"},
      {"ACTIVE(1)", "0"},
      {"INACTIVE(1)", "1"},
      {"SHOW(2)", "0"},
      {"ACTIVE(2)", "0"},
      // A control's own flags, whatever its form shows.
      {"SHOW(3)", "1"},
      {"ACTIVE(3)", "1"},
      {"SHOW(4)", "0"},
      {"ACTIVE(4)", "0"},
      {"SHOW(8)", "1"},
      {"INACTIVE(8)", "0"},
      {"SHOW(0)", "1"},
      {"ACTIVE(0)", "1"},
      {"ACTIVE(5)", "1"},
      {"INACTIVE(5)", "0"},
      {"SHOW(5)", kType},
      {"SHOW(6)", "0"},
      {"HIDE(6)", "1"},
      {"ACTIVE(6)", "1"},
      {"ACTIVE(7)", kType},
      {"HIDE(7)", kType},
      {"SHOW(9)", kType},
  });
}

// ---------------------------------------------------------------- handles

TEST(FonctionsObjets, HandlesAreStableNumbersOfTheirOwn) {
  // The caption literal is cut after \xE9 because a C++ hexadecimal escape takes in as many hex
  // digits as follow, and the next letter, e, is one of them.
  ASSERT_EQ(Lance("CAPTION 0, \"Essai des poign\xE9"
                  "es\"\nBUTTON 1\nFORM 2\nCAPTION 2, \"Seconde\"\n"
                  "ALPHA 3\nOPEN_DIALOG 4\nMAIN_MENU 5\nSUB_MENU 6\nPICTURE 7\nTIMER 8\n")
                .Boite(),
            "");
  const std::string h0 = Valeur("HANDLE(0)"), h1 = Valeur("HANDLE(1)"), h2 = Valeur("HANDLE(2)");
  EXPECT_EQ(Valeur("HANDLE(1)"), h1);
  EXPECT_NE(h0, h1);
  EXPECT_NE(h1, h2);
  EXPECT_NE(h1, "0");
  EXPECT_NE(h1, Valeur("OBJECT_INTERNAL(1)"));
  EXPECT_NE(Valeur("HANDLE_CANVAS(0)"), h0);
  EXPECT_EQ(Valeur("HANDLE_CANVAS(3)"), Valeur("HANDLE_CANVAS(3)"));
  EXPECT_NE(Valeur("HANDLE(5)"), "0");
  EXPECT_NE(Valeur("HANDLE(6)"), "0");
  // HANDLE_FORM compares captions with their case: "Seconde" gives the handle of form 2 and
  // "seconde" gives 0. It looks at the main form as well, which is found by its accented caption.
  // A title that matches no window is answered with 0 and not with a fault.
  Verifie({
      {"HANDLE(4)", "0"},  // a dialog not shown has no window
      {"HANDLE(3)", kType},
      {"HANDLE(7)", kType},
      {"HANDLE(8)", kType},
      {"HANDLE_CANVAS(1)", kType},
      {"HANDLE_FORM(\"Essai des poign\xE9"
       "es\")",
       h0},
      {"HANDLE_FORM(\"Seconde\")", h2},
      {"HANDLE_FORM(\"seconde\")", "0"},
      {"HANDLE_FORM(\"No such window\")", "0"},
  });

  // A new object under the same number has a new handle.
  Execution r = Capture([] {
    // The statements are placed in Instruction_Courante and executed one at a time, without Lance,
    // so that the button is deleted and made again within the same run that h1 was read from. A
    // new run would replace the whole set of objects.
    Form1->Instruction_Courante = "DELETE 1";
    Programme_Arrete = 0;
    Execute_Instruction();
    Form1->Instruction_Courante = "BUTTON 1";
    Execute_Instruction();
  });
  ASSERT_EQ(r.Boite(), "");
  // The handle belongs to the object and not to its number. A handle kept by a program from before
  // DELETE must therefore not match the new button.
  EXPECT_NE(Valeur("HANDLE(1)"), h1);
  EXPECT_NE(Valeur("HANDLE(1)"), "0");
}

TEST(FonctionsObjets, HandleFormFindsAnotherProgramsWindow) {
  // The folder for links is declared outside the inner block, so it is destroyed after the window
  // link that works in it.
  const Dossier_Liens_Temporaire dossier;
  ASSERT_TRUE(dossier.Valide());
  {
    ASSERT_EQ(Lance("").Boite(), "");
    // A second listener in this same process plays the other program. It is found through the
    // title it listens under and is no object of the table.
    Lien_Fenetre autre;
    ASSERT_TRUE(autre.Ecoute("Autre programme"));
    const std::string h = Valeur("HANDLE_FORM(\"Autre programme\")");
    EXPECT_NE(h, "0");
    EXPECT_EQ(Valeur("HANDLE_FORM(\"Autre programme\")"), h);
    EXPECT_NE(h, Valeur("HANDLE(0)"));
    // Once the listener stops, its title must no longer be found, even though a handle was already
    // given out for it twice.
    autre.Arrete();
    EXPECT_EQ(Valeur("HANDLE_FORM(\"Autre programme\")"), "0");
  }
}

// ---------------------------------------------------------------- states, texts, lists

TEST(FonctionsObjets, StatesOfControls) {
  // Each control gets a state that its default would not show, such as a position of 7, -12 or 55,
  // while option 2 and tab 4 stay unmarked. PRINT into edit 10 supplies the text that the caret
  // then moves in.
  ASSERT_EQ(Lance("CHECK 1\nMARK_ON 1\nOPTION 2\nCONTAINER_TAB 3\nTAB 4\nTAB 5\nPARENT 4, 3\n"
                  "PARENT 5, 3\nMARK_ON 5\nTRACK_BAR 6\nPOSITION 6, 7\nSPIN 7\nPOSITION 7, -12\n"
                  "SCROLL_BAR 8\nPOSITION 8, 55\nPROGRESS_BAR 9\nPOSITION 9, 30\nEDIT 10\n"
                  "PRINT_TARGET_IS 10\nPRINT \"hello\"\nCARET_POSITION 10, 3\nGRID 11\nBUTTON 12\n")
                .Boite(),
            "");
  Verifie({
      {"CHECKED(1)", "1"},
      {"CHECKED(2)", "0"},
      {"CHECKED(4)", "0"},
      {"CHECKED(5)", "1"},
      {"CHECKED(12)", kType},
      {"POSITION(6)", "7"},
      {"POSITION(7)", "-12"},
      {"POSITION(8)", "55"},
      {"POSITION(9)", "30"},
      {"POSITION(12)", kType},
      {"POSITION(0)", kType},
      {"CARET_POSITION(10)", "3"},
      {"CARET_POSITION(0)", "0"},
      {"CARET_POSITION(12)", kType},
      {"TEXT$(10)", "hello"},
      {"GRID_NUMBER_COLUMN(11)", "5"},
      {"GRID_NUMBER_ROW(11)", "5"},
      {"GRID_NUMBER_ROW(12)", kType},
  });
  // Selecting three characters from index 1 of "hello" takes "ell" and leaves Qt's cursor at 4.
  // CARET_POSITION answers 1, so with a selection it reports the start and not the cursor.
  Objet<QLineEdit>(kEDIT, 10)->setSelection(1, 3);
  EXPECT_EQ(Valeur("CARET_POSITION(10)"), "1");
  EXPECT_EQ(Valeur("SELECT_READ$(10)"), "ell");
}

TEST(FonctionsObjets, TextsAndCaptions) {
  ASSERT_EQ(
      Lance(
          "CAPTION 0, \"Principale\"\nBUTTON 1\nCAPTION 1, \"Bouton \xE9t\xE9\"\nALPHA 2\n"
          "CAPTION 2, \"Etiquette\"\nFORM 3\nCAPTION 3, \"Fen\xEAtre\"\nCONTAINER 4\n"
          "CAPTION 4, \"Cadre\"\nPANEL 5\nCAPTION 5, \"Panneau\"\nSUB_MENU 6\nCAPTION 6, \"Menu\"\n"
          "CHECK 7\nCAPTION 7, \"Case\"\nTAB 8\nCAPTION 8, \"Onglet\"\nMEMO 9\nPRINT_TARGET_IS 9\n"
          "PRINT \"ab\"\nPRINT \"cd\"\nCOMBO 10\nSPIN 11\nPOSITION 11, 42\nEDIT 12\n")
          .Boite(),
      "");
  // A memo's lines are joined by a carriage return and a line feed, with nothing after the last:
  // printing "ab" and "cd" gives "ab\r\ncd". A spin box answers its value as text. The memo has
  // text but no caption, and the button a caption but no text.
  Verifie({
      {"CAPTION$(0)", "Principale"},
      {"CAPTION$(1)", "Bouton \xE9t\xE9"},
      {"CAPTION$(2)", "Etiquette"},
      {"CAPTION$(3)", "Fen\xEAtre"},
      {"CAPTION$(4)", "Cadre"},
      {"CAPTION$(5)", "Panneau"},
      {"CAPTION$(6)", "Menu"},
      {"CAPTION$(7)", "Case"},
      {"CAPTION$(8)", "Onglet"},
      {"CAPTION$(9)", kType},
      {"CAPTION$(13)", kAbsent},
      {"TEXT$(9)", "ab\r\ncd"},
      {"TEXT$(11)", "42"},
      {"TEXT$(12)", ""},
      {"TEXT$(1)", kType},
      {"SELECT_READ$(12)", ""},
      {"SELECT_READ$(1)", kType},
  });
  Objet<QComboBox>(kCOMBO, 10)->setEditText(QStringLiteral("saisie"));
  EXPECT_EQ(Valeur("TEXT$(10)"), "saisie");
  QPlainTextEdit* memo = Objet<QPlainTextEdit>(kMEMO, 9);
  // Qt separates the lines of selected text with a paragraph character of its own. The selection
  // must still come back with the same line ends as TEXT$.
  memo->selectAll();
  EXPECT_EQ(Valeur("SELECT_READ$(9)"), "ab\r\ncd");
}

TEST(FonctionsObjets, ListsAndTheirEntries) {
  ASSERT_EQ(
      Lance("MEMO 1\nPRINT_TARGET_IS 1\nPRINT \"un\"\nPRINT \"deux\"\nLIST 2\nPRINT_TARGET_IS 2\n"
            "PRINT \"a\"\nPRINT \"b\"\nPRINT \"c\"\nCOMBO 3\nPRINT_TARGET_IS 3\nPRINT \"x\"\n"
            "PRINT \"y\"\nDLIST 4\nMEMO 5\nBUTTON 6\n")
          .Boite(),
      "");
  // The list object 4 has no PRINT in the program above, so its lines are written straight into
  // the instance.
  Objet<TListe_Chaines>(kDLIST, 4)->Lignes = {"premier", "second \xE9"};
  // Entries count from 1, and reading past the last is a general function error, also when the
  // list is empty. With nothing selected the numeric ITEM_INDEX can answer 0, but ITEM_INDEX$ has
  // no text to give and faults.
  Verifie({
      {"COUNT(1)", "2"},
      {"COUNT(2)", "3"},
      {"COUNT(3)", "2"},
      {"COUNT(4)", "2"},
      {"COUNT(5)", "0"},
      {"COUNT(6)", kType},
      {"COUNT(0)", kType},
      {"ITEM_READ$(1, 2)", "deux"},
      {"ITEM_READ$(2, 3)", "c"},
      {"ITEM_READ$(3, 1)", "x"},
      {"ITEM_READ$(4, 2)", "second \xE9"},
      // Past the last entry.
      {"ITEM_READ$(1, 3)", kErreur},
      {"ITEM_READ$(2, 4)", kErreur},
      {"ITEM_READ$(4, 3)", kErreur},
      {"ITEM_READ$(5, 1)", kErreur},
      {"ITEM_READ$(2, 99999)", kErreur},
      {"ITEM_READ$(6, 1)", kType},
      // Nothing selected.
      {"ITEM_INDEX(2)", "0"},
      {"ITEM_INDEX$(2)", kErreur},
      {"ITEM_INDEX(6)", kType},
      {"ITEM_INDEX$(1)", kType},
  });
  // Qt counts rows from 0 and the language from 1, so row 1 here is read back as entry 2, "b".
  Objet<QListWidget>(kLIST, 2)->setCurrentRow(1);
  auto* combo = Objet<QComboBox>(kCOMBO, 3);
  combo->setCurrentIndex(1);
  Verifie({{"ITEM_INDEX(2)", "2"},
           {"ITEM_INDEX$(2)", "b"},
           {"ITEM_INDEX(3)", "2"},
           {"ITEM_INDEX$(3)", "y"}});
  // A combo whose edit text is no entry has none selected.
  combo->setEditText(QStringLiteral("autre"));
  // setEditText leaves the combo's current index on "y". The selection therefore has to be judged
  // by the text shown and not by that index.
  Verifie({{"ITEM_INDEX(3)", "0"}, {"ITEM_INDEX$(3)", kErreur}});
  // A memo's trailing empty line is no line.
  Objet<QPlainTextEdit>(kMEMO, 5)->setPlainText(QStringLiteral("seule\n"));
  Verifie({{"COUNT(5)", "1"}, {"ITEM_READ$(5, 1)", "seule"}, {"ITEM_READ$(5, 2)", kErreur}});
}

TEST(FonctionsObjets, GridsCellsAndPixelsToCells) {
  ASSERT_EQ(Lance("GRID 1\n").Boite(), "");
  auto* grille = Objet<TGrille_Objet>(kGRID, 1);
  // Ecrit_Cellule takes column then row, counted from 0, while GRID_READ$ takes row then column,
  // counted from 1. The cell written at (2, 1) is thus read with row 2, column 3, and the one at
  // (8, 9) with row 10, column 9, outside the five by five grid yet still readable.
  grille->Ecrit_Cellule(2, 1, "cellule");
  grille->Ecrit_Cellule(0, 0, "fixe");
  grille->Ecrit_Cellule(8, 9, "dehors");
  const int largeur = grille->columnWidth(0), hauteur = grille->rowHeight(0);
  // Pixels map to cells counted from 1, and 0 means past the last one. One pixel beyond the first
  // column's width is column 2, and one beyond two row heights is row 3. The product of two
  // eleven-digit numbers is about 1E22, more than a 64-bit integer holds, and must still answer 0.
  Verifie({
      {"GRID_READ$(1, 2, 3)", "cellule"},
      {"GRID_READ$(1, 1, 1)", "fixe"},
      {"GRID_READ$(1, 5, 5)", ""},
      {"GRID_READ$(1, 0, 1)", kErreur},
      {"GRID_READ$(1, 1, 0)", kErreur},
      {"GRID_READ$(1, 6, 1)", ""},
      {"GRID_READ$(1, 1, 99999)", ""},
      {"GRID_READ$(1, 10, 9)", "dehors"},
      {"GRID_READ$(1, 1, 0-1)", kNegatif},
      {"GRID_X_TO_COLUMN(1, 0)", "1"},
      {"GRID_Y_TO_ROW(1, 0)", "1"},
      {"GRID_X_TO_COLUMN(1, " + std::to_string(largeur + 1) + ")", "2"},
      {"GRID_Y_TO_ROW(1, " + std::to_string(hauteur * 2 + 1) + ")", "3"},
      {"GRID_X_TO_COLUMN(1, 5000)", "0"},
      {"GRID_X_TO_COLUMN(1, 99999999999999)", "0"},
      {"GRID_X_TO_COLUMN(1, 99999999999 * 99999999999)", "0"},
      {"GRID_Y_TO_ROW(1, 0-1)", kNegatif},
      {"GRID_Y_TO_ROW(0, 1)", kType},
  });
  EXPECT_THROW(Evalue_Expression_Chaine("GRID_READ$(1, 1.5, 1)"), Erreur_Externe);
  grille->Fixe_Lignes(8);
  EXPECT_EQ(Valeur("GRID_NUMBER_ROW(1)"), "8");
  EXPECT_EQ(Valeur("GRID_READ$(1, 8, 1)"), "") << "a cell never written is empty";
}

// ---------------------------------------------------------------- the event record

TEST(FonctionsObjets, ClickedIsReadAndCleared) {
  ASSERT_EQ(Lance("BUTTON 5\nPICTURE 3\nTRACK_BAR 4\nEND\n").Boite(), "");
  Capture([] { Clic(Objet<QWidget>(kBUTTON, 5), QPoint(5, 5)); });
  EXPECT_EQ(Valeur("CLICKED(5)"), "1");
  EXPECT_EQ(Valeur("CLICKED(5)"), "0") << "the read clears the flag";
  EXPECT_EQ(Valeur("DOUBLE_CLICKED(5)"), kType);
  EXPECT_EQ(Valeur("CLICKED(4)"), kType);

  QWidget* image = Objet<QWidget>(kPICTURE, 3);
  // The right click, the left click and the move use different points, so a coordinate stored
  // under the wrong event shows up in the table below.
  Capture([image] { Clic(image, QPoint(10, 20), Qt::RightButton); });
  Capture([image] { Clic(image, QPoint(7, 8)); });
  Capture(
      [image] { Souris(image, QEvent::MouseMove, QPoint(30, 40), Qt::NoButton, Qt::NoButton); });
  // The order of these rows is part of the test: a flag is read twice, 1 and then 0, while a
  // coordinate read twice stays the same. Track bar 4 received no event and answers 0.
  Verifie({
      {"MOUSE_RIGHT_UP(3)", "1"},
      {"MOUSE_RIGHT_UP(3)", "0"},
      {"MOUSE_RIGHT_DOWN(3)", "1"},
      {"MOUSE_RIGHT_DOWN(3)", "0"},
      {"MOUSE_LEFT_DOWN(3)", "1"},
      {"MOUSE_LEFT_DOWN(3)", "0"},
      {"MOUSE_LEFT_UP(3)", "1"},
      {"MOUSE_LEFT_UP(3)", "0"},
      // Coordinates stay until the next event.
      {"MOUSE_X_RIGHT_UP(3)", "10"},
      {"MOUSE_Y_RIGHT_UP(3)", "20"},
      {"MOUSE_X_RIGHT_DOWN(3)", "10"},
      {"MOUSE_Y_RIGHT_DOWN(3)", "20"},
      {"MOUSE_X_LEFT_DOWN(3)", "7"},
      {"MOUSE_Y_LEFT_DOWN(3)", "8"},
      {"MOUSE_X_LEFT_UP(3)", "7"},
      {"MOUSE_Y_LEFT_UP(3)", "8"},
      {"MOUSE_Y_LEFT_UP(3)", "8"},
      {"MOUSE_X_POSITION(3)", "30"},
      {"MOUSE_Y_POSITION(3)", "40"},
      {"MOUSE_X_POSITION(3)", "30"},
      {"MOUSE_X_POSITION(4)", "0"},
  });

  // The main form keeps its record in object 0; a program sees a click once.
  Registre_Objets[0].Clicked = 1;
  // The flag set just before is lost because starting a program resets the records. Without the
  // reset, a click from before the run would make this print 10.
  Execution r = Lance("DIM A, B\nA = CLICKED(0)\nB = CLICKED(0)\nPRINT A; B\n", {});
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "00\n") << "the run reset clears the record";
  Registre_Objets[0].Clicked = 1;
  EXPECT_EQ(Valeur("CLICKED(0)"), "1");
  EXPECT_EQ(Valeur("CLICKED(0)"), "0");
}

// ---------------------------------------------------------------- pixels and text extents

TEST(FonctionsObjets, PixelColoursAfterPrint) {
  ASSERT_EQ(
      Lance("PRINT \"MMMM\"\nPICTURE 2\nLEFT 2, 150\nPRINT_TARGET_IS 2\nPRINT \"MMMM\"\nBUTTON 3\n")
          .Boite(),
      "");
  // A black pixel of the text and the colour of a pixel outside it, on both canvases.
  for (int32_t n : {0, 2}) {
    QImage& image =
        qobject_cast<Widget_Canevas*>(n == 0 ? static_cast<QObject*>(Form1) : Instance(kPICTURE, 2))
            ->Image();
    // The value -1 means not found yet and is also what ends both loops. The search covers the
    // first 40 by 15 pixels, since the exact shape of the letters depends on the font, and the
    // assertion below stops the test if no black pixel is there.
    QPoint noir(-1, -1);
    for (int y = 0; y < 15 && noir.x() < 0; ++y)
      for (int x = 0; x < 40 && noir.x() < 0; ++x)
        if (image.pixelColor(x, y) == QColor(Qt::black)) noir = QPoint(x, y);
    ASSERT_GE(noir.x(), 0) << "no text on canvas " << n;
    const std::string xy = std::to_string(noir.x()) + ", " + std::to_string(noir.y()) + ")";
    const std::string o = std::to_string(n) + ", ";
    Verifie({{"COLOR_PIXEL_RED(" + o + xy, "0"},
             {"COLOR_PIXEL_GREEN(" + o + xy, "0"},
             {"COLOR_PIXEL_BLUE(" + o + xy, "0"}});
    // The point (90, 90) lies away from the text. Its expected components are read from the same
    // image, so the check holds whatever the background colour is.
    const QColor fond = image.pixelColor(90, 90);
    EXPECT_NE(fond, QColor(Qt::black));
    Verifie({{"COLOR_PIXEL_RED(" + o + "90, 90)", std::to_string(fond.red())},
             {"COLOR_PIXEL_GREEN(" + o + "90, 90)", std::to_string(fond.green())},
             {"COLOR_PIXEL_BLUE(" + o + "90, 90)", std::to_string(fond.blue())},
             // Outside the image there is no colour.
             {"COLOR_PIXEL_RED(" + o + "5000, 0)", "-1"},
             {"COLOR_PIXEL_BLUE(" + o + "0, 99999999999999)", "-1"},
             {"COLOR_PIXEL_BLUE(" + o + "99999999999 * 99999999999, 0)", "-1"}});
  }
  EXPECT_EQ(Valeur("COLOR_PIXEL_RED(2, 150, 0)"), "-1")
      << "the picture's bitmap, not the form under it";
  EXPECT_EQ(Valeur("COLOR_PIXEL_RED(3, 0, 0)"), kType);

  // A picture shrunk to nothing reads as no colour, without a fault.
  ASSERT_EQ(Lance("PICTURE 2\nWIDTH 2, 0\nHEIGHT 2, 0\nHIDE 2\n").Boite(), "");
  EXPECT_EQ(Valeur("COLOR_PIXEL_GREEN(2, 3, 3)"), "-1");
}

TEST(FonctionsObjets, TextExtentsInTheTargetsFont) {
  // Canvases and ordinary widgets measure differently here: the main form is compared with its own
  // measuring methods, the label and the list with the metrics of their Qt font. Nothing is
  // compared with a fixed pixel count, as fonts vary between machines.
  ASSERT_EQ(Lance("ALPHA 1\nPICTURE 2\nBUTTON 3\nLIST 4\n").Boite(), "");
  const QString mmmm = QStringLiteral("MMMM");
  EXPECT_EQ(Valeur("TEXT_WIDTH(\"MMMM\", 0)"), std::to_string(Form1->Largeur_Texte(mmmm)));
  EXPECT_EQ(Valeur("TEXT_HEIGHT(\"MMMM\", 0)"), std::to_string(Form1->Hauteur_Texte(mmmm)));
  EXPECT_GT(std::stoi(Valeur("TEXT_WIDTH(\"MMMM\", 2)")),
            std::stoi(Valeur("TEXT_WIDTH(\"M\", 2)")));
  const QFontMetrics fm(Objet<QLabel>(kALPHA, 1)->font());
  EXPECT_EQ(Valeur("TEXT_WIDTH(\"MMMM\", 1)"), std::to_string(fm.horizontalAdvance(mmmm)));
  EXPECT_EQ(Valeur("TEXT_HEIGHT(\"x\", 4)"),
            std::to_string(QFontMetrics(Objet<QWidget>(kLIST, 4)->font()).height()));
  EXPECT_EQ(Valeur("TEXT_WIDTH(\"\", 0)"), "0");
  EXPECT_EQ(Valeur("TEXT_HEIGHT(\"a\", 3)"), kType);
  EXPECT_EQ(Valeur("TEXT_HEIGHT(\"a\", 5)"), kAbsent);
}

// ---------------------------------------------------------------- file dialogs

TEST(FonctionsObjets, FileNameShowsTheDialog) {
  // The answers are used up in order, one for each dialog shown. An empty optional stands for a
  // cancelled dialog, which the program sees as "_". The chosen path is expected in the form
  // Chemin_Programme gives it.
  Options_Execution choix;
  choix.fichiers = {std::string("/tmp/dossier/choisi.txt"), std::nullopt};
  Execution r = Lance(
      "DIM A$, B$\nOPEN_DIALOG 1\nSAVE_DIALOG 2\nA$ = FILE_NAME$(1)\nB$ = FILE_NAME$(2)\n"
      "PRINT A$\nPRINT B$\nPRINT HANDLE(1)\n",
      choix);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.dialogues_fichier, 2);
  EXPECT_EQ(r.sortie, Chemin_Programme("/tmp/dossier/choisi.txt") + "\n_\n0\n");

  // Each evaluation shows it again.
  choix.fichiers = {std::nullopt, std::nullopt, std::nullopt};
  // Showing the dialog is an effect of the evaluation, so a loop of three must show three. A
  // result remembered from the first pass would leave the count at 1.
  r = Lance("DIM I\nOPEN_DIALOG 1\nFOR I = 1 TO 3\nPRINT FILE_NAME$(1)\nNEXT I\n", choix);
  EXPECT_EQ(r.dialogues_fichier, 3);
  EXPECT_EQ(r.sortie, "_\n_\n_\n");

  Verifie_Boites({
      {"DIM A$\nBUTTON 1\nA$ = FILE_NAME$(1)",
       "(52) Not correct string expression : Not successful function for this kind of OBJECT*"},
      {"DIM A$\nA$ = FILE_NAME$(0)",
       "(52) Not correct string expression : Not successful function for this kind of OBJECT*"},
  });
}

// ---------------------------------------------------------------- robustness

TEST(FonctionsObjets, ARecordWhosePlatformObjectIsGoneNeverCrashes) {
  ASSERT_EQ(Lance("").Boite(), "");
  const std::vector<std::string> fonctions = {"OBJECT_INTERNAL(30)",
                                              "ACTIVE(30)",
                                              "SHOW(30)",
                                              "LEFT(30)",
                                              "WIDTH_CLIENT(30)",
                                              "HANDLE(30)",
                                              "HANDLE_CANVAS(30)",
                                              "CARET_POSITION(30)",
                                              "CHECKED(30)",
                                              "CLICKED(30)",
                                              "COUNT(30)",
                                              "ITEM_INDEX(30)",
                                              "POSITION(30)",
                                              "GRID_NUMBER_ROW(30)",
                                              "GRID_X_TO_COLUMN(30, 5)",
                                              "COLOR_PIXEL_RED(30, 1, 1)",
                                              "TEXT_WIDTH(\"a\", 30)",
                                              "CAPTION$(30)",
                                              "TEXT$(30)",
                                              "ITEM_INDEX$(30)",
                                              "SELECT_READ$(30)",
                                              "FILE_NAME$(30)",
                                              "ITEM_READ$(30, 1)",
                                              "GRID_READ$(30, 1, 1)",
                                              "HANDLE_FORM(\"x\")"};
  // Running each function against each kind covers both the kind it accepts, where it reaches for
  // the missing instance, and the kinds it refuses.
  for (int32_t type : std::initializer_list<int32_t>{
           kSCENE3D,   kBUTTON,      kEDIT,          kMEMO,       kCOMBO,
           kALPHA,     kFORM,        kLIST,          kPICTURE,    kCHECK,
           kOPTION,    kMAIN_MENU,   kSUB_MENU,      kSOUND,      kMOVIE,
           kTRACK_BAR, kOPEN_DIALOG, kSAVE_DIALOG,   kSCROLL_BAR, kPROGRESS_BAR,
           kSPIN,      kGRID,        kCONTAINER,     24,          kBUTTON_PICTURE,
           kDLIST,     kSCENE2D,     kTIMER,         kPANEL,      kCONTAINER_OPTION,
           kHVIEWER,   kIMAGE,       kCONTAINER_TAB, kTAB}) {
    Tableau_Objets& r = Registre_Objets[30];
    r.Numero = 30;
    r.Type_Objet = type;
    // The record claims a kind and a number while its instance is null, so a lookup finds object
    // 30 and then has nothing behind it.
    r.Instance = nullptr;
    for (const std::string& f : fonctions) {
      const std::string v = Valeur(f);
      // Either an error or a neutral value is acceptable, but kAbsent is not in the list: the
      // record itself exists. An exception would also fail the test, since Valeur does not catch
      // it.
      EXPECT_TRUE(v == kErreur || v == kType || v == "0" || v == "1" || v == "" || v == "_")
          << f << " of kind " << type << ": " << v;
    }
  }
  // The table is global, so the slot is emptied again; otherwise later tests would meet an object
  // 30 with no instance.
  Registre_Objets[30] = Tableau_Objets{};
}
