#pragma once
// The interpreter's side of the editor link and of the program block.
#include <string>
#include <vector>

// Reads the program block appended to the executable at chemin; false when there is none.
bool Lit_Programme_Executable(const std::string& chemin, std::vector<std::string>& lignes);

// Stops listening (end of the process).
void Arrete_Lien_Interpreteur();
