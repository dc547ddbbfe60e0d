// Unit5: running the source in front in the interpreter. Includes are
// expanded, the interpreter (carried as the resource "MERIDOLAN") is written
// to the private folder and started when its window is not there, the
// program goes to it, and its reports come back to DefaultHandler.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <Qsci/qsciscintilla.h>

#include <charconv>
#include <map>

#include <unistd.h>

#include "common/cp1252.h"
#include "common/link.h"
#include "common/resources.h"
#include "common/string_list.h"
#include "editor/fichiers_editeur.h"
#include "editor/unit5.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace {

std::string g_executable = "/proc/self/exe";

// How long a send to the interpreter waits for its answer: an interpreter
// busy in a program that does not pump takes nothing, and the editor must
// not hang on it.
constexpr int kDelai_Envoi_Ms = 3000;
// How long a closed interpreter of ours may take to end before it is ended.
constexpr int kDelai_Fin_Ms = 3000;

// Processes pending messages for `ms` milliseconds.
void Attend(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (t.elapsed() < ms) QThread::msleep(10);
  } while (t.elapsed() < ms);
}

// The decimal integer of a report's code; false for anything else.
bool Code_Rapport(std::string_view texte, int32_t& code) {
  if (texte.empty()) return false;
  auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), code);
  return ec == std::errc() && fin == texte.data() + texte.size();
}

}  // namespace

std::string Executable_Editeur() { return g_executable; }
void Fixe_Executable_Editeur(const std::string& chemin) { g_executable = chemin; }

bool Image_Interpreteur(std::string& image) {
  return Lit_Ressource_Fichier(g_executable, "MERIDOLAN", "RCDATA", image);
}

bool TForm5::Expand_Includes() {
  // The lines still to place, last first; `examiner` is false for a line
  // that is never taken for a directive: the first line of an included file,
  // and the line after an empty one.
  struct En_Attente {
    std::string ligne;
    bool examiner;
  };
  std::vector<std::string> source = Lignes_Slot(FActiveSlot);
  std::vector<En_Attente> pile;
  pile.reserve(source.size());
  for (size_t i = source.size(); i-- > 0;) pile.push_back({std::move(source[i]), true});
  Source_List.clear();
  // The text sent can hold no more than one frame; an expansion past it, or
  // past kInclusions_Max directives (a file that includes itself), is
  // refused at the directive that passes it.
  constexpr size_t kInclusions_Max = 100000;
  size_t taille = 0, inclusions = 0;
  for (const En_Attente& e : pile) taille += e.ligne.size() + 2;
  std::map<std::string, std::vector<std::string>> lus;
  while (!pile.empty()) {
    En_Attente e = std::move(pile.back());
    pile.pop_back();
    if (!e.examiner || e.ligne.empty()) {
      Source_List.push_back(std::move(e.ligne));
      continue;
    }
    std::string L = Majuscules(Trim(e.ligne));
    if (L.size() <= 9 || L.compare(0, 9, "#INCLUDE ") != 0) {
      Source_List.push_back(std::move(e.ligne));
      continue;
    }
    auto erreur = [&] {
      Boite("Error in line : " + L);
      Source_List.clear();
      return false;
    };
    if (L.back() != '"') return erreur();
    size_t q = L.find('"', 6);
    if (q == L.size() - 1) return erreur();
    std::string nom = L.substr(q + 1, L.size() - 2 - q);
    auto lu = lus.find(nom);
    if (lu == lus.end()) {
      std::string chemin, octets, message;
      if (!Chemin_Linux(nom, chemin)) chemin = nom;
      if (!Lit_Fichier_Source(chemin, octets, message)) {
        Boite(message);
        Source_List.clear();
        return false;
      }
      lu = lus.emplace(nom, Decoupe_Lignes(octets)).first;
    }
    const std::vector<std::string>& inclus = lu->second;
    taille -= e.ligne.size() + 2;
    for (const std::string& l : inclus) taille += l.size() + 2;
    if (taille > Longueur_Trame_Max || ++inclusions > kInclusions_Max) return erreur();
    if (inclus.empty()) {
      if (!pile.empty()) pile.back().examiner = false;
      continue;
    }
    for (size_t i = inclus.size(); i-- > 0;) pile.push_back({inclus[i], i != 0});
  }
  return true;
}

void TForm5::Run_Source() {
  if (FActiveSlot == 0) return;
  if (!Expand_Includes()) return;
  std::vector<std::string> lignes = std::move(Source_List);
  Source_List.clear();
  // An interpreter that reported an error is ending: the next run waits for
  // it to be gone (its window would still be found) and starts a new one.
  if (fin_annoncee_) {
    fin_annoncee_ = false;
    for (QProcess* p : interpreteurs_)
      if (p->state() != QProcess::NotRunning) p->waitForFinished(kDelai_Fin_Ms);
  }
  bool reprise = false;  // the program goes to an interpreter that was already there
  if (Interpreter_Running == 1) {
    if (Fenetre_Existe(Interpreter_Caption))
      Interpreter_Window = Interpreter_Caption, reprise = true;
    else if (!Start_Interpreter())
      return;
  } else {
    Interpreter_Caption = kCaption_Interpreteur;
    if (!Start_Interpreter()) return;
  }
  const Trame programme = Trame_Programme(lignes);
  Trame haut;
  haut.kind = Trame_Top;
  Envoie_Trame_Limitee(Interpreter_Window, haut, kDelai_Envoi_Ms);
  const Issue_Envoi issue = Envoie_Trame_Limitee(Interpreter_Window, programme, kDelai_Envoi_Ms);
  // An interpreter that was ending (it ends after reporting an error) may
  // still have had its window when it was sought: the program then goes to
  // a new one instead of being lost.
  if (reprise && (issue == Issue_Envoi::Absente || issue == Issue_Envoi::Sans_Reponse)) {
    if (!Start_Interpreter()) return;
    Envoie_Trame_Limitee(Interpreter_Window, haut, kDelai_Envoi_Ms);
    Envoie_Trame_Limitee(Interpreter_Window, programme, kDelai_Envoi_Ms);
  }
}

bool TForm5::Start_Interpreter() {
  Interpreter_Caption = kCaption_Interpreteur;
  Interpreter_Window.clear();
  // The copy lives in the editor's private folder, never in a shared one; an
  // old copy is unlinked first (a running interpreter keeps its own).
  std::string chemin = Temp_Path.empty() ? std::string() : Temp_Path + "MERIDOLAN";
  QProcess* p = nullptr;
  if (!chemin.empty()) {
    ::unlink(chemin.c_str());
    std::string image, erreur;
    if (Image_Interpreteur(image) && Ecrit_Fichier_Sur(chemin, image, true, erreur)) {
      p = new QProcess;
      p->setProgram(QString::fromStdString(chemin));
      p->setWorkingDirectory(QDir::currentPath());
      p->setProcessChannelMode(QProcess::ForwardedChannels);
      p->start();
      interpreteurs_.push_back(p);
    }
  }
  for (int essai = 0; essai < 30 && p; ++essai) {
    if (Fenetre_Existe(Interpreter_Caption)) {
      Interpreter_Window = Interpreter_Caption;
      Interpreter_Running = 1;
      return true;
    }
    Interpreter_Running = 0;
    // An interpreter that could not start or already ended will not appear.
    if (p->state() == QProcess::NotRunning) break;
    Attend(300);
  }
  Interpreter_Running = 0;
  if (p && p->state() != QProcess::NotRunning) {
    p->kill();
    p->waitForFinished(kDelai_Fin_Ms);
  }
  // The editor goes on, with every tab as it was.
  Boite("ERROR : impossible to run MERIDOLAN");
  return false;
}

void TForm5::Ferme_Interpreteur(const std::string& caption) {
  Trame fermer;
  fermer.kind = Trame_Close;
  int64_t pid = 0;
  Issue_Envoi issue = Envoie_Trame_Limitee(caption, fermer, kDelai_Envoi_Ms, nullptr, &pid);
  // An interpreter of ours that takes no message (a program looping without
  // pumping) is ended here; the editor never hangs on it.
  for (QProcess* p : interpreteurs_) {
    if (p->state() == QProcess::NotRunning || pid == 0 || p->processId() != pid) continue;
    if (issue == Issue_Envoi::Delai_Depasse || !p->waitForFinished(kDelai_Fin_Ms)) {
      p->kill();
      p->waitForFinished(kDelai_Fin_Ms);
    }
  }
}

void TForm5::Stop1Click() {
  if (Interpreter_Running != 1) return;
  Ferme_Interpreteur(Interpreter_Window);
  Interpreter_Running = 0;
}

void TForm5::Stop_Interpreter() {
  if (Fenetre_Existe(Interpreter_Caption)) {
    Ferme_Interpreteur(Interpreter_Caption);
    Interpreter_Running = 0;
    QCoreApplication::processEvents();
  }
  if (!Temp_Path.empty()) ::unlink((Temp_Path + "MERIDOLAN").c_str());
  QCoreApplication::processEvents();
  // No interpreter of ours outlives the editor.
  for (QProcess* p : interpreteurs_)
    if (p->state() != QProcess::NotRunning) {
      p->kill();
      p->waitForFinished(kDelai_Fin_Ms);
    }
}

std::vector<int64_t> TForm5::Interpreteurs_Lances() const {
  std::vector<int64_t> pids;
  for (QProcess* p : interpreteurs_)
    if (p->state() != QProcess::NotRunning) pids.push_back(p->processId());
  return pids;
}

int32_t TForm5::Recoit_Trame(const Trame& t) {
  switch (t.kind) {
    case Trame_Rapport:
      DefaultHandler(Nom_Atome(t));
      break;
    case Trame_Top:
      raise();
      activateWindow();
      break;
    case Trame_Close:
      close();
      break;
    default:
      break;
  }
  return 0;
}

void TForm5::DefaultHandler(const std::string& nom_atome) {
  if (nom_atome.empty()) return;
  size_t p = nom_atome.find('/');
  int32_t code = 0;
  // What is no report of the interpreter ("code/text") is ignored.
  if (p == std::string::npos || !Code_Rapport(std::string_view(nom_atome).substr(0, p), code)) return;
  std::string texte = nom_atome.substr(p + 1, 200);
  switch (code) {
    case -3:
      Interpreter_Caption = texte;
      return;
    case -2:
      Interpreter_Running = 0;
      Run1->setEnabled(true);
      ToolButton[9]->setEnabled(true);
      return;
    case -1:
      fin_annoncee_ = true;
      Boite(texte);
      return;
    default:
      break;
  }
  fin_annoncee_ = true;
  Boite(texte + ". Line : " + std::to_string(code));
  if (FActiveSlot < 1 || FSlotUsed[static_cast<size_t>(FActiveSlot)] == 0) return;
  // The whole of line N of the text in front.
  QsciScintilla* e = FEditors[static_cast<size_t>(FActiveSlot)];
  long lignes = e->SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
  if (code < 1 || code > lignes) return;
  long debut = e->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(code - 1));
  long fin = e->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(code - 1));
  e->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(debut), fin);
}
