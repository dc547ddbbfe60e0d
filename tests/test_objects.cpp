// Object table and creation statements.
#include <gtest/gtest.h>
#include "interpreter/core/dobjos.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

TEST(ObjetsProbe, Programme) {
  Execution r = Lance("DIM A, B\nBUTTON 3\nA = 2\nB = NUMBER_OBJECTS\nPRINT 5\nEND\n");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "5\n");
  EXPECT_EQ(Nombre_Objets, 1);
  EXPECT_EQ(Valeur_Reelle("A"), 2);
  EXPECT_EQ(Valeur_Reelle("B"), 1);
}
