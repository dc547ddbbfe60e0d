// The editor link against peers that hold connections, descriptors, memory or
// captions: a window must stay reachable.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/link.h"
#include "tests/harness.h"
#include "tests/liens_bruts.h"
#include "interpreter/core/unit1.h"

namespace {

std::atomic<long> g_appels_accept{0};
std::atomic<long> g_appels_poll{0};
// Set while the process lacks descriptors (see Sans_Descripteurs).
std::atomic<bool> g_accept_sans_descripteur{false};

}  // namespace

// Count the calls of accept4 (made by the link only) and of poll (the link's
// wait in a send, and the event loop's), passing them on to the C library:
// a listener that wakes its process again and again shows in these counts.
extern "C" int accept4(int fd, struct sockaddr* __restrict adresse, socklen_t* __restrict longueur, int options) {
  using Accept4 = int (*)(int, struct sockaddr*, socklen_t*, int);
  static const auto vrai = reinterpret_cast<Accept4>(::dlsym(RTLD_NEXT, "accept4"));
  g_appels_accept.fetch_add(1);
#ifdef MERIDOLAN_SANITIZE
  if (g_accept_sans_descripteur) {
    errno = EMFILE;
    return -1;
  }
#endif
  return vrai(fd, adresse, longueur, options);
}

extern "C" int poll(struct pollfd* fds, nfds_t n, int delai) {
  using Poll = int (*)(struct pollfd*, nfds_t, int);
  static const auto vrai = reinterpret_cast<Poll>(::dlsym(RTLD_NEXT, "poll"));
  g_appels_poll.fetch_add(1);
  return vrai(fds, n, delai);
}

namespace {

// Each test gets its own socket folder through XDG_RUNTIME_DIR, and the
// receiving side's limits back afterwards.
class Lien_Durci : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier_.Valide()); }
  void TearDown() override {
    Fixe_Octets_Tampons_Max(Octets_Tampons_Max_Defaut);
    Fixe_Delai_Inactivite_Ms(Delai_Inactivite_Defaut_Ms);
  }

  Dossier_Liens_Temporaire dossier_;
};

void Pompe_Tours(int tours) {
  for (int i = 0; i < tours; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ::usleep(1000);
  }
}

// Runs the event loop for `ms`, waiting for events as its own loop does, and
// counts its passes: a loop woken again and again by a ready socket makes
// thousands, an idle one a handful.
int Passes_Boucle(int ms) {
  int passes = 0;
  auto* d = QAbstractEventDispatcher::instance();
  auto c1 = QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [&] { ++passes; });
  auto c2 = QObject::connect(d, &QAbstractEventDispatcher::awake, [&] { ++passes; });
  QDeadlineTimer fin(ms);
  bool fini = false;
  // The timer goes with this context: a loop ended by the deadline leaves no
  // shot to fire later at the gone flag.
  QObject contexte;
  QTimer::singleShot(ms, &contexte, [&] { fini = true; });
  while (!fini && !fin.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QObject::disconnect(c1);
  QObject::disconnect(c2);
  return passes;
}

std::string Trame_User_Brute(uint32_t w) { return En_Tete(Trame_User, w, 0, 0); }

std::string Reponse(int32_t v) {
  std::string s = "MLKR";
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
  return s;
}

std::string Reponse_De(int fd) {
  bool ferme = false;
  return Lit_Brut(fd, 8, ferme);
}

bool Ferme_Par_Le_Recepteur(int fd) {
  bool ferme = false;
  std::string r = Lit_Brut(fd, 1, ferme);
  return ferme && r.empty();
}

// The process out of descriptors until destroyed; Libere_Un gives one back.
// Every free descriptor is taken under a lowered limit. Not under the
// sanitizers: their runtime opens a pipe to check an object's type, and with
// no descriptor left it reports a fault that is not there. There accept4
// alone fails with EMFILE, as the kernel makes it fail (the connection stays
// in the backlog), and Libere_Un lets it succeed again.
class Sans_Descripteurs {
 public:
  Sans_Descripteurs() {
#ifndef MERIDOLAN_SANITIZE
    ::getrlimit(RLIMIT_NOFILE, &limite_);
    int haut = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
      while (dirent* e = ::readdir(d)) haut = std::max(haut, std::atoi(e->d_name));
      ::closedir(d);
    }
    rlimit r = limite_;
    r.rlim_cur = std::min<rlim_t>(limite_.rlim_cur, static_cast<rlim_t>(haut) + 64);
    ::setrlimit(RLIMIT_NOFILE, &r);
    for (;;) {
      int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      pris_.push_back(fd);
    }
#endif
    g_accept_sans_descripteur = true;
  }
  ~Sans_Descripteurs() {
    g_accept_sans_descripteur = false;
#ifndef MERIDOLAN_SANITIZE
    for (int fd : pris_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &limite_);
#endif
  }
  Sans_Descripteurs(const Sans_Descripteurs&) = delete;
  Sans_Descripteurs& operator=(const Sans_Descripteurs&) = delete;

  // No descriptor is free.
  bool Plein() const {
#ifndef MERIDOLAN_SANITIZE
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == EMFILE;
    ::close(fd);
    return false;
#else
    return true;
#endif
  }
  void Libere_Un() {
    g_accept_sans_descripteur = false;
#ifndef MERIDOLAN_SANITIZE
    ::close(pris_.back());
    pris_.pop_back();
#endif
  }

 private:
  rlimit limite_{};
  std::vector<int> pris_;
};

std::string Outil(const char* nom) { return std::string(MERIDOLAN_TOOLS_DIR) + "/" + nom; }

ino_t Inode(const std::string& chemin) {
  struct stat st {};
  return ::lstat(chemin.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST_F(Lien_Durci, ListenerShortOfDescriptorsRestsAndServesOnceOneIsFree) {
  Lien_Fenetre w;
  ASSERT_TRUE(w.Ecoute("FDS"));
  int appels = 0;
  w.Gestionnaire = [&](const Trame& t) {
    ++appels;
    return static_cast<int32_t>(t.wParam);
  };
  // The sender's socket exists before the descriptors run out; connecting
  // needs none on this side.
  int premier = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(premier, 0);
  {
    Sans_Descripteurs pris;
    ASSERT_TRUE(pris.Plein());
    ASSERT_TRUE(Relie(premier, "FDS"));
    ASSERT_TRUE(Envoie_Brut(premier, Trame_User_Brute(5)));
    g_appels_accept = 0;
    int passes = Passes_Boucle(300);
    EXPECT_EQ(appels, 0);
    EXPECT_GE(g_appels_accept.load(), 1);
    // A listener polled while accept fails wakes the loop at once, again and
    // again; at rest it tries a few times a second.
    EXPECT_LE(passes, 100);
    EXPECT_LE(g_appels_accept.load(), 30);

    pris.Libere_Un();
    EXPECT_EQ(Reponse_De(premier), Reponse(5));
    EXPECT_EQ(appels, 1);
  }
  ::close(premier);
}

TEST_F(Lien_Durci, SenderWaitingForItsAnswerLeavesAListenerShortOfDescriptorsAlone) {
  // This process sends to a slow receiver and, while it waits for the answer,
  // runs out of descriptors with a sender knocking at one of its windows.
  Lien_Fenetre w, aide;
  ASSERT_TRUE(w.Ecoute("FDS"));
  ASSERT_TRUE(aide.Ecoute("HELPER"));
  int appels = 0;
  w.Gestionnaire = [&](const Trame& t) {
    ++appels;
    return static_cast<int32_t>(t.wParam);
  };

  int lent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a = Adresse_De("SLOW");
  ASSERT_EQ(::bind(lent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(lent, 4), 0);
  int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int frappe = Client_Brut("HELPER");
  ASSERT_GE(client, 0);
  ASSERT_GE(frappe, 0);
  ASSERT_TRUE(Envoie_Brut(frappe, Trame_User_Brute(1)));

  std::atomic<int> etape{0};
  std::unique_ptr<Sans_Descripteurs> pris;
  // Handled inside the send below, once the slow receiver holds its
  // connection.
  aide.Gestionnaire = [&](const Trame&) {
    for (int i = 0; i < 5000 && etape.load() < 1; ++i) ::usleep(1000);
    pris = std::make_unique<Sans_Descripteurs>();
    EXPECT_TRUE(Relie(client, "FDS"));
    Envoie_Brut(client, Trame_User_Brute(9));
    g_appels_accept = 0;
    g_appels_poll = 0;
    etape = 2;
    return 0;
  };
  std::thread recepteur([&] {
    int c = ::accept(lent, nullptr, nullptr);
    etape = 1;
    char entete[17];
    size_t lu = 0;
    while (c >= 0 && lu < sizeof entete) {
      ssize_t n = ::read(c, entete + lu, sizeof entete - lu);
      if (n <= 0) break;
      lu += static_cast<size_t>(n);
    }
    for (int i = 0; i < 10000 && etape.load() < 2; ++i) ::usleep(1000);
    ::usleep(400000);
    std::string r = Reponse(77);
    if (c >= 0) {
      EXPECT_EQ(::write(c, r.data(), r.size()), 8);
      ::close(c);
    }
  });
  int32_t r = 0;
  EXPECT_TRUE(Envoie_Trame("SLOW", Trame{Trame_User, 0, 0, {}}, &r));
  recepteur.join();
  EXPECT_EQ(r, 77);
  EXPECT_EQ(etape.load(), 2);
  // Polled while accept fails, the listener would end every wait of the send
  // at once: thousands of calls in these 400 ms.
  EXPECT_GE(g_appels_accept.load(), 1);
  EXPECT_LE(g_appels_accept.load(), 30);
  EXPECT_LE(g_appels_poll.load(), 30);
  EXPECT_EQ(appels, 0);
  pris.reset();
  EXPECT_EQ(Reponse_De(client), Reponse(9));
  ::close(client);
  ::close(frappe);
  ::close(lent);
}

TEST_F(Lien_Durci, FullListenerTakesTheNextSenderWhenAConnectionCloses) {
  Lien_Fenetre w;
  ASSERT_TRUE(w.Ecoute("CAP"));
  int appels = 0;
  w.Gestionnaire = [&](const Trame& t) {
    ++appels;
    return static_cast<int32_t>(t.wParam);
  };
  // Connections that stay open once answered.
  std::vector<int> tenues;
  for (size_t i = 0; i < Connexions_Max; ++i) {
    int fd = Client_Brut("CAP");
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Envoie_Brut(fd, Trame_User_Brute(static_cast<uint32_t>(i + 1))));
    ASSERT_EQ(Reponse_De(fd), Reponse(static_cast<int32_t>(i + 1)));
    tenues.push_back(fd);
  }
  int suivant = Client_Brut("CAP");
  ASSERT_GE(suivant, 0);
  ASSERT_TRUE(Envoie_Brut(suivant, Trame_User_Brute(1000)));
  g_appels_accept = 0;
  int passes = Passes_Boucle(300);
  EXPECT_EQ(appels, static_cast<int>(Connexions_Max));
  EXPECT_LE(passes, 100);
  EXPECT_LE(g_appels_accept.load(), 2);
  // The window is still found, and one place freed lets the sender in.
  EXPECT_TRUE(Fenetre_Existe("CAP"));
  ::close(tenues.front());
  EXPECT_EQ(Reponse_De(suivant), Reponse(1000));
  ::close(suivant);
  for (size_t i = 1; i < tenues.size(); ++i) ::close(tenues[i]);
}

TEST_F(Lien_Durci, FramesHeldByTheProcessStayWithinTheirLimit) {
  Fixe_Octets_Tampons_Max(size_t{1} << 20);
  // Connections close here only for passing the limit, never for idleness.
  Fixe_Delai_Inactivite_Ms(600000);
  Lien_Fenetre w;
  ASSERT_TRUE(w.Ecoute("BIG"));
  const uint32_t gros = 600u << 10;
  std::function<void()> pendant;
  w.Gestionnaire = [&](const Trame& t) {
    if (pendant) {
      auto p = std::move(pendant);
      pendant = nullptr;
      p();
    }
    return static_cast<int32_t>(t.octets.size());
  };
  // A: a large frame, half sent.
  int a = Client_Brut("BIG");
  ASSERT_GE(a, 0);
  std::string corps(gros, 'a');
  ASSERT_TRUE(Envoie_Brut(a, En_Tete(Trame_Copydata, 0, 40, gros) + corps.substr(0, gros / 2)));
  Pompe_Tours(20);
  // B: another large frame would pass the limit: dropped at its header.
  int b = Client_Brut("BIG");
  ASSERT_GE(b, 0);
  ASSERT_TRUE(Envoie_Brut(b, En_Tete(Trame_Copydata, 0, 40, gros) + "bb"));
  EXPECT_TRUE(Ferme_Par_Le_Recepteur(b));
  ::close(b);
  // A small frame still fits, and A completes.
  int c = Client_Brut("BIG");
  ASSERT_GE(c, 0);
  ASSERT_TRUE(Envoie_Brut(c, En_Tete(Trame_Copydata, 0, 40, 3) + "ccc"));
  EXPECT_EQ(Reponse_De(c), Reponse(3));
  ::close(c);

  // While A's frame is handled it still counts: a large frame arriving
  // meanwhile is dropped; once A is answered there is room again.
  pendant = [&] {
    int d = Client_Brut("BIG");
    ASSERT_GE(d, 0);
    ASSERT_TRUE(Envoie_Brut(d, En_Tete(Trame_Copydata, 0, 40, gros)));
    EXPECT_TRUE(Ferme_Par_Le_Recepteur(d));
    ::close(d);
  };
  ASSERT_TRUE(Envoie_Brut(a, corps.substr(gros / 2)));
  EXPECT_EQ(Reponse_De(a), Reponse(static_cast<int32_t>(gros)));
  EXPECT_FALSE(pendant);
  int e = Client_Brut("BIG");
  ASSERT_GE(e, 0);
  ASSERT_TRUE(Envoie_Brut(e, En_Tete(Trame_Copydata, 0, 40, gros) + corps));
  EXPECT_EQ(Reponse_De(e), Reponse(static_cast<int32_t>(gros)));
  ::close(e);
  ::close(a);
}

TEST_F(Lien_Durci, IdleConnectionsCloseButNotOnesWaitingForTheirAnswer) {
  Fixe_Delai_Inactivite_Ms(150);
  Lien_Fenetre w;
  ASSERT_TRUE(w.Ecoute("IDLE"));
  bool ferme_pendant = false;
  int muet = -1, partiel = -1;
  w.Gestionnaire = [&](const Trame& t) -> int32_t {
    if (t.wParam == 1) {
      // A long handler: the idle ones close meanwhile, not this one.
      Pompe([&] { return Ferme_Par_Le_Recepteur(muet) && Ferme_Par_Le_Recepteur(partiel); });
      Passes_Boucle(300);
      ferme_pendant = true;
    }
    return static_cast<int32_t>(t.wParam) + 10;
  };
  muet = Client_Brut("IDLE");
  partiel = Client_Brut("IDLE");
  int lent = Client_Brut("IDLE");
  ASSERT_GE(muet, 0);
  ASSERT_GE(partiel, 0);
  ASSERT_GE(lent, 0);
  ASSERT_TRUE(Envoie_Brut(partiel, "MLK1\x04zz"));
  ASSERT_TRUE(Envoie_Brut(lent, Trame_User_Brute(1)));
  EXPECT_EQ(Reponse_De(lent), Reponse(11));
  EXPECT_TRUE(ferme_pendant);

  // A complete frame that came while nobody pumped, long after the
  // connection's last progress, is served, not dropped: here the idle check
  // comes first, in this process's own send.
  int tard = Client_Brut("IDLE");
  ASSERT_GE(tard, 0);
  Pompe_Tours(20);
  ASSERT_TRUE(Envoie_Brut(tard, Trame_User_Brute(7)));
  ::usleep(600000);
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame("IDLE", Trame{Trame_User, 3, 0, {}}, &r));
  EXPECT_EQ(r, 13);
  EXPECT_EQ(Reponse_De(tard), Reponse(17));
  // Answered and then silent: idle again.
  EXPECT_TRUE(Ferme_Par_Le_Recepteur(tard));
  for (int fd : {muet, partiel, lent, tard}) ::close(fd);
}

TEST_F(Lien_Durci, WithinOneProcessTheDisplacedWindowTakesItsCaptionBack) {
  Lien_Fenetre ancien, nouveau;
  ancien.Gestionnaire = [](const Trame&) { return 1; };
  nouveau.Gestionnaire = [](const Trame&) { return 2; };
  ASSERT_TRUE(ancien.Ecoute("SHARED"));
  ASSERT_TRUE(nouveau.Ecoute("SHARED"));
  EXPECT_FALSE(ancien.Ecoute_Active());
  EXPECT_EQ(ancien.Caption(), "SHARED");
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame("SHARED", Trame{Trame_Top, 0, 0, {}}, &r));
  EXPECT_EQ(r, 2);
  nouveau.Arrete();
  ASSERT_TRUE(Pompe([&] { return ancien.Ecoute_Active(); }));
  ASSERT_TRUE(Envoie_Trame("SHARED", Trame{Trame_Top, 0, 0, {}}, &r));
  EXPECT_EQ(r, 1);
  // A window of this process is not one of another process.
  EXPECT_FALSE(Envoie_Trame_Externe("SHARED", Trame{Trame_Top, 0, 0, {}}, &r));
  EXPECT_EQ(r, 0);
}

// The command-line client listens as "MERIDOLAN EDITOR" in another process.
TEST_F(Lien_Durci, AnotherProcessNeverTakesALiveCaptionAndTakesItWhenFree) {
  std::string outil = Outil("meridolan-link");
  if (!QFileInfo::exists(QString::fromStdString(outil))) GTEST_SKIP() << "meridolan-link not built";
  const std::string editeur = "MERIDOLAN EDITOR";
  const std::string chemin = Chemin_Fenetre(editeur);

  // This window came first: the other process waits, receives nothing, and
  // at its end leaves this window's socket in place.
  Lien_Fenetre e;
  std::vector<std::string> recus;
  e.Gestionnaire = [&](const Trame& t) {
    recus.push_back(t.octets);
    return 0;
  };
  ASSERT_TRUE(e.Ecoute(editeur));
  const ino_t inode = Inode(chemin);
  ASSERT_NE(inode, 0u);
  {
    QProcess p;
    g_appels_accept = 0;
    p.start(QString::fromStdString(outil), {"listen", "--wait-ms", "1200"});
    // Its first look at the caption reaches this window.
    ASSERT_TRUE(Pompe([] { return g_appels_accept.load() > 0; }));
    ASSERT_TRUE(Envoie_Trame(editeur, Trame_Rapport_De("-3/first")));
    ASSERT_TRUE(Pompe([&] { return p.state() == QProcess::NotRunning; }));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "");
  }
  EXPECT_EQ(recus, std::vector<std::string>{"-3/first"});
  EXPECT_EQ(Inode(chemin), inode);
  EXPECT_TRUE(e.Ecoute_Active());
  ASSERT_TRUE(Envoie_Trame(editeur, Trame_Rapport_De("-3/still here")));
  EXPECT_EQ(recus.back(), "-3/still here");

  // The other process came first: this window waits, then takes the caption
  // once that process has ended.
  e.Arrete();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chemin)));
  QProcess p;
  p.start(QString::fromStdString(outil), {"listen", "--wait-ms", "20000"});
  ASSERT_TRUE(Pompe([&] { return Fenetre_Existe(editeur); }));
  ASSERT_TRUE(e.Ecoute(editeur));
  EXPECT_FALSE(e.Ecoute_Active());
  EXPECT_EQ(e.Caption(), editeur);
  Pompe_Tours(20);
  EXPECT_FALSE(e.Ecoute_Active());
  ASSERT_TRUE(Envoie_Trame_Externe(editeur, Trame_Rapport_De("-3/to the tool")));
  ASSERT_TRUE(Envoie_Trame(editeur, Trame_Rapport_De("-2/Close")));
  ASSERT_TRUE(Pompe([&] { return p.state() == QProcess::NotRunning; }));
  EXPECT_EQ(p.readAllStandardOutput(), "REPORT -3/to the tool\nREPORT -2/Close\n");
  ASSERT_TRUE(Pompe([&] { return e.Ecoute_Active(); }));
  recus.clear();
  ASSERT_TRUE(Envoie_Trame(editeur, Trame_Rapport_De("-3/mine now")));
  EXPECT_EQ(recus, std::vector<std::string>{"-3/mine now"});
  // From this process it is no other program's window.
  EXPECT_FALSE(Envoie_Trame_Externe(editeur, Trame_Rapport_De("-3/not to myself")));
  EXPECT_EQ(recus.size(), 1u);
}

TEST_F(Lien_Durci, InterpreterReportsNeverComeBackToTheirOwnProcess) {
  // A window of this process under the editor's caption (as after CAPTION 0,
  // "MERIDOLAN EDITOR" with no editor running) is no editor.
  Lien_Fenetre propre;
  int recus = 0;
  propre.Gestionnaire = [&](const Trame&) { return ++recus; };
  ASSERT_TRUE(propre.Ecoute("MERIDOLAN EDITOR"));
  ASSERT_NE(Form1, nullptr);
  Form1->Send_To_Editor("-1/(5) More END_IF than IF");
  EXPECT_EQ(recus, 0);
}
