// Deleting objects.
// Keywords: DELETE.
#include "common/number_format.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

namespace {

// DELETE n: the object and its children.
void Bloc_DELETE() {
  TForm1& f = *Form1;
  double valeur;
  if (!Evalue_Numero_Objet(f.Parametre1, valeur)) return;
  const int32_t n = static_cast<int32_t>(Arrondi(valeur));
  // Rounding comes first, so 0.3 also names the main form, which cannot be deleted.
  if (n == 0) {
    Erreur_Execution(84);
    return;
  }
  if (Not_Object(n)) {
    Erreur_Execution(51);
    return;
  }
  // An object in use as the 2D, command or display target is refused, each with its own error, so
  // these fields do not keep the number of an object deleted here.
  if (n == f.Cible_2D) {
    Erreur_Execution(85);
    return;
  }
  if (n == f.Cible_Commandes) {
    Erreur_Execution(86);
    return;
  }
  if (n == f.Cible_Affichage) {
    Erreur_Execution(87);
    return;
  }
  Supprime_Objet(n);
}

}  // namespace

void Enregistre_Blocs_Suppression_Objets() { Enregistre_Bloc(6008, Bloc_DELETE); }
