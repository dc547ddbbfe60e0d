// Error: the two error routines, the report, the capacity report, the
// "Erreur Externe" handler and the trace file.
#include <QDateTime>
#include <cstdio>

#include "common/cp1252.h"
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "platform/dialogs.h"

// Turns a numbered error into a message, then either diverts the interpreted program or ends it.
// With Sur_Erreur_Actif set, the number and line are kept and Ligne_Courante moves to
// Ligne_Sur_Erreur. Otherwise Rapporte_Erreur shows the message or sends it to the editor, closes
// the channels and asks the application to end, and Programme_Arrete is set. Run-time errors also
// go to the trace file while tracing is on.
std::string Message_Erreur;
int32_t Numero_Erreur = 0;
std::string Ligne_Erreur;
uint8_t Sur_Erreur_Actif = 0;
int32_t Ligne_Sur_Erreur = 0;
uint8_t Trace_Active = 0;

namespace {
std::FILE* g_trace = nullptr;

void Choisit_Message(const std::string& texte) {
  // With a language other than 1 or 2 the message stays as it was.
  if (Langue == 1 || Langue == 2) Message_Erreur = texte;
}

// For these numbers Message_Erreur_Evaluation is appended, so it must be set before
// Erreur_Execution is called.
bool Avec_Detail(int32_t n) {
  switch (n) {
    case 29: case 33: case 42: case 44: case 45: case 46:
    case 52: case 53: case 54: case 55: case 128:
      return true;
    default:
      return false;
  }
}
}  // namespace

std::string Date_Courte() {
  return Vers_1252(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

std::string Heure_Longue() {
  return Vers_1252(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

bool Ouvre_Trace(const std::string& nom) {
  // If the new file cannot be opened, the old trace is closed all the same and a later Ecrit_Trace
  // raises.
  if (g_trace != nullptr) std::fclose(g_trace);
  g_trace = std::fopen(nom.c_str(), "wb");
  return g_trace != nullptr;
}

void Ecrit_Trace(const std::string& texte) {
  if (g_trace == nullptr) throw Erreur_Externe("File not open");
  std::string ligne = Date_Courte() + "|" + Heure_Longue() + texte + "\r\n";
  // Flushing each line hands it to the system at once, and a short write is reported like a failed
  // flush.
  if (std::fwrite(ligne.data(), 1, ligne.size(), g_trace) != ligne.size() || std::fflush(g_trace) != 0)
    throw Erreur_Externe("I/O error writing the trace file");
}

void Ferme_Trace() {
  if (g_trace != nullptr) std::fclose(g_trace);
  g_trace = nullptr;
}

bool Erreur_Execution(int32_t n) {
  TForm1& f = *Form1;
  std::string texte = Texte_Erreur_Execution(n, Langue);
  if (Avec_Detail(n)) texte += Message_Erreur_Evaluation;
  Choisit_Message(texte);
  // Traced before the diversion test, so errors the program handles itself are recorded too.
  if (Trace_Active)
    Ecrit_Trace("*** ERROR n\xB0" + std::to_string(n) + ": " + Message_Erreur);
  if (Sur_Erreur_Actif) {
    Numero_Erreur = n;
    // The line must be read before Ligne_Courante is overwritten by the handler's line.
    Ligne_Erreur = f.Numero_Ligne_Courante();
    f.Ligne_Courante = Ligne_Sur_Erreur;
    return true;
  }
  if (Trace_Active) {
    // Cleared first, so tracing is off even if the closing line cannot be written.
    Trace_Active = 0;
    Ecrit_Trace("*** ERROR TRACE OFF ***");
    Ferme_Trace();
  }
  Rapporte_Erreur("(" + std::to_string(n) + ") " + Message_Erreur, f.Numero_Ligne_Courante());
  Programme_Arrete = 1;
  return true;
}

void Erreur_Execution_Dans_Evaluation(int32_t n) {
  Erreur_Execution(n);
  // Read after the report, so after a diversion it already holds the handler's line.
  throw Erreur_Rapportee{Form1->Ligne_Courante};
}

bool Erreur_Structure(int32_t n) {
  TForm1& f = *Form1;
  Choisit_Message(Texte_Erreur_Structure(n, Langue));
  if (Sur_Erreur_Actif) {
    Numero_Erreur = n;
    // A structure error belongs to no line; "-1" makes Rapporte_Erreur leave the line out.
    Ligne_Erreur = "-1";
    f.Ligne_Courante = Ligne_Sur_Erreur;
    return true;
  }
  Rapporte_Erreur("(" + std::to_string(n) + ") " + Message_Erreur, "-1");
  Programme_Arrete = 1;
  return true;
}

void Rapporte_Erreur(const std::string& message, const std::string& ligne) {
  TForm1& f = *Form1;
  if (f.Hors_Editeur) {
    Plateforme().Boite_Message(ligne == "-1" ? message : message + ". Line : " + ligne, "",
                               Genre_Boite::Aucun, Boutons_Boite::OK);
  } else {
    f.Send_To_Editor(ligne == "-1" ? "-1/" + message : ligne + "/" + message);
  }
  // The interpreter ends: the files of its channels are completed.
  Ferme_Canaux_Fichiers();
  Plateforme().Terminer_Application();
}

void Rapporte_Capacite_Objets() {
  Rapporte_Erreur(Langue == 2 ? "(1) Plus d' OBJETS que le Nombre Autoris\xE9"
                              : "(1) More OBJECTS than Allowed Number",
                  Form1->Numero_Ligne_Courante());
  Programme_Arrete = 1;
}

void Application_Exception(const std::string& message) {
  std::string texte = "Erreur Externe \r\n";
  // An exception may arrive before the main form exists; the message is then shown without a line.
  if (Form1 != nullptr) {
    std::string ligne = Form1->Numero_Ligne_Courante();
    if (!ligne.empty()) texte += "Ligne = " + ligne;
  }
  texte += "\r\n" + message;
  Plateforme().Boite_Message(texte, "", Genre_Boite::Erreur, Boutons_Boite::OK);
}
