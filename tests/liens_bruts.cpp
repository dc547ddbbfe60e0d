/*
 * Plays the client side of the link by hand: a caption gives a socket path, the path an address,
 * and the connected descriptor then carries whatever bytes a test chooses. Sends and reads do not
 * block, since the receiver needs the event loop pumped between attempts. The caller closes the
 * descriptor.
 */
#include "tests/liens_bruts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "common/link.h"
#include "tests/harness.h"

sockaddr_un Adresse_De(const std::string& caption) {
  std::string chemin = Chemin_Fenetre(caption);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // One byte is held back so that the zeroed structure still ends the path with a null.
  std::memcpy(a.sun_path, chemin.data(), std::min(chemin.size(), sizeof a.sun_path - 1));
  return a;
}

bool Relie(int fd, const std::string& caption) {
  sockaddr_un a = Adresse_De(caption);
  return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

int Client_Brut(const std::string& caption) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && !Relie(fd, caption)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string En_Tete(uint8_t kind, uint32_t w, uint32_t d, uint32_t longueur) {
  std::string s = "MLK1";
  s.push_back(static_cast<char>(kind));
  // Least significant byte first: 300 goes out as 2C 01 00 00.
  for (uint32_t v : {w, d, longueur})
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

bool Envoie_Brut(int fd, const std::string& octets) {
  size_t fait = 0;
  QDeadlineTimer limite(20000);
  while (fait < octets.size()) {
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that would end the
    // test program.
    ssize_t n = ::send(fd, octets.data() + fait, octets.size() - fait, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      fait += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    if (limite.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

std::string Lit_Brut(int fd, size_t n, bool& ferme) {
  std::string r;
  ferme = false;
  Pompe([&] {
    char b[64];
    // Asking for no more than is missing leaves later bytes in the socket for the next call.
    ssize_t k = ::recv(fd, b, std::min(sizeof b, n - r.size()), MSG_DONTWAIT);
    if (k > 0) r.append(b, static_cast<size_t>(k));
    if (k == 0 || (k < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) ferme = true;
    return ferme || r.size() >= n;
  });
  return r;
}
