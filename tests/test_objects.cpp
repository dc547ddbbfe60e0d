// The object table, the creation statements, COMMAND_TARGET_IS and DELETE.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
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
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"

namespace {

// The number indexes the table directly with no bounds check, so it must lie between 0 and the
// current capacity. A run can change the table's size (51 entries after BUTTON 50, 36 by default),
// so call this again after each run rather than keep the reference.
const Tableau_Objets& Fiche(int32_t n) { return Registre_Objets[static_cast<size_t>(n)]; }

// Looks in the second table, by kind and then by number: the kind must be the one the object was
// created with. For an HVIEWER this is the browser itself, while Fiche(n).Instance holds its
// viewport.
QObject* Instance(int32_t type, int32_t n) {
  return Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)];
}

// Null for kinds that are not widgets, such as a TIMER or a SUB_MENU, because qobject_cast fails
// on them. Callers that dereference the result directly must pass a widget kind.
QWidget* Widget(int32_t type, int32_t n) { return qobject_cast<QWidget*>(Instance(type, n)); }

// Runs one statement of the current program, as the main loop would.
Execution Instruction(const std::string& texte) {
  // Unlike Lance, this keeps the objects and targets of the previous run, so a test can build a
  // scene with Lance and then act on it. With the current line set to 0, messages say "Line : 1".
  return Capture([&texte] {
    Programme_Arrete = 0;
    Form1->Ligne_Courante = 0;
    Form1->Instruction_Courante = texte;
    Execute_Instruction();
  });
}

}  // namespace

// ---------------------------------------------------------------- creation of every kind

TEST(ObjetsCreation, EveryKindIsARealObjectWithItsDefaults) {
  // One row per kind: the statement word, its type index, the expected size and a test of the Qt
  // object. The object's number is not stored, since it follows from the row's place.
  struct Genre {
    const char* mot;
    int32_t type;
    int largeur, hauteur;  // 0: no size of its own
    // Many of the lambdas return the qobject_cast pointer itself, which becomes true when it is
    // not null. A subclass of the named class therefore passes too.
    std::function<bool(QObject*)> classe;
  };
  // All rows go into one program, so they must be able to live together: a second MAIN_MENU row
  // would raise error 187. BUTTON has to stay first, as the checks after the loop read object 1.
  const std::vector<Genre> genres = {
      {"BUTTON", kBUTTON, 75, 25, [](QObject* o) { return qobject_cast<QPushButton*>(o); }},
      {"EDIT", kEDIT, 121, 21, [](QObject* o) { return qobject_cast<QLineEdit*>(o); }},
      {"MEMO", kMEMO, 185, 89, [](QObject* o) { return qobject_cast<QPlainTextEdit*>(o); }},
      {"COMBO", kCOMBO, 145, 21,
       [](QObject* o) { auto* c = qobject_cast<QComboBox*>(o); return c && c->isEditable(); }},
      {"ALPHA", kALPHA, 65, 17, [](QObject* o) { return qobject_cast<QLabel*>(o); }},
      {"FORM", kFORM, 320, 240,
       [](QObject* o) { auto* f = qobject_cast<TForme_Objet*>(o); return f && f->isWindow(); }},
      {"LIST", kLIST, 121, 97, [](QObject* o) { return qobject_cast<QListWidget*>(o); }},
      {"PICTURE", kPICTURE, 105, 105,
       [](QObject* o) {
         // A new picture is opaque white and is a child widget, not a window. Its image may be
         // wider than the 105 pixels of the widget, hence the >= on the width.
         auto* p = qobject_cast<TImage_Objet*>(o);
         return p && !p->isWindow() && p->Image().pixel(0, 0) == 0xFFFFFFFFu &&
                p->Image().width() >= 105;
       }},
      {"CHECK", kCHECK, 97, 17, [](QObject* o) { return qobject_cast<QCheckBox*>(o); }},
      {"OPTION", kOPTION, 113, 17, [](QObject* o) { return qobject_cast<QRadioButton*>(o); }},
      {"MAIN_MENU", kMAIN_MENU, 0, 0,
       [](QObject* o) { auto* b = qobject_cast<QMenuBar*>(o); return b && b->parent() == Form1; }},
      {"SUB_MENU", kSUB_MENU, 0, 0,
       [](QObject* o) { auto* a = qobject_cast<QAction*>(o); return a && a->parent() == Form1; }},
      {"SOUND", kSOUND, 0, 0,
       [](QObject* o) { auto* w = qobject_cast<TSon_Objet*>(o); return w && w->isHidden(); }},
      {"MOVIE", kMOVIE, 100, 80, [](QObject* o) { return qobject_cast<TFilm_Objet*>(o); }},
      {"TRACK_BAR", kTRACK_BAR, 150, 45,
       [](QObject* o) {
         // Qt gives a slider a maximum of 99, so 10 shows that creation set the range itself.
         auto* s = qobject_cast<QSlider*>(o);
         return s && s->minimum() == 0 && s->maximum() == 10 && s->value() == 0;
       }},
      {"OPEN_DIALOG", kOPEN_DIALOG, 0, 0,
       [](QObject* o) {
         // The dialog exists from creation on but stays closed.
         auto* d = qobject_cast<QFileDialog*>(o);
         return d && d->acceptMode() == QFileDialog::AcceptOpen && !d->isVisible();
       }},
      {"SAVE_DIALOG", kSAVE_DIALOG, 0, 0,
       [](QObject* o) {
         auto* d = qobject_cast<QFileDialog*>(o);
         return d && d->acceptMode() == QFileDialog::AcceptSave && !d->isVisible();
       }},
      {"SCROLL_BAR", kSCROLL_BAR, 121, 17,
       [](QObject* o) {
         // Qt makes a scroll bar vertical with a maximum of 99 unless told otherwise, so both the
         // orientation and the 100 come from the creation statement.
         auto* s = qobject_cast<QScrollBar*>(o);
         return s && s->minimum() == 0 && s->maximum() == 100 && s->orientation() == Qt::Horizontal;
       }},
      {"PROGRESS_BAR", kPROGRESS_BAR, 150, 17,
       [](QObject* o) {
         auto* p = qobject_cast<QProgressBar*>(o);
         return p && p->minimum() == 0 && p->maximum() == 100;
       }},
      {"SPIN", kSPIN, 121, 22,
       [](QObject* o) {
         // Qt's own range for a spin box is 0 to 99. The test asks for limits beyond a million
         // each way without fixing their exact values.
         auto* s = qobject_cast<QSpinBox*>(o);
         return s && s->value() == 0 && s->minimum() < -1000000 && s->maximum() > 1000000;
       }},
      {"GRID", kGRID, 320, 120,
       [](QObject* o) {
         // The fixed row and column are part of the 5 by 5 cells, not headers beside them. Cell
         // (0, 2) lies in the fixed row and cannot be selected, while (1, 1) is the first free
         // cell and can.
         auto* g = qobject_cast<TGrille_Objet*>(o);
         if (g == nullptr) return false;
         const QAbstractItemModel* m = g->model();
         return g->rowCount() == 5 && g->columnCount() == 5 && g->Lignes_Fixes() == 1 &&
                g->Colonnes_Fixes() == 1 && !(m->flags(m->index(0, 2)) & Qt::ItemIsSelectable) &&
                (m->flags(m->index(1, 1)) & Qt::ItemIsSelectable) &&
                m->rowCount() == 5 && m->columnCount() == 5;
       }},
      {"CONTAINER", kCONTAINER, 185, 105, [](QObject* o) { return qobject_cast<QGroupBox*>(o); }},
      {"BUTTON_PICTURE", kBUTTON_PICTURE, 75, 25,
       [](QObject* o) { return qobject_cast<QPushButton*>(o); }},
      {"DLIST", kDLIST, 0, 0,
       [](QObject* o) { auto* l = qobject_cast<TListe_Chaines*>(o); return l && !l->parent(); }},
      {"TIMER", kTIMER, 0, 0,
       [](QObject* o) {
         // The timer is already running when the statement ends, at one tick per 1000 ms. Qt alone
         // would leave it stopped with an interval of 0.
         auto* t = qobject_cast<QTimer*>(o);
         return t && t->parent() == Form1 && t->isActive() && t->interval() == 1000;
       }},
      {"PANEL", kPANEL, 185, 105, [](QObject* o) { return qobject_cast<QFrame*>(o); }},
      {"CONTAINER_OPTION", kCONTAINER_OPTION, 185, 105,
       [](QObject* o) { return qobject_cast<QGroupBox*>(o); }},
      {"HVIEWER", kHVIEWER, 185, 105, [](QObject* o) { return qobject_cast<QTextBrowser*>(o); }},
      {"IMAGE", kIMAGE, 0, 0,
       [](QObject* o) {
         // With no Qt parent, nothing in the widget tree frees this object: it depends on DELETE
         // or the reset.
         auto* i = qobject_cast<TImage_Memoire*>(o);
         return i && !i->parent() && i->Image.isNull() && i->Format == QImage::Format_RGB888;
       }},
      {"CONTAINER_TAB", kCONTAINER_TAB, 289, 193,
       [](QObject* o) { return qobject_cast<QTabWidget*>(o); }},
      {"TAB", kTAB, 0, 0, [](QObject* o) { auto* w = qobject_cast<QWidget*>(o); return w && w->isHidden(); }},
  };
  std::string programme;
  // Numbers start at 1 because 0 is the main form, giving "BUTTON 1", "EDIT 2", "MEMO 3" and so
  // on.
  for (size_t i = 0; i < genres.size(); ++i)
    programme += std::string(genres[i].mot) + " " + std::to_string(i + 1) + "\n";
  Execution r = Lance(programme);
  // Stops here on a message box, since a failed statement would leave later numbers without an
  // object to examine.
  ASSERT_EQ(r.Boite(), "");
  // The main form, object 0, is not counted.
  EXPECT_EQ(Nombre_Objets, static_cast<int32_t>(genres.size()));
  for (size_t i = 0; i < genres.size(); ++i) {
    const Genre& g = genres[i];
    const int32_t n = static_cast<int32_t>(i + 1);
    SCOPED_TRACE(g.mot);
    EXPECT_EQ(Fiche(n).Numero, n);
    EXPECT_EQ(Fiche(n).Type_Objet, g.type);
    EXPECT_EQ(Nombre_Objets_Type[static_cast<size_t>(g.type)], 1);
    // These three kinds belong to no container in the table, whatever the command target. The
    // registry parent is separate from the Qt parent: the TIMER has -1 here and yet is a Qt child
    // of Form1.
    const bool sans_parent = g.type == kTIMER || g.type == kDLIST || g.type == kIMAGE;
    EXPECT_EQ(Fiche(n).Parent_Objet, sans_parent ? -1 : 0);
    QObject* o = Instance(g.type, n);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(g.classe(o));
    // The two tables differ for the HVIEWER: the registry entry keeps the viewport, the table by
    // kind keeps the browser.
    QObject* attendue = g.type == kHVIEWER ? static_cast<QTextBrowser*>(o)->viewport() : o;
    EXPECT_EQ(Fiche(n).Instance, attendue);
    // The reverse lookup answers -1 for these four kinds even though their entries hold an
    // instance. A SUB_MENU, although not a widget either, does get its number back.
    EXPECT_EQ(Numero_Objet(Fiche(n).Instance),
              (g.type == kMAIN_MENU || g.type == kDLIST || g.type == kTIMER || g.type == kIMAGE) ? -1 : n);
    // Rows with size 0 skip the geometry and visibility checks: they include objects that are not
    // widgets, and widgets that start hidden such as SOUND and TAB.
    if (g.largeur > 0) {
      QWidget* w = Widget(g.type, n);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->pos(), QPoint(0, 0));
      EXPECT_EQ(w->size(), QSize(g.largeur, g.hauteur));
      EXPECT_TRUE(w->isVisible());
      // A FORM is a window of its own, so its parent widget is left out of the check.
      if (g.type != kFORM) {
        EXPECT_EQ(w->parentWidget(), Form1);
      }
    }
  }
  // Labels and state start cleared.
  EXPECT_EQ(Fiche(1).Label_Click, -1);
  EXPECT_EQ(Fiche(1).Label_Move, -1);
  EXPECT_EQ(Fiche(1).Clicked, 0);
}

TEST(ObjetsCreation, NumbersCapacitiesAndDuplicates) {
  // 1.5 rounds to the even neighbour, so the first statement makes object 2 and number 1 stays
  // free.
  Execution r = Lance("BUTTON 1.5\nBUTTON 50\n");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_FALSE(Not_Object(2));
  EXPECT_TRUE(Not_Object(1));
  // BUTTON 50 raises the common capacity and that of its own kind from 35 to 50. The tables of
  // other kinds keep their size, as EDIT shows.
  EXPECT_EQ(Form1->Capacite_Objets, 50);
  EXPECT_EQ(Form1->Capacites_Objets_Type[kBUTTON], 50);
  EXPECT_EQ(Form1->Capacites_Objets_Type[kEDIT], 35);
  // One entry more than the capacity, because entry 0 is the main form.
  EXPECT_EQ(Registre_Objets.size(), 51u);

  r = Lance("DIM N\nBUTTON 50\nN = NUMBER_OBJECTS\nBUTTON 50\n");
  EXPECT_EQ(r.Boite(), "(62) OBJECT already defined. Line : 4");
  EXPECT_EQ(Valeur_Reelle("N"), 1);
  EXPECT_EQ(Nombre_Objets, 1);

  // The next run starts again with the default capacity; the previous run's
  // object 50 was freed by the reset.
  r = Lance("DIM N\nN = NUMBER_OBJECTS\n");
  EXPECT_EQ(Valeur_Reelle("N"), 0);
  EXPECT_EQ(Form1->Capacite_Objets, 35);
  EXPECT_EQ(Registre_Objets.size(), 36u);

  // The growth of the tables stays when the statement fails afterwards.
  r = Lance("PANEL 1\nCOMMAND_TARGET_IS 1\nMAIN_MENU 70\n");
  // A PANEL can be a command target but cannot hold a menu. The refusal comes after the tables
  // have grown to 70, yet number 70 stays free and the MAIN_MENU count stays 0.
  EXPECT_EQ(r.Boite(), "(50) Not successful command for this kind of OBJECT. Line : 3");
  EXPECT_EQ(Form1->Capacite_Objets, 70);
  EXPECT_EQ(Form1->Capacites_Objets_Type[kMAIN_MENU], 70);
  EXPECT_TRUE(Not_Object(70));
  EXPECT_EQ(Nombre_Objets_Type[kMAIN_MENU], 0);
}

TEST(ObjetsCreation, ErrorsInTheirOrder) {
  // Creation accepts numbers above the capacity and grows the tables, but 9999.5 is already
  // refused, as is 10000. COMMAND_TARGET_IS names an existing object, so 36 is out of range with
  // the default capacity of 35, while 3 is in range and merely not created. -0.1 is refused
  // although it would round to 0.
  Verifie_Boites({
      {"BUTTON 0.4", "(47) OBJECT number out of range. Line : 1"},
      {"BUTTON 0", "(47) OBJECT number out of range. Line : 1"},
      {"BUTTON -3", "(47) OBJECT number out of range. Line : 1"},
      {"BUTTON 10000", "(47) OBJECT number out of range. Line : 1"},
      {"BUTTON 9999.5", "(47) OBJECT number out of range. Line : 1"},
      {"EDIT 1 +", "(46) Not correct expression in OBJECT number : *"},
      {"MEMO 2 *", "(46) Not correct expression in OBJECT number : *"},
      {"FORM 4\nEDIT 4", "(62) OBJECT already defined. Line : 2"},
      {"PANEL 2\nCOMMAND_TARGET_IS 2\nSUB_MENU 7", "(50) Not successful command for this kind of OBJECT. Line : 3"},
      {"FORM 2\nCOMMAND_TARGET_IS 2\nMAIN_MENU 7\nMAIN_MENU 8", "(187) Only one MAIN_MENU per FORM. Line : 4"},
      {"MAIN_MENU 7\nMAIN_MENU 8", "(187) Only one MAIN_MENU per FORM. Line : 2"},
      // 62 comes before the container tests.
      {"PANEL 2\nCOMMAND_TARGET_IS 2\nMAIN_MENU 2", "(62) OBJECT already defined. Line : 3"},
      {"COMMAND_TARGET_IS 36", "(47) OBJECT number out of range. Line : 1"},
      {"COMMAND_TARGET_IS -0.1", "(47) OBJECT number out of range. Line : 1"},
      {"COMMAND_TARGET_IS 3", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"COMMAND_TARGET_IS 0.5", ""},  // rounds to 0, the main form
      {"COMMAND_TARGET_IS 1 +", "(46) Not correct expression in OBJECT number : *"},
  });
  // A MAIN_MENU in each form is allowed.
  Execution r = Lance("FORM 2\nMAIN_MENU 7\nCOMMAND_TARGET_IS 2\nMAIN_MENU 8\nSUB_MENU 9");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Fiche(7).Parent_Objet, 0);
  EXPECT_EQ(Fiche(8).Parent_Objet, 2);
  EXPECT_EQ(Fiche(9).Parent_Objet, 2);
  // The menu bar's Qt parent is the form it was created in, matching the registry parent 2 above.
  EXPECT_EQ(Instance(kMAIN_MENU, 8)->parent(), Instance(kFORM, 2));
}

TEST(ObjetsCreation, CommandTargetAndContainers) {
  // Form 2 holds BUTTON 3 and PANEL 4, and the panel holds EDIT 5. The tenth line fails because an
  // EDIT is not a container. T, read on the line before, gives the target then in force, 4.
  Execution r = Lance(
      "DIM T, U\nFORM 2\nCOMMAND_TARGET_IS 2\nBUTTON 3\nPANEL 4\nCOMMAND_TARGET_IS 4\n"
      "TIMER 9\nEDIT 5\nT = NUMBER_COMMAND_TARGET\nCOMMAND_TARGET_IS 5\n");
  EXPECT_EQ(r.Boite(), "(50) Not successful command for this kind of OBJECT. Line : 10");
  EXPECT_EQ(Valeur_Reelle("T"), 4);
  EXPECT_EQ(Form1->Cible_Commandes, 4);  // unchanged by the refused statement
  EXPECT_EQ(Fiche(3).Parent_Objet, 2);
  EXPECT_EQ(Widget(kBUTTON, 3)->parentWidget(), Widget(kFORM, 2));
  EXPECT_EQ(Widget(kBUTTON, 3)->geometry(), QRect(0, 0, 75, 25));
  EXPECT_EQ(Fiche(5).Parent_Objet, 4);
  EXPECT_EQ(Widget(kEDIT, 5)->parentWidget(), Widget(kPANEL, 4));
  EXPECT_TRUE(Widget(kEDIT, 5)->isVisible());  // shown inside a visible container
  EXPECT_EQ(Fiche(9).Parent_Objet, -1);
  // The timer was created while PANEL 4 was the target, but it hangs from the main form, so Qt
  // does not free it along with the panel.
  EXPECT_EQ(Instance(kTIMER, 9)->parent(), Form1);

  // COMMAND_TARGET_IS 0 returns to the main form; a TAB is a container too.
  r = Lance("TAB 3\nCOMMAND_TARGET_IS 3\nCHECK 4\nCOMMAND_TARGET_IS 0\nCHECK 5\n");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Fiche(4).Parent_Objet, 3);
  EXPECT_EQ(Fiche(5).Parent_Objet, 0);
  EXPECT_EQ(Form1->Cible_Commandes, 0);
}

TEST(ObjetsCreation, HiddenCreation) {
  // CREATE_HIDE acts on each creation until CREATE_SHOW, so objects 4, 5 and 6 start hidden and
  // FORM 8 is shown. SOUND 7 is hidden in either mode.
  Execution r = Lance("CREATE_HIDE\nFORM 4\nBUTTON 5\nSUB_MENU 6\nCREATE_SHOW\nSOUND 7\nFORM 8\n");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_FALSE(Widget(kFORM, 4)->isVisible());
  EXPECT_EQ(Widget(kFORM, 4)->size(), QSize(320, 240));
  // isHidden looks at the widget's own state, whereas isVisible would also be false if a parent
  // were not shown.
  EXPECT_TRUE(Widget(kBUTTON, 5)->isHidden());
  EXPECT_FALSE(static_cast<QAction*>(Instance(kSUB_MENU, 6))->isVisible());
  EXPECT_TRUE(Widget(kSOUND, 7)->isHidden());
  EXPECT_TRUE(Widget(kFORM, 8)->isVisible());
}

// ---------------------------------------------------------------- the registry

TEST(ObjetsTable, ObjectArgumentCheck) {
  // Two small numbers keep the default capacity, so the valid range for the cases below is 0 to
  // 35.
  Lance("BUTTON 3\nBUTTON 4\n");
  int32_t n = -1;
  struct Cas {
    const char* texte;
    bool accepte;
    int32_t n;
    std::string boite;
  };
  // 3.5 becomes 4, which exists, while 2.5 becomes 2, which does not. 35 passes the range test and
  // fails on existence; 35.2 would round to the same number but is already out of range.
  const std::vector<Cas> cas = {
      {"3", true, 3, ""},
      {"3.5", true, 4, ""},    // halves to even
      {"2.5", false, 0, "(51) OBJECT does not exist (Not Created)*"},
      {"0", true, 0, ""},
      {"35", false, 0, "(51) OBJECT does not exist (Not Created)*"},
      {"35.2", false, 0, "(47) OBJECT number out of range*"},  // before rounding
      {"-0.2", false, 0, "(47) OBJECT number out of range*"},
      {"3 +", false, 0, "(46) Not correct expression in OBJECT number : *"},
  };
  for (const Cas& c : cas) {
    bool ok = false;
    Execution r = Capture([&] {
      // Each case starts with the stop flag clear, whatever the case before it left there.
      Programme_Arrete = 0;
      ok = Verifie_Objet(c.texte, n);
    });
    EXPECT_EQ(ok, c.accepte) << c.texte;
    // The number is compared for accepted arguments alone; nothing is required of n after a
    // refusal.
    if (ok) {
      EXPECT_EQ(n, c.n) << c.texte;
      EXPECT_EQ(r.Boite(), "");
    } else {
      // Drops the final star and compares the text before it, so the rest of the message, such as
      // a line number, is not tested.
      std::string attendu = c.boite.substr(0, c.boite.size() - 1);
      EXPECT_EQ(r.Boite().substr(0, attendu.size()), attendu) << c.texte;
    }
  }
}

TEST(ObjetsTable, NumeroObjetAndRecreation) {
  Lance("DIM N\nBUTTON 5\nHVIEWER 6\nN = 1\n");
  // 0 means the main form and -1 means not an object of the program, so a caller must not treat 0
  // as "none".
  EXPECT_EQ(Numero_Objet(Form1), 0);
  EXPECT_EQ(Numero_Objet(Instance(kBUTTON, 5)), 5);
  QObject inconnu;
  EXPECT_EQ(Numero_Objet(&inconnu), -1);
  EXPECT_EQ(Numero_Objet(nullptr), -1);
  // The viewer's events come from its viewport.
  auto* vue = static_cast<QTextBrowser*>(Instance(kHVIEWER, 6));
  EXPECT_EQ(Numero_Objet(vue->viewport()), 6);
  EXPECT_EQ(Numero_Objet(vue), -1);

  // A number used again starts with cleared labels and state.
  Registre_Objets[5].Label_Click = 7;
  Registre_Objets[5].Clicked = 1;
  Registre_Objets[5].X_Left_Down = 9;
  // DELETE goes through Instruction because a new Lance would reset the whole table and hide what
  // deletion leaves in the entry.
  Execution r = Instruction("DELETE 5");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_TRUE(Not_Object(5));
  EXPECT_EQ(Registre_Objets[5].Label_Click, 7);  // kept until registered again
  r = Instruction("BUTTON 5");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Fiche(5).Label_Click, -1);
  EXPECT_EQ(Fiche(5).Clicked, 0);
  EXPECT_EQ(Fiche(5).X_Left_Down, 0);
}

// ---------------------------------------------------------------- deletion

TEST(ObjetsSuppression, NestedContainersChildrenFirst) {
  Execution r = Lance(
      "FORM 3\nCOMMAND_TARGET_IS 3\nBUTTON 10\nCONTAINER 5\nCOMMAND_TARGET_IS 5\nEDIT 12\n"
      "COMMAND_TARGET_IS 0\nBUTTON 1\n");
  ASSERT_EQ(r.Boite(), "");
  std::vector<int> ordre;
  // The handlers are connected before the deletion, since destroyed is sent while each object
  // dies. BUTTON 1 is left out because it lies outside form 3 and must survive. The "n = n" copies
  // the number into the handler, as C++17 does not let a lambda capture a structured binding by
  // its plain name.
  for (auto [type, n] : std::vector<std::pair<int32_t, int32_t>>{{kFORM, 3}, {kBUTTON, 10}, {kCONTAINER, 5}, {kEDIT, 12}})
    QObject::connect(Instance(type, n), &QObject::destroyed, [&ordre, n = n] { ordre.push_back(n); });
  QPointer<QObject> forme = Instance(kFORM, 3);
  EXPECT_EQ(Nombre_Objets, 5);
  r = Instruction("DELETE 3");
  EXPECT_EQ(r.Boite(), "");
  // EDIT 12 goes before its CONTAINER 5, and the form goes last, after both of its children. A
  // parent deleted first would let Qt free the children while the registry still listed them.
  EXPECT_EQ(ordre, (std::vector<int>{12, 5, 10, 3}));
  EXPECT_TRUE(forme.isNull());
  // Five objects less the four of the form's tree leave BUTTON 1, which is why the BUTTON count
  // below is 1 and not 0.
  EXPECT_EQ(Nombre_Objets, 1);
  for (int32_t k : {kBUTTON, kEDIT, kFORM, kCONTAINER})
    EXPECT_EQ(Nombre_Objets_Type[static_cast<size_t>(k)], k == kBUTTON ? 1 : 0) << k;
  for (int32_t n : {3, 10, 5, 12}) {
    EXPECT_TRUE(Not_Object(n)) << n;
    // A free entry has type 0, parent -1 and no instance. Its labels and mouse state are not part
    // of this clearing.
    EXPECT_EQ(Fiche(n).Type_Objet, 0);
    EXPECT_EQ(Fiche(n).Parent_Objet, -1);
    EXPECT_EQ(Fiche(n).Instance, nullptr);
  }
  // The table by kind must be emptied together with the registry, or Instance would return a freed
  // object.
  EXPECT_EQ(Instance(kFORM, 3), nullptr);
  EXPECT_EQ(Instance(kEDIT, 12), nullptr);
}

TEST(ObjetsSuppression, Menus) {
  // A SUB_MENU attached to a SUB_MENU is detached, not deleted.
  Execution r = Lance("MAIN_MENU 1\nSUB_MENU 21\nSUB_MENU 20\nSUB_MENU 50\nPARENT 21, 1\nPARENT 20, 21\nPARENT 50, 1\n");
  ASSERT_EQ(r.Boite(), "");
  // item20 can be used after both deletions because that action survives them. item21 is not
  // touched after DELETE 21, so its menu is followed through a QPointer taken beforehand.
  auto* item20 = static_cast<QAction*>(Instance(kSUB_MENU, 20));
  auto* item21 = static_cast<QAction*>(Instance(kSUB_MENU, 21));
  // PARENT 20, 21 is what turns item 21 into a submenu: it now has a QMenu that lists item 20.
  ASSERT_NE(item21->menu(), nullptr);
  EXPECT_TRUE(item21->menu()->actions().contains(item20));
  QPointer<QMenu> menu21 = item21->menu();
  r = Instruction("DELETE 21");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_TRUE(Not_Object(21));
  EXPECT_FALSE(Not_Object(20));
  EXPECT_EQ(Fiche(20).Parent_Objet, -1);
  EXPECT_TRUE(menu21.isNull());
  // The surviving action must not remain listed in a menu or bar, besides having parent -1 in the
  // registry.
  EXPECT_TRUE(item20->associatedObjects().isEmpty());
  // Deleting the MAIN_MENU deletes its SUB_MENU children first.
  r = Instruction("DELETE 1");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_TRUE(Not_Object(1));
  EXPECT_TRUE(Not_Object(50));
  EXPECT_FALSE(Not_Object(20));
  // The one left is item 20. It lost its parent with DELETE 21, so DELETE 1 does not reach it,
  // whereas item 50 was a direct child of the menu.
  EXPECT_EQ(Nombre_Objets_Type[kSUB_MENU], 1);
}

TEST(ObjetsSuppression, ItemsFreedByTheirOwnerLeaveTheRegistry) {
  // A detached SUB_MENU item is owned by the form it was created in: deleting
  // the form frees it, and the registry must not keep it.
  Execution r = Lance("FORM 2\nCOMMAND_TARGET_IS 2\nSUB_MENU 3\nCOMMAND_TARGET_IS 0\nSUB_MENU 4\nPARENT 3, 4\n");
  ASSERT_EQ(r.Boite(), "");
  // Sets the detached state by hand: the registry no longer ties item 3 to anything, while its Qt
  // parent is still form 2. DELETE 2 then cannot find it among the form's registered children, and
  // it is Qt that destroys it.
  Registre_Objets[3].Parent_Objet = -1;
  r = Instruction("DELETE 2");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_TRUE(Not_Object(3));
  EXPECT_EQ(Instance(kSUB_MENU, 3), nullptr);
  // Only SUB_MENU 4, created in the main form, is left of the three objects.
  EXPECT_EQ(Nombre_Objets, 1);
}

TEST(ObjetsSuppression, ErrorsInTheirOrder) {
  // 0.4 rounds to 0 and so gets the message for the main form. 36 exceeds the default capacity of
  // 35 and is out of range, while 7 is in range but not created. The target errors concern an
  // object that exists.
  Verifie_Boites({
      {"DELETE 0", "(84) FORM0 cannot be deleted. Line : 1"},
      {"DELETE 0.4", "(84) FORM0 cannot be deleted. Line : 1"},
      {"DELETE 7", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"DELETE 36", "(47) OBJECT number out of range. Line : 1"},
      {"DELETE -1", "(47) OBJECT number out of range. Line : 1"},
      {"DELETE 1 +", "(46) Not correct expression in OBJECT number : *"},
      {"CONTAINER 2\nCOMMAND_TARGET_IS 2\nDELETE 2", "(86) OBJECT is a COMMAND TARGET and cannot be deleted. Line : 3"},
      {"EDIT 2\nPRINT_TARGET_IS 2\nDELETE 2", "(87) OBJECT is a PRINT TARGET and cannot be deleted. Line : 3"},
  });
  Lance("PICTURE 2\n");
  // The 2D target is set directly in the field, after the run, and the picture is then deleted by
  // a single statement that keeps this state.
  Form1->Cible_2D = 2;
  Execution r = Instruction("DELETE 2");
  EXPECT_EQ(r.Boite(), "(85) OBJECT is a 2D TARGET and cannot be deleted. Line : 1");
  EXPECT_FALSE(Not_Object(2));
}

TEST(ObjetsSuppression, TargetsInsideADeletedContainerGoBackToTheMainFormBut2D) {
  // The edit receives both the printing and the input, the container the commands, and all of them
  // sit inside form 3.
  Execution r = Lance(
      "FORM 3\nCOMMAND_TARGET_IS 3\nPICTURE 10\nCONTAINER 5\nCOMMAND_TARGET_IS 5\nEDIT 12\n"
      "PRINT_TARGET_IS 12\nINPUT_SOURCE_IS 12\n");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_EQ(Form1->Cible_Affichage, 12);
  EXPECT_EQ(Form1->Source_Saisie, 12);
  EXPECT_EQ(Form1->Cible_Commandes, 5);
  Form1->Cible_2D = 10;
  // Errors 85 to 87 protect the object named by DELETE, not what it contains: form 3 is no target
  // itself, so the deletion goes through and the targets inside it have to be dealt with.
  r = Instruction("DELETE 3");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Form1->Cible_Affichage, 0);
  // The target's number and its kind are kept in two fields, which must return to 0 together.
  EXPECT_EQ(Form1->Type_Cible_Affichage, 0);
  EXPECT_EQ(Form1->Source_Saisie, 0);
  EXPECT_EQ(Form1->Type_Source_Saisie, 0);
  // The 2D target stays on the number: drawing there is refused (error 50).
  EXPECT_EQ(Form1->Cible_2D, 10);
  // If this stayed at 5, the next creation would look for a container that no longer exists.
  EXPECT_EQ(Form1->Cible_Commandes, 0);
  // New objects go to the main form again.
  r = Instruction("BUTTON 20");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Fiche(20).Parent_Objet, 0);
  EXPECT_EQ(Widget(kBUTTON, 20)->parentWidget(), Form1);
}

TEST(ObjetsSuppression, ResetDeletesEverythingAndClearsTheTable) {
  Execution r = Lance("FORM 3\nCOMMAND_TARGET_IS 3\nBUTTON 40\nDLIST 4\nIMAGE 5\nTIMER 6\n");
  ASSERT_EQ(r.Boite(), "");
  // The pointers cover different kinds of ownership: a window, its child, a list without a Qt
  // parent and a timer held by the main form. Freeing the widget tree of form 3 would not be
  // enough for the last two.
  QPointer<QObject> forme = Instance(kFORM, 3), bouton = Instance(kBUTTON, 40),
                    liste = Instance(kDLIST, 4), minuterie = Instance(kTIMER, 6);
  // Any new run resets first, so this short program serves to trigger the deletion and to read the
  // count after it.
  r = Lance("DIM N\nN = NUMBER_OBJECTS\n");
  EXPECT_EQ(Valeur_Reelle("N"), 0);
  EXPECT_TRUE(forme.isNull());
  EXPECT_TRUE(bouton.isNull());
  EXPECT_TRUE(liste.isNull());
  EXPECT_TRUE(minuterie.isNull());
  for (int32_t k = 1; k <= 43; ++k) EXPECT_EQ(Nombre_Objets_Type[static_cast<size_t>(k)], 0);
  // The reset spares entry 0: the main form stays registered and must exist for every run.
  EXPECT_EQ(Fiche(0).Instance, Form1);
  EXPECT_FALSE(Not_Object(0));
}
