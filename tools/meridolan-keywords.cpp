// meridolan-keywords <source folder> <output>
//
// Checks the keyword base's source (noms.txt and part*.txt of the folder) and
// writes the base the editor carries as its resource KEYWORDS. A fault of the
// source is reported with its file, line and rule, and nothing is written.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/mots_cles/generateur_mots_cles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: meridolan-keywords <source folder> <output>\n");
    return 1;
  }
  Resultat_Mots_Cles r = Genere_Base_Dossier(argv[1]);
  if (!r.erreurs.empty()) {
    for (const auto& e : r.erreurs) std::fprintf(stderr, "%s\n", e.Texte().c_str());
    return 1;
  }
  const std::string sortie = argv[2], temporaire = sortie + ".tmp";
  {
    std::ofstream f(temporaire, std::ios::binary | std::ios::trunc);
    f.write(r.base.data(), static_cast<std::streamsize>(r.base.size()));
    if (!f) {
      std::fprintf(stderr, "meridolan-keywords: cannot write \"%s\"\n", temporaire.c_str());
      return 1;
    }
  }
  if (std::rename(temporaire.c_str(), sortie.c_str()) != 0) {
    std::fprintf(stderr, "meridolan-keywords: cannot write \"%s\"\n", sortie.c_str());
    return 1;
  }
  return 0;
}
