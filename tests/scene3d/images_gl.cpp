/*
 * Turns a viewer's frame into a QImage and measures it pixel by pixel with a colour predicate.
 * Tests grab a picture first, then count or locate the pixels that pass, for instance with the two
 * red predicates.
 */
#include "tests/scene3d/images_gl.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include "platform/scene3d/vue_3d.h"

QImage Image_Vue(scene3d::Vue3D* v, const QString& png, bool montre) {
  if (v == nullptr) return {};
  QWidget* fenetre = v->window();
  if (montre) fenetre->show();
  QDeadlineTimer limite(10000);
  // The handle is null until the native window exists, so it is tested before isExposed; after ten
  // seconds the grab goes ahead anyway.
  while (!limite.hasExpired() && !(fenetre->windowHandle() && fenetre->windowHandle()->isExposed()))
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  QApplication::processEvents();
  QImage i = v->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  i.save(QString(MERIDOLAN_GRABS) + "/" + png);
  return i;
}

int Compte(const QImage& i, const std::function<bool(QRgb)>& test, QRect zone) {
  if (zone.isNull()) zone = i.rect();
  int n = 0;
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x) n += test(i.pixel(x, y));
  return n;
}

double Centre_X(const QImage& i, const std::function<bool(QRgb)>& test) {
  double s = 0;
  int n = 0;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x)
      if (test(i.pixel(x, y))) s += x, ++n;
  return n ? s / n : -1;
}

bool Rouge(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }

// (160, 90, 90) passes here but not in Rouge, which wants red above 200.
bool Rougeatre(QRgb p) { return qRed(p) > 150 && qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60; }
