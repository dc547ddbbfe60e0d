// The main of the tests of programs with 3D scenes: the application and the
// interpreter's main form, on the X server of the test run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <clocale>

#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"
#include "platform/scene3d/vue_3d.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // GL draws on an X server only (the offscreen platform cannot).
  qputenv("QT_QPA_PLATFORM", "xcb");
  // Without an X server (listing the tests, or a run outside xvfb-run) there
  // is nothing to draw on: the tests skip.
  if (qgetenv("DISPLAY").isEmpty()) return RUN_ALL_TESTS();
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  scene3d::Vue3D::Prepare_Application();
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  auto* form1 = new TForm1;
  form1->FormCreate();
  int code = RUN_ALL_TESTS();
  Arrete_Lien_Interpreteur();
  delete form1;
  return code;
}
