// MERIDOLAN: the interpreter program.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/error.h"
#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"
#include "platform/scene3d/vue_3d.h"

int main(int argc, char** argv) {
  // The application object is left to the process's end: destroying it would
  // load the whole font configuration only to release it.
  // The 3D viewers' GL settings must be made before the application exists.
  scene3d::Vue3D::Prepare_Application();
  auto* app = new QApplication(argc, argv);
  (void)app;
  // Number conversions of the language never depend on the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("MERIDOLAN");
  // Closing the main form ends the application; hiding windows does not.
  QApplication::setQuitOnLastWindowClosed(false);
  for (int i = 1; i < argc; ++i) Arguments_Ligne_Commande.emplace_back(argv[i]);

  // The main form is created hidden; its creation handler loads any start-up
  // program. An exception skips the remaining steps and is shown.
  auto* form1 = new TForm1;
  Sous_Gestionnaire_Exceptions([form1] { form1->FormCreate(); });
  // The second form runs a start-up program once, before the message loop.
  TForm2 form2;
  Sous_Gestionnaire_Exceptions([&form2] { form2.FormCreate(); });
  int code = 0;
  if (!Terminaison_Demandee()) code = QApplication::exec();
  Ferme_Canaux_Fichiers();
  Fin_Tableur();
  Arrete_Lien_Interpreteur();
  delete form1;
  std::exit(code);
}
