// The picture statements of 3D objects where no 3D view can be made: the
// errors that come before any object is needed, in their order. Record 0 (a
// number rounding to 0) is registered but of no kind.
#include <gtest/gtest.h>

#include "tests/harness.h"

TEST(Textures_3D_Sans_GL, TheObjectNumberComesFirst) {
  const auto E = Boite_Erreur;
  std::vector<Cas_Boite> cas;
  for (const char* s : {"3D_LOAD_TEXTURE", "3D_LOAD_TEXTURE_TOP", "3D_LOAD_TEXTURE_BACK", "3D_LOAD_TEXTURE_LEFT",
                        "3D_LOAD_TEXTURE_FRONT", "3D_LOAD_TEXTURE_RIGHT", "3D_LOAD_TEXTURE_BOTTOM"}) {
    const std::string i = s;
    cas.push_back({i + " 1 +, \"a\" +", Boite_Erreur_Detail(53)});
    cas.push_back({i + " 0, \"a\" +", E(76, 1)});
    cas.push_back({i + " 25.6, \"a\" +", E(76, 1)});
    cas.push_back({i + " 1, \"a\" +", E(92, 1)});
    cas.push_back({i + " 0.4, \"a\" +", Boite_Erreur_Detail(52)});
    // The suffix, in any case, before the kind.
    for (const char* nom : {"a.png", "a.gif", "bmp", "", "a.bmp.txt", "a.jpeg"})
      cas.push_back({i + " 0.4, \"" + nom + "\"", Boite_Erreur_Detail(128)});
  }
  // Record 0 is no object to texture: nothing is read. It is no sky box either.
  for (const char* nom : {"none.bmp", "NONE.JPG", "x.Bmp", "x.jPg"}) {
    cas.push_back({std::string("3D_LOAD_TEXTURE 0.4, \"") + nom + "\"", ""});
    cas.push_back({std::string("3D_LOAD_TEXTURE_FRONT 0.4, \"") + nom + "\"", E(98, 1)});
  }
  Verifie_Boites(cas);
}

TEST(Textures_3D_Sans_GL, TheImageObjectComesAfter) {
  const auto E = Boite_Erreur;
  Verifie_Boites({
      {"3D_IMAGE_TEXTURE 1 +, 1 +", Boite_Erreur_Detail(53)},
      {"3D_IMAGE_TEXTURE 30, 1 +", E(76, 1)},
      {"3D_IMAGE_TEXTURE 2, 1 +", E(92, 1)},
      {"3D_IMAGE_TEXTURE 0.4, 1 +", Boite_Erreur_Detail(46)},
      {"3D_IMAGE_TEXTURE 0.4, -0.6", E(47, 1)},
      {"3D_IMAGE_TEXTURE 0.4, 10000000", E(47, 1)},
      {"3D_IMAGE_TEXTURE 0.4, 3", E(51, 1)},
      {"3D_IMAGE_TEXTURE 0.4, 0", E(50, 1)},
      {"BUTTON 5\n3D_IMAGE_TEXTURE 0.4, 5", E(50, 2)},
      {"IMAGE 5\nDELETE 5\n3D_IMAGE_TEXTURE 0.4, 5", E(51, 3)},
      {"IMAGE 5\n3D_IMAGE_TEXTURE 0.4, 4.6", ""},
  });
}
