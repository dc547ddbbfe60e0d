#pragma once
// The resources of the running program: every statement that loads a named
// file asks here first for a resource of the executable named as the file is
// written (upper-cased), then reads the file from disk.
#include <string>
#include <string_view>

// Resource types of the files that statements load.
inline constexpr std::string_view kRessource_Texte = "RCDATA";   // text files
inline constexpr std::string_view kRessource_Bitmap = "BITMAP";  // .BMP pictures
inline constexpr std::string_view kRessource_Jpeg = "JPEG";      // .JPG pictures

// The executable whose resources are read: "" (the start) is the running one
// (/proc/self/exe). Its table is read once, at the first lookup; naming a file
// (or "" again) drops what was read, so that the next lookup reads the table
// of that file.
void Fixe_Executable_Ressources(const std::string& chemin);

// The resource `nom` of type `type` (compared upper-cased) of the executable.
// False (`octets` empty) when it has no table, no such resource, or its data
// cannot be read.
bool Lit_Ressource_Programme(std::string_view nom, std::string_view type, std::string& octets);

// What a loader reads for the file `nom_fichier` as the program wrote it: the
// resource of that name upper-cased and of type `type` when the executable has
// it, else the file on disk (the program's name through the path layer). False
// (`octets` empty) when neither can be read.
bool Resource(const std::string& nom_fichier, std::string_view type, std::string& octets);
