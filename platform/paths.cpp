#include "platform/paths.h"

bool Chemin_Linux(std::string_view nom, std::string& chemin) {
  chemin.assign(nom);
  return true;
}
std::string Chemin_Programme(const std::string& chemin_linux) { return chemin_linux; }
bool Racine_Lecteur(char, std::string&) { return false; }
bool Fichier_Existe(std::string_view) { return false; }
bool Dossier_Existe(std::string_view) { return false; }
