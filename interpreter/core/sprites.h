#pragma once
// Sprites: the sprite controls (TCustomSprite, TSprite) and the interpreter's
// sprite table, which maps sprite numbers to their instances and scenes.
//
// Sprites are plain objects, not widgets: only their scene draws them. The
// table is sparse: a program may number sprites up to 2^31 - 1, and only the
// registered numbers hold an entry (an absent entry reads as cleared).
#include <QImage>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

class TSpriteBox;

class TCustomSprite {
 public:
  TCustomSprite() = default;
  virtual ~TCustomSprite() = default;
  TCustomSprite(const TCustomSprite&) = delete;
  TCustomSprite& operator=(const TCustomSprite&) = delete;

  // The picture, black wherever the sprite is transparent.
  QImage OrImage;
  // The mask: white where the scene shows through, black where the sprite is opaque.
  QImage AndImage;
  // The size that is drawn.
  int32_t Width = 200, Height = 200;
  // Whether the scene draws it.
  bool Enabled = true;

  // Take the size and a copy of the picture.
  void ChangeAndImage(const QImage& image);
  void ChangeOrImage(const QImage& image);
};

class TSprite : public TCustomSprite {
 public:
  TSprite() = default;
  ~TSprite() override;  // leaves its scene

  // Top-left corner in the scene's client pixels (may lie outside it).
  int32_t SLeft = 0, STop = 0;

  // The scene the sprite joined, or nullptr.
  TSpriteBox* Parent() const { return m_parent; }
  // Joins the scene's sprites; a sprite already there keeps its place, one of
  // another scene leaves that one.
  void SetParent(TSpriteBox* scene);
  // Forgets the pictures (a sprite without a picture draws nothing).
  void Vide();

 private:
  friend class TSpriteBox;
  TSpriteBox* m_parent = nullptr;
};

struct Tableau_Sprites {
  int32_t Numero = 0;       // the sprite number when registered, 0 when free
  int32_t Scene = 0;        // the SCENE2D object that shows the sprite
  int32_t Type_Sprite = 0;  // 1: the entry owns a TSprite
};

// The registered entries by number (an absent entry is cleared).
extern std::map<int32_t, Tableau_Sprites> Table_Sprites;
// The instances by number.
extern std::map<int32_t, std::unique_ptr<TSprite>> Instances_Sprites;
extern int32_t Nombre_Sprites;
// The colour that becomes transparent when a picture is loaded: red, green, blue.
extern std::array<int32_t, 3> Couleur_Transparente;

void Init_Table_Sprites();
void Dimensionne_Sprites();
// Registers sprite n (the caller sets Scene): the count is raised; beyond
// Capacite_Sprites the evaluator's fault is set instead.
void Nouvel_Objet_SPRITE(int32_t n, int32_t type);
// True when n is not a registered sprite.
bool Not_Object_SPRITE(int64_t n);
// Frees every sprite and clears the table (scenes are not repainted).
void SPRITE_Delete_All();
// Frees the sprites of scene n (its deletion deletes them first).
void Supprime_Sprites_Scene(int32_t n);

// The entry and instance of a registered sprite (nullptr when not registered).
Tableau_Sprites* Entree_Sprite(int64_t n);
TSprite* Instance_Sprite(int64_t n);
// The scene object n when it is a SCENE2D that exists, else nullptr.
TSpriteBox* Scene_Sprites(int32_t n);

// The mask step: AndImage from OrImage (white where the colour is
// Couleur_Transparente, black elsewhere).
void Construit_Masque(TCustomSprite& s);
