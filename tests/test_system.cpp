// Message boxes, the application title, starting programs and mail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/shell.h"
#include "tests/harness.h"

namespace {

// Records the URLs that would have been opened; answers `reponse`.
class Bureau_Test : public Couche_Bureau {
 public:
  std::vector<std::string> urls;
  bool reponse = true;
  // The URL is recorded before the answer is given, so a refused request still counts as an
  // attempt.
  bool Ouvre_Url(const QUrl& url) override {
    urls.push_back(url.toEncoded().toStdString());
    return reponse;
  }
};

class Systeme : public ::testing::Test {
 protected:
  void SetUp() override { Installe_Bureau(&bureau_); }
  void TearDown() override {
    // Withdrawn while bureau_ still exists: the fixture and its members are destroyed after
    // TearDown.
    Installe_Bureau(nullptr);
    // A title set by a program outlives Lance, so it must not reach the next test.
    Change_Titre_Application("");
  }
  Bureau_Test bureau_;
};

// Wraps s as a string literal of the interpreted language. Nothing is escaped, so s must hold no
// double quote.
std::string Texte(const std::string& s) { return "\"" + s + "\""; }

bool Existe(const std::string& chemin) {
  struct stat s {};
  return ::stat(chemin.c_str(), &s) == 0;
}

}  // namespace

TEST_F(Systeme, MessageBoxTakesTheApplicationTitle) {
  // Read before the run, which replaces the title; the first box must still show this one.
  const std::string nom = Titre_Application();
  Execution r = Lance("MESSAGE \"a\" + \"b\"\nAPPLICATION_TITLE \"Mon \" + \"jeu\"\nMESSAGE \"c\"");
  ASSERT_EQ(r.boites.size(), 2u);
  EXPECT_EQ(r.boites[0].texte, "ab");
  EXPECT_EQ(r.boites[0].titre, nom);
  EXPECT_EQ(r.boites[1].texte, "c");
  EXPECT_EQ(r.boites[1].titre, "Mon jeu");
  EXPECT_EQ(Titre_Application(), "Mon jeu");
  Verifie_Boites({
      {"MESSAGE_SEND 1, \"x\", 3, 4", ""},
      {"MESSAGE 1 +", "(52) Not correct string expression*"},
      {"APPLICATION_TITLE \"a\" +", "(52) Not correct string expression*"},
      {"EXECUTE \"a\" +", "(52) Not correct string expression*"},
      {"EXECUTE_WAIT \"a\" +", "(52) Not correct string expression*"},
  });
}

// The parameters are one argument, blanks and ";" included; the program is
// named through the path layer, or found on the search path (".exe" dropped).
TEST_F(Systeme, ExecuteWaitPassesOneArgument) {
  const std::string d = Dossier_Temporaire();
  const std::string fichier = d + "/a b; c";
  // A bare name, a suffix in capitals, an absolute path and a drive path in other case must all
  // reach the same program.
  const std::string programmes[] = {"touch", "touch.EXE", "/usr/bin/touch", "C:\\usr\\BIN\\touch"};
  for (const std::string& p : programmes) {
    ::unlink(fichier.c_str());
    // The file was just removed, so finding it afterwards proves that this spelling started the
    // program.
    EXPECT_EQ(Lance("EXECUTE_WAIT " + Texte(p + " " + fichier)).Boite(), "") << p;
    EXPECT_TRUE(Existe(fichier)) << p;
    // Splitting at the blank would have made touch create "a" as a file of its own.
    EXPECT_FALSE(Existe(d + "/a")) << p;
  }
  EXPECT_TRUE(bureau_.urls.empty());
}

// The child's standard input is empty: a program reading it ends at once.
// EXECUTE_WAIT returns when the program has ended.
TEST_F(Systeme, ExecuteWaitWaitsWithAnEmptyInput) {
  const std::string d = Dossier_Temporaire();
  const std::string script = d + "/copy_input";
  // The script sleeps, copies its input to the file, then appends a last word. The target has a
  // blank in its name, so this again depends on one undivided argument.
  Ecrit_Fichier_Test(script, "#!/bin/sh\nsleep 0.3\ncat > \"$1\"\necho fini >> \"$1\"\n");
  ::chmod(script.c_str(), 0755);
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(Lance("EXECUTE_WAIT " + Texte(script + " " + d + "/out put.txt")).Boite(), "");
  EXPECT_GE(t.elapsed(), 300);
  // Nothing precedes the last word, so cat copied no byte, and the echo after it had run before
  // the statement returned.
  EXPECT_EQ(Lit_Fichier_Test(d + "/out put.txt"), "fini\n");
}

TEST_F(Systeme, ExecuteWaitOfNothingStartableIsError97) {
  const std::string d = Dossier_Temporaire();
  Ecrit_Fichier_Test(d + "/plain.sh", "#!/bin/sh\n");  // not executable: a document
  const std::vector<std::string> programmes = {"no_such_program_here x", "/no/such/prog", d + "/missing.txt",
                                               "Q:\\prog.exe", d + "/prog.exe|data.txt"};
  for (const std::string& p : programmes) {
    EXPECT_EQ(Lance("EXECUTE_WAIT " + Texte(p)).Boite(), "(97) Impossible to execute. Line : 1") << p;
  }
  // A missing document fails before the desktop is asked.
  EXPECT_TRUE(bureau_.urls.empty());
  // A document is opened by the desktop and not waited for; a refused one is 97.
  EXPECT_EQ(Lance("EXECUTE_WAIT " + Texte(d + "/plain.sh")).Boite(), "");
  bureau_.reponse = false;
  EXPECT_EQ(Lance("EXECUTE_WAIT " + Texte(d + "/plain.sh")).Boite(), "(97) Impossible to execute. Line : 1");
  // Two entries, one accepted and one refused, since the fake records both.
  EXPECT_EQ(bureau_.urls, (std::vector<std::string>(2, "file://" + d + "/plain.sh")));
}

// A request to terminate ends the wait; the program is left running.
TEST_F(Systeme, ExecuteWaitEndsWhenTheApplicationMustTerminate) {
  const std::string d = Dossier_Temporaire();
  const std::string script = d + "/late";
  Ecrit_Fichier_Test(script, "#!/bin/sh\nsleep 1\ntouch \"$1\"\n");
  ::chmod(script.c_str(), 0755);
  // The timer fires inside EXECUTE_WAIT, so the wait must keep the event loop running. 100 ms
  // falls well within the script's one-second sleep.
  QTimer::singleShot(100, [] { Terminaison_Application = true; });
  QElapsedTimer t;
  t.start();
  Execution r = Lance("EXECUTE_WAIT " + Texte(script + " " + d + "/done"));
  const qint64 ms = t.elapsed();
  Annule_Terminaison();
  EXPECT_EQ(r.Boite(), "");
  EXPECT_LT(ms, 900);
  EXPECT_FALSE(Existe(d + "/done"));
  EXPECT_TRUE(Pompe([&] { return Existe(d + "/done"); }, 5000));
}

// EXECUTE splits at "|", returns at once and checks nothing.
TEST_F(Systeme, ExecuteStartsDetachedOrOpensTheDocument) {
  const std::string d = Dossier_Temporaire();
  Ecrit_Fichier_Test(d + "/Notes.TXT", "n");
  const std::string fichier = d + "/x y;z";
  // Without "|" the whole text is the name: the last statement looks for a program called
  // "/bin/touch .../whole" and starts nothing. The unknown program raises no box either.
  Execution r = Lance("EXECUTE " + Texte("touch|" + fichier) + "\nEXECUTE " + Texte(d + "\\notes.txt") +
                      "\nEXECUTE " + Texte("https://example.org/a?b=c") + "\nEXECUTE \"no_such_program_here\"" +
                      "\nEXECUTE " + Texte("/bin/touch " + d + "/whole"));
  EXPECT_EQ(r.Boite(), "");
  EXPECT_TRUE(Pompe([&] { return Existe(fichier); }, 5000));
  // The document is found whatever the case and slash direction, and its URL carries the spelling
  // on disk.
  EXPECT_EQ(bureau_.urls,
            (std::vector<std::string>{"file://" + d + "/Notes.TXT", "https://example.org/a?b=c"}));
  EXPECT_FALSE(Existe(d + "/whole"));
}

TEST_F(Systeme, MailSendHandsAnEncodedMailtoToTheDesktop) {
  // The values are string expressions of the program (Windows-1252).
  struct Cas {
    std::string a, sujet, corps, url;
  } cas[] = {
      {"\"ann@example.org\"", "\"Hello\"", "\"Body\"", "mailto:ann@example.org?subject=Hello&body=Body"},
      {"\"b\xE9@x.fr\"", "\"Caf\xE9 & th\xE9\"", "\"a?b=c%d#e\"",
       "mailto:b%C3%A9@x.fr?subject=Caf%C3%A9%20%26%20th%C3%A9&body=a%3Fb%3Dc%25d%23e"},
      {"\"a+b@x\"", "\"1@2\"", "\"line 1\" + CHR$(13) + CHR$(10) + \"line 2\" + CHR$(10) + CHR$(128)",
       "mailto:a%2Bb@x?subject=1%402&body=line%201%0D%0Aline%202%0A%E2%82%AC"},
      {"\"<a,b>@x\"", "\"\"", "\"-._~/:\"", "mailto:%3Ca%2Cb%3E@x?subject=&body=-._~%2F%3A"},
  };
  // The values are converted to UTF-8 and then percent-encoded: byte E9 becomes C3 A9, written
  // %C3%A9. An "&" inside a value becomes %26, so it cannot be taken for the separator before
  // body.
  for (const Cas& c : cas) {
    bureau_.urls.clear();
    Execution r = Lance("DIM A$, S$, B$\nA$ = " + c.a + "\nS$ = " + c.sujet + "\nB$ = " + c.corps +
                        "\nMAIL_SEND A$, S$, B$");
    EXPECT_EQ(r.Boite(), "") << c.url;
    EXPECT_EQ(bureau_.urls, std::vector<std::string>{c.url});
  }
}

TEST_F(Systeme, MailSendErrors) {
  // The expressions are evaluated before the address is checked: an empty address with a broken
  // subject gives 52, not 126.
  Verifie_Boites({
      {"MAIL_SEND \"\", \"s\", \"b\"", "(126) No valid mail address. Line : 1"},
      {"MAIL_SEND \"ann.example.org\", \"s\", \"b\"", "(126) No valid mail address. Line : 1"},
      {"MAIL_SEND \"a@b\" +, \"s\", \"b\"", "(52) Not correct string expression*"},
      {"MAIL_SEND \"\", \"s\" +, \"b\"", "(52) Not correct string expression*"},
      {"MAIL_SEND \"a@b\", \"s\", \"b\" +", "(52) Not correct string expression*"},
      {"MAIL_SEND \"a@b\", \"s\"", "(24)*"},
  });
  EXPECT_TRUE(bureau_.urls.empty());
  bureau_.reponse = false;
  EXPECT_EQ(Lance("MAIL_SEND \"a@b\", \"s\", \"b\"").Boite(), "(127) Impossible to send mail. Line : 1");
  // Error 127 comes from the desktop's refusal, after the one attempt.
  EXPECT_EQ(bureau_.urls.size(), 1u);
}
