// meridolan-resource <executable> <name> <type> <data file> [<name> <type> <data file>...] <output>
//
// Writes <output>: the executable with each resource <name> of type <type>
// (both upper-cased) holding the bytes of its <data file>, added to its table
// or replacing the resource of the same type and name. A program block at the
// end of the executable stays after the table. The result is written under a
// temporary name in the output's folder and renamed into place, mode 0755.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/executable_file.h"
#include "common/program_block.h"
#include "common/resources.h"

namespace {

int Echec(const std::string& message) {
  std::fprintf(stderr, "meridolan-resource: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 3) % 3 != 0) {
    std::fprintf(stderr,
                 "usage: meridolan-resource <executable> <name> <type> <data file> "
                 "[<name> <type> <data file>...] <output>\n");
    return 1;
  }
  const std::string entree = argv[1], sortie = argv[argc - 1];
  std::string executable;
  if (!Lit_Fichier_Entier(entree, executable))
    return Echec("cannot read \"" + entree + "\": " + std::strerror(errno));
  struct Ajout {
    std::string nom, type, octets;
  };
  std::vector<Ajout> ajouts;
  for (int i = 2; i < argc - 1; i += 3) {
    Ajout a{argv[i], argv[i + 1], {}};
    const std::string donnees = argv[i + 2];
    if (a.nom.empty() || a.type.empty()) return Echec("the resource's name and type must not be empty");
    if (!Lit_Fichier_Entier(donnees, a.octets))
      return Echec("cannot read \"" + donnees + "\": " + std::strerror(errno));
    ajouts.push_back(std::move(a));
  }

  std::vector<std::string> lignes;
  uint64_t debut_bloc = executable.size();
  Lit_Program_Block(executable, lignes, &debut_bloc);
  std::string bloc = executable.substr(static_cast<size_t>(debut_bloc));
  executable.resize(static_cast<size_t>(debut_bloc));
  try {
    for (const Ajout& a : ajouts) Ajoute_Ressource(executable, a.nom, a.type, a.octets);
  } catch (const std::exception& e) {
    return Echec(std::string("cannot add the resource: ") + e.what());
  }
  executable += bloc;

  int erreur = 0;
  if (!Ecrit_Executable(sortie, executable, &erreur))
    return Echec("cannot write \"" + sortie + "\": " + std::strerror(erreur));
  return 0;
}
