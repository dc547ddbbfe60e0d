// The MIDI output on FluidSynth: the packed short messages are decoded onto
// the synthesizer (note on and off, program change, controllers).
#include "platform/midi.h"

#include <fluidsynth.h>

namespace {

// Borrowed, and read only when an output is created: installing or removing a double leaves
// existing outputs as they are.
Sortie_Midi* g_double = nullptr;

class Sortie_FluidSynth : public Sortie_Midi {
 public:
  ~Sortie_FluidSynth() override { Ferme(); }

  bool Ouvre() override {
    // Reopening starts from nothing, so the previous driver, synthesizer and settings are not
    // leaked.
    Ferme();
    // The synthesizer's own messages would only repeat the failure we report.
    for (int niveau : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(niveau, nullptr, nullptr);
    reglages_ = new_fluid_settings();
    // Nothing has been created yet, so there is nothing for Echec to release.
    if (reglages_ == nullptr) return false;
    synthe_ = new_fluid_synth(reglages_);
    if (synthe_ == nullptr) return Echec();
    // The first font that loads is enough; the 1 passed to fluid_synth_sfload reassigns the
    // channels' presets so that they use it.
    bool police = false;
    for (const char* f : kPolices_Son)
      if (fluid_is_soundfont(f) && fluid_synth_sfload(synthe_, f, 1) != FLUID_FAILED) {
        police = true;
        break;
      }
    if (!police) return Echec();
    // The driver is chosen through the settings, so the name must be set before each attempt.
    // Success returns at once, leaving all three objects alive until Ferme.
    for (const char* pilote : kPilotes_Audio) {
      fluid_settings_setstr(reglages_, "audio.driver", pilote);
      pilote_ = new_fluid_audio_driver(reglages_, synthe_);
      if (pilote_ != nullptr) return true;
    }
    return Echec();
  }

  void Message_Court(uint32_t message) override {
    if (synthe_ == nullptr || pilote_ == nullptr) return;
    // 0x7F3C90 gives status 0x90, channel 0, d1 = 60 and d2 = 127: a note on for key 60 at full
    // velocity.
    const int statut = static_cast<int>(message & 0xF0);
    const int canal = static_cast<int>(message & 0x0F);
    const int d1 = static_cast<int>((message >> 8) & 0x7F);
    const int d2 = static_cast<int>((message >> 16) & 0x7F);
    switch (statut) {
      case 0x90:
        // By MIDI convention a note on with velocity 0 is a note off.
        if (d2 == 0)
          fluid_synth_noteoff(synthe_, canal, d1);
        else
          fluid_synth_noteon(synthe_, canal, d1, d2);
        break;
      case 0x80: fluid_synth_noteoff(synthe_, canal, d1); break;
      case 0xC0: fluid_synth_program_change(synthe_, canal, d1); break;
      case 0xB0:
        // Controller 123 is All Notes Off.
        if (d1 == 123)
          fluid_synth_all_notes_off(synthe_, canal);
        else
          fluid_synth_cc(synthe_, canal, d1, d2);
        break;
      // The bend is a 14-bit value, low seven bits first: d1 = 0 and d2 = 64 give 8192, the
      // centre.
      case 0xE0: fluid_synth_pitch_bend(synthe_, canal, d1 | (d2 << 7)); break;
      default: break;
    }
  }

  // Deletes in reverse order of creation: the driver's audio thread draws on the synthesizer,
  // which itself uses the settings. Clearing the pointers allows repeated calls and makes
  // Message_Court ignore what follows.
  void Ferme() override {
    if (pilote_ != nullptr) delete_fluid_audio_driver(pilote_);
    if (synthe_ != nullptr) delete_fluid_synth(synthe_);
    if (reglages_ != nullptr) delete_fluid_settings(reglages_);
    pilote_ = nullptr;
    synthe_ = nullptr;
    reglages_ = nullptr;
  }

 private:
  bool Echec() {
    Ferme();
    return false;
  }
  fluid_settings_t* reglages_ = nullptr;
  fluid_synth_t* synthe_ = nullptr;
  fluid_audio_driver_t* pilote_ = nullptr;
};

// Forwards to the installed double.
class Sortie_Relais : public Sortie_Midi {
 public:
  // cible stays the caller's and must outlive this relay, whose destruction neither closes nor
  // deletes it.
  explicit Sortie_Relais(Sortie_Midi* cible) : cible_(cible) {}
  bool Ouvre() override { return cible_->Ouvre(); }
  void Message_Court(uint32_t message) override { cible_->Message_Court(message); }
  void Ferme() override { cible_->Ferme(); }

 private:
  Sortie_Midi* cible_;
};

}  // namespace

std::unique_ptr<Sortie_Midi> Cree_Sortie_Midi() {
  if (g_double != nullptr) return std::make_unique<Sortie_Relais>(g_double);
  return std::make_unique<Sortie_FluidSynth>();
}

void Installe_Sortie_Midi(Sortie_Midi* double_test) { g_double = double_test; }
