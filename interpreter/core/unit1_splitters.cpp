// Unit1: the argument splitters of the templates 2 to 6 (Parametre1..6).
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"

namespace {

// Splits texte into n parts at commas of depth 0; the last part keeps every
// further comma. A missing comma sets Erreur_Separation.
void Separe(const std::string& texte, int n, std::string* champs[]) {
  // Works on a copy that loses its front field at each step, so every search starts at the first
  // character still unsplit. With n = 3, the text A,F(B,C),D,E gives A, then F(B,C), then D,E.
  std::string reste = texte;
  for (int k = 0; k < n - 1; ++k) {
    size_t p = Virgule_Niveau_Zero(reste);
    if (p == std::string::npos) {
      // Fields filled before this point keep their new text and the others keep what they held, so
      // the flag has to be tested before the parameters are used. Nothing here clears it.
      Erreur_Separation = 1;
      return;
    }
    *champs[k] = reste.substr(0, p);
    reste = reste.substr(p + 1);
  }
  *champs[n - 1] = reste;
}

}  // namespace

void TForm1::Separe_Expression2(const std::string& texte) {
  std::string* c[] = {&Parametre1.Modifiable(), &Parametre2.Modifiable()};
  Separe(texte, 2, c);
}
void TForm1::Separe_Expression3(const std::string& texte) {
  std::string* c[] = {&Parametre1.Modifiable(), &Parametre2.Modifiable(), &Parametre3.Modifiable()};
  Separe(texte, 3, c);
}
void TForm1::Separe_Expression4(const std::string& texte) {
  std::string* c[] = {&Parametre1.Modifiable(), &Parametre2.Modifiable(), &Parametre3.Modifiable(), &Parametre4.Modifiable()};
  Separe(texte, 4, c);
}
void TForm1::Separe_Expression5(const std::string& texte) {
  std::string* c[] = {&Parametre1.Modifiable(), &Parametre2.Modifiable(), &Parametre3.Modifiable(), &Parametre4.Modifiable(), &Parametre5.Modifiable()};
  Separe(texte, 5, c);
}
void TForm1::Separe_Expression6(const std::string& texte) {
  std::string* c[] = {&Parametre1.Modifiable(), &Parametre2.Modifiable(), &Parametre3.Modifiable(), &Parametre4.Modifiable(), &Parametre5.Modifiable(), &Parametre6.Modifiable()};
  Separe(texte, 6, c);
}

std::string TForm1::Numero_Ligne_Courante() const {
  // The sign is tested before the cast, because a negative line number turned into size_t would
  // become a huge value. Outside the list the result is an empty text.
  if (Ligne_Courante < 0 || static_cast<size_t>(Ligne_Courante) >= Numeros_Lignes.size())
    return std::string();
  return Numeros_Lignes[static_cast<size_t>(Ligne_Courante)];
}
