// Spreadsheet statements on the workbook application of our own: starting
// and quitting it, new, opened and closed workbooks, and cell writes on the
// active sheet. The workbook numbers only guard the statements; every
// workbook call goes to the application.
// Keywords: EXCEL_START, EXCEL_STOP, EXCEL_FILE_NEW, EXCEL_FILE_OPEN,
// EXCEL_FILE_CLOSE, EXCEL_WRITE
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/paths.h"
#include "platform/spreadsheet.h"

namespace {

// An external error: what failed, then the text the program gave.
[[noreturn]] void Refus(const char* quoi, const std::string& texte) {
  std::string message = quoi;
  message.append(texte);
  throw Erreur_Externe(message);
}

// Running, else error 107.
bool Demarre() { return Excel_Demarre == 1 || !Erreur_Execution(107); }


// A free number for a new or opened workbook: the table grows to it.
bool Numero_Libre(int32_t& n) {
  // Past this line n holds an accepted number between the limits that Numero_Canal checks; a
  // refusal ends the statement with the table untouched.
  if (!Numero_Canal(kCanal_Maximum, n)) return false;
  // The table needs an entry at index n before the last line reads it. With a capacity of 3 and n
  // = 5, the capacity becomes 5 and the table gets 7 entries, indexes 0 to 6. It is not shrunk
  // here for a smaller n.
  if (n > Form1->Capacite_Excel) {
    Form1->Capacite_Excel = n;
    Table_Fichiers_Excel.resize(static_cast<size_t>(n) + 2);
  }
  // An empty Mode marks a free number; a number in use raises error 122.
  return Table_Fichiers_Excel[static_cast<size_t>(n)].Mode.empty() || !Erreur_Execution(122);
}

// Filling Mode is what makes the number count as taken. The callers create or open the workbook
// while building the argument c, so if that throws, none of this state has changed.
void Prend_Classeur(int32_t n, Classeur_Tableur* c) {
  Excel_Classeur = c;
  Excel_Fichier_Ouvert = 1;
  Table_Fichiers_Excel[static_cast<size_t>(n)] = Tableau_Fichiers{"I", ""};
}

void Bloc_EXCEL_START() {
  // A second start is refused with error 110.
  if (Excel_Demarre != 0) { Erreur_Execution(110); return; }
  try {
    // The object outlives EXCEL_STOP, so a later start shows the same one again.
    if (!Excel_Application) Excel_Application = new Application_Tableur;
    Excel_Application->Montre();
  } catch (...) {
    Erreur_Execution(111);
    return;
  }
  // Set only once the window call has succeeded; after error 111 the flag is still 0 and the
  // statement can be tried again.
  Excel_Demarre = 1;
}

void Bloc_EXCEL_STOP() {
  if (!Demarre()) return;
  Quitte_Tableur();
}

void Bloc_EXCEL_FILE_NEW() {
  int32_t n = 0;
  // The order decides which error is seen: not started (107) comes before a number already in use
  // (122).
  if (!Demarre() || !Numero_Libre(n)) return;
  Prend_Classeur(n, Excel_Application->Ajoute());
}

void Bloc_EXCEL_FILE_OPEN() {
  int32_t n = 0;
  if (!Demarre() || !Numero_Libre(n)) return;
  bool faute;
  const std::string nom = Chaine(Form1->Parametre2, faute);
  if (faute) { Erreur_Execution(52); return; }
  std::string chemin;
  // A name that cannot be resolved leaves by exception, before the number is taken. For the name
  // a.xls the text reads: Cannot open workbook "a.xls" : no such file.
  if (!Chemin_Linux(nom, chemin)) Refus("Cannot open workbook \"", nom + "\" : no such file");
  Prend_Classeur(n, Excel_Application->Ouvre(chemin, nom));
}

void Bloc_EXCEL_FILE_CLOSE() {
  int32_t n = 0;
  // The limit is the current capacity, so n stays inside the table that Numero_Libre has grown.
  if (!Demarre() || !Numero_Canal(Form1->Capacite_Excel, n)) return;
  // A number within the capacity may still be free, and closing it is error 93.
  if (Table_Fichiers_Excel[static_cast<size_t>(n)].Mode.empty()) { Erreur_Execution(93); return; }
  Excel_Application->Ferme_Classeurs();
  Excel_Classeur = nullptr;
  Excel_Fichier_Ouvert = 0;
  Table_Fichiers_Excel[static_cast<size_t>(n)] = Tableau_Fichiers{};
}

// Both arguments are evaluated before anything is written, so a faulty one (52) leaves the sheet
// as it was.
void Bloc_EXCEL_WRITE() {
  if (!Demarre()) return;
  if (Excel_Fichier_Ouvert != 1) { Erreur_Execution(112); return; }
  bool faute;
  const std::string reference = Chaine(Form1->Parametre1, faute);
  if (faute) { Erreur_Execution(52); return; }
  const std::string texte = Chaine(Form1->Parametre2, faute);
  if (faute) { Erreur_Execution(52); return; }
  Ecrit_Cellules(reference, texte);
}

}  // namespace

namespace {
Classeur_Tableur& Classeur_Actif_Tableur() {
  // The application is asked for its active workbook each time; Excel_Classeur is not used here.
  // With no application or no active workbook the call throws, so the reference returned is valid.
  Classeur_Tableur* c = Excel_Application ? Excel_Application->Classeur_Actif() : nullptr;
  if (!c) throw Erreur_Externe("No workbook is open");
  return *c;
}

Plage_Cellules Plage_Tableur(const std::string& reference) {
  Plage_Cellules p;
  if (!Lit_Plage(reference, p)) Refus("Invalid cell reference : ", reference);
  return p;
}
}  // namespace

// The reference is parsed before the workbook is looked up, so a bad reference is reported first.
// Of a range, the cell at ligne1 and colonne1 is the one read.
Valeur_Cellule Lit_Cellule_Tableur(const std::string& reference) {
  const Plage_Cellules p = Plage_Tableur(reference);
  return Classeur_Actif_Tableur().Lit(p.ligne1, p.colonne1);
}

void Ecrit_Cellules(const std::string& reference, const std::string& texte) {
  const Plage_Cellules p = Plage_Tableur(reference);
  // The size is checked before the workbook is touched. The text is then converted once, and that
  // one value goes to the whole range.
  if (p.Nombre() > kCellules_Plage_Max) Refus("Range too large : ", reference);
  Classeur_Actif_Tableur().Ecrit(p, Valeur_De_Texte(texte));
}

// Resets the flags that guard the statements but keeps the application object, which
// Bloc_EXCEL_START reuses. It also works when no application was ever created.
void Quitte_Tableur() {
  if (Excel_Application) Excel_Application->Quitte();
  Excel_Classeur = nullptr;
  Excel_Demarre = 0;
  Excel_Fichier_Ouvert = 0;
}

std::vector<std::string> Fin_Tableur() {
  // If the application was never created there is nothing to keep, and the list is empty.
  if (!Excel_Application) return {};
  return Excel_Application->Garde_Non_Enregistres(Dossier_Recuperation());
}

void Enregistre_Blocs_Tableur() {
  // The final space is part of the form for the four statements that take arguments.
  Enregistre_Blocs_Par_Forme({
      {"EXCEL_START", Bloc_EXCEL_START},
      {"EXCEL_STOP", Bloc_EXCEL_STOP},
      {"EXCEL_FILE_NEW ", Bloc_EXCEL_FILE_NEW},
      {"EXCEL_FILE_OPEN ", Bloc_EXCEL_FILE_OPEN},
      {"EXCEL_FILE_CLOSE ", Bloc_EXCEL_FILE_CLOSE},
      {"EXCEL_WRITE ", Bloc_EXCEL_WRITE},
  });
}
