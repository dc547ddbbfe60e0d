// Programs with 3D scenes, run through the interpreter in this process on the
// X server of the test run: their errors, what the O3D functions read, the
// 3D object table after them, and the pictures their viewers draw (grabbed
// from the frame buffer to PNGs beside the tests). Without a display they skip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>
#include <clocale>
#include <functional>

#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/print_engine.h"
#include "interpreter/core/unit1.h"
#include "platform/scene3d/vue_3d.h"
#include "tests/harness.h"
#include "tests/scene3d/programmes_gl.h"

using namespace scene3d;

namespace {

std::string E(int n, int ligne) { return Boite_Erreur(n, ligne); }

// A scene with a red cube showing only its emission, lit from behind, on black.
const std::string kCube_Rouge =
    "SCENE3D 1\nFOG_COLOR 0, 0, 0\nLIGHT_POSITION 0, 0, -10\n3D_CUBE 1, 1\n3D_COLOR 1, 255, 0, 0\n";

bool Sombre(QRgb p) { return qGray(p) < 100; }

}  // namespace

TEST(Scene3D_Programmes, ErrorsComeInTheirOrder) {
  SANS_ECRAN_SAUTE();
  const std::string s = "SCENE3D 1\n";
  Verifie_Boites({
      // The creating statements want a target scene before evaluating anything.
      {"3D_BOX 1 +, 1, 1, 1", E(80, 1)},
      {"3D_LINE 1, 0, 0, 0", E(80, 1)},
      // The sky box tests its number first, against the tables as they are.
      {"3D_SKYBOX 1 +", Boite_Erreur_Detail(53)},
      {"3D_SKYBOX 26", E(76, 1)},
      {"3D_SKYBOX 1", E(80, 1)},
      {s + "3D_SKYBOX 40", E(76, 2)},
      {s + "3D_CUBE 40, 1\n3D_SKYBOX 40", E(82, 3)},
      {s + "3D_SKYBOX 40", E(76, 2)},
      {"SCENE3D 10000", E(47, 1)},
      {"SCENE3D 0", E(47, 1)},
      {"SCENE3D 10000000000 * 10000000000", E(47, 1)},
      {"SCENE3D 1 +", Boite_Erreur_Detail(46)},
      {"BUTTON 1\nSCENE3D 1", E(62, 2)},
      {s + "3D_CUBE 1 +, 1", Boite_Erreur_Detail(53)},
      {s + "3D_CUBE 0, 1", E(76, 2)},
      {s + "3D_CUBE 10000000000 * 10000000000, 1", E(76, 2)},
      {s + "3D_BOX 5, 1, 0, 1", E(79, 2)},
      {s + "3D_BOX 5, 1, 1 +, 1", Boite_Erreur_Detail(29)},
      {s + "3D_TEXT 5, \"a\" +", Boite_Erreur_Detail(52)},
      {s + "3D_CUBE 3, 2\n3D_CUBE 3, 2", E(82, 3)},
      {s + "3D_CUBE 3, 2\n3D_CUBE 3, 0", E(79, 3)},  // sizes before the free number
      {s + "3D_CUBE 3, 2\n3D_LINE 3, 0, 0, 0", E(98, 3)},
      {s + "3D_LINE 7, 0, 0, 0\n3D_LINE 7, -1, 1, 0", ""},
      {s + "BUTTON 2\n3D_TARGET_IS 2", E(50, 3)},
      {s + "3D_TARGET_IS 0", E(50, 2)},
      {s + "3D_TARGET_IS 3", E(51, 2)},
      {s + "3D_DELETE -1", E(76, 2)},
      {s + "3D_DELETE 0", ""},
      {s + "3D_DELETE 5", E(92, 2)},
      {s + "3D_DELETE 26", E(76, 2)},
      {s + "3D_DELETE_ALL\n3D_DELETE_ALL", ""},
      // A number beyond what the tables can hold ends the statement before
      // anything is allocated.
      {s + "3D_CUBE 2000000000, 1", "Erreur Externe \r\nLigne = 2\r\nOut of memory"},
      // Deleting the 3D target leaves no target, whatever other scenes exist.
      {s + "SCENE3D 2\nDELETE 1\n3D_CUBE 1, 1", E(80, 4)},
      {s + "SCENE3D 2\nDELETE 1\nCAM_MOVE 1", E(81, 4)},
      {s + "SCENE3D 2\nDELETE 1\n3D_TARGET_IS 2\n3D_CUBE 1, 1\nCAM_MOVE 1", ""},
  });
}

TEST(Scene3D_Programmes, PlacementErrorsComeInTheirOrder) {
  SANS_ECRAN_SAUTE();
  const std::string c = "SCENE3D 1\n3D_CUBE 1, 1\n";
  Verifie_Boites({
      // Only the statements marked for it look for a scene, before the number.
      {"3D_ROTATE 1, 0, 0, 0", E(81, 1)},
      {"3D_X_ROTATE 1, 0", E(92, 1)},
      {"3D_MOVE 1, 1 +", Boite_Erreur_Detail(29)},
      {"3D_MOVE 0, 1", E(76, 1)},
      {"3D_MOVE 1 +, 1", Boite_Erreur_Detail(53)},
      {"3D_X_POSITION 26, 1", E(76, 1)},
      // 0.4 passes the range test, rounds to record 0 and does nothing.
      {"3D_X_POSITION 0.4, 5", ""},
      {"3D_LINE_WIDTH 0.4, 5", ""},
      {c + "3D_SCALE 1, 2, 0, 2", E(79, 3)},
      {c + "3D_X_SCALE 1, -1", E(79, 3)},
      {c + "3D_COLOR 1, 256, 0, 0", E(75, 3)},
      {c + "3D_COLOR 1, 127.5, 0, 0", ""},
      {c + "3D_TRANSPARENT 1, -1", E(75, 3)},
      {c + "3D_LINE_WIDTH 1, 2", E(98, 3)},
      {c + "3D_TEXT_CHANGE 1, \"x\"", E(98, 3)},
      {c + "3D_TEXT_CHANGE 1, \"a\" +", Boite_Erreur_Detail(52)},
      {c + "3D_U_TILE 1, 1", E(98, 3)},
      {c + "3D_X_ROTATE 2, 1", E(92, 3)},
      {"SCENE3D 1\n3D_LINE 1, 0, 0, 0\n3D_LINE_WIDTH 1, 0.4", E(121, 3)},
      {"SCENE3D 1\n3D_LINE 1, 0, 0, 0\n3D_LINE_WIDTH 1, 10000000000 * 10000000000", E(121, 3)},
      {"SCENE3D 1\n3D_LINE 1, 0, 0, 0\n3D_LINE_WIDTH 1, 200", ""},
      {"SCENE3D 1\n3D_PLANE 1\n3D_U_TILE 1, 0", E(79, 3)},
      {"SCENE3D 1\n3D_PLANE 1\n3D_U_TILE 1, 0.3\n3D_V_TILE 1, 4", ""},
      // The sky box takes SHOW and HIDE only; the others leave it alone.
      {"SCENE3D 1\n3D_SKYBOX 1\n3D_POSITION 1, 1, 2, 3\n3D_HIDE 1\n3D_SHOW 1", ""},
  });
}

TEST(Scene3D_Programmes, CameraErrorsComeInTheirOrder) {
  SANS_ECRAN_SAUTE();
  Verifie_Boites({
      {"CAM_X_POSITION 1 +", Boite_Erreur_Detail(29)},
      {"CAM_X_POSITION 1", E(81, 1)},
      {"CAM_POSITION 1, 2, 3", E(81, 1)},
      {"LIGHT_Z_POSITION 1", E(81, 1)},
      {"POINT_POSITION 1, 2, 3", E(81, 1)},
      {"CAM_TURN 10", E(81, 1)},
      {"FOG_ON", E(81, 1)},
      {"AXES_SHOW", E(81, 1)},
      {"POINT_OBJECT 1", E(92, 1)},
      {"POINT_OBJECT 0", E(76, 1)},
      {"POINT_OBJECT 0.4", E(81, 1)},
      {"FOG_DISTANCE_MAX 0", E(79, 1)},
      {"FOG_DISTANCE_MAX 1 +", Boite_Erreur_Detail(29)},
      {"FOG_DISTANCE_MIN 1", E(81, 1)},
      {"FOG_COLOR 0, 0, 256", E(75, 1)},
      {"FOG_COLOR 0, 0, 255", E(81, 1)},
      {"SCENE3D 1\nFOG_DISTANCE_MIN 5\nFOG_DISTANCE_MAX 5\nFOG_ON\nPOINT_OBJECT 0.4", ""},
      {"SCENE3D 1\n3D_PLANE 1\n3D_SKYBOX 2\nPOINT_OBJECT 1\nPOINT_OBJECT 2", ""},
  });
}

TEST(Scene3D_Programmes, TheO3DFunctionsReadTheTables) {
  SANS_ECRAN_SAUTE();
  struct Cas {
    std::string programme, sortie;
  };
  const std::vector<Cas> cas = {
      // Single floats as they are stored.
      {"3D_CUBE 1, 1\n3D_POSITION 1, 0.1, -2, 3\nPRINT O3D_X_POSITION(1)\nPRINT O3D_Y_POSITION(1)",
       "0.100000001490116\n-2\n"},
      // Angles in degrees whatever RADIANS says; a repeated angle turns nothing.
      {"RADIANS\n3D_SPHERE 1, 1\n3D_ROTATE 1, 10, 20, 30\n3D_Y_ROTATE 1, 20\n"
       "PRINT O3D_X_ROTATE(1)\nPRINT O3D_Y_ROTATE(1)\nPRINT O3D_Z_ROTATE(1)",
       "10\n20\n30\n"},
      {"3D_BOX 1, 1, 1, 1\n3D_SCALE 1, 2, 3, 4\n3D_Y_SCALE 1, 0.5\nPRINT O3D_Y_SCALE(1)\nPRINT O3D_Z_SCALE(1)",
       "0.5\n4\n"},
      // Moving along the direction: first +Z, then after a quarter turn +X.
      {"3D_CUBE 1, 1\n3D_MOVE 1, 5\nPRINT O3D_Z_POSITION(1)\n3D_Y_ROTATE 1, 90\n3D_MOVE 1, 2\n"
       "PRINT INT(O3D_X_POSITION(1) + 0.5)",
       "5\n2\n"},
      {"3D_CUBE 30, 1\n3D_SPHERE 28, 1\n3D_SKYBOX 3\nPRINT O3D_OBJECT_TYPE(28)\nPRINT O3D_OBJECT_TYPE(30)\n"
       "PRINT O3D_OBJECT_TYPE(3)\nPRINT O3D_X_POSITION(3)\nPRINT O3D_OBJECT_EXISTS(28)\nPRINT NUMBER_3D_OBJECTS",
       "3\n1\n14\n0\n1\n3\n"},
      {"3D_CUBE 4, 1\n3D_DELETE 4\nPRINT O3D_OBJECT_EXISTS(4)\nPRINT O3D_OBJECT_TYPE(4)\nPRINT NUMBER_3D_OBJECTS",
       "0\n-1\n0\n"},
      {"SCENE3D 2\nPRINT NUMBER_3D_TARGET\n3D_TARGET_IS 2\nPRINT NUMBER_3D_TARGET\nDELETE 2\nPRINT NUMBER_3D_TARGET",
       "1\n2\n0\n"},
      {"3D_CUBE 1, 1\n3D_DELETE_ALL\nPRINT NUMBER_3D_OBJECTS", "0\n"},
  };
  for (const Cas& c : cas) {
    Execution r = Lance("SCENE3D 1\n" + c.programme);
    EXPECT_EQ(r.Boite(), "") << c.programme;
    EXPECT_EQ(r.sortie, c.sortie) << c.programme;
  }
}

TEST(Scene3D_Programmes, FailedCreationsKeepTheGrownCapacities) {
  SANS_ECRAN_SAUTE();
  Execution r = Lance("SCENE3D 1\n3D_BOX 30, 1, 0, 1");
  EXPECT_EQ(r.Boite(), E(79, 2));
  EXPECT_EQ(Form1->Capacite_Objets_3D_Type, 30);
  EXPECT_EQ(Form1->Capacite_Objets_3D, 30);
  EXPECT_TRUE(Not_Object_3D(30));
  // A later run starts again from 25, every record free.
  r = Lance("SCENE3D 1\n3D_CUBE 3, 1\nEND");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Form1->Capacite_Objets_3D_Type, 25);
  EXPECT_EQ(Registre_Objets_3D.size(), 26u);
  EXPECT_EQ(Nombre_Objets_3D, 1);
}

TEST(Scene3D_Programmes, ChainedAndHangingObjectsAreFreedOnceChildrenFirst) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\n3D_CUBE 2, 1\n3D_CUBE 3, 1\n3D_SPHERE 7, 1\n3D_CUBE 8, 1\nEND").Boite(), "");
  // 3 chained to 7, 8 to 2, their nodes hanging below their fathers'.
  auto chaine = [](int32_t fils, int32_t pere) {
    Registre_Objets_3D[static_cast<size_t>(fils)].Enchaine = 1;
    Registre_Objets_3D[static_cast<size_t>(fils)].Pere = pere;
    ++Registre_Objets_3D[static_cast<size_t>(pere)].Nombre_Fils;
    Noeud_Objet_3D(fils)->Fixe_Parent(Noeud_Objet_3D(pere));
  };
  chaine(3, 7);
  chaine(8, 2);
  // Freeing a chained object lowers its father's count.
  Supprime_Objet_3D(3);
  EXPECT_EQ(Registre_Objets_3D[7].Nombre_Fils, 0);
  chaine(7, 8);
  // Freeing all meets 2 first, with 8 and 7 below it: each goes once.
  Supprime_Objets_3D();
  EXPECT_EQ(Nombre_Objets_3D, 0);
  for (int32_t i : {2, 3, 7, 8}) EXPECT_TRUE(Not_Object_3D(i)) << i;
  EXPECT_TRUE(Vue_Scene_3D(1)->Racine_Objets()->Enfants().empty());
}

TEST(Scene3D_Programmes, DeletingASceneFreesEverythingInItsTree) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\nSCENE3D 2\n3D_CUBE 1, 1\n3D_TARGET_IS 2\n3D_CUBE 2, 1\n3D_CUBE 3, 1\nEND").Boite(), "");
  // Object 2, owned by scene 2, is moved into scene 1's tree.
  Noeud_Objet_3D(2)->Fixe_Parent(Noeud_Objet_3D(1));
  Supprime_Objet(1);
  EXPECT_TRUE(Not_Object_3D(1));
  EXPECT_TRUE(Not_Object_3D(2));
  EXPECT_FALSE(Not_Object_3D(3));
  EXPECT_EQ(Nombre_Objets_3D, 1);
  EXPECT_EQ(Form1->Cible_3D, 2);
  EXPECT_EQ(Vue_Scene_3D(1), nullptr);
  // A second run in the same process frees the rest.
  ASSERT_EQ(Lance("PRINT NUMBER_3D_OBJECTS").sortie, "0\n");
  EXPECT_EQ(Vue_Scene_3D(2), nullptr);
}

TEST(Scene3D_Programmes, HudTextsGoWithTheirScene) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\nSCENE3D 2\nPRINT_TARGET_IS 1\nPRINT \"one\"\nPRINT_TARGET_IS 2\nDELETE 1\n"
                  "PRINT \"two\"\nEND")
                .Boite(),
            "");
  // The first went with scene 1; the second, printed while there was no 3D
  // target, went to the scene printed to.
  ASSERT_EQ(Liste_Textes_HUD.size(), 1u);
  EXPECT_EQ(Liste_Textes_HUD[0].Scene, 2);
  ASSERT_EQ(Vue_Scene_3D(2)->Hud().size(), 1u);
  EXPECT_EQ(Vue_Scene_3D(2)->Hud()[0].texte, "two");
  // Deleted with its scene, a text is not freed again by PRINT_CLEAR.
  EXPECT_EQ(Lance("SCENE3D 2\nPRINT_TARGET_IS 2\nPRINT \"x\"\nPRINT_TARGET_IS 0\nDELETE 2\nPRINT NUMBER_OBJECTS\n"
                  "PRINT_CLEAR\nEND")
                .Boite(),
            "");
  EXPECT_TRUE(Liste_Textes_HUD.empty());
}

TEST(Scene3D_Programmes, ASceneIsWhiteTwoHundredSquareInItsHost) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("PANEL 5\nLEFT 5, 30\nWIDTH 5, 300\nHEIGHT 5, 300\nCOMMAND_TARGET_IS 5\nSCENE3D 1\nEND").Boite(), "");
  Vue3D* v = Vue_Scene_3D(1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->parentWidget(), Registre_Objets[5].Instance);
  EXPECT_EQ(v->geometry(), QRect(0, 0, 200, 200));
  EXPECT_EQ(v->Fond(), QColor(Qt::white));
  QImage i = Image_Scene(1, "scene3d_program_panel.png");
  EXPECT_EQ(i.pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Scene3D_Programmes, StatementsChangeThePicture) {
  SANS_ECRAN_SAUTE();
  struct Cas {
    const char* nom;
    std::string programme;
    std::function<bool(const QImage&)> vu;
  };
  auto rouges = [](const QImage& i) { return Compte(i, Rouge); };
  const std::vector<Cas> cas = {
      {"cube", kCube_Rouge, [&](const QImage& i) { return Rouge(i.pixel(100, 100)) && rouges(i) > 800 && rouges(i) < 2500; }},
      // Moved into a form, the view draws in its new window.
      {"parent", kCube_Rouge + "FORM 2\nPARENT 1, 2", [](const QImage& i) { return Rouge(i.pixel(100, 100)); }},
      {"hide", kCube_Rouge + "3D_HIDE 1", [&](const QImage& i) { return rouges(i) == 0; }},
      {"transparent", kCube_Rouge + "3D_TRANSPARENT 1, 255", [&](const QImage& i) { return Sombre(i.pixel(100, 100)); }},
      // The point to the right: the camera turns toward it, the cube goes left.
      {"point", kCube_Rouge + "POINT_X_POSITION 3", [](const QImage& i) { return Centre_X(i, Rouge) < 80; }},
      // A turn to the left about the camera's own up: the cube goes right.
      {"turn", kCube_Rouge + "CAM_TURN 10", [](const QImage& i) { return Centre_X(i, Rouge) > 120; }},
      {"move", kCube_Rouge + "CAM_MOVE 2", [&](const QImage& i) { return rouges(i) > 3500; }},
      {"fog_color", kCube_Rouge + "FOG_COLOR 0, 0, 255",
       [](const QImage& i) { return (i.pixel(5, 5) & 0xFFFFFF) == 0x0000FFu; }},
      {"color", kCube_Rouge + "COLOR 1, 0, 255, 0", [](const QImage& i) { return (i.pixel(5, 5) & 0xFFFFFF) == 0x00FF00u; }},
      {"axes", "SCENE3D 1\nFOG_COLOR 0, 0, 0\nAXES_SHOW",
       [](const QImage& i) { return Compte(i, Rouge, QRect(100, 98, 100, 5)) > 50; }},
      {"axes_hidden", "SCENE3D 1\nFOG_COLOR 0, 0, 0\nAXES_SHOW\nAXES_HIDE", [](const QImage& i) { return Compte(i, Rouge) == 0; }},
      {"print", "SCENE3D 1\nPRINT_TARGET_IS 1\nPRINT \"MMMMMM\"",
       [](const QImage& i) { return Compte(i, Sombre, QRect(0, 0, 60, 12)) > 20; }},
      {"print_clear", "SCENE3D 1\nPRINT_TARGET_IS 1\nPRINT \"MMMMMM\"\nPRINT_CLEAR",
       [](const QImage& i) { return Compte(i, Sombre) == 0; }},
      // Black fog: the farther of two white cubes is the darker.
      {"fog",
       "SCENE3D 1\nFOG_ON\nFOG_COLOR 0, 0, 0\nFOG_DISTANCE_MIN 1\nFOG_DISTANCE_MAX 12\n"
       "3D_CUBE 1, 1\n3D_POSITION 1, -1.2, 0, 0\n3D_COLOR 1, 255, 255, 255\n"
       "3D_CUBE 2, 1\n3D_POSITION 2, 1.2, 0, -6\n3D_COLOR 2, 255, 255, 255",
       [](const QImage& i) { return qGray(i.pixel(58, 100)) > qGray(i.pixel(119, 100)) + 60 && qGray(i.pixel(58, 100)) > 90; }},
      // A line through the centre, black on white.
      {"line", "SCENE3D 1\n3D_LINE 1, -1, 0, 0\n3D_LINE 1, 1, 0, 0\n3D_LINE_WIDTH 1, 3",
       [](const QImage& i) { return Compte(i, Sombre, QRect(70, 97, 60, 7)) > 100 && Compte(i, Sombre, QRect(0, 0, 200, 80)) == 0; }},
  };
  for (const Cas& c : cas) {
    ASSERT_EQ(Lance(c.programme + "\nEND").Boite(), "") << c.nom;
    QImage i = Image_Scene(1, QString("scene3d_program_%1.png").arg(c.nom));
    EXPECT_TRUE(c.vu(i)) << c.nom << ": see scene3d_program_" << c.nom << ".png beside the tests";
  }
}

TEST(Scene3D_Programmes, EachPrimitiveDrawsWhereExpected) {
  SANS_ECRAN_SAUTE();
  struct Cas {
    const char* nom;
    const char* creation;
    bool centre;  // the centre pixel is covered
  };
  const std::vector<Cas> cas = {
      {"box", "3D_BOX 1, 1, 0.5, 0.5", true},     {"cube", "3D_CUBE 1, 1", true},
      {"sphere", "3D_SPHERE 1, 0.5", true},       {"cone", "3D_CONE 1, 1, 0.5", true},
      {"torus", "3D_TORUS 1, 0.5, 0.15", false},  {"cylinder", "3D_CYLINDER 1, 1, 0.4, 0.2", true},
      {"dodecahedron", "3D_DODECAHEDRON 1", true}, {"teapot", "3D_TEAPOT 1", true},
      {"plane", "3D_PLANE 1", true},
  };
  for (const Cas& c : cas) {
    ASSERT_EQ(Lance(kCube_Rouge.substr(0, kCube_Rouge.find("3D_CUBE")) + c.creation + "\n3D_COLOR 1, 255, 0, 0\nEND").Boite(),
              "")
        << c.nom;
    QImage i = Image_Scene(1, QString("scene3d_primitive_%1.png").arg(c.nom));
    const int n = Compte(i, Rougeatre);
    EXPECT_GT(n, 300) << c.nom;
    EXPECT_NEAR(Centre_X(i, Rougeatre), 100, 8) << c.nom;
    EXPECT_EQ(Rougeatre(i.pixel(100, 100)), c.centre) << c.nom;
  }
  // The text starts at the node and runs to the right; empty objects draw nothing.
  ASSERT_EQ(Lance("SCENE3D 1\nFOG_COLOR 0, 0, 0\n3D_TEXT 1, \"MM\"\n3D_COLOR 1, 255, 0, 0\nEND").Boite(), "");
  EXPECT_GT(Centre_X(Image_Scene(1, "scene3d_primitive_text.png"), Rougeatre), 110);
  ASSERT_EQ(Lance("SCENE3D 1\nFOG_COLOR 0, 0, 0\n3D_MESH 1\n3D_ACTOR 2\n3D_SKYBOX 3\nEND").Boite(), "");
  EXPECT_EQ(Compte(Image_Scene(1, "scene3d_primitive_empty.png"), [](QRgb p) { return qGray(p) > 0; }), 0);
}
