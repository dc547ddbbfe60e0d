#pragma once
// A buffered file of bytes on a POSIX descriptor, for the program's file
// channels: bytes go to and come from the file unconverted. One direction
// per open file (reading or writing); writes are kept in a buffer until
// Vide, a move, Taille or Ferme. Faults of reads, writes and moves raise
// Erreur_Externe with the system's reason. Paths are Linux paths.
#include <cstdint>
#include <string>
#include <vector>

class Fichier_Octets {
 public:
  enum class Ouverture {
    Lecture,          // an existing file, from its start
    Ecriture,         // an existing file at 0, not shortened
    Creation,         // a new or emptied file
    Ajout,            // an existing file, writing at its end
  };

  Fichier_Octets() = default;
  ~Fichier_Octets();
  Fichier_Octets(const Fichier_Octets&) = delete;
  Fichier_Octets& operator=(const Fichier_Octets&) = delete;

  // Opens the file; false with errno's value in erreur on failure. A folder
  // opened for reading is refused with EISDIR; a read-only file opened for
  // writing with EACCES (the mode bits count even for root).
  bool Ouvre(const std::string& chemin, Ouverture ouverture, int& erreur);
  bool Ouvert() const { return fd_ >= 0; }
  // Writes what is buffered, then closes; a failed write raises after the close.
  void Ferme();

  // The next byte, or -1 at the end; Regarde does not consume it.
  int Lit_Octet();
  int Regarde_Octet();
  bool Fin() { return Regarde_Octet() < 0; }

  void Ecrit(const char* octets, size_t taille);
  void Ecrit(const std::string& octets) { Ecrit(octets.data(), octets.size()); }
  void Vide();

  // The position from the start; a move past the end is allowed (a write
  // there fills the gap with zeros).
  uint64_t Position() const { return position_; }
  void Positionne(uint64_t position);
  uint64_t Taille();

 private:
  [[noreturn]] void Faute(const char* operation, int erreur) const;
  bool Remplit();

  int fd_ = -1;
  std::string chemin_;
  bool ecriture_ = false;
  uint64_t position_ = 0;        // logical position
  std::vector<char> tampon_;     // read: bytes from debut_; write: pending bytes
  size_t debut_ = 0;             // read: next byte of tampon_
};
