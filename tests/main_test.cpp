// Test entry: one QApplication and one interpreter main form for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <clocale>

#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  // The interpreter's window listens under its caption: keep the sockets of
  // the tests in a private folder.
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  // The editor's settings of the tests stay out of the user's own.
  QTemporaryDir configuration;
  qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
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
