// Object property statements.
// Keywords: TOP, LEFT, WIDTH, HEIGHT, FULL_SPACE, MIN, MAX, POSITION, SHOW, HIDE,
// SHOW_ALL, HIDE_ALL, ACTIVE, INACTIVE, NORMAL, MINIMIZE, MAXIMIZE, BORDER_HIDE,
// BORDER_SMALL, BORDER_NORMAL, TO_BACKGROUND, TO_FOREGROUND, SHOW_MODAL, SET_FOCUS,
// PARENT, VERTICAL, HORIZONTAL, BAR_BOTH, BAR_NONE, BAR_VERTICAL, BAR_HORIZONTAL,
// MARK_ON, MARK_OFF, SECRET_ON, SECRET_OFF, STRETCH_ON, STRETCH_OFF, SELECT_TEXT,
// CARET_POSITION.
#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QCheckBox>
#include <algorithm>
#include <limits>

#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

// ---------------------------------------------------------------------------
// The frame shared by the object statements.

const std::string& Parametre(int i) {
  // Numbered from 1; any index outside 1 to 5 yields the sixth parameter. The result refers to the
  // form's own field and is not a copy.
  TForm1& f = *Form1;
  switch (i) {
    case 1: return f.Parametre1;
    case 2: return f.Parametre2;
    case 3: return f.Parametre3;
    case 4: return f.Parametre4;
    case 5: return f.Parametre5;
    default: return f.Parametre6;
  }
}

// The error flag is shared and has to be cleared before each evaluation, or an earlier failure
// would be taken for this one. On false, error 29 has been raised and the caller just returns.
bool Evalue_Argument_Numerique(const std::string& texte, double& valeur) {
  Erreur_Evaluation = 0;
  valeur = Evalue_Expression_Numerique(texte);
  if (Erreur_Evaluation) {
    Erreur_Execution(29);
    return false;
  }
  return true;
}

// The counterpart for strings, with error 52.
bool Evalue_Argument_Chaine(const std::string& texte, std::string& valeur) {
  Erreur_Evaluation = 0;
  Evalue_Expression_Chaine(texte, valeur);
  if (Erreur_Evaluation) {
    Erreur_Execution(52);
    return false;
  }
  return true;
}

// Existence is checked last: a string that cannot be evaluated reports 52 even when the object
// does not exist.
bool Objet_Et_Chaine(int32_t& n, std::string& texte) {
  TForm1& f = *Form1;
  double brut;
  if (!Evalue_Numero_Objet(f.Parametre1, brut)) return false;
  if (!Evalue_Argument_Chaine(f.Parametre2, texte)) return false;
  return Objet_Existant(brut, n);
}

bool Couleur_Arguments(const std::string& r, const std::string& g, const std::string& b,
                       uint32_t& couleur) {
  // Packs the colour with the first component in the low byte: 255, 128, 0 gives 255 + 32768 =
  // 33023. The result is written only when the three components have passed.
  const std::string* textes[3] = {&r, &g, &b};
  uint32_t composantes[3] = {};
  for (int i = 0; i < 3; ++i) {
    double v;
    if (!Evalue_Argument_Numerique(*textes[i], v)) return false;
    // Tested before rounding, so 255.2 is refused; the negated form also refuses NaN.
    if (!(v >= 0 && v <= 255)) {
      Erreur_Execution(75);
      return false;
    }
    composantes[i] = static_cast<uint32_t>(Arrondi(v));
  }
  couleur = composantes[0] + 256u * composantes[1] + 65536u * composantes[2];
  return true;
}

int32_t Entier_Argument(double valeur) {
  // The low 32 bits of the rounded value, as an integer property takes it.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Arrondi(valeur))));
}

// Kinds that are visible controls with a place and a size. Menus, dialogs, timers, sounds, tabs
// and memory images are not among them, and the callers settle those case by case.
bool Est_Controle(int32_t type) {
  switch (type) {
    case kSCENE3D: case kBUTTON: case kEDIT: case kMEMO: case kCOMBO: case kALPHA: case kFORM:
    case kLIST: case kPICTURE: case kCHECK: case kOPTION: case kMOVIE: case kTRACK_BAR:
    case kSCROLL_BAR: case kPROGRESS_BAR: case kSPIN: case kGRID: case kCONTAINER:
    case kBUTTON_PICTURE: case kSCENE2D: case kPANEL: case kCONTAINER_OPTION: case kHVIEWER:
    case kCONTAINER_TAB:
      return true;
    default:
      return false;
  }
}

// Gives nullptr for a number outside the registry and for an object that is not a widget, such as
// the action of a sub menu, so callers have to test the result.
QWidget* Widget_Objet(int32_t n) {
  if (n == 0) return Form1;
  if (n < 0 || static_cast<size_t>(n) >= Registre_Objets.size()) return nullptr;
  const Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
  if (r.Type_Objet == kHVIEWER) {
    // The record holds the viewer's viewport; the statements act on the viewer.
    const auto& table = Instances_Objets[kHVIEWER];
    if (static_cast<size_t>(n) < table.size())
      if (auto* v = qobject_cast<QWidget*>(table[static_cast<size_t>(n)])) return v;
    // Without an entry in the table, the viewer is found by climbing from its viewport to the
    // first scroll area.
    for (QObject* o = r.Instance; o != nullptr; o = o->parent())
      if (auto* v = qobject_cast<QAbstractScrollArea*>(o)) return v;
    return nullptr;
  }
  return qobject_cast<QWidget*>(r.Instance);
}

// The line edit in which the object's text is typed: the edit itself, or the one inside a combo or
// spin box. A memo has none and gives nullptr.
QLineEdit* Ligne_Edition(int32_t n) {
  if (n <= 0 || static_cast<size_t>(n) >= Registre_Objets.size()) return nullptr;
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (auto* e = qobject_cast<QLineEdit*>(o)) return e;
  if (auto* c = qobject_cast<QComboBox*>(o)) return c->lineEdit();
  if (auto* s = qobject_cast<QAbstractSpinBox*>(o)) return s->findChild<QLineEdit*>();
  return nullptr;
}

// QTabWidget keeps its pages in an inner stacked widget, so the page control is normally the
// grandparent of the page. Two levels are searched, and a control that does not list this very
// page does not count.
QTabWidget* Classeur_De(QWidget* page) {
  QWidget* p = page->parentWidget();
  for (int i = 0; i < 2 && p != nullptr; ++i, p = p->parentWidget())
    if (auto* t = qobject_cast<QTabWidget*>(p))
      return t->indexOf(page) >= 0 ? t : nullptr;
  return nullptr;
}

// The area left to children below the visible menu bars at the top. With the zone starting at 0
// and a bar 22 pixels high at y 0, bottom() is 21 and the zone then starts at 22.
QRect Zone_Client(QWidget* parent, QWidget* enfant) {
  QRect zone = parent->contentsRect();
  for (QObject* o : parent->children()) {
    auto* barre = qobject_cast<QMenuBar*>(o);
    // The widget being placed is left out, so that a menu bar does not make room for itself.
    if (barre == nullptr || barre == enfant || barre->isHidden() || barre->isWindow()) continue;
    if (barre->y() <= zone.top()) zone.setTop(std::max(zone.top(), barre->geometry().bottom() + 1));
  }
  return zone;
}

namespace {

// Set on a widget while it follows its parent or screen; the followers read it at each change, so
// clearing it is enough to stop them.
constexpr const char* kPropriete_Plein_Espace = "plein_espace";
// Records that the screen signal is already connected, so that repeated calls do not stack
// connections.
constexpr const char* kPropriete_Suivi_Ecran = "plein_espace_suivi";
// Read by the paint of a PICTURE (and by a SCENE2D): draw the picture stretched.
constexpr const char* kPropriete_Etirement = "stretch";

// No bounds check: n must come from a successful existence check. Record 0 belongs to the main
// form.
int32_t Type_De(int32_t n) { return Registre_Objets[static_cast<size_t>(n)].Type_Objet; }
QObject* Instance_De(int32_t n) { return Registre_Objets[static_cast<size_t>(n)].Instance; }

const std::string& P1() { return Form1->Parametre1; }
const std::string& P2() { return Form1->Parametre2; }
const std::string& P3() { return Form1->Parametre3; }

// What a statement does with a kind.
enum class Sort { Agit, Sans_Effet, Refus };

// The frame of a statement without further arguments: n on success, -1 after an error.
int32_t Objet_Seul() {
  // Numbers are 0 or more on success, so callers test for a negative result.
  double brut;
  if (!Evalue_Numero_Objet(P1(), brut)) return -1;
  int32_t n;
  if (!Objet_Existant(brut, n)) return -1;
  return n;
}

// Applies the decision for the kind: true when the statement acts.
bool Decide(Sort s) {
  // Sans_Effet also returns false, but without an error: the statement is accepted and does
  // nothing.
  if (s == Sort::Refus) Erreur_Execution(50);
  return s == Sort::Agit;
}

// ---- full space alignment ----


void Ajuste_Plein_Espace(QWidget* w) {
  if (w->isWindow()) {
    // A window fills the work area of its screen, frame included.
    QScreen* ecran = w->screen();
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr) return;
    // setGeometry places the inside of a window, so the frame is taken off the zone. With a frame
    // of 8 pixels on the left, g.left() - f.left() is 8 and the left edge moves in by 8; on the
    // right the difference is -8. Before the window is shown its frame is not known, and the zone
    // is used whole.
    QRect zone = ecran->availableGeometry();
    QRect g = w->geometry(), f = w->frameGeometry();
    if (w->isVisible() && f.isValid())
      zone.adjust(g.left() - f.left(), g.top() - f.top(), g.right() - f.right(),
                  g.bottom() - f.bottom());
    w->setGeometry(zone);
    return;
  }
  // A child fills what the menu bars of its parent leave free.
  if (QWidget* parent = w->parentWidget()) w->setGeometry(Zone_Client(parent, w));
}

// Follows the resizes of the parents of full-space children.
class Suivi_Plein_Espace : public QObject {
 public:
  // Installed on the parent, not on the child. The parent already has its new size when the event
  // arrives, so the children can be fitted at once. Returning false lets the parent handle the
  // event as usual.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::ContentsRectChange) {
      for (QObject* c : o->children()) {
        auto* w = qobject_cast<QWidget*>(c);
        if (w != nullptr && !w->isWindow() && w->property(kPropriete_Plein_Espace).toBool())
          Ajuste_Plein_Espace(w);
      }
    }
    return false;
  }
};

Suivi_Plein_Espace* Suivi() {
  // One filter serves all parents, since it holds no state of its own and works on whichever
  // object it is called for. It lives until the program ends.
  static Suivi_Plein_Espace* suivi = new Suivi_Plein_Espace;
  return suivi;
}

void Suit_Plein_Espace(QWidget* w) {
  // A window follows the work area of its screen, a child the size of its parent.
  if (w->isWindow()) {
    if (w->property(kPropriete_Suivi_Ecran).toBool()) return;
    QScreen* ecran = w->screen();
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr) return;
    w->setProperty(kPropriete_Suivi_Ecran, true);
    QPointer<QWidget> garde(w);
    // With w as context, the connection ends when w is destroyed. The property is read again at
    // each signal because TOP, LEFT, WIDTH and HEIGHT clear it without disconnecting.
    QObject::connect(ecran, &QScreen::availableGeometryChanged, w, [garde] {
      if (garde && garde->isWindow() && garde->property(kPropriete_Plein_Espace).toBool())
        Ajuste_Plein_Espace(garde);
    });
  } else if (QWidget* parent = w->parentWidget()) {
    // Installing the same filter again on a parent does not double it, so this may be repeated for
    // each full-space child.
    parent->installEventFilter(Suivi());
  }
}

void Met_Plein_Espace(QWidget* w) {
  // The followers ignore a widget without this mark, so it is set before they are installed and
  // before the first fit.
  w->setProperty(kPropriete_Plein_Espace, true);
  Suit_Plein_Espace(w);
  Ajuste_Plein_Espace(w);
}

bool Est_Plein_Espace(QWidget* w) { return w->property(kPropriete_Plein_Espace).toBool(); }

// ---- the backing image of a PICTURE ----

// Gives the picture's bitmap the size asked for: kept pixels stay, new ones
// take the brush colour.
void Redimensionne_Image(Widget_Canevas* c, const QImage& ancienne, int largeur, int hauteur) {
  // Negative sizes become 0, and a side of 0 leaves the new image null.
  largeur = std::clamp(largeur, 0, kCoordonnee_Max);
  hauteur = std::clamp(hauteur, 0, kCoordonnee_Max);
  QImage nouvelle;
  if (largeur > 0 && hauteur > 0) {
    QImage::Format format =
        ancienne.isNull() ? QImage::Format_ARGB32_Premultiplied : ancienne.format();
    nouvelle = Image_Bornee(largeur, hauteur, format);
    if (!ancienne.isNull()) {
      // A new QImage does not take over the resolution of the old one.
      nouvelle.setDotsPerMeterX(ancienne.dotsPerMeterX());
      nouvelle.setDotsPerMeterY(ancienne.dotsPerMeterY());
    }
    nouvelle.fill(c->Couleur_Pinceau);
    if (!ancienne.isNull()) {
      QPainter p(&nouvelle);
      // Copies the old pixels as they are, alpha included; the default mode would blend
      // translucent ones with the brush colour just filled in.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, ancienne);
    }
  }
  c->Remplace_Image(std::move(nouvelle));
}

// The picture's bitmap before a change of size: as large as the control, or
// as it is when the control is too large for one (so it can still shrink).
QImage Bitmap_Avant(Widget_Canevas* c) {
  try {
    return c->Image();
  } catch (const Erreur_Externe&) {
    return c->Image_Actuelle();
  }
}

Widget_Canevas* Canevas_Picture(int32_t n) {
  return Type_De(n) == kPICTURE ? qobject_cast<Widget_Canevas*>(Instance_De(n)) : nullptr;
}

// ---- TOP, LEFT, WIDTH, HEIGHT ----

enum class Cote { Haut, Gauche, Largeur, Hauteur };

// The frame of a statement on an object with one numeric argument: the
// object's number (46, 47), the argument (29) rounded, then existence (51).
bool Objet_Et_Entier(int32_t& n, int32_t& valeur) {
  double brut, v;
  if (!Evalue_Numero_Objet(P1(), brut)) return false;
  if (!Evalue_Argument_Numerique(P2(), v)) return false;
  valeur = Entier_Argument(v);
  return Objet_Existant(brut, n);
}

// A memory image and a tab accept the statement and ignore it; menus, dialogs, sounds, timers and
// string lists raise 50.
Sort Sort_Geometrie(int32_t k) {
  if (Est_Controle(k)) return Sort::Agit;
  if (k == kIMAGE || k == kTAB) return Sort::Sans_Effet;
  return Sort::Refus;
}

// Shared by the four statements. The main form is accepted without a look at its kind, as
// Widget_Objet resolves 0 itself.
void Geometrie(Cote cote) {
  int32_t n, valeur;
  if (!Objet_Et_Entier(n, valeur)) return;
  if (n != 0 && !Decide(Sort_Geometrie(Type_De(n)))) return;
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return;
  // A place or size given by the program ends full-space alignment; otherwise the next resize of
  // the parent would undo it.
  w->setProperty(kPropriete_Plein_Espace, false);
  Widget_Canevas* image = n == 0 ? nullptr : Canevas_Picture(n);
  QImage ancienne;
  // Taken before the control changes: asked afterwards, the image could already follow the new
  // size, and the old pixels and the other dimension would be lost.
  if (image != nullptr) ancienne = Bitmap_Avant(image);
  switch (cote) {
    case Cote::Haut: w->move(w->x(), Borne_Coordonnee(valeur)); break;
    case Cote::Gauche: w->move(Borne_Coordonnee(valeur), w->y()); break;
    case Cote::Largeur:
      w->resize(Borne_Taille(w, valeur, w->height()));
      // The bitmap changes in one dimension only: WIDTH keeps the old height, HEIGHT the old
      // width.
      if (image != nullptr) Redimensionne_Image(image, ancienne, valeur, ancienne.height());
      break;
    case Cote::Hauteur:
      w->resize(Borne_Taille(w, w->width(), valeur));
      if (image != nullptr) Redimensionne_Image(image, ancienne, ancienne.width(), valeur);
      break;
  }
}

void Bloc_TOP() { Geometrie(Cote::Haut); }
void Bloc_LEFT() { Geometrie(Cote::Gauche); }
void Bloc_WIDTH() { Geometrie(Cote::Largeur); }
void Bloc_HEIGHT() { Geometrie(Cote::Hauteur); }

void Bloc_FULL_SPACE() {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  if (n != 0) {
    int32_t k = Type_De(n);
    Sort s = Est_Controle(k) ? Sort::Agit
             : (k == kTIMER || k == kIMAGE || k == kTAB) ? Sort::Sans_Effet
                                                          : Sort::Refus;
    if (!Decide(s)) return;
  }
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return;
  Widget_Canevas* image = n == 0 ? nullptr : Canevas_Picture(n);
  QImage ancienne;
  // Same order as in Geometrie: keep the old bitmap, fit the control, then rebuild the bitmap at
  // the size the control ended up with.
  if (image != nullptr) ancienne = Bitmap_Avant(image);
  Met_Plein_Espace(w);
  if (image != nullptr) Redimensionne_Image(image, ancienne, w->width(), w->height());
}

// ---- MIN, MAX, POSITION ----

enum class Borne { Min, Max, Position };

// Each class of bar treats a value out of range in its own way, hence one branch per class.
void Intervalle(Borne borne) {
  int32_t n, valeur;
  if (!Objet_Et_Entier(n, valeur)) return;
  int32_t k = Type_De(n);
  if (n == 0 || (k != kTRACK_BAR && k != kSCROLL_BAR && k != kPROGRESS_BAR && k != kSPIN)) {
    Erreur_Execution(50);
    return;
  }
  QObject* o = Instance_De(n);
  if (auto* barre = qobject_cast<QScrollBar*>(o); barre != nullptr && k == kSCROLL_BAR) {
    // A scroll bar refuses a maximum below its minimum or its position; a
    // position below the minimum is raised to it.
    int mini = barre->minimum(), maxi = barre->maximum(), pos = barre->value();
    // The new value goes into copies first, so the exception below leaves the bar unchanged. With
    // a range of 0 to 100 and position 50, MAX 40 throws, while MIN 60 is accepted and moves the
    // position to 60.
    if (borne == Borne::Min) mini = valeur;
    if (borne == Borne::Max) maxi = valeur;
    if (borne == Borne::Position) pos = valeur;
    if (maxi < mini || maxi < pos) throw Erreur_Externe("Scrollbar property out of range");
    barre->setRange(mini, maxi);
    barre->setValue(std::max(pos, mini));
  } else if (auto* piste = qobject_cast<QSlider*>(o)) {
    // A track bar ignores a minimum above its maximum and a maximum below its
    // minimum; its position is kept within the range.
    if (borne == Borne::Min && valeur <= piste->maximum()) piste->setMinimum(valeur);
    if (borne == Borne::Max && valeur >= piste->minimum()) piste->setMaximum(valeur);
    // QSlider itself clamps the position to its range.
    if (borne == Borne::Position) piste->setValue(valeur);
  } else if (auto* progres = qobject_cast<QProgressBar*>(o)) {
    int mini = progres->minimum(), maxi = progres->maximum(), pos = progres->value();
    // A QProgressBar that has been reset reports a value below its minimum; it is brought back
    // before the new limits are applied.
    if (pos < mini) pos = mini;
    if (borne == Borne::Min) mini = valeur;
    if (borne == Borne::Max) maxi = valeur;
    if (borne == Borne::Position) pos = valeur;
    if (maxi < mini) throw Erreur_Externe("TProgressBar property out of range");
    progres->setRange(mini, maxi);
    // A position out of range is clamped without an error: 150 in a range of 0 to 100 shows 100.
    // Only crossed limits throw.
    progres->setValue(std::clamp(pos, mini, maxi));
  } else if (auto* spin = qobject_cast<QSpinBox*>(o)) {
    // QSpinBox keeps its limits in order by moving the other one: with a maximum of 10, MIN 20
    // sets both to 20. The value is clamped to the result.
    if (borne == Borne::Min) spin->setMinimum(valeur);
    if (borne == Borne::Max) spin->setMaximum(valeur);
    if (borne == Borne::Position) spin->setValue(valeur);
  }
}

void Bloc_MIN() { Intervalle(Borne::Min); }
void Bloc_MAX() { Intervalle(Borne::Max); }
void Bloc_POSITION() { Intervalle(Borne::Position); }

// ---- SHOW, HIDE, SHOW_ALL, HIDE_ALL ----

Sort Sort_Visibilite(int32_t k) {
  // Sub menus and tabs can be shown and hidden although they are not controls.
  if (Est_Controle(k) || k == kSUB_MENU || k == kTAB) return Sort::Agit;
  if (k == kIMAGE) return Sort::Sans_Effet;
  return Sort::Refus;
}

// Shows or hides object n (the kind has been accepted).
void Applique_Visibilite(int32_t n, bool visible) {
  if (n != 0 && Type_De(n) == kSUB_MENU) {
    // An action has no widget of its own; its visibility governs the entry in the menus that hold
    // it.
    if (auto* a = qobject_cast<QAction*>(Instance_De(n))) a->setVisible(visible);
    return;
  }
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return;
  if (n != 0 && Type_De(n) == kTAB) {
    // A page shown becomes the active page of its page control; a page hidden
    // leaves its tab in place with an empty page until it is shown again.
    QTabWidget* classeur = Classeur_De(w);
    // Selecting the page first makes the page control display it; a page outside any control is
    // merely shown.
    if (visible && classeur != nullptr) classeur->setCurrentWidget(w);
    w->setVisible(visible);
    return;
  }
  w->setVisible(visible);
}

void Visibilite(bool visible) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  if (n != 0 && !Decide(Sort_Visibilite(Type_De(n)))) return;
  Applique_Visibilite(n, visible);
}

void Visibilite_Tous(bool visible) {
  // Starts at 1, so the main form is left out. Kinds that cannot be shown are passed over here,
  // where SHOW on one of them would raise 50.
  for (int32_t n = 1; n <= Form1->Capacite_Objets; ++n) {
    if (Not_Object(n)) continue;
    if (Sort_Visibilite(Type_De(n)) == Sort::Agit) Applique_Visibilite(n, visible);
  }
}

void Bloc_SHOW() { Visibilite(true); }
void Bloc_HIDE() { Visibilite(false); }
void Bloc_SHOW_ALL() { Visibilite_Tous(true); }
void Bloc_HIDE_ALL() { Visibilite_Tous(false); }

// ---- ACTIVE, INACTIVE ----

void Activation(bool actif) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  // The main form skips the kind test. A sub menu has to branch off because its QAction is not a
  // widget.
  if (n != 0) {
    int32_t k = Type_De(n);
    Sort s = (Est_Controle(k) || k == kTAB || k == kSUB_MENU) ? Sort::Agit
             : (k == kTIMER || k == kIMAGE)                    ? Sort::Sans_Effet
                                                               : Sort::Refus;
    if (!Decide(s)) return;
    if (k == kSUB_MENU) {
      if (auto* a = qobject_cast<QAction*>(Instance_De(n))) a->setEnabled(actif);
      return;
    }
  }
  // Qt disables the children of a disabled widget with it, so INACTIVE on a container covers its
  // contents.
  if (QWidget* w = Widget_Objet(n)) w->setEnabled(actif);
}

void Bloc_ACTIVE() { Activation(true); }
void Bloc_INACTIVE() { Activation(false); }

// ---- the statements on a FORM or the main form ----

// The window of a FORM or of the main form, nullptr after an error or when
// the object has no widget.
QWidget* Fenetre_Cible() {
  int32_t n = Objet_Seul();
  if (n < 0) return nullptr;
  if (n != 0 && Type_De(n) != kFORM) {
    Erreur_Execution(50);
    return nullptr;
  }
  return Widget_Objet(n);
}

void Etat_Fenetre(Qt::WindowState etat) {
  if (QWidget* w = Fenetre_Cible()) {
    // Only the three size states are cleared and others, such as being the active window, are
    // kept. WindowNoState then adds nothing, which gives the normal size.
    Qt::WindowStates s = w->windowState() &
                         ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    w->setWindowState(s | etat);
  }
}

void Bloc_NORMAL() { Etat_Fenetre(Qt::WindowNoState); }
void Bloc_MINIMIZE() { Etat_Fenetre(Qt::WindowMinimized); }
void Bloc_MAXIMIZE() { Etat_Fenetre(Qt::WindowMaximized); }

enum class Bordure { Aucune, Outil, Normale };

void Style_Bordure(Bordure style) {
  QWidget* w = Fenetre_Cible();
  if (w == nullptr) return;
  // BORDER_SMALL makes a tool window, the other two a plain window with or without frame.
  Qt::WindowFlags actuels = w->windowFlags();
  Qt::WindowType type = style == Bordure::Outil ? Qt::Tool : Qt::Window;
  bool sans_cadre = style == Bordure::Aucune;
  // Leaves early when the style is already right, because setting the flags again would hide the
  // window and show it anew.
  if ((actuels & Qt::WindowType_Mask) == type &&
      actuels.testFlag(Qt::FramelessWindowHint) == sans_cadre)
    return;
  // The flags are rebuilt from the type; of the old ones only the stay-on-top and stay-on-bottom
  // hints survive.
  Qt::WindowFlags drapeaux = type | (actuels & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint));
  if (sans_cadre) drapeaux |= Qt::FramelessWindowHint;
  // A window whose flags change is hidden: a visible one is shown again.
  bool visible = w->isVisible();
  w->setWindowFlags(drapeaux);
  if (visible) w->show();
}

void Bloc_BORDER_HIDE() { Style_Bordure(Bordure::Aucune); }
void Bloc_BORDER_SMALL() { Style_Bordure(Bordure::Outil); }
void Bloc_BORDER_NORMAL() { Style_Bordure(Bordure::Normale); }

void Bloc_TO_BACKGROUND() {
  if (QWidget* w = Fenetre_Cible()) w->lower();
}

void Bloc_TO_FOREGROUND() {
  if (QWidget* w = Fenetre_Cible()) {
    // raise() only changes the stacking order; activateWindow() asks for the keyboard as well.
    w->raise();
    w->activateWindow();
  }
}

// Ends a modal loop when its window is hidden (closed) or destroyed.
class Fin_Modale : public QObject {
 public:
  explicit Fin_Modale(QEventLoop* boucle) : boucle_(boucle) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // A spontaneous hide comes from the window system, for instance when the window is minimised,
    // and must not end the modal loop.
    if (e->type() == QEvent::Hide && !e->spontaneous()) boucle_->quit();
    return false;
  }

 private:
  QEventLoop* boucle_;
};

// Shows the form and waits in a nested event loop until it is hidden or destroyed or the
// application quits.
void Bloc_SHOW_MODAL() {
  QWidget* w = Fenetre_Cible();
  if (w == nullptr) return;
  if (w->isVisible() || !w->isEnabled()) throw Erreur_Externe("Cannot make a visible window modal");
  // Handlers run inside the loop and may delete the form; the guarded pointer then turns null and
  // the clean-up is skipped.
  QPointer<QWidget> fenetre(w);
  Qt::WindowModality modalite = w->windowModality();
  // Qt applies the modality when a window is shown, so it has to be set before show().
  w->setWindowModality(Qt::ApplicationModal);
  QEventLoop boucle;
  Fin_Modale fin(&boucle);
  w->installEventFilter(&fin);
  // A form destroyed in the loop may send no hide event, and the loop would then wait for ever.
  QObject::connect(w, &QObject::destroyed, &boucle, &QEventLoop::quit);
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &boucle,
                   &QEventLoop::quit);
  // Showing can itself run handlers that hide or delete the form. The test before exec() covers
  // this, since a quit() sent before the loop starts would be lost.
  w->show();
  // Events of the objects are handled while the form is up.
  if (fenetre && fenetre->isVisible()) boucle.exec();
  if (fenetre) {
    // The filter is a local object and must not stay installed after the return.
    fenetre->removeEventFilter(&fin);
    // The form can still be visible when the application is quitting; a change of modality would
    // take no effect on it until it was hidden.
    if (!fenetre->isVisible()) fenetre->setWindowModality(modalite);
  }
}

// ---- SET_FOCUS ----

[[noreturn]] void Refus_Focus() { throw Erreur_Externe("Cannot focus a disabled or invisible window"); }

void Bloc_SET_FOCUS() {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  if (n == 0) {
    // The main form gives up the focus of its controls and takes the focus.
    TForm1* f = Form1;
    // Done before the visibility test, so the control loses the focus even when the statement then
    // throws.
    if (QWidget* actif = f->focusWidget(); actif != nullptr && actif != f) actif->clearFocus();
    if (!f->isVisible() || !f->isEnabled()) Refus_Focus();
    f->activateWindow();
    f->setFocus(Qt::OtherFocusReason);
    return;
  }
  int32_t k = Type_De(n);
  Sort s;
  switch (k) {
    case kBUTTON: case kEDIT: case kMEMO: case kCOMBO: case kFORM: case kLIST: case kCHECK:
    case kOPTION: case kMOVIE: case kTRACK_BAR: case kSCROLL_BAR: case kPROGRESS_BAR: case kSPIN:
    case kGRID: case kCONTAINER: case kBUTTON_PICTURE: case kSCENE2D: case kPANEL:
    case kCONTAINER_OPTION: case kTAB:
      s = Sort::Agit;
      break;
    // A page control accepts the statement and keeps the focus where it is.
    case kCONTAINER_TAB:
      s = Sort::Sans_Effet;
      break;
    // Kinds refused here include controls that SHOW accepts: ALPHA, PICTURE, HVIEWER and SCENE3D.
    default:
      s = Sort::Refus;
  }
  if (!Decide(s)) return;
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return;
  // A FORM has to be on screen and enabled itself, and is activated so that the focus takes
  // effect.
  if (w->isWindow()) {
    if (!w->isVisible() || !w->isEnabled()) Refus_Focus();
    w->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    return;
  }
  // A control takes the focus only when it and its containers up to its form
  // are visible and enabled.
  QWidget* fenetre = w->window();
  // Tested relative to the form: a control of a form not yet shown can receive the focus, which
  // takes effect once the form becomes active.
  if (!w->isVisibleTo(fenetre) || !w->isEnabledTo(fenetre)) Refus_Focus();
  w->setFocus(Qt::OtherFocusReason);
}

// ---- PARENT ----

bool Parent_Admis(int32_t enfant, int32_t parent) {
  // Here 0 is a kind, that of record 0, the main form, and not an object number. An empty or
  // unknown case refuses the parent.
  auto dans = [parent](std::initializer_list<int32_t> l) {
    return std::find(l.begin(), l.end(), parent) != l.end();
  };
  switch (enfant) {
    case kSCENE3D: case kBUTTON: case kEDIT: case kMEMO: case kCOMBO: case kALPHA: case kLIST:
    case kPICTURE: case kCHECK: case kMOVIE: case kTRACK_BAR: case kSCROLL_BAR:
    case kPROGRESS_BAR: case kSPIN: case kGRID: case kCONTAINER: case kBUTTON_PICTURE:
    case kSCENE2D: case kPANEL: case kCONTAINER_OPTION: case kHVIEWER:
      return dans({0, kFORM, kCONTAINER, kPANEL, kTAB});
    case kOPTION:
      // An option button is the one kind that a CONTAINER_OPTION accepts.
      return dans({0, kFORM, kCONTAINER, kPANEL, kTAB, kCONTAINER_OPTION});
    case kSOUND:
      return dans({0, kFORM});
    case kCONTAINER_TAB:
      return dans({0, kFORM, kCONTAINER, kPANEL});
    case kTAB:
      return parent == kCONTAINER_TAB;
    case kSUB_MENU:
      // The parent of a menu item is the bar or another item, whose menu Menu_De makes when
      // needed.
      return parent == kMAIN_MENU || parent == kSUB_MENU;
    default:
      return false;
  }
}

// True when p is n or lies inside n through the containers of the registry.
bool Descend_De(int32_t p, int32_t n) {
  // Climbs Parent_Objet from p until n, the main form (0) or no container (-1). If panel 5 lies in
  // container 3, PARENT 3, 5 starts at 5, reaches 3 and is refused. The step limit ends the climb
  // even if the links formed a ring.
  int32_t courant = p;
  for (int32_t pas = 0; pas <= Form1->Capacite_Objets + 1 && courant > 0; ++pas) {
    if (courant == n) return true;
    if (static_cast<size_t>(courant) >= Registre_Objets.size() || Not_Object(courant)) return false;
    courant = Registre_Objets[static_cast<size_t>(courant)].Parent_Objet;
  }
  return false;
}

// The menu of a SUB_MENU item, made when it gets its first child.
QMenu* Menu_De(QAction* item) {
  if (QMenu* m = item->menu()) return m;
  QWidget* proprietaire = qobject_cast<QWidget*>(item->parent());
  // The menu needs a widget as owner; an action whose parent is not one gets the main form.
  auto* m = new QMenu(proprietaire != nullptr ? proprietaire : Form1);
  m->setTitle(item->text());
  item->setMenu(m);
  // QAction::setMenu does not take ownership, so the menu is tied to the life of the item by hand.
  QObject::connect(item, &QObject::destroyed, m, &QObject::deleteLater);
  return m;
}

void Attache_Menu(int32_t n, int32_t p) {
  auto* item = qobject_cast<QAction*>(Instance_De(n));
  if (item == nullptr) return;
  // A menu item belongs to one menu at a time.
  for (QObject* o : item->associatedObjects())
    if (qobject_cast<QMenu*>(o) != nullptr || qobject_cast<QMenuBar*>(o) != nullptr)
      throw Erreur_Externe("Menu inserted twice");
  if (Type_De(p) == kMAIN_MENU) {
    if (auto* barre = qobject_cast<QMenuBar*>(Instance_De(p))) barre->addAction(item);
  } else if (auto* pere = qobject_cast<QAction*>(Instance_De(p))) {
    // The parent item opens a submenu from now on.
    Menu_De(pere)->addAction(item);
  }
}

void Attache_Widget(int32_t n, int32_t p) {
  QWidget* enfant = Widget_Objet(n);
  QWidget* parent = Widget_Objet(p);
  if (enfant == nullptr || parent == nullptr) return;
  if (Type_De(n) == kTAB) {
    auto* classeur = qobject_cast<QTabWidget*>(parent);
    if (classeur == nullptr) return;
    if (QTabWidget* ancien = Classeur_De(enfant)) {
      // Already a page of this control: adding it again would move its tab.
      if (ancien == classeur) return;
      // Taken out of the old control before it enters the new one, so that one control at a time
      // lists the page.
      ancien->removeTab(ancien->indexOf(enfant));
    }
    classeur->addTab(enfant, enfant->windowTitle());
    return;
  }
  // A widget given a new parent is hidden: a visible one is shown again.
  bool visible = !enfant->isHidden();
  if (enfant->parentWidget() != parent) {
    // Clears the window type so that the widget is embedded in its new parent and does not become
    // a window of its own; the other flags are kept.
    Qt::WindowFlags drapeaux = enfant->windowFlags() & ~Qt::WindowType_Mask;
    enfant->setParent(parent, drapeaux | Qt::Widget);
  }
  // The filter sits on the old parent, so the new one has to be followed too, and the widget
  // fitted to it.
  if (Est_Plein_Espace(enfant)) {
    Suit_Plein_Espace(enfant);
    Ajuste_Plein_Espace(enfant);
  }
  if (visible) enfant->show();
}

void Bloc_PARENT() {
  double brut;
  if (!Evalue_Numero_Objet(P1(), brut)) return;
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
  int32_t k = Type_De(n);
  // The kind of the child is refused before the second argument is evaluated, so 50 takes
  // precedence over an error in the parent's number.
  if (n == 0 || k == kFORM || k == kMAIN_MENU || k == kOPEN_DIALOG || k == kSAVE_DIALOG ||
      k == kDLIST) {
    Erreur_Execution(50);
    return;
  }
  if (!Evalue_Numero_Objet(P2(), brut)) return;
  int32_t p;
  if (!Objet_Existant(brut, p)) return;
  // Tested apart from the descent check below, which would report 89 for an object put into
  // itself.
  if (p == n) {
    Erreur_Execution(88);
    return;
  }
  // A timer or a memory image has no place on screen: the statement has no effect once both
  // numbers have proved valid.
  if (k == kTIMER || k == kIMAGE) return;
  // A parent of the wrong kind, or one inside the child itself, cannot hold it.
  if (!Parent_Admis(k, Type_De(p)) || Descend_De(p, n)) {
    Erreur_Execution(89);
    return;
  }
  if (k == kSUB_MENU)
    Attache_Menu(n, p);
  else
    Attache_Widget(n, p);
  // Written after the attachment, so an exception such as "Menu inserted twice" leaves the old
  // parent on record.
  Registre_Objets[static_cast<size_t>(n)].Parent_Objet = p;
}

// ---- VERTICAL, HORIZONTAL ----

void Orientation(Qt::Orientation sens) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  int32_t k = Type_De(n);
  // A spin box, which MIN and MAX accept, has no orientation and is refused.
  if (n == 0 || (k != kTRACK_BAR && k != kSCROLL_BAR && k != kPROGRESS_BAR)) {
    Erreur_Execution(50);
    return;
  }
  QWidget* w = Widget_Objet(n);
  // A bar that turns exchanges its width and height.
  auto tourne = [w] { w->resize(w->height(), w->width()); };
  // QAbstractSlider is the common base of the track bar and the scroll bar.
  if (auto* b = qobject_cast<QAbstractSlider*>(w)) {
    // Without this test, repeating VERTICAL would exchange the sides again: a bar of 150 by 17
    // becomes 17 by 150 once and must stay so.
    if (b->orientation() == sens) return;
    tourne();
    b->setOrientation(sens);
  } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
    if (p->orientation() == sens) return;
    tourne();
    p->setOrientation(sens);
  }
}

void Bloc_VERTICAL() { Orientation(Qt::Vertical); }
void Bloc_HORIZONTAL() { Orientation(Qt::Horizontal); }

// ---- BAR_* ----

void Barres(bool horizontale, bool verticale) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  int32_t k = Type_De(n);
  if (n == 0 || (k != kMEMO && k != kGRID)) {
    Erreur_Execution(50);
    return;
  }
  auto* zone = qobject_cast<QAbstractScrollArea*>(Widget_Objet(n));
  if (zone == nullptr) return;
  // A memo shows the bars it has; a grid shows them when its cells overflow.
  Qt::ScrollBarPolicy avec = k == kMEMO ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  // Both policies are set by every BAR_ statement, so BAR_VERTICAL also removes the horizontal
  // bar.
  zone->setHorizontalScrollBarPolicy(horizontale ? avec : Qt::ScrollBarAlwaysOff);
  zone->setVerticalScrollBarPolicy(verticale ? avec : Qt::ScrollBarAlwaysOff);
}

void Bloc_BAR_BOTH() { Barres(true, true); }
void Bloc_BAR_NONE() { Barres(false, false); }
void Bloc_BAR_VERTICAL() { Barres(false, true); }
void Bloc_BAR_HORIZONTAL() { Barres(true, false); }

// ---- MARK_ON, MARK_OFF ----

void Marque(bool marque) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  int32_t k = Type_De(n);
  if (n == 0 || (k != kCHECK && k != kOPTION && k != kSUB_MENU && k != kTAB)) {
    Erreur_Execution(50);
    return;
  }
  QObject* o = Instance_De(n);
  if (k == kTAB) {
    // MARK_OFF on a tab is accepted and does nothing, as a page control always has some page in
    // front.
    if (!marque) return;
    // The page becomes the active page of the page control that holds it.
    if (auto* page = qobject_cast<QWidget*>(o))
      if (QTabWidget* classeur = Classeur_De(page)) classeur->setCurrentWidget(page);
    return;
  }
  if (auto* a = qobject_cast<QAction*>(o)) {
    // An action ignores setChecked() until it is checkable, so the order matters.
    a->setCheckable(true);
    a->setChecked(marque);
  } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    // An option button can be cleared even when it is the checked one of its group.
    bool exclusif = b->autoExclusive();
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // the call and then restored.
    if (!marque) b->setAutoExclusive(false);
    b->setChecked(marque);
    b->setAutoExclusive(exclusif);
  }
}

void Bloc_MARK_ON() { Marque(true); }
void Bloc_MARK_OFF() { Marque(false); }

// ---- SECRET_ON, SECRET_OFF, STRETCH_ON, STRETCH_OFF ----

void Secret(bool secret) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  // Combo and spin boxes hold a line edit too, but only an EDIT is accepted.
  if (n == 0 || Type_De(n) != kEDIT) {
    Erreur_Execution(50);
    return;
  }
  if (auto* e = qobject_cast<QLineEdit*>(Instance_De(n)))
    e->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
}

void Bloc_SECRET_ON() { Secret(true); }
void Bloc_SECRET_OFF() { Secret(false); }

void Etirement(bool etire) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  int32_t k = Type_De(n);
  if (n == 0 || (k != kPICTURE && k != kSCENE2D)) {
    Erreur_Execution(50);
    return;
  }
  if (QWidget* w = Widget_Objet(n)) {
    // The property is only stored; update() is needed for the picture to be painted again with it.
    w->setProperty(kPropriete_Etirement, etire);
    w->update();
  }
}

void Bloc_STRETCH_ON() { Etirement(true); }
void Bloc_STRETCH_OFF() { Etirement(false); }

// ---- SELECT_TEXT, CARET_POSITION ----

// A position in a memo's text, where a line break counts two characters,
// as a position of its document.
int Position_Memo(QPlainTextEdit* m, int64_t position) {
  // Walks the blocks, taking off each line's length and 2 for its break. In "abc" then "def",
  // position 5 leaves 2 after the first line and 0 after the break: the start of "def", document
  // position 4. Position 4 falls inside the break and gives 3, the end of "abc"; a position past
  // the end gives the end of the text.
  int64_t reste = std::max<int64_t>(position, 0);
  for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next()) {
    // length() counts the block separator, which is not part of the line.
    int64_t longueur = b.length() - 1;
    if (reste <= longueur) return b.position() + static_cast<int>(reste);
    reste -= longueur;
    if (!b.next().isValid() || reste < 2) return b.position() + static_cast<int>(longueur);
    reste -= 2;
  }
  return 0;
}

// Selects from the start (0-based) over the length in the text of object n.
void Selectionne(int32_t n, int64_t debut, int64_t longueur) {
  // Both are 64-bit, so their sum cannot overflow for values taken from 32-bit arguments.
  debut = std::max<int64_t>(debut, 0);
  longueur = std::max<int64_t>(longueur, 0);
  if (auto* m = qobject_cast<QPlainTextEdit*>(Instance_De(n))) {
    QTextCursor c = m->textCursor();
    c.setPosition(Position_Memo(m, debut));
    // Start and end are converted separately, so a break inside the selection counts two
    // characters at any place.
    c.setPosition(Position_Memo(m, debut + longueur), QTextCursor::KeepAnchor);
    m->setTextCursor(c);
    return;
  }
  if (QLineEdit* e = Ligne_Edition(n)) {
    int64_t taille = e->text().size();
    int64_t d = std::min(debut, taille);
    // Cut to what remains: in a text of 10 characters, start 8 with length 5 selects 2.
    int64_t l = std::min(longueur, taille - d);
    if (l == 0)
      e->setCursorPosition(static_cast<int>(d));
    else
      e->setSelection(static_cast<int>(d), static_cast<int>(l));
  }
}

// Record 0 is refused with the same error as a kind without editable text.
bool Texte_Editable(int32_t n) {
  int32_t k = Type_De(n);
  if (n == 0 || (k != kEDIT && k != kMEMO && k != kSPIN && k != kCOMBO)) {
    Erreur_Execution(50);
    return false;
  }
  return true;
}

void Bloc_SELECT_TEXT() {
  double brut, s, l;
  if (!Evalue_Numero_Objet(P1(), brut)) return;
  if (!Evalue_Argument_Numerique(P2(), s)) return;
  // Each argument is tested before the next is evaluated, so a bad start is reported before an
  // error in the length. NaN is refused too.
  if (!(s > 0)) {
    Erreur_Execution(79);
    return;
  }
  if (!Evalue_Argument_Numerique(P3(), l)) return;
  if (!(l > 0)) {
    Erreur_Execution(79);
    return;
  }
  int32_t debut = Entier_Argument(s), longueur = Entier_Argument(l);
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
  if (!Texte_Editable(n)) return;
  // The program counts characters from 1, Selectionne from 0; the subtraction is done in 64 bits.
  Selectionne(n, static_cast<int64_t>(debut) - 1, longueur);
}

void Bloc_CARET_POSITION() {
  double brut, p;
  if (!Evalue_Numero_Objet(P1(), brut)) return;
  if (!Evalue_Argument_Numerique(P2(), p)) return;
  // Unlike the start of SELECT_TEXT, 0 is allowed here: it is the place before the first
  // character.
  if (!(p >= 0)) {
    Erreur_Execution(125);
    return;
  }
  int32_t position = Entier_Argument(p);
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
  if (!Texte_Editable(n)) return;
  // A length of 0 sets the caret without selecting anything, and clears a selection that was
  // there.
  Selectionne(n, position, 0);
}

}  // namespace

// Gives other code the effect of FULL_SPACE on a widget, without the rebuilding of a picture's
// bitmap; null is ignored.
void Aligne_Sur_Parent(QWidget* w) {
  if (w != nullptr) Met_Plein_Espace(w);
}

void Annule_Plein_Espace(QWidget* w) {
  // The widget keeps its present place and size; it merely stops following. The filter may stay on
  // the parent, since it skips widgets without the mark.
  if (w != nullptr) w->setProperty(kPropriete_Plein_Espace, false);
}

void Enregistre_Blocs_Proprietes() {
  // The forms of statements with arguments end in a space; SHOW_ALL and HIDE_ALL take none and
  // have no space.
  Enregistre_Blocs_Par_Forme({
      {"TOP ", Bloc_TOP},
      {"LEFT ", Bloc_LEFT},
      {"WIDTH ", Bloc_WIDTH},
      {"HEIGHT ", Bloc_HEIGHT},
      {"FULL_SPACE ", Bloc_FULL_SPACE},
      {"MIN ", Bloc_MIN},
      {"MAX ", Bloc_MAX},
      {"POSITION ", Bloc_POSITION},
      {"SHOW ", Bloc_SHOW},
      {"HIDE ", Bloc_HIDE},
      {"SHOW_ALL", Bloc_SHOW_ALL},
      {"HIDE_ALL", Bloc_HIDE_ALL},
      {"ACTIVE ", Bloc_ACTIVE},
      {"INACTIVE ", Bloc_INACTIVE},
      {"NORMAL ", Bloc_NORMAL},
      {"MINIMIZE ", Bloc_MINIMIZE},
      {"MAXIMIZE ", Bloc_MAXIMIZE},
      {"BORDER_HIDE ", Bloc_BORDER_HIDE},
      {"BORDER_SMALL ", Bloc_BORDER_SMALL},
      {"BORDER_NORMAL ", Bloc_BORDER_NORMAL},
      {"TO_BACKGROUND ", Bloc_TO_BACKGROUND},
      {"TO_FOREGROUND ", Bloc_TO_FOREGROUND},
      {"SHOW_MODAL ", Bloc_SHOW_MODAL},
      {"SET_FOCUS ", Bloc_SET_FOCUS},
      {"PARENT ", Bloc_PARENT},
      {"VERTICAL ", Bloc_VERTICAL},
      {"HORIZONTAL ", Bloc_HORIZONTAL},
      {"BAR_BOTH ", Bloc_BAR_BOTH},
      {"BAR_NONE ", Bloc_BAR_NONE},
      {"BAR_VERTICAL ", Bloc_BAR_VERTICAL},
      {"BAR_HORIZONTAL ", Bloc_BAR_HORIZONTAL},
      {"MARK_ON ", Bloc_MARK_ON},
      {"MARK_OFF ", Bloc_MARK_OFF},
      {"SECRET_ON ", Bloc_SECRET_ON},
      {"SECRET_OFF ", Bloc_SECRET_OFF},
      {"STRETCH_ON ", Bloc_STRETCH_ON},
      {"STRETCH_OFF ", Bloc_STRETCH_OFF},
      {"SELECT_TEXT ", Bloc_SELECT_TEXT},
      {"CARET_POSITION ", Bloc_CARET_POSITION},
  });
  // The text, colour and file statements are registered from here, so one call brings in the whole
  // group.
  Enregistre_Blocs_Textes();
  Enregistre_Blocs_Couleurs();
  Enregistre_Blocs_Fichiers_Objets();
}
