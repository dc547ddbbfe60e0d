// What the function families share: the detail texts of their faults, the
// object-argument checks and the registration of every family.
#include "interpreter/core/functions.h"
#include "interpreter/core/librairies_programme.h"

#include <array>

#include "interpreter/core/dobjos.h"
#include "interpreter/core/expression_plan.h"
#include "interpreter/core/unit1.h"

namespace {

// Turns a fault code into a message in the current language and gives the function families their
// common argument checks and registration path. A check that fails goes through Echec_Fonction,
// which raises the global evaluation flag, picks the text from one fixed table and hands back
// false for the caller to return. Installe_Fonctions makes each family pass its rows to
// Enregistre_Fonctions, which forwards them singly to the registry.
struct Paire_Textes {
  std::string Anglais, Francais;
};

// In the order of Detail_Fonction.
const std::array<Paire_Textes, 26>& Textes() {
  // Built on the first call and kept until exit, so references to its strings stay valid. Accents
  // are single-byte codes, and a literal is split where the next letter is a hex digit: unsplit,
  // \xE9 would absorb the f of "fini".
  static const std::array<Paire_Textes, 26> textes = {{
      {"Error in function", "Erreur dans une fonction"},
      {"Function call with negative value", "Appel interdit d'une fonction avec valeur n\xE9gative"},
      {"Function call with negative or zero value",
       "Appel interdit d'une fonction avec valeur n\xE9gative ou nulle"},
      {"Function call with value greater than 255",
       "Appel interdit d'une fonction avec valeur sup\xE9rieure \xE0 255"},
      {"Function call with value greater than 10000",
       "Appel interdit d'une fonction avec valeur sup\xE9rieure \xE0 10000"},
      {"Function call with invalid character", "Appel d'une fonction avec caract\xE8re invalide"},
      {"OBJECT number out of range", "Num\xE9ro d'OBJET hors limites"},
      {"OBJECT does not exist (not created)", "L'OBJET n'existe pas (pas cr\xE9\xE9)"},
      {"Not successful function for this kind of OBJECT", "Fonction non applicable pour ce type d'OBJET"},
      {"FILE number out of range", "Num\xE9ro de FICHIER hors limites"},
      {"FILE number not used for reading", "Num\xE9ro de FICHIER non utilis\xE9 en lecture"},
      {"FILE number not defined", "Num\xE9ro de FICHIER non d\xE9" "fini"},
      {"Value must be between 1 and 2000", "La valeur doit \xEAtre comprise entre 1 et 2000"},
      {"Excel not running", "Excel non d\xE9marr\xE9"},
      {"No FILE opened", "Aucun FICHIER ouvert"},
      {"Number not between -1 and 1", "Nombre non compris entre -1 et 1"},
      {"LOG(number<=0) is not possible", "LOG(nombre<=0) n'est pas possible"},
      {"LOG10(number<=0) is not possible", "LOG10(nombre<=0) n'est pas possible"},
      {"LOG2(number<=0) is not possible", "LOG2(nombre<=0) n'est pas possible"},
      {"3D OBJECT number out of range", "Num\xE9ro d'OBJET 3D hors limites"},
      {"3D OBJECT does not exist (not created)", "L'OBJET 3D n'existe pas (pas cr\xE9\xE9)"},
      {"SPRITE number out of range", "Num\xE9ro de SPRITE hors limites"},
      {"SPRITE does not exist (not created)", "Le SPRITE n'existe pas (pas cr\xE9\xE9)"},
      {"Parallel port is not ON", "Le port parall\xE8le n'est pas ouvert"},
      {"PORT number out of range", "Num\xE9ro de PORT hors limites"},
      {"No DLL loaded", "Pas de DLL charg\xE9" "e"},
  }};
  return textes;
}

}  // namespace

const std::string& Texte_Detail_Fonction(Detail_Fonction d, int langue) {
  // The enumerator's value is the row index, unchecked: Objet_Inexistant is 7 and picks the eighth
  // pair. A new detail therefore needs its row at the same position.
  const Paire_Textes& p = Textes()[static_cast<size_t>(d)];
  return langue == 2 ? p.Francais : p.Anglais;
}

bool Echec_Fonction(Detail_Fonction d) {
  Erreur_Evaluation = 1;
  if (Langue == 1 || Langue == 2) Message_Erreur_Evaluation = Texte_Detail_Fonction(d, Langue);
  return false;
}

bool Objet_Fonction(int64_t n) {
  // This test must precede the cast below: 4294967296 narrowed to 32 bits would become 0, the main
  // form. The capacity itself is an accepted number.
  if (n < 0 || n > Form1->Capacite_Objets) return Echec_Fonction(Detail_Fonction::Objet_Hors_Limites);
  if (Not_Object(static_cast<int32_t>(n))) return Echec_Fonction(Detail_Fonction::Objet_Inexistant);
  return true;
}

int32_t Type_Objet_Fonction(int64_t n) {
  // Nothing is checked here, so call it only after Objet_Fonction(n) has returned true; a negative
  // n would become a huge index.
  return n == 0 ? 0 : Registre_Objets[static_cast<size_t>(n)].Type_Objet;
}

void Enregistre_Fonctions(std::initializer_list<Fonction_Declaree> table) {
  for (const Fonction_Declaree& f : table) Enregistre_Fonction(f.Motif, f.Nom, f.Code, f.Rejeu);
}

void Installe_Fonctions() {
  // The static's initializer runs the lambda once, even with concurrent callers, and later calls
  // skip it. A family's registration must not call Installe_Fonctions, since re-entering an
  // initialization in progress is undefined.
  static const bool fait = [] {
    Enregistre_Fonctions_Base();
    Enregistre_Fonctions_Chaines();
    Enregistre_Fonctions_Mathematiques();
    Enregistre_Fonctions_Objets();
    Enregistre_Fonctions_Systeme();
    Reducteur_Fonction_Librairie = Reduit_Fonction_Librairie;
    return true;
  }();
  (void)fait;
}
