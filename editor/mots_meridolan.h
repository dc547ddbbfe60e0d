#pragma once
// The words the highlighter colours as keywords, upper case: every statement
// keyword (without its trailing blank), every built-in function name and every
// system variable name of the language, less a few that are not coloured
// (the test statements and functions, the declarations of library commands
// and functions, and some others), plus the words that no table holds but
// programs write: AND, OR, NOT, TO, STEP, THEN, SUB, INCLUDE, DELETE_ALL and
// INSTR_LAST.
//
// The editor links nothing of the interpreter, so the list is the editor's
// own; a test compares it with the interpreter's tables.
#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kNombre_Mots_Meridolan = 642;
extern const std::array<std::string_view, kNombre_Mots_Meridolan> kMots_Meridolan;
