/*
 * Runs one test case in this process: a program given to the interpreter, or a scenario of bytes
 * sent to its link. Folder, environment and fence are set first, then Qt starts, the answering
 * layer is installed and the forms are created. A simulated user acts on a timer while
 * Sert_Messages turns the event loop, and Termine ends the process, so the two entry functions do
 * not return. The random draws are seeded from a hash of the case's content.
 */
#include "tests/fuzz/child.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/link.h"
#include "interpreter/core/error.h"
#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"
#include "platform/dialogs.h"
#include "tests/fuzz/generator.h"
#include "tests/fuzz/rng.h"
#include "tests/fuzz/sandbox.h"

namespace fuzz {
namespace {

// QApplication keeps references to these for its whole life, so they are static; the name is a
// writable array because argv wants char*.
int g_argc = 1;
char g_nom[] = "meridolan";
char* g_argv[] = {g_nom, nullptr};

// Every box is answered at once, by a draw that depends on the program only.
class Couche_Fuzz : public Couche_Plateforme {
 public:
  explicit Couche_Fuzz(uint64_t graine) : r_(graine) {}

  int Boite_Message(const std::string& texte, const std::string&, Genre_Boite, Boutons_Boite b) override {
    Note("box", texte);
    // Drawn before the switch, so a box takes this draw whatever its buttons. One plain OK box in
    // twelve is cancelled although it has no Cancel button.
    const bool annule = r_.Chance(1, 12);
    switch (b) {
      case Boutons_Boite::OK: return annule ? Reponse_Annuler : Reponse_OK;
      case Boutons_Boite::Oui: return annule ? Reponse_Annuler : Reponse_Oui;
      case Boutons_Boite::Oui_Non:
        return annule ? Reponse_Annuler : r_.Chance(1, 2) ? Reponse_Oui : Reponse_Non;
      case Boutons_Boite::OK_Annuler: return r_.Chance(1, 3) ? Reponse_Annuler : Reponse_OK;
      case Boutons_Boite::Oui_Non_Annuler:
        return annule ? Reponse_Annuler : r_.Chance(1, 2) ? Reponse_Oui : Reponse_Non;
    }
    return Reponse_OK;
  }

  bool Boite_Saisie(const std::string&, const std::string&, std::string& texte) override {
    if (r_.Chance(1, 3)) return false;
    static const char* const kReponses[] = {"", "0", "42", "-7.5", "abc", "1,5", "\xE9t\xE9", "\"", "A:B"};
    // One answer in ten is a run of a single letter, of a drawn length; the others come from the
    // short list, with numbers, a decimal comma, bytes above 127 and a lone quote.
    texte = r_.Chance(1, 10) ? std::string(static_cast<size_t>(r_.Sous(100000)), 'k') : r_.Parmi(kReponses);
    return true;
  }

  bool Dialogue_Fichier(QFileDialog&, std::string& chemin) override {
    if (r_.Chance(1, 2)) return false;
    char tampon[4096];
    if (::getcwd(tampon, sizeof tampon) == nullptr) return false;
    chemin = std::string(tampon) + (r_.Chance(1, 2) ? "/picked.txt" : "/chained.bas");
    return true;
  }

  void Terminer_Application() override { Terminaison_Application = true; }

  // What the program showed, in the case's output (the first ones).
  void Note(const char* genre, const std::string& texte) {
    // Boxes and reports share this limit of 20. Line breaks become spaces below, so a note stays
    // on one line.
    if (++notes_ > 20) return;
    std::string t = texte.substr(0, 300);
    for (char& c : t)
      if (c == '\r' || c == '\n') c = ' ';
    std::fprintf(stderr, "[%s] %s\n", genre, t.c_str());
  }

 private:
  Aleatoire r_;
  int notes_ = 0;
};

// A user at the keyboard and the mouse: keys for INPUT, clicks for the event
// handlers, and the close of a modal window (SHOW_MODAL waits for it).
class Utilisateur : public QObject {
 public:
  explicit Utilisateur(uint64_t graine) : r_(graine) {
    connect(&minuterie_, &QTimer::timeout, this, [this] { Agit(); });
    // The timer fires inside whatever loop serves events, also one nested in a modal window, which
    // lets Agit hide that window.
    minuterie_.start(2);
  }
  void Arrete() { minuterie_.stop(); }

 private:
  QWidget* Visible() {
    std::vector<QWidget*> v;
    for (QWidget* w : QApplication::allWidgets())
      if (w->isVisible()) v.push_back(w);
    return v.empty() ? nullptr : v[static_cast<size_t>(r_.Sous(v.size()))];
  }
  QWidget* Fenetre() {
    std::vector<QWidget*> v;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) v.push_back(w);
    return v.empty() ? nullptr : v[static_cast<size_t>(r_.Sous(v.size()))];
  }

  void Touche(QWidget* w) {
    // Return stands three times among the sixteen characters, so an input line is often ended. The
    // space has no branch below and keeps the initial code.
    static const char kTouches[] = "abcxyz0129 .-\r\r\r";
    const char c = kTouches[r_.Sous(sizeof kTouches - 1)];
    int code = Qt::Key_Space;
    if (c >= 'a' && c <= 'z')
      code = Qt::Key_A + (c - 'a');
    else if (c >= '0' && c <= '9')
      code = Qt::Key_0 + (c - '0');
    else if (c == '\r')
      code = Qt::Key_Return;
    else if (c == '.')
      code = Qt::Key_Period;
    else if (c == '-')
      code = Qt::Key_Minus;
    Qt::KeyboardModifiers m = r_.Chance(1, 8) ? Qt::ShiftModifier : Qt::NoModifier;
    if (r_.Chance(1, 20)) {  // a key without text
      static const int kSpeciales[] = {Qt::Key_F1, Qt::Key_Escape, Qt::Key_Left, Qt::Key_Delete, Qt::Key_Tab};
      code = r_.Parmi(kSpeciales);
    }
    const QString texte = code == Qt::Key_F1 || code == Qt::Key_Left ? QString() : QString(QChar(c));
    // sendEvent runs the handlers before it returns, and they may delete the widget: the pointer
    // is then null and the release is dropped.
    QPointer<QWidget> p(w);
    QKeyEvent appui(QEvent::KeyPress, code, m, texte);
    QCoreApplication::sendEvent(w, &appui);
    if (!p) return;
    QKeyEvent relache(QEvent::KeyRelease, code, m, texte);
    QCoreApplication::sendEvent(p, &relache);
  }

  void Souris(QWidget* w, QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons tenus, QPointF pos) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), b, tenus, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }

  void Agit() {
    if (occupe_) return;  // an action whose handler serves messages
    occupe_ = true;
    switch (r_.Sous(24)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        if (QWidget* w = r_.Chance(2, 3) && Form1 != nullptr ? static_cast<QWidget*>(Form1) : Visible())
          Touche(w);
        break;
      case 6:
      case 7:
      case 8:
      case 9:
      case 10:
      case 11: {
        QPointer<QWidget> w = Visible();
        if (!w) break;
        // At least 1, since the resize below can bring a window to width or height 0 and a draw
        // needs a non-empty range.
        const QPointF p(static_cast<double>(r_.Sous(static_cast<uint64_t>(std::max(1, w->width())))),
                        static_cast<double>(r_.Sous(static_cast<uint64_t>(std::max(1, w->height())))));
        const Qt::MouseButton b = r_.Chance(1, 5) ? Qt::RightButton : Qt::LeftButton;
        Souris(w, QEvent::MouseButtonPress, b, b, p);
        if (w) Souris(w, QEvent::MouseButtonRelease, b, Qt::NoButton, p);
        if (w && r_.Chance(1, 4)) Souris(w, QEvent::MouseButtonDblClick, b, b, p);
        break;
      }
      case 12:
      case 13:
        if (QWidget* w = Visible())
          Souris(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
                 QPointF(static_cast<double>(r_.Sous(300)), static_cast<double>(r_.Sous(300))));
        break;
      case 14:
        // Hiding sends no close event, so a handler of that event cannot refuse.
        if (QWidget* m = QApplication::activeModalWidget()) m->hide();
        break;
      case 15:
        if (QWidget* w = Fenetre()) w->resize(static_cast<int>(r_.Sous(900)), static_cast<int>(r_.Sous(700)));
        break;
      case 16:
        if (QWidget* w = Fenetre())
          w->move(static_cast<int>(r_.Entre(-50, 900)), static_cast<int>(r_.Entre(-50, 700)));
        break;
      case 17:
        if (QWidget* w = Fenetre()) {
          if (w != Form1)
            w->close();
          else if (r_.Chance(1, 40))
            w->close();
        }
        break;
      case 18:
        if (QWidget* w = Visible()) {
          QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(),
                        QPoint(0, r_.Chance(1, 2) ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
          QCoreApplication::sendEvent(w, &e);
        }
        break;
      default: break;
    }
    occupe_ = false;
  }

  Aleatoire r_;
  QTimer minuterie_;
  bool occupe_ = false;
};

void Ecrit_Fichier(const std::string& nom, const std::string& octets) {
  std::ofstream f(nom, std::ios::binary);
  f << octets;
}

// The case's folder and environment, then the fence.
void Prepare(const Environnement_Cas& e) {
  // The work folder must exist already. A failure here belongs to the harness, and gets a status
  // of its own. The variables set next must precede QApplication, which reads its platform from
  // them.
  if (::chdir(Dossier_Travail(e.dossier).c_str()) != 0) std::_Exit(kStatut_Harnais);
  ::setenv("XDG_RUNTIME_DIR", Dossier_Sockets(e.dossier).c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::unsetenv("MERIDOLAN_DRIVES");
  ::unsetenv("SESSION_MANAGER");
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (e.cloture) {
    const Etat_Cloture c = Cloture(e.dossier, e.memoire);
    std::fprintf(stderr, "[fence] writes outside the folder %s, programs and network sockets %s\n",
                 c.ecritures ? "refused" : "not restricted (no Landlock)",
                 c.appels ? "refused" : "not restricted (no seccomp)");
  }
  Ecrit_Fichier(kFichier_Chaine, kProgramme_Chaine);
}

// The self-tests of the harness: a fault and a memory hog that are not the
// interpreter's.
void Essai_Harnais(int essai) {
  // Values other than 1 and 2 do nothing. With ASan, 1 reads index 16 of a 16-byte block; without
  // it such a read could go unnoticed, so the signal is raised directly.
  if (essai == 1) {
    char* volatile p = new char[16];
    if constexpr (kAvec_ASan) {
      std::printf("%d\n", p[16 + (essai - 1)]);  // a heap read past the end
    } else {
      std::raise(SIGSEGV);
    }
  } else if (essai == 2) {
    std::vector<char*> blocs;
    // The blocks are filled because untouched pages may take no real memory, and kept so that the
    // use grows by 32 MiB a turn until an allocation fails or the process is killed.
    for (;;) {
      char* b = new char[32u << 20];
      std::memset(b, 1, 32u << 20);
      blocs.push_back(b);
    }
  }
}

QApplication* Demarre_Qt() {
  auto* app = new QApplication(g_argc, g_argv);
  // On Unix QApplication sets the C locale from the environment, so this must come after it;
  // otherwise a decimal comma could reach the C number conversions.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("MERIDOLAN");
  QApplication::setQuitOnLastWindowClosed(false);
  return app;
}

// Serves the message loop until nothing has happened for `calme_ms`: the
// events after END, a program taken from the editor on the timer tick, a
// chained program. Stops as soon as the application is asked to terminate.
void Sert_Messages(int calme_ms, const std::atomic<bool>* emetteur_fini = nullptr) {
  QElapsedTimer calme;
  calme.start();
  while (!Terminaison_Demandee()) {
    // While the sender still runs or a program waits to start, the clock restarts, so the calm is
    // counted from the last such moment. Other events, the simulated user's included, do not
    // restart it.
    const bool actif = (emetteur_fini != nullptr && !emetteur_fini->load()) ||
                       (Form1 != nullptr && (Form1->Execution_Demandee != 0 || Programme_Recu != 0));
    if (actif) calme.restart();
    if (calme.elapsed() >= calme_ms) break;
    // This call blocks until an event comes. The 2 ms timer of Utilisateur wakes it, so the
    // elapsed time is looked at again; without a timer it could wait on.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

// The end of the program entry: the user closes the main window, then the
// process ends as the interpreter's entry ends it.
[[noreturn]] void Termine(TForm1* form1, Utilisateur* utilisateur) {
  if (Form1 != nullptr)
    std::fprintf(stderr, "[end] statement %d of %d%s\n", Form1->Ligne_Courante + 1, Form1->Derniere_Ligne + 1,
                 Terminaison_Demandee() ? ", terminated" : "");
  if (!Terminaison_Demandee() && Form1 != nullptr && Form1->isVisible()) {
    Form1->close();
    Sert_Messages(10);
  }
  // The order matters: the user's actions and the link are stopped before the form they may reach
  // is deleted.
  utilisateur->Arrete();
  Arrete_Lien_Interpreteur();
  delete form1;
  // std::exit runs static destructors but does not unwind the callers, so their locals must be
  // stopped or out of scope before.
  std::exit(0);
}

// ---- the peer of the link ----

void Ecrit_Tout(int fd, const std::string& octets, const std::atomic<bool>& abandon) {
  size_t fait = 0;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (fait < octets.size() && !abandon.load()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would kill
    // the whole process. MSG_DONTWAIT lets the loop look at abandon between tries.
    const ssize_t n = ::send(fd, octets.data() + fait, octets.size() - fait, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      fait += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The interpreter reads when it serves messages: wait, for a while.
      if (std::chrono::steady_clock::now() > limite) return;
      // Its answers are read meanwhile, so that it never waits on this peer.
      char r[256];
      while (::recv(fd, r, sizeof r, MSG_DONTWAIT) > 0) {
      }
      struct pollfd p {
        fd, POLLOUT, 0
      };
      ::poll(&p, 1, 20);
      continue;
    }
    return;  // the connection went
  }
}

void Joue_Scenario(const Scenario_Lien& s, const std::string& chemin, const std::atomic<bool>& abandon) {
  // One slot per connection number, -1 when closed; the numbers must stay under 256. Writes, reads
  // and closes on a closed slot do nothing.
  std::vector<int> fds(256, -1);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // Strictly shorter, so that the zeroed structure leaves a final zero after the path. Without a
  // usable path, Connecte leaves its slot closed.
  const bool adresse = !chemin.empty() && chemin.size() < sizeof a.sun_path;
  if (adresse) std::memcpy(a.sun_path, chemin.data(), chemin.size());
  for (const Action_Lien& x : s.actions) {
    if (abandon.load()) break;
    int& fd = fds[x.connexion];
    switch (x.op) {
      case Op_Lien::Connecte:
        if (fd >= 0) ::close(fd);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && (!adresse || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)) {
          ::close(fd);
          fd = -1;
        }
        break;
      case Op_Lien::Ecrit:
        if (fd >= 0) Ecrit_Tout(fd, x.octets, abandon);
        break;
      case Op_Lien::Ferme:
        if (fd >= 0) ::close(fd);
        fd = -1;
        break;
      case Op_Lien::Pause:
        // abandon is not seen during the sleep, so the cap also bounds how long the final join
        // waits here: two seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(x.pause_ms, 2000)));
        break;
      case Op_Lien::Lit:
        if (fd >= 0) {
          char r[256];
          while (::recv(fd, r, sizeof r, MSG_DONTWAIT) > 0) {
          }
        }
        break;
    }
  }
  for (int fd : fds)
    if (fd >= 0) ::close(fd);
}

}  // namespace

std::string Dossier_Travail(const std::string& dossier) { return dossier + "/work"; }
std::string Dossier_Sockets(const std::string& dossier) { return dossier + "/run"; }

void Execute_Programme_Cas(const std::string& programme, const Environnement_Cas& e) {
  Prepare(e);
  // The dialog layer is seeded with this hash and the user with a mix of it, so that they start
  // from different seeds.
  const uint64_t h = Empreinte(programme);
  // One program in five comes from the editor: its errors become reports.
  const bool editeur = h % 5 == 0;
  Ecrit_Fichier("prog.bas", programme);
  Demarre_Qt();
  Essai_Harnais(e.essai_harnais);
  // Static, as the observer below uses it without a capture and the layer must last until the
  // process ends.
  static Couche_Fuzz couche(h);
  Installe_Plateforme(&couche);
  Observateur_Editeur = [](const std::string& rapport) { couche.Note("report", rapport); };
  if (!editeur) Arguments_Ligne_Commande = {"prog.bas"};
  auto* form1 = new TForm1;
  auto* utilisateur = new Utilisateur(Melange(h));
  Sous_Gestionnaire_Exceptions([form1] { form1->FormCreate(); });
  // The 300 ms tick only starts programs: a shorter one only saves time.
  form1->Timer1->setInterval(10);
  if (editeur)
    Sous_Gestionnaire_Exceptions([form1, &programme] { form1->OnWmCopyData(Dwdata_Programme, programme); });
  {
    // The block destroys form2 before Termine, whose exit would not. The 30 ms of calm leave room
    // for ticks of the 10 ms Timer1 to start a waiting program.
    TForm2 form2;
    Sous_Gestionnaire_Exceptions([&form2] { form2.FormCreate(); });
    if (!Terminaison_Demandee()) Sert_Messages(30);
  }
  Termine(form1, utilisateur);
}

void Execute_Scenario_Cas(const Scenario_Lien& s, const Environnement_Cas& e) {
  Prepare(e);
  std::string tout;
  // Just the bytes are hashed: scenarios that differ in pauses or connection numbers alone get the
  // same seeds.
  for (const Action_Lien& a : s.actions) tout += a.octets;
  const uint64_t h = Empreinte(tout);
  Demarre_Qt();
  static Couche_Fuzz couche(h);
  Installe_Plateforme(&couche);
  Observateur_Editeur = [](const std::string& rapport) { couche.Note("report", rapport); };
  auto* form1 = new TForm1;
  auto* utilisateur = new Utilisateur(Melange(h));
  Sous_Gestionnaire_Exceptions([form1] { form1->FormCreate(); });
  form1->Timer1->setInterval(10);
  TForm2 form2;
  Sous_Gestionnaire_Exceptions([&form2] { form2.FormCreate(); });
  // An editor window in this process takes the reports.
  Lien_Fenetre editeur;
  editeur.Gestionnaire = [](const Trame&) { return 0; };
  editeur.Ecoute("MERIDOLAN EDITOR");
  const std::string chemin = Chemin_Fenetre(kCaption_Interpreteur);
  std::atomic<bool> fini{false}, abandon{false};
  std::thread emetteur([&] {
    Joue_Scenario(s, chemin, abandon);
    fini.store(true);
  });
  // The interpreter reads the link when it serves messages, so this thread must turn the loop
  // while the other one sends.
  Sert_Messages(100, &fini);
  // A terminated application leaves the loop with the sender perhaps still busy; the flag makes it
  // stop early so that the join ends. The thread holds references to locals here, so it must be
  // joined before the process ends.
  abandon.store(true);
  emetteur.join();
  editeur.Arrete();
  Termine(form1, utilisateur);
}

}  // namespace fuzz
