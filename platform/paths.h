#pragma once
// Paths: the Windows-style names that programs use for files and folders
// ("C:\dir\f.txt", "dir\f.txt", drive letters, backslashes) mapped to Linux
// paths, in the one layer that every statement and function naming a file
// uses. Names are Windows-1252 texts; Linux paths are what the file system
// takes (UTF-8 bytes).
//
// "\" is a separator like "/". A leading drive "X:" (any case, also "X:name")
// maps through the drive table: C: is "/", other letters come from the
// variable MERIDOLAN_DRIVES ("D=/media/usb;E=/srv"); an unmapped letter or a
// network name ("\\server\share") names nothing. A path missing as mapped is
// resolved folder by folder ignoring the case of A-Z (the exact name first,
// else the first entry equal but for case, in byte order); a part that does
// not exist keeps its name as written.
#include <string>
#include <string_view>

// The Linux path of a program's name; false when it names nothing.
bool Chemin_Linux(std::string_view nom, std::string& chemin);
// A program's name for a Linux path (an absolute path under C: = "/", or
// under the longest mapped drive root that holds it), with backslashes:
// "/home/u/a.txt" gives "C:\home\u\a.txt".
std::string Chemin_Programme(const std::string& chemin_linux);
// The Linux folder of a drive letter (A-Z, any case); false when unmapped.
bool Racine_Lecteur(char lettre, std::string& racine);
// The name names an existing file (never a folder), or an existing folder.
bool Fichier_Existe(std::string_view nom);
bool Dossier_Existe(std::string_view nom);
