// Model readers (MD2, 3DS), keyframe animation and collision geometry.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <random>

#include "fixtures_3d.h"
#include "platform/scene3d/modeles/animation_3d.h"
#include "platform/scene3d/modeles/collisions_3d.h"
#include "platform/scene3d/modeles/md2.h"
#include "platform/scene3d/modeles/modele_3ds.h"

namespace {

using namespace fixtures_3d;

constexpr float Pi = 3.14159265358979f;

// Compares each component on its own within an absolute tolerance. The checks are non-fatal, so a
// wrong x does not hide a wrong y, but gtest reports the failure at these lines, not at the
// caller's.
void Attend_Proche(const Vecteur_3& v, const Vecteur_3& attendu, float tol = 1e-4f) {
  EXPECT_NEAR(v.x, attendu.x, tol);
  EXPECT_NEAR(v.y, attendu.y, tol);
  EXPECT_NEAR(v.z, attendu.z, tol);
}

// Reads bytes that the test expects to be valid. EXPECT is used because the ASSERT macros need a
// void function; after a failed read the model is still returned, so callers assert on its sizes
// before indexing into it.
Modele_Images_Cles Md2_Lu(const std::vector<uint8_t>& octets) {
  Modele_Images_Cles m;
  std::string raison;
  EXPECT_TRUE(Lit_Md2_Octets(octets.data(), octets.size(), m, raison)) << raison;
  return m;
}

// Overwrites the name of one frame in place. In an MD2 frame the name follows the scale and the
// translation, three floats each, which gives the 24 bytes skipped here.
void Nomme_Image(std::vector<uint8_t>& octets, int image, const char* nom) {
  char champ[16] = {};
  // Copying at most 15 characters into the zeroed field keeps a terminating zero, and writing the
  // full 16 bytes leaves nothing of the former name behind.
  std::strncpy(champ, nom, 15);
  std::memcpy(&octets[size_t(Md2_Images + image * Md2_Taille_Image + 24)], champ, 16);
}

// ---- MD2 ---------------------------------------------------------------------

TEST(Md2, ReadsTheTinyModel) {
  const Modele_Images_Cles m = Md2_Lu(Md2_Minuscule());
  ASSERT_EQ(m.Nombre_Triangles(), 1u);
  ASSERT_EQ(m.Nombre_Sommets(), 3u);
  ASSERT_EQ(m.images.size(), 5u);
  const char* noms[5] = {"stand1", "stand2", "run1", "run2", "run3"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.images[size_t(i)].nom, noms[i]);
    ASSERT_EQ(m.images[size_t(i)].positions.size(), 3u);
    // In frame i, vertex 1 lies at x = i + 5, so a frame read from the wrong place in the data
    // shows up as a shifted x.
    Attend_Proche(m.images[size_t(i)].positions[1], {float(i) + 5, 0, 0});
    for (const Vecteur_3& n : m.images[size_t(i)].normales) Attend_Proche(n, {0, 0, 1});
  }
  Attend_Proche(m.images[3].positions[2], {3, 5, 0});
  ASSERT_EQ(m.animations.size(), 2u);
  // Names lose their trailing number: stand1 and stand2 become "stand" over frames 0 to 1, run1 to
  // run3 become "run" over frames 2 to 4. Both ends are inclusive.
  EXPECT_EQ(m.animations[0].nom, "stand");
  EXPECT_EQ(m.animations[0].premiere, 0);
  EXPECT_EQ(m.animations[0].derniere, 1);
  EXPECT_EQ(m.animations[1].nom, "run");
  EXPECT_EQ(m.animations[1].premiere, 2);
  EXPECT_EQ(m.animations[1].derniere, 4);
  EXPECT_EQ(m.sommets, (std::vector<uint32_t>{0, 1, 2}));
  ASSERT_EQ(m.coordonnees_texture.size(), 3u);
  // Texture coordinates are stored per triangle corner and as fractions of the skin, not as
  // texels.
  EXPECT_FLOAT_EQ(m.coordonnees_texture[1].x, 0.5f);
  EXPECT_FLOAT_EQ(m.coordonnees_texture[1].y, 0.0f);
  EXPECT_FLOAT_EQ(m.coordonnees_texture[2].x, 0.0f);
  EXPECT_FLOAT_EQ(m.coordonnees_texture[2].y, 0.5f);

  // Builds a plain mesh from a pose given as separate position and normal arrays, so an
  // interpolated pose can be passed as well as a stored frame. Corner 2 of frame 4 must come out
  // at (4, 5, 0).
  const Modele_Maillage pose = Maillage_De_Pose(m, m.images[4].positions, m.images[4].normales);
  ASSERT_EQ(pose.Nombre_Triangles(), 1u);
  Attend_Proche(pose.positions[2], {4, 5, 0});
}

// Pins the grouping rule: strip the trailing digits, then join neighbouring frames with equal
// names. A name that returns after another one opens a new run, so a1 b1 a2 a3 b2 gives a, b, a,
// b. Digits inside a name stay ("x9y1" gives "x9y"), a name made of digits alone becomes empty,
// letter case counts, and the numbers need not increase.
TEST(Md2, AnimationsAreRunsOfConsecutiveFrames) {
  struct Cas {
    std::vector<const char*> noms;
    // Name, first frame and last frame, the last one included.
    std::vector<std::tuple<std::string, int, int>> animations;
  };
  const Cas cas[] = {
      {{"stand01", "stand02", "stand03", "run1", "run2"}, {{"stand", 0, 2}, {"run", 3, 4}}},
      {{"a1", "b1", "a2", "a3", "b2"}, {{"a", 0, 0}, {"b", 1, 1}, {"a", 2, 3}, {"b", 4, 4}}},
      {{"pose", "pose", "12", "7", "x9y1"}, {{"pose", 0, 1}, {"", 2, 3}, {"x9y", 4, 4}}},
      {{"jump10", "jump9", "Jump8", "jump", "jump"}, {{"jump", 0, 1}, {"Jump", 2, 2}, {"jump", 3, 4}}},
  };
  for (const Cas& c : cas) {
    // A fresh copy for each row, with its five frames renamed; the geometry stays valid, so only
    // the grouping can differ.
    std::vector<uint8_t> octets = Md2_Minuscule();
    for (int i = 0; i < 5; ++i) Nomme_Image(octets, i, c.noms[size_t(i)]);
    const Modele_Images_Cles m = Md2_Lu(octets);
    ASSERT_EQ(m.animations.size(), c.animations.size()) << c.noms[0];
    for (size_t i = 0; i < c.animations.size(); ++i) {
      EXPECT_EQ(m.animations[i].nom, std::get<0>(c.animations[i])) << c.noms[0];
      EXPECT_EQ(m.animations[i].premiere, std::get<1>(c.animations[i])) << c.noms[0];
      EXPECT_EQ(m.animations[i].derniere, std::get<2>(c.animations[i])) << c.noms[0];
    }
  }
}

// Each row makes one change to a valid file, either a cut or one overwritten 32-bit value, so a
// refusal can be traced to that change alone.
TEST(Md2, BrokenFilesAreRefused) {
  struct Cas {
    const char* quoi;
    // Since 0 stands for the whole file, a zero length cannot be written in the table. The row
    // called "empty" keeps one byte, and the zero-length call comes after the loop.
    size_t coupe;            // keep this many bytes (0: all)
    int offset = -1;         // then write valeur there
    int32_t valeur = 0;
  };
  // Values are written little-endian, so one write can cover two 16-bit indices: 0x00050000 at
  // Md2_Triangles + 8 sets the second texture index to 0 and the third to 5, with only 3
  // coordinates present. Vertex index 3 is one past the last of 3 vertices. The offset 0x7FFFFFF0
  // plus the size of the frames exceeds the 32-bit signed range, so a bounds check must not wrap.
  // The absurd scale is finite, so a test for NaN and infinity alone would let it through.
  const Cas cas[] = {
      {"empty", 1},
      {"cut in the header", 60},
      {"cut in the skins", 100},
      {"cut in the texture coordinates", 140},
      {"cut in the triangles", 150},
      {"cut in the first frame", 180},
      {"cut in the last frame", 410},
      {"cut in the GL commands", 430},
      {"one byte short", Md2_Fin - 1},
      {"bad ident", 0, 0, 0x49445032},  // "2PDI"
      {"version 7", 0, 4, 7},
      {"version 9", 0, 4, 9},
      {"zero skin width", 0, 8, 0},
      {"zero skin height", 0, 12, 0},
      {"huge skin", 0, 8, 5000},
      {"frame size too small", 0, 16, 40},
      {"frame size huge", 0, 16, 0x7FFFFFFF},
      {"negative skins", 0, 20, -1},
      {"no vertex", 0, 24, 0},
      {"huge vertex count", 0, 24, 5000},
      {"negative vertex count", 0, 24, -3},
      {"no texture coordinate", 0, 28, 0},
      {"huge texture coordinate count", 0, 28, 0x40000000},
      {"no triangle", 0, 32, 0},
      {"huge triangle count", 0, 32, 9000},
      {"more triangles than the file holds", 0, 32, 40},
      {"huge GL command count", 0, 36, 0x7FFFFFFF},
      {"no frame", 0, 40, 0},
      {"huge frame count", 0, 40, 2000},
      {"more frames than the file holds", 0, 40, 6},
      {"skins past the end", 0, 44, Md2_Fin - 10},
      {"coordinates past the end", 0, 48, Md2_Fin - 8},
      {"triangles past the end", 0, 52, Md2_Fin - 4},
      {"frames past the end", 0, 56, Md2_Fin - 100},
      {"commands past the end", 0, 60, Md2_Fin - 8},
      {"end past the file", 0, 64, Md2_Fin + 1},
      {"negative offset", 0, 56, -156},
      {"offset into the header", 0, 52, 8},
      {"offset overflowing", 0, 56, 0x7FFFFFF0},
      {"vertex index out of range", 0, Md2_Triangles, 3},
      {"texture index out of range", 0, Md2_Triangles + 8, 0x00050000},
      {"scale not a number", 0, Md2_Images, 0x7FC00000},
      {"translate infinite", 0, Md2_Images + 12, 0x7F800000},
      {"scale absurd", 0, Md2_Images + 4, 0x5F000000},  // about 9e18
  };
  for (const Cas& c : cas) {
    std::vector<uint8_t> octets = Md2_Minuscule();
    if (c.coupe) octets.resize(c.coupe);
    if (c.offset >= 0) Ecrit_Entier(octets, size_t(c.offset), c.valeur);
    Modele_Images_Cles m;
    // Puts stale frames in the output beforehand: a refused read has to clear them, not merely
    // leave the model as it was.
    m.images.resize(2);
    std::string raison;
    EXPECT_FALSE(Lit_Md2_Octets(octets.data(), octets.size(), m, raison)) << c.quoi;
    EXPECT_FALSE(raison.empty()) << c.quoi;
    EXPECT_TRUE(m.images.empty() && m.sommets.empty() && m.animations.empty()) << c.quoi;
  }
  Modele_Images_Cles m;
  std::string raison;
  // A null pointer with length zero must be refused like any other bad input, without being read.
  EXPECT_FALSE(Lit_Md2_Octets(nullptr, 0, m, raison));
}

// Damages a valid file 600 times and accepts two outcomes: a refusal with a reason, or a model
// whose indices, array sizes and frame ranges agree with each other.
TEST(Md2, RandomDamageNeverBreaksTheReader) {
  const std::vector<uint8_t> bon = Md2_Minuscule();
  // The fixed seed repeats the same damage on each run, so a failure can be reproduced. Adding or
  // removing a call to alea changes the damage that follows it.
  std::mt19937 alea(20261227);
  int acceptes = 0;
  for (int essai = 0; essai < 600; ++essai) {
    std::vector<uint8_t> octets = bon;
    const int flips = 1 + int(alea() % 6);
    for (int f = 0; f < flips; ++f) {
      // Most damage in the header, where the counts and offsets are.
      const size_t ou = (alea() % 2) ? alea() % 68 : alea() % octets.size();
      // Two times in three a single bit is flipped, which gives values close to valid ones;
      // otherwise the whole byte is replaced.
      octets[ou] = (alea() % 3) ? uint8_t(octets[ou] ^ (1u << (alea() % 8))) : uint8_t(alea());
    }
    // One file in four is also cut, to between 0 and size - 1 bytes, so it is shorter than what
    // its header describes. This comes last because the damage above draws its positions from the
    // full size.
    if (alea() % 4 == 0) octets.resize(alea() % octets.size());
    Modele_Images_Cles m;
    std::string raison;
    if (!Lit_Md2_Octets(octets.data(), octets.size(), m, raison)) {
      EXPECT_FALSE(raison.empty());
      continue;
    }
    ++acceptes;
    // What is accepted is consistent.
    ASSERT_FALSE(m.images.empty());
    const size_t sommets = m.Nombre_Sommets();
    // Texture coordinates go with corners, positions and normals with vertices; the indices in
    // sommets link the two, so each must stay below the vertex count.
    EXPECT_EQ(m.coordonnees_texture.size(), m.sommets.size());
    for (uint32_t s : m.sommets) EXPECT_LT(s, sommets);
    for (const Modele_Image& i : m.images) {
      EXPECT_EQ(i.positions.size(), sommets);
      // Stops the test on a mismatch, while the position check above lets it go on.
      ASSERT_EQ(i.normales.size(), sommets);
      for (const Vecteur_3& n : i.normales)
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    }
    // The animations must cover the frames in order without gap or overlap. For the undamaged file
    // suivante goes 0, 2, 5 and ends on the frame count.
    int suivante = 0;
    for (const Modele_Animation& a : m.animations) {
      EXPECT_EQ(a.premiere, suivante);
      EXPECT_GE(a.derniere, a.premiere);
      suivante = a.derniere + 1;
    }
    EXPECT_EQ(suivante, int(m.images.size()));
  }
  // Without this check the test would still pass if the reader refused all 600 files and the
  // consistency checks were skipped.
  EXPECT_GT(acceptes, 0);  // some flips only touch names or coordinates
}

TEST(Md2, ReadsFromDisk) {
  QTemporaryDir dossier;
  const std::string chemin = dossier.filePath("tiny.md2").toStdString();
  ASSERT_TRUE(Ecrit_Fichier(chemin, Md2_Minuscule()));
  Modele_Images_Cles m;
  std::string raison;
  EXPECT_TRUE(Lit_Md2(chemin, m, raison)) << raison;
  EXPECT_EQ(m.images.size(), 5u);
  // The model still holds five frames from the good read, so these calls also show that a failed
  // load empties it. The second path is the directory itself, which exists but cannot be read as a
  // file.
  for (const std::string& mauvais : {dossier.filePath("missing.md2").toStdString(),
                                     dossier.path().toStdString()}) {
    EXPECT_FALSE(Lit_Md2(mauvais, m, raison)) << mauvais;
    EXPECT_FALSE(raison.empty());
    EXPECT_TRUE(m.images.empty());
  }
}

// ---- 3DS ---------------------------------------------------------------------

TEST(Modele3ds, ReadsATriangleWithItsNodeChain) {
  QTemporaryDir dossier;
  const std::string chemin = dossier.filePath("tri.3ds").toStdString();
  // The two triples of offsets add up along the chain of nodes: (10 + 100, 20 + 0, 30 - 50) puts
  // the triangle's origin corner at (110, 20, -20).
  ASSERT_TRUE(Ecrit_Fichier(chemin, Trois_Ds_Triangle(10, 20, 30, 100, 0, -50)));
  Modele_Maillage m;
  std::string raison;
  ASSERT_TRUE(Lit_3ds(chemin, m, raison)) << raison;
  ASSERT_EQ(m.Nombre_Triangles(), 1u);
  ASSERT_EQ(m.normales.size(), 3u);
  ASSERT_EQ(m.coordonnees_texture.size(), 3u);
  ASSERT_EQ(m.couleurs.size(), 3u);
  // Each corner keeps its texture coordinates: (0,0) at the origin corner,
  // (1,0) at the x corner, (0,1) at the y corner.
  for (size_t i = 0; i < 3; ++i) {
    // Takes the node offset away again, so each corner can be recognised by its place in the unit
    // triangle and the test does not depend on which corner comes first.
    const Vecteur_3 local = m.positions[i] - Vecteur_3{110, 20, -20};
    // x and y must each be 0 or 1 and z must be 0; the limit on the sum rules out (1,1), which is
    // not a corner of this triangle.
    const bool connu = (std::fabs(local.x) < 1e-4f || std::fabs(local.x - 1) < 1e-4f) &&
                       (std::fabs(local.y) < 1e-4f || std::fabs(local.y - 1) < 1e-4f) &&
                       std::fabs(local.z) < 1e-4f && local.x + local.y < 1.5f;
    EXPECT_TRUE(connu) << local.x << " " << local.y << " " << local.z;
    EXPECT_NEAR(m.coordonnees_texture[i].x, local.x, 1e-4f);
    EXPECT_NEAR(m.coordonnees_texture[i].y, local.y, 1e-4f);
    Attend_Proche(m.normales[i], {0, 0, 1});
    EXPECT_FLOAT_EQ(m.couleurs[i].r, 1.0f);
    EXPECT_FLOAT_EQ(m.couleurs[i].g, 0.0f);
    EXPECT_FLOAT_EQ(m.couleurs[i].b, 0.0f);
  }
  // Counter-clockwise seen from +z, as in the file.
  const Vecteur_3 n = Produit_Vectoriel(m.positions[1] - m.positions[0], m.positions[2] - m.positions[0]);
  // This also catches a repeated corner, which the loop would accept: two equal corners make the
  // cross product zero.
  EXPECT_GT(n.z, 0);
}

TEST(Modele3ds, OtherFilesAreRefused) {
  QTemporaryDir dossier;
  const std::vector<uint8_t> bon = Trois_Ds_Triangle(0, 0, 0);
  // A 3DS chunk starts with a 2-byte identifier and a 4-byte length, so six bytes are exactly the
  // header of the main chunk.
  std::vector<uint8_t> sans_triangle(bon.begin(), bon.begin() + 6);
  // The length at offset 2 counts the header itself, so 6 describes a well-formed chunk with
  // nothing inside. The file must be refused for having no triangle, not for a wrong length.
  Ecrit_Entier(sans_triangle, 2, 6);  // the main chunk alone
  const std::string texte = "solid nothing\nendsolid nothing\n";
  const struct {
    const char* nom;
    std::vector<uint8_t> octets;
  } cas[] = {
      {"md2.3ds", Md2_Minuscule()},
      {"text.3ds", std::vector<uint8_t>(texte.begin(), texte.end())},
      {"empty.3ds", {}},
      {"bare.3ds", sans_triangle},
      {"cut.3ds", std::vector<uint8_t>(bon.begin(), bon.begin() + 40)},
  };
  for (const auto& c : cas) {
    const std::string chemin = dossier.filePath(c.nom).toStdString();
    ASSERT_TRUE(Ecrit_Fichier(chemin, c.octets));
    Modele_Maillage m;
    // Stale positions, to check that a refused file leaves the mesh empty.
    m.positions.resize(3);
    std::string raison;
    EXPECT_FALSE(Lit_3ds(chemin, m, raison)) << c.nom;
    EXPECT_FALSE(raison.empty()) << c.nom;
    EXPECT_TRUE(m.positions.empty()) << c.nom;
  }
  Modele_Maillage m;
  std::string raison;
  EXPECT_FALSE(Lit_3ds(dossier.filePath("missing.3ds").toStdString(), m, raison));
}

// ---- Animation ---------------------------------------------------------------

// Vertex 0 of frame i of the tiny model is at x = i: the pose tells where
// the animation stands.
float Place(const Animateur& a) { return a.Positions().at(0).x; }

// Follows one animator through a whole play. The rows are steps, not absolute times, and each goes
// on from the state left by the one before, so their order matters.
TEST(Animation3d, PlayRunsOnceThenStopsOnTheLastFrame) {
  const Modele_Images_Cles m = Md2_Lu(Md2_Minuscule());
  Animateur a(m);
  EXPECT_EQ(a.Mode(), Mode_Animation::Aucun);
  EXPECT_FLOAT_EQ(Place(a), 0);
  a.Avance(1000);
  EXPECT_FLOAT_EQ(Place(a), 0);  // mode none: nothing moves

  a.Joue(1, Mode_Animation::Une_Fois);  // "run", frames 2 to 4
  EXPECT_EQ(a.Animation(), 1);
  // Blend from frame 0 into frame 2 over 100 ms, then 10 frames a second.
  const struct {
    double pas;
    float place;
    Mode_Animation mode;
  } etapes[] = {
      {50, 1.0f, Mode_Animation::Une_Fois},  {50, 2.0f, Mode_Animation::Une_Fois},
      {25, 2.25f, Mode_Animation::Une_Fois}, {100, 3.25f, Mode_Animation::Une_Fois},
      {75, 4.0f, Mode_Animation::Aucun},     {500, 4.0f, Mode_Animation::Aucun},
  };
  for (const auto& e : etapes) {
    a.Avance(e.pas);
    EXPECT_NEAR(Place(a), e.place, 1e-4f);
    EXPECT_EQ(a.Mode(), e.mode);
  }
  EXPECT_EQ(a.Image(), 4);

  // One long step lands on the last frame as well.
  a.Joue(0, Mode_Animation::Une_Fois);
  // The time left after the 100 ms blend is spent on the animation within the same call, and what
  // exceeds its end is dropped.
  a.Avance(10000);
  EXPECT_NEAR(Place(a), 1.0f, 1e-4f);
  EXPECT_EQ(a.Mode(), Mode_Animation::Aucun);
}

// The loop has a segment of its own from the last frame back to the first, so three frames take
// 300 ms, not 200.
TEST(Animation3d, LoopWrapsFromTheLastFrameToTheFirst) {
  const Modele_Images_Cles m = Md2_Lu(Md2_Minuscule());
  Animateur a(m);
  a.Joue(1, Mode_Animation::Boucle);  // frames 2, 3, 4, back to 2
  a.Avance(100);
  EXPECT_NEAR(Place(a), 2.0f, 1e-4f);
  // After 4.0 the pose slides back through 3.0, halfway between frames 4 and 2, instead of jumping
  // to 2.
  const float places[] = {2.5f, 3.0f, 3.5f, 4.0f, 3.0f, 2.0f, 2.5f};
  for (float p : places) {
    a.Avance(50);
    EXPECT_NEAR(Place(a), p, 1e-4f);
    EXPECT_EQ(a.Mode(), Mode_Animation::Boucle);
  }
  a.Avance(300 * 1000);  // whole turns of 300 ms
  // The tolerance is wider here because a long step leaves more rounding error in the phase.
  EXPECT_NEAR(Place(a), 2.5f, 1e-3f);
  // Between two frames, Image gives the one being left: 2 at place 2.5.
  EXPECT_EQ(a.Image(), 2);
}

TEST(Animation3d, StepsThatAreNotTimeAreIgnored) {
  const Modele_Images_Cles m = Md2_Lu(Md2_Minuscule());
  Animateur a(m);
  a.Joue(1, Mode_Animation::Boucle);
  a.Avance(100 + 50);
  // The steps run one after another on the same animator, so a NaN or an infinity kept in its
  // clock would also spoil the rounds that follow.
  for (double pas : {0.0, -50.0, double(NAN), double(INFINITY), -double(INFINITY)}) {
    a.Avance(pas);
    EXPECT_NEAR(Place(a), 2.5f, 1e-4f) << pas;
    EXPECT_EQ(a.Mode(), Mode_Animation::Boucle);
  }
}

// A switch must start from the pose on display, even when it lies between two frames, and reach
// the new animation's first frame 100 ms later.
TEST(Animation3d, SwitchingBlendsFromThePresentPose) {
  const Modele_Images_Cles m = Md2_Lu(Md2_Minuscule());
  Animateur a(m);
  a.Joue(1, Mode_Animation::Boucle);
  // 100 ms of blend, then one and a half frames past frame 2.
  a.Avance(100 + 150);
  EXPECT_NEAR(Place(a), 3.5f, 1e-4f);
  a.Joue(0, Mode_Animation::Boucle);
  EXPECT_NEAR(Place(a), 3.5f, 1e-4f);  // no jump at the switch
  EXPECT_TRUE(a.En_Transition());
  a.Avance(50);
  EXPECT_NEAR(Place(a), 1.75f, 1e-4f);  // halfway from 3.5 to frame 0
  a.Avance(50);
  EXPECT_NEAR(Place(a), 0.0f, 1e-4f);
  EXPECT_FALSE(a.En_Transition());
  a.Avance(50);
  // Only now does the new animation advance: 50 ms is half of the way from frame 0 to frame 1.
  EXPECT_NEAR(Place(a), 0.5f, 1e-4f);
}

// With an index outside the list, above or below, the current animation and its position are kept
// and no blend starts; the mode is still taken over.
TEST(Animation3d, IndexBeyondTheListOnlySetsTheMode) {
  const Modele_Images_Cles m = Md2_Lu(Md2_Minuscule());
  Animateur a(m);
  a.Joue(0, Mode_Animation::Boucle);
  a.Avance(100 + 50);
  EXPECT_NEAR(Place(a), 0.5f, 1e-4f);
  a.Joue(500, Mode_Animation::Une_Fois);
  EXPECT_EQ(a.Animation(), 0);
  EXPECT_EQ(a.Mode(), Mode_Animation::Une_Fois);
  EXPECT_FALSE(a.En_Transition());
  a.Avance(50);
  // Had the animation been restarted, the pose would be halfway through a blend from 0.5 to 0, at
  // 0.25.
  EXPECT_NEAR(Place(a), 1.0f, 1e-4f);  // went on where it was, to its last frame
  EXPECT_EQ(a.Mode(), Mode_Animation::Aucun);
  a.Joue(-1, Mode_Animation::Boucle);
  EXPECT_EQ(a.Animation(), 0);
  EXPECT_EQ(a.Mode(), Mode_Animation::Boucle);
}

TEST(Animation3d, StopKeepsThePose) {
  const Modele_Images_Cles m = Md2_Lu(Md2_Minuscule());
  Animateur a(m);
  a.Joue(1, Mode_Animation::Boucle);
  a.Avance(100 + 50);
  a.Arrete();
  EXPECT_EQ(a.Mode(), Mode_Animation::Aucun);
  a.Avance(1000);
  EXPECT_NEAR(Place(a), 2.5f, 1e-4f);
  // Stopped in the middle of a blend, too.
  a.Joue(0, Mode_Animation::Une_Fois);
  a.Avance(40);
  const float place = Place(a);
  // After 40 of the 100 ms, 60 % of the old pose remains, and the target frame lies at x = 0, so
  // the pose stands at 1.5.
  EXPECT_NEAR(place, 2.5f * 0.6f, 1e-4f);
  a.Arrete();
  a.Avance(1000);
  // Stopping freezes the blended pose as it is; it neither jumps to the target frame nor completes
  // the blend later.
  EXPECT_FLOAT_EQ(Place(a), place);
}

TEST(Animation3d, NormalsAreInterpolatedAndRenormalised) {
  Modele_Images_Cles m;
  // One vertex used by all three corners is enough for a consistent model with one triangle.
  m.sommets = {0, 0, 0};
  m.coordonnees_texture.resize(3);
  m.images = {{"turn1", {{0, 0, 0}}, {{1, 0, 0}}}, {"turn2", {{2, 0, 0}}, {{0, 1, 0}}}};
  m.animations = {{"turn", 0, 1}};
  Animateur a(m);
  a.Joue(0, Mode_Animation::Une_Fois);
  // The first 100 ms blend frame 0 into itself and change nothing. The next 50 ms mix the normals
  // to (0.5, 0.5, 0), whose length is about 0.707; scaled back to length 1, each component is
  // sqrt(0.5).
  a.Avance(100 + 50);
  Attend_Proche(a.Positions()[0], {1, 0, 0});
  Attend_Proche(a.Normales()[0], {std::sqrt(0.5f), std::sqrt(0.5f), 0});

  Modele_Images_Cles vide;
  // A model without frames or animations must survive construction, Joue and Avance, and give an
  // empty pose.
  Animateur b(vide);
  b.Joue(0, Mode_Animation::Boucle);
  b.Avance(100);
  EXPECT_TRUE(b.Positions().empty());
}

// ---- Collisions --------------------------------------------------------------

Forme_Collision Point(const Vecteur_3& p) {
  // The position goes into centre while genre and the world matrix keep their defaults; the
  // helpers below place their shapes through the matrix instead.
  Forme_Collision f;
  f.centre = p;
  return f;
}
Forme_Collision Sphere(float rayon, const Matrice_4& monde) {
  Forme_Collision f;
  f.genre = Genre_Collision::Sphere;
  f.rayon = rayon;
  f.monde = monde;
  return f;
}
Forme_Collision Boite(const Vecteur_3& demi, const Matrice_4& monde) {
  Forme_Collision f;
  f.genre = Genre_Collision::Cube;
  // Half sizes: {1, 1, 1} is a box from -1 to 1, two units wide.
  f.demi_tailles = demi;
  f.monde = monde;
  return f;
}
Forme_Collision Ellipsoide(const Vecteur_3& rayons, const Matrice_4& monde) {
  // The radii share the demi_tailles field with boxes, so only the kind has to change.
  Forme_Collision f = Boite(rayons, monde);
  f.genre = Genre_Collision::Ellipsoide;
  return f;
}
Forme_Collision Faces(std::vector<Vecteur_3> triangles, const Matrice_4& monde) {
  Forme_Collision f;
  f.genre = Genre_Collision::Faces;
  // A flat list in which each three consecutive points form a triangle.
  f.triangles = std::move(triangles);
  f.monde = monde;
  return f;
}
Matrice_4 En(float x, float y, float z) { return Matrice_4::Translation({x, y, z}); }
// Takes degrees for readable tables. In En(...) * Tourne(...) the right-hand factor acts first:
// the shape turns about its own origin and is then moved.
Matrice_4 Tourne(const Vecteur_3& axe, float degres) {
  return Matrice_4::Rotation(axe, degres * Pi / 180);
}

// Many rows come in pairs just inside and just outside the limit. A box turned by 45 degrees
// reaches 1.414 along x: at 2.3 its corner is at 0.886, inside the other box, and at 2.5 it is at
// 1.086, outside.
TEST(Collisions3d, PairsOfShapes) {
  const Vecteur_3 un{1, 1, 1};
  // The default matrix serves as the identity, so these shapes stay where they are defined.
  const Matrice_4 I;
  // Reach of a unit box turned by 45 degrees. In the edge rows two such edges face each other
  // along x, at right angles; x is a face normal of neither box, so only the cross product of the
  // two edges finds the gap of 0.05.
  const float r2 = std::sqrt(2.0f);
  const std::vector<Vecteur_3> tri_xy = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
  // Stands upright in the plane y = 0 and crosses tri_xy at z = 0, between x = -0.25 and 0.25.
  // Raised by 1.1, its lowest point is 0.1 above that plane.
  const std::vector<Vecteur_3> tri_xz = {{0, 0, -1}, {0.5f, 0, 1}, {-0.5f, 0, 1}};
  const struct {
    const char* quoi;
    // An unevenly scaled sphere stays a sphere with the largest scale as its factor: with {1, 3,
    // 1} the point at x = 2.9 is hit too. Ellipsoids do follow their axes: (2.5, 0.6, 0) gives
    // 6.25 / 9 + 0.36 = 1.05, just outside. Shapes without any extent act as a point at their
    // matrix position, but a box that is flat in one direction keeps its area.
    Forme_Collision a, b;
    // Contact counts as a collision: unit boxes or unit spheres exactly 2 apart are expected to
    // hit.
    bool attendu;
  } cas[] = {
      {"boxes overlapping", Boite(un, I), Boite(un, En(1.5f, 0, 0)), true},
      {"boxes apart", Boite(un, I), Boite(un, En(2.5f, 0, 0)), false},
      {"boxes touching", Boite(un, I), Boite(un, En(2, 0, 0)), true},
      {"boxes touching at a corner", Boite(un, I), Boite(un, En(2, 2, 2)), true},
      {"rotated box reaching in", Boite(un, I), Boite(un, En(2.3f, 0, 0) * Tourne({0, 0, 1}, 45)), true},
      {"rotated box short of it", Boite(un, I), Boite(un, En(2.5f, 0, 0) * Tourne({0, 0, 1}, 45)), false},
      {"edges crossing", Boite(un, Tourne({0, 0, 1}, 45)),
       Boite(un, En(2 * r2 - 0.05f, 0, 0) * Tourne({0, 1, 0}, 45)), true},
      {"edges apart, only across both edges", Boite(un, Tourne({0, 0, 1}, 45)),
       Boite(un, En(2 * r2 + 0.05f, 0, 0) * Tourne({0, 1, 0}, 45)), false},
      {"scaled box", Boite(un, Matrice_4::Echelle({3, 1, 1})), Boite(un, En(3.9f, 0, 0)), true},
      {"box inside a box", Boite({5, 5, 5}, I), Boite(un, En(1, 1, 1)), true},

      {"scaled sphere, long axis", Sphere(1, Matrice_4::Echelle({1, 3, 1})), Point({0, 2.9f, 0}), true},
      {"scaled sphere, short axis scaled too", Sphere(1, Matrice_4::Echelle({1, 3, 1})), Point({2.9f, 0, 0}), true},
      {"scaled sphere, beyond", Sphere(1, Matrice_4::Echelle({1, 3, 1})), Point({0, 3.1f, 0}), false},
      {"spheres touching", Sphere(1, I), Sphere(1, En(2, 0, 0)), true},
      {"spheres apart", Sphere(1, I), Sphere(1, En(2.01f, 0, 0)), false},
      {"sphere on a box face", Sphere(1, En(1.9f, 0, 0)), Boite(un, I), true},
      {"sphere off a box face", Sphere(1, En(2.1f, 0, 0)), Boite(un, I), false},
      {"sphere near a box corner", Sphere(1, En(1.6f, 1.6f, 0)), Boite(un, I), true},
      {"sphere off a box corner", Sphere(1, En(1.8f, 1.8f, 0)), Boite(un, I), false},
      {"sphere inside a box", Sphere(0.1f, En(0.2f, 0, 0)), Boite(un, I), true},
      {"sphere near a rotated box", Sphere(1, En(2.3f, 0, 0)), Boite(un, Tourne({0, 0, 1}, 45)), true},
      {"sphere on a triangle", Sphere(0.5f, En(0, 0, 0.5f)), Faces(tri_xy, I), true},
      {"sphere beside a triangle", Sphere(0.5f, En(0, -1.6f, 0)), Faces(tri_xy, I), false},

      {"point inside a scaled box", Boite(un, En(5, 0, 0) * Matrice_4::Echelle({2, 1, 1})), Point({6.5f, 0, 0}), true},
      {"point outside a scaled box", Boite(un, En(5, 0, 0) * Matrice_4::Echelle({2, 1, 1})), Point({5, 1.5f, 0}), false},
      {"point in a rotated box's corner gap", Boite(un, Tourne({0, 0, 1}, 45)), Point({0.9f, 0.9f, 0}), false},
      {"point on a box face", Point({1, 0.3f, 0}), Boite(un, I), true},
      {"same points", Point({1, 2, 3}), Point({1, 2, 3}), true},
      {"different points", Point({1, 2, 3}), Point({1, 2, 3.1f}), false},

      {"triangles crossing", Faces(tri_xy, I), Faces(tri_xz, I), true},
      {"triangles apart", Faces(tri_xy, I), Faces(tri_xz, En(0, 0, 1.1f)), false},
      {"triangle beside another's edge", Faces(tri_xy, I), Faces(tri_xz, En(0, -1.2f, 0)), false},
      {"coplanar triangles overlapping", Faces(tri_xy, I), Faces(tri_xy, En(0.5f, 0.5f, 0)), true},
      {"coplanar triangles apart", Faces(tri_xy, I), Faces(tri_xy, En(0, 2.1f, 0) * Tourne({0, 0, 1}, 180)), false},
      {"triangles sharing an edge", Faces(tri_xy, I), Faces({{-1, -1, 0}, {1, -1, 0}, {0, -1, 1}}, I), true},
      {"mesh of two triangles, second one hits",
       Faces({{10, 10, 10}, {11, 10, 10}, {10, 11, 10}, {-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, I),
       Faces(tri_xz, I), true},
      {"triangle through a box corner", Boite(un, I), Faces({{0, 1.25f, 1.25f}, {1.25f, 0, 1.25f}, {1.25f, 1.25f, 0}}, I), true},
      {"triangle off a box corner", Boite(un, I), Faces({{0.2f, 1.5f, 1.5f}, {1.5f, 0.2f, 1.5f}, {1.5f, 1.5f, 0.2f}}, I), false},
      {"triangle inside a box", Boite({3, 3, 3}, I), Faces(tri_xy, I), true},

      {"point inside an ellipsoid", Ellipsoide({3, 1, 1}, I), Point({2.9f, 0, 0}), true},
      {"point outside an ellipsoid", Ellipsoide({3, 1, 1}, I), Point({0, 1.1f, 0}), false},
      {"point off an ellipsoid's slope", Ellipsoide({3, 1, 1}, I), Point({2.5f, 0.6f, 0}), false},
      {"turned ellipsoid", Ellipsoide({3, 1, 1}, Tourne({0, 0, 1}, 90)), Point({0, 2.9f, 0}), true},
      {"box at an ellipsoid's tip", Ellipsoide({3, 1, 1}, I), Boite({0.6f, 0.6f, 0.6f}, En(3.5f, 0, 0)), true},
      {"box beside an ellipsoid", Ellipsoide({3, 1, 1}, I), Boite({0.6f, 0.6f, 0.6f}, En(0, 1.7f, 0)), false},
      {"sphere touching an ellipsoid", Ellipsoide({3, 1, 1}, I), Sphere(0.5f, En(0, 1.4f, 0)), true},
      {"sphere beside an ellipsoid", Sphere(0.5f, En(0, 1.6f, 0)), Ellipsoide({3, 1, 1}, I), false},
      {"sphere off an ellipsoid's tip", Sphere(0.5f, En(3.6f, 0, 0)), Ellipsoide({3, 1, 1}, I), false},
      {"ellipsoids tip to tip", Ellipsoide({3, 1, 1}, I), Ellipsoide({3, 1, 1}, En(5.9f, 0, 0)), true},
      {"ellipsoids apart", Ellipsoide({3, 1, 1}, I), Ellipsoide({3, 1, 1}, En(6.1f, 0, 0)), false},
      {"ellipsoids crossed", Ellipsoide({3, 1, 1}, I), Ellipsoide({3, 1, 1}, En(3.9f, 0, 0) * Tourne({0, 0, 1}, 90)), true},
      {"ellipsoids crossed apart", Ellipsoide({3, 1, 1}, I), Ellipsoide({3, 1, 1}, En(4.2f, 0, 0) * Tourne({0, 0, 1}, 90)), false},
      {"triangle through an ellipsoid", Ellipsoide({3, 1, 1}, I), Faces(tri_xz, En(2.5f, 0, 0)), true},

      {"sphere without radius is a point", Sphere(0, En(1, 0, 0)), Boite(un, I), true},
      {"sphere without radius, outside", Sphere(0, En(1.1f, 0, 0)), Boite(un, I), false},
      {"box without extent is a point", Boite({0, 0, 0}, En(0.5f, 0, 0)), Sphere(1, I), true},
      {"faces without triangle are a point", Faces({}, En(5, 0, 0)), Point({5, 0, 0}), true},
      {"ellipsoid without radius is a point", Ellipsoide({0, 0, 0}, En(3, 0, 0)), Boite(un, I), false},
      {"flat box", Boite({1, 1, 0}, I), Point({0.5f, 0.5f, 0}), true},
      {"flat box, beside", Boite({1, 1, 0}, I), Point({1.5f, 0.5f, 0}), false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Collision_3D(c.a, c.b), c.attendu) << c.quoi;
    // The answer must not depend on the order of the arguments, although the two shapes are often
    // of different kinds.
    EXPECT_EQ(Collision_3D(c.b, c.a), c.attendu) << c.quoi << " (swapped)";
  }
}

// Checks the storage order and the product order together, as the shape tables above rely on both.
TEST(Collisions3d, MatricesAreColumnMajor) {
  const Matrice_4 m = Matrice_4::Translation({1, 2, 3}) * Tourne({0, 0, 1}, 90) *
                      Matrice_4::Echelle({2, 2, 2});
  EXPECT_FLOAT_EQ(m.m[12], 1);
  EXPECT_FLOAT_EQ(m.m[13], 2);
  EXPECT_FLOAT_EQ(m.m[14], 3);
  // Scaling gives (2, 0, 0), the turn (0, 2, 0) and the translation (1, 4, 3). A direction,
  // checked next, skips the last step.
  Attend_Proche(m.Point({1, 0, 0}), {1, 4, 3});
  Attend_Proche(m.Direction({1, 0, 0}), {0, 2, 0});
  // The arguments are row, then column: column 0 is the image of the x axis, (0, 2, 0). Swapped,
  // they would read -2.
  EXPECT_NEAR(m(1, 0), 2, 1e-5f);
}

TEST(Collisions3d, BoundsOfAMesh) {
  Modele_Maillage m;
  m.positions = {{-1, 0, 2}, {3, 4, 2}, {1, -2, 6}};
  const Boite_Englobante b = Boite_De(m);
  ASSERT_FALSE(b.vide);
  Attend_Proche(b.minimum, {-1, -2, 2});
  Attend_Proche(b.maximum, {3, 4, 6});
  Attend_Proche(b.Centre(), {1, 1, 4});
  const Sphere_Englobante s = Sphere_De(m);
  Attend_Proche(s.centre, {1, 1, 4});
  // The vertex (3, 4, 2) is (2, 3, -2) away from the centre, which gives sqrt(17), about 4.12.
  EXPECT_NEAR(s.rayon, std::sqrt(4.0f + 9 + 4), 1e-5f);
  // A mesh without vertices is marked by the vide flag, and its sphere has radius zero.
  EXPECT_TRUE(Boite_De(Modele_Maillage{}).vide);
  EXPECT_EQ(Sphere_De(Modele_Maillage{}).rayon, 0);

  // Shapes made from the mesh, placed by their world matrix.
  const Matrice_4 monde = En(10, 0, 0);
  // Moved by 10, the box spans 9 to 13 in x, so 12.9 is inside and 13.1 is not.
  EXPECT_TRUE(Collision_3D(Forme_De(Genre_Collision::Cube, m, monde), Point({12.9f, 3.9f, 5.9f})));
  EXPECT_FALSE(Collision_3D(Forme_De(Genre_Collision::Cube, m, monde), Point({13.1f, 0, 4})));
  EXPECT_TRUE(Collision_3D(Forme_De(Genre_Collision::Sphere, m, monde), Point({11, 1, 4 + 4.1f})));
  // The same point near the corner that hits the box misses the ellipsoid, which curves away from
  // the corners, while a point 2.9 along its y axis, where the half size is 3, is still inside.
  EXPECT_FALSE(Collision_3D(Forme_De(Genre_Collision::Ellipsoide, m, monde), Point({12.9f, 3.9f, 5.9f})));
  EXPECT_TRUE(Collision_3D(Forme_De(Genre_Collision::Ellipsoide, m, monde), Point({11, 3.9f, 4})));
  // In mesh coordinates this is (1, 2, 2), the middle of the edge from (-1, 0, 2) to (3, 4, 2), so
  // a point on the border counts. Raised by 0.1 it leaves the surface.
  EXPECT_TRUE(Collision_3D(Forme_De(Genre_Collision::Faces, m, monde), Point({11, 2, 2})));
  EXPECT_FALSE(Collision_3D(Forme_De(Genre_Collision::Faces, m, monde), Point({11, 2, 2.1f})));
  // The point kind sits at the origin of the world matrix, not at the centre of the mesh, which
  // would be (11, 1, 4).
  EXPECT_TRUE(Collision_3D(Forme_De(Genre_Collision::Point, m, monde), Point({10, 0, 0})));
}

}  // namespace
