// The expression evaluator: lexer and token types, the passes that prepare
// the list, the reducers of the numeric, string and logical loops, the entry
// points, the number texts, and the parser of assignment targets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <type_traits>
#include <random>
#include <string>
#include <vector>

#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

// Checks an expression evaluator whose work stays visible in globals: the token list, its type
// string with the values beside it, the fault flag and its detail text. Small helpers turn one
// evaluation into one comparable string, and tables of cases feed them. An evaluation must run
// before the flag, detail or list is read, because the next one replaces them. The last part
// captures the whole outcome of an evaluation and compares recorded plans with the full algorithm
// on random expressions. Language, separator, registry and plan switch are shared state, so a test
// that changes one affects what runs after it.
class Expression : public Banc_Evaluateur {};

// Table rows mix this pointer with expected result texts. The helpers return std::string, so the
// comparisons look at contents and not at addresses.
constexpr const char* kEchec = "<failure>";

// The string evaluation of e, or kEchec when the fault flag is set.
std::string Chaine(const std::string& e) {
  // The result is held first because the evaluation itself sets the flag tested on the next line.
  // A raised Erreur_Externe is not turned into kEchec: it passes through to the test, which is why
  // raising expressions are checked with EXPECT_THROW.
  std::string r = Evalue_Expression_Chaine(e);
  return Erreur_Evaluation != 0 ? std::string(kEchec) : r;
}

// The logical evaluation: "T", "F" or kEchec.
std::string Logique(const std::string& e) {
  // A false result and a failed evaluation both come back as false here, so the flag decides
  // between "F" and kEchec.
  bool r = Evalue_Expression_Logique(e);
  return Erreur_Evaluation != 0 ? std::string(kEchec) : (r ? "T" : "F");
}

// Joins the token list with bars. An empty token shows as nothing between two bars, as in
// ab|+||+|"abc, which has five tokens. An empty list and a single empty token both give an empty
// text, so the type string is compared as well.
std::string Jetons() {
  std::string r;
  for (size_t i = 0; i < SL_Express.size(); ++i) {
    if (i) r += "|";
    r += SL_Express[i];
  }
  return r;
}

// Looks the name up at each call, because tests delete and recreate variables under the same name.
// An unknown name gives 0, so a variable must be created before its index goes to one of the
// setters.
int32_t Index(const std::string& nom) {
  int32_t k = 0;
  return Cherche_Variable(nom, k) ? k : 0;
}

// ---------------------------------------------------------------- lexer
TEST_F(Expression, LexerTypesAndTokens) {
  struct Cas {
    const char* texte;
    // One letter for a token: N number, V other name, C comparison, T text, F and W the two kinds
    // of function. Operators, parentheses and commas stand for themselves.
    const char* types;
    const char* jetons;
  };
  // The minus sign is the delicate part. After an operand it is an operator (2 -3 gives N-N);
  // after an operator, a comparison or an opening parenthesis it joins the digits that follow
  // (2*-3 gives N*N). With no digit right behind it, a leading minus becomes a lone N token, so
  // --5 reads as number, minus, number. After a comma it stays an operator, which is why MAX(1,-2)
  // gives F(N,-N).
  const Cas cas[] = {
      {"1+2", "N+N", "1|+|2"},
      {"2-3", "N-N", "2|-|3"},
      {"A-1", "V-N", "A|-|1"},
      {"-5", "N", "-5"},
      {"(-5)", "(N)", "(|-5|)"},
      {"2*-3", "N*N", "2|*|-3"},
      {"A<-1", "VCN", "A|<|-1"},
      {"A< -1", "VCN", "A|<|-1"},
      {"2 -3", "N-N", "2|-|3"},
      {"- 5", "NN", "-|5"},
      {"-A", "NV", "-|A"},
      {"-(1)", "N(N)", "-|(|1|)"},
      {"--5", "N-N", "-|-|5"},
      {"MAX(1,-2)", "F(N,-N)", "MAX|(|1|,|-|2|)"},
      {"X = 3", "VCN", "X|=|3"},
      {"X=<3", "VCN", "X|=<|3"},
      {"1E5", "NV", "1|E5"},
      {"A.B", "V", "A.B"},
      {"A1.5", "V", "A1.5"},
      {"1.2.3", "N", "1.2.3"},
      {"12AB", "NV", "12|AB"},
      {"sin(0)", "F(N)", "sin|(|0|)"},
      {"Left$(\"ab\",1)", "W(T,N)", "Left$|(|\"ab\"|,|1|)"},
      {"ITEM_INDEX(1)+ITEM_INDEX$(1)", "F(N)+W(N)", "ITEM_INDEX|(|1|)|+|ITEM_INDEX$|(|1|)"},
      {"\"a b\"+\"c\"", "T+T", "\"a b\"|+|\"c\""},
      {"\"abc", "T", "\"abc"},
      {"\"a\"\"b\"", "TT", "\"a\"|\"b\""},
      {"A$<>\"x\"", "VCT", "A$|<>|\"x\""},
      {"1 AND 2", "NVN", "1|AND|2"},
      {"%$_", "V", "%$_"},
      {"", "", ""},
      {"\"1\t2\"", "T", "\"1\t2\""},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(Decoupe_Expression(c.texte)) << c.texte;
    EXPECT_EQ(Types_Express, c.types) << c.texte;
    EXPECT_EQ(Jetons(), c.jetons) << c.texte;
  }
}

// One bad character anywhere, even after a complete sum as in 1+2 followed by a tab, refuses the
// text at all three entry points. Inside quotes the same tab is accepted, as the lexer table
// shows.
TEST_F(Expression, BadCharactersFailTheWholeExpression) {
  const char* mauvais[] = {"1\t+2", "1+2\t", "A;B", "A:B", "1!", "A&B", "#1", "'x", "[1]",
                           "caf\xE9", "A\xE9"};
  for (const char* e : mauvais) {
    EXPECT_FALSE(Decoupe_Expression(e)) << e;
    for (int langue : {1, 2}) {
      Langue = static_cast<uint8_t>(langue);
      EXPECT_EQ(Chaine(e), kEchec) << e;
      // The French text is expected with one byte per accented letter, hence the \xE9 and \xE8
      // escapes; a UTF-8 text would not compare equal.
      EXPECT_EQ(Message_Erreur_Evaluation, langue == 1
                                               ? "Sequence error, bad character"
                                               : "Erreur dans la s\xE9quence, mauvais caract\xE8re");
      Message_Erreur_Evaluation.clear();
      // A failed numeric evaluation returns 0, which is also a valid result, so the flag has to be
      // checked with it.
      EXPECT_EQ(Evalue_Expression_Numerique(e), 0) << e;
      EXPECT_EQ(Erreur_Evaluation, 1) << e;
      EXPECT_FALSE(Evalue_Expression_Logique(e));
      EXPECT_EQ(Erreur_Evaluation, 1) << e;
    }
  }
}

TEST_F(Expression, PreparedListRemovesQuotesOfLiterals) {
  // Both quotes go from a closed literal, so "" becomes an empty token that still counts as T. The
  // unterminated literal keeps its opening quote and is typed T too.
  Prepare_Expression("\"ab\"+\"\"+\"abc");
  EXPECT_EQ(Types_Express, "T+T+T");
  EXPECT_EQ(Jetons(), "ab|+||+|\"abc");
  Prepare_Expression("sin(0)");
  EXPECT_EQ(Types_Express, "F(N)");
  EXPECT_EQ(SL_Express[0], "sin");  // the token keeps its letters
}

// ---------------------------------------------------------------- string evaluation
TEST_F(Expression, StringEvaluationOfArithmetic) {
  struct Cas {
    const char* expression;
    const char* resultat;
  };
  // An evaluation succeeds when exactly one token is left. In -(1) the minus is a lone N token, so
  // reducing the parenthesis leaves two tokens and the row fails, while -5 is a single number. 1/0
  // leaves the one token INF and succeeds, but 1/0/2 has to read INF as an operand and fails.
  // Chains go from left to right: 8/2/2 is 2 and 1-2-3 is -4.
  const Cas cas[] = {
      {"1+2", "3"},
      {"2+3*4", "14"},
      {"2*3+4*5", "26"},
      {"10-2*3", "4"},
      {"8/2/2", "2"},
      {"1-2-3", "-4"},
      {"1-2+3", "2"},
      {"10-1-1-1", "7"},
      {"1+2+3+4", "10"},
      {"1-(2-3)", "2"},
      {"2*(1-2-3)", "-8"},
      {"(1+2)*3", "9"},
      {"2*(3+4)", "14"},
      {"((2))", "2"},
      {"-5", "-5"},
      {"(-5)", "-5"},
      {"2*-3", "-6"},
      {"2-3", "-1"},
      {"1.5*2", "3"},
      {"0.1+0.2", "0.3"},
      {"1/3", "0.333333333333333"},
      {"2/3", "0.666666666666667"},
      {"-1/3", "-0.333333333333333"},
      {"1/10000", "0.0001"},
      {"1/20000", "5E-5"},
      {"10000000*10000000", "100000000000000"},
      {"100000000*10000000", "1E15"},
      {"123456789*1000000", "123456789000000"},
      {"1/0", "INF"},
      {"-1/0", "-INF"},
      {"0/0", "NAN"},
      {"007", "007"},  // a lone literal stays as written
      {"ADR(5)", "5"},
      {"\"ab\"+\"cd\"", "abcd"},
      {"\"a b\"", "a b"},
      {"\"\"", ""},
      {"\"abc", "\"abc"},  // unterminated: the opening quote stays
      {"X$", "X$"},        // an unknown name is its own text
      {"A.B", "A.B"},
      {"(", "("},
      // Failures: more or fewer than one token left.
      {"", kEchec},
      {"1 2", kEchec},
      {"1+", kEchec},
      {"-(1)", kEchec},
      {"- 5", kEchec},
      {"MAX(1,-2)", kEchec},
      {"\"ab\"+1", kEchec},
      {"1+\"ab\"", kEchec},
      {"\"a\"\"b\"", kEchec},
      {"1E5", kEchec},
      {"1.2.3/2", kEchec},
      {"1/0/2", kEchec},
      {"(1+2", kEchec},
  };
  for (const Cas& c : cas) EXPECT_EQ(Chaine(c.expression), c.resultat) << c.expression;
}

TEST_F(Expression, ReducerContextsOfSumsAndDifferences) {
  // A sum next to a comparison is reduced only at an end of the expression or
  // inside one of the contexts + ( , - on the left and + - ) , on the right.
  struct Cas {
    const char* expression;
    const char* types_apres;  // what the numeric loop leaves
  };
  // In 1<2+1 AND 3>2 the sum has a comparison on its left and AND on its right, so it stays and
  // the types remain NCN+NVNCN. Parentheses around the sum supply an accepted context: 1<(2+1)
  // becomes 1<3 and the rest can follow. Without the AND, the sum touches the end of the
  // expression and is reduced.
  const Cas cas[] = {
      {"1<2+1", "NCN"},
      {"2+1>1", "NCN"},
      {"1<2+1 AND 3>2", "NCN+NVNCN"},
      {"(1<2+1) AND (3>2)", "(NCN+N)V(NCN)"},
      {"1<(2+1) AND 3>2", "NCNVNCN"},
      {"1<2-1 AND 3>2", "NCN-NVNCN"},
      {"1=2*3+1", "NCN"},
      {"1=1+2*3", "NCN"},
  };
  for (const Cas& c : cas) {
    // The stages are run by hand, so that the types are read right after the numeric loop. The
    // list and the flag are reset first, so that no row starts from what the row before left.
    Vide_Expression();
    Erreur_Evaluation = 0;
    Prepare_Expression(c.expression);
    Boucle_Reduction_Numerique();
    EXPECT_EQ(Types_Express, c.types_apres) << c.expression;
  }
  EXPECT_EQ(Chaine("2*3+4"), "10");
  EXPECT_EQ(Chaine("4+2*3"), "10");
  EXPECT_EQ(Chaine("(4+2)*3"), "18");
  // Tells the order of sums and differences: from the left, 1-2+3 is 2 and the result 4; taking
  // 2+3 first would give -8.
  EXPECT_EQ(Chaine("(1-2+3)*2"), "4");
  EXPECT_EQ(Chaine("-(1+2)"), kEchec);
}

// An operand that is not a number text has two outcomes. A division sets the flag and a detail in
// the current language, while a product, sum or difference lets the conversion error out as an
// Erreur_Externe. Code that calls the evaluator has to handle both.
TEST_F(Expression, DivisionCatchesBadOperandsMultiplicationDoesNot) {
  for (int langue : {1, 2}) {
    Langue = static_cast<uint8_t>(langue);
    EXPECT_EQ(Chaine("1/0/2"), kEchec);
    EXPECT_EQ(Message_Erreur_Evaluation,
              langue == 1 ? "Error when dividing" : "Erreur pendant la division");
    EXPECT_EQ(Chaine("1.2.3/2"), kEchec);
    EXPECT_EQ(Message_Erreur_Evaluation,
              langue == 1 ? "Error when dividing" : "Erreur pendant la division");
  }
  EXPECT_THROW(Evalue_Expression_Chaine("1/0*2"), Erreur_Externe);
  EXPECT_THROW(Evalue_Expression_Chaine("1.2.3*2"), Erreur_Externe);
  EXPECT_THROW(Evalue_Expression_Chaine("1/0+2"), Erreur_Externe);
  EXPECT_THROW(Evalue_Expression_Chaine("1-1/0"), Erreur_Externe);
  // The first minus is a lone token typed N, so the second is taken as a subtraction whose left
  // operand is the text "-", and reading that as a number raises.
  EXPECT_THROW(Evalue_Expression_Chaine("--5"), Erreur_Externe);
  // The same expression has just been shown to raise, so this block has only the text to check: it
  // must quote the token that could not be read, here INF.
  try {
    Evalue_Expression_Chaine("1/0*2");
  } catch (const Erreur_Externe& e) {
    EXPECT_STREQ(e.what(), "'INF' is not a valid floating point value");
  }
}

TEST_F(Expression, FaultOfAPassLetsTheOtherReducersOfThatPassRun) {
  // The division fails; the multiplication of the same pass still runs.
  Vide_Expression();
  Prepare_Expression("1/0/2+3*4*5");
  // 1/0 leaves INF, which the second division cannot read. The product still goes on from 3*4 to
  // 12*5 and leaves 60, but the sum is not made, because the loop ends once the fault is set.
  Boucle_Reduction_Numerique();
  EXPECT_EQ(Erreur_Evaluation, 1);
  EXPECT_EQ(Types_Express, "N/N+N");
  EXPECT_EQ(Jetons(), "INF|/|2|+|60");
}

// ---------------------------------------------------------------- numeric evaluation
TEST_F(Expression, NumericEvaluation) {
  EXPECT_EQ(Evalue_Expression_Numerique("2+3*4"), 14);
  EXPECT_EQ(Erreur_Evaluation, 0);
  EXPECT_EQ(Evalue_Expression_Numerique("  12  "), 12);
  EXPECT_EQ(Evalue_Expression_Numerique(" -5"), -5);
  // The quotes are gone when the last token is read as a number, so a text serves as one. In the
  // next line the two texts are joined and not added: "1"+"2" gives 12.
  EXPECT_EQ(Evalue_Expression_Numerique("\"12\""), 12);  // a text holding a number
  EXPECT_EQ(Evalue_Expression_Numerique("\"1\"+\"2\""), 12);
  EXPECT_DOUBLE_EQ(Evalue_Expression_Numerique("1/3"), 0.333333333333333);
  EXPECT_EQ(SL_Express[0], "0.333333333333333");  // PRINT takes the token text
  EXPECT_EQ(Evalue_Expression_Numerique("007"), 7);
  // Nothing was reduced, so the token keeps its written form although the value returned is 7.
  EXPECT_EQ(SL_Express[0], "007");

  // Failures set only the flag: the detail keeps what an earlier fault left.
  Message_Erreur_Evaluation = "earlier";
  // These rows fail by the number of tokens left and not by a faulty operand, so no reducer writes
  // a detail. 1<2, for example, still has three tokens after the numeric loop. The detail is set
  // once before the loop, so the check also holds from one row to the next.
  for (const char* e : {"", "1+", "1 2", "(1", "-(1)", "MAX(1,-2)", "1<2"}) {
    EXPECT_EQ(Evalue_Expression_Numerique(e), 0) << e;
    EXPECT_EQ(Erreur_Evaluation, 1) << e;
    EXPECT_EQ(Message_Erreur_Evaluation, "earlier") << e;
  }
  EXPECT_EQ(Evalue_Expression_Numerique("1/0/2"), 0);
  EXPECT_EQ(Erreur_Evaluation, 1);
  EXPECT_EQ(Message_Erreur_Evaluation, "Error when dividing");

  // A last token that is not a number text raises.
  for (const char* e : {"1/0", "0/0", "UNKNOWN", "\"ab\"", "(", "1.2.3", "-"})
    EXPECT_THROW(Evalue_Expression_Numerique(e), Erreur_Externe) << e;
  try {
    Evalue_Expression_Numerique("X");
  } catch (const Erreur_Externe& e) {
    EXPECT_STREQ(e.what(), "'X' is not a valid floating point value");
  }
}

TEST_F(Expression, NumberTexts) {
  struct Cas {
    const char* expression;
    const char* texte;
  };
  // Each result is rounded to 15 digits before the next step uses it. 2/3 is written
  // 0.666666666666667, three times that is 2.000000000000001, and 15 digits of it give 2. Texts
  // stay plain from 0.0001 up to 15 integer digits; 0.00001 becomes 1E-5 and 999999999999999+1
  // becomes 1E15. The lexer reads no exponent, so 1E300 is a number followed by a name and fails.
  const Cas cas[] = {
      {"1/3*3", "0.999999999999999"},  // each step is written with 15 digits
      {"2/3*3", "2"},
      {"100000000000000*10", "1E15"},
      {"99999999999999.9+0.1", "100000000000000"},
      {"999999999999999+1", "1E15"},
      {"999999999999999.9*1", "1E15"},
      {"0.0001*1", "0.0001"},
      {"0.00012345*1", "0.00012345"},
      {"0.00001*1", "1E-5"},
      {"0.000012345*1", "1.2345E-5"},
      {"1/7", "0.142857142857143"},
      {"100/7", "14.2857142857143"},
      {"1000000000/7", "142857142.857143"},
      {"123456789012345*10", "1.23456789012345E15"},
      {"0-0", "0"},
      {"0*-1", "0"},
      {"3.50*2", "7"},
      {"1.25*1", "1.25"},
      {"1E300", kEchec},
  };
  for (const Cas& c : cas) EXPECT_EQ(Chaine(c.expression), c.texte) << c.expression;
}

// A number text beyond the extended range reads as an infinity when its
// magnitude is large and as zero when it is small, with or without exponent.
TEST_F(Expression, NumberTextsBeyondTheRange) {
  const std::string zeros(5000, '0');
  struct Cas {
    std::string texte;
    long double attendu;
  };
  // The long double range assumed here ends a little above 1E4932. The exponent must be combined
  // with the digits before the range is judged: 0. with 5000 zeros, a 1 and E10000 is 1E4999, an
  // infinity, while 1 with 5000 zeros and E-10000 is 1E-5000, a zero. With E-10 the value is
  // 1E4990, still too large.
  const Cas cas[] = {
      {"1" + zeros, HUGE_VALL},          {"-1" + zeros, -HUGE_VALL},
      {"0." + zeros + "1", 0.0L},        {"1E5000", HUGE_VALL},
      {"1E-5000", 0.0L},                 {"0." + zeros + "1E10000", HUGE_VALL},
      {"1" + zeros + "E-10000", 0.0L},    {"1" + zeros + "E-10", HUGE_VALL},
  };
  for (const Cas& c : cas) {
    // Starts at a value that no row expects, so a reader that returns true without writing its
    // result is noticed.
    long double v = 1;
    ASSERT_TRUE(Lit_Nombre(c.texte, v)) << c.texte.substr(0, 20);
    // Prints the start and the last eight characters, since most of these texts are thousands of
    // zeros and the exponent at the end tells them apart.
    EXPECT_EQ(v, c.attendu) << c.texte.substr(0, 20) << "..." << c.texte.substr(c.texte.size() - 8);
  }
}

// The writer of number tokens gives exactly the text of the number format and
// the value that reading that text back gives.
TEST_F(Expression, NumberWriterMatchesTheFormatAndItsReadBack) {
  // The fixed seed gives the engine the same sequence on every run, so a mismatch can be
  // reproduced.
  std::mt19937_64 alea(12345);
  std::vector<long double> valeurs = {0.0L, 1.0L, -1.0L, 0.5L, 0.1L, 1e-4L, 9.99995e-5L, 1e-5L,
                                      1e15L, 999999999999999.5L, 99999999999999.95L, 1e14L,
                                      0.30000000000000000001L, 2.5L, 1.0L / 3.0L, -2.0L / 3.0L,
                                      123456.7890123455L, 0.000123456789012345L};
  std::uniform_real_distribution<double> mantisse(1.0, 10.0);
  // With a mantissa from 1 to 10 this covers about 1E-7 to 1E18, on both sides of the two points,
  // 0.0001 and 1E15, where the text changes between plain and exponent form.
  std::uniform_int_distribution<int> exposant(-7, 17);
  for (int i = 0; i < 200000; ++i) {
    long double v = static_cast<long double>(mantisse(alea)) * std::pow(10.0L, exposant(alea));
    // Shapes the samples: every third loses the digits a double cannot hold, every fifth is cut to
    // three decimals so that short texts occur, and every seventh is negative. As 3, 5 and 7 share
    // no factor, the shapes also combine.
    if (i % 3 == 0) v = static_cast<long double>(static_cast<double>(v));
    if (i % 5 == 0) v = std::round(v * 1000.0L) / 1000.0L;
    if (i % 7 == 0) v = -v;
    valeurs.push_back(v);
  }
  // Sums and quotients as the reducers make them.
  for (int i = 1; i < 3000; ++i) {
    valeurs.push_back(1.0L / i);
    valeurs.push_back(0.1L * i + 0.2L);
    valeurs.push_back(static_cast<long double>(i) / 7.0L * 1e-3L);
  }
  for (long double v : valeurs) {
    std::string texte;
    Valeur_Jeton valeur;
    Ecrit_Nombre(v, texte, valeur);
    ASSERT_EQ(texte, Format_Nombre(v)) << static_cast<double>(v);
    long double relu = 0;
    if (Lit_Nombre(texte, relu)) {
      // Etat 1 promises that Valeur is what reading the text back would give, so it must match
      // exactly. Etat 0 makes no promise and is accepted, but a text that cannot be read must not
      // carry Etat 1.
      if (valeur.Etat == 1) {
        ASSERT_EQ(valeur.Valeur, relu) << texte;
        // Positive and negative zero compare equal, so the sign needs a check of its own.
        ASSERT_EQ(std::signbit(valeur.Valeur), std::signbit(relu)) << texte;
      } else {
        ASSERT_EQ(valeur.Etat, 0) << texte;
      }
    } else {
      ASSERT_NE(valeur.Etat, 1) << texte;
    }
  }
}

TEST_F(Expression, CommaSeparator) {
  // The separator governs both writing and reading: 3/2 is written 1,5, and the literal 1.5 is no
  // longer a number, so using it as an operand raises. The numeric entry point still returns 1.5,
  // as it reads the token back with the same separator.
  Separateur_Decimal = ',';
  EXPECT_EQ(Chaine("3/2"), "1,5");
  EXPECT_THROW(Evalue_Expression_Chaine("1.5*2"), Erreur_Externe);
  EXPECT_EQ(Evalue_Expression_Numerique("3/2"), 1.5);
  EXPECT_EQ(SL_Express[0], "1,5");
  // Besides putting the shared setting back, this evaluates the same texts again: 1.5*2 raised a
  // moment ago and must now give 3, so nothing kept from the comma period may be used.
  Separateur_Decimal = '.';
  EXPECT_EQ(Chaine("3/2"), "1.5");
  EXPECT_EQ(Chaine("1.5*2"), "3");
}

// ---------------------------------------------------------------- logical evaluation
TEST_F(Expression, LogicalEvaluation) {
  struct Cas {
    const char* expression;
    const char* resultat;
  };
  // AND and OR have equal rank and run from the left: 1=1 OR 1=2 AND 1=2 is F, where AND first
  // would give T. NOT needs parentheses. Texts can be tested for equality and difference but not
  // for order. Numbers compare after rounding to 15 digits, so 0.1+0.2=0.3 is true while 1/3*3=1
  // compares 0.999999999999999 with 1 and is false.
  const Cas cas[] = {
      {"1=1", "T"},
      {"1=2", "F"},
      {"1<2", "T"},
      {"2<1", "F"},
      {"2>1", "T"},
      {"2<=2", "T"},
      {"2=<2", "T"},
      {"3>=2", "T"},
      {"3=>4", "F"},
      {"1<>2", "T"},
      {"1><1", "F"},
      {"1==1", kEchec},
      {"1<<2", kEchec},
      {"0.1+0.2=0.3", "T"},
      {"1/3*3=1", "F"},
      {"2/3*3=2", "T"},
      {"A=1", kEchec},  // an unknown name stays a name
      {"-1<0", "T"},
      {"1<-1", "F"},
      {"\"ab\"=\"ab\"", "T"},
      {"\"ab\"=\"AB\"", "F"},
      {"\"ab\"><\"cd\"", "T"},
      {"\"ab\"<>\"ab\"", "F"},
      {"\"ab\"<\"cd\"", kEchec},
      {"\"1\"=1", kEchec},
      {"1=1 OR 1=2 AND 1=2", "F"},
      {"1=1 AND 1=2 OR 1=1", "T"},
      {"1=1 and 2=2", "T"},
      {"1=2 Or 2=2", "T"},
      {"NOT(1=2)", "T"},
      {"not(1=1)", "F"},
      {"NOT 1=2", kEchec},
      {"NOT((1=2))", "T"},
      {"(1=1)", "T"},
      {"((1=1))", "T"},
      {"(1=1) AND (2=3)", "F"},
      {"(1=1) AND NOT(2=3)", "T"},
      {"NOT(1=1) OR (2=2)", "T"},
      {"((1=1) AND (2=2))", "T"},
      {"1<2+1", "T"},
      {"2+1>1", "T"},
      {"1<2+1 AND 3>2", kEchec},
      {"(1<2+1) AND (3>2)", kEchec},
      {"1<(2+1) AND 3>2", "T"},
      {"(1+2)*3=9", "T"},
      {"1 XOR 1", kEchec},
      {"\"T\"", "T"},  // only the text of the last token counts
      {"\"F\"", "F"},
      {"1", kEchec},
      {"", kEchec},
      {"1=1 AND", kEchec},
  };
  for (const Cas& c : cas) EXPECT_EQ(Logique(c.expression), c.resultat) << c.expression;
  EXPECT_THROW(Evalue_Expression_Logique("1/0=1"), Erreur_Externe);
}

TEST_F(Expression, LogicalLoopDropsTheFaultOfTheNumericLoop) {
  // Cleared so that the detail found afterwards can only come from this evaluation. The division's
  // detail must still be there once the logical evaluation has reported its failure.
  Message_Erreur_Evaluation.clear();
  EXPECT_EQ(Logique("1/0/2=1"), kEchec);
  EXPECT_EQ(Message_Erreur_Evaluation, "Error when dividing");
}

// ---------------------------------------------------------------- registry
TEST_F(Expression, FunctionRegistryDispatchesByNameAndShape) {
  // The search ignores letter case, and the argument shape is part of the key: ADR is found with
  // one number and not with two.
  EXPECT_NE(Cherche_Fonction(Motif_Fonction::F_N, "ADR"), nullptr);
  EXPECT_NE(Cherche_Fonction(Motif_Fonction::F_N, "adr"), nullptr);
  EXPECT_EQ(Cherche_Fonction(Motif_Fonction::F_NN, "ADR"), nullptr);

  // A test implementation of a two-number function under a name of the list.
  const Fonction_Expression bin_and = Cherche_Fonction(Motif_Fonction::F_NN, "BIN_AND");
  Enregistre_Fonction(Motif_Fonction::F_NN, "BIN_AND", [](Appel_Fonction& a) {
    // Arguments count from 1. With 6 and 3 the bits 110 and 011 share 010, so the result is 2.
    // Returning true lets the result replace the call in the list.
    a.Resultat_Entier(static_cast<int64_t>(a.Reel(1)) & static_cast<int64_t>(a.Reel(2)));
    return true;
  });
  EXPECT_EQ(Chaine("bin_and(6,3)"), "2");
  // The argument 2+4 is reduced to 6 before the call takes its shape, and the result 2 is then an
  // ordinary operand. In the next line the inner call gives 3 and the outer one works on 6 and 3.
  EXPECT_EQ(Chaine("BIN_AND(2+4,3)*10"), "20");
  EXPECT_EQ(Chaine("BIN_AND(6,BIN_AND(7,3))"), "2");
  // The first occurrence names no function of that shape: the later call waits.
  EXPECT_EQ(Chaine("ADR(1,2)+BIN_AND(6,3)"), kEchec);
  // Both calls are still in the list: ADR exists but not for two numbers, and it holds up the
  // BIN_AND call behind it.
  EXPECT_EQ(Types_Express, "F(N,N)+F(N,N)");
  // An implementation that refuses leaves the call.
  Enregistre_Fonction(Motif_Fonction::F_NN, "BIN_AND", [](Appel_Fonction& a) {
    Erreur_Evaluation = 1;
    Message_Erreur_Evaluation = "Error in function";
    (void)a;
    return false;
  });
  EXPECT_EQ(Chaine("BIN_AND(6,3)"), kEchec);
  EXPECT_EQ(Message_Erreur_Evaluation, "Error in function");
  // A function of the lists with no implementation at all is not available.
  Enregistre_Fonction(Motif_Fonction::F_NN, "BIN_AND", nullptr);
  // With no implementation the call raises instead of setting the flag, unlike an implementation
  // that returns false.
  EXPECT_THROW(Chaine("BIN_AND(6,3)"), Erreur_Externe);
  // Puts back the implementation saved before the first replacement, because the registry is
  // shared; the last check shows that it works again.
  Enregistre_Fonction(Motif_Fonction::F_NN, "BIN_AND", bin_and);
  EXPECT_EQ(Chaine("BIN_AND(6,3)"), "2");
}

// ---------------------------------------------------------------- variables
TEST_F(Expression, VariablesAreReplacedByTheirValues) {
  Cree_Variable_Entiere("A%");
  Ecrit_Valeur_Entiere(Index("A%"), 7);
  Cree_Variable_Chaine("A$");
  Ecrit_Valeur_Chaine(Index("A$"), "ab");
  Cree_Variable_Reelle("X");
  Ecrit_Valeur_Reelle(Index("X"), 0.1);
  Cree_Variable_Reelle("BIG");
  Ecrit_Valeur_Reelle(Index("BIG"), 1e20);
  Cree_Variable_Chaine("Q$");
  // Counted without the C++ escapes, Q$ holds two quotes, x and two quotes, and evaluates to x. W$
  // holds four quotes and evaluates to two. Quotes inside a value thus do not survive unchanged.
  Ecrit_Valeur_Chaine(Index("Q$"), "\"\"x\"\"");
  Cree_Variable_Chaine("W$");
  Ecrit_Valeur_Chaine(Index("W$"), "\"\"\"\"");

  Prepare_Expression("A$ + \"x\"");
  EXPECT_EQ(Types_Express, "T+T");
  EXPECT_EQ(Jetons(), "ab|+|x");
  // The names are written in lower case on purpose: a% and x must find A% and X. The values are
  // already in the list after preparation, before any reduction.
  Prepare_Expression("a% * x");
  EXPECT_EQ(Types_Express, "N*N");
  EXPECT_EQ(Jetons(), "7|*|0.1");

  struct Cas {
    const char* expression;
    const char* resultat;
  };
  const Cas cas[] = {
      {"A%+1", "8"},   {"a%*2", "14"},       {"A$+\"x\"", "abx"}, {"X", "0.1"},
      {"X*3", "0.3"},  {"BIG", "1E20"},      {"Q$", "x"},         {"Q$+\"\"", "x"},
      {"W$", "\"\""},  {"W$+\"a\"", "\"\"a"},
      {"A$+A%", kEchec}, {"A%/0", "INF"},    {"PI", "3.14159265358979"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Chaine(c.expression), c.resultat) << c.expression;

  // Exact equality works because the product is written as 0.7 and read back. The same product in
  // plain doubles is 0.7000000000000001.
  EXPECT_EQ(Evalue_Expression_Numerique("A%*X"), 0.7);
  EXPECT_EQ(Logique("X*3=0.3"), "T");
  EXPECT_EQ(Logique("A$=\"ab\""), "T");
  // Fails through the context rule of sums: X+7 stands between a comparison and AND and is not
  // reduced. Alone, in the next line, the sum ends the expression and 7<7.1 is true.
  EXPECT_EQ(Logique("A%<X+7 AND A%>6"), kEchec);
  EXPECT_EQ(Logique("A%<X+7"), "T");
  EXPECT_THROW(Evalue_Expression_Numerique("A%/0"), Erreur_Externe);
  EXPECT_EQ(Evalue_Expression_Numerique("A%/0/2"), 0);
  EXPECT_EQ(Erreur_Evaluation, 1);
  EXPECT_EQ(Message_Erreur_Evaluation, "Error when dividing");

  // The lexed list is reused; the values are not.
  Ecrit_Valeur_Entiere(Index("A%"), 41);
  EXPECT_EQ(Chaine("A%+1"), "42");
  Ecrit_Valeur_Chaine(Index("A$"), "\"q\"");
  EXPECT_EQ(Chaine("A$+\"x\""), "qx");
}

TEST_F(Expression, ArrayElements) {
  Cree_Tableau_Entier_1D("T%", 3);
  Ecrit_Element_Entier_1D(Index("T%"), 2, 5);
  Cree_Tableau_Chaine_1D("S$", 2);
  Ecrit_Element_Chaine_1D(Index("S$"), 1, "x");
  Cree_Tableau_Reel_1D("R", 2);
  Ecrit_Element_Reel_1D(Index("R"), 0, 0.25);
  Cree_Tableau_Reel_2D("M", 2, 3);
  Ecrit_Element_Reel_2D(Index("M"), 1, 2, 2.5);
  Cree_Tableau_Chaine_2D("N$", 1, 1);
  Ecrit_Element_Chaine_2D(Index("N$"), 1, 0, "n");

  struct Cas {
    const char* expression;
    const char* resultat;
  };
  // Indices start at 0, and both a negative index and one above the declared size fail. The number
  // of indices must suit the array: M(1) and T%(1,1) fail. An index may itself be an element:
  // T%(2) is 5, 5-3 is 2, so T%(T%(2)-3) is T%(2) again.
  const Cas cas[] = {
      {"T%(2)", "5"},       {"t%(2)*2", "10"},     {"T%(1+1)", "5"},  {"T%(T%(2)-3)", "5"},
      {"T%(0)", "0"},       {"S$(1)+\"y\"", "xy"}, {"R(0)*4", "1"},   {"M(1,2)*2", "5"},
      {"M(1,1+1)", "2.5"},  {"N$(1,0)", "n"},      {"T%(4)", kEchec}, {"T%(-1)", kEchec},
      {"M(3,0)", kEchec},   {"M(0,4)", kEchec},    {"M(1)", kEchec},  {"T%(1,1)", kEchec},
      {"U(1)", kEchec},  // unknown array: never reduced
  };
  for (const Cas& c : cas) EXPECT_EQ(Chaine(c.expression), c.resultat) << c.expression;

  for (int langue : {1, 2}) {
    Langue = static_cast<uint8_t>(langue);
    Message_Erreur_Evaluation.clear();
    EXPECT_EQ(Chaine("T%(4)"), kEchec);
    EXPECT_EQ(Message_Erreur_Evaluation, langue == 1 ? "Index overflow" : "D\xE9passement d'indice");
    // In a condition the fault of the numeric loop is dropped, its detail stays.
    Message_Erreur_Evaluation.clear();
    EXPECT_EQ(Logique("T%(4)=1"), kEchec);
    EXPECT_EQ(Message_Erreur_Evaluation, langue == 1 ? "Index overflow" : "D\xE9passement d'indice");
  }
  Langue = 1;
  EXPECT_EQ(Logique("T%(2)=5"), "T");
  // Reading an element with a fractional index raises, whether it is written as 1.5 or computed.
  // The parser of assignment targets rounds such an index instead.
  EXPECT_THROW(Evalue_Expression_Chaine("T%(1.5)"), Erreur_Externe);
  EXPECT_THROW(Evalue_Expression_Chaine("T%(3/2)"), Erreur_Externe);
  EXPECT_THROW(Evalue_Expression_Chaine("M(1,0.5)"), Erreur_Externe);
}

TEST_F(Expression, AddressOfAVariable) {
  Cree_Variable_Entiere("A%");
  Cree_Tableau_Reel_1D("R", 4);
  // Addresses are known only at run time, so the expected texts are built from them. Inside ADR
  // the name is replaced by the address and not by the value, and ADR then hands its number
  // through, as ADR(5) gives 5.
  const int64_t a = Adresse_Variable(Index("A%"));
  const int64_t r = Adresse_Variable(Index("R"));
  Prepare_Expression("ADR(A%)");
  EXPECT_EQ(Types_Express, "F(N)");
  EXPECT_EQ(Jetons(), "ADR|(|" + std::to_string(a) + "|)");
  EXPECT_EQ(Chaine("ADR(A%)"), std::to_string(a));
  EXPECT_EQ(Chaine("adr(r)"), std::to_string(r));
  // The sum passes through the 15-digit text, so this equality relies on the address plus one
  // having no more than 15 digits.
  EXPECT_EQ(Evalue_Expression_Numerique("ADR(A%)+1"), static_cast<double>(a + 1));
  Prepare_Expression("ADR(Z%)");  // unknown: left as it is
  EXPECT_EQ(Types_Express, "F(V)");
  EXPECT_EQ(Chaine("ADR(Z%)"), kEchec);
}

TEST_F(Expression, LibraryFunctionNamesAreTypedF) {
  Prepare_Expression("FOO(1)");
  EXPECT_EQ(Types_Express, "V(N)");
  // Entries are used from index 1 here, so one function needs a table of two. The name and the
  // count are both set before the lookup.
  if (Table_Fonctions_Librairie.size() < 2) Table_Fonctions_Librairie.resize(2);
  Table_Fonctions_Librairie[1].Nom = "FOO";
  Nombre_Fonctions_Librairie = 1;
  EXPECT_TRUE(Est_Fonction_Numerique("foo"));
  Prepare_Expression("FOO(1)");
  EXPECT_EQ(Types_Express, "F(N)");
  // FOO(1) was typed F just before. After the entry is renamed the same text must be typed V
  // again, so a kept token list may not outlive a change of this table.
  Table_Fonctions_Librairie[1].Nom = "BAR";
  Prepare_Expression("FOO(1)");
  EXPECT_EQ(Types_Express, "V(N)");
  // The table is shared, so the count goes back to 0 and the name is cleared; the last check shows
  // that FOO is unknown again.
  Nombre_Fonctions_Librairie = 0;
  Table_Fonctions_Librairie[1].Nom.clear();
  EXPECT_FALSE(Est_Fonction_Numerique("FOO"));
}

TEST_F(Expression, FunctionNameLists) {
  for (const char* n : {"ABS", "adr", "O3D_Z_SCALE", "ITEM_INDEX", "LEFT", "MOD", "MESSAGE_INPUT"}) {
    EXPECT_TRUE(Est_Fonction_Numerique(n)) << n;
    EXPECT_FALSE(Est_Fonction_Chaine(n)) << n;
  }
  // ASC and LEN are in this list although they give numbers, so the list does not follow the
  // result's type. The $ is part of the name: ITEM_INDEX is in one list and ITEM_INDEX$ in the
  // other. Names match whole, so ABS2 is in neither.
  for (const char* n : {"ASC", "len", "GRID_READ$", "ITEM_INDEX$", "LEFT$", "MESSAGE_INPUT$"}) {
    EXPECT_TRUE(Est_Fonction_Chaine(n)) << n;
    EXPECT_FALSE(Est_Fonction_Numerique(n)) << n;
  }
  for (const char* n : {"AND", "SIN$", "X", "ABS2", ""}) {
    EXPECT_FALSE(Est_Fonction_Numerique(n)) << n;
    EXPECT_FALSE(Est_Fonction_Chaine(n)) << n;
  }
}

// ---------------------------------------------------------------- assignment targets
TEST_F(Expression, AssignmentTargets) {
  Cree_Variable_Entiere("A%");
  Cree_Tableau_Entier_1D("T%", 3);
  Ecrit_Element_Entier_1D(Index("T%"), 1, 2);
  Cree_Tableau_Chaine_2D("M$", 2, 4);

  struct Cas {
    const char* texte;
    bool ok;
    const char* nom;
    // In these rows type is 1 for an integer variable, 4 for an integer array with one index, 8
    // for a string array with two, and 0 when no variable was found. The type and the indices are
    // compared only on success.
    int32_t type, i1, i2;
    const char* anglais;
    const char* francais;
  };
  // 1+1.6 is 2.6 and rounds to 3. T%(T%(1)) fails because the index text stops at the first
  // closing parenthesis, leaving the incomplete T%(1. A fault in the name is reported before the
  // variable is looked up. A%(1), an index on a plain variable, fails with an empty message.
  const Cas cas[] = {
      {"A%", true, "A%", 1, 0, 0, "", ""},
      {" a% ", true, "A%", 1, 0, 0, "", ""},
      {"T%", true, "T%", 4, 0, 0, "", ""},
      {"T%(2)", true, "T%", 4, 2, 0, "", ""},
      {"t%(1+1.6)", true, "T%", 4, 3, 0, "", ""},
      {"T%(2.5)", true, "T%", 4, 2, 0, "", ""},  // rounded half to even
      {"T%(T%(1))", false, "T%", 4, 0, 0, "Not correct expression : ",
       "Expression incorrecte : "},  // the index ends at the first ')'
      {"M$(2,4)", true, "M$", 8, 2, 4, "", ""},
      {"M$((1),(1+1))", false, "M$", 8, 0, 0, "Not correct expression in variable index of array",
       "Expression incorrecte dans une variable indexant un tableau"},
      {"1A", false, "1A", 0, 0, 0, "Illegal variable name", "Nom de variable incorrect"},
      {"A%)", false, "A%)", 0, 0, 0, "Illegal variable name", "Nom de variable incorrect"},
      {"(1)", false, "", 0, 0, 0, "Illegal variable name", "Nom de variable incorrect"},
      {"B%", false, "B%", 0, 0, 0, "Not defined variable (DIM)", "Variable non d\xE9" "clar\xE9" "e (DIM)"},
      {"B%(1)", false, "B%", 0, 0, 0, "Not defined variable (DIM)", "Variable non d\xE9" "clar\xE9" "e (DIM)"},
      {"T%(4)", false, "T%", 4, 0, 0, "Array index overflow or underflow", "Indice de tableau hors limites"},
      {"T%(-1)", false, "T%", 4, 0, 0, "Array index overflow or underflow", "Indice de tableau hors limites"},
      {"M$(3,0)", false, "M$", 8, 0, 0, "Array index overflow or underflow", "Indice de tableau hors limites"},
      {"M$(1)", false, "M$", 8, 0, 0, "Not correct expression in variable index of array",
       "Expression incorrecte dans une variable indexant un tableau"},
      {"A%(1)", false, "A%", 1, 0, 0, "", ""},
  };
  for (int langue : {1, 2}) {
    for (const Cas& c : cas) {
      Langue = static_cast<uint8_t>(langue);
      // The starting values are ones that no row expects, so a message or an index left unwritten
      // is noticed. A target without an index must therefore set both indices to 0.
      std::string nom, message = "old";
      int32_t type = 0, i1 = -7, i2 = -7, k = 0;
      // The second index comes before the first in this call. Both are int32_t, so swapping them
      // compiles; M$(2,4) is the row that would show it.
      const bool ok = Analyse_Cible_Affectation(c.texte, nom, type, message, i2, i1, k);
      EXPECT_EQ(ok, c.ok) << c.texte;
      EXPECT_EQ(nom, c.nom) << c.texte;
      if (ok) {
        EXPECT_EQ(type, c.type) << c.texte;
        EXPECT_EQ(k, Index(c.nom)) << c.texte;
        EXPECT_EQ(i1, c.i1) << c.texte;
        EXPECT_EQ(i2, c.i2) << c.texte;
      }
      const std::string attendu = langue == 1 ? c.anglais : c.francais;
      EXPECT_EQ(message.substr(0, attendu.size()), attendu) << c.texte;
      // Every message starts with an empty text, so the prefix check proves nothing for these rows
      // and the message is checked for being empty.
      if (attendu.empty()) {
        EXPECT_EQ(message, "") << c.texte;
      }
    }
  }
  // The detail of the index's fault follows the prefix.
  Langue = 1;
  std::string nom, message;
  int32_t type = 0, i1 = 0, i2 = 0, k = 0;
  EXPECT_FALSE(Analyse_Cible_Affectation("T%(1/0/2)", nom, type, message, i2, i1, k));
  EXPECT_EQ(message, "Not correct expression : Error when dividing");
  EXPECT_FALSE(Analyse_Cible_Affectation("T%(1\t)", nom, type, message, i2, i1, k));
  EXPECT_EQ(message, "Not correct expression : Sequence error, bad character");
  // An unknown name as index is a single token that is not a number, so it raises here too and
  // does not come back as a message.
  EXPECT_THROW(Analyse_Cible_Affectation("T%(X)", nom, type, message, i2, i1, k), Erreur_Externe);
}

TEST_F(Expression, ATokenOfTheListCanBeEvaluated) {
  Prepare_Expression("\"3*4\"+\"1=1\"");
  ASSERT_EQ(SL_Express.size(), 3u);
  // The argument is a reference into the list that the evaluation rebuilds, so its text has to be
  // taken before the list is emptied. The quotes are already gone, so the token 3*4 is read as a
  // product.
  EXPECT_EQ(Evalue_Expression_Chaine(SL_Express[0]), "12");
  // The list must be prepared again, as the evaluation before it replaced the tokens with its own.
  Prepare_Expression("\"3*4\"+\"1=1\"");
  EXPECT_EQ(Evalue_Expression_Numerique(SL_Express[0]), 12);
  Prepare_Expression("\"3*4\"+\"1=1\"");
  EXPECT_TRUE(Evalue_Expression_Logique(SL_Express[2]));
}

// ---------------------------------------------------------------- plans
// The value-only writer gives what writing the text and reading it back gives.
TEST_F(Expression, ReadBackValueMatchesTheTextRoundTrip) {
  std::mt19937_64 alea(777);
  // Gathers the edges: both zeros, the points where the text changes form, the ends of the long
  // double range, and infinities and NaN.
  std::vector<long double> valeurs = {0.0L, -0.0L, 1.0L, -1.0L, 0.5L, 1e-4L, 9.99995e-5L, 1e-5L,
                                      1e-6L, 1e15L, 1e15L - 1, 1e15L - 0.5L, 999999999999999.5L,
                                      99999999999999.95L, 1e14L, 2.5L, 1.0L / 3.0L, 1e300L, 1e-300L,
                                      1e4000L, 1e-4000L, 123456.7890123455L,
                                      std::numeric_limits<long double>::max(),
                                      std::numeric_limits<long double>::denorm_min(),
                                      std::numeric_limits<long double>::infinity(),
                                      -std::numeric_limits<long double>::infinity(),
                                      std::numeric_limits<long double>::quiet_NaN()};
  std::uniform_real_distribution<double> mantisse(1.0, 10.0);
  std::uniform_int_distribution<int> exposant(-20, 25);
  for (int i = 0; i < 300000; ++i) {
    long double v = static_cast<long double>(mantisse(alea)) * std::pow(10.0L, exposant(alea));
    if (i % 3 == 0) v = static_cast<long double>(static_cast<double>(v));
    if (i % 5 == 0) v = std::round(v * 1000.0L) / 1000.0L;
    if (i % 11 == 0) v = std::round(v);
    if (i % 7 == 0) v = -v;
    valeurs.push_back(v);
  }
  for (int i = 1; i < 5000; ++i) {
    valeurs.push_back(1.0L / i);
    valeurs.push_back(static_cast<long double>(i) / 3.0L + 0.1L);
    valeurs.push_back(static_cast<long double>(i) * 1e13L + 0.5L);
  }
  // Values a few units of the last place around a tie of the 15th digit and
  // around powers of ten, where a short way of rounding could go wrong.
  std::uniform_int_distribution<uint64_t> chiffres(100000000000000ULL, 999999999999999ULL);
  std::uniform_int_distribution<int> decalage(0, 18);
  for (int i = 0; i < 60000; ++i) {
    const int k = decalage(alea);
    long double centre = (static_cast<long double>(chiffres(alea)) + 0.5L) / std::pow(10.0L, k);
    // Every fourth centre is a power of ten, from 1E14 down to 1E-4, where one step below changes
    // the number of leading digits.
    if (i % 4 == 0) centre = std::pow(10.0L, 14 - k);
    for (int pas = -3; pas <= 3; ++pas) {
      long double v = centre;
      // Takes up to three steps to the neighbouring long double, toward zero for negative pas and
      // away from it otherwise. The centre is positive here; the sign is applied afterwards.
      for (int n = 0; n < (pas < 0 ? -pas : pas); ++n) v = std::nextafter(v, pas < 0 ? 0.0L : HUGE_VALL);
      valeurs.push_back(i % 2 ? -v : v);
    }
  }
  for (long double v : valeurs) {
    long double attendu = 0;
    // The expected answer is the long way round: write the text and read it. A text that cannot be
    // read, or that reads as an infinity, must make Valeur_Relue return false.
    const bool lisible = Lit_Nombre(Format_Nombre(v), attendu) && std::isfinite(attendu);
    long double relu = 0;
    const bool ok = Valeur_Relue(v, relu);
    ASSERT_EQ(ok, lisible) << Format_Nombre(v);
    if (!ok) continue;
    ASSERT_EQ(relu, attendu) << Format_Nombre(v);
    ASSERT_EQ(std::signbit(relu), std::signbit(attendu)) << Format_Nombre(v);
  }
}

// What one evaluation leaves: its result or exception and the whole state of the list.
struct Issue {
  std::string exception, resultat, message, types;
  int erreur = 0, reduction = 0;
  std::vector<std::string> jetons;
  std::vector<std::pair<int, long double>> valeurs;
  // Compares the leftover list as well as the result, since callers such as PRINT read the token
  // text after an evaluation.
  bool operator==(const Issue& o) const {
    return exception == o.exception && resultat == o.resultat && message == o.message &&
           types == o.types && erreur == o.erreur && reduction == o.reduction &&
           jetons == o.jetons && valeurs == o.valeurs;
  }
};

std::string Decrit(const Issue& i) {
  std::string r = "exception=" + i.exception + " resultat=" + i.resultat + " erreur=" +
                  std::to_string(i.erreur) + " message=" + i.message + " types=" + i.types +
                  " reduction=" + std::to_string(i.reduction) + " jetons=";
  for (const auto& j : i.jetons) r += j + "|";
  for (const auto& v : i.valeurs) r += " (" + std::to_string(v.first) + "," + Format_Nombre(v.second) + ")";
  return r;
}

// mode 0 numeric, 1 string, 2 logical; through the text, or a prepared
// expression (valeur: by the value-only forms).
template <class Texte>
Issue Evalue(int mode, Texte& e, bool valeur = false) {
  Issue r;
  Message_Erreur_Evaluation = "earlier";
  try {
    if (mode == 0) {
      double v = 0;
      // The value-only functions are called just for a prepared expression. if constexpr drops
      // that branch when Texte is a plain string, so the template compiles for both.
      if constexpr (std::is_same_v<Texte, Expression_Preparee>)
        v = valeur ? Evalue_Valeur_Numerique(e) : Evalue_Expression_Numerique(e);
      else
        v = Evalue_Expression_Numerique(e);
      uint64_t bits = 0;
      // The double is compared by its bits: this tells -0 from 0, and a NaN equals itself, which
      // it would not as a number.
      std::memcpy(&bits, &v, sizeof v);
      r.resultat = std::to_string(bits);
    } else if (mode == 1) {
      r.resultat = Evalue_Expression_Chaine(e);
    } else {
      bool v = false;
      if constexpr (std::is_same_v<Texte, Expression_Preparee>)
        v = valeur ? Evalue_Valeur_Logique(e) : Evalue_Expression_Logique(e);
      else
        v = Evalue_Expression_Logique(e);
      r.resultat = v ? "T" : "F";
    }
  } catch (const Erreur_Externe& x) {
    r.exception = x.what();
  }
  // Read after the catch, so that the state left by an evaluation that raised is compared too.
  r.erreur = Erreur_Evaluation;
  r.message = Message_Erreur_Evaluation;
  r.types = Types_Express;
  r.reduction = Reduction_Effectuee;
  r.jetons = SL_Express;
  // The value counts only with Etat 1; for other tokens a 0 is stored, so that leftover contents
  // cannot make two outcomes differ.
  for (const Valeur_Jeton& v : Valeurs_Express) r.valeurs.emplace_back(v.Etat, v.Etat == 1 ? v.Valeur : 0);
  return r;
}

// Random expressions over the names of the test below.
class Generateur {
 public:
  explicit Generateur(uint64_t graine) : alea_(graine) {}

  // genre uses the numbering of the evaluation modes: 0 numeric, 1 string, otherwise logical.
  // About one draw in forty gives loose tokens instead. Inner parts call the private methods
  // directly, so this noise replaces whole expressions and is not mixed into well-formed ones.
  std::string Expression(int genre, int profondeur = 0) {
    if (Tirage(40) == 0) return Bruit();
    switch (genre) {
      case 0: return Nombre(profondeur);
      case 1: return Texte(profondeur);
      default: return Logique(profondeur);
    }
  }

 private:
  // Takes the remainder of the raw draw, avoiding a library distribution whose mapping may differ
  // between standard libraries. n must be above 0.
  int Tirage(int n) { return static_cast<int>(alea_() % static_cast<uint64_t>(n)); }
  template <size_t N>
  const char* Parmi(const char* const (&liste)[N]) {
    return liste[Tirage(static_cast<int>(N))];
  }
  std::string Blanc() { return Tirage(4) == 0 ? " " : ""; }

  std::string Nombre(int p) {
    static const char* const atomes[] = {"0",   "1",  "2",   "3",   "7",  "10", "007", "0.5",
                                         "2.5", "0.1", "3.75", "1000000", "99999999999999",
                                         "1.2.3", "A%", "b%", "X", "Y", "Z", "U%", "I%", "x"};
    // Beyond depth 3 the draw is forced to 0, an atom, which ends the recursion. Otherwise 4 of 12
    // draws give an atom, one an atom that may carry a stray comparison sign, two a function, two
    // an operation, and one each an element with one index, with two indices, and a parenthesis.
    const int t = p > 3 ? 0 : Tirage(12);
    if (t >= 10) return Fonction_Nombre(p);
    if (t <= 3) return Parmi(atomes);
    if (t == 4) return Parmi(atomes) + std::string(Tirage(2) ? "<" : "") ;
    if (t == 5) {
      // The list mixes in names that do not fit: in the plan test below U does not exist and X has
      // no index, so refused calls are covered too.
      static const char* const tableaux[] = {"T%", "R", "t%", "U", "X"};
      return std::string(Parmi(tableaux)) + "(" + Nombre(p + 1) + ")";
    }
    if (t == 6) {
      static const char* const tableaux[] = {"M", "M%", "T%"};
      return std::string(Parmi(tableaux)) + "(" + Nombre(p + 1) + "," + Nombre(p + 1) + ")";
    }
    if (t == 7) return "(" + Blanc() + Nombre(p + 1) + Blanc() + ")";
    static const char* const operateurs[] = {"+", "-", "*", "/"};
    std::string droite = Nombre(p + 1);
    // One right operand in eight is a signed atom. The minus joins digits but stays apart from a
    // name, so both cases of the lexer are reached.
    if (Tirage(8) == 0) droite = "-" + std::string(Parmi(atomes));
    return Nombre(p + 1) + Blanc() + Parmi(operateurs) + Blanc() + droite;
  }

  // Calls of built-in functions without effects, with arguments of every
  // kind (so that some fault, raise or give INF).
  std::string Fonction_Nombre(int p) {
    static const char* const un[] = {"ABS", "INT", "SQR", "SIN", "LOG", "FRAC", "SGN", "EVEN",
                                     "WRAP_VALUE", "WIDTH", "OBJECT_TYPE", "EXP", "atn"};
    static const char* const deux[] = {"MAX", "MIN", "MOD", "POWER", "BIN_AND"};
    static const char* const texte[] = {"LEN", "ASC", "VAL", "NUMERIC", "Len"};
    switch (Tirage(5)) {
      case 0:
      case 1: return std::string(Parmi(un)) + "(" + Nombre(p + 1) + ")";
      case 2: return std::string(Parmi(deux)) + "(" + Nombre(p + 1) + "," + Nombre(p + 1) + ")";
      case 3: return std::string(Parmi(texte)) + "(" + Texte(p + 1) + ")";
      default:
        if (Tirage(2)) return "INSTR(" + Texte(p + 1) + "," + Texte(p + 1) + ")";
        return "INSTR_POS(" + Texte(p + 1) + "," + Texte(p + 1) + "," + Nombre(p + 1) + ")";
    }
  }

  std::string Fonction_Texte(int p) {
    static const char* const un[] = {"UPPER$", "TRIM$", "REVERSE$", "lower$"};
    static const char* const nombre[] = {"STR$", "CHR$", "HEX$"};
    static const char* const texte_nombre[] = {"LEFT$", "RIGHT$", "RIGHT_POS$"};
    switch (Tirage(4)) {
      case 0: return std::string(Parmi(un)) + "(" + Texte(p + 1) + ")";
      case 1: return std::string(Parmi(nombre)) + "(" + Nombre(p + 1) + ")";
      case 2: return std::string(Parmi(texte_nombre)) + "(" + Texte(p + 1) + "," + Nombre(p + 1) + ")";
      default: return "MID$(" + Texte(p + 1) + "," + Nombre(p + 1) + "," + Nombre(p + 1) + ")";
    }
  }

  std::string Texte(int p) {
    // Includes a closed literal followed by a lone quote, the undeclared V$, and the text "T",
    // which a logical evaluation accepts as true.
    static const char* const atomes[] = {"\"ab\"", "\"\"", "\"q\"\"", "S$", "T$", "Q$", "\"x y\"", "V$", "\"T\""};
    const int t = p > 3 ? 0 : Tirage(8);
    if (t == 7) return Fonction_Texte(p);
    if (t <= 2) return Parmi(atomes);
    if (t == 3) return "L$(" + Nombre(p + 1) + ")";
    if (t == 4) return "K$(" + Nombre(p + 1) + "," + Nombre(p + 1) + ")";
    if (t == 5) return "(" + Texte(p + 1) + ")";
    return Texte(p + 1) + Blanc() + "+" + Blanc() + Texte(p + 1);
  }

  std::string Logique(int p) {
    static const char* const comparaisons[] = {"=", "<", ">", "<=", "=<", ">=", "=>", "<>", "><", "=="};
    // Beyond depth 2 only the two comparisons remain, so AND, OR, NOT and parentheses cannot nest
    // without end. Draws 5 and 6 give a bare text or number where a condition is expected.
    const int t = p > 2 ? Tirage(2) : Tirage(7);
    if (t == 0) return Nombre(p + 1) + Blanc() + Parmi(comparaisons) + Blanc() + Nombre(p + 1);
    if (t == 1) return Texte(p + 1) + Blanc() + Parmi(comparaisons) + Blanc() + Texte(p + 1);
    if (t == 2) return Logique(p + 1) + (Tirage(2) ? " AND " : " or ") + Logique(p + 1);
    if (t == 3) return "NOT(" + Logique(p + 1) + ")";
    if (t == 4) return "(" + Logique(p + 1) + ")";
    if (t == 5) return Texte(p + 1);
    return Nombre(p + 1);
  }

  std::string Bruit() {
    static const char* const jetons[] = {"1", "A%", "+", "-", "(", ")", ",", "*", "/", "S$", "\"a\"",
                                         "=", "AND", "NOT", "T%", "M", "X", " "};
    std::string r;
    // One to six tokens are glued together without regard to syntax, so neighbours can also merge
    // into other tokens, as 1 and 1 into 11.
    const int n = 1 + Tirage(6);
    for (int i = 0; i < n; ++i) r += Parmi(jetons);
    return r;
  }

  std::mt19937_64 alea_;
};

// Plans give exactly what the full algorithm gives: the same result or
// exception, fault flag and detail, and the same final list, for random
// expressions evaluated again and again while the variables change.
TEST_F(Expression, PlansGiveWhatTheFullAlgorithmGives) {
  Cree_Variable_Entiere("A%");
  Cree_Variable_Entiere("B%");
  Cree_Variable_Entiere("I%");
  Cree_Variable_Reelle("X");
  Cree_Variable_Reelle("Y");
  Cree_Variable_Reelle("Z");
  Cree_Variable_Chaine("S$");
  Cree_Variable_Chaine("T$");
  Cree_Variable_Chaine("Q$");
  Cree_Tableau_Entier_1D("T%", 5);
  Cree_Tableau_Reel_1D("R", 3);
  Cree_Tableau_Reel_2D("M", 2, 2);
  Cree_Tableau_Entier_2D("M%", 1, 2);
  Cree_Tableau_Chaine_1D("L$", 2);
  Cree_Tableau_Chaine_2D("K$", 1, 1);

  Generateur generateur(2024);
  std::vector<std::pair<int, std::string>> expressions;
  for (int i = 0; i < 700; ++i) {
    const int genre = i % 3;
    expressions.emplace_back(genre, generateur.Expression(genre));
  }
  const std::vector<std::pair<int, std::string>> fixes = {
      {0, "A% + I% - (I% - 3)"}, {0, "X * 0.5 + I% / 3"}, {1, "S$ + \"ab\""}, {0, "T%(I%)"},
      {0, "X + R(A%)"},          {2, "A% < B%"},          {2, "S$ = T$"},      {0, "T%(B%) * 2"},
      {0, "1/A%/2"},             {0, "X*Y"},              {1, "X"},            {1, "L$(B%)+K$(A%,B%)"},
      {0, "M(B%,A%)+M%(A%,B%)"}, {2, "NOT(X=Y) AND A%>=0"}, {1, "Q$"},         {0, "-0"},
      {1, "0*-1"},               {0, "007"},              {1, "U%"},           {0, "A%*B%*1000"},
      {1, "LEFT$(S$, A%) + MID$(T$, B%, 2)"}, {0, "SIN(X) * SQR(X)"}, {0, "INT(X) + MOD(A%, 3)"},
      {2, "LEN(S$) > A% AND LEFT$(S$, 1) = \"a\""}, {1, "STR$(X * 3) + HEX$(A%)"},
      {0, "VAL(STR$(X)) / 2"},   {1, "CHR$(A%) + UPPER$(Q$)"}, {0, "INSTR_POS(S$, T$, B%)"},
  };
  for (const auto& f : fixes) expressions.push_back(f);

  std::mt19937_64 alea(99);
  auto tire = [&](int n) { return static_cast<int>(alea() % static_cast<uint64_t>(n)); };
  // The first nine values are small and serve as array contents; variables draw from all twelve,
  // including both ends of the 32-bit range. The lowest is written as a difference because
  // 2147483648 does not fit an int.
  const int32_t entiers[] = {0, 1, 2, 3, -3, 7, 100, 4, -1, 2147483647, -2147483647 - 1, 123456789};
  // The infinity and the NaN are last, so a draw below 14 stays finite. X, Y and Z can draw them
  // in every fourth round only.
  const double reels[] = {0.0, 0.1, 2.5, -0.0, 1e20, 1e-7, 1.0 / 3.0, 3.0, 1e15, 123456.789, -2.0,
                          0.30000000000000004, 999999999999999.9, 1e300,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  const char* const textes[] = {"ab", "", "\"q\"", "T", "12", "x y", "\"", "F"};
  // The counters run on across tests, so the checks at the end use differences from this copy.
  const Statistiques_Plans avant = Stats_Plans;
  int differences = 0;
  // Kept across the rounds, so that one prepared expression is evaluated again after its variables
  // have changed value or kind.
  std::map<std::string, Expression_Preparee> preparees;
  for (int tour = 0; tour < 24; ++tour) {
    for (const char* n : {"A%", "B%", "I%"}) Ecrit_Valeur_Entiere(Index(n), entiers[tire(12)]);
    for (const char* n : {"X", "Y", "Z"})
      if (Type_Variable(n) == 3) Ecrit_Valeur_Reelle(Index(n), reels[tire(tour % 4 == 3 ? 16 : 14)]);
    for (const char* n : {"S$", "T$", "Q$"}) Ecrit_Valeur_Chaine(Index(n), textes[tire(8)]);
    for (int i = 0; i <= 5; ++i) Ecrit_Element_Entier_1D(Index("T%"), i, entiers[tire(9)]);
    for (int i = 0; i <= 3; ++i) Ecrit_Element_Reel_1D(Index("R"), i, reels[tire(14)]);
    for (int i = 0; i <= 2; ++i)
      for (int j = 0; j <= 2; ++j) Ecrit_Element_Reel_2D(Index("M"), i, j, reels[tire(14)]);
    for (int i = 0; i <= 1; ++i)
      for (int j = 0; j <= 2; ++j) Ecrit_Element_Entier_2D(Index("M%"), i, j, entiers[tire(9)]);
    for (int i = 0; i <= 2; ++i) Ecrit_Element_Chaine_1D(Index("L$"), i, textes[tire(8)]);
    for (int i = 0; i <= 1; ++i)
      for (int j = 0; j <= 1; ++j) Ecrit_Element_Chaine_2D(Index("K$"), i, j, textes[tire(8)]);
    // Names that change their shape, and a SUB whose local hides a global.
    if (tour == 8) {
      // Y is a real at first, an integer array from round 8 and a string from round 12. Plans
      // recorded for the earlier kind must not be used for the new one. The kind test before the
      // writes above keeps the real setter away from Y once it has changed.
      Supprime_Variable(Index("Y"));
      Cree_Tableau_Entier_1D("Y", 2);
    }
    if (tour == 12) {
      Supprime_Variable(Index("Y"));
      Cree_Variable_Chaine("Y");
      Ecrit_Valeur_Chaine(Index("Y"), "y");
      Cree_Variable_Entiere("P!A%");
    }
    // From round 12 on, the even rounds run inside SUB P, where A% means the local P!A%. The same
    // text thus refers to two variables in turn.
    Dans_Sub = tour >= 12 && tour % 2 == 0 ? 1 : 0;
    Nom_Sub_Courante = Dans_Sub ? "P" : "";
    // The writes at the top of the round still ran under the SUB state of the round before, so A%
    // is written again now that the new state holds.
    if (Dans_Sub) Ecrit_Valeur_Entiere(Index("A%"), entiers[tire(12)]);

    for (const auto& [genre, e] : expressions) {
      for (int mode = 0; mode < 3; ++mode) {
        // The matching mode runs in every round; the two others run about one time in three, which
        // also covers expressions evaluated in a mode they were not made for.
        if (mode != genre && tire(3) != 0) continue;
        Plans_Desactives = false;
        // Four evaluations of the same state: by text with plans, through the prepared expression,
        // by its value-only form, and by the full algorithm with plans off, which is the
        // reference.
        const Issue planifiee = Evalue(mode, e);
        Expression_Preparee& preparee = preparees[e];
        preparee.Change(e);
        const Issue par_poignee = Evalue(mode, preparee, false);
        Issue valeur = Evalue(mode, preparee, true);
        Plans_Desactives = true;
        const Issue complete = Evalue(mode, e);
        Plans_Desactives = false;
        // The counter grows only on a mismatch, because && skips it otherwise. Every mismatch is
        // counted and the first ten are printed.
        if (!(planifiee == complete) && ++differences <= 10)
          ADD_FAILURE() << "mode " << mode << " [" << e << "] tour " << tour << "\n plan: "
                        << Decrit(planifiee) << "\n full: " << Decrit(complete);
        if (!(par_poignee == complete) && ++differences <= 10)
          ADD_FAILURE() << "mode " << mode << " [" << e << "] tour " << tour << "\n prepared: "
                        << Decrit(par_poignee) << "\n full: " << Decrit(complete);
        // The value-only forms leave an empty list (after no exception).
        if (mode != 1) {
          const bool vide = valeur.jetons.empty() && valeur.types.empty() && valeur.valeurs.empty();
          if ((valeur.exception.empty() && !vide) && ++differences <= 10)
            ADD_FAILURE() << "mode " << mode << " [" << e << "] value-only left " << Decrit(valeur);
          // The value-only form leaves no list to compare, so these four fields are copied from
          // the reference. The comparison then covers the result, the exception, the fault flag
          // and the detail.
          valeur.jetons = complete.jetons;
          valeur.types = complete.types;
          valeur.valeurs = complete.valeurs;
          valeur.reduction = complete.reduction;
          if (!(valeur == complete) && ++differences <= 10)
            ADD_FAILURE() << "mode " << mode << " [" << e << "] tour " << tour << "\n value: "
                          << Decrit(valeur) << "\n full: " << Decrit(complete);
        }
      }
    }
  }
  Dans_Sub = 0;
  Nom_Sub_Courante.clear();
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(Stats_Plans.Refus, avant.Refus);
  // Guards against an empty success: if plans were hardly replayed, the comparisons above would
  // match without testing them. The next check asks that at least one replay was given up.
  EXPECT_GT(Stats_Plans.Rejoues - avant.Rejoues, 5000u);
  EXPECT_GT(Stats_Plans.Abandons - avant.Abandons, 0u);
}

// A loop's expressions are recorded once and replayed; the recording is
// redone when a name changes its kind.
TEST_F(Expression, PlansAreReplayedAndFollowTheVariables) {
  Cree_Variable_Entiere("N%");
  const Statistiques_Plans avant = Stats_Plans;
  for (int i = 0; i < 10; ++i) {
    Ecrit_Valeur_Entiere(Index("N%"), i);
    EXPECT_EQ(Evalue_Expression_Numerique("N% * 3 + 1"), 3 * i + 1);
    EXPECT_EQ(SL_Express[0], std::to_string(3 * i + 1));
  }
  // Ten evaluations make one recording and nine replays. The token text is checked in each turn
  // too, as a replay must leave the list as the full algorithm does.
  EXPECT_EQ(Stats_Plans.Plans - avant.Plans, 1u);
  EXPECT_EQ(Stats_Plans.Rejoues - avant.Rejoues, 9u);
  // N% divides by zero: the replay gives up, the full algorithm raises.
  EXPECT_EQ(Evalue_Expression_Numerique("6 / N%"), 0.666666666666667);  // 15 digits
  Ecrit_Valeur_Entiere(Index("N%"), 0);
  // N% was 9 when this text was first evaluated. With 0 the lone INF raises, while 6 / N% / 2 in
  // the next line sets the flag, the same two outcomes as without plans.
  EXPECT_THROW(Evalue_Expression_Numerique("6 / N%"), Erreur_Externe);
  EXPECT_EQ(Evalue_Expression_Numerique("6 / N% / 2"), 0);
  EXPECT_EQ(Erreur_Evaluation, 1);
  EXPECT_EQ(Message_Erreur_Evaluation, "Error when dividing");
  // The same text once N% is a string: no longer a number.
  Supprime_Variable(Index("N%"));
  Cree_Variable_Chaine("N%");
  Ecrit_Valeur_Chaine(Index("N%"), "ab");
  EXPECT_EQ(Chaine("N% * 3 + 1"), kEchec);
  EXPECT_EQ(Chaine("N% + \"c\""), "abc");
  // Repeated so that the text is also evaluated after its first run with N% as a string.
  EXPECT_EQ(Chaine("N% + \"c\""), "abc");
  // Plans follow the switch that turns them off.
  Plans_Desactives = true;
  // Taken with plans already off; the evaluation that follows must give the same text without
  // raising the replay count.
  const uint64_t rejoues = Stats_Plans.Rejoues;
  EXPECT_EQ(Chaine("N% + \"c\""), "abc");
  EXPECT_EQ(Stats_Plans.Rejoues, rejoues);
  Plans_Desactives = false;
}

// A view of a part of a statement needs no copy; a view of a token of the
// list is evaluated as that token's text.
TEST_F(Expression, ViewsAndPreparedTexts) {
  const std::string instruction = "X = 2 * 3 + 1";
  EXPECT_EQ(Evalue_Expression_Numerique(std::string_view(instruction).substr(3)), 7);
  EXPECT_EQ(Evalue_Expression_Chaine(std::string_view(instruction).substr(4, 5)), "6");
  // The view ends before " junk" in the same storage, so the evaluator has to keep to the view's
  // length and not look for a terminating zero.
  EXPECT_TRUE(Evalue_Expression_Logique(std::string_view("1<2 junk").substr(0, 3)));
  Prepare_Expression("\"3*4\"+\"1=1\"");
  // The view points at the last character of the token 3*4, in storage that the evaluation itself
  // replaces, so the text must be secured before the list is emptied.
  EXPECT_EQ(Evalue_Expression_Numerique(std::string_view(SL_Express[0]).substr(2)), 4);
  Prepare_Expression("\"3*4\"+\"1=1\"");
  EXPECT_TRUE(Evalue_Expression_Logique(std::string_view(SL_Express[2])));

  Expression_Preparee e(" 2 * 3 ");
  EXPECT_EQ(Evalue_Expression_Numerique(e), 6);
  // The same prepared text goes to the string form and back to the numeric one, so whatever it
  // keeps must suit both modes.
  EXPECT_EQ(Evalue_Expression_Chaine(e), "6");
  EXPECT_EQ(Evalue_Expression_Numerique(e), 6);
  e.Change("1 = 1");
  EXPECT_EQ(e.Texte(), "1 = 1");
  EXPECT_TRUE(Evalue_Expression_Logique(e));
  EXPECT_TRUE(Evalue_Valeur_Logique(e));
  EXPECT_TRUE(SL_Express.empty());
  e.Change("1/0");
  // The value-only form raises on INF just as the ordinary one does.
  EXPECT_THROW(Evalue_Valeur_Numerique(e), Erreur_Externe);
  // A change of the separator empties the lexer's cache: the prepared text follows.
  e.Change("3/2");
  EXPECT_EQ(Evalue_Expression_Chaine(e), "1.5");
  Separateur_Decimal = ',';
  EXPECT_EQ(Evalue_Expression_Chaine(e), "1,5");
  Separateur_Decimal = '.';
  EXPECT_EQ(Evalue_Expression_Chaine(e), "1.5");
  EXPECT_EQ(Evalue_Valeur_Numerique(e), 1.5);
}

TEST_F(Expression, ResetEmptiesTheList) {
  Evalue_Expression_Chaine("1+2+3");
  // Guards the checks below: the evaluation must leave its result in the list, or there would be
  // nothing to empty.
  EXPECT_FALSE(SL_Express.empty());
  Vide_Expression();
  EXPECT_TRUE(SL_Express.empty());
  EXPECT_TRUE(Types_Express.empty());
  EXPECT_TRUE(Valeurs_Express.empty());
}

}  // namespace
