// Files of the editor.
#include "editor/fichiers_editeur.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/link.h"

bool Lit_Fichier_Source(const std::string& chemin, std::string& octets, std::string& erreur) {
  octets.clear();
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    ::close(fd);
    fd = -1;
    errno = EISDIR;
  }
  if (fd < 0) {
    erreur = "Cannot open file \"" + chemin + "\". " + std::strerror(errno);
    return false;
  }
  char tampon[65536];
  for (;;) {
    ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n > 0) {
      octets.append(tampon, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      erreur = "Cannot read file \"" + chemin + "\". " + std::strerror(errno);
      ::close(fd);
      octets.clear();
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool Ecrit_Fichier_Sur(const std::string& chemin, const std::string& octets, bool executable,
                       std::string& erreur) {
  std::string modele = chemin + ".XXXXXX";
  std::vector<char> nom(modele.begin(), modele.end());
  nom.push_back('\0');
  int fd = ::mkstemp(nom.data());
  auto echec = [&](int e) {
    erreur = "Cannot create file \"" + chemin + "\". " + std::strerror(e);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(nom.data());
    }
    return false;
  };
  if (fd < 0) return echec(errno);
  mode_t mode;
  struct stat st {};
  if (executable) {
    mode = 0755;
  } else if (::stat(chemin.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t masque = ::umask(0);
    ::umask(masque);
    mode = 0666 & ~masque;
  }
  size_t fait = 0;
  while (fait < octets.size()) {
    ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return echec(errno);
    }
    fait += static_cast<size_t>(n);
  }
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return echec(errno);
  if (::close(fd) != 0) {
    fd = -1;
    int e = errno;
    ::unlink(nom.data());
    erreur = "Cannot create file \"" + chemin + "\". " + std::strerror(e);
    return false;
  }
  fd = -1;
  if (::rename(nom.data(), chemin.c_str()) != 0) {
    int e = errno;
    ::unlink(nom.data());
    erreur = "Cannot create file \"" + chemin + "\". " + std::strerror(e);
    return false;
  }
  return true;
}

std::string Dossier_Prive_Editeur() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) {
    std::string d = Dossier_Lien();
    if (!d.empty()) return d;
  }
  std::string cache;
  const char* c = std::getenv("XDG_CACHE_HOME");
  if (c && *c) {
    cache = c;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    cache = std::string(home) + "/.cache";
    if (::mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) return {};
  }
  std::string d = cache + "/meridolan";
  return Dossier_Prive(d) ? d : std::string();
}
