#pragma once
// Whole files in and out, for the programs that write executables and sources.
#include <cstddef>
#include <cstdint>
#include <string>

// Reads the whole file at `chemin`. False (errno set) when it cannot be read.
bool Lit_Fichier_Entier(const std::string& chemin, std::string& octets);

// Reads exactly `taille` bytes of the open file `fd` at `position` (pread,
// the file offset untouched). False at the file's end or on an error.
bool Lit_A_Position(int fd, char* dest, size_t taille, uint64_t position);

// Writes `octets` as the executable `chemin`: under a temporary name in the
// same folder, mode 0755, synced, then renamed into place, so that the target
// is either the old file or the complete new one. False with *erreur = errno
// when it fails (the temporary file is removed).
bool Ecrit_Executable(const std::string& chemin, const std::string& octets, int* erreur = nullptr);
// The same for another file: it keeps the mode of the file it replaces (a new
// file gets the default mode under the umask).
bool Ecrit_Fichier_Remplace(const std::string& chemin, const std::string& octets, int* erreur = nullptr);
