#pragma once
// File attributes as programs know them, on a POSIX file system: read-only
// (1) is the owner's write bit clear, folder (16) comes from the mode;
// hidden (2), system (4) and archive (32) live in the extended attribute
// "user.meridolan.attributes" (a decimal text; absent: archive only).
// Paths here are Linux paths (see paths.h).
#include <cstdint>
#include <string>

inline constexpr int32_t kAttribut_Lecture_Seule = 1;
inline constexpr int32_t kAttribut_Cache = 2;
inline constexpr int32_t kAttribut_Systeme = 4;
inline constexpr int32_t kAttribut_Dossier = 16;
inline constexpr int32_t kAttribut_Archive = 32;

// The extended attribute that keeps hidden, system and archive.
inline constexpr const char* kNom_Attribut_Etendu = "user.meridolan.attributes";

// The attributes of a file or folder; -1 when it does not exist.
int32_t Attributs_Fichier(const std::string& chemin);
// True when the file exists and is read-only. Opens for writing and
// deletions refuse such a file themselves (root ignores the mode bits).
bool Est_Lecture_Seule(const std::string& chemin);
// Gives an existing file or folder the attributes a (folder is ignored):
// read-only removes every write bit and its end gives the owner's back;
// hidden, system and archive go to the extended attribute. Only what
// differs is written. False when the file is missing or a write fails (no
// user extended attributes on its file system, no permission).
bool Ecrit_Attributs(const std::string& chemin, int32_t a);
