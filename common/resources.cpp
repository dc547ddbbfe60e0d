#include "common/resources.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/program_block.h"
#include "common/executable_file.h"

// The resource part, as written by Ajoute_Ressource:
//
//   [data of resource 1][data of resource 2]...      D bytes in all
//   directory:
//     uint64 LE  D, the size of the data part
//     uint32 LE  C, the number of entries
//     C times:   uint32 LE type length, the type's bytes,
//                uint32 LE name length, the name's bytes,
//                uint64 LE offset of the data from the start of the data part,
//                uint64 LE size of the data
//   uint32 LE  the directory's size in bytes
//   "MRES"
//
// The directory must be read to its last byte exactly, every piece of data
// must lie inside the data part, and the data part must lie inside the file
// before the directory.

namespace {

constexpr char kMarqueur[4] = {'M', 'R', 'E', 'S'};
constexpr uint64_t kQueue = 8;         // directory size + marker
constexpr uint64_t kEnTete = 8 + 4;    // D + C
constexpr uint64_t kEntreeMin = 4 + 4 + 8 + 8;

uint32_t Lit_U32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint64_t Lit_U64(const unsigned char* p) {
  return uint64_t{Lit_U32(p)} | uint64_t{Lit_U32(p + 4)} << 32;
}

void Ecrit_U32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Ecrit_U64(std::string& s, uint64_t v) {
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The 8 bytes before `fin` end a resource part: gives the directory's size and
// where it starts (after checking that it fits before them).
bool Queue_Valide(const unsigned char* queue, uint64_t fin, uint64_t& debut_repertoire,
                  uint32_t& taille_repertoire) {
  if (fin < kQueue || std::memcmp(queue + 4, kMarqueur, 4) != 0) return false;
  uint32_t t = Lit_U32(queue);
  if (t < kEnTete || t > Taille_Repertoire_Max || t > fin - kQueue) return false;
  taille_repertoire = t;
  debut_repertoire = fin - kQueue - t;
  return true;
}

// Reads a directory of `r.size()` bytes that starts at `debut_repertoire` in
// the file: the entries with their data positions counted from the file's
// start, and where the data part starts.
bool Lit_Repertoire(std::string_view r, uint64_t debut_repertoire,
                    std::vector<Entree_Ressource>& entrees, uint64_t& debut_donnees) {
  entrees.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(r.data());
  uint64_t reste = r.size();
  if (reste < kEnTete) return false;
  uint64_t d = Lit_U64(p);
  uint32_t c = Lit_U32(p + 8);
  p += kEnTete;
  reste -= kEnTete;
  if (d > debut_repertoire || c > reste / kEntreeMin) return false;
  debut_donnees = debut_repertoire - d;
  entrees.reserve(c);
  auto texte = [&](std::string& dest) {
    if (reste < 4) return false;
    uint32_t l = Lit_U32(p);
    p += 4;
    reste -= 4;
    if (l > reste) return false;
    dest = Nom_Ressource(std::string_view(reinterpret_cast<const char*>(p), l));
    p += l;
    reste -= l;
    return true;
  };
  for (uint32_t i = 0; i < c; ++i) {
    Entree_Ressource e;
    if (!texte(e.type) || !texte(e.nom) || reste < 16) {
      entrees.clear();
      return false;
    }
    uint64_t decalage = Lit_U64(p), taille = Lit_U64(p + 8);
    p += 16;
    reste -= 16;
    if (decalage > d || taille > d - decalage) {
      entrees.clear();
      return false;
    }
    e.debut = debut_donnees + decalage;
    e.taille = taille;
    entrees.push_back(std::move(e));
  }
  if (reste != 0) {
    entrees.clear();
    return false;
  }
  return true;
}

// The table of a file's bytes before `fin` (clamped to the bytes held).
bool Table_Memoire(std::string_view fichier, uint64_t fin, std::vector<Entree_Ressource>& entrees,
                   uint64_t& debut_donnees) {
  entrees.clear();
  if (fin > fichier.size()) fin = fichier.size();
  uint64_t debut_repertoire = 0;
  uint32_t taille = 0;
  if (fin < kQueue ||
      !Queue_Valide(reinterpret_cast<const unsigned char*>(fichier.data()) + fin - kQueue, fin,
                    debut_repertoire, taille))
    return false;
  return Lit_Repertoire(fichier.substr(debut_repertoire, taille), debut_repertoire, entrees,
                        debut_donnees);
}

bool Meme_Entree(const Entree_Ressource& e, std::string_view nom, std::string_view type) {
  return e.nom == nom && e.type == type;
}

}  // namespace

std::string Nom_Ressource(std::string_view nom) {
  std::string r(nom);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

bool Lit_Ressources(std::string_view fichier, uint64_t fin, std::vector<Ressource>& ressources) {
  ressources.clear();
  std::vector<Entree_Ressource> entrees;
  uint64_t debut_donnees = 0;
  if (!Table_Memoire(fichier, fin, entrees, debut_donnees)) return false;
  ressources.reserve(entrees.size());
  for (Entree_Ressource& e : entrees)
    ressources.push_back({std::move(e.type), std::move(e.nom),
                          std::string(fichier.substr(e.debut, e.taille))});
  return true;
}

std::string_view Image_Sans_Ressources(std::string_view fichier, uint64_t fin) {
  if (fin > fichier.size()) fin = fichier.size();
  std::vector<Entree_Ressource> entrees;
  uint64_t debut_donnees = 0;
  if (Table_Memoire(fichier, fin, entrees, debut_donnees)) return fichier.substr(0, debut_donnees);
  return fichier.substr(0, fin);
}

void Ajoute_Ressource(std::string& executable, const std::string& nom, const std::string& type,
                      std::string_view octets) {
  std::vector<Ressource> ressources;
  Lit_Ressources(executable, executable.size(), ressources);
  std::string n = Nom_Ressource(nom), t = Nom_Ressource(type);
  bool remplacee = false;
  for (Ressource& r : ressources) {
    if (r.nom == n && r.type == t) {
      if (!remplacee) r.octets.assign(octets);
      remplacee = true;
    }
  }
  if (remplacee) {
    // A table written elsewhere may list the pair twice: one stays.
    bool vue = false;
    std::erase_if(ressources, [&](const Ressource& r) {
      if (r.nom != n || r.type != t) return false;
      bool doublon = vue;
      vue = true;
      return doublon;
    });
  } else {
    ressources.push_back({t, n, std::string(octets)});
  }

  std::string repertoire;
  uint64_t d = 0;
  for (const Ressource& r : ressources) d += r.octets.size();
  Ecrit_U64(repertoire, d);
  Ecrit_U32(repertoire, static_cast<uint32_t>(ressources.size()));
  uint64_t decalage = 0;
  for (const Ressource& r : ressources) {
    if (r.type.size() > std::numeric_limits<uint32_t>::max() ||
        r.nom.size() > std::numeric_limits<uint32_t>::max())
      throw std::length_error("resource name too long");
    Ecrit_U32(repertoire, static_cast<uint32_t>(r.type.size()));
    repertoire += r.type;
    Ecrit_U32(repertoire, static_cast<uint32_t>(r.nom.size()));
    repertoire += r.nom;
    Ecrit_U64(repertoire, decalage);
    Ecrit_U64(repertoire, r.octets.size());
    decalage += r.octets.size();
  }
  if (repertoire.size() > Taille_Repertoire_Max)
    throw std::length_error("resource directory too large");

  std::string sortie(Image_Sans_Ressources(executable, executable.size()));
  sortie.reserve(sortie.size() + d + repertoire.size() + kQueue);
  for (const Ressource& r : ressources) sortie += r.octets;
  sortie += repertoire;
  Ecrit_U32(sortie, static_cast<uint32_t>(repertoire.size()));
  sortie.append(kMarqueur, 4);
  executable = std::move(sortie);
}

bool Lit_Table_Ressources_Descripteur(int fd, std::vector<Entree_Ressource>& entrees) {
  entrees.clear();
  std::vector<std::string> lignes;
  uint64_t fin = 0;
  Lit_Program_Block_Descripteur(fd, lignes, &fin);
  unsigned char queue[kQueue];
  uint64_t debut_repertoire = 0;
  uint32_t taille = 0;
  if (fin < kQueue || !Lit_A_Position(fd, reinterpret_cast<char*>(queue), kQueue, fin - kQueue) ||
      !Queue_Valide(queue, fin, debut_repertoire, taille))
    return false;
  std::string repertoire(taille, '\0');
  uint64_t debut_donnees = 0;
  return Lit_A_Position(fd, repertoire.data(), taille, debut_repertoire) &&
         Lit_Repertoire(repertoire, debut_repertoire, entrees, debut_donnees);
}

const Entree_Ressource* Cherche_Ressource(const std::vector<Entree_Ressource>& entrees,
                                          std::string_view nom, std::string_view type) {
  std::string n = Nom_Ressource(nom), t = Nom_Ressource(type);
  for (const Entree_Ressource& e : entrees)
    if (Meme_Entree(e, n, t)) return &e;
  return nullptr;
}

bool Lit_Donnees_Ressource(int fd, const Entree_Ressource& entree, std::string& octets) {
  octets.clear();
  if (entree.taille > octets.max_size()) return false;
  struct stat st {};
  // The table was read from this file; it must still hold the data.
  if (::fstat(fd, &st) != 0 || st.st_size < 0 ||
      entree.debut > static_cast<uint64_t>(st.st_size) ||
      entree.taille > static_cast<uint64_t>(st.st_size) - entree.debut)
    return false;
  try {
    octets.resize(static_cast<size_t>(entree.taille));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!Lit_A_Position(fd, octets.data(), octets.size(), entree.debut)) {
    octets.clear();
    return false;
  }
  return true;
}

bool Lit_Ressource_Fichier(const std::string& chemin, const std::string& nom,
                           const std::string& type, std::string& octets) {
  octets.clear();
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<Entree_Ressource> entrees;
  bool ok = false;
  if (Lit_Table_Ressources_Descripteur(fd, entrees)) {
    const Entree_Ressource* e = Cherche_Ressource(entrees, nom, type);
    ok = e && Lit_Donnees_Ressource(fd, *e, octets);
  }
  ::close(fd);
  return ok;
}
