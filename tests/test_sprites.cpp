// Sprite scenes and sprites: composition over the background, the sprite
// table, the sprite statements and their errors, SNAPSHOT, the picture
// loader and the pixel adjustments.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QImage>
#include <QPointer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/executable_file.h"
#include "common/program_block.h"
#include "common/resources.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/pictures.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/spritebx.h"
#include "interpreter/core/sprites.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"
#include "tests/harness.h"

namespace {

// Statement errors have positive numbers and X returns 0 for success, so a negative value cannot
// be mistaken for either.
constexpr int kExterne = -1;
// Written without alpha so that they compare directly with what Px returns.
constexpr uint32_t kRouge = 0xFF0000, kVert = 0x00FF00, kBleu = 0x0000FF, kNoir = 0, kBlanc = 0xFFFFFF;

// An RGB32 pixel reads back with alpha 0xFF. Without the mask, pure red would be 0xFFFF0000 and
// would never equal kRouge.
uint32_t Px(const QImage& i, int x, int y) { return i.pixel(x, y) & 0xFFFFFFu; }

// A BMP file of w x h pixels whose colours f(x, y) gives (0xRRGGBB).
std::string Bmp(const std::string& dossier, const std::string& nom, int w, int h,
                const std::function<uint32_t(int, int)>& f) {
  // The image starts uninitialised, so the loops below must write each pixel before it is saved.
  QImage i(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) i.setPixel(x, y, 0xFF000000u | f(x, y));
  const std::string chemin = dossier + "/" + nom;
  // The format is forced to BMP whatever the suffix of nom. EXPECT is used because the ASSERT
  // macros leave by a plain return, which cannot compile in a function that returns a string.
  EXPECT_TRUE(i.save(QString::fromStdString(chemin), "BMP"));
  return chemin;
}

// Makes a string literal for a statement. It escapes nothing, so t must not contain a double
// quote.
std::string Q(const std::string& t) { return "\"" + t + "\""; }

// Statements run one at a time after a run reset; the next reset frees what
// they created.
class Sprites : public ::testing::Test {
 protected:
  // The empty run resets the interpreter first. The layer installed next is the same shared object
  // whose boites list X reads, and dossier must be set before Bmp can write the two pictures.
  void SetUp() override {
    Lance("");
    Installe_Plateforme(&Couche_Silencieuse_Commune());
    dossier = Dossier_Temporaire();
    // A 4 x 4 red square with a transparent (black) 2 x 2 centre.
    carre = Bmp(dossier, "carre.bmp", 4, 4, [](int x, int y) {
      return (x == 1 || x == 2) && (y == 1 || y == 2) ? kNoir : kRouge;
    });
    bleu = Bmp(dossier, "bleu.bmp", 3, 3, [](int, int) { return kBleu; });
  }
  // Another empty run, so that scenes and sprites made by this test are gone before the next one
  // starts.
  void TearDown() override { Lance(""); }

  // The error number a statement raised, 0 for none, kExterne for the
  // "Erreur Externe" box.
  int X(const std::string& instruction) {
    // The outcome is read only from the message boxes, so boxes and both flags are cleared first.
    // Otherwise an error from an earlier statement would be reported for this one.
    auto& c = Couche_Silencieuse_Commune();
    c.boites.clear();
    Programme_Arrete = 0;
    Erreur_Evaluation = 0;
    Form1->Instruction_Courante = instruction;
    Sous_Gestionnaire_Exceptions([] { Execute_Instruction(); });
    // On success boite is left alone and still holds the text of the last failing statement.
    if (c.boites.empty()) return 0;
    // If a statement opens several boxes, only the first one decides the result.
    boite = c.boites.front();
    // Tested before the parenthesis, so both kinds of box give kExterne whatever their first
    // character is.
    if (boite.find("Erreur Externe") != std::string::npos || boite.find("Out of system") != std::string::npos)
      return kExterne;
    // For "(99) Impossible to load the FILE" atoi starts at the first 9 and stops at the closing
    // parenthesis, giving 99. A box in no known form gives -2, which matches neither 0 nor
    // kExterne.
    return boite[0] == '(' ? std::atoi(boite.c_str() + 1) : -2;
  }
  // ASSERT_EQ leaves only this function: the remaining statements of the list are skipped, but the
  // calling test goes on with its next line.
  void Ok(const std::vector<std::string>& instructions) {
    for (const auto& i : instructions) ASSERT_EQ(X(i), 0) << i << ": " << boite;
  }
  // The composed scene n.
  QImage Vue(int32_t n) {
    // Composes explicitly, so a test sees the current state without waiting for a paint event. The
    // QImage is returned by value, so a later composition does not alter a picture the test
    // already holds. With no scene n the failure is recorded and a null image comes back.
    TSpriteBox* s = Scene_Sprites(n);
    EXPECT_NE(s, nullptr);
    if (s == nullptr) return QImage();
    s->Compose();
    return s->ComposeBuffer;
  }

  // The two picture paths are made afresh for each test. boite is the text of the last box X saw,
  // kept for failure messages and for checks on the wording.
  std::string dossier, carre, bleu, boite;
};

TEST_F(Sprites, SceneIsABlackSquareAndTheFirstBecomesTheTarget) {
  // The second scene must not take the target over from the first, which the check on Cible_Sprite
  // below relies on.
  Ok({"SCENE2D 3", "SCENE2D 4"});
  TSpriteBox* s = Scene_Sprites(3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Registre_Objets[3].Type_Objet, kSCENE2D);
  EXPECT_EQ(s->width(), 200);
  EXPECT_EQ(s->height(), 200);
  EXPECT_TRUE(s->Center);
  EXPECT_FALSE(s->Stretch);
  EXPECT_EQ(s->Color, 0u);
  EXPECT_NE(s->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Form1->Cible_Sprite, 3);
  const QImage v = Vue(3);
  ASSERT_EQ(v.size(), QSize(200, 200));
  EXPECT_EQ(Px(v, 0, 0), kNoir);
  EXPECT_EQ(Px(v, 199, 199), kNoir);
  // New sprites go to scene 3 until the target changes.
  Ok({"SPRITE 1", "SPRITE_TARGET_IS 4", "SPRITE 2"});
  EXPECT_EQ(Table_Sprites[1].Scene, 3);
  EXPECT_EQ(Table_Sprites[2].Scene, 4);
  EXPECT_EQ(Nombre_Sprites, 2);
}

TEST_F(Sprites, BlackIsTransparentAndLaterSpritesCoverEarlierOnes) {
  // Sprite 2 is loaded before sprite 1, so it joins the scene first and lies underneath. Stacking
  // follows the order of the first load, not the sprite numbers or the order of the SPRITE
  // statements.
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE 2", "SPRITE_FILE_LOAD 2, " + Q(bleu),
      "SPRITE_FILE_LOAD 1, " + Q(carre), "SPRITE_POSITION 1, 10, 10", "SPRITE_POSITION 2, 12, 12"});
  // With a green background a transparent pixel can be told from one that was really painted
  // black.
  Scene_Sprites(1)->ChangeColor(kVert);
  QImage v = Vue(1);
  // At 10, 10 the red square covers 10 to 13 in both directions. The blue one at 12, 12 covers 12
  // to 14, so the two overlap on 12 and 13.
  EXPECT_EQ(Px(v, 10, 10), kRouge);
  EXPECT_EQ(Px(v, 9, 10), kVert);
  // Sprite 1 joined later: it covers sprite 2 where opaque, shows it through its centre.
  EXPECT_EQ(Px(v, 13, 13), kRouge);
  EXPECT_EQ(Px(v, 12, 12), kBleu);   // sprite 1's transparent centre over sprite 2
  EXPECT_EQ(Px(v, 11, 11), kVert);   // sprite 1's centre over the background
  // One past the red square's last pixel at 13, so only sprite 2 reaches here.
  EXPECT_EQ(Px(v, 14, 14), kBleu);
  // Loading sprite 2 again keeps its place under sprite 1 and puts it at 0, 0.
  Ok({"SPRITE_FILE_LOAD 2, " + Q(bleu), "SPRITE_POSITION 2, 12, 12"});
  v = Vue(1);
  EXPECT_EQ(Px(v, 13, 13), kRouge);
  // Still two entries: a second load must not add the sprite to the scene's list again.
  ASSERT_EQ(Scene_Sprites(1)->Sprites().size(), 2u);
  EXPECT_EQ(Scene_Sprites(1)->Sprites()[0], Instance_Sprite(2));
  Ok({"SPRITE_FILE_LOAD 2, " + Q(bleu)});
  EXPECT_EQ(Instance_Sprite(2)->SLeft, 0);
  EXPECT_EQ(Instance_Sprite(2)->STop, 0);
}

TEST_F(Sprites, HiddenAndPicturelessSpritesDrawNothing) {
  // Sprite 1 is created before SPRITE_CREATE_HIDE but loaded while it is in force. The creation
  // mode is therefore applied at load time, and sprites 2 and 3, which are not loaded here, stay
  // enabled.
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE 2", "SPRITE 3", "SPRITE_CREATE_HIDE",
      "SPRITE_FILE_LOAD 1, " + Q(bleu), "SPRITE_CREATE_SHOW"});
  Scene_Sprites(1)->ChangeColor(kVert);
  EXPECT_EQ(Px(Vue(1), 0, 0), kVert);  // loaded hidden
  EXPECT_FALSE(Instance_Sprite(1)->Enabled);
  Ok({"SPRITE_SHOW 1"});
  EXPECT_EQ(Px(Vue(1), 0, 0), kBleu);
  Ok({"SPRITE_HIDE_ALL"});
  EXPECT_EQ(Px(Vue(1), 0, 0), kVert);
  Ok({"SPRITE_SHOW_ALL"});
  EXPECT_EQ(Px(Vue(1), 0, 0), kBleu);
  // Sprite 1 has to be out of the way, or its blue would spoil the all-green check further down.
  Ok({"SPRITE_HIDE 1"});
  // Sprite 2 never got a picture: enabled, but not on the scene.
  EXPECT_TRUE(Instance_Sprite(2)->Enabled);
  // A sprite gets its parent scene when a picture is loaded, not when SPRITE creates it.
  EXPECT_EQ(Instance_Sprite(2)->Parent(), nullptr);
  // Sprite 3 joined on a failed load: it stays without a picture.
  EXPECT_EQ(X("SPRITE_FILE_LOAD 3, " + Q(dossier + "/none.bmp")), 99);
  EXPECT_EQ(Instance_Sprite(3)->Parent(), Scene_Sprites(1));
  Ok({"SPRITE_SHOW 3", "SPRITE_POSITION 3, 0, 0"});
  // Every seventh pixel in both directions is enough. The grid includes 0, 0, where sprite 3 would
  // show if it drew something.
  const QImage v = Vue(1);
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 200; x += 7) ASSERT_EQ(Px(v, x, y), kVert) << x << "," << y;
  // A picture that failed to load after a good one leaves nothing drawn either.
  Ok({"SPRITE_SHOW 1"});
  EXPECT_EQ(X("SPRITE_FILE_LOAD 1, " + Q(carre + ".missing")), 99);
  EXPECT_EQ(Px(Vue(1), 0, 0), kVert);
}

TEST_F(Sprites, SpritesOutsideTheSceneAreClipped) {
  // Sprite 1 hangs over the top left corner and sprite 2 over the bottom right. Sprite 3 sits at
  // the two ends of the 32-bit range, where adding its width to its left edge would no longer fit
  // in 32 bits. It must draw nothing and disturb nothing.
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE 2", "SPRITE 3", "SPRITE_FILE_LOAD 1, " + Q(carre),
      "SPRITE_FILE_LOAD 2, " + Q(carre), "SPRITE_FILE_LOAD 3, " + Q(carre),
      "SPRITE_POSITION 1, -2, -3", "SPRITE_POSITION 2, 197, 197",
      "SPRITE_POSITION 3, 2147483647, -2147483648"});
  Scene_Sprites(1)->ChangeColor(kVert);
  const QImage v = Vue(1);
  EXPECT_EQ(Px(v, 0, 0), kRouge);  // sprite pixel (2, 3)
  EXPECT_EQ(Px(v, 1, 0), kRouge);
  EXPECT_EQ(Px(v, 2, 0), kVert);   // past its right edge
  EXPECT_EQ(Px(v, 0, 1), kVert);   // below it
  EXPECT_EQ(Px(v, 197, 197), kRouge);
  EXPECT_EQ(Px(v, 198, 198), kVert);  // its transparent centre
  // Sprite pixel 2, 2, still part of the transparent centre. The sprite's last row and column fall
  // at 200, outside the scene.
  EXPECT_EQ(Px(v, 199, 199), kVert);
  // Sprite pixel 2, 0, in the opaque top row.
  EXPECT_EQ(Px(v, 199, 197), kRouge);
  // Coordinates are read back as set; beyond 32 bits they cannot be held.
  EXPECT_EQ(Texte_Evalue("SPRITE_X_POSITION(3)"), "2147483647");
  EXPECT_EQ(Texte_Evalue("SPRITE_Y_POSITION(3)"), "-2147483648");
  EXPECT_EQ(X("SPRITE_X_POSITION 3, 2147483648"), kExterne);
  EXPECT_NE(boite.find("Out of system resources"), std::string::npos) << boite;
  // The rejected statement must leave the previous coordinate in place.
  EXPECT_EQ(Instance_Sprite(3)->SLeft, 2147483647);
  EXPECT_EQ(X("SPRITE_POSITION 3, 0, 0 - 10000000000"), kExterne);
}


TEST_F(Sprites, BackgroundPictureCentredCutAndStretched) {
  Ok({"SCENE2D 1"});
  TSpriteBox* s = Scene_Sprites(1);
  // 300 x 100, each pixel's red is its x div 2, its green its y.
  QImage image(300, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) image.setPixel(x, y, qRgb(x / 2, y, 7));
  // Centring puts the picture at (200 - 300) div 2 = -50 across and (200 - 100) div 2 = 50 down.
  // Scene pixel 0, 50 therefore shows picture pixel 50, 0, whose red is 25, and 199, 149 shows
  // 249, 99 with red 124.
  s->ChangeImage(image);
  QImage v = Vue(1);
  EXPECT_EQ(Px(v, 0, 50), static_cast<uint32_t>(qRgb(25, 0, 7)) & 0xFFFFFFu);  // picture x 50 at -50
  EXPECT_EQ(Px(v, 199, 149), static_cast<uint32_t>(qRgb(124, 99, 7)) & 0xFFFFFFu);
  // Rows 0 to 49 and 150 to 199 lie outside the 100-row picture and keep the scene's colour. This
  // row and the one checked next are the nearest to each edge.
  EXPECT_EQ(Px(v, 100, 49), kNoir);
  EXPECT_EQ(Px(v, 100, 150), kNoir);
  // A 301-pixel width: (200 - 301) div 2 truncates to -50.
  s->ChangeImage(image.copy(0, 0, 301, 100));
  EXPECT_EQ(Px(Vue(1), 0, 50) >> 16, 25u);
  // Not centred: at 0, 0.
  s->ChangeCenter(false);
  EXPECT_EQ(Px(Vue(1), 0, 0), static_cast<uint32_t>(qRgb(0, 0, 7)) & 0xFFFFFFu);
  EXPECT_EQ(Px(Vue(1), 0, 100), kNoir);
  // STRETCH_ON reaches the scene: the picture fills it pixel by pixel.
  s->ChangeImage(image);
  // Stretched, scene pixel x takes picture pixel x * 300 div 200 and y takes y * 100 div 200, with
  // no blending. For 100, 100 that is picture pixel 150, 50, hence red 75 and green 50.
  Ok({"STRETCH_ON 1"});
  EXPECT_TRUE(s->Stretch);
  v = Vue(1);
  EXPECT_EQ(Px(v, 0, 0), static_cast<uint32_t>(qRgb(0, 0, 7)) & 0xFFFFFFu);
  EXPECT_EQ(Px(v, 199, 199), static_cast<uint32_t>(qRgb(149, 99, 7)) & 0xFFFFFFu);  // 199*300/200 = 298
  EXPECT_EQ(Px(v, 100, 100), static_cast<uint32_t>(qRgb(75, 50, 7)) & 0xFFFFFFu);
  Ok({"STRETCH_OFF 1"});
  EXPECT_FALSE(s->Stretch);
  // A colour equal to the current one rebuilds nothing; a new one does.
  const int avant = s->Constructions_Fond();
  s->ChangeColor(0);
  EXPECT_EQ(s->Constructions_Fond(), avant);
  s->ChangeColor(kBleu);
  EXPECT_EQ(s->Constructions_Fond(), avant + 1);
  // A size change rebuilds the cache at the new size.
  Ok({"WIDTH 1, 50", "HEIGHT 1, 40"});
  EXPECT_EQ(Vue(1).size(), QSize(50, 40));
  EXPECT_EQ(s->BackgroundCache.size(), QSize(50, 40));
}

TEST_F(Sprites, ScaleSizesRoundHalfToEvenOnWholePixels) {
  // The colour changes between columns 4 and 5. Doubled, the edge must fall exactly between
  // columns 9 and 10 with no mixed colour.
  const std::string dix = Bmp(dossier, "dix.bmp", 10, 10, [](int x, int) { return x < 5 ? kRouge : kBleu; });
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE_FILE_LOAD 1, " + Q(dix), "SPRITE_POSITION 1, 5, 6",
      "SPRITE_SCALE 1, 2, 2"});
  TSprite* s = Instance_Sprite(1);
  EXPECT_EQ(s->OrImage.size(), QSize(20, 20));
  EXPECT_EQ(s->Width, 20);
  EXPECT_EQ(s->AndImage.size(), QSize(20, 20));
  EXPECT_EQ(s->SLeft, 5);  // position kept
  EXPECT_EQ(s->STop, 6);
  EXPECT_EQ(Px(s->OrImage, 9, 0), kRouge);
  EXPECT_EQ(Px(s->OrImage, 10, 0), kBleu);
  // The rows depend on their order, because each scale applies to the size left by the row before.
  // After the 20 x 20 start the height goes 20, 2, 4, and a width that has reached 0 stays 0
  // whatever the factor: 0 x 5 = 0.
  const struct {
    const char* instruction;
    int w, h;
  } cas[] = {
      {"SPRITE_X_SCALE 1, 0.52", 10, 20},   // 10.4 -> 10
      {"SPRITE_Y_SCALE 1, 0.125", 10, 2},   // 2.5 -> 2
      {"SPRITE_Y_SCALE 1, 1.75", 10, 4},    // 3.5 -> 4
      {"SPRITE_SCALE 1, 1.04, 1", 10, 4},   // 10.4 -> 10
      {"SPRITE_SCALE 1, 0.01, 1", 0, 4},    // nothing left to draw
      {"SPRITE_SCALE 1, 5, 5", 0, 20},
  };
  for (const auto& c : cas) {
    ASSERT_EQ(X(c.instruction), 0) << c.instruction << boite;
    EXPECT_EQ(s->OrImage.width(), c.w) << c.instruction;
    EXPECT_EQ(s->Width, c.w) << c.instruction;
    EXPECT_EQ(s->Height, c.w == 0 ? s->Height : c.h) << c.instruction;
  }
  // Scaling cannot bring back a width of 0, so the picture is loaded again to return to 10 x 10.
  Ok({"SPRITE_FILE_LOAD 1, " + Q(dix)});
  // A million pixels each way is more than an image can hold. In the next statement the width
  // alone, 10 x 100000000000, is already beyond 32 bits.
  EXPECT_EQ(X("SPRITE_SCALE 1, 100000, 100000"), kExterne);
  EXPECT_EQ(X("SPRITE_X_SCALE 1, 100000000000"), kExterne);
}

TEST_F(Sprites, AdjustmentsGiveTheWorkedValues) {
  // Applies one adjustment to a single pixel, so each expected value can be worked out by hand.
  // The values below fit k = p x 256 div 100 with truncation: 127 gives 325, -128 gives -327, 50
  // gives 128 and -1 gives -2.
  const auto pixel = [](Ajustement a, int p, QRgb c) {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setPixel(0, 0, c);
    Ajuste_Pixels(i, a, p);
    return i.pixel(0, 0) & 0xFFFFFFu;
  };
  // The mean m is 100 and d = 100 x 325 div 256 = 126, so each channel becomes 226, or 0xE2.
  EXPECT_EQ(pixel(Ajustement::Luminosite, 127, qRgb(100, 100, 100)), 0xE2E2E2u);  // 226
  // Contrast works on each channel's distance from 127. For 200 it is 73 x -327 div 256 = -93,
  // giving 107. For 50 it is -77 x -327 div 256 = 98, giving 148. A channel at 127 has distance 0
  // and does not move.
  EXPECT_EQ(pixel(Ajustement::Contraste, -128, qRgb(200, 50, 127)),
            static_cast<uint32_t>(qRgb(107, 148, 127)) & 0xFFFFFFu);
  EXPECT_EQ(pixel(Ajustement::Gamma, 0, qRgb(10, 20, 30)), static_cast<uint32_t>(qRgb(10, 20, 30)) & 0xFFFFFFu);
  EXPECT_EQ(pixel(Ajustement::Luminosite, 127, qRgb(0, 0, 0)), 0u);  // black stays
  EXPECT_EQ(pixel(Ajustement::Luminosite, 127, qRgb(250, 250, 1)),
            static_cast<uint32_t>(qRgb(255, 255, 213)) & 0xFFFFFFu);  // m 167, d 212: clamped
  // GAMMA: table[(R + G + B) div 3] x k div 256; table[100] = round(sqrt(25500)) = 160.
  EXPECT_EQ(pixel(Ajustement::Gamma, 50, qRgb(100, 100, 100)),
            static_cast<uint32_t>(qRgb(180, 180, 180)) & 0xFFFFFFu);  // k 128, d 80
  EXPECT_EQ(pixel(Ajustement::Gamma, 50, qRgb(64, 64, 64)),
            static_cast<uint32_t>(qRgb(128, 128, 128)) & 0xFFFFFFu);  // table[64] = 128, d 64
  // table[255] is 255, so d = 255 x 128 div 256 = 127 and the sum 382 is held at 255.
  EXPECT_EQ(pixel(Ajustement::Gamma, 50, qRgb(255, 255, 255)), 0xFFFFFFu);  // clamped
  EXPECT_EQ(pixel(Ajustement::Gamma, -1, qRgb(100, 100, 100)),
            static_cast<uint32_t>(qRgb(99, 99, 99)) & 0xFFFFFFu);  // k -2, d -320 div 256 = -1
  EXPECT_EQ(pixel(Ajustement::Contraste, -1, qRgb(0, 0, 1)),
            static_cast<uint32_t>(qRgb(0, 0, 1)) & 0xFFFFFFu);  // -126 x -2 div 256 = 0
  // The channel at 1 gives -126 x 325 div 256 = -159, far below 0, and is held at 0.
  EXPECT_EQ(pixel(Ajustement::Contraste, 127, qRgb(1, 0, 0)), 0u);  // becomes black, stays opaque

  // Through the statements: the mask is kept.
  const std::string gris = Bmp(dossier, "gris.bmp", 2, 1, [](int x, int) { return x == 0 ? 0x646464u : 0u; });
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE_FILE_LOAD 1, " + Q(gris), "SPRITE_GAMMA 1, 0.3"});
  TSprite* s = Instance_Sprite(1);
  EXPECT_EQ(Px(s->OrImage, 0, 0), 0x646464u);  // k = 0
  Ok({"SPRITE_BRIGHTNESS 1, 127"});
  EXPECT_EQ(Px(s->OrImage, 0, 0), 0xE2E2E2u);
  EXPECT_EQ(Px(s->OrImage, 1, 0), 0u);
  // Contrast takes the grey 226 to 226 + 99 x 325 div 256 = 351, held at 255. Brightness -128 then
  // adds 255 x -327 div 256 = -325, held at 0. Pixel 0 is now black in OrImage, the same colour as
  // the transparent one.
  Ok({"SPRITE_CONTRAST 1, 127", "SPRITE_BRIGHTNESS 1, -128"});
  // In the mask black means opaque and white transparent. It dates from the load, so pixel 0 still
  // hides what is behind it although its colour has become black.
  EXPECT_EQ(Px(s->AndImage, 0, 0), kNoir);
  EXPECT_EQ(Px(s->AndImage, 1, 0), kBlanc);
}

TEST_F(Sprites, TextIsDrawnInTheSceneFont) {
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE_TEXT 1, \"Hello\""});
  TSprite* s = Instance_Sprite(1);
  TSpriteBox* scene = Scene_Sprites(1);
  // Only loose lower bounds, since the size of the text depends on the font in use.
  EXPECT_GT(s->Width, 10);
  EXPECT_GT(s->Height, 5);
  EXPECT_EQ(s->OrImage.size(), QSize(s->Width, s->Height));
  EXPECT_EQ(s->Parent(), scene);
  // Black text on black: all transparent until the font has a colour.
  bool opaque = false;
  for (int y = 0; y < s->Height; ++y)
    for (int x = 0; x < s->Width; ++x) opaque = opaque || Px(s->AndImage, x, y) == kNoir;
  EXPECT_FALSE(opaque);
  // Setting the colour does not touch a text already drawn, so SPRITE_TEXT has to run again.
  scene->Couleur_Police = QColor(255, 255, 0);
  Ok({"SPRITE_TEXT 1, \"Hello\""});
  int jaunes = 0;
  // Counts only pixels of the pure font colour and asks for a modest number, so the test does not
  // depend on exact glyph shapes.
  for (int y = 0; y < s->Height; ++y)
    for (int x = 0; x < s->Width; ++x) jaunes += Px(s->OrImage, x, y) == 0xFFFF00u;
  EXPECT_GT(jaunes, 10);
  Ok({"SPRITE_TEXT 1, \"\""});
  EXPECT_EQ(s->Width, 0);
}

TEST_F(Sprites, ImageObjectsAndTheirErrors) {
  Ok({"SCENE2D 1", "IMAGE 2", "SPRITE 1", "BUTTON 3"});
  auto* memoire = qobject_cast<TImage_Memoire*>(Registre_Objets[2].Instance);
  ASSERT_NE(memoire, nullptr);
  // A 24-bit picture, unlike the 32-bit ones Bmp builds, with one black pixel to show that the
  // mask is made for image objects too.
  memoire->Image = QImage(5, 3, QImage::Format_RGB888);
  memoire->Image.fill(QColor(0, 255, 0));
  memoire->Image.setPixel(0, 0, qRgb(0, 0, 0));
  Ok({"SPRITE_IMAGE_LOAD 1, 2"});
  TSprite* s = Instance_Sprite(1);
  EXPECT_EQ(s->OrImage.size(), QSize(5, 3));
  EXPECT_EQ(Px(s->AndImage, 0, 0), kBlanc);
  EXPECT_EQ(Px(s->AndImage, 1, 0), kNoir);
  EXPECT_EQ(Px(Vue(1), 1, 0), kVert);
  EXPECT_EQ(X("SPRITE_IMAGE_LOAD 1, 3"), 99);  // a BUTTON
  EXPECT_EQ(X("SPRITE_IMAGE_LOAD 1, 4"), 99);  // nothing
  // Pixel 1, 0 was green before the failed loads. A failure takes the old picture away instead of
  // keeping it.
  EXPECT_EQ(Px(Vue(1), 1, 0), kNoir);
  EXPECT_EQ(X("SPRITE_IMAGE_LOAD 1, 36"), 47);
  // Refused although it would round to 0: the range is checked on the value before rounding.
  EXPECT_EQ(X("SPRITE_IMAGE_LOAD 1, -0.1"), 47);
  EXPECT_EQ(X("SPRITE_IMAGE_LOAD 1, 1 +"), 46);
  // Sprite 0 passes the range check here and fails as a sprite that does not exist, whereas 21 is
  // over the starting capacity of 20.
  EXPECT_EQ(X("SPRITE_IMAGE_LOAD 0, 2"), 114);
  EXPECT_EQ(X("SPRITE_IMAGE_LOAD 21, 2"), 77);
}

TEST_F(Sprites, DeletingTheSceneDeletesItsSprites) {
  // Sprites 1 and 2 belong to scene 1 and sprite 3 to scene 2. Sprite 2 never gets a picture, so
  // deleting scene 1 must find it through the sprite table and not through the scene's own list.
  Ok({"SCENE2D 1", "SCENE2D 2", "SPRITE 1", "SPRITE 2", "SPRITE_TARGET_IS 2", "SPRITE 3",
      "SPRITE_FILE_LOAD 1, " + Q(carre), "SPRITE_FILE_LOAD 3, " + Q(carre)});
  EXPECT_EQ(Nombre_Sprites, 3);
  // The QPointer turns null when the widget is really destroyed, which may happen only once events
  // are processed. Pompe therefore runs until then, within its limit.
  QPointer<TSpriteBox> scene = Scene_Sprites(1);
  Ok({"DELETE 1"});
  Pompe([&] { return scene.isNull(); }, 2000);
  EXPECT_EQ(Nombre_Sprites, 1);
  EXPECT_TRUE(Not_Object_SPRITE(1));
  EXPECT_TRUE(Not_Object_SPRITE(2));
  EXPECT_FALSE(Not_Object_SPRITE(3));
  EXPECT_EQ(Instances_Sprites.count(1), 0u);
  EXPECT_EQ(Form1->Cible_Sprite, 2);
  // The target deleted while another scene is left: no scene receives sprites.
  Ok({"SCENE2D 5", "SPRITE_TARGET_IS 5", "DELETE 5"});
  EXPECT_EQ(X("SPRITE 4"), 90);
  Ok({"SPRITE_TARGET_IS 2", "SPRITE 4"});
  EXPECT_EQ(Table_Sprites[4].Scene, 2);
  // SPRITE_DELETE and SPRITE_DELETE_ALL.
  Ok({"SPRITE_POSITION 3, 0, 0"});
  EXPECT_EQ(Px(Vue(2), 0, 0), kRouge);
  Ok({"SPRITE_DELETE 3"});
  // Reads the buffer without going through Vue, so SPRITE_DELETE itself must have composed the
  // scene again.
  EXPECT_EQ(Px(Scene_Sprites(2)->ComposeBuffer, 0, 0), kNoir);
  EXPECT_EQ(Nombre_Sprites, 1);
  EXPECT_TRUE(Scene_Sprites(2)->Sprites().empty());
  EXPECT_EQ(X("SPRITE_DELETE 3"), 114);
  // The repeated SPRITE_DELETE_ALL and the SPRITE_HIDE_ALL run on an empty table and must raise
  // nothing.
  Ok({"SPRITE_DELETE_ALL", "SPRITE_DELETE_ALL", "SPRITE_HIDE_ALL"});
  EXPECT_EQ(Nombre_Sprites, 0);
  EXPECT_TRUE(Table_Sprites.empty());
  EXPECT_TRUE(Instances_Sprites.empty());
}

TEST_F(Sprites, SparseNumbersWithoutUpperLimit) {
  Ok({"SCENE2D 1", "SPRITE 25"});
  // The capacity starts at 20 and grows to the highest number created.
  EXPECT_EQ(Form1->Capacite_Sprites, 25);
  // 999999999.6 rounds to 1000000000 and so moves the sprite just loaded. The two _ALL statements
  // must visit existing sprites only: counting up to 2147483647 would take far too long.
  Ok({"SPRITE 1000000000", "SPRITE_FILE_LOAD 1000000000, " + Q(bleu), "SPRITE_POSITION 999999999.6, 4, 5",
      "SPRITE 2147483647", "SPRITE_HIDE_ALL", "SPRITE_SHOW_ALL"});
  EXPECT_EQ(Form1->Capacite_Sprites, 2147483647);
  EXPECT_EQ(Nombre_Sprites, 3);
  // Storage follows the number of sprites, not the highest number. An array up to 2147483647 could
  // not be afforded.
  EXPECT_LE(Table_Sprites.size(), 3u);
  EXPECT_EQ(Texte_Evalue("SPRITE_X_POSITION(1000000000)"), "4");
  EXPECT_EQ(Texte_Evalue("SPRITE_EXISTS(1000000000)"), "1");
  EXPECT_EQ(Texte_Evalue("SPRITE_EXISTS(999999999)"), "0");
  // One more than the largest 32-bit integer, so it is reported as out of range instead of
  // wrapping to a negative number.
  EXPECT_EQ(X("SPRITE 2147483648"), 77);
  EXPECT_EQ(X("SPRITE 100000000000000"), 77);
  Ok({"SPRITE_DELETE_ALL"});
  EXPECT_EQ(Nombre_Sprites, 0);
}

TEST_F(Sprites, SnapshotSavesTheComposedScene) {
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE_FILE_LOAD 1, " + Q(carre), "SPRITE_POSITION 1, 3, 4"});
  const std::string f = dossier + "/vue.png";  // a BMP whatever the suffix
  Ok({"SNAPSHOT 1, " + Q(f)});
  QFile lu(QString::fromStdString(f));
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  // BM are the first two bytes of a BMP file, which proves the format despite the .png name.
  EXPECT_EQ(lu.read(2), QByteArray("BM"));
  lu.close();
  // The format is named explicitly because the suffix announces another one.
  QImage i(QString::fromStdString(f), "BMP");
  ASSERT_EQ(i.size(), QSize(200, 200));
  EXPECT_EQ(Px(i, 3, 4), kRouge);
  EXPECT_EQ(Px(i, 4, 5), kNoir);
  EXPECT_EQ(Px(i, 2, 4), kNoir);
  // A failed write keeps the old file.
  EXPECT_EQ(X("SNAPSHOT 1, " + Q(dossier + "/no/such/dir/x.bmp")), 105);
  // The path is an existing directory, which cannot be opened as a file to write.
  EXPECT_EQ(X("SNAPSHOT 1, " + Q(dossier)), 105);
  EXPECT_TRUE(QImage(QString::fromStdString(f), "BMP").size() == QSize(200, 200));
  Ok({"BUTTON 2"});
  // Number 0 is in range and stands for something that exists but is no scene, hence 50 like the
  // BUTTON. Number 3 is in range but was never created, hence 51.
  const struct {
    std::string instruction;
    int erreur;
  } cas[] = {
      {"SNAPSHOT 2, " + Q(f), 50}, {"SNAPSHOT 0, " + Q(f), 50}, {"SNAPSHOT 3, " + Q(f), 51},
      {"SNAPSHOT 36, " + Q(f), 47}, {"SNAPSHOT 1 +, " + Q(f), 46}, {"SNAPSHOT 1, \"a\" +", 52},
  };
  for (const auto& c : cas) EXPECT_EQ(X(c.instruction), c.erreur) << c.instruction;
}

TEST_F(Sprites, PicturesFromResourcesFirstThenDisk) {
  // JPEG through the plug-in, forced whatever the name says.
  QImage i(8, 8, QImage::Format_RGB32);
  i.fill(QColor(200, 30, 30));
  const std::string jpeg = dossier + "/photo.bmp";
  ASSERT_TRUE(i.save(QString::fromStdString(jpeg), "JPEG"));
  QImage lue;
  EXPECT_TRUE(Charge_Image(jpeg, kRessource_Jpeg, lue));
  EXPECT_EQ(lue.size(), QSize(8, 8));
  // The file holds JPEG data, so asking for a bitmap fails although the name ends in .bmp. lue
  // still held the JPEG and must come back null, not with the old picture.
  EXPECT_FALSE(Charge_Image(jpeg, kRessource_Bitmap, lue));
  EXPECT_TRUE(lue.isNull());
  EXPECT_TRUE(Charge_Image(carre, kRessource_Bitmap, lue));
  EXPECT_EQ(Px(lue, 0, 0), kRouge);
  EXPECT_FALSE(Charge_Image(dossier + "/none.bmp", kRessource_Bitmap, lue));

  // A built program's picture comes first; one that cannot be decoded counts
  // as missing and the disk file is read.
  const std::string vert = Bmp(dossier, "vert.bmp", 2, 2, [](int, int) { return kVert; });
  std::string octets_vert;
  ASSERT_TRUE(Lit_Fichier_Entier(vert, octets_vert));
  // The literal is split because E is a hexadecimal digit: written as one string, the escape would
  // take it in as well and no longer stand for the single byte 7F.
  std::string e = "\x7f" "ELF image";
  // The resource name is the path in upper case, the form under which the loader has to look it
  // up.
  Ajoute_Ressource(e, Majuscules(carre), "BITMAP", octets_vert);
  // Starts like a bitmap but cannot be decoded, which forces the fall back to the blue file on
  // disk.
  Ajoute_Ressource(e, Majuscules(bleu), "BITMAP", "BM broken");
  ASSERT_TRUE(Ecrit_Program_Block({"PRINT 1"}, e));
  const std::string exe = dossier + "/app";
  ASSERT_TRUE(Ecrit_Executable(exe, e));
  Fixe_Executable_Ressources(exe);
  EXPECT_TRUE(Charge_Image(carre, kRessource_Bitmap, lue));
  EXPECT_EQ(Px(lue, 0, 0), kVert);
  EXPECT_EQ(lue.size(), QSize(2, 2));
  EXPECT_TRUE(Charge_Image(bleu, kRessource_Bitmap, lue));
  EXPECT_EQ(Px(lue, 0, 0), kBleu);
  // The resource exists only as BITMAP and the disk file is a BMP, so neither source can supply a
  // JPEG.
  EXPECT_FALSE(Charge_Image(carre, kRessource_Jpeg, lue));  // the type counts
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE_FILE_LOAD 1, " + Q(carre)});
  // 2 x 2 is the embedded picture; the file on disk is 4 x 4. The statement therefore uses the
  // same lookup as Charge_Image.
  EXPECT_EQ(Instance_Sprite(1)->OrImage.size(), QSize(2, 2));
  // The setting is global, so it is put back before other tests load pictures.
  Fixe_Executable_Ressources("");
}

TEST_F(Sprites, SizesThatCannotBeHeldAreExternalErrors) {
  // The two size statements themselves succeed. Only composing needs the buffer: 32767 x 32767
  // pixels at four bytes each is about 4.3 thousand million bytes.
  Ok({"SCENE2D 1", "SPRITE 1", "SPRITE_FILE_LOAD 1, " + Q(carre), "WIDTH 1, 32767", "HEIGHT 1, 32767"});
  EXPECT_EQ(X("SPRITE_SHOW 1"), kExterne);
  EXPECT_NE(boite.find("Out of system resources"), std::string::npos) << boite;
  EXPECT_EQ(X("SNAPSHOT 1, " + Q(dossier + "/big.bmp")), kExterne);
  Scene_Sprites(1)->repaint();  // painting shows the colour, never fails
  // The statement that failed above now works, so the error must leave nothing behind that blocks
  // a smaller scene.
  Ok({"WIDTH 1, 30", "HEIGHT 1, 20", "SPRITE_SHOW 1"});
  EXPECT_EQ(Vue(1).size(), QSize(30, 20));
  EXPECT_EQ(Px(Vue(1), 0, 0), kRouge);
}

TEST_F(Sprites, FunctionsReadSpritesAndScenes) {
  Ok({"SCENE2D 1", "SPRITE 2", "SPRITE_FILE_LOAD 2, " + Q(bleu), "SPRITE_POSITION 2, -7, 9",
      "LEFT 1, 10", "TOP 1, 20", "WIDTH 1, 120", "HEIGHT 1, 80"});
  // An expected text starting with ! is an error message. 2.5 rounds to the even 2, which exists.
  // Sprite 1 is within the capacity but was not created, while 21 is over the capacity of 20,
  // hence the two different messages.
  const struct {
    const char* e;
    const char* attendu;
  } cas[] = {
      {"SPRITE_EXISTS(2)", "1"},       {"SPRITE_EXISTS(1)", "0"},
      {"SPRITE_EXISTS(2.5)", "1"},     {"SPRITE_X_POSITION(2)", "-7"},
      {"SPRITE_Y_POSITION(2)", "9"},   {"SPRITE_X_POSITION(1)", "!SPRITE does not exist (not created)"},
      {"SPRITE_Y_POSITION(21)", "!SPRITE number out of range"},
      {"WIDTH(1)", "120"},             {"HEIGHT(1)", "80"},
      {"LEFT(1)", "10"},               {"TOP(1)", "20"},
      {"WIDTH_CLIENT(1)", "120"},      {"SHOW(1)", "1"},
      {"OBJECT_TYPE(1)", "27"},        {"MOUSE_X_POSITION(1)", "0"},
      {"MOUSE_LEFT_DOWN(1)", "0"},     {"ACTIVE(1)", "1"},
      {"NUMBER_SPRITES", "1"},         {"NUMBER_SPRITE_TARGET", "1"},
  };
  for (const auto& c : cas) EXPECT_EQ(Texte_Evalue(c.e), c.attendu) << c.e;
  // The background follows WIDTH and HEIGHT without a call to Vue in this test.
  EXPECT_EQ(Scene_Sprites(1)->BackgroundCache.size(), QSize(120, 80));
  // The scene's mouse events fill its record.
  TSpriteBox* scene = Scene_Sprites(1);
  // sendEvent delivers at once, so the event can live on the stack. The second button argument is
  // the state after the event: left held for the press, none for the release.
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(17, 23), scene->mapToGlobal(QPointF(17, 23)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(scene, &appui);
  QMouseEvent lache(QEvent::MouseButtonRelease, QPointF(17, 23), scene->mapToGlobal(QPointF(17, 23)),
                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(scene, &lache);
  // Still 1 although the button has been released: the record keeps the press and its position for
  // the program to read later.
  EXPECT_EQ(Texte_Evalue("MOUSE_LEFT_DOWN(1)"), "1");
  EXPECT_EQ(Texte_Evalue("MOUSE_X_LEFT_DOWN(1)"), "17");
  EXPECT_EQ(Texte_Evalue("MOUSE_Y_LEFT_DOWN(1)"), "23");
  EXPECT_EQ(Texte_Evalue("CLICKED(1)"), "1");
}

// (statement, error) for each family, through whole runs.
TEST(SpritesErrors, EachFamily) {
  // Each row is a program and the start of its first box; an empty text means no box. Rows without
  // a sprite show which check comes first: a bad scale, adjustment or expression is reported
  // before error 114. Limits apply before rounding, so SPRITE_GAMMA 127.5 is refused and
  // SPRITE_POSITION 0.4 passes the range check, then rounds to a sprite 0 that does not exist.
  // SPRITE itself rounds first: 0.5 becomes 0 and is out of range, 1.4 creates sprite 1.
  Verifie_Boites({
      {"SPRITE 1", "(90) No SCENE2D to receive this SPRITE*"},
      {"SCENE2D 1\nSPRITE 0", "(77) SPRITE number out of range*"},
      {"SCENE2D 1\nSPRITE 0.5", "(77) SPRITE number out of range*"},
      {"SCENE2D 1\nSPRITE 1 +", "(54) Not correct expression in SPRITE number : *"},
      {"SCENE2D 1\nSPRITE 1\nSPRITE 1", "(91) SPRITE number already defined*"},
      {"SCENE2D 1\nSPRITE 1.4\nSPRITE_SHOW 1", ""},
      {"SCENE2D 0", "(47) OBJECT number out of range*"},
      {"SCENE2D 10000", "(47) OBJECT number out of range*"},
      {"SCENE2D 1 +", "(46) Not correct expression in OBJECT number : *"},
      {"BUTTON 1\nSCENE2D 1", "(62) OBJECT already defined*"},
      {"SCENE2D 40\nSPRITE 1", ""},
      {"BUTTON 1\nSPRITE_TARGET_IS 1", "(50) Not successful command for this kind of OBJECT*"},
      {"SPRITE_TARGET_IS 0", "(50) Not successful command for this kind of OBJECT*"},
      {"SPRITE_TARGET_IS 2", "(51) OBJECT does not exist (Not Created)*"},
      {"SPRITE_TARGET_IS 36", "(47) OBJECT number out of range*"},
      {"SPRITE_POSITION 0, 10, 10", "(77) SPRITE number out of range*"},
      {"SPRITE_POSITION 21, 10, 10", "(77) SPRITE number out of range*"},
      {"SPRITE_POSITION 0.4, 10, 10", "(114) SPRITE does not exist (not created)*"},
      {"SPRITE_POSITION 1, 1 +, 10", "(29) Not correct arithmetic expression : *"},
      {"SPRITE_X_POSITION 1, 5", "(114) SPRITE does not exist (not created)*"},
      {"SPRITE_FILE_LOAD 0, \"x.bmp\"", "(114) SPRITE does not exist (not created)*"},
      {"SPRITE_FILE_LOAD -0.1, \"x.bmp\"", "(77) SPRITE number out of range*"},
      {"SPRITE_FILE_LOAD 1, \"a\" +", "(52) Not correct string expression : *"},
      {"SCENE2D 1\nSPRITE 1\nSPRITE_FILE_LOAD 1, \"/nonexistent/x.bmp\"", "(99) Impossible to load the FILE*"},
      {"SPRITE_TEXT 1, \"a\" +", "(52) Not correct string expression : *"},
      {"SPRITE_TEXT 0, \"a\"", "(114) SPRITE does not exist (not created)*"},
      {"SPRITE_SHOW 1", "(114) SPRITE does not exist (not created)*"},
      {"SPRITE_HIDE 0", "(77) SPRITE number out of range*"},
      {"SPRITE_SCALE 1, 2, 0", "(79) Zero or negative value*"},
      {"SPRITE_X_SCALE 1, -1", "(79) Zero or negative value*"},
      {"SPRITE_Y_SCALE 1, 1 +", "(29) Not correct arithmetic expression : *"},
      {"SPRITE_SCALE 1, 2, 2", "(114) SPRITE does not exist (not created)*"},
      {"SPRITE_GAMMA 1, 127.5", "(141) Value must be between -128 and 127*"},
      {"SPRITE_CONTRAST 1, -128.1", "(141) Value must be between -128 and 127*"},
      {"SPRITE_BRIGHTNESS 1, 1 +", "(29) Not correct arithmetic expression : *"},
      {"SPRITE_BRIGHTNESS 1, 3", "(114) SPRITE does not exist (not created)*"},
      {"SPRITE_DELETE 1", "(114) SPRITE does not exist (not created)*"},
      {"SPRITE_DELETE 0", "(77) SPRITE number out of range*"},
      {"SPRITE_DELETE_ALL\nSPRITE_SHOW_ALL\nSPRITE_HIDE_ALL\nSPRITE_CREATE_HIDE\nSPRITE_CREATE_SHOW", ""},
  });
}

// The next run starts with no sprite, no scene, the target 0 and sprites
// created visible.
TEST(SpritesRuns, EachRunStartsClean) {
  // Leaves each piece of state away from its starting value: two sprites, a capacity of 30, scene
  // 1 as target and hidden creation. The state is still there after the run ends, because the
  // reset belongs to the start of the next one.
  Execution r = Lance("SCENE2D 1\nSPRITE 1\nSPRITE 30\nSPRITE_CREATE_HIDE");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(Nombre_Sprites, 2);
  EXPECT_EQ(Form1->Capacite_Sprites, 30);
  r = Lance("DIM A, B, C\nA = NUMBER_SPRITES\nB = NUMBER_SPRITE_TARGET\nC = SPRITE_EXISTS(1)");
  EXPECT_EQ(r.Boite(), "");
  // The second run creates no sprite or scene, so what is read from here on comes from the reset
  // alone.
  EXPECT_EQ(Nombre_Sprites, 0);
  EXPECT_EQ(Form1->Capacite_Sprites, 20);
  EXPECT_EQ(Form1->Cible_Sprite, 0);
  EXPECT_EQ(Creation_Sprite_Visible, 1);
  EXPECT_TRUE(Instances_Sprites.empty());
  // The first program makes scene 2 the target by creating it first and leaves one sprite. The
  // second, run straight after it, must count 0.
  Verifie_Entiers({{"DIM A%, B%\nSCENE2D 2\nSPRITE 1\nA% = NUMBER_SPRITES\nB% = NUMBER_SPRITE_TARGET",
                    {{"A%", 1}, {"B%", 2}}},
                   {"DIM A%\nA% = NUMBER_SPRITES", {{"A%", 0}}}});
}

}  // namespace
