// Spritebx: the sprite scene's background and composition.
#include "interpreter/core/spritebx.h"

#include <QDynamicPropertyChangeEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>
#include <exception>

#include "interpreter/core/canvas.h"
#include "interpreter/core/couleurs.h"
#include "interpreter/core/pictures.h"
#include "interpreter/core/sprites.h"


// Keeps two images for the scene: a cache of the background alone, and a buffer where the sprites
// are merged over a copy of it. A change of picture, colour, layout or size renews the cache;
// Compose then refills the buffer and applies the sprites, and paintEvent puts the buffer on
// screen. m_fond_a_refaire marks a cache that must be rebuilt before use, and m_dans_composition
// tells paintEvent that the buffer is already up to date. The sprites are held as plain pointers
// that the scene does not own; they enter and leave through TSprite.
TSpriteBox::TSpriteBox(QWidget* parent) : QWidget(parent), Police(Widget_Canevas::Police_Par_Defaut()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  resize(200, 200);
}

// Clearing m_parent keeps a sprite destroyed later from calling Retire_Sprite on a scene that is
// gone.
TSpriteBox::~TSpriteBox() {
  // The sprites outlive their scene only as pictureless orphans.
  for (TSprite* s : m_sprites) s->m_parent = nullptr;
  m_sprites.clear();
}

void TSpriteBox::ChangeImage(const QImage& image) {
  Image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  BuildBackground();
}

void TSpriteBox::ChangeColor(uint32_t couleur) {
  if (couleur == Color) return;
  Color = couleur;
  BuildBackground();
}

// Center has an effect only while Stretch is off, since BuildBackground tests Stretch first.
void TSpriteBox::ChangeCenter(bool valeur) {
  if (valeur == Center) return;
  Center = valeur;
  BuildBackground();
}

void TSpriteBox::ChangeStretch(bool valeur) {
  if (valeur == Stretch) return;
  Stretch = valeur;
  BuildBackground();
}

void TSpriteBox::BuildBackground() {
  ++m_constructions;
  // Raised before the allocation, which may throw: the flag then stays set and the next Compose
  // tries again.
  m_fond_a_refaire = true;
  QImage cache = Image_Bornee(width(), height(), QImage::Format_RGB32);
  if (!cache.isNull()) {
    cache.fill(Couleur_Qt(Color));
    if (!Image.isNull() && Image.width() != 0 && Image.height() != 0) {
      QPainter p(&cache);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      // Centring example: a picture 301 wide in a scene 200 wide starts at -101 / 2 = -50, so 50
      // columns are lost on the left and 51 on the right.
      if (Stretch) {
        p.drawImage(0, 0, Etire_Image(Image, width(), height()));
      } else if (Center) {
        // Truncating division: a larger picture is cut on both sides.
        p.drawImage((width() - Image.width()) / 2, (height() - Image.height()) / 2, Image);
      } else {
        p.drawImage(0, 0, Image);
      }
    }
  }
  BackgroundCache = std::move(cache);
  // The buffer holds no sprites at this point; the paint that update() requests composes them
  // again.
  ComposeBuffer = BackgroundCache.copy();
  m_fond_a_refaire = false;
  update();
}

void TSpriteBox::Compose() {
  if (m_fond_a_refaire) BuildBackground();
  if (BackgroundCache.isNull()) {
    ComposeBuffer = QImage();
    return;
  }
  // The raw copy below needs both images to have the same size and format; otherwise the buffer is
  // replaced by a fresh copy.
  if (ComposeBuffer.size() != BackgroundCache.size() || ComposeBuffer.format() != BackgroundCache.format())
    ComposeBuffer = BackgroundCache.copy();
  else
    std::memcpy(ComposeBuffer.bits(), BackgroundCache.constBits(),
                static_cast<size_t>(BackgroundCache.sizeInBytes()));
  const int64_t lb = ComposeBuffer.width(), hb = ComposeBuffer.height();
  for (const TSprite* s : m_sprites) {
    if (!s->Enabled || s->OrImage.isNull() || s->AndImage.isNull()) continue;
    // The drawn rectangle, clipped to the buffer and to both pictures.
    const int64_t l = std::min<int64_t>({s->Width, s->OrImage.width(), s->AndImage.width()});
    const int64_t h = std::min<int64_t>({s->Height, s->OrImage.height(), s->AndImage.height()});
    // 64-bit sums keep SLeft + l from overflowing near the int32_t limits. Example: SLeft = -30
    // with l = 100 in a buffer 200 wide gives x0 = 0 and x1 = 70, and the first column read from
    // the sprite is 30.
    const int64_t x0 = std::max<int64_t>(s->SLeft, 0), y0 = std::max<int64_t>(s->STop, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{s->SLeft} + l, lb);
    const int64_t y1 = std::min<int64_t>(int64_t{s->STop} + h, hb);
    // Also drops a sprite whose Width or Height is zero or negative.
    if (x0 >= x1 || y0 >= y1) continue;
    for (int64_t y = y0; y < y1; ++y) {
      auto* d = reinterpret_cast<QRgb*>(ComposeBuffer.scanLine(static_cast<int>(y)));
      const int sy = static_cast<int>(y - s->STop);
      const auto* et = reinterpret_cast<const QRgb*>(s->AndImage.constScanLine(sy));
      const auto* ou = reinterpret_cast<const QRgb*>(s->OrImage.constScanLine(sy));
      for (int64_t x = x0; x < x1; ++x) {
        const int64_t sx = x - s->SLeft;
        // A white mask pixel keeps the scene and a black one clears it before the picture is ORed
        // in. Over 0xFF336699, mask 0xFFFFFFFF with picture 0xFF000000 leaves 0xFF336699; mask
        // 0xFF000000 with picture 0xFFFF0000 gives 0xFFFF0000. The last term keeps the alpha byte
        // full.
        d[x] = (d[x] & et[sx]) | ou[sx] | 0xFF000000u;
      }
    }
  }
}

void TSpriteBox::ComposeSprites() {
  Compose();
  // repaint() calls paintEvent before it returns, so the flag spares a second composition. It is
  // set after Compose, so an exception there cannot leave it raised.
  m_dans_composition = true;
  repaint();
  m_dans_composition = false;
}

void TSpriteBox::paintEvent(QPaintEvent* e) {
  if (!m_dans_composition) {
    try {
      Compose();
    } catch (const std::exception&) {
      // A size the platform cannot hold shows the background colour only.
      BackgroundCache = ComposeBuffer = QImage();
    }
  }
  QPainter p(this);
  const QRect zone = e->rect();
  const QRect dessinee = zone.intersected(ComposeBuffer.rect());
  if (!dessinee.isEmpty()) p.drawImage(dessinee, ComposeBuffer, dessinee);
  // The widget is declared opaque, so Qt does not erase it first: what the buffer does not cover
  // must be filled here.
  const QRegion reste = QRegion(zone).subtracted(QRegion(dessinee));
  for (const QRect& r : reste) p.fillRect(r, Couleur_Qt(Color));
}

void TSpriteBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A size that cannot be held is rebuilt (and reported) by the next
  // statement that composes the scene.
  try {
    BuildBackground();
  } catch (const std::exception&) {
    BackgroundCache = ComposeBuffer = QImage();
    m_fond_a_refaire = true;
    update();
  }
}

bool TSpriteBox::event(QEvent* e) {
  if (e->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "stretch") {
    // STRETCH_ON / STRETCH_OFF: rebuilt before the next composition, so that
    // a size that cannot be held is reported by a statement, not here.
    const bool valeur = property("stretch").toBool();
    if (valeur != Stretch) {
      Stretch = valeur;
      // Only marks the cache; Compose does the rebuild, either from the requested paint or from
      // ComposeSprites.
      m_fond_a_refaire = true;
      update();
    }
  }
  return QWidget::event(e);
}

// A sprite already present keeps its rank. Rank matters: later sprites are drawn over earlier
// ones.
void TSpriteBox::Ajoute_Sprite(TSprite* s) {
  if (std::find(m_sprites.begin(), m_sprites.end(), s) == m_sprites.end()) m_sprites.push_back(s);
}

void TSpriteBox::Retire_Sprite(TSprite* s) {
  m_sprites.erase(std::remove(m_sprites.begin(), m_sprites.end(), s), m_sprites.end());
}
