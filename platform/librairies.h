#pragma once
// Shared libraries named as programs name them ("extension.dll"), their entry
// points, and calls into them under a guard that turns a crash of the called
// code into a failed call.
//
// A name ending in ".dll" (any case) is tried as "x.so", then "libx.so", then
// as written; any other name as written, then + ".so", then "lib" + name +
// ".so". A name with a folder is looked for in that folder only; a bare name
// in each folder given, then by the system's own library search. Every name
// goes through the path layer (drive letters, "\", case fallback).
#include <cstdint>
#include <string>
#include <vector>

// The loaded library, or nullptr when no candidate is a library for this
// machine. dossiers: folders (program names ending in a separator; "" is the
// current directory) where a bare name is looked for, in order.
void* Charge_Librairie(const std::string& nom, const std::vector<std::string>& dossiers);
void Ferme_Librairie(void* module);
// The entry point named exactly (case-sensitive), or nullptr.
void* Point_Entree(void* module, const std::string& nom);

// Calls adresse with k (0 to 6) 32-bit integer arguments through a pointer
// of that fixed arity and gives its 32-bit result. False when the call was
// stopped by a fault signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL).
bool Appelle_Entiers(void* adresse, const int32_t* arguments, int k, int32_t& resultat);

// One argument of a declared command: 'I' an int32, 'R' a double, 'S' a
// NUL-terminated Windows-1252 text valid during the call.
struct Argument_Librairie {
  char Type = 'I';
  int32_t Entier = 0;
  double Reel = 0;
  std::string Texte;
};
// Calls adresse with the typed arguments (at most 6), its result ignored.
// False when a fault signal stopped the call or the call could not be built.
bool Appelle_Types(void* adresse, const std::vector<Argument_Librairie>& arguments);
