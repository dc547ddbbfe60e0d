#include "interpreter/core/canvas.h"

#include <QPainter>
#include <QResizeEvent>

Widget_Canevas::Widget_Canevas(QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f) {
  Couleur_Pinceau = palette().color(QPalette::Window);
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
  nouvelle.fill(Qt::transparent);
  if (!m_image.isNull()) {
    QPainter p(&nouvelle);
    p.drawImage(0, 0, m_image);
  }
  m_image = std::move(nouvelle);
}

void Widget_Canevas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (!m_image.isNull()) p.drawImage(0, 0, m_image);
}

void Widget_Canevas::resizeEvent(QResizeEvent* e) {
  Assure_Taille(e->size().width(), e->size().height());
  QWidget::resizeEvent(e);
}
