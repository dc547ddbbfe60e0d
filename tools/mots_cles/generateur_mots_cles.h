#pragma once
// The keyword base of the editor (its resource KEYWORDS) made from its source:
// editor/mots_cles/noms.txt (the record names in order, "name TAB kind") and
// the files editor/mots_cles/part*.txt (UTF-8 records, "@@ name" then the
// fields "key:" with their content lines indented by two spaces).
//
// The base is Windows-1252 text: per record 19 fields in the order
// 0 1 2 B a C 3 D 4 E 5 G 6 H 7 I 8 J 9, each a marker line and content
// lines; marker lines and the last line of a field end with CR LF, the lines
// inside a field with LF. Then five lines "F", the number of records and the
// date of the base.
#include <string>
#include <vector>

// The date written at the end of the base (fixed, so builds are reproducible).
inline constexpr const char* kDate_Base_Mots_Cles = "27/12/2026";

// The source's groups, English and French, in the order of the reference.
struct Groupe_Mots_Cles {
  const char* anglais;
  const char* francais;  // UTF-8
};
const std::vector<Groupe_Mots_Cles>& Groupes_Mots_Cles();

struct Fichier_Source_Mots_Cles {
  std::string nom;    // shown in the messages
  std::string texte;  // UTF-8
};

struct Erreur_Source_Mots_Cles {
  std::string fichier;
  int ligne = 0;  // 1-based; 0 when the fault is the file's as a whole
  std::string regle;
  std::string Texte() const;  // "file:line: rule"
};

struct Resultat_Mots_Cles {
  std::string base;  // 1252 bytes; empty when there are errors
  int nombre = 0;    // records written
  std::vector<Erreur_Source_Mots_Cles> erreurs;
};

// Checks the sources and builds the base. The parts are taken in the order
// given; records may be missing, those present must follow noms.txt.
Resultat_Mots_Cles Genere_Base_Mots_Cles(const Fichier_Source_Mots_Cles& noms,
                                         const std::vector<Fichier_Source_Mots_Cles>& parties);

// The same from a folder: noms.txt and every part*.txt in name order.
Resultat_Mots_Cles Genere_Base_Dossier(const std::string& dossier);
