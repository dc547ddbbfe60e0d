// The files of the text and binary channels.
#include "interpreter/core/canaux_fichiers.h"

#include <cstring>

#include "common/erreur_externe.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"

std::vector<std::unique_ptr<Fichier_Octets>> Fichiers_Texte;
std::vector<std::unique_ptr<Fichier_Octets>> Flux_Binaires;

namespace {
void Ferme_Tous(std::vector<std::unique_ptr<Fichier_Octets>>& fichiers,
                std::vector<Tableau_Fichiers>& table) {
  for (auto& f : fichiers) {
    if (!f) continue;
    // Each close has its own try, so one that throws does not keep the later files open.
    try {
      f->Ferme();
    } catch (...) {
    }
    f.reset();
  }
  // Entries are reset in place: the table keeps its length, which the unchanged capacity relies
  // on.
  for (Tableau_Fichiers& t : table) t = Tableau_Fichiers{};
}

void Agrandit(std::vector<std::unique_ptr<Fichier_Octets>>& fichiers,
              std::vector<Tableau_Fichiers>& table, int32_t& capacite, int32_t n) {
  if (n <= capacite) return;
  capacite = n;
  // Channel numbers serve directly as indexes, so n = 10 gives 12 entries, 0 to 11.
  const size_t longueur = static_cast<size_t>(n) + 2;
  table.resize(longueur);
  fichiers.resize(longueur);
}
}  // namespace

void Ferme_Canaux_Fichiers() {
  Ferme_Tous(Fichiers_Texte, Table_Fichiers_Texte);
  Ferme_Tous(Flux_Binaires, Table_Fichiers_Binaires);
}

void Agrandit_Canaux_Texte(int32_t n) {
  Agrandit(Fichiers_Texte, Table_Fichiers_Texte, Form1->Capacite_Fichiers_Texte, n);
}
void Agrandit_Canaux_Binaires(int32_t n) {
  Agrandit(Flux_Binaires, Table_Fichiers_Binaires, Form1->Capacite_Fichiers_Binaires, n);
}

std::string Lit_Ligne_Texte(Fichier_Octets& f, bool passe_fin) {
  std::string ligne;
  for (;;) {
    const int c = f.Regarde_Octet();
    if (c < 0) return ligne;
    if (c == '\n') {
      if (passe_fin) f.Lit_Octet();
      return ligne;
    }
    if (c == '\r') {
      // The CR must be consumed to see what follows it. On "ab", CR, LF without passing the end,
      // the position goes from 2 to 3 and back to 2, so the next call starts on the CR and finds
      // an empty line.
      f.Lit_Octet();
      if (f.Regarde_Octet() == '\n') {
        if (passe_fin) {
          f.Lit_Octet();
        } else {
          // Not passing the end: the CR goes back in front of the LF.
          f.Positionne(f.Position() - 1);
        }
        return ligne;
      }
      // This CR is already consumed and the next byte is judged afresh, so CR CR LF gives one CR
      // and then ends the line.
      ligne.push_back('\r');
      continue;
    }
    ligne.push_back(static_cast<char>(f.Lit_Octet()));
  }
}

std::string Lit_Hexa(Fichier_Octets& f, int32_t c) {
  static const char kChiffres[] = "0123456789ABCDEF";
  std::string texte;
  for (int32_t k = 0; k < c; ++k) {
    const int o = f.Lit_Octet();
    if (o < 0) break;
    // The high half comes first: byte 63 gives 3 and 15, so "3F".
    texte.push_back(kChiffres[o >> 4]);
    texte.push_back(kChiffres[o & 15]);
  }
  return texte;
}

bool Nom_Fichier_Ouvert(const std::vector<Tableau_Fichiers>& table, int32_t capacite,
                        const std::string& nom) {
  // The search starts at 1, leaving entry 0 out, and the table must be longer than capacite.
  for (int32_t i = 1; i <= capacite; ++i)
    if (table[static_cast<size_t>(i)].Nom_Fichier == nom) return true;
  return false;
}

void Echec_Ouverture(const char* quoi, const std::string& nom, int erreur) {
  throw Erreur_Externe(std::string(quoi) + " \"" + nom + "\" : " + std::strerror(erreur));
}
