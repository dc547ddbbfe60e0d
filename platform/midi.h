#pragma once
// The MIDI output: one synthesizer taking packed short messages (status byte,
// first data byte * 256, second data byte * 65536), on FluidSynth with a
// General MIDI sound font, or a test double that records what it is sent.
#include <cstdint>
#include <memory>
#include <vector>

class Sortie_Midi {
 public:
  virtual ~Sortie_Midi() = default;
  // Opens the output; false when it cannot be used.
  virtual bool Ouvre() = 0;
  // Sends one packed short message (only to an open output).
  virtual void Message_Court(uint32_t message) = 0;
  // Closes the output (nothing when it is not open).
  virtual void Ferme() = 0;
};

// The output of this system: FluidSynth, or the installed test double.
std::unique_ptr<Sortie_Midi> Cree_Sortie_Midi();

// A test double: every message sent, in order; Ouvre answers `ouverture`.
class Sortie_Midi_Enregistree : public Sortie_Midi {
 public:
  bool Ouvre() override { ouverte = ouverture; return ouverture; }
  void Message_Court(uint32_t message) override { messages.push_back(message); }
  void Ferme() override { ouverte = false; ++fermetures; }
  bool ouverture = true;
  bool ouverte = false;
  int fermetures = 0;
  std::vector<uint32_t> messages;
};

// While a double is installed, Cree_Sortie_Midi gives outputs that forward to
// it (it stays the caller's); nullptr gives FluidSynth back.
void Installe_Sortie_Midi(Sortie_Midi* double_test);

// The synthesizer's files and drivers, tried in order.
inline constexpr const char* kPolices_Son[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                               "/usr/share/sounds/sf2/default-GM.sf2"};
inline constexpr const char* kPilotes_Audio[] = {"pulseaudio", "alsa"};
