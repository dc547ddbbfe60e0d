// The editor's start-up sequence.
#include "editor/demarrage.h"

#include <QCoreApplication>
#include <QThread>

#include "editor/unit14.h"
#include "editor/unit5.h"

std::unique_ptr<TForm5> Demarre_Editeur(const std::vector<std::string>& arguments, int attente_ms,
                                        const std::function<void(TForm5&)>& apres_creation) {
  auto splash = std::make_unique<TForm9>();
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();
  if (attente_ms > 0) QThread::msleep(static_cast<unsigned long>(attente_ms));
  // The splash goes whatever happens below.
  struct Fermeture {
    TForm9* s;
    ~Fermeture() { s->close(); }
  } fermeture{splash.get()};

  // The windows in their order, each hidden until its command shows it:
  // the main window TForm5 (it makes its list window TForm10 itself), then
  // TForm6 to TForm8 (the manual and help windows), TForm12, TForm14 (About),
  // TForm16 to TForm26 (help and tool windows). Windows made by other units
  // are created here in that order as they come.
  auto form5 = std::make_unique<TForm5>(arguments);
  form5->Form14 = new TForm14(form5.get());
  if (apres_creation) apres_creation(*form5);
  return form5;
}
