#pragma once
// The platform classes of the object kinds that are ours (the other kinds use
// the Qt class itself, see the table in dobjos.h).
#include <QImage>
#include <QObject>
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QVideoWidget>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/core/canvas.h"

class QMenuBar;

// FORM (7): a top-level window with a canvas. Its owner is the container it
// was created in; closing it only hides it.
class TForme_Objet : public Widget_Canevas {
  Q_OBJECT
 public:
  explicit TForme_Objet(QWidget* proprietaire);
};

// PICTURE (9): a child canvas whose backing image is the picture's bitmap,
// of its own size: the control's at creation, then what WIDTH, HEIGHT,
// FULL_SPACE or a loaded file give it; drawing is clipped to it.
// The dynamic property "stretch" (STRETCH_ON) draws the bitmap scaled to the
// control instead of at its natural size.
class TImage_Objet : public Widget_Canevas {
  Q_OBJECT
 public:
  explicit TImage_Objet(QWidget* parent);
  // The file format of the picture's graphic: "BMP", or "JPEG" once a .JPG
  // file was loaded; FILE_SAVE writes the bitmap in it.
  const char* Format_Graphique = "BMP";

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// DLIST (26): a string list without a window. Lines are Windows-1252 texts.
class TListe_Chaines : public QObject {
  Q_OBJECT
 public:
  TListe_Chaines() = default;
  std::vector<std::string> Lignes;
  bool Sorted = false;  // kept sorted (SORT_ON)
};

// IMAGE (41): an off-screen bitmap, 0 x 0 and 24 bits per pixel when created.
class TImage_Memoire : public QObject {
  Q_OBJECT
 public:
  TImage_Memoire() = default;
  QImage Image;
  QImage::Format Format = QImage::Format_RGB888;
};

// GRID (22): a string grid. The view shows a model of ours whose cell texts
// (Windows-1252) live in a sparse store keyed by (column, row), both 0-based,
// so that cells outside the grid's size keep what is written to them. Its
// first Lignes_Fixes() rows and Colonnes_Fixes() columns are fixed cells,
// painted in Couleur_Fixe, neither selectable nor editable; the view's own
// headers are hidden. With the sizing options on, the user drags the lines
// between the fixed cells to resize rows or columns.
class Modele_Grille : public QAbstractTableModel {
  Q_OBJECT
 public:
  using Cle = std::pair<int32_t, int32_t>;  // (column, row)
  explicit Modele_Grille(QObject* parent);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  friend class TGrille_Objet;
  int lignes_ = 5, colonnes_ = 5;
  int lignes_fixes_ = 1, colonnes_fixes_ = 1;
  QColor couleur_fixe_;
  std::map<Cle, std::string> cellules_;  // non-empty texts only
};

class TGrille_Objet : public QTableView {
  Q_OBJECT
 public:
  // The largest row or column count and the largest row height or column
  // width in pixels: 100000 sections of 20000 pixels keep the view's lengths
  // within its int coordinates, and the view stays quick at that count.
  static constexpr int kMaximum_Sections = 100000;
  static constexpr int kMaximum_Pixels = 20000;

  explicit TGrille_Objet(QWidget* parent);
  int rowCount() const { return modele_->lignes_; }
  int columnCount() const { return modele_->colonnes_; }
  int Lignes_Fixes() const { return modele_->lignes_fixes_; }
  int Colonnes_Fixes() const { return modele_->colonnes_fixes_; }
  QColor Couleur_Fixe() const { return modele_->couleur_fixe_; }
  bool Lignes_Dimensionnables = false;    // the user may resize rows
  bool Colonnes_Dimensionnables = false;  // ... and columns

  // Counts below 1 become 1; the fixed counts are lowered below the count.
  // Throw Erreur_Externe ("Grid too large for operation") above the maximum.
  void Fixe_Lignes(int64_t n);
  void Fixe_Colonnes(int64_t n);
  // 0 <= n < the count (the caller checks).
  void Fixe_Lignes_Fixes(int n);
  void Fixe_Colonnes_Fixes(int n);
  void Fixe_Couleur_Fixe(const QColor& c);

  // The text of a cell (0-based column and row, any cell); "" when empty.
  const std::string& Cellule(int32_t colonne, int32_t ligne) const;
  void Ecrit_Cellule(int32_t colonne, int32_t ligne, std::string texte);
  // The stored (non-empty) cells, for walks that must not visit empty ones.
  const std::map<Modele_Grille::Cle, std::string>& Cellules() const { return modele_->cellules_; }
  // Empties the cells of columns 0 to colonnes - 1 in rows 0 to lignes - 1,
  // visiting only the stored cells.
  void Efface_Bloc(int64_t colonnes, int64_t lignes);
  // Fills rows 0 to lignes - 1, columns 0 to colonnes - 1, row after row,
  // from textes (the cells after its end are emptied), visiting only the
  // given texts and the stored cells.
  void Remplit_Bloc(int64_t colonnes, int64_t lignes, const std::vector<std::string>& textes);
  // Row operations (0-based r; the caller checks r against the count): a
  // deletion moves the rows below it up by one (the last row keeps its
  // texts), an insertion moves the rows from r down by one and empties the
  // cells of row r within the column count. Columns alike.
  void Supprime_Ligne(int r);
  void Insere_Ligne(int r);
  void Supprime_Colonne(int c);
  void Insere_Colonne(int c);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // The section whose trailing line lies under p in the fixed cells (-1: none).
  int Ligne_Sous(const QPoint& p, Qt::Orientation& sens) const;
  void Change_Compte(bool lignes, int64_t n);
  // Moves the texts of sections [de, a) of one direction by pas (+1 / -1) as
  // whole rows (or columns) copied one after the other.
  void Decale(bool lignes, int de, int a, int pas);
  Modele_Grille* modele_;
  int glisse_ = -1;  // the section being resized by the user
  Qt::Orientation sens_glisse_ = Qt::Horizontal;
  int origine_glisse_ = 0;  // where the pointer would be for a size of 0
};

// SOUND (14): a hidden widget holding a media player on the default audio
// output. Fichier is the file FILE_LOAD gave it ("" before).
class QMediaPlayer;
class QAudioOutput;
class TSon_Objet : public QWidget {
  Q_OBJECT
 public:
  explicit TSon_Objet(QWidget* parent);
  QMediaPlayer* Lecteur() const { return lecteur_; }
  // Opens a file (a Linux path) for the next plays.
  void Ouvre(const QString& chemin);
  bool Ouvert() const { return !fichier_.isEmpty(); }
  // The player failed (a file it cannot read or decode, no output).
  bool En_Erreur() const;
  // Plays from where it stands, from the start once it has finished; false
  // when there is nothing to play.
  bool Joue();
  // True while a play started by Joue has not ended.
  bool Joue_Encore() const;

 private:
  QMediaPlayer* lecteur_;
  QAudioOutput* sortie_;
  QString fichier_;
};

// MOVIE (15): a video widget showing a muted media player.
class TFilm_Objet : public QVideoWidget {
  Q_OBJECT
 public:
  explicit TFilm_Objet(QWidget* parent);
  QMediaPlayer* Lecteur() const { return lecteur_; }
  void Ouvre(const QString& chemin);
  // Plays the film from the start over and over.
  void Joue_En_Boucle();

 private:
  QMediaPlayer* lecteur_;
};

// Shows a menu bar along the top of a form (the main form or a FORM).
void Installe_Barre_Menu(QWidget* forme, QMenuBar* barre);
