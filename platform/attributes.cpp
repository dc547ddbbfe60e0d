// File attributes on a POSIX file system.
#include "platform/attributes.h"

#include <sys/stat.h>

int32_t Attributs_Fichier(const std::string& chemin) {
  struct stat s {};
  if (::stat(chemin.c_str(), &s) != 0) return -1;
  int32_t a = kAttribut_Archive;
  if (S_ISDIR(s.st_mode)) a = kAttribut_Dossier;
  if ((s.st_mode & S_IWUSR) == 0) a |= kAttribut_Lecture_Seule;
  return a;
}

bool Est_Lecture_Seule(const std::string& chemin) {
  const int32_t a = Attributs_Fichier(chemin);
  return a >= 0 && (a & kAttribut_Lecture_Seule) != 0;
}
