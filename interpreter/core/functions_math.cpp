// The mathematical functions: F(N) (ABS, SIN, LOG, INT, RND, EVEN...), F(N,N)
// (BIN_AND, MAX, MOD, POWER...) and F(N,N,N) (CURVE_ANGLE, CURVE_VALUE).
//
// Arguments are read as extended reals and the computation runs in extended
// precision; every result is then stored as a double before it is written
// with the number format, so that an overflow of the double range gives INF
// and the digits are those of a double. The floating-point exceptions are
// masked: overflow, division by zero and invalid operations give INF and NAN.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "interpreter/core/functions.h"
#include "interpreter/core/nombre_15.h"
#include "interpreter/core/unit1.h"

namespace {

// 180 / pi: degrees = radians * factor.
constexpr long double kFacteur_Degres = 57.295779513082320873L;

// v stored as a double, rounding to nearest: a finite value past the double
// range gives the largest double or an infinity, as the processor's store.
double En_Double(long double v) {
  static const long double limite = std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 970);
  if (std::isfinite(v) && std::fabs(v) > DBL_MAX) {
    if (std::fabs(v) >= limite) return v < 0 ? -HUGE_VAL : HUGE_VAL;
    return v < 0 ? -DBL_MAX : DBL_MAX;
  }
  return static_cast<double>(v);
}

// Past pi/4 the library reduces an extended argument by pi/2 with a long
// multiple-precision product. Up to 2^20 a reduction by pi/2 in four parts
// (each of the first three times the quotient is exact) gives the function
// within a few units of the extended format's last place of the library's
// value; both then give the same double unless the value lies near a point
// halfway between two doubles, where the library computes it. An argument
// close to a multiple of pi/2, whose remainder the reduction would lose
// digits of, goes to the library as well.
constexpr long double kDeux_Sur_Pi = 0.636619772367581343075535053490057448L;
constexpr long double kPi_Sur_2_1 = 1.57079632673412561417e+00L;  // 33 bits each
constexpr long double kPi_Sur_2_2 = 6.07710050630396597660e-11L;
constexpr long double kPi_Sur_2_3 = 2.02226624871116645580e-21L;
constexpr long double kPi_Sur_2_4 = 8.47842766036889956997e-32L;
static_assert(LDBL_MANT_DIG == 64, "the extended format has a 64-bit significand");

// Whether v stored as a double rounds the same way from anywhere within 64
// units of its last place: the 11 bits a double drops are far from half.
bool Loin_Du_Milieu(long double v) {
  uint64_t significande;
  std::memcpy(&significande, &v, sizeof significande);
  const int bas = static_cast<int>(significande & 0x7FF);
  return bas > 0x400 + 64 || bas < 0x400 - 64;
}

long double Trigonometrie_Bibliotheque(char fonction, long double x) {
  return fonction == 'C' ? std::cos(x) : fonction == 'S' ? std::sin(x) : std::tan(x);
}

}  // namespace

double Trigonometrie(char fonction, long double x) {
  const long double ax = std::fabs(x);
  if (ax > 0.785L && ax < 1048576.0L) {
    const long double n = __builtin_rintl(x * kDeux_Sur_Pi);
    long double r = x - n * kPi_Sur_2_1;
    r -= n * kPi_Sur_2_2;
    r -= n * kPi_Sur_2_3;
    r -= n * kPi_Sur_2_4;
    if (std::fabs(r) > 1e-6L) {
      const int q = static_cast<int>(static_cast<int64_t>(n) & 3);
      long double v;
      if (fonction == 'S')
        v = q == 0 ? sinl(r) : q == 1 ? cosl(r) : q == 2 ? -sinl(r) : -cosl(r);
      else if (fonction == 'C')
        v = q == 0 ? cosl(r) : q == 1 ? -sinl(r) : q == 2 ? -cosl(r) : sinl(r);
      else
        v = (q & 1) ? -1 / tanl(r) : tanl(r);
      if (Loin_Du_Milieu(v)) return static_cast<double>(v);
    }
  }
  return En_Double(Trigonometrie_Bibliotheque(fonction, x));
}

namespace {

void Resultat(Appel_Fonction& a, long double v) {
  a.Resultat_Reel(static_cast<long double>(En_Double(v)));
}

// The rows that compute under a handler: any fault inside the computation
// becomes "Error in function".
template <class Calcul>
bool Sous_Garde(Calcul calcul) {
  try {
    return calcul();
  } catch (const std::exception&) {
    return Echec_Fonction(Detail_Fonction::Erreur_Fonction);
  }
}

bool En_Degres() { return Form1->Mode_Radians == 0; }

// An angle argument in radians.
long double Angle(long double x) { return En_Degres() ? x / kFacteur_Degres : x; }
// An angle result in the current unit.
long double Angle_Resultat(long double r) { return En_Degres() ? r * kFacteur_Degres : r; }

// ---------------------------------------------------------------- F(N)
bool Fonction_ABS(Appel_Fonction& a) {
  Resultat(a, std::fabs(a.Reel(1)));
  return true;
}

// ACOS, ASIN.
bool Fonction_Arc(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  const bool cosinus = a.Nom == "ACOS";
  return Sous_Garde([&] {
    if (x < -1 || x > 1) return Echec_Fonction(Detail_Fonction::Hors_Moins_1_Et_1);
    Resultat(a, Angle_Resultat(cosinus ? std::acos(x) : std::asin(x)));
    return true;
  });
}

bool Fonction_ATN(Appel_Fonction& a) {
  Resultat(a, Angle_Resultat(std::atan(a.Reel(1))));
  return true;
}

// COS, SIN, TAN.
bool Fonction_Trigonometrique(Appel_Fonction& a) {
  a.Resultat_Reel(static_cast<long double>(Trigonometrie(a.Nom[0], Angle(a.Reel(1)))));
  return true;
}

// HCOS, HSIN, HTAN: never converted.
bool Fonction_Hyperbolique(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  const char c = a.Nom[1];
  Resultat(a, c == 'C' ? std::cosh(x) : c == 'S' ? std::sinh(x) : std::tanh(x));
  return true;
}

bool Fonction_DEGREE_TO_RADIAN(Appel_Fonction& a) {
  Resultat(a, a.Reel(1) / kFacteur_Degres);
  return true;
}

bool Fonction_RADIAN_TO_DEGREE(Appel_Fonction& a) {
  Resultat(a, a.Reel(1) * kFacteur_Degres);
  return true;
}

bool Fonction_EXP(Appel_Fonction& a) {
  Resultat(a, std::exp(a.Reel(1)));
  return true;
}

// LOG, LOG10, LOG2.
bool Fonction_LOG(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  const std::string_view nom = a.Nom;
  return Sous_Garde([&] {
    if (x <= 0)
      return Echec_Fonction(nom == "LOG"    ? Detail_Fonction::Log_Negatif
                            : nom == "LOG10" ? Detail_Fonction::Log10_Negatif
                                             : Detail_Fonction::Log2_Negatif);
    Resultat(a, nom == "LOG" ? std::log(x) : nom == "LOG10" ? std::log10(x) : std::log2(x));
    return true;
  });
}

bool Fonction_SQR(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  return Sous_Garde([&] {
    if (x < 0) return Echec_Fonction(Detail_Fonction::Valeur_Negative_Ou_Nulle);
    Resultat(a, std::sqrt(x));
    return true;
  });
}

// The largest whole number not above x: INT(-2) = -2, INT(-2.5) = -3.
bool Fonction_INT(Appel_Fonction& a) {
  Resultat(a, std::floor(a.Reel(1)));
  return true;
}

// x minus its whole part towards zero, with the sign of x.
bool Fonction_FRAC(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  Resultat(a, x - std::trunc(x));
  return true;
}

bool Fonction_SGN(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  Resultat(a, x > 0 ? 1 : x < 0 ? -1 : 0);
  return true;
}

// A uniform draw in [0, 1) from the generator seeded at start-up.
long double Uniforme() {
  return static_cast<long double>(std::rand()) / (static_cast<long double>(RAND_MAX) + 1);
}

// A standard normal deviate by the polar method.
long double Normale() {
  long double u = 0, s = 0;
  do {
    u = 2 * Uniforme() - 1;
    const long double v = 2 * Uniforme() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);  // s = 0 would give 0 * INF
  return u * std::sqrt(-2 * std::log(s) / s);
}

// 0 <= RND(x) < x: |g| for g normal of mean x/2 and deviation x, drawn again
// while it is not below x. A draw that the double and the 15 digits of the
// result would round up to x is drawn again too. Past the double range the
// result overflows to INF as any result does.
bool Fonction_RND(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  if (x <= 0) return Echec_Fonction(Detail_Fonction::Valeur_Negative_Ou_Nulle);
  if (!std::isfinite(x)) return Echec_Fonction(Detail_Fonction::Erreur_Fonction);
  // Some |g| rounds to 0 for every x, so each draw is accepted with a fair
  // chance; the bound only makes the end certain (0 is in range).
  for (int essai = 0; essai < 100000; ++essai) {
    // x * |1/2 + z| is |x/2 + z x| without an overflow of z x near the top
    // of the range.
    const long double y = std::fabs(x * (0.5L + Normale()));
    if (!(y < x)) continue;
    const double d = En_Double(y);
    if (x <= DBL_MAX) {
      long double relue = 0;
      if (!Valeur_Relue(d, relue) || !(relue < x)) continue;
    }
    a.Resultat_Reel(d);
    return true;
  }
  a.Resultat_Reel(0);
  return true;
}

// The remainder x - Int(x / m) * m, Int dropping the fraction. When the
// quotient is too large for its fraction to exist in extended precision the
// formula gives no remainder at all: the exact remainder is taken there.
long double Reste(long double x, long double m) {
  const long double q = x / m;
  if (std::fabs(q) >= 0x1p63L) return std::fmod(x, m);
  return x - std::trunc(q) * m;
}

// x wrapped into [0, 360).
bool Fonction_WRAP_VALUE(Appel_Fonction& a) {
  long double r = Reste(a.Reel(1), 360);
  if (r < 0) r += 360;
  double d = En_Double(r);
  long double relue = 0;
  // A value just below 360 whose digits round to 360 is 0 once wrapped.
  if (!Valeur_Relue(d, relue) || relue >= 360) d = 0;
  a.Resultat_Reel(d);
  return true;
}

// EVEN, ODD: the argument is an integer text, read under the handler.
bool Fonction_Parite(Appel_Fonction& a) {
  const bool pair = a.Nom == "EVEN";
  return Sous_Garde([&] {
    int32_t i = 0;
    if (!a.Lit_Entier(1, i)) return Echec_Fonction(Detail_Fonction::Erreur_Fonction);
    Resultat(a, ((i % 2 == 0) == pair) ? 1 : 0);
    return true;
  });
}

// ---------------------------------------------------------------- F(N,N)
// An argument of BIN_AND, BIN_OR, BIN_XOR: rounded half to even, its low 32
// bits as a signed integer (as an integer variable keeps it); a value past
// the 64-bit range has no such bits.
bool Mot_32(Appel_Fonction& a, int k, int32_t& mot) {
  const long double x = a.Reel(k);
  if (!(std::fabs(x) < 0x1p63L)) return Echec_Fonction(Detail_Fonction::Erreur_Fonction);
  mot = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a.Arrondi_Reel(k))));
  return true;
}

bool Fonction_Binaire(Appel_Fonction& a) {
  int32_t x = 0, y = 0;
  if (!Mot_32(a, 1, x) || !Mot_32(a, 2, y)) return false;
  const std::string_view nom = a.Nom;
  a.Resultat_Entier(nom == "BIN_AND" ? (x & y) : nom == "BIN_OR" ? (x | y) : (x ^ y));
  return true;
}

// MAX, MIN, MOD, POWER: the arguments are read first, the computation runs
// under the handler.
bool Fonction_Deux_Reels(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  const long double y = a.Reel(2);
  const std::string_view nom = a.Nom;
  return Sous_Garde([&] {
    long double r = 0;
    if (nom == "MAX")
      r = x > y ? x : y;
    else if (nom == "MIN")
      r = x >= y ? y : x;
    else if (nom == "MOD")
      r = Reste(x, y);  // MOD(x, 0) is NAN
    else
      r = std::pow(x, y);  // a negative base with a fractional exponent: NAN
    Resultat(a, r);
    return true;
  });
}

// ---------------------------------------------------------------- F(N,N,N)
// CURVE_ANGLE, CURVE_VALUE: b + (c / 4) * (a - b).
bool Fonction_Courbe(Appel_Fonction& a) {
  const long double x = a.Reel(1);
  const long double y = a.Reel(2);
  const long double c = a.Reel(3);
  Resultat(a, y + (c / 4) * (x - y));
  return true;
}

}  // namespace

void Enregistre_Fonctions_Mathematiques() {
  Enregistre_Fonctions({
      {Motif_Fonction::F_N, "ABS", Fonction_ABS},
      {Motif_Fonction::F_N, "ACOS", Fonction_Arc},
      {Motif_Fonction::F_N, "ASIN", Fonction_Arc},
      {Motif_Fonction::F_N, "ATN", Fonction_ATN},
      {Motif_Fonction::F_N, "COS", Fonction_Trigonometrique},
      {Motif_Fonction::F_N, "SIN", Fonction_Trigonometrique},
      {Motif_Fonction::F_N, "TAN", Fonction_Trigonometrique},
      {Motif_Fonction::F_N, "HCOS", Fonction_Hyperbolique},
      {Motif_Fonction::F_N, "HSIN", Fonction_Hyperbolique},
      {Motif_Fonction::F_N, "HTAN", Fonction_Hyperbolique},
      {Motif_Fonction::F_N, "DEGREE_TO_RADIAN", Fonction_DEGREE_TO_RADIAN},
      {Motif_Fonction::F_N, "RADIAN_TO_DEGREE", Fonction_RADIAN_TO_DEGREE},
      {Motif_Fonction::F_N, "EXP", Fonction_EXP},
      {Motif_Fonction::F_N, "LOG", Fonction_LOG},
      {Motif_Fonction::F_N, "LOG10", Fonction_LOG},
      {Motif_Fonction::F_N, "LOG2", Fonction_LOG},
      {Motif_Fonction::F_N, "SQR", Fonction_SQR},
      {Motif_Fonction::F_N, "INT", Fonction_INT},
      {Motif_Fonction::F_N, "FRAC", Fonction_FRAC},
      {Motif_Fonction::F_N, "SGN", Fonction_SGN},
      {Motif_Fonction::F_N, "WRAP_VALUE", Fonction_WRAP_VALUE},
      {Motif_Fonction::F_N, "EVEN", Fonction_Parite},
      {Motif_Fonction::F_N, "ODD", Fonction_Parite},
      {Motif_Fonction::F_NN, "BIN_AND", Fonction_Binaire},
      {Motif_Fonction::F_NN, "BIN_OR", Fonction_Binaire},
      {Motif_Fonction::F_NN, "BIN_XOR", Fonction_Binaire},
      {Motif_Fonction::F_NN, "MAX", Fonction_Deux_Reels},
      {Motif_Fonction::F_NN, "MIN", Fonction_Deux_Reels},
      {Motif_Fonction::F_NN, "MOD", Fonction_Deux_Reels},
      {Motif_Fonction::F_NN, "POWER", Fonction_Deux_Reels},
      {Motif_Fonction::F_NNN, "CURVE_ANGLE", Fonction_Courbe},
      {Motif_Fonction::F_NNN, "CURVE_VALUE", Fonction_Courbe},
      {Motif_Fonction::F_N, "RND", Fonction_RND, Rejeu_Fonction::Aleatoire},
  });
}
