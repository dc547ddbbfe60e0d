// Unit1: source analysis. Comments are removed, lines split into statements at
// ':' outside string literals, and a one-line IF holding several statements is
// rewritten into a block IF.
#include <algorithm>

#include "common/cp1252.h"
#include "interpreter/core/dnoyau.h"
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

std::string TForm1::Reste_Ligne_Source::Texte(size_t k, size_t n) const {
  std::string t;
  t.reserve(n);
  const size_t base = Fin - Debut;
  if (k < base) t.append(*Ligne, Debut + k, std::min(n, base - k));
  if (k + n > base) {
    const size_t d = k > base ? k - base : 0;
    t.append(Suite, d, k + n - base - d);
  }
  return t;
}

void TForm1::Reste_Ligne_Source::Avance(size_t n) {
  const size_t base = Fin - Debut;
  if (n <= base) {
    Debut += n;
  } else {
    Suite.erase(0, n - base);
    Debut = Fin;
  }
}

void TForm1::Separe_Deux_Points(Reste_Ligne_Source& reste, std::string& instruction) {
  Suite_Sur_Ligne = 0;
  const size_t n = reste.Longueur();
  // The upper-cased text before the walk's position, literals masked (the
  // quotes stay): only positions before a ':' are ever looked at.
  std::string avant;
  bool dedans = false;
  for (size_t k = 0; k + 1 < n; ++k) {  // the last character is never examined
    const char c = reste[k];
    if (c == '"') {
      dedans = !dedans;
      avant.push_back(c);
      continue;
    }
    if (dedans) {
      avant.push_back(' ');
      continue;
    }
    if (c != ':') {
      avant.push_back(Majuscule(c));
      continue;
    }
    if (avant.find("REM ") != std::string::npos) break;  // the ':' belongs to a comment
    Suite_Sur_Ligne = 1;
    const size_t t = avant.find(" THEN ");
    if (t != std::string::npos) {
      // IF c THEN a: b is cut as IF c, a, b, END_IF: THEN becomes ':' and
      // three blanks (which the next statement's trimming drops).
      instruction = reste.Texte(0, t + 1);
      reste.Avance(t + 5);
      reste.Suite += ":END_IF";
    } else {
      instruction = reste.Texte(0, k);
      reste.Avance(k + 1);
    }
    return;
  }
  instruction = reste.Texte(0, n);
  reste.Avance(n);
}

void TForm1::Decoupe_Instructions() {
  ++Generation_Source;
  std::string s;
  for (size_t i = 0; i < Lignes_Source.size(); ++i) {
    Reste_Ligne_Source reste;
    reste.Ligne = &Lignes_Source[i];
    reste.Fin = reste.Ligne->size();
    while (reste.Longueur() > 0) {
      // The rest trimmed (the appended END_IFs hold no blank).
      while (reste.Debut < reste.Fin && Est_Blanc((*reste.Ligne)[reste.Debut])) ++reste.Debut;
      if (reste.Suite.empty())
        while (reste.Fin > reste.Debut && Est_Blanc((*reste.Ligne)[reste.Fin - 1])) --reste.Fin;
      if (reste.Longueur() == 0) break;
      Separe_Deux_Points(reste, s);
      if (Suite_Sur_Ligne) s = Trim(s);
      if (!s.empty()) {
        Numeros_Lignes.push_back(std::to_string(i + 1));
        Instructions.push_back(s);
      }
      if (!Suite_Sur_Ligne) break;
    }
  }
  Suite_Sur_Ligne = 0;
}
