#pragma once
// A widget that shows a persistent backing image: the main form, FORM objects
// and PICTURE objects draw on it (PRINT, 2D drawing) and the text stays when
// the window is covered, resized or repainted.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

class Widget_Canevas : public QWidget {
  Q_OBJECT
 public:
  explicit Widget_Canevas(QWidget* parent = nullptr, Qt::WindowFlags f = {});

  // The backing image, at least as large as the widget.
  QImage& Image();
  // Grows the backing image to at least the given size, keeping its pixels;
  // new pixels take the brush colour.
  void Assure_Taille(int largeur, int hauteur);

  // Canvas state: font, brush and pen.
  QFont Police;
  QColor Couleur_Police = Qt::black;
  QColor Couleur_Pinceau;        // brush colour (background of texts)
  bool Pinceau_Plein = true;     // brush style solid (false: clear)
  QColor Couleur_Crayon = Qt::black;
  int Largeur_Crayon = 1;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QImage m_image;
};
