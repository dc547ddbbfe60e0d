// The fuzz harness itself: cases replay from their seed, the sanitiser holds,
// and the end of a case is classified the way the campaign counts it.
#include <gtest/gtest.h>

#include "tests/fuzz/supervisor.h"

using namespace fuzz;

TEST(Fuzz, ACaseDependsOnItsSeedAndIndexAlone) {
  const Corpus corpus = Charge_Corpus(MERIDOLAN_SOURCE_DIR);
  ASSERT_FALSE(corpus.programmes.empty());
  for (uint64_t i = 0; i < 40; ++i)
    EXPECT_EQ(Fabrique_Cas(7, i, corpus, Proportions{}).Octets(),
              Fabrique_Cas(7, i, corpus, Proportions{}).Octets())
        << i;
  EXPECT_NE(Fabrique_Cas(7, 0, corpus, Proportions{}).Octets(),
            Fabrique_Cas(8, 0, corpus, Proportions{}).Octets());
}

TEST(Fuzz, TheSanitiserKeepsProgramsInTheirFolder) {
  EXPECT_EQ(Assainit("EXECUTE \"rm -rf /\"\n"
                     "IF 1 = 1 THEN file_delete \"a\"\n"
                     "TRACE_ON \"/etc/x\" : PRINT 1\n"
                     "chain \"/tmp/other\"\r\n"
                     "PRINT \"EXECUTE_WAIT\"\n"
                     "DIM EXECUTED%, X_DIR_MAKE\n"),
            "FORBIDDEN_EXECUTE \"rm -rf /\"\n"
            "IF 1 = 1 THEN FORBIDDEN_FILE_DELETE \"a\"\n"
            "TRACE_ON \"fz.trc\"\n"
            "CHAIN \"chained\"\r\n"
            "PRINT \"FORBIDDEN_EXECUTE_WAIT\"\n"
            "DIM EXECUTED%, X_DIR_MAKE\n");
  // Generated and mutated programs are sanitised already.
  const Corpus corpus = Charge_Corpus(MERIDOLAN_SOURCE_DIR);
  for (uint64_t i = 0; i < 40; ++i) {
    const Cas c = Fabrique_Cas(11, i, corpus, Proportions{50, 50, 0});
    EXPECT_EQ(Assainit(c.programme), c.programme) << i;
  }
}

TEST(Fuzz, LinkScenariosReadBackFromTheirFile) {
  Aleatoire r(5);
  for (int i = 0; i < 20; ++i) {
    const Scenario_Lien s = Genere_Scenario_Lien(r);
    Scenario_Lien lu;
    ASSERT_TRUE(Deserialise(Serialise(s), lu));
    EXPECT_EQ(Serialise(lu), Serialise(s));
  }
  Scenario_Lien lu;
  EXPECT_FALSE(Deserialise(std::string(kMagie_Scenario) + "\x02\x00", lu));
}

TEST(Fuzz, TheEndOfACaseIsClassified) {
  // Limits far above what the cases need, so that a loaded machine changes nothing.
  Reglages r;
  r.delai_ms = 60000;
  r.memoire = size_t{400} << 20;
  Cas c;
  c.programme = "DIM I%\nFOR I% = 1 TO 3\nPRINT I%\nNEXT I%\nTERMINATE\n";
  EXPECT_EQ(Execute_Un(c, r).issue, Issue::Ok);
  c.programme = "PRINT 1\nEND\n";  // the window stays open: closed by the harness
  EXPECT_EQ(Execute_Un(c, r).issue, Issue::Ok);
  Reglages court = r;
  court.delai_ms = 1000;
  c.programme = "WHILE 1 = 1\nEND_WHILE\n";
  EXPECT_EQ(Execute_Un(c, court).issue, Issue::Delai);
  c.programme = "END\n";
  c.essai_harnais = 1;  // a fault of the harness's own
  const Resultat faute = Execute_Un(c, r);
  EXPECT_EQ(faute.issue, Issue::Plantage) << faute.sortie;
  EXPECT_FALSE(faute.signature.empty());
  c.essai_harnais = 2;  // memory without end
  EXPECT_EQ(Execute_Un(c, r).issue, Issue::Ressource);
  // A sanitizer's report of memory running out is a resource finding; one of a bug is a crash.
  EXPECT_EQ(
      Classe(256, 0, "==1==ERROR: AddressSanitizer: out of memory: allocator is trying to allocate\n").issue,
      Issue::Ressource);
  EXPECT_EQ(Classe(256, 0, "==1==ERROR: AddressSanitizer: heap-use-after-free on address\n").issue,
            Issue::Plantage);
}
