#pragma once
// Spritebx: the 2D sprite scene (SCENE2D, kind 27), TSpriteBox. It shows its
// background (Color, then the picture Image, centred or stretched) with the
// sprites that joined it composed over it: per sprite, in joining order, the
// scene's pixels are ANDed with the sprite's mask and ORed with its picture.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

class TSprite;

class TSpriteBox : public QWidget {
  Q_OBJECT
 public:
  explicit TSpriteBox(QWidget* parent);
  ~TSpriteBox() override;

  // The background picture (setter ChangeImage).
  QImage Image;
  // The background as drawn (Color fill plus Image), the size of the control.
  QImage BackgroundCache;
  // Where the sprites are composed over the cache.
  QImage ComposeBuffer;
  // Background colour, a TColor (r + 256 g + 65536 b); default black.
  uint32_t Color = 0;
  bool Center = true;
  bool Stretch = false;
  // The font of the cache's canvas (the FONT statements set it; SPRITE_TEXT
  // writes with it).
  QFont Police;
  QColor Couleur_Police = Qt::black;

  void ChangeImage(const QImage& image);
  void ChangeColor(uint32_t couleur);
  void ChangeCenter(bool valeur);
  void ChangeStretch(bool valeur);

  // Redraws the cache and copies it to the buffer; throws Erreur_Externe
  // ("Out of system resources") when the control's size cannot be held.
  void BuildBackground();
  // Composes the buffer with every enabled sprite and shows it at once.
  void ComposeSprites();
  // Composes the buffer without showing it.
  void Compose();

  // The sprites that joined the scene, in joining order.
  const std::vector<TSprite*>& Sprites() const { return m_sprites; }
  // Number of times the background was rebuilt (for tests).
  int Constructions_Fond() const { return m_constructions; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;

 private:
  friend class TSprite;
  void Ajoute_Sprite(TSprite* s);
  void Retire_Sprite(TSprite* s);

  std::vector<TSprite*> m_sprites;
  bool m_fond_a_refaire = true;
  bool m_dans_composition = false;
  int m_constructions = 0;
};
