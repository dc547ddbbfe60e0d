// Unit1: the run sequence of one program and the main loop.
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"

namespace {

// Clears Programme_Recu when the run sequence ends, also through an exception.
struct Fin_Sequence {
  ~Fin_Sequence() { Programme_Recu = 0; }
};

}  // namespace

void TForm1::Execute_Programme() {
  Fin_Sequence garde;
  show();                                                   // 1
  Numeros_Lignes.clear();                                   // 2
  Instructions.clear();
  Supprime_Commentaires_REM();                              // 3
  Supprime_Commentaires_Apostrophe();
  Decoupe_Instructions();
  Init_Analyseur_De_Ligne();                                // 4
  Restore_Data(std::string());                              // 5
  static void (*const passes[])() = {Controle_Structure_IF,     Controle_Structure_FOR,
                                     Controle_Structure_WHILE,  Controle_Structure_REPEAT,
                                     Controle_Structure_SELECT, Controle_Structure_SUB};
  for (auto passe : passes) {                               // 6
    Programme_Arrete = 0;
    passe();
    if (Programme_Arrete == 1) return;
  }
  Derniere_Ligne = static_cast<int32_t>(Instructions.size()) - 1;  // 7
  if (!Instructions.empty()) {                              // 8
    Debut_Execution_Boucles();
    Ligne_Courante = 0;
    Instruction_Courante = Instructions[0];
    Boucle_Execution();
  }
}

void TForm1::Boucle_Execution() {
  // The first statement is the one the caller put in Instruction_Courante;
  // each next one is the statement at Ligne_Courante, which is not copied
  // into Instruction_Courante: Execute_Instruction reads it from the list
  // and sets Instruction_Courante itself.
  const std::string* suivante = nullptr;
  ++Generation_Boucle;
  while (Ligne_Courante <= Derniere_Ligne) {
    if (suivante != nullptr && suivante->empty()) Instruction_Courante.clear();
    if (suivante != nullptr ? !suivante->empty() : !Instruction_Courante.empty()) {
      Reexecuter = 0;
      if (Trace_Active) Ecrit_Trace("->line=" + Numero_Ligne_Courante());
      Instruction_Differee = suivante;
      Execute_Instruction();
      if (Programme_Arrete) break;
      if (Reexecuter) Execute_Instruction();
      // Once the application was asked to terminate (its main form closed
      // while a statement pumped messages) the program does not go on.
      if (Programme_Arrete || Terminaison_Demandee()) break;
    }
    ++Ligne_Courante;
    if (Ligne_Courante > Derniere_Ligne || Ligne_Courante < 0) break;
    // A program taken from the editor while a statement pumped messages has
    // emptied the list: this run cannot go on.
    if (static_cast<size_t>(Ligne_Courante) >= Instructions.size()) break;
    suivante = &Instructions[static_cast<size_t>(Ligne_Courante)];
  }
  if (Trace_Active) {
    Ecrit_Trace("*** TRACE OFF ***");
    Ferme_Trace();
    Trace_Active = 0;
  }
  if (Fin_Demandee == 1 && Hors_Editeur == 1) {
    Ferme_Canaux_Fichiers();
    try {
      Plateforme().Terminer_Application();
    } catch (...) {
    }
  }
}
