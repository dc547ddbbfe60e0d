#include "common/link.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSocketNotifier>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/string_list.h"

namespace {

constexpr char kMagie[4] = {'M', 'L', 'K', '1'};
constexpr char kMagieReponse[4] = {'M', 'L', 'K', 'R'};
constexpr size_t kEntete = 17;

void Ecrit_U32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t Lit_U32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

std::string Encode(const Trame& t) {
  std::string s(kMagie, 4);
  s.push_back(static_cast<char>(t.kind));
  Ecrit_U32(s, t.wParam);
  Ecrit_U32(s, t.dwData);
  Ecrit_U32(s, static_cast<uint32_t>(t.octets.size()));
  s += t.octets;
  return s;
}

bool Meme_Utilisateur(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred &&
         cred.uid == ::getuid();
}

bool Adresse(const std::string& chemin, sockaddr_un& a) {
  std::memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  if (chemin.empty() || chemin.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, chemin.data(), chemin.size());
  return true;
}

// One accepted connection of a listening window.
struct Connexion {
  int fd = -1;
  std::unique_ptr<QSocketNotifier> notificateur;
  std::string tampon;
  bool occupee = false;  // one of its frames is being handled
  bool a_fermer = false;  // close once that frame is answered
  std::weak_ptr<Lien_Fenetre::Interne> fenetre;
};

}  // namespace

struct Lien_Fenetre::Interne {
  Lien_Fenetre* proprietaire = nullptr;
  std::string caption;
  std::string chemin;
  int fd_ecoute = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  std::unique_ptr<QSocketNotifier> notificateur;
  std::vector<std::shared_ptr<Connexion>> connexions;
};

namespace {

using Interne = Lien_Fenetre::Interne;

// The windows of this process, served while a send waits for its answer.
std::vector<std::shared_ptr<Interne>>& Registre() {
  static std::vector<std::shared_ptr<Interne>> registre;
  return registre;
}

void Ferme_Connexion(const std::shared_ptr<Connexion>& c) {
  if (c->notificateur) {
    c->notificateur->setEnabled(false);
    c->notificateur.reset();
  }
  if (c->fd >= 0) ::close(c->fd);
  c->fd = -1;
  c->tampon.clear();
  c->tampon.shrink_to_fit();
  if (auto f = c->fenetre.lock()) {
    auto& v = f->connexions;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  }
}

void Ferme_Ecoute(Interne& f) {
  if (f.notificateur) {
    f.notificateur->setEnabled(false);
    f.notificateur.reset();
  }
  if (f.fd_ecoute >= 0) {
    ::close(f.fd_ecoute);
    f.fd_ecoute = -1;
    // Unlink only our own socket: a newer window may have taken the name.
    struct stat st {};
    if (::lstat(f.chemin.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == f.dev &&
        st.st_ino == f.ino)
      ::unlink(f.chemin.c_str());
  }
  f.chemin.clear();
  f.caption.clear();
}

void Repond(const std::shared_ptr<Connexion>& c, int32_t resultat) {
  std::string r(kMagieReponse, 4);
  Ecrit_U32(r, static_cast<uint32_t>(resultat));
  // Eight bytes always fit an idle socket's buffer; a peer that does not read
  // its answer loses the connection.
  ssize_t n;
  do {
    n = ::send(c->fd, r.data(), r.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(r.size())) c->a_fermer = true;
}

int32_t Appelle_Gestionnaire(const std::shared_ptr<Connexion>& c, const Trame& t) {
  if (t.kind < Trame_Copydata || t.kind > Trame_Top) return 0;
  auto f = c->fenetre.lock();
  if (!f || !f->proprietaire || !f->proprietaire->Gestionnaire) return 0;
  // A copy: the handler may replace it or destroy its window.
  auto gestionnaire = f->proprietaire->Gestionnaire;
  f.reset();
  try {
    return gestionnaire(t);
  } catch (...) {
    qWarning("meridolan link: exception escaped a message handler");
    return 0;
  }
}

// Handles the complete frames of a connection and reads what it has; closes
// it on end of stream, error, bad magic or absurd length.
void Sert_Connexion(const std::shared_ptr<Connexion>& c) {
  if (c->fd < 0 || c->occupee) return;
  for (;;) {
    while (c->tampon.size() >= 4) {
      if (std::memcmp(c->tampon.data(), kMagie, 4) != 0) {
        Ferme_Connexion(c);
        return;
      }
      if (c->tampon.size() < kEntete) break;
      uint32_t longueur = Lit_U32(c->tampon.data() + 13);
      if (longueur > Longueur_Trame_Max) {
        Ferme_Connexion(c);
        return;
      }
      if (c->tampon.size() - kEntete < longueur) break;
      Trame t;
      t.kind = static_cast<uint8_t>(c->tampon[4]);
      t.wParam = Lit_U32(c->tampon.data() + 5);
      t.dwData = Lit_U32(c->tampon.data() + 9);
      t.octets.assign(c->tampon, kEntete, longueur);
      c->tampon.erase(0, kEntete + longueur);

      c->occupee = true;
      if (c->notificateur) c->notificateur->setEnabled(false);
      int32_t resultat = Appelle_Gestionnaire(c, t);
      c->occupee = false;
      if (c->fd < 0) return;
      Repond(c, resultat);
      if (c->a_fermer || c->fenetre.expired()) {
        Ferme_Connexion(c);
        return;
      }
      if (c->notificateur) c->notificateur->setEnabled(true);
    }
    // Read only while no complete frame waits, so the buffer stays within one
    // frame and one read.
    char morceau[65536];
    ssize_t n = ::recv(c->fd, morceau, sizeof morceau, MSG_DONTWAIT);
    if (n > 0) {
      c->tampon.append(morceau, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    Ferme_Connexion(c);
    return;
  }
}

void Accepte(const std::shared_ptr<Interne>& f) {
  while (f->fd_ecoute >= 0) {
    int fd = ::accept4(f->fd_ecoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    if (!Meme_Utilisateur(fd)) {
      ::close(fd);
      continue;
    }
    auto c = std::make_shared<Connexion>();
    c->fd = fd;
    c->fenetre = f;
    if (QCoreApplication::instance()) {
      c->notificateur = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      std::weak_ptr<Connexion> faible = c;
      QObject::connect(c->notificateur.get(), &QSocketNotifier::activated, [faible] {
        if (auto cc = faible.lock()) Sert_Connexion(cc);
      });
    }
    f->connexions.push_back(std::move(c));
  }
}

// Folder checks: a real folder, ours, without group or other write access.
bool Dossier_Sur(const std::string& d) {
  struct stat st {};
  return ::lstat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::string Dossier_Lien() {
  std::string d;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg)
    d = std::string(xdg) + "/meridolan";
  else
    d = "/tmp/meridolan-" + std::to_string(::getuid());
  if (::mkdir(d.c_str(), 0700) == 0) ::chmod(d.c_str(), 0700);
  return Dossier_Sur(d) ? d : std::string();
}

std::string Chemin_Fenetre(const std::string& caption) {
  std::string d = Dossier_Lien();
  if (d.empty()) return {};
  QByteArray h = QCryptographicHash::hash(QByteArray(caption.data(), static_cast<qsizetype>(caption.size())),
                                          QCryptographicHash::Sha1)
                     .toHex();
  return d + "/w-" + h.toStdString() + ".sock";
}

namespace {

// Connects to a window's socket; -1 when none listens there. `occupee` tells
// a full backlog: the window exists but has not taken its connections yet.
int Connecte(const std::string& chemin, bool& occupee) {
  occupee = false;
  sockaddr_un a;
  if (!Adresse(chemin, a)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int r;
  do {
    r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } while (r < 0 && errno == EINTR);
  if (r < 0) {
    occupee = (errno == EAGAIN);
    ::close(fd);
    return -1;
  }
  if (!Meme_Utilisateur(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One poll round over `fd` (when >= 0) and our own windows; handles what our
// windows received and gives back the events of `fd`.
void Sert_Propres(int ms, int fd, short evenements, short* revents) {
  std::vector<pollfd> pfd;
  std::vector<std::shared_ptr<Interne>> ecoutes;
  std::vector<std::shared_ptr<Connexion>> connexions;
  if (fd >= 0) pfd.push_back({fd, evenements, 0});
  size_t debut_ecoutes = pfd.size();
  for (const auto& f : Registre())
    if (f->fd_ecoute >= 0) {
      pfd.push_back({f->fd_ecoute, POLLIN, 0});
      ecoutes.push_back(f);
    }
  size_t debut_connexions = pfd.size();
  for (const auto& f : Registre())
    for (const auto& c : f->connexions)
      if (c->fd >= 0 && !c->occupee) {
        pfd.push_back({c->fd, POLLIN, 0});
        connexions.push_back(c);
      }
  int r = ::poll(pfd.data(), pfd.size(), ms);
  if (revents) *revents = (r > 0 && fd >= 0) ? pfd[0].revents : 0;
  if (r <= 0) return;
  for (size_t i = 0; i < ecoutes.size(); ++i)
    if (pfd[debut_ecoutes + i].revents) Accepte(ecoutes[i]);
  for (size_t i = 0; i < connexions.size(); ++i)
    if (pfd[debut_connexions + i].revents) Sert_Connexion(connexions[i]);
}

}  // namespace

Lien_Fenetre::Lien_Fenetre(QObject* parent) : QObject(parent), interne_(std::make_shared<Interne>()) {
  interne_->proprietaire = this;
  Registre().push_back(interne_);
}

Lien_Fenetre::~Lien_Fenetre() {
  Arrete();
  interne_->proprietaire = nullptr;
  auto& r = Registre();
  r.erase(std::remove(r.begin(), r.end(), interne_), r.end());
}

bool Lien_Fenetre::Ecoute(const std::string& caption) {
  Ferme_Ecoute(*interne_);
  std::string chemin = Chemin_Fenetre(caption);
  sockaddr_un a;
  if (!Adresse(chemin, a)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool lie = false;
  for (int essai = 0; essai < 3 && !lie; ++essai) {
    // Whatever holds the name in our private folder (a stale socket, an older
    // window) gives way, but never a folder.
    struct stat st {};
    if (::lstat(chemin.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) break;
      ::unlink(chemin.c_str());
    }
    lie = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  struct stat st {};
  if (!lie || ::listen(fd, 64) != 0 || ::lstat(chemin.c_str(), &st) != 0) {
    ::close(fd);
    return false;
  }
  Interne& f = *interne_;
  f.fd_ecoute = fd;
  f.chemin = chemin;
  f.caption = caption;
  f.dev = st.st_dev;
  f.ino = st.st_ino;
  if (QCoreApplication::instance()) {
    f.notificateur = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    std::weak_ptr<Interne> faible = interne_;
    QObject::connect(f.notificateur.get(), &QSocketNotifier::activated, [faible] {
      if (auto ff = faible.lock()) Accepte(ff);
    });
  }
  return true;
}

void Lien_Fenetre::Arrete() {
  Ferme_Ecoute(*interne_);
  auto connexions = interne_->connexions;
  for (const auto& c : connexions) {
    if (c->occupee)
      c->a_fermer = true;
    else
      Ferme_Connexion(c);
  }
}

bool Lien_Fenetre::Ecoute_Active() const { return interne_->fd_ecoute >= 0; }

std::string Lien_Fenetre::Caption() const { return interne_->caption; }

bool Fenetre_Existe(const std::string& caption) {
  bool occupee = false;
  int fd = Connecte(Chemin_Fenetre(caption), occupee);
  if (fd < 0) return occupee;
  ::close(fd);
  return true;
}

bool Envoie_Trame(const std::string& caption, const Trame& t, int32_t* resultat) {
  if (resultat) *resultat = 0;
  if (t.octets.size() > Longueur_Trame_Max) return false;
  std::string chemin = Chemin_Fenetre(caption);
  if (chemin.empty()) return false;
  bool occupee = false;
  int fd = Connecte(chemin, occupee);
  // A full backlog: the window exists but has not taken its earlier
  // connections yet; wait for room while serving our own windows.
  for (int essai = 0; fd < 0 && occupee && essai < 1000; ++essai) {
    Sert_Propres(10, -1, 0, nullptr);
    fd = Connecte(chemin, occupee);
  }
  if (fd < 0) return false;

  std::string trame = Encode(t);
  size_t ecrit = 0;
  char reponse[8];
  size_t lu = 0;
  for (;;) {
    bool ecriture = ecrit < trame.size();
    short revents = 0;
    Sert_Propres(200, fd, ecriture ? POLLOUT : POLLIN, &revents);
    if (revents == 0) continue;
    if (ecriture) {
      if (revents & POLLOUT) {
        ssize_t n = ::send(fd, trame.data() + ecrit, trame.size() - ecrit, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
          ecrit += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
          break;
      } else {
        break;  // error or hang-up before the frame was taken
      }
    } else {
      ssize_t n = ::recv(fd, reponse + lu, sizeof reponse - lu, MSG_DONTWAIT);
      if (n > 0) {
        lu += static_cast<size_t>(n);
        if (lu == sizeof reponse) {
          if (resultat && std::memcmp(reponse, kMagieReponse, 4) == 0)
            *resultat = static_cast<int32_t>(Lit_U32(reponse + 4));
          break;
        }
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        break;  // the receiver went away without answering
      }
    }
  }
  ::close(fd);
  return true;
}

Trame Trame_Rapport_De(const std::string& texte) {
  Trame t;
  t.kind = Trame_Rapport;
  if (texte.size() <= Longueur_Atome_Max) t.octets = texte;
  return t;
}

std::string Nom_Atome(const Trame& t) { return t.octets.substr(0, std::min<size_t>(t.octets.size(), 254)); }

Trame Trame_Programme(const std::vector<std::string>& lignes) {
  Trame t;
  t.kind = Trame_Copydata;
  t.dwData = Dwdata_Programme;
  t.octets = Joint_Lignes(lignes);
  return t;
}
