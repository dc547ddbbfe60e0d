// File attributes on a POSIX file system.
#include "platform/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr int32_t kAttributs_Etendus = kAttribut_Cache | kAttribut_Systeme | kAttribut_Archive;

// Hidden, system and archive of a file or folder; `absent` without the
// extended attribute (or with one that is not a decimal text).
int32_t Attributs_Etendus(const std::string& chemin, int32_t absent) {
  char texte[32];
  const ssize_t n = ::getxattr(chemin.c_str(), kNom_Attribut_Etendu, texte, sizeof texte - 1);
  if (n <= 0) return absent;
  texte[n] = '\0';
  char* fin = nullptr;
  const long v = std::strtol(texte, &fin, 10);
  if (fin == texte || *fin != '\0' || v < 0) return absent;
  return static_cast<int32_t>(v) & kAttributs_Etendus;
}

}  // namespace

int32_t Attributs_Fichier(const std::string& chemin) {
  struct stat s {};
  if (::stat(chemin.c_str(), &s) != 0) return -1;
  // A folder without the extended attribute is a folder only, a file archive only.
  int32_t a = S_ISDIR(s.st_mode) ? Attributs_Etendus(chemin, 0) | kAttribut_Dossier
                                 : Attributs_Etendus(chemin, kAttribut_Archive);
  if ((s.st_mode & S_IWUSR) == 0) a |= kAttribut_Lecture_Seule;
  return a;
}

bool Est_Lecture_Seule(const std::string& chemin) {
  const int32_t a = Attributs_Fichier(chemin);
  return a >= 0 && (a & kAttribut_Lecture_Seule) != 0;
}

bool Ecrit_Attributs(const std::string& chemin, int32_t a) {
  struct stat s {};
  if (::stat(chemin.c_str(), &s) != 0) return false;
  const int32_t actuels = Attributs_Fichier(chemin);
  if (actuels < 0) return false;
  const int32_t voulus = a & kAttributs_Etendus;
  if ((actuels & kAttributs_Etendus) != voulus) {
    const std::string texte = std::to_string(voulus);
    if (::setxattr(chemin.c_str(), kNom_Attribut_Etendu, texte.data(), texte.size(), 0) != 0)
      return false;
  }
  const bool lecture_seule = (a & kAttribut_Lecture_Seule) != 0;
  if (lecture_seule != ((s.st_mode & S_IWUSR) == 0)) {
    const mode_t mode = lecture_seule ? (s.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                                      : (s.st_mode | S_IWUSR);
    if (::chmod(chemin.c_str(), mode & 07777) != 0) return false;
  }
  return true;
}
