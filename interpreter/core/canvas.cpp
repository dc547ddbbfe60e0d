/*
 * Keeps a widget's drawing in a backing image and paints the widget from it. Drawing calls get
 * that image through Image(), which first grows it to the widget's size unless the canvas has a
 * size of its own; they change its pixels and then ask for a repaint. paintEvent only copies the
 * exposed part and does not grow the image. Sizes pass through bounding helpers, and an image that
 * is too large ends in Erreur_Externe. Text is drawn and measured at one fixed resolution, so both
 * sizes agree.
 */
#include "interpreter/core/canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <climits>

#include "common/erreur_externe.h"
#include "common/number_format.h"

namespace {
// 96 dots per inch.
constexpr int kPoints_Par_Metre = 3780;
// The frame a window may add around the desktop at its largest.
constexpr int kMarge_Cadre = 24;

// The device that text metrics are measured on: the canvases' resolution,
// without the canvas's own image (which measuring must not allocate).
QImage& Mesure() {
  static QImage mesure = [] {
    QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
    i.setDotsPerMeterX(kPoints_Par_Metre);
    i.setDotsPerMeterY(kPoints_Par_Metre);
    return i;
  }();
  return mesure;
}
}  // namespace

int Borne_Coordonnee(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, kCoordonnee_Min, kCoordonnee_Max));
}

int32_t Arrondi_32_Bits(double v) {
  const int64_t r = Arrondi(v);
  // The test is on the 64-bit value, before the cast could cut it: 2147483648 throws, 2147483647
  // passes.
  if (r < INT32_MIN || r > INT32_MAX) throw Erreur_Externe("Out of system resources");
  return static_cast<int32_t>(r);
}

QSize Borne_Taille(const QWidget* w, int64_t largeur, int64_t hauteur) {
  int64_t max_l = kCoordonnee_Max, max_h = kCoordonnee_Max;
  // Only a top-level window is held to the desktop: on one of 1920 by 1080 it may reach 1944 by
  // 1104. With no screen at all, the coordinate limit stays.
  if (w != nullptr && w->isWindow()) {
    QScreen* ecran = w->screen();
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    if (ecran != nullptr) {
      const QSize bureau = ecran->virtualSize();
      max_l = std::min<int64_t>(max_l, int64_t{bureau.width()} + kMarge_Cadre);
      max_h = std::min<int64_t>(max_h, int64_t{bureau.height()} + kMarge_Cadre);
    }
  }
  return QSize(static_cast<int>(std::clamp<int64_t>(largeur, 0, max_l)),
               static_cast<int>(std::clamp<int64_t>(hauteur, 0, max_h)));
}

QImage Image_Bornee(int largeur, int hauteur, QImage::Format format) {
  if (largeur <= 0 || hauteur <= 0) return QImage();
  // Both sides can pass while their product does not: 10000 by 10000 is 100000000 pixels, above
  // the 67108864 allowed, while 8192 by 8192 just fits.
  if (largeur > kCoordonnee_Max || hauteur > kCoordonnee_Max ||
      int64_t{largeur} * hauteur > kPixels_Image_Max)
    throw Erreur_Externe("Out of system resources");
  QImage image(largeur, hauteur, format);
  if (image.isNull()) throw Erreur_Externe("Out of system resources");
  return image;
}

QFont Widget_Canevas::Police_Par_Defaut() {
  QFont police(QStringLiteral("DejaVu Sans"));
  police.setPointSize(8);
  // Crisp text, as the screen fonts of the programs' home platform draw it.
  police.setStyleStrategy(QFont::NoAntialias);
  police.setHintingPreference(QFont::PreferFullHinting);
  return police;
}

Widget_Canevas::Widget_Canevas(QWidget* parent, Qt::WindowFlags f)
    : QWidget(parent, f), Police(Police_Par_Defaut()) {
  Couleur_Pinceau = palette().color(QPalette::Window);
  // The widget paints itself entirely from its image.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& Widget_Canevas::Image() {
  if (!m_taille_propre) Assure_Taille(width(), height());
  return m_image;
}

void Widget_Canevas::Remplace_Image(QImage image) {
  // A null image is kept as it is, and a canvas of its own size then returns it from Image().
  if (!image.isNull()) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kPoints_Par_Metre);
    image.setDotsPerMeterY(kPoints_Par_Metre);
  }
  m_image = std::move(image);
  update();
}

void Widget_Canevas::Assure_Taille(int largeur, int hauteur) {
  largeur = std::clamp(largeur, 1, kCoordonnee_Max);
  hauteur = std::clamp(hauteur, 1, kCoordonnee_Max);
  if (!m_image.isNull() && m_image.width() >= largeur && m_image.height() >= hauteur) return;
  // Each side takes the larger of old and asked, so nothing is cut off: 300 by 100 asked for 200
  // by 400 becomes 300 by 400. A throw here leaves m_image untouched.
  QImage nouvelle = Image_Bornee(std::max(largeur, m_image.isNull() ? 0 : m_image.width()),
                                 std::max(hauteur, m_image.isNull() ? 0 : m_image.height()),
                                 QImage::Format_ARGB32_Premultiplied);
  nouvelle.setDotsPerMeterX(kPoints_Par_Metre);
  nouvelle.setDotsPerMeterY(kPoints_Par_Metre);
  nouvelle.fill(palette().color(QPalette::Window));
  if (!m_image.isNull()) {
    QPainter p(&nouvelle);
    // Source mode copies the old pixels with their alpha instead of blending them over the fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, m_image);
  }
  m_image = std::move(nouvelle);
}

void Widget_Canevas::Efface(const QColor& couleur) {
  Image().fill(couleur);
  update();
}

void Widget_Canevas::Ecrit_Texte(int x, int y, const QString& texte) {
  QImage& image = Image();
  if (!texte.isEmpty()) {
    QFontMetrics fm(Police, &image);
    // The text's cell, computed without overflow: a cell entirely off the
    // image draws nothing.
    const int64_t largeur = fm.horizontalAdvance(texte), hauteur = fm.height();
    if (x < image.width() && y < image.height() && int64_t{x} + largeur > 0 &&
        int64_t{y} + hauteur > 0) {
      QPainter p(&image);
      p.setFont(Police);
      if (Pinceau_Plein)
        p.fillRect(QRect(x, y, static_cast<int>(largeur), static_cast<int>(hauteur)),
                   Couleur_Pinceau);
      p.setPen(Couleur_Police);
      // drawText places the baseline, so the ascent is added to make y the top: y 10 with ascent 9
      // gives 19.
      p.drawText(QPoint(x, y + fm.ascent()), texte);
    }
  }
  update();
}

int Widget_Canevas::Largeur_Texte(const QString& texte) {
  return QFontMetrics(Police, &Mesure()).horizontalAdvance(texte);
}

int Widget_Canevas::Hauteur_Texte(const QString&) {
  return QFontMetrics(Police, &Mesure()).height();
}

void Widget_Canevas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect zone = e->rect();
  const QRect dessinee = zone.intersected(m_image.rect());
  if (!dessinee.isEmpty()) p.drawImage(dessinee, m_image, dessinee);
  // Around what has been drawn: the background the image would have there.
  const QRegion reste = QRegion(zone).subtracted(QRegion(dessinee));
  // WA_OpaquePaintEvent stops Qt from erasing first, so the area beyond the image must be filled
  // here.
  for (const QRect& r : reste) p.fillRect(r, palette().color(QPalette::Window));
}
