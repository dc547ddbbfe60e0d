#pragma once
// A widget that shows a persistent backing image: the main form, FORM objects
// and PICTURE objects draw on it (PRINT, 2D drawing) and the text stays when
// the window is covered, resized or repainted.
//
// The image works at 96 dots per inch, so font sizes in points give the same
// pixel sizes as on the screens the programs were written for.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

class Widget_Canevas : public QWidget {
  Q_OBJECT
 public:
  explicit Widget_Canevas(QWidget* parent = nullptr, Qt::WindowFlags f = {});

  // The backing image, at least as large as the widget.
  QImage& Image();
  // Grows the backing image to at least the given size, keeping its pixels;
  // new pixels take the widget's background colour.
  void Assure_Taille(int largeur, int hauteur);
  // Paints the whole backing image in one colour and repaints the widget.
  void Efface(const QColor& couleur);

  // TextOut: draws the text with its top-left corner at (x, y) in the canvas
  // font and font colour; with a solid brush the text's cell is first filled
  // in the brush colour (opaque background). Repaints the widget.
  void Ecrit_Texte(int x, int y, const QString& texte);
  // TextExtent: width and height in pixels of the text in the canvas font.
  int Largeur_Texte(const QString& texte);
  int Hauteur_Texte(const QString& texte);

  // The font used when nothing has changed it.
  static QFont Police_Par_Defaut();

  // Canvas state: font, brush and pen.
  QFont Police;
  QColor Couleur_Police = Qt::black;
  QColor Couleur_Pinceau;        // brush colour (background of texts)
  bool Pinceau_Plein = true;     // brush style solid (false: clear)
  QColor Couleur_Crayon = Qt::black;
  Qt::PenStyle Style_Crayon = Qt::SolidLine;
  int Largeur_Crayon = 1;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QImage m_image;
};
