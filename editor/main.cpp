// MERIDOLAN_EDITOR: the editor program.
#include <QApplication>
#include <clocale>
#include <string>
#include <vector>

#include "editor/demarrage.h"
#include "editor/unit5.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("MERIDOLAN EDITOR");
  // The main window's close asks its question and ends the application.
  QApplication::setQuitOnLastWindowClosed(false);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  std::unique_ptr<TForm5> form5 = Demarre_Editeur(arguments, 1500);
  form5->show();
  return QApplication::exec();
}
