// Fonts and mouse cursors of objects.
// Keywords: FONT_SIZE, FONT_NAME, FONT_COLOR, FONT_BOLD, FONT_BOLD_OFF, FONT_ITALIC,
// FONT_ITALIC_OFF, FONT_UNDERLINE, FONT_UNDERLINE_OFF, FONT_STRIKE, FONT_STRIKE_OFF,
// FONT_NAMES_ADD, FONT_NAMES_LOAD, CURSOR_ARROW, CURSOR_BEAM, CURSOR_CROSS, CURSOR_DEFAULT,
// CURSOR_HELP, CURSOR_HIDE, CURSOR_HOURGLASS, CURSOR_NOPARKING, CURSOR_POINT.
#include <QAbstractScrollArea>
#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/number_format.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/couleurs.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/spritebx.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/items.h"

namespace {

// The largest font size kept, in points (1333 pixels at 96 dpi): one glyph is
// then taller than any window of the desktop, and much larger sizes make the
// font engine rasterise and cache glyphs of gigabytes, or fail.
constexpr double kTaille_Police_Max = 1000;

// Where a page control keeps the font of its own canvas (set by the style
// statements; nothing draws with it).
constexpr const char* kPropriete_Police_Canevas = "police_canevas";
// The cursor an inner widget had before the cursor statements changed it.
constexpr const char* kPropriete_Curseur_Origine = "curseur_origine";

int32_t Type_De(int32_t n) { return Registre_Objets[static_cast<size_t>(n)].Type_Objet; }

const std::string& P1() { return Form1->Parametre1; }
const std::string& P2() { return Form1->Parametre2; }
const std::string& P3() { return Form1->Parametre3; }
const std::string& P4() { return Form1->Parametre4; }

// ---------------------------------------------------------------- fonts

// What a font statement changes. A control's font is sized in pixels, a
// canvas font in points on its 96-dpi image: both give points * 96 / 72 pixels.
using Modification = std::function<void(QFont& police, bool controle)>;

// The fonts a font statement acts on for a kind.
enum class Cible { Controle, Canevas_Image, Scene, Classeur, Sans_Effet, Refus };

enum class Genre { Taille_Nom, Couleur, Style };

Cible Cible_Police(int32_t k, Genre g) {
  switch (k) {
    case kBUTTON: case kEDIT: case kMEMO: case kCOMBO: case kALPHA: case kFORM: case kLIST:
    case kCHECK: case kOPTION: case kSPIN: case kGRID: case kCONTAINER: case kBUTTON_PICTURE:
    case kPANEL: case kCONTAINER_OPTION: case kTAB:
      return Cible::Controle;
    case kPICTURE:
      return Cible::Canevas_Image;
    case kSCENE2D:
      return Cible::Scene;
    case kCONTAINER_TAB:
      // Its colour is its control's; its style the page control's canvas font.
      return g == Genre::Taille_Nom ? Cible::Sans_Effet
             : g == Genre::Couleur  ? Cible::Controle
                                    : Cible::Classeur;
    case kTIMER: case kHVIEWER: case kIMAGE:
      return Cible::Sans_Effet;
    default:
      return Cible::Refus;
  }
}

// The kind's decision for object n (0: the main form, a control with a canvas).
// Raises error 50 for a refused kind.
Cible Decide_Police(int32_t n, Genre g) {
  if (n == 0) return Cible::Controle;
  Cible c = Cible_Police(Type_De(n), g);
  if (c == Cible::Refus) Erreur_Execution(50);
  return c;
}

// A label sizes itself to its text in its new font, as CAPTION does.
void Suit_Police(int32_t n, QWidget* w) {
  if (n != 0 && Type_De(n) == kALPHA)
    if (auto* etiquette = qobject_cast<QLabel*>(w)) Ajuste_Etiquette(etiquette);
}

void Modifie_Police(int32_t n, Cible c, const Modification& m) {
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return;
  switch (c) {
    case Cible::Controle: {
      QFont police = w->font();
      m(police, true);
      w->setFont(police);
      // The main form and a FORM print in their canvas font: it follows.
      if (n == 0 || Type_De(n) == kFORM)
        if (auto* canevas = qobject_cast<Widget_Canevas*>(w)) m(canevas->Police, false);
      Suit_Police(n, w);
      return;
    }
    case Cible::Canevas_Image:
      if (auto* canevas = qobject_cast<Widget_Canevas*>(w)) m(canevas->Police, false);
      return;
    case Cible::Scene:
      if (auto* scene = qobject_cast<TSpriteBox*>(w)) m(scene->Police, false);
      return;
    case Cible::Classeur: {
      QVariant v = w->property(kPropriete_Police_Canevas);
      QFont police = v.isValid() ? v.value<QFont>() : Widget_Canevas::Police_Par_Defaut();
      m(police, false);
      w->setProperty(kPropriete_Police_Canevas, QVariant::fromValue(police));
      return;
    }
    case Cible::Sans_Effet:
    case Cible::Refus:
      return;
  }
}

// The frame of the statements without a further argument.
int32_t Objet_Seul() {
  double brut;
  if (!Evalue_Numero_Objet(P1(), brut)) return -1;
  int32_t n;
  if (!Objet_Existant(brut, n)) return -1;
  return n;
}

void Bloc_FONT_SIZE() {
  double brut, s;
  if (!Evalue_Numero_Objet(P1(), brut)) return;
  if (!Evalue_Argument_Numerique(P2(), s)) return;
  if (!(s >= 1)) {
    Erreur_Execution(73);
    return;
  }
  const int points = static_cast<int>(Arrondi(std::min(s, kTaille_Police_Max)));
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
  Modifie_Police(n, Decide_Police(n, Genre::Taille_Nom), [points](QFont& police, bool controle) {
    if (controle)
      police.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    else
      police.setPointSize(points);
  });
}

void Bloc_FONT_NAME() {
  int32_t n;
  std::string nom;
  if (!Objet_Et_Chaine(n, nom)) return;
  const QString famille = Depuis_1252(nom);
  Modifie_Police(n, Decide_Police(n, Genre::Taille_Nom),
                 [&famille](QFont& police, bool) { police.setFamilies({famille}); });
}

// The text colour a control shows: its labels, its edited text, its buttons'
// captions (the controls inside a container without a colour of their own follow).
void Couleur_Texte(QWidget* w, const QColor& couleur) {
  QPalette p = w->palette();
  for (QPalette::ColorGroup groupe : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(groupe, role, couleur);
  w->setPalette(p);
}

void Bloc_FONT_COLOR() {
  double brut;
  if (!Evalue_Numero_Objet(P1(), brut)) return;
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
  uint32_t windows;
  if (!Couleur_Arguments(P2(), P3(), P4(), windows)) return;
  const QColor couleur = Couleur_Qt(windows);
  const Cible c = Decide_Police(n, Genre::Couleur);
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return;
  switch (c) {
    case Cible::Controle:
      Couleur_Texte(w, couleur);
      if (n == 0 || Type_De(n) == kFORM)
        if (auto* canevas = qobject_cast<Widget_Canevas*>(w)) canevas->Couleur_Police = couleur;
      return;
    case Cible::Canevas_Image:
      if (auto* canevas = qobject_cast<Widget_Canevas*>(w)) canevas->Couleur_Police = couleur;
      return;
    case Cible::Scene:
      if (auto* scene = qobject_cast<TSpriteBox*>(w)) scene->Couleur_Police = couleur;
      return;
    default:
      return;
  }
}

// The style statements: one flag added or removed, the others kept.
enum class Drapeau { Gras, Italique, Souligne, Barre };

void Style(Drapeau d, bool mis) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  Modifie_Police(n, Decide_Police(n, Genre::Style), [d, mis](QFont& police, bool) {
    switch (d) {
      case Drapeau::Gras: police.setBold(mis); break;
      case Drapeau::Italique: police.setItalic(mis); break;
      case Drapeau::Souligne: police.setUnderline(mis); break;
      case Drapeau::Barre: police.setStrikeOut(mis); break;
    }
  });
}

void Bloc_FONT_BOLD() { Style(Drapeau::Gras, true); }
void Bloc_FONT_BOLD_OFF() { Style(Drapeau::Gras, false); }
void Bloc_FONT_ITALIC() { Style(Drapeau::Italique, true); }
void Bloc_FONT_ITALIC_OFF() { Style(Drapeau::Italique, false); }
void Bloc_FONT_UNDERLINE() { Style(Drapeau::Souligne, true); }
void Bloc_FONT_UNDERLINE_OFF() { Style(Drapeau::Souligne, false); }
void Bloc_FONT_STRIKE() { Style(Drapeau::Barre, true); }
void Bloc_FONT_STRIKE_OFF() { Style(Drapeau::Barre, false); }

// FONT_NAMES_ADD, FONT_NAMES_LOAD: the font families of the system.
void Noms_Polices(bool vide) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  const int32_t k = Type_De(n);
  if (n == 0 || (k != kMEMO && k != kCOMBO && k != kLIST && k != kDLIST)) {
    Erreur_Execution(50);
    return;
  }
  std::vector<std::string> noms;
  for (const QString& famille : QFontDatabase::families()) noms.push_back(Vers_1252(famille));
  if (vide) Vide_Items(n);
  Ajoute_Items(n, noms);
}

void Bloc_FONT_NAMES_ADD() { Noms_Polices(false); }
void Bloc_FONT_NAMES_LOAD() { Noms_Polices(true); }

// ---------------------------------------------------------------- cursors

// The inner widgets that show a cursor of their own over the control: the
// viewport of a scrolled control, the edit line of a COMBO or a SPIN.
std::vector<QWidget*> Parties(int32_t n, QWidget* w) {
  std::vector<QWidget*> parties;
  if (auto* zone = qobject_cast<QAbstractScrollArea*>(w)) parties.push_back(zone->viewport());
  if (QLineEdit* ligne = Ligne_Edition(n); ligne != nullptr && ligne != w) parties.push_back(ligne);
  return parties;
}

// Remembers the cursor an inner widget had of its own, once.
void Garde_Origine(QWidget* p) {
  if (p->property(kPropriete_Curseur_Origine).isValid()) return;
  p->setProperty(kPropriete_Curseur_Origine, p->testAttribute(Qt::WA_SetCursor)
                                                 ? QVariant::fromValue(p->cursor())
                                                 : QVariant(false));
}

void Rend_Origine(QWidget* p) {
  const QVariant v = p->property(kPropriete_Curseur_Origine);
  if (v.metaType() == QMetaType::fromType<QCursor>())
    p->setCursor(v.value<QCursor>());
  else if (v.isValid())
    p->unsetCursor();
}

// Kinds whose control shows the cursor of its container unless it has its own.
bool Suit_Conteneur(int32_t k) { return k == kALPHA || k == kPICTURE; }

void Curseur(Qt::CursorShape forme, bool defaut) {
  int32_t n = Objet_Seul();
  if (n < 0) return;
  const int32_t k = n == 0 ? 0 : Type_De(n);
  if (n != 0) {
    switch (k) {
      case kSCENE3D: case kBUTTON: case kEDIT: case kMEMO: case kCOMBO: case kALPHA: case kFORM:
      case kLIST: case kPICTURE: case kCHECK: case kOPTION: case kMOVIE: case kTRACK_BAR:
      case kSCROLL_BAR: case kPROGRESS_BAR: case kSPIN: case kGRID: case kCONTAINER:
      case kBUTTON_PICTURE: case kSCENE2D: case kPANEL: case kCONTAINER_OPTION: case kHVIEWER:
        break;
      case kTIMER: case kIMAGE: case kCONTAINER_TAB: case kTAB:
        return;
      default:
        Erreur_Execution(50);
        return;
    }
  }
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return;
  const std::vector<QWidget*> parties = Parties(n, w);
  for (QWidget* p : parties) Garde_Origine(p);
  if (!defaut || k == kEDIT || k == kMEMO || k == kCOMBO) {
    if (defaut) forme = Qt::IBeamCursor;
    w->setCursor(forme);
    for (QWidget* p : parties) p->setCursor(forme);
    return;
  }
  // The default: a window's own arrow, a windowed control's arrow, and a
  // label's or a picture's container's cursor; inner widgets take back their own.
  if (n == 0 || k == kFORM || Suit_Conteneur(k))
    w->unsetCursor();
  else
    w->setCursor(Qt::ArrowCursor);
  for (QWidget* p : parties) Rend_Origine(p);
}

void Bloc_CURSOR_ARROW() { Curseur(Qt::ArrowCursor, false); }
void Bloc_CURSOR_BEAM() { Curseur(Qt::IBeamCursor, false); }
void Bloc_CURSOR_CROSS() { Curseur(Qt::CrossCursor, false); }
void Bloc_CURSOR_DEFAULT() { Curseur(Qt::ArrowCursor, true); }
void Bloc_CURSOR_HELP() { Curseur(Qt::WhatsThisCursor, false); }
void Bloc_CURSOR_HIDE() { Curseur(Qt::BlankCursor, false); }
void Bloc_CURSOR_HOURGLASS() { Curseur(Qt::WaitCursor, false); }
void Bloc_CURSOR_NOPARKING() { Curseur(Qt::ForbiddenCursor, false); }
void Bloc_CURSOR_POINT() { Curseur(Qt::PointingHandCursor, false); }

}  // namespace

void Curseur_Creation(int32_t type, QObject* objet) {
  auto* w = qobject_cast<QWidget*>(objet);
  if (w == nullptr || w->isWindow() || type == kFORM || type == kTAB || Suit_Conteneur(type))
    return;
  // A windowed control shows its own arrow, not the cursor of its container.
  if (!w->testAttribute(Qt::WA_SetCursor)) w->setCursor(Qt::ArrowCursor);
}

void Enregistre_Blocs_Polices_Curseurs() {
  Enregistre_Blocs_Par_Forme({
      {"FONT_SIZE ", Bloc_FONT_SIZE},
      {"FONT_NAME ", Bloc_FONT_NAME},
      {"FONT_COLOR ", Bloc_FONT_COLOR},
      {"FONT_BOLD ", Bloc_FONT_BOLD},
      {"FONT_BOLD_OFF ", Bloc_FONT_BOLD_OFF},
      {"FONT_ITALIC ", Bloc_FONT_ITALIC},
      {"FONT_ITALIC_OFF ", Bloc_FONT_ITALIC_OFF},
      {"FONT_UNDERLINE ", Bloc_FONT_UNDERLINE},
      {"FONT_UNDERLINE_OFF ", Bloc_FONT_UNDERLINE_OFF},
      {"FONT_STRIKE ", Bloc_FONT_STRIKE},
      {"FONT_STRIKE_OFF ", Bloc_FONT_STRIKE_OFF},
      {"FONT_NAMES_ADD ", Bloc_FONT_NAMES_ADD},
      {"FONT_NAMES_LOAD ", Bloc_FONT_NAMES_LOAD},
      {"CURSOR_ARROW ", Bloc_CURSOR_ARROW},
      {"CURSOR_BEAM ", Bloc_CURSOR_BEAM},
      {"CURSOR_CROSS ", Bloc_CURSOR_CROSS},
      {"CURSOR_DEFAULT ", Bloc_CURSOR_DEFAULT},
      {"CURSOR_HELP ", Bloc_CURSOR_HELP},
      {"CURSOR_HIDE ", Bloc_CURSOR_HIDE},
      {"CURSOR_HOURGLASS ", Bloc_CURSOR_HOURGLASS},
      {"CURSOR_NOPARKING ", Bloc_CURSOR_NOPARKING},
      {"CURSOR_POINT ", Bloc_CURSOR_POINT},
  });
}
