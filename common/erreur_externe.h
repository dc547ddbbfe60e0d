#pragma once
// The one exception type for platform faults that no statement turns into an
// error number. Caught where the application's exception handler stands and
// shown in the "Erreur Externe" box. The message is Windows-1252 text.
#include <stdexcept>
#include <string>

struct Erreur_Externe : std::runtime_error {
  explicit Erreur_Externe(const std::string& message) : std::runtime_error(message) {}
};
