#pragma once
// The item lists of MEMO, COMBO, LIST and DLIST objects, shared by the item
// statements (lists.cpp) and the statements that load or save an object's
// contents from files (FILE_LOAD, FILE_SAVE, FONT_NAMES_*).
#include <cstdint>
#include <string>
#include <vector>

// The kinds whose items the item statements fill: MEMO, COMBO, LIST, DLIST
// and the reserved list code 24 (which has no platform class; nothing changes).
bool Type_A_Items(int32_t type);
// Appends Windows-1252 lines to the items of object n (a list kept sorted
// puts each in its place).
void Ajoute_Items(int32_t n, const std::vector<std::string>& lignes);
// Removes every item of object n (a COMBO's edit text too).
void Vide_Items(int32_t n);
// The items of object n as Windows-1252 lines (a MEMO's lines).
std::vector<std::string> Lignes_Items(int32_t n);
