// Interpreter settings: RADIANS / DEGREES, the trace file, CREATE_SHOW /
// CREATE_HIDE, the error language, the decimal separator and the test boxes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/string_list.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

// Binary mode keeps the line ends exactly as they were written, leaving the splitting to
// Decoupe_Lignes. A file that cannot be opened gives empty text and no error, so the callers
// assert the line count before they index the result.
std::vector<std::string> Lignes_Fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return Decoupe_Lignes(s.str());
}

// "dd/mm/yyyy|hh:mm:ss" followed by texte.
bool Ligne_Trace(const std::string& ligne, const std::string& texte) {
  // Each '9' accepts one digit and every other character must match itself. Only the shape is
  // tested: 99/99/9999 would pass as a date.
  const std::string forme = "99/99/9999|99:99:99";
  // Guards both ligne[i] and substr below, which would throw on a line shorter than the
  // 19-character stamp.
  if (ligne.size() < forme.size()) return false;
  for (size_t i = 0; i < forme.size(); ++i) {
    const char c = ligne[i];
    if (forme[i] == '9' ? (c < '0' || c > '9') : c != forme[i]) return false;
  }
  // The whole remainder must be equal, so a trailing space or carriage return makes the match
  // fail.
  return ligne.substr(forme.size()) == texte;
}

// Nothing is escaped, so the path must not contain a double quote.
std::string Chaine_Programme(const std::string& chemin) { return "\"" + chemin + "\""; }

}  // namespace

TEST(Settings, TestBoxes) {
  struct Cas {
    const char* programme;
    const char* boite;
  } cas[] = {
      {"TESTIII 2.5, 3.5, -1", "TESTIII\n\rP1=2\n\rP2=4\n\rP3=-1"},
      {"TESTIII 7 / 2, 10000000000, 0", "TESTIII\n\rP1=4\n\rP2=10000000000\n\rP3=0"},
      {"TESTRRR 1 / 3, 2, 1000000000000000", "TESTRRR\n\rP1=0.333333333333333\n\rP2=2\n\rP3=1E15"},
      {"TESTSSS \"a\", \"b\" + \"c\", \"d\"", "TESTSSS\n\rP1=a\n\rP2=bc\n\rP3=d"},
      {"DIM A$\nA$ = \"x\"\ntestsss A$, A$ + A$, \"\"", "TESTSSS\n\rP1=x\n\rP2=xx\n\rP3="},
      {"TESTIII 1, 2", "(24) Not correct expression : error in parameter number. Line : 1"},
  };
  // The expected integers show halves going to the even neighbour: 2.5 gives 2, while 3.5 and 7 /
  // 2 both give 4. 10000000000 also shows that the value is not cut to 32 bits.
  for (const auto& c : cas) {
    Execution r = Lance(c.programme);
    // Must be an ASSERT, since the next line indexes boites[0].
    ASSERT_EQ(r.boites.size(), 1u) << c.programme;
    EXPECT_EQ(r.boites[0].texte, c.boite) << c.programme;
  }
  Execution r = Lance("TESTIII 1, 2 +, 3");
  // Compares just the fixed head of the message, 38 characters here and 34 for the string case
  // below.
  EXPECT_EQ(r.Boite().substr(0, 38), "(29) Not correct arithmetic expression");
  r = Lance("TESTSSS \"a\", \"b\", \"c\" +");
  EXPECT_EQ(r.Boite().substr(0, 34), "(52) Not correct string expression");
}

TEST(Settings, AngleUnitAndCreationVisibilityAreResetEveryRun) {
  Lance("DEGREES\nCREATE_HIDE");
  EXPECT_EQ(Form1->Mode_Radians, 0);
  EXPECT_EQ(Creation_Visible, 0);
  // This program sets neither option, so the values 1 below can come only from the reset between
  // runs.
  Lance("TESTIII 1, 1, 1");
  EXPECT_EQ(Form1->Mode_Radians, 1);
  EXPECT_EQ(Creation_Visible, 1);
  // Within one run the last statement wins, so each pair ends back at 1.
  Lance("DEGREES\nRADIANS\nCREATE_HIDE\nCREATE_SHOW");
  EXPECT_EQ(Form1->Mode_Radians, 1);
  EXPECT_EQ(Creation_Visible, 1);
}

TEST(Settings, TraceWritesOpeningLinesAndClosing) {
  const std::string chemin = Dossier_Temporaire() + "/trace.txt";
  Execution r = Lance("TRACE_ON " + Chaine_Programme(chemin) + "\nDIM A%\n\nA% = 1\nA% = 2");
  EXPECT_EQ(r.Boite(), "");
  std::vector<std::string> l = Lignes_Fichier(chemin);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_TRUE(Ligne_Trace(l[0], "*** TRACE ON ***")) << l[0];
  EXPECT_TRUE(Ligne_Trace(l[1], "->line=2")) << l[1];
  EXPECT_TRUE(Ligne_Trace(l[2], "->line=4")) << l[2];
  EXPECT_TRUE(Ligne_Trace(l[3], "->line=5")) << l[3];
  EXPECT_TRUE(Ligne_Trace(l[4], "*** TRACE OFF ***")) << l[4];
  EXPECT_EQ(Trace_Active, 0);

  // TRACE_OFF closes the file itself; the end of the run writes nothing more.
  r = Lance("TRACE_ON " + Chaine_Programme(chemin) + "\nTRACE_OFF\nDIM A%");
  EXPECT_EQ(r.Boite(), "");
  l = Lignes_Fichier(chemin);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_TRUE(Ligne_Trace(l[0], "*** TRACE ON ***"));
  EXPECT_TRUE(Ligne_Trace(l[1], "->line=2"));
  EXPECT_TRUE(Ligne_Trace(l[2], "*** TRACE OFF ***"));
}

TEST(Settings, TraceErrors) {
  const std::string chemin = Dossier_Temporaire() + "/t.txt";
  Execution r = Lance("TRACE_ON " + Chaine_Programme(chemin) + "\nTRACE_ON " + Chaine_Programme(chemin));
  EXPECT_EQ(r.Boite(), "(146) TRACE already running. Line : 2");
  // The error is traced, then the trace is closed.
  std::vector<std::string> l = Lignes_Fichier(chemin);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(Ligne_Trace(l[1], "->line=2"));
  // The literal is split after \xB0 because a hex escape takes every hex digit that follows and
  // would swallow 146.
  EXPECT_TRUE(Ligne_Trace(l[2], "*** ERROR n\xB0" "146: TRACE already running")) << l[2];
  EXPECT_TRUE(Ligne_Trace(l[3], "*** ERROR TRACE OFF ***")) << l[3];

  r = Lance("TRACE_OFF");
  EXPECT_EQ(r.Boite(), "(147) TRACE not running. Line : 1");
  r = Lance("TRACE_ON 1 +");
  EXPECT_EQ(r.Boite().substr(0, 34), "(52) Not correct string expression");
  // A file that cannot be created: the "Erreur Externe" box.
  r = Lance("TRACE_ON \"" + Dossier_Temporaire() + "/no/such/dir/t.txt\"");
  ASSERT_EQ(r.boites.size(), 1u);
  // rfind with position 0 is a prefix test; the rest of the box is left open.
  EXPECT_EQ(r.boites[0].texte.rfind("Erreur Externe \r\nLigne = 1\r\n", 0), 0u) << r.boites[0].texte;
  Lance("END");
  EXPECT_EQ(Trace_Active, 0);
}

TEST(Settings, ErrorLanguagePersistsIntoTheNextRun) {
  Execution r = Lance("ERROR_FRENCH\nGOTO X");
  EXPECT_EQ(r.Boite(), "(56) Label incorrect. Line : 2");
  Options_Execution garde;
  garde.garde_reglages = true;
  // With garde_reglages set, nothing in this program chooses a language, so the French text can
  // come only from the run before.
  r = Lance("GOTO X", garde);
  EXPECT_EQ(r.Boite(), "(56) Label incorrect. Line : 1");
  r = Lance("ERROR_ENGLISH\nGOTO X", garde);
  EXPECT_EQ(r.Boite(), "(56) Not a legal label. Line : 2");
  r = Lance("GOTO X", garde);
  EXPECT_EQ(r.Boite(), "(56) Not a legal label. Line : 1");
}

TEST(Settings, DecimalSeparator) {
  Execution r = Lance("SEPARATOR_IS_COMMA\nTESTRRR 3 / 2, 1, 2");
  // The comma applies to the numbers written in the box, while commas still separate the arguments
  // in the program.
  EXPECT_EQ(r.Boite(), "TESTRRR\n\rP1=1,5\n\rP2=1\n\rP3=2");
  EXPECT_EQ(Separateur_Decimal, ',');
  r = Lance("SEPARATOR_IS_COMMA\nPRINT 3/2");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "1,5\n");
  // The separator survives into the next run.
  Options_Execution garde;
  garde.garde_reglages = true;
  r = Lance("DIM A\nA = 1.5", garde);
  ASSERT_EQ(r.boites.size(), 1u);
  EXPECT_EQ(r.boites[0].texte.rfind("Erreur Externe \r\nLigne = 2\r\n", 0), 0u) << r.boites[0].texte;
  r = Lance("SEPARATOR_IS_POINT\nDIM A\nA = 1.5", garde);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_DOUBLE_EQ(Valeur_Reelle("A"), 1.5);
  EXPECT_EQ(Separateur_Decimal, '.');
}
