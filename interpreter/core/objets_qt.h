#pragma once
// The platform classes of the object kinds that are ours (the other kinds use
// the Qt class itself, see the table in dobjos.h).
#include <QImage>
#include <QObject>
#include <QTableWidget>
#include <QWidget>
#include <string>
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

// GRID (22): a string grid. Its first Lignes_Fixes rows and Colonnes_Fixes
// columns are fixed cells (drawn as headers, neither editable nor selectable);
// the table's own headers are hidden.
class TGrille_Objet : public QTableWidget {
  Q_OBJECT
 public:
  explicit TGrille_Objet(QWidget* parent);
  int Lignes_Fixes = 1;
  int Colonnes_Fixes = 1;
  // Gives every cell the look and flags of a fixed or a normal cell, creating
  // the cell items that are missing. Call after a change of size or of the
  // fixed counts.
  void Applique_Cellules_Fixes();
};

// SOUND (14) and MOVIE (15): the players' widgets (always hidden for SOUND).
class TSon_Objet : public QWidget {
  Q_OBJECT
 public:
  explicit TSon_Objet(QWidget* parent);
};

class TFilm_Objet : public QWidget {
  Q_OBJECT
 public:
  explicit TFilm_Objet(QWidget* parent);
};

// Shows a menu bar along the top of a form (the main form or a FORM).
void Installe_Barre_Menu(QWidget* forme, QMenuBar* barre);
