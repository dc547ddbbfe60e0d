/*
 * Converts text between Windows-1252 bytes and QString, and gives byte-wise upper-casing, trimming
 * and prefix or suffix tests. The two conversions share the kHaut table: one indexes it by byte,
 * the other searches it for the byte, so bytes taken to a QString and back come out unchanged.
 */
#include "common/cp1252.h"

#include <array>

namespace {

// Code points of the bytes 0x80 to 0x9F; the other bytes map to themselves.
constexpr std::array<char16_t, 32> kHaut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString Depuis_1252(std::string_view texte) {
  QString r;
  r.reserve(static_cast<qsizetype>(texte.size()));
  for (unsigned char c : texte) {
    if (c >= 0x80 && c <= 0x9F)
      r.append(QChar(kHaut[c - 0x80]));
    else
      r.append(QChar(static_cast<char16_t>(c)));
  }
  return r;
}

std::string Vers_1252(const QString& texte) {
  std::string r;
  r.reserve(static_cast<size_t>(texte.size()));
  // Works by UTF-16 unit, so a character stored as a surrogate pair gives two '?'.
  for (QChar q : texte) {
    char16_t u = q.unicode();
    // Units 0x80 to 0x9F must go through the search: U+0081 sits at index 1 and gives byte 0x81,
    // as U+20AC at index 0 gives 0x80.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      r.push_back(static_cast<char>(u));
      continue;
    }
    char b = '?';
    for (size_t i = 0; i < kHaut.size(); ++i)
      if (kHaut[i] == u) {
        b = static_cast<char>(0x80 + i);
        break;
      }
    r.push_back(b);
  }
  return r;
}

char Majuscule(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string Majuscules(std::string_view texte) {
  std::string r(texte);
  for (char& c : r) c = Majuscule(c);
  return r;
}

std::string Trim_Gauche(std::string_view texte) {
  size_t i = 0;
  while (i < texte.size() && Est_Blanc(texte[i])) ++i;
  return std::string(texte.substr(i));
}

std::string Trim_Droite(std::string_view texte) {
  size_t n = texte.size();
  while (n > 0 && Est_Blanc(texte[n - 1])) --n;
  return std::string(texte.substr(0, n));
}

std::string Trim(std::string_view texte) {
  // The end stops at i, so a text of blanks only gives an empty string.
  size_t i = 0, n = texte.size();
  while (i < n && Est_Blanc(texte[i])) ++i;
  while (n > i && Est_Blanc(texte[n - 1])) --n;
  return std::string(texte.substr(i, n - i));
}

std::string Sans_Blancs_Gauche(std::string_view texte) {
  size_t i = 0;
  while (i < texte.size() && texte[i] == ' ') ++i;
  return std::string(texte.substr(i));
}

bool Commence_Par(std::string_view texte, std::string_view debut) {
  return texte.size() >= debut.size() && texte.compare(0, debut.size(), debut) == 0;
}

bool Finit_Par(std::string_view texte, std::string_view fin) {
  // The size test comes first, as the subtraction would wrap for a text shorter than fin.
  return texte.size() >= fin.size() &&
         texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
}
