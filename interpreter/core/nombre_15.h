#pragma once
// The 15 significant digits of the number format, computed on the value
// alone: the digits of the fixed notation, and the value that the text of a
// number reads back as. Inline: the evaluator's plans call them for every
// arithmetic step.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/number_format.h"

namespace nombre_15 {

constexpr uint64_t kPuissances10[20] = {1ULL,
                                        10ULL,
                                        100ULL,
                                        1000ULL,
                                        10000ULL,
                                        100000ULL,
                                        1000000ULL,
                                        10000000ULL,
                                        100000000ULL,
                                        1000000000ULL,
                                        10000000000ULL,
                                        100000000000ULL,
                                        1000000000000ULL,
                                        10000000000000ULL,
                                        100000000000000ULL,
                                        1000000000000000ULL,
                                        10000000000000000ULL,
                                        100000000000000000ULL,
                                        1000000000000000000ULL,
                                        10000000000000000000ULL};

// The 15 significant digits of v for the fixed notation of the number
// format, computed exactly: |v| is M * 2^-s with a 64-bit M, so the digits are
// M * 10^k / 2^s rounded half to even in 128-bit integers; |v| rounds to
// q / 10^k, with q of 15 digits and the decimal exponent exposant. The value
// read back from the text is q / 10^k, both exact in extended precision, so
// one correctly rounded division gives what the conversion of the text gives.
// False when the number needs the scientific notation.
inline bool Decimales_Fixes(long double v, uint64_t& quotient, int& puissance, int& exposant_decimal) {
  // The extended format: a 64-bit mantissa with its leading bit, a 15-bit
  // biased exponent; |v| = m * 2^(exposant - 16383 - 63) for a normal number.
  static_assert(std::numeric_limits<long double>::digits == 64);
  unsigned char octets[sizeof(long double)];
  std::memcpy(octets, &v, sizeof v);
  uint64_t m = 0;
  std::memcpy(&m, octets, 8);
  uint16_t haut = 0;
  std::memcpy(&haut, octets + 8, 2);
  const int biais = haut & 0x7FFF;
  if (biais == 0 || (m >> 63) == 0) return false;
  const int e2 = biais - 16383 + 1;  // |v| = (m / 2^64) * 2^e2
  const int s = 64 - e2;
  if (s <= 0 || s >= 120) return false;
  // Decimal exponent estimate (floor((e2 - 1) * log10 2)), corrected below.
  int d = ((e2 - 1) * 78913) >> 18;
  int k = 14 - d;
  unsigned __int128 produit = 0, q = 0;
  for (int essai = 0;; ++essai) {
    if (k < 0 || k > 19 || essai > 3) return false;
    produit = static_cast<unsigned __int128>(m) * kPuissances10[k];
    q = produit >> s;
    if (q >= kPuissances10[15]) {
      --k;
    } else if (q < kPuissances10[14]) {
      ++k;
    } else {
      break;
    }
  }
  const unsigned __int128 un = 1;
  const unsigned __int128 reste = produit & ((un << s) - 1);
  const unsigned __int128 moitie = un << (s - 1);
  if (reste > moitie || (reste == moitie && (q & 1) != 0)) ++q;
  if (q == kPuissances10[15]) {
    q = kPuissances10[14];
    --k;
  }
  const int exposant = 14 - k;
  if (exposant >= 15 || exposant < -4 || k < 0) return false;
  quotient = static_cast<uint64_t>(q);
  puissance = k;
  exposant_decimal = exposant;
  return true;
}

// The value that the text of the digits q / 10^k reads back as, with v's sign.
inline long double Valeur_Decimale(long double v, uint64_t q, int k) {
  long double r = static_cast<long double>(q);
  if (k > 0) r /= static_cast<long double>(kPuissances10[k]);
  return v < 0 ? -r : r;
}

// The powers of ten up to 10^19, exact in extended precision.
constexpr long double kPuissances10_Etendues[20] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};

// The read-back of a non-integral a = |v| in [0.0001, 1e15) the short way: a
// scaled into [1e14, 1e15) by an exact power of ten is one rounded product,
// within 2^-15 of the exact scaled value (an ulp there is 2^-14), so when its
// fraction lies clearly off one half the rounding to 15 digits is that of
// the product, and q / 10^k is the value the exact digits give. False (the
// exact way decides) near a tie, near the ends of the range, or when the
// scaled value leaves [1e14, 1e15) (a near a power of ten).
inline bool Valeur_Relue_Rapide(long double v, long double a, long double& relue) {
  int e;  // a in [10^e, 10^(e+1)), e from -4 to 14
  if (a >= 1.0L) {
    const long double* p = kPuissances10_Etendues;
    e = a >= p[8] ? (a >= p[12] ? (a >= p[14] ? 14 : a >= p[13] ? 13 : 12)
                                : (a >= p[10] ? (a >= p[11] ? 11 : 10) : (a >= p[9] ? 9 : 8)))
                  : (a >= p[4] ? (a >= p[6] ? (a >= p[7] ? 7 : 6) : (a >= p[5] ? 5 : 4))
                               : (a >= p[2] ? (a >= p[3] ? 3 : 2) : (a >= p[1] ? 1 : 0)));
  } else {
    if (a < 0.0001L) return false;
    e = a >= 0.1L ? -1 : a >= 0.01L ? -2 : a >= 0.001L ? -3 : -4;
  }
  const int k = 14 - e;
  const long double y = a * kPuissances10_Etendues[k];
  if (!(y >= 100000000000001.0L && y < 999999999999998.0L)) return false;
  // The nearest integer in the processor's rounding: no change of the
  // rounding mode, which a truncation would need.
  const long double q = __builtin_rintl(y);
  const long double f = y - q;
  if (f > 0.4999L || f < -0.4999L) return false;
  relue = q / kPuissances10_Etendues[k];
  if (v < 0) relue = -relue;
  return true;
}

}  // namespace nombre_15

// The value that reading back the text written for v gives (15 significant
// digits): false when that text is not a finite number ("INF", "NAN", or a
// rounding past the largest value).
inline bool Valeur_Relue(long double v, long double& relue) {
  if (!std::isfinite(v)) return false;
  const long double a = std::fabs(v);
  if (a < 1e15L) {
    if (__builtin_rintl(v) == v) {
      relue = v + 0.0L;  // the text of -0 is "0"
      return true;
    }
    if (nombre_15::Valeur_Relue_Rapide(v, a, relue)) return true;
    uint64_t q = 0;
    int k = 0, exposant = 0;
    if (a >= 1e-5L && nombre_15::Decimales_Fixes(v, q, k, exposant)) {
      relue = nombre_15::Valeur_Decimale(v, q, k);
      return true;
    }
  }
  // The scientific notation: through the text.
  return Lit_Nombre(Format_Nombre(v), relue) && std::isfinite(relue);
}
