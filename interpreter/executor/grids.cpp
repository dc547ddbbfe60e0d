// GRID objects: size, fixed cells, row heights and column widths, cell texts,
// rows and columns inserted and deleted, grid files saved and loaded.
// Keywords: GRID_ROW, GRID_COLUMN, GRID_ROW_HEIGHT, GRID_COLUMN_WIDTH,
// GRID_ROW_FIXED, GRID_COLUMN_FIXED, GRID_ONE_ROW_HEIGHT, GRID_ONE_COLUMN_WIDTH,
// GRID_ROW_SIZING_ON, GRID_ROW_SIZING_OFF, GRID_COLUMN_SIZING_ON,
// GRID_COLUMN_SIZING_OFF, GRID_ROW_DELETE, GRID_ROW_INSERT, GRID_COLUMN_DELETE,
// GRID_COLUMN_INSERT, GRID_WRITE, GRID_CLEAR, GRID_FIXED_COLOR, GRID_LOAD,
// GRID_SAVE.
#include <QFile>
#include <QHeaderView>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "common/string_list.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/paths.h"

namespace {

// The reserved grid code: accepted by every grid statement, which then does nothing.
constexpr int32_t kType_Grille_Reserve = 30;

// The most cells GRID_SAVE writes: a larger block (of mostly empty lines)
// is refused rather than filling the disk.
constexpr int64_t kMaximum_Cellules_Fichier = 100'000'000;

[[noreturn]] void Trop_Grand() { throw Erreur_Externe("Grid too large for operation"); }

// The bounds of the numeric arguments, tested before rounding.
enum class Borne { Positif, Positif_Ou_Nul, Au_Moins_Un, Octet };

bool Dans_Borne(double v, Borne b) {
  switch (b) {
    case Borne::Positif: if (v > 0) return true; return Erreur_Execution(79), false;
    case Borne::Positif_Ou_Nul: if (v >= 0) return true; return Erreur_Execution(176), false;
    case Borne::Au_Moins_Un: if (v >= 1) return true; return Erreur_Execution(79), false;
    case Borne::Octet: if (v >= 0 && v <= 255) return true; return Erreur_Execution(75), false;
  }
  return false;
}

// A numeric argument (29) within its bound.
bool Argument(const std::string& texte, Borne b, double& v) {
  return Evalue_Argument_Numerique(texte, v) && Dans_Borne(v, b);
}

// Rounded half to even; values past the 64-bit range keep their sign.
int64_t Arrondi_Borne(double v) {
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  return Arrondi(v);
}

const std::string& P(int k) {
  TForm1& f = *Form1;
  switch (k) {
    case 1: return f.Parametre1;
    case 2: return f.Parametre2;
    case 3: return f.Parametre3;
    default: return f.Parametre4;
  }
}

// The grid of object n after its kind test (50): nullptr for the reserved
// code, which changes nothing, and after an error.
TGrille_Objet* Grille_De(int32_t n) {
  const int32_t k = Registre_Objets[static_cast<size_t>(n)].Type_Objet;
  if (n == 0 || (k != kGRID && k != kType_Grille_Reserve)) {
    Erreur_Execution(50);
    return nullptr;
  }
  return qobject_cast<TGrille_Objet*>(Registre_Objets[static_cast<size_t>(n)].Instance);
}

// The frame of the grid statements with numbers after n: n (46, 47), the
// numbers in order with their bounds, rounding, existence (51), kind (50).
// Gives the grid (nullptr when the statement must stop or do nothing).
TGrille_Objet* Grille_Apres_Nombres(std::initializer_list<Borne> bornes, int64_t* valeurs) {
  double brut;
  if (!Evalue_Numero_Objet(P(1), brut)) return nullptr;
  double v[3];
  int k = 0;
  for (Borne b : bornes) {
    if (!Argument(P(k + 2), b, v[k])) return nullptr;
    ++k;
  }
  for (int i = 0; i < k; ++i) valeurs[i] = Arrondi_Borne(v[i]);
  int32_t n;
  if (!Objet_Existant(brut, n)) return nullptr;
  return Grille_De(n);
}

// The frame of GRID_WRITE, GRID_CLEAR, GRID_SAVE and GRID_FIXED_COLOR: n (46,
// 47), rounding, existence (51), the numbers in order with their bounds, the
// string argument when asked (52), kind (50).
TGrille_Objet* Grille_Puis_Nombres(std::initializer_list<Borne> bornes, int64_t* valeurs,
                                   std::string* texte) {
  int32_t n;
  if (!Verifie_Objet(P(1), n)) return nullptr;
  int k = 0;
  for (Borne b : bornes) {
    double v;
    if (!Argument(P(k + 2), b, v)) return nullptr;
    valeurs[k++] = Arrondi_Borne(v);
  }
  if (texte != nullptr && !Evalue_Argument_Chaine(P(k + 2), *texte)) return nullptr;
  return Grille_De(n);
}

// The frame of the SIZING statements: n (46, 47, 51), kind (50).
TGrille_Objet* Grille_Seule() {
  int32_t n;
  if (!Verifie_Objet(P(1), n)) return nullptr;
  return Grille_De(n);
}

// A 0-based cell index from a 1-based number >= 1.
int32_t Index_Cellule(int64_t v) {
  if (v - 1 > std::numeric_limits<int32_t>::max()) Trop_Grand();
  return static_cast<int32_t>(v - 1);
}

int Pixels(int64_t v) {
  if (v > TGrille_Objet::kMaximum_Pixels) Trop_Grand();
  return static_cast<int>(v);
}

// ---- size, fixed cells, heights and widths ----

void Bloc_GRID_ROW() {
  int64_t v[1];
  if (TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif}, v)) g->Fixe_Lignes(v[0]);
}

void Bloc_GRID_COLUMN() {
  int64_t v[1];
  if (TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif}, v)) g->Fixe_Colonnes(v[0]);
}

// The default height (width) of every row (column), the ones sized alone too.
void Taille_Par_Defaut(QHeaderView* h, int taille) {
  // Sections resized one by one keep their size through a new default: a
  // reset of the header's sections brings them all to it.
  h->setDefaultSectionSize(taille);
  h->reset();
}

void Bloc_GRID_ROW_HEIGHT() {
  int64_t v[1];
  if (TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif}, v))
    Taille_Par_Defaut(g->verticalHeader(), Pixels(v[0]));
}

void Bloc_GRID_COLUMN_WIDTH() {
  int64_t v[1];
  if (TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif}, v))
    Taille_Par_Defaut(g->horizontalHeader(), Pixels(v[0]));
}

void Bloc_GRID_ROW_FIXED() {
  int64_t v[1];
  TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif_Ou_Nul}, v);
  if (g == nullptr) return;
  if (v[0] >= g->rowCount()) {
    Erreur_Execution(159);
    return;
  }
  g->Fixe_Lignes_Fixes(static_cast<int>(v[0]));
}

void Bloc_GRID_COLUMN_FIXED() {
  int64_t v[1];
  TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif_Ou_Nul}, v);
  if (g == nullptr) return;
  if (v[0] >= g->columnCount()) {
    Erreur_Execution(159);
    return;
  }
  g->Fixe_Colonnes_Fixes(static_cast<int>(v[0]));
}

// A 0-based row or column within the grid's count, else the grid's fault.
int Dans_Grille(int64_t v, int compte) {
  if (v < 1 || v > compte) throw Erreur_Externe("Grid index out of range");
  return static_cast<int>(v - 1);
}

void Bloc_GRID_ONE_ROW_HEIGHT() {
  int64_t v[2];
  TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif, Borne::Positif}, v);
  if (g == nullptr) return;
  const int r = Dans_Grille(v[0], g->rowCount());
  g->setRowHeight(r, Pixels(v[1]));
}

void Bloc_GRID_ONE_COLUMN_WIDTH() {
  int64_t v[2];
  TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif, Borne::Positif}, v);
  if (g == nullptr) return;
  const int c = Dans_Grille(v[0], g->columnCount());
  g->setColumnWidth(c, Pixels(v[1]));
}

void Bloc_GRID_ROW_SIZING_ON() { if (TGrille_Objet* g = Grille_Seule()) g->Lignes_Dimensionnables = true; }
void Bloc_GRID_ROW_SIZING_OFF() { if (TGrille_Objet* g = Grille_Seule()) g->Lignes_Dimensionnables = false; }
void Bloc_GRID_COLUMN_SIZING_ON() { if (TGrille_Objet* g = Grille_Seule()) g->Colonnes_Dimensionnables = true; }
void Bloc_GRID_COLUMN_SIZING_OFF() { if (TGrille_Objet* g = Grille_Seule()) g->Colonnes_Dimensionnables = false; }

// ---- rows and columns deleted and inserted ----

// A rounded number of 0 names no row: the grid's fault.
int Section(int64_t v) {
  if (v < 1) throw Erreur_Externe("Grid index out of range");
  return static_cast<int>(v - 1);
}

// Deletes or inserts a row (lignes) or a column: a deletion past the last
// is 158, an insertion past the one after the last 160.
void Change_Section(bool lignes, bool insertion) {
  int64_t v[1];
  TGrille_Objet* g = Grille_Apres_Nombres({Borne::Positif}, v);
  if (g == nullptr) return;
  const int64_t compte = lignes ? g->rowCount() : g->columnCount();
  if (v[0] > compte + (insertion ? 1 : 0)) {
    Erreur_Execution(insertion ? 160 : 158);
    return;
  }
  const int s = Section(v[0]);
  if (lignes)
    insertion ? g->Insere_Ligne(s) : g->Supprime_Ligne(s);
  else
    insertion ? g->Insere_Colonne(s) : g->Supprime_Colonne(s);
}

void Bloc_GRID_ROW_DELETE() { Change_Section(true, false); }
void Bloc_GRID_ROW_INSERT() { Change_Section(true, true); }
void Bloc_GRID_COLUMN_DELETE() { Change_Section(false, false); }
void Bloc_GRID_COLUMN_INSERT() { Change_Section(false, true); }

// ---- cells ----

void Bloc_GRID_WRITE() {
  int64_t v[2];
  std::string texte;
  TGrille_Objet* g = Grille_Puis_Nombres({Borne::Au_Moins_Un, Borne::Au_Moins_Un}, v, &texte);
  if (g == nullptr) return;
  g->Ecrit_Cellule(Index_Cellule(v[1]), Index_Cellule(v[0]), std::move(texte));
}

// Rows 1 to r, columns 1 to c: only the stored cells are visited.
void Bloc_GRID_CLEAR() {
  int64_t v[2];
  TGrille_Objet* g = Grille_Puis_Nombres({Borne::Au_Moins_Un, Borne::Au_Moins_Un}, v, nullptr);
  if (g != nullptr) g->Efface_Bloc(v[1], v[0]);
}

void Bloc_GRID_FIXED_COLOR() {
  int64_t v[3];
  TGrille_Objet* g = Grille_Puis_Nombres({Borne::Octet, Borne::Octet, Borne::Octet}, v, nullptr);
  if (g != nullptr)
    g->Fixe_Couleur_Fixe(QColor(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])));
}

// ---- grid files ----

QString Nom_Qt(const std::string& chemin) {
  return QString::fromUtf8(chemin.data(), static_cast<qsizetype>(chemin.size()));
}

// A file fault, naming the file as the program wrote it.
[[noreturn]] void Faute_Fichier(const char* quoi, const std::string& nom, const QString& raison) {
  std::string m = std::string(quoi) + " \"" + nom + "\"";
  if (!raison.isEmpty()) m += ". " + Vers_1252(raison);
  throw Erreur_Externe(m);
}

// GRID_SAVE n, r, c, f: R, C, then the R x C cell texts row after row, each
// line ended by CR LF. The file is replaced only once it is whole.
void Bloc_GRID_SAVE() {
  int64_t v[2];
  std::string nom;
  TGrille_Objet* g = Grille_Puis_Nombres({Borne::Au_Moins_Un, Borne::Au_Moins_Un}, v, &nom);
  if (g == nullptr) return;
  const int64_t lignes = v[0], colonnes = v[1];
  if (lignes > kMaximum_Cellules_Fichier || colonnes > kMaximum_Cellules_Fichier ||
      lignes * colonnes > kMaximum_Cellules_Fichier)
    Trop_Grand();
  std::string chemin;
  if (!Chemin_Linux(nom, chemin)) Faute_Fichier("Cannot create file", nom, {});
  QSaveFile fichier(Nom_Qt(chemin));
  if (!fichier.open(QIODevice::WriteOnly)) Faute_Fichier("Cannot create file", nom, fichier.errorString());
  // The stored cells of the block in file order; the others are empty lines.
  std::vector<std::pair<std::pair<int64_t, int64_t>, const std::string*>> pleines;
  for (const auto& [cle, texte] : g->Cellules())
    if (cle.first < colonnes && cle.second < lignes) pleines.push_back({{cle.second, cle.first}, &texte});
  std::sort(pleines.begin(), pleines.end());
  std::string tampon = std::to_string(lignes) + "\r\n" + std::to_string(colonnes) + "\r\n";
  auto vide_tampon = [&] {
    if (fichier.write(tampon.data(), static_cast<qint64>(tampon.size())) !=
        static_cast<qint64>(tampon.size()))
      Faute_Fichier("Cannot write file", nom, fichier.errorString());
    tampon.clear();
  };
  int64_t suivante = 0;  // the next cell, in file order
  auto vides_jusqua = [&](int64_t fin) {
    for (; suivante < fin; ++suivante) {
      tampon += "\r\n";
      if (tampon.size() >= (1u << 20)) vide_tampon();
    }
  };
  for (const auto& [pos, texte] : pleines) {
    const int64_t k = pos.first * colonnes + pos.second;
    vides_jusqua(k);
    tampon += *texte;
    tampon += "\r\n";
    ++suivante;
    if (tampon.size() >= (1u << 20)) vide_tampon();
  }
  vides_jusqua(lignes * colonnes);
  vide_tampon();
  if (!fichier.commit()) Faute_Fichier("Cannot write file", nom, fichier.errorString());
}

// GRID_LOAD n, f: line 1 the rows R, line 2 the columns C, then the texts of
// rows 1 to R, columns 1 to C; missing lines empty the remaining cells. The
// grid's counts do not change.
void Bloc_GRID_LOAD() {
  double brut;
  std::string nom;
  if (!Evalue_Numero_Objet(P(1), brut)) return;
  if (!Evalue_Argument_Chaine(P(2), nom)) return;
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
  TGrille_Objet* g = Grille_De(n);
  if (g == nullptr) return;
  std::string chemin;
  if (!Chemin_Linux(nom, chemin)) Faute_Fichier("Cannot open file", nom, {});
  QFile fichier(Nom_Qt(chemin));
  if (!fichier.open(QIODevice::ReadOnly)) Faute_Fichier("Cannot open file", nom, fichier.errorString());
  const QByteArray octets = fichier.readAll();
  if (fichier.error() != QFileDevice::NoError)
    Faute_Fichier("Cannot read file", nom, fichier.errorString());
  std::vector<std::string> lignes = Decoupe_Lignes(std::string_view(octets.constData(),
                                                                    static_cast<size_t>(octets.size())));
  // Lines past the end of the file read as empty.
  const int32_t r = Convertit_Entier(lignes.size() > 0 ? lignes[0] : std::string());
  const int32_t c = Convertit_Entier(lignes.size() > 1 ? lignes[1] : std::string());
  lignes.erase(lignes.begin(), lignes.begin() + std::min<ptrdiff_t>(2, std::ssize(lignes)));
  g->Remplit_Bloc(c, r, lignes);
}

}  // namespace

void Enregistre_Blocs_Grilles() {
  Enregistre_Bloc(8026, Bloc_GRID_ROW);
  Enregistre_Bloc(11032, Bloc_GRID_COLUMN);
  Enregistre_Bloc(15016, Bloc_GRID_ROW_HEIGHT);
  Enregistre_Bloc(17012, Bloc_GRID_COLUMN_WIDTH);
  Enregistre_Bloc(14027, Bloc_GRID_ROW_FIXED);
  Enregistre_Bloc(17013, Bloc_GRID_COLUMN_FIXED);
  Enregistre_Bloc(19006, Bloc_GRID_ONE_ROW_HEIGHT);
  Enregistre_Bloc(21008, Bloc_GRID_ONE_COLUMN_WIDTH);
  Enregistre_Bloc(18006, Bloc_GRID_ROW_SIZING_ON);
  Enregistre_Bloc(19007, Bloc_GRID_ROW_SIZING_OFF);
  Enregistre_Bloc(21009, Bloc_GRID_COLUMN_SIZING_ON);
  Enregistre_Bloc(22004, Bloc_GRID_COLUMN_SIZING_OFF);
  Enregistre_Bloc(15021, Bloc_GRID_ROW_DELETE);
  Enregistre_Bloc(15022, Bloc_GRID_ROW_INSERT);
  Enregistre_Bloc(18008, Bloc_GRID_COLUMN_DELETE);
  Enregistre_Bloc(18009, Bloc_GRID_COLUMN_INSERT);
  Enregistre_Bloc(10024, Bloc_GRID_WRITE);
  Enregistre_Bloc(10029, Bloc_GRID_CLEAR);
  Enregistre_Bloc(16016, Bloc_GRID_FIXED_COLOR);
  Enregistre_Bloc(9043, Bloc_GRID_LOAD);
  Enregistre_Bloc(9044, Bloc_GRID_SAVE);
}
