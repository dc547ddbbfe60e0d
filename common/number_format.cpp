/*
 * Converts long double values to decimal text, and decimal text back to long double or integer
 * values. Writing goes through std::to_chars once and then lays out the resulting digits by hand;
 * reading first rebuilds the text in the '.' form that std::from_chars takes. Both read
 * Separateur_Decimal at the time of the call. The Lit_ functions answer false for a bad text, and
 * the Convertit_ functions turn that answer into an Erreur_Externe.
 */
#include "common/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/erreur_externe.h"

// A fractional text written under one separator is refused by Lit_Nombre once the other is set.
char Separateur_Decimal = '.';

std::string Format_Nombre(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  // Catches negative zero too, which would otherwise come out as "-0".
  if (v == 0) return "0";

  // Round once to 15 significant digits: d.dddddddddddddde[+-]x
  char buf[64];
  // One digit before the point and 14 after it make the 15. Rounding may carry into the exponent,
  // so the layout is chosen from the rounded text: 999999999999999.9 becomes 1.00000000000000e+15
  // and prints as "1E15".
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  *res.ptr = '\0';
  bool negatif = buf[0] == '-';
  const char* p = buf + (negatif ? 1 : 0);
  std::string chiffres;
  while (*p && *p != 'e') {
    if (*p != '.') chiffres.push_back(*p);
    ++p;
  }
  int exposant = (*p == 'e') ? std::atoi(p + 1) : 0;
  while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();

  std::string r;
  if (negatif) r.push_back('-');
  if (exposant >= 15 || exposant < -4) {
    r.push_back(chiffres[0]);
    if (chiffres.size() > 1) {
      r.push_back(Separateur_Decimal);
      r.append(chiffres, 1, std::string::npos);
    }
    r.push_back('E');
    r.append(std::to_string(exposant));
    return r;
  }
  if (exposant < 0) {
    r.append("0");
    r.push_back(Separateur_Decimal);
    // For 0.00123 the exponent is -3, so two zeros go between the separator and "123".
    r.append(static_cast<size_t>(-exposant - 1), '0');
    r.append(chiffres);
    return r;
  }
  size_t entiers = static_cast<size_t>(exposant) + 1;
  if (chiffres.size() <= entiers) {
    r.append(chiffres);
    // Puts back the zeros stripped above: 1200 has digits "12" and entiers 4, so two are added.
    r.append(entiers - chiffres.size(), '0');
  } else {
    r.append(chiffres, 0, entiers);
    r.push_back(Separateur_Decimal);
    r.append(chiffres, entiers, std::string::npos);
  }
  return r;
}

bool Lit_Nombre(std::string_view texte, long double& valeur) {
  size_t i = 0, n = texte.size();
  while (i < n && texte[i] == ' ') ++i;
  while (n > i && texte[n - 1] == ' ') --n;
  std::string norme;
  size_t k = i;
  if (k < n && (texte[k] == '+' || texte[k] == '-')) {
    // A plus is dropped because from_chars refuses a leading one.
    if (texte[k] == '-') norme.push_back('-');
    ++k;
  }
  size_t chiffres = 0;
  bool separateur = false;
  for (; k < n; ++k) {
    char c = texte[k];
    if (c >= '0' && c <= '9') {
      norme.push_back(c);
      ++chiffres;
    } else if (c == Separateur_Decimal && !separateur) {
      norme.push_back('.');
      separateur = true;
    } else {
      break;
    }
  }
  // Digits count on either side of the separator, so "5." and ".5" pass while "." and "-" fail.
  if (chiffres == 0) return false;
  if (k < n && (texte[k] == 'E' || texte[k] == 'e')) {
    norme.push_back('e');
    ++k;
    if (k < n && (texte[k] == '+' || texte[k] == '-')) norme.push_back(texte[k++]);
    size_t e = 0;
    for (; k < n && texte[k] >= '0' && texte[k] <= '9'; ++k, ++e) norme.push_back(texte[k]);
    if (e == 0) return false;
  }
  if (k != n) return false;
  long double v = 0;
  auto res = std::from_chars(norme.data(), norme.data() + norme.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow gives an infinity, underflow zero, like the platform's conversion.
    // Which one follows the decimal exponent of the first significant digit.
    bool neg = !norme.empty() && norme[0] == '-';
    const size_t epos = std::min(norme.find('e'), norme.size());
    const size_t point = std::min(norme.find('.'), epos);
    long long exposant = 0;
    for (size_t i = neg ? 1 : 0; i < epos; ++i) {
      if (norme[i] < '1' || norme[i] > '9') continue;
      // In "0.001" the point is at index 1 and the first nonzero digit at 4, giving -3; in "123"
      // the result is 2.
      exposant = i < point ? static_cast<long long>(point - i) - 1 : -static_cast<long long>(i - point);
      break;
    }
    if (epos < norme.size()) {
      size_t i = epos + 1;
      const bool moins = i < norme.size() && norme[i] == '-';
      if (i < norme.size() && (norme[i] == '-' || norme[i] == '+')) ++i;
      long long e = 0;
      // The bound keeps e below 10^10, so a very long exponent cannot overflow it.
      for (; i < norme.size() && e < 1000000000LL; ++i) e = e * 10 + (norme[i] - '0');
      exposant += moins ? -e : e;
    }
    const bool grand = exposant >= 0;
    v = grand ? (neg ? -HUGE_VALL : HUGE_VALL) : (neg ? -0.0L : 0.0L);
  } else if (res.ec != std::errc() || res.ptr != norme.data() + norme.size()) {
    return false;
  }
  // Reached on success only; a refused text leaves valeur untouched.
  valeur = v;
  return true;
}

long double Convertit_Nombre(std::string_view texte) {
  long double v;
  if (!Lit_Nombre(texte, v))
    throw Erreur_Externe("'" + std::string(texte) + "' is not a valid floating point value");
  return v;
}

namespace {
template <class Entier>
bool Lit_Entier_De(std::string_view t, Entier& v) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  const char* debut = t.data() + i;
  const char* fin = t.data() + t.size();
  if (debut < fin && *debut == '+') ++debut;
  auto res = std::from_chars(debut, fin, v);
  // Trailing blanks are refused here, unlike in Lit_Nombre: "12 " gives false, though v already
  // holds 12.
  return !t.empty() && res.ec == std::errc() && res.ptr == fin;
}
}  // namespace

bool Lit_Entier(std::string_view t, int32_t& v) { return Lit_Entier_De(t, v); }
bool Lit_Entier(std::string_view t, int64_t& v) { return Lit_Entier_De(t, v); }

int32_t Convertit_Entier(std::string_view texte) {
  int32_t v = 0;
  if (!Lit_Entier(texte, v))
    throw Erreur_Externe("'" + std::string(texte) + "' is not a valid integer value");
  return v;
}

// 2.5 gives 2 and 3.5 gives 4, as long as the thread keeps the default rounding mode.
int64_t Arrondi(long double v) {
  // The processor's conversion in the current rounding (to nearest, halves to
  // even) gives INT64_MIN for NAN and out-of-range values.
  return static_cast<int64_t>(__builtin_llrintl(v));
}
