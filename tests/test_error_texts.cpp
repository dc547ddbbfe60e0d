// Error texts: English and French tables of run-time and structure errors.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/core/error.h"

namespace {

// These codes are passed as the second argument of the text functions. Another value, such as 3,
// is expected to give an empty run-time text.
constexpr int kAnglais = 1;
constexpr int kFrancais = 2;

// True when s holds a two-byte UTF-8 sequence of a Latin-1 letter.
bool Contient_Utf8(const std::string& s) {
  // The bound is written as i + 1 < size, not i < size - 1, because size() is unsigned and would
  // wrap to a huge value on an empty string.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    // Where plain char is signed, the byte 0xC3 would compare as a negative number, so both bytes
    // are widened as unsigned first.
    const auto a = static_cast<unsigned char>(s[i]);
    const auto b = static_cast<unsigned char>(s[i + 1]);
    // In UTF-8, U+0080 to U+00FF start with C2 or C3: "é" is C3 A9 and matches, while the single
    // Windows-1252 byte E9 does not.
    if ((a == 0xC2 || a == 0xC3) && b >= 0x80 && b <= 0xBF) return true;
  }
  return false;
}

struct Ligne_Texte {
  int32_t n;
  int langue;
  const char* attendu;
};

TEST(ErrorTexts, RunTimeTextsByNumberAndLanguage) {
  // Accents are hex escapes, so the expected bytes do not depend on the encoding of the source. A
  // hex escape swallows the hex digits that follow it, hence the literal of 28 is split after
  // \xE9, before "c" and "e". Limits are pinned per language: 186 has 20 in English and 100 in
  // French.
  const Ligne_Texte lignes[] = {
      {24, kAnglais, "Not correct expression : error in parameter number"},
      {25, kAnglais, "\"=\" is missing"},
      {26, kAnglais, "\"TO\" is missing"},
      {29, kAnglais, "Not correct arithmetic expression : "},
      {32, kAnglais, "Illegal instruction"},
      {57, kAnglais, "WAIT value must be between 1 and 30000"},
      {73, kAnglais, "Value must be between greater than 1"},
      {128, kAnglais, "Not correct file format : "},
      {169, kAnglais,
       "RATE allowed : 110,300,600,1200,2400,4800,9600,14400,19200,38400,56000,57600,115200"},
      {186, kAnglais, "Value must be between 1 and 20"},
      {205, kAnglais, "Use FILE_FIND_FIRST$ before FILE_FIND_NEXT$"},
      {206, kAnglais, "Size of object overflow"},
      {24, kFrancais, "Expression incorrecte : Erreur dans le Nombre de Param\xE8tres"},
      {28, kFrancais, "Variable non d\xE9" "clar\xE9" "e (DIM)"},
      {29, kFrancais, "Expression arithm\xE9tique incorrecte : "},
      {32, kFrancais, "Instruction inconnue"},
      {46, kFrancais, "Expression incorrecte dans le num\xE9ro d'OBJET : "},
      {51, kFrancais, "L'OBJET n'existe pas (pas cr\xE9\xE9)"},
      {53, kFrancais, "Expression incorrecte dans le num\xE9ro d'OBJET 3D : "},
      {73, kFrancais, "La valeur doit \xEAtre comprise entre 1 et 30"},
      {186, kFrancais, "La valeur doit \xEAtre comprise entre 1 et 100"},
  };
  for (const auto& l : lignes) {
    EXPECT_EQ(Texte_Erreur_Execution(l.n, l.langue), l.attendu) << "error " << l.n << " language " << l.langue;
  }
}

TEST(ErrorTexts, StructureTextsBothLanguages) {
  EXPECT_EQ(Texte_Erreur_Structure(5, kAnglais), "More END_IF than IF");
  EXPECT_EQ(Texte_Erreur_Structure(5, kFrancais), "Plus de END_IF que de IF");
  EXPECT_EQ(Texte_Erreur_Structure(27, kAnglais), "Too much nested GOSUB or EVENTS (more than 1000)");
  EXPECT_EQ(Texte_Erreur_Structure(27, kFrancais),
            "Trop de GOSUB ou d'EVENEMENTS imbriqu\xE9s (plus de 1000)");
  EXPECT_EQ(Texte_Erreur_Structure(2, kFrancais), "Plus de IF que le nombre autoris\xE9");
  EXPECT_EQ(Texte_Erreur_Structure(23, kFrancais), "Deux CASE avec la m\xEAme valeur");
}

TEST(ErrorTexts, NumbersWithoutTextAreEmpty) {
  for (int langue : {kAnglais, kFrancais}) {
    // 23 and 207 are the neighbours of the range 24 to 206, which the next test checks in full.
    for (int32_t n : {207, 208, 209, 210, 211, 23, 1, 0, -1, 1000}) {
      EXPECT_EQ(Texte_Erreur_Execution(n, langue), "") << n;
    }
    // Structure texts run from 2 to 27, so 1 and 28 are the nearest numbers without one.
    for (int32_t n : {28, 33, 39, 40, 1, 0, -5}) {
      EXPECT_EQ(Texte_Erreur_Structure(n, langue), "") << n;
    }
  }
  // 32 has a text in both tables, so the empty result here comes from the language alone.
  EXPECT_EQ(Texte_Erreur_Execution(32, 3), "");
}

TEST(ErrorTexts, EveryNumberHasTextInBothLanguagesAsWindows1252) {
  for (int32_t n = 24; n <= 206; ++n) {
    for (int langue : {kAnglais, kFrancais}) {
      const std::string t = Texte_Erreur_Execution(n, langue);
      EXPECT_FALSE(t.empty()) << "error " << n << " language " << langue;
      EXPECT_FALSE(Contient_Utf8(t)) << "error " << n << " language " << langue;
    }
  }
  for (int32_t n = 2; n <= 27; ++n) {
    for (int langue : {kAnglais, kFrancais}) {
      const std::string t = Texte_Erreur_Structure(n, langue);
      EXPECT_FALSE(t.empty()) << "structure " << n << " language " << langue;
      EXPECT_FALSE(Contient_Utf8(t)) << "structure " << n << " language " << langue;
    }
  }
  const std::string accentue = Texte_Erreur_Execution(28, kFrancais);
  // In Windows-1252 an accented letter takes one byte, so the length equals that of the unaccented
  // spelling; UTF-8 would be two bytes longer. The assertion also guards the read of index 14, the
  // first "é".
  ASSERT_EQ(accentue.size(), std::string("Variable non declaree (DIM)").size());
  EXPECT_EQ(static_cast<unsigned char>(accentue[14]), 0xE9);
}

TEST(ErrorTexts, DetailNumbersEndReadyForTheDetail) {
  for (int32_t n : {29, 33, 42, 44, 45, 46, 52, 53, 54, 55, 128}) {
    for (int langue : {kAnglais, kFrancais}) {
      const std::string t = Texte_Erreur_Execution(n, langue);
      // With fewer than three characters, size() - 3 would wrap and substr would throw, so this
      // has to stop the test first.
      ASSERT_GE(t.size(), 3u);
      EXPECT_EQ(t.substr(t.size() - 3), " : ") << n;
    }
  }
}

}  // namespace
