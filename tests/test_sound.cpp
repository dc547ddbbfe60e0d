// Sound: the beeps, the SOUND and MOVIE players, and MIDI notes (through a
// recording output, and on the synthesizer with and without an audio sink).
// The tests that play start a private PulseAudio with a null sink.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "platform/midi.h"
#include "tests/harness.h"

namespace {

const auto E = Boite_Erreur;
const auto D = Boite_Erreur_Detail;  // an error whose text ends with the evaluator's detail

int64_t Duree_Ms(const std::string& programme, Execution* r = nullptr) {
  QElapsedTimer t;
  t.start();
  Execution e = Lance(programme);
  if (r != nullptr) *r = e;
  return t.elapsed();
}

// A mono 16-bit WAV of a tone lasting ms.
std::string Wav(int ms) {
  const uint32_t frequence = 8000, n = frequence * static_cast<uint32_t>(ms) / 1000;
  std::string o;
  auto u32 = [&o](uint32_t v) { for (int i = 0; i < 4; ++i) o += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&o](uint16_t v) { o += static_cast<char>(v & 0xFF); o += static_cast<char>(v >> 8); };
  o += "RIFF";
  u32(36 + n * 2);
  o += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(frequence);
  u32(frequence * 2);
  u16(2);
  u16(16);
  o += "data";
  u32(n * 2);
  for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>((i / 10) % 2 ? 6000 : -6000));
  return o;
}

// No audio device at all: neither a sound server nor a sound card.
bool Sans_Sortie_Audio() {
  return QMediaDevices::audioOutputs().isEmpty() && !QDir("/dev/snd").exists();
}

// A private PulseAudio with a null sink, its clients pointed at it; stopped
// by its pid at the end.
class Serveur_Pulse {
 public:
  Serveur_Pulse() {
    if (!dossier_.isValid()) return;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dossier_.path());
    p.setProcessEnvironment(env);
    p.start("pulseaudio", {"-D", "--exit-idle-time=-1", "-n", "--load=module-null-sink",
                           "--load=module-native-protocol-unix"});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return;
    QFile f(dossier_.filePath("pulse/pid"));
    if (!f.open(QIODevice::ReadOnly)) return;
    pid_ = f.readAll().trimmed().toLongLong();
    const QString socket = dossier_.filePath("pulse/native");
    ancien_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    // The media layer finds the sink once the server announces it.
    Pompe([] { return !QMediaDevices::audioOutputs().isEmpty(); }, 5000);
    pret_ = !QMediaDevices::audioOutputs().isEmpty();
  }
  ~Serveur_Pulse() {
    if (pid_ <= 0) return;
    ::kill(static_cast<pid_t>(pid_), SIGTERM);
    for (int i = 0; i < 200 && ::kill(static_cast<pid_t>(pid_), 0) == 0; ++i) QThread::msleep(10);
    if (ancien_.isEmpty())
      qunsetenv("PULSE_SERVER");
    else
      qputenv("PULSE_SERVER", ancien_);
  }
  bool Pret() const { return pret_; }
  const QTemporaryDir& Dossier() const { return dossier_; }

 private:
  QTemporaryDir dossier_;
  qint64 pid_ = 0;
  QByteArray ancien_;
  bool pret_ = false;
};

// The recording output with the time of each message.
class Sortie_Chronometree : public Sortie_Midi_Enregistree {
 public:
  Sortie_Chronometree() { montre.start(); }
  void Message_Court(uint32_t m) override {
    Sortie_Midi_Enregistree::Message_Court(m);
    instants.push_back(montre.elapsed());
  }
  QElapsedTimer montre;
  std::vector<int64_t> instants;
};

class Midi_Enregistre : public ::testing::Test {
 protected:
  void SetUp() override {
    Lance("END");  // a fresh run: the output is off
    Installe_Sortie_Midi(&sortie);
  }
  void TearDown() override {
    Lance("END");
    Installe_Sortie_Midi(nullptr);
  }
  Sortie_Chronometree sortie;
};

}  // namespace

// ---------------------------------------------------------------- MIDI

TEST_F(Midi_Enregistre, NoteOnThenNoteOffAfterItsDuration) {
  Execution r = Lance("MIDI_ON\nMIDI_PLAY 60, 4\nMIDI_OFF\n");
  ASSERT_EQ(r.Boite(), "");
  ASSERT_EQ(sortie.messages, (std::vector<uint32_t>{0x643C90, 0x643C80, 0x7BB0}));
  EXPECT_GT(sortie.instants[1] - sortie.instants[0], 1000);
  EXPECT_LT(sortie.instants[1] - sortie.instants[0], 1500);
  EXPECT_EQ(sortie.fermetures, 1);
}

TEST_F(Midi_Enregistre, VolumeInstrumentAndRoundedArguments) {
  Execution r = Lance("MIDI_ON\nMIDI_VOLUME 127\nMIDI_PLAY 60, 10\nMIDI_INSTRUMENT 1\n"
                      "MIDI_VOLUME 1.4\nMIDI_INSTRUMENT 126.6\nMIDI_PLAY 107.6, 10.4\n");
  ASSERT_EQ(r.Boite(), "");
  ASSERT_EQ(sortie.messages,
            (std::vector<uint32_t>{0x7F3C90, 0x7F3C80, 0x1C0, 0x7FC0, 0x016C90, 0x016C80}));
  EXPECT_GT(sortie.instants[1] - sortie.instants[0], 125);
  EXPECT_LT(sortie.instants[1] - sortie.instants[0], 600);
}

TEST_F(Midi_Enregistre, ErrorsInTheirOrder) {
  Verifie_Boites({
      {"MIDI_PLAY 60, 4", E(131, 1)},
      {"MIDI_OFF", E(131, 1)},
      {"MIDI_VOLUME 50", E(131, 1)},
      {"MIDI_INSTRUMENT 5", E(131, 1)},
      {"MIDI_ON\nMIDI_ON", E(132, 2)},
      {"MIDI_ON\nMIDI_OFF\nMIDI_OFF", E(131, 3)},
      {"MIDI_ON\nMIDI_PLAY 20, 0", E(134, 2)},
      {"MIDI_ON\nMIDI_PLAY 108.2, 0", E(134, 2)},
      {"MIDI_ON\nMIDI_PLAY 20.9, 0", E(134, 2)},
      {"MIDI_ON\nMIDI_PLAY 60, 12", E(135, 2)},
      {"MIDI_ON\nMIDI_PLAY 60, -0.1", E(135, 2)},
      {"MIDI_ON\nMIDI_PLAY 20, 1 +", E(134, 2)},
      {"MIDI_ON\nMIDI_PLAY 1 +, 0", D(29)},
      {"MIDI_ON\nMIDI_PLAY 60, 1 +", D(29)},
      {"MIDI_ON\nMIDI_VOLUME 0.6", E(130, 2)},
      {"MIDI_ON\nMIDI_VOLUME 127.2", E(130, 2)},
      {"MIDI_ON\nMIDI_VOLUME 1 +", D(29)},
      {"MIDI_ON\nMIDI_INSTRUMENT 0", E(130, 2)},
      {"MIDI_ON\nMIDI_INSTRUMENT 128", E(130, 2)},
  });
  EXPECT_TRUE(sortie.messages.empty() ||
              std::all_of(sortie.messages.begin(), sortie.messages.end(),
                          [](uint32_t m) { return m == 0x7BB0; }));
}

// A failed open leaves the output marked on: nothing is sent, a second
// MIDI_ON is 132 until MIDI_OFF.
TEST_F(Midi_Enregistre, FailedOpenStaysOnAndSendsNothing) {
  sortie.ouverture = false;
  EXPECT_EQ(Lance("MIDI_ON\n").Boite(), E(133, 1));
  EXPECT_EQ(Midi_Actif, 1);
  // The statements that follow, one at a time in the state the run left.
  std::vector<std::string> boites;
  for (const char* instruction : {"MIDI_PLAY 60, 10", "MIDI_INSTRUMENT 3", "MIDI_ON", "MIDI_OFF", "MIDI_ON"}) {
    Form1->Instruction_Courante = instruction;
    Execution r = Capture([] {
      Programme_Arrete = 0;
      Execute_Instruction();
      Programme_Arrete = 1;
    });
    boites.push_back(r.Boite().substr(0, 5));
  }
  EXPECT_EQ(boites, (std::vector<std::string>{"", "", "(132)", "", "(133)"}));
  EXPECT_TRUE(sortie.messages.empty());
}

// The run reset closes an output that a run left open.
TEST_F(Midi_Enregistre, TheNextRunClosesAnOutputLeftOpen) {
  ASSERT_EQ(Lance("MIDI_ON\n").Boite(), "");
  EXPECT_EQ(sortie.fermetures, 0);
  ASSERT_EQ(Lance("MIDI_ON\nMIDI_OFF\n").Boite(), "");
  EXPECT_EQ(sortie.fermetures, 2);
  EXPECT_EQ(sortie.messages, (std::vector<uint32_t>{0x7BB0, 0x7BB0}));
}

// Program timers run while a note sounds.
TEST_F(Midi_Enregistre, TimerEventsRunDuringANote) {
  Execution r = Lance("DIM N, B\nLABEL T\nTIMER 1\nON_TIMER 1, T\nTIMER_INTERVAL 1, 10\n"
                      "MIDI_ON\nMIDI_PLAY 60, 8\nB = N\nTIMER_OFF 1\nEND\nT:\nN = N + 1\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_GE(Valeur_Reelle("B"), 3);
}

// On the synthesizer without any audio device the output cannot be used,
// and says so at once.
TEST(Midi_Synthetiseur, NoAudioDeviceIs133) {
  if (!Sans_Sortie_Audio()) GTEST_SKIP() << "an audio device exists";
  Execution r;
  EXPECT_LT(Duree_Ms("MIDI_ON\nMIDI_PLAY 60, 10\nMIDI_VOLUME 20\n", &r), 3000);
  EXPECT_EQ(r.Boite(), E(133, 1));
}

TEST(Midi_Synthetiseur, PlaysOnAPulseAudioSink) {
  Serveur_Pulse serveur;
  if (!serveur.Pret()) GTEST_SKIP() << "pulseaudio did not start";
  Execution r;
  const int64_t ms = Duree_Ms("MIDI_ON\nMIDI_INSTRUMENT 5\nMIDI_PLAY 64, 10\nMIDI_OFF\n", &r);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_GT(ms, 125);
}

// ---------------------------------------------------------------- beeps

const char* const kBips = "BEEP\nBEEP_ERROR\nBEEP_QUESTION\nBEEP_EXCLAMATION\nBEEP_INFORMATION\n";

TEST(Bips, NeverAnErrorNorAWait) {
  Execution r;
  EXPECT_LT(Duree_Ms(kBips, &r), 500);
  EXPECT_EQ(r.Boite(), "");
}

TEST(Bips, TonesOnASinkDoNotWait) {
  Serveur_Pulse serveur;
  if (!serveur.Pret()) GTEST_SKIP() << "pulseaudio did not start";
  Execution r;
  EXPECT_LT(Duree_Ms(kBips, &r), 500);
  EXPECT_EQ(r.Boite(), "");
  Pompe([] { return false; }, 300);  // the tones play out
}

// ---------------------------------------------------------------- players

TEST(Lecteurs, ErrorsInTheirOrder) {
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/t.wav", Wav(50));
  const std::string charge = "SOUND 1\nFILE_LOAD 1, \"" + dossier + "/t.wav\"\n";
  Verifie_Boites({
      {"PLAY 5", E(51, 1)},
      {"PLAY -1", E(47, 1)},
      {"PLAY 1 +", D(46)},
      {"PLAY_WAIT 9999999", E(47, 1)},
      {"BUTTON 1\nPLAY 1", E(50, 2)},
      {"BUTTON 1\nPLAY_WAIT 1", E(50, 2)},
      {"MOVIE 1\nPLAY_WAIT 1", E(50, 2)},
      {"SOUND 1\nPLAY 1", E(49, 2)},
      {"SOUND 1\nPLAY_WAIT 1", E(49, 2)},
      {"SOUND 1\nFILE_LOAD 1, \"" + dossier + "/none.wav\"", E(99, 2)},
      {"SOUND 1\nFILE_LOAD 1, \"" + dossier + "\"", E(99, 2)},
      {charge + "PLAY 1", ""},
      {"MOVIE 1\nPLAY 1", ""},
  });
}

TEST(Lecteurs, PlayWaitWithoutAudioDeviceIs49AtOnce) {
  if (!Sans_Sortie_Audio()) GTEST_SKIP() << "an audio device exists";
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/t.wav", Wav(2000));
  Execution r;
  EXPECT_LT(Duree_Ms("SOUND 1\nFILE_LOAD 1, \"" + dossier + "/t.wav\"\nPLAY_WAIT 1\n", &r), 1000);
  EXPECT_EQ(r.Boite(), E(49, 3));
}

TEST(Lecteurs, MovieLoopsForEver) {
  ASSERT_EQ(Lance("MOVIE 2\nPLAY 2\nEND\n").Boite(), "");
  auto* film = qobject_cast<TFilm_Objet*>(Registre_Objets[2].Instance);
  ASSERT_NE(film, nullptr);
  EXPECT_EQ(film->Lecteur()->loops(), QMediaPlayer::Infinite);
  EXPECT_EQ(film->Lecteur()->audioOutput(), nullptr);
}

TEST(Lecteurs, PlayReturnsAtOncePlayWaitWhenTheSoundEnds) {
  Serveur_Pulse serveur;
  if (!serveur.Pret()) GTEST_SKIP() << "pulseaudio did not start";
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/t.wav", Wav(300));
  Ecrit_Fichier_Test(dossier + "/faux.wav", "not a sound at all");
  const std::string charge = "SOUND 1\nFILE_LOAD 1, \"" + dossier + "/t.wav\"\n";
  Execution r;
  EXPECT_LT(Duree_Ms(charge + "PLAY 1\n", &r), 250);
  EXPECT_EQ(r.Boite(), "");
  // A finished sound plays again from its start.
  const int64_t ms = Duree_Ms(charge + "PLAY_WAIT 1\nPLAY_WAIT 1\n", &r);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_GE(ms, 500);
  EXPECT_LT(ms, 5000);
  // A file the player cannot read.
  EXPECT_EQ(Lance("SOUND 1\nFILE_LOAD 1, \"" + dossier + "/faux.wav\"\nPLAY_WAIT 1\n").Boite(), E(49, 3));
}

// Only a close is served inside PLAY_WAIT, and it ends the wait.
TEST(Lecteurs, CloseEndsAPlayWait) {
  Serveur_Pulse serveur;
  if (!serveur.Pret()) GTEST_SKIP() << "pulseaudio did not start";
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/long.wav", Wav(5000));
  QTimer::singleShot(300, [] { Form1->close(); });
  Execution r;
  const int64_t ms = Duree_Ms("DIM N\nLABEL T\nTIMER 1\nON_TIMER 1, T\nTIMER_INTERVAL 1, 10\n"
                              "SOUND 2\nFILE_LOAD 2, \"" + dossier + "/long.wav\"\nPLAY_WAIT 2\nTIMER_OFF 1\n"
                              "END\nT:\nN = N + 1\nRETURN\n", &r);
  EXPECT_TRUE(r.terminaison);
  EXPECT_LT(ms, 1500);
  // The timer's events wait until the wait ends (one may run just after it).
  EXPECT_LE(Valeur_Reelle("N"), 1);
  Form1->show();
}
