// The mathematical functions: ABS to WRAP_VALUE, EVEN and ODD, the bitwise
// functions, MAX, MIN, MOD, POWER and the curves; their faults in both
// languages, the angle unit, the INF and NAN texts, RND and the replay of
// recorded plans.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/functions.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

class FonctionsMath : public Banc_Evaluateur {};

constexpr const char* kExterne = "<Erreur Externe>";

// The text an expression gives; on a fault "!" followed by the detail; an
// uncaught conversion fault gives kExterne.
std::string Evalue(const std::string& e) {
  const std::string r = Texte_Evalue(e);
  return !r.empty() && r[0] == '#' ? kExterne : r;
}

struct Cas {
  std::string expression;
  std::string attendu;
};

void Verifie(const std::vector<Cas>& cas) {
  for (const Cas& c : cas) EXPECT_EQ(Evalue(c.expression), c.attendu) << c.expression;
}

TEST_F(FonctionsMath, OneArgumentFunctionsInRadians) {
  Verifie({
      {"ABS(-3)", "3"},
      {"abs(-3)", "3"},
      {"ABS(ABS(-2))", "2"},
      {"ABS(0.5)", "0.5"},
      {"ATN(1)", "0.785398163397448"},
      {"SIN(0)", "0"},
      {"COS(0)", "1"},
      {"TAN(1)", "1.5574077246549"},
      {"ASIN(1)", "1.5707963267949"},
      {"ACOS(-1)", "3.14159265358979"},
      {"ACOS(1)", "0"},
      {"HSIN(1)", "1.1752011936438"},
      {"HCOS(0)", "1"},
      {"HTAN(1)", "0.761594155955765"},
      {"DEGREE_TO_RADIAN(180)", "3.14159265358979"},
      {"RADIAN_TO_DEGREE(1)", "57.2957795130823"},
      {"RADIAN_TO_DEGREE(DEGREE_TO_RADIAN(30))", "30"},
      {"EXP(1)", "2.71828182845905"},
      {"EXP(0)", "1"},
      {"LOG(1)", "0"},
      {"LOG(EXP(2))", "2"},
      {"LOG10(1000)", "3"},
      {"LOG2(8)", "3"},
      {"LOG2(0.5)", "-1"},
      {"SQR(0)", "0"},
      {"SQR(2)", "1.4142135623731"},
      {"SQR(16)", "4"},
      {"SGN(-5)", "-1"},
      {"SGN(0)", "0"},
      {"SGN(0.001)", "1"},
      {"SIN(0)+COS(0)*2", "2"},
  });
}

TEST_F(FonctionsMath, IntFracAndWrapValue) {
  Verifie({
      {"INT(2.7)", "2"},
      {"INT(-2.7)", "-3"},
      {"INT(-2)", "-2"},  // a negative whole number is itself
      {"INT(-2.5)", "-3"},
      {"INT(-0.5)", "-1"},
      {"INT(0)", "0"},
      {"INT(-0.0)", "0"},
      {"FRAC(-1.25)", "-0.25"},
      {"FRAC(-2.75)", "-0.75"},
      {"FRAC(1.1)", "0.1"},
      {"FRAC(3)", "0"},
      {"WRAP_VALUE(370)", "10"},
      {"WRAP_VALUE(-30)", "330"},
      {"WRAP_VALUE(360)", "0"},
      {"WRAP_VALUE(-360)", "0"},
      {"WRAP_VALUE(725.5)", "5.5"},
      {"WRAP_VALUE(0)", "0"},
      // Just below 0 the wrapped value rounds to 360, which is 0.
      {"WRAP_VALUE(-0.00000000000000001)", "0"},
      // Far beyond the range of exact quotients: the exact remainder.
      {"WRAP_VALUE(100000000000000000000)", "280"},
  });
}

TEST_F(FonctionsMath, AnglesFollowTheUnit) {
  Form1->Mode_Radians = 0;
  Verifie({
      {"SIN(90)", "1"},
      {"SIN(30)", "0.5"},
      {"COS(180)", "-1"},
      {"COS(60)", "0.5"},
      {"TAN(45)", "1"},
      {"ATN(1)", "45"},
      {"ASIN(1)", "90"},
      {"ACOS(0)", "90"},
      {"ACOS(-1)", "180"},
      // Never converted.
      {"HSIN(1)", "1.1752011936438"},
      {"DEGREE_TO_RADIAN(180)", "3.14159265358979"},
      {"RADIAN_TO_DEGREE(1)", "57.2957795130823"},
  });
  // The statements set the unit for the expressions that follow.
  Execution r =
      Lance("DIM A, B, C\nDEGREES\nA = SIN(90)\nRADIANS\nB = ATN(1)\nDEGREES\nC = ATN(1)");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Valeur_Reelle("A"), 1);
  EXPECT_EQ(Format_Nombre(Valeur_Reelle("B")), "0.785398163397448");
  EXPECT_EQ(Valeur_Reelle("C"), 45);
}

TEST_F(FonctionsMath, InfiniteAndNotANumberResults) {
  Verifie({
      {"EXP(710)", "INF"},  // past the double range
      {"EXP(-1000)", "0"},
      {"HSIN(1000)", "INF"},
      {"HSIN(-1000)", "-INF"},
      {"POWER(10, 400)", "INF"},
      {"POWER(-10, 401)", "-INF"},
      {"POWER(0, 0-1)", "INF"},
      {"POWER(-8, 1/3)", "NAN"},
      {"MOD(1, 0)", "NAN"},
      {"MOD(0, 0)", "NAN"},
      // A value that the arithmetic keeps beyond the double range overflows
      // once a function stores it.
      {"ABS(1" + std::string(400, '0') + ")", "INF"},
  });
  // An argument holding INF or NAN faults when it is read: uncaught, except
  // in EVEN and ODD, which read it under their handler.
  Verifie({
      {"ABS(1/0)", kExterne},
      {"ACOS(1/0)", kExterne},
      {"LOG(0/0)", kExterne},
      {"RND(1/0)", kExterne},
      {"MAX(1/0, 1)", kExterne},
      {"POWER(2, 0/0)", kExterne},
      {"BIN_AND(1/0, 1)", kExterne},
      {"CURVE_VALUE(1, 2, 1/0)", kExterne},
      {"ABS(1.2.3)", kExterne},
      {"EVEN(1/0)", "!Error in function"},
      {"ODD(0/0)", "!Error in function"},
  });
}

TEST_F(FonctionsMath, FaultsAndTheirDetails) {
  struct Cas_Detail {
    const char* expression;
    const char* anglais;
    const char* francais;
  };
  const Cas_Detail cas[] = {
      {"ACOS(1.0000001)", "Number not between -1 and 1", "Nombre non compris entre -1 et 1"},
      {"ASIN(-2)", "Number not between -1 and 1", "Nombre non compris entre -1 et 1"},
      {"LOG(0)", "LOG(number<=0) is not possible", "LOG(nombre<=0) n'est pas possible"},
      {"LOG10(-1)", "LOG10(number<=0) is not possible", "LOG10(nombre<=0) n'est pas possible"},
      {"LOG2(0)", "LOG2(number<=0) is not possible", "LOG2(nombre<=0) n'est pas possible"},
      {"SQR(-1)", "Function call with negative or zero value",
       "Appel interdit d'une fonction avec valeur n\xE9gative ou nulle"},
      {"RND(0)", "Function call with negative or zero value",
       "Appel interdit d'une fonction avec valeur n\xE9gative ou nulle"},
      {"RND(-1)", "Function call with negative or zero value",
       "Appel interdit d'une fonction avec valeur n\xE9gative ou nulle"},
      {"EVEN(2.5)", "Error in function", "Erreur dans une fonction"},
      {"EVEN(2.0)", "Error in function", "Erreur dans une fonction"},  // a literal keeps its text
      {"ODD(10000000000)", "Error in function", "Erreur dans une fonction"},
      {"BIN_AND(100000000000000000000, 1)", "Error in function", "Erreur dans une fonction"},
  };
  for (const Cas_Detail& c : cas) {
    Langue = 1;
    EXPECT_EQ(Evalue(c.expression), std::string("!") + c.anglais) << c.expression;
    Langue = 2;
    EXPECT_EQ(Evalue(c.expression), std::string("!") + c.francais) << c.expression;
  }
}

TEST_F(FonctionsMath, EvenAndOdd) {
  Verifie({
      {"EVEN(4)", "1"},
      {"EVEN(3)", "0"},
      {"EVEN(0)", "1"},
      {"EVEN(-2)", "1"},
      {"ODD(-3)", "1"},
      {"ODD(4)", "0"},
      {"ODD(2147483647)", "1"},
      {"EVEN(-2147483648)", "1"},
      {"EVEN(2*2)", "1"},  // a computed whole number is an integer text
  });
}

TEST_F(FonctionsMath, SeveralArguments) {
  Verifie({
      {"BIN_AND(12, 10)", "8"},
      {"BIN_OR(12, 10)", "14"},
      {"BIN_XOR(12, 10)", "6"},
      {"BIN_AND(2.5, 3)", "2"},  // halves to even
      {"BIN_AND(3.5, 7)", "4"},
      {"BIN_AND(-1, 255)", "255"},
      {"BIN_XOR(-1, 0)", "-1"},
      // Outside 32 bits: the low 32 bits, as an integer variable keeps them.
      {"BIN_OR(4294967295, 0)", "-1"},
      {"BIN_AND(4294967297, 3)", "1"},
      {"BIN_OR(2147483648, 0)", "-2147483648"},
      {"MAX(2, 3)", "3"},
      {"MAX(3, 2)", "3"},
      {"MAX(-1, 0-2)", "-1"},
      {"MIN(2, 2)", "2"},
      {"MIN(1, 0-2)", "-2"},
      {"MIN(0.5, 0.25)", "0.25"},
      {"MOD(-7, 3)", "-1"},
      {"MOD(7, 0-3)", "1"},
      {"MOD(7.5, 2)", "1.5"},
      {"MOD(6, 3)", "0"},
      {"MOD(100000000000000000000, 3)", "1"},  // the exact remainder
      {"POWER(2, 10)", "1024"},
      {"POWER(2, 0-1)", "0.5"},
      {"POWER(-2, 3)", "-8"},
      {"POWER(9, 0.5)", "3"},
      {"POWER(0, 0)", "1"},
      {"CURVE_VALUE(10, 2, 1)", "4"},
      {"CURVE_ANGLE(10, 2, 1)", "4"},
      {"CURVE_VALUE(0, 8, 2)", "4"},
      {"MAX(1, 2) + MIN(3, 4) * 2", "8"},
      {"max(abs(-5), 4)", "5"},
  });
}

TEST_F(FonctionsMath, ProgramsReportError29WithTheDetail) {
  const std::string e29 = "(29) Not correct arithmetic expression : ";
  Verifie_Boites({
      {"DIM A\nA = SQR(-1)", e29 + "Function call with negative or zero value. Line : 2"},
      {"DIM A\nA = 1 + LOG(0)", e29 + "LOG(number<=0) is not possible. Line : 2"},
      {"DIM A\nA = ACOS(2)", e29 + "Number not between -1 and 1. Line : 2"},
      {"DIM A\nA = EVEN(1.5)", e29 + "Error in function. Line : 2"},
      {"DIM A\nA = RND(0)", e29 + "Function call with negative or zero value. Line : 2"},
      {"DIM A\nA = ABS(1/0)", "Erreur Externe*"},
      {"DIM A\nA = MOD(7, 2)", ""},
  });
}

TEST_F(FonctionsMath, RndStaysInRange) {
  std::set<std::string> vus;
  double somme = 0;
  for (int i = 0; i < 4000; ++i) {
    const double v = Evalue_Expression_Numerique("RND(10)");
    ASSERT_EQ(Erreur_Evaluation, 0);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    somme += v;
    vus.insert(Format_Nombre(v));
  }
  EXPECT_GT(vus.size(), 3900u);  // every call draws again, also on replay
  // |g| for g of mean 5 and deviation 10, kept below 10: a mean near 4.69.
  EXPECT_NEAR(somme / 4000, 4.69, 0.25);

  // Very small arguments: every result lies below x once written.
  const std::string petit = "0." + std::string(319, '0') + "1";  // 1E-320, a denormal double
  const std::string minuscule = "0." + std::string(330, '0') + "1";
  for (int i = 0; i < 200; ++i) {
    long double lu = -1;
    ASSERT_TRUE(Lit_Nombre(Evalue("RND(" + petit + ")"), lu));
    ASSERT_GE(lu, 0);
    ASSERT_LT(lu, 1e-320L);
    ASSERT_EQ(Evalue("RND(" + minuscule + ")"), "0");
  }
  // Past the double range the draw ends too (it overflows as any result).
  const std::string r = Evalue("RND(1" + std::string(400, '0') + ")");
  EXPECT_NE(r[0], '!');
}

TEST_F(FonctionsMath, ReplayedPlansGiveTheFullResults) {
  // Y = SIN(X) * SQR(X) for many X: after the first run the evaluator
  // replays the recorded plan; every value must be the one the texts give.
  const uint64_t avant = Stats_Plans.Rejoues;
  Execution r = Lance(
      "DIM I%, X, R(400)\nFOR I% = 0 TO 400\nX = I% / 7\nR(I%) = SIN(X) * SQR(X)\nNEXT I%");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_GT(Stats_Plans.Rejoues, avant + 300);
  // The line with the functions itself is replayed.
  const uint64_t debut = Stats_Plans.Rejoues;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Evalue("SIN(X) * SQR(X)"), Evalue("SIN(400/7) * SQR(400/7)"));
  EXPECT_GE(Stats_Plans.Rejoues, debut + 9);
  auto relu = [](long double v) {
    long double t = 0;
    EXPECT_TRUE(Lit_Nombre(Format_Nombre(v), t));
    return t;
  };
  for (int i = 0; i <= 400; ++i) {
    // X as stored, then read back from its text in the expression.
    const long double x = relu(static_cast<double>(relu(static_cast<long double>(i) / 7)));
    const long double s = relu(static_cast<double>(std::sin(x)));
    const long double q = relu(static_cast<double>(std::sqrt(x)));
    const double attendu = static_cast<double>(relu(s * q));
    ASSERT_EQ(Format_Nombre(Lit_Element_Reel_1D("R", i)), Format_Nombre(attendu)) << i;
    ASSERT_NEAR(Lit_Element_Reel_1D("R", i), std::sin(i / 7.0) * std::sqrt(i / 7.0), 1e-12) << i;
  }

  // A replayed plan reads the angle unit afresh.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Evalue("SIN(90)"), "0.893996663600558");
  Form1->Mode_Radians = 0;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Evalue("SIN(90)"), "1");
  // And a fault met on replay is reported as by the full algorithm.
  Execution f = Lance("DIM I%, A\nFOR I% = 3 TO -1 STEP -1\nA = LOG(I%)\nNEXT I%");
  EXPECT_EQ(f.Boite(),
            "(29) Not correct arithmetic expression : LOG(number<=0) is not possible. Line : 3");
}

}  // namespace

// The short reduction of COS, SIN and TAN gives the library's double on
// random arguments of every size it serves, on the angles a program in
// degrees makes, and around the multiples of pi/2 where it loses digits.
TEST(Trigonometrie, GivesTheLibrarysDoubles) {
  std::mt19937_64 alea(20261226);
  std::uniform_real_distribution<double> grand(-1100000.0, 1100000.0), petit(-8.0, 8.0);
  std::vector<long double> x;
  for (int i = 0; i < 150000; ++i) {
    x.push_back(static_cast<long double>(grand(alea)));
    x.push_back(static_cast<long double>(petit(alea)));
    x.push_back(static_cast<long double>(i) / 1000 / 57.295779513082320873L);
  }
  const long double pi_sur_2 = 1.5707963267948966192313216916397514L;
  for (int m = -20000; m <= 20000; ++m)
    for (long double d : {0.0L, 1e-7L, -2e-6L, 3e-5L, 1e-12L})
      x.push_back(static_cast<long double>(m) * pi_sur_2 + d);
  for (char f : {'C', 'S', 'T'}) {
    int ecarts = 0;
    for (long double v : x) {
      const long double attendu =
          f == 'C' ? std::cos(v) : f == 'S' ? std::sin(v) : std::tan(v);
      if (Trigonometrie(f, v) != static_cast<double>(attendu) && ++ecarts <= 5)
        ADD_FAILURE() << f << " of " << static_cast<double>(v);
    }
    EXPECT_EQ(ecarts, 0) << f;
  }
}
