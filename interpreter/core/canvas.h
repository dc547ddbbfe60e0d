#pragma once
// A widget that shows a persistent backing image: the main form, FORM objects
// and PICTURE objects draw on it (PRINT, 2D drawing) and the text stays when
// the window is covered, resized or repainted.
//
// The image works at 96 dots per inch, so font sizes in points give the same
// pixel sizes as on the screens the programs were written for.
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "interpreter/core/couleurs.h"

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
// A program's number rounded (half to even) to a 32-bit integer, which is all
// that can be passed to the platform; a larger one throws Erreur_Externe
// ("Out of system resources").
int32_t Arrondi_32_Bits(double v);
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
  // reading pixels. Throws Erreur_Externe when it cannot be that large. A
  // canvas of its own size (a PICTURE's bitmap) gives it as it is.
  QImage& Image();
  // The backing image keeps the size its owner gives it (Assure_Taille,
  // Remplace_Image) instead of following the widget's.
  void Fixe_Taille_Propre(bool propre) { m_taille_propre = propre; }
  // Takes `image` as the backing image (its size too), at the canvas's
  // resolution and pixel format, and repaints.
  void Remplace_Image(QImage image);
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

  // Canvas state: font, brush, pen and current position.
  QFont Police;
  QColor Couleur_Police = Qt::black;
  QColor Couleur_Pinceau;        // brush colour (background of texts)
  bool Pinceau_Plein = true;     // brush style solid: texts get an opaque cell
  // Brush style: Qt::SolidPattern, Qt::NoBrush (clear) or one of the six
  // hatches (Hor, Ver, FDiag, BDiag, Cross, DiagCross). Set it with
  // Fixe_Style_Pinceau, which keeps Pinceau_Plein in step.
  Qt::BrushStyle Style_Pinceau = Qt::SolidPattern;
  QColor Couleur_Crayon = Qt::black;
  Qt::PenStyle Style_Crayon = Qt::SolidLine;  // Solid, Dash, Dot, DashDot, DashDotDot
  int Largeur_Crayon = 1;
  QPoint Position;               // where the next Trace_Vers starts

  void Fixe_Style_Pinceau(Qt::BrushStyle style);

  // Drawing with the pen and the brush, pixel for pixel as the programs'
  // platform draws (canvas_drawing.cpp): no antialiasing; a 1-pixel line
  // covers its start and not its end, with the dash patterns 18-6 (dash),
  // 3-3 (dot), 9-6-3-6 (dash dot) and 9-3-3-3-3-3 (dash dot dot); a wider pen
  // has round ends and draws every style solid. Hatches repeat every 8
  // pixels from the image's origin and leave their spaces untouched. The
  // coordinates are within the coordinate range (Borne_Coordonnee).
  // Each call shows its result (Montre_Dessin).
  void Pixel(int x, int y);                  // SetPixel in the pen colour
  void Deplace(int x, int y);                // MoveTo
  void Trace_Vers(int x, int y);             // LineTo: from Position, which ends at (x, y)
  // Rectangle and Ellipse in the box x1..x2 - 1, y1..y2 - 1 (the right and
  // bottom edges left out; reversed corners are swapped): the outline with
  // the pen, the inside with the brush.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  // FloodFill of the surface: the 4-connected area of exactly the colour of
  // pixel (x, y) is found first, then painted with the brush (so a fill in
  // that same colour or a hatch ends). A point outside the image paints nothing.
  void Remplit_Surface(int x, int y);
  // The image as 32-bit pixels 0xAARRGGBB (converted once if it is not).
  QImage& Image_32();
  // Shows what was drawn at once (repaint), at most once a frame; in between
  // it schedules a paint.
  void Montre_Dessin();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  // One span of the inside of a shape, y, x1..x2 inclusive, in the brush.
  void Remplit_Ligne(QImage& image, int y, int x1, int x2);
  // A wide pen's line or outline through pixel centres.
  void Trace_Large(const class QPainterPath& chemin);

  QImage m_image;
  bool m_taille_propre = false;
  QElapsedTimer m_dernier_affichage;
};
