// meridolan-build <interpreter> <program.bas> <output>
//
// Builds a stand-alone application: a copy of the interpreter file followed by
// the program block of the source file's lines. The result is written under a
// temporary name in the output's folder and renamed into place, mode 0755.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/erreur_externe.h"
#include "common/executable_file.h"
#include "common/program_block.h"
#include "common/string_list.h"

namespace {

int Echec(const std::string& message) {
  std::fprintf(stderr, "meridolan-build: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: meridolan-build <interpreter> <program.bas> <output>\n");
    return 1;
  }
  std::string interpreteur = argv[1], source = argv[2], sortie = argv[3];

  std::string image;
  if (!Lit_Fichier_Entier(interpreteur, image))
    return Echec("cannot read the interpreter \"" + interpreteur + "\": " + std::strerror(errno));

  std::vector<std::string> lignes;
  try {
    lignes = Charge_Lignes(source);
  } catch (const Erreur_Externe& e) {
    return Echec(e.what());
  }

  size_t refusee = 0;
  if (!Ecrit_Program_Block(lignes, image, &refusee)) {
    if (refusee < lignes.size() && lignes[refusee].size() > Longueur_Ligne_Max)
      return Echec("line " + std::to_string(refusee + 1) + " of \"" + source + "\" is longer than " +
                   std::to_string(Longueur_Ligne_Max) + " bytes; no application was built");
    return Echec("the program of \"" + source + "\" is too large; no application was built");
  }

  int erreur = 0;
  if (!Ecrit_Executable(sortie, image, &erreur))
    return Echec("cannot write \"" + sortie + "\": " + std::strerror(erreur));
  return 0;
}
