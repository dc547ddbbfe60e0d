#pragma once
// In-process harness: runs a BASIC program through the real run sequence and
// records what it reported (message boxes, reports to the editor), what it
// printed, and whether it asked the application to terminate. No dialog blocks:
// boxes are answered from a queue (default: the first button).
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

class QTemporaryDir;

#include "platform/dialogs.h"

struct Boite_Enregistree {
  std::string texte;
  std::string titre;
  Genre_Boite genre;
  Boutons_Boite boutons;
};

// An input dialog the program showed.
struct Saisie_Enregistree {
  std::string titre, invite, texte;  // texte: the edit text it was shown with
};

struct Execution {
  std::vector<Boite_Enregistree> boites;
  std::vector<Saisie_Enregistree> saisies;  // input dialogs
  int dialogues_fichier = 0;                // open and save dialogs shown
  std::vector<std::string> editeur;  // reports sent to the editor
  std::string sortie;                // printed texts; a line end is "\n"
  bool terminaison = false;          // the application was asked to terminate

  // The text of the only box, or "" when there was none; fails the test when
  // there were several.
  std::string Boite() const;
};

struct Options_Execution {
  bool hors_editeur = true;      // errors as boxes (false: reports to the editor)
  bool garde_reglages = false;   // keep Langue and the decimal separator of the last run
  std::deque<int> reponses = {}; // answers to the boxes, in order
  // Answers to the input dialogs, in order: OK with that text, or cancelled
  // (nullopt). Default: cancelled.
  std::deque<std::optional<std::string>> saisies = {};
  // Answers to the file dialogs: the chosen file's path, or cancelled
  // (nullopt). Default: cancelled.
  std::deque<std::optional<std::string>> fichiers = {};
};

// Takes the next answer of a queue of dialog answers: false when the queue
// is empty or the answer is a cancel (nullopt), else `valeur` receives it.
bool Reponse_Suivante(std::deque<std::optional<std::string>>& file, std::string& valeur);

// The program's lines are separated by '\n' (or "\r\n").
Execution Lance(const std::string& programme, Options_Execution options = {});

// A program and the box it must show ("" for none); an expected text ending
// with '*' is a prefix (texts that end with the evaluator's detail).
struct Cas_Boite {
  std::string programme;
  std::string boite;
};
// Runs every program and checks its box.
void Verifie_Boites(const std::vector<Cas_Boite>& cas);
// The box of run-time error n (English) at a line, and the prefix of the box
// of an error whose text ends with the evaluator's detail.
std::string Boite_Erreur(int n, int ligne);
std::string Boite_Erreur_Detail(int n);

// A program that must run without a box and the integer variables it leaves.
struct Cas_Entiers {
  const char* programme;
  std::vector<std::pair<const char*, int32_t>> attendus;
};
void Verifie_Entiers(const std::vector<Cas_Entiers>& cas);

// Runs f with the recording layer installed (boxes, reports, prints, termination).
#include <functional>
Execution Capture(const std::function<void()>& f, Options_Execution options = {});

// Directory of test data (BASIC programs) in the source tree.
std::string Dossier_Programmes();
// A fresh scratch directory for one test.
std::string Dossier_Temporaire();
// A file's bytes ("" when it cannot be read), and a file written with exactly
// these bytes (replaced when it exists).
std::string Lit_Fichier_Test(const std::string& chemin);
void Ecrit_Fichier_Test(const std::string& chemin, const std::string& octets);

// While it lives, XDG_RUNTIME_DIR (where the link's sockets go) names a fresh
// folder of its own; the variable is given back afterwards.
class Dossier_Liens_Temporaire {
 public:
  Dossier_Liens_Temporaire();
  ~Dossier_Liens_Temporaire();
  Dossier_Liens_Temporaire(const Dossier_Liens_Temporaire&) = delete;
  Dossier_Liens_Temporaire& operator=(const Dossier_Liens_Temporaire&) = delete;
  bool Valide() const { return valide_; }
  const std::string& Racine() const { return racine_; }

 private:
  std::unique_ptr<QTemporaryDir> dossier_;
  std::string racine_;
  std::string ancien_;
  bool avait_ = false;
  bool valide_ = false;
};

// Serves the event loop until `fait` holds; false when ms milliseconds pass first.
bool Pompe(const std::function<bool()>& fait, int ms = 20000);

// A layer that records the texts of boxes without blocking, for tests that run
// statements one at a time outside Lance.
class Couche_Silencieuse : public Couche_Plateforme {
 public:
  std::vector<std::string> boites;
  int Boite_Message(const std::string& texte, const std::string&, Genre_Boite,
                    Boutons_Boite) override {
    boites.push_back(texte);
    return Reponse_OK;
  }
  bool Boite_Saisie(const std::string&, const std::string&, std::string&) override { return false; }
  bool Dialogue_Fichier(QFileDialog&, std::string&) override { return false; }
  void Terminer_Application() override {}
};
Couche_Silencieuse& Couche_Silencieuse_Commune();

// Tests of the evaluator: each starts from the run reset, in English, with no
// fault flagged, and leaves the settings a run starts with (language,
// separator, radians) and an empty token list.
class Banc_Evaluateur : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// What evaluating e as a string gives: its text, "!" followed by the detail
// of a fault, or "#" followed by the message of an exception that ends the
// statement ("Erreur Externe").
std::string Texte_Evalue(const std::string& e);

// While it lives, the current folder is `dossier`.
class Dossier_Courant {
 public:
  explicit Dossier_Courant(const std::string& dossier);
  ~Dossier_Courant();

 private:
  std::string ancien_;
};

// A resource of a built executable.
struct Ressource_Test {
  std::string nom, octets, type = "RCDATA";
};

// While it lives, the program's resources are those of an executable file
// written in `dossier` holding `ressources`.
class Executable_Avec_Ressources {
 public:
  Executable_Avec_Ressources(const std::string& dossier, const std::vector<Ressource_Test>& ressources);
  ~Executable_Avec_Ressources();
};

// What the interpreter's analysis says of a program without running it: the
// boxes of its structure passes and the statements that are no keyword,
// assignment, label line, call, or command named in `commandes`. #INCLUDE
// lines are left out (the editor expands them before the run).
struct Analyse_Programme {
  std::vector<std::string> boites;
  std::vector<std::string> inconnues;
};
Analyse_Programme Analyse_Sans_Execution(const std::vector<std::string>& lignes,
                                         const std::vector<std::string>& commandes = {});
