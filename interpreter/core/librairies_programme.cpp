// Library slots, loading by program names, and the reducer of declared functions.
#include "interpreter/core/librairies_programme.h"

#include "common/cp1252.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/functions.h"
#include "interpreter/core/unit1.h"
#include "platform/librairies.h"

void* Charge_Module_Programme(const std::string& nom) {
  return Charge_Librairie(nom, {std::string(), Dossier_Executable});
}

bool Charge_Slot_Librairie(int32_t n, const std::string& nom_fichier) {
  if (n < 0 || static_cast<size_t>(n) >= Table_Librairies.size()) return false;
  Tableau_Librairie& l = Table_Librairies[static_cast<size_t>(n)];
  if (l.Chargee == 1) return true;
  void* m = Charge_Module_Programme(nom_fichier);
  if (m == nullptr) return false;
  l.Module = m;
  l.Chargee = 1;
  return true;
}

void* Adresse_Extension(const Tableau_Extension& e) {
  if (e.Librairie < 0 || static_cast<size_t>(e.Librairie) >= Table_Librairies.size()) return nullptr;
  return Point_Entree(Table_Librairies[static_cast<size_t>(e.Librairie)].Module, e.Nom_Externe);
}

namespace {

// Whether the letters from p are "F(" then k numbers separated by commas and ")".
bool Appel_Complet(size_t p, int k) {
  const std::string& t = Types_Express;
  const size_t fin = p + 2 + (k == 0 ? 0 : 2 * static_cast<size_t>(k) - 1);
  if (fin >= t.size() || t[fin] != ')') return false;
  for (int j = 0; j < k; ++j) {
    const size_t a = p + 2 + 2 * static_cast<size_t>(j);
    if (t[a] != 'N' || (j + 1 < k && t[a + 1] != ',')) return false;
  }
  return true;
}

// The arguments as 32-bit words: one to four numbers rounded half to even,
// five or six integer texts. False on a conversion fault.
bool Arguments_Entiers(size_t p, int k, int32_t v[6]) {
  for (int j = 0; j < k; ++j) {
    const size_t jeton = p + 2 + 2 * static_cast<size_t>(j);
    if (k <= 4) {
      long double x = 0;
      if (!Lit_Nombre_Jeton(jeton, x) || !(x > -2147483648.5L && x < 2147483647.5L)) return false;
      v[j] = static_cast<int32_t>(Arrondi(x));
    } else if (!Lit_Entier(SL_Express[jeton], v[j])) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The leftmost call of a declared function whose arguments are all numbers is
// replaced by its result; a call whose arguments are still expressions waits
// for the other reducers. A library that cannot be loaded (136) or an entry
// point that is not found (183) ends the statement with that error.
void Reduit_Fonction_Librairie() {
  const std::string& t = Types_Express;
  for (size_t p = 0; p + 2 < t.size(); ++p) {
    if (t[p] != 'F' || t[p + 1] != '(') continue;
    const int32_t e =
        Entree_Declaree(Table_Fonctions_Librairie, Nombre_Fonctions_Librairie, Majuscules(SL_Express[p]));
    if (e == 0) continue;
    const Tableau_Extension& f = Table_Fonctions_Librairie[static_cast<size_t>(e)];
    const int k = f.Nombre_Arguments;
    if (k < 0 || k > 6 || !Appel_Complet(p, k)) continue;
    Index_Fonction_Courante = e;
    if (!Charge_Slot_Librairie(f.Librairie, f.Nom_Fichier)) Erreur_Execution_Dans_Evaluation(136);
    void* adresse = Adresse_Extension(f);
    if (adresse == nullptr) Erreur_Execution_Dans_Evaluation(183);
    int32_t v[6] = {};
    int32_t resultat = 0;
    if (!Arguments_Entiers(p, k, v) || !Appelle_Entiers(adresse, v, k, resultat)) {
      Echec_Fonction(Detail_Fonction::Erreur_Fonction);
      return;
    }
    Remplace_Jetons_Entier(p, k == 0 ? 3 : 2 * static_cast<size_t>(k) + 2, resultat);
    Reduction_Effectuee = 1;
    return;
  }
}
