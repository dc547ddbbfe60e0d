#pragma once
// The resources of an executable: named data carried at the end of its file,
// before any program block.
//
//   [image][resource data][directory][uint32 LE: directory size]["MRES"]
//   [Program_Block][N][ "3.BE" ]          (the block part only when present)
//
// The directory lists, per resource, its type ("RCDATA", "BITMAP", "JPEG"),
// its name (upper-cased file name) and where its data lies. Every length and
// offset is checked against the file: a bad table is no table. The
// directory's layout is told in resources.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Ressource {
  std::string type;    // type name, upper case
  std::string nom;     // resource name, upper case
  std::string octets;  // the data
};

// Upper-cases the ASCII letters of a resource name or type.
std::string Nom_Ressource(std::string_view nom);

// The resources of an executable's bytes. `fin` is where the resource part
// ends: the start of the program block, or the file's size when there is none
// (Lit_Program_Block gives it). False when there is no valid table.
bool Lit_Ressources(std::string_view fichier, uint64_t fin, std::vector<Ressource>& ressources);

// The bytes of the image without its resource part (the whole of `fichier` up
// to `fin` when it has none).
std::string_view Image_Sans_Ressources(std::string_view fichier, uint64_t fin);

// Add_Exe_Resource on an executable held in memory (image and maybe a table,
// no program block): adds the resource, or replaces the one of the same type
// and name; the other resources stay.
void Ajoute_Ressource(std::string& executable, const std::string& nom, const std::string& type,
                      std::string_view octets);

// Reads the resource `nom` of type `type` (compared upper-cased) from the
// executable file `chemin` (its block, when present, is skipped). False when
// the file, its table or the resource is missing.
bool Lit_Ressource_Fichier(const std::string& chemin, const std::string& nom,
                           const std::string& type, std::string& octets);

// A directory larger than this is taken for a bad table (a reader never loads
// more than this for a table; about 700,000 short entries fit).
inline constexpr uint32_t Taille_Repertoire_Max = 16u << 20;

// One entry of a file's table, without its data: where the data lies in the
// file, counted from the file's start.
struct Entree_Ressource {
  std::string type;  // upper case
  std::string nom;   // upper case
  uint64_t debut = 0;
  uint64_t taille = 0;
};

// The table of the open file `fd` (its block, when present, is skipped; the
// descriptor stays open and is read with pread only). False when it has none.
bool Lit_Table_Ressources_Descripteur(int fd, std::vector<Entree_Ressource>& entrees);

// The entry named `nom` of type `type` (compared upper-cased), or null.
const Entree_Ressource* Cherche_Ressource(const std::vector<Entree_Ressource>& entrees,
                                          std::string_view nom, std::string_view type);

// The data of an entry of the table of `fd`. False (and `octets` empty) when
// the file no longer holds it or cannot be read.
bool Lit_Donnees_Ressource(int fd, const Entree_Ressource& entree, std::string& octets);
