// Beeps, the SOUND and MOVIE players, and single MIDI notes.
// Keywords: BEEP, BEEP_ERROR, BEEP_QUESTION, BEEP_EXCLAMATION, BEEP_INFORMATION,
// PLAY, PLAY_WAIT, MIDI_ON, MIDI_OFF, MIDI_VOLUME, MIDI_INSTRUMENT, MIDI_PLAY.
#include <QCoreApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QPointer>
#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"
#include "platform/midi.h"
#include "platform/tones.h"

namespace {

// ---------------------------------------------------------------- beeps

void Bloc_BEEP() { Joue_Bip(Genre_Bip::Simple); }
void Bloc_BEEP_ERROR() { Joue_Bip(Genre_Bip::Erreur); }
void Bloc_BEEP_QUESTION() { Joue_Bip(Genre_Bip::Question); }
void Bloc_BEEP_EXCLAMATION() { Joue_Bip(Genre_Bip::Exclamation); }
void Bloc_BEEP_INFORMATION() { Joue_Bip(Genre_Bip::Information); }

// ---------------------------------------------------------------- players

// The object of PLAY and PLAY_WAIT (46, 47, 51); its kind, or -1 after an error.
int32_t Objet_Lecteur(int32_t& n) {
  // The error is already reported when -1 is returned, so callers just leave.
  Erreur_Evaluation = 0;
  if (!Verifie_Objet(Form1->Parametre1, n)) return -1;
  return Registre_Objets[static_cast<size_t>(n)].Type_Objet;
}

// No check of its own: n must first have passed Objet_Lecteur.
QObject* Instance(int32_t n) { return Registre_Objets[static_cast<size_t>(n)].Instance; }

void Bloc_PLAY() {
  int32_t n;
  const int32_t k = Objet_Lecteur(n);
  if (k < 0) return;
  if (k == kSOUND) {
    auto* son = qobject_cast<TSon_Objet*>(Instance(n));
    // A sound that cannot start is error 49, while a movie without its instance is passed over
    // silently.
    if (son == nullptr || !son->Joue()) Erreur_Execution(49);
    return;
  }
  if (k == kMOVIE) {
    if (auto* film = qobject_cast<TFilm_Objet*>(Instance(n))) film->Joue_En_Boucle();
    return;
  }
  Erreur_Execution(50);
}

void Bloc_PLAY_WAIT() {
  int32_t n;
  const int32_t k = Objet_Lecteur(n);
  if (k < 0) return;
  // Only sounds can be waited for; a movie, which PLAY runs in a loop, is refused.
  if (k != kSOUND) {
    Erreur_Execution(50);
    return;
  }
  // QPointer turns null if the object is destroyed during the wait, which both the end condition
  // and the last test rely on.
  QPointer<TSon_Objet> son = qobject_cast<TSon_Objet*>(Instance(n));
  // The order matters: Joue is not called without an object or an audio output.
  if (son == nullptr || QMediaDevices::audioOutputs().isEmpty() || !son->Joue()) {
    Erreur_Execution(49);
    return;
  }
  // Until the sound ends; only a close is served meanwhile.
  const bool fini = Attente_Fermeture_Seule(std::numeric_limits<int32_t>::max(),
                                            [&son] { return son == nullptr || !son->Joue_Encore(); });
  // An interrupted wait reports nothing; a sound that vanished or failed while playing gives 49.
  if (fini && (son == nullptr || son->En_Erreur())) Erreur_Execution(49);
}

// ---------------------------------------------------------------- MIDI

// Durations of the note types, in ms.
constexpr int32_t kDurees_Notes[12] = {4000, 6000, 2000, 3000, 1000, 1500, 500, 750, 250, 375, 125, 188};

// Without an open output the message is dropped, which lets the MIDI statements run on after error
// 133.
void Envoie(uint32_t message) {
  if (Midi_Sortie) Midi_Sortie->Message_Court(message);
}

// Error 131 when the output is not on.
bool Midi_Ouverte() {
  // Tests the flag, not the output itself, so it also passes after a failed opening.
  if (Midi_Actif == 0) {
    Erreur_Execution(131);
    return false;
  }
  return true;
}

// A numeric argument (29) within bas .. haut before rounding (erreur); rounded.
bool Valeur_Midi(const std::string& texte, double bas, double haut, int32_t erreur, int32_t& v) {
  double x;
  if (!Evalue_Argument_Numerique(texte, x)) return false;
  // Tested before rounding: with 1 .. 127, both 0.6 and 127.4 are refused. The negated form also
  // refuses NaN, so the cast below gets a bounded value.
  if (!(x >= bas && x <= haut)) {
    Erreur_Execution(erreur);
    return false;
  }
  v = static_cast<int32_t>(Arrondi(x));
  return true;
}

void Bloc_MIDI_ON() {
  if (Midi_Actif == 1) {
    Erreur_Execution(132);
    return;
  }
  Midi_Actif = 1;
  auto sortie = Cree_Sortie_Midi();
  Midi_Resultat = sortie->Ouvre() ? 0 : 1;
  if (Midi_Resultat != 0) {
    // Midi_Actif stays 1; nothing is sent to the missing output.
    Erreur_Execution(133);
    return;
  }
  // Only an opened output is kept; after a failure the local one is released on return.
  Midi_Sortie = std::move(sortie);
  // Each successful MIDI_ON resets the velocity, so an earlier MIDI_VOLUME does not carry over.
  Midi_Velocite = 100;
}

void Bloc_MIDI_OFF() {
  if (!Midi_Ouverte()) return;
  Midi_Actif = 0;
  Ferme_Sortie_Midi();
}

void Bloc_MIDI_VOLUME() {
  if (!Midi_Ouverte()) return;
  int32_t v;
  if (!Valeur_Midi(Form1->Parametre1, 1, 127, 130, v)) return;
  // Nothing is sent now; the next MIDI_PLAY puts it in its note message.
  Midi_Velocite = v;
}

void Bloc_MIDI_INSTRUMENT() {
  if (!Midi_Ouverte()) return;
  int32_t p;
  if (!Valeur_Midi(Form1->Parametre1, 1, 127, 130, p)) return;
  // The status byte is lowest and the data byte above it: instrument 5 gives 0x05C0.
  Envoie(0xC0u + static_cast<uint32_t>(p) * 256u);
}

// Counts from the first call, so only differences between two readings mean anything.
uint32_t Millisecondes() {
  static const QElapsedTimer depart = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<uint32_t>(depart.elapsed());
}

void Bloc_MIDI_PLAY() {
  if (!Midi_Ouverte()) return;
  int32_t note, type;
  if (!Valeur_Midi(Form1->Parametre1, 21, 108, 134, note)) return;
  if (!Valeur_Midi(Form1->Parametre2, 0, 11, 135, type)) return;
  // The range check above keeps type within the 12 entries. Each odd type lasts one and a half
  // times the one before: 500 then 750, 125 then 188.
  const uint32_t d = static_cast<uint32_t>(kDurees_Notes[type]);
  // Note 60 at velocity 100 gives 0x643C00, sent as 0x643C90 to start and 0x643C80 to stop. Built
  // once, so a MIDI_VOLUME run by an event meanwhile does not alter the stop message.
  const uint32_t message = static_cast<uint32_t>(note) * 256u +
                           static_cast<uint32_t>(Midi_Velocite & 0xFF) * 65536u;
  Envoie(0x90u + message);
  Midi_Debut_Note = Millisecondes();
  // Messages are served while the note sounds: program events run in it.
  for (;;) {
    QCoreApplication::processEvents();
    // Leaves the loop, not the function, so the note is still stopped.
    if (Terminaison_Demandee()) break;
    if (Millisecondes() - Midi_Debut_Note > d) break;
    // Keeps the wait from taking a whole processor core.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // If an event ran MIDI_OFF during the note, the output is gone and Envoie drops this.
  Envoie(0x80u + message);
}

}  // namespace

// Does nothing without an output, so it may be called twice or after a failed MIDI_ON. Midi_Actif
// is left to the caller.
void Ferme_Sortie_Midi() {
  if (!Midi_Sortie) return;
  // Control change 123, all notes off, on the first channel; it must precede the closing or a held
  // note could go on sounding.
  Midi_Sortie->Message_Court(0x7BB0);
  Midi_Sortie->Ferme();
  Midi_Sortie.reset();
}

// A form ending in a space is a keyword followed by an argument; the others stand alone.
void Enregistre_Blocs_Sons() {
  Enregistre_Blocs_Par_Forme({
      {"BEEP", Bloc_BEEP},
      {"BEEP_ERROR", Bloc_BEEP_ERROR},
      {"BEEP_QUESTION", Bloc_BEEP_QUESTION},
      {"BEEP_EXCLAMATION", Bloc_BEEP_EXCLAMATION},
      {"BEEP_INFORMATION", Bloc_BEEP_INFORMATION},
      {"PLAY ", Bloc_PLAY},
      {"PLAY_WAIT ", Bloc_PLAY_WAIT},
      {"MIDI_ON", Bloc_MIDI_ON},
      {"MIDI_OFF", Bloc_MIDI_OFF},
      {"MIDI_VOLUME ", Bloc_MIDI_VOLUME},
      {"MIDI_INSTRUMENT ", Bloc_MIDI_INSTRUMENT},
      {"MIDI_PLAY ", Bloc_MIDI_PLAY},
  });
}
