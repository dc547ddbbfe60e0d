// Drawing on a canvas's backing image with its pen and brush: points, lines,
// rectangles, ellipses and flood fills, pixel for pixel by the rules the
// programs were written for (no antialiasing, ends and edges left out).
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "common/erreur_externe.h"
#include "interpreter/core/canvas.h"

namespace {

// The dash pattern of a 1-pixel pen: lengths on, off, on, off...; empty for
// a solid pen.
struct Motif {
  int longueurs[6] = {};
  int nombre = 0;
  int total = 0;
};

Motif Motif_De(Qt::PenStyle style) {
  Motif m;
  auto pose = [&m](std::initializer_list<int> l) {
    for (int v : l) {
      m.longueurs[m.nombre++] = v;
      m.total += v;
    }
  };
  switch (style) {
    case Qt::DashLine: pose({18, 6}); break;
    case Qt::DotLine: pose({3, 3}); break;
    case Qt::DashDotLine: pose({9, 6, 3, 6}); break;
    case Qt::DashDotDotLine: pose({9, 3, 3, 3, 3, 3}); break;
    default: break;
  }
  return m;
}

// Walks a pattern one pixel at a time.
class Pas_Motif {
 public:
  explicit Pas_Motif(const Motif& m) : m_(m) {}
  // True when the next pixel is drawn; moves on by one pixel.
  bool Suivant() {
    if (m_.total == 0) return true;
    int p = position_;
    position_ = (position_ + 1) % m_.total;
    for (int i = 0; i < m_.nombre; ++i) {
      if (p < m_.longueurs[i]) return i % 2 == 0;
      p -= m_.longueurs[i];
    }
    return true;
  }

 private:
  const Motif& m_;
  int position_ = 0;
};

inline void Pose(QImage& image, int x, int y, QRgb c) {
  if (static_cast<unsigned>(x) < static_cast<unsigned>(image.width()) &&
      static_cast<unsigned>(y) < static_cast<unsigned>(image.height()))
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
}

// A 1-pixel line from (x0, y0) up to, not including, (x1, y1).
void Ligne_Fine(QImage& image, int x0, int y0, int x1, int y1, QRgb c, Pas_Motif& motif) {
  const int64_t dx = std::abs(int64_t{x1} - x0), dy = -std::abs(int64_t{y1} - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t erreur = dx + dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    if (motif.Suivant()) Pose(image, x, y, c);
    const int64_t e2 = 2 * erreur;
    if (e2 >= dy) {
      erreur += dy;
      x += sx;
    }
    if (e2 <= dx) {
      erreur += dx;
      y += sy;
    }
  }
}

// Whether hatch `style` covers pixel (x, y) of the image.
inline bool Hachure(Qt::BrushStyle style, int x, int y) {
  const bool h = (y & 7) == 0, v = (x & 7) == 0;
  const bool f = ((x - y) & 7) == 0, b = ((x + y) & 7) == 0;
  switch (style) {
    case Qt::HorPattern: return h;
    case Qt::VerPattern: return v;
    case Qt::FDiagPattern: return f;
    case Qt::BDiagPattern: return b;
    case Qt::CrossPattern: return h || v;
    case Qt::DiagCrossPattern: return f || b;
    default: return true;
  }
}

// The span of row y of an ellipse: the pixels whose centres lie strictly
// inside the ellipse of centre (cx, cy) and half-axes a, b (reaching the
// box's outer pixel edges). False when the row has none.
struct Ellipse_Lignes {
  int y0, y1, x0, x1;
  double cx, cy, a, b;
  bool Ligne(int y, int& l, int& r) const {
    if (y < y0 || y > y1) return false;
    const double dy = (y - cy) / b;
    const double t = 1.0 - dy * dy;
    if (t <= 0) return false;
    const double h = a * std::sqrt(t);
    l = std::max(x0, static_cast<int>(std::floor(cx - h)) + 1);
    r = std::min(x1, static_cast<int>(std::ceil(cx + h)) - 1);
    return l <= r;
  }
  // The inside of row y (pixels whose four neighbours are in the ellipse).
  bool Interieur(int y, int& l, int& r) const {
    int l0, r0, la, ra, lb, rb;
    if (!Ligne(y, l0, r0) || !Ligne(y - 1, la, ra) || !Ligne(y + 1, lb, rb)) return false;
    l = std::max({l0 + 1, la, lb});
    r = std::min({r0 - 1, ra, rb});
    return l <= r;
  }
};

}  // namespace

void Widget_Canevas::Fixe_Style_Pinceau(Qt::BrushStyle style) {
  Style_Pinceau = style;
  Pinceau_Plein = style == Qt::SolidPattern;
}

QImage& Widget_Canevas::Image_32() {
  QImage& image = Image();
  const QImage::Format f = image.format();
  if (f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_RGB32 &&
      f != QImage::Format_ARGB32)
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  return image;
}

void Widget_Canevas::Montre_Dessin() {
  if (!m_dernier_affichage.isValid() || m_dernier_affichage.elapsed() >= 16) {
    repaint();
    m_dernier_affichage.start();
  } else {
    update();
  }
}

void Widget_Canevas::Remplit_Ligne(QImage& image, int y, int x1, int x2) {
  if (Style_Pinceau == Qt::NoBrush || y < 0 || y >= image.height()) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, image.width() - 1);
  if (x1 > x2) return;
  QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
  const QRgb c = Couleur_Pinceau.rgb();
  if (Style_Pinceau == Qt::SolidPattern) {
    std::fill(ligne + x1, ligne + x2 + 1, c);
    return;
  }
  for (int x = x1; x <= x2; ++x)
    if (Hachure(Style_Pinceau, x, y)) ligne[x] = c;
}

void Widget_Canevas::Trace_Large(const QPainterPath& chemin) {
  QImage& image = Image_32();
  if (image.isNull()) return;  // a picture's bitmap of no size
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(Couleur_Crayon.rgb()), Largeur_Crayon, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
  p.drawPath(chemin);
}

void Widget_Canevas::Pixel(int x, int y) {
  Pose(Image_32(), x, y, Couleur_Crayon.rgb());
  Montre_Dessin();
}

void Widget_Canevas::Deplace(int x, int y) { Position = QPoint(x, y); }

void Widget_Canevas::Trace_Vers(int x, int y) {
  QImage& image = Image_32();
  const QPoint depart = Position;
  Position = QPoint(x, y);
  if (depart != Position) {
    if (Largeur_Crayon <= 1) {
      const Motif m = Motif_De(Style_Crayon);
      Pas_Motif pas(m);
      Ligne_Fine(image, depart.x(), depart.y(), x, y, Couleur_Crayon.rgb(), pas);
    } else {
      QPainterPath chemin(depart);
      chemin.lineTo(Position);
      Trace_Large(chemin);
    }
  }
  Montre_Dessin();
}

void Widget_Canevas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  QImage& image = Image_32();
  if (x1 != x2 && y1 != y2) {
    // The last column and row of the box.
    const int xd = x2 - 1, yd = y2 - 1;
    for (int y = std::max(y1 + 1, 0); y <= std::min(yd - 1, image.height() - 1); ++y)
      Remplit_Ligne(image, y, x1 + 1, xd - 1);
    if (Largeur_Crayon <= 1) {
      const Motif m = Motif_De(Style_Crayon);
      Pas_Motif pas(m);
      const QRgb c = Couleur_Crayon.rgb();
      Ligne_Fine(image, x1, y1, xd, y1, c, pas);
      Ligne_Fine(image, xd, y1, xd, yd, c, pas);
      Ligne_Fine(image, xd, yd, x1, yd, c, pas);
      Ligne_Fine(image, x1, yd, x1, y1, c, pas);
      // A box one pixel wide or high has no length to walk round.
      if (x1 == xd || y1 == yd) Pose(image, xd, yd, c);
    } else {
      QPainterPath chemin(QPointF(x1, y1));
      chemin.lineTo(xd, y1);
      chemin.lineTo(xd, yd);
      chemin.lineTo(x1, yd);
      chemin.closeSubpath();
      Trace_Large(chemin);
    }
  }
  Montre_Dessin();
}

void Widget_Canevas::Ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  QImage& image = Image_32();
  if (x1 != x2 && y1 != y2) {
    const int xd = x2 - 1, yd = y2 - 1;
    const Ellipse_Lignes e{y1, yd, x1, xd, (x1 + xd) / 2.0, (y1 + yd) / 2.0,
                           (xd - x1) / 2.0 + 0.5, (yd - y1) / 2.0 + 0.5};
    const int haut = std::max(y1, 0), bas = std::min(yd, image.height() - 1);
    int l, r;
    for (int y = haut; y <= bas; ++y)
      if (e.Interieur(y, l, r)) Remplit_Ligne(image, y, l, r);
    const QRgb c = Couleur_Crayon.rgb();
    const Motif m = Motif_De(Style_Crayon);
    // The outline of row y: its span less its inside.
    auto contour = [&](int y, auto&& pose) {
      int l0, r0;
      if (!e.Ligne(y, l0, r0)) return;
      int li, ri;
      if (!e.Interieur(y, li, ri)) {
        for (int x = l0; x <= r0; ++x) pose(x, y);
        return;
      }
      for (int x = l0; x < li; ++x) pose(x, y);
      for (int x = ri + 1; x <= r0; ++x) pose(x, y);
    };
    if (Largeur_Crayon > 1) {
      QPainterPath chemin;
      chemin.addEllipse(QRectF(x1, y1, xd - x1, yd - y1));
      Trace_Large(chemin);
    } else if (m.total == 0) {
      for (int y = haut; y <= bas; ++y)
        contour(y, [&](int x, int yy) { Pose(image, x, yy, c); });
    } else {
      // A styled outline: its pixels in the order of their angle round the
      // centre, the pattern walked along them.
      std::vector<std::pair<double, QPoint>> points;
      for (int y = y1; y <= yd; ++y)
        contour(y, [&](int x, int yy) {
          points.emplace_back(std::atan2((yy - e.cy) / e.b, (x - e.cx) / e.a), QPoint(x, yy));
        });
      std::sort(points.begin(), points.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      Pas_Motif pas(m);
      for (const auto& p : points)
        if (pas.Suivant()) Pose(image, p.second.x(), p.second.y(), c);
    }
  }
  Montre_Dessin();
}

void Widget_Canevas::Remplit_Surface(int x, int y) {
  QImage& image = Image_32();
  const int w = image.width(), h = image.height();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  auto pixel = [&image](int px, int py) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(py))[px];
  };
  const QRgb c0 = pixel(x, y);
  try {
    // The area is found first, one mark per pixel, scanline by scanline
    // from an explicit stack of seeds; then it is painted.
    std::vector<uint64_t> marques((static_cast<size_t>(w) * static_cast<size_t>(h) + 63) / 64, 0);
    auto index = [w](int px, int py) {
      return static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px);
    };
    auto marque = [&](int px, int py) {
      const size_t i = index(px, py);
      return ((marques[i / 64] >> (i % 64)) & 1u) != 0;
    };
    auto libre = [&](int px, int py) { return pixel(px, py) == c0 && !marque(px, py); };
    int haut = y, bas = y;
    std::vector<QPoint> pile{QPoint(x, y)};
    while (!pile.empty()) {
      const QPoint g = pile.back();
      pile.pop_back();
      const int gy = g.y();
      if (!libre(g.x(), gy)) continue;
      int l = g.x(), r = g.x();
      while (l > 0 && libre(l - 1, gy)) --l;
      while (r + 1 < w && libre(r + 1, gy)) ++r;
      for (int px = l; px <= r; ++px) {
        const size_t i = index(px, gy);
        marques[i / 64] |= uint64_t{1} << (i % 64);
      }
      haut = std::min(haut, gy);
      bas = std::max(bas, gy);
      for (int ny : {gy - 1, gy + 1}) {
        if (ny < 0 || ny >= h) continue;
        for (int px = l; px <= r; ++px) {
          if (!libre(px, ny)) continue;
          pile.emplace_back(px, ny);
          while (px <= r && libre(px, ny)) ++px;
        }
      }
    }
    pile = std::vector<QPoint>();
    // Each run of marked pixels of a row is one span of the brush.
    for (int py = haut; py <= bas; ++py) {
      int px = 0;
      while (px < w) {
        if (!marque(px, py)) {
          ++px;
          continue;
        }
        const int debut = px;
        while (px < w && marque(px, py)) ++px;
        Remplit_Ligne(image, py, debut, px - 1);
      }
    }
  } catch (const std::bad_alloc&) {
    throw Erreur_Externe("Out of system resources");
  }
  Montre_Dessin();
}
