#pragma once
// The files behind the text and binary channels (their entries are
// Table_Fichiers_Texte and Table_Fichiers_Binaires, dnoyau.h), with the
// readings that the statements and the functions share.
#include <memory>
#include <string>
#include <vector>

#include "interpreter/core/dnoyau.h"
#include "platform/fichier_octets.h"

// Indexed like the channel tables; null or closed when the channel is free.
extern std::vector<std::unique_ptr<Fichier_Octets>> Fichiers_Texte;
extern std::vector<std::unique_ptr<Fichier_Octets>> Flux_Binaires;

// The highest channel number a program may open.
inline constexpr int64_t kCanal_Maximum = 10000;

// Closes every channel left open, of either kind and any number (writing
// what is buffered; a failing write is dropped), and frees their entries.
// The run reset and the interpreter's end call it.
void Ferme_Canaux_Fichiers();

// Gives channel n of a kind a length of n + 2 (and the capacity n) when n is
// above the capacity.
void Agrandit_Canaux_Texte(int32_t n);
void Agrandit_Canaux_Binaires(int32_t n);

// True when a channel of a table (1 to its capacity) has the file open by
// that name, as the program wrote it (exact and case-sensitive).
bool Nom_Fichier_Ouvert(const std::vector<Tableau_Fichiers>& table, int32_t capacite,
                        const std::string& nom);
// The external error of an open that failed: what was tried ("Cannot open
// file", "Cannot create file"), the file's name and the system's reason.
[[noreturn]] void Echec_Ouverture(const char* quoi, const std::string& nom, int erreur);

// Text reading: a line ends at LF or CR LF (a lone CR is a character). The
// rest of the current line, passing its end or not; "" at the end of the file.
std::string Lit_Ligne_Texte(Fichier_Octets& f, bool passe_fin);
// c bytes as two upper-case hexadecimal digits each; stops at the end.
std::string Lit_Hexa(Fichier_Octets& f, int32_t c);
