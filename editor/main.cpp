// MERIDOLAN_EDITOR: the editor program.
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MERIDOLAN EDITOR");
  return 0;
}
