// The About box and the splash window, with the editor's drawn picture.
#include "editor/unit14.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/cp1252.h"

// Draws the editor's picture in code and shows it in two windows. Dessin_Meridolan paints a pixmap
// of the size asked for, with places and sizes taken as fractions of its width and height, so one
// routine serves both a small and a large picture. TForm14 asks for it once, at 160 by 100, and
// keeps it in a label. TForm9 draws it again at its own size on each paint, then writes a line of
// text over it.
QPixmap Dessin_Meridolan(const QSize& taille) {
  QPixmap image(taille);
  const double w = taille.width(), h = taille.height();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fond(0, 0, w, h);
  fond.setColorAt(0, QColor(10, 30, 90));
  fond.setColorAt(1, QColor(0, 120, 160));
  p.fillRect(QRectF(0, 0, w, h), fond);
  // A sun over the meridian line: the name's picture.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 40));
  p.drawEllipse(QPointF(w * 0.8, h * 0.35), h * 0.18, h * 0.18);
  // The line grows with the picture but keeps at least one pixel: 3.2 wide at height 386, 1 at
  // height 100, where h / 120 gives only 0.83.
  p.setPen(QPen(QColor(255, 255, 255, 160), std::max(1.0, h / 120)));
  p.drawLine(QPointF(w * 0.8, 0), QPointF(w * 0.8, h));
  QPainterPath vague;
  vague.moveTo(0, h * 0.78);
  // Each arc ends at 0.78 h and its control point lies alternately below (0.84) and above (0.72),
  // which makes the wave. The arc for i = 8 starts at the right edge and is clipped by the pixmap.
  for (int i = 0; i <= 8; ++i)
    vague.quadTo(w * (i + 0.5) / 8, h * (i % 2 ? 0.72 : 0.84), w * (i + 1) / 8, h * 0.78);
  vague.lineTo(w, h);
  vague.lineTo(0, h);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 60, 110, 200));
  p.drawPath(vague);
  QFont titre("DejaVu Sans", 10, QFont::Bold);
  titre.setPixelSize(std::max(8, static_cast<int>(h * 0.2)));
  p.setFont(titre);
  p.setPen(Qt::white);
  p.drawText(QRectF(w * 0.05, h * 0.15, w * 0.7, h * 0.3), Qt::AlignLeft | Qt::AlignVCenter, "MERIDOLAN");
  QFont sous = titre;
  sous.setBold(false);
  sous.setPixelSize(std::max(6, static_cast<int>(h * 0.07)));
  p.setFont(sous);
  p.drawText(QRectF(w * 0.05, h * 0.45, w * 0.7, h * 0.15), Qt::AlignLeft | Qt::AlignVCenter, "EDITOR");
  return image;
}

TForm14::TForm14(QWidget* parent) : QWidget(parent, Qt::Window) {
  auto* disposition = new QHBoxLayout(this);
  Image1 = new QLabel(this);
  Image1->setPixmap(Dessin_Meridolan(QSize(160, 100)));
  disposition->addWidget(Image1);
  auto* droite = new QVBoxLayout;
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Button1 = new QPushButton("OK", this);
  droite->addWidget(Label1);
  droite->addWidget(Label2);
  droite->addStretch();
  droite->addWidget(Button1, 0, Qt::AlignRight);
  disposition->addLayout(droite);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // The labels have no text until this call, so the box starts in English.
  Applique_Langue(1);
}

// Only 1 means English; other values give French. Only texts change, so it can be called again on
// a visible box.
void TForm14::Applique_Langue(int lang) {
  if (lang == 1) {
    setWindowTitle("About");
    Label1->setText("EDITOR dated June 30, 2015");
    Label2->setText("Uses MERIDOLAN Release 0.9.27, January 24, 2017");
  } else {
    setWindowTitle(Depuis_1252("\xE0 propos"));
    Label1->setText("EDITOR du 30 juin 2015");
    Label2->setText("Utilise MERIDOLAN Version 0.9.27 du 24 janvier 2017");
  }
}

// The box is hidden, not deleted, so it can be shown again.
void TForm14::Button1Click() { hide(); }

TForm9::TForm9(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle("SplashScreen");
  setFixedSize(kLargeur, kHauteur);
  if (QScreen* ecran = QGuiApplication::primaryScreen()) {
    // Centres on the primary screen, counting its origin: at 1920 by 1080 from (0, 0) the window
    // goes to (540, 347). Without a screen it is not moved.
    QRect r = ecran->geometry();
    move(r.x() + (r.width() - kLargeur) / 2, r.y() + (r.height() - kHauteur) / 2);
  }
}

void TForm9::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, Dessin_Meridolan(size()));
  QFont f("DejaVu Sans");
  f.setPixelSize(16);
  p.setFont(f);
  p.setPen(QColor(230, 240, 255));
  p.drawText(QRect(40, kHauteur - 60, kLargeur - 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
             "A BASIC language system  -  Release 0.9.27");
}
