#pragma once
// Number texts of the language: the general format with 15 significant digits
// ("0.333333333333333", "1E15", "5E-5", "INF", "-INF", "NAN") and the strict
// text-to-number conversion. Both use the current decimal separator.
#include <cstdint>
#include <string>
#include <string_view>

// The platform's decimal separator ('.' from start-up; SEPARATOR_IS_COMMA sets ',').
extern char Separateur_Decimal;

// Writes v with 15 significant digits in the general format.
std::string Format_Nombre(long double v);

// Reads a decimal number text: optional blanks, sign, digits with at most one
// separator, an optional E exponent. Nothing else is accepted (no INF, NAN, hex).
bool Lit_Nombre(std::string_view texte, long double& valeur);

// As Lit_Nombre, but raises Erreur_Externe with the platform's message on failure.
long double Convertit_Nombre(std::string_view texte);

// Integer text conversion (blanks before, an optional sign, decimal digits to
// the end, 32 bits): Lit_Entier is false on any other text, Convertit_Entier
// raises Erreur_Externe. The 64-bit form reads the same texts in 64 bits.
bool Lit_Entier(std::string_view texte, int32_t& valeur);
bool Lit_Entier(std::string_view texte, int64_t& valeur);
int32_t Convertit_Entier(std::string_view texte);

// Rounding to the nearest integer, halves to even. Values outside the 64-bit
// range (and NAN) give INT64_MIN, as the processor's conversion does.
int64_t Arrondi(long double v);
