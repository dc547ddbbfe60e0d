// 2D drawing on the current 2D target: the main form, a FORM or a PICTURE.
// Keywords: 2D_TARGET_IS, 2D_PEN_COLOR, 2D_PEN_WIDTH, 2D_PEN_SOLID, 2D_PEN_DASH,
// 2D_PEN_DOT, 2D_PEN_DASH_DOT, 2D_PEN_DASH_DOT_DOT, 2D_FILL_COLOR, 2D_FILL_ON,
// 2D_FILL_OFF, 2D_FILL_HORIZONTAL, 2D_FILL_VERTICAL, 2D_FILL_DIAGONAL_DOWN,
// 2D_FILL_DIAGONAL_UP, 2D_FILL_CROSS, 2D_FILL_DIAGONAL_CROSS, 2D_POINT, 2D_LINE,
// 2D_POLY_FROM, 2D_POLY_TO, 2D_RECTANGLE, 2D_CIRCLE, 2D_FLOOD, 2D_IMAGE_COPY,
// 2D_IMAGE_PASTE, 2D_CLEAR, CLS.
// (2D_FILL_SOLID is recognised and does nothing: comments.cpp.)
//
// Every statement evaluates its arguments in order, each range-tested before
// rounding; then the target is resolved (error 50 when it is no longer a
// FORM or a PICTURE); then the canvas draws. Pen, brush and position belong
// to each canvas.
#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/couleurs.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

namespace {

// The canvas of Cible_2D, or nullptr after raising error 50.
Widget_Canevas* Canevas_Cible() {
  const int32_t n = Form1->Cible_2D;
  if (n == 0) return Form1;
  Widget_Canevas* c = nullptr;
  if (!Not_Object(n)) {
    const Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
    if (r.Type_Objet == kFORM || r.Type_Objet == kPICTURE)
      c = qobject_cast<Widget_Canevas*>(r.Instance);
  }
  if (c == nullptr) Erreur_Execution(50);
  return c;
}

// A rounded coordinate. One that does not fit in 32 bits cannot be passed to
// the platform: "Out of system resources"; within 32 bits it is kept to the
// coordinate range.
int Coordonnee(double v) { return Borne_Coordonnee(Arrondi_32_Bits(v)); }

// Three colour components (29, 75) as a colour.
bool Couleur(const std::string& r, const std::string& g, const std::string& b, QColor& c) {
  uint32_t windows;
  if (!Couleur_Arguments(r, g, b, windows)) return false;
  c = Couleur_Qt(windows);
  return true;
}

// Copies of the parameters, taken before any evaluation.
struct Parametres {
  std::string p[6];
  Parametres() {
    const TForm1& f = *Form1;
    p[0] = f.Parametre1.Texte();
    p[1] = f.Parametre2.Texte();
    p[2] = f.Parametre3.Texte();
    p[3] = f.Parametre4.Texte();
    p[4] = f.Parametre5.Texte();
    p[5] = f.Parametre6.Texte();
  }
};

// Evaluates the first n parameters as numbers (29).
template <int N>
bool Nombres(const Parametres& a, double (&v)[N]) {
  for (int i = 0; i < N; ++i)
    if (!Evalue_Argument_Numerique(a.p[i], v[i])) return false;
  return true;
}

// ---- target ----

void Bloc_2D_TARGET_IS() {
  TForm1& f = *Form1;
  const Parametres a;
  double valeur;
  int32_t n;
  if (!Evalue_Numero_Objet(a.p[0], valeur) || !Objet_Existant(valeur, n)) return;
  if (n != 0) {
    const int32_t k = Registre_Objets[static_cast<size_t>(n)].Type_Objet;
    if (k != kFORM && k != kPICTURE) {
      Erreur_Execution(50);
      return;
    }
  }
  f.Cible_2D = n;
}

// ---- pen and brush ----

void Bloc_2D_PEN_COLOR() {
  const Parametres a;
  QColor c;
  if (!Couleur(a.p[0], a.p[1], a.p[2], c)) return;
  if (Widget_Canevas* canevas = Canevas_Cible()) canevas->Couleur_Crayon = c;
}

void Bloc_2D_FILL_COLOR() {
  const Parametres a;
  QColor c;
  if (!Couleur(a.p[0], a.p[1], a.p[2], c)) return;
  if (Widget_Canevas* canevas = Canevas_Cible()) canevas->Couleur_Pinceau = c;
}

void Bloc_2D_PEN_WIDTH() {
  const Parametres a;
  double v;
  if (!Evalue_Argument_Numerique(a.p[0], v)) return;
  if (!(v >= 1 && v <= 20)) {
    Erreur_Execution(74);
    return;
  }
  if (Widget_Canevas* canevas = Canevas_Cible())
    canevas->Largeur_Crayon = static_cast<int>(Arrondi(v));
}

template <Qt::PenStyle S>
void Bloc_Style_Crayon() {
  if (Widget_Canevas* canevas = Canevas_Cible()) canevas->Style_Crayon = S;
}

template <Qt::BrushStyle S>
void Bloc_Style_Pinceau() {
  if (Widget_Canevas* canevas = Canevas_Cible()) canevas->Fixe_Style_Pinceau(S);
}

// ---- shapes ----

void Bloc_2D_POINT() {
  const Parametres a;
  double v[2];
  if (!Nombres(a, v)) return;
  if (Widget_Canevas* c = Canevas_Cible()) c->Pixel(Coordonnee(v[0]), Coordonnee(v[1]));
}

void Bloc_2D_LINE() {
  const Parametres a;
  double v[4];
  if (!Nombres(a, v)) return;
  if (Widget_Canevas* c = Canevas_Cible()) {
    const int x1 = Coordonnee(v[0]), y1 = Coordonnee(v[1]);
    const int x2 = Coordonnee(v[2]), y2 = Coordonnee(v[3]);
    c->Deplace(x1, y1);
    c->Trace_Vers(x2, y2);
  }
}

void Bloc_2D_POLY_FROM() {
  const Parametres a;
  double v[2];
  if (!Nombres(a, v)) return;
  if (Widget_Canevas* c = Canevas_Cible()) c->Deplace(Coordonnee(v[0]), Coordonnee(v[1]));
}

void Bloc_2D_POLY_TO() {
  const Parametres a;
  double v[2];
  if (!Nombres(a, v)) return;
  if (Widget_Canevas* c = Canevas_Cible()) c->Trace_Vers(Coordonnee(v[0]), Coordonnee(v[1]));
}

void Bloc_2D_RECTANGLE() {
  const Parametres a;
  double v[4];
  if (!Nombres(a, v)) return;
  if (Widget_Canevas* c = Canevas_Cible())
    c->Rectangle(Coordonnee(v[0]), Coordonnee(v[1]), Coordonnee(v[2]), Coordonnee(v[3]));
}

void Bloc_2D_CIRCLE() {
  const Parametres a;
  double v[3];
  if (!Nombres(a, v)) return;
  if (Widget_Canevas* c = Canevas_Cible()) {
    // The box x - r .. x + r, y - r .. y + r, each corner a coordinate of its own.
    const int64_t x = Arrondi(v[0]), y = Arrondi(v[1]), r = Arrondi(v[2]);
    auto coin = [](int64_t centre, int64_t rayon, int signe) {
      if (centre < INT32_MIN || centre > INT32_MAX || rayon < INT32_MIN || rayon > INT32_MAX)
        throw Erreur_Externe("Out of system resources");
      return Coordonnee(static_cast<double>(centre + signe * rayon));
    };
    c->Ellipse(coin(x, r, -1), coin(y, r, -1), coin(x, r, 1), coin(y, r, 1));
  }
}

void Bloc_2D_FLOOD() {
  const Parametres a;
  double v[2];
  if (!Nombres(a, v)) return;
  QColor couleur;
  if (!Couleur(a.p[2], a.p[3], a.p[4], couleur)) return;
  Widget_Canevas* c = Canevas_Cible();
  if (c == nullptr) return;
  const int x = Coordonnee(v[0]), y = Coordonnee(v[1]);
  c->Couleur_Pinceau = couleur;
  c->Remplit_Surface(x, y);
  QCoreApplication::processEvents();
}

// ---- IMAGE objects ----

// The IMAGE object of an argument: evaluated (29), within 0..Capacite_Objets
// before rounding (47), existing (51); its kind is tested after the target.
bool Numero_Image(const std::string& texte, int32_t& n) {
  double v;
  return Evalue_Numero_Objet(texte, v, 29) && Objet_Existant(v, n);
}

// The bitmap of IMAGE object n, or nullptr after raising error 50 (another
// kind, the main form included, has no off-screen bitmap).
TImage_Memoire* Image_Objet(int32_t n) {
  TImage_Memoire* image = Image_Memoire(n);
  if (image == nullptr) Erreur_Execution(50);
  return image;
}

void Bloc_2D_IMAGE_COPY() {
  const Parametres a;
  int32_t n;
  if (!Numero_Image(a.p[0], n)) return;
  double v[4];
  for (int i = 0; i < 4; ++i)
    if (!Evalue_Argument_Numerique(a.p[i + 1], v[i])) return;
  Widget_Canevas* c = Canevas_Cible();
  if (c == nullptr) return;
  TImage_Memoire* objet = Image_Objet(n);
  if (objet == nullptr) return;
  const int x1 = Coordonnee(v[0]), y1 = Coordonnee(v[1]);
  const int x2 = Coordonnee(v[2]), y2 = Coordonnee(v[3]);
  const int largeur = std::abs(x2 - x1), hauteur = std::abs(y2 - y1);
  const QImage& source = c->Image_32();
  QImage copie = Image_Bornee(largeur, hauteur, objet->Format);
  if (!copie.isNull()) {
    copie.fill(Qt::black);
    // A reversed rectangle copies mirrored: its first column (row) is the
    // last one of the area it covers.
    const int gauche = std::min(x1, x2), haut = std::min(y1, y2);
    const bool miroir_x = x2 < x1, miroir_y = y2 < y1;
    for (int j = 0; j < hauteur; ++j) {
      const int sy = miroir_y ? haut + hauteur - 1 - j : haut + j;
      if (sy < 0 || sy >= source.height()) continue;
      const QRgb* ligne = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
      for (int i = 0; i < largeur; ++i) {
        const int sx = miroir_x ? gauche + largeur - 1 - i : gauche + i;
        if (sx < 0 || sx >= source.width()) continue;
        if (copie.format() == QImage::Format_RGB888) {
          uchar* p = copie.scanLine(j) + 3 * i;
          p[0] = static_cast<uchar>(qRed(ligne[sx]));
          p[1] = static_cast<uchar>(qGreen(ligne[sx]));
          p[2] = static_cast<uchar>(qBlue(ligne[sx]));
        } else {
          copie.setPixel(i, j, ligne[sx] | 0xFF000000u);
        }
      }
    }
  }
  objet->Image = std::move(copie);
  QCoreApplication::processEvents();
}

void Bloc_2D_IMAGE_PASTE() {
  const Parametres a;
  int32_t n;
  if (!Numero_Image(a.p[0], n)) return;
  double v[2];
  for (int i = 0; i < 2; ++i)
    if (!Evalue_Argument_Numerique(a.p[i + 1], v[i])) return;
  Widget_Canevas* c = Canevas_Cible();
  if (c == nullptr) return;
  TImage_Memoire* objet = Image_Objet(n);
  if (objet == nullptr) return;
  const int x = Coordonnee(v[0]), y = Coordonnee(v[1]);
  if (!objet->Image.isNull() && !c->Image_32().isNull()) {
    QPainter p(&c->Image_32());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(x, y), objet->Image);
  }
  c->Montre_Dessin();
  QCoreApplication::processEvents();
}

// ---- clearing ----

// 2D_CLEAR and CLS: the main form and a FORM are painted in their colour; a
// PICTURE is covered with white vertical lines drawn with its pen, whose
// width and style stay (a dotted pen leaves stripes).
void Bloc_2D_CLEAR() {
  TForm1& f = *Form1;
  Widget_Canevas* c = Canevas_Cible();
  if (c == nullptr) return;
  f.Impression_X = 0;
  f.Impression_Y = 0;
  if (f.Cible_2D != 0 && Registre_Objets[static_cast<size_t>(f.Cible_2D)].Type_Objet == kPICTURE) {
    const QColor couleur = c->Couleur_Crayon;
    c->Couleur_Crayon = Qt::white;
    const int largeur = c->width(), hauteur = Borne_Coordonnee(c->height());
    for (int x = 0; x < largeur; ++x) {
      c->Deplace(x, 0);
      c->Trace_Vers(x, hauteur);
    }
    c->Couleur_Crayon = couleur;
    return;
  }
  c->Efface(c->palette().color(QPalette::Window));
  c->Montre_Dessin();
}

}  // namespace

void Enregistre_Blocs_Dessin_2D() {
  Enregistre_Bloc(12003, Bloc_2D_TARGET_IS);
  Enregistre_Bloc(12008, Bloc_2D_PEN_COLOR);
  Enregistre_Bloc(12005, Bloc_2D_PEN_WIDTH);
  Enregistre_Bloc(12028, Bloc_Style_Crayon<Qt::SolidLine>);       // 2D_PEN_SOLID
  Enregistre_Bloc(11034, Bloc_Style_Crayon<Qt::DashLine>);        // 2D_PEN_DASH
  Enregistre_Bloc(10027, Bloc_Style_Crayon<Qt::DotLine>);         // 2D_PEN_DOT
  Enregistre_Bloc(15017, Bloc_Style_Crayon<Qt::DashDotLine>);     // 2D_PEN_DASH_DOT
  Enregistre_Bloc(19005, Bloc_Style_Crayon<Qt::DashDotDotLine>);  // 2D_PEN_DASH_DOT_DOT
  Enregistre_Bloc(13001, Bloc_2D_FILL_COLOR);
  Enregistre_Bloc(10032, Bloc_Style_Pinceau<Qt::SolidPattern>);      // 2D_FILL_ON
  Enregistre_Bloc(11040, Bloc_Style_Pinceau<Qt::NoBrush>);           // 2D_FILL_OFF
  Enregistre_Bloc(18005, Bloc_Style_Pinceau<Qt::HorPattern>);        // 2D_FILL_HORIZONTAL
  Enregistre_Bloc(16017, Bloc_Style_Pinceau<Qt::VerPattern>);        // 2D_FILL_VERTICAL
  Enregistre_Bloc(21007, Bloc_Style_Pinceau<Qt::FDiagPattern>);      // 2D_FILL_DIAGONAL_DOWN
  Enregistre_Bloc(19004, Bloc_Style_Pinceau<Qt::BDiagPattern>);      // 2D_FILL_DIAGONAL_UP
  Enregistre_Bloc(13025, Bloc_Style_Pinceau<Qt::CrossPattern>);      // 2D_FILL_CROSS
  Enregistre_Bloc(22003, Bloc_Style_Pinceau<Qt::DiagCrossPattern>);  // 2D_FILL_DIAGONAL_CROSS
  Enregistre_Bloc(8009, Bloc_2D_POINT);
  Enregistre_Bloc(7014, Bloc_2D_LINE);
  Enregistre_Bloc(12001, Bloc_2D_POLY_FROM);
  Enregistre_Bloc(10001, Bloc_2D_POLY_TO);
  Enregistre_Bloc(12004, Bloc_2D_RECTANGLE);
  Enregistre_Bloc(9006, Bloc_2D_CIRCLE);
  Enregistre_Bloc(8028, Bloc_2D_FLOOD);
  Enregistre_Bloc(13022, Bloc_2D_IMAGE_COPY);
  Enregistre_Bloc(14030, Bloc_2D_IMAGE_PASTE);
  Enregistre_Bloc(8004, Bloc_2D_CLEAR);
  Enregistre_Bloc(3009, Bloc_2D_CLEAR);  // CLS
}
