// meridolan-build <interpreter> <program.bas> <output>
//
// Builds a stand-alone application: a copy of the interpreter file followed by
// the program block of the source file's lines. The result is written under a
// temporary name in the output's folder and renamed into place, mode 0755.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/erreur_externe.h"
#include "common/program_block.h"
#include "common/string_list.h"

namespace {

bool Lit_Fichier(const std::string& chemin, std::string& octets) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return false;
  octets.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

std::string Dossier_De(const std::string& chemin) {
  size_t p = chemin.rfind('/');
  if (p == std::string::npos) return ".";
  if (p == 0) return "/";
  return chemin.substr(0, p);
}

bool Ecrit_Tout(int fd, const std::string& octets) {
  size_t fait = 0;
  while (fait < octets.size()) {
    ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    fait += static_cast<size_t>(n);
  }
  return true;
}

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
  if (!Lit_Fichier(interpreteur, image))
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

  std::string modele = Dossier_De(sortie) + "/.meridolan-build-XXXXXX";
  std::vector<char> nom(modele.begin(), modele.end());
  nom.push_back('\0');
  int fd = ::mkstemp(nom.data());
  if (fd < 0) return Echec("cannot create a file beside \"" + sortie + "\": " + std::strerror(errno));
  bool ok = Ecrit_Tout(fd, image) && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
  int erreur = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    erreur = errno;
  }
  if (ok && ::rename(nom.data(), sortie.c_str()) != 0) {
    ok = false;
    erreur = errno;
  }
  if (!ok) {
    ::unlink(nom.data());
    return Echec("cannot write \"" + sortie + "\": " + std::strerror(erreur));
  }
  return 0;
}
