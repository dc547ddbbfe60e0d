#pragma once
// Error: run-time and structure errors, their texts in English and French,
// the report routine and the handler of uncaught exceptions.
#include <cstdint>
#include <string>

extern std::string Message_Erreur;
extern int32_t Numero_Erreur;
extern std::string Ligne_Erreur;
extern uint8_t Sur_Erreur_Actif;
extern int32_t Ligne_Sur_Erreur;

// Always true; the caller leaves the statement at once.
bool Erreur_Execution(int32_t n);
bool Erreur_Structure(int32_t n);
// A run-time error raised inside an evaluation (a library that cannot be
// loaded): reported as Erreur_Execution does, then the statement is left by
// Erreur_Rapportee, which Execute_Instruction takes, so that the statement
// adds no error of its own. Ligne: where the program goes on (the error
// handler's line after a diversion).
struct Erreur_Rapportee {
  int32_t Ligne;
};
[[noreturn]] void Erreur_Execution_Dans_Evaluation(int32_t n);
void Rapporte_Erreur(const std::string& message, const std::string& ligne);
// The object-capacity report, without diversion or trace.
void Rapporte_Capacite_Objets();

// Texts in the language langue (1 English, 2 French); empty for unknown numbers.
std::string Texte_Erreur_Execution(int32_t n, int langue);
std::string Texte_Erreur_Structure(int32_t n, int langue);

// Shows an uncaught exception's message in the "Erreur Externe" box.
void Application_Exception(const std::string& message);

// Runs f; an Erreur_Externe or other exception that leaves it goes to
// Application_Exception. Used where the application's handler stands.
template <class F>
void Sous_Gestionnaire_Exceptions(F&& f);

// ---- trace file ----
extern uint8_t Trace_Active;
bool Ouvre_Trace(const std::string& nom);   // creates the file empty
void Ecrit_Trace(const std::string& texte); // date "|" time + texte; raises on failure
void Ferme_Trace();
std::string Date_Courte();
std::string Heure_Longue();

// Detail texts chosen by Langue.
inline const std::string& Selon_Langue(const std::string& anglais, const std::string& francais);

#include <exception>
#include "common/erreur_externe.h"
#include "interpreter/core/unit1.h"

template <class F>
void Sous_Gestionnaire_Exceptions(F&& f) {
  try {
    f();
  } catch (const Erreur_Rapportee&) {
    // Already reported; the statement has ended.
  } catch (const Erreur_Externe& e) {
    Application_Exception(e.what());
  } catch (const std::exception& e) {
    Application_Exception(e.what());
  }
}

inline const std::string& Selon_Langue(const std::string& anglais, const std::string& francais) {
  return Langue == 2 ? francais : anglais;
}
