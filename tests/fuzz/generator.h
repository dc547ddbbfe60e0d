#pragma once
// Programs for the fuzzer: built from a grammar of the language (the keyword
// table and the function registry of the interpreter), or mutated from the
// programs of the source tree; every program then goes through Assainit, which
// keeps it away from the file system outside its folder, from other processes
// and from the network.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/rng.h"

namespace fuzz {

// The programs of the source tree that mutations start from.
struct Corpus {
  std::vector<std::string> programmes;
  std::vector<std::string> origines;  // where each came from, for the log
};

// Loads examples/*.bas, the .bas files under tests/, the BASIC texts that the
// test sources pass to the interpreter (their string literals) and the
// README's primer, from the source folder racine. Sorted, so that a seed gives
// the same cases on every machine with the same tree.
Corpus Charge_Corpus(const std::string& racine);

// A program from the grammar.
std::string Genere_Programme(Aleatoire& r);
// A short program for the editor link (events, a loop that serves messages).
std::string Genere_Programme_Lien(Aleatoire& r);
// A mutation of a program of the corpus (a generated one when it is empty).
std::string Mute_Programme(Aleatoire& r, const Corpus& corpus);

// Neutralises what a program must not do under the fuzzer: statements that
// start other programs, mail, load libraries, write, move or delete files or
// folders, or drive devices become unknown statements; TRACE_ON and CHAIN get a
// file name inside the program's folder. Applied to every program, generated,
// mutated or replayed.
std::string Assainit(const std::string& programme);

// The file CHAIN runs (created in the program's folder before each run).
inline constexpr const char* kFichier_Chaine = "chained.bas";
inline constexpr const char* kProgramme_Chaine = "DIM Z%\r\nZ% = 7\r\nPRINT Z%\r\nEND\r\n";

}  // namespace fuzz
