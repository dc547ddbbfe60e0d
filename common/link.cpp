#include "common/link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/string_list.h"

namespace {

constexpr char kMagie[4] = {'M', 'L', 'K', '1'};
constexpr char kMagieReponse[4] = {'M', 'L', 'K', 'R'};
constexpr size_t kEntete = 17;

using Horloge = std::chrono::steady_clock;

// A listener short of descriptors tries again after this long even when no
// connection of the process closes (descriptors freed elsewhere).
constexpr auto kReprise_Descripteurs = std::chrono::milliseconds(100);
// A window waiting for its caption tries to take it this often.
constexpr auto kReprise_Caption = std::chrono::milliseconds(Intervalle_Reprise_Caption_Ms);

// Bytes held for frames over all connections of the process, and the limits.
size_t g_octets_tenus = 0;
size_t g_octets_max = Octets_Tampons_Max_Defaut;
int g_delai_inactivite_ms = Delai_Inactivite_Defaut_Ms;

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
  size_t tenus = 0;             // bytes counted in g_octets_tenus
  Horloge::time_point activite;  // its last progress toward a frame
  bool occupee = false;  // one of its frames is being handled
  bool a_fermer = false;  // close once that frame is answered
  std::weak_ptr<Lien_Fenetre::Interne> fenetre;

  ~Connexion() {
    g_octets_tenus -= tenus;
    notificateur.reset();
    if (fd >= 0) ::close(fd);
  }
};

// Counts `voulu` bytes for `c` instead of what it held; false (nothing
// changed) when the process total would pass its limit.
bool Retient(Connexion& c, size_t voulu) {
  if (voulu > c.tenus && voulu - c.tenus > g_octets_max - std::min(g_octets_max, g_octets_tenus))
    return false;
  g_octets_tenus = g_octets_tenus - c.tenus + voulu;
  c.tenus = voulu;
  return true;
}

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
  // The caption is held by a live window of another process (or by a newer
  // window of this one): not listening, it tries again at `essai`.
  bool en_attente = false;
  Horloge::time_point essai;
  // Takes no connection for now: all its connections are in use, or the
  // process lacks descriptors (then it tries again at `reprise`).
  bool suspendue = false;
  Horloge::time_point reprise;
  // Tries the caption again, resumes and closes idle connections.
  std::unique_ptr<QTimer> entretien;
};

namespace {

using Interne = Lien_Fenetre::Interne;

// The windows of this process, served while a send waits for its answer.
// Never destroyed: a window held by a static object leaves it at exit, after
// the function-local statics are gone.
std::vector<std::shared_ptr<Interne>>& Registre() {
  static auto* registre = new std::vector<std::shared_ptr<Interne>>;
  return *registre;
}

void Reprend(Interne& f) {
  f.suspendue = false;
  if (f.notificateur) f.notificateur->setEnabled(true);
}

// Starts the maintenance of a window when it has something to look after.
void Planifie(Interne& f) {
  if (!f.entretien || f.entretien->isActive()) return;
  if (!f.en_attente && !f.suspendue && f.connexions.empty()) return;
  f.entretien->setInterval(std::clamp(g_delai_inactivite_ms / 4, 10, 100));
  f.entretien->start();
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
  Retient(*c, 0);
  if (auto f = c->fenetre.lock()) {
    auto& v = f->connexions;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  }
  // A descriptor and a place are free again: the listeners that took no more
  // connections try again.
  for (const auto& f : Registre())
    if (f->suspendue) Reprend(*f);
}

// Stops taking connections until one closes or, when descriptors are lacking,
// until a short delay has passed; meanwhile the backlog keeps the new ones.
void Suspend(Interne& f, bool descripteurs) {
  f.suspendue = true;
  f.reprise = descripteurs ? Horloge::now() + kReprise_Descripteurs : Horloge::time_point::max();
  if (f.notificateur) f.notificateur->setEnabled(false);
  Planifie(f);
}

void Ferme_Ecoute(Interne& f) {
  if (f.notificateur) {
    f.notificateur->setEnabled(false);
    f.notificateur.reset();
  }
  if (f.fd_ecoute >= 0) {
    // Unlink only our own socket, while it still listens: as long as it is
    // live no other window takes the name, so the same file is still ours.
    struct stat st {};
    if (::lstat(f.chemin.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == f.dev &&
        st.st_ino == f.ino)
      ::unlink(f.chemin.c_str());
    ::close(f.fd_ecoute);
    f.fd_ecoute = -1;
  }
  f.en_attente = false;
  f.suspendue = false;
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
// it on end of stream, error, bad magic, absurd length or a frame that would
// take the bytes held by the process past their limit.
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
      size_t taille = kEntete + longueur;
      // The whole frame is counted from its header on, and until answered.
      if (longueur > Longueur_Trame_Max || !Retient(*c, std::max(c->tampon.size(), taille))) {
        Ferme_Connexion(c);
        return;
      }
      if (c->tampon.size() < taille) break;
      Trame t;
      t.kind = static_cast<uint8_t>(c->tampon[4]);
      t.wParam = Lit_U32(c->tampon.data() + 5);
      t.dwData = Lit_U32(c->tampon.data() + 9);
      // The body leaves the buffer without a copy; what follows it stays.
      std::string suite = c->tampon.substr(taille);
      c->tampon.resize(taille);
      c->tampon.erase(0, kEntete);
      t.octets = std::move(c->tampon);
      c->tampon = std::move(suite);

      c->occupee = true;
      if (c->notificateur) c->notificateur->setEnabled(false);
      int32_t resultat = Appelle_Gestionnaire(c, t);
      c->occupee = false;
      if (c->fd < 0) return;
      t.octets.clear();
      t.octets.shrink_to_fit();
      Retient(*c, c->tampon.size());
      c->activite = Horloge::now();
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
      c->activite = Horloge::now();
      if (!Retient(*c, std::max(c->tenus, c->tampon.size()))) {
        Ferme_Connexion(c);
        return;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    Ferme_Connexion(c);
    return;
  }
}

void Accepte(const std::shared_ptr<Interne>& f) {
  while (f->fd_ecoute >= 0 && !f->suspendue) {
    if (f->connexions.size() >= Connexions_Max) {
      Suspend(*f, false);
      return;
    }
    int fd = ::accept4(f->fd_ecoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // The connection stays in the backlog; polling the listener now would
      // only spin.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) Suspend(*f, true);
      return;
    }
    if (!Meme_Utilisateur(fd)) {
      ::close(fd);
      continue;
    }
    auto c = std::make_shared<Connexion>();
    c->fd = fd;
    c->fenetre = f;
    c->activite = Horloge::now();
    if (QCoreApplication::instance()) {
      c->notificateur = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      std::weak_ptr<Connexion> faible = c;
      QObject::connect(c->notificateur.get(), &QSocketNotifier::activated, [faible] {
        if (auto cc = faible.lock()) Sert_Connexion(cc);
      });
    }
    f->connexions.push_back(std::move(c));
    Planifie(*f);
  }
}

// Folder checks: a real folder, ours, without group or other write access.
bool Dossier_Sur(const std::string& d) {
  struct stat st {};
  return ::lstat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool Dossier_Prive(const std::string& d) {
  if (d.empty()) return false;
  if (::mkdir(d.c_str(), 0700) == 0) ::chmod(d.c_str(), 0700);
  return Dossier_Sur(d);
}

std::string Dossier_Lien() {
  std::string d;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg)
    d = std::string(xdg) + "/meridolan";
  else
    d = "/tmp/meridolan-" + std::to_string(::getuid());
  return Dossier_Prive(d) ? d : std::string();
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
// *pid receives the process that listens.
int Connecte(const std::string& chemin, bool& occupee, pid_t* pid = nullptr) {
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
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred ||
      cred.uid != ::getuid()) {
    ::close(fd);
    return -1;
  }
  if (pid) *pid = cred.pid;
  return fd;
}

// What holds a socket path that is not one of this process's windows.
enum class Occupant { Vivant, Mort, Absent, Inconnu };

Occupant Sonde(const std::string& chemin) {
  sockaddr_un a;
  if (!Adresse(chemin, a)) return Occupant::Inconnu;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Occupant::Inconnu;
  int r;
  do {
    r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } while (r < 0 && errno == EINTR);
  int e = errno;
  ::close(fd);
  // Connected, or a full backlog: a window listens there.
  if (r == 0 || e == EAGAIN) return Occupant::Vivant;
  if (e == ECONNREFUSED) return Occupant::Mort;  // a stale file: nobody listens
  if (e == ENOENT) return Occupant::Absent;
  return Occupant::Inconnu;
}

// Holds the socket folder's lock for a few system calls, so that two
// processes never both take a stale name, nor one take a name that another
// has just bound. Not taken within a short wait (a holder stopped): Pris()
// is false.
class Verrou_Dossier {
 public:
  explicit Verrou_Dossier(const std::string& chemin) {
    std::string dossier = chemin.substr(0, chemin.rfind('/'));
    fd_ = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) return;
    for (int essai = 0; essai < 200; ++essai) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      ::usleep(1000);
    }
    ::close(fd_);
    fd_ = -1;
  }
  ~Verrou_Dossier() {
    if (fd_ >= 0) ::close(fd_);
  }
  Verrou_Dossier(const Verrou_Dossier&) = delete;
  Verrou_Dossier& operator=(const Verrou_Dossier&) = delete;
  bool Pris() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The window of this process that listens on the socket file `st`.
std::shared_ptr<Interne> Fenetre_Du_Fichier(const std::string& chemin, const struct stat& st) {
  for (const auto& f : Registre())
    if (f->fd_ecoute >= 0 && f->chemin == chemin && f->dev == st.st_dev && f->ino == st.st_ino) return f;
  return nullptr;
}

void Attend_Caption(Interne& f) {
  f.en_attente = true;
  f.essai = Horloge::now() + kReprise_Caption;
  Planifie(f);
}

// A window of this process gives its name to a newer one: it stops listening
// without unlinking (the newer window replaces the file) and waits to take
// the name back. Its connections are still served.
void Cede(Interne& f) {
  if (f.notificateur) {
    f.notificateur->setEnabled(false);
    f.notificateur.reset();
  }
  ::close(f.fd_ecoute);
  f.fd_ecoute = -1;
  f.suspendue = false;
  Attend_Caption(f);
}

enum class Prise { Ecoute, Attente, Impossible };

// Tries to listen on f.chemin. A stale socket file, or any other file but a
// folder, gives way; a live window of another process keeps its name
// (Attente); a window of this process gives way when `delogeable`.
// Impossible: a folder holds the name, or binding fails for good.
Prise Prend_Nom(const std::shared_ptr<Interne>& f, bool delogeable) {
  sockaddr_un a;
  if (!Adresse(f->chemin, a)) return Prise::Impossible;
  Verrou_Dossier verrou(f->chemin);
  if (!verrou.Pris()) return Prise::Attente;
  struct stat st {};
  if (::lstat(f->chemin.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Prise::Impossible;
    if (!S_ISSOCK(st.st_mode)) {
      ::unlink(f->chemin.c_str());  // no window's socket: it gives way
    } else if (auto autre = Fenetre_Du_Fichier(f->chemin, st)) {
      if (!delogeable || autre == f) return Prise::Attente;
      Cede(*autre);
      ::unlink(f->chemin.c_str());
    } else {
      switch (Sonde(f->chemin)) {
        case Occupant::Mort:
          ::unlink(f->chemin.c_str());
          break;
        case Occupant::Absent:
          break;
        case Occupant::Vivant:
        case Occupant::Inconnu:
          return Prise::Attente;
      }
    }
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Prise::Attente;  // no descriptor for now
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    int e = errno;
    ::close(fd);
    // In use: bound meanwhile by a program that does not take the lock.
    return e == EADDRINUSE ? Prise::Attente : Prise::Impossible;
  }
  if (::listen(fd, 64) != 0 || ::lstat(f->chemin.c_str(), &st) != 0) {
    ::unlink(f->chemin.c_str());
    ::close(fd);
    return Prise::Attente;
  }
  f->fd_ecoute = fd;
  f->dev = st.st_dev;
  f->ino = st.st_ino;
  f->en_attente = false;
  f->suspendue = false;
  if (QCoreApplication::instance()) {
    f->notificateur = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    std::weak_ptr<Interne> faible = f;
    QObject::connect(f->notificateur.get(), &QSocketNotifier::activated, [faible] {
      if (auto ff = faible.lock()) Accepte(ff);
    });
  }
  return Prise::Ecoute;
}

// The periodic work of a window: its caption tried again, its listener
// resumed after a lack of descriptors, its idle connections closed.
void Entretien(const std::shared_ptr<Interne>& f) {
  if (f->en_attente && Horloge::now() >= f->essai) {
    if (Prend_Nom(f, false) != Prise::Ecoute) f->essai = Horloge::now() + kReprise_Caption;
  }
  if (f->suspendue && Horloge::now() >= f->reprise) Reprend(*f);
  const auto delai = std::chrono::milliseconds(g_delai_inactivite_ms);
  auto connexions = f->connexions;  // serving may change the list
  for (const auto& c : connexions) {
    if (c->fd < 0 || c->occupee || Horloge::now() - c->activite < delai) continue;
    // What came while nobody pumped is progress: a frame that waits for its
    // answer is served, not dropped.
    Sert_Connexion(c);
    if (c->fd >= 0 && !c->occupee && Horloge::now() - c->activite >= delai) Ferme_Connexion(c);
  }
}

// One poll round over `fd` (when >= 0) and our own windows; handles what our
// windows received and gives back the events of `fd`. A listener that takes
// no connections for now is left out, so that it does not wake the round.
void Sert_Propres(int ms, int fd, short evenements, short* revents) {
  for (const auto& f : std::vector<std::shared_ptr<Interne>>(Registre())) Entretien(f);
  std::vector<pollfd> pfd;
  std::vector<std::shared_ptr<Interne>> ecoutes;
  std::vector<std::shared_ptr<Connexion>> connexions;
  if (fd >= 0) pfd.push_back({fd, evenements, 0});
  size_t debut_ecoutes = pfd.size();
  for (const auto& f : Registre())
    if (f->fd_ecoute >= 0 && !f->suspendue) {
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

Issue_Envoi Envoie(const std::string& caption, const Trame& t, int32_t* resultat, bool ailleurs_seulement,
                   int delai_ms = -1, int64_t* pid_recepteur = nullptr) {
  if (resultat) *resultat = 0;
  if (pid_recepteur) *pid_recepteur = 0;
  if (t.octets.size() > Longueur_Trame_Max) return Issue_Envoi::Absente;
  std::string chemin = Chemin_Fenetre(caption);
  if (chemin.empty()) return Issue_Envoi::Absente;
  QElapsedTimer chrono;
  chrono.start();
  auto depasse = [&] { return delai_ms >= 0 && chrono.elapsed() >= delai_ms; };
  bool occupee = false;
  pid_t pid = 0;
  int fd = Connecte(chemin, occupee, &pid);
  // A full backlog: the window exists but has not taken its earlier
  // connections yet; wait for room while serving our own windows.
  for (int essai = 0; fd < 0 && occupee && essai < 1000 && !depasse(); ++essai) {
    Sert_Propres(10, -1, 0, nullptr);
    fd = Connecte(chemin, occupee, &pid);
  }
  if (fd < 0) return occupee ? Issue_Envoi::Delai_Depasse : Issue_Envoi::Absente;
  if (ailleurs_seulement && pid == ::getpid()) {
    ::close(fd);
    return Issue_Envoi::Absente;
  }
  if (pid_recepteur) *pid_recepteur = pid;
  Issue_Envoi issue = Issue_Envoi::Sans_Reponse;

  std::string trame = Encode(t);
  size_t ecrit = 0;
  char reponse[8];
  size_t lu = 0;
  for (;;) {
    bool ecriture = ecrit < trame.size();
    if (depasse()) {
      issue = Issue_Envoi::Delai_Depasse;
      break;
    }
    short revents = 0;
    int attente = 200;
    if (delai_ms >= 0) attente = static_cast<int>(std::clamp<qint64>(delai_ms - chrono.elapsed(), 0, 200));
    Sert_Propres(attente, fd, ecriture ? POLLOUT : POLLIN, &revents);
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
          if (std::memcmp(reponse, kMagieReponse, 4) == 0) {
            if (resultat) *resultat = static_cast<int32_t>(Lit_U32(reponse + 4));
            issue = Issue_Envoi::Repondue;
          }
          break;
        }
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        break;  // the receiver went away without answering
      }
    }
  }
  ::close(fd);
  return issue;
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
  Interne& f = *interne_;
  Ferme_Ecoute(f);
  std::string chemin = Chemin_Fenetre(caption);
  sockaddr_un a;
  if (!Adresse(chemin, a)) return false;
  f.chemin = chemin;
  f.caption = caption;
  if (!f.entretien && QCoreApplication::instance()) {
    f.entretien = std::make_unique<QTimer>();
    std::weak_ptr<Interne> faible = interne_;
    QObject::connect(f.entretien.get(), &QTimer::timeout, [faible] {
      auto ff = faible.lock();
      if (!ff) return;
      Entretien(ff);
      if (ff->entretien && !ff->en_attente && !ff->suspendue && ff->connexions.empty()) ff->entretien->stop();
    });
  }
  switch (Prend_Nom(interne_, true)) {
    case Prise::Ecoute:
      return true;
    case Prise::Attente:
      Attend_Caption(f);
      return true;
    case Prise::Impossible:
      break;
  }
  f.chemin.clear();
  f.caption.clear();
  return false;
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
  if (interne_->entretien) interne_->entretien->stop();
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
  return Envoie(caption, t, resultat, false) != Issue_Envoi::Absente;
}

bool Envoie_Trame_Externe(const std::string& caption, const Trame& t, int32_t* resultat) {
  return Envoie(caption, t, resultat, true) != Issue_Envoi::Absente;
}

Issue_Envoi Envoie_Trame_Limitee(const std::string& caption, const Trame& t, int delai_ms, int32_t* resultat,
                                 int64_t* pid) {
  return Envoie(caption, t, resultat, false, std::max(delai_ms, 0), pid);
}

size_t Octets_Tampons_Max() { return g_octets_max; }
void Fixe_Octets_Tampons_Max(size_t octets) { g_octets_max = octets; }
int Delai_Inactivite_Ms() { return g_delai_inactivite_ms; }
void Fixe_Delai_Inactivite_Ms(int ms) { g_delai_inactivite_ms = std::max(ms, 1); }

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
