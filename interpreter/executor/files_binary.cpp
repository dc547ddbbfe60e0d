// Binary file channels: numbered files read and written byte by byte, by
// blocks of an integer array and as hexadecimal texts, at any position.
// Keywords: FILEBIN_OPEN_READ, FILEBIN_OPEN_WRITE, FILEBIN_CLOSE,
// FILEBIN_POSITION, FILEBIN_READ, FILEBIN_WRITE, FILEBIN_BLOCK_READ,
// FILEBIN_BLOCK_WRITE, FILEBIN_HEXA_READ, FILEBIN_HEXA_WRITE
#include <cstring>

#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "platform/paths.h"

namespace {

using Ouverture = Fichier_Octets::Ouverture;

// A channel number or a count, evaluated (55) and rounded.
bool Evalue_55(const std::string& texte, int64_t& v) {
  bool faute;
  const double x = Numerique(texte, faute);
  // Erreur_Execution yields true, so negating it raises the error and gives false in one
  // expression. The callers chain such tests with && and stop at the first error.
  if (faute) return !Erreur_Execution(55);
  v = Arrondi(x);
  return true;
}

// Must pass before n indexes a channel table: neither Mode_Binaire nor Flux checks its range.
bool Dans_Limites(int64_t n, int64_t limite) { return (n >= 1 && n <= limite) || !Erreur_Execution(78); }

// The mode test of channel n ("R": 103, "W": 109, "": in use, 108).
bool Mode_Binaire(int64_t n, const char* mode) {
  const std::string& m = Table_Fichiers_Binaires[static_cast<size_t>(n)].Mode;
  // A free channel has an empty Mode. It also fails the "R" and "W" tests, so reading from a free
  // channel gives 103, not 108.
  if (*mode == 0) return !m.empty() || !Erreur_Execution(108);
  return m == mode || !Erreur_Execution(std::strcmp(mode, "R") == 0 ? 103 : 109);
}

// Channel of Parametre1 within the capacity, with the mode wanted.
bool Canal_Binaire(const char* mode, int64_t& n) {
  return Evalue_55(Form1->Parametre1, n) && Dans_Limites(n, Form1->Capacite_Fichiers_Binaires) &&
         Mode_Binaire(n, mode);
}

// Call it only after a mode test has passed: closing a channel leaves a null pointer here.
Fichier_Octets& Flux(int64_t n) { return *Flux_Binaires[static_cast<size_t>(n)]; }

void Ouvre_Binaire(bool ecriture) {
  int64_t n = 0;
  // The limit is kCanal_Maximum, not the present capacity, because the tables grow to hold n on
  // the next line. The other statements test against the capacity and never grow it.
  if (!Evalue_55(Form1->Parametre1, n) || !Dans_Limites(n, kCanal_Maximum)) return;
  Agrandit_Canaux_Binaires(static_cast<int32_t>(n));
  if (!Table_Fichiers_Binaires[static_cast<size_t>(n)].Mode.empty()) { Erreur_Execution(122); return; }
  bool faute;
  const std::string nom = Chaine(Form1->Parametre2, faute);
  if (faute) { Erreur_Execution(52); return; }
  // The same name on another channel is refused with the number used for a busy channel.
  if (Nom_Fichier_Ouvert(Table_Fichiers_Binaires, Form1->Capacite_Fichiers_Binaires, nom)) {
    Erreur_Execution(122);
    return;
  }
  auto flux = std::make_unique<Fichier_Octets>();
  std::string chemin;
  // Preset for a name that Chemin_Linux cannot map: Ouvre is then never called, and this is the
  // cause reported.
  int erreur = ENOENT;
  bool ouvert = Chemin_Linux(nom, chemin);
  if (ouvert) {
    // Writing opens an existing file without shortening it, else creates it.
    ouvert = flux->Ouvre(chemin, ecriture ? Ouverture::Ecriture : Ouverture::Lecture, erreur) ||
             (ecriture && flux->Ouvre(chemin, Ouverture::Creation, erreur));
  }
  // Relies on Echec_Ouverture not returning; otherwise the lines below would mark the channel as
  // open with a stream that failed to open.
  if (!ouvert)  // the channel stays free
    Echec_Ouverture(ecriture ? "Cannot create file" : "Cannot open file", nom, erreur);
  // Mode and stream are set together, and only after a successful open, so a non-empty Mode means
  // that Flux(n) can be used.
  Table_Fichiers_Binaires[static_cast<size_t>(n)] = {ecriture ? "W" : "R", nom};
  Flux_Binaires[static_cast<size_t>(n)] = std::move(flux);
}

void Bloc_FILEBIN_OPEN_READ() { Ouvre_Binaire(false); }
void Bloc_FILEBIN_OPEN_WRITE() { Ouvre_Binaire(true); }

void Bloc_FILEBIN_CLOSE() {
  int64_t n = 0;
  if (!Canal_Binaire("", n)) return;
  // The channel is freed before the stream is closed, so a failure in Ferme cannot leave it marked
  // as in use. The local pointer then destroys the stream.
  Table_Fichiers_Binaires[static_cast<size_t>(n)] = Tableau_Fichiers{};
  std::unique_ptr<Fichier_Octets> flux = std::move(Flux_Binaires[static_cast<size_t>(n)]);
  if (flux) flux->Ferme();
}

void Bloc_FILEBIN_POSITION() {
  int64_t n = 0;
  if (!Canal_Binaire("", n)) return;
  bool faute;
  const double p = Numerique(Form1->Parametre2, faute);
  if (faute) { Erreur_Execution(29); return; }
  const int64_t position = Arrondi(p);
  // Tested after rounding, so -0.4 counts as position 0. No upper limit is checked here.
  if (position < 0) { Erreur_Execution(125); return; }
  Flux(n).Positionne(static_cast<uint64_t>(position));
}

void Bloc_FILEBIN_READ() {
  int64_t n = 0;
  if (!Canal_Binaire("R", n)) return;
  std::string nom, message;
  int32_t type = 0, j = 0, i = 0, index = 0;
  // The target is resolved before the read, so a bad one (28) consumes no byte.
  if (!Analyse_Cible_Affectation(Form1->Parametre2, nom, type, message, j, i, index)) {
    Erreur_Execution(28);
    return;
  }
  const int octet = Flux(n).Lit_Octet();  // -1 at the end
  // Types 1 to 3 are scalars, 4 to 6 take one index and 7 to 9 take two; within each group the
  // order is integer, string, real. The byte is already consumed, so a string target still moves
  // the position on.
  switch (type) {
    case 1: Ecrit_Valeur_Entiere(index, octet); break;
    case 4: Ecrit_Element_Entier_1D(index, i, octet); break;
    case 7: Ecrit_Element_Entier_2D(index, i, j, octet); break;
    case 3: Ecrit_Valeur_Reelle(index, octet); break;
    case 6: Ecrit_Element_Reel_1D(index, i, octet); break;
    case 9: Ecrit_Element_Reel_2D(index, i, j, octet); break;
    default: break;  // a string target receives nothing
  }
}

void Bloc_FILEBIN_WRITE() {
  int64_t n = 0;
  if (!Canal_Binaire("W", n)) return;
  bool faute;
  const double v = Numerique(Form1->Parametre2, faute);
  if (faute) { Erreur_Execution(29); return; }
  const int64_t octet = Arrondi(v);
  // The range applies to the rounded value: 255.4 is written as 255, while 255.6 becomes 256 and
  // is refused.
  if (octet < 0 || octet > 255) { Erreur_Execution(75); return; }
  const char c = static_cast<char>(octet);
  Flux(n).Ecrit(&c, 1);
}

// ---------------------------------------------------------------- blocks and hexadecimal

// Channel n and count c (both 55), then the range of n (78).
bool Canal_Et_Compte(int64_t& n, int64_t& c) {
  // Both arguments are evaluated before the range test, so a faulty count (55) is reported ahead
  // of a channel out of range (78).
  return Evalue_55(Form1->Parametre1, n) && Evalue_55(Form1->Parametre2, c) &&
         Dans_Limites(n, Form1->Capacite_Fichiers_Binaires);
}

// The block of a one-index integer array from v(p): 145 for another target,
// 30 when p + c is not a valid index.
bool Bloc_Tableau(int64_t c, int32_t& index, int32_t& p) {
  std::string nom, message;
  int32_t type = 0, j = 0;
  if (!Analyse_Cible_Affectation(Form1->Parametre3, nom, type, message, j, p, index)) {
    // The analysis reports its cause only as text, so an index error is recognised by comparing it
    // with the message of error 30 in the current language. Both texts must come from the same
    // source, or index errors would turn into 145.
    Erreur_Execution(message == Texte_Erreur_Execution(30, Langue) ? 30 : 145);
    return false;
  }
  if (type != 4) return !Erreur_Execution(145);
  // No array holds 2^31 elements: a larger count is out of bounds.
  if (c > INT32_MAX || !Indice_Valide_1D(nom, static_cast<int64_t>(p) + c)) return !Erreur_Execution(30);
  return true;
}

// The mode is tested before the count, and the whole index range before the first transfer. With p
// = 3 and c = 4 the loop touches elements 3 to 6, and Bloc_Tableau has tested index 7.
void Bloc_Blocs(bool ecriture) {
  int64_t n = 0, c = 0;
  if (!Canal_Et_Compte(n, c) || !Mode_Binaire(n, ecriture ? "W" : "R")) return;
  if (c < 1) { Erreur_Execution(79); return; }
  int32_t index = 0, p = 0;
  if (!Bloc_Tableau(c, index, p)) return;
  Fichier_Octets& f = Flux(n);
  for (int64_t k = 0; k < c; ++k) {
    const int32_t i = static_cast<int32_t>(p + k);
    if (!ecriture) {
      // Elements beyond the end of the file receive -1, so a program can tell a short block from
      // real bytes 0 to 255.
      Ecrit_Element_Entier_1D(index, i, f.Lit_Octet());
      continue;
    }
    int32_t v = 0;
    Element_Entier_1D_Index(index, i, v);
    // Values are checked one at a time while writing: for 10, 20, 300 the first two bytes are
    // already written when error 30 stops the block.
    if (v < 0 || v > 255) { Erreur_Execution(30); return; }
    const char o = static_cast<char>(v);
    f.Ecrit(&o, 1);
  }
}

void Bloc_FILEBIN_BLOCK_READ() { Bloc_Blocs(false); }
void Bloc_FILEBIN_BLOCK_WRITE() { Bloc_Blocs(true); }

void Bloc_FILEBIN_HEXA_READ() {
  int64_t n = 0, c = 0;
  if (!Canal_Et_Compte(n, c) || !Mode_Binaire(n, "R")) return;
  if (c < 1 || c > 2000) { Erreur_Execution(72); return; }
  std::string nom, message;
  int32_t type = 0, j = 0, i = 0, index = 0;
  if (!Analyse_Cible_Affectation(Form1->Parametre3, nom, type, message, j, i, index)) {
    Erreur_Execution(28);
    return;
  }
  // Only a scalar string is accepted; a string array element (types 5 and 8) also gives 117. This
  // comes before any byte is read.
  if (type != 2) { Erreur_Execution(117); return; }
  Ecrit_Valeur_Chaine(index, Lit_Hexa(Flux(n), static_cast<int32_t>(c)));
}

// Gives 0 to 15 in either case, or -1 for any other character, which the caller must test before
// combining digits.
int Chiffre_Hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void Bloc_FILEBIN_HEXA_WRITE() {
  int64_t n = 0, c = 0;
  if (!Canal_Et_Compte(n, c)) return;
  bool faute;
  // The text is evaluated before the mode test, so its fault (52) comes ahead of 109.
  const std::string texte = Chaine(Form1->Parametre3, faute);
  if (faute) { Erreur_Execution(52); return; }
  if (!Mode_Binaire(n, "W")) return;
  if (c < 1 || c > 2000) { Erreur_Execution(72); return; }
  // Two digits make one byte: c = 3 needs at least 6 characters, and any beyond them are ignored.
  if (texte.size() < static_cast<size_t>(2 * c)) { Erreur_Execution(38); return; }
  Fichier_Octets& f = Flux(n);
  for (int64_t k = 0; k < c; ++k) {
    const int fort = Chiffre_Hexa(texte[static_cast<size_t>(2 * k)]);
    const int faible = Chiffre_Hexa(texte[static_cast<size_t>(2 * k + 1)]);
    if (fort < 0 || faible < 0) { Erreur_Execution(48); return; }
    // The first digit is the high half: "4F" gives 4 * 16 + 15 = 79. Pairs before an invalid one
    // have already been written when error 48 is raised.
    const char o = static_cast<char>(fort * 16 + faible);
    f.Ecrit(&o, 1);
  }
}

}  // namespace

// The codes are given directly here, not looked up by form, so each must stay equal to its
// keyword's code in kMots_Cles.
void Enregistre_Blocs_Fichiers_Binaires() {
  Enregistre_Bloc(17009, Bloc_FILEBIN_OPEN_READ);
  Enregistre_Bloc(18002, Bloc_FILEBIN_OPEN_WRITE);
  Enregistre_Bloc(13012, Bloc_FILEBIN_CLOSE);
  Enregistre_Bloc(16008, Bloc_FILEBIN_POSITION);
  Enregistre_Bloc(12016, Bloc_FILEBIN_READ);
  Enregistre_Bloc(13013, Bloc_FILEBIN_WRITE);
  Enregistre_Bloc(18003, Bloc_FILEBIN_BLOCK_READ);
  Enregistre_Bloc(19003, Bloc_FILEBIN_BLOCK_WRITE);
  Enregistre_Bloc(17011, Bloc_FILEBIN_HEXA_READ);
  Enregistre_Bloc(18004, Bloc_FILEBIN_HEXA_WRITE);
}
