// The 3D statements where no 3D view can be made (the offscreen platform has
// no OpenGL): the errors that come before any scene is needed, and SCENE3D
// itself ending with an external error instead of a view that cannot draw.
#include <gtest/gtest.h>

#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "tests/harness.h"

TEST(Scene3D_Sans_GL, StatementsWithoutASceneGiveTheirErrors) {
  const auto E = Boite_Erreur;
  Verifie_Boites({
      {"3D_SPHERE 1 +, 1", E(80, 1)},
      {"3D_SKYBOX 0.2", E(80, 1)},
      {"3D_SKYBOX -1", E(76, 1)},
      {"3D_MESH 1", E(80, 1)},
      {"3D_DELETE 1", E(92, 1)},
      {"3D_DELETE_ALL", ""},
      {"3D_SCALE 1, 1, 1, 1", E(81, 1)},
      {"3D_Y_SCALE 1, 1", E(92, 1)},
      {"3D_SHOW 0.4", ""},
      {"CAM_ROLL 5", E(81, 1)},
      {"3D_TARGET_IS 1", E(51, 1)},
  });
}

TEST(Scene3D_Sans_GL, ASceneNeedsOpenGL) {
  Execution r = Lance("SCENE3D 1\nEND");
  EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 1\r\nOpenGL is not available on this display");
  EXPECT_TRUE(Not_Object(1));
  EXPECT_EQ(Nombre_Objets_Type[kSCENE3D], 0);
}

TEST(Scene3D_Sans_GL, RelationStatementsTestTheirNumbersFirst) {
  const auto E = Boite_Erreur;
  Verifie_Boites({
      {"3D_CHAIN 1, 2", E(92, 1)},
      {"3D_CHAIN_BREAK 3, 3", E(100, 1)},
      {"3D_POINT_OBJECT 1, 1", E(92, 1)},
      {"3D_COLLISION_AS_CUBE 1", E(92, 1)},
      {"3D_CHAIN 0.4, 0.2", E(100, 1)},
      {"3D_CHAIN_BREAK 0.4, 1", E(92, 1)},
      {"3D_POINT_OBJECT 0.4, 0.4", E(123, 1)},
      {"3D_COLLISION_AS_SPHERE 0.4\nPRINT O3D_COLLISION(0.4, 0.3)", ""},
  });
}

TEST(Scene3D_Sans_GL, ClearingTheTableClearsRecordZeroToo) {
  Registre_Objets_3D[0] = {3, 0, 2, 1, 4, 1};
  Init_Table_Objets_3D();
  const Tableau_Objets_3D& r = Registre_Objets_3D[0];
  EXPECT_EQ(r.Type_3D, 0);
  EXPECT_EQ(r.Nombre_Fils, 0);
  EXPECT_EQ(r.Enchaine, 0);
  EXPECT_EQ(r.Pere, 0);
  EXPECT_EQ(r.Scene_Proprietaire, -1);
  EXPECT_FALSE(Not_Object_3D(0));
}
