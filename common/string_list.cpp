/*
 * Turns bytes into lines and lines back into bytes. Loading reads the whole file in binary mode
 * and hands it to the splitter, so mixed line ends are accepted; joining writes CR LF whatever the
 * source used.
 */
#include "common/string_list.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/erreur_externe.h"

std::vector<std::string> Decoupe_Lignes(std::string_view octets) {
  std::vector<std::string> lignes;
  size_t debut = 0, i = 0, n = octets.size();
  while (i < n) {
    char c = octets[i];
    if (c == '\r' || c == '\n') {
      lignes.emplace_back(octets.substr(debut, i - debut));
      // CR LF is one break: without this skip, "a\r\nb" would give an empty line between a and b.
      if (c == '\r' && i + 1 < n && octets[i + 1] == '\n') ++i;
      debut = ++i;
    } else {
      ++i;
    }
  }
  if (debut < n) lignes.emplace_back(octets.substr(debut));
  return lignes;
}

std::vector<std::string> Charge_Lignes(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) {
    // Saved first, since building the message may change errno.
    int e = errno;
    throw Erreur_Externe("Cannot open file \"" + chemin + "\". " + std::strerror(e));
  }
  std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) throw Erreur_Externe("Cannot read file \"" + chemin + "\"");
  return Decoupe_Lignes(octets);
}

std::string Joint_Lignes(const std::vector<std::string>& lignes) {
  std::string r;
  for (const auto& l : lignes) {
    r += l;
    r += "\r\n";
  }
  return r;
}
