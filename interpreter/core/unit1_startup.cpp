// Unit1: the main form's creation, the second form, the 300 ms timer and the
// globals of the run.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <ctime>
#include <cstdlib>
#include <iterator>

#include "common/cp1252.h"
#include "common/number_format.h"
#include "common/string_list.h"
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"
#include "platform/dialogs.h"

TForm1* Form1 = nullptr;

uint8_t Langue = 1;
uint8_t Separateur_Est_Point = 1;
uint8_t Erreur_Evaluation = 0;
std::string Message_Erreur_Evaluation;
uint8_t Erreur_Separation = 0;
uint8_t Creation_Visible = 1;
uint8_t Creation_Sprite_Visible = 1;
uint8_t Programme_Recu = 0;
uint8_t Programme_Arrete = 0;
std::string Chemin_Executable, Dossier_Executable, Nom_Executable;
std::string Texte_Message;
std::vector<std::string> Arguments_Ligne_Commande;
std::function<void(const std::string&, int)> Observateur_Impression;
std::function<void(const std::string&)> Observateur_Editeur;

TForm1::TForm1(QWidget* parent) : Widget_Canevas(parent) {
  setWindowTitle("meridolan");
  Timer1 = new QTimer(this);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Sous_Gestionnaire_Exceptions([this] { Timer1Timer(); });
  });
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void Teste_Separateur() {
  Separateur_Est_Point = 1;
  long double v;
  if (!Lit_Nombre("0.5", v)) Separateur_Est_Point = 0;
}

void TForm1::FormCreate() {
  Form1 = this;
  // Steps in their order; an exception ends the creation here (the caller
  // shows it) and the remaining steps are skipped.
  Dimensionne_Tableaux_Dynamiques();                       // 1
  Init_Table_Objets();                                     // 2: object 0 is the main form
  Lignes_Source.clear();                                   // 3
  Numeros_Lignes.clear();
  Instructions.clear();
  Programme_Recu = 0;                                      // 4
  Execution_Demandee = 0;
  Timer1->setInterval(300);                                // 5
  Timer1->start();
  Message_Editeur = 1;                                     // 6: the report message
  {                                                        // 7
    QFileInfo exe(QCoreApplication::applicationFilePath());
    Chemin_Executable = Vers_1252(exe.absoluteFilePath());
    Dossier_Executable = Vers_1252(exe.absolutePath()) + "/";
    Nom_Executable = Vers_1252(exe.fileName());
  }
  Set_Caption(kCaption_Interpreteur);                      // 8
  Separateur_Decimal = '.';                                // 9
  Hors_Editeur = 0;                                        // 10
  Vide_Expression();                                       // 11: token list, HUD lists, queue
  File_Evenements.clear();
  Init_Table_Objets_3D();                                  // 12
  Teste_Separateur();                                      // 13
  std::srand(static_cast<unsigned>(std::time(nullptr)));   // 14
  Langue = 1;                                              // 15
  // 16: the handler of uncaught exceptions stands around every entry from
  // the event loop (timer tick, start-up run, event dispatch).
  {                                                        // 17: program block
    std::vector<std::string> lignes;
    if (Lit_Programme_Executable(Chemin_Executable, lignes)) {
      Lignes_Source.insert(Lignes_Source.end(), std::make_move_iterator(lignes.begin()),
                           std::make_move_iterator(lignes.end()));
      Hors_Editeur = 1;
    }
  }
  if (Arguments_Ligne_Commande.size() == 1) {              // 18: command line
    Lignes_Source = Charge_Lignes(Arguments_Ligne_Commande[0]);
    show();
    Hors_Editeur = 1;
  }
}

void TForm1::Timer1Timer() {
  if (Execution_Demandee == 1) {
    Execution_Demandee = 0;
    Execute_Programme();
  }
}

void TForm1::FormClose() {
  Libere_Toutes_Librairies();
}

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Form2");
  resize(188, 75);
}

void TForm2::FormCreate() {
  hide();
  if (Form1 != nullptr && Form1->Hors_Editeur == 1) {
    Form1->show();
    Form1->Execute_Programme();
  }
}

std::string Extract_Right_From(const std::string& texte, int i) {
  if (i < 1) i = 1;
  if (static_cast<size_t>(i) > texte.size()) return std::string();
  return texte.substr(static_cast<size_t>(i - 1));
}

void TForm1::closeEvent(QCloseEvent* e) {
  // Before the first run the form's own close handler frees the libraries;
  // from the first run on the event handler takes the close.
  if (Gestionnaire_Evenements != nullptr)
    Sous_Gestionnaire_Exceptions([] { Objet_Close_Forme_Principale(); });
  else
    FormClose();
  e->accept();
  // Closing the main form ends the application, completing its channels' files.
  Ferme_Canaux_Fichiers();
  Plateforme().Terminer_Application();
}
