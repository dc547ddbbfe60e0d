// Names of the built-in functions as the lexer types them: the F list
// (numeric result) and the W list (string result, or a text argument and a
// numeric result). A library function declared by FUNCTION counts in both.
#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/variables.h"

namespace {

// Decides whether a name is a built-in function by upper-casing it and looking it up in hash sets
// built from two constant lists. When the list test fails, the name is looked up among the
// declared library functions, read afresh on each call so that later declarations are seen. The
// sets and the combined list are built on first use and then kept, with views into the string
// literals rather than copies.
constexpr std::array<std::string_view, 122> Noms_Numeriques = {
    "ABS", "ACOS", "ADR", "ASIN", "ATN", "BIN_AND",
    "BIN_OR", "BIN_XOR", "CARET_POSITION", "COLOR_PIXEL_BLUE", "COLOR_PIXEL_GREEN", "COLOR_PIXEL_RED",
    "CURVE_ANGLE", "CURVE_VALUE", "COUNT", "COS", "DEGREE_TO_RADIAN", "DISK_EXISTS",
    "DISK_KILO_FREE", "DISK_KILO_SIZE", "DLL_CALL0", "DLL_CALL1", "DLL_CALL2", "DLL_CALL3",
    "DLL_CALL4", "DLL_CALL5", "DLL_CALL6", "EVEN", "EXP", "FILE_EOF",
    "FILEBIN_POS", "FILEBIN_READ", "FILEBIN_SIZE", "FRAC", "HCOS", "HIDE",
    "HANDLE", "HANDLE_CANVAS", "HEIGHT", "HEIGHT_CLIENT", "HSIN", "HTAN",
    "ITEM_INDEX", "INACTIVE", "INSTR", "INSTR_POS", "INT", "LEFT",
    "LOG", "LOG10", "LOG2", "MESSAGE_CONFIRMATION_OK", "MESSAGE_CONFIRMATION_YES_NO", "MESSAGE_ERROR_OK",
    "MESSAGE_ERROR_YES_NO", "MESSAGE_INFORMATION_OK", "MESSAGE_INFORMATION_YES_NO", "MESSAGE_INPUT", "MESSAGE_WARNING_OK", "MESSAGE_WARNING_YES_NO",
    "MOD", "MOUSE_LEFT_DOWN", "MOUSE_LEFT_UP", "MOUSE_RIGHT_DOWN", "MOUSE_RIGHT_UP", "MOUSE_X_LEFT_DOWN",
    "MOUSE_X_LEFT_UP", "MOUSE_X_POSITION", "MOUSE_X_RIGHT_DOWN", "MOUSE_X_RIGHT_UP", "MOUSE_Y_LEFT_DOWN", "MOUSE_Y_LEFT_UP",
    "MOUSE_Y_POSITION", "MOUSE_Y_RIGHT_DOWN", "MOUSE_Y_RIGHT_UP", "ODD", "PARALLEL_INP", "PEEK",
    "POWER", "RADIAN_TO_DEGREE", "RND", "SGN", "SHOW", "SIN",
    "SQR", "TAN", "TOP", "WIDTH", "WIDTH_CLIENT", "WRAP_VALUE",
    "ACTIVE", "CHECKED", "CLICKED", "DOUBLE_CLICKED", "GRID_NUMBER_COLUMN", "GRID_NUMBER_ROW",
    "GRID_X_TO_COLUMN", "GRID_Y_TO_ROW", "MAX", "MIN", "OBJECT_EXISTS", "OBJECT_INTERNAL",
    "OBJECT_PARENT", "OBJECT_TYPE", "POSITION", "TEXT_HEIGHT", "TEXT_WIDTH", "SPRITE_EXISTS",
    "SPRITE_X_POSITION", "SPRITE_Y_POSITION", "O3D_COLLISION", "O3D_OBJECT_EXISTS", "O3D_OBJECT_TYPE", "O3D_X_POSITION",
    "O3D_X_ROTATE", "O3D_X_SCALE", "O3D_Y_POSITION", "O3D_Y_ROTATE", "O3D_Y_SCALE", "O3D_Z_POSITION",
    "O3D_Z_ROTATE", "O3D_Z_SCALE",
};

// Entries must be in upper case, since only the name looked up is converted. The length in the
// type must follow the list: too many names do not compile, and too few leave empty views at the
// end, which would make the empty name a function.
constexpr std::array<std::string_view, 49> Noms_Chaines = {
    "ASC", "DIR_EXISTS", "FILE_EXISTS", "HANDLE_FORM", "HEX", "LABEL",
    "LEN", "NUMERIC", "VAL", "VARIABLE", "CAPTION$", "CHR$",
    "EXCEL_READ$", "FILEBIN_HEXA_READ$", "FILE_EXTRACT_EXTENSION$", "FILE_EXTRACT_DISK$", "FILE_EXTRACT_NAME$", "FILE_EXTRACT_PATH$",
    "FILE_READ$", "FILE_READLN$", "FTESTI$", "FTESTII$", "FTESTIII$", "FTESTR$",
    "FTESTRR$", "FTESTRRR$", "HEX$", "INSERT$", "ITEM_READ$", "ITEM_INDEX$",
    "LIBRARY$", "LOWER$", "LEFT$", "LTRIM$", "MESSAGE_INPUT$", "MID$",
    "PARAM_VALUE$", "REVERSE$", "RIGHT$", "RIGHT_POS$", "RTRIM$", "SELECT_READ$",
    "STRING$", "STR$", "TEXT$", "TRIM$", "UPPER$", "FILE_NAME$",
    "GRID_READ$",
};

// Converts a to z only, whatever the locale; digits, '_', '$' and accented bytes stay as they are.
// "left$" gives "LEFT$": 'l' is 108, and 108 - 97 + 65 = 76 is 'L'.
std::string Majuscules(std::string_view nom) {
  std::string r(nom);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// One set per list (a template over the list's length alone would give two
// lists of the same length one set).
const std::unordered_set<std::string_view>& Ensemble_Numeriques() {
  static const std::unordered_set<std::string_view> ensemble(Noms_Numeriques.begin(),
                                                             Noms_Numeriques.end());
  return ensemble;
}
const std::unordered_set<std::string_view>& Ensemble_Chaines() {
  static const std::unordered_set<std::string_view> ensemble(Noms_Chaines.begin(), Noms_Chaines.end());
  return ensemble;
}

// A name declared by FUNCTION (entries 1 .. Nombre_Fonctions_Librairie hold upper-cased names).
bool Est_Fonction_Librairie(const std::string& nom) {
  // The name must already be in upper case, as both callers pass it. With no declared function the
  // table is not searched; a result of 0 means not found.
  return Nombre_Fonctions_Librairie > 0 &&
         Entree_Declaree(Table_Fonctions_Librairie, Nombre_Fonctions_Librairie, nom) != 0;
}

}  // namespace

// The '$' is part of the name: "left" is found here, while "left$" is found only in the other
// list.
bool Est_Fonction_Numerique(const std::string& nom) {
  std::string m = Majuscules(nom);
  return Ensemble_Numeriques().count(m) > 0 || Est_Fonction_Librairie(m);
}

// True does not prove a string result: "len" is accepted here without a '$', and so is any
// declared library function.
bool Est_Fonction_Chaine(const std::string& nom) {
  std::string m = Majuscules(nom);
  return Ensemble_Chaines().count(m) > 0 || Est_Fonction_Librairie(m);
}

// Numeric names come first, at 0 to 121, then the 49 others at 122 to 170. Library functions are
// not included, and the reference stays valid between calls because the vector is static.
const std::vector<std::string_view>& Noms_Fonctions_Integrees() {
  static const std::vector<std::string_view> noms = [] {
    std::vector<std::string_view> v(Noms_Numeriques.begin(), Noms_Numeriques.end());
    v.insert(v.end(), Noms_Chaines.begin(), Noms_Chaines.end());
    return v;
  }();
  return noms;
}
