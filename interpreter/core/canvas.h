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
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

// What the platform can really hold. Coordinates and the sizes of controls
// stay within the GDI coordinate range, -32768 to 32767; a window is at most
// as large as the virtual desktop and its frame (as Windows keeps a window
// within its largest tracking size). Backing images are bounded by the same
// range and by a budget of pixels: a larger one cannot be made ("Out of
// system resources", as a failed bitmap allocation).
inline constexpr int kCoordonnee_Min = -32768;
inline constexpr int kCoordonnee_Max = 32767;
inline constexpr int64_t kPixels_Image_Max = int64_t{64} << 20;  // 256 MB at 32 bits a pixel

// A coordinate within the range (saturating).
int Borne_Coordonnee(int64_t v);
// The size of a control within 0 .. 32767, or of a window (a widget that is
// a window) within 0 .. its largest size on this desktop.
QSize Borne_Taille(const QWidget* w, int64_t largeur, int64_t hauteur);
// A new image of that size, bounded as above; throws Erreur_Externe when it
// is too large or cannot be allocated. A size of 0 gives a null image.
QImage Image_Bornee(int largeur, int hauteur, QImage::Format format);

class Widget_Canevas : public QWidget {
  Q_OBJECT
 public:
  explicit Widget_Canevas(QWidget* parent = nullptr, Qt::WindowFlags f = {});

  // The backing image, grown to at least the widget's size: for drawing and
  // reading pixels. Throws Erreur_Externe when it cannot be that large.
  QImage& Image();
  // The backing image as it is: what has been drawn so far. Painting shows
  // it and the background colour around it, so a window that only grows
  // allocates nothing until something is drawn there.
  const QImage& Image_Actuelle() const { return m_image; }
  // Grows the backing image to at least the given size (bounded), keeping
  // its pixels; new pixels take the widget's background colour.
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

 private:
  QImage m_image;
};
