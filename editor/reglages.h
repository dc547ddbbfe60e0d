#pragma once
// The editor's settings key "\Software\Meridolan\Language": a file under
// $XDG_CONFIG_HOME/Meridolan/ (else ~/.config/Meridolan/) that keeps each
// value with its type, as a registry key does, one value a line:
//   "Lang"=dword:00000001
//   "Font"="Courier New"
// No file is no key. Every write rewrites the whole file under a temporary
// name renamed into place, so a failed write leaves the old key whole.
// Names and strings are Windows-1252 bytes.
#include <cstdint>
#include <map>
#include <string>

class Cle_Reglages {
 public:
  enum class Type_Valeur { Entier, Chaine };
  struct Valeur {
    Type_Valeur type = Type_Valeur::Entier;
    uint32_t entier = 0;
    std::string chaine;
  };

  // The file of the key under the current XDG_CONFIG_HOME.
  static std::string Chemin();
  static bool Existe();

  // Reads the key's file; false when there is none (an unreadable or
  // malformed line is left out, as a value that is not there).
  bool Ouvre();
  // A missing integer or one of another type: false.
  bool Lit_Entier(const std::string& nom, int32_t& valeur) const;
  // A missing string reads as empty (true); a value of another type: false.
  bool Lit_Chaine(const std::string& nom, std::string& valeur) const;
  void Fixe_Entier(const std::string& nom, int32_t valeur);
  void Fixe_Chaine(const std::string& nom, const std::string& valeur);
  // Writes the values (the folder is made when missing); false with a text
  // naming the file in `erreur`.
  bool Ecrit(std::string& erreur) const;

  const std::map<std::string, Valeur>& Valeurs() const { return valeurs_; }

  // The text of the file for these values, and the values read from a text.
  static std::string Texte(const std::map<std::string, Valeur>& valeurs);
  static std::map<std::string, Valeur> Analyse(const std::string& texte);

 private:
  std::map<std::string, Valeur> valeurs_;
};

// Opens the key (creating it when missing), sets one value and writes the
// key back; false with the error text naming the file.
bool Ecrit_Reglage_Entier(const std::string& nom, int32_t valeur, std::string& erreur);
bool Ecrit_Reglage_Chaine(const std::string& nom, const std::string& valeur, std::string& erreur);
