// The colour windows: RGB -> COLOR (TForm17) mixes a colour from three track
// bars; COLOR -> RGB (TForm19) picks a hue on a strip, then a saturation and
// value on a square.
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "common/cp1252.h"
#include "editor/outils.h"

namespace {

// The colour shows only on a panel that fills its own background, which Nouveau_Panneau turns on.
void Peint_Panneau(QFrame* panneau, int r, int g, int b) {
  QPalette p = panneau->palette();
  p.setColor(QPalette::Window, QColor(r, g, b));
  panneau->setPalette(p);
}

QFrame* Nouveau_Panneau(QWidget* parent, int largeur, int hauteur) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::Panel);
  f->setFrameShadow(QFrame::Raised);
  f->setAutoFillBackground(true);
  f->setFixedSize(largeur, hauteur);
  Peint_Panneau(f, 0, 0, 0);
  return f;
}

// Ends with the closing parenthesis; the opening one comes with the caller's translated prefix.
std::string Triple(int r, int g, int b) {
  return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
}

}  // namespace

void Hsv_To_Rgb(int h, int s, int v, int& r, int& g, int& b) {
  if (h == 0 || s == 0 || v == 0) {
    r = g = b = v;
    return;
  }
  // Red is also the angle 0. Left at 360, the hue would give sector 6 and fall into the default
  // case.
  if (h == 360) h = 0;
  const int secteur = h / 60;
  // f is the position inside a 60-degree sector, and 15300 is 255 * 60, the scale of s times that
  // of f. For h = 90 and s = v = 255: sector 1, f = 30, q = 255 - 1950750 / 15300 = 255 - 127 =
  // 128, which gives (128, 255, 0).
  const int f = h % 60;
  const int p = v - s * v / 255;
  const int q = v - s * v * f / 15300;
  const int t = v - s * v * (60 - f) / 15300;
  // In each of the six sectors one component stays at v, one at p, and the third climbs (t) or
  // falls (q) between them.
  switch (secteur) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: r = g = b = 0; break;
  }
}

void Rgb_To_Hsv(int r, int g, int b, int& v, int& s, int& h) {
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  v = mx;
  const int d = mx - mn;
  s = mx == 0 ? 0 : d * 255 / mx;
  // For components from 0 to 255, s is 0 only when d is 0, since d * 255 / mx is otherwise at
  // least 1. This return therefore also keeps the divisions below from dividing by zero.
  if (s == 0) {
    h = 0;
    return;
  }
  if (r == mx)
    h = (g - b) * 60 / d;
  else if (g == mx)
    h = (b - r) * 60 / d + 120;
  else
    h = (r - g) * 60 / d + 240;
  // Only the red branch can fall below 1. Pure red computes 0 and becomes 360, because 0 is kept
  // for greys; (255, 0, 128) computes -30 and becomes 330.
  if (h < 1) h += 360;
}

// ---- RGB -> COLOR ----

TForm17::TForm17(const uint8_t& anglais, QWidget* parent) : Fenetre_Outil(anglais, parent) {
  setWindowTitle("RGB -> COLOR");
  auto* grille = new QGridLayout(this);
  QSlider** barres[] = {&TrackBar1, &TrackBar2, &TrackBar3};
  QLabel** noms[] = {&Label1, &Label3, &Label5};
  QLabel** nombres[] = {&Label2, &Label4, &Label6};
  const char* textes[] = {"RED", "GREEN", "BLUE"};
  for (int i = 0; i < 3; ++i) {
    *noms[i] = new QLabel(textes[i], this);
    *barres[i] = new QSlider(Qt::Horizontal, this);
    (*barres[i])->setRange(0, 255);
    (*barres[i])->setSingleStep(1);
    (*barres[i])->setPageStep(1);
    (*barres[i])->setMinimumWidth(256);
    *nombres[i] = new QLabel("0", this);
    (*nombres[i])->setFixedWidth(30);
    grille->addWidget(*noms[i], i, 0);
    grille->addWidget(*barres[i], i, 1);
    grille->addWidget(*nombres[i], i, 2);
  }
  Panel1 = Nouveau_Panneau(this, 100, 80);
  grille->addWidget(Panel1, 0, 3, 3, 1);
  Label7 = new QLabel("COLOR = (0,0,0)", this);
  grille->addWidget(Label7, 3, 0, 1, 4);
  connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
  connect(TrackBar2, &QSlider::valueChanged, this, [this] { TrackBar2Change(); });
  connect(TrackBar3, &QSlider::valueChanged, this, [this] { TrackBar3Change(); });
}

// red, green and blue hold the state: each track bar handler updates its own component, then calls
// this to show the whole colour.
void TForm17::Montre_Couleur() {
  Peint_Panneau(Panel1, red, green, blue);
  Label7->setText(Depuis_1252(Texte("COLOR = (", "COULEUR = (") + Triple(red, green, blue)));
}

void TForm17::TrackBar1Change() {
  red = TrackBar1->value();
  Label2->setText(QString::number(red));
  Montre_Couleur();
}

void TForm17::TrackBar2Change() {
  green = TrackBar2->value();
  Label4->setText(QString::number(green));
  Montre_Couleur();
}

void TForm17::TrackBar3Change() {
  blue = TrackBar3->value();
  Label6->setText(QString::number(blue));
  Montre_Couleur();
}

void TForm17::Applique_Langue(int lang) {
  const bool en = lang == 1;
  setWindowTitle(en ? "RGB -> COLOR" : "RVB -> COULEUR");
  Label1->setText(en ? "RED" : "ROUGE");
  Label3->setText(en ? "GREEN" : "VERT");
  Label5->setText(en ? "BLUE" : "BLEU");
  Label7->setText(en ? "COLOR -> (0,0,0)" : "COULEUR -> (0,0,0)");
}

void TForm17::FormActivate() {
  // Applique_Langue puts zeros in Label7, so the current triple has to be written after it.
  Applique_Langue(FEnglish);
  Label7->setText(Depuis_1252(Texte("COLOR = (", "COULEUR = (") + Triple(red, green, blue)));
}

// ---- COLOR -> RGB ----

TForm19::TForm19(const uint8_t& anglais, QWidget* parent) : Fenetre_Outil(anglais, parent) {
  setWindowTitle("COLOR -> RGB");
  Label1 = new QLabel("1) Choose Raw Color", this);
  Image1 = new Image_Outil(360, 41, this);
  Label2 = new QLabel("2) Choose Accurate Color", this);
  Image2 = new Image_Outil(255, 255, this);
  Panel1 = Nouveau_Panneau(this, 90, 90);
  Label3 = new QLabel("Chosen Color = (0,0,0)", this);
  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0, 1, 2);
  grille->addWidget(Image1, 1, 0, 1, 2);
  grille->addWidget(Label2, 2, 0, 1, 2);
  grille->addWidget(Image2, 3, 0);
  auto* droite = new QVBoxLayout;
  droite->addWidget(Panel1);
  droite->addWidget(Label3);
  droite->addStretch();
  grille->addLayout(droite, 3, 1);
  Image1->Sur_Relachement = [this](QPoint p) { Image1MouseUp(p); };
  Image2->Sur_Relachement = [this](QPoint p) { Image2MouseUp(p); };
  Draw_Hue_Strip();
}

void TForm19::Draw_Hue_Strip() {
  QPainter p(&Image1->Image);
  const int bas = Image1->Image.height() - 1;
  for (int x = 1; x <= 360; ++x) {
    int r = 0, g = 0, b = 0;
    Hsv_To_Rgb(x, 255, 255, r, g, b);
    p.setPen(QColor(r, g, b));
    p.drawLine(x, bas, x, bas - 40);
  }
  p.end();
  Image1->update();
}

void TForm19::Image1MouseUp(QPoint point) {
  const QColor c = Image1->Image.pixelColor(point);
  int v = 0, s = 0, h = 0;
  // The hue is read back from the pixel's colour, not from its x. A grey or white pixel gives hue
  // 0, and the square then holds only greys.
  Rgb_To_Hsv(c.red(), c.green(), c.blue(), v, s, h);
  QImage& carre = Image2->Image;
  const int hauteur = carre.height();
  for (int y = 0; y < hauteur; ++y) {
    // Format_RGB32 stores one QRgb per pixel, which is what lets a row be written directly.
    auto* ligne = reinterpret_cast<QRgb*>(carre.scanLine(y));
    for (int x = 0; x < carre.width(); ++x) {
      int r = 0, g = 0, b = 0;
      // Saturation grows with x from 0 to 254, and value falls from 255 on the top row to 1 on the
      // bottom one: the point (100, 55) gets saturation 100 and value 200.
      Hsv_To_Rgb(h, x, hauteur - y, r, g, b);
      ligne[x] = qRgb(r, g, b);
    }
  }
  Image2->update();
}

void TForm19::Image2MouseUp(QPoint point) {
  // Until a hue is picked the square is still white, and a release on it chooses (255,255,255).
  const QColor c = Image2->Image.pixelColor(point);
  red = c.red();
  green = c.green();
  blue = c.blue();
  Montre_Choix();
}

void TForm19::Montre_Choix() {
  Peint_Panneau(Panel1, red, green, blue);
  Label3->setText(Depuis_1252(Texte("Chosen Color = (", "Couleur Choisie = (") + Triple(red, green, blue)));
}

void TForm19::Applique_Langue(int lang) {
  const bool en = lang == 1;
  setWindowTitle(en ? "COLOR -> RGB" : "COULEUR -> RVB");
  Label1->setText(en ? "1) Choose Raw Color" : "1) Choisir une Couleur Brute");
  // The literal is split because a hex escape takes every hex digit that follows it: unsplit, the
  // c of "cise" would become part of the escape.
  Label2->setText(Depuis_1252(en ? "2) Choose Accurate Color" : "2) Choisir une Couleur Pr\xE9" "cise"));
  Label3->setText(en ? "Chosen Color = (0,0,0)" : "Couleur Choisie = (0,0,0)");
}

void TForm19::FormActivate() {
  Applique_Langue(FEnglish);
  // Replaces the zeros Applique_Langue has just written. The panel needs no repainting, since the
  // language does not change its colour.
  Label3->setText(
      Depuis_1252(Texte("Chosen Color = (", "Couleur Choisie = (") + Triple(red, green, blue)));
}
