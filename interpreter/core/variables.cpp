// DNoyau: the variable store.
#include "interpreter/core/variables.h"

std::vector<Tableau_Variables> Table_Variables;
int32_t Prochaine_Variable = 1;

bool Cherche_Variable(const std::string&, int32_t&) { return false; }
bool Cherche_Variable_Locale(const std::string&, int32_t&) { return false; }
bool Variable_Existe(const std::string&) { return false; }
int32_t Type_Variable(const std::string&) { return 0; }
bool Est_Parametre_Sub(const std::string&, int32_t) { return false; }
bool Nom_Variable_Valide(const std::string&) { return false; }
bool Est_Fonction_Numerique(const std::string&) { return false; }
bool Est_Fonction_Chaine(const std::string&) { return false; }
bool Est_Nom_Reserve(const std::string&, int32_t) { return false; }
void Cree_Variable_Entiere(const std::string&) {}
void Cree_Variable_Chaine(const std::string&) {}
void Cree_Variable_Reelle(const std::string&) {}
void Cree_Tableau_Entier_1D(const std::string&, int32_t) {}
void Cree_Tableau_Chaine_1D(const std::string&, int32_t) {}
void Cree_Tableau_Reel_1D(const std::string&, int32_t) {}
void Cree_Tableau_Entier_2D(const std::string&, int32_t, int32_t) {}
void Cree_Tableau_Chaine_2D(const std::string&, int32_t, int32_t) {}
void Cree_Tableau_Reel_2D(const std::string&, int32_t, int32_t) {}
bool Indice_Valide_1D(const std::string&, int64_t) { return false; }
bool Indices_Valides_2D(const std::string&, int64_t, int64_t) { return false; }
int32_t Valeur_Entiere(const std::string&) { return 0; }
std::string Valeur_Chaine(const std::string&) { return {}; }
double Valeur_Reelle(const std::string&) { return 0; }
int32_t Lit_Element_Entier_1D(const std::string&, int32_t) { return 0; }
std::string Lit_Element_Chaine_1D(const std::string&, int32_t) { return {}; }
double Lit_Element_Reel_1D(const std::string&, int32_t) { return 0; }
int32_t Lit_Element_Entier_2D(const std::string&, int32_t, int32_t) { return 0; }
std::string Lit_Element_Chaine_2D(const std::string&, int32_t, int32_t) { return {}; }
double Lit_Element_Reel_2D(const std::string&, int32_t, int32_t) { return 0; }
void Ecrit_Valeur_Entiere(int32_t, int32_t) {}
void Ecrit_Valeur_Chaine(int32_t, const std::string&) {}
void Ecrit_Valeur_Reelle(int32_t, double) {}
void Ecrit_Element_Entier_1D(int32_t, int32_t, int32_t) {}
void Ecrit_Element_Chaine_1D(int32_t, int32_t, const std::string&) {}
void Ecrit_Element_Reel_1D(int32_t, int32_t, double) {}
void Ecrit_Element_Entier_2D(int32_t, int32_t, int32_t, int32_t) {}
void Ecrit_Element_Chaine_2D(int32_t, int32_t, int32_t, const std::string&) {}
void Ecrit_Element_Reel_2D(int32_t, int32_t, int32_t, double) {}
void Supprime_Variable(int32_t) {}
void Init_Tableau_Variables() { Prochaine_Variable = 1; }
void Dimensionne_Variables() {}
void Cree_Variables_Systeme() {}
int64_t Adresse_Variable(int32_t) { return 0; }
bool Poke_Octet(int64_t, uint8_t) { return false; }
bool Peek_Octet(int64_t, uint8_t&) { return false; }
