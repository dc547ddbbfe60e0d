#pragma once
// The expression evaluator: lexer, token list and reducers.
#include <cstdint>
#include <string>
#include <vector>

// The token list of the expression being evaluated and its type string
// (one letter per token: N T F W V C L ( ) , + - * /).
extern std::vector<std::string> SL_Express;
extern std::string Types_Express;
extern uint8_t Reduction_Effectuee;

// Entry points; the caller tests Erreur_Evaluation right after each call.
// Conversions documented to raise throw Erreur_Externe.
double Evalue_Expression_Numerique(const std::string& texte);
void Evalue_Expression_Chaine(const std::string& texte, std::string& resultat);
std::string Evalue_Expression_Chaine(const std::string& texte);
bool Evalue_Expression_Logique(const std::string& texte);

// Target of READ, INPUT, the file-reading statements and FREE.
bool Analyse_Cible_Affectation(const std::string& texte, std::string& nom, int32_t& type,
                               std::string& message, int32_t& index2, int32_t& index1,
                               int32_t& index_table);

// PRINT: after a numeric evaluation turns the first ',' of token 0 into '.'
// when Separateur_Est_Point is 0.
void Normalise_Separateur_Resultat();

// Empties the token list and the type string (run reset).
void Vide_Expression();
