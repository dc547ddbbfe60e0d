#pragma once
// What a statement's handler may keep with the statement between two runs of
// it: the statement text at the same index (or the same other text run there,
// such as the THEN part of a one-line IF) finds its memory again; any other
// text starts with an empty one. The handler decides what it keeps and when
// that is still right: table indexes of variables, for example, hold while
// Generation_Variables and Contexte_Variables() are those it saw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/core/expression.h"

struct Memoire_Instruction {
  bool Prete = false;       // set by the handler once it has filled the memory
  uint64_t Generation = 0;  // for the handler: e.g. Generation_Variables when filled
  uint64_t Contexte = 0;    // for the handler: e.g. Contexte_Variables() when filled
  int32_t Entiers[6] = {};
  Expression_Preparee Expressions[2];
  std::vector<Expression_Preparee> Liste;  // for the handler: a list of texts, ready to evaluate
  std::string Texte;  // for the handler: a text of the statement it shows
};

// The memory of the statement that Execute_Instruction is running. A handler
// takes it before anything that may run other statements (events, dialogs).
Memoire_Instruction& Memoire_Instruction_Courante_Lente();
// Where Execute_Instruction keeps the running statement's memory (null
// outside a statement).
extern std::unique_ptr<Memoire_Instruction>* Memoire_Courante;
inline Memoire_Instruction& Memoire_Instruction_Courante() {
  if (Memoire_Courante != nullptr && *Memoire_Courante) [[likely]]
    return **Memoire_Courante;
  return Memoire_Instruction_Courante_Lente();
}
