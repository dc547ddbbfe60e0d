#pragma once
// The statement executor: keyword recognition, argument templates and the
// dispatch of one handler per command code.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "interpreter/core/dobjos.h"

// Argument templates of the keyword table.
enum class Modele : uint8_t { Aucun, Zero, U1, Un, Deux, Trois, Quatre, Cinq, Six, For };

struct Mot_Cle {
  const char* forme;  // as matched: argument forms end with one blank
  int32_t code;
  Modele modele;
};

// The keyword table, every form once.
extern const Mot_Cle kMots_Cles[];
extern const int kNombre_Mots_Cles;

// Recognition: the entry matched by the upper-cased statement, or nullptr.
// Gives the same first match as trying every form longest first.
const Mot_Cle* Reconnait_Mot_Cle(const std::string& instruction_majuscules);
// The keyword text (without its blank) of a command code, for messages.
std::string Nom_Mot_Cle(int32_t code);

using Bloc_Instruction = void (*)();
constexpr int32_t kCode_Commande_Utilisateur = 99999;

// Registers the block of a command code (each statement family registers its own).
void Enregistre_Bloc(int32_t code, Bloc_Instruction bloc);
// Registers each block under the command code of its keyword form, as the
// keyword table spells it ("FONT_SIZE ", "SHOW_ALL"); a form not in the
// table registers nothing.
struct Bloc_Par_Forme {
  const char* forme;
  Bloc_Instruction bloc;
};
void Enregistre_Blocs_Par_Forme(std::initializer_list<Bloc_Par_Forme> blocs);
// True when a command code has a block (every family registered first).
bool Bloc_Disponible(int32_t code);

// Executes Form1->Instruction_Courante.
void Execute_Instruction();
// Set by the main loop instead of copying the statement at Ligne_Courante
// into Instruction_Courante (which Execute_Instruction replaces at once by
// its upper-case form): Execute_Instruction then reads the statement here
// and clears the pointer. Null everywhere else.
extern const std::string* Instruction_Differee;
// Bumped by every main loop as it starts: the statements of Instructions stay
// what they are while it lasts (a statement object met again in the same
// loop holds the same text).
extern uint64_t Generation_Boucle;

// The statement path without keyword (assignment, label line, SUB call,
// user command). It answers kSans_Mot_Cle_Inconnu when nothing applies (the
// caller raises 32), kSans_Mot_Cle_Fait when it handled the statement (or
// raised an error), and kSans_Mot_Cle_Commande when it found a user-declared
// command, set Code_Instruction to 99999 and applied its template: the
// dispatch then runs block 99999.
enum { kSans_Mot_Cle_Inconnu = 0, kSans_Mot_Cle_Fait = 1, kSans_Mot_Cle_Commande = 2 };
int Chemin_Sans_Mot_Cle();

// Applies template m to the statement: true when the block may run.
bool Applique_Modele(Modele m);

// A run starts: the first WHILE or UNTIL pass serves the message queue.
void Debut_Execution_Boucles();

// Families: each registers the blocks it serves.
void Enregistre_Blocs_Commentaires();
void Enregistre_Blocs_Controle();
void Enregistre_Blocs_Affectation();
void Enregistre_Blocs_Reglages();
void Enregistre_Blocs_Impression();
void Enregistre_Blocs_Creation_Objets();
void Enregistre_Blocs_Evenements();
void Enregistre_Blocs_Proprietes();
void Enregistre_Blocs_Listes();
void Enregistre_Blocs_Grilles();  // called by Enregistre_Blocs_Listes
void Enregistre_Blocs_Dessin_2D();
void Enregistre_Blocs_Suppression_Objets();  // called by Enregistre_Blocs_Creation_Objets
void Enregistre_Blocs_Textes();  // called by Enregistre_Blocs_Proprietes
void Enregistre_Blocs_Couleurs();  // called by Enregistre_Blocs_Proprietes
void Enregistre_Blocs_Fichiers_Objets();  // called by Enregistre_Blocs_Proprietes
void Enregistre_Blocs_Sprites();
void Enregistre_Blocs_Polices_Curseurs();
void Enregistre_Blocs_Fichiers_Dossiers();
void Enregistre_Blocs_Fichiers_Texte();
void Enregistre_Blocs_Fichiers_Binaires();
void Enregistre_Blocs_DLL();
void Enregistre_Blocs_Port_Parallele();
void Enregistre_Blocs_Tableur();

// The file number (text channel, workbook) of Parametre1: evaluated (55) and
// rounded, then within 1 .. limite (78). False after an error.
bool Numero_Canal(int64_t limite, int32_t& n);

// The spreadsheet (spreadsheet.cpp). The cells of a reference (A1, $A$1,
// A1:C3, either case) on the active sheet of the active workbook: a text
// written (a decimal-number text kept as a number) and the value of its first
// cell read; a bad reference or no open workbook raises Erreur_Externe.
struct Valeur_Cellule;
void Ecrit_Cellules(const std::string& reference, const std::string& texte);
Valeur_Cellule Lit_Cellule_Tableur(const std::string& reference);
// Quits the application (EXCEL_STOP and the run reset): its workbooks close,
// changed ones stay in its window; both flags are cleared.
void Quitte_Tableur();
// The interpreter's end: each changed workbook not saved is written under the
// recovery folder; the paths written.
std::vector<std::string> Fin_Tableur();
void Enregistre_Blocs_Systeme();
void Enregistre_Blocs_Presse_Papiers();
void Enregistre_Blocs_Archives();
void Enregistre_Blocs_Sons();
void Enregistre_Blocs_Attentes_Minuteries();
void Enregistre_Blocs_Scene_3D();
void Enregistre_Blocs_Placement_3D();  // called by Enregistre_Blocs_Scene_3D
void Enregistre_Blocs_Camera_3D();  // called by Enregistre_Blocs_Scene_3D
void Enregistre_Blocs_Collisions_Chaines_3D();
void Enregistre_Blocs_Modeles_3D();
void Enregistre_Blocs_Textures_3D();

// Sleeps ms milliseconds in short slices, each serving only a close request
// (the program's timers, user input and user events wait until it ends);
// ends early, true, once fin() holds. False when a close ended it (the
// application must terminate or the main form went).
bool Attente_Fermeture_Seule(int32_t ms, const std::function<bool()>& fin);
// Closes a MIDI output left open (the run reset).
void Ferme_Sortie_Midi();

// The frame of the statements on an existing object, in its order: the object
// number is evaluated (error 46) and range-tested before rounding (47); the
// statement evaluates its further arguments (29 numeric, 52 string); then
// Objet_Existant rounds the number and tests that the object exists (51)
// (both in dobjos.h).
bool Evalue_Argument_Numerique(const std::string& texte, double& valeur);
bool Evalue_Argument_Chaine(const std::string& texte, std::string& valeur);
class QWidget;
// The container of new objects: the command target when it is a container
// that still exists, else 0 (the main form); and its widget.
int32_t Conteneur_Courant();
QWidget* Widget_Conteneur(int32_t c);
// The text of argument i (1 to 6) of the statement: Parametre1 to Parametre6.
const std::string& Parametre(int i);
// The frame of a statement on an object with one string argument: n (46,
// 47), the string (52), existence (51). False after an error.
bool Objet_Et_Chaine(int32_t& n, std::string& texte);
// Three colour components r, g, b, each evaluated (29) and within 0 to 255
// before rounding (75), in order: the Windows colour r + 256 g + 65536 b.
bool Couleur_Arguments(const std::string& r, const std::string& g, const std::string& b,
                       uint32_t& couleur);
// A numeric argument rounded half to even and taken as a 32-bit integer.
int32_t Entier_Argument(double valeur);
// The kinds that are controls (geometry, visibility, hints, colours...).
bool Est_Controle(int32_t type);
// The widget of object n (the main form for 0, the viewer of an HVIEWER),
// nullptr when the object has none.
class QWidget;
QWidget* Widget_Objet(int32_t n);
// The edit line of an EDIT, a SPIN or a COMBO (nullptr for other objects).
class QLineEdit;
QLineEdit* Ligne_Edition(int32_t n);
// The page control that holds a TAB page, or nullptr.
class QTabWidget;
QTabWidget* Classeur_De(QWidget* page);
// The client area of a widget for a child: its contents, below a menu bar
// that runs along its top (enfant: a menu bar not to count, or nullptr).
class QRect;
QRect Zone_Client(QWidget* parent, QWidget* enfant);
// A label sizes itself to its text in its font (an empty text has the size
// of a blank); a full-space label keeps its size.
class QLabel;
void Ajuste_Etiquette(QLabel* etiquette);
// A new control of a windowed kind gets its own arrow cursor, so that it does
// not show its container's (labels and pictures do).
class QObject;
void Curseur_Creation(int32_t type, QObject* objet);
// Aligns a widget on its parent's client area, following its resizes (FULL_SPACE);
// Annule_Plein_Espace ends it (TOP, LEFT, WIDTH, HEIGHT; the run reset of the main form).
void Aligne_Sur_Parent(QWidget* w);
void Annule_Plein_Espace(QWidget* w);

// Evaluation helpers of the statement blocks: the value, with faute set when
// the evaluator flagged a fault (the block raises its own error number).
double Numerique(std::string_view texte, bool& faute);
std::string Chaine(std::string_view texte, bool& faute);
// The low 32 bits of a rounded value, as integer variables keep it.
int32_t Entier_32(int64_t v);
// Evaluates texte by the type of a variable-store target (integer, real or
// string; scalar, or element i, j of an array) and writes it: error 29 or 52.
void Affecte_Cible(int32_t index, int32_t type, int32_t i, int32_t j, std::string_view texte);
