// The event handlers, the way platform events reach them, and the event queue.
#include "interpreter/core/events.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <vector>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "common/touches_virtuelles.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"

// Carries platform events to labels of the interpreted program. Attache_Evenements marks an object
// with the events it wants and connects its signals or installs the event filter; the filter and
// the Sur_ slots then call an Objet_ handler, which finds the record and passes its label to
// Declenche_Evenement. That is a GOSUB while the program runs, and a queue entry run by
// Traite_File_Evenements once it has stopped. Attache_Evenements_Forme_Principale must come first,
// because attaching does nothing without Gestionnaire_Evenements. Objects being handled are listed
// in g_en_evenement, so their deletion can be postponed.
TClasseEvents* Gestionnaire_Evenements = nullptr;
// Holds two strings per event, the line number and then the text of that instruction, so its size
// is twice the number of waiting events.
TStringList File_Evenements;
int32_t Nombre_Evenements = 0;
// 1 while the dispatcher runs an event, which keeps a new event from starting a second dispatch
// inside the first.
uint8_t Evenements_En_Cours = 0;
int32_t Numero_Click = -1, Numero_Double_Click = -1, Numero_Change = -1, Numero_Activate = -1,
        Numero_Show = -1, Numero_Key_Up = -1, Numero_Key_Down = -1;
int32_t Label_User_Event = -1;
int32_t User_Event_WParam = 0, User_Event_LParam = 0;
// Indexed by key code; entries 1, 2 and 4 are the left, right and middle mouse buttons.
std::array<uint8_t, 256> Etat_Touches{};

namespace {

// The mask of attached events, on the object itself; the object whose events a
// part (viewport, inner edit, tab bar) raises, on that part.
constexpr const char* kPropriete_Masque = "meridolan_evenements";
constexpr const char* kPropriete_Hote = "meridolan_hote";

// The objects whose events are being handled now, innermost last.
std::vector<QPointer<QObject>> g_en_evenement;

// The destructor removes the entry even when a handler throws. Copying is forbidden because a copy
// would pop a second time. The QPointer turns null if the object is destroyed meanwhile.
struct Garde_Evenement {
  explicit Garde_Evenement(QObject* o) { g_en_evenement.emplace_back(o); }
  ~Garde_Evenement() { g_en_evenement.pop_back(); }
  Garde_Evenement(const Garde_Evenement&) = delete;
  Garde_Evenement& operator=(const Garde_Evenement&) = delete;
};

// The object that received the last press of the left button (a click needs
// the press and the release on the same object).
QPointer<QObject> g_appui;
// The mouse buttons held, as the last mouse event gave them.
Qt::MouseButtons g_boutons;

Tableau_Objets& Fiche(int32_t n) { return Registre_Objets[static_cast<size_t>(n)]; }

// An object without the property gives 0, that is, no events.
uint32_t Masque(QObject* o) { return o->property(kPropriete_Masque).toUInt(); }

// A part leads to its host, an attached object to itself. Null means the object was not attached,
// and the filter then ignores the event.
QObject* Hote_De(QObject* o) {
  QVariant hote = o->property(kPropriete_Hote);
  if (hote.isValid()) return hote.value<QObject*>();
  if (o->property(kPropriete_Masque).isValid()) return o;
  return nullptr;
}

// The handler pattern: a GOSUB into the label while the program runs, the
// queue and the dispatcher once it has stopped.
void Declenche_Evenement(int32_t label) {
  TForm1& f = *Form1;
  // A label that is the last statement has no code to run.
  if (label < 0 || static_cast<size_t>(label) + 1 >= f.Instructions.size()) return;
  if (Programme_Arrete == 0) {
    // The current line is pushed as the return address, then Ligne_Courante moves to the label.
    // The label's code does not run inside this call; the execution loop goes on from there.
    if (!Empile_Retour(f.Ligne_Courante)) {
      Programme_Arrete = 1;
      return;
    }
    f.Suite_Sur_Ligne = 0;
    f.Ligne_Courante = label;
    return;
  }
  // Traite_File_Evenements takes the two strings in this order, number first.
  File_Evenements.push_back(std::to_string(label + 1));
  File_Evenements.push_back(f.Instructions[static_cast<size_t>(label) + 1]);
  ++Nombre_Evenements;
  // The 1000th waiting event is the one that raises the error.
  if (Nombre_Evenements > 999) {
    Erreur_Structure(27);
    Programme_Arrete = 1;
    return;
  }
  // During a dispatch the event is just queued, and the outer loop picks it up.
  if (Evenements_En_Cours != 1) Traite_File_Evenements();
}

// ---- keys ----

bool Bouton_Gauche_Tenu() {
  // Either source is enough: the state from the last mouse event the filter saw, or the one Qt
  // keeps.
  return (g_boutons & Qt::LeftButton) || (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

// Records the keys and mouse buttons held, for every window of the application.
class Suivi_Entrees : public QObject {
 public:
  // The result is false for each event, so watching the input consumes nothing.
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // While a key is held, Qt sends repeated releases as well; the key is still down, so they
        // must not clear its state.
        if (ke->isAutoRepeat() && e->type() == QEvent::KeyRelease) break;
        Note_Etat_Touche(Etat_Touches, *ke);
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        // buttons() gives the state after the event: on release of the left button it no longer
        // contains that button, and entry 1 becomes 0.
        g_boutons = static_cast<QMouseEvent*>(e)->buttons();
        Etat_Touches[1] = (g_boutons & Qt::LeftButton) ? 1 : 0;
        Etat_Touches[2] = (g_boutons & Qt::RightButton) ? 1 : 0;
        Etat_Touches[4] = (g_boutons & Qt::MiddleButton) ? 1 : 0;
        break;
      }
      case QEvent::ApplicationDeactivate:
        // Releases that happen elsewhere are not seen.
        Etat_Touches.fill(0);
        g_boutons = Qt::NoButton;
        break;
      default:
        break;
    }
    return false;
  }
};

// Installed once and owned by the application. Filters on the application run before those on
// single objects, so Etat_Touches is up to date when a handler starts.
void Installe_Suivi_Entrees() {
  static Suivi_Entrees* suivi = nullptr;
  if (suivi != nullptr || QCoreApplication::instance() == nullptr) return;
  suivi = new Suivi_Entrees;
  suivi->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(suivi);
}

// ---- platform events to handlers ----

// Clicks of these come from their own signals.
bool Clic_Par_Signal(QObject* o) {
  // Used on a button release, so that a click already reported through Sur_Click is not raised a
  // second time.
  return qobject_cast<QAbstractButton*>(o) != nullptr || qobject_cast<QComboBox*>(o) != nullptr ||
         qobject_cast<QAction*>(o) != nullptr;
}

// A scroll area's mouse events are taken from its viewports only.
bool Souris_Depuis(QObject* o, QObject* hote) {
  return !(o == hote && qobject_cast<QAbstractScrollArea*>(hote) != nullptr);
}

// Keys reach the object they were delivered to; a window takes them only when
// none of its controls has the focus (the controls do not pass them on).
bool Touche_Pour(QObject* o, QObject* hote) {
  if (o != hote) return false;
  auto* w = qobject_cast<QWidget*>(hote);
  if (w == nullptr || !w->isWindow()) return true;
  QWidget* focus = QApplication::focusWidget();
  // A window thus gets the key when nothing has the focus, when it has the focus itself, or when
  // the focus is in another window.
  return focus == nullptr || focus == w || !w->isAncestorOf(focus);
}

// Client coordinates of a mouse event on the object.
QPoint Position_Client(QObject* o, QObject* hote, const QPointF& p) {
  QPoint q = p.toPoint();
  if (o == hote) return q;
  auto* wo = qobject_cast<QWidget*>(o);
  auto* wh = qobject_cast<QWidget*>(hote);
  if (wo == nullptr || wh == nullptr) return q;
  // Positions on the viewport are kept as they are, so they count from the inner area and not from
  // the frame. Other parts, such as a table header or a tab bar, are converted to the host's
  // coordinates.
  if (auto* zone = qobject_cast<QAbstractScrollArea*>(wh); zone != nullptr && zone->viewport() == wo)
    return q;
  if (wh->isAncestorOf(wo)) return wo->mapTo(wh, q);
  return q;
}

// The host's mask decides, whichever part received the event. Press, release and click are
// reported for the host, with positions converted by Position_Client.
void Traite_Evenement(TClasseEvents* g, QObject* o, QObject* hote, QEvent* e) {
  const uint32_t m = Masque(hote);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      if (!Souris_Depuis(o, hote)) break;
      auto* me = static_cast<QMouseEvent*>(e);
      // Noted whether or not clicks are wanted, so the release can be matched with it later.
      if (me->button() == Qt::LeftButton) g_appui = hote;
      if (m & kEv_MouseDown) {
        QPoint p = Position_Client(o, hote, me->position());
        g->Objet_MouseDown(hote, me->button(), p.x(), p.y());
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      if (!Souris_Depuis(o, hote)) break;
      auto* me = static_cast<QMouseEvent*>(e);
      // The release that follows a double click is no click.
      if (me->button() == Qt::LeftButton) {
        g_appui = nullptr;
        if (m & kEv_DblClick) g->Objet_DblClick(hote);
      }
      if (m & kEv_MouseDown) {
        QPoint p = Position_Client(o, hote, me->position());
        g->Objet_MouseDown(hote, me->button(), p.x(), p.y());
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      if (!Souris_Depuis(o, hote)) break;
      auto* me = static_cast<QMouseEvent*>(e);
      bool clic = false;
      if (me->button() == Qt::LeftButton) {
        auto* wo = qobject_cast<QWidget*>(o);
        // A click needs the press on the same host, a release inside the widget that received it,
        // and an object that does not report clicks by signal. Pressing a label and releasing
        // outside it gives a mouse-up but no click.
        clic = g_appui == hote && (m & kEv_Click) && !Clic_Par_Signal(hote) && wo != nullptr &&
               wo->rect().contains(me->position().toPoint());
        g_appui = nullptr;
      }
      // Computed before the click handler, whose label code may run at once and move the object.
      // The click is raised before the mouse-up.
      QPoint p = Position_Client(o, hote, me->position());
      if (clic) g->Objet_Click(hote);
      if (m & kEv_MouseUp) g->Objet_MouseUp(hote, me->button(), p.x(), p.y());
      break;
    }
    case QEvent::MouseMove: {
      if (!Souris_Depuis(o, hote) || !(m & kEv_MouseMove)) break;
      QPoint p = Position_Client(o, hote, static_cast<QMouseEvent*>(e)->position());
      g->Objet_MouseMove(hote, p.x(), p.y());
      break;
    }
    case QEvent::KeyPress: {
      if (!Touche_Pour(o, hote)) break;
      auto* ke = static_cast<QKeyEvent*>(e);
      if (m & kEv_KeyDown)
        g->Objet_KeyDown(hote, Code_Touche_Virtuelle(*ke),
                         Code_Special_Touche(Modificateurs_Touche(*ke), Bouton_Gauche_Tenu(), true));
      // Keys that produce no text, such as the arrows, raise KeyDown but no KeyPress; Delete is
      // excluded by its key code.
      if ((m & kEv_KeyPress) && !ke->text().isEmpty() && ke->key() != Qt::Key_Delete)
        g->Objet_KeyPress(hote, Vers_1252(ke->text()));
      break;
    }
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      // A held key repeats its press, not its release.
      if (ke->isAutoRepeat() || !Touche_Pour(o, hote) || !(m & kEv_KeyUp)) break;
      g->Objet_KeyUp(hote, Code_Touche_Virtuelle(*ke),
                     Code_Special_Touche(Modificateurs_Touche(*ke), false, false));
      break;
    }
    case QEvent::Close:
      // The main form's close comes through its own close handler.
      if (o == hote && hote != Form1 && (m & kEv_Close)) g->Objet_Close(hote);
      break;
    case QEvent::WindowActivate: {
      auto* w = qobject_cast<QWidget*>(hote);
      // Qt passes the activation on to the child widgets as well, so the test for a window keeps
      // controls from reporting it.
      if (o == hote && w != nullptr && w->isWindow() && (m & kEv_Activate)) g->Objet_Activate(hote);
      break;
    }
    case QEvent::Show:
      if (o == hote && (m & kEv_Show)) g->Objet_Show(hote);
      break;
    case QEvent::Resize:
      if (o == hote && (m & kEv_Resize)) g->Objet_Resize(hote);
      break;
    case QEvent::Move:
      // Moves are reported for the main form alone, whatever mask another object has.
      if (o == hote && hote == Form1 && (m & kEv_Move)) g->Objet_Move(hote);
      break;
    default:
      break;
  }
}

// The widgets that receive an object's input.
std::vector<QWidget*> Widgets_Evenements(QWidget* w) {
  // The object itself comes first, followed by the inner widgets that get the mouse or keys in its
  // place. Attache_Evenements installs the filter on each of them.
  std::vector<QWidget*> r{w};
  if (auto* zone = qobject_cast<QAbstractScrollArea*>(w)) {
    r.push_back(zone->viewport());
    if (auto* table = qobject_cast<QTableView*>(w)) {
      r.push_back(table->horizontalHeader()->viewport());
      r.push_back(table->verticalHeader()->viewport());
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // A combo box that is not editable has no inner edit.
    if (combo->lineEdit() != nullptr) r.push_back(combo->lineEdit());
  } else if (qobject_cast<QAbstractSpinBox*>(w) != nullptr) {
    // The edit of a spin box is not publicly accessible, so it is looked up among the children.
    if (auto* edit = w->findChild<QLineEdit*>()) r.push_back(edit);
  } else if (auto* onglets = qobject_cast<QTabWidget*>(w)) {
    r.push_back(onglets->tabBar());
  }
  return r;
}

}  // namespace

// ---- the handlers ----

void TClasseEvents::Objet_Click(QObject* sender) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  // Set before the label test, so the click is recorded even when no label is attached.
  // Numero_Click, by contrast, changes just for clicks that have a label.
  Fiche(n).Clicked = 1;
  int32_t label = Fiche(n).Label_Click;
  if (label == -1) return;
  Numero_Click = n;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_DblClick(QObject* sender) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  Fiche(n).Double_Clicked = 1;
  int32_t label = Fiche(n).Label_Double_Click;
  if (label == -1) return;
  Numero_Double_Click = n;
  Declenche_Evenement(label);
}

// A change leaves no mark in the record; without a label it has no effect here.
void TClasseEvents::Objet_Change(QObject* sender) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  int32_t label = Fiche(n).Label_Change;
  if (label == -1) return;
  Numero_Change = n;
  Declenche_Evenement(label);
}

// Timers are searched in their own table because Numero_Objet skips that kind. The bound is the
// smaller of the capacity and the table's last index, so an oversized capacity cannot read past
// the end.
void TClasseEvents::Objet_Timer(QObject* sender) {
  const auto& table = Instances_Objets[kTIMER];
  int32_t fin = std::min<int32_t>(Form1->Capacites_Objets_Type[kTIMER],
                                  static_cast<int32_t>(table.size()) - 1);
  int32_t n = -1;
  for (int32_t i = 1; i <= fin; ++i)
    if (sender != nullptr && table[static_cast<size_t>(i)] == sender) {
      n = i;
      break;
    }
  if (n < 0 || Not_Object(n)) return;
  int32_t label = Fiche(n).Label_Timer;
  if (label == -1) return;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_MouseMove(QObject* sender, int x, int y) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  // The position is kept for each reported move, with or without a label.
  Fiche(n).Mouse_X = x;
  Fiche(n).Mouse_Y = y;
  int32_t label = Fiche(n).Label_Mouse_Move;
  if (label == -1) return;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_MouseUp(QObject* sender, Qt::MouseButton bouton, int x, int y) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  Tableau_Objets& r = Fiche(n);
  if (bouton == Qt::RightButton) {
    r.Right_Up = 1;
    r.X_Right_Up = x;
    r.Y_Right_Up = y;
  } else {
    r.Left_Up = 1;
    r.X_Left_Up = x;
    r.Y_Left_Up = y;
  }
  // Copied while the reference is valid: Declenche_Evenement may run program code that creates
  // objects and resizes the registry.
  int32_t label = r.Label_Mouse_Up;
  if (label == -1) return;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_MouseDown(QObject* sender, Qt::MouseButton bouton, int x, int y) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  Tableau_Objets& r = Fiche(n);
  if (bouton == Qt::RightButton) {
    r.Right_Down = 1;
    r.X_Right_Down = x;
    r.Y_Right_Down = y;
  } else {
    r.Left_Down = 1;
    r.X_Left_Down = x;
    r.Y_Left_Down = y;
  }
  int32_t label = r.Label_Mouse_Down;
  if (label == -1) return;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_KeyUp(QObject* sender, uint16_t touche, int32_t special) {
  // Stored before the lookup, so the key is known even when the sender is not registered.
  Form1->Code_Touche_Haut = touche;
  Form1->Special_Touche_Haut = special;
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  int32_t label = Fiche(n).Label_Key_Up;
  if (label == -1) return;
  Numero_Key_Up = n;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_KeyDown(QObject* sender, uint16_t touche, int32_t special) {
  Form1->Code_Touche_Bas = touche;
  Form1->Special_Touche_Bas = special;
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  int32_t label = Fiche(n).Label_Key_Down;
  if (label == -1) return;
  Numero_Key_Down = n;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_KeyPress(QObject*, const std::string& caractere) {
  // Holds the latest text only: a second key replaces the first if nothing has read it.
  Form1->Texte_Inkey = caractere;
}

void TClasseEvents::Objet_Close(QObject* sender) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  int32_t label = Fiche(n).Label_Close;
  // The label is started before the editor is told. The editor message is sent for the main form
  // alone, label or not, when the program runs under the editor.
  if (label != -1) Declenche_Evenement(label);
  if (n == 0 && Form1->Hors_Editeur == 0) Form1->Send_To_Editor("-2/Close");
}

void TClasseEvents::Objet_Activate(QObject* sender) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  // The main form takes the keys itself: no control keeps the focus.
  if (n == 0) Form1->setFocus(Qt::ActiveWindowFocusReason);
  int32_t label = Fiche(n).Label_Activate;
  if (label == -1) return;
  Numero_Activate = n;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_Show(QObject* sender) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  int32_t label = Fiche(n).Label_Show;
  if (label == -1) return;
  Numero_Show = n;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_Resize(QObject* sender) {
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  int32_t label = Fiche(n).Label_Resize;
  if (label == -1) return;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_Move(QObject* sender) {
  // The main form can move while no program is loaded, and then there is no label to look for.
  if (Form1->Instructions.empty()) return;
  int32_t n = Numero_Objet(sender);
  if (n < 0) return;
  int32_t label = Fiche(n).Label_Move;
  if (label == -1) return;
  Declenche_Evenement(label);
}

void TClasseEvents::Objet_Collision(int32_t tag1, int32_t tag2) {
  TForm1& f = *Form1;
  // The pair matches in either order: when 3 and 7 are watched, a report of (7, 3) counts too. The
  // flag is set here but not cleared.
  if ((tag1 == f.Collision_Objet_1 && tag2 == f.Collision_Objet_2) ||
      (tag1 == f.Collision_Objet_2 && tag2 == f.Collision_Objet_1))
    f.Collision_Detectee = 1;
}

void TClasseEvents::Sur_Click() {
  // sender() is valid while the slot runs, so it is read first. The guard then covers the whole
  // handling, and a deletion of the object from label code is deferred.
  QObject* s = sender();
  Garde_Evenement garde(s);
  Sous_Gestionnaire_Exceptions([this, s] { Objet_Click(s); });
}

void TClasseEvents::Sur_Change() {
  QObject* s = sender();
  Garde_Evenement garde(s);
  Sous_Gestionnaire_Exceptions([this, s] { Objet_Change(s); });
}

void TClasseEvents::Sur_Timer() {
  QObject* s = sender();
  Garde_Evenement garde(s);
  Sous_Gestionnaire_Exceptions([this, s] { Objet_Timer(s); });
}

// Runs before the object itself sees the event, and each path returns false, so the control still
// does its own processing.
bool TClasseEvents::eventFilter(QObject* objet, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: case QEvent::MouseMove: case QEvent::KeyPress:
    case QEvent::KeyRelease: case QEvent::Close: case QEvent::WindowActivate: case QEvent::Show:
    case QEvent::Resize: case QEvent::Move:
      break;
    default:
      return false;
  }
  if (Form1 == nullptr) return false;
  QObject* hote = Hote_De(objet);
  if (hote == nullptr) return false;
  // Guards the widget that received the event; the host is covered because Objet_En_Evenement
  // climbs the parents.
  Garde_Evenement garde(objet);
  Sous_Gestionnaire_Exceptions([this, objet, hote, e] { Traite_Evenement(this, objet, hote, e); });
  return false;
}

// ---- attaching ----

void Attache_Evenements(QObject* objet, uint32_t masque) {
  TClasseEvents* g = Gestionnaire_Evenements;
  if (objet == nullptr || g == nullptr) return;
  // The new bits are added to the old mask, so a later call can attach more events without losing
  // the earlier ones.
  objet->setProperty(kPropriete_Masque, Masque(objet) | masque);

  // Qt::UniqueConnection keeps a repeated call from connecting the same signal twice, which would
  // raise each click twice. For a combo box, activated answers the user's choice and not a
  // selection made by code.
  if (masque & kEv_Click) {
    if (auto* b = qobject_cast<QAbstractButton*>(objet))
      QObject::connect(b, &QAbstractButton::clicked, g, &TClasseEvents::Sur_Click, Qt::UniqueConnection);
    else if (auto* a = qobject_cast<QAction*>(objet))
      QObject::connect(a, &QAction::triggered, g, &TClasseEvents::Sur_Click, Qt::UniqueConnection);
    else if (auto* c = qobject_cast<QComboBox*>(objet))
      QObject::connect(c, &QComboBox::activated, g, &TClasseEvents::Sur_Click, Qt::UniqueConnection);
  }
  // These signals also come when code changes the text or value, so a label can be started by the
  // program's own assignment.
  if (masque & kEv_Change) {
    if (auto* e = qobject_cast<QLineEdit*>(objet))
      QObject::connect(e, &QLineEdit::textChanged, g, &TClasseEvents::Sur_Change, Qt::UniqueConnection);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(objet))
      QObject::connect(m, &QPlainTextEdit::textChanged, g, &TClasseEvents::Sur_Change,
                       Qt::UniqueConnection);
    else if (auto* c = qobject_cast<QComboBox*>(objet))
      QObject::connect(c, &QComboBox::editTextChanged, g, &TClasseEvents::Sur_Change,
                       Qt::UniqueConnection);
    else if (auto* s = qobject_cast<QSpinBox*>(objet))
      QObject::connect(s, &QSpinBox::textChanged, g, &TClasseEvents::Sur_Change, Qt::UniqueConnection);
    else if (auto* s = qobject_cast<QAbstractSlider*>(objet))
      QObject::connect(s, &QAbstractSlider::valueChanged, g, &TClasseEvents::Sur_Change,
                       Qt::UniqueConnection);
  }
  if (masque & kEv_Timer) {
    if (auto* t = qobject_cast<QTimer*>(objet))
      QObject::connect(t, &QTimer::timeout, g, &TClasseEvents::Sur_Timer, Qt::UniqueConnection);
  }

  auto* w = qobject_cast<QWidget*>(objet);
  // Actions and timers stop here: their signals are all they need.
  if (w == nullptr) return;
  // Mouse events stay with the object they happen on, as they do with the
  // controls of the language (the form under a label does not get them).
  if (!w->isWindow()) w->setAttribute(Qt::WA_NoMousePropagation);
  for (QWidget* partie : Widgets_Evenements(w)) {
    partie->installEventFilter(g);  // installing it again does not add it twice
    if (partie != w) {
      // Lets Hote_De find the object from an event on this part.
      partie->setProperty(kPropriete_Hote, QVariant::fromValue<QObject*>(w));
      partie->setAttribute(Qt::WA_NoMousePropagation);
    }
    // Without tracking, Qt reports moves only while a button is held.
    if (masque & kEv_MouseMove) partie->setMouseTracking(true);
  }
}

// True for the object being handled and for its ancestors. During the click of a button in a
// panel, both the button and the panel give true, since freeing the panel would destroy the button
// too. Entries already destroyed are null and are passed over.
bool Objet_En_Evenement(QObject* objet) {
  for (const QPointer<QObject>& p : g_en_evenement)
    for (QObject* o = p.data(); o != nullptr; o = o->parent())
      if (o == objet) return true;
  return false;
}

// ---- the queue and its dispatcher ----

void Traite_File_Evenements() {
  TForm1& f = *Form1;
  if (File_Evenements.empty()) {
    Evenements_En_Cours = 0;
    f.Dans_Evenement = 0;
    Programme_Arrete = 1;
    Nombre_Evenements = 0;
    return;
  }
  if (Evenements_En_Cours == 1) return;
  while (File_Evenements.size() >= 2) {
    Evenements_En_Cours = 1;
    f.Dans_Evenement = 1;
    // The program counts as running again, so an event arriving during this code becomes a GOSUB
    // and is not queued.
    Programme_Arrete = 0;
    int32_t ligne = 0;
    try {
      ligne = Convertit_Entier(File_Evenements.front());
    } catch (const Erreur_Externe&) {
      // A number that cannot be converted becomes -1 and is dropped by the range test below.
      ligne = -1;
    }
    // Both strings leave the queue before the code runs, so a fault cannot make the same event run
    // again.
    File_Evenements.erase(File_Evenements.begin());
    f.Instruction_Courante = File_Evenements.front();
    File_Evenements.erase(File_Evenements.begin());
    --Nombre_Evenements;
    f.Ligne_Courante = ligne;
    // The pair has already been removed, so skipping it still moves the loop forward.
    if (ligne < 0 || static_cast<size_t>(ligne) >= f.Instructions.size()) continue;
    // A fault inside the event's code is shown; the next event still runs.
    try {
      f.Boucle_Execution();
    } catch (const Erreur_Externe& e) {
      Application_Exception(e.what());
    } catch (const std::exception& e) {
      Application_Exception(e.what());
    }
  }
  // Drops a single leftover string, which cannot form an event. The program is then marked as
  // stopped, so that the next event goes through the queue.
  File_Evenements.clear();
  Evenements_En_Cours = 0;
  f.Dans_Evenement = 0;
  Programme_Arrete = 1;
}

void Init_Evenements() {
  Evenements_En_Cours = 0;
  Nombre_Evenements = 0;
  Numero_Click = Numero_Double_Click = Numero_Change = Numero_Key_Up = Numero_Key_Down =
      Numero_Activate = Numero_Show = -1;
  // Events queued by the previous run name statements of the previous program.
  File_Evenements.clear();
  // A press made in the previous run must not complete a click in this one.
  g_appui = nullptr;
}

void Attache_Evenements_Forme_Principale() {
  Installe_Suivi_Entrees();
  TClasseEvents* ancien = Gestionnaire_Evenements;
  // A new handler replaces the old one, and the signal connections to the old handler end when it
  // is destroyed.
  Gestionnaire_Evenements = new TClasseEvents(Form1);
  if (ancien != nullptr) {
    Form1->removeEventFilter(ancien);
    // If an event is being handled, the old handler may be in the middle of one of its own calls,
    // so its deletion waits for the event loop.
    if (g_en_evenement.empty())
      delete ancien;
    else
      ancien->deleteLater();
  }
  // Record 0 must exist by now. Its labels return to -1 because they would point to statements of
  // the previous program.
  Tableau_Objets& r = Registre_Objets[0];
  r.Label_Click = r.Label_Double_Click = r.Label_Close = r.Label_Activate = r.Label_Show = -1;
  r.Label_Mouse_Move = r.Label_Mouse_Up = r.Label_Mouse_Down = -1;
  r.Label_Key_Up = r.Label_Key_Down = r.Label_Resize = r.Label_Move = -1;
  Label_User_Event = -1;
  // An invalid QVariant removes the property, so the mask added next starts from zero.
  Form1->setProperty(kPropriete_Masque, QVariant());
  Attache_Evenements(Form1, kEv_Click | kEv_DblClick | kEv_Close | kEv_Activate | kEv_Show |
                                kEv_Resize | kEv_KeyPress | kEv_KeyUp | kEv_KeyDown | kEv_Mouse |
                                kEv_Move);
}

// The filter leaves out the main form's close, so it arrives here. Without a handler there is no
// label to start, but the editor is still told.
void Objet_Close_Forme_Principale() {
  Garde_Evenement garde(Form1);
  if (Gestionnaire_Evenements != nullptr)
    Gestionnaire_Evenements->Objet_Close(Form1);
  else if (Form1->Hors_Editeur == 0)
    Form1->Send_To_Editor("-2/Close");
}

// The parameters are stored just when a label is waiting for them, and before it starts, so its
// code can read them. The exception handler is needed because the label may be run at once by the
// dispatcher.
void OnUserEvent(int32_t wParam, int32_t lParam) {
  if (Label_User_Event == -1 || Form1 == nullptr) return;
  User_Event_WParam = wParam;
  User_Event_LParam = lParam;
  Sous_Gestionnaire_Exceptions([] { Declenche_Evenement(Label_User_Event); });
}
