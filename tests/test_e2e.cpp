// End to end: the real meridolan binary with a program file on its command line.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <fstream>

#include "tests/harness.h"

namespace {

std::string Ecrit_Programme(const std::string& texte) {
  std::string chemin = Dossier_Temporaire() + "/prog.bas";
  std::ofstream(chemin, std::ios::binary) << texte;
  return chemin;
}

QProcessEnvironment Environnement() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(Dossier_Temporaire()));
  return env;
}

}  // namespace

TEST(EndToEnd, ProgramOnTheCommandLineRunsAndTerminates) {
  QProcess p;
  p.setProcessEnvironment(Environnement());
  p.start(MERIDOLAN_BINARY, {QString::fromStdString(Ecrit_Programme("REM test\r\nTERMINATE\r\n"))});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
}

TEST(EndToEnd, MissingFileLeavesTheInterpreterRunning) {
  QProcess p;
  p.setProcessEnvironment(Environnement());
  p.start(MERIDOLAN_BINARY, {"/nonexistent/missing.bas"});
  ASSERT_TRUE(p.waitForStarted(10000));
  // The "Erreur Externe" box waits for its answer: the process stays.
  EXPECT_FALSE(p.waitForFinished(1500));
  p.kill();
  p.waitForFinished(10000);
}

TEST(EndToEnd, TwoArgumentsRunNothingAndWaitForTheEditor) {
  QProcess p;
  p.setProcessEnvironment(Environnement());
  std::string prog = Ecrit_Programme("TERMINATE\r\n");
  p.start(MERIDOLAN_BINARY, {QString::fromStdString(prog), QString::fromStdString(prog)});
  ASSERT_TRUE(p.waitForStarted(10000));
  // The program would end the interpreter; with two arguments it never runs.
  EXPECT_FALSE(p.waitForFinished(1500));
  p.kill();
  p.waitForFinished(10000);
}
