#pragma once
// The cases and the processes that run them: each case runs in a child of
// this process (which never starts Qt itself), with a time limit and a memory
// limit, and its end is classified.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/generator.h"
#include "tests/fuzz/link_cases.h"

namespace fuzz {

enum class Genre_Cas : uint8_t { Grammaire, Mutation, Lien };

struct Cas {
  uint64_t graine = 0, index = 0;
  Genre_Cas genre = Genre_Cas::Grammaire;
  std::string programme;   // Grammaire, Mutation
  Scenario_Lien scenario;  // Lien
  int essai_harnais = 0;   // self-test faults (child.h)

  // The file a failure is saved as, and its name's extension.
  std::string Octets() const;
  const char* Extension() const { return genre == Genre_Cas::Lien ? ".mlk" : ".bas"; }
  const char* Nom_Genre() const;
};

// Shares of the three kinds of case, in percent.
struct Proportions {
  int grammaire = 58, mutation = 30, lien = 12;
};

// Case `index` of the seed: the same on every run.
Cas Fabrique_Cas(uint64_t graine, uint64_t index, const Corpus& corpus, const Proportions& proportions);
// A saved case (a program, or a link scenario by its magic).
bool Charge_Cas(const std::string& fichier, Cas& cas);

enum class Issue : uint8_t {
  Ok,
  Delai,      // ran longer than the limit: stopped, not a failure
  Ressource,  // used more memory than the limit: stopped, not a failure
  Plantage,   // crash, sanitizer report, abnormal end: a failure
  Harnais,    // the harness could not start the case
};
const char* Nom_Issue(Issue i);

struct Resultat {
  Issue issue = Issue::Ok;
  int statut = 0;  // as waitpid gives it
  double secondes = 0;
  size_t memoire_max = 0;  // the highest resident size seen, in bytes
  std::string sortie;      // what the case wrote on stderr (capped)
  std::string rapport;     // the sanitizer or crash report in it
  std::string signature;   // kind of fault and the first frame in the interpreter
};

struct Reglages {
  int postes = 1;  // cases at a time
  int delai_ms = 3000;
  size_t memoire = size_t{2048} << 20;
  bool cloture = true;
};

// Runs cases in parallel.
class Pool {
 public:
  explicit Pool(const Reglages& r);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  bool Poste_Libre() const;
  int En_Cours() const;
  // Starts the case in a free slot; `etiquette` comes back with its result.
  void Lance(const Cas& cas, uint64_t etiquette);
  // The cases that ended within `ms` (at least one unless none runs or time is up).
  std::vector<std::pair<uint64_t, Resultat>> Attend(int ms);

 private:
  struct Poste {
    pid_t pid = 0;
    uint64_t etiquette = 0;
    std::chrono::steady_clock::time_point debut;
    int arret = 0;  // 1 stopped for time, 2 for memory
    size_t memoire_max = 0;
    std::string dossier;
  };
  Resultat Fin(Poste& p, int statut);

  Reglages r_;
  std::string base_;
  std::vector<Poste> postes_;
};

// Runs one case and waits for its end.
Resultat Execute_Un(const Cas& cas, const Reglages& r);

// The classification of a case's end (exposed for the tests).
Resultat Classe(int statut, int arret, const std::string& sortie);

}  // namespace fuzz
