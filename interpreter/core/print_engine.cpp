// The PRINT engine: Imprime and ClearPrint.
#include "interpreter/core/unit1.h"

void TForm1::Imprime(const std::string& texte, int drapeau) {
  if (Observateur_Impression) Observateur_Impression(texte, drapeau);
  if (drapeau == 0) {
    Impression_X = 0;
    Impression_Y += Taille_Impression + Interligne;
  }
}

void TForm1::ClearPrint() {
  Impression_X = 0;
  Impression_Y = 0;
}

void TForm1::Reinitialise_Canevas() {}
