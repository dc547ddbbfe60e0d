// Colours of objects and the pixel filters of pictures.
// Keywords: COLOR, GAMMA, CONTRAST, BRIGHTNESS
#include <QCoreApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "interpreter/core/canvas.h"
#include "interpreter/core/couleurs.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "platform/scene3d/vue_3d.h"
#include "interpreter/core/error.h"
#include "interpreter/core/pictures.h"
#include "interpreter/core/spritebx.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

namespace {

int32_t Type_De(int32_t n) { return Registre_Objets[static_cast<size_t>(n)].Type_Objet; }


// The background of a control in the colour. The fields that hold text
// (edits, lists, grids) paint their inside with the Base role; the others
// fill themselves with their background role (Window, Button for check and
// option buttons). Window passes on to the controls inside a container that
// fill themselves with it (labels...), as those follow their parent's colour.
void Colore_Controle(QWidget* w, int32_t type, const QColor& couleur) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, couleur);
  p.setColor(w->backgroundRole(), couleur);
  switch (type) {
    case kEDIT: case kMEMO: case kCOMBO: case kLIST: case kSPIN: case kGRID:
      p.setColor(QPalette::Base, couleur);
      break;
    default:
      break;
  }
  w->setPalette(p);
  w->setAutoFillBackground(true);
  w->update();
}

// The main form and a FORM: the window's colour and the canvas brush; the
// backing image is painted over in the colour, as the repaint of a window
// in a new colour erases what was drawn on it.
void Colore_Forme(Widget_Canevas* c, const QColor& couleur) {
  QPalette p = c->palette();
  p.setColor(QPalette::Window, couleur);
  c->setPalette(p);
  c->Couleur_Pinceau = couleur;
  c->Efface(couleur);
}

// A PICTURE: vertical lines in the pen, one for each column of the control,
// from its top to its height (clipped to the picture's bitmap); the pen
// keeps its colour.
void Colore_Picture(Widget_Canevas* c, const QColor& couleur) {
  const QColor ancienne = c->Couleur_Crayon;
  c->Couleur_Crayon = couleur;
  const int largeur = c->width(), hauteur = c->height();
  for (int x = 0; x < largeur; ++x) {
    c->Deplace(x, 0);
    c->Trace_Vers(x, hauteur);
  }
  c->Couleur_Crayon = ancienne;
  c->Montre_Dessin();
}

// COLOR n, r, g, b: the object is checked first (46, 47, 51), then the
// components (29, 75), then the kind (50).
void Bloc_COLOR() {
  TForm1& f = *Form1;
  int32_t n;
  if (!Verifie_Objet(f.Parametre1, n)) return;
  uint32_t windows;
  if (!Couleur_Arguments(f.Parametre2, f.Parametre3, f.Parametre4, windows)) return;
  const QColor couleur = Couleur_Qt(windows);
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  const int32_t k = n == 0 ? 0 : Type_De(n);
  switch (k) {
    case 0:
    case kFORM:
      if (auto* c = qobject_cast<Widget_Canevas*>(n == 0 ? Form1 : o)) Colore_Forme(c, couleur);
      break;
    case kSCENE3D:
      // The background of the 3D viewer.
      if (scene3d::Vue3D* v = Vue_Scene_3D(n)) v->Fixe_Fond(couleur);
      break;
    case kEDIT: case kMEMO: case kCOMBO: case kALPHA: case kLIST: case kCHECK: case kOPTION:
    case kMOVIE: case kSPIN: case kGRID: case kCONTAINER: case kPANEL: case kCONTAINER_OPTION:
      if (QWidget* w = Widget_Objet(n)) Colore_Controle(w, k, couleur);
      break;
    case kSCENE2D:
      if (auto* scene = qobject_cast<TSpriteBox*>(o)) scene->ChangeColor(windows);
      break;
    case kPICTURE:
      if (auto* c = qobject_cast<Widget_Canevas*>(o)) Colore_Picture(c, couleur);
      break;
    default:
      Erreur_Execution(50);
      return;
  }
  QCoreApplication::processEvents();
}

// GAMMA, CONTRAST, BRIGHTNESS n, v: n (46, 47), v (29) within -128 .. 127
// before rounding (141), existence (51), a PICTURE (50). The filter works on
// a copy of the picture as large as the control, drawn back at its origin.
void Filtre(Ajustement ajustement) {
  TForm1& f = *Form1;
  double brut, v;
  if (!Evalue_Numero_Objet(f.Parametre1, brut)) return;
  if (!Evalue_Argument_Numerique(f.Parametre2, v)) return;
  if (!(v >= -128 && v <= 127)) {
    Erreur_Execution(141);
    return;
  }
  const int32_t valeur = Entier_Argument(v);
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
  if (n == 0 || Type_De(n) != kPICTURE) {
    Erreur_Execution(50);
    return;
  }
  auto* c = qobject_cast<Widget_Canevas*>(Registre_Objets[static_cast<size_t>(n)].Instance);
  if (c == nullptr) return;
  QImage& image = c->Image_32();
  // What the bitmap and the control have in common: the rest of the copy is
  // never drawn back (the bitmap clips it) and the bitmap beyond the control
  // is not copied.
  const QRect zone = image.rect().intersected(c->rect());
  if (zone.isEmpty()) return;
  QImage travail = image.copy(zone);
  Ajuste_Pixels(travail, ajustement, valeur);
  {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, travail);
  }
  c->Montre_Dessin();
}

void Bloc_GAMMA() { Filtre(Ajustement::Gamma); }
void Bloc_CONTRAST() { Filtre(Ajustement::Contraste); }
void Bloc_BRIGHTNESS() { Filtre(Ajustement::Luminosite); }

}  // namespace

void Enregistre_Blocs_Couleurs() {
  Enregistre_Bloc(5015, Bloc_COLOR);
  Enregistre_Bloc(5019, Bloc_GAMMA);
  Enregistre_Bloc(8023, Bloc_CONTRAST);
  Enregistre_Bloc(10020, Bloc_BRIGHTNESS);
}
