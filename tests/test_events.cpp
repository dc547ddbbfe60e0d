// Events: handlers reached by platform input, the branch while the program
// runs, the queue after END, key and modifier codes, and the event statements.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <string>
#include <vector>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/events.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"

namespace {

// Gives a reference into the registry, so a field read after an event shows its new value. The
// index is not checked: n must be an object number the registry holds.
const Tableau_Objets& Fiche(int32_t n) { return Registre_Objets[static_cast<size_t>(n)]; }

// The table is indexed by kind first, then by object number. The slot is null once the object has
// been deleted, as the DELETE test below relies on.
QObject* Instance(int32_t type, int32_t n) {
  return Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)];
}

// The cast gives null for an instance that is no widget, such as the QTimer of a TIMER or the
// QAction of a SUB_MENU; those are fetched with Instance and a static cast.
QWidget* Widget(int32_t type, int32_t n) { return qobject_cast<QWidget*>(Instance(type, n)); }

// bouton is the button that changes and tenus the buttons down after the change: a press passes
// the button in both, a release passes NoButton as tenus. sendEvent is synchronous, so the
// handlers have run when this returns.
void Souris(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton bouton,
            Qt::MouseButtons tenus) {
  QMouseEvent e(type, p, w->mapToGlobal(p), bouton, tenus, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// The point must lie inside the widget, because a release outside it does not count as a click.
void Clic(QWidget* w, QPoint p = QPoint(5, 5), Qt::MouseButton bouton = Qt::LeftButton) {
  Souris(w, QEvent::MouseButtonPress, p, bouton, bouton);
  Souris(w, QEvent::MouseButtonRelease, p, bouton, Qt::NoButton);
}

// texte is the character the key produces. It is left empty where a test looks at codes alone, and
// given where the text itself or a control's input matters.
void Touche(QWidget* w, QEvent::Type type, int touche, Qt::KeyboardModifiers m,
            const QString& texte = QString()) {
  QKeyEvent e(type, touche, m, texte);
  QCoreApplication::sendEvent(w, &e);
}

double Reel(const char* nom) { return Valeur_Reelle(nom); }

}  // namespace

// ---------------------------------------------------------------- after END: the queue

TEST(Evenements, ClickAfterEndRunsTheLabelsCodeThroughTheQueue) {
  // Lance runs the program up to END, and the objects and labels it made stay in place afterwards.
  // That is why the click can be sent in a separate Capture, whose output holds just what the
  // label printed.
  Execution r = Lance(
      "DIM N\nLABEL CLIC\nBUTTON 5\nON_CLICK 5, CLIC\nEND\nCLIC:\nN = N + 1\nPRINT NUMBER_CLICK\n"
      "RETURN\n");
  ASSERT_EQ(r.Boite(), "");
  r = Capture([] { Clic(Widget(kBUTTON, 5)); });
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "5\n");
  EXPECT_EQ(Reel("N"), 1);
  EXPECT_EQ(Fiche(5).Clicked, 1);
  EXPECT_EQ(Numero_Click, 5);
  // The label's code runs although the program has ended, and the stopped state must be back
  // afterwards, with the dispatcher and form counters at 0. Otherwise the second click below would
  // not start from the same state.
  EXPECT_EQ(Programme_Arrete, 1);
  EXPECT_EQ(Evenements_En_Cours, 0);
  EXPECT_EQ(Form1->Dans_Evenement, 0);
  EXPECT_TRUE(File_Evenements.empty());
  // A second click runs it again.
  r = Capture([] { Clic(Widget(kBUTTON, 5)); });
  EXPECT_EQ(Reel("N"), 2);
}

TEST(Evenements, ClickWhileTheProgramWaitsInALoopIsAGosub) {
  // The click arrives while WHILE processes messages: the label's code runs
  // like a GOSUB from the WHILE and comes back after it.
  QTimer clic;
  // An interval of 0 makes the timer fire whenever the event loop gets a turn, so the click comes
  // in during the program's own message processing.
  clic.setInterval(0);
  QObject::connect(&clic, &QTimer::timeout, [&clic] {
    // The timer can fire before BUTTON or ON_CLICK has run. The size test comes first because the
    // later ones look at entry 5, and -1 means that no label is attached yet.
    if (static_cast<size_t>(5) < Registre_Objets.size() && !Not_Object(5) &&
        Registre_Objets[5].Label_Click != -1) {
      // Stopping before the click keeps the timer from sending another one if the label's code
      // processes messages in turn.
      clic.stop();
      Clic(Widget(kBUTTON, 5));
    }
  });
  clic.start();
  // The bound on N ends the loop if the click never gets through, so the test fails instead of
  // hanging.
  Execution r = Lance(
      "DIM F, N\nLABEL CLIC\nBUTTON 5\nON_CLICK 5, CLIC\nWHILE F = 0 AND N < 1000000\nN = N + 1\n"
      "END_WHILE\nPRINT \"done\"\nEND\nCLIC:\nF = 1\nPRINT \"clic\"\nRETURN\n");
  clic.stop();
  EXPECT_EQ(r.Boite(), "");
  // "clic" comes before "done" because the label's code ran inside the loop and then returned to
  // it.
  EXPECT_EQ(r.sortie, "clic\ndone\n");
  EXPECT_EQ(Reel("F"), 1);
  // N below its bound shows that F = 1 ended the loop, not the counter.
  EXPECT_LT(Reel("N"), 1000000);
  // RETURN has popped the return address that the event pushed.
  EXPECT_EQ(Nombre_Retours, 0);
}

TEST(Evenements, MouseButtonsRecordTheirStateAndBranch) {
  Execution r = Lance("DIM U, D\nLABEL HAUT, BAS\nPICTURE 3\nON_MOUSE_UP 3, HAUT\nON_MOUSE_DOWN 3, BAS\n"
                      "END\nHAUT:\nU = U + 1\nRETURN\nBAS:\nD = D + 1\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  QWidget* image = Widget(kPICTURE, 3);
  // Clic sends a press and then a release at the same point, so BAS and HAUT each run once and
  // both sets of coordinates are 10, 20.
  r = Capture([image] { Clic(image, QPoint(10, 20), Qt::RightButton); });
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Reel("U"), 1);
  EXPECT_EQ(Reel("D"), 1);
  EXPECT_EQ(Fiche(3).Right_Up, 1);
  EXPECT_EQ(Fiche(3).Right_Down, 1);
  EXPECT_EQ(Fiche(3).X_Right_Up, 10);
  EXPECT_EQ(Fiche(3).Y_Right_Up, 20);
  EXPECT_EQ(Fiche(3).Left_Up, 0);
  // Any other button counts as the left one.
  Capture([image] { Clic(image, QPoint(7, 8), Qt::MiddleButton); });
  EXPECT_EQ(Fiche(3).Left_Up, 1);
  EXPECT_EQ(Fiche(3).X_Left_Down, 7);
  EXPECT_EQ(Fiche(3).Y_Left_Down, 8);
  // One label serves both buttons: the right click raised U to 1 and the middle click raises it to
  // 2.
  EXPECT_EQ(Reel("U"), 2);
}

TEST(Evenements, MouseMoveOnTheMainForm) {
  Execution r = Lance("DIM M\nLABEL BOUGE\nON_MOUSE_MOVE 0, BOUGE\nEND\nBOUGE:\nM = M + 1\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  // Qt delivers a move with no button held just to widgets that track the mouse, so the move sent
  // below depends on this.
  EXPECT_TRUE(Form1->hasMouseTracking());
  Capture([] { Souris(Form1, QEvent::MouseMove, QPoint(30, 40), Qt::NoButton, Qt::NoButton); });
  EXPECT_EQ(Reel("M"), 1);
  EXPECT_EQ(Fiche(0).Mouse_X, 30);
  EXPECT_EQ(Fiche(0).Mouse_Y, 40);
}

TEST(Evenements, ClicksStayWithTheObjectTheyHappenOn) {
  Execution r = Lance(
      "DIM A, F, M\nLABEL LA, LF, LM\nALPHA 2\nMEMO 4\nLEFT 4, 200\nON_CLICK 2, LA\nON_CLICK 0, LF\n"
      "ON_CLICK 4, LM\nEND\nLA:\nA = A + 1\nRETURN\nLF:\nF = F + 1\nRETURN\nLM:\nM = NUMBER_CLICK\n"
      "RETURN\n");
  ASSERT_EQ(r.Boite(), "");
  // F staying at 0 shows that a click on a control is not counted for the main form as well.
  Capture([] { Clic(Widget(kALPHA, 2)); });
  EXPECT_EQ(Reel("A"), 1);
  EXPECT_EQ(Reel("F"), 0);
  Capture([] { Clic(Form1, QPoint(150, 300)); });
  EXPECT_EQ(Reel("F"), 1);
  // A memo's clicks come from its viewport.
  auto* memo = static_cast<QPlainTextEdit*>(Instance(kMEMO, 4));
  Capture([memo] { Clic(memo->viewport()); });
  EXPECT_EQ(Reel("M"), 4);
  EXPECT_EQ(Reel("F"), 1);
  // A release outside the object is no click.
  Capture([] {
    // The release goes to the widget that got the press, as Qt does while a button is held, but
    // its point x = 500 lies outside. The count stays at the 1 of the earlier click.
    Souris(Widget(kALPHA, 2), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Souris(Widget(kALPHA, 2), QEvent::MouseButtonRelease, QPoint(500, 5), Qt::LeftButton, Qt::NoButton);
  });
  EXPECT_EQ(Reel("A"), 1);
}

TEST(Evenements, DoubleClickGivesOneClickAndOneDoubleClick) {
  Execution r = Lance("DIM C, D\nLABEL LC, LD\nEDIT 3\nON_CLICK 3, LC\nON_DOUBLE_CLICK 3, LD\nEND\n"
                      "LC:\nC = C + 1\nRETURN\nLD:\nD = NUMBER_DOUBLE_CLICK\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  QWidget* edit = Widget(kEDIT, 3);
  // This is the order in which Qt reports a double click: press, release, double click in place of
  // the second press, release. The last release must not count as another click, so C stays at 1.
  Capture([edit] {
    Clic(edit);
    Souris(edit, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Souris(edit, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  });
  EXPECT_EQ(Reel("C"), 1);
  // The label stores NUMBER_DOUBLE_CLICK, so 3 is the number of the EDIT and not a count.
  EXPECT_EQ(Reel("D"), 3);
  EXPECT_EQ(Fiche(3).Double_Clicked, 1);
}

TEST(Evenements, SignalsOfCombosMenusAndChanges) {
  // Each label stores the number of the object that fired, so one value shows both that the
  // handler ran and for which object.
  Execution r = Lance(
      "DIM C, S, E\nLABEL LC, LS, LE\nCOMBO 2\nSUB_MENU 3\nEDIT 4\nON_CLICK 2, LC\nON_CLICK 3, LS\n"
      "ON_CHANGE 4, LE\nEND\nLC:\nC = NUMBER_CLICK\nRETURN\nLS:\nS = NUMBER_CLICK\nRETURN\n"
      "LE:\nE = NUMBER_CHANGE\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  auto* combo = static_cast<QComboBox*>(Instance(kCOMBO, 2));
  Capture([combo] {
    // The item must exist before index 0 is announced. Qt emits activated for a choice made by the
    // user and not for changes made by code, so the test emits it itself.
    combo->addItem("un");
    emit combo->activated(0);
  });
  EXPECT_EQ(Reel("C"), 2);
  Capture([] { static_cast<QAction*>(Instance(kSUB_MENU, 3))->trigger(); });
  EXPECT_EQ(Reel("S"), 3);
  // setText emits textChanged but not textEdited, so a change made by code has to reach the
  // ON_CHANGE label too.
  Capture([] { static_cast<QLineEdit*>(Instance(kEDIT, 4))->setText("x"); });
  EXPECT_EQ(Reel("E"), 4);
}

TEST(Evenements, AttachingTwiceFiresOnce) {
  // Each event statement is given twice for the same object. One setText or one press must still
  // raise its counter by 1, not 2.
  Execution r = Lance(
      "DIM N, D\nLABEL L, B\nEDIT 3\nBUTTON 5\nON_CHANGE 3, L\nON_CHANGE 3, L\nON_MOUSE_DOWN 5, B\n"
      "ON_MOUSE_DOWN 5, B\nEND\nL:\nN = N + 1\nRETURN\nB:\nD = D + 1\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  Capture([] { static_cast<QLineEdit*>(Instance(kEDIT, 3))->setText("abc"); });
  EXPECT_EQ(Reel("N"), 1);
  Capture([] { Clic(Widget(kBUTTON, 5)); });
  EXPECT_EQ(Reel("D"), 1);
  // OFF_CHANGE leaves the handler attached but without a label.
  Form1->Instruction_Courante = "OFF_CHANGE 3";
  Capture([] {
    // The program is marked as running just for the statement and as stopped again before setText,
    // so the change arrives in the same state as after END.
    Programme_Arrete = 0;
    Execute_Instruction();
    Programme_Arrete = 1;
    static_cast<QLineEdit*>(Instance(kEDIT, 3))->setText("def");
  });
  EXPECT_EQ(Reel("N"), 1);
}

TEST(Evenements, FormEvents) {
  Execution r = Lance(
      "DIM C, Z, S, A\nLABEL LC, LZ, LS, LA\nFORM 2\nON_CLOSE 2, LC\nON_RESIZE 2, LZ\nON_SHOW 2, LS\n"
      "ON_ACTIVATE 2, LA\nEND\nLC:\nC = C + 1\nRETURN\nLZ:\nZ = Z + 1\nRETURN\nLS:\nS = NUMBER_SHOW\n"
      "RETURN\nLA:\nA = NUMBER_ACTIVATE\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  QWidget* forme = Widget(kFORM, 2);
  // The new size must differ from the current one, since Qt sends no resize event otherwise.
  Capture([forme] { forme->resize(400, 300); });
  EXPECT_EQ(Reel("Z"), 1);
  Capture([forme] { forme->close(); });
  EXPECT_EQ(Reel("C"), 1);
  EXPECT_FALSE(forme->isVisible());  // a FORM closed is only hidden
  // Closing keeps the object in the registry, which is what lets the same widget be shown again
  // below and fire ON_SHOW.
  EXPECT_FALSE(Not_Object(2));
  Capture([forme] { forme->show(); });
  EXPECT_EQ(Reel("S"), 2);
  // The activation event is sent directly, so the result does not depend on whether the window
  // system really activates the window.
  Capture([forme] {
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(forme, &activation);
  });
  EXPECT_EQ(Reel("A"), 2);
  EXPECT_EQ(Numero_Activate, 2);
}

TEST(Evenements, ClosingTheMainForm) {
  Options_Execution editeur;
  // With this option false the program runs as if started from the editor, and the messages meant
  // for the editor are collected in r.editeur.
  editeur.hors_editeur = false;
  Execution r = Lance("DIM N\nLABEL BYE\nON_CLOSE 0, BYE\nEND\nBYE:\nN = 1\nRETURN\n", editeur);
  ASSERT_TRUE(r.editeur.empty());
  r = Capture([] { Form1->close(); }, editeur);
  EXPECT_EQ(Reel("N"), 1);
  // The label runs and the report is sent as well, exactly once. Handling ON_CLOSE does not
  // replace the report.
  EXPECT_EQ(r.editeur, (std::vector<std::string>{"-2/Close"}));
  EXPECT_TRUE(r.terminaison);
  // Without a label the report still goes to the editor; outside the editor
  // nothing is sent.
  Lance("END\n", editeur);
  r = Capture([] { Form1->close(); }, editeur);
  EXPECT_EQ(r.editeur, (std::vector<std::string>{"-2/Close"}));
  Lance("END\n");
  r = Capture([] { Form1->close(); });
  EXPECT_TRUE(r.editeur.empty());
  // Form1 is shared by the tests and has just been closed, so it is shown again for those that
  // follow.
  Form1->show();
}

TEST(Evenements, TimerTicks) {
  Execution r = Lance("DIM N\nLABEL T\nTIMER 1\nON_TIMER 1, T\nEND\nT:\nN = N + 1\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  auto* minuterie = static_cast<QTimer*>(Instance(kTIMER, 1));
  ASSERT_TRUE(minuterie->isActive());
  // A 1 ms interval replaces the one the TIMER started with, so that three ticks come quickly.
  minuterie->setInterval(1);
  QElapsedTimer attente;
  attente.start();
  Capture([&attente] {
    while (Reel("N") < 3 && attente.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  });
  // The loop gives up after 20 seconds, so a dead timer fails here instead of hanging. More than
  // three ticks is fine, because several can be handled in one round of processEvents.
  EXPECT_GE(Reel("N"), 3);
}

// ---------------------------------------------------------------- keys

TEST(Evenements, KeyCodesAndModifierCodes) {
  Execution r = Lance("DIM D, U\nLABEL KD, KU\nON_KEY_DOWN 0, KD\nON_KEY_UP 0, KU\nEND\nKD:\nD = D + 1\n"
                      "RETURN\nKU:\nU = U + 1\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  struct Cas {
    Qt::KeyboardModifiers m;
    int32_t special;
  };
  // Shift, Alt and Control give 1, 2 and 3 alone, and the pairs give 4, 5 and 6. With all three
  // held the result is again 6, so Shift makes no difference once Alt and Control are both down.
  const std::vector<Cas> cas = {
      {Qt::NoModifier, 0},
      {Qt::ShiftModifier, 1},
      {Qt::AltModifier, 2},
      {Qt::ControlModifier, 3},
      {Qt::ShiftModifier | Qt::AltModifier, 4},
      {Qt::ShiftModifier | Qt::ControlModifier, 5},
      {Qt::AltModifier | Qt::ControlModifier, 6},
      {Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, 6},
  };
  for (const Cas& c : cas) {
    Capture([&c] {
      // The press and the release use different keys, A (65) and F5 (116), so a mix-up between the
      // fields for key down and key up would show.
      Touche(Form1, QEvent::KeyPress, Qt::Key_A, c.m);
      EXPECT_EQ(Form1->Code_Touche_Bas, 65);
      EXPECT_EQ(Form1->Special_Touche_Bas, c.special) << c.m;
      Touche(Form1, QEvent::KeyRelease, Qt::Key_F5, c.m);
      EXPECT_EQ(Form1->Code_Touche_Haut, 116);
      EXPECT_EQ(Form1->Special_Touche_Haut, c.special) << c.m;
    });
  }
  // One press and one release are sent for each case, so both counters end at the number of cases,
  // 8.
  EXPECT_EQ(Reel("D"), static_cast<double>(cas.size()));
  EXPECT_EQ(Reel("U"), static_cast<double>(cas.size()));
  // 0 is the object number of the main form, which received the keys.
  EXPECT_EQ(Numero_Key_Down, 0);
  EXPECT_EQ(Numero_Key_Up, 0);

  // The left mouse button held counts for a key press (4), not for its release.
  Capture([] {
    // The press is left without its release, so the button counts as held during the key events
    // that follow.
    Souris(Form1, QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    Touche(Form1, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(Form1->Special_Touche_Bas, 4);
    // The state table is indexed by virtual key code, and code 1 is the left mouse button.
    EXPECT_EQ(Etat_Touches[1], 1);
    Touche(Form1, QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(Form1->Special_Touche_Haut, 0);
    Touche(Form1, QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier | Qt::ControlModifier);
    // Modifiers take precedence over the mouse: Shift with Control gives 5 although the button is
    // still held. Without modifiers the button gives 4, the same value as Shift with Alt.
    EXPECT_EQ(Form1->Special_Touche_Bas, 5);
    Souris(Form1, QEvent::MouseButtonRelease, QPoint(300, 300), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Etat_Touches[1], 0);
  });
  // The press of Shift itself is held Shift; its release is not.
  Capture([] {
    // The flags are set against the expected result: the press carries no modifier and must give
    // 1, the release carries Shift and must give 0. The code therefore has to take the key itself
    // into account and not just the flags.
    Touche(Form1, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(Form1->Code_Touche_Bas, 16);
    EXPECT_EQ(Form1->Special_Touche_Bas, 1);
    Touche(Form1, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(Form1->Special_Touche_Haut, 0);
  });
  // Presses sent without their release leave no key held for later tests.
  Etat_Touches.fill(0);
}

TEST(Evenements, VirtualKeyCodes) {
  struct Cas {
    int touche;
    Qt::KeyboardModifiers m;
    quint32 natif;
    uint16_t code;
  };
  // The same Qt key can give two codes depending on the keypad flag: 5 gives 101 on the keypad (96
  // + 5), and minus gives 109 there but 189 on the main keys. Enter gives 13 in both places. "!"
  // with Shift and no scan code gives 49, the key "1", and an unknown key gives 0.
  const std::vector<Cas> cas = {
      {Qt::Key_A, {}, 0, 65}, {Qt::Key_Z, Qt::ShiftModifier, 0, 90}, {Qt::Key_0, {}, 0, 48},
      {Qt::Key_9, {}, 0, 57}, {Qt::Key_5, Qt::KeypadModifier, 0, 101}, {Qt::Key_0, Qt::KeypadModifier, 0, 96},
      {Qt::Key_F1, {}, 0, 112}, {Qt::Key_F12, {}, 0, 123}, {Qt::Key_Left, {}, 0, 37},
      {Qt::Key_Up, {}, 0, 38}, {Qt::Key_Right, {}, 0, 39}, {Qt::Key_Down, {}, 0, 40},
      {Qt::Key_Return, {}, 0, 13}, {Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
      {Qt::Key_Escape, {}, 0, 27}, {Qt::Key_Space, {}, 0, 32}, {Qt::Key_Shift, {}, 0, 16},
      {Qt::Key_Control, {}, 0, 17}, {Qt::Key_Alt, {}, 0, 18}, {Qt::Key_Backspace, {}, 0, 8},
      {Qt::Key_Tab, {}, 0, 9}, {Qt::Key_Delete, {}, 0, 46}, {Qt::Key_Insert, {}, 0, 45},
      {Qt::Key_Home, {}, 0, 36}, {Qt::Key_End, {}, 0, 35}, {Qt::Key_PageUp, {}, 0, 33},
      {Qt::Key_PageDown, {}, 0, 34}, {Qt::Key_Asterisk, Qt::KeypadModifier, 0, 106},
      {Qt::Key_Plus, Qt::KeypadModifier, 0, 107}, {Qt::Key_Minus, Qt::KeypadModifier, 0, 109},
      {Qt::Key_Slash, Qt::KeypadModifier, 0, 111}, {Qt::Key_Exclam, Qt::ShiftModifier, 0, 49},
      {Qt::Key_Comma, {}, 0, 188}, {Qt::Key_Minus, {}, 0, 189}, {Qt::Key_Period, {}, 0, 190},
      // A key of the digit row by its position (a French keyboard's "&" gives 1).
      {Qt::Key_Ampersand, {}, 10, 49}, {Qt::Key_Eacute, {}, 11, 50},
      {Qt::Key_unknown, {}, 0, 0},
  };
  for (const Cas& c : cas) {
    // natif is passed as the native scan code, and the native virtual key stays 0. The result thus
    // has to come from the Qt key, the modifiers and the scan code: "&" with scan code 10 gives
    // 49, the code of "1".
    QKeyEvent e(QEvent::KeyPress, c.touche, c.m, c.natif, 0, 0);
    EXPECT_EQ(Code_Touche_Virtuelle(e), c.code) << c.touche;
  }
}

TEST(Evenements, KeysOnTheMainFormFillInkeyAndTheKeyState) {
  // The program attaches no key label, so the text and the key state must be filled without any
  // ON_KEY statement.
  Lance("END\n");
  Capture([] {
    Touche(Form1, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Form1->Texte_Inkey, "a");
    EXPECT_EQ(Etat_Touches[65], 1);
    Touche(Form1, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Etat_Touches[65], 0);
    Touche(Form1, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Form1->Texte_Inkey, "\r");
    Touche(Form1, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    Touche(Form1, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(Etat_Touches[16], 1);
    // Shift sets two entries, the general code 16 and the left Shift code 160. Its release must
    // clear both, or a program would go on seeing one of them held.
    EXPECT_EQ(Etat_Touches[160], 1);
    Touche(Form1, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(Etat_Touches[16], 0);
    EXPECT_EQ(Etat_Touches[160], 0);
  });
}

TEST(Evenements, KeysOfAControl) {
  Execution r = Lance("DIM K, F\nLABEL LK, LF\nBUTTON 2\nON_KEY_DOWN 2, LK\nON_KEY_DOWN 0, LF\nEND\n"
                      "LK:\nK = NUMBER_KEY_DOWN\nRETURN\nLF:\nF = F + 1\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  QWidget* bouton = Widget(kBUTTON, 2);
  // The main form is the active window and the button has the focus.
  QApplication::setActiveWindow(Form1);
  bouton->setFocus();
  Capture([bouton] {
    Touche(bouton, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    Touche(bouton, QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
  });
  // 88 is the code of X. A release on a control must clear the same key table as one on the main
  // form.
  EXPECT_EQ(Etat_Touches[88], 0);
  EXPECT_EQ(Reel("K"), 2);
  // The code of the last key is kept in Form1 even when the key went to a control.
  EXPECT_EQ(Form1->Code_Touche_Bas, 88);
  // The button does not take the key, but the form does not get it either
  // while one of its controls has the focus.
  ASSERT_EQ(QApplication::focusWidget(), bouton);
  EXPECT_EQ(Reel("F"), 0);
}

TEST(Evenements, ActivatingTheMainFormTakesTheFocusFromItsControls) {
  Execution r = Lance("BUTTON 2\nEND\n");
  ASSERT_EQ(r.Boite(), "");
  QWidget* bouton = Widget(kBUTTON, 2);
  bouton->setFocus();
  Capture([] {
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Form1, &activation);
  });
  // QWidget::focusWidget gives the widget of this window that last received setFocus, so the check
  // holds even if the window is not really active. Without the handling of the activation it would
  // still be the button.
  EXPECT_EQ(Form1->focusWidget(), Form1);
}

TEST(Evenements, ShowOfATab) {
  Execution r = Lance("DIM S\nLABEL L\nCONTAINER_TAB 1\nTAB 2\nTAB 3\nPARENT 2, 1\nPARENT 3, 1\n"
                      "ON_SHOW 3, L\nEND\nL:\nS = NUMBER_SHOW\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  auto* onglets = static_cast<QTabWidget*>(Instance(kCONTAINER_TAB, 1));
  // Index 1 is used next, so both tabs must have been added. The first page added to a QTabWidget
  // becomes current, which makes the switch to index 1 a real change that shows TAB 3.
  ASSERT_EQ(onglets->count(), 2);
  Capture([onglets] { onglets->setCurrentIndex(1); });
  EXPECT_EQ(Reel("S"), 3);
}

// ---------------------------------------------------------------- TRIGGER_CLICK, user event

TEST(Evenements, TriggerClick) {
  Execution r = Lance(
      "DIM N\nLABEL L\nBUTTON 4\nON_CLICK 4, L\nTRIGGER_CLICK 4\nPRINT \"after\"\nEND\nL:\n"
      "PRINT NUMBER_CLICK\nRETURN\n");
  EXPECT_EQ(r.Boite(), "");
  // The label's code runs before the statement after TRIGGER_CLICK, so "4" is printed ahead of
  // "after".
  EXPECT_EQ(r.sortie, "4\nafter\n");
  EXPECT_EQ(Fiche(4).Clicked, 1);
  // For the main form with a label attached, the statement is accepted but the label's code does
  // not run. Without a label, the same statement stops with error 172, as the first cases below
  // show.
  r = Lance("LABEL L\nON_CLICK 0, L\nTRIGGER_CLICK 0\nPRINT \"after\"\nEND\nL:\nPRINT \"no\"\nRETURN\n");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "after\n");
  struct Cas {
    const char* programme;
    const char* boite;
  };
  // The TRACK_BAR has no label either but gives 50 and not 172, so its kind is checked before the
  // label. A number that is in range but not created (4) gives 51, and one out of range (36) gives
  // 47.
  for (const Cas& c : std::vector<Cas>{
           {"BUTTON 4\nTRIGGER_CLICK 4", "(172) No active ON_CLICK for this object. Line : 2"},
           {"TRIGGER_CLICK 0", "(172) No active ON_CLICK for this object. Line : 1"},
           {"TRACK_BAR 4\nTRIGGER_CLICK 4", "(50) Not successful command for this kind of OBJECT. Line : 2"},
           {"TRIGGER_CLICK 4", "(51) OBJECT does not exist (Not Created). Line : 1"},
           {"TRIGGER_CLICK 36", "(47) OBJECT number out of range. Line : 1"},
       }) {
    EXPECT_EQ(Lance(c.programme).Boite(), c.boite) << c.programme;
  }
}

TEST(Evenements, UserEvent) {
  // The statement names the label in lower case and must still find U, because label names are
  // matched without regard to case.
  Execution r = Lance("DIM A, B\nLABEL U\nON_USER_EVENT u\nEND\nU:\nA = USER_EVENT_LPARAM\n"
                      "B = USER_EVENT_WPARAM\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  Capture([] { OnUserEvent(7, 9); });
  EXPECT_EQ(Reel("A"), 7);
  EXPECT_EQ(Reel("B"), 9);
  // Without a label nothing happens and the parameters stay.
  r = Lance("LABEL U\nON_USER_EVENT U\nOFF_USER_EVENT\nEND\nU:\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  Capture([] { OnUserEvent(1, 2); });
  // The 7 and 9 date from the first program: neither the start of the second one nor the call with
  // 1 and 2 replaces them.
  EXPECT_EQ(User_Event_WParam, 7);
  EXPECT_EQ(User_Event_LParam, 9);
  EXPECT_EQ(Lance("ON_USER_EVENT NONE").Boite(), "(56) Not a legal label. Line : 1");
}

// ---------------------------------------------------------------- the event statements

TEST(EvenementsInstructions, ErrorsInTheirOrderAndAcceptedKinds) {
  struct Cas {
    std::string programme;
    std::string boite;
  };
  const std::string tete = "LABEL L\nBUTTON 1\nFORM 2\nTAB 3\nEDIT 4\nTIMER 5\nCOMBO 6\nHVIEWER 7\n";
  // The cases with two mistakes fix the order of the checks: 40 with X reports the number's range,
  // 9 with X reports the label, and 9 with L the missing object. ON and OFF forms can accept
  // different kinds: a BUTTON refuses ON_DOUBLE_CLICK but takes OFF_DOUBLE_CLICK, while a TAB
  // takes ON_SHOW but refuses OFF_SHOW.
  const std::vector<Cas> cas = {
      {"BUTTON 3\nON_CLICK 3, L\nLABEL L\nEND\nL:\nRETURN", "(56) Not a legal label. Line : 2"},
      {tete + "ON_CLICK 1 +, L", "(46) Not correct expression in OBJECT number : *"},
      {tete + "ON_CLICK 40, X", "(47) OBJECT number out of range. Line : 9"},
      {tete + "ON_CLICK 9, X", "(56) Not a legal label. Line : 9"},
      {tete + "ON_CLICK 9, L", "(51) OBJECT does not exist (Not Created). Line : 9"},
      {tete + "ON_CLICK 1, l", ""},
      {tete + "ON_DOUBLE_CLICK 1, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "OFF_DOUBLE_CLICK 1", ""},
      {tete + "ON_CHANGE 0, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "OFF_CHANGE 0", ""},
      {tete + "ON_TIMER 0, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "ON_TIMER 5, L", ""},
      {tete + "ON_SHOW 3, L", ""},
      {tete + "OFF_SHOW 3", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "ON_MOVE 2, L", ""},
      {tete + "ON_CLOSE 1, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "OFF_ACTIVATE 0", ""},
      {tete + "ON_KEY_UP 7, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "ON_KEY_DOWN 6, L", ""},
      {tete + "ON_MOUSE_MOVE 6, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "ON_MOUSE_UP 5, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "ON_MOUSE_DOWN 7, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "ON_MOUSE_DOWN 3, L", ""},
      {tete + "OFF_MOUSE_MOVE 0", ""},
      {tete + "ON_RESIZE 4, L", "(50) Not successful command for this kind of OBJECT. Line : 9"},
      {tete + "OFF_CLICK 5", ""},
      {tete + "ON_CLICK 5, L", ""},
  };
  for (const Cas& c : cas) {
    // END and the label L are appended so that the L named in the cases exists and a statement
    // that is accepted runs on to a normal end.
    std::string boite = Lance(c.programme + "\nEND\nL:\nRETURN").Boite();
    // A final "*" in the expected text means that just the part before it is compared, leaving the
    // detail after it open. The test for empty comes first because back() may not be called on an
    // empty string.
    if (!c.boite.empty() && c.boite.back() == '*')
      EXPECT_EQ(boite.substr(0, c.boite.size() - 1), c.boite.substr(0, c.boite.size() - 1)) << c.programme;
    else
      EXPECT_EQ(boite, c.boite) << c.programme;
  }
}

TEST(EvenementsInstructions, LabelsAreWrittenAndCleared) {
  Execution r = Lance("LABEL L\nFORM 2\nON_CLICK 2, L\nON_RESIZE 2, L\nON_ACTIVATE 0, L\nOFF_ACTIVATE 0\n"
                      "ON_KEY_DOWN 2, L\nOFF_KEY_DOWN 2\nEND\nL:\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  int32_t index = -1;
  // Is_Label fills index, and the Label_ fields of an object are expected to hold that same index,
  // with -1 for no label.
  ASSERT_TRUE(Is_Label("L", index));
  EXPECT_EQ(Fiche(2).Label_Click, index);
  EXPECT_EQ(Fiche(2).Label_Resize, index);
  EXPECT_EQ(Fiche(2).Label_Key_Down, -1);
  EXPECT_EQ(Fiche(0).Label_Activate, -1);
  // The next run starts with the main form's labels cleared.
  Lance("LABEL L\nON_CLICK 0, L\nEND\nL:\nRETURN\n");
  // This shows that the label was really set, so the -1 further down can be put down to the start
  // of the new run.
  EXPECT_NE(Fiche(0).Label_Click, -1);
  Lance("END\n");
  EXPECT_EQ(Fiche(0).Label_Click, -1);
}

// ---------------------------------------------------------------- faults and limits

TEST(EvenementsQueue, DeletingAnObjectInsideItsOwnEvent) {
  // COMMAND_TARGET_IS 2 places BUTTON 3 inside FORM 2. Its label deletes the form, and so also the
  // button whose click is still being handled.
  Execution r = Lance("LABEL L, M\nBUTTON 5\nFORM 2\nCOMMAND_TARGET_IS 2\nBUTTON 3\nCOMMAND_TARGET_IS 0\n"
                      "ON_CLICK 5, L\nON_CLICK 3, M\nEND\nL:\nDELETE 5\nRETURN\nM:\nDELETE 2\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  // A QPointer turns null when its object is destroyed, which lets the test tell removal from the
  // registry apart from destruction of the widget. The pointers are taken now because the registry
  // slots are null after DELETE.
  QPointer<QObject> bouton = Instance(kBUTTON, 5);
  QPointer<QObject> forme = Instance(kFORM, 2);
  QPointer<QObject> bouton3 = Instance(kBUTTON, 3);
  r = Capture([] { Clic(Widget(kBUTTON, 5)); });
  EXPECT_EQ(r.Boite(), "");
  EXPECT_TRUE(Not_Object(5));  // the registry lets it go at once
  EXPECT_EQ(Instance(kBUTTON, 5), nullptr);
  // The pointer is used on the next line, so the test must stop here if the widget is already
  // gone.
  ASSERT_FALSE(bouton.isNull());  // the widget goes once its event is over
  EXPECT_TRUE(static_cast<QWidget*>(bouton.data())->isHidden());
  r = Capture([] { Clic(Widget(kBUTTON, 3)); });
  EXPECT_EQ(r.Boite(), "");
  EXPECT_TRUE(Not_Object(2));
  EXPECT_TRUE(Not_Object(3));
  // DELETE 2 removed two objects, the form and the button in it; BUTTON 5 had gone with the first
  // click.
  EXPECT_EQ(Nombre_Objets, 0);
  // Widgets released with deleteLater wait for a DeferredDelete event. Sending these for all
  // receivers carries out the destruction now, without returning to an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(bouton.isNull());
  EXPECT_TRUE(forme.isNull());
  EXPECT_TRUE(bouton3.isNull());
}

TEST(EvenementsQueue, AFaultInAnEventLeavesTheDispatcherWorking) {
  // MAX 2, -5 is the statement that fails. It stands after N = N + 1, so N counts how often the
  // label's code was entered.
  Execution r = Lance("DIM N\nLABEL L\nBUTTON 1\nSCROLL_BAR 2\nON_CLICK 1, L\nEND\nL:\nN = N + 1\n"
                      "MAX 2, -5\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  r = Capture([] { Clic(Widget(kBUTTON, 1)); });
  ASSERT_EQ(r.boites.size(), 1u);
  // Just the first 15 characters, the fixed start of the message, are compared.
  EXPECT_EQ(r.boites[0].texte.substr(0, 15), "Erreur Externe ");
  // The failing code never reaches RETURN, yet the dispatcher must be released. If this stayed at
  // 1, later events would be queued without being run.
  EXPECT_EQ(Evenements_En_Cours, 0);
  EXPECT_EQ(Form1->Dans_Evenement, 0);
  EXPECT_EQ(Programme_Arrete, 1);
  r = Capture([] { Clic(Widget(kBUTTON, 1)); });
  EXPECT_EQ(r.boites.size(), 1u);
  // The second click entered the label's code again, raised N to 2 and met the same fault, with
  // one message box of its own.
  EXPECT_EQ(Reel("N"), 2);
}

TEST(EvenementsQueue, ALabelThatIsTheLastStatementDoesNothing) {
  Execution r = Lance("LABEL L\nBUTTON 1\nON_CLICK 1, L\nEND\nL:\n");
  ASSERT_EQ(r.Boite(), "");
  r = Capture([] { Clic(Widget(kBUTTON, 1)); });
  EXPECT_EQ(r.Boite(), "");
  // There is no statement after the label to run, so nothing may stay in the queue. The click is
  // still recorded in the object's Clicked field.
  EXPECT_TRUE(File_Evenements.empty());
  EXPECT_EQ(Nombre_Evenements, 0);
  EXPECT_EQ(Fiche(1).Clicked, 1);
}

TEST(EvenementsQueue, TheResetEmptiesTheQueue) {
  // One event takes two strings in the queue, so the counter is 1 while the list holds 2 entries.
  // Both are set by hand to stand for an event left over from an earlier run.
  File_Evenements = {"3", "PRINT 1"};
  Nombre_Evenements = 1;
  Lance("END\n");
  EXPECT_TRUE(File_Evenements.empty());
  EXPECT_EQ(Nombre_Evenements, 0);
}

TEST(EvenementsQueue, ThousandthPendingReturnIsStructureError27) {
  // The program runs past its last statement without END: events push their
  // return but nothing runs their code.
  Execution r = Lance("LABEL L, FIN\nBUTTON 1\nON_CLICK 1, L\nGOTO FIN\nL:\nPRINT \"x\"\nRETURN\nFIN:\n");
  ASSERT_EQ(r.Boite(), "");
  // Without END the program still counts as running, so a click takes the path that pushes a
  // return address and not the one that queues.
  ASSERT_EQ(Programme_Arrete, 0);
  QObject* bouton = Instance(kBUTTON, 1);
  r = Capture([bouton] {
    // The handler is called directly, without mouse events. No statement runs between the calls,
    // so the returns pile up: 999 are accepted and the next one fails.
    for (int i = 0; i < 999; ++i) Gestionnaire_Evenements->Objet_Click(bouton);
  });
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Nombre_Retours, 999);
  r = Capture([bouton] { Gestionnaire_Evenements->Objet_Click(bouton); });
  EXPECT_EQ(r.Boite(), "(27) Too much nested GOSUB or EVENTS (more than 1000)");
  // The error also stops the program. Its label's code has not run even once, which is why the
  // output is empty.
  EXPECT_EQ(Programme_Arrete, 1);
  EXPECT_TRUE(r.sortie.empty());
}

TEST(EvenementsQueue, ThousandthQueuedEventIsStructureError27) {
  Execution r = Lance("LABEL L\nBUTTON 1\nON_CLICK 1, L\nEND\nL:\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  QObject* bouton = Instance(kBUTTON, 1);
  // While a dispatcher runs, events only queue.
  Evenements_En_Cours = 1;
  r = Capture([bouton] {
    for (int i = 0; i < 999; ++i) Gestionnaire_Evenements->Objet_Click(bouton);
  });
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Nombre_Evenements, 999);
  r = Capture([bouton] { Gestionnaire_Evenements->Objet_Click(bouton); });
  EXPECT_EQ(r.Boite(), "(27) Too much nested GOSUB or EVENTS (more than 1000)");
  // The test raised this flag itself, so it must lower it before the dispatcher is called; left at
  // 1, it would still mean that a dispatcher is running.
  Evenements_En_Cours = 0;
  // The dispatcher then runs what is queued.
  r = Capture([] { Traite_File_Evenements(); });
  EXPECT_TRUE(File_Evenements.empty());
  EXPECT_EQ(Evenements_En_Cours, 0);
}
