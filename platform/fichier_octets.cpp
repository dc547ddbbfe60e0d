// The buffered byte file of the file channels.
#include "platform/fichier_octets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/erreur_externe.h"
#include "platform/attributes.h"

namespace {
constexpr size_t kTaille_Tampon = 65536;
}

// An exception must not leave a destructor, so a failed last write goes unreported here; call
// Ferme first to learn of it.
Fichier_Octets::~Fichier_Octets() {
  try {
    Ferme();
  } catch (...) {
  }
}

bool Fichier_Octets::Ouvre(const std::string& chemin, Ouverture ouverture, int& erreur) {
  if (Ouvert()) Ferme();
  erreur = 0;
  int drapeaux = O_RDONLY;
  switch (ouverture) {
    case Ouverture::Lecture: drapeaux = O_RDONLY; break;
    // Neither creates nor empties the file: a missing one is an error, and old bytes stay until
    // overwritten. Ajout opens the same way, then moves to the end.
    case Ouverture::Ecriture: drapeaux = O_WRONLY; break;
    case Ouverture::Creation: drapeaux = O_WRONLY | O_CREAT | O_TRUNC; break;
    case Ouverture::Ajout: drapeaux = O_WRONLY; break;
  }
  ecriture_ = ouverture != Ouverture::Lecture;
  // A missing file is not read-only, so Creation gets past this test.
  if (ecriture_ && Est_Lecture_Seule(chemin)) {
    erreur = EACCES;
    return false;
  }
  const int fd = ::open(chemin.c_str(), drapeaux | O_CLOEXEC, 0666);
  if (fd < 0) {
    erreur = errno;
    return false;
  }
  struct stat st {};
  // Opening a folder for reading succeeds on Linux, so it is turned away here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    erreur = EISDIR;
    return false;
  }
  fd_ = fd;
  chemin_ = chemin;
  position_ = 0;
  tampon_.clear();
  debut_ = 0;
  if (ouverture == Ouverture::Ajout) {
    const off_t fin = ::lseek(fd_, 0, SEEK_END);
    if (fin < 0) {
      erreur = errno;
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    position_ = static_cast<uint64_t>(fin);
  }
  return true;
}

void Fichier_Octets::Faute(const char* operation, int erreur) const {
  throw Erreur_Externe(std::string(operation) + " \"" + chemin_ + "\" : " + std::strerror(erreur));
}

void Fichier_Octets::Ferme() {
  if (!Ouvert()) return;
  int erreur = 0;
  try {
    Vide();
  } catch (...) {
    // Vide sets errno just before it throws. The error is held back until the descriptor is closed
    // and the state reset, then thrown again.
    erreur = errno != 0 ? errno : EIO;
  }
  ::close(fd_);
  fd_ = -1;
  tampon_.clear();
  debut_ = 0;
  if (erreur != 0) Faute("I/O error writing", erreur);
}

// Makes sure a byte waits at debut_; false means end of file. It reads only once the buffer is
// used up, and resizes the buffer to the bytes received.
bool Fichier_Octets::Remplit() {
  if (debut_ < tampon_.size()) return true;
  tampon_.resize(kTaille_Tampon);
  debut_ = 0;
  for (;;) {
    const ssize_t lu = ::read(fd_, tampon_.data(), tampon_.size());
    if (lu < 0 && errno == EINTR) continue;
    if (lu < 0) {
      tampon_.clear();
      Faute("I/O error reading", errno);
    }
    tampon_.resize(static_cast<size_t>(lu));
    return lu > 0;
  }
}

int Fichier_Octets::Regarde_Octet() {
  if (!Ouvert()) Faute("File not open", EBADF);
  if (ecriture_) Faute("File not open for input", EBADF);
  if (!Remplit()) return -1;
  // The unsigned cast keeps byte 0xFF at 255, apart from the -1 of the end.
  return static_cast<unsigned char>(tampon_[debut_]);
}

int Fichier_Octets::Lit_Octet() {
  const int c = Regarde_Octet();
  if (c >= 0) {
    ++debut_;
    // Counts bytes handed out, not bytes read ahead: after one call on a 10-byte file position_ is
    // 1 while the descriptor stands at 10.
    ++position_;
  }
  return c;
}

void Fichier_Octets::Ecrit(const char* octets, size_t taille) {
  if (!Ouvert()) Faute("File not open", EBADF);
  if (!ecriture_) Faute("File not open for output", EBADF);
  tampon_.insert(tampon_.end(), octets, octets + taille);
  position_ += taille;
  // Bytes wait in memory until 65536 have gathered; position_ already includes them.
  if (tampon_.size() >= kTaille_Tampon) Vide();
}

void Fichier_Octets::Vide() {
  if (!Ouvert() || !ecriture_) return;
  size_t fait = 0;
  while (fait < tampon_.size()) {
    const ssize_t n = ::write(fd_, tampon_.data() + fait, tampon_.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int erreur = n < 0 ? errno : EIO;
      // Drops what was written, so a later attempt does not write those bytes twice.
      tampon_.erase(tampon_.begin(), tampon_.begin() + static_cast<std::ptrdiff_t>(fait));
      errno = erreur;
      Faute("I/O error writing", erreur);
    }
    fait += static_cast<size_t>(n);
  }
  tampon_.clear();
}

void Fichier_Octets::Positionne(uint64_t position) {
  if (!Ouvert()) Faute("File not open", EBADF);
  // Pending bytes belong at the old position and must go out before the descriptor moves.
  Vide();
  if (position > static_cast<uint64_t>(INT64_MAX)) Faute("Seek error in", EINVAL);
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) Faute("Seek error in", errno);
  // Bytes read ahead come from the old position and would be returned as if from the new one.
  if (!ecriture_) {
    tampon_.clear();
    debut_ = 0;
  }
  position_ = position;
}

uint64_t Fichier_Octets::Taille() {
  if (!Ouvert()) Faute("File not open", EBADF);
  // fstat does not see buffered bytes, so they are written first.
  Vide();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Faute("I/O error in", errno);
  return static_cast<uint64_t>(st.st_size);
}
