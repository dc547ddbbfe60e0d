#pragma once
// DNoyau: the interpreter's tables. Variables and value pools, labels, block
// tables of the pre-passes, the return stacks, file channels and libraries.
// All tables are 1-based; entry 0 is never used.
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/core/unit1.h"

// ---------------------------------------------------------------- labels
struct Tableau_Labels {
  std::string Nom_Label;
  int32_t Ligne_Label = 0;
};
extern std::vector<Tableau_Labels> Table_Labels;
extern int32_t Nombre_Labels;

void Init_Table_Labels();
// Bumped whenever the label table is emptied: a declared label keeps its
// statement while the generation lasts (labels are never declared twice).
extern uint64_t Generation_Labels;
// Changes each time the SUB table is built: what a statement keeps of the SUBs
// (their entries, their locals' full names) holds while it lasts.
extern uint64_t Generation_Sub;
bool Insere_Label(const std::string& nom, int32_t index);
bool Is_Label(const std::string& nom, int32_t& index);
bool Controle_Label(const std::string& nom);
bool Syntaxe_Label(const std::string& nom);
int32_t Cherche_Label_Dans_Source(const std::string& nom);
// Moves on each analysis of a source into statements (the statements a
// search of the source looks at have changed).
extern uint64_t Generation_Source;

// ---------------------------------------------------------------- splitters
// Position of the first comma at parenthesis depth 0 (string literals are not
// considered), or npos.
size_t Virgule_Niveau_Zero(std::string_view texte);
bool Extrait_Gauche_LABEL(std::string& liste, std::string& item);
int32_t Position_Virgule_Entre_Parametres(const std::string& texte);
void Extrait_Gauche_READ(const std::string& texte, std::string& item);
bool Extrait_Gauche_DIM(std::string& liste, std::string& item);
int32_t Extrait_Gauche_PRINT(std::string& liste, std::string& item);

// ---------------------------------------------------------------- block tables
struct Tableau_Blocs_If {
  int32_t Ligne_If = 0, Ligne_Else = 0, Ligne_End_If = 0;
};
struct Tableau_Boucles_For {
  std::string Variable_For;
  int32_t Type_For = 0;
  int32_t Ligne_For = 0, Ligne_Next = 0;
  double Fin_For = 0.0, Pas_For = 1.0;
};
struct Tableau_Boucles_While {
  int32_t Ligne_While = 0, Ligne_End_While = 0;
};
struct Tableau_Boucles_Repeat {
  int32_t Ligne_Repeat = 0, Ligne_Until = 0;
};
struct Tableau_Select {
  int32_t Ligne_Select = 0, Ligne_End_Select = 0, Nombre_Case = 0;
};
constexpr int kMax_Parametres_Sub = 255;
struct Tableau_Sub {
  int32_t Ligne_Sub = 0, Ligne_End_Sub = 0, Nombre_Parametres = 0;
  std::string Nom_Sub;
  std::array<std::string, kMax_Parametres_Sub + 1> Noms_Parametres;  // 1-based
  std::array<int32_t, kMax_Parametres_Sub + 1> Types_Parametres{};   // 1-based
};

extern std::vector<Tableau_Blocs_If> Table_Blocs_If;
extern int32_t Nombre_Blocs_If;
extern std::vector<Tableau_Boucles_For> Table_Boucles_For;
extern int32_t Nombre_Boucles_For;
extern std::vector<Tableau_Boucles_While> Table_Boucles_While;
extern int32_t Nombre_Boucles_While;
extern std::vector<Tableau_Boucles_Repeat> Table_Boucles_Repeat;
extern int32_t Nombre_Boucles_Repeat;
extern std::vector<Tableau_Select> Table_Select;
extern int32_t Nombre_Select;
extern std::vector<std::vector<int32_t>> Lignes_Case;  // [select][k]
extern std::vector<std::vector<int32_t>> Valeurs_Case;
extern std::vector<Tableau_Sub> Table_Sub;
extern int32_t Nombre_Sub, Nombre_End_Sub;

// The six pre-passes, in the order the run sequence calls them.
void Controle_Structure_IF();
void Controle_Structure_FOR();
void Controle_Structure_WHILE();
void Controle_Structure_REPEAT();
void Controle_Structure_SELECT();
void Controle_Structure_SUB();

// Lookups of the control statements in the block tables. The pre-passes build
// index maps (statement index -> entry) so that each answer is the one a scan
// of the table would give, without scanning. 0 means no entry.
int32_t Entree_If_Par_Ligne_If(int32_t ligne);            // first entry, Ligne_If = ligne
int32_t Entree_If_Par_Ligne_Else(int32_t ligne);          // first entry, Ligne_Else = ligne
int32_t Entree_For_Par_Ligne_For(int32_t ligne);          // last entry, Ligne_For = ligne
int32_t Entree_For_Par_Ligne_Next(int32_t ligne);         // last entry, Ligne_Next = ligne
int32_t Entree_While_Par_Ligne_While(int32_t ligne);      // first entry
int32_t Entree_While_Par_Ligne_End_While(int32_t ligne);  // first entry
int32_t Entree_Repeat_Par_Ligne_Until(int32_t ligne);     // first entry
int32_t Entree_Select_Par_Ligne_Select(int32_t ligne);    // first entry
int32_t Entree_Select_Par_Ligne_Case(int32_t ligne);      // first entry holding a CASE at ligne
// The first k (1..Nombre_Case) whose CASE value is valeur in SELECT entry e; 0 none.
int32_t Case_Par_Valeur(int32_t e, int64_t valeur);
// The innermost loop around ligne: among the entries opening below ligne and
// closing above it, the smallest span (the first on equal spans); 0 none.
int32_t Boucle_For_Englobante(int32_t ligne);
int32_t Boucle_While_Englobante(int32_t ligne);
int32_t Boucle_Repeat_Englobante(int32_t ligne);
// The last SUB entry whose Nom_Sub is nom (upper case); 0 none.
int32_t Entree_Sub_Par_Nom(const std::string& nom);

// ---------------------------------------------------------------- return stacks
extern std::vector<int32_t> Pile_Retours;  // 1-based
extern int32_t Nombre_Retours;
// Pushes a return index as GOSUB and events do; false (and structure error 27
// raised) when a 1000th return would be pushed.
bool Empile_Retour(int32_t index);

// SUB call state.
constexpr int kMax_Appels_Sub = 1000;
extern uint8_t Dans_Sub;
extern std::string Nom_Sub_Courante;
extern int32_t Index_Sub_Courante;
extern TStringList Liste_Sub_Appelees;
extern std::array<int32_t, kMax_Appels_Sub + 1> Pile_Retours_Sub;
extern int32_t Nombre_Retours_Sub;

// ---------------------------------------------------------------- files and libraries
struct Tableau_Fichiers {
  std::string Mode;  // "R", "W", "I" or empty
  std::string Nom_Fichier;
};
extern std::vector<Tableau_Fichiers> Table_Fichiers_Texte;
extern std::vector<Tableau_Fichiers> Table_Fichiers_Binaires;
extern std::vector<Tableau_Fichiers> Table_Fichiers_Excel;
extern uint8_t Excel_Demarre, Excel_Fichier_Ouvert;
// The workbook application (made by the first EXCEL_START, kept to the
// process's end with its window) and the workbook of the last workbook call
// (none after a close).
class Application_Tableur;
class Classeur_Tableur;
extern Application_Tableur* Excel_Application;
extern QPointer<Classeur_Tableur> Excel_Classeur;

struct Tableau_Librairie {
  std::string Nom_Fichier;
  uint8_t Chargee = 0;
  void* Module = nullptr;
};
struct Tableau_Extension {  // a user-declared command or function
  std::string Nom_Fichier;   // the slot's file name when it was declared
  int32_t Librairie = 0;     // its library slot
  std::string Nom;           // upper-cased
  std::string Nom_Externe;   // the entry point, as written
  std::string Types;         // argument letters: I, R, S
  int32_t Nombre_Arguments = 0;
  std::string Convention;    // "STDCALL" or "CDECL"
};
extern std::vector<Tableau_Librairie> Table_Librairies;
extern std::vector<Tableau_Extension> Table_Commandes_Librairie;
extern std::vector<Tableau_Extension> Table_Fonctions_Librairie;
extern int32_t Nombre_Commandes_Librairie, Index_Commande_Courante;
extern int32_t Nombre_Fonctions_Librairie, Index_Fonction_Courante;
// The last of entries 1 .. nombre of a table of declared commands or
// functions whose (upper-cased) name is nom; 0 when none.
int32_t Entree_Declaree(const std::vector<Tableau_Extension>& table, int32_t nombre, std::string_view nom);
// Frees the module of a library slot whose loaded flag is 1 and clears the flag.
void Libere_Librairie(int slot);
// Frees every loaded slot, 0 and those above 10 included (the run reset,
// CHAIN, the closing of the main form): no library's state outlives its run.
void Libere_Toutes_Librairies();
// Frees a loaded module (DLL_ON).
void Libere_Module(void* module);

// DLL_ON, the parallel port, MIDI.
extern uint8_t DLL_Chargee;
extern void* Module_DLL;
extern uint8_t Port_Parallele_Ouvert;
// Releases the claimed parallel ports and clears Port_Parallele_Ouvert.
void Ferme_Port_Parallele();
// PARALLEL_INP's read of a port whose number is in range: false when it is no
// register of a claimed port.
bool Parallel_Read(int32_t port, int32_t& valeur);
extern uint8_t Midi_Actif;
// The MIDI output (none when closed or when it could not be opened), the
// result of its last opening (0: opened), the velocity of played notes and
// the millisecond count at which the current note started.
class Sortie_Midi;
extern std::unique_ptr<Sortie_Midi> Midi_Sortie;
extern int32_t Midi_Resultat;
extern int32_t Midi_Velocite;
extern uint32_t Midi_Debut_Note;

// Sizes every DNoyau table to its capacity + 1 (called by Dimensionne_Tableaux_Dynamiques).
void Dimensionne_Tables_DNoyau();
