#include "tests/scene3d/programmes_gl.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include "interpreter/core/dobj3d.h"
#include "platform/scene3d/vue_3d.h"

QImage Image_Vue(scene3d::Vue3D* v, const QString& png, bool montre) {
  if (v == nullptr) return {};
  QWidget* fenetre = v->window();
  if (montre) fenetre->show();
  QDeadlineTimer limite(10000);
  while (!limite.hasExpired() && !(fenetre->windowHandle() && fenetre->windowHandle()->isExposed()))
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  QApplication::processEvents();
  QImage i = v->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  i.save(QString(MERIDOLAN_GRABS) + "/" + png);
  return i;
}

QImage Image_Scene(int32_t n, const QString& png) { return Image_Vue(Vue_Scene_3D(n), png); }

int Compte(const QImage& i, const std::function<bool(QRgb)>& test, QRect zone) {
  if (zone.isNull()) zone = i.rect();
  int n = 0;
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x) n += test(i.pixel(x, y));
  return n;
}

bool Rougeatre(QRgb p) { return qRed(p) > 150 && qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60; }
