// Object creation statements.
// Keywords: FORM, BUTTON, EDIT, MEMO, COMBO, ALPHA, LIST, PICTURE, CHECK, OPTION,
// MAIN_MENU, SUB_MENU, SOUND, MOVIE, TRACK_BAR, OPEN_DIALOG, SAVE_DIALOG, SCROLL_BAR,
// PROGRESS_BAR, SPIN, GRID, CONTAINER, BUTTON_PICTURE, DLIST, TIMER, PANEL,
// CONTAINER_OPTION, HVIEWER, IMAGE, CONTAINER_TAB, TAB, COMMAND_TARGET_IS.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <limits>

#include "common/number_format.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

namespace {

// What creation does for one kind.
struct Modele_Objet {
  // Bloc_Creation searches by this code, so it has to be unique in the table.
  int32_t code;            // command code of the keyword
  // Also the index into Nombre_Objets_Type and Instances_Objets.
  int32_t type;            // kind code
  // With 0 the control is neither moved nor resized at creation and keeps the size its constructor
  // gave it.
  int largeur, hauteur;    // default size; 0 x 0: none set
  // A mask of kEv_ bits; 0 attaches nothing.
  uint32_t evenements;     // attached at creation
};

constexpr uint32_t kCDM = kEv_Click | kEv_DblClick | kEv_Mouse;
constexpr uint32_t kCM = kEv_Click | kEv_Mouse;
constexpr uint32_t kCD = kEv_Click | kEv_DblClick;

// Drives both registration and creation: a row makes its code a known statement, and its kind must
// also have a case in Cree_Plateforme, which otherwise returns nullptr.
constexpr Modele_Objet kModeles[] = {
    {6004, kBUTTON, 75, 25, kCM},
    {4012, kEDIT, 121, 21, kCDM},
    {4013, kMEMO, 185, 89, kCDM},
    {5008, kCOMBO, 145, 21, kCD},
    {5009, kALPHA, 65, 17, kCDM},
    {4016, kFORM, 320, 240, kCDM | kEv_Close | kEv_Activate | kEv_Show | kEv_Resize},
    {4017, kLIST, 121, 97, kCDM},
    {7002, kPICTURE, 105, 105, kCDM},
    {5012, kCHECK, 97, 17, kCM},
    {6009, kOPTION, 113, 17, kCDM},
    {9008, kMAIN_MENU, 0, 0, 0},
    {8005, kSUB_MENU, 0, 0, kEv_Click},
    {5003, kSOUND, 0, 0, 0},
    {5013, kMOVIE, 100, 80, 0},
    {9012, kTRACK_BAR, 150, 45, 0},
    {11006, kOPEN_DIALOG, 0, 0, 0},
    {11007, kSAVE_DIALOG, 0, 0, 0},
    {10006, kSCROLL_BAR, 121, 17, 0},
    {12009, kPROGRESS_BAR, 150, 17, kEv_Mouse},
    {4019, kSPIN, 121, 22, kCDM},
    {4020, kGRID, 320, 120, kCDM},
    {9022, kCONTAINER, 185, 105, kCDM},
    {14020, kBUTTON_PICTURE, 75, 25, kCM},
    {5016, kDLIST, 0, 0, 0},
    {5018, kTIMER, 0, 0, kEv_Timer},
    {5017, kPANEL, 185, 105, kCDM},
    {16009, kCONTAINER_OPTION, 185, 105, kEv_Click},
    {7029, kHVIEWER, 185, 105, kEv_Click},
    {5021, kIMAGE, 0, 0, 0},
    {13032, kCONTAINER_TAB, 289, 193, kEv_Mouse},
    {3011, kTAB, 0, 0, kEv_Mouse | kEv_Show},
};

// The kinds that may be a command target. COMMAND_TARGET_IS checks it when the target is set, and
// Conteneur_Courant checks it again when the target is used.
bool Est_Conteneur_Commandes(int32_t type) {
  return type == kFORM || type == kCONTAINER || type == kPANEL || type == kTAB;
}

const Modele_Objet* Modele_Par_Code(int32_t code) {
  for (const Modele_Objet& m : kModeles)
    if (m.code == code) return &m;
  return nullptr;
}

// The platform object of kind `type` in the container widget.
QObject* Cree_Plateforme(int32_t type, QWidget* conteneur) {
  // Passing the container as parent gives Qt the ownership: the object goes when its container is
  // destroyed. The string list and the memory image are made without a parent, and the timer
  // belongs to the main form whatever the current container.
  switch (type) {
    case kBUTTON: return new QPushButton(conteneur);
    case kEDIT: return new QLineEdit(conteneur);
    case kMEMO: {
      auto* memo = new QPlainTextEdit(conteneur);
      // A memo starts without bars; the BAR_ statements switch them on.
      memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      return memo;
    }
    case kCOMBO: {
      auto* combo = new QComboBox(conteneur);
      // Being editable gives the combo a line edit, which Ligne_Edition needs for text selection.
      // NoInsert keeps typed text from being added to the list on Enter.
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      return combo;
    }
    case kALPHA: return new QLabel(conteneur);
    case kFORM: return new TForme_Objet(conteneur);
    case kLIST: return new QListWidget(conteneur);
    case kPICTURE: return new TImage_Objet(conteneur);
    case kCHECK: return new QCheckBox(conteneur);
    case kOPTION: return new QRadioButton(conteneur);
    case kMAIN_MENU: {
      auto* barre = new QMenuBar(conteneur);
      Installe_Barre_Menu(conteneur, barre);
      return barre;
    }
    // An action is not a widget, so Cree_Objet handles its visibility apart and the size and
    // widget steps pass it by.
    case kSUB_MENU: return new QAction(conteneur);
    case kSOUND: return new TSon_Objet(conteneur);
    case kMOVIE: return new TFilm_Objet(conteneur);
    case kTRACK_BAR: {
      auto* barre = new QSlider(Qt::Horizontal, conteneur);
      barre->setRange(0, 10);
      barre->setPageStep(2);
      barre->setTickPosition(QSlider::TicksBelow);
      barre->setTickInterval(1);
      return barre;
    }
    case kOPEN_DIALOG:
    case kSAVE_DIALOG: {
      auto* boite = new QFileDialog(conteneur);
      // Both kinds share one class; the accept mode is what makes the dialog open or save.
      boite->setAcceptMode(type == kOPEN_DIALOG ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
      return boite;
    }
    case kSCROLL_BAR: {
      auto* barre = new QScrollBar(Qt::Horizontal, conteneur);
      barre->setRange(0, 100);
      barre->setSingleStep(1);
      barre->setPageStep(1);
      return barre;
    }
    case kPROGRESS_BAR: {
      auto* barre = new QProgressBar(conteneur);
      barre->setRange(0, 100);
      barre->setValue(0);
      barre->setTextVisible(false);
      return barre;
    }
    case kSPIN: {
      // Without limits of its own: the widest range the control holds.
      auto* spin = new QSpinBox(conteneur);
      // QSpinBox starts with the range 0 to 99 and would clamp other values.
      spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      spin->setValue(0);
      return spin;
    }
    case kGRID: return new TGrille_Objet(conteneur);
    case kCONTAINER: return new QGroupBox(conteneur);
    case kBUTTON_PICTURE: return new QPushButton(conteneur);
    case kDLIST: return new TListe_Chaines;
    case kTIMER: {
      // The timer runs from its creation with a period of one second, and can fire as soon as
      // events are processed again.
      auto* t = new QTimer(Form1);
      t->setInterval(1000);
      t->start();
      return t;
    }
    case kPANEL: {
      auto* panneau = new QFrame(conteneur);
      panneau->setFrameStyle(QFrame::Panel | QFrame::Raised);
      panneau->setLineWidth(1);
      panneau->setAutoFillBackground(true);
      return panneau;
    }
    case kCONTAINER_OPTION: return new QGroupBox(conteneur);
    case kHVIEWER: return new QTextBrowser(conteneur);
    case kIMAGE: return new TImage_Memoire;
    case kCONTAINER_TAB: return new QTabWidget(conteneur);
    case kTAB: {
      // A page shows only inside a page control (PARENT puts it there).
      auto* page = new QWidget(conteneur);
      // Size 0 and hidden, so that the page does not lie over the container until PARENT adds it
      // to a page control.
      page->resize(0, 0);
      page->setVisible(false);
      return page;
    }
    default: return nullptr;
  }
}

// Kinds whose visibility Cree_Objet leaves alone, whatever Creation_Visible says: a dialog, for
// instance, must not open merely because it was created.
bool Sans_Visibilite(int32_t type) {
  return type == kMAIN_MENU || type == kOPEN_DIALOG || type == kSAVE_DIALOG || type == kTIMER ||
         type == kDLIST || type == kIMAGE || type == kTAB;
}

// The common creation sequence.
void Cree_Objet(const Modele_Objet& m) {
  // Checks first, then changes: number (46, 47), number in use (62), menu rules (50, 187). Past
  // the count of the kind there is no error return, so the counter, the registry and the instance
  // table move together.
  TForm1& f = *Form1;
  const int32_t type = m.type;
  // The evaluator reports through this shared flag, so an old error must be cleared before the
  // call.
  Erreur_Evaluation = 0;
  double valeur = Evalue_Expression_Numerique(f.Parametre1.Texte());
  if (Erreur_Evaluation) {
    Erreur_Execution(46);
    return;
  }
  int64_t arrondi = Arrondi(valeur);
  // The limits apply after rounding: 0.4 becomes 0 and is refused with 47, 9999.4 becomes 9999 and
  // is accepted.
  if (arrondi < 1 || arrondi > 9999) {
    Erreur_Execution(47);
    return;
  }
  const int32_t n = static_cast<int32_t>(arrondi);
  // The tables are indexed by n further down, so they must have room for it first.
  Assure_Capacite_Objet(type, n);  // stays even when the statement fails
  if (!Not_Object(n)) {
    Erreur_Execution(62);
    return;
  }
  const int32_t conteneur = Conteneur_Courant();
  // Menus go on the main form (0) or on a FORM; a panel, container or tab as command target gives
  // 50.
  if (type == kMAIN_MENU || type == kSUB_MENU) {
    if (conteneur != 0 && Registre_Objets[static_cast<size_t>(conteneur)].Type_Objet != kFORM) {
      Erreur_Execution(50);
      return;
    }
    if (type == kMAIN_MENU) {
      // A form takes one main menu: any registered one with the same parent refuses the second
      // with 187. The bound is inclusive because records run from 0 to Capacite_Objets.
      for (int32_t i = 0; i <= f.Capacite_Objets; ++i) {
        const Tableau_Objets& r = Registre_Objets[static_cast<size_t>(i)];
        if (r.Type_Objet == kMAIN_MENU && r.Parent_Objet == conteneur) {
          Erreur_Execution(187);
          return;
        }
      }
    }
  }
  // Counted only once no check can fail any more, so a refused statement leaves the count as it
  // was.
  ++Nombre_Objets_Type[static_cast<size_t>(type)];

  QObject* objet = Cree_Plateforme(type, Widget_Conteneur(conteneur));
  // Null for objects that are not widgets, such as the QAction of a sub menu or a QTimer; the
  // later steps test it or branch on the kind.
  auto* widget = qobject_cast<QWidget*>(objet);

  // Visibility.
  if (type == kFORM) {
    // Raised as well, so that a new form appears above those already open.
    if (Creation_Visible == 1) {
      widget->show();
      widget->raise();
    } else {
      widget->hide();
    }
  } else if (type == kSOUND) {
    // A sound is a widget without anything to show, hidden whatever Creation_Visible holds.
    widget->setVisible(false);
  } else if (type == kSUB_MENU) {
    if (Creation_Visible == 0) static_cast<QAction*>(objet)->setVisible(false);
  } else if (widget != nullptr && !Sans_Visibilite(type)) {
    // A control covers its whole rectangle, as a child window does: what
    // lies under it (siblings, the canvas) is not painted again for it, so
    // showing a control costs the same however many lie beneath.
    widget->setAutoFillBackground(true);
    // A control added to a container already on screen needs its own show.
    widget->setVisible(Creation_Visible == 1);
  }

  Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
  // -1 marks an object that lies in no container, as distinct from 0, the main form.
  r.Parent_Objet = (type == kTIMER || type == kDLIST || type == kIMAGE) ? -1 : conteneur;
  r.Instance = objet;
  // Qt delivers the mouse events of a scroll area to its viewport, so the record and the event
  // attachment use that. The instance table keeps the viewer itself, where Widget_Objet finds it.
  if (type == kHVIEWER) r.Instance = static_cast<QTextBrowser*>(objet)->viewport();
  Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)] = objet;

  if (widget != nullptr && m.largeur > 0) {
    widget->move(0, 0);
    widget->resize(m.largeur, m.hauteur);
  }
  if (type == kPICTURE) {
    // The picture's bitmap takes the control's size.
    auto* image = static_cast<TImage_Objet*>(objet);
    // Done after the resize above, because the bitmap takes its size from the control.
    image->Assure_Taille(image->width(), image->height());
    image->Image().fill(Qt::white);
    image->Image().setPixel(0, 0, 0xFFFFFFFFu);
  }

  Curseur_Creation(type, objet);
  if (m.evenements != 0)
    Attache_Evenements(type == kHVIEWER ? r.Instance : objet, m.evenements);

  // Comes last, when the record, the size and the events of the object are in place.
  Nouvel_Objet(n, type);
}

void Bloc_Creation() {
  // One handler serves every row: the code of the running instruction tells which kind to create,
  // and a code without a row does nothing.
  if (const Modele_Objet* m = Modele_Par_Code(Form1->Code_Instruction)) Cree_Objet(*m);
}

// COMMAND_TARGET_IS n
void Bloc_COMMAND_TARGET_IS() {
  TForm1& f = *Form1;
  int32_t n;
  if (!Verifie_Objet(f.Parametre1, n)) return;
  // 0 restores the main form as the container of new objects.
  if (n == 0) {
    f.Cible_Commandes = 0;
    return;
  }
  // A refused object leaves the previous target in force.
  if (!Est_Conteneur_Commandes(Registre_Objets[static_cast<size_t>(n)].Type_Objet)) {
    Erreur_Execution(50);
    return;
  }
  f.Cible_Commandes = n;
}

}  // namespace

// The container of new objects: the command target when it is a container
// that still exists, else the main form.
int32_t Conteneur_Courant() {
  // The target may have been deleted since it was set, so it is checked at each use. Not_Object
  // has to come before the registry access, which needs a valid record.
  int32_t c = Form1->Cible_Commandes;
  if (c == 0 || Not_Object(c) || !Est_Conteneur_Commandes(Registre_Objets[static_cast<size_t>(c)].Type_Objet))
    return 0;
  return c;
}

QWidget* Widget_Conteneur(int32_t c) {
  // Falls back to the main form when the record holds no widget, so the result is a usable parent
  // in either case.
  if (c == 0) return Form1;
  auto* w = qobject_cast<QWidget*>(Registre_Objets[static_cast<size_t>(c)].Instance);
  return w != nullptr ? w : Form1;
}

void Enregistre_Blocs_Creation_Objets() {
  // The same function is registered under every code of the table; Bloc_Creation tells them apart
  // when it runs.
  for (const Modele_Objet& m : kModeles) Enregistre_Bloc(m.code, Bloc_Creation);
  Enregistre_Bloc(17004, Bloc_COMMAND_TARGET_IS);
  // Registration of DELETE hangs on this call.
  Enregistre_Blocs_Suppression_Objets();
}
