#include "interpreter/core/canvas.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace {
// 96 dots per inch.
constexpr int kPoints_Par_Metre = 3780;
}  // namespace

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
  Assure_Taille(width(), height());
  return m_image;
}

void Widget_Canevas::Assure_Taille(int largeur, int hauteur) {
  largeur = std::max(largeur, 1);
  hauteur = std::max(hauteur, 1);
  if (!m_image.isNull() && m_image.width() >= largeur && m_image.height() >= hauteur) return;
  QImage nouvelle(std::max(largeur, m_image.isNull() ? 0 : m_image.width()),
                  std::max(hauteur, m_image.isNull() ? 0 : m_image.height()),
                  QImage::Format_ARGB32_Premultiplied);
  nouvelle.setDotsPerMeterX(kPoints_Par_Metre);
  nouvelle.setDotsPerMeterY(kPoints_Par_Metre);
  nouvelle.fill(palette().color(QPalette::Window));
  if (!m_image.isNull()) {
    QPainter p(&nouvelle);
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
    QPainter p(&image);
    p.setFont(Police);
    QFontMetrics fm(Police, &image);
    if (Pinceau_Plein)
      p.fillRect(QRect(x, y, fm.horizontalAdvance(texte), fm.height()), Couleur_Pinceau);
    p.setPen(Couleur_Police);
    p.drawText(QPoint(x, y + fm.ascent()), texte);
  }
  update();
}

int Widget_Canevas::Largeur_Texte(const QString& texte) {
  return QFontMetrics(Police, &Image()).horizontalAdvance(texte);
}

int Widget_Canevas::Hauteur_Texte(const QString&) {
  return QFontMetrics(Police, &Image()).height();
}

void Widget_Canevas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QImage& image = Image();
  p.drawImage(e->rect(), image, e->rect());
}

void Widget_Canevas::resizeEvent(QResizeEvent* e) {
  Assure_Taille(e->size().width(), e->size().height());
  QWidget::resizeEvent(e);
}
