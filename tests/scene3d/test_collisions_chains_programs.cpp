// Programs that relate 3D objects to one another: the errors of the
// collision, chain and point-object statements in their order, chains in the
// scene graph and the register, freeing of chained groups, and O3D_COLLISION
// on pairs by shape. They need a display with OpenGL; without one they skip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/unit1.h"
#include "platform/scene3d/noeud_3d.h"
#include "platform/scene3d/vue_3d.h"
#include "tests/harness.h"
#include "tests/scene3d/programmes_gl.h"

using namespace scene3d;

namespace {

std::string E(int n, int ligne) { return Boite_Erreur(n, ligne); }

const Tableau_Objets_3D& Fiche(int32_t n) { return Registre_Objets_3D[static_cast<size_t>(n)]; }

void Proche(const Vec3& a, const Vec3& b, const std::string& quoi, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << quoi;
  EXPECT_NEAR(a.y, b.y, tol) << quoi;
  EXPECT_NEAR(a.z, b.z, tol) << quoi;
}

bool Dans_Scene(int32_t objet, int32_t scene) {
  const Noeud_3D* n = Noeud_Objet_3D(objet);
  Vue3D* v = Vue_Scene_3D(scene);
  if (n == nullptr || v == nullptr) return false;
  for (const Noeud_3D* p = n; p != nullptr; p = p->Parent())
    if (p == v->Scene()) return true;
  return false;
}

}  // namespace

TEST(Scene3D_Relations, ErrorsComeInTheirOrder) {
  SANS_ECRAN_SAUTE();
  const std::string s = "SCENE3D 1\n3D_CUBE 1, 1\n3D_CUBE 2, 1\n";  // statements under test on line 4
  Verifie_Boites({
      // Both numbers are evaluated and range-tested before either is rounded
      // and looked up; no scene is needed.
      {"3D_CHAIN 1 +, 2", Boite_Erreur_Detail(53)},
      {"3D_CHAIN 0, 1 +", E(76, 1)},
      {"3D_CHAIN 1, 1 +", Boite_Erreur_Detail(53)},
      {"3D_CHAIN 3, 26", E(76, 1)},
      {"3D_CHAIN 3, 0", E(76, 1)},
      {"3D_CHAIN 3, 4", E(92, 1)},
      {s + "3D_CHAIN 1, 5", E(92, 4)},
      {s + "3D_CHAIN 5, 5", E(92, 4)},  // registration before the self test
      {s + "3D_CHAIN 1, 1", E(100, 4)},
      {s + "3D_CHAIN 1, 1.4", E(100, 4)},
      {s + "3D_CHAIN 2, 1\n3D_CHAIN 2, 1", E(101, 5)},
      {s + "3D_CUBE 3, 1\n3D_CHAIN 2, 1\n3D_CHAIN 2, 3", E(101, 6)},
      // A chain that would close a loop, directly, through others, through
      // the kinds that only link their records.
      {s + "3D_CHAIN 2, 1\n3D_CHAIN 1, 2", E(100, 5)},
      {s + "3D_CUBE 3, 1\n3D_CHAIN 2, 1\n3D_CHAIN 3, 2\n3D_CHAIN 1, 3", E(100, 7)},
      {"SCENE3D 1\n3D_CUBE 1, 1\n3D_PLANE 2\n3D_SKYBOX 3\n3D_CHAIN 2, 1\n3D_CHAIN 3, 2\n3D_CHAIN 1, 3", E(100, 7)},
      {"SCENE3D 1\n3D_PLANE 2\n3D_SKYBOX 3\n3D_CHAIN 2, 3\n3D_CHAIN 3, 2", E(100, 5)},
      // A father with children cannot be deleted until they go.
      {s + "3D_CHAIN 2, 1\n3D_DELETE 1", E(104, 5)},
      {s + "3D_CHAIN 2, 1\n3D_CHAIN_BREAK 2, 1\n3D_DELETE 1", ""},
      {s + "3D_CHAIN 2, 1\n3D_DELETE 2\n3D_DELETE 1", ""},
      {s + "3D_CUBE 3, 1\n3D_CHAIN 2, 1\n3D_CHAIN 3, 1\n3D_DELETE 2\n3D_DELETE 1", E(104, 8)},
      {"SCENE3D 1\n3D_SKYBOX 1\n3D_PLANE 2\n3D_CHAIN 1, 2\n3D_DELETE 2", E(104, 5)},
      // The break tests a = b before the registration, even on free numbers.
      {"3D_CHAIN_BREAK 5, 5", E(100, 1)},
      {"3D_CHAIN_BREAK 5, 5.4", E(100, 1)},
      {"3D_CHAIN_BREAK 5, 6", E(92, 1)},
      {"3D_CHAIN_BREAK 0, 6", E(76, 1)},
      {s + "3D_CHAIN_BREAK 2, 5", E(92, 4)},
      {s + "3D_CHAIN_BREAK 2, 1", E(124, 4)},
      {s + "3D_CUBE 3, 1\n3D_CHAIN 2, 1\n3D_CHAIN_BREAK 2, 3", E(124, 6)},
      {s + "3D_CHAIN 2, 1\n3D_CHAIN_BREAK 2, 1\n3D_CHAIN_BREAK 2, 1", E(124, 6)},
      {s + "3D_CHAIN 2, 1\n3D_CHAIN_BREAK 1, 2", E(124, 5)},
      // Record 0 is never a child or a father: such a number changes nothing.
      {s + "3D_CHAIN 0.4, 1\n3D_DELETE 1", ""},
      {s + "3D_CHAIN 1, 0.4\n3D_CHAIN 1, 2\n3D_CHAIN_BREAK 1, 2", ""},
      {s + "3D_CHAIN 2, 1\n3D_CHAIN_BREAK 2, 0.4\n3D_DELETE 1", E(104, 6)},
      {s + "3D_CHAIN_BREAK 0.4, 1", ""},
      {"3D_CHAIN 0.3, 0.4", E(100, 1)},
      // Turning one object toward another.
      {"3D_POINT_OBJECT 1 +, 2", Boite_Erreur_Detail(53)},
      {"3D_POINT_OBJECT 0, 2 +", E(76, 1)},
      {"3D_POINT_OBJECT 1, 26", E(76, 1)},
      {"3D_POINT_OBJECT 3, 3", E(92, 1)},
      {s + "3D_POINT_OBJECT 1, 5", E(92, 4)},
      {s + "3D_POINT_OBJECT 1, 1", E(123, 4)},
      {s + "3D_POINT_OBJECT 0.4, 1", ""},
      {s + "3D_PLANE 3\n3D_SKYBOX 4\n3D_POINT_OBJECT 3, 1\n3D_POINT_OBJECT 1, 4", ""},
      // Enrolling: the existing-object rule only; other kinds do nothing.
      {"3D_COLLISION_AS_CUBE 1 +", Boite_Erreur_Detail(53)},
      {"3D_COLLISION_AS_SPHERE 0", E(76, 1)},
      {"3D_COLLISION_AS_FACES 26", E(76, 1)},
      {"3D_COLLISION_AS_POINT 1", E(92, 1)},
      {"3D_COLLISION_AS_ELLIPSOID 0.4", ""},
      {"SCENE3D 1\n3D_PLANE 1\n3D_SKYBOX 2\n3D_COLLISION_AS_SPHERE 1\n3D_COLLISION_AS_CUBE 2", ""},
  });
}

TEST(Scene3D_Relations, EnrolmentGoesToTheObjectsOwnSceneAndALaterShapeReplaces) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\nSCENE3D 2\n3D_CUBE 1, 1\n3D_PLANE 2\n3D_TARGET_IS 2\n3D_CUBE 3, 1\n3D_TARGET_IS 1\n"
                  "3D_COLLISION_AS_CUBE 1\n3D_COLLISION_AS_SPHERE 1\n3D_COLLISION_AS_SPHERE 2\n"
                  "3D_COLLISION_AS_FACES 3\nEND")
                .Boite(),
            "");
  const Gestionnaire_Collisions_3D& un = *Collisions_3D[1];
  const Gestionnaire_Collisions_3D& deux = *Collisions_3D[2];
  EXPECT_TRUE(un.Est_Inscrit(1));
  EXPECT_EQ(un.Mode(1), Genre_Collision::Sphere);
  EXPECT_FALSE(un.Est_Inscrit(2));  // a plane takes no part
  EXPECT_FALSE(un.Est_Inscrit(3));
  EXPECT_TRUE(deux.Est_Inscrit(3));  // its own scene, not the target
  EXPECT_EQ(deux.Mode(3), Genre_Collision::Faces);
  // A deleted object leaves its manager; a new object of that number is not enrolled.
  ASSERT_EQ(Lance("SCENE3D 1\n3D_CUBE 1, 1\n3D_COLLISION_AS_CUBE 1\n3D_DELETE 1\n3D_CUBE 1, 1\nEND").Boite(), "");
  EXPECT_FALSE(Collisions_3D[1]->Est_Inscrit(1));
}

TEST(Scene3D_Relations, AChildFollowsItsFatherAndKeepsItsNumbers) {
  SANS_ECRAN_SAUTE();
  Execution r = Lance(
      "SCENE3D 1\n3D_CUBE 1, 1\n3D_TEXT 2, \"A\"\n3D_POSITION 1, 0, 5, 0\n3D_POSITION 2, 1, 0, 0\n"
      "3D_CHAIN 2, 1\nPRINT O3D_X_POSITION(2)\nPRINT O3D_Y_POSITION(2)\nPRINT O3D_Y_POSITION(1)\nEND");
  ASSERT_EQ(r.Boite(), "");
  // The numbers stay: the child jumps to the same offset from its father.
  EXPECT_EQ(r.sortie, "1\n0\n5\n");
  EXPECT_EQ(Noeud_Objet_3D(2)->Parent(), Noeud_Objet_3D(1));
  EXPECT_EQ(Fiche(2).Enchaine, 1);
  EXPECT_EQ(Fiche(2).Pere, 1);
  EXPECT_EQ(Fiche(1).Nombre_Fils, 1);
  Proche(Noeud_Objet_3D(2)->Position_Absolue(), {1, 5, 0}, "chained");

  struct Cas {
    std::string programme;
    Vec3 pere, fils;  // absolute positions afterwards
  };
  const std::string base =
      "SCENE3D 1\n3D_CUBE 1, 1\n3D_TEXT 2, \"A\"\n3D_POSITION 2, 1, 0, 0\n3D_CHAIN 2, 1\n";
  const std::vector<Cas> cas = {
      {base + "3D_MOVE 1, 3", {0, 0, 3}, {1, 0, 3}},
      {base + "3D_MOVE 2, 3", {0, 0, 0}, {1, 0, 3}},
      // A quarter turn to the left: the father's X is the old -Z.
      {base + "3D_Y_ROTATE 1, 90", {0, 0, 0}, {0, 0, -1}},
      {base + "3D_SCALE 1, 2, 2, 2\n3D_POSITION 1, 0, 1, 0", {0, 1, 0}, {2, 1, 0}},
      // Detached, it hangs from the object root again with the same numbers.
      {base + "3D_POSITION 1, 0, 0, 4\n3D_CHAIN_BREAK 2, 1", {0, 0, 4}, {1, 0, 0}},
      // Chained to a plane, only the records are linked.
      {"SCENE3D 1\n3D_PLANE 1\n3D_CUBE 2, 1\n3D_POSITION 2, 1, 0, 0\n3D_POSITION 1, 0, 0, 4\n3D_CHAIN 2, 1",
       {0, 0, 4}, {1, 0, 0}},
  };
  for (const Cas& c : cas) {
    Execution e = Lance(c.programme + "\nEND");
    ASSERT_EQ(e.Boite(), "") << c.programme;
    Proche(Noeud_Objet_3D(1)->Position_Absolue(), c.pere, c.programme);
    Proche(Noeud_Objet_3D(2)->Position_Absolue(), c.fils, c.programme);
  }
  EXPECT_EQ(Noeud_Objet_3D(2)->Parent(), Vue_Scene_3D(1)->Racine_Objets());
  EXPECT_EQ(Fiche(1).Nombre_Fils, 1);
  EXPECT_EQ(Fiche(2).Pere, 1);
}

TEST(Scene3D_Relations, ChainsAndBreaksMoveObjectsBetweenScenesRecordsIncluded) {
  SANS_ECRAN_SAUTE();
  // Cube 1 in scene 1, cube 2 in scene 2 enrolled there, chained to 1.
  ASSERT_EQ(Lance("SCENE3D 1\nSCENE3D 2\n3D_CUBE 1, 1\n3D_COLLISION_AS_CUBE 1\n3D_TARGET_IS 2\n3D_CUBE 2, 1\n"
                  "3D_CUBE 3, 1\n3D_CHAIN 3, 2\n3D_COLLISION_AS_SPHERE 2\n3D_CHAIN 2, 1\n"
                  "PRINT O3D_COLLISION(1, 2)\nDELETE 2\nPRINT NUMBER_3D_OBJECTS\nPRINT O3D_COLLISION(2, 1)\nEND")
                .sortie,
            "1\n3\n1\n");
  // 2 and the 3 hanging below it went into scene 1, which now owns them and
  // keeps 2's shape; deleting scene 2 left them.
  for (int32_t i : {2, 3}) {
    EXPECT_TRUE(Dans_Scene(i, 1)) << i;
    EXPECT_EQ(Fiche(i).Scene_Proprietaire, 1) << i;
  }
  EXPECT_EQ(Collisions_3D[1]->Mode(2), Genre_Collision::Sphere);

  // A break hangs the child from the 3D target's root, into that scene.
  ASSERT_EQ(Lance("SCENE3D 1\nSCENE3D 2\n3D_CUBE 1, 1\n3D_CUBE 2, 1\n3D_COLLISION_AS_POINT 2\n3D_CHAIN 2, 1\n"
                  "3D_TARGET_IS 2\n3D_CHAIN_BREAK 2, 1\nEND")
                .Boite(),
            "");
  EXPECT_EQ(Noeud_Objet_3D(2)->Parent(), Vue_Scene_3D(2)->Racine_Objets());
  EXPECT_EQ(Fiche(2).Scene_Proprietaire, 2);
  EXPECT_TRUE(Collisions_3D[2]->Est_Inscrit(2));
  EXPECT_FALSE(Collisions_3D[1]->Est_Inscrit(2));

  // With no live 3D target the child hangs from its own scene's root.
  ASSERT_EQ(Lance("SCENE3D 1\nSCENE3D 2\n3D_TARGET_IS 2\n3D_CUBE 1, 1\n3D_CUBE 2, 1\n3D_CHAIN 2, 1\n"
                  "3D_TARGET_IS 1\nDELETE 1\n3D_CHAIN_BREAK 2, 1\nPRINT NUMBER_3D_TARGET\nEND")
                .sortie,
            "0\n");
  EXPECT_EQ(Noeud_Objet_3D(2)->Parent(), Vue_Scene_3D(2)->Racine_Objets());
  EXPECT_EQ(Fiche(2).Scene_Proprietaire, 2);
  EXPECT_EQ(Fiche(1).Nombre_Fils, 0);
}

TEST(Scene3D_Relations, MixedChainedGroupsAreFreedOnce) {
  SANS_ECRAN_SAUTE();
  // A cube father with a sphere child, a plane and a sky box linked by their
  // records only, a cube hanging from the plane, a cube in another scene
  // chained into this one, and a sky box in the other scene chained to the cube.
  const std::string groupe =
      "SCENE3D 1\nSCENE3D 2\n3D_CUBE 1, 1\n3D_SPHERE 2, 1\n3D_PLANE 3\n3D_SKYBOX 4\n3D_CUBE 5, 1\n"
      "3D_CHAIN 2, 1\n3D_CHAIN 3, 2\n3D_CHAIN 4, 1\n3D_CHAIN 5, 3\n3D_COLLISION_AS_CUBE 2\n"
      "3D_TARGET_IS 2\n3D_CUBE 6, 1\n3D_SKYBOX 7\n3D_CUBE 8, 1\n3D_CHAIN 6, 5\n3D_CHAIN 7, 6\n";
  struct Cas {
    std::string fin;
    std::string sortie;
    std::vector<int32_t> restent;
  };
  const std::vector<Cas> cas = {
      {"3D_DELETE_ALL\nPRINT NUMBER_3D_OBJECTS", "0\n", {}},
      // Scene 1 takes its whole group along, 6 and 7 of scene 2 included.
      {"DELETE 1\nPRINT NUMBER_3D_OBJECTS", "1\n", {8}},
      // Scene 2 owns only 7 and 8 now; 6 went into scene 1's tree.
      {"DELETE 2\nPRINT NUMBER_3D_OBJECTS\nPRINT O3D_OBJECT_EXISTS(6)", "6\n1\n", {1, 2, 3, 4, 5, 6}},
  };
  for (const Cas& c : cas) {
    Execution r = Lance(groupe + c.fin + "\nEND");
    ASSERT_EQ(r.Boite(), "") << c.fin;
    EXPECT_EQ(r.sortie, c.sortie) << c.fin;
    for (int32_t i = 1; i <= 8; ++i) {
      const bool reste = std::find(c.restent.begin(), c.restent.end(), i) != c.restent.end();
      EXPECT_EQ(!Not_Object_3D(i), reste) << c.fin << ": " << i;
    }
    EXPECT_EQ(Nombre_Objets_3D, static_cast<int32_t>(c.restent.size())) << c.fin;
  }
  // After deleting scene 2, 7 went with it and 6 lost its child.
  EXPECT_EQ(Fiche(6).Nombre_Fils, 0);
  EXPECT_TRUE(Dans_Scene(6, 1));
}

TEST(Scene3D_Relations, PointObjectTurnsTheDirectionOnly) {
  SANS_ECRAN_SAUTE();
  struct Cas {
    std::string programme;
    Vec3 direction, haut;  // of object 1, in its parent's coordinates
  };
  const std::string s = "SCENE3D 1\n3D_CUBE 1, 1\n3D_TEXT 2, \"A\"\n";
  const std::vector<Cas> cas = {
      {s + "3D_POSITION 2, 5, 0, 0\n3D_POINT_OBJECT 1, 2", {1, 0, 0}, {0, 1, 0}},
      {s + "3D_POSITION 1, 1, 1, 1\n3D_POSITION 2, 1, 1, -3\n3D_POINT_OBJECT 1, 2", {0, 0, -1}, {0, 1, 0}},
      // Rolled a quarter turn, the object keeps its own up as reference.
      {s + "3D_Z_ROTATE 1, 90\n3D_POSITION 2, 0, 0, -5\n3D_POINT_OBJECT 1, 2", {0, 0, -1}, {-1, 0, 0}},
      // Coincident places turn nothing.
      {s + "3D_Y_ROTATE 1, 30\n3D_POINT_OBJECT 1, 2", {0.5f, 0, 0.8660254f}, {0, 1, 0}},
      // Chained to a father turned left, the direction is in the father's
      // coordinates: absolute +Z is the father's -X.
      {"SCENE3D 1\n3D_CUBE 3, 1\n3D_Y_ROTATE 3, 90\n3D_CUBE 1, 1\n3D_CHAIN 1, 3\n3D_TEXT 2, \"A\"\n"
       "3D_POSITION 2, 0, 0, 5\n3D_POINT_OBJECT 1, 2",
       {-1, 0, 0}, {0, 1, 0}},
      // The target's absolute place counts: a text chained to a moved father.
      {s + "3D_CUBE 3, 1\n3D_POSITION 3, 0, 4, 0\n3D_CHAIN 2, 3\n3D_POINT_OBJECT 1, 2", {0, 1, 0}, {0, 0, -1}},
  };
  for (const Cas& c : cas) {
    ASSERT_EQ(Lance(c.programme + "\nEND").Boite(), "") << c.programme;
    Proche(Noeud_Objet_3D(1)->Direction(), c.direction, c.programme);
    Proche(Noeud_Objet_3D(1)->Haut(), c.haut, c.programme);
  }
  // The stored angles stay as they were.
  Execution r = Lance(s + "3D_ROTATE 1, 10, 20, 30\n3D_POSITION 2, 5, 0, 0\n3D_POINT_OBJECT 1, 2\n"
                      "PRINT O3D_X_ROTATE(1)\nPRINT O3D_Y_ROTATE(1)\nPRINT O3D_Z_ROTATE(1)\nEND");
  EXPECT_EQ(r.sortie, "10\n20\n30\n");
  Proche(Noeud_Objet_3D(1)->Direction(), {1, 0, 0}, "after turns");
}

TEST(Scene3D_Relations, CollisionsByShape) {
  SANS_ECRAN_SAUTE();
  struct Cas {
    const char* nom;
    std::string programme;  // objects 1 and 2 in scene 1
    bool collision;
  };
  const std::string s = "SCENE3D 1\n";
  const std::string cubes = s + "3D_CUBE 1, 1\n3D_CUBE 2, 1\n3D_COLLISION_AS_CUBE 1\n3D_COLLISION_AS_CUBE 2\n";
  const std::vector<Cas> cas = {
      {"cubes overlapping", cubes + "3D_POSITION 2, 0.9, 0.2, -0.3", true},
      {"cubes touching", cubes + "3D_POSITION 2, 1, 0, 0", true},
      {"cubes apart", cubes + "3D_POSITION 2, 1.1, 0, 0", false},
      {"cubes apart on a diagonal", cubes + "3D_POSITION 2, 1.05, 1.05, 1.05", false},
      // A quarter of a right angle each way reaches 0.707 from the centre.
      {"rotated box reaches", cubes + "3D_POSITION 2, 1.15, 0, 0\n3D_Y_ROTATE 1, 45", true},
      {"rotated box still apart", cubes + "3D_POSITION 2, 1.25, 0, 0\n3D_Y_ROTATE 1, 45", false},
      {"moved apart", cubes + "3D_MOVE 2, 0.5\n3D_MOVE 2, 0.6", false},
      {"stretched box", cubes + "3D_POSITION 2, 1.2, 0, 0\n3D_X_SCALE 1, 1.5", true},
      // Spheres: their own radius, scaled by the largest axis scale.
      {"spheres apart", s + "3D_SPHERE 1, 0.5\n3D_SPHERE 2, 0.5\n3D_POSITION 2, 1.05, 0, 0\n"
                             "3D_COLLISION_AS_SPHERE 1\n3D_COLLISION_AS_SPHERE 2", false},
      {"scaled sphere", s + "3D_SPHERE 1, 0.5\n3D_SPHERE 2, 0.5\n3D_POSITION 2, 1.2, 0, 0\n3D_Z_SCALE 1, 1.5\n"
                             "3D_COLLISION_AS_SPHERE 1\n3D_COLLISION_AS_SPHERE 2", true},
      // A cube's bounding sphere reaches its corners, its box does not go beyond its faces.
      {"cube as sphere", s + "3D_CUBE 1, 1\n3D_CUBE 2, 0.01\n3D_POSITION 2, 0.6, 0.6, 0\n"
                              "3D_COLLISION_AS_SPHERE 1\n3D_COLLISION_AS_POINT 2", true},
      {"cube as box", s + "3D_CUBE 1, 1\n3D_CUBE 2, 0.01\n3D_POSITION 2, 0.6, 0.6, 0\n"
                           "3D_COLLISION_AS_CUBE 1\n3D_COLLISION_AS_POINT 2", false},
      // The ellipsoid within the box of half sizes 1, 0.5, 0.5.
      {"in ellipsoid", s + "3D_BOX 1, 2, 1, 1\n3D_CUBE 2, 1\n3D_POSITION 2, 0.9, 0, 0\n"
                            "3D_COLLISION_AS_ELLIPSOID 1\n3D_COLLISION_AS_POINT 2", true},
      {"beside ellipsoid", s + "3D_BOX 1, 2, 1, 1\n3D_CUBE 2, 1\n3D_POSITION 2, 0.45, 0.45, 0\n"
                                "3D_COLLISION_AS_ELLIPSOID 1\n3D_COLLISION_AS_POINT 2", false},
      {"in the box around it", s + "3D_BOX 1, 2, 1, 1\n3D_CUBE 2, 1\n3D_POSITION 2, 0.45, 0.45, 0\n"
                                    "3D_COLLISION_AS_CUBE 1\n3D_COLLISION_AS_POINT 2", true},
      // Faces: a small cube in a ring's hole touches none of them.
      {"in the hole", s + "3D_TORUS 1, 0.4, 0.1\n3D_CUBE 2, 0.1\n3D_COLLISION_AS_FACES 1\n3D_COLLISION_AS_CUBE 2",
       false},
      {"through the ring", s + "3D_TORUS 1, 0.4, 0.1\n3D_CUBE 2, 0.3\n3D_POSITION 2, 0.4, 0, 0\n"
                                "3D_COLLISION_AS_FACES 1\n3D_COLLISION_AS_CUBE 2", true},
      {"hole in the sphere", s + "3D_TORUS 1, 0.4, 0.1\n3D_CUBE 2, 0.1\n3D_COLLISION_AS_SPHERE 1\n"
                                  "3D_COLLISION_AS_CUBE 2", true},
      {"faces on faces", s + "3D_CUBE 1, 1\n3D_SPHERE 2, 0.3\n3D_POSITION 2, 0, 0, 0.7\n"
                              "3D_COLLISION_AS_FACES 1\n3D_COLLISION_AS_FACES 2", true},
      // Points at one place meet; a line, without faces, is a point.
      {"points together", s + "3D_CUBE 1, 1\n3D_SPHERE 2, 3\n3D_COLLISION_AS_POINT 1\n3D_COLLISION_AS_POINT 2", true},
      {"points apart", s + "3D_CUBE 1, 1\n3D_CUBE 2, 1\n3D_POSITION 2, 0, 0.01, 0\n"
                            "3D_COLLISION_AS_POINT 1\n3D_COLLISION_AS_POINT 2", false},
      {"line as a point", s + "3D_LINE 1, 0, 0, 0\n3D_LINE 1, 3, 0, 0\n3D_CUBE 2, 1\n3D_POSITION 2, 3, 0, 0\n"
                               "3D_COLLISION_AS_CUBE 1\n3D_COLLISION_AS_CUBE 2", false},
      {"line point in a cube", s + "3D_LINE 1, 0, 0, 0\n3D_CUBE 2, 1\n3D_POSITION 2, 0.4, 0, 0\n"
                                    "3D_COLLISION_AS_SPHERE 1\n3D_COLLISION_AS_CUBE 2", true},
      // A later shape replaces the earlier one.
      {"later point", cubes + "3D_POSITION 2, 0.6, 0, 0\n3D_COLLISION_AS_POINT 1\n3D_COLLISION_AS_POINT 2", false},
      // A chained child follows its father.
      {"child follows", cubes + "3D_CUBE 3, 1\n3D_POSITION 2, 5, 0, 0\n3D_CHAIN 1, 3\n3D_POSITION 3, 4.5, 0, 0",
       true},
      {"child stays", cubes + "3D_CUBE 3, 1\n3D_POSITION 2, 5, 0, 0\n3D_CHAIN 1, 3\n3D_POSITION 3, 0, 4.5, 0",
       false},
      {"turned father", cubes + "3D_CUBE 3, 1\n3D_POSITION 1, 0, 0, 3\n3D_POSITION 2, 3, 0, 0\n3D_CHAIN 1, 3\n"
                                 "3D_Y_ROTATE 3, 90", true},
      {"scaled father", cubes + "3D_CUBE 3, 1\n3D_POSITION 1, 1, 0, 0\n3D_POSITION 2, 3, 0, 0\n3D_CHAIN 1, 3\n"
                                 "3D_SCALE 3, 2.5, 2.5, 2.5", true},
      // Enrolled in two scenes, or one not enrolled: never.
      {"two scenes", s + "SCENE3D 2\n3D_CUBE 1, 1\n3D_COLLISION_AS_CUBE 1\n3D_TARGET_IS 2\n3D_CUBE 2, 1\n"
                          "3D_COLLISION_AS_CUBE 2", false},
      {"not enrolled", s + "3D_CUBE 1, 1\n3D_CUBE 2, 1\n3D_COLLISION_AS_CUBE 1", false},
      {"plane not enrolled", s + "3D_PLANE 1\n3D_CUBE 2, 1\n3D_COLLISION_AS_CUBE 1\n3D_COLLISION_AS_CUBE 2", false},
  };
  for (const Cas& c : cas) {
    Execution r = Lance(c.programme + "\nPRINT O3D_COLLISION(1, 2)\nPRINT O3D_COLLISION(2, 1)\nEND");
    ASSERT_EQ(r.Boite(), "") << c.nom;
    EXPECT_EQ(r.sortie, c.collision ? "1\n1\n" : "0\n0\n") << c.nom;
  }
  // The function leaves the pair it watched and what it found.
  // An object never meets itself.
  Execution r = Lance(cubes + "PRINT O3D_COLLISION(1, 1)\nPRINT O3D_COLLISION(2, 1)\nPRINT O3D_COLLISION(1, 0.4)\nEND");
  EXPECT_EQ(r.sortie, "0\n1\n0\n");
  EXPECT_EQ(Form1->Collision_Objet_1, 1);
  EXPECT_EQ(Form1->Collision_Objet_2, 0);
  EXPECT_EQ(Form1->Collision_Detectee, 0);
}

TEST(Scene3D_Relations, AnActorCollidesByItsPresentPose) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\n3D_ACTOR 1\n3D_MESH 3\n3D_CUBE 2, 0.2\n3D_POSITION 2, 2, 0, 0\n"
                  "3D_COLLISION_AS_FACES 1\n3D_COLLISION_AS_CUBE 2\n3D_COLLISION_AS_FACES 3\nEND")
                .Boite(),
            "");
  auto triangle = [](float x) {
    return std::vector<Sommet_3D>{{{x, -1, 0}}, {{x, 1, 0}}, {{x, 0, 1}}};
  };
  auto* acteur = dynamic_cast<Noeud_Acteur*>(Noeud_Objet_3D(1));
  ASSERT_NE(acteur, nullptr);
  ASSERT_TRUE(acteur->Ajoute_Image_Cle(triangle(0)));
  ASSERT_TRUE(acteur->Ajoute_Image_Cle(triangle(4)));
  const Gestionnaire_Collisions_3D& g = *Collisions_3D[1];
  EXPECT_FALSE(g.Se_Touchent(1, 2));
  acteur->Fixe_Image(0.5f);  // halfway: the triangle stands at x = 2
  EXPECT_TRUE(g.Se_Touchent(1, 2));
  EXPECT_TRUE(g.Se_Touchent(2, 1));
  acteur->Fixe_Image(1);
  EXPECT_FALSE(g.Se_Touchent(1, 2));
  // A mesh by its triangles; empty, it is its origin.
  auto* maillage = dynamic_cast<Noeud_Maillage*>(Noeud_Objet_3D(3));
  ASSERT_NE(maillage, nullptr);
  EXPECT_FALSE(g.Se_Touchent(3, 2));
  maillage->Fixe_Triangles(triangle(2.05f));
  EXPECT_TRUE(g.Se_Touchent(3, 2));
}
