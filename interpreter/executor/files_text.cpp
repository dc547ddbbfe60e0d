// Text file channels: opening, reading, writing and closing numbered text
// files, and the list of the program's variables in a file. Lines are
// written with CR LF and read up to LF or CR LF; bytes are not converted.
// Keywords: FILE_OPEN_READ, FILE_OPEN_WRITE, FILE_OPEN_APPEND, FILE_CLOSE,
// FILE_WRITE, FILE_WRITELN, FILE_WRITEBUF, FILE_READ, FILE_READLN,
// FILE_READBUF, FILE_VARIABLES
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


// An open channel n of the text table with the mode wanted ("R": 103, "W":
// 109, "": in use, 108).
bool Canal_Texte(const char* mode, int32_t& n) {
  // Numero_Canal has to succeed first, because n indexes the table on the next line.
  if (!Numero_Canal(Form1->Capacite_Fichiers_Texte, n)) return false;
  const std::string& m = Table_Fichiers_Texte[static_cast<size_t>(n)].Mode;
  if (*mode == 0) return !m.empty() || !Erreur_Execution(108);
  // A free channel has an empty mode and ends here too, with 103 or 109; 108 is raised only when
  // no particular mode is asked for.
  if (m != mode) return !Erreur_Execution(std::strcmp(mode, "R") == 0 ? 103 : 109);
  return true;
}

// Needs a channel that passed Canal_Texte: FILE_CLOSE leaves a null pointer in the slot.
Fichier_Octets& Fichier(int32_t n) { return *Fichiers_Texte[static_cast<size_t>(n)]; }

// Shared by the three opening statements. The checks run in the order channel number, busy
// channel, name, name already open, and the tables are filled only once the file is open.
void Ouvre_Texte(Ouverture ouverture) {
  int32_t n = 0;
  if (!Numero_Canal(kCanal_Maximum, n)) return;
  // Growing comes first so that n is a valid index below, even for a channel beyond the former
  // capacity.
  Agrandit_Canaux_Texte(n);
  if (!Table_Fichiers_Texte[static_cast<size_t>(n)].Mode.empty()) { Erreur_Execution(122); return; }
  bool faute;
  const std::string nom = Chaine(Form1->Parametre2, faute);
  if (faute) { Erreur_Execution(52); return; }
  if (Nom_Fichier_Ouvert(Table_Fichiers_Texte, Form1->Capacite_Fichiers_Texte, nom)) {
    Erreur_Execution(122);
    return;
  }
  auto fichier = std::make_unique<Fichier_Octets>();
  std::string chemin;
  // Stays as the reported cause when the name has no path, since Ouvre is then not called.
  int erreur = ENOENT;
  const bool ouvert = Chemin_Linux(nom, chemin) && fichier->Ouvre(chemin, ouverture, erreur);
  if (!ouvert) {
    // The channel stays free whatever becomes of the error.
    if (ouverture == Ouverture::Lecture) { Erreur_Execution(93); return; }
    // Relies on Echec_Ouverture not returning, as the lines below record the channel as open.
    Echec_Ouverture(ouverture == Ouverture::Creation ? "Cannot create file" : "Cannot open file", nom, erreur);
  }
  // Appending is recorded as "W" as well, so the writing statements treat both kinds of channel
  // alike and the reading ones refuse both.
  Table_Fichiers_Texte[static_cast<size_t>(n)] = {ouverture == Ouverture::Lecture ? "R" : "W", nom};
  Fichiers_Texte[static_cast<size_t>(n)] = std::move(fichier);
}

void Bloc_FILE_OPEN_READ() { Ouvre_Texte(Ouverture::Lecture); }
void Bloc_FILE_OPEN_WRITE() { Ouvre_Texte(Ouverture::Creation); }
void Bloc_FILE_OPEN_APPEND() { Ouvre_Texte(Ouverture::Ajout); }

void Bloc_FILE_CLOSE() {
  int32_t n = 0;
  if (!Canal_Texte("", n)) return;
  // Freed before Ferme runs, so the channel number can be used again even if closing fails.
  Table_Fichiers_Texte[static_cast<size_t>(n)] = Tableau_Fichiers{};
  std::unique_ptr<Fichier_Octets> fichier = std::move(Fichiers_Texte[static_cast<size_t>(n)]);
  if (fichier) fichier->Ferme();
}

// ---------------------------------------------------------------- writing

// The text of Parametre2 for a channel open for writing.
bool Canal_Et_Texte(int32_t& n, std::string& texte) {
  // The channel is tested before the text is evaluated, so a wrong mode (109) hides a fault in the
  // text (52).
  if (!Canal_Texte("W", n)) return false;
  bool faute;
  texte = Chaine(Form1->Parametre2, faute);
  return !faute || !Erreur_Execution(52);
}

// A count of Parametre3: evaluated (29), at least 1 before rounding (79).
bool Compte(int32_t& c) {
  bool faute;
  const double v = Numerique(Form1->Parametre3, faute);
  if (faute) return !Erreur_Execution(29);
  // Written as a negation so that a NaN is refused too. Since the test precedes rounding, 0.9
  // gives error 79 although it would round to 1, while 2.6 passes and becomes 3.
  if (!(v >= 1)) return !Erreur_Execution(79);
  // A count beyond 32 bits asks for more text than a string holds.
  const int64_t r = Arrondi(v);
  // As v is at least 1, a result below 1 can only come from a value too large for the conversion.
  if (r > INT32_MAX || r < 1) throw Erreur_Externe("Out of system resources");
  c = static_cast<int32_t>(r);
  return true;
}

void Bloc_FILE_WRITE() {
  int32_t n = 0;
  std::string texte;
  if (!Canal_Et_Texte(n, texte)) return;
  Fichier(n).Ecrit(texte);
  Fichier(n).Vide();
}

void Bloc_FILE_WRITELN() {
  int32_t n = 0;
  std::string texte;
  if (!Canal_Et_Texte(n, texte)) return;
  // Appended to the text so that the line and its end go out in a single write.
  texte += "\r\n";
  Fichier(n).Ecrit(texte);
}

void Bloc_FILE_WRITEBUF() {
  int32_t n = 0, c = 0;
  std::string texte;
  if (!Canal_Et_Texte(n, texte) || !Compte(c)) return;
  // Makes the text exactly c bytes long: with c = 5, "AB" gains three blanks and "ABCDEFG" is cut
  // to "ABCDE".
  texte.resize(static_cast<size_t>(c), ' ');
  Fichier(n).Ecrit(texte);
  Fichier(n).Vide();
}

// ---------------------------------------------------------------- reading

struct Cible {
  // The indices i and j matter only to array targets: types 4 to 6 use i, types 7 to 9 use both.
  int32_t index = 0, type = 0, i = 0, j = 0;
};

// The target of Parametre2 (28 when it is not one).
bool Cible_Lecture(Cible& cible) {
  std::string nom, message;
  // The analysis gives j before i. Its name and message results are dropped, so every failure
  // becomes 28, a bad index included.
  if (!Analyse_Cible_Affectation(Form1->Parametre2, nom, cible.type, message, cible.j, cible.i, cible.index))
    return !Erreur_Execution(28);
  return true;
}

// Stores a text read by the target's type: integers take sign and digits in
// 32 bits, reals the number conversion; another text is error 48.
void Stocke_Texte(const Cible& c, const std::string& texte) {
  switch (c.type) {
    case 2: Ecrit_Valeur_Chaine(c.index, texte); return;
    case 5: Ecrit_Element_Chaine_1D(c.index, c.i, texte); return;
    case 8: Ecrit_Element_Chaine_2D(c.index, c.i, c.j, texte); return;
    case 1: case 4: case 7: {
      int32_t v = 0;
      // The conversion is checked before the store, so after error 48 the variable keeps its old
      // value.
      if (!Lit_Entier(texte, v)) { Erreur_Execution(48); return; }
      if (c.type == 1) Ecrit_Valeur_Entiere(c.index, v);
      else if (c.type == 4) Ecrit_Element_Entier_1D(c.index, c.i, v);
      else Ecrit_Element_Entier_2D(c.index, c.i, c.j, v);
      return;
    }
    case 3: case 6: case 9: {
      long double v = 0;
      if (!Lit_Nombre(texte, v)) { Erreur_Execution(48); return; }
      const double d = static_cast<double>(v);
      if (c.type == 3) Ecrit_Valeur_Reelle(c.index, d);
      else if (c.type == 6) Ecrit_Element_Reel_1D(c.index, c.i, d);
      else Ecrit_Element_Reel_2D(c.index, c.i, c.j, d);
      return;
    }
    default: Erreur_Execution(48); return;
  }
}

// The target is resolved before reading, so error 28 leaves the file position alone. A text that
// will not convert (48) has already been consumed. The flag passed on to Lit_Ligne_Texte is the
// only difference between FILE_READ and FILE_READLN.
void Lit_Ligne(bool passe_fin) {
  int32_t n = 0;
  Cible cible;
  if (!Canal_Texte("R", n) || !Cible_Lecture(cible)) return;
  Stocke_Texte(cible, Lit_Ligne_Texte(Fichier(n), passe_fin));
}

void Bloc_FILE_READ() { Lit_Ligne(false); }
void Bloc_FILE_READLN() { Lit_Ligne(true); }

void Bloc_FILE_READBUF() {
  int32_t n = 0, c = 0;
  Cible cible;
  if (!Canal_Texte("R", n) || !Cible_Lecture(cible)) return;
  // Only the string types are accepted, and this test comes before the count is evaluated, so 117
  // precedes 29 and 79.
  if (cible.type != 2 && cible.type != 5 && cible.type != 8) { Erreur_Execution(117); return; }
  if (!Compte(c)) return;
  std::string texte;
  Fichier_Octets& f = Fichier(n);
  for (int32_t k = 0; k < c; ++k) {
    const int o = f.Lit_Octet();
    // Past the end each missing byte becomes 0x1A, so the text always has c bytes: with 3 bytes
    // left and c = 5, the last two are 0x1A.
    texte.push_back(o < 0 ? '\x1A' : static_cast<char>(o));
  }
  Stocke_Texte(cible, texte);
}

// ---------------------------------------------------------------- FILE_VARIABLES

void Bloc_FILE_VARIABLES() {
  bool faute;
  const std::string nom = Chaine(Form1->Parametre1, faute);
  if (faute) { Erreur_Execution(52); return; }
  // A local stream, so the list takes no channel number and leaves the channel tables untouched.
  Fichier_Octets f;
  std::string chemin;
  int erreur = ENOENT;
  if (!Chemin_Linux(nom, chemin) || !f.Ouvre(chemin, Ouverture::Creation, erreur))
    Echec_Ouverture("Cannot create file", nom, erreur);
  // Entries below 31 are left out, and the upper bound is included. An index beyond the table
  // writes an empty line instead of reading outside it.
  for (int32_t i = 31; i <= Prochaine_Variable; ++i) {
    const size_t k = static_cast<size_t>(i);
    f.Ecrit((k < Table_Variables.size() ? Table_Variables[k].Nom : std::string()) + "\r\n");
  }
  f.Ferme();
}

}  // namespace

// Each code must match its keyword's entry in kMots_Cles, since the dispatch finds a block by code
// alone.
void Enregistre_Blocs_Fichiers_Texte() {
  Enregistre_Bloc(14008, Bloc_FILE_OPEN_READ);
  Enregistre_Bloc(15002, Bloc_FILE_OPEN_WRITE);
  Enregistre_Bloc(16010, Bloc_FILE_OPEN_APPEND);
  Enregistre_Bloc(10004, Bloc_FILE_CLOSE);
  Enregistre_Bloc(10005, Bloc_FILE_WRITE);
  Enregistre_Bloc(12007, Bloc_FILE_WRITELN);
  Enregistre_Bloc(13011, Bloc_FILE_WRITEBUF);
  Enregistre_Bloc(9005, Bloc_FILE_READ);
  Enregistre_Bloc(11005, Bloc_FILE_READLN);
  Enregistre_Bloc(12015, Bloc_FILE_READBUF);
  Enregistre_Bloc(14032, Bloc_FILE_VARIABLES);
}

// Outside the unnamed namespace because executor.h declares it for other statement families. The
// range is tested in 64 bits after rounding, so 0.6 is channel 1 and a huge value is refused
// before the narrowing cast. On failure n is left unchanged.
bool Numero_Canal(int64_t limite, int32_t& n) {
  bool faute;
  const double v = Numerique(Form1->Parametre1, faute);
  if (faute) return !Erreur_Execution(55);
  const int64_t r = Arrondi(v);
  if (r < 1 || r > limite) return !Erreur_Execution(78);
  n = static_cast<int32_t>(r);
  return true;
}
