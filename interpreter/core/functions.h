#pragma once
// The built-in functions of expressions: what the families share (the detail
// texts of their faults, the object-argument checks) and the registration of
// each family. Each family lives in its own file:
//   functions_string.cpp   text functions (LEFT$, MID$, VAL, INSTR, ...)
//   functions_math.cpp     mathematics (ABS, SIN, LOG, MAX, MOD, BIN_AND, ...)
//   functions_objects.cpp  reads of system objects (WIDTH, TEXT$, CLICKED, ...)
//   functions_system.cpp   dialogs, disks and files, channels, sprites, 3D
//                          objects, PEEK, the parallel port, DLL calls
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "interpreter/core/expression.h"

// The longest text a function builds (STRING$, INSERT$...): a longer result
// is the function's "Error in function", never an allocation failure.
constexpr size_t kLongueur_Max_Texte_Fonction = size_t{64} << 20;

// The detail texts of function faults, each in English and French.
enum class Detail_Fonction : uint8_t {
  Erreur_Fonction,          // "Error in function"
  Valeur_Negative,          // "Function call with negative value"
  Valeur_Negative_Ou_Nulle, // "Function call with negative or zero value"
  Superieure_255,           // "Function call with value greater than 255"
  Superieure_10000,         // "Function call with value greater than 10000"
  Caractere_Invalide,       // "Function call with invalid character"
  Objet_Hors_Limites,       // "OBJECT number out of range"
  Objet_Inexistant,         // "OBJECT does not exist (not created)"
  Objet_Type,               // "Not successful function for this kind of OBJECT"
  Fichier_Hors_Limites,     // "FILE number out of range"
  Fichier_Non_Lecture,      // "FILE number not used for reading"
  Fichier_Non_Defini,       // "FILE number not defined"
  Entre_1_Et_2000,          // "Value must be between 1 and 2000"
  Excel_Arrete,             // "Excel not running"
  Aucun_Fichier,            // "No FILE opened"
  Hors_Moins_1_Et_1,        // "Number not between -1 and 1"
  Log_Negatif,              // "LOG(number<=0) is not possible"
  Log10_Negatif,            // "LOG10(number<=0) is not possible"
  Log2_Negatif,             // "LOG2(number<=0) is not possible"
  Objet_3D_Hors_Limites,    // "3D OBJECT number out of range"
  Objet_3D_Inexistant,      // "3D OBJECT does not exist (not created)"
  Sprite_Hors_Limites,      // "SPRITE number out of range"
  Sprite_Inexistant,        // "SPRITE does not exist (not created)"
  Port_Ferme,               // "Parallel port is not ON"
  Port_Hors_Limites,        // "PORT number out of range"
  Pas_De_DLL,               // "No DLL loaded"
};

// The text of a detail in language langue (2 French, else English).
const std::string& Texte_Detail_Fonction(Detail_Fonction d, int langue);

// Sets Erreur_Evaluation and the detail text in the current language (a
// language other than 1 or 2 leaves the text as it was); returns false, so
// that an implementation can end with `return Echec_Fonction(...)`.
bool Echec_Fonction(Detail_Fonction d);

// The object-argument checks of the functions, on an object number already
// converted as the function's row says: n < 0 or n > Capacite_Objets
// ("OBJECT number out of range"), then not registered ("OBJECT does not exist
// (not created)"). True when object n exists (0, the main form, always does).
bool Objet_Fonction(int64_t n);
// The kind of an existing object (0 for the main form).
int32_t Type_Objet_Fonction(int64_t n);

// One line of a family's table: a name served under one argument shape.
struct Fonction_Declaree {
  Motif_Fonction Motif;
  const char* Nom;
  Fonction_Expression Code;
  Rejeu_Fonction Rejeu = Rejeu_Fonction::Oui;
};
// Registers every line of a table.
void Enregistre_Fonctions(std::initializer_list<Fonction_Declaree> table);

// Registration of each family (called once, before the first reduction).
void Enregistre_Fonctions_Chaines();
void Enregistre_Fonctions_Mathematiques();
void Enregistre_Fonctions_Objets();
void Enregistre_Fonctions_Systeme();
// Registers every family once; the registry calls it on first use.
void Installe_Fonctions();

// COS, SIN or TAN (fonction 'C', 'S' or 'T') of an angle in radians, computed
// in extended precision and stored as a double: the library's result.
double Trigonometrie(char fonction, long double x);
