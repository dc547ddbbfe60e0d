#pragma once
// The system beeps: the platform's beep, and short tones of their own pitch
// made in memory and played on the default audio output. Never an error and
// never a wait: without an audio device nothing is heard.
enum class Genre_Bip { Simple, Erreur, Question, Exclamation, Information };

void Joue_Bip(Genre_Bip genre);

// The tone of a beep kind: its frequency (Hz) and length (ms); 0 Hz for the
// platform's beep.
struct Tonalite {
  int frequence;
  int duree_ms;
};
Tonalite Tonalite_Bip(Genre_Bip genre);
