#pragma once
// The interpreter's side of the editor link and of the program block.
#include <string>
#include <vector>

// Reads the program block appended to the executable at chemin; false when there is none.
bool Lit_Programme_Executable(const std::string& chemin, std::vector<std::string>& lignes);

// Stops listening (end of the process).
void Arrete_Lien_Interpreteur();

// While it is true only a close request is served: the user events that
// frames bring meanwhile are kept, in order, for Rejoue_Trames_Differees.
extern bool Fermeture_Seule;
// Raises the user events kept while Fermeture_Seule held.
void Rejoue_Trames_Differees();
