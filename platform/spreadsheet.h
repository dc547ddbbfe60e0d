#pragma once
// The spreadsheet: workbooks of our own, read from and written to .xlsx files
// (a zip of XML parts), shown in a grid window with a tab per workbook and a
// grid per sheet. Texts are Windows-1252; the files hold UTF-8.
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

// The size of a sheet: references beyond it are refused.
inline constexpr int32_t kLignes_Tableur = 16384;
inline constexpr int32_t kColonnes_Tableur = 256;  // A .. IV
// The most cells one range reference may name, and one file may hold.
inline constexpr int64_t kCellules_Plage_Max = 65536;
inline constexpr int64_t kCellules_Fichier_Max = 500000;
// The largest part of a file read (uncompressed bytes).
inline constexpr uint64_t kTaille_Partie_Max = uint64_t{64} << 20;

struct Valeur_Cellule {
  enum class Genre : uint8_t { Vide, Nombre, Texte };
  Genre genre = Genre::Vide;
  double nombre = 0;
  std::string texte;  // Windows-1252
  bool operator==(const Valeur_Cellule&) const = default;
};
// What a text written into a cell holds: a decimal-number text (in the
// current decimal separator) is kept as a number, an empty text empties it.
Valeur_Cellule Valeur_De_Texte(const std::string& texte);

// A cell or a rectangle of cells, 1-based, first corner top left.
struct Plage_Cellules {
  int32_t ligne1 = 1, colonne1 = 1, ligne2 = 1, colonne2 = 1;
  int64_t Nombre() const {
    return int64_t{ligne2 - ligne1 + 1} * (colonne2 - colonne1 + 1);
  }
};

// Reads "A1", "$A$1", "A1:C3" in either case (a reversed range is put in
// order); false for any other text and for a cell beyond the sheet.
bool Lit_Plage(std::string_view texte, Plage_Cellules& plage);
// "A1" for row 1, column 1.
std::string Nom_Cellule(int32_t ligne, int32_t colonne);
std::string Nom_Colonne(int32_t colonne);

struct Feuille_Tableur {
  std::string nom;
  std::map<std::pair<int32_t, int32_t>, Valeur_Cellule> cellules;  // (row, column), no empty cell
};
struct Donnees_Classeur {
  std::vector<Feuille_Tableur> feuilles;
  int32_t active = 0;  // index of the active sheet
};

// Reads an .xlsx file (Linux path): shared and inline strings, numbers,
// booleans as 0/1, formula results. Raises Erreur_Externe with `nom` and the
// reason when the file is not a readable workbook.
Donnees_Classeur Lit_Xlsx(const std::string& chemin, const std::string& nom);
// Writes an .xlsx file (strings inline, numbers as numbers); raises
// Erreur_Externe naming `nom` when it cannot be written.
void Ecrit_Xlsx(const std::string& chemin, const Donnees_Classeur& classeur, const std::string& nom);

// One workbook: its data, the grids that show it, its file and its state.
class Classeur_Tableur : public QWidget {
  Q_OBJECT
 public:
  Classeur_Tableur(Donnees_Classeur donnees, std::string titre, std::string chemin, QWidget* parent);

  const Donnees_Classeur& Donnees() const { return donnees_; }
  const std::string& Titre() const { return titre_; }
  const std::string& Chemin() const { return chemin_; }  // "" before the first save
  bool Modifie() const { return modifie_; }
  // Closed by the program but kept, changed, for the user to save or drop.
  bool Garde() const { return garde_; }
  void Garde_Pour_Utilisateur();

  // The active sheet (the grid tab shown).
  void Ecrit(const Plage_Cellules& plage, const Valeur_Cellule& valeur);
  Valeur_Cellule Lit(int32_t ligne, int32_t colonne) const;
  // Saves to a Linux path (it becomes the workbook's file); raises Erreur_Externe.
  void Enregistre(const std::string& chemin);

 signals:
  void Etat_Change();

 private:
  int Feuille_Active() const;
  void Remplit_Grille(int feuille);
  void Etend_Grille(QTableWidget* grille, int32_t lignes, int32_t colonnes);
  void Montre_Cellule(QTableWidget* grille, int32_t ligne, int32_t colonne, const Valeur_Cellule& v);
  void Cellule_Editee(int feuille, QTableWidgetItem* item);
  void Marque(bool modifie);

  Donnees_Classeur donnees_;
  std::string titre_, chemin_;
  bool modifie_ = false, garde_ = false, remplissage_ = false;
  QTabWidget* onglets_ = nullptr;
  std::vector<QTableWidget*> grilles_;
};

// The workbook application: its window and the workbooks it holds.
class Application_Tableur : public QMainWindow {
  Q_OBJECT
 public:
  Application_Tableur();

  void Montre();
  // A new empty workbook, made active.
  Classeur_Tableur* Ajoute();
  // A workbook read from a file (Linux path; nom as the program named it), made active.
  Classeur_Tableur* Ouvre(const std::string& chemin, const std::string& nom);
  // Closes every open workbook: a changed one stays in the window, marked.
  void Ferme_Classeurs();
  // Closes the workbooks and hides the window unless changed ones stay.
  void Quitte();
  // The open workbook the cell calls reach: the one shown when it is open,
  // else the last opened; null when none is open.
  Classeur_Tableur* Classeur_Actif() const;
  std::vector<Classeur_Tableur*> Classeurs() const;
  // Writes every changed workbook not saved into the folder; the paths written.
  std::vector<std::string> Garde_Non_Enregistres(const std::string& dossier);

  // The user's commands on the workbook shown (they may ask through dialogs).
  bool Enregistre_Courant(bool sous);
  void Ferme_Courant();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  Classeur_Tableur* Insere(Classeur_Tableur* c);
  void Retire(Classeur_Tableur* c);
  bool Enregistre_Classeur(Classeur_Tableur* c, bool sous);
  void Titre_Onglet(Classeur_Tableur* c);

  QTabWidget* onglets_ = nullptr;
  int32_t numero_ = 0;
};

// The folder of the workbooks kept at the interpreter's end:
// $XDG_DATA_HOME/Meridolan/recovered (default ~/.local/share/...).
std::string Dossier_Recuperation();
