// Pictures on 3D objects and sky boxes, through programs run in this process
// on the X server of the test run, and through the viewer itself: the
// statements' errors, where the pictures come from (the program's resources,
// then the disk), and what the viewer draws (grabbed to PNGs beside the
// tests). Without a display they skip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "common/executable_file.h"
#include "common/program_block.h"
#include "common/resources.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/error.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/paths.h"
#include "platform/scene3d/vue_3d.h"
#include "tests/harness.h"
#include "tests/scene3d/programmes_gl.h"

using namespace scene3d;

namespace {

std::string E(int n, int ligne) { return Boite_Erreur(n, ligne); }

QImage Image_Scene_Montree(int32_t n, const QString& png) { return Image_Vue(Vue_Scene_3D(n), png, true); }

// A colour seen through lighting and JPEG: the same hue, each component
// within `tol` of c scaled by the brightness of the brightest.
bool Teinte(QRgb p, QColor c, int tol = 50) {
  const int plus = std::max({c.red(), c.green(), c.blue()});
  const int vu = std::max({qRed(p), qGreen(p), qBlue(p)});
  if (plus == 0 || vu < 80) return false;
  auto proche = [&](int a, int b) { return std::abs(a - b * vu / plus) <= tol; };
  return proche(qRed(p), c.red()) && proche(qGreen(p), c.green()) && proche(qBlue(p), c.blue());
}

QImage Uni(int l, int h, QColor c) {
  QImage i(l, h, QImage::Format_RGB32);
  i.fill(c);
  return i;
}

// Four quarters: red top left, green top right, blue bottom left, yellow
// bottom right.
const QColor kQuarts[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
QImage Quarts(int l, int h) {
  QImage i(l, h, QImage::Format_RGB32);
  QPainter p(&i);
  p.fillRect(0, 0, l / 2, h / 2, kQuarts[0]);
  p.fillRect(l / 2, 0, l - l / 2, h / 2, kQuarts[1]);
  p.fillRect(0, h / 2, l / 2, h - h / 2, kQuarts[2]);
  p.fillRect(l / 2, h / 2, l - l / 2, h - h / 2, kQuarts[3]);
  return i;
}

// Pictures written in a scratch folder, named as a program writes them.
class Images_3D : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Form1 == nullptr) GTEST_SKIP() << "no X server";
    dossier_ = Dossier_Temporaire();
  }
  // The next run frees what the last one left (an IMAGE has no parent to go with).
  void TearDown() override {
    if (Form1 != nullptr) Lance("END");
  }
  // The program's name of a picture saved as `nom` (BMP or JPEG by suffix).
  std::string Ecrit(const std::string& nom, const QImage& image) {
    const std::string chemin = dossier_ + "/" + nom;
    const bool jpeg = nom.size() > 4 && (nom.substr(nom.size() - 4) == ".jpg" || nom.substr(nom.size() - 4) == ".JPG");
    EXPECT_TRUE(image.save(QString::fromStdString(chemin), jpeg ? "JPEG" : "BMP", 100)) << chemin;
    return Nom(nom);
  }
  std::string Nom(const std::string& nom) const { return Chemin_Programme(dossier_) + "\\" + nom; }
  // A program's string literal of the picture's name.
  std::string Lit(const std::string& nom) const { return "\"" + Nom(nom) + "\""; }

  std::string dossier_;
};

// Runs statements on what the last run left.
Execution Instructions(const std::vector<std::string>& lignes) {
  return Capture([&] {
    for (const std::string& l : lignes) {
      Form1->Instruction_Courante = l;
      Execute_Instruction();
    }
  });
}

const std::string kScene = "SCENE3D 1\nFOG_COLOR 0, 0, 0\n";

}  // namespace

TEST_F(Images_3D, ErrorsComeInTheirOrder) {
  const std::string bois = Lit("wood.bmp");
  Ecrit("wood.bmp", Uni(8, 8, Qt::green));
  const std::string s = kScene + "3D_CUBE 1, 1\n3D_LINE 2, 0, 0, 0\n3D_SKYBOX 3\n";
  const std::string img = "IMAGE 5\nBUTTON 6\n";
  Verifie_Boites({
      // The number first (53, 76, 92), then the name (52), its suffix (128), the kind (98).
      {"3D_LOAD_TEXTURE 1 +, " + bois, Boite_Erreur_Detail(53)},
      {"3D_LOAD_TEXTURE 26, \"a\" +", E(76, 1)},
      {"3D_LOAD_TEXTURE 1, \"a\" +", E(92, 1)},
      {s + "3D_LOAD_TEXTURE 1, \"a\" +", Boite_Erreur_Detail(52)},
      {s + "3D_LOAD_TEXTURE 1, \"wood.png\"", Boite_Erreur_Detail(128)},
      {s + "3D_LOAD_TEXTURE 2, \"wood.png\"", Boite_Erreur_Detail(128)},
      {s + "3D_LOAD_TEXTURE 2, \"none.bmp\"", E(98, 6)},
      {s + "3D_LOAD_TEXTURE 3, \"none.bmp\"", ""},  // a sky box ignores it
      {s + "3D_LOAD_TEXTURE 1, " + bois + "\n3D_LOAD_TEXTURE 1, \"" + Nom("WOOD.Bmp") + "\"", ""},
      {s + "3D_LOAD_TEXTURE_TOP 1, \"sky.gif\"", Boite_Erreur_Detail(128)},
      {s + "3D_LOAD_TEXTURE_TOP 1, \"sky.jpg\"", E(98, 6)},
      {s + "3D_LOAD_TEXTURE_BOTTOM 2, \"sky.jpg\"", E(98, 6)},
      {s + "3D_LOAD_TEXTURE_BACK 4, \"sky.jpg\"", E(92, 6)},
      {s + "3D_LOAD_TEXTURE_LEFT 3, \"a\" +", Boite_Erreur_Detail(52)},
      {s + "3D_LOAD_TEXTURE_RIGHT 3, " + bois + "\n3D_LOAD_TEXTURE_FRONT 3, " + bois, ""},
      // The IMAGE object after the 3D number: 46, 47, 51, then its kind (50), then the 3D kind.
      {img + "3D_IMAGE_TEXTURE 1, 5", E(92, 3)},
      {s + "3D_IMAGE_TEXTURE 1, 5 +", Boite_Erreur_Detail(46)},
      {s + "3D_IMAGE_TEXTURE 1, -1", E(47, 6)},
      {s + "3D_IMAGE_TEXTURE 1, 5", E(51, 6)},
      {s + "3D_IMAGE_TEXTURE 1, 0", E(50, 6)},
      {s + img + "3D_IMAGE_TEXTURE 1, 6", E(50, 8)},
      {s + img + "3D_IMAGE_TEXTURE 2, 5", E(98, 8)},
      {s + img + "3D_IMAGE_TEXTURE 3, 5\n3D_IMAGE_TEXTURE 1, 5", ""},
  });
}

TEST_F(Images_3D, MissingOrHostilePicturesEndTheStatementWithAnExternalError) {
  const std::string s = kScene + "3D_CUBE 1, 1\n3D_SKYBOX 2\n";
  const std::string bmp(reinterpret_cast<const char*>(Uni(4, 4, Qt::red).bits()), 64);
  struct Cas {
    const char* nom;
    std::string octets;  // nothing written when empty
  };
  std::string gros = "BM" + std::string(12, '\0');
  // A header claiming 60000 x 60000 pixels of 32 bits, with no pixels.
  const unsigned char entete[] = {40, 0, 0, 0, 0x60, 0xEA, 0, 0, 0x60, 0xEA, 0, 0, 1, 0, 32, 0};
  gros += std::string(reinterpret_cast<const char*>(entete), sizeof entete) + std::string(24, '\0');
  const std::vector<Cas> cas = {
      {"none.bmp", ""},
      {"none.jpg", ""},
      {"text.bmp", "not a picture at all"},
      {"cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)},
      {"huge.bmp", gros},
      {"random.jpg", bmp},
  };
  for (const Cas& c : cas) {
    if (!c.octets.empty()) Ecrit_Fichier_Test(dossier_ + "/" + c.nom, c.octets);
    for (const char* instruction : {"3D_LOAD_TEXTURE 1, ", "3D_LOAD_TEXTURE_FRONT 2, "}) {
      Execution r = Lance(s + instruction + Lit(c.nom) + "\nPRINT 1");
      EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 5\r\nCannot load the picture \"" + Nom(c.nom) + "\"")
          << c.nom << " " << instruction;
      EXPECT_EQ(r.sortie, "") << c.nom;
    }
  }
  // Nothing was taken: the cube is untextured and the sky box's face unnamed.
  EXPECT_EQ(Noeud_Objet_3D(1)->Materiau().texture, nullptr);
  EXPECT_EQ(static_cast<Noeud_Ciel*>(Noeud_Objet_3D(2))->Nom_Materiau(Face_Ciel::Avant), "");
}

TEST_F(Images_3D, ATexturedCubeShowsThePictureUpright) {
  // Pictures of any size, square or not, BMP or JPEG, modulated by the light.
  struct Cas {
    const char* nom;
    int l, h;
  };
  for (const Cas& c : std::vector<Cas>{{"quarts.bmp", 64, 64}, {"odd.bmp", 37, 21}, {"quarts.jpg", 100, 60}}) {
    Ecrit(c.nom, Quarts(c.l, c.h));
    ASSERT_EQ(Lance(kScene + "3D_CUBE 1, 1\n3D_COLOR 1, 255, 255, 255\n3D_LOAD_TEXTURE 1, " + Lit(c.nom) + "\nEND").Boite(), "")
        << c.nom;
    QImage i = Image_Scene_Montree(1, QString("textures3d_cube_%1.png").arg(QString(c.nom).replace('.', '_')));
    // The cube's front face spans about 80..120; each quarter where it belongs.
    const QPoint points[4] = {{90, 90}, {110, 90}, {90, 110}, {110, 110}};
    for (int q = 0; q < 4; ++q)
      EXPECT_TRUE(Teinte(i.pixel(points[q]), kQuarts[q])) << c.nom << " quarter " << q << ": see the PNG beside the tests";
  }
  // The picture modulates the lit material: lit from behind, the plain cube's
  // front is dark; given a red colour of its own, the red and yellow quarters
  // show red and the others stay dark.
  const std::string derriere = kScene + "LIGHT_POSITION 0, 0, -10\n3D_CUBE 1, 1\n3D_LOAD_TEXTURE 1, " + Lit("quarts.bmp") + "\n";
  ASSERT_EQ(Lance(derriere + "END").Boite(), "");
  QImage i = Image_Scene_Montree(1, "textures3d_cube_unlit.png");
  EXPECT_EQ(Compte(i, [](QRgb p) { return qGray(p) > 40; }), 0);
  ASSERT_EQ(Lance(derriere + "3D_COLOR 1, 255, 0, 0\nEND").Boite(), "");
  i = Image_Scene_Montree(1, "textures3d_cube_modulated.png");
  EXPECT_TRUE(Teinte(i.pixel(90, 90), Qt::red));
  EXPECT_TRUE(Teinte(i.pixel(110, 110), Qt::red));
  EXPECT_LT(qGray(i.pixel(110, 90)), 40);
  EXPECT_LT(qGray(i.pixel(90, 110)), 40);
}

TEST_F(Images_3D, ABuiltApplicationTakesThePictureFromItsResources) {
  // The resource holds a green picture; the disk, in the current folder, a red one.
  QImage vert = Uni(16, 16, Qt::green);
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    ASSERT_TRUE(vert.save(&tampon, "BMP"));
  }
  std::string e = "\x7f" "ELF image";
  Ajoute_Ressource(e, "WOOD.BMP", "BITMAP", octets.toStdString());
  ASSERT_TRUE(Ecrit_Program_Block({"PRINT 1"}, e));
  const std::string exe = dossier_ + "/app";
  ASSERT_TRUE(Ecrit_Executable(exe, e));
  const std::string programme = kScene + "3D_CUBE 1, 1\n3D_COLOR 1, 255, 255, 255\n3D_LOAD_TEXTURE 1, \"wood.bmp\"\nEND";
  // No such file in the current folder: from the resource it comes.
  ASSERT_FALSE(QFileInfo::exists("wood.bmp"));
  Fixe_Executable_Ressources(exe);
  Execution r = Lance(programme);
  Fixe_Executable_Ressources("");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_TRUE(Teinte(Image_Scene_Montree(1, "textures3d_resource.png").pixel(100, 100), Qt::green));
  // Without the resource, the same name is looked for on disk and not found.
  EXPECT_EQ(Lance(programme).Boite(), "Erreur Externe \r\nLigne = 5\r\nCannot load the picture \"wood.bmp\"");
}

TEST_F(Images_3D, TheImageTextureIsTheImageAsItWasThen) {
  const std::string dessin =
      "PICTURE 2\nWIDTH 2, 100\nHEIGHT 2, 100\n2D_TARGET_IS 2\n2D_FILL_COLOR 0, 0, 255\n2D_PEN_COLOR 0, 0, 255\n"
      "2D_RECTANGLE 0, 0, 99, 99\nIMAGE 5\n2D_IMAGE_COPY 5, 0, 0, 50, 50\n";
  ASSERT_EQ(Lance(kScene + dessin + "3D_CUBE 1, 1\n3D_COLOR 1, 255, 255, 255\n3D_IMAGE_TEXTURE 1, 5\n"
                  "2D_FILL_COLOR 255, 255, 0\n2D_PEN_COLOR 255, 255, 0\n2D_RECTANGLE 0, 0, 99, 99\n"
                  "2D_IMAGE_COPY 5, 0, 0, 50, 50\nEND")
                .Boite(),
            "");
  QImage i = Image_Scene_Montree(1, "textures3d_image_texture.png");
  EXPECT_TRUE(Teinte(i.pixel(100, 100), Qt::blue, 30)) << "see textures3d_image_texture.png";
  // Running the statement again takes the IMAGE as it is now.
  ASSERT_EQ(Instructions({"3D_IMAGE_TEXTURE 1, 5"}).Boite(), "");
  i = Image_Scene_Montree(1, "textures3d_image_texture_again.png");
  EXPECT_TRUE(Teinte(i.pixel(100, 100), Qt::yellow, 30)) << "see textures3d_image_texture_again.png";
  // An IMAGE still empty (0 x 0) leaves the object without a texture.
  ASSERT_EQ(Instructions({"IMAGE 7", "3D_IMAGE_TEXTURE 1, 7"}).Boite(), "");
  EXPECT_EQ(Noeud_Objet_3D(1)->Materiau().texture, nullptr);
  i = Image_Scene_Montree(1, "textures3d_image_texture_empty.png");
  EXPECT_TRUE(Teinte(i.pixel(100, 100), Qt::white, 30));
}

TEST_F(Images_3D, EachSkyBoxFaceIsWhereTheCameraLooks) {
  struct Face {
    const char* instruction;
    const char* fichier;
    QColor couleur;
    const char* point;  // where the camera is aimed from 0, 0, 5
  };
  const std::vector<Face> faces = {
      {"3D_LOAD_TEXTURE_FRONT", "front.jpg", QColor(255, 0, 0), "0, 0, -10"},
      {"3D_LOAD_TEXTURE_BACK", "back.jpg", QColor(0, 255, 0), "0, 0, 20"},
      {"3D_LOAD_TEXTURE_LEFT", "left.jpg", QColor(0, 0, 255), "-10, 0, 5"},
      {"3D_LOAD_TEXTURE_RIGHT", "right.jpg", QColor(255, 255, 0), "10, 0, 5"},
      {"3D_LOAD_TEXTURE_TOP", "top.jpg", QColor(0, 255, 255), "0, 10, 5"},
      {"3D_LOAD_TEXTURE_BOTTOM", "bottom.jpg", QColor(255, 0, 255), "0, -10, 5"},
  };
  std::string programme = kScene + "3D_SKYBOX 1\n";
  for (const Face& f : faces) programme += std::string(f.instruction) + " 1, " + Lit(f.fichier) + "\n";
  for (const Face& f : faces) Ecrit(f.fichier, Uni(32, 32, f.couleur));
  for (const Face& f : faces) {
    ASSERT_EQ(Lance(programme + "POINT_POSITION " + f.point + "\nEND").Boite(), "") << f.fichier;
    QImage i = Image_Scene_Montree(1, QString("textures3d_sky_%1.png").arg(QString(f.fichier).replace(".jpg", "")));
    // The face fills the view, drawn unlit (whatever the light) and untouched by the fog's colour.
    EXPECT_EQ(Compte(i, [&](QRgb p) { return Teinte(p, f.couleur, 20) && std::max({qRed(p), qGreen(p), qBlue(p)}) > 235; }),
              i.width() * i.height())
        << f.fichier << ": see its PNG beside the tests";
  }
  // Without a picture a face is not drawn: the background shows.
  ASSERT_EQ(Lance(kScene + "3D_SKYBOX 1\n3D_LOAD_TEXTURE_BACK 1, " + Lit("back.jpg") + "\nEND").Boite(), "");
  EXPECT_EQ(Compte(Image_Scene_Montree(1, "textures3d_sky_front_missing.png"), [](QRgb p) { return qGray(p) > 10; }), 0);
}

TEST_F(Images_3D, SkyBoxPicturesAreUprightSeenFromInside) {
  const std::string q = Lit("quarts.bmp");
  Ecrit("quarts.bmp", Quarts(64, 64));
  // Looking at the front, then turned round to the back: the same picture
  // the right way up, left on the left, behind the objects, turning with
  // the camera but never nearer.
  for (const char* cas : {"3D_LOAD_TEXTURE_FRONT 1, ", "3D_LOAD_TEXTURE_BACK 1, "}) {
    const bool arriere = std::string(cas).find("BACK") != std::string::npos;
    ASSERT_EQ(Lance(kScene + "3D_SKYBOX 1\n" + cas + q + "\n3D_CUBE 2, 0.5\n3D_COLOR 2, 255, 255, 255\n" +
                    (arriere ? "CAM_POSITION 0, 0, -5\nPOINT_POSITION 0, 0, 20\nCAM_MOVE -100\n" : "CAM_MOVE -100\n") +
                    "END")
                  .Boite(),
              "");
    QImage i = Image_Scene_Montree(1, arriere ? "textures3d_sky_upright_back.png" : "textures3d_sky_upright_front.png");
    const QPoint points[4] = {{30, 30}, {170, 30}, {30, 170}, {170, 170}};
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(Teinte(i.pixel(points[k]), kQuarts[k], 20)) << cas << k;
  }
  // A cube drawn over the sky box: at the centre, lit white, not a quarter's colour.
  ASSERT_EQ(Lance(kScene + "3D_SKYBOX 1\n3D_LOAD_TEXTURE_FRONT 1, " + q + "\n3D_CUBE 2, 1\n3D_COLOR 2, 255, 255, 255\nEND").Boite(), "");
  EXPECT_GT(qGray(Image_Scene_Montree(1, "textures3d_sky_cube.png").pixel(100, 100)), 150);
  EXPECT_TRUE(Teinte(Image_Scene_Montree(1, "textures3d_sky_cube.png").pixel(100, 100), Qt::white, 20));
}

TEST_F(Images_3D, AFaceLoadedAgainShowsTheNewPicture) {
  const std::string rouge = Ecrit("red.jpg", Uni(20, 20, Qt::red)), vert = Ecrit("green.bmp", Uni(20, 20, Qt::green));
  ASSERT_EQ(Lance(kScene + "3D_SKYBOX 1\n3D_LOAD_TEXTURE_FRONT 1, \"" + rouge + "\"\nEND").Boite(), "");
  EXPECT_TRUE(Teinte(Image_Scene_Montree(1, "textures3d_reload_first.png").pixel(100, 100), Qt::red, 20));
  ASSERT_EQ(Instructions({"3D_LOAD_TEXTURE_FRONT 1, \"" + vert + "\""}).Boite(), "");
  EXPECT_TRUE(Teinte(Image_Scene_Montree(1, "textures3d_reload_second.png").pixel(100, 100), Qt::green, 20));
  // The library keeps one material per face name; the old picture left the viewer.
  ASSERT_NE(Bibliotheques_SkyBox[1], nullptr);
  EXPECT_EQ(Bibliotheques_SkyBox[1]->materiaux->materiaux.size(), 1u);
  EXPECT_EQ(Bibliotheques_SkyBox[1]->materiaux->materiaux.count("Front"), 1u);
  EXPECT_EQ(Vue_Scene_3D(1)->Textures_En_Memoire(), 1);
  // The same for an object's texture.
  ASSERT_EQ(Instructions({"3D_CUBE 2, 1", "3D_COLOR 2, 255, 255, 255", "3D_LOAD_TEXTURE 2, \"" + rouge + "\""}).Boite(), "");
  EXPECT_TRUE(Teinte(Image_Scene_Montree(1, "textures3d_reload_cube_first.png").pixel(100, 100), Qt::red));
  ASSERT_EQ(Instructions({"3D_LOAD_TEXTURE 2, \"" + vert + "\""}).Boite(), "");
  EXPECT_TRUE(Teinte(Image_Scene_Montree(1, "textures3d_reload_cube_second.png").pixel(100, 100), Qt::green));
  EXPECT_EQ(Vue_Scene_3D(1)->Textures_En_Memoire(), 2);
  // Deleted, the objects' pictures leave the viewer at its next frame.
  ASSERT_EQ(Instructions({"3D_DELETE_ALL"}).Boite(), "");
  Image_Scene_Montree(1, "textures3d_reload_deleted.png");
  EXPECT_EQ(Vue_Scene_3D(1)->Textures_En_Memoire(), 0);
}

TEST_F(Images_3D, ShapesWrapTilePlaneAndFlattenTheirPictures) {
  // A picture in two halves, left red and right blue.
  QImage moities = Uni(32, 32, Qt::red);
  {
    QPainter p(&moities);
    p.fillRect(16, 0, 16, 32, Qt::blue);
  }
  const std::string m = Lit("halves.bmp");
  Ecrit("halves.bmp", moities);
  auto rouge = [](QRgb p) { return Teinte(p, Qt::red); };
  auto bleu = [](QRgb p) { return Teinte(p, Qt::blue); };
  struct Cas {
    const char* nom;
    std::string creation;
    std::function<bool(const QImage&)> vu;
  };
  const QRect centre(60, 60, 80, 80);
  const std::vector<Cas> cas = {
      // Round shapes wrap it once around: both halves show on the side facing us.
      {"sphere", "3D_SPHERE 1, 1", [&](const QImage& i) { return Compte(i, rouge, centre) > 200 && Compte(i, bleu, centre) > 200; }},
      {"cylinder", "3D_CYLINDER 1, 1, 0.5, 0.5",
       [&](const QImage& i) { return Compte(i, rouge, centre) > 200 && Compte(i, bleu, centre) > 200; }},
      {"cone", "3D_CONE 1, 1, 0.5", [&](const QImage& i) { return Compte(i, rouge, centre) > 100 && Compte(i, bleu, centre) > 100; }},
      {"torus", "3D_TORUS 1, 0.6, 0.2", [&](const QImage& i) { return Compte(i, rouge) > 100 && Compte(i, bleu) > 100; }},
      {"dodecahedron", "3D_DODECAHEDRON 1",
       [&](const QImage& i) { return Compte(i, rouge, centre) > 200 && Compte(i, bleu, centre) > 200; }},
      // A plane of 2 x 2 tiles, 10 across at 5 from the eye (the view is
      // 5.8 across there): halves of 2.5 from x = -5, the stripes repeat.
      {"plane", "3D_PLANE 1",
       [&](const QImage& i) {
         return rouge(i.pixel(5, 100)) && bleu(i.pixel(50, 100)) && rouge(i.pixel(150, 100)) && bleu(i.pixel(195, 100));
       }},
      // No tiles: one texel (the picture's first colour) over the whole plane.
      {"plane_untiled", "3D_PLANE 1\n3D_U_TILE 1, 0.3\n3D_V_TILE 1, 0.3",
       [&](const QImage& i) { return Compte(i, bleu) == 0 && Compte(i, rouge) > 30000; }},
      // Text lies flat on the picture, one em across each tile.
      {"text", "3D_TEXT 1, \"MMMM\"\n3D_POSITION 1, -1.5, -0.3, 0",
       [&](const QImage& i) { return Compte(i, rouge) > 100 && Compte(i, bleu) > 100; }},
  };
  for (const Cas& c : cas) {
    ASSERT_EQ(Lance(kScene + c.creation + "\n3D_COLOR 1, 255, 255, 255\n3D_LOAD_TEXTURE 1, " + m + "\nEND").Boite(), "")
        << c.nom;
    QImage i = Image_Scene_Montree(1, QString("textures3d_shape_%1.png").arg(c.nom));
    EXPECT_TRUE(c.vu(i)) << c.nom << ": see textures3d_shape_" << c.nom << ".png beside the tests";
  }
}

TEST_F(Images_3D, TheExamplePicturesLoad) {
  // The pictures the 3D example uses: a wooden cube under a sky box.
  const std::string dossier = Chemin_Programme(Dossier_Programmes() + "/../../examples/models3d") + "\\";
  std::string programme = kScene + "3D_SKYBOX 1\n";
  for (const char* face : {"TOP", "BACK", "LEFT", "FRONT", "RIGHT", "BOTTOM"}) {
    std::string fichier = face;
    for (char& c : fichier) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    programme += std::string("3D_LOAD_TEXTURE_") + face + " 1, \"" + dossier + "sky_" + fichier + ".jpg\"\n";
  }
  programme += "3D_CUBE 2, 1\n3D_ROTATE 2, 20, 30, 0\n3D_LOAD_TEXTURE 2, \"" + dossier + "wood.bmp\"\nEND";
  ASSERT_EQ(Lance(programme).Boite(), "");
  QImage i = Image_Scene_Montree(1, "textures3d_example.png");
  // Sky above, wood in the middle.
  const QRgb ciel = i.pixel(100, 10), bois = i.pixel(100, 100);
  EXPECT_GT(qBlue(ciel), qRed(ciel) + 40);
  EXPECT_GT(qRed(bois), qBlue(bois) + 30);
}
