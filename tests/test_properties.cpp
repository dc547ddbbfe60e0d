// Object property statements (geometry, visibility, states, containers, small
// options) and CAPTION.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"
#include "tests/harness.h"

namespace {

// Runs property statements of the interpreter on real Qt objects, then compares the error number
// and the state the objects are left in. A bench puts the objects into Registre_Objets, the global
// table where statements find them by number, and runs one line of text at a time. Errors come
// back as message boxes, which the silent platform layer records instead of showing. Form1, the
// table and that layer are shared by the tests, so the bench starts from an empty run and cleans
// up when it is destroyed. The last tests run whole programs, whose statements create the objects
// themselves.
Couche_Silencieuse& Couche() { return Couche_Silencieuse_Commune(); }

// Negative, so it cannot be mistaken for a number read from a "(nn)" box, nor for 0, which means
// no error.
constexpr int kExterne = -1;

// Statements run one at a time after a run reset, on objects the test
// registers itself.
class Banc {
 public:
  // The empty run comes first and the layer is installed after it, so the statements that follow
  // report to Couche() whatever that run left installed.
  Banc() {
    Lance("");
    Installe_Plateforme(&Couche());
  }
  // The slots are emptied before the objects are deleted, so the table does not point at a deleted
  // object while the others go. Deletion runs from the newest to the oldest. An object that a Qt
  // parent has already deleted reads as null in its QPointer, and deleting null does nothing.
  ~Banc() {
    for (int32_t n : numeros_) Registre_Objets[static_cast<size_t>(n)] = Tableau_Objets{};
    for (auto it = objets_.rbegin(); it != objets_.rend(); ++it) delete it->data();
    Annule_Plein_Espace(Form1);
    // Form1 outlives the bench: without this, INACTIVE 0 or HIDE 0 in one test would still hold in
    // the next.
    Form1->setEnabled(true);
    Form1->show();
  }
  // A copy would empty the slots and delete the objects that the first bench still uses.
  Banc(const Banc&) = delete;
  Banc& operator=(const Banc&) = delete;

  // Registers o as object n of the kind, inside container p (-1: none).
  template <class O>
  O* Objet(int32_t n, int32_t type, O* o, int32_t p = 0) {
    // Ownership passes to the bench, unless a Qt parent deletes the object first.
    objets_.emplace_back(o);
    EXPECT_LE(n, Form1->Capacite_Objets);
    Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
    r.Numero = n;
    r.Type_Objet = type;
    // This is just the number kept in the table; the Qt parent is set apart from it, and the two
    // have to agree for a nested control.
    r.Parent_Objet = p;
    r.Instance = o;
    numeros_.push_back(n);
    return o;
  }
  // A control of class W placed on the main form (or on the widget given).
  template <class W>
  W* Controle(int32_t n, int32_t type, int l, int h, QWidget* dans = nullptr, int32_t p = 0) {
    // The Qt parent comes from dans and the number in the table from p. A control inside container
    // 10 needs both: the container's widget and 10.
    W* w = Objet(n, type, new W(dans != nullptr ? dans : Form1), p);
    w->setGeometry(0, 0, l, h);
    // A child made after its parent was shown stays hidden in Qt until it is shown itself.
    w->show();
    return w;
  }
  // A window of its own without a Qt parent. It is left hidden, and tests that need it on screen
  // show it.
  Widget_Canevas* Forme(int32_t n) {
    auto* f = Objet(n, kFORM, new Widget_Canevas(nullptr, Qt::Window));
    f->setGeometry(0, 0, 320, 240);
    return f;
  }
  Widget_Canevas* Picture(int32_t n) {
    auto* c = Controle<Widget_Canevas>(n, kPICTURE, 105, 105);
    // Brush and image are both white, so a test can tell its own coloured pixel from the
    // background and knows what colour added pixels must have.
    c->Couleur_Pinceau = Qt::white;
    c->Image().fill(Qt::white);
    return c;
  }

  // Runs one statement: the number of the error it raised, 0 for none,
  // kExterne for the "Erreur Externe" box.
  int Execute(const std::string& instruction) {
    // Boxes of earlier statements are dropped, so the first one found below belongs to this
    // statement.
    Couche().boites.clear();
    // Both globals are cleared so that a statement starts as if none had failed before it; the
    // table test runs dozens of failing lines in a row.
    Programme_Arrete = 0;
    Erreur_Evaluation = 0;
    // Execute_Instruction takes no argument: the text to run reaches it through Form1.
    Form1->Instruction_Courante = instruction;
    Sous_Gestionnaire_Exceptions([] { Execute_Instruction(); });
    if (Couche().boites.empty()) return 0;
    // Set when a box came up and not cleared otherwise, so after a success it still holds the text
    // of an earlier error. Read it after a call that returned an error.
    boite = Couche().boites.front();
    if (boite.rfind("Erreur Externe", 0) == 0) return kExterne;
    // For "(50) Not successful..." the conversion starts behind the parenthesis and stops at the
    // closing one, which gives 50. A box of another shape gives -2, a value no test expects.
    return boite[0] == '(' ? std::atoi(boite.c_str() + 1) : -2;
  }

  std::string boite;

 private:
  // QPointer and not a plain pointer, because PARENT can make one object the Qt child of another.
  // When a FORM is deleted, the button moved into it goes too, and its entry here turns null.
  std::vector<QPointer<QObject>> objets_;
  // The table slots to empty at the end, kept apart from objets_ because a deleted object can no
  // longer tell its number.
  std::vector<int32_t> numeros_;
};

// Null when the slot is empty or holds something that is not a widget, such as a QAction or a
// QTimer; menu items are therefore cast directly from the table.
QWidget* W(int32_t n) { return qobject_cast<QWidget*>(Registre_Objets[static_cast<size_t>(n)].Instance); }

// ---------------------------------------------------------------- the frame

// Objects of the table below: 1 BUTTON, 2 TIMER, 4 EDIT, 6 IMAGE, 7 TAB,
// 8 FORM, 9 LIST, 10 OPEN_DIALOG, 11 ALPHA, 12 CONTAINER_TAB; 3 is free.
struct Cas {
  const char* instruction;
  // The value Execute must return, 0 when the statement has to succeed.
  int erreur;
};

// The rows run in order on a single bench, so a statement that succeeds changes what the later
// rows find. Insert rows with that in mind.
TEST(Properties, FrameErrorsInTheirOrder) {
  Banc b;
  b.Controle<QPushButton>(1, kBUTTON, 75, 25);
  b.Objet(2, kTIMER, new QTimer);
  b.Controle<QLineEdit>(4, kEDIT, 121, 21);
  // A plain QObject is enough here: WIDTH and HIDE accept an IMAGE although it has no geometry or
  // visibility to change.
  b.Objet(6, kIMAGE, new QObject);
  b.Controle<QWidget>(7, kTAB, 50, 50);
  b.Forme(8);
  b.Controle<QListWidget>(9, kLIST, 121, 97);
  b.Objet(10, kOPEN_DIALOG, new QObject);
  b.Controle<QLabel>(11, kALPHA, 65, 17);
  b.Controle<QTabWidget>(12, kCONTAINER_TAB, 289, 193);
  // What is wrong first decides the number. In "TOP 35.2, 5" the value would round to the valid
  // 35, but the range is tested before rounding, hence 47; "TOP 0.6, 5" is within range, rounds to
  // 1 and succeeds. "TOP 36, 1+" gives 47 because the second argument is not reached, while "TOP
  // 3, 1+" gives 29 because it is evaluated before object 3 is found missing. "PARENT 3, 1+" gives
  // 51: there the child is checked completely before the parent is read.
  const Cas cas[] = {
      // object number: evaluation, range before rounding, existence
      {"TOP 1+, 5", 46},
      {"TOP 36, 5", 47},
      {"TOP -1, 5", 47},
      {"TOP 35.2, 5", 47},
      {"TOP -0.2, 5", 47},
      {"TOP 36, 1+", 47},
      {"TOP 3, 5", 51},
      // the further argument is evaluated before the existence test
      {"TOP 3, 1+", 29},
      {"LEFT 3, 1+", 29},
      {"WIDTH 1, 1+", 29},
      {"HEIGHT 3, 5", 51},
      // kinds
      {"TOP 2, 5", 50},
      {"LEFT 10, 5", 50},
      {"TOP 7, 5", 0},
      {"WIDTH 6, 5", 0},
      {"TOP 1, 5", 0},
      {"TOP 0.6, 5", 0},
      {"FULL_SPACE 2", 0},
      {"FULL_SPACE 10", 50},
      {"FULL_SPACE 3", 51},
      {"MIN 0, 5", 50},
      {"MAX 1, 5", 50},
      {"POSITION 3, 1+", 29},
      {"SHOW 2", 50},
      {"HIDE 6", 0},
      {"SHOW 10", 50},
      {"ACTIVE 2", 0},
      {"ACTIVE 10", 50},
      {"INACTIVE 6", 0},
      {"NORMAL 1", 50},
      {"MINIMIZE 3", 51},
      {"BORDER_HIDE 7", 50},
      {"TO_FOREGROUND 2", 50},
      {"SHOW_MODAL 1", 50},
      {"SET_FOCUS 11", 50},
      {"SET_FOCUS 2", 50},
      {"SET_FOCUS 12", 0},
      {"VERTICAL 0", 50},
      {"HORIZONTAL 1", 50},
      {"BAR_NONE 1", 50},
      {"BAR_BOTH 0", 50},
      {"MARK_ON 4", 50},
      {"MARK_OFF 7", 0},
      {"SECRET_ON 1", 50},
      {"SECRET_OFF 0", 50},
      {"STRETCH_ON 1", 50},
      {"STRETCH_OFF 3", 51},
      // SELECT_TEXT: each of s and l above 0, tested after its evaluation
      {"SELECT_TEXT 3, 0, 3", 79},
      {"SELECT_TEXT 3, 1, 1+", 29},
      {"SELECT_TEXT 3, 1+, 0", 29},
      {"SELECT_TEXT 3, 1, -2", 79},
      {"SELECT_TEXT 3, 1, 1", 51},
      {"SELECT_TEXT 4, 1, 0", 79},
      {"SELECT_TEXT 4, 0.4, 3", 0},
      {"SELECT_TEXT 1, 1, 1", 50},
      {"CARET_POSITION 3, -1", 125},
      {"CARET_POSITION 3, -0.2", 125},
      {"CARET_POSITION 3, 0", 51},
      {"CARET_POSITION 0, 0", 50},
      // PARENT: the child first, then the parent
      {"PARENT 1+, 0", 46},
      {"PARENT 3, 1+", 51},
      {"PARENT 1, 1+", 46},
      {"PARENT 1, 36", 47},
      {"PARENT 1, 3", 51},
      {"PARENT 0, 1", 50},
      {"PARENT 8, 0", 50},
      {"PARENT 10, 0", 50},
      {"PARENT 1, 1", 88},
      {"PARENT 2, 2", 88},
      {"PARENT 2, 9", 0},
      {"PARENT 6, 3", 51},
      {"PARENT 1, 9", 89},
      {"PARENT 7, 0", 89},
      {"PARENT 12, 7", 89},
      // CAPTION: the string argument before the existence test
      {"CAPTION 1+, \"A\"", 46},
      {"CAPTION 3, \"A\"+", 52},
      {"CAPTION 3, \"A\"", 51},
      {"CAPTION 2, \"A\"", 50},
      {"CAPTION 4, \"A\"", 50},
      {"CAPTION 1, \"A\"", 0},
  };
  for (const Cas& c : cas) EXPECT_EQ(b.Execute(c.instruction), c.erreur) << c.instruction << ": " << b.boite;
}

// ---------------------------------------------------------------- geometry

TEST(Properties, TopLeftWidthHeightOfControlsAndMainForm) {
  Banc b;
  QPushButton* bouton = b.Controle<QPushButton>(1, kBUTTON, 75, 25);
  EXPECT_EQ(b.Execute("TOP 1, 50"), 0);
  // 20.5 lies midway between 20 and 21 and goes to the even 20; 99.5 below goes to 100. Rounding
  // halves up would give 21 for the first.
  EXPECT_EQ(b.Execute("LEFT 1, 20.5"), 0);
  EXPECT_EQ(b.Execute("WIDTH 1, 99.5"), 0);
  EXPECT_EQ(b.Execute("HEIGHT 1, 31"), 0);
  EXPECT_EQ(bouton->geometry(), QRect(20, 50, 100, 31)) << "halves round to even";

  // The main form is placed on the screen.
  EXPECT_EQ(b.Execute("TOP 0, 100"), 0);
  // Form1 is a top-level window, so y() is counted from the top of the screen and not from a
  // parent.
  EXPECT_EQ(Form1->y(), 100);
  EXPECT_EQ(b.Execute("LEFT 0, 30"), 0);
  EXPECT_EQ(Form1->x(), 30);
  EXPECT_EQ(b.Execute("WIDTH 0, 400"), 0);
  EXPECT_EQ(b.Execute("HEIGHT 0, 300"), 0);
  EXPECT_EQ(Form1->size(), QSize(400, 300));

  // A FORM too.
  QWidget* forme = b.Forme(8);
  EXPECT_EQ(b.Execute("TOP 8, 70"), 0);
  EXPECT_EQ(b.Execute("WIDTH 8, 200"), 0);
  EXPECT_EQ(forme->y(), 70);
  EXPECT_EQ(forme->width(), 200);
}

TEST(Properties, WidthAndHeightOfAPictureResizeItsImage) {
  Banc b;
  Widget_Canevas* p = b.Picture(5);
  // A mark at a point that lies inside the picture at 105x105, at 200x105 and at 200x40, so it has
  // to survive both changes of size.
  p->Image().setPixelColor(10, 10, Qt::red);
  EXPECT_EQ(b.Execute("WIDTH 5, 200"), 0);
  EXPECT_EQ(p->width(), 200);
  EXPECT_EQ(p->Image().size(), QSize(200, 105));
  EXPECT_EQ(p->Image().pixelColor(10, 10), QColor(Qt::red)) << "kept pixels stay";
  // x = 150 lies beyond the former width of 105, so this pixel was added by WIDTH.
  EXPECT_EQ(p->Image().pixelColor(150, 50), QColor(Qt::white)) << "new pixels take the brush";
  EXPECT_EQ(b.Execute("HEIGHT 5, 40"), 0);
  EXPECT_EQ(p->Image().size(), QSize(200, 40));
  EXPECT_EQ(p->Image().pixelColor(10, 10), QColor(Qt::red));
}

TEST(Properties, FullSpaceFollowsItsParentUntilTopEndsIt) {
  Banc b;
  auto* boite = b.Controle<QGroupBox>(10, kCONTAINER, 185, 105);
  // The box is given as Qt parent and as number 10 in the table, since FULL_SPACE has to fill the
  // container and not the main form.
  auto* bouton = b.Controle<QPushButton>(1, kBUTTON, 75, 25, boite, 10);
  EXPECT_EQ(b.Execute("FULL_SPACE 1"), 0);
  EXPECT_EQ(bouton->geometry(), boite->contentsRect());
  // No statement runs here: the button has to follow from the resize alone.
  boite->resize(300, 200);
  EXPECT_EQ(bouton->geometry(), boite->contentsRect()) << "the control follows its parent";

  // TOP sets the row and also ends the alignment. The second resize of the box below shows that
  // the button is really detached and not just moved once.
  EXPECT_EQ(b.Execute("TOP 1, 10"), 0);
  const QRect apres_top = bouton->geometry();
  EXPECT_EQ(apres_top.y(), 10);
  EXPECT_EQ(apres_top.size(), boite->contentsRect().size()) << "the size of the fill stays";
  boite->resize(250, 150);
  EXPECT_EQ(bouton->geometry(), apres_top) << "no longer aligned";

  // A PICTURE's image takes the size it fills.
  Widget_Canevas* p = b.Picture(5);
  EXPECT_EQ(b.Execute("FULL_SPACE 5"), 0);
  EXPECT_EQ(p->geometry(), Form1->contentsRect());
  // For a PICTURE the widget's geometry is not enough: the image drawn on has to be resized with
  // it.
  EXPECT_EQ(p->Image().size(), Form1->size());

  // The main form fills the work area of its screen.
  EXPECT_EQ(b.Execute("FULL_SPACE 0"), 0);
  EXPECT_EQ(Form1->frameGeometry(), Form1->screen()->availableGeometry()) << "frame included";
  // An explicit width ends the fill of the main form as well, so the 500 must not be overwritten.
  EXPECT_EQ(b.Execute("WIDTH 0, 500"), 0);
  EXPECT_EQ(Form1->width(), 500);
}

// ---------------------------------------------------------------- ranges

TEST(Properties, MinMaxPositionOfBarsAndSpin) {
  Banc b;
  auto* piste = b.Controle<QSlider>(16, kTRACK_BAR, 150, 45);
  // The ranges are set by hand because the objects do not come from the statements that create
  // them; they would otherwise have Qt's defaults.
  piste->setRange(0, 10);
  auto* barre = b.Controle<QScrollBar>(19, kSCROLL_BAR, 121, 17);
  // A QScrollBar built with just a parent is vertical.
  barre->setOrientation(Qt::Horizontal);
  barre->setRange(0, 100);
  auto* progres = b.Controle<QProgressBar>(20, kPROGRESS_BAR, 150, 17);
  progres->setRange(0, 100);
  // A new QProgressBar holds a value below its minimum, meaning no progress yet; 0 gives the test
  // a real position to start from.
  progres->setValue(0);
  auto* spin = b.Controle<QSpinBox>(21, kSPIN, 121, 22);

  EXPECT_EQ(b.Execute("MIN 16, 2"), 0);
  EXPECT_EQ(b.Execute("MAX 16, 50"), 0);
  EXPECT_EQ(b.Execute("POSITION 16, 60"), 0);
  EXPECT_EQ(piste->minimum(), 2);
  EXPECT_EQ(piste->maximum(), 50);
  EXPECT_EQ(piste->value(), 50) << "the position stays within the range";
  // 80 is above the maximum of 50. Qt's setMinimum would push the maximum up to 80, so the
  // statement has to test this before it calls Qt.
  EXPECT_EQ(b.Execute("MIN 16, 80"), 0);
  EXPECT_EQ(piste->minimum(), 2) << "a track bar ignores a minimum above its maximum";

  EXPECT_EQ(b.Execute("POSITION 19, 40"), 0);
  // The position is 40, below the new minimum of 50, so it moves up to 50 without an error.
  EXPECT_EQ(b.Execute("MIN 19, 50"), 0);
  EXPECT_EQ(barre->value(), 50) << "raised to the new minimum";
  // 20 is below the current position of 50. The statement is refused as a whole, and the maximum
  // checked below is still 100.
  EXPECT_EQ(b.Execute("MAX 19, 20"), kExterne) << "a maximum below the position";
  EXPECT_NE(b.boite.find("Scrollbar property out of range"), std::string::npos);
  EXPECT_EQ(barre->maximum(), 100);

  EXPECT_EQ(b.Execute("POSITION 20, 500"), 0);
  EXPECT_EQ(progres->value(), 100);
  // The position is at 100 when the maximum drops to 40. QProgressBar resets a value that falls
  // outside a new range, so the 40 expected below has to be set explicitly.
  EXPECT_EQ(b.Execute("MAX 20, 40"), 0);
  EXPECT_EQ(progres->maximum(), 40);
  EXPECT_EQ(progres->value(), 40);
  // 41 is above the maximum of 40: a progress bar raises an error where a track bar ignores the
  // value.
  EXPECT_EQ(b.Execute("MIN 20, 41"), kExterne);

  EXPECT_EQ(b.Execute("MIN 21, -5"), 0);
  EXPECT_EQ(b.Execute("MAX 21, 5"), 0);
  // A half again: 2.5 goes to the even 2.
  EXPECT_EQ(b.Execute("POSITION 21, 2.5"), 0);
  EXPECT_EQ(spin->minimum(), -5);
  EXPECT_EQ(spin->maximum(), 5);
  EXPECT_EQ(spin->value(), 2);
}

TEST(Properties, VerticalTwiceOnAProgressBarTurnsItOnce) {
  Banc b;
  auto* progres = b.Controle<QProgressBar>(20, kPROGRESS_BAR, 150, 17);
  EXPECT_EQ(b.Execute("VERTICAL 20"), 0);
  // Turning swaps width and height, 150x17 to 17x150. A second swap would bring 150x17 back, so
  // the statement must do nothing when the bar is already vertical.
  EXPECT_EQ(b.Execute("VERTICAL 20"), 0);
  EXPECT_EQ(progres->size(), QSize(17, 150));
  EXPECT_EQ(progres->orientation(), Qt::Vertical);
  EXPECT_EQ(b.Execute("HORIZONTAL 20"), 0);
  EXPECT_EQ(progres->size(), QSize(150, 17));
  EXPECT_EQ(progres->orientation(), Qt::Horizontal);

  auto* piste = b.Controle<QSlider>(16, kTRACK_BAR, 150, 45);
  // A QSlider built with just a parent is vertical; without this line VERTICAL would have nothing
  // to turn and the size would stay 150x45.
  piste->setOrientation(Qt::Horizontal);
  EXPECT_EQ(b.Execute("VERTICAL 16"), 0);
  EXPECT_EQ(piste->orientation(), Qt::Vertical);
  EXPECT_EQ(piste->size(), QSize(45, 150));
  auto* barre = b.Controle<QScrollBar>(19, kSCROLL_BAR, 121, 17);
  barre->setOrientation(Qt::Horizontal);
  EXPECT_EQ(b.Execute("VERTICAL 19"), 0);
  EXPECT_EQ(barre->orientation(), Qt::Vertical);
  EXPECT_EQ(barre->size(), QSize(17, 121));
}

// ---------------------------------------------------------------- visibility and state

TEST(Properties, ShowHideActiveInactiveIncludingMenusAndTabs) {
  Banc b;
  QPushButton* bouton = b.Controle<QPushButton>(1, kBUTTON, 75, 25);
  auto* item = b.Objet(13, kSUB_MENU, new QAction(QStringLiteral("Item")));
  EXPECT_EQ(b.Execute("HIDE 1"), 0);
  // isHidden looks at the button's own state, so the result does not depend on whether the windows
  // around it are visible.
  EXPECT_TRUE(bouton->isHidden());
  EXPECT_EQ(b.Execute("SHOW 1"), 0);
  EXPECT_FALSE(bouton->isHidden());
  EXPECT_EQ(b.Execute("INACTIVE 1"), 0);
  EXPECT_FALSE(bouton->isEnabled());
  EXPECT_EQ(b.Execute("ACTIVE 1"), 0);
  EXPECT_TRUE(bouton->isEnabled());
  EXPECT_EQ(b.Execute("HIDE 13"), 0);
  EXPECT_FALSE(item->isVisible());
  EXPECT_EQ(b.Execute("INACTIVE 13"), 0);
  EXPECT_FALSE(item->isEnabled());
  EXPECT_EQ(b.Execute("SHOW 13"), 0);
  EXPECT_EQ(b.Execute("ACTIVE 13"), 0);
  EXPECT_TRUE(item->isVisible());
  EXPECT_TRUE(item->isEnabled());

  // The main form.
  EXPECT_EQ(b.Execute("INACTIVE 0"), 0);
  EXPECT_FALSE(Form1->isEnabled());
  EXPECT_EQ(b.Execute("ACTIVE 0"), 0);
  EXPECT_EQ(b.Execute("HIDE 0"), 0);
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_EQ(b.Execute("SHOW 0"), 0);
  EXPECT_TRUE(Form1->isVisible());

  // A tab shown becomes the active page of its page control.
  auto* classeur = b.Controle<QTabWidget>(34, kCONTAINER_TAB, 289, 193);
  // The pages start as children of the main form and enter the page control through PARENT, as in
  // a program.
  auto* t1 = b.Objet(30, kTAB, new QWidget(Form1));
  auto* t2 = b.Objet(31, kTAB, new QWidget(Form1));
  EXPECT_EQ(b.Execute("PARENT 30, 34"), 0);
  EXPECT_EQ(b.Execute("PARENT 31, 34"), 0);
  // QTabWidget makes the first page added the current one, so SHOW 31 has something to change.
  EXPECT_EQ(classeur->currentWidget(), t1);
  EXPECT_EQ(b.Execute("SHOW 31"), 0);
  EXPECT_EQ(classeur->currentWidget(), t2);
  EXPECT_TRUE(t2->isVisible());
  EXPECT_EQ(b.Execute("HIDE 31"), 0);
  EXPECT_FALSE(t2->isVisible());
  // HIDE acts on the page's widget and does not remove it from the page control, so the page keeps
  // its number and its title.
  EXPECT_EQ(classeur->count(), 2) << "its tab stays";
}

TEST(Properties, ShowAllAndHideAllNeverTouchTheMainForm) {
  Banc b;
  QPushButton* bouton = b.Controle<QPushButton>(1, kBUTTON, 75, 25);
  auto* item = b.Objet(13, kSUB_MENU, new QAction(QStringLiteral("Item")));
  auto* page = b.Controle<QWidget>(30, kTAB, 50, 50);
  // SHOW 2 and SHOW 10 raise error 50, but HIDE_ALL and SHOW_ALL have to pass over a timer and a
  // dialog in silence.
  b.Objet(2, kTIMER, new QTimer);
  b.Objet(6, kIMAGE, new QObject);
  b.Objet(10, kOPEN_DIALOG, new QObject);
  ASSERT_TRUE(Form1->isVisible());
  EXPECT_EQ(b.Execute("HIDE_ALL"), 0);
  EXPECT_TRUE(bouton->isHidden());
  EXPECT_FALSE(item->isVisible());
  EXPECT_TRUE(page->isHidden());
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_EQ(b.Execute("SHOW_ALL"), 0);
  EXPECT_FALSE(bouton->isHidden());
  EXPECT_TRUE(item->isVisible());
  EXPECT_FALSE(page->isHidden());
  EXPECT_EQ(b.Execute("HIDE 0"), 0);
  // SHOW_ALL must not bring back a main form hidden on purpose; the bench shows it again at the
  // end.
  EXPECT_EQ(b.Execute("SHOW_ALL"), 0);
  EXPECT_FALSE(Form1->isVisible());
}

TEST(Properties, WindowStatesBordersAndOrder) {
  Banc b;
  QWidget* forme = b.Forme(8);
  forme->show();
  EXPECT_EQ(b.Execute("MAXIMIZE 8"), 0);
  EXPECT_TRUE(forme->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(b.Execute("MINIMIZE 8"), 0);
  EXPECT_TRUE(forme->windowState() & Qt::WindowMinimized);
  EXPECT_EQ(b.Execute("NORMAL 8"), 0);
  // The form was maximized and then minimized, and the two states are separate bits, so NORMAL has
  // to clear both.
  EXPECT_FALSE(forme->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));

  EXPECT_EQ(b.Execute("BORDER_HIDE 8"), 0);
  EXPECT_TRUE(forme->windowFlags() & Qt::FramelessWindowHint);
  // Qt hides a window when its flags change, so the statement has to show it again.
  EXPECT_TRUE(forme->isVisible()) << "shown again after its flags changed";
  EXPECT_EQ(b.Execute("BORDER_SMALL 8"), 0);
  // The window types share bits: Qt::Tool contains the bit of Qt::Window, and a plain test for
  // Qt::Window would also succeed on a tool window. The whole type is therefore masked out and
  // compared.
  EXPECT_EQ(static_cast<int>(forme->windowFlags() & Qt::WindowType_Mask), static_cast<int>(Qt::Tool));
  EXPECT_FALSE(forme->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(b.Execute("BORDER_NORMAL 8"), 0);
  EXPECT_EQ(static_cast<int>(forme->windowFlags() & Qt::WindowType_Mask), static_cast<int>(Qt::Window));
  EXPECT_TRUE(forme->isVisible());
  // The other side of the rule: a form hidden before the change must not pop up because of it.
  forme->hide();
  EXPECT_EQ(b.Execute("BORDER_HIDE 8"), 0);
  EXPECT_FALSE(forme->isVisible()) << "a hidden form stays hidden";

  EXPECT_EQ(b.Execute("MAXIMIZE 0"), 0);
  EXPECT_TRUE(Form1->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(b.Execute("NORMAL 0"), 0);
  // Just the absence of an error is checked for these two, because a widget does not tell its
  // place in the stacking order.
  EXPECT_EQ(b.Execute("TO_FOREGROUND 0"), 0);
  EXPECT_EQ(b.Execute("TO_BACKGROUND 8"), 0);
}

TEST(Properties, ShowModalRefusesAVisibleFormAndWaitsForTheClose) {
  Banc b;
  QWidget* forme = b.Forme(8);
  forme->show();
  // The form must be hidden first, because SHOW_MODAL does the showing itself.
  EXPECT_EQ(b.Execute("SHOW_MODAL 8"), kExterne);
  EXPECT_NE(b.boite.find("Cannot make a visible window modal"), std::string::npos);
  EXPECT_EQ(b.Execute("SHOW_MODAL 0"), kExterne) << "the main form is up";

  // The form closes as soon as it is up: the statement returns after it.
  forme->hide();
  // Ends the modal wait from inside. Execute does not return while the form is open, so the close
  // has to be prepared before the statement runs and set off by the form's own Show event.
  struct Fermeture : QObject {
    bool modal = false;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show) {
        auto* w = static_cast<QWidget*>(o);
        // Noted while the form is coming up, because the form is no longer modal once the
        // statement has returned.
        modal = w->windowModality() == Qt::ApplicationModal;
        // The close is queued and not called directly: the Show event arrives while the form is
        // still being shown, and a zero timer fires once events are processed again, when the
        // statement is waiting.
        QTimer::singleShot(0, w, &QWidget::close);
      }
      // The event is only watched and goes on to the form as usual.
      return false;
    }
  } fermeture;
  forme->installEventFilter(&fermeture);
  EXPECT_EQ(b.Execute("SHOW_MODAL 8"), 0);
  forme->removeEventFilter(&fermeture);
  EXPECT_TRUE(fermeture.modal);
  EXPECT_FALSE(forme->isVisible());
  // The modality has to be undone, or a later plain SHOW of the same form would block the other
  // windows.
  EXPECT_EQ(forme->windowModality(), Qt::NonModal);
}

TEST(Properties, SetFocusNeedsAVisibleEnabledControl) {
  Banc b;
  auto* edit = b.Controle<QLineEdit>(4, kEDIT, 121, 21);
  auto* autre = b.Controle<QLineEdit>(5, kEDIT, 121, 21);
  Form1->activateWindow();
  EXPECT_EQ(b.Execute("SET_FOCUS 4"), 0);
  // focusWidget gives the child that has, or would get, the focus in this window, so the check
  // does not depend on the desktop really activating the window.
  EXPECT_EQ(Form1->focusWidget(), edit);
  EXPECT_EQ(b.Execute("SET_FOCUS 0"), 0);
  EXPECT_NE(Form1->focusWidget(), edit) << "the main form takes the focus from its controls";
  autre->hide();
  EXPECT_EQ(b.Execute("SET_FOCUS 5"), kExterne);
  EXPECT_NE(b.boite.find("Cannot focus a disabled or invisible window"), std::string::npos);
  // Shown again before it is disabled, so that the disabled state alone causes the second refusal.
  autre->show();
  autre->setEnabled(false);
  EXPECT_EQ(b.Execute("SET_FOCUS 5"), kExterne);
  QWidget* forme = b.Forme(8);
  EXPECT_EQ(b.Execute("SET_FOCUS 8"), kExterne) << "a hidden form";
  forme->show();
  EXPECT_EQ(b.Execute("SET_FOCUS 8"), 0);
}

// ---------------------------------------------------------------- PARENT

TEST(Properties, ParentMovesControlsAndRefusesLoops) {
  Banc b;
  auto* boite = b.Controle<QGroupBox>(10, kCONTAINER, 185, 105);
  auto* panneau = b.Controle<QFrame>(11, kPANEL, 185, 105);
  auto* bouton = b.Controle<QPushButton>(1, kBUTTON, 75, 25);
  // A position other than 0, 0, to see that the move into the box keeps it.
  bouton->move(5, 6);
  auto* cache = b.Controle<QPushButton>(2, kBUTTON, 75, 25);
  cache->hide();
  EXPECT_EQ(b.Execute("PARENT 1, 10"), 0);
  EXPECT_EQ(bouton->parentWidget(), boite);
  EXPECT_EQ(Registre_Objets[1].Parent_Objet, 10);
  // Changing the parent hides a widget in Qt, so PARENT has to show it again, but not when it was
  // hidden before, as button 2 is.
  EXPECT_FALSE(bouton->isHidden()) << "a visible control stays visible";
  EXPECT_EQ(bouton->pos(), QPoint(5, 6));
  EXPECT_EQ(b.Execute("PARENT 2, 10"), 0);
  EXPECT_TRUE(cache->isHidden());

  // 11 into 10, then 10 into 11 or into what 11 holds is a loop.
  EXPECT_EQ(b.Execute("PARENT 11, 10"), 0);
  EXPECT_EQ(panneau->parentWidget(), boite);
  EXPECT_EQ(b.Execute("PARENT 10, 11"), 89);
  auto* interieur = b.Controle<QGroupBox>(12, kCONTAINER, 50, 50, Form1);
  EXPECT_EQ(b.Execute("PARENT 12, 11"), 0);
  // The loop here is indirect: 12 lies in 11 and 11 in 10. Looking at the direct parent of 12
  // would miss it; the test has to climb from 12 through 11 to 10.
  EXPECT_EQ(b.Execute("PARENT 10, 12"), 89);
  EXPECT_EQ(boite->parentWidget(), Form1);
  // A refused PARENT must leave the Qt parent and the number in the table as they were, both on
  // the main form.
  EXPECT_EQ(Registre_Objets[10].Parent_Objet, 0);
  EXPECT_EQ(interieur->parentWidget(), panneau);

  // Back onto the main form.
  EXPECT_EQ(b.Execute("PARENT 1, 0"), 0);
  EXPECT_EQ(bouton->parentWidget(), Form1);
  EXPECT_EQ(Registre_Objets[1].Parent_Objet, 0);
  b.Controle<QListWidget>(9, kLIST, 121, 97);
  // A LIST is a widget but not a container, so the existing number 9 gives 89 and not 51.
  EXPECT_EQ(b.Execute("PARENT 1, 9"), 89);
  EXPECT_EQ(bouton->parentWidget(), Form1);

  // Options also go into an option container; a FORM holds controls.
  auto* groupe = b.Controle<QGroupBox>(32, kCONTAINER_OPTION, 185, 105);
  auto* option = b.Controle<QRadioButton>(33, kOPTION, 113, 17);
  EXPECT_EQ(b.Execute("PARENT 33, 32"), 0);
  EXPECT_EQ(option->parentWidget(), groupe);
  // An option container takes the option but refuses a button.
  EXPECT_EQ(b.Execute("PARENT 1, 32"), 89);
  QWidget* forme = b.Forme(8);
  EXPECT_EQ(b.Execute("PARENT 1, 8"), 0);
  EXPECT_EQ(bouton->parentWidget(), forme);
  EXPECT_EQ(Registre_Objets[1].Parent_Objet, 8);
}

TEST(Properties, ParentOfTabsAndMenuItems) {
  Banc b;
  auto* classeur = b.Controle<QTabWidget>(34, kCONTAINER_TAB, 289, 193);
  auto* t1 = b.Objet(30, kTAB, new QWidget(Form1));
  auto* t2 = b.Objet(31, kTAB, new QWidget(Form1));
  // The page has no tab yet when it gets its caption. The text must be kept with the page and
  // become the tab's title once PARENT puts it into the page control.
  EXPECT_EQ(b.Execute("CAPTION 30, \"Un\""), 0);
  EXPECT_EQ(b.Execute("PARENT 30, 34"), 0);
  EXPECT_EQ(b.Execute("PARENT 31, 34"), 0);
  EXPECT_EQ(classeur->count(), 2);
  EXPECT_EQ(classeur->tabText(0), QStringLiteral("Un"));
  EXPECT_EQ(Registre_Objets[31].Parent_Objet, 34);
  // The other order: this page is already in the page control, so the caption has to reach the tab
  // at once.
  EXPECT_EQ(b.Execute("CAPTION 31, \"Deux\""), 0);
  EXPECT_EQ(classeur->tabText(1), QStringLiteral("Deux"));

  // MARK_ON selects a page; MARK_OFF leaves it.
  EXPECT_EQ(b.Execute("MARK_ON 31"), 0);
  EXPECT_EQ(classeur->currentWidget(), t2);
  // A page control with pages has one of them current, so there is nothing to unselect and
  // MARK_OFF is accepted without effect.
  EXPECT_EQ(b.Execute("MARK_OFF 31"), 0);
  EXPECT_EQ(classeur->currentWidget(), t2);
  EXPECT_EQ(b.Execute("MARK_ON 30"), 0);
  EXPECT_EQ(classeur->currentWidget(), t1);

  // Controls go into a page.
  auto* bouton = b.Controle<QPushButton>(1, kBUTTON, 75, 25);
  EXPECT_EQ(b.Execute("PARENT 1, 30"), 0);
  EXPECT_EQ(bouton->parentWidget(), t1);

  // Menu items go into a main menu or into another item.
  auto* barre = b.Objet(20, kMAIN_MENU, new QMenuBar(Form1));
  auto* fichier = b.Objet(21, kSUB_MENU, new QAction(QStringLiteral("File")));
  auto* ouvrir = b.Objet(22, kSUB_MENU, new QAction(QStringLiteral("Open")));
  EXPECT_EQ(b.Execute("PARENT 21, 20"), 0);
  EXPECT_TRUE(barre->actions().contains(fichier));
  // The parent is itself an item. A QAction holds children through a menu, and this one had none,
  // so PARENT has to give it one first.
  EXPECT_EQ(b.Execute("PARENT 22, 21"), 0);
  ASSERT_NE(fichier->menu(), nullptr);
  EXPECT_TRUE(fichier->menu()->actions().contains(ouvrir));
  EXPECT_EQ(Registre_Objets[22].Parent_Objet, 21);
  EXPECT_EQ(b.Execute("PARENT 21, 22"), 89) << "an item into its own child";
  // Item 22 still sits in the menu of 21. The move fails as an external error, and the table must
  // go on naming 21.
  EXPECT_EQ(b.Execute("PARENT 22, 20"), kExterne) << "an item is in one menu at a time";
  EXPECT_EQ(Registre_Objets[22].Parent_Objet, 21);
  // Menus and controls do not mix: an item cannot go into a button, nor a button into an item.
  EXPECT_EQ(b.Execute("PARENT 22, 1"), 89);
  EXPECT_EQ(b.Execute("PARENT 1, 21"), 89);

  EXPECT_EQ(b.Execute("MARK_ON 22"), 0);
  EXPECT_TRUE(ouvrir->isChecked());
  EXPECT_EQ(b.Execute("CAPTION 22, \"Save\""), 0);
  EXPECT_EQ(ouvrir->text(), QStringLiteral("Save"));
}

// ---------------------------------------------------------------- small options

TEST(Properties, MarksSecretsBarsAndStretch) {
  Banc b;
  auto* coche = b.Controle<QCheckBox>(10, kCHECK, 97, 17);
  auto* o1 = b.Controle<QRadioButton>(11, kOPTION, 113, 17);
  // A second option in the same parent. Qt applies exclusive choice from two radio buttons on, so
  // without it the check of MARK_OFF below would prove little.
  b.Controle<QRadioButton>(12, kOPTION, 113, 17);
  EXPECT_EQ(b.Execute("MARK_ON 10"), 0);
  EXPECT_TRUE(coche->isChecked());
  EXPECT_EQ(b.Execute("MARK_OFF 10"), 0);
  EXPECT_FALSE(coche->isChecked());
  EXPECT_EQ(b.Execute("MARK_ON 11"), 0);
  EXPECT_TRUE(o1->isChecked());
  // Qt refuses to uncheck the checked radio button of an exclusive group. The statement has to
  // lift that rule for a moment, and autoExclusive checked below shows that it is back in force.
  EXPECT_EQ(b.Execute("MARK_OFF 11"), 0);
  EXPECT_FALSE(o1->isChecked()) << "the checked option of a group can be cleared";
  EXPECT_TRUE(o1->autoExclusive());

  auto* edit = b.Controle<QLineEdit>(4, kEDIT, 121, 21);
  EXPECT_EQ(b.Execute("SECRET_ON 4"), 0);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(b.Execute("SECRET_OFF 4"), 0);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);

  auto* memo = b.Controle<QPlainTextEdit>(5, kMEMO, 185, 89);
  auto* grille = b.Controle<QTableView>(22, kGRID, 320, 120);
  EXPECT_EQ(b.Execute("BAR_NONE 5"), 0);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // In a memo a bar that is asked for is shown permanently, while in the grid below it appears
  // when the content needs it. The expected policies differ for that reason.
  EXPECT_EQ(b.Execute("BAR_VERTICAL 5"), 0);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(b.Execute("BAR_HORIZONTAL 22"), 0);
  EXPECT_EQ(grille->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(grille->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(b.Execute("BAR_BOTH 22"), 0);
  EXPECT_EQ(grille->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

  Widget_Canevas* p = b.Picture(9);
  EXPECT_EQ(b.Execute("STRETCH_ON 9"), 0);
  EXPECT_TRUE(p->property("stretch").toBool());
  EXPECT_EQ(b.Execute("STRETCH_OFF 9"), 0);
  EXPECT_FALSE(p->property("stretch").toBool());
}

TEST(Properties, SelectTextAndCaretPosition) {
  Banc b;
  auto* edit = b.Controle<QLineEdit>(4, kEDIT, 121, 21);
  edit->setText(QStringLiteral("HELLO"));
  // The start counts from 1: 1, 3 takes H, E and L, which Qt reports as a selection starting at 0.
  EXPECT_EQ(b.Execute("SELECT_TEXT 4, 1, 3"), 0);
  EXPECT_EQ(edit->selectedText(), QStringLiteral("HEL"));
  EXPECT_EQ(edit->selectionStart(), 0);
  // From the second character 99 are asked for and four are left; the length is cut without an
  // error.
  EXPECT_EQ(b.Execute("SELECT_TEXT 4, 2, 99"), 0);
  EXPECT_EQ(edit->selectedText(), QStringLiteral("ELLO"));
  // The caret counts from 0, unlike SELECT_TEXT: 0 stands before the first character. Moving it
  // also drops the selection.
  EXPECT_EQ(b.Execute("CARET_POSITION 4, 0"), 0);
  EXPECT_EQ(edit->cursorPosition(), 0);
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(b.Execute("CARET_POSITION 4, 3"), 0);
  EXPECT_EQ(edit->cursorPosition(), 3);
  EXPECT_EQ(b.Execute("CARET_POSITION 4, 99"), 0);
  EXPECT_EQ(edit->cursorPosition(), 5);

  // In a memo a line break counts two characters.
  auto* memo = b.Controle<QPlainTextEdit>(5, kMEMO, 185, 89);
  memo->setPlainText(QStringLiteral("AB\nCD"));
  // With the break counted as two, A is 1, B is 2, the break 3 and 4, and C is 5. Qt counts the
  // break as one, so the statement has to turn 5 into Qt's position 3, not 4.
  EXPECT_EQ(b.Execute("SELECT_TEXT 5, 5, 2"), 0);
  EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("CD"));
  EXPECT_EQ(b.Execute("CARET_POSITION 5, 1"), 0);
  EXPECT_EQ(memo->textCursor().position(), 1);
  EXPECT_FALSE(memo->textCursor().hasSelection());

  auto* combo = b.Controle<QComboBox>(6, kCOMBO, 145, 21);
  // A combo box has a line edit to select in when it is editable, and it is not by default.
  combo->setEditable(true);
  combo->setEditText(QStringLiteral("WORLD"));
  EXPECT_EQ(b.Execute("SELECT_TEXT 6, 2, 2"), 0);
  EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("OR"));

  auto* spin = b.Controle<QSpinBox>(21, kSPIN, 121, 22);
  // A new spin box stops at 99, which would cut 12345 and spoil the selection.
  spin->setRange(0, 99999);
  spin->setValue(12345);
  EXPECT_EQ(b.Execute("SELECT_TEXT 21, 1, 2"), 0);
  // QSpinBox does not give access to its line edit from outside, so it is looked up among the
  // children.
  EXPECT_EQ(spin->findChild<QLineEdit*>()->selectedText(), QStringLiteral("12"));
  EXPECT_EQ(b.Execute("CARET_POSITION 21, 4"), 0);
  EXPECT_EQ(spin->findChild<QLineEdit*>()->cursorPosition(), 4);
}

// ---------------------------------------------------------------- CAPTION

TEST(Properties, CaptionOfControls) {
  Banc b;
  auto* bouton = b.Controle<QPushButton>(1, kBUTTON, 75, 25);
  auto* etiquette = b.Controle<QLabel>(11, kALPHA, 65, 17);
  auto* boite = b.Controle<QGroupBox>(10, kCONTAINER, 185, 105);
  QWidget* forme = b.Forme(8);
  EXPECT_EQ(b.Execute("CAPTION 1, \"OK\""), 0);
  EXPECT_EQ(bouton->text(), QStringLiteral("OK"));
  EXPECT_EQ(b.Execute("CAPTION 10, \"Group\""), 0);
  EXPECT_EQ(boite->title(), QStringLiteral("Group"));
  // Program text is in Windows-1252, where the letter is the single byte EA; the title must hold
  // the same letter, written here as the UTF-8 bytes C3 AA. The t that follows is not a
  // hexadecimal digit, so the escape ends in the right place.
  EXPECT_EQ(b.Execute("CAPTION 8, \"Fen\xEAtre\""), 0);
  EXPECT_EQ(forme->windowTitle(), QString::fromUtf8("Fen\xC3\xAAtre"));
  auto* panneau = b.Controle<QFrame>(29, kPANEL, 185, 105);
  EXPECT_EQ(b.Execute("CAPTION 29, \"Panel\""), 0);
  // QFrame has no text of its own, so the caption of a panel is a label placed inside it.
  auto* legende = panneau->findChild<QLabel*>();
  ASSERT_NE(legende, nullptr);
  EXPECT_EQ(legende->text(), QStringLiteral("Panel"));
  EXPECT_EQ(legende->geometry(), panneau->contentsRect()) << "the caption is centred in the panel";
  // The label has to follow the panel without another CAPTION, or the text would no longer be
  // centred.
  panneau->resize(300, 60);
  EXPECT_EQ(legende->geometry(), panneau->contentsRect());
  EXPECT_EQ(b.Execute("CAPTION 29, \"Other\""), 0);
  // A second caption reuses the label; another one on top would show both texts.
  EXPECT_EQ(panneau->findChildren<QLabel*>().size(), 1);
  EXPECT_EQ(legende->text(), QStringLiteral("Other"));
  const std::string long_texte = "A label much wider than sixty-five pixels";
  EXPECT_EQ(b.Execute("CAPTION 11, \"" + long_texte + "\""), 0);
  EXPECT_EQ(etiquette->text(), QString::fromStdString(long_texte));
  // A width of 65 was given at creation; CAPTION replaces it with the size the text takes in the
  // label's font.
  EXPECT_EQ(etiquette->size(), etiquette->fontMetrics().size(0, etiquette->text()))
      << "a label sizes itself to its text";
}

TEST(Properties, CaptionOfTheMainFormReportsToTheEditor) {
  Options_Execution editeur;
  // Makes the run behave as one started from the editor, which has to be told of the new title.
  editeur.hors_editeur = false;
  Execution r = Lance("CAPTION 0, \"X\"", editeur);
  EXPECT_EQ(r.boites.size(), 0u);
  ASSERT_EQ(r.editeur.size(), 1u);
  // The title follows the slash in the message to the editor.
  EXPECT_EQ(r.editeur[0], "-3/X");
  EXPECT_EQ(Form1->Caption(), "X");

  Execution seul = Lance("CAPTION 0, \"Y\"");
  EXPECT_TRUE(seul.editeur.empty()) << "a stand-alone run only renames the window";
  EXPECT_EQ(Form1->Caption(), "Y");
  // An empty run puts the default title back, so the title of one program does not stay for the
  // next.
  Lance("");
  EXPECT_EQ(Form1->Caption(), kCaption_Interpreteur);
}

// ---------------------------------------------------------------- whole programs

TEST(Properties, ProgramsWithCreatedObjects) {
  Execution r = Lance(
      "BUTTON 1\n"
      "TOP 1, 40\n"
      "LEFT 1, 30\n"
      "WIDTH 1, 90\n"
      "PROGRESS_BAR 2\n"
      "VERTICAL 2\n"
      "VERTICAL 2\n"
      "EDIT 3\n"
      "TIMER 4\n"
      "ACTIVE 4\n"
      "FULL_SPACE 4\n"
      "TOP 4, 5\n");
  // ACTIVE and FULL_SPACE accept a timer, so the program gets as far as TOP, the twelfth line. The
  // box names that line.
  EXPECT_EQ(r.Boite(), "(50) Not successful command for this kind of OBJECT. Line : 12");
  QWidget* bouton = W(1);
  ASSERT_NE(bouton, nullptr);
  // The program sets top, left and width; the height of 25 is the one BUTTON gives.
  EXPECT_EQ(bouton->geometry(), QRect(30, 40, 90, 25));
  QWidget* barre = W(2);
  ASSERT_NE(barre, nullptr);
  EXPECT_EQ(barre->size(), QSize(17, 150));

  // The same numbers now stand for other objects, so the pointers are fetched again below and
  // those of the first program must no longer be used.
  r = Lance(
      "PICTURE 1\n"
      "WIDTH 1, 200\n"
      "CONTAINER_TAB 2\n"
      "TAB 3\n"
      "TAB 4\n"
      "PARENT 3, 2\n"
      "PARENT 4, 2\n"
      "CAPTION 4, \"Second\"\n"
      "MARK_ON 4\n"
      "MAIN_MENU 5\n"
      "SUB_MENU 6\n"
      "PARENT 6, 5\n"
      "SUB_MENU 7\n"
      "PARENT 7, 6\n"
      "CAPTION 7, \"Open\"\n"
      "HIDE_ALL\n");
  EXPECT_EQ(r.Boite(), "");
  auto* image = qobject_cast<Widget_Canevas*>(W(1));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Image().size(), QSize(200, 105));
  auto* classeur = qobject_cast<QTabWidget*>(W(2));
  ASSERT_NE(classeur, nullptr);
  EXPECT_EQ(classeur->count(), 2);
  // Page 4 stays current although HIDE_ALL has hidden it: hiding does not move the selection to
  // another page.
  EXPECT_EQ(classeur->currentWidget(), W(4));
  EXPECT_EQ(classeur->tabText(1), QStringLiteral("Second"));
  EXPECT_TRUE(classeur->isHidden());
  auto* fichier = qobject_cast<QAction*>(Registre_Objets[6].Instance);
  auto* ouvrir = qobject_cast<QAction*>(Registre_Objets[7].Instance);
  ASSERT_NE(fichier, nullptr);
  ASSERT_NE(ouvrir, nullptr);
  ASSERT_NE(fichier->menu(), nullptr);
  EXPECT_TRUE(fichier->menu()->actions().contains(ouvrir));
  EXPECT_EQ(ouvrir->text(), QStringLiteral("Open"));
  // Hidden items stay in their menus: the one above is still found in its parent's list.
  EXPECT_FALSE(ouvrir->isVisible());
  EXPECT_FALSE(fichier->isVisible());
  EXPECT_TRUE(qobject_cast<QMenuBar*>(Registre_Objets[5].Instance)->actions().contains(fichier));
  EXPECT_TRUE(Form1->isVisible());

  r = Lance("FORM 1\nBUTTON 2\nPARENT 2, 1\nPARENT 1, 0\n");
  // A FORM cannot be put into another object, even the main form.
  EXPECT_EQ(r.Boite(), "(50) Not successful command for this kind of OBJECT. Line : 4");
  EXPECT_EQ(W(2)->parentWidget(), W(1));
  EXPECT_EQ(Registre_Objets[2].Parent_Objet, 1);
  Lance("");
}

}  // namespace
