// 2D drawing: the pixels each statement leaves on a canvas, the errors of
// each family, copies into IMAGE objects, and the example program.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/core/canvas.h"
#include "interpreter/core/couleurs.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "tests/harness.h"

namespace {

// Both indexes are cast straight to size_t with no range check, so a negative number would turn
// into a huge index. The tests pass only numbers that their own program has just used.
QObject* Instance(int32_t type, int32_t n) {
  return Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)];
}

// qobject_cast gives null for a null pointer or for an object of another class. Most callers
// dereference the result at once, so their program must first have created that PICTURE.
Widget_Canevas* Picture(int32_t n) {
  return qobject_cast<Widget_Canevas*>(Instance(kPICTURE, n));
}

// Colours as programs write them.
constexpr uint32_t W = 0xFFFFFF, K = 0, R = 0x0000FF, G = 0x00FF00, B = 0xFF0000;

// Brings a QColor back to the form programs use, with red in the low byte, so that it compares
// directly with W, K, R, G and B. Coordinates must lie inside the image, since Qt returns an
// invalid colour elsewhere.
uint32_t Pixel(const QImage& image, int x, int y) {
  return Couleur_Windows(image.pixelColor(x, y));
}

// A 200 x 200 PICTURE 2, the 2D target, cleared to white; then the statements.
const char* const kPrelude = "PICTURE 2\nWIDTH 2, 200\nHEIGHT 2, 200\n2D_TARGET_IS 2\nCLS\n";

struct Point_Attendu {
  int x, y;
  uint32_t couleur;
};

// The field order matters because the tables fill it by position: a bare false as third value
// selects the run without CLS.
struct Cas_Dessin {
  std::string instructions;
  std::vector<Point_Attendu> points;
  bool prelude = true;  // false: the PICTURE as created, not cleared
};

// Runs each case as a separate program. A program that reports an error ends the whole table,
// because ASSERT returns from this function, while a wrong pixel is only recorded and the
// remaining points and cases still run.
void Verifie_Dessins(const std::vector<Cas_Dessin>& cas) {
  for (const Cas_Dessin& c : cas) {
    // Both openings end with a line break, so the statements of a case start on their own line.
    // They differ only in CLS, which lets a case see the canvas in its first state.
    const std::string programme =
        c.prelude ? kPrelude + c.instructions
                  : "PICTURE 2\nWIDTH 2, 200\nHEIGHT 2, 200\n2D_TARGET_IS 2\n" + c.instructions;
    const Execution r = Lance(programme);
    ASSERT_EQ(r.Boite(), "") << c.instructions;
    // copy() makes a deep copy, so the pixels compared no longer depend on the canvas.
    const QImage image = Picture(2)->Image().copy();
    for (const Point_Attendu& p : c.points)
      EXPECT_EQ(Pixel(image, p.x, p.y), p.couleur)
          << c.instructions << "\n at " << p.x << "," << p.y << std::hex << " got "
          << Pixel(image, p.x, p.y) << " expected " << p.couleur;
  }
}

}  // namespace

TEST(Dessin2D, ColourConversionBothWays) {
  EXPECT_EQ(Couleur_Qt(255), QColor(255, 0, 0));
  // Green is worth 256 and blue 65536: 128 * 256 + 7 * 65536 leaves red 0, green 128, blue 7.
  EXPECT_EQ(Couleur_Qt(256 * 128 + 65536 * 7), QColor(0, 128, 7));
  EXPECT_EQ(Couleur_Qt(0xFF123456u), QColor(0x56, 0x34, 0x12)) << "high bits ignored";
  // The round trip holds for values of 24 bits only. A value with a high byte, such as the one
  // above, would come back without it.
  for (uint32_t c : {0u, 255u, 65280u, 16711680u, 0xFFFFFFu, 0x804020u})
    EXPECT_EQ(Couleur_Windows(Couleur_Qt(c)), c);
}

// A line from 10 to 20 paints 10 to 19, and the reverse one paints 20 down to 11, so a line of no
// length paints nothing. In the case of halves, 10.5 becomes 10 and 13.5 becomes 14, which leaves
// pixels 10 to 13. Points off the canvas are ignored and long lines are clipped to it.
TEST(Dessin2D, LinesCoverTheirStartNotTheirEnd) {
  Verifie_Dessins({
      {"2D_LINE 10, 10, 20, 10", {{10, 10, K}, {19, 10, K}, {20, 10, W}, {9, 10, W}}},
      {"2D_LINE 20, 10, 10, 10", {{20, 10, K}, {11, 10, K}, {10, 10, W}}},
      {"2D_LINE 10, 10, 10, 10", {{10, 10, W}}},
      {"2D_LINE 0, 0, 30, 30", {{0, 0, K}, {15, 15, K}, {29, 29, K}, {30, 30, W}, {15, 16, W}}},
      // The position stays at the end: the next segment starts there.
      {"2D_LINE 10, 10, 20, 10\n2D_POLY_TO 20, 20", {{20, 10, K}, {20, 19, K}, {20, 20, W}}},
      {"2D_POLY_FROM 50, 50\n2D_POLY_TO 60, 50\n2D_POLY_TO 60, 60",
       {{50, 50, K}, {60, 50, K}, {60, 59, K}, {60, 60, W}, {49, 50, W}}},
      // Halves round to even.
      {"2D_LINE 10.5, 40, 13.5, 40", {{9, 40, W}, {10, 40, K}, {13, 40, K}, {14, 40, W}}},
      // A fresh canvas starts at 0,0.
      {"2D_POLY_TO 5, 0", {{0, 0, K}, {4, 0, K}}, false},
      {"2D_PEN_COLOR 255, 0, 0\n2D_POINT 7, 7\n2D_POINT -3, 7\n2D_POINT 500, 7", {{7, 7, R}, {6, 7, W}}},
      {"2D_PEN_COLOR 254.6, 0, 0\n2D_POINT 7, 7", {{7, 7, R}}},
      {"2D_PEN_COLOR 0, 0, 255\n2D_LINE -100, 20, 300, 20", {{0, 20, B}, {199, 20, B}}},
  });
}

TEST(Dessin2D, DashPatternsOfThinPens) {
  // The lengths alternate between painted and skipped pixels, starting with painted. A pattern
  // that repeats therefore needs an even count; the single 200 works because it covers the whole
  // line in one pass.
  struct Motif {
    const char* style;
    std::vector<int> longueurs;
  };
  const Motif motifs[] = {{"2D_PEN_DASH", {18, 6}},
                          {"2D_PEN_DOT", {3, 3}},
                          {"2D_PEN_DASH_DOT", {9, 6, 3, 6}},
                          {"2D_PEN_DASH_DOT_DOT", {9, 3, 3, 3, 3, 3}},
                          {"2D_PEN_DOT\n2D_PEN_SOLID", {200}}};
  for (const Motif& m : motifs) {
    ASSERT_EQ(Lance(std::string(kPrelude) + m.style + "\n2D_LINE 0, 5, 199, 5\n").Boite(), "");
    const QImage image = Picture(2)->Image().copy();
    int x = 0;
    // Walks the line once, x running on across the laps while the pattern starts again at each.
    // For the dots, x 0 to 2 must be black, 3 to 5 white, 6 to 8 black, up to x 198.
    for (int tour = 0; x < 199; ++tour)
      for (size_t i = 0; i < m.longueurs.size() && x < 199; ++i)
        for (int k = 0; k < m.longueurs[i] && x < 199; ++k, ++x)
          EXPECT_EQ(Pixel(image, x, 5), i % 2 == 0 ? K : W) << m.style << " x " << x;
    // Pixel 199 would be a painted one in each pattern (199 mod 24 is 7, 199 mod 6 is 1), so white
    // here comes from the excluded end and not from a gap.
    EXPECT_EQ(Pixel(image, 199, 5), W) << "the end is left out";
  }
}

// A width of 5 at y 50 covers y 48 to 52. With dots of three on and three off from x 20, x 23
// would be a gap, so black there shows that the style is dropped. 2D_POINT ignores the width and
// paints one pixel. The outline of width 3 is centred on the edge: 9 to 11 on the left for an edge
// at 10.
TEST(Dessin2D, WidePensHaveRoundEndsAndDrawSolid) {
  Verifie_Dessins({
      {"2D_PEN_WIDTH 5\n2D_PEN_DOT\n2D_LINE 20, 50, 60, 50",
       {{23, 50, K}, {26, 50, K}, {40, 48, K}, {40, 52, K}, {40, 46, W}, {40, 54, W},
        // Past each end by half the width, rounded off at the corners.
        {18, 50, K}, {61, 50, K}, {65, 50, W}, {17, 47, W}, {63, 53, W}}},
      {"2D_PEN_WIDTH 20\n2D_POINT 100, 100", {{100, 100, K}, {101, 100, W}}},
      {"2D_PEN_WIDTH 3\n2D_FILL_COLOR 255, 0, 0\n2D_RECTANGLE 10, 10, 40, 40",
       {{9, 20, K}, {10, 20, K}, {11, 20, K}, {25, 25, R}, {39, 25, K}, {41, 25, W}}},
  });
}

TEST(Dessin2D, RectanglesAndEllipsesLeaveOutTheRightAndBottomEdges) {
  // Corners 10 and 20 give an outline on 10 and 19 and a fill from 11 to 18. The same points serve
  // for both orders of the corners, which must draw the same shape.
  const std::vector<Point_Attendu> rectangle = {
      {10, 10, K}, {19, 10, K}, {19, 19, K}, {10, 19, K}, {15, 10, K}, {10, 15, K},
      {20, 10, W}, {10, 20, W}, {20, 20, W}, {11, 11, R}, {18, 18, R}, {15, 15, R}};
  // Equal coordinates on one axis draw nothing, and a 1 x 1 box is a single pixel of outline. The
  // dashed edge starts at the corner: x 10 to 27 painted, 28 to 33 skipped, 34 painted again. A
  // circle of radius 10 at 50 fills the box 40 to 59, so a radius of 0 leaves an empty box.
  Verifie_Dessins({
      {"2D_FILL_COLOR 255, 0, 0\n2D_RECTANGLE 10, 10, 20, 20", rectangle},
      {"2D_FILL_COLOR 255, 0, 0\n2D_RECTANGLE 20, 20, 10, 10", rectangle},
      {"2D_FILL_OFF\n2D_RECTANGLE 10, 10, 20, 20", {{10, 10, K}, {15, 15, W}}},
      {"2D_RECTANGLE 10, 10, 10, 20", {{10, 10, W}, {10, 15, W}}},
      {"2D_RECTANGLE 10, 10, 11, 11", {{10, 10, K}, {11, 10, W}, {10, 11, W}}},
      {"2D_FILL_OFF\n2D_RECTANGLE -10, -10, 300, 300\n2D_FILL_ON\n2D_FILL_COLOR 0, 0, 255\n2D_RECTANGLE 150, 150, 250, 250",
       {{0, 0, W}, {150, 150, K}, {199, 199, B}}},
      {"2D_PEN_DASH\n2D_RECTANGLE 10, 10, 60, 60",
       {{10, 10, K}, {27, 10, K}, {28, 10, W}, {34, 10, K}}},
      // The box of a circle is x - r .. x + r - 1, y - r .. y + r - 1.
      {"2D_FILL_COLOR 0, 0, 255\n2D_CIRCLE 50, 50, 10",
       {{40, 49, K}, {40, 50, K}, {59, 50, K}, {60, 50, W}, {39, 50, W}, {49, 40, K},
        {50, 59, K}, {50, 60, W}, {50, 39, W}, {40, 40, W}, {59, 59, W}, {50, 50, B},
        {42, 50, B}, {50, 57, B}}},
      {"2D_CIRCLE 100, 100, 0", {{100, 100, W}, {99, 99, W}}},
      {"2D_FILL_OFF\n2D_CIRCLE 50, 50, 10", {{40, 50, K}, {50, 50, W}}},
      {"2D_PEN_WIDTH 4\n2D_FILL_COLOR 0, 255, 0\n2D_CIRCLE 50, 50, 20",
       {{30, 50, K}, {69, 50, K}, {50, 50, G}, {50, 28, K}, {50, 25, W}}},
  });
}

TEST(Dessin2D, HatchesEveryEightPixelsFromTheOriginSpacesUntouched) {
  // The first list holds pixels on a hatch line, expected red; the second holds pixels between
  // lines, expected to keep the green below.
  struct Cas {
    const char* style;
    std::vector<std::pair<int, int>> couverts, libres;
  };
  // Horizontal lines lie where y is a multiple of 8, vertical ones where x is. Diagonals going
  // down need x - y to be a multiple of 8 (13 - 5 = 8), those going up need x + y (11 + 5 = 16).
  // The two crosses accept either condition of their pair.
  const Cas cas[] = {
      {"2D_FILL_HORIZONTAL", {{5, 8}, {5, 16}, {30, 40}}, {{5, 9}, {5, 7}, {8, 5}}},
      {"2D_FILL_VERTICAL", {{8, 5}, {16, 33}}, {{9, 5}, {5, 8}}},
      {"2D_FILL_DIAGONAL_DOWN", {{13, 5}, {21, 5}, {20, 20}}, {{14, 5}, {11, 5}}},
      {"2D_FILL_DIAGONAL_UP", {{11, 5}, {19, 5}, {20, 4}}, {{12, 5}, {13, 5}}},
      {"2D_FILL_CROSS", {{8, 5}, {5, 8}, {16, 16}}, {{5, 5}, {13, 5}}},
      {"2D_FILL_DIAGONAL_CROSS", {{13, 5}, {11, 5}, {20, 20}}, {{12, 5}, {8, 5}}},
  };
  for (const Cas& c : cas) {
    // The green ground is painted before the style is chosen, so it is solid. The hatched
    // rectangle starts at 1, 1 to tell lines counted from the canvas origin from lines counted
    // from the shape's corner. The red set after the style must not turn the brush solid again.
    const Execution r = Lance(std::string(kPrelude) +
                              "2D_FILL_COLOR 0, 255, 0\n2D_RECTANGLE 0, 0, 200, 200\n" + c.style +
                              "\n2D_FILL_COLOR 255, 0, 0\n2D_RECTANGLE 1, 1, 100, 100\n");
    ASSERT_EQ(r.Boite(), "");
    const QImage image = Picture(2)->Image().copy();
    for (auto [x, y] : c.couverts) EXPECT_EQ(Pixel(image, x, y), R) << c.style << " " << x << "," << y;
    for (auto [x, y] : c.libres) EXPECT_EQ(Pixel(image, x, y), G) << c.style << " " << x << "," << y;
  }
}

TEST(Dessin2D, FloodFillsTheAreaOfThePixelsColour) {
  // A black frame on pixels 10 to 29 with a white inside. The fill goes back on at the end,
  // because a flood with a clear brush would paint nothing.
  const char* cadre = "2D_FILL_OFF\n2D_RECTANGLE 10, 10, 30, 30\n2D_FILL_ON\n";
  // The area is the connected pixels having the colour found at the starting point, so starting on
  // the frame recolours the frame alone. The flood colour stays as the fill colour, even when the
  // brush is clear or the start is off the canvas: the rectangle drawn afterwards is red. In the
  // last case the wall covers y 10 to 26, which leaves rows 27 and 28 as the passage to the other
  // half.
  Verifie_Dessins({
      {std::string(cadre) + "2D_FLOOD 15, 15, 255, 0, 0",
       {{11, 11, R}, {28, 28, R}, {10, 10, K}, {29, 15, K}, {30, 15, W}, {5, 5, W}}},
      {std::string(cadre) + "2D_FLOOD 100, 100, 0, 0, 255",
       {{100, 100, B}, {0, 0, B}, {199, 199, B}, {30, 30, B}, {15, 15, W}, {10, 10, K}}},
      // Filling with the area's own colour ends and changes nothing.
      {std::string(cadre) + "2D_FLOOD 15, 15, 255, 255, 255", {{15, 15, W}, {10, 10, K}}},
      {std::string(cadre) + "2D_FLOOD 10, 10, 0, 255, 0", {{10, 10, G}, {29, 29, G}, {15, 15, W}}},
      // A hatched fill paints only its lines, and a second fill of a space ends.
      {"2D_FILL_CROSS\n2D_FLOOD 5, 5, 255, 0, 0\n2D_FLOOD 9, 9, 0, 0, 255",
       {{8, 8, R}, {8, 13, R}, {9, 9, W}, {12, 12, W}}},
      // A clear brush paints nothing but the colour is set.
      {"2D_FILL_OFF\n2D_FLOOD 5, 5, 255, 0, 0\n2D_FILL_ON\n2D_RECTANGLE 50, 50, 60, 60",
       {{5, 5, W}, {55, 55, R}}},
      {"2D_FLOOD 500, 5, 255, 0, 0\n2D_RECTANGLE 50, 50, 60, 60", {{5, 5, W}, {55, 55, R}}},
      {"2D_FLOOD -1, 5, 255, 0, 0", {{0, 5, W}}},
      // Round a wall: the area goes down, under it and back up.
      {std::string(cadre) + "2D_LINE 20, 10, 20, 27\n2D_FLOOD 12, 12, 255, 0, 0",
       {{12, 12, R}, {25, 12, R}, {20, 28, R}, {20, 20, K}, {5, 5, W}}},
  });
}

TEST(Dessin2D, StyledOutlineOfAnEllipse) {
  // Counts of black pixels, index 0 for the solid outline and 1 for the dotted one. Both start at
  // zero because the loops only add.
  int noirs[2] = {};
  for (int dot = 0; dot < 2; ++dot) {
    ASSERT_EQ(Lance(std::string(kPrelude) + (dot ? "2D_PEN_DOT\n" : "") +
                    "2D_FILL_OFF\n2D_CIRCLE 100, 100, 60\n")
                  .Boite(),
              "");
    const QImage image = Picture(2)->Image().copy();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) noirs[dot] += Pixel(image, x, y) == K ? 1 : 0;
    EXPECT_EQ(Pixel(image, 100, 100), W);
  }
  // Makes sure that a whole outline was drawn before it serves as the measure for the dotted one.
  EXPECT_GT(noirs[0], 300);
  // Three on, three off: about half the outline.
  EXPECT_GT(noirs[1], noirs[0] * 2 / 5);
  // The bounds leave room for the way the pattern meets the curve. With 340 solid pixels, the
  // dotted outline must have more than 136 and fewer than 204.
  EXPECT_LT(noirs[1], noirs[0] * 3 / 5);
}

// Clearing does not change the pen's colour, so the point drawn after CLS is blue. The pen's style
// does act on the clearing: with dots, column 5 turns white on rows 0 to 2, keeps its red on 3 to
// 5 and is white again on 6. The black at 199, 3 is what remains of the rectangle's outline.
TEST(Dessin2D, ClearPaintsAPictureWithWhiteLinesOfThePen) {
  Verifie_Dessins({
      {"2D_FILL_COLOR 255, 0, 0\n2D_RECTANGLE 0, 0, 200, 200\n2D_PEN_COLOR 0, 0, 255\nCLS\n"
       "2D_POINT 1, 1",
       {{0, 0, W}, {199, 199, W}, {100, 100, W}, {1, 1, B}}},
      {"2D_FILL_COLOR 255, 0, 0\n2D_RECTANGLE 0, 0, 200, 200\n2D_PEN_DOT\n2D_CLEAR",
       {{5, 0, W}, {5, 2, W}, {5, 3, R}, {5, 5, R}, {5, 6, W}, {198, 3, R}, {199, 3, K}}},
  });
}

TEST(Dessin2D, ClearOfTheMainFormAndAFormUsesTheirColourAndResetsPrinting) {
  // The first program names no target and so draws on the main form; the second prints and draws
  // on FORM 3.
  for (const char* programme :
       {"PRINT \"Hello\"\n2D_FILL_COLOR 255, 0, 0\n2D_RECTANGLE 0, 0, 50, 50\nCLS\n",
        "FORM 3\nPRINT_TARGET_IS 3\nPRINT \"Hello\"\n2D_TARGET_IS 3\n2D_FILL_COLOR 255, 0, 0\n"
        "2D_RECTANGLE 0, 0, 50, 50\n2D_CLEAR\n"}) {
    const Execution r = Lance(programme);
    ASSERT_EQ(r.Boite(), "") << programme;
    // The printing position is read on Form1 in both runs, also when the text went to FORM 3.
    EXPECT_EQ(Form1->Impression_X, 0);
    EXPECT_EQ(Form1->Impression_Y, 0);
    // Cible_2D holds the number of the 2D target, with 0 for the main form, so it tells which of
    // the two programs has just run.
    auto* c = Form1->Cible_2D == 0 ? static_cast<Widget_Canevas*>(Form1)
                                   : qobject_cast<Widget_Canevas*>(Instance(kFORM, 3));
    ASSERT_NE(c, nullptr);
    const QImage image = c->Image().copy();
    // A form is cleared to the window colour of its palette, not to white as a PICTURE is. Reading
    // it from the widget keeps the test independent of the desktop theme.
    const QColor fond = c->palette().color(QPalette::Window);
    EXPECT_EQ(image.pixelColor(0, 0), fond);
    EXPECT_EQ(image.pixelColor(25, 25), fond);
    EXPECT_EQ(image.pixelColor(3, 5), fond) << "the text is gone";
  }
}

TEST(Dessin2D, EachTargetKeepsItsOwnPenBrushAndPosition) {
  // The program leaves PICTURE 2 in the middle of a polyline, draws on PICTURE 4 and returns. The
  // segment to 20, 10 must then start at 10, 10 in red, not at the 5, 5 reached on the other
  // canvas.
  const Execution r = Lance(
      "PICTURE 2\nPICTURE 4\nLEFT 4, 120\n2D_TARGET_IS 2\nCLS\n2D_PEN_COLOR 255, 0, 0\n"
      "2D_FILL_OFF\n2D_POLY_FROM 10, 10\n2D_TARGET_IS 4\n2D_POLY_TO 5, 5\n"
      "2D_RECTANGLE 20, 20, 30, 30\n2D_TARGET_IS 2\n2D_POLY_TO 20, 10\n2D_RECTANGLE 30, 30, 40, 40\n");
  ASSERT_EQ(r.Boite(), "");
  const QImage deux = Picture(2)->Image().copy(), quatre = Picture(4)->Image().copy();
  EXPECT_EQ(Pixel(deux, 10, 10), R);
  EXPECT_EQ(Pixel(deux, 19, 10), R);
  EXPECT_EQ(Pixel(deux, 35, 35), W) << "clear brush";
  EXPECT_EQ(Pixel(quatre, 0, 0), K) << "black pen from 0,0";
  // The expected colour is read from the canvas, since this program never sets a fill colour for
  // PICTURE 4.
  EXPECT_EQ(Pixel(quatre, 25, 25), Couleur_Windows(Picture(4)->Couleur_Pinceau)) << "solid brush";
}

// Colours and widths are checked before rounding: 255.2 and 20.2 are refused although they would
// round to an allowed value. Expressions come before ranges, so a broken second argument is
// reported ahead of a third one of 999. Object 0 exists but is no IMAGE, hence error 50 and not
// 51. The largest 32-bit coordinate, 2147483647, is still accepted. The copy of 40000 x 40000
// would need 4.8 billion bytes at three per pixel.
TEST(Dessin2D, ErrorsInTheirOrder) {
  Verifie_Boites({
      {"2D_TARGET_IS 1 +", "(46) Not correct expression in OBJECT number : *"},
      {"2D_TARGET_IS 36", "(47) OBJECT number out of range. Line : 1"},
      {"2D_TARGET_IS -0.6", "(47) OBJECT number out of range. Line : 1"},
      {"2D_TARGET_IS 5", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"BUTTON 5\n2D_TARGET_IS 5", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"2D_TARGET_IS 0.4", ""},
      {"2D_PEN_COLOR 255.2, 0, 0", "(75) Value must be between 0 and 255. Line : 1"},
      {"2D_PEN_COLOR -0.2, 0, 0", "(75) Value must be between 0 and 255. Line : 1"},
      {"2D_PEN_COLOR 0, 0, 256", "(75) Value must be between 0 and 255. Line : 1"},
      {"2D_PEN_COLOR 0, 1 +, 999", "(29) Not correct arithmetic expression : *"},
      {"2D_PEN_COLOR 0, 0", "(24) *"},
      {"2D_FILL_COLOR 0, 300, 0", "(75) Value must be between 0 and 255. Line : 1"},
      {"2D_PEN_WIDTH 0.6", "(74) Value must be between 1 and 20. Line : 1"},
      {"2D_PEN_WIDTH 20.2", "(74) Value must be between 1 and 20. Line : 1"},
      {"2D_PEN_WIDTH 20", ""},
      {"2D_PEN_WIDTH X +", "(29) Not correct arithmetic expression : *"},
      {"2D_LINE 0, 0, 1 +, 0", "(29) Not correct arithmetic expression : *"},
      {"2D_CIRCLE 0, 0, 1 +", "(29) Not correct arithmetic expression : *"},
      {"2D_FLOOD 1, 1, 0, 0, 300", "(75) Value must be between 0 and 255. Line : 1"},
      {"2D_FLOOD 1 +, 1, 0, 0, 300", "(29) Not correct arithmetic expression : *"},
      {"2D_IMAGE_COPY 36, 0, 0, 1, 1", "(47) OBJECT number out of range. Line : 1"},
      {"2D_IMAGE_COPY 1 +, 0, 0, 1, 1", "(29) Not correct arithmetic expression : *"},
      {"2D_IMAGE_COPY 7, 0, 0, 1, 1", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"IMAGE 7\n2D_IMAGE_COPY 7, 0, 0, 1, 1 +", "(29) Not correct arithmetic expression : *"},
      {"BUTTON 7\n2D_IMAGE_COPY 7, 0, 0, 1, 1",
       "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"2D_IMAGE_COPY 0, 0, 0, 1, 1", "(50) Not successful command for this kind of OBJECT. Line : 1"},
      {"2D_IMAGE_PASTE 0, 0, 0", "(50) Not successful command for this kind of OBJECT. Line : 1"},
      {"PICTURE 7\n2D_IMAGE_PASTE 7, 0, 0",
       "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"2D_IMAGE_PASTE 8, 0, 0", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"2D_FILL_SOLID", ""},
      // A coordinate beyond 32 bits, a copy too large to hold.
      {"2D_LINE 0, 0, 10000000000, 0", "Erreur Externe*"},
      {"2D_POINT 0, 0-3000000000", "Erreur Externe*"},
      {"2D_CIRCLE 0, 0, 3000000000", "Erreur Externe*"},
      {"IMAGE 7\n2D_IMAGE_COPY 7, 0, 0, 40000, 40000", "Erreur Externe*"},
      {"2D_LINE 0, 0, 2147483647, 10", ""},
  });
}

TEST(Dessin2D, DrawingOnATargetThatWentWithItsContainerIsRefused) {
  Verifie_Boites({
      {"FORM 3\nCOMMAND_TARGET_IS 3\nPICTURE 4\nCOMMAND_TARGET_IS 0\n2D_TARGET_IS 4\nDELETE 3\n"
       "2D_LINE 0, 0, 5, 5",
       "(50) Not successful command for this kind of OBJECT. Line : 7"},
      {"FORM 3\nCOMMAND_TARGET_IS 3\nFORM 4\nCOMMAND_TARGET_IS 0\n2D_TARGET_IS 4\nDELETE 3\n"
       "2D_PEN_COLOR 1, 2, 3",
       "(50) Not successful command for this kind of OBJECT. Line : 7"},
      {"FORM 3\nCOMMAND_TARGET_IS 3\nPICTURE 4\nCOMMAND_TARGET_IS 0\n2D_TARGET_IS 4\nDELETE 3\nCLS",
       "(50) Not successful command for this kind of OBJECT. Line : 7"},
  });
  // The number stays selected after its object is gone, so each drawing statement has to check the
  // target again.
  EXPECT_EQ(Form1->Cible_2D, 4);
}

TEST(Dessin2D, AFailedStatementKeepsPenAndBrush) {
  // Red pen and green brush differ from each colour in the faulty statements, so a component
  // stored before the check would show.
  const std::string base = std::string(kPrelude) + "2D_PEN_COLOR 255, 0, 0\n2D_FILL_COLOR 0, 255, 0\n";
  // The flood belongs here because a successful one replaces the fill colour; with 256 refused,
  // the brush must still be green.
  for (const char* faute : {"2D_PEN_COLOR 0, 0, 256\n", "2D_PEN_COLOR 0, 0, 1 +\n",
                            "2D_FILL_COLOR 0, 0, 300\n", "2D_PEN_WIDTH 21\n",
                            "2D_FLOOD 150, 150, 0, 0, 256\n"}) {
    // Each program stops at its error; the next run draws with the same state
    // set again, so the state is read on the canvas right after the error.
    const Execution r = Lance(base + faute);
    ASSERT_NE(r.Boite(), "") << faute;
    Widget_Canevas* c = Picture(2);
    EXPECT_EQ(Couleur_Windows(c->Couleur_Crayon), R) << faute;
    EXPECT_EQ(Couleur_Windows(c->Couleur_Pinceau), G) << faute;
    // The base program sets no width, so 1 is the value a new canvas starts with.
    EXPECT_EQ(c->Largeur_Crayon, 1) << faute;
  }
}

TEST(Dessin2D, ImageCopyAndPaste) {
  // IMAGE 5 and 6 receive the same rectangle, the second with its corners reversed. The green
  // point marks the top left corner, which makes mirroring visible. The last two pastes overlap
  // the edges of the canvas.
  const Execution r = Lance(std::string(kPrelude) +
                            "IMAGE 5\nIMAGE 6\n2D_FILL_COLOR 255, 0, 0\n2D_RECTANGLE 10, 10, 20, 30\n"
                            "2D_PEN_COLOR 0, 255, 0\n2D_POINT 10, 10\n"
                            "2D_IMAGE_COPY 5, 10, 10, 20, 30\n2D_IMAGE_COPY 6, 20, 30, 10, 10\n"
                            "2D_IMAGE_PASTE 5, 100, 100\n2D_IMAGE_PASTE 6, 150, 100\n"
                            "2D_IMAGE_PASTE 5, 195, 195\n2D_IMAGE_PASTE 5, -5, -15\n");
  ASSERT_EQ(r.Boite(), "");
  auto* cinq = qobject_cast<TImage_Memoire*>(Instance(kIMAGE, 5));
  auto* six = qobject_cast<TImage_Memoire*>(Instance(kIMAGE, 6));
  ASSERT_NE(cinq, nullptr);
  ASSERT_NE(six, nullptr);
  // The last four arguments are two corners, the second excluded: 20 - 10 by 30 - 10. Pixel 9, 19
  // of the copy is therefore 19, 29 on the canvas, the black corner of the outline.
  EXPECT_EQ(cinq->Image.size(), QSize(10, 20));
  EXPECT_EQ(cinq->Image.format(), QImage::Format_RGB888);
  EXPECT_EQ(six->Image.size(), QSize(10, 20)) << "a reversed rectangle has the absolute size";
  EXPECT_EQ(Pixel(cinq->Image, 0, 0), G);
  EXPECT_EQ(Pixel(cinq->Image, 9, 19), K);
  EXPECT_EQ(Pixel(cinq->Image, 5, 5), R);
  // Mirrored both ways: the green corner ends at the far corner.
  EXPECT_EQ(Pixel(six->Image, 9, 19), G);
  EXPECT_EQ(Pixel(six->Image, 0, 0), K);
  const QImage image = Picture(2)->Image().copy();
  // A paste puts the bitmap's top left pixel at the given position and clips the rest. Pasted at
  // -5, -15, its pixel 5, 15 lands on 0, 0 (red) and its last pixel 9, 19 on 4, 4 (black), so 5, 4
  // stays white.
  const std::vector<Point_Attendu> points = {
      {100, 100, G}, {101, 100, K}, {101, 101, R}, {109, 119, K}, {110, 100, W}, {100, 120, W},
      {159, 119, G}, {150, 100, K}, {155, 110, R}, {160, 100, W},
      {195, 195, G}, {199, 199, R}, {0, 0, R}, {4, 4, K}, {5, 4, W}};
  for (const Point_Attendu& p : points)
    EXPECT_EQ(Pixel(image, p.x, p.y), p.couleur) << p.x << "," << p.y;

  // An empty rectangle gives an empty bitmap, which pastes nothing.
  ASSERT_EQ(Lance(std::string(kPrelude) + "IMAGE 5\n2D_IMAGE_COPY 5, 10, 10, 10, 30\n"
                                          "2D_IMAGE_PASTE 5, 0, 0\n")
                .Boite(),
            "");
  // Both x are 10, so the width is 0 and the QImage is null, although the height is 20. The paste
  // must accept that without an error.
  EXPECT_TRUE(qobject_cast<TImage_Memoire*>(Instance(kIMAGE, 5))->Image.isNull());
  // Outside the canvas the copy is black.
  ASSERT_EQ(Lance(std::string(kPrelude) + "IMAGE 5\n2D_IMAGE_COPY 5, 190, 190, 210, 210\n").Boite(), "");
  // The copy is 20 x 20 and starts at 190, 190. Its pixel 15, 15 stands for 205, 205, beyond the
  // last canvas pixel at 199.
  const QImage& bord = qobject_cast<TImage_Memoire*>(Instance(kIMAGE, 5))->Image;
  EXPECT_EQ(Pixel(bord, 0, 0), W);
  EXPECT_EQ(Pixel(bord, 15, 15), K);
}

TEST(Dessin2D, ColorPixelReadsWhatWasDrawn) {
  // The program ends with the main form as target, so the reads of PICTURE 2 below show that the
  // functions go by their first argument and not by the current target.
  ASSERT_EQ(Lance(std::string(kPrelude) +
                  "2D_PEN_COLOR 12, 34, 56\n2D_POINT 3, 4\n2D_FILL_COLOR 200, 100, 50\n"
                  "2D_RECTANGLE 10, 10, 20, 20\n2D_TARGET_IS 0\n2D_PEN_COLOR 1, 2, 3\n"
                  "2D_LINE 5, 5, 9, 5\n")
                .Boite(),
            "");
  struct Cas {
    const char* expression;
    const char* attendu;
  };
  // The expressions are evaluated after the program, on the objects it left. The line on the main
  // form covers x 5 to 8, so 8, 5 is its last painted pixel. 50, 50 was never drawn on and reads
  // the 255 of CLS.
  const Cas cas[] = {{"COLOR_PIXEL_RED(2, 3, 4)", "12"},    {"COLOR_PIXEL_GREEN(2, 3, 4)", "34"},
                     {"COLOR_PIXEL_BLUE(2, 3, 4)", "56"},   {"COLOR_PIXEL_RED(2, 15, 15)", "200"},
                     {"COLOR_PIXEL_GREEN(2, 15, 15)", "100"}, {"COLOR_PIXEL_BLUE(2, 15, 15)", "50"},
                     {"COLOR_PIXEL_RED(2, 50, 50)", "255"}, {"COLOR_PIXEL_BLUE(0, 8, 5)", "3"},
                     {"COLOR_PIXEL_GREEN(0, 5, 5)", "2"}};
  for (const Cas& c : cas) EXPECT_EQ(Texte_Evalue(c.expression), c.attendu) << c.expression;
}

TEST(Dessin2D, ExampleProgramDrawsOnItsPicture) {
  std::ifstream f(std::string(MERIDOLAN_SOURCE_DIR) + "/examples/drawing.bas");
  // Without this check a missing file would give an empty program, and the failure would show up
  // later as something else.
  ASSERT_TRUE(f.good());
  std::stringstream tampon;
  tampon << f.rdbuf();
  const Execution r = Lance(tampon.str());
  ASSERT_EQ(r.Boite(), "");
  Widget_Canevas* c = Picture(1);
  // The PICTURE number is chosen by the example, not by this test, so it is checked before use.
  ASSERT_NE(c, nullptr);
  const QImage image = c->Image().copy();
  // These points follow the layout of examples/drawing.bas, so moving or recolouring a shape there
  // means changing them here. Colours have blue in the high byte: 0x00C0FF is red 255, green 192,
  // blue 0. The hatch point 208, 24 has both coordinates on multiples of 8, and 209, 25 has
  // neither.
  const std::vector<Point_Attendu> points = {
      {0, 0, W},         // cleared
      {20, 20, K},       // the frame's corner
      {40, 40, 0x00C0FF},  // the flooded inside of the frame (orange)
      {140, 60, 0x800000}, // the filled circle's centre (dark blue)
      {120, 60, K},       // the circle's left edge
      {208, 24, 0x008000}, // a line of the cross hatch (green)
      {209, 25, W},       // a space of the hatch
      {30, 150, R},       // the red line
      {250, 190, K},     // the copied frame's corner
  };
  for (const Point_Attendu& p : points)
    EXPECT_EQ(Pixel(image, p.x, p.y), p.couleur) << p.x << "," << p.y << std::hex << " got "
                                                 << Pixel(image, p.x, p.y);
}
