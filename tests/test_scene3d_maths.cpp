// The 3D scene's nodes and shapes without GL: angles, moves, parents,
// visibility, deletion, aiming, materials and the shared shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "platform/scene3d/geometrie_3d.h"
#include "platform/scene3d/noeud_3d.h"

using namespace scene3d;

namespace {

// Compares each axis on its own, so a failure names the components that differ. The default
// tolerance absorbs the rounding of float sines and cosines.
void Proche(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// False as soon as one component is NaN or infinite.
bool Fini(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

TEST(Scene3D_Noeuds, NewNodeHasItsDefaults) {
  Noeud_3D n;
  Proche(n.Position(), {0, 0, 0});
  Proche(n.Direction(), {0, 0, 1});
  Proche(n.Haut(), {0, 1, 0});
  Proche(n.Droite(), {1, 0, 0});  // up × direction
  Proche(n.Echelle(), {1, 1, 1});
  EXPECT_TRUE(n.Visible());
  EXPECT_EQ(n.Tag(), 0);
  Noeud_Camera c;
  // A camera starts out looking along -Z, as in OpenGL, while a plain node faces +Z.
  Proche(c.Direction(), {0, 0, -1});
  EXPECT_EQ(c.Champ(), 60);
}

TEST(Scene3D_Noeuds, EachAngleTurnsAboutItsOwnAxisByTheRightHandRule) {
  // One turn applied to a new node, with the direction and the up vector it must lead to. Checking
  // both fixes the whole orientation, since the direction alone would not show a roll.
  struct Cas {
    const char* nom;
    std::function<void(Noeud_3D&)> fixe;
    Vec3 direction, haut;
  };
  // A pitch of 90 turns Z to -Y and Y to Z. After it, up is (0, 0, 1), and a turn of 90 about that
  // takes (0, -1, 0) to (1, 0, 0). Turning first and pitching second ends at (0, -1, 0) instead:
  // each setter turns the node from where it stands, so the order of calls matters.
  const Cas cas[] = {
      {"pitch 90", [](Noeud_3D& n) { n.Fixe_Tangage(90); }, {0, -1, 0}, {0, 0, 1}},
      {"pitch -90", [](Noeud_3D& n) { n.Fixe_Tangage(-90); }, {0, 1, 0}, {0, 0, -1}},
      {"turn 90", [](Noeud_3D& n) { n.Fixe_Lacet(90); }, {1, 0, 0}, {0, 1, 0}},
      {"roll 90", [](Noeud_3D& n) { n.Fixe_Roulis(90); }, {0, 0, 1}, {-1, 0, 0}},
      {"turn 180", [](Noeud_3D& n) { n.Fixe_Lacet(180); }, {0, 0, -1}, {0, 1, 0}},
      // Angles apply in the order pitch, turn, roll: the turn is about the
      // up vector the pitch left.
      {"pitch 90 turn 90", [](Noeud_3D& n) { n.Fixe_Angles(90, 90, 0); }, {1, 0, 0}, {0, 0, 1}},
      {"turn 90 then pitch 90", [](Noeud_3D& n) { n.Fixe_Lacet(90); n.Fixe_Tangage(90); }, {0, -1, 0}, {1, 0, 0}},
      {"pitch 90 turn 90 roll 90", [](Noeud_3D& n) { n.Fixe_Angles(90, 90, 90); }, {1, 0, 0}, {0, -1, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new node for each case, because turns build on the orientation already there.
    Noeud_3D n;
    c.fixe(n);
    Proche(n.Direction(), c.direction);
    Proche(n.Haut(), c.haut);
  }
}

TEST(Scene3D_Noeuds, AnAngleReadsBackAndTheSameValueAgainTurnsNothing) {
  Noeud_3D n;
  n.Fixe_Angles(30, 45, 60);
  EXPECT_EQ(n.Tangage(), 30);
  EXPECT_EQ(n.Lacet(), 45);
  EXPECT_EQ(n.Roulis(), 60);
  Vec3 d = n.Direction(), h = n.Haut();
  n.Fixe_Angles(30, 45, 60);
  // Exact equality, not Proche: setting the angles again must leave the vectors bit for bit as
  // they were, so repeated calls add no rounding drift.
  EXPECT_EQ(n.Direction(), d);
  EXPECT_EQ(n.Haut(), h);
  // Setting a new value turns by the difference only: 45 then 90 is 90.
  Noeud_3D a, b;
  // Turns by 45 and then by 90 - 45 = 45. If the setter turned by the full value each time, the
  // node would end at 135.
  a.Fixe_Lacet(45);
  a.Fixe_Lacet(90);
  b.Fixe_Lacet(90);
  Proche(a.Direction(), b.Direction());
  // Relative turns add to the stored angle.
  Noeud_3D r;
  r.Vire(30);
  r.Vire(30);
  // The relative turn updates the stored angle as well as the vectors. Otherwise a later
  // Fixe_Lacet would work out its difference from an old value.
  EXPECT_FLOAT_EQ(r.Lacet(), 60);
  Noeud_3D s;
  s.Fixe_Lacet(60);
  Proche(r.Direction(), s.Direction());
}

TEST(Scene3D_Noeuds, ValuesAreSingleFloats) {
  Noeud_3D n;
  n.Fixe_Tangage(float(0.1));
  n.Fixe_Position({float(0.1), 0, 0});
  // 0.1 read back as a double is 0.100000001490116 (to 15 places), not 0.1.
  for (double lu : {double(n.Tangage()), double(n.Position().x)}) {
    // Widening a float to double is exact, so the rounding done when 0.1 became a float stays
    // visible: about 1.49e-9 too much. The tolerance of 1e-15 is fine enough to tell the two
    // values apart.
    EXPECT_NEAR(lu, 0.100000001490116, 1e-15);
    EXPECT_NE(lu, 0.1);
  }
}

TEST(Scene3D_Noeuds, MoveGoesAlongTheDirection) {
  Noeud_3D n;
  n.Avance(5);
  Proche(n.Position(), {0, 0, 5});
  n.Fixe_Lacet(90);
  n.Avance(2);
  // The turn changed the heading and not the place, so the 2 units are added along X to the (0, 0,
  // 5) already reached.
  Proche(n.Position(), {2, 0, 5});
  n.Avance(-3);
  // A negative distance goes backward without turning the node: 2 - 3 = -1 on X.
  Proche(n.Position(), {-1, 0, 5});
  Noeud_Camera c;
  c.Fixe_Position({0, 0, 5});
  c.Avance(1);
  // The camera faces -Z, so moving forward lowers its Z from 5 to 4.
  Proche(c.Position(), {0, 0, 4});
}

TEST(Scene3D_Noeuds, PositionsAreRelativeToTheParent) {
  Noeud_3D racine;
  // Nodes made with new and a parent belong to that parent and are deleted with it. The root is on
  // the stack, so the test needs no delete of its own.
  auto* pere = new Noeud_3D(&racine);
  pere->Fixe_Position({1, 0, 0});
  pere->Fixe_Lacet(90);  // its Z now points along world X
  pere->Fixe_Echelle({2, 2, 2});
  auto* fils = new Noeud_3D(pere);
  fils->Fixe_Position({0, 0, 2});
  // The parent's scale comes first, then its turn, then its position: (0, 0, 2) becomes (0, 0, 4),
  // the turn of 90 makes it (4, 0, 0), and adding (1, 0, 0) gives (5, 0, 0).
  Proche(fils->Position_Absolue(), {5, 0, 0});
  Proche(fils->Position(), {0, 0, 2});
  // A reparented node keeps its relative position and follows its new parent.
  auto* autre = new Noeud_3D(&racine);
  autre->Fixe_Position({0, 10, 0});
  fils->Fixe_Parent(autre);
  // The old parent's scale and turn no longer count: the same (0, 0, 2) is now only shifted by (0,
  // 10, 0).
  Proche(fils->Position_Absolue(), {0, 10, 2});
  EXPECT_TRUE(pere->Enfants().empty());
  ASSERT_EQ(autre->Enfants().size(), 1u);
  // A node cannot go under itself.
  autre->Fixe_Parent(fils);
  // `fils` is already a child of `autre`, so accepting the move would close a loop and cut both
  // off from the root. The call is ignored and the old parent stays.
  EXPECT_EQ(autre->Parent(), &racine);
}

TEST(Scene3D_Noeuds, AHiddenNodeHidesItsSubtree) {
  Noeud_3D racine;
  auto* a = new Noeud_3D(&racine);
  auto* b = new Noeud_3D(a);
  auto* c = new Noeud_3D(&racine);
  a->Fixe_Visible(false);
  EXPECT_FALSE(a->Visible_Dans_Scene());
  EXPECT_FALSE(b->Visible_Dans_Scene());
  // Hiding a parent does not touch the child's own flag; visibility in the scene also depends on
  // the ancestors. That is why showing `a` again is enough to bring `b` back.
  EXPECT_TRUE(b->Visible());
  EXPECT_TRUE(c->Visible_Dans_Scene());
  a->Fixe_Visible(true);
  EXPECT_TRUE(b->Visible_Dans_Scene());
}

TEST(Scene3D_Noeuds, ChildrenAreDeletedWithTheirParentEachOnce) {
  std::map<int, int> detruits;
  // Makes a node that counts its own destruction. The callback keeps a reference to `detruits`,
  // which must outlive the nodes, and a copy of the number, which is gone once this lambda
  // returns.
  auto Noeud = [&](Noeud_3D* parent, int numero) {
    auto* n = parent ? new Noeud_3D(parent) : new Noeud_3D;
    n->Quand_Detruit([&detruits, numero] { ++detruits[numero]; });
    return n;
  };
  Noeud_3D* racine = Noeud(nullptr, 1);
  Noeud_3D* a = Noeud(racine, 2);
  Noeud(a, 3);
  Noeud_3D* d = Noeud(a, 4);
  Noeud(racine, 5);
  // A child deleted on its own has to leave the list; otherwise deleting the root would reach it a
  // second time and its count would not stay at 1.
  delete d;  // leaves its parent's list
  EXPECT_EQ(a->Enfants().size(), 1u);
  delete racine;
  // Comparing the whole map catches both errors at once: a node that is never destroyed has no
  // entry, and one destroyed twice has a count of 2.
  EXPECT_EQ(detruits, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
}

TEST(Scene3D_Noeuds, LocalTrianglesAreTheNodesOwnFaces) {
  // A box: twelve triangles on its faces.
  Noeud_Boite boite(nullptr, 2, 1, 4);
  boite.Fixe_Position({5, 5, 5});  // its own coordinates, not its place
  const std::vector<Vec3> coins = boite.Triangles_Locaux();
  // Twelve triangles with three corners each, as a flat list without indices.
  ASSERT_EQ(coins.size(), 36u);
  for (const Vec3& c : coins) {
    // The box is centred on its own origin, so each corner lies at half of the sizes 2, 1 and 4.
    // The position (5, 5, 5) would show here if it were added.
    EXPECT_FLOAT_EQ(std::fabs(c.x), 1);
    EXPECT_FLOAT_EQ(std::fabs(c.y), 0.5f);
    EXPECT_FLOAT_EQ(std::fabs(c.z), 2);
  }
  // A mesh: its whole triangles only.
  Noeud_Maillage maillage;
  // Four vertices make one triangle with one left over; (9, 9, 9) is held by the mesh but must not
  // appear in the result.
  maillage.Fixe_Triangles({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}, {{9, 9, 9}}});
  EXPECT_EQ(maillage.Triangles_Locaux(), (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  // An actor: the present pose, between two key frames.
  Noeud_Acteur acteur;
  ASSERT_TRUE(acteur.Ajoute_Image_Cle({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}));
  ASSERT_TRUE(acteur.Ajoute_Image_Cle({{{0, 0, 2}}, {{1, 0, 2}}, {{0, 1, 2}}}));
  acteur.Fixe_Image(0.25f);
  // Each vertex is blended in a straight line between the frames: z = 0 + 0.25 × (2 - 0) = 0.5.
  EXPECT_EQ(acteur.Triangles_Locaux(), (std::vector<Vec3>{{0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}}));
  // Without faces: lines, an empty node, an empty actor.
  Noeud_Lignes lignes;
  lignes.Ajoute_Point({1, 2, 3});
  EXPECT_TRUE(lignes.Triangles_Locaux().empty());
  EXPECT_TRUE(Noeud_3D().Triangles_Locaux().empty());
  EXPECT_TRUE(Noeud_Acteur().Triangles_Locaux().empty());
}

TEST(Scene3D_Noeuds, AimingNeverGivesNaN) {
  struct Cas {
    const char* nom;
    Vec3 cible;
  };
  // The camera stands at (0, 0, 5). Straight up and straight down are the hard cases, as the
  // direction is then parallel to the scene's Y and gives no sideways axis by a cross product. The
  // target on the node gives no direction at all.
  const Cas cas[] = {
      {"ahead", {0, 0, -5}}, {"to the side", {3, 0, 5}},   {"straight up", {0, 10, 5}},
      {"straight down", {0, -10, 5}}, {"on the node", {0, 0, 5}}, {"behind", {0, 0, 20}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Noeud_Camera n;
    n.Fixe_Position({0, 0, 5});
    n.Vise(c.cible);
    Vec3 d = n.Direction(), h = n.Haut();
    // Stops at the first NaN or infinity, before the length and angle checks that would only
    // repeat the failure.
    ASSERT_TRUE(Fini(d) && Fini(h));
    EXPECT_NEAR(Longueur(d), 1, 1e-5);
    EXPECT_NEAR(Longueur(h), 1, 1e-5);
    EXPECT_NEAR(Scalaire(d, h), 0, 1e-5);
    Vec3 vers = c.cible - n.Position();
    // With the target on the node there is no direction to compare with, so that case only has to
    // keep a valid orientation.
    if (Longueur(vers) > 0) Proche(d, Normalise(vers));
    // Up stays as close to the scene's Y as the direction lets it.
    if (std::fabs(d.y) < 0.99f) {
      // Left out when looking straight up or down, where up must be horizontal and its Y is 0.
      EXPECT_GT(h.y, 0);
    }
  }
  // Pointing along a vector keeps up orthogonal, also straight up; a zero
  // vector changes nothing.
  struct Sens {
    Vec3 vers, direction, haut;
  };
  // The lengths 2 and 3 show that the vector need not be a unit one. Straight up and straight down
  // give the same up vectors as pitching a new node by -90 and 90.
  for (const Sens& s : {Sens{{2, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Sens{{0, 3, 0}, {0, 1, 0}, {0, 0, -1}},
                        Sens{{0, -3, 0}, {0, -1, 0}, {0, 0, 1}}, Sens{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}}) {
    Noeud_3D n;
    n.Fixe_Direction(s.vers);
    Proche(n.Direction(), s.direction);
    Proche(n.Haut(), s.haut);
  }
  // Aiming from inside a moved parent aims at the absolute point.
  Noeud_3D pere;
  pere.Fixe_Position({10, 0, 0});
  auto* n = new Noeud_3D(&pere);
  n->Vise({10, 0, 7});
  // The target is absolute: from the parent at (10, 0, 0) it lies 7 units along Z. Taken as
  // relative to the parent, it would pull the direction toward X.
  Proche(n->Direction(), {0, 0, 1});
}

TEST(Scene3D_Noeuds, MaterialStartsAtOpenGLsDefaults) {
  Noeud_3D n;
  const Materiau_3D& m = n.Materiau();
  EXPECT_EQ(m.diffuse, (std::array<float, 4>{0.8f, 0.8f, 0.8f, 1}));
  EXPECT_EQ(m.ambiante, (std::array<float, 4>{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(m.speculaire, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(m.emission, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_FALSE(m.melange);
  // Colours are fractions from 0 to 1 and not bytes, hence the division by 255.
  n.Materiau().Fixe_Emission(127.5f / 255, 0, 1);
  EXPECT_FLOAT_EQ(n.Materiau().emission[0], 0.5f);
  // Blending stays on once a transparency has been given, even back at opaque.
  n.Materiau().Fixe_Opacite(0);
  n.Materiau().Fixe_Opacite(1);
  EXPECT_TRUE(n.Materiau().melange);
  // The opacity is kept as the fourth component of the diffuse colour. The blend flag is separate
  // from it, so it cannot be worked out from this value.
  EXPECT_EQ(n.Materiau().diffuse[3], 1);
}

TEST(Scene3D_Formes, EachShapeFillsItsBoundsWithNormalsThatAgreeWithItsWinding) {
  // A shape with the box that must just enclose it. The tolerance is wider for curved shapes and
  // the teapot, whose vertices need not fall exactly on the extremes.
  struct Cas {
    const char* nom;
    std::shared_ptr<Noeud_3D> noeud;
    Vec3 bas, haut;
    float tol;
  };
  // Kept under its own type because the tile count is set on it after the loop, which the base
  // pointer in the table would not allow.
  auto plan = std::make_shared<Noeud_Plan>();
  const Cas cas[] = {
      {"box", std::make_shared<Noeud_Boite>(nullptr, 1, 2, 3), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}, 1e-6f},
      {"sphere", std::make_shared<Noeud_Sphere>(nullptr, 2), {-2, -2, -2}, {2, 2, 2}, 0.02f},
      {"cylinder", std::make_shared<Noeud_Cylindre>(nullptr, 2, 1, 0.5f), {-1, -1, -1}, {1, 1, 1}, 1e-5f},
      {"cone", std::make_shared<Noeud_Cone>(nullptr, 3, 1), {-1, -1.5f, -1}, {1, 1.5f, 1}, 1e-5f},
      {"torus", std::make_shared<Noeud_Tore>(nullptr, 2, 0.5f), {-2.5f, -2.5f, -0.5f}, {2.5f, 2.5f, 0.5f}, 0.02f},
      {"plane", plan, {-5, -5, 0}, {5, 5, 0}, 1e-6f},
      {"dodecahedron", std::make_shared<Noeud_Dodecaedre>(), {-0.94f, -0.94f, -0.94f}, {0.94f, 0.94f, 0.94f}, 0.02f},
      {"teapot", std::make_shared<Noeud_Theiere>(), {-0.5f, -0.24f, -0.31f}, {0.5f, 0.24f, 0.31f}, 0.02f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto g = c.noeud->Geometrie();
    ASSERT_TRUE(g);
    ASSERT_FALSE(g->sommets.empty());
    ASSERT_EQ(g->sommets.size() % 3, 0u);
    // Starts with the bounds inside out, so the first vertex replaces them all.
    Vec3 bas{1e9f, 1e9f, 1e9f}, haut{-1e9f, -1e9f, -1e9f};
    int contraires = 0;
    for (size_t i = 0; i < g->sommets.size(); i += 3) {
      const Sommet_3D* t = &g->sommets[i];
      // The cross product of two edges points to the side from which the corners run
      // counter-clockwise. Its length does not matter, as only the sign of the product with each
      // normal is used.
      Vec3 face = Vectoriel(t[1].position - t[0].position, t[2].position - t[0].position);
      for (int k = 0; k < 3; ++k) {
        const Vec3& p = t[k].position;
        bas = {std::min(bas.x, p.x), std::min(bas.y, p.y), std::min(bas.z, p.z)};
        haut = {std::max(haut.x, p.x), std::max(haut.y, p.y), std::max(haut.z, p.z)};
        EXPECT_NEAR(Longueur(t[k].normale), 1, 1e-4);
        // The comparison adds 0 or 1, so a single normal facing the wrong way is enough to fail
        // the check after the loop.
        contraires += Scalaire(face, t[k].normale) < 0;
      }
    }
    EXPECT_EQ(contraires, 0);
    Proche(bas, c.bas, c.tol);
    Proche(haut, c.haut, c.tol);
  }
  // Every corner of the dodecahedron lies on its circumsphere of radius 1.
  for (const Sommet_3D& s : Noeud_Dodecaedre().Geometrie()->sommets) EXPECT_NEAR(Longueur(s.position), 1, 1e-5);
  // The plane's tiles repeat its texture coordinates.
  plan->Fixe_Tuiles(3, 4);
  // The largest coordinates equal the tile counts, so a texture set to repeat shows 3 times across
  // and 4 times up.
  float u = 0, v = 0;
  for (const Sommet_3D& s : plan->Geometrie()->sommets) u = std::max(u, s.u), v = std::max(v, s.v);
  EXPECT_EQ(u, 3);
  EXPECT_EQ(v, 4);
}

TEST(Scene3D_Formes, ATextStandsOnItsBaselineOneEmHighAndExtrudedBackward) {
  Noeud_Texte t(nullptr, "H");
  auto g = t.Geometrie();
  ASSERT_TRUE(g && !g->sommets.empty());
  Vec3 bas{1e9f, 1e9f, 1e9f}, haut{-1e9f, -1e9f, -1e9f};
  for (const Sommet_3D& s : g->sommets) {
    const Vec3& p = s.position;
    bas = {std::min(bas.x, p.x), std::min(bas.y, p.y), std::min(bas.z, p.z)};
    haut = {std::max(haut.x, p.x), std::max(haut.y, p.y), std::max(haut.z, p.z)};
  }
  EXPECT_NEAR(bas.y, 0, 0.01);     // on the baseline
  EXPECT_NEAR(haut.y, 0.73, 0.03);  // the capital height of DejaVu Sans
  EXPECT_NEAR(bas.z, -0.1, 1e-6);
  // The front face lies at z = 0 and the depth of 0.1 goes behind it, so a deeper text would not
  // move its front.
  EXPECT_NEAR(haut.z, 0, 1e-6);
  EXPECT_GT(bas.x, 0);
  EXPECT_LT(haut.x, 1);
  // Changing the text changes the shape; an empty text draws nothing.
  t.Fixe_Texte("HH");
  // `g` still holds the shape of "H", so the old and the new one can be compared after the change.
  EXPECT_GT(t.Geometrie()->sommets.size(), g->sommets.size());
  // An empty text still gives a geometry, only without vertices, so it can be followed without a
  // null test.
  EXPECT_TRUE(Noeud_Texte(nullptr, "").Geometrie()->sommets.empty());
}

TEST(Scene3D_Formes, ShapesOfOneKindAndSizeAreShared) {
  Noeud_Boite a(nullptr, 1, 2, 3), b(nullptr, 1, 2, 3), c(nullptr, 1, 2, 4);
  // These compare pointers, not vertices: nodes of the same kind and size must hold one and the
  // same object.
  EXPECT_EQ(a.Geometrie(), b.Geometrie());
  EXPECT_NE(a.Geometrie(), c.Geometrie());
  b.Fixe_Dimensions(1, 2, 4);
  // After the change `b` takes the object that `c` already uses, rather than getting its own copy.
  EXPECT_EQ(b.Geometrie(), c.Geometrie());
  Noeud_Cone cone(nullptr, 1, 0.5f);
  Noeud_Cylindre cylindre(nullptr, 1, 0.5f, 0.5f);
  // Both have height 1 and radius 0.5, so the kind of shape has to count in the sharing as well as
  // the sizes.
  EXPECT_NE(cone.Geometrie(), cylindre.Geometrie());
}

TEST(Scene3D_Formes, RoundShapesHaveACoarseFormWithinTheSameBounds) {
  struct Cas {
    const char* nom;
    std::shared_ptr<Noeud_Primitive> noeud;
    float rayon;  // of the sphere about the origin that holds the shape
  };
  // The radius reaches the farthest rim: for the cylinder, half the height and the larger radius
  // give sqrt(1 + 1); for the cone, sqrt(1.5² + 1²) = sqrt(3.25); for the torus, 2 + 0.5.
  const Cas cas[] = {
      {"sphere", std::make_shared<Noeud_Sphere>(nullptr, 2), 2},
      {"cylinder", std::make_shared<Noeud_Cylindre>(nullptr, 2, 1, 0.5f), std::sqrt(2.0f)},
      {"cone", std::make_shared<Noeud_Cone>(nullptr, 3, 1), std::sqrt(3.25f)},
      {"torus", std::make_shared<Noeud_Tore>(nullptr, 2, 0.5f), 2.5f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto fine = c.noeud->Geometrie(), grossiere = c.noeud->Geometrie_Grossiere();
    ASSERT_TRUE(fine && grossiere);
    // The coarse form must have at most half the vertices of the fine one.
    EXPECT_LE(grossiere->sommets.size() * 2, fine->sommets.size());
    EXPECT_FLOAT_EQ(c.noeud->Rayon_Englobant(), c.rayon);
    for (const Sommet_3D& s : grossiere->sommets) EXPECT_LE(Longueur(s.position), c.rayon + 1e-5f);
  }
  // A change of size rebuilds both; a shape without a coarse form gives its own.
  Noeud_Sphere s(nullptr, 1);
  // Holding the old shape keeps it alive, so its address cannot be used again and the comparison
  // of pointers below means something.
  auto avant = s.Geometrie_Grossiere();
  s.Fixe_Rayon(3);
  EXPECT_NE(s.Geometrie_Grossiere(), avant);
  // Relies on the first vertex being the bottom pole, at minus the new radius. A different vertex
  // order would break this check.
  EXPECT_FLOAT_EQ(s.Geometrie_Grossiere()->sommets[0].position.y, -3);
  Noeud_Boite b(nullptr, 1, 1, 1);
  EXPECT_EQ(b.Geometrie_Grossiere(), b.Geometrie());
}

TEST(Scene3D_Formes, MeshesAndActorsHoldTheTrianglesTheyAreGiven) {
  Noeud_Maillage m;
  EXPECT_TRUE(m.Triangles().empty());
  m.Ajoute_Triangle({{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}});
  // The count is of vertices, so one triangle gives 3.
  EXPECT_EQ(m.Triangles().size(), 3u);
  Noeud_Acteur a;
  EXPECT_TRUE(a.Triangles_Courants().empty());
  std::vector<Sommet_3D> image0{{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
  std::vector<Sommet_3D> image1{{{0, 0, 2}}, {{1, 0, 2}}, {{0, 1, 2}}};
  EXPECT_TRUE(a.Ajoute_Image_Cle(image0));
  EXPECT_TRUE(a.Ajoute_Image_Cle(image1));
  // Refused because it has one vertex where the earlier frames have three; blending needs a
  // partner for each vertex.
  EXPECT_FALSE(a.Ajoute_Image_Cle({{{0, 0, 0}}}));
  struct Cas {
    float image, z, lu;
  };
  // Two frames give positions from 0 to 1. Values outside are clamped when set, so 7 reads back as
  // 1 and shows the last frame, and -1 reads back as 0.
  for (const Cas& c : {Cas{0, 0, 0}, Cas{0.25f, 0.5f, 0.25f}, Cas{1, 2, 1}, Cas{7, 2, 1}, Cas{-1, 0, 0}}) {
    a.Fixe_Image(c.image);
    EXPECT_EQ(a.Image(), c.lu);
    EXPECT_FLOAT_EQ(a.Triangles_Courants()[1].position.z, c.z);
  }
}
