// The text functions: results and faults through the evaluator, the
// conversions that raise, the test functions' boxes, whole programs, and the
// replay of recorded plans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/functions.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

// The fixture serves the tests that evaluate expressions directly. Those that run whole programs
// use a second suite name, because GoogleTest does not allow TEST and TEST_F in one suite.
class FonctionsChaines : public Banc_Evaluateur {};

// The returned text has three forms: the value, "!" with a detail for a fault, and a bare "!" when
// the expression could not be reduced to a value. Conversion errors are exceptions and pass
// through.
std::string Evalue(const std::string& e) { return Texte_Evalue(e); }

struct Cas {
  const char* expression;
  std::string attendu;  // "!" + detail for a fault
};

void Verifie(const std::vector<Cas>& cas) {
  for (const Cas& c : cas) EXPECT_EQ(Evalue(c.expression), c.attendu) << c.expression;
}

const std::string kNegatif = "!Function call with negative value";
const std::string kNul = "!Function call with negative or zero value";
const std::string kCaractere = "!Function call with invalid character";
const std::string kErreur = "!Error in function";

TEST_F(FonctionsChaines, PartsOfTexts) {
  // Lengths may be 0 and positions start at 1: LEFT$ with 0 gives an empty text, MID$ at 0 faults,
  // yet RIGHT_POS$ at 0 is just empty. Beyond the end the text is cut or, for INSERT$, appended
  // to. The rows with 2147483647 matter because a position plus a length of that size overflows 32
  // bits. STRING$((-5), "") shows the count being checked before the character.
  Verifie({
      {"LEFT$(\"abc\", 5)", "abc"},
      {"LEFT$(\"abc\", 2)", "ab"},
      {"left$(\"abc\", 0)", ""},
      {"LEFT$(\"abc\", (-1))", kNegatif},
      {"LEFT$(\"abc\", -1)", "!"},  // after a comma the minus is an operator: not reduced
      {"LEFT$(\"abc\", 2147483647)", "abc"},
      {"LEFT$(\"\", 3)", ""},
      {"RIGHT$(\"abcdef\", 2)", "ef"},
      {"RIGHT$(\"abc\", 10)", "abc"},
      {"RIGHT$(\"abc\", 0)", ""},
      {"RIGHT$(\"abc\", (-2))", kNegatif},
      {"RIGHT$(\"abc\", (-2147483648))", kNegatif},
      {"RIGHT_POS$(\"abcdef\", 3)", "cdef"},
      {"RIGHT_POS$(\"abc\", 1)", "abc"},
      {"RIGHT_POS$(\"abc\", 3)", "c"},
      {"RIGHT_POS$(\"abc\", 4)", ""},
      {"RIGHT_POS$(\"abc\", 0)", ""},
      {"RIGHT_POS$(\"abc\", 2147483647)", ""},
      {"RIGHT_POS$(\"abc\", (-1))", kNegatif},
      {"MID$(\"abcdef\", 2, 3)", "bcd"},
      {"MID$(\"abc\", 2, 10)", "bc"},
      {"MID$(\"abc\", 3, 1)", "c"},
      {"MID$(\"abc\", 4, 1)", ""},
      {"MID$(\"abc\", 1, 2147483647)", "abc"},
      {"MID$(\"abc\", 2147483647, 2147483647)", ""},
      {"MID$(\"abc\", 0, 1)", kNul},
      {"MID$(\"abc\", 1, 0)", kNul},
      {"MID$(\"abc\", (-1), 1)", kNul},
      {"MID$(\"\", 1, 1)", ""},
      {"INSERT$(\"abc\", \"X\", 2)", "aXbc"},
      {"INSERT$(\"abc\", \"X\", 1)", "Xabc"},
      {"INSERT$(\"abc\", \"X\", 4)", "abcX"},
      {"INSERT$(\"abc\", \"X\", 10)", "abcX"},
      {"INSERT$(\"abc\", \"X\", 2147483647)", "abcX"},
      {"INSERT$(\"\", \"XY\", 1)", "XY"},
      {"INSERT$(\"abc\", \"\", 2)", "abc"},
      {"INSERT$(\"abc\", \"X\", 0)", kNul},
      {"INSERT$(\"abc\", \"X\", (-3))", kNul},
      {"STRING$(3, \"a\")", "aaa"},
      {"STRING$(1, \" \")", " "},
      {"STRING$(3, \"ab\")", kCaractere},
      {"STRING$(2, \"\")", kCaractere},
      {"STRING$(0, \"a\")", kNul},
      {"STRING$((-5), \"\")", kNul},
      {"STRING$(2147483647, \"a\")", kErreur},  // longer than a function may build
      {"REVERSE$(\"abc\")", "cba"},
      {"REVERSE$(\"\")", ""},
      {"UPPER$(\"abc\xE9z1\")", "ABC\xE9Z1"},
      {"LOWER$(\"ABC\xC9Z1\")", "abc\xC9z1"},
      {"TRIM$(\"  a b  \")", "a b"},
      {"LTRIM$(\"  a b  \")", "a b  "},
      {"RTRIM$(\"  a b  \")", "  a b"},
      {"TRIM$(\"\t a\t \")", "a"},
      {"TRIM$(\" \xA0x\xA0 \")", "\xA0x\xA0"},  // code 160 is not a blank
      {"TRIM$(\"   \")", ""},
      {"LEFT$(\"abc\", \"1\")", "!"},  // a text where a number is expected: not reduced
      {"LEN(12)", "!"},
  });
}

TEST_F(FonctionsChaines, CodesAndNumbers) {
  // HEX$ writes a negative as its 32-bit pattern, and HEX reverses it: FFFFFFFF gives -1. VAL
  // faults on a text that is no number, where NUMERIC answers 0 and so allows a test beforehand.
  // INSTR_POS counts from the start of the text and not from the search position: "l" in "hello"
  // from 4 is found at 4.
  Verifie({
      {"CHR$(65)", "A"},
      {"CHR$(255)", "\xFF"},
      {"CHR$(256)", "!Function call with value greater than 255"},
      {"CHR$((-1))", kNegatif},
      {"ASC(\"Abc\")", "65"},
      {"ASC(\"\xE9\")", "233"},
      {"ASC(\"\")", "0"},
      {"LEN(\"\")", "0"},
      {"LEN(\"abc\")", "3"},
      {"LEN(STRING$(1000, \"x\"))", "1000"},
      {"HEX$(255)", "FF"},
      {"HEX$(0)", "0"},
      {"HEX$(2147483647)", "7FFFFFFF"},
      {"HEX$((-1))", "FFFFFFFF"},
      {"HEX$((-2147483648))", "80000000"},
      {"HEX(\"ff\")", "255"},
      {"HEX(\"0\")", "0"},
      {"HEX(\"7FFFFFFF\")", "2147483647"},
      {"HEX(\"FFFFFFFF\")", "-1"},    // 8 digits wrap to negative
      {"HEX(\"000000000A\")", "10"},  // leading zeros do not count
      {"VAL(\"1.5\")", "1.5"},
      {"VAL(\" -12 \")", "-12"},
      {"VAL(\"2E3\")", "2000"},
      {"VAL(\"x\")", kErreur},
      {"VAL(\"\")", kErreur},
      {"VAL(\"0x10\")", kErreur},
      {"NUMERIC(\"x\")", "0"},
      {"NUMERIC(\"1.5\")", "1"},
      {"NUMERIC(\"\")", "0"},
      {"STR$(1/3)", "0.333333333333333"},
      {"STR$(007)", "7"},
      {"STR$(-2.50)", "-2.5"},
      {"STR$(10000000000*100000)", "1E15"},
      {"STR$(1/20000)", "5E-5"},
      {"STR$(3) + \"x\"", "3x"},
      {"INSTR(\"hello\", \"l\")", "3"},
      {"INSTR(\"hello\", \"L\")", "0"},
      {"INSTR(\"hello\", \"\")", "0"},
      {"INSTR(\"\", \"a\")", "0"},
      {"INSTR(\"hello\", \"lo\")", "4"},
      {"INSTR_POS(\"hello\", \"l\", 4)", "4"},
      {"INSTR_POS(\"hello\", \"l\", 1)", "3"},
      {"INSTR_POS(\"hello\", \"o\", 5)", "5"},  // a match at the last character
      {"INSTR_POS(\"hello\", \"o\", 6)", "0"},
      {"INSTR_POS(\"hello\", \"h\", 2)", "0"},
      {"INSTR_POS(\"hello\", \"\", 1)", "0"},
      {"INSTR_POS(\"hello\", \"l\", 2147483647)", "0"},
      {"INSTR_POS(\"hello\", \"l\", 0)", kNul},
  });
  // CHR$(0) is a text holding the byte 0.
  EXPECT_EQ(Evalue("CHR$(0)"), std::string(1, '\0'));
  // The zero byte counts as a character, so the length is 2. Handling the text as a C string would
  // stop at it.
  EXPECT_EQ(Evalue("LEN(CHR$(0) + \"a\")"), "2");
  // The current separator.
  Separateur_Decimal = ',';
  // The separator is consulted when a number is written and when it is read. With a comma set, 1/4
  // becomes 0,25, VAL accepts "1,5", and "1.5" is no longer numeric.
  EXPECT_EQ(Evalue("STR$(1/4)"), "0,25");
  EXPECT_EQ(Evalue("VAL(\"1,5\")"), "1,5");
  EXPECT_EQ(Evalue("NUMERIC(\"1.5\")"), "0");
}

TEST_F(FonctionsChaines, WindowsPaths) {
  struct Chemin {
    const char* chemin;
    const char* extension;
    const char* disque;
    const char* nom;
    const char* dossier;
  };
  // In all rows the folder followed by the name gives back the whole path, so the folder keeps its
  // final backslash or colon. The extension includes its dot and starts at the last one, .gz for
  // f.tar.gz, but a dot in a folder name does not count. The disk is a drive letter with its colon
  // or the server and share together.
  const Chemin cas[] = {
      {"C:\\dir\\sub\\file.txt", ".txt", "C:", "file.txt", "C:\\dir\\sub\\"},
      {"file", "", "", "file", ""},
      {"C:file.txt", ".txt", "C:", "file.txt", "C:"},
      {"C:\\", "", "C:", "", "C:\\"},
      {"\\\\server\\share\\dir\\f.tar.gz", ".gz", "\\\\server\\share", "f.tar.gz",
       "\\\\server\\share\\dir\\"},
      {"\\\\server\\share", "", "\\\\server\\share", "share", "\\\\server\\"},
      {"\\\\server\\share\\", "", "\\\\server\\share", "", "\\\\server\\share\\"},
      {"\\\\server", "", "\\\\server", "server", "\\\\"},
      {"dir.d\\file", "", "", "file", "dir.d\\"},
      {"file.", ".", "", "file.", ""},
      {".profile", ".profile", "", ".profile", ""},
      {"\\dir\\f.b", ".b", "", "f.b", "\\dir\\"},
      {"", "", "", "", ""},
  };
  for (const Chemin& c : cas) {
    // The path goes into the program text as it is. The doubled backslashes above belong to C++,
    // not to the language under test.
    const std::string t = std::string("(\"") + c.chemin + "\")";
    EXPECT_EQ(Evalue("FILE_EXTRACT_EXTENSION$" + t), c.extension) << c.chemin;
    EXPECT_EQ(Evalue("FILE_EXTRACT_DISK$" + t), c.disque) << c.chemin;
    EXPECT_EQ(Evalue("FILE_EXTRACT_NAME$" + t), c.nom) << c.chemin;
    EXPECT_EQ(Evalue("FILE_EXTRACT_PATH$" + t), c.dossier) << c.chemin;
  }
}

TEST_F(FonctionsChaines, TablesAndCommandLine) {
  Cree_Variable_Entiere("A%");
  Cree_Variable_Chaine("B$");
  // Names are found whatever their case. LIBRARY$ accepts 0 to 10000 and answers "_" where no
  // library is loaded; 10001 is the first number refused.
  Verifie({
      {"VARIABLE(\"A%\")", "1"},
      {"VARIABLE(\"a%\")", "1"},
      {"VARIABLE(\"B$\")", "1"},
      {"VARIABLE(\"Z\")", "0"},
      {"LABEL(\"START\")", "0"},
      {"LIBRARY$(0)", "_"},
      {"LIBRARY$(1)", "_"},
      {"LIBRARY$(10000)", "_"},
      {"LIBRARY$(10001)", "!Function call with value greater than 10000"},
      {"LIBRARY$((-1))", kNegatif},
  });
  ASSERT_GT(Table_Librairies.size(), 2u);
  // The slot is filled by hand, without loading a library, and emptied after the read because the
  // table is shared with other tests.
  Table_Librairies[2].Nom_Fichier = "maths.dll";
  EXPECT_EQ(Evalue("LIBRARY$(2)"), "maths.dll");
  Table_Librairies[2].Nom_Fichier.clear();

  const std::string chemin = Chemin_Executable;
  const std::vector<std::string> arguments = Arguments_Ligne_Commande;
  Chemin_Executable = "/opt/meridolan/meridolan";
  Arguments_Ligne_Commande = {"prog.bas", "-x"};
  // Number 0 is the executable and the arguments follow from 1. The number is rounded, 1.4 to 1
  // and 2.5 to 2. One that is negative, past the end or as large as 1E20 gives an empty text, not
  // a fault.
  Verifie({
      {"PARAM_VALUE$(0)", "/opt/meridolan/meridolan"},
      {"PARAM_VALUE$(1)", "prog.bas"},
      {"PARAM_VALUE$(1.4)", "prog.bas"},
      {"PARAM_VALUE$(2.5)", "-x"},  // rounded half to even
      {"PARAM_VALUE$(3)", ""},
      {"PARAM_VALUE$((-1))", ""},
      {"PARAM_VALUE$(10000000000*10000000000)", ""},
  });
  Chemin_Executable = chemin;
  Arguments_Ligne_Commande = arguments;
}

TEST_F(FonctionsChaines, DetailsInFrench) {
  Langue = 2;
  // The faults are the same as in English and only their wording follows Langue. The accented
  // letters are single bytes.
  Verifie({
      {"LEFT$(\"abc\", (-1))", "!Appel interdit d'une fonction avec valeur n\xE9gative"},
      {"MID$(\"abc\", 0, 1)", "!Appel interdit d'une fonction avec valeur n\xE9gative ou nulle"},
      {"CHR$(300)", "!Appel interdit d'une fonction avec valeur sup\xE9rieure \xE0 255"},
      {"LIBRARY$(20000)", "!Appel interdit d'une fonction avec valeur sup\xE9rieure \xE0 10000"},
      {"STRING$(2, \"ab\")", "!Appel d'une fonction avec caract\xE8re invalide"},
      {"VAL(\"x\")", "!Erreur dans une fonction"},
      {"INSTR_POS(\"a\", \"a\", 0)", "!Appel interdit d'une fonction avec valeur n\xE9gative ou nulle"},
  });
}

// Integer arguments use the strict integer conversion; "number" arguments and
// HEX the float or hexadecimal conversion: a bad text raises, uncaught.
TEST_F(FonctionsChaines, ConversionsThatRaise) {
  Cree_Variable_Chaine("A$");
  // What is converted is the text of the argument, so 65.0 is refused although its value is whole,
  // and 3000000000 is refused because it exceeds 32 bits. HEX takes bare digits, with no blank,
  // sign or prefix: 100000000 has nine that count and raises, whereas ten digits with leading
  // zeros are accepted elsewhere.
  for (const char* e :
       {"LEFT$(A$, 5/2)", "MID$(\"abc\", 1.5, 1)", "CHR$(65.0)", "STRING$(2.5, \"a\")",
        "INSERT$(\"a\", \"b\", 3000000000)", "INSTR_POS(\"ab\", \"b\", 1.5)", "FTESTI$(0.5)",
        "STR$(1/0)", "HEX(\"zz\")", "HEX(\"\")", "HEX(\" 1\")", "HEX(\"-1\")", "HEX(\"100000000\")",
        "HEX(\"0x1F\")"}) {
    EXPECT_THROW(Evalue_Expression_Chaine(e), Erreur_Externe) << e;
  }
  try {
    // The message itself is checked here, which EXPECT_THROW cannot do. It quotes the text with a
    // $ in front, the mark of a hexadecimal value. Reaching the next line means that nothing was
    // raised.
    Evalue_Expression_Numerique("HEX(\"1G\")");
    ADD_FAILURE() << "HEX(\"1G\") did not raise";
  } catch (const Erreur_Externe& e) {
    EXPECT_STREQ(e.what(), "'$1G' is not a valid integer value");
  }
}

TEST_F(FonctionsChaines, TestFunctionsShowTheirArguments) {
  Cree_Variable_Entiere("K%");
  // Capture collects the boxes shown while the lambda runs. An ASSERT that fails inside leaves
  // just the lambda, so the checks after it are still reached.
  const Execution r = Capture([] {
    int32_t k = 0;
    ASSERT_TRUE(Cherche_Variable("K%", k));
    Ecrit_Valeur_Entiere(k, -2);
    EXPECT_EQ(Evalue("FTESTI$(7)"), "7");
    EXPECT_EQ(Evalue("FTESTR$(1/4)"), "0.25");
    EXPECT_EQ(Evalue("FTESTII$(1, K%)"), "1-2");
    // The results are the arguments' texts joined without a separator: 2.50 is written 2.5, and
    // with 3 behind it gives 2.53.
    EXPECT_EQ(Evalue("FTESTRR$(2.50, 3)"), "2.53");
    EXPECT_EQ(Evalue("FTESTIII$(1, 2, 3)"), "123");
    EXPECT_EQ(Evalue("FTESTRRR$(0.5, 1/3, 2)"), "0.50.3333333333333332");
    // Never replayed: every evaluation shows its box.
    for (int i = 0; i < 3; ++i) {
      Ecrit_Valeur_Entiere(k, i);
      EXPECT_EQ(Evalue("FTESTI$(K%) + \"!\""), std::to_string(i) + "!");
    }
  });
  // Six single calls and three turns of the loop make nine boxes. The last one, at index 8, comes
  // from the turn where K% was 2.
  ASSERT_EQ(r.boites.size(), 9u);
  EXPECT_EQ(r.boites[8].texte, "FTESTI$\n\rP1=2");
  EXPECT_EQ(r.boites[0].texte, "FTESTI$\n\rP1=7");
  EXPECT_EQ(r.boites[1].texte, "FTESTR$\n\rP1=0.25");
  EXPECT_EQ(r.boites[2].texte, "FTESTII$\n\rP1=1\n\rP2=-2");
  EXPECT_EQ(r.boites[3].texte, "FTESTRR$\n\rP1=2.5\n\rP2=3");
  EXPECT_EQ(r.boites[4].texte, "FTESTIII$\n\rP1=1\n\rP2=2\n\rP3=3");
  EXPECT_EQ(r.boites[5].texte, "FTESTRRR$\n\rP1=0.5\n\rP2=0.333333333333333\n\rP3=2");
  EXPECT_EQ(r.boites[0].titre, "");
  EXPECT_EQ(r.boites[0].genre, Genre_Boite::Aucun);
  EXPECT_EQ(r.boites[0].boutons, Boutons_Boite::OK);
}

// ---------------------------------------------------------------- whole programs
TEST(FonctionsChainesProgrammes, ErrorsOfTheStatements) {
  Verifie_Boites({
      {"DIM S$\nS$ = LEFT$(\"abc\", (-1))",
       "(52) Not correct string expression : Function call with negative value. Line : 2"},
      {"DIM N%\nN% = LEN(MID$(\"abc\", 0, 1))",
       "(29) Not correct arithmetic expression : Function call with negative or zero value. Line : 2"},
      {"DIM X\nX = VAL(\"abc\")", "(29) Not correct arithmetic expression : Error in function. Line : 2"},
      {"ERROR_FRENCH\nDIM S$\nS$ = STRING$(3, \"ab\")",
       "(52) Expression string incorrecte : Appel d'une fonction avec caract\xE8re invalide. Line : 3"},
      {"DIM A$, S$\nS$ = LEFT$(A$, 5/2)",
       "Erreur Externe \r\nLigne = 2\r\n'2.5' is not a valid integer value"},
  });
}

TEST(FonctionsChainesProgrammes, ResultsInVariables) {
  Execution r = Lance(
      "DIM N%, P%, X, S$, L%, M%\nLABEL L1\n"
      "S$ = UPPER$(TRIM$(\"  ab \")) + HEX$(255) + STRING$(2, \"-\")\n"
      "N% = INSTR(S$, \"FF\")\nP% = INSTR_POS(S$, \"-\", 6)\nX = VAL(\"2.5\") * 2\n"
      "L% = LABEL(\"l1\")\nM% = VARIABLE(\"s$\") + VARIABLE(\"T$\")\nEND\nL1:");
  EXPECT_EQ(r.Boite(), "");
  // The parts are AB from the trimmed text, FF from 255 and two dashes. FF therefore starts at 3,
  // and the search from 6 skips the dash at 5 to find the one at 6. M% is 1 because S$ exists
  // under its lower-case name and T$ does not.
  EXPECT_EQ(Valeur_Chaine("S$"), "ABFF--");
  EXPECT_EQ(Valeur_Entiere("N%"), 3);
  EXPECT_EQ(Valeur_Entiere("P%"), 6);
  EXPECT_DOUBLE_EQ(Valeur_Reelle("X"), 5);
  EXPECT_EQ(Valeur_Entiere("L%"), 1);
  EXPECT_EQ(Valeur_Entiere("M%"), 1);

  r = Lance("DIM S$, K%\nK% = -5\nS$ = FTESTII$(K%, 12)");
  ASSERT_EQ(r.boites.size(), 1u);
  EXPECT_EQ(r.boites[0].texte, "FTESTII$\n\rP1=-5\n\rP2=12");
  EXPECT_EQ(Valeur_Chaine("S$"), "-512");
}

// A loop evaluates the same texts again and again: the replayed plans give
// what the first, full evaluation gave, with plans on and off.
TEST(FonctionsChainesProgrammes, LoopsReplayTheSameResults) {
  const std::string programme =
      "DIM I%, S$, T$\nT$ = \"abcdefghijklmnopqrstuvwxyz\"\n"
      "FOR I% = 1 TO 40\n"
      "S$ = S$ + MID$(T$, I%, 2) + LEFT$(STR$(I% / 4), 3) + RIGHT$(HEX$(I% * 7), 1) + "
      "CHR$(64 + I%) + \"|\"\n"
      "NEXT I%";
  std::string attendu;
  const std::string t = "abcdefghijklmnopqrstuvwxyz";
  // The expected text is built without the evaluator. For 1 it is "ab", "0.2" cut from 0.25, "7"
  // as the last hex digit of 7, then "A" and the bar: ab0.27A|. At 26 just "z" is left of the
  // alphabet, and from 27 on that part is empty.
  for (int i = 1; i <= 40; ++i) {
    if (i <= 26) attendu += t.substr(static_cast<size_t>(i - 1), 2);
    attendu += Format_Nombre(i / 4.0L).substr(0, 3);
    static const char* kHexa = "0123456789ABCDEF";
    attendu += kHexa[(i * 7) % 16];
    attendu += static_cast<char>(64 + i);
    attendu += "|";
  }
  const Statistiques_Plans avant = Stats_Plans;
  Execution r = Lance(programme);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("S$"), attendu);
  // More replays show that plans were really used, and an unchanged refusal count shows that no
  // call in this loop kept a plan from being made. Without these checks the comparison could pass
  // on full evaluations alone.
  EXPECT_GT(Stats_Plans.Rejoues, avant.Rejoues);
  EXPECT_EQ(Stats_Plans.Refus, avant.Refus);

  // The same program is run with plans switched off, to be held against the same expected text.
  // The switch is global and is set back as soon as the run ends.
  Plans_Desactives = true;
  r = Lance(programme);
  Plans_Desactives = false;
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Chaine("S$"), attendu);
}

// A replayed call that meets a fault or a bad conversion gives up: the full
// evaluation reports exactly what it reports without plans.
TEST_F(FonctionsChaines, ReplayedCallsReportTheirFaults) {
  Cree_Variable_Entiere("N%");
  Cree_Variable_Chaine("S$");
  int32_t n = 0, s = 0;
  ASSERT_TRUE(Cherche_Variable("N%", n));
  ASSERT_TRUE(Cherche_Variable("S$", s));
  Ecrit_Valeur_Chaine(s, "hello world");
  const char* e = "MID$(S$, N%, 3) + STR$(N% / 4) + INSERT$(S$, \"#\", N%) + HEX$(N% - 3)";
  const Statistiques_Plans avant = Stats_Plans;
  // Counting down puts the valid values first, so the expression has been replayed many times when
  // N% reaches 0 and the fault occurs. At 0 and -1 MID$ is the first call to refuse its position,
  // and its detail is the one expected.
  for (int i = 12; i >= -1; --i) {
    Ecrit_Valeur_Entiere(n, i);
    const std::string obtenu = Evalue(e);
    if (i <= 0) {
      EXPECT_EQ(obtenu, kNul) << i;
      continue;
    }
    const std::string h = "hello world";
    const size_t p = static_cast<size_t>(i - 1);
    // With N% at 12 the offset is 11, the length of the text: MID$ is empty and INSERT$ appends.
    // With 2 the whole result is "ell", "0.5", "h#ello world" and "FFFFFFFF", the last being HEX$
    // of -1.
    std::string attendu = p < h.size() ? h.substr(p, 3) : "";
    attendu += Format_Nombre(i / 4.0L);
    attendu += h.substr(0, std::min(p, h.size())) + "#" + h.substr(std::min(p, h.size()));
    char hexa[16];
    // The cast to unsigned wraps a negative difference to its 32-bit pattern, as HEX$ does: for 1
    // the difference -2 is printed as FFFFFFFE.
    snprintf(hexa, sizeof hexa, "%X", static_cast<unsigned>(i - 3));
    attendu += hexa;
    EXPECT_EQ(obtenu, attendu) << i;
  }
  // Twelve of the fourteen turns have a valid N%. The bound of 10 leaves room for the evaluations
  // that come before the first replay.
  EXPECT_GE(Stats_Plans.Rejoues - avant.Rejoues, 10u);
  // An argument that is no longer an integer text raises in the replay too.
  for (int i = 0; i < 3; ++i) {
    // N% takes 4, 6 and 8, so its half is whole and the text is cut at 2, 3 and 4 characters. The
    // value 5 below then gives 2.5 in an expression that has already been evaluated three times.
    Ecrit_Valeur_Entiere(n, 4 + 2 * i);
    EXPECT_EQ(Evalue("LEFT$(S$, N% / 2)"), std::string("hello world").substr(0, 2 + i));
  }
  Ecrit_Valeur_Entiere(n, 5);
  EXPECT_THROW(Evalue_Expression_Chaine("LEFT$(S$, N% / 2)"), Erreur_Externe);
}

}  // namespace
