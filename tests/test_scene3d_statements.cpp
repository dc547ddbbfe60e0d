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
