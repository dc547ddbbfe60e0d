// The resources of the running program, and the loaders' "resource, then the
// disk" rule.
#include "interpreter/core/ressources_programme.h"

#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "common/executable_file.h"
#include "common/resources.h"
#include "platform/paths.h"

namespace {

// The table of the executable, read at the first lookup. The file stays open
// so that the data are read from the file the table came from.
struct Table_Programme {
  std::string chemin;  // "" = the running executable
  bool lue = false;
  int fd = -1;
  std::vector<Entree_Ressource> entrees;

  void Oublie() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    lue = false;
    entrees.clear();
  }

  void Lit() {
    lue = true;
    fd = ::open(chemin.empty() ? "/proc/self/exe" : chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (!Lit_Table_Ressources_Descripteur(fd, entrees)) {
      // No table: nothing will be read from this file.
      ::close(fd);
      fd = -1;
    }
  }
};

Table_Programme& Table() {
  static Table_Programme t;
  return t;
}

}  // namespace

void Fixe_Executable_Ressources(const std::string& chemin) {
  Table_Programme& t = Table();
  t.Oublie();
  t.chemin = chemin;
}

bool Lit_Ressource_Programme(std::string_view nom, std::string_view type, std::string& octets) {
  octets.clear();
  Table_Programme& t = Table();
  if (!t.lue) t.Lit();
  if (t.fd < 0) return false;
  const Entree_Ressource* e = Cherche_Ressource(t.entrees, nom, type);
  return e && Lit_Donnees_Ressource(t.fd, *e, octets);
}

bool Resource(const std::string& nom_fichier, std::string_view type, std::string& octets) {
  if (Lit_Ressource_Programme(nom_fichier, type, octets)) return true;
  std::string chemin;
  if (Chemin_Linux(nom_fichier, chemin) && Lit_Fichier_Entier(chemin, octets)) return true;
  octets.clear();
  return false;
}
