#pragma once
// What runs in the process of one case: the interpreter started as its program
// entry starts it, with a dialog layer that answers every box at once and a
// simulated user, then closed as the user would close it.
#include <cstddef>
#include <string>

#include "tests/fuzz/link_cases.h"

namespace fuzz {

// The exit status of a case whose harness could not start (not the program's fault).
inline constexpr int kStatut_Harnais = 97;

struct Environnement_Cas {
  std::string dossier;    // the case's own folder (work/ and run/ inside), created empty
  size_t memoire = 0;     // address-space limit of builds without AddressSanitizer
  bool cloture = true;    // apply the fence (sandbox.h)
  int essai_harnais = 0;  // self-test: 1 crashes, 2 takes memory without end
};

// The case is a program: the interpreter runs it as "meridolan prog.bas", or,
// for one program in five (chosen by its text), as a program sent by the
// editor. Ends the process.
[[noreturn]] void Execute_Programme_Cas(const std::string& programme, const Environnement_Cas& e);
// The case is a link scenario: the interpreter waits for the editor's frames
// and a thread of this process writes the scenario to its socket. Ends the process.
[[noreturn]] void Execute_Scenario_Cas(const Scenario_Lien& s, const Environnement_Cas& e);

// The folders inside a case's folder.
std::string Dossier_Travail(const std::string& dossier);
std::string Dossier_Sockets(const std::string& dossier);

}  // namespace fuzz
