// Paths: program names (Windows-1252, Windows style) to Linux paths and back.
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/cp1252.h"

namespace {

bool Est_Separateur(char c) { return c == '/' || c == '\\'; }

char Lettre_Ascii_Majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Est_Lettre_Lecteur(char c) {
  const char m = Lettre_Ascii_Majuscule(c);
  return m >= 'A' && m <= 'Z';
}

// A part of a program's name in the file system's encoding (UTF-8).
std::string Octets_Systeme(std::string_view texte_1252) {
  const QByteArray b = QFile::encodeName(Depuis_1252(texte_1252));
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// The parts of a Linux path between its slashes (empty parts dropped).
std::vector<std::string> Parties(std::string_view chemin) {
  std::vector<std::string> r;
  size_t i = 0;
  while (i < chemin.size()) {
    while (i < chemin.size() && chemin[i] == '/') ++i;
    const size_t debut = i;
    while (i < chemin.size() && chemin[i] != '/') ++i;
    if (i > debut) r.emplace_back(chemin.substr(debut, i - debut));
  }
  return r;
}

// A folder path and a part joined by one slash.
std::string Joint(const std::string& dossier, const std::string& partie) {
  if (!dossier.empty() && dossier.back() == '/') return dossier + partie;
  return dossier + "/" + partie;
}

// A path with no repeated slashes and no trailing slash ("/" stays "/").
std::string Nettoie(std::string_view chemin) {
  std::string r;
  r.reserve(chemin.size());
  for (char c : chemin)
    if (c != '/' || r.empty() || r.back() != '/') r += c;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

bool Entree_Existe(const std::string& chemin) {
  struct stat s;
  return lstat(chemin.c_str(), &s) == 0;
}

bool Egal_Sauf_Casse(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lettre_Ascii_Majuscule(a[i]) != Lettre_Ascii_Majuscule(b[i])) return false;
  return true;
}

// The first entry of a folder (in byte order) equal to nom but for the case
// of A-Z; false when none.
bool Cherche_Sans_Casse(const std::string& dossier, const std::string& nom, std::string& trouve) {
  DIR* d = opendir(dossier.c_str());
  if (d == nullptr) return false;
  bool ok = false;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == ".." || !Egal_Sauf_Casse(n, nom)) continue;
    if (!ok || n < trouve) trouve = n;  // std::string compares bytes as unsigned
    ok = true;
  }
  closedir(d);
  return ok;
}

// The mapped path when it exists; else resolved folder by folder, each part
// taken as written when it exists, else as the first entry equal but for
// case; from the first part found neither way, the rest as written.
std::string Resout(const std::string& racine, const std::vector<std::string>& parties) {
  std::string exact = racine;
  for (const std::string& p : parties) exact = Joint(exact, p);
  if (parties.empty() || Entree_Existe(exact)) return exact;
  std::string courant = racine;
  size_t i = 0;
  for (; i < parties.size(); ++i) {
    const std::string candidat = Joint(courant, parties[i]);
    if (Entree_Existe(candidat)) {
      courant = candidat;
      continue;
    }
    std::string trouve;
    if (!Cherche_Sans_Casse(courant, parties[i], trouve)) break;
    courant = Joint(courant, trouve);
  }
  for (; i < parties.size(); ++i) courant = Joint(courant, parties[i]);
  return courant;
}

}  // namespace

bool Racine_Lecteur(char lettre, std::string& racine) {
  if (!Est_Lettre_Lecteur(lettre)) return false;
  const char l = Lettre_Ascii_Majuscule(lettre);
  if (l == 'C') {
    racine = "/";
    return true;
  }
  const char* table = std::getenv("MERIDOLAN_DRIVES");
  if (table == nullptr) return false;
  // "D=/media/usb;E=/srv": blanks around the letter and the folder are
  // ignored; a folder must be absolute; a letter given twice takes the last.
  const std::string_view t(table);
  bool trouve = false;
  size_t i = 0;
  while (i <= t.size()) {
    size_t fin = t.find(';', i);
    if (fin == std::string_view::npos) fin = t.size();
    const std::string entree = Trim(t.substr(i, fin - i));
    i = fin + 1;
    const size_t egal = entree.find('=');
    if (egal == std::string::npos) continue;
    const std::string cle = Trim(std::string_view(entree).substr(0, egal));
    const std::string dossier = Trim(std::string_view(entree).substr(egal + 1));
    if (cle.size() != 1 || Lettre_Ascii_Majuscule(cle[0]) != l || dossier.empty() || dossier[0] != '/')
      continue;
    racine = Nettoie(dossier);
    trouve = true;
  }
  return trouve;
}

bool Chemin_Linux(std::string_view nom, std::string& chemin) {
  if (nom.empty() || nom.find('\0') != std::string_view::npos) return false;
  std::string racine;
  std::vector<std::string> parties;
  std::string_view reste = nom;
  if (nom.size() >= 2 && nom[1] == ':' && Est_Lettre_Lecteur(nom[0])) {
    // "X:\dir" and "X:dir" both start at the drive's root.
    if (!Racine_Lecteur(nom[0], racine)) return false;
    reste = nom.substr(2);
  } else if (nom.size() >= 2 && Est_Separateur(nom[0]) && Est_Separateur(nom[1])) {
    return false;  // a network name: no share is reachable here
  } else if (Est_Separateur(nom[0])) {
    racine = "/";  // the root of the current drive, C:
  } else {
    std::error_code e;
    const std::filesystem::path ici = std::filesystem::current_path(e);
    if (e) return false;
    racine = "/";
    parties = Parties(ici.native());
  }
  // The parts of the name, with "." and ".." applied to the text as Windows
  // does (never above the drive's root).
  size_t i = 0;
  while (i < reste.size()) {
    while (i < reste.size() && Est_Separateur(reste[i])) ++i;
    const size_t debut = i;
    while (i < reste.size() && !Est_Separateur(reste[i])) ++i;
    if (i == debut) break;
    const std::string_view p = reste.substr(debut, i - debut);
    if (p == ".") continue;
    if (p == "..") {
      if (!parties.empty()) parties.pop_back();
      continue;
    }
    parties.push_back(Octets_Systeme(p));
  }
  chemin = Resout(racine, parties);
  // A trailing separator is kept: it names a folder only.
  if (!parties.empty() && Est_Separateur(nom.back())) chemin += '/';
  return true;
}

std::string Chemin_Programme(const std::string& chemin_linux) {
  auto en_programme = [](std::string_view octets) {
    std::string r = Vers_1252(QFile::decodeName(QByteArray(octets.data(), static_cast<qsizetype>(octets.size()))));
    for (char& c : r)
      if (c == '/') c = '\\';
    return r;
  };
  if (chemin_linux.empty()) return std::string();
  if (chemin_linux[0] != '/') return en_programme(chemin_linux);  // relative stays relative
  const std::string p = Nettoie(chemin_linux);
  char meilleure = 'C';
  std::string racine_meilleure = "/";
  for (char l = 'A'; l <= 'Z'; ++l) {
    std::string r;
    if (l == 'C' || !Racine_Lecteur(l, r) || r.size() <= racine_meilleure.size()) continue;
    if (p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/')) {
      meilleure = l;
      racine_meilleure = r;
    }
  }
  std::string reste = meilleure == 'C' ? p : p.substr(racine_meilleure.size());
  if (reste.empty()) reste = "/";
  if (chemin_linux.size() > 1 && chemin_linux.back() == '/' && reste.back() != '/') reste += '/';
  return std::string(1, meilleure) + ":" + en_programme(reste);
}

bool Fichier_Existe(std::string_view nom) {
  std::string chemin;
  struct stat s;
  return Chemin_Linux(nom, chemin) && stat(chemin.c_str(), &s) == 0 && !S_ISDIR(s.st_mode);
}

bool Dossier_Existe(std::string_view nom) {
  std::string chemin;
  struct stat s;
  return Chemin_Linux(nom, chemin) && stat(chemin.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}
