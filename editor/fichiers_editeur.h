#pragma once
// Files of the editor: sources read whole, files written safely, and the
// private folder of the interpreter's copy.
#include <string>

// Reads a whole file (a Linux path); false with the error text in `erreur`.
bool Lit_Fichier_Source(const std::string& chemin, std::string& octets, std::string& erreur);
// Writes `octets` to `chemin` under a temporary name in the same folder and
// renames it into place once complete, so that a failed write leaves the old
// file whole. An executable gets mode 0755; another file keeps the mode of
// the file it replaces (a new one gets the default mode). False with the
// error text in `erreur`; nothing is left behind.
bool Ecrit_Fichier_Sur(const std::string& chemin, const std::string& octets, bool executable,
                       std::string& erreur);
// The private folder (mode 0700, this user's) where the editor writes the
// interpreter it starts: under $XDG_RUNTIME_DIR, else the user's cache.
// "" when no safe folder exists.
std::string Dossier_Prive_Editeur();
