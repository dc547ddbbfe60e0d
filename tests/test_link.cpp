// The editor link: frames between windows found by caption.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/link.h"
#include "tests/harness.h"
#include "tests/liens_bruts.h"

namespace {

// Each test gets its own socket folder through XDG_RUNTIME_DIR.
class Lien : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier_.Valide()); }
  std::string Racine() const { return dossier_.Racine(); }

  // As a member of the fixture it outlives the test body, so the windows a test declares as locals
  // are destroyed while their socket folder still exists.
  Dossier_Liens_Temporaire dossier_;
};

// The folder is a macro set at build time, so the result is only a path; the caller has to check
// that the tool is really there.
std::string Outil(const char* nom) { return std::string(MERIDOLAN_TOOLS_DIR) + "/" + nom; }

}  // namespace

TEST_F(Lien, FrameRoundTripAndSynchronousResult) {
  Lien_Fenetre a, b;
  ASSERT_TRUE(a.Ecoute("WIN A"));
  ASSERT_TRUE(b.Ecoute("WIN B"));
  EXPECT_EQ(b.Caption(), "WIN B");
  std::vector<Trame> recues;
  b.Gestionnaire = [&](const Trame& t) {
    recues.push_back(t);
    return -1234;
  };
  Trame t;
  t.kind = Trame_User;
  t.wParam = 7;
  t.dwData = 0xFFFFFFFFu;
  // Every byte value goes in, NUL, CR and LF included, so the body can only survive if it travels
  // by length and not as a terminated string.
  for (int c = 0; c < 256; ++c) t.octets.push_back(static_cast<char>(c));
  int32_t r = 0;
  // Sender and receiver share one thread here. The call can only return an answer if it lets the
  // receiver's handler run while it waits, which is why the frame is already recorded on the next
  // lines.
  ASSERT_TRUE(Envoie_Trame("WIN B", t, &r));
  EXPECT_EQ(r, -1234);
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_EQ(recues[0].kind, Trame_User);
  EXPECT_EQ(recues[0].wParam, 7u);
  EXPECT_EQ(recues[0].dwData, 0xFFFFFFFFu);
  EXPECT_EQ(recues[0].octets, t.octets);

  // A program: CR LF after every line, dwData 40; and a body of several MiB.
  Trame p = Trame_Programme({"PRINT 1", "", "END"});
  EXPECT_EQ(p.kind, Trame_Copydata);
  EXPECT_EQ(p.dwData, Dwdata_Programme);
  // The empty middle line still gets its own CR LF, hence the two pairs in a row, and the last
  // line is terminated as well.
  EXPECT_EQ(p.octets, "PRINT 1\r\n\r\nEND\r\n");
  ASSERT_TRUE(Envoie_Trame("WIN B", p));
  EXPECT_EQ(recues.back().octets, p.octets);
  Trame gros;
  gros.kind = Trame_Copydata;
  // 5 << 20 is 5,242,880 bytes, far more than a socket buffer usually holds, so both ends have to
  // cope with partial writes and reads within the same thread.
  gros.octets.assign(5u << 20, '\xE9');
  ASSERT_TRUE(Envoie_Trame("WIN B", gros, &r));
  EXPECT_EQ(recues.back().octets.size(), gros.octets.size());

  // No such window: nothing is sent.
  EXPECT_FALSE(Fenetre_Existe("WIN C"));
  EXPECT_FALSE(Envoie_Trame("WIN C", t, &r));
  // The previous send left -1234 here, so this shows that a failed send resets the result to 0.
  EXPECT_EQ(r, 0);
  EXPECT_EQ(recues.size(), 3u);
  // A window reaches itself.
  a.Gestionnaire = [](const Trame&) { return 3; };
  ASSERT_TRUE(Envoie_Trame("WIN A", t, &r));
  EXPECT_EQ(r, 3);
}

TEST_F(Lien, HandlerSendingBackToItsSenderCompletes) {
  // The editor stops the interpreter; the interpreter's close handler reports
  // "-2/Close" to the editor, which is still waiting for its WM_CLOSE.
  Lien_Fenetre editeur, interpreteur;
  ASSERT_TRUE(editeur.Ecoute("MERIDOLAN EDITOR"));
  ASSERT_TRUE(interpreteur.Ecoute("MERIDOLAN V 0.9.27"));
  std::vector<std::string> rapports;
  editeur.Gestionnaire = [&](const Trame& t) {
    if (t.kind == Trame_Rapport) rapports.push_back(t.octets);
    if (t.kind == Trame_User) {
      // Deeper: back to the interpreter, itself waiting for this window.
      int32_t r = 0;
      // Third level of nesting: the outer close is still unanswered, and so is the Trame_User
      // being handled here. The interpreter's handler is therefore entered again before its first
      // call has returned.
      EXPECT_TRUE(Envoie_Trame("MERIDOLAN V 0.9.27", Trame_Rapport_De("again"), &r));
      return r + 1;
    }
    return 0;
  };
  int fermetures = 0;
  interpreteur.Gestionnaire = [&](const Trame& t) -> int32_t {
    if (t.kind == Trame_Close) {
      ++fermetures;
      int32_t r = 0;
      EXPECT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De("-2/Close"), &r));
      Trame u;
      u.kind = Trame_User;
      EXPECT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", u, &r));
      return 100 + r;
    }
    if (t.kind == Trame_Rapport) return 41;
    return 0;
  };
  Trame fermer;
  fermer.kind = Trame_Close;
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame("MERIDOLAN V 0.9.27", fermer, &r));
  // The answers add up on the way out: 41 for the "again" report, plus 1 in the editor, plus 100
  // in the close handler.
  EXPECT_EQ(r, 142);
  EXPECT_EQ(fermetures, 1);
  EXPECT_EQ(rapports, std::vector<std::string>{"-2/Close"});
}

TEST_F(Lien, FramesAreHandledOnlyWhereEventsArePumped) {
  Lien_Fenetre w;
  ASSERT_TRUE(w.Ecoute("PUMP"));
  int appels = 0;
  w.Gestionnaire = [&](const Trame& t) {
    ++appels;
    return static_cast<int32_t>(t.wParam * 2);
  };
  int fd = Client_Brut("PUMP");
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(Envoie_Brut(fd, En_Tete(Trame_User, 21, 0, 0)));
  pollfd p{fd, POLLIN, 0};
  // The connection and the write succeed without the window's help because the kernel queues them;
  // the handler runs only once this thread processes events.
  EXPECT_EQ(::poll(&p, 1, 0), 0);  // nobody pumps: no answer yet
  EXPECT_EQ(appels, 0);
  bool ferme = false;
  // The answer turns up during this call, so the helper has to process events while it reads; a
  // plain blocking read would wait forever on its own thread.
  std::string r = Lit_Brut(fd, 8, ferme);
  // An answer is 8 bytes: the four-letter mark, then the result in little-endian order. 21 * 2 =
  // 42 = 0x2A. The explicit length keeps the NUL bytes in the expected string.
  EXPECT_EQ(r, std::string("MLKR\x2A\0\0\0", 8));
  EXPECT_EQ(appels, 1);
  // Several frames on one connection, one of an unknown kind (answered 0
  // without the handler).
  ASSERT_TRUE(Envoie_Brut(fd, En_Tete(9, 1, 0, 0) + En_Tete(Trame_User, 1, 0, 0)));
  r = Lit_Brut(fd, 16, ferme);
  // Answers come in the order of the frames: 0 for kind 9, then 1 * 2 = 2. The unknown kind
  // neither closes the connection nor disturbs the frame behind it.
  EXPECT_EQ(r, std::string("MLKR\0\0\0\0MLKR\x02\0\0\0", 16));
  EXPECT_EQ(appels, 2);
  ::close(fd);
}

TEST_F(Lien, GarbageIsDroppedWithoutHarm) {
  Lien_Fenetre w;
  ASSERT_TRUE(w.Ecoute("VICTIM"));
  int appels = 0;
  // The handler answers with its own call count, so the good frame at the end gets 1 only if none
  // of the bad input reached it.
  w.Gestionnaire = [&](const Trame&) { return ++appels; };
  // Two ways to fail: input that is wrong as soon as its header is read (bad mark, or a length
  // above Longueur_Trame_Max), and input that is merely incomplete. The last entry is 4 + 13 = 17
  // bytes, long enough not to count as partial, with one wrong letter in the mark.
  const std::string entrees[] = {
      "GARBAGE!GARBAGE!GARBAGE!",
      "MLK",  // then closed: a partial frame
      En_Tete(Trame_Copydata, 0, 40, 0xFFFFFFFFu),
      En_Tete(Trame_Copydata, 0, 40, Longueur_Trame_Max + 1),
      En_Tete(Trame_Copydata, 0, 40, 100) + "only part of it",
      "MLKX" + std::string(13, '\0'),
  };
  for (const auto& e : entrees) {
    int fd = Client_Brut("VICTIM");
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Envoie_Brut(fd, e));
    // For an incomplete frame the receiver is right to keep waiting, so no close can be expected
    // from it; the client is the one that leaves.
    if (e.size() < 17 || e.find("only part") != std::string::npos) {
      // Leave the receiver with a partial frame, then go away.
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      ::close(fd);
    } else {
      bool ferme = false;
      std::string r = Lit_Brut(fd, 8, ferme);
      // A rejected header gets no answer at all: the window closes the connection without sending
      // a byte.
      EXPECT_TRUE(ferme) << e;
      EXPECT_TRUE(r.empty());
      ::close(fd);
    }
  }
  // The last clients may have left with events still pending; these are worked off before the
  // count is checked.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(appels, 0);
  // Connecting and leaving (a FindWindow) does no harm either.
  EXPECT_TRUE(Fenetre_Existe("VICTIM"));
  int32_t r = 0;
  Trame t;
  t.kind = Trame_Top;
  ASSERT_TRUE(Envoie_Trame("VICTIM", t, &r));
  EXPECT_EQ(r, 1);
}

TEST_F(Lien, ReportAtomHoldsAtMost255Bytes) {
  std::string limite(255, 'x');
  limite.replace(0, 2, "3/");
  Trame t = Trame_Rapport_De(limite);
  EXPECT_EQ(t.kind, Trame_Rapport);
  EXPECT_EQ(t.octets, limite);
  // At the full 255 bytes the frame keeps the whole text, but the name read back from it is one
  // byte shorter.
  EXPECT_EQ(Nom_Atome(t), limite.substr(0, 254));
  // One byte over the limit empties the report; it is not cut to fit.
  EXPECT_TRUE(Trame_Rapport_De(limite + "x").octets.empty());
  EXPECT_EQ(Trame_Rapport_De("-1/(5) Syntax error").octets, "-1/(5) Syntax error");

  Lien_Fenetre editeur;
  ASSERT_TRUE(editeur.Ecoute("MERIDOLAN EDITOR"));
  std::vector<std::string> noms;
  editeur.Gestionnaire = [&](const Trame& r) {
    noms.push_back(Nom_Atome(r));
    return 0;
  };
  ASSERT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De(limite + "x")));
  ASSERT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De("-3/New caption")));
  // The overlong report is still delivered and handled, with an empty name.
  EXPECT_EQ(noms, (std::vector<std::string>{"", "-3/New caption"}));
}

TEST_F(Lien, CaptionChangeStopsTheOldName) {
  Lien_Fenetre w;
  ASSERT_TRUE(w.Ecoute("MERIDOLAN V 0.9.27"));
  // The path is worked out before the caption changes, so that the removal of the old socket file
  // can be checked afterwards.
  std::string ancien = Chemin_Fenetre("MERIDOLAN V 0.9.27");
  EXPECT_TRUE(Fenetre_Existe("MERIDOLAN V 0.9.27"));
  ASSERT_TRUE(w.Ecoute("X"));
  EXPECT_FALSE(Fenetre_Existe("MERIDOLAN V 0.9.27"));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ancien)));
  EXPECT_TRUE(Fenetre_Existe("X"));
  EXPECT_EQ(w.Caption(), "X");

  // The newest window under a caption is found; the older one going away
  // leaves the newer one in place.
  Lien_Fenetre autre;
  autre.Gestionnaire = [](const Trame&) { return 2; };
  w.Gestionnaire = [](const Trame&) { return 1; };
  ASSERT_TRUE(autre.Ecoute("X"));
  // Both windows used the same caption and so the same path. Stopping the older one must not
  // delete the file that now belongs to the newer one.
  w.Arrete();
  EXPECT_FALSE(w.Ecoute_Active());
  int32_t r = 0;
  Trame t;
  t.kind = Trame_Top;
  ASSERT_TRUE(Envoie_Trame("X", t, &r));
  EXPECT_EQ(r, 2);
  autre.Arrete();
  EXPECT_FALSE(Fenetre_Existe("X"));

  // A stale socket file left by a dead process is replaced.
  {
    // Listening once and going out of scope frees the path again; the bind below would fail if a
    // file were still there.
    Lien_Fenetre mort;
    ASSERT_TRUE(mort.Ecoute("STALE"));
  }
  std::string chemin = Chemin_Fenetre("STALE");
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The structure was zeroed, so the copied path ends in a NUL; it has to be shorter than
  // sun_path.
  std::memcpy(a.sun_path, chemin.data(), chemin.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::close(fd);  // bound, never listening: a stale file
  // A socket file alone does not make a window: something must be listening behind it.
  EXPECT_FALSE(Fenetre_Existe("STALE"));
  Lien_Fenetre neuf;
  ASSERT_TRUE(neuf.Ecoute("STALE"));
  EXPECT_TRUE(Fenetre_Existe("STALE"));
}

TEST_F(Lien, WindowDestroyedByItsOwnHandlerStillAnswers) {
  auto w = std::make_unique<Lien_Fenetre>();
  ASSERT_TRUE(w->Ecoute("SHORT LIVED"));
  w->Gestionnaire = [&](const Trame&) {
    // This destroys the window that holds the running handler, so nothing captured is used
    // afterwards and the answer is a constant.
    w.reset();
    return 77;
  };
  Trame t;
  t.kind = Trame_Close;
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame("SHORT LIVED", t, &r));
  EXPECT_EQ(r, 77);
  EXPECT_FALSE(w);
  EXPECT_FALSE(Fenetre_Existe("SHORT LIVED"));
}

TEST_F(Lien, UnsafeFolderRefusesToListenAndToSend) {
  std::string d = Dossier_Lien();
  ASSERT_EQ(d, Racine() + "/meridolan");
  struct stat st {};
  ASSERT_EQ(::stat(d.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  Lien_Fenetre w;
  ASSERT_TRUE(w.Ecoute("SAFE"));
  ASSERT_EQ(::chmod(d.c_str(), 0777), 0);
  EXPECT_EQ(Dossier_Lien(), "");
  EXPECT_FALSE(w.Ecoute("OTHER"));
  // The refused call also ends the listening under "SAFE": a failed Ecoute leaves the window with
  // no caption in service.
  EXPECT_FALSE(w.Ecoute_Active());
  EXPECT_FALSE(Fenetre_Existe("OTHER"));
  // Write permission for the group alone is enough for a refusal.
  ASSERT_EQ(::chmod(d.c_str(), 0720), 0);
  EXPECT_EQ(Dossier_Lien(), "");
  ASSERT_EQ(::chmod(d.c_str(), 0700), 0);
  // The folder is checked again at each call, so the same window works once the mode is back to
  // 0700.
  EXPECT_TRUE(w.Ecoute("OTHER"));

  // A symbolic link in place of the folder.
  QTemporaryDir ailleurs;
  ASSERT_TRUE(ailleurs.isValid());
  // symlink() fails if the name exists, so the real folder has to go first.
  QDir(QString::fromStdString(d)).removeRecursively();
  ASSERT_EQ(::symlink(ailleurs.path().toLocal8Bit().constData(), d.c_str()), 0);
  EXPECT_EQ(Dossier_Lien(), "");
  Lien_Fenetre v;
  EXPECT_FALSE(v.Ecoute("LINKED"));
  Trame t;
  t.kind = Trame_Top;
  EXPECT_FALSE(Envoie_Trame("LINKED", t));
}

// The command-line client against windows of this process.
TEST_F(Lien, LinkToolPlaysTheEditor) {
  std::string outil = Outil("meridolan-link");
  if (!QFileInfo::exists(QString::fromStdString(outil))) GTEST_SKIP() << "meridolan-link not built";

  // No interpreter listening.
  {
    QProcess p;
    p.start(QString::fromStdString(outil), {"close", "--caption", "NOBODY"});
    ASSERT_TRUE(Pompe([&] { return p.state() == QProcess::NotRunning; }));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(p.readAllStandardOutput(), "NOWINDOW\n");
  }

  // send: the program comes in; the "interpreter" reports back from inside
  // its handler while the tool waits, then closes.
  QTemporaryDir sources;
  QString bas = sources.filePath("p.bas");
  {
    QFile f(bas);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PRINT \"\xE9\"\r\nA=1\nEND");
  }
  Lien_Fenetre interp;
  ASSERT_TRUE(interp.Ecoute("TEST INTERP"));
  std::vector<Trame> recues;
  interp.Gestionnaire = [&](const Trame& t) -> int32_t {
    recues.push_back(t);
    if (t.kind == Trame_Copydata) {
      EXPECT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De("3/(12) Division by zero")));
      EXPECT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De("-2/Close")));
      return 1;
    }
    return 0;
  };
  QProcess p;
  p.start(QString::fromStdString(outil), {"send", bas, "--caption", "TEST INTERP"});
  // The wait has to keep this process's events running, because the tool is itself waiting for an
  // answer from a window that lives here.
  ASSERT_TRUE(Pompe([&] { return p.state() == QProcess::NotRunning; }));
  EXPECT_EQ(p.exitCode(), 0);
  // Both reports are sent before the handler returns, so they are printed ahead of its result.
  EXPECT_EQ(p.readAllStandardOutput(), "REPORT 3/(12) Division by zero\nREPORT -2/Close\nRESULT 1\n");
  ASSERT_EQ(recues.size(), 2u);
  // A Trame_Top frame precedes the program.
  EXPECT_EQ(recues[0].kind, Trame_Top);
  EXPECT_EQ(recues[1].kind, Trame_Copydata);
  EXPECT_EQ(recues[1].dwData, 40u);
  // The source mixes CR LF, a bare LF and an unterminated last line; all three arrive with CR LF,
  // while the byte E9 passes through unchanged.
  EXPECT_EQ(recues[1].octets, "PRINT \"\xE9\"\r\nA=1\r\nEND\r\n");

  // send, then an error report and the window's end: the tool stops at once
  // instead of serving its whole wait.
  interp.Gestionnaire = [&](const Trame& t) -> int32_t {
    if (t.kind == Trame_Copydata) {
      EXPECT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De("2/(32) Illegal instruction")));
      // A zero timer runs only after control is back in the event loop, so the window stops after
      // this handler has returned and not in the middle of it.
      QTimer::singleShot(0, [&] { interp.Arrete(); });
    }
    return 0;
  };
  QProcess e;
  // 600000 ms is ten minutes; the tool can end early only by noticing that the window has gone.
  e.start(QString::fromStdString(outil), {"send", bas, "--caption", "TEST INTERP", "--wait-ms", "600000"});
  ASSERT_TRUE(Pompe([&] { return e.state() == QProcess::NotRunning; }));
  EXPECT_EQ(e.exitCode(), 0);
  EXPECT_EQ(e.readAllStandardOutput(), "REPORT 2/(32) Illegal instruction\nRESULT 0\n");
  ASSERT_TRUE(interp.Ecoute("TEST INTERP"));

  // user: wParam and lParam, and the answer.
  recues.clear();
  interp.Gestionnaire = [&](const Trame& t) -> int32_t {
    recues.push_back(t);
    // "-1" travels as 0xFFFFFFFF; adding 5 and keeping the low 32 bits gives 4.
    return static_cast<int32_t>(t.wParam + t.dwData);
  };
  QProcess u;
  u.start(QString::fromStdString(outil), {"user", "5", "-1", "--caption", "TEST INTERP"});
  ASSERT_TRUE(Pompe([&] { return u.state() == QProcess::NotRunning; }));
  EXPECT_EQ(u.exitCode(), 0);
  EXPECT_EQ(u.readAllStandardOutput(), "RESULT 4\n");
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_EQ(recues[0].kind, Trame_User);
  EXPECT_EQ(recues[0].dwData, 0xFFFFFFFFu);

  // listen: reports sent to the tool are printed until "-2/Close".
  QProcess l;
  l.start(QString::fromStdString(outil), {"listen", "--wait-ms", "20000"});
  // The tool needs time to start, and a report sent before its window exists would simply fail.
  ASSERT_TRUE(Pompe([] { return Fenetre_Existe("MERIDOLAN EDITOR"); }));
  ASSERT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De(std::string(256, 'x'))));
  ASSERT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De("-3/My window")));
  ASSERT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De("-2/Close")));
  ASSERT_TRUE(Pompe([&] { return l.state() == QProcess::NotRunning; }));
  EXPECT_EQ(l.exitCode(), 0);
  // The 256-byte report is over the limit and prints as an empty one, leaving the space after the
  // word.
  EXPECT_EQ(l.readAllStandardOutput(), "REPORT \nREPORT -3/My window\nREPORT -2/Close\n");
}
