// The editor link end to end: the real meridolan binary, driven by an editor
// window of this process; and built stand-alone programs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "common/link.h"
#include "common/string_list.h"
#include "tests/harness.h"

namespace {

constexpr const char* kInterpreteur = "MERIDOLAN V 0.9.27";

// An editor window in a private socket folder, and an interpreter process
// started in the same folder.
class Lien_Bout_En_Bout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier_.isValid());
    ancien_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", dossier_.path().toLocal8Bit());
    editeur_.Gestionnaire = [this](const Trame& t) {
      if (t.kind == Trame_Rapport) rapports_.push_back(Nom_Atome(t));
      return 0;
    };
    ASSERT_TRUE(editeur_.Ecoute("MERIDOLAN EDITOR"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dossier_.path());
    interpreteur_.setProcessEnvironment(env);
    interpreteur_.start(MERIDOLAN_BINARY, {});
    ASSERT_TRUE(interpreteur_.waitForStarted(10000));
    ASSERT_TRUE(Pompe([] { return Fenetre_Existe(kInterpreteur); }));
  }
  void TearDown() override {
    if (interpreteur_.state() != QProcess::NotRunning) {
      interpreteur_.kill();
      interpreteur_.waitForFinished(10000);
    }
    editeur_.Arrete();
    qputenv("XDG_RUNTIME_DIR", ancien_);
  }
  bool Envoie(const std::string& programme) {
    int32_t r = 0;
    return Envoie_Trame(kInterpreteur, Trame_Programme(Decoupe_Lignes(programme)), &r);
  }
  bool Fini() {
    return Pompe([this] { return interpreteur_.state() == QProcess::NotRunning; });
  }

  QTemporaryDir dossier_;
  QByteArray ancien_;
  Lien_Fenetre editeur_;
  QProcess interpreteur_;
  std::vector<std::string> rapports_;
};

}  // namespace

TEST_F(Lien_Bout_En_Bout, RunTimeErrorIsReportedWithItsLine) {
  ASSERT_TRUE(Envoie("REM first\nFOO"));
  ASSERT_TRUE(Fini());
  ASSERT_EQ(rapports_.size(), 1u);
  EXPECT_EQ(rapports_[0], "2/(32) Illegal instruction");
}

TEST_F(Lien_Bout_En_Bout, StructureErrorIsReportedWithoutLine) {
  ASSERT_TRUE(Envoie("NEXT I"));
  ASSERT_TRUE(Fini());
  ASSERT_EQ(rapports_.size(), 1u);
  EXPECT_EQ(rapports_[0], "-1/(9) More NEXT than FOR");
}

TEST_F(Lien_Bout_En_Bout, CloseReportsAndEnds) {
  ASSERT_TRUE(Envoie("END"));
  // The program runs on the next tick and ends; its window stays.
  Pompe([] { return false; }, 800);
  EXPECT_TRUE(Fenetre_Existe(kInterpreteur));
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame(kInterpreteur, Trame{Trame_Close, 0, 0, {}}, &r));
  ASSERT_TRUE(Fini());
  ASSERT_EQ(rapports_.size(), 1u);
  EXPECT_EQ(rapports_[0], "-2/Close");
}

// The editor's Stop is served inside the longest WAIT: the interpreter ends
// within a second, not when the wait would have ended.
TEST_F(Lien_Bout_En_Bout, StopInsideALongWaitEnds) {
  ASSERT_TRUE(Envoie("WAIT 30000\nFOO"));
  // The program runs on the next tick: the close comes inside the wait.
  Pompe([] { return false; }, 800);
  QElapsedTimer montre;
  montre.start();
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame(kInterpreteur, Trame{Trame_Close, 0, 0, {}}, &r));
  ASSERT_TRUE(Fini());
  EXPECT_LT(montre.elapsed(), 1000);
  // The statement after the wait never ran.
  EXPECT_EQ(rapports_, (std::vector<std::string>{"-2/Close"}));
}

// A user event sent during a WAIT is answered at once and runs once the
// wait has ended.
TEST_F(Lien_Bout_En_Bout, UserEventDuringAWaitRunsAfterIt) {
  ASSERT_TRUE(Envoie("DIM N\nLABEL U\nON_USER_EVENT U\nWAIT 1500\nIF N = 1 THEN FOO\nEND\n"
                     "U:\nN = N + 1\nRETURN\n"));
  // The program runs on the next tick: the event comes well inside the wait.
  Pompe([] { return false; }, 800);
  QElapsedTimer montre;
  montre.start();
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame(kInterpreteur, Trame{Trame_User, 5, 6, {}}, &r));
  EXPECT_LT(montre.elapsed(), 500);
  ASSERT_TRUE(Fini());
  EXPECT_EQ(rapports_, (std::vector<std::string>{"5/(32) Illegal instruction"}));
}

TEST_F(Lien_Bout_En_Bout, SecondProgramIsIgnoredWhileTheFirstRuns) {
  // The first program loops in a WHILE, which pumps messages.
  ASSERT_TRUE(Envoie("WHILE 1 = 1\nEND_WHILE"));
  Pompe([] { return false; }, 800);
  ASSERT_TRUE(Envoie("FOO"));
  Pompe([] { return false; }, 800);
  EXPECT_TRUE(rapports_.empty());
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame(kInterpreteur, Trame{Trame_Close, 0, 0, {}}, &r));
  ASSERT_TRUE(Fini());
  ASSERT_EQ(rapports_.size(), 1u);
  EXPECT_EQ(rapports_[0], "-2/Close");
}

TEST_F(Lien_Bout_En_Bout, NextProgramRunsAfterTheFirstEnded) {
  ASSERT_TRUE(Envoie("END"));
  Pompe([] { return false; }, 800);
  ASSERT_TRUE(Envoie("\n\nFOO"));
  ASSERT_TRUE(Fini());
  ASSERT_EQ(rapports_.size(), 1u);
  EXPECT_EQ(rapports_[0], "3/(32) Illegal instruction");
}

namespace {

std::string Construit(const std::string& programme, const std::string& dossier) {
  std::string source = dossier + "/app.bas";
  std::ofstream(source, std::ios::binary) << programme;
  std::string sortie = dossier + "/app";
  QProcess b;
  b.start(QString(MERIDOLAN_TOOLS_DIR) + "/meridolan-build",
          {MERIDOLAN_BINARY, QString::fromStdString(source), QString::fromStdString(sortie)});
  EXPECT_TRUE(b.waitForFinished(30000));
  EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
  return sortie;
}

QProcessEnvironment Env_Hors_Ecran(const std::string& dossier) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dossier));
  return env;
}

}  // namespace

TEST(Programme_Integre, BuiltExecutableRunsItsProgram) {
  std::string d = Dossier_Temporaire();
  std::string app = Construit("REM built\r\nTERMINATE\r\n", d);
  QProcess p;
  p.setProcessEnvironment(Env_Hors_Ecran(d));
  p.start(QString::fromStdString(app), {});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
}

TEST(Programme_Integre, ArgumentFileReplacesTheBuiltProgram) {
  std::string d = Dossier_Temporaire();
  // The appended program would loop for ever; the file on the command line ends.
  std::string app = Construit("WHILE 1 = 1\r\nEND_WHILE\r\n", d);
  std::string fichier = d + "/other.bas";
  std::ofstream(fichier, std::ios::binary) << "TERMINATE\r\n";
  QProcess p;
  p.setProcessEnvironment(Env_Hors_Ecran(d));
  p.start(QString::fromStdString(app), {QString::fromStdString(fichier)});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
}

TEST_F(Lien_Bout_En_Bout, CaptionChangeIsReportedAndTheWindowMoves) {
  std::string longue(300, 'x');
  ASSERT_TRUE(Envoie("CAPTION 0, \"" + longue + "\"\nCAPTION 0, \"ABC\"\nEND"));
  ASSERT_TRUE(Pompe([this] { return rapports_.size() >= 2; }));
  // A report over 255 bytes goes out without a name; the editor reads nothing.
  EXPECT_EQ(rapports_[0], "");
  EXPECT_EQ(rapports_[1], "-3/ABC");
  // The window is now found under its new caption only.
  EXPECT_TRUE(Fenetre_Existe("ABC"));
  EXPECT_FALSE(Fenetre_Existe(kInterpreteur));
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame("ABC", Trame{Trame_Close, 0, 0, {}}, &r));
  ASSERT_TRUE(Fini());
  EXPECT_EQ(rapports_.back(), "-2/Close");
}

TEST_F(Lien_Bout_En_Bout, CaptionRestoredByTheNextRunIsReported) {
  ASSERT_TRUE(Envoie("CAPTION 0, \"ABC\"\nEND"));
  ASSERT_TRUE(Pompe([this] { return Fenetre_Existe("ABC"); }));
  // The next run restores the start caption: the editor is told, so that it
  // finds the same window again instead of starting another interpreter.
  Pompe([] { return false; }, 500);
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame("ABC", Trame_Programme({"END"}), &r));
  ASSERT_TRUE(Pompe([this] { return rapports_.size() >= 2; }));
  EXPECT_EQ(rapports_, (std::vector<std::string>{"-3/ABC", "-3/MERIDOLAN V 0.9.27"}));
  EXPECT_TRUE(Fenetre_Existe(kInterpreteur));
}

TEST_F(Lien_Bout_En_Bout, UserEventReachesTheProgram) {
  // The program stops at END; the user event runs its label, which ends the
  // interpreter with an error at line 5 when the parameters arrived, else at 6.
  ASSERT_TRUE(Envoie("LABEL U\nON_USER_EVENT U\nEND\nU:\n"
                     "IF USER_EVENT_LPARAM = 7 AND USER_EVENT_WPARAM = 9 THEN FOO\nBAR"));
  Pompe([] { return false; }, 800);
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame(kInterpreteur, Trame{Trame_User, 7, 9, {}}, &r));
  ASSERT_TRUE(Fini());
  ASSERT_EQ(rapports_.size(), 1u);
  EXPECT_EQ(rapports_[0], "5/(32) Illegal instruction");
}

TEST_F(Lien_Bout_En_Bout, EditorCaptionTakenByTheProgramLeavesTheEditorInPlace) {
  // The program takes the editor's caption while the editor lives: the
  // interpreter waits for it, so its reports still reach the editor, and the
  // editor's socket outlives the interpreter.
  const std::string chemin = Chemin_Fenetre("MERIDOLAN EDITOR");
  struct stat avant {};
  ASSERT_EQ(::lstat(chemin.c_str(), &avant), 0);
  ASSERT_TRUE(Envoie("CAPTION 0, \"MERIDOLAN EDITOR\"\nFOO"));
  ASSERT_TRUE(Fini());
  EXPECT_EQ(rapports_, (std::vector<std::string>{"-3/MERIDOLAN EDITOR", "2/(32) Illegal instruction"}));
  struct stat apres {};
  ASSERT_EQ(::lstat(chemin.c_str(), &apres), 0);
  EXPECT_EQ(apres.st_ino, avant.st_ino);
  ASSERT_TRUE(Envoie_Trame("MERIDOLAN EDITOR", Trame_Rapport_De("-2/Close")));
  EXPECT_EQ(rapports_.back(), "-2/Close");
}

TEST_F(Lien_Bout_En_Bout, SecondInterpreterWaitsForTheCaptionOfTheFirst) {
  QProcess second;
  second.setProcessEnvironment(interpreteur_.processEnvironment());
  second.start(MERIDOLAN_BINARY, {});
  ASSERT_TRUE(second.waitForStarted(10000));
  // Time for the second to come up and find the caption taken.
  Pompe([] { return false; }, 1500);
  // The first one is still the one found: it is the one that closes.
  int32_t r = 0;
  ASSERT_TRUE(Envoie_Trame(kInterpreteur, Trame{Trame_Close, 0, 0, {}}, &r));
  ASSERT_TRUE(Fini());
  EXPECT_EQ(second.state(), QProcess::Running);
  // Then the second takes the free caption.
  ASSERT_TRUE(Pompe([] { return Fenetre_Existe(kInterpreteur); }));
  ASSERT_TRUE(Envoie_Trame(kInterpreteur, Trame{Trame_Close, 0, 0, {}}, &r));
  EXPECT_TRUE(Pompe([&] { return second.state() == QProcess::NotRunning; }));
  if (second.state() != QProcess::NotRunning) {
    second.kill();
    second.waitForFinished(10000);
  }
}
