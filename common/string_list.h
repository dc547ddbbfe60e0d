#pragma once
// Line lists as the platform's string lists load and save them.
#include <string>
#include <string_view>
#include <vector>

// Splits bytes into lines ending at CR LF, CR or LF; a final line break adds no empty line.
std::vector<std::string> Decoupe_Lignes(std::string_view octets);
// Loads a file's lines; raises Erreur_Externe when the file cannot be read.
std::vector<std::string> Charge_Lignes(const std::string& chemin);
// Joins lines with CR LF after every line.
std::string Joint_Lignes(const std::vector<std::string>& lignes);
