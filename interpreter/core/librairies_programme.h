#pragma once
// The libraries a program uses: loading by the program's names (the current
// directory, then the interpreter's folder, then the system's search), the
// library slots of LIBRARY, and the reducer of declared functions.
#include <cstdint>
#include <string>

struct Tableau_Extension;

// The library a program names, or nullptr.
void* Charge_Module_Programme(const std::string& nom);
// Loads the library of slot n (from the file name an entry copied) when its
// flag is 0; false when it cannot be loaded (the flag stays 0, so the next
// use tries again).
bool Charge_Slot_Librairie(int32_t n, const std::string& nom_fichier);
// The entry point of a declared command or function in its loaded slot.
void* Adresse_Extension(const Tableau_Extension& e);

// The reducer of declared functions in the numeric passes.
void Reduit_Fonction_Librairie();
