#pragma once
// The PRINT engine's texts printed into 3D scenes. Each print into a SCENE3D
// target adds one HUD text that the scene shows over its view until
// ClearPrint removes them all (or its scene goes).
#include <cstdint>
#include <string>
#include <vector>

struct Texte_HUD {
  int32_t Scene = 0;        // the SCENE3D object number (Cible_3D at the print)
  std::string Texte;        // Windows-1252
  float X = 0, Y = 0;       // pixels of the 3D view from its top-left corner
  int32_t Taille = 7;       // font size
  uint32_t Couleur = 0;     // Windows colour red + green * 256 + blue * 65536
  // Characters 32 to 255 can be shown.
  int32_t Premier_Caractere = 32, Dernier_Caractere = 255;
};

// Every HUD text made since the last ClearPrint, oldest first.
extern std::vector<Texte_HUD> Liste_Textes_HUD;
