/*
 * Reads whole files or exact ranges, and replaces files through a temporary one. Both public
 * writers only choose a mode, then share Ecrit_Par_Renommage, which writes, sets the mode, syncs,
 * closes and renames in that order, so a failure before the rename leaves the target untouched.
 */
#include "common/executable_file.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file goes in the target's own folder because rename cannot cross file systems:
// "a/b" gives "a", "/b" gives "/", "b" gives ".".
std::string Dossier_De(const std::string& chemin) {
  size_t p = chemin.rfind('/');
  if (p == std::string::npos) return ".";
  if (p == 0) return "/";
  return chemin.substr(0, p);
}

bool Ecrit_Tout(int fd, const std::string& octets) {
  size_t fait = 0;
  while (fait < octets.size()) {
    ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    fait += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// A short read advances all three values and goes on; on false, dest may already be partly filled.
bool Lit_A_Position(int fd, char* dest, size_t taille, uint64_t position) {
  while (taille > 0) {
    ssize_t r = ::pread(fd, dest, taille, static_cast<off_t>(position));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    dest += r;
    taille -= static_cast<size_t>(r);
    position += static_cast<uint64_t>(r);
  }
  return true;
}

bool Lit_Fichier_Entier(const std::string& chemin, std::string& octets) {
  octets.clear();
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // Saved before close, which may change errno; a folder passes fstat, so its error is set by
    // hand.
    int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = e;
    return false;
  }
  // Only a hint: the loop below reads to the end whatever size was reported.
  if (S_ISREG(st.st_mode) && st.st_size > 0) octets.reserve(static_cast<size_t>(st.st_size));
  char morceau[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, morceau, sizeof morceau);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      octets.clear();
      errno = e;
      return false;
    }
    if (n == 0) break;
    octets.append(morceau, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

namespace {

bool Ecrit_Par_Renommage(const std::string& chemin, const std::string& octets, mode_t mode, int* erreur) {
  std::string modele = Dossier_De(chemin) + "/.meridolan-build-XXXXXX";
  std::vector<char> nom(modele.begin(), modele.end());
  nom.push_back('\0');
  int fd = ::mkstemp(nom.data());
  if (fd < 0) {
    if (erreur) *erreur = errno;
    return false;
  }
  // mkstemp creates the file with mode 0600, hence the fchmod before the name becomes visible.
  bool ok = Ecrit_Tout(fd, octets) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && ::rename(nom.data(), chemin.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(nom.data());
    if (erreur) *erreur = e;
  }
  return ok;
}

}  // namespace

bool Ecrit_Executable(const std::string& chemin, const std::string& octets, int* erreur) {
  return Ecrit_Par_Renommage(chemin, octets, 0755, erreur);
}

bool Ecrit_Fichier_Remplace(const std::string& chemin, const std::string& octets, int* erreur) {
  struct stat st {};
  mode_t mode;
  if (::stat(chemin.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so the second call restores it; 022 gives mode
    // 0644.
    mode_t masque = ::umask(0);
    ::umask(masque);
    mode = 0666 & ~masque;
  }
  return Ecrit_Par_Renommage(chemin, octets, mode, erreur);
}
