// The functions that read system objects: their existence, kind and parent,
// geometry, visibility and state, the click and mouse record the event
// handlers fill, texts, lists and grids, canvas pixels and text extents, the
// handles of windows and the file dialogs.
//
// Every read goes to the platform object at the time of the call, so a value
// follows the object between two evaluations of the same expression.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <array>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>

#include "common/cp1252.h"
#include "common/link.h"
#include "common/number_format.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/functions.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace {

// ---------------------------------------------------------------- handles
// Handles and references are numbers of our own, one per platform object and
// role, the same on every call while the object lives; an object's numbers
// are dropped when it is destroyed and never given again.
enum class Role : uint8_t { Reference, Fenetre, Canevas, Menu, Nombre };

using Poignees_Objet = std::array<uint32_t, static_cast<size_t>(Role::Nombre)>;

std::unordered_map<const QObject*, Poignees_Objet>& Table_Poignees() {
  // Outlives every object (a destroyed signal may come late at exit).
  static auto* table = new std::unordered_map<const QObject*, Poignees_Objet>;
  return *table;
}

// Numbers look like window handles: multiples of 4 from 0x10004, within the
// positive 32-bit range (they would come round again only after half a
// billion of them).
uint32_t Nouvelle_Poignee() {
  static uint32_t compteur = 0;
  compteur = compteur % 0x1FFF0000u + 1;
  return 0x10000u + 4u * compteur;
}

uint32_t Poignee(QObject* objet, Role role) {
  if (objet == nullptr) return 0;
  auto [it, nouvelle] = Table_Poignees().try_emplace(objet, Poignees_Objet{});
  if (nouvelle)
    QObject::connect(objet, &QObject::destroyed, [objet] { Table_Poignees().erase(objet); });
  uint32_t& p = it->second[static_cast<size_t>(role)];
  if (p == 0) p = Nouvelle_Poignee();
  return p;
}

// The windows of other programs found by their caption.
uint32_t Poignee_Externe(const std::string& caption) {
  static auto* table = new std::map<std::string, uint32_t>;
  uint32_t& p = (*table)[caption];
  if (p == 0) p = Nouvelle_Poignee();
  return p;
}

// ---------------------------------------------------------------- helpers
Tableau_Objets& Fiche(int32_t n) { return Registre_Objets[static_cast<size_t>(n)]; }

// The platform object of an existing object (the main form for 0).
QObject* Instance_De(int32_t n) { return n == 0 ? Form1 : Fiche(n).Instance; }

template <class T>
T* Objet_De(int32_t n) {
  return qobject_cast<T*>(Instance_De(n));
}

bool Dans(int32_t k, std::initializer_list<int32_t> types) {
  for (int32_t t : types)
    if (t == k) return true;
  return false;
}

bool Echec_Type() { return Echec_Fonction(Detail_Fonction::Objet_Type); }
// A registered object whose platform object is gone.
bool Echec_Plateforme() { return Echec_Fonction(Detail_Fonction::Erreur_Fonction); }

// An object number within the int range (Objet_Fonction has checked it).
int32_t Numero(int64_t n) { return static_cast<int32_t>(n); }

// A text with its line breaks as CR LF, as a multi-line control gives it.
std::string Texte_Lignes(QString t) {
  t.replace(QChar(0x2029), QChar('\n'));
  t.replace(QChar(0x2028), QChar('\n'));
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return Vers_1252(t);
}

// The client area of a widget: a scroll area's viewport; otherwise its
// contents, below a menu bar that runs along its top (placed first when a
// change of its items is still to be laid out).
QSize Taille_Client(QWidget* w) {
  if (auto* zone = qobject_cast<QAbstractScrollArea*>(w)) return zone->viewport()->size();
  QLayout* disposition = w->layout();
  if (disposition != nullptr && disposition->menuBar() != nullptr) disposition->activate();
  const QRect client = Zone_Client(w, nullptr);
  return QSize(std::max(client.width(), 0), std::max(client.height(), 0));
}

// The selected entry of a COMBO or a LIST (0-based), -1 when none. A combo
// whose edit text differs from its current entry has none selected.
int Index_Selection(int32_t n, int32_t k) {
  if (k == kCOMBO) {
    auto* c = Objet_De<QComboBox>(n);
    if (c == nullptr) return -1;
    const int i = c->currentIndex();
    if (i < 0 || (c->isEditable() && c->currentText() != c->itemText(i))) return -1;
    return i;
  }
  auto* l = Objet_De<QListWidget>(n);
  if (l == nullptr) return -1;
  const int i = l->currentRow();
  QListWidgetItem* item = i >= 0 ? l->item(i) : nullptr;
  return item != nullptr && item->isSelected() ? i : -1;
}

// The lines of a memo: its blocks, an empty last line not counted.
int Lignes_Memo(QPlainTextEdit* m) {
  const QTextDocument* d = m->document();
  int nombre = d->blockCount();
  if (nombre > 0 && d->lastBlock().length() <= 1) --nombre;
  return nombre;
}


// ---------------------------------------------------------------- F(N): the frame
// A read of one object: the argument rounded half to even, the range and the
// existence of the object, then the read itself (kind, value).
using Lecture_Objet = bool (*)(Appel_Fonction& a, int32_t n, int32_t type);

template <Lecture_Objet L>
bool Sur_Objet(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (!Objet_Fonction(n)) return false;
  return L(a, Numero(n), Type_Objet_Fonction(n));
}

bool Resultat_Booleen(Appel_Fonction& a, bool v) {
  a.Resultat_Reel(v ? 1 : 0);
  return true;
}

// ---------------------------------------------------------------- table reads
bool Object_Exists(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  return Resultat_Booleen(a, n >= 0 && n <= Form1->Capacite_Objets && !Not_Object(Numero(n)));
}

bool Object_Type(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (n < 0 || n > Form1->Capacite_Objets || Not_Object(Numero(n))) {
    a.Resultat_Reel(-1);
    return true;
  }
  a.Resultat_Reel(Type_Objet_Fonction(n));
  return true;
}

bool Object_Parent(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (n < 0 || n > Form1->Capacite_Objets)
    return Echec_Fonction(Detail_Fonction::Objet_Hors_Limites);
  a.Resultat_Reel(Not_Object(Numero(n)) ? -1 : Fiche(Numero(n)).Parent_Objet);
  return true;
}

bool Object_Internal(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (n < 0 || n > Form1->Capacite_Objets)
    return Echec_Fonction(Detail_Fonction::Objet_Hors_Limites);
  if (Not_Object(Numero(n))) {
    a.Resultat_Reel(-1);
    return true;
  }
  a.Resultat_Reel(Poignee(Instance_De(Numero(n)), Role::Reference));
  return true;
}

// ---------------------------------------------------------------- geometry
enum class Mesure { Gauche, Haut, Largeur, Hauteur, Largeur_Client, Hauteur_Client };

template <Mesure M>
bool Geometrie(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n != 0 && k == kIMAGE) {
    // An off-screen bitmap: its size, at the origin.
    auto* image = Objet_De<TImage_Memoire>(n);
    if (image == nullptr) return Echec_Plateforme();
    int v = 0;
    if (M == Mesure::Largeur || M == Mesure::Largeur_Client) v = image->Image.width();
    if (M == Mesure::Hauteur || M == Mesure::Hauteur_Client) v = image->Image.height();
    a.Resultat_Reel(v);
    return true;
  }
  if (n != 0 && !Est_Controle(k) && k != kTAB) return Echec_Type();
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return Echec_Plateforme();
  int v = 0;
  switch (M) {
    case Mesure::Gauche: v = w->x(); break;
    case Mesure::Haut: v = w->y(); break;
    case Mesure::Largeur: v = w->width(); break;
    case Mesure::Hauteur: v = w->height(); break;
    case Mesure::Largeur_Client: v = Taille_Client(w).width(); break;
    case Mesure::Hauteur_Client: v = Taille_Client(w).height(); break;
  }
  a.Resultat_Reel(v);
  return true;
}

// ---------------------------------------------------------------- visibility, activity
// SHOW (Montre true) and HIDE: the object's own visibility flag.
template <bool Montre>
bool Visibilite(Appel_Fonction& a, int32_t n, int32_t k) {
  bool visible;
  if (n != 0 && k == kSUB_MENU) {
    auto* item = Objet_De<QAction>(n);
    if (item == nullptr) return Echec_Plateforme();
    visible = item->isVisible();
  } else if (n != 0 && k == kIMAGE) {
    visible = false;  // never on screen
  } else if (n == 0 || Est_Controle(k) || k == kTAB) {
    QWidget* w = Widget_Objet(n);
    if (w == nullptr) return Echec_Plateforme();
    visible = !w->isHidden();
  } else {
    return Echec_Type();
  }
  return Resultat_Booleen(a, visible == Montre);
}

// ACTIVE (Actif true) and INACTIVE: the object's own enabled flag.
template <bool Actif>
bool Activite(Appel_Fonction& a, int32_t n, int32_t k) {
  bool actif;
  if (n != 0 && k == kSUB_MENU) {
    auto* item = Objet_De<QAction>(n);
    if (item == nullptr) return Echec_Plateforme();
    actif = item->isEnabled();
  } else if (n != 0 && k == kTIMER) {
    auto* t = Objet_De<QTimer>(n);
    if (t == nullptr) return Echec_Plateforme();
    actif = t->isActive();
  } else if (n != 0 && k == kIMAGE) {
    actif = true;  // nothing disables a bitmap
  } else if (n == 0 || Est_Controle(k) || k == kTAB) {
    QWidget* w = Widget_Objet(n);
    if (w == nullptr) return Echec_Plateforme();
    actif = !w->testAttribute(Qt::WA_ForceDisabled);
  } else {
    return Echec_Type();
  }
  return Resultat_Booleen(a, actif == Actif);
}

// ---------------------------------------------------------------- handles
bool Handle(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n == 0) {
    a.Resultat_Reel(Poignee(Form1, Role::Fenetre));
    return true;
  }
  switch (k) {
    case kMAIN_MENU:
    case kSUB_MENU: {
      QObject* menu = Instance_De(n);
      if (menu == nullptr) return Echec_Plateforme();
      a.Resultat_Reel(Poignee(menu, Role::Menu));
      return true;
    }
    case kOPEN_DIALOG:
    case kSAVE_DIALOG: {
      // A dialog has a window only while it is shown.
      auto* d = Objet_De<QFileDialog>(n);
      if (d == nullptr) return Echec_Plateforme();
      a.Resultat_Reel(d->isVisible() ? Poignee(d, Role::Fenetre) : 0);
      return true;
    }
    case kSCENE3D: case kBUTTON: case kEDIT: case kMEMO: case kCOMBO: case kFORM: case kLIST:
    case kCHECK: case kOPTION: case kSOUND: case kMOVIE: case kTRACK_BAR: case kSCROLL_BAR:
    case kPROGRESS_BAR: case kSPIN: case kGRID: case kCONTAINER: case kBUTTON_PICTURE:
    case kSCENE2D: case kPANEL: case kCONTAINER_OPTION: case kHVIEWER: case kCONTAINER_TAB:
    case kTAB: {
      QWidget* w = Widget_Objet(n);
      if (w == nullptr) return Echec_Plateforme();
      a.Resultat_Reel(Poignee(w, Role::Fenetre));
      return true;
    }
    default:
      return Echec_Type();
  }
}

bool Handle_Canvas(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n != 0 && !Dans(k, {kCOMBO, kALPHA, kFORM, kLIST, kPICTURE, kGRID})) return Echec_Type();
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return Echec_Plateforme();
  a.Resultat_Reel(Poignee(w, Role::Canevas));
  return true;
}

// ---------------------------------------------------------------- state of controls
bool Caret_Position(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n == 0) {
    a.Resultat_Entier(0);  // the main form has no caret
    return true;
  }
  if (k != kEDIT) return Echec_Type();
  auto* e = Objet_De<QLineEdit>(n);
  if (e == nullptr) return Echec_Plateforme();
  a.Resultat_Entier(e->hasSelectedText() ? e->selectionStart() : e->cursorPosition());
  return true;
}

bool Checked(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n == 0) return Echec_Type();
  if (k == kCHECK || k == kOPTION) {
    auto* b = Objet_De<QAbstractButton>(n);
    if (b == nullptr) return Echec_Plateforme();
    return Resultat_Booleen(a, b->isChecked());
  }
  if (k == kTAB) {
    QWidget* page = Widget_Objet(n);
    if (page == nullptr) return Echec_Plateforme();
    QTabWidget* classeur = Classeur_De(page);
    return Resultat_Booleen(a, classeur != nullptr && classeur->currentWidget() == page);
  }
  return Echec_Type();
}

bool Count(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n == 0) return Echec_Type();
  int v;
  switch (k) {
    case kMEMO: {
      auto* m = Objet_De<QPlainTextEdit>(n);
      if (m == nullptr) return Echec_Plateforme();
      v = Lignes_Memo(m);
      break;
    }
    case kCOMBO: {
      auto* c = Objet_De<QComboBox>(n);
      if (c == nullptr) return Echec_Plateforme();
      v = c->count();
      break;
    }
    case kLIST: {
      auto* l = Objet_De<QListWidget>(n);
      if (l == nullptr) return Echec_Plateforme();
      v = l->count();
      break;
    }
    case kDLIST: {
      auto* d = Objet_De<TListe_Chaines>(n);
      if (d == nullptr) return Echec_Plateforme();
      a.Resultat_Reel(static_cast<long double>(d->Lignes.size()));
      return true;
    }
    default:
      return Echec_Type();
  }
  a.Resultat_Reel(v);
  return true;
}

// ITEM_INDEX reads its argument as an integer text (a fraction raises).
bool Item_Index(Appel_Fonction& a) {
  const int32_t n = a.Entier(1);
  if (!Objet_Fonction(n)) return false;
  const int32_t k = Type_Objet_Fonction(n);
  if (n == 0 || (k != kCOMBO && k != kLIST)) return Echec_Type();
  if (Instance_De(n) == nullptr) return Echec_Plateforme();
  a.Resultat_Reel(Index_Selection(n, k) + 1);
  return true;
}

bool Position(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n == 0 || !Dans(k, {kTRACK_BAR, kSCROLL_BAR, kPROGRESS_BAR, kSPIN})) return Echec_Type();
  QObject* o = Instance_De(n);
  if (auto* barre = qobject_cast<QAbstractSlider*>(o)) {
    a.Resultat_Reel(barre->value());
  } else if (auto* progres = qobject_cast<QProgressBar*>(o)) {
    a.Resultat_Reel(progres->value());
  } else if (auto* spin = qobject_cast<QSpinBox*>(o)) {
    a.Resultat_Reel(spin->value());
  } else {
    return Echec_Plateforme();
  }
  return true;
}

template <bool Colonnes>
bool Grid_Number(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n == 0 || k != kGRID) return Echec_Type();
  auto* g = Objet_De<TGrille_Objet>(n);
  if (g == nullptr) return Echec_Plateforme();
  a.Resultat_Reel(Colonnes ? g->columnCount() : g->rowCount());
  return true;
}

// ---------------------------------------------------------------- the event record
// The kinds whose record a read serves.
bool Types_Clic(int32_t k) {
  return !Dans(k, {kMAIN_MENU, kSOUND, kMOVIE, kTRACK_BAR, kOPEN_DIALOG, kSAVE_DIALOG, kSCROLL_BAR,
                   kPROGRESS_BAR, kDLIST});
}
bool Types_Double_Clic(int32_t k) {
  return Dans(k, {kSCENE3D, kEDIT, kMEMO, kCOMBO, kALPHA, kFORM, kLIST, kPICTURE, kOPTION, kSPIN,
                  kGRID, kCONTAINER, kPANEL});
}
bool Types_Souris(int32_t k) {
  return !Dans(k, {kMAIN_MENU, kSUB_MENU, kSOUND, kOPEN_DIALOG, kSAVE_DIALOG, kDLIST});
}

// A field of the record (object 0: the main form's); the flags are cleared
// by their read.
template <int32_t Tableau_Objets::*Champ, bool (*Types)(int32_t), bool Efface>
bool Etat(Appel_Fonction& a, int32_t n, int32_t k) {
  if (n != 0 && !Types(k)) return Echec_Type();
  int32_t& champ = Fiche(n).*Champ;
  a.Resultat_Reel(champ);
  if (Efface) champ = 0;
  return true;
}

// A pixel coordinate (class n); a value past the 64-bit range keeps its sign.
int64_t Coordonnee(Appel_Fonction& a, int k) {
  const long double v = a.Reel(k);
  if (v >= 9.2e18L) return INT64_MAX;
  if (v <= -9.2e18L) return INT64_MIN;
  return Arrondi(v);
}

// ---------------------------------------------------------------- F(N,N): grid cells
template <bool Colonne>
bool Grid_Cellule(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  const int64_t p = Coordonnee(a, 2);
  if (!Objet_Fonction(n)) return false;
  if (p < 0) return Echec_Fonction(Detail_Fonction::Valeur_Negative);
  if (n == 0 || Type_Objet_Fonction(n) != kGRID) return Echec_Type();
  auto* g = Objet_De<TGrille_Objet>(Numero(n));
  if (g == nullptr) return Echec_Plateforme();
  int cellule = -1;
  if (p <= INT_MAX)
    cellule = Colonne ? g->columnAt(static_cast<int>(p)) : g->rowAt(static_cast<int>(p));
  a.Resultat_Entier(cellule < 0 ? 0 : int64_t{cellule} + 1);
  return true;
}

// ---------------------------------------------------------------- F(N,N,N): pixels
// The canvas of the main form, a FORM or a PICTURE.
Widget_Canevas* Canevas_De(int32_t n, int32_t k) {
  if (n != 0 && k != kFORM && k != kPICTURE) return nullptr;
  return qobject_cast<Widget_Canevas*>(Instance_De(n));
}

enum class Composante { Rouge, Vert, Bleu };

// A pixel outside the backing image has no colour: each component reads -1.
template <Composante C>
bool Color_Pixel(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  const int64_t x = Coordonnee(a, 2);
  const int64_t y = Coordonnee(a, 3);
  if (!Objet_Fonction(n)) return false;
  if (x < 0 || y < 0) return Echec_Fonction(Detail_Fonction::Valeur_Negative);
  const int32_t k = Type_Objet_Fonction(n);
  if (n != 0 && k != kFORM && k != kPICTURE) return Echec_Type();
  Widget_Canevas* c = Canevas_De(Numero(n), k);
  if (c == nullptr) return Echec_Plateforme();
  const QImage& image = c->Image();
  if (x >= image.width() || y >= image.height()) {
    a.Resultat_Entier(-1);
    return true;
  }
  const QColor couleur = image.pixelColor(static_cast<int>(x), static_cast<int>(y));
  a.Resultat_Entier(C == Composante::Rouge ? couleur.red()
                    : C == Composante::Vert ? couleur.green()
                                            : couleur.blue());
  return true;
}

// ---------------------------------------------------------------- F(T,N): text extents
// The canvas font of the main form, a FORM or a PICTURE; the font of a COMBO,
// an ALPHA, a LIST or a GRID.
template <bool Largeur>
bool Text_Extent(Appel_Fonction& a) {
  const std::string& texte = a.Texte(1);
  const int32_t n = a.Entier(2);
  if (!Objet_Fonction(n)) return false;
  const int32_t k = Type_Objet_Fonction(n);
  if (n != 0 && !Dans(k, {kCOMBO, kALPHA, kFORM, kLIST, kPICTURE, kGRID})) return Echec_Type();
  const QString t = Depuis_1252(texte);
  if (Widget_Canevas* c = Canevas_De(n, k)) {
    a.Resultat_Entier(Largeur ? c->Largeur_Texte(t) : c->Hauteur_Texte(t));
    return true;
  }
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return Echec_Plateforme();
  const QFontMetrics fm(w->font());
  a.Resultat_Entier(Largeur ? fm.horizontalAdvance(t) : fm.height());
  return true;
}

// ---------------------------------------------------------------- W(N): texts
// The object of a string function: its argument read as an integer text,
// its range and existence. -1 after a fault.
int32_t Objet_Chaine(Appel_Fonction& a, int k = 1) {
  const int32_t n = a.Entier(k);
  return Objet_Fonction(n) ? n : -1;
}

bool Caption(Appel_Fonction& a) {
  const int32_t n = Objet_Chaine(a);
  if (n < 0) return false;
  if (n == 0) {
    a.Resultat_Texte(Form1->Caption());
    return true;
  }
  const int32_t k = Type_Objet_Fonction(n);
  QObject* o = Instance_De(n);
  switch (k) {
    case kBUTTON: case kCHECK: case kOPTION: case kBUTTON_PICTURE:
      if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        a.Resultat_Texte(Vers_1252(b->text()));
        return true;
      }
      return Echec_Plateforme();
    case kALPHA:
      if (auto* l = qobject_cast<QLabel*>(o)) {
        a.Resultat_Texte(Vers_1252(l->text()));
        return true;
      }
      return Echec_Plateforme();
    case kSUB_MENU:
      if (auto* item = qobject_cast<QAction*>(o)) {
        a.Resultat_Texte(Vers_1252(item->text()));
        return true;
      }
      return Echec_Plateforme();
    case kCONTAINER: case kCONTAINER_OPTION:
      if (auto* g = qobject_cast<QGroupBox*>(o)) {
        a.Resultat_Texte(Vers_1252(g->title()));
        return true;
      }
      return Echec_Plateforme();
    case kFORM: case kPANEL: case kTAB:
      if (auto* w = qobject_cast<QWidget*>(o)) {
        a.Resultat_Texte(Vers_1252(w->windowTitle()));
        return true;
      }
      return Echec_Plateforme();
    default:
      return Echec_Type();
  }
}

bool Text(Appel_Fonction& a) {
  const int32_t n = Objet_Chaine(a);
  if (n < 0) return false;
  const int32_t k = Type_Objet_Fonction(n);
  if (n == 0 || !Dans(k, {kEDIT, kMEMO, kCOMBO, kSPIN})) return Echec_Type();
  QObject* o = Instance_De(n);
  if (auto* e = qobject_cast<QLineEdit*>(o)) {
    a.Resultat_Texte(Vers_1252(e->text()));
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
    a.Resultat_Texte(Texte_Lignes(m->toPlainText()));
  } else if (auto* c = qobject_cast<QComboBox*>(o)) {
    a.Resultat_Texte(Vers_1252(c->currentText()));
  } else if (auto* s = qobject_cast<QAbstractSpinBox*>(o)) {
    a.Resultat_Texte(Vers_1252(s->text()));
  } else {
    return Echec_Plateforme();
  }
  return true;
}

bool Select_Read(Appel_Fonction& a) {
  const int32_t n = Objet_Chaine(a);
  if (n < 0) return false;
  const int32_t k = Type_Objet_Fonction(n);
  if (n != 0 && k == 24) {  // the rich-text kind has no selection to read
    a.Resultat_Texte(std::string());
    return true;
  }
  if (n == 0 || !Dans(k, {kEDIT, kMEMO, kCOMBO, kSPIN})) return Echec_Type();
  if (auto* m = Objet_De<QPlainTextEdit>(n)) {
    a.Resultat_Texte(Texte_Lignes(m->textCursor().selectedText()));
    return true;
  }
  QLineEdit* e = Ligne_Edition(n);
  if (e == nullptr) return Echec_Plateforme();
  a.Resultat_Texte(Vers_1252(e->selectedText()));
  return true;
}

bool Item_Index_Texte(Appel_Fonction& a) {
  const int32_t n = Objet_Chaine(a);
  if (n < 0) return false;
  const int32_t k = Type_Objet_Fonction(n);
  if (n == 0 || (k != kCOMBO && k != kLIST)) return Echec_Type();
  const int i = Index_Selection(n, k);
  // Nothing selected: there is no entry to give.
  if (i < 0) return Echec_Fonction(Detail_Fonction::Erreur_Fonction);
  if (k == kCOMBO)
    a.Resultat_Texte(Vers_1252(Objet_De<QComboBox>(n)->itemText(i)));
  else
    a.Resultat_Texte(Vers_1252(Objet_De<QListWidget>(n)->item(i)->text()));
  return true;
}

bool File_Name(Appel_Fonction& a) {
  const int32_t n = Objet_Chaine(a);
  if (n < 0) return false;
  const int32_t k = Type_Objet_Fonction(n);
  if (n == 0 || (k != kOPEN_DIALOG && k != kSAVE_DIALOG)) return Echec_Type();
  QPointer<QFileDialog> dialogue = Objet_De<QFileDialog>(n);
  if (!dialogue) return Echec_Plateforme();
  std::string chemin;
  if (!Plateforme().Dialogue_Fichier(*dialogue, chemin)) {
    a.Resultat_Texte("_");
    return true;
  }
  a.Resultat_Texte(Chemin_Programme(chemin));
  return true;
}

// ---------------------------------------------------------------- W(N,N), W(N,N,N): entries, cells
bool Item_Read(Appel_Fonction& a) {
  const int32_t n = a.Entier(1);
  const int32_t i = a.Entier(2);
  if (!Objet_Fonction(n)) return false;
  if (i <= 0) return Echec_Fonction(Detail_Fonction::Valeur_Negative_Ou_Nulle);
  const int32_t k = Type_Objet_Fonction(n);
  if (n != 0 && k == 24) {
    a.Resultat_Texte(std::string());
    return true;
  }
  if (n == 0 || !Dans(k, {kMEMO, kCOMBO, kLIST, kDLIST})) return Echec_Type();
  // An entry past the last one is no entry.
  const auto hors = [] { return Echec_Fonction(Detail_Fonction::Erreur_Fonction); };
  QObject* o = Instance_De(n);
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
    if (i > Lignes_Memo(m)) return hors();
    a.Resultat_Texte(Vers_1252(m->document()->findBlockByNumber(i - 1).text()));
  } else if (auto* c = qobject_cast<QComboBox*>(o)) {
    if (i > c->count()) return hors();
    a.Resultat_Texte(Vers_1252(c->itemText(i - 1)));
  } else if (auto* l = qobject_cast<QListWidget*>(o)) {
    if (i > l->count()) return hors();
    a.Resultat_Texte(Vers_1252(l->item(i - 1)->text()));
  } else if (auto* d = qobject_cast<TListe_Chaines*>(o)) {
    if (static_cast<size_t>(i) > d->Lignes.size()) return hors();
    a.Resultat_Texte(d->Lignes[static_cast<size_t>(i) - 1]);
  } else {
    return Echec_Plateforme();
  }
  return true;
}

bool Grid_Read(Appel_Fonction& a) {
  const int32_t n = a.Entier(1);
  const int32_t r = a.Entier(2);
  const int32_t c = a.Entier(3);
  if (!Objet_Fonction(n)) return false;
  if (r < 0 || c < 0) return Echec_Fonction(Detail_Fonction::Valeur_Negative);
  if (n == 0 || Type_Objet_Fonction(n) != kGRID) return Echec_Type();
  auto* g = Objet_De<TGrille_Objet>(n);
  if (g == nullptr) return Echec_Plateforme();
  // Row and column 0 are no cells; any other cell reads its stored text,
  // also outside the grid's size.
  if (r == 0 || c == 0) return Echec_Fonction(Detail_Fonction::Erreur_Fonction);
  a.Resultat_Texte(g->Cellule(c - 1, r - 1));
  return true;
}

// ---------------------------------------------------------------- W(T): window handles
// The process's own top-level windows by their caption (the main form, then
// the FORMs by number), then a MERIDOLAN window of another program.
bool Handle_Form(Appel_Fonction& a) {
  const std::string& titre = a.Texte(1);
  if (Form1->Caption() == titre) {
    a.Resultat_Reel(Poignee(Form1, Role::Fenetre));
    return true;
  }
  for (int32_t n = 1; n <= Form1->Capacite_Objets; ++n) {
    if (Not_Object(n) || Fiche(n).Type_Objet != kFORM) continue;
    QWidget* w = Widget_Objet(n);
    if (w != nullptr && Vers_1252(w->windowTitle()) == titre) {
      a.Resultat_Reel(Poignee(w, Role::Fenetre));
      return true;
    }
  }
  a.Resultat_Reel(Fenetre_Existe(titre) ? Poignee_Externe(titre) : 0);
  return true;
}

}  // namespace

void Enregistre_Fonctions_Objets() {
  using M = Motif_Fonction;
  constexpr Rejeu_Fonction Oui = Rejeu_Fonction::Oui, Non = Rejeu_Fonction::Non;
  using T = Tableau_Objets;
  Enregistre_Fonctions({
      {M::F_N, "OBJECT_EXISTS", Object_Exists, Oui},
      {M::F_N, "OBJECT_TYPE", Object_Type, Oui},
      {M::F_N, "OBJECT_PARENT", Object_Parent, Oui},
      {M::F_N, "OBJECT_INTERNAL", Object_Internal, Oui},
      {M::F_N, "ACTIVE", Sur_Objet<Activite<true>>, Oui},
      {M::F_N, "INACTIVE", Sur_Objet<Activite<false>>, Oui},
      {M::F_N, "SHOW", Sur_Objet<Visibilite<true>>, Oui},
      {M::F_N, "HIDE", Sur_Objet<Visibilite<false>>, Oui},
      {M::F_N, "LEFT", Sur_Objet<Geometrie<Mesure::Gauche>>, Oui},
      {M::F_N, "TOP", Sur_Objet<Geometrie<Mesure::Haut>>, Oui},
      {M::F_N, "WIDTH", Sur_Objet<Geometrie<Mesure::Largeur>>, Oui},
      {M::F_N, "HEIGHT", Sur_Objet<Geometrie<Mesure::Hauteur>>, Oui},
      {M::F_N, "WIDTH_CLIENT", Sur_Objet<Geometrie<Mesure::Largeur_Client>>, Oui},
      {M::F_N, "HEIGHT_CLIENT", Sur_Objet<Geometrie<Mesure::Hauteur_Client>>, Oui},
      {M::F_N, "HANDLE", Sur_Objet<Handle>, Oui},
      {M::F_N, "HANDLE_CANVAS", Sur_Objet<Handle_Canvas>, Oui},
      {M::F_N, "CARET_POSITION", Sur_Objet<Caret_Position>, Oui},
      {M::F_N, "CHECKED", Sur_Objet<Checked>, Oui},
      {M::F_N, "CLICKED", Sur_Objet<Etat<&T::Clicked, Types_Clic, true>>, Non},
      {M::F_N, "DOUBLE_CLICKED", Sur_Objet<Etat<&T::Double_Clicked, Types_Double_Clic, true>>, Non},
      {M::F_N, "MOUSE_LEFT_DOWN", Sur_Objet<Etat<&T::Left_Down, Types_Souris, true>>, Non},
      {M::F_N, "MOUSE_LEFT_UP", Sur_Objet<Etat<&T::Left_Up, Types_Souris, true>>, Non},
      {M::F_N, "MOUSE_RIGHT_DOWN", Sur_Objet<Etat<&T::Right_Down, Types_Souris, true>>, Non},
      {M::F_N, "MOUSE_RIGHT_UP", Sur_Objet<Etat<&T::Right_Up, Types_Souris, true>>, Non},
      {M::F_N, "MOUSE_X_POSITION", Sur_Objet<Etat<&T::Mouse_X, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_Y_POSITION", Sur_Objet<Etat<&T::Mouse_Y, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_X_LEFT_DOWN", Sur_Objet<Etat<&T::X_Left_Down, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_Y_LEFT_DOWN", Sur_Objet<Etat<&T::Y_Left_Down, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_X_LEFT_UP", Sur_Objet<Etat<&T::X_Left_Up, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_Y_LEFT_UP", Sur_Objet<Etat<&T::Y_Left_Up, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_X_RIGHT_DOWN", Sur_Objet<Etat<&T::X_Right_Down, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_Y_RIGHT_DOWN", Sur_Objet<Etat<&T::Y_Right_Down, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_X_RIGHT_UP", Sur_Objet<Etat<&T::X_Right_Up, Types_Souris, false>>, Oui},
      {M::F_N, "MOUSE_Y_RIGHT_UP", Sur_Objet<Etat<&T::Y_Right_Up, Types_Souris, false>>, Oui},
      {M::F_N, "COUNT", Sur_Objet<Count>, Oui},
      {M::F_N, "ITEM_INDEX", Item_Index, Oui},
      {M::F_N, "POSITION", Sur_Objet<Position>, Oui},
      {M::F_N, "GRID_NUMBER_COLUMN", Sur_Objet<Grid_Number<true>>, Oui},
      {M::F_N, "GRID_NUMBER_ROW", Sur_Objet<Grid_Number<false>>, Oui},
      {M::F_NN, "GRID_X_TO_COLUMN", Grid_Cellule<true>, Oui},
      {M::F_NN, "GRID_Y_TO_ROW", Grid_Cellule<false>, Oui},
      {M::F_NNN, "COLOR_PIXEL_RED", Color_Pixel<Composante::Rouge>, Oui},
      {M::F_NNN, "COLOR_PIXEL_GREEN", Color_Pixel<Composante::Vert>, Oui},
      {M::F_NNN, "COLOR_PIXEL_BLUE", Color_Pixel<Composante::Bleu>, Oui},
      {M::F_TN, "TEXT_HEIGHT", Text_Extent<false>, Oui},
      {M::F_TN, "TEXT_WIDTH", Text_Extent<true>, Oui},
      {M::W_N, "CAPTION$", Caption, Oui},
      {M::W_N, "TEXT$", Text, Oui},
      {M::W_N, "ITEM_INDEX$", Item_Index_Texte, Oui},
      {M::W_N, "SELECT_READ$", Select_Read, Oui},
      {M::W_N, "FILE_NAME$", File_Name, Non},
      {M::W_NN, "ITEM_READ$", Item_Read, Oui},
      {M::W_NNN, "GRID_READ$", Grid_Read, Oui},
      {M::W_T_Nombre, "HANDLE_FORM", Handle_Form, Oui},
  });
}
