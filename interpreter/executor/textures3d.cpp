// Pictures on 3D objects: a picture file on an object's material, the six
// faces of a sky box, an IMAGE object's picture copied onto an object.
// Keywords: 3D_LOAD_TEXTURE, 3D_LOAD_TEXTURE_TOP, 3D_LOAD_TEXTURE_BACK,
// 3D_LOAD_TEXTURE_LEFT, 3D_LOAD_TEXTURE_FRONT, 3D_LOAD_TEXTURE_RIGHT,
// 3D_LOAD_TEXTURE_BOTTOM, 3D_IMAGE_TEXTURE.
#include <QImage>
#include <memory>
#include <string_view>

#include "common/erreur_externe.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/pictures.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/scene3d/noeud_3d.h"

using namespace scene3d;

namespace {

int32_t Type_3D(int32_t n) { return Registre_Objets_3D[static_cast<size_t>(n)].Type_3D; }

// The existing-object rule on the first argument (53, 76, 92).
bool Objet_Argument(int32_t& n) {
  double v;
  return Evalue_Numero_3D(Form1->Parametre1, v) && Objet_3D_Existant(v, n);
}

// The picture's name (52) and the resource type its last four characters
// choose: ".BMP" a bitmap, ".JPG" a JPEG picture, else error 128.
bool Nom_Image(std::string& nom, std::string_view& type) {
  if (!Evalue_Argument_Chaine(Form1->Parametre2, nom)) return false;
  type = Type_Image_Du_Nom(nom);
  if (type.empty()) {
    Erreur_Execution(128);
    return false;
  }
  return true;
}

// The picture from the program's own resources, else from disk; neither is
// a platform fault that ends the statement.
std::shared_ptr<const QImage> Charge_Texture(const std::string& nom, std::string_view type) {
  QImage image;
  if (!Charge_Image(nom, type, image)) throw Erreur_Externe("Cannot load the picture \"" + nom + "\"");
  return std::make_shared<const QImage>(std::move(image));
}

// An empty picture leaves the object without texture.
void Fixe_Texture(int32_t n, std::shared_ptr<const QImage> image) {
  Noeud_3D* noeud = Noeud_Objet_3D(n);
  if (noeud == nullptr) return;
  if (image && (image->isNull() || image->width() <= 0 || image->height() <= 0)) image.reset();
  noeud->Materiau().texture = std::move(image);
  Redessine_Noeud_3D(noeud);
}

// 3D_LOAD_TEXTURE n, F: a line refuses it (98), a sky box ignores it.
void Bloc_3D_LOAD_TEXTURE() {
  int32_t n;
  if (!Objet_Argument(n)) return;
  std::string nom;
  std::string_view type;
  if (!Nom_Image(nom, type)) return;
  const int32_t genre = Type_3D(n);
  if (genre == k3D_LINE) {
    Erreur_Execution(98);
    return;
  }
  if (!Type_3D_Ordinaire(genre)) return;
  Fixe_Texture(n, Charge_Texture(nom, type));
}

// The six faces of a sky box (98 for any other kind): the picture becomes
// the material of the face's name in the sky box's library, and the face
// takes that name.
template <Face_Ciel Face>
void Bloc_Face_Ciel() {
  static constexpr const char* kNoms[] = {"Top", "Back", "Left", "Front", "Right", "Bottom"};
  int32_t n;
  if (!Objet_Argument(n)) return;
  std::string nom;
  std::string_view type;
  if (!Nom_Image(nom, type)) return;
  if (Type_3D(n) != k3D_SKYBOX) {
    Erreur_Execution(98);
    return;
  }
  auto* ciel = dynamic_cast<Noeud_Ciel*>(Noeud_Objet_3D(n));
  if (ciel == nullptr) return;
  std::shared_ptr<const QImage> image = Charge_Texture(nom, type);
  const QString nom_face = kNoms[static_cast<size_t>(Face)];
  if (static_cast<size_t>(n) < Bibliotheques_SkyBox.size() && Bibliotheques_SkyBox[static_cast<size_t>(n)] &&
      Bibliotheques_SkyBox[static_cast<size_t>(n)]->materiaux)
    Bibliotheques_SkyBox[static_cast<size_t>(n)]->materiaux->materiaux[nom_face].texture = std::move(image);
  ciel->Fixe_Nom_Materiau(Face, nom_face);
  Redessine_Noeud_3D(ciel);
}

// 3D_IMAGE_TEXTURE n, m: m an IMAGE object (46, 47, 51, 50); a line refuses
// it (98), a sky box ignores it; the object keeps the picture as it is now.
void Bloc_3D_IMAGE_TEXTURE() {
  int32_t n;
  if (!Objet_Argument(n)) return;
  double vm;
  int32_t m;
  if (!Evalue_Numero_Objet(Form1->Parametre2, vm) || !Objet_Existant(vm, m)) return;
  TImage_Memoire* source = Registre_Objets[static_cast<size_t>(m)].Type_Objet == kIMAGE ? Image_Memoire(m) : nullptr;
  if (source == nullptr) {
    Erreur_Execution(50);
    return;
  }
  const int32_t genre = Type_3D(n);
  if (genre == k3D_LINE) {
    Erreur_Execution(98);
    return;
  }
  if (!Type_3D_Ordinaire(genre)) return;
  // A copy of its own: later drawing on the IMAGE leaves the texture alone.
  Fixe_Texture(n, std::make_shared<const QImage>(source->Image.copy()));
}

}  // namespace

void Enregistre_Blocs_Textures_3D() {
  Enregistre_Blocs_Par_Forme({
      {"3D_LOAD_TEXTURE ", Bloc_3D_LOAD_TEXTURE},
      {"3D_LOAD_TEXTURE_TOP ", Bloc_Face_Ciel<Face_Ciel::Haut>},
      {"3D_LOAD_TEXTURE_BACK ", Bloc_Face_Ciel<Face_Ciel::Arriere>},
      {"3D_LOAD_TEXTURE_LEFT ", Bloc_Face_Ciel<Face_Ciel::Gauche>},
      {"3D_LOAD_TEXTURE_FRONT ", Bloc_Face_Ciel<Face_Ciel::Avant>},
      {"3D_LOAD_TEXTURE_RIGHT ", Bloc_Face_Ciel<Face_Ciel::Droite>},
      {"3D_LOAD_TEXTURE_BOTTOM ", Bloc_Face_Ciel<Face_Ciel::Bas>},
      {"3D_IMAGE_TEXTURE ", Bloc_3D_IMAGE_TEXTURE},
  });
}
