// The text functions of expressions:
//   W(T) with a numeric result: ASC HEX LABEL LEN NUMERIC VAL VARIABLE
//   W(N): CHR$ HEX$ LIBRARY$ PARAM_VALUE$ STR$ FTESTI$ FTESTR$
//   W(T): FILE_EXTRACT_EXTENSION$ FILE_EXTRACT_DISK$ FILE_EXTRACT_NAME$
//         FILE_EXTRACT_PATH$ LOWER$ UPPER$ LTRIM$ RTRIM$ TRIM$ REVERSE$
//   W(T,N): LEFT$ RIGHT$ RIGHT_POS$   W(T,T,N): INSERT$   W(N,T): STRING$
//   W(T,N,N): MID$   W(N,N): FTESTII$ FTESTRR$   W(N,N,N): FTESTIII$ FTESTRRR$
//   F(T,T): INSTR   F(T,T,N): INSTR_POS
// Positions are 1-based. Integer arguments use the strict integer conversion
// (a fraction raises), "number" arguments the float conversion.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/functions.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "platform/dialogs.h"

namespace {

using D = Detail_Fonction;

// A number written with the number format (15 significant digits, current separator).
std::string Texte_Nombre(long double v) {
  std::string t;
  Valeur_Jeton valeur;
  Ecrit_Nombre(v, t, valeur);
  return t;
}

// ---------------------------------------------------------------- W(T), numeric result
bool Fonction_ASC(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  a.Resultat_Entier(t.empty() ? 0 : static_cast<unsigned char>(t[0]));
  return true;
}

int Chiffre_Hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// t read as the integer text "$" + t: hexadecimal digits only, at least one,
// in 32 bits. Leading zeros do not count; the ninth significant digit raises,
// and eight digits above 7FFFFFFF wrap to a negative value.
bool Fonction_HEX(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  uint32_t v = 0;
  bool ok = !t.empty();
  for (char c : t) {
    const int d = Chiffre_Hexa(c);
    if (d < 0 || (v & 0xF0000000u) != 0) {
      ok = false;
      break;
    }
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  if (!ok) throw Erreur_Externe("'$" + t + "' is not a valid integer value");
  a.Resultat_Entier(static_cast<int32_t>(v));
  return true;
}

bool Fonction_LABEL(Appel_Fonction& a) {
  int32_t index = 0;
  a.Resultat_Entier(Is_Label(Majuscules(a.Texte(1)), index) ? 1 : 0);
  return true;
}

bool Fonction_LEN(Appel_Fonction& a) {
  a.Resultat_Entier(static_cast<int64_t>(a.Texte(1).size()));
  return true;
}

bool Fonction_NUMERIC(Appel_Fonction& a) {
  long double v = 0;
  a.Resultat_Entier(Lit_Nombre(a.Texte(1), v) ? 1 : 0);
  return true;
}

bool Fonction_VAL(Appel_Fonction& a) {
  long double v = 0;
  if (!Lit_Nombre(a.Texte(1), v)) return Echec_Fonction(D::Erreur_Fonction);
  a.Resultat_Reel(v);
  return true;
}

bool Fonction_VARIABLE(Appel_Fonction& a) {
  a.Resultat_Entier(Variable_Existe(a.Texte(1)) ? 1 : 0);
  return true;
}

// ---------------------------------------------------------------- W(N)
bool Fonction_CHR(Appel_Fonction& a) {
  const int32_t n = a.Entier(1);
  if (n < 0) return Echec_Fonction(D::Valeur_Negative);
  if (n > 255) return Echec_Fonction(D::Superieure_255);
  a.Resultat_Texte(std::string(1, static_cast<char>(static_cast<unsigned char>(n))));
  return true;
}

// Upper-case digits, no leading zeros; a negative value as its 32-bit two's
// complement (8 digits).
bool Fonction_HEX_Texte(Appel_Fonction& a) {
  uint32_t v = static_cast<uint32_t>(a.Entier(1));
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  std::string r;
  do {
    r.push_back(kChiffres[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  std::reverse(r.begin(), r.end());
  a.Resultat_Texte(std::move(r));
  return true;
}

bool Fonction_LIBRARY(Appel_Fonction& a) {
  const int32_t n = a.Entier(1);
  if (n < 0) return Echec_Fonction(D::Valeur_Negative);
  if (n > 10000) return Echec_Fonction(D::Superieure_10000);
  const size_t slot = static_cast<size_t>(n);
  if (slot >= Table_Librairies.size() || Table_Librairies[slot].Nom_Fichier.empty())
    a.Resultat_Texte(std::string("_"));
  else
    a.Resultat_Texte(Table_Librairies[slot].Nom_Fichier);
  return true;
}

// Argument 0 is the interpreter's own path; a negative number or one past the
// last argument gives an empty text.
bool Fonction_PARAM_VALUE(Appel_Fonction& a) {
  const int64_t i = a.Arrondi_Reel(1);
  if (i == 0)
    a.Resultat_Texte(Chemin_Executable);
  else if (i > 0 && static_cast<uint64_t>(i) <= Arguments_Ligne_Commande.size())
    a.Resultat_Texte(Arguments_Ligne_Commande[static_cast<size_t>(i - 1)]);
  else
    a.Resultat_Texte(std::string());
  return true;
}

bool Fonction_STR(Appel_Fonction& a) {
  a.Resultat_Texte(Texte_Nombre(a.Reel(1)));
  return true;
}

// ---------------------------------------------------------------- test functions
// A box with the name and "P1=", "P2=", "P3=" and the arguments, each part
// after LF CR; the result is the arguments written one after the other.
// The I variants read integer texts, the R variants numbers.
bool Fonction_FTEST(Appel_Fonction& a, bool entiers) {
  std::string boite(a.Nom), resultat;
  for (int k = 1; k <= a.Nombre_Arguments; ++k) {
    const std::string v = entiers ? std::to_string(a.Entier(k)) : Texte_Nombre(a.Reel(k));
    boite += "\n\rP" + std::to_string(k) + "=" + v;
    resultat += v;
  }
  Plateforme().Boite_Message(boite, "", Genre_Boite::Aucun, Boutons_Boite::OK);
  a.Resultat_Texte(std::move(resultat));
  return true;
}
bool Fonction_FTEST_Entiers(Appel_Fonction& a) { return Fonction_FTEST(a, true); }
bool Fonction_FTEST_Reels(Appel_Fonction& a) { return Fonction_FTEST(a, false); }

// ---------------------------------------------------------------- W(T), text result
// The Windows path rules: '\' and ':' end the folder part, "C:" or
// "\\server\share" is the drive part.
size_t Fin_Dossier(const std::string& t) {  // length of the folder part
  const size_t p = t.find_last_of("\\:");
  return p == std::string::npos ? 0 : p + 1;
}

bool Fonction_FILE_EXTRACT_EXTENSION(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  const size_t p = t.find_last_of(".\\:");
  a.Resultat_Texte(p != std::string::npos && t[p] == '.' ? t.substr(p) : std::string());
  return true;
}

bool Fonction_FILE_EXTRACT_DISK(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  if (t.size() >= 2 && t[1] == ':') {
    a.Resultat_Texte(t.substr(0, 2));
  } else if (t.size() >= 2 && t[0] == '\\' && t[1] == '\\') {
    // A network name: up to the backslash that ends the share name (not
    // included), scanning from the third character; a backslash at the
    // position where the scan stops is dropped too.
    const size_t n = t.size();
    size_t i = 3, barres = 0;  // 1-based, as the scan counts
    while (i < n && barres < 2) {
      if (t[i - 1] == '\\') ++barres;
      if (barres < 2) ++i;
    }
    if (i <= n && t[i - 1] == '\\') --i;
    a.Resultat_Texte(t.substr(0, i));
  } else {
    a.Resultat_Texte(std::string());
  }
  return true;
}

bool Fonction_FILE_EXTRACT_NAME(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  a.Resultat_Texte(t.substr(Fin_Dossier(t)));
  return true;
}

bool Fonction_FILE_EXTRACT_PATH(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  a.Resultat_Texte(t.substr(0, Fin_Dossier(t)));
  return true;
}

bool Fonction_LOWER(Appel_Fonction& a) {
  std::string r = a.Texte(1);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  a.Resultat_Texte(std::move(r));
  return true;
}

bool Fonction_UPPER(Appel_Fonction& a) {
  a.Resultat_Texte(Majuscules(a.Texte(1)));
  return true;
}

bool Fonction_LTRIM(Appel_Fonction& a) {
  a.Resultat_Texte(Trim_Gauche(a.Texte(1)));
  return true;
}

bool Fonction_RTRIM(Appel_Fonction& a) {
  a.Resultat_Texte(Trim_Droite(a.Texte(1)));
  return true;
}

bool Fonction_TRIM(Appel_Fonction& a) {
  a.Resultat_Texte(Trim(a.Texte(1)));
  return true;
}

bool Fonction_REVERSE(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  a.Resultat_Texte(std::string(t.rbegin(), t.rend()));
  return true;
}

// ---------------------------------------------------------------- W(T,N), W(T,T,N), W(N,T), W(T,N,N)
bool Fonction_LEFT(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  const int32_t n = a.Entier(2);
  if (n < 0) return Echec_Fonction(D::Valeur_Negative);
  a.Resultat_Texte(t.substr(0, static_cast<size_t>(n)));
  return true;
}

bool Fonction_RIGHT(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  const int32_t n = a.Entier(2);
  if (n < 0) return Echec_Fonction(D::Valeur_Negative);
  const size_t k = std::min(t.size(), static_cast<size_t>(n));
  a.Resultat_Texte(t.substr(t.size() - k));
  return true;
}

// From position n to the end; n = 0 gives an empty text, as does a position
// past the end.
bool Fonction_RIGHT_POS(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  const int32_t n = a.Entier(2);
  if (n < 0) return Echec_Fonction(D::Valeur_Negative);
  const size_t p = static_cast<size_t>(n);
  a.Resultat_Texte(n == 0 || p > t.size() ? std::string() : t.substr(p - 1));
  return true;
}

// s before position n of t; appended when n is past the end.
bool Fonction_INSERT(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  const std::string& s = a.Texte(2);
  const int32_t n = a.Entier(3);
  if (n <= 0) return Echec_Fonction(D::Valeur_Negative_Ou_Nulle);
  if (t.size() + s.size() > kLongueur_Max_Texte_Fonction) return Echec_Fonction(D::Erreur_Fonction);
  const size_t p = std::min(t.size(), static_cast<size_t>(n) - 1);
  std::string r;
  r.reserve(t.size() + s.size());
  r.append(t, 0, p).append(s).append(t, p, std::string::npos);
  a.Resultat_Texte(std::move(r));
  return true;
}

bool Fonction_STRING(Appel_Fonction& a) {
  const int32_t n = a.Entier(1);
  const std::string& s = a.Texte(2);
  if (n <= 0) return Echec_Fonction(D::Valeur_Negative_Ou_Nulle);
  if (s.size() != 1) return Echec_Fonction(D::Caractere_Invalide);
  if (static_cast<size_t>(n) > kLongueur_Max_Texte_Fonction) return Echec_Fonction(D::Erreur_Fonction);
  a.Resultat_Texte(std::string(static_cast<size_t>(n), s[0]));
  return true;
}

// k characters from position n (fewer at the end, none past it).
bool Fonction_MID(Appel_Fonction& a) {
  const std::string& t = a.Texte(1);
  const int32_t n = a.Entier(2);
  const int32_t k = a.Entier(3);
  if (n <= 0 || k <= 0) return Echec_Fonction(D::Valeur_Negative_Ou_Nulle);
  const size_t p = static_cast<size_t>(n) - 1;
  a.Resultat_Texte(p >= t.size() ? std::string() : t.substr(p, static_cast<size_t>(k)));
  return true;
}

// ---------------------------------------------------------------- F(T,T), F(T,T,N)
// The first occurrence of f in s, case-sensitive; 0 when none or f is empty.
bool Fonction_INSTR(Appel_Fonction& a) {
  const std::string& s = a.Texte(1);
  const std::string& f = a.Texte(2);
  const size_t p = f.empty() ? std::string::npos : s.find(f);
  a.Resultat_Entier(p == std::string::npos ? 0 : static_cast<int64_t>(p) + 1);
  return true;
}

// The first occurrence of f at or after position k (1 to the length of s);
// a k past the end gives 0.
bool Fonction_INSTR_POS(Appel_Fonction& a) {
  const std::string& s = a.Texte(1);
  const std::string& f = a.Texte(2);
  const int32_t k = a.Entier(3);
  if (k <= 0) return Echec_Fonction(D::Valeur_Negative_Ou_Nulle);
  size_t p = std::string::npos;
  if (!f.empty() && static_cast<size_t>(k) <= s.size()) p = s.find(f, static_cast<size_t>(k) - 1);
  a.Resultat_Entier(p == std::string::npos ? 0 : static_cast<int64_t>(p) + 1);
  return true;
}

}  // namespace

void Enregistre_Fonctions_Chaines() {
  using M = Motif_Fonction;
  // The test functions show a box: never replayed.
  constexpr Rejeu_Fonction Boite = Rejeu_Fonction::Non;
  Enregistre_Fonctions({
      {M::W_T_Nombre, "ASC", Fonction_ASC},
      {M::W_T_Nombre, "HEX", Fonction_HEX},
      {M::W_T_Nombre, "LABEL", Fonction_LABEL},
      {M::W_T_Nombre, "LEN", Fonction_LEN},
      {M::W_T_Nombre, "NUMERIC", Fonction_NUMERIC},
      {M::W_T_Nombre, "VAL", Fonction_VAL},
      {M::W_T_Nombre, "VARIABLE", Fonction_VARIABLE},
      {M::W_N, "CHR$", Fonction_CHR},
      {M::W_N, "HEX$", Fonction_HEX_Texte},
      {M::W_N, "LIBRARY$", Fonction_LIBRARY},
      {M::W_N, "PARAM_VALUE$", Fonction_PARAM_VALUE},
      {M::W_N, "STR$", Fonction_STR},
      {M::W_T, "FILE_EXTRACT_EXTENSION$", Fonction_FILE_EXTRACT_EXTENSION},
      {M::W_T, "FILE_EXTRACT_DISK$", Fonction_FILE_EXTRACT_DISK},
      {M::W_T, "FILE_EXTRACT_NAME$", Fonction_FILE_EXTRACT_NAME},
      {M::W_T, "FILE_EXTRACT_PATH$", Fonction_FILE_EXTRACT_PATH},
      {M::W_T, "LOWER$", Fonction_LOWER},
      {M::W_T, "UPPER$", Fonction_UPPER},
      {M::W_T, "LTRIM$", Fonction_LTRIM},
      {M::W_T, "RTRIM$", Fonction_RTRIM},
      {M::W_T, "TRIM$", Fonction_TRIM},
      {M::W_T, "REVERSE$", Fonction_REVERSE},
      {M::W_TN, "LEFT$", Fonction_LEFT},
      {M::W_TN, "RIGHT$", Fonction_RIGHT},
      {M::W_TN, "RIGHT_POS$", Fonction_RIGHT_POS},
      {M::W_TTN, "INSERT$", Fonction_INSERT},
      {M::W_NT, "STRING$", Fonction_STRING},
      {M::W_TNN, "MID$", Fonction_MID},
      {M::F_TT, "INSTR", Fonction_INSTR},
      {M::F_TTN, "INSTR_POS", Fonction_INSTR_POS},
      {M::W_N, "FTESTI$", Fonction_FTEST_Entiers, Boite},
      {M::W_N, "FTESTR$", Fonction_FTEST_Reels, Boite},
      {M::W_NN, "FTESTII$", Fonction_FTEST_Entiers, Boite},
      {M::W_NN, "FTESTRR$", Fonction_FTEST_Reels, Boite},
      {M::W_NNN, "FTESTIII$", Fonction_FTEST_Entiers, Boite},
      {M::W_NNN, "FTESTRRR$", Fonction_FTEST_Reels, Boite},
  });
}
