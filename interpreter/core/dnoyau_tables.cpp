// DNoyau: the block tables, return stacks, file channels and library tables,
// and their sizing.
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/dnoyau.h"
#include "platform/midi.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "platform/librairies.h"
#include "platform/port_parallele.h"
#include "platform/spreadsheet.h"

// Holds the interpreter's tables for blocks, loops, subs, returns, file channels and libraries,
// and sizes them from the capacities in Form1. The vectors start empty, so
// Dimensionne_Tables_DNoyau has to run before entries are written by index. Empile_Retour then
// enlarges its own stack when needed, and raises the capacity with it. The remaining functions
// look up declared library names and release the loaded modules and the parallel port.
std::vector<Tableau_Blocs_If> Table_Blocs_If;
int32_t Nombre_Blocs_If = 0;
std::vector<Tableau_Boucles_For> Table_Boucles_For;
int32_t Nombre_Boucles_For = 0;
std::vector<Tableau_Boucles_While> Table_Boucles_While;
int32_t Nombre_Boucles_While = 0;
std::vector<Tableau_Boucles_Repeat> Table_Boucles_Repeat;
int32_t Nombre_Boucles_Repeat = 0;
std::vector<Tableau_Select> Table_Select;
int32_t Nombre_Select = 0;
std::vector<std::vector<int32_t>> Lignes_Case;
std::vector<std::vector<int32_t>> Valeurs_Case;
std::vector<Tableau_Sub> Table_Sub;
int32_t Nombre_Sub = 0, Nombre_End_Sub = 0;

std::vector<int32_t> Pile_Retours;
int32_t Nombre_Retours = 0;

uint8_t Dans_Sub = 0;
std::string Nom_Sub_Courante;
int32_t Index_Sub_Courante = 0;
TStringList Liste_Sub_Appelees;
// Of fixed size, unlike Pile_Retours: kMax_Appels_Sub is the last valid index.
std::array<int32_t, kMax_Appels_Sub + 1> Pile_Retours_Sub{};
int32_t Nombre_Retours_Sub = 0;

std::vector<Tableau_Fichiers> Table_Fichiers_Texte;
std::vector<Tableau_Fichiers> Table_Fichiers_Binaires;
std::vector<Tableau_Fichiers> Table_Fichiers_Excel;
uint8_t Excel_Demarre = 0, Excel_Fichier_Ouvert = 0;
Application_Tableur* Excel_Application = nullptr;
// A QPointer becomes null by itself when the workbook object is destroyed; the plain
// Excel_Application pointer does not.
QPointer<Classeur_Tableur> Excel_Classeur;

std::vector<Tableau_Librairie> Table_Librairies;
std::vector<Tableau_Extension> Table_Commandes_Librairie;
std::vector<Tableau_Extension> Table_Fonctions_Librairie;
int32_t Nombre_Commandes_Librairie = 0, Index_Commande_Courante = 0;
int32_t Nombre_Fonctions_Librairie = 0, Index_Fonction_Courante = 0;

uint8_t DLL_Chargee = 0;
void* Module_DLL = nullptr;
uint8_t Port_Parallele_Ouvert = 0;
uint8_t Midi_Actif = 0;
std::unique_ptr<Sortie_Midi> Midi_Sortie;
int32_t Midi_Resultat = 0;
int32_t Midi_Velocite = 100;
uint32_t Midi_Debut_Note = 0;

namespace {
// One entry more than the capacity, so that the capacity itself is a valid index: 10 gives indexes
// 0 to 10. resize keeps the entries that still fit and drops those beyond.
template <class T>
void Longueur(std::vector<T>& table, int32_t capacite) {
  table.resize(static_cast<size_t>(capacite) + 1);
}
}  // namespace

// Neither the counters nor the surviving entries are reset here; only the lengths change.
void Dimensionne_Tables_DNoyau() {
  const TForm1& f = *Form1;
  Longueur(Table_Labels, f.Capacite_Labels);
  Longueur(Table_Boucles_For, f.Capacite_For);
  Longueur(Table_Blocs_If, f.Capacite_If);
  Longueur(Table_Boucles_While, f.Capacite_While);
  Longueur(Table_Boucles_Repeat, f.Capacite_Repeat);
  Longueur(Table_Select, f.Capacite_Select);
  Longueur(Lignes_Case, f.Capacite_Select);
  Longueur(Valeurs_Case, f.Capacite_Select);
  // The rows are sized after the outer tables, so that rows just added get their length too. Both
  // tables need the same shape, select by case.
  for (auto& l : Lignes_Case) Longueur(l, f.Capacite_Case);
  for (auto& l : Valeurs_Case) Longueur(l, f.Capacite_Case);
  Longueur(Table_Fichiers_Texte, f.Capacite_Fichiers_Texte);
  Longueur(Table_Fichiers_Binaires, f.Capacite_Fichiers_Binaires);
  Longueur(Fichiers_Texte, f.Capacite_Fichiers_Texte);
  Longueur(Flux_Binaires, f.Capacite_Fichiers_Binaires);
  Longueur(Table_Fichiers_Excel, f.Capacite_Excel);
  Longueur(Pile_Retours, f.Capacite_Pile_Retours);
  Longueur(Table_Sub, f.Capacite_Sub);
  Longueur(Table_Librairies, f.Capacite_Librairies);
  Longueur(Table_Commandes_Librairie, f.Capacite_Commandes);
  Longueur(Table_Fonctions_Librairie, f.Capacite_Fonctions);
}

bool Empile_Retour(int32_t index) {
  TForm1& f = *Form1;
  if (Nombre_Retours + 1 > 999) {
    // The 1000th return is refused without taking a slot, so that the stack
    // only ever holds written entries and a later RETURN pops a real index.
    Erreur_Structure(27);
    return false;
  }
  // The counter moves first: entry 0 stays unused and the top of the stack is at Nombre_Retours.
  ++Nombre_Retours;
  // Form1's capacity is raised along with the vector, so that a later Dimensionne_Tables_DNoyau
  // does not cut the stack back to its former length.
  if (Nombre_Retours >= f.Capacite_Pile_Retours) {
    f.Capacite_Pile_Retours = Nombre_Retours;
    Pile_Retours.resize(static_cast<size_t>(Nombre_Retours) + 2);
  }
  Pile_Retours[static_cast<size_t>(Nombre_Retours)] = index;
  return true;
}

// The search does not stop at a match, so the latest declaration wins: a name at 2 and 5 gives 5.
// Entries start at 1, which leaves 0 for not found. The test on table.size() covers a count larger
// than the table.
int32_t Entree_Declaree(const std::vector<Tableau_Extension>& table, int32_t nombre, std::string_view nom) {
  int32_t trouve = 0;
  for (int32_t i = 1; i <= nombre && static_cast<size_t>(i) < table.size(); ++i)
    if (table[static_cast<size_t>(i)].Nom == nom) trouve = i;
  return trouve;
}

void Libere_Module(void* module) { Ferme_Librairie(module); }

void Libere_Librairie(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= Table_Librairies.size()) return;
  Tableau_Librairie& l = Table_Librairies[static_cast<size_t>(slot)];
  // Chargee guards the release: it is cleared with the handle, so a second call on the same slot
  // does nothing.
  if (l.Chargee == 1) {
    Libere_Module(l.Module);
    l.Module = nullptr;
    l.Chargee = 0;
  }
}

// Visits slot 0 as well; slots that are not loaded are skipped by Libere_Librairie.
void Libere_Toutes_Librairies() {
  for (size_t i = 0; i < Table_Librairies.size(); ++i) Libere_Librairie(static_cast<int>(i));
}

bool Parallel_Read(int32_t port, int32_t& valeur) { return Port_Parallele().Lit(port, valeur); }

void Ferme_Port_Parallele() {
  Port_Parallele().Ferme();
  Port_Parallele_Ouvert = 0;
}
