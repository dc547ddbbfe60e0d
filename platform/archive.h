#pragma once
// ZIP archives on libzip. Paths are Linux paths; `nom` is the program's name
// of the archive (Windows-1252), which the faults name. Every fault throws
// Erreur_Externe.
#include <string>

class Archiveur {
 public:
  // Makes the archive anew from every file and folder under dossier: names
  // relative to it with "/" separators, empty folders kept, modification
  // times kept, the archive itself left out, links to folders not followed.
  // The archive is written under a temporary name and renamed into place,
  // so a failure keeps the file that was there.
  void Ajoute(const std::string& dossier, const std::string& archive, const std::string& nom);
  // Extracts every entry into dossier, made with the folders it needs;
  // existing files are replaced. Every entry is checked first: a name that
  // is absolute, starts with a drive letter, has a ".." part or leads out of
  // dossier through a link refuses the whole archive (nothing written).
  // Stored links are not created.
  void Extrait(const std::string& archive, const std::string& dossier, const std::string& nom);
};
