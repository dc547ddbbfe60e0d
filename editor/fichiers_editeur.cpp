// Files of the editor.
#include "editor/fichiers_editeur.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "common/executable_file.h"
#include "common/link.h"

bool Lit_Fichier_Source(const std::string& chemin, std::string& octets, std::string& erreur) {
  if (Lit_Fichier_Entier(chemin, octets)) return true;
  erreur = "Cannot open file \"" + chemin + "\". " + std::strerror(errno);
  return false;
}

bool Ecrit_Fichier_Sur(const std::string& chemin, const std::string& octets, bool executable,
                       std::string& erreur) {
  // The writer called reports its error number here for the message.
  int e = 0;
  bool ok = executable ? Ecrit_Executable(chemin, octets, &e) : Ecrit_Fichier_Remplace(chemin, octets, &e);
  if (!ok) erreur = "Cannot create file \"" + chemin + "\". " + std::strerror(e);
  return ok;
}

// An empty variable counts as unset. When the runtime folder yields nothing the cache is tried: a
// HOME of /home/u gives /home/u/.cache/meridolan.
std::string Dossier_Prive_Editeur() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) {
    std::string d = Dossier_Lien();
    if (!d.empty()) return d;
  }
  std::string cache;
  const char* c = std::getenv("XDG_CACHE_HOME");
  if (c && *c) {
    cache = c;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    cache = std::string(home) + "/.cache";
    // Creates only the last level, so HOME itself must exist; a .cache already there is fine.
    if (::mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) return {};
  }
  std::string d = cache + "/meridolan";
  // A folder that Dossier_Prive refuses gives an empty string, which callers must test before
  // building a path.
  return Dossier_Prive(d) ? d : std::string();
}
