#pragma once
// Windows-1252 text: every text of the system is a byte string in this code page.
// Conversion happens only at the Qt boundary.
#include <QString>
#include <string>
#include <string_view>

QString Depuis_1252(std::string_view texte);
// Characters outside the code page become '?'.
std::string Vers_1252(const QString& texte);

// Upper-casing changes only the letters a to z.
std::string Majuscules(std::string_view texte);
char Majuscule(char c);

// Trimming removes the characters of code 32 and below.
inline bool Est_Blanc(char c) { return static_cast<unsigned char>(c) <= 32; }
std::string Trim(std::string_view texte);
std::string Trim_Gauche(std::string_view texte);
std::string Trim_Droite(std::string_view texte);

// Leading blanks (code 32 only) removed.
std::string Sans_Blancs_Gauche(std::string_view texte);

bool Commence_Par(std::string_view texte, std::string_view debut);
bool Finit_Par(std::string_view texte, std::string_view fin);
