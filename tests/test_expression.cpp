// The expression evaluator: lexer and token types, the passes that prepare
// the list, the reducers of the numeric, string and logical loops, the entry
// points, the number texts, and the parser of assignment targets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"

namespace {

class Expression : public ::testing::Test {
 protected:
  void SetUp() override {
    Form1->Init_Analyseur_De_Ligne();
    Langue = 1;
    Erreur_Evaluation = 0;
    Message_Erreur_Evaluation.clear();
  }
  void TearDown() override {
    Langue = 1;
    Separateur_Decimal = '.';
    Erreur_Evaluation = 0;
    Message_Erreur_Evaluation.clear();
    Vide_Expression();
  }
};

constexpr const char* kEchec = "<failure>";

// The string evaluation of e, or kEchec when the fault flag is set.
std::string Chaine(const std::string& e) {
  std::string r = Evalue_Expression_Chaine(e);
  return Erreur_Evaluation != 0 ? std::string(kEchec) : r;
}

// The logical evaluation: "T", "F" or kEchec.
std::string Logique(const std::string& e) {
  bool r = Evalue_Expression_Logique(e);
  return Erreur_Evaluation != 0 ? std::string(kEchec) : (r ? "T" : "F");
}

std::string Jetons() {
  std::string r;
  for (size_t i = 0; i < SL_Express.size(); ++i) {
    if (i) r += "|";
    r += SL_Express[i];
  }
  return r;
}

int32_t Index(const std::string& nom) {
  int32_t k = 0;
  return Cherche_Variable(nom, k) ? k : 0;
}

// ---------------------------------------------------------------- lexer
TEST_F(Expression, LexerTypesAndTokens) {
  struct Cas {
    const char* texte;
    const char* types;
    const char* jetons;
  };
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

TEST_F(Expression, BadCharactersFailTheWholeExpression) {
  const char* mauvais[] = {"1\t+2", "1+2\t", "A;B", "A:B", "1!", "A&B", "#1", "'x", "[1]",
                           "caf\xE9", "A\xE9"};
  for (const char* e : mauvais) {
    EXPECT_FALSE(Decoupe_Expression(e)) << e;
    for (int langue : {1, 2}) {
      Langue = static_cast<uint8_t>(langue);
      EXPECT_EQ(Chaine(e), kEchec) << e;
      EXPECT_EQ(Message_Erreur_Evaluation, langue == 1
                                               ? "Sequence error, bad character"
                                               : "Erreur dans la s\xE9quence, mauvais caract\xE8re");
      Message_Erreur_Evaluation.clear();
      EXPECT_EQ(Evalue_Expression_Numerique(e), 0) << e;
      EXPECT_EQ(Erreur_Evaluation, 1) << e;
      EXPECT_FALSE(Evalue_Expression_Logique(e));
      EXPECT_EQ(Erreur_Evaluation, 1) << e;
    }
  }
}

TEST_F(Expression, PreparedListRemovesQuotesOfLiterals) {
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
      {"SIN(0)", kEchec},  // no implementation registered: never reduced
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
    Vide_Expression();
    Erreur_Evaluation = 0;
    Prepare_Expression(c.expression);
    Boucle_Reduction_Numerique();
    EXPECT_EQ(Types_Express, c.types_apres) << c.expression;
  }
  EXPECT_EQ(Chaine("2*3+4"), "10");
  EXPECT_EQ(Chaine("4+2*3"), "10");
  EXPECT_EQ(Chaine("(4+2)*3"), "18");
  EXPECT_EQ(Chaine("(1-2+3)*2"), "4");
  EXPECT_EQ(Chaine("-(1+2)"), kEchec);
}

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
  EXPECT_THROW(Evalue_Expression_Chaine("--5"), Erreur_Externe);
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
  EXPECT_EQ(Evalue_Expression_Numerique("\"12\""), 12);  // a text holding a number
  EXPECT_EQ(Evalue_Expression_Numerique("\"1\"+\"2\""), 12);
  EXPECT_DOUBLE_EQ(Evalue_Expression_Numerique("1/3"), 0.333333333333333);
  EXPECT_EQ(SL_Express[0], "0.333333333333333");  // PRINT takes the token text
  EXPECT_EQ(Evalue_Expression_Numerique("007"), 7);
  EXPECT_EQ(SL_Express[0], "007");

  // Failures set only the flag: the detail keeps what an earlier fault left.
  Message_Erreur_Evaluation = "earlier";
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

// The writer of number tokens gives exactly the text of the number format and
// the value that reading that text back gives.
TEST_F(Expression, NumberWriterMatchesTheFormatAndItsReadBack) {
  std::mt19937_64 alea(12345);
  std::vector<long double> valeurs = {0.0L, 1.0L, -1.0L, 0.5L, 0.1L, 1e-4L, 9.99995e-5L, 1e-5L,
                                      1e15L, 999999999999999.5L, 99999999999999.95L, 1e14L,
                                      0.30000000000000000001L, 2.5L, 1.0L / 3.0L, -2.0L / 3.0L,
                                      123456.7890123455L, 0.000123456789012345L};
  std::uniform_real_distribution<double> mantisse(1.0, 10.0);
  std::uniform_int_distribution<int> exposant(-7, 17);
  for (int i = 0; i < 200000; ++i) {
    long double v = static_cast<long double>(mantisse(alea)) * std::pow(10.0L, exposant(alea));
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
      if (valeur.Etat == 1) {
        ASSERT_EQ(valeur.Valeur, relu) << texte;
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
  Separateur_Decimal = ',';
  EXPECT_EQ(Chaine("3/2"), "1,5");
  EXPECT_THROW(Evalue_Expression_Chaine("1.5*2"), Erreur_Externe);
  EXPECT_EQ(Evalue_Expression_Numerique("3/2"), 1.5);
  EXPECT_EQ(SL_Express[0], "1,5");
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
  Message_Erreur_Evaluation.clear();
  EXPECT_EQ(Logique("1/0/2=1"), kEchec);
  EXPECT_EQ(Message_Erreur_Evaluation, "Error when dividing");
}

// ---------------------------------------------------------------- registry
TEST_F(Expression, FunctionRegistryDispatchesByNameAndShape) {
  EXPECT_NE(Cherche_Fonction(Motif_Fonction::F_N, "ADR"), nullptr);
  EXPECT_NE(Cherche_Fonction(Motif_Fonction::F_N, "adr"), nullptr);
  EXPECT_EQ(Cherche_Fonction(Motif_Fonction::F_NN, "ADR"), nullptr);

  // A test implementation of a two-number function under a name of the list.
  Enregistre_Fonction(Motif_Fonction::F_NN, "BIN_AND", [](Appel_Fonction& a) {
    a.Resultat_Entier(static_cast<int64_t>(a.Reel(1)) & static_cast<int64_t>(a.Reel(2)));
    return true;
  });
  EXPECT_EQ(Chaine("bin_and(6,3)"), "2");
  EXPECT_EQ(Chaine("BIN_AND(2+4,3)*10"), "20");
  EXPECT_EQ(Chaine("BIN_AND(6,BIN_AND(7,3))"), "2");
  // The first occurrence names no registered function: the later call waits.
  EXPECT_EQ(Chaine("MIN(1,2)+BIN_AND(6,3)"), kEchec);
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
  Enregistre_Fonction(Motif_Fonction::F_NN, "BIN_AND", nullptr);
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
  Ecrit_Valeur_Chaine(Index("Q$"), "\"\"x\"\"");
  Cree_Variable_Chaine("W$");
  Ecrit_Valeur_Chaine(Index("W$"), "\"\"\"\"");

  Prepare_Expression("A$ + \"x\"");
  EXPECT_EQ(Types_Express, "T+T");
  EXPECT_EQ(Jetons(), "ab|+|x");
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

  EXPECT_EQ(Evalue_Expression_Numerique("A%*X"), 0.7);
  EXPECT_EQ(Logique("X*3=0.3"), "T");
  EXPECT_EQ(Logique("A$=\"ab\""), "T");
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
  EXPECT_THROW(Evalue_Expression_Chaine("T%(1.5)"), Erreur_Externe);
  EXPECT_THROW(Evalue_Expression_Chaine("T%(3/2)"), Erreur_Externe);
  EXPECT_THROW(Evalue_Expression_Chaine("M(1,0.5)"), Erreur_Externe);
}

TEST_F(Expression, AddressOfAVariable) {
  Cree_Variable_Entiere("A%");
  Cree_Tableau_Reel_1D("R", 4);
  const int64_t a = Adresse_Variable(Index("A%"));
  const int64_t r = Adresse_Variable(Index("R"));
  Prepare_Expression("ADR(A%)");
  EXPECT_EQ(Types_Express, "F(N)");
  EXPECT_EQ(Jetons(), "ADR|(|" + std::to_string(a) + "|)");
  EXPECT_EQ(Chaine("ADR(A%)"), std::to_string(a));
  EXPECT_EQ(Chaine("adr(r)"), std::to_string(r));
  EXPECT_EQ(Evalue_Expression_Numerique("ADR(A%)+1"), static_cast<double>(a + 1));
  Prepare_Expression("ADR(Z%)");  // unknown: left as it is
  EXPECT_EQ(Types_Express, "F(V)");
  EXPECT_EQ(Chaine("ADR(Z%)"), kEchec);
}

TEST_F(Expression, LibraryFunctionNamesAreTypedF) {
  Prepare_Expression("FOO(1)");
  EXPECT_EQ(Types_Express, "V(N)");
  if (Table_Fonctions_Librairie.size() < 2) Table_Fonctions_Librairie.resize(2);
  Table_Fonctions_Librairie[1].Nom = "FOO";
  Nombre_Fonctions_Librairie = 1;
  EXPECT_TRUE(Est_Fonction_Numerique("foo"));
  Prepare_Expression("FOO(1)");
  EXPECT_EQ(Types_Express, "F(N)");
  Table_Fonctions_Librairie[1].Nom = "BAR";
  Prepare_Expression("FOO(1)");
  EXPECT_EQ(Types_Express, "V(N)");
  Nombre_Fonctions_Librairie = 0;
  Table_Fonctions_Librairie[1].Nom.clear();
  EXPECT_FALSE(Est_Fonction_Numerique("FOO"));
}

TEST_F(Expression, FunctionNameLists) {
  for (const char* n : {"ABS", "adr", "O3D_Z_SCALE", "ITEM_INDEX", "LEFT", "MOD", "MESSAGE_INPUT"}) {
    EXPECT_TRUE(Est_Fonction_Numerique(n)) << n;
    EXPECT_FALSE(Est_Fonction_Chaine(n)) << n;
  }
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
    int32_t type, i1, i2;
    const char* anglais;
    const char* francais;
  };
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
      std::string nom, message = "old";
      int32_t type = 0, i1 = -7, i2 = -7, k = 0;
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
  EXPECT_THROW(Analyse_Cible_Affectation("T%(X)", nom, type, message, i2, i1, k), Erreur_Externe);
}

TEST_F(Expression, ATokenOfTheListCanBeEvaluated) {
  Prepare_Expression("\"3*4\"+\"1=1\"");
  ASSERT_EQ(SL_Express.size(), 3u);
  EXPECT_EQ(Evalue_Expression_Chaine(SL_Express[0]), "12");
  Prepare_Expression("\"3*4\"+\"1=1\"");
  EXPECT_EQ(Evalue_Expression_Numerique(SL_Express[0]), 12);
  Prepare_Expression("\"3*4\"+\"1=1\"");
  EXPECT_TRUE(Evalue_Expression_Logique(SL_Express[2]));
}

TEST_F(Expression, ResetEmptiesTheList) {
  Evalue_Expression_Chaine("1+2+3");
  EXPECT_FALSE(SL_Express.empty());
  Vide_Expression();
  EXPECT_TRUE(SL_Express.empty());
  EXPECT_TRUE(Types_Express.empty());
  EXPECT_TRUE(Valeurs_Express.empty());
}

}  // namespace
