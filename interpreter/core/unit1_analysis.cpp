// Unit1: source analysis. Comments are removed, lines split into statements at
// ':' outside string literals, and a one-line IF holding several statements is
// rewritten into a block IF.
#include "common/cp1252.h"
#include "interpreter/core/unit1.h"

namespace {

// Replaces every character between an opening and its closing double quote by a
// blank (the quotes stay).
std::string Masque_Litteraux(const std::string& u) {
  std::string m = u;
  bool dedans = false;
  for (char& c : m) {
    if (c == '"')
      dedans = !dedans;
    else if (dedans)
      c = ' ';
  }
  return m;
}

// Removes the comments introduced by mot ("REM" or "'") from every line.
void Supprime_Commentaires(TStringList& lignes, const std::string& mot) {
  const std::string mot_blanc = mot + " ";
  for (std::string& ligne : lignes) {
    if (ligne.empty()) continue;
    std::string t = Trim_Gauche(ligne);
    std::string u = Majuscules(t);
    if (u == mot) {
      ligne.clear();
      continue;
    }
    size_t p = u.find(mot_blanc);
    if (p == std::string::npos) continue;
    if (p == 0) {
      ligne.clear();
      continue;
    }
    std::string m = Masque_Litteraux(u);
    size_t q = m.find(mot_blanc);
    if (q == std::string::npos || q == 0) continue;
    size_t k = q;
    while (k > 0 && m[k - 1] == ' ') --k;
    if (k > 0 && m[k - 1] == ':') ligne = t.substr(0, k - 1);
  }
}

}  // namespace

void TForm1::Supprime_Commentaires_REM() { Supprime_Commentaires(Lignes_Source, "REM"); }

void TForm1::Supprime_Commentaires_Apostrophe() { Supprime_Commentaires(Lignes_Source, "'"); }

void TForm1::Separe_Deux_Points(std::string& texte) {
  Suite_Sur_Ligne = 0;
  if (texte.empty() || texte.find(':') == std::string::npos) return;
  const std::string u = Majuscules(texte);
  const size_t n = u.size();
  std::string m = u;  // masked as the walk goes
  bool dedans = false;
  for (size_t k = 0; k + 1 < n; ++k) {  // the last character is never examined
    char c = u[k];
    if (c == '"') {
      dedans = !dedans;
      continue;
    }
    if (dedans) {
      m[k] = ' ';
      continue;
    }
    if (c != ':') continue;
    // The masked text up to k (the rest is not masked yet, but only positions
    // below k are looked at).
    std::string avant = m.substr(0, k);
    if (avant.find("REM ") != std::string::npos) return;
    size_t coupe = k;
    size_t t = avant.find(" THEN ");
    if (t != std::string::npos) {
      texte.replace(t + 1, 4, ":   ");
      texte += ":END_IF";
      coupe = t + 1;
    }
    Suite_Sur_Ligne = 1;
    Reste_Ligne = texte.substr(coupe + 1);
    texte = texte.substr(0, coupe);
    return;
  }
}

void TForm1::Decoupe_Instructions() {
  if (Lignes_Source.empty()) return;
  size_t i = 0;
  std::string s = Lignes_Source[0];
  while (i < Lignes_Source.size()) {
    if (!s.empty()) {
      s = Trim(s);
      Separe_Deux_Points(s);
      if (Suite_Sur_Ligne) s = Trim(s);
      if (!s.empty()) {
        Numeros_Lignes.push_back(std::to_string(i + 1));
        Instructions.push_back(s);
      }
      if (Suite_Sur_Ligne) {
        s = Reste_Ligne;
        continue;
      }
    }
    ++i;
    if (i < Lignes_Source.size()) s = Lignes_Source[i];
  }
}
