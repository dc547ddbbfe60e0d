// Sprites: the sprite controls and the sprite table.
#include "interpreter/core/sprites.h"

#include <QObject>

#include "interpreter/core/dobjos.h"
#include "interpreter/core/spritebx.h"
#include "interpreter/core/unit1.h"

// Keeps the numbered sprites in two maps: the registered entries, and the TSprite objects that
// some of them own. Nouvel_Objet_SPRITE makes only the entry, and lookups go through the entry
// before they reach the instance. Destroying an instance also takes it out of its scene, so the
// deletion functions need only erase from the maps.
std::map<int32_t, Tableau_Sprites> Table_Sprites;
std::map<int32_t, std::unique_ptr<TSprite>> Instances_Sprites;
int32_t Nombre_Sprites = 0;
std::array<int32_t, 3> Couleur_Transparente{};

namespace {

// Deleting a SCENE2D deletes its sprites first; the scene itself is freed
// as any platform object.
const bool g_suppression_enregistree = [] {
  // Runs during static initialisation; the returned bool exists only to give the lambda a variable
  // to initialise.
  Enregistre_Suppression_Type(kSCENE2D, Supprime_Sprites_Scene, nullptr);
  return true;
}();

}  // namespace

// The last of the two setters called decides the drawn size; Compose still clips to the smaller of
// both pictures.
void TCustomSprite::ChangeAndImage(const QImage& image) {
  Width = image.width();
  Height = image.height();
  AndImage = image;
}

void TCustomSprite::ChangeOrImage(const QImage& image) {
  Width = image.width();
  Height = image.height();
  OrImage = image;
}

TSprite::~TSprite() {
  if (m_parent != nullptr) m_parent->Retire_Sprite(this);
}

// The old scene is left before the new one is joined, so a sprite is listed in one scene at most.
// A null scene only detaches it.
void TSprite::SetParent(TSpriteBox* scene) {
  if (scene == m_parent) return;
  if (m_parent != nullptr) m_parent->Retire_Sprite(this);
  m_parent = scene;
  if (scene != nullptr) scene->Ajoute_Sprite(this);
}

// The sprite keeps its scene, rank and position, so it shows again once both pictures are set.
void TSprite::Vide() {
  OrImage = QImage();
  AndImage = QImage();
  Width = Height = 0;
}

void Construit_Masque(TCustomSprite& s) {
  if (s.OrImage.isNull()) {
    s.AndImage = QImage();
    return;
  }
  if (s.OrImage.format() != QImage::Format_RGB32) s.OrImage = s.OrImage.convertToFormat(QImage::Format_RGB32);
  QImage masque(s.OrImage.size(), QImage::Format_RGB32);
  // qRgb sets alpha to 255, hence the OR on each source pixel below. With {255, 0, 255} the key is
  // 0xFFFF00FF, and a pixel stored as 0x00FF00FF still matches.
  const QRgb transparente = qRgb(Couleur_Transparente[0], Couleur_Transparente[1], Couleur_Transparente[2]);
  for (int y = 0; y < s.OrImage.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(s.OrImage.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(masque.scanLine(y));
    for (int x = 0; x < s.OrImage.width(); ++x)
      dst[x] = (src[x] | 0xFF000000u) == transparente ? 0xFFFFFFFFu : 0xFF000000u;
  }
  s.AndImage = std::move(masque);
}

void Init_Table_Sprites() {
  Nombre_Sprites = 0;
  Table_Sprites.clear();
}

void Dimensionne_Sprites() {
  // Sparse: every number up to the capacity reads as cleared.
  Table_Sprites.clear();
}

void Nouvel_Objet_SPRITE(int32_t n, int32_t type) {
  ++Nombre_Sprites;
  // Without a main form no limit applies.
  if (Form1 != nullptr && Nombre_Sprites > Form1->Capacite_Sprites) {
    Message_Erreur_Evaluation =
        Langue == 2 ? "Plus de SPRITES que le Nombre Autoris\xE9" : "More SPRITES than Allowed Number";
    Erreur_Evaluation = 1;
    return;
  }
  Tableau_Sprites& e = Table_Sprites[n];
  e.Numero = n;
  e.Type_Sprite = type;
}

Tableau_Sprites* Entree_Sprite(int64_t n) {
  // Tested before narrowing to 32 bits: 4294967297 would otherwise become sprite 1.
  if (n <= 0 || n > INT32_MAX) return nullptr;
  auto it = Table_Sprites.find(static_cast<int32_t>(n));
  return it == Table_Sprites.end() || it->second.Numero != n ? nullptr : &it->second;
}

bool Not_Object_SPRITE(int64_t n) { return Entree_Sprite(n) == nullptr; }

// A registered number may have no instance yet, which also gives nullptr. The map keeps ownership
// of the object returned.
TSprite* Instance_Sprite(int64_t n) {
  if (Entree_Sprite(n) == nullptr) return nullptr;
  auto it = Instances_Sprites.find(static_cast<int32_t>(n));
  return it == Instances_Sprites.end() ? nullptr : it->second.get();
}

TSpriteBox* Scene_Sprites(int32_t n) {
  if (Not_Object(n) || Registre_Objets[static_cast<size_t>(n)].Type_Objet != kSCENE2D) return nullptr;
  const auto& table = Instances_Objets[kSCENE2D];
  if (static_cast<size_t>(n) >= table.size()) return nullptr;
  // The cast gives nullptr for an empty slot as well as for a widget of another class.
  return qobject_cast<TSpriteBox*>(table[static_cast<size_t>(n)]);
}

void SPRITE_Delete_All() {
  Instances_Sprites.clear();
  Table_Sprites.clear();
  Nombre_Sprites = 0;
}

void Supprime_Sprites_Scene(int32_t n) {
  if (Nombre_Sprites == 0) return;
  for (auto it = Table_Sprites.begin(); it != Table_Sprites.end();) {
    if (it->second.Numero == it->first && it->second.Scene == n) {
      // Destroying the TSprite removes it from the scene's list; the entry goes next, and erase()
      // hands back the following iterator so the loop stays valid.
      Instances_Sprites.erase(it->first);
      it = Table_Sprites.erase(it);
      --Nombre_Sprites;
    } else {
      ++it;
    }
  }
}
