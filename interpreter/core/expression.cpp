// The expression evaluator.
#include "interpreter/core/expression.h"

#include "interpreter/core/unit1.h"

std::vector<std::string> SL_Express;
std::string Types_Express;
uint8_t Reduction_Effectuee = 0;

double Evalue_Expression_Numerique(const std::string&) {
  Erreur_Evaluation = 1;
  return 0;
}
void Evalue_Expression_Chaine(const std::string&, std::string& r) {
  Erreur_Evaluation = 1;
  r.clear();
}
std::string Evalue_Expression_Chaine(const std::string& t) {
  std::string r;
  Evalue_Expression_Chaine(t, r);
  return r;
}
bool Evalue_Expression_Logique(const std::string&) {
  Erreur_Evaluation = 1;
  return false;
}
bool Analyse_Cible_Affectation(const std::string&, std::string&, int32_t&, std::string&, int32_t&,
                               int32_t&, int32_t&) {
  return false;
}
void Normalise_Separateur_Resultat() {}
void Vide_Expression() {
  SL_Express.clear();
  Types_Express.clear();
}
