/*
 * Runs programs and other actions on the shared Form1 and records what they print and show, so
 * that tests can compare it. Lance and Analyse_Sans_Execution both go through Capture, which
 * points a recording platform layer and two observers at a local Execution, runs the action and
 * detaches them. Boxes and dialogs take their answers from queues filled by the test. Since the
 * form, the layer and the settings are global, captures must neither nest nor run in parallel. The
 * remaining helpers manage temporary folders, environment, working directory and test files.
 */
#include "tests/harness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

#include "common/cp1252.h"
#include "common/executable_file.h"
#include "common/number_format.h"
#include "common/resources.h"
#include "common/string_list.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"

namespace {

// Stands in for the user: it notes what would have been shown and answers at once, so that no test
// waits for a click.
class Couche_Enregistreuse : public Couche_Plateforme {
 public:
  // Borrowed from the running Capture. Null between captures, when requests are still answered but
  // not recorded.
  Execution* courante = nullptr;
  std::deque<int> reponses;
  int Boite_Message(const std::string& texte, const std::string& titre, Genre_Boite genre,
                    Boutons_Boite boutons) override {
    if (courante) courante->boites.push_back({texte, titre, genre, boutons});
    // Queued answers come first and are returned whatever the buttons are. Once they run out, a
    // box that offers Yes gets Yes and the others get OK.
    if (!reponses.empty()) {
      int r = reponses.front();
      reponses.pop_front();
      return r;
    }
    return boutons == Boutons_Boite::Oui_Non || boutons == Boutons_Boite::Oui_Non_Annuler
               ? Reponse_Oui
               : Reponse_OK;
  }
  // An entry without a value plays a cancelled dialog.
  std::deque<std::optional<std::string>> saisies, fichiers;
  bool Boite_Saisie(const std::string& titre, const std::string& invite, std::string& texte) override {
    // Recorded before the answer overwrites texte, so the record holds the text the program
    // proposed.
    if (courante) courante->saisies.push_back({titre, invite, texte});
    return Reponse_Suivante(saisies, texte);
  }
  bool Dialogue_Fichier(QFileDialog&, std::string& chemin) override {
    if (courante) ++courante->dialogues_fichier;
    return Reponse_Suivante(fichiers, chemin);
  }
  void Terminer_Application() override {
    if (courante) courante->terminaison = true;
  }
};

// Static because Capture leaves the layer installed when it returns, so it has to outlive each
// run.
Couche_Enregistreuse& Couche() {
  static Couche_Enregistreuse couche;
  return couche;
}

}  // namespace

// False means cancelled: either the queue is empty or its next entry has no value, and valeur is
// then unchanged. An empty entry is still consumed, so {"a", none, "b"} gives "a", a cancel, "b",
// then cancels from there on.
bool Reponse_Suivante(std::deque<std::optional<std::string>>& file, std::string& valeur) {
  if (file.empty()) return false;
  std::optional<std::string> r = std::move(file.front());
  file.pop_front();
  if (!r) return false;
  valeur = std::move(*r);
  return true;
}

std::string Execution::Boite() const {
  // The message is built only if the check fails, when a second box is sure to exist.
  EXPECT_LE(boites.size(), 1u) << "several boxes, the second: " << boites[1].texte;
  return boites.empty() ? std::string() : boites.front().texte;
}

Execution Lance(const std::string& programme, Options_Execution options) {
  return Capture(
      [&programme] {
        TForm1& f = *Form1;
        f.Lignes_Source = Decoupe_Lignes(programme);
        f.Execution_Demandee = 0;
        // The run starts as a timer tick starts it, under the exception handler.
        Sous_Gestionnaire_Exceptions([&f] { f.Execute_Programme(); });
      },
      options);
}

Execution Capture(const std::function<void()>& action, Options_Execution options) {
  Execution r;
  TForm1& f = *Form1;
  Couche_Enregistreuse& couche = Couche();
  couche.courante = &r;
  // The queues are replaced, not extended, so answers that an earlier run did not use cannot reach
  // this one.
  couche.reponses = options.reponses;
  couche.saisies = options.saisies;
  couche.fichiers = options.fichiers;
  Installe_Plateforme(&couche);
  // Language and separator are global and a program may change them; each run starts from the same
  // values unless the test asks to keep its own.
  if (!options.garde_reglages) {
    Langue = 1;
    Separateur_Decimal = '.';
  }
  // A flag of 0 ends the line and any other value leaves it open: "1" with flag 1, then "2" with
  // flag 0, is recorded as "12\n".
  Observateur_Impression = [&r](const std::string& texte, int drapeau) {
    r.sortie += texte;
    if (drapeau == 0) r.sortie += "\n";
  };
  Observateur_Editeur = [&r](const std::string& rapport) { r.editeur.push_back(rapport); };
  f.Hors_Editeur = options.hors_editeur ? 1 : 0;
  action();
  // The observers and the layer hold the address of r, which is gone once this function returns.
  Observateur_Impression = nullptr;
  Observateur_Editeur = nullptr;
  couche.courante = nullptr;
  return r;
}

void Verifie_Boites(const std::vector<Cas_Boite>& cas) {
  for (const auto& c : cas) {
    Execution r = Lance(c.programme);
    std::string boite = r.Boite();
    // A final star asks for a prefix: "(5) abc*" accepts any box that starts with "(5) abc". An
    // empty expectation means that no box may appear.
    if (!c.boite.empty() && c.boite.back() == '*')
      EXPECT_EQ(boite.substr(0, c.boite.size() - 1), c.boite.substr(0, c.boite.size() - 1))
          << c.programme;
    else
      EXPECT_EQ(boite, c.boite) << c.programme;
  }
}

void Verifie_Entiers(const std::vector<Cas_Entiers>& cas) {
  for (const auto& c : cas) {
    Execution r = Lance(c.programme);
    // Checked before the values, so that a program stopped by an error shows its message and not
    // just wrong numbers.
    EXPECT_EQ(r.Boite(), "") << c.programme;
    for (const auto& [nom, valeur] : c.attendus)
      EXPECT_EQ(Valeur_Entiere(nom), valeur) << nom << " in\n" << c.programme;
  }
}

std::string Boite_Erreur(int n, int ligne) {
  return "(" + std::to_string(n) + ") " + Texte_Erreur_Execution(n, 1) + ". Line : " + std::to_string(ligne);
}

// The star makes Verifie_Boites accept whatever detail follows the error's text.
std::string Boite_Erreur_Detail(int n) { return "(" + std::to_string(n) + ") " + Texte_Erreur_Execution(n, 1) + "*"; }

std::string Dossier_Programmes() { return MERIDOLAN_TEST_PROGRAMS; }

std::string Dossier_Temporaire() {
  // A QTemporaryDir deletes its folder when destroyed; kept here, the folders last until the
  // process ends.
  static std::vector<std::unique_ptr<QTemporaryDir>> dossiers;
  dossiers.push_back(std::make_unique<QTemporaryDir>());
  return dossiers.back()->path().toStdString();
}

Couche_Silencieuse& Couche_Silencieuse_Commune() {
  static Couche_Silencieuse couche;
  return couche;
}

void Banc_Evaluateur::SetUp() {
  Form1->Init_Analyseur_De_Ligne();
  Langue = 1;
  Erreur_Evaluation = 0;
  Message_Erreur_Evaluation.clear();
}

// Puts the globals back for later tests, including Mode_Radians and the separator, which SetUp
// does not touch.
void Banc_Evaluateur::TearDown() {
  Form1->Mode_Radians = 1;
  Langue = 1;
  Separateur_Decimal = '.';
  Erreur_Evaluation = 0;
  Message_Erreur_Evaluation.clear();
  Vide_Expression();
}

// Folds three outcomes into one comparable string: the value itself, "!" and the message for an
// evaluation error, "#" and the text for an Erreur_Externe.
std::string Texte_Evalue(const std::string& e) {
  Message_Erreur_Evaluation.clear();
  try {
    std::string r = Evalue_Expression_Chaine(e);
    return Erreur_Evaluation != 0 ? "!" + Message_Erreur_Evaluation : r;
  } catch (const Erreur_Externe& x) {
    return std::string("#") + x.what();
  }
}

Dossier_Liens_Temporaire::Dossier_Liens_Temporaire() : dossier_(std::make_unique<QTemporaryDir>()) {
  valide_ = dossier_->isValid();
  racine_ = dossier_->path().toStdString();
  // The old value is copied before setenv, which may invalidate the pointer. avait_ tells a
  // variable that was unset from one that was empty.
  if (const char* v = std::getenv("XDG_RUNTIME_DIR")) {
    avait_ = true;
    ancien_ = v;
  }
  if (valide_) ::setenv("XDG_RUNTIME_DIR", racine_.c_str(), 1);
}

// This body runs before dossier_ is destroyed, so the variable no longer names the folder when it
// is deleted.
Dossier_Liens_Temporaire::~Dossier_Liens_Temporaire() {
  if (avait_)
    ::setenv("XDG_RUNTIME_DIR", ancien_.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

// The condition is tested before the deadline, so one that comes true during the last turn still
// counts, and one already true succeeds without processing events.
bool Pompe(const std::function<bool()>& fait, int ms) {
  QDeadlineTimer limite(ms);
  while (!fait()) {
    if (limite.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::usleep(1000);
  }
  return true;
}

// The working directory belongs to the whole process; the old one is saved before the change and
// restored by the destructor.
Dossier_Courant::Dossier_Courant(const std::string& dossier)
    : ancien_(QDir::currentPath().toStdString()) {
  QDir::setCurrent(QString::fromStdString(dossier));
}

Dossier_Courant::~Dossier_Courant() { QDir::setCurrent(QString::fromStdString(ancien_)); }

Executable_Avec_Ressources::Executable_Avec_Ressources(const std::string& dossier,
                                                       const std::vector<Ressource_Test>& ressources) {
  // The literal is split because E is a hexadecimal digit: joined, the escape would read \x7fE
  // instead of \x7f followed by E.
  std::string e = "\x7f" "ELF image";
  for (const Ressource_Test& r : ressources) Ajoute_Ressource(e, r.nom, r.type, r.octets);
  const std::string chemin = dossier + "/app";
  EXPECT_TRUE(Ecrit_Executable(chemin, e));
  Fixe_Executable_Ressources(chemin);
}

Executable_Avec_Ressources::~Executable_Avec_Ressources() { Fixe_Executable_Ressources(""); }

// A file that cannot be opened reads as an empty string.
std::string Lit_Fichier_Test(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void Ecrit_Fichier_Test(const std::string& chemin, const std::string& octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

Analyse_Programme Analyse_Sans_Execution(const std::vector<std::string>& lignes,
                                         const std::vector<std::string>& commandes) {
  Analyse_Programme a;
  // Compares the first word of an instruction already in capitals, so the names in commandes must
  // be in capitals too.
  const auto declaree = [&](const std::string& u) {
    const std::string mot = u.substr(0, u.find(' '));
    for (const std::string& c : commandes)
      if (mot == c) return true;
    return false;
  };
  Execution r = Capture([&] {
    TForm1& f = *Form1;
    f.Lignes_Source.clear();
    for (const std::string& l : lignes)
      if (Majuscules(Trim(l)).rfind("#INCLUDE", 0) != 0) f.Lignes_Source.push_back(l);
    f.Numeros_Lignes.clear();
    f.Instructions.clear();
    f.Supprime_Commentaires_REM();
    f.Supprime_Commentaires_Apostrophe();
    f.Decoupe_Instructions();
    f.Init_Analyseur_De_Ligne();
    f.Restore_Data(std::string());
    // The flag is cleared before each pass, and the first pass to set it ends the series, so later
    // passes do not add boxes to the first fault.
    for (auto passe : {Controle_Structure_IF, Controle_Structure_FOR, Controle_Structure_WHILE,
                       Controle_Structure_REPEAT, Controle_Structure_SELECT, Controle_Structure_SUB}) {
      Programme_Arrete = 0;
      passe();
      if (Programme_Arrete == 1) break;
    }
    for (const std::string& i : f.Instructions) {
      const std::string u = Majuscules(Trim(i));
      // A loose filter: besides keywords and declared commands, it accepts anything with an equals
      // sign, labels such as "FIN:" and calls such as "T(3)". What is left is listed as unknown.
      if (u.empty() || Reconnait_Mot_Cle(u) || u.find('=') != std::string::npos ||
          (u.size() >= 2 && u.back() == ':') || (u.back() == ')' && u.find('(') != std::string::npos) || declaree(u))
        continue;
      a.inconnues.push_back(i);
    }
  });
  // The flag is global, so a stop found here must not carry over into the next run.
  Programme_Arrete = 0;
  for (const Boite_Enregistree& b : r.boites) a.boites.push_back(b.texte);
  return a;
}
