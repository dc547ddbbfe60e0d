// The 3D viewer in real windows: scenes are drawn, grabbed from the viewer's
// frame buffer, saved as PNGs beside the tests and checked pixel by pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/scene3d/vue_3d.h"
#include "tests/scene3d/images_gl.h"

using namespace scene3d;

namespace {

#define SANS_ECRAN_SAUTE() \
  if (!QApplication::instance()) GTEST_SKIP() << "no X server"

// Shows the viewer's window, waits until it is on screen and draws it.
QImage Image_De(Vue3D& v, const QString& png) { return Image_Vue(&v, png, true); }

bool Pres(QRgb p, int r, int g, int b, int tol = 12) {
  return std::abs(qRed(p) - r) <= tol && std::abs(qGreen(p) - g) <= tol && std::abs(qBlue(p) - b) <= tol;
}

// Pixels inside x0 <= x < x1, y0 <= y < y1 for which `test` holds.
int Compte(const QImage& i, const std::function<bool(QRgb)>& test, int x0, int y0, int x1, int y1) {
  return Compte(i, test, QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
}

bool Pas_Blanc(QRgb p) { return qGray(p) < 235; }

// A unit cube at the origin showing only its red emission (no diffuse colour).
Noeud_Boite* Cube_Rouge(Vue3D& v) {
  auto* c = new Noeud_Boite(v.Racine_Objets());
  c->Materiau().Fixe_Emission(1, 0, 0);
  c->Materiau().diffuse = {0, 0, 0, 1};
  return c;
}

}  // namespace

TEST(Scene3D_Vue, ANewViewerIsWhiteAndTwoHundredSquare) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  EXPECT_EQ(v.size(), QSize(200, 200));
  EXPECT_EQ(v.Camera()->Position(), (Vec3{0, 0, 5}));
  EXPECT_EQ(v.Lumiere()->Position(), (Vec3{0, 0, 5}));
  ASSERT_EQ(v.Scene()->Enfants().size(), 4u);
  QImage i = Image_De(v, "scene3d_empty.png");
  ASSERT_EQ(i.size(), QSize(200, 200));
  EXPECT_EQ(Compte(i, [](QRgb p) { return Pres(p, 255, 255, 255, 0); }), 200 * 200);
}

TEST(Scene3D_Vue, ARedCubeLitFromBehindCoversTheCentreAndHidingItClearsIt) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  v.Fixe_Fond(QColor(20, 20, 20));
  v.Lumiere()->Fixe_Position({0, 0, -5});
  auto* cube = new Noeud_Boite(v.Racine_Objets());
  cube->Materiau().Fixe_Emission(1, 0, 0);
  QImage i = Image_De(v, "scene3d_red_cube.png");
  // Only its emission: no ambient light, no light on its front.
  EXPECT_TRUE(Pres(i.pixel(100, 100), 255, 0, 0)) << std::hex << i.pixel(100, 100);
  EXPECT_TRUE(Pres(i.pixel(5, 5), 20, 20, 20));
  // A unit cube at 4.5 from the eye with a 60° field: about 38 pixels across.
  int rouges = Compte(i, Rouge);
  EXPECT_GT(rouges, 30 * 30);
  EXPECT_LT(rouges, 45 * 45);
  // Lit from the front, its diffuse 0.8 adds to the emission.
  v.Lumiere()->Fixe_Position({0, 0, 5});
  i = Image_De(v, "scene3d_red_cube_front_light.png");
  EXPECT_TRUE(Pres(i.pixel(100, 100), 255, 204, 204)) << std::hex << i.pixel(100, 100);
  cube->Fixe_Visible(false);
  i = Image_De(v, "scene3d_red_cube_hidden.png");
  EXPECT_TRUE(Pres(i.pixel(100, 100), 20, 20, 20));
  // Hiding the object root hides what hangs from it.
  cube->Fixe_Visible(true);
  v.Racine_Objets()->Fixe_Visible(false);
  i = Image_De(v, "scene3d_root_hidden.png");
  EXPECT_EQ(Compte(i, Rouge), 0);
}

TEST(Scene3D_Vue, TheFarPlaneIsAtInfinity) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  Noeud_Boite* cube = Cube_Rouge(v);
  cube->Fixe_Dimensions(1000, 1000, 1000);
  cube->Fixe_Position({0, 0, -100000});
  QImage i = Image_De(v, "scene3d_far_cube.png");
  EXPECT_TRUE(Rouge(i.pixel(100, 100)));
  // A couple of pixels across, all at the centre.
  EXPECT_EQ(Compte(i, Rouge), Compte(i, Rouge, 90, 90, 110, 110));
}

TEST(Scene3D_Vue, BlackFogDarkensTheFartherOfTwoWhiteCubes) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  v.Fixe_Fond(QColor(0, 0, 255));
  auto* proche = new Noeud_Boite(v.Racine_Objets());
  proche->Fixe_Position({-1, 0, 0});
  auto* loin = new Noeud_Boite(v.Racine_Objets(), 2, 2, 2);
  loin->Fixe_Position({3, 0, -10});
  for (Noeud_3D* n : {static_cast<Noeud_3D*>(proche), static_cast<Noeud_3D*>(loin)}) n->Materiau().Fixe_Emission(1, 1, 1);
  // Screen places of the two cubes: x = 100 ± 100 × 1.732 × 0.2.
  const int xp = 65, xl = 135;
  QImage i = Image_De(v, "scene3d_fog_off.png");
  EXPECT_TRUE(Pres(i.pixel(xp, 100), 255, 255, 255));
  EXPECT_TRUE(Pres(i.pixel(xl, 100), 255, 255, 255));
  v.Fixe_Brouillard({true, 1, 21, Qt::black});
  i = Image_De(v, "scene3d_fog_on.png");
  int gp = qGray(i.pixel(xp, 100)), gl = qGray(i.pixel(xl, 100));
  // Linear from 1 to 21: the near face at 4.5 keeps about 0.82, the far one at 14 about 0.35.
  EXPECT_NEAR(gp, 209, 20);
  EXPECT_NEAR(gl, 89, 25);
  EXPECT_GT(gp - gl, 80);
  EXPECT_TRUE(Pres(i.pixel(5, 5), 0, 0, 255));  // the background is not fogged
  // Equal distances: no division by zero, the scene is still drawn.
  v.Fixe_Brouillard({true, 10, 10, Qt::black});
  i = Image_De(v, "scene3d_fog_equal.png");
  EXPECT_TRUE(Pres(i.pixel(xp, 100), 255, 255, 255, 20));
  EXPECT_TRUE(Pres(i.pixel(xl, 100), 0, 0, 0, 20));
}

TEST(Scene3D_Vue, TurningAndMovingTheCameraShiftTheCube) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  Cube_Rouge(v);
  QImage i = Image_De(v, "scene3d_camera_start.png");
  double x0 = Centre_X(i, Rouge);
  int n0 = Compte(i, Rouge);
  EXPECT_NEAR(x0, 99.5, 1);
  // Turning left (positive, about up) puts the cube right of the centre.
  v.Camera()->Vire(10);
  i = Image_De(v, "scene3d_camera_turned.png");
  EXPECT_GT(Centre_X(i, Rouge), x0 + 20);
  v.Camera()->Vire(-10);
  v.Camera()->Avance(2);
  i = Image_De(v, "scene3d_camera_moved.png");
  EXPECT_NEAR(Centre_X(i, Rouge), x0, 1);
  EXPECT_GT(Compte(i, Rouge), 2 * n0);
  // Aimed at a point to the right, the cube goes left.
  v.Point_Cible()->Fixe_Position({1, 0, 0});
  v.Vise_Point();
  i = Image_De(v, "scene3d_camera_aimed.png");
  EXPECT_LT(Centre_X(i, Rouge), x0 - 20);
  // Straight down on the cube: no NaN, the cube fills the middle.
  v.Camera()->Fixe_Position({0, 5, 0});
  v.Point_Cible()->Fixe_Position({0, 0, 0});
  v.Vise_Point();
  i = Image_De(v, "scene3d_camera_down.png");
  EXPECT_TRUE(Rouge(i.pixel(100, 100)));
}

TEST(Scene3D_Vue, TransparencyBlendsOverWhatLiesBehind) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  Noeud_Boite* cube = Cube_Rouge(v);
  cube->Materiau().Fixe_Opacite(0);
  QImage i = Image_De(v, "scene3d_transparent_full.png");
  EXPECT_TRUE(Pres(i.pixel(100, 100), 255, 255, 255, 3));
  // Half transparent before a blue cube: red and blue mixed; the blended
  // node is drawn after the opaque one although it was created first.
  cube->Materiau().Fixe_Opacite(0.5f);
  auto* fond = new Noeud_Boite(v.Racine_Objets(), 3, 3, 0.1f);
  fond->Fixe_Position({0, 0, -2});
  fond->Materiau().Fixe_Emission(0, 0, 1);
  fond->Materiau().diffuse = {0, 0, 0, 1};
  i = Image_De(v, "scene3d_transparent_half.png");
  QRgb p = i.pixel(100, 100);
  EXPECT_GT(qRed(p), 100);
  EXPECT_GT(qBlue(p), 60);
  // Back to opaque, it stays blended but covers.
  cube->Materiau().Fixe_Opacite(1);
  i = Image_De(v, "scene3d_transparent_none.png");
  EXPECT_TRUE(Rouge(i.pixel(100, 100)));
}

TEST(Scene3D_Vue, AxesRedenTheCentreRow) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  v.Racine_Objets()->Fixe_Axes(true);
  QImage i = Image_De(v, "scene3d_axes.png");
  auto rouge_ligne = [&](int x) { return Rouge(i.pixel(x, 99)) || Rouge(i.pixel(x, 100)); };
  for (int x : {2, 40, 160, 197}) EXPECT_TRUE(rouge_ligne(x)) << x;
  auto vert = [](QRgb p) { return qGreen(p) > 100 && qRed(p) < 60 && qBlue(p) < 60; };
  for (int y : {2, 40, 160, 197}) EXPECT_TRUE(vert(i.pixel(99, y)) || vert(i.pixel(100, y))) << y;
  EXPECT_LT(Compte(i, Pas_Blanc), 3 * 400);
  v.Racine_Objets()->Fixe_Axes(false);
  i = Image_De(v, "scene3d_axes_hidden.png");
  EXPECT_EQ(Compte(i, Pas_Blanc), 0);
}

TEST(Scene3D_Vue, EachPrimitiveDrawsWhereExpected) {
  SANS_ECRAN_SAUTE();
  // Dark pixels in the four quadrants (left-top, right-top, left-bottom,
  // right-bottom) and at the centre decide each case.
  struct Cas {
    const char* nom;
    std::function<Noeud_3D*(Noeud_3D*)> cree;
    std::function<void(const QImage&)> verifie;
  };
  auto quadrants = [](const QImage& i) {
    return std::array<int, 4>{Compte(i, Pas_Blanc, 0, 0, 100, 100), Compte(i, Pas_Blanc, 100, 0, 200, 100),
                              Compte(i, Pas_Blanc, 0, 100, 100, 200), Compte(i, Pas_Blanc, 100, 100, 200, 200)};
  };
  auto symetrique = [&](int minimum) {
    return [=](const QImage& i) {
      auto q = quadrants(i);
      for (int n : q) EXPECT_GT(n, minimum);
      EXPECT_TRUE(Pas_Blanc(i.pixel(100, 100)));
      EXPECT_FALSE(Pas_Blanc(i.pixel(2, 2)));
    };
  };
  const Cas cas[] = {
      {"box", [](Noeud_3D* r) { return new Noeud_Boite(r, 2, 1, 1); },
       [&](const QImage& i) {
         symetrique(200)(i);
         // Twice as wide as high.
         EXPECT_GT(Compte(i, Pas_Blanc, 0, 99, 200, 100), 2 * Compte(i, Pas_Blanc, 99, 0, 100, 200) - 8);
       }},
      {"sphere", [](Noeud_3D* r) { return new Noeud_Sphere(r, 1); }, symetrique(500)},
      {"cylinder", [](Noeud_3D* r) { return new Noeud_Cylindre(r, 2, 0.5f, 0.5f); }, symetrique(200)},
      {"cone",
       [](Noeud_3D* r) { return new Noeud_Cone(r, 2, 1); },
       [&](const QImage& i) {
         // Apex up: narrow at the top, wide at the bottom.
         EXPECT_LT(Compte(i, Pas_Blanc, 0, 70, 200, 71) * 3, Compte(i, Pas_Blanc, 0, 125, 200, 126));
         EXPECT_TRUE(Pas_Blanc(i.pixel(100, 100)));
       }},
      {"torus",
       [](Noeud_3D* r) { return new Noeud_Tore(r, 1, 0.25f); },
       [&](const QImage& i) {
         // Seen along its axis: the hole shows the background.
         EXPECT_FALSE(Pas_Blanc(i.pixel(100, 100)));
         EXPECT_TRUE(Pas_Blanc(i.pixel(100 + 35, 100)));
         EXPECT_TRUE(Pas_Blanc(i.pixel(100, 100 - 35)));
       }},
      {"plane",
       [](Noeud_3D* r) {
         auto* p = new Noeud_Plan(r);
         p->Fixe_Dimensions(2, 2);
         return p;
       },
       symetrique(1000)},
      {"plane from behind",
       [](Noeud_3D* r) {
         auto* p = new Noeud_Plan(r);
         p->Fixe_Dimensions(2, 2);
         p->Fixe_Lacet(180);
         return p;
       },
       [&](const QImage& i) {
         // Lit on both sides: grey like the front, not black.
         EXPECT_GT(qGray(i.pixel(100, 100)), 150);
         EXPECT_LT(qGray(i.pixel(100, 100)), 235);
       }},
      {"dodecahedron", [](Noeud_3D* r) { return new Noeud_Dodecaedre(r); }, symetrique(300)},
      {"teapot",
       [](Noeud_3D* r) {
         auto* t = new Noeud_Theiere(r);
         t->Fixe_Echelle({2, 2, 2});
         return t;
       },
       [&](const QImage& i) {
         auto q = quadrants(i);
         for (int n : q) EXPECT_GT(n, 200);
         EXPECT_TRUE(Pas_Blanc(i.pixel(100, 100)));
       }},
      {"text",
       [](Noeud_3D* r) { return new Noeud_Texte(r, "H"); },
       [&](const QImage& i) {
         // Above the baseline, right of the origin, about 25 pixels high.
         auto q = quadrants(i);
         EXPECT_GT(q[1], 150);
         EXPECT_GT(Compte(i, Pas_Blanc, 100, 100 - 27, 200, 100 - 22), 0);
         EXPECT_EQ(Compte(i, Pas_Blanc, 100, 0, 200, 100 - 28), 0);
         EXPECT_EQ(q[0] + q[2] + q[3], 0);
       }},
      {"lines",
       [](Noeud_3D* r) {
         auto* l = new Noeud_Lignes(r);
         l->Ajoute_Point({-1, -1, 0});
         l->Ajoute_Point({1, 1, 0});
         return l;
       },
       [&](const QImage& i) {
         // One black diagonal, bottom-left to top-right.
         auto q = quadrants(i);
         EXPECT_GT(q[1], 20);
         EXPECT_GT(q[2], 20);
         EXPECT_EQ(q[0] + q[3], 0);
         EXPECT_GT(Compte(i, [](QRgb p) { return qGray(p) < 60; }, 100 + 19, 100 - 22, 100 + 22, 100 - 19), 0);
       }},
      {"mesh",
       [](Noeud_3D* r) {
         auto* m = new Noeud_Maillage(r);
         m->Ajoute_Triangle({{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}});
         return m;
       },
       [&](const QImage& i) {
         auto q = quadrants(i);
         EXPECT_GT(q[1], 300);
         EXPECT_EQ(q[0] + q[2] + q[3], 0);
       }},
      {"actor",
       [](Noeud_3D* r) {
         auto* a = new Noeud_Acteur(r);
         a->Ajoute_Image_Cle({{{0, 0, 0}}, {{-1, 0, 0}}, {{0, -1, 0}}});
         return a;
       },
       [&](const QImage& i) {
         auto q = quadrants(i);
         EXPECT_GT(q[2], 300);
         EXPECT_EQ(q[0] + q[1] + q[3], 0);
       }},
      {"empty mesh, empty actor, sky box",
       [](Noeud_3D* r) {
         new Noeud_Maillage(r);
         new Noeud_Acteur(r);
         return new Noeud_Ciel(r);
       },
       [&](const QImage& i) { EXPECT_EQ(Compte(i, Pas_Blanc), 0); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Vue3D v;
    c.cree(v.Racine_Objets());
    QString nom = QString("scene3d_shape_%1.png").arg(QString(c.nom).replace(' ', '_').remove(','));
    c.verifie(Image_De(v, nom));
  }
}

TEST(Scene3D_Vue, AHudTextDarkensTheTopLeft) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  QImage i = Image_De(v, "scene3d_hud_none.png");
  EXPECT_EQ(Compte(i, Pas_Blanc, 0, 0, 40, 14), 0);
  v.Fixe_Hud({{2, 1, "HUD 123", Qt::black}});
  i = Image_De(v, "scene3d_hud.png");
  EXPECT_GT(Compte(i, [](QRgb p) { return qGray(p) < 128; }, 0, 0, 45, 14), 15);
  // Nothing below the line of a 7-point font.
  EXPECT_EQ(Compte(i, Pas_Blanc, 0, 14, 200, 200), 0);
}

TEST(Scene3D_Vue, AViewerMovedToAnotherWindowDrawsInItsNewContext) {
  SANS_ECRAN_SAUTE();
  // With shared contexts (the application's setting) a viewer keeps its
  // context when it moves; without, it gets a new one. That case runs in a
  // child process started without sharing.
  const bool partages = QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts);
  auto premiere = std::make_unique<QWidget>();
  premiere->resize(220, 220);
  auto* v = new Vue3D(premiere.get());
  Cube_Rouge(*v);
  QImage i = Image_De(*v, partages ? "scene3d_window_first.png" : "scene3d_window_first_unshared.png");
  EXPECT_TRUE(Rouge(i.pixel(100, 100)));
  EXPECT_EQ(v->Formes_En_Memoire(), 1);
  auto seconde = std::make_unique<QWidget>();
  seconde->resize(220, 220);
  v->setParent(seconde.get());
  v->show();
  premiere.reset();
  QApplication::processEvents();
  // A new context: the old one's shapes were freed with it.
  if (!partages) {
    EXPECT_EQ(v->Formes_En_Memoire(), 0);
  }
  i = Image_De(*v, partages ? "scene3d_window_second.png" : "scene3d_window_second_unshared.png");
  EXPECT_TRUE(Rouge(i.pixel(100, 100)));
  EXPECT_EQ(v->Formes_En_Memoire(), 1);
  // Its camera deleted by its owner, the viewer draws from the default place.
  delete v->Camera();
  EXPECT_EQ(v->Camera(), nullptr);
  i = Image_De(*v, partages ? "scene3d_window_no_camera.png" : "scene3d_window_no_camera_unshared.png");
  EXPECT_TRUE(Rouge(i.pixel(100, 100)));
  if (partages) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MERIDOLAN_SCENE3D_SANS_PARTAGE", "1");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=Scene3D_Vue.AViewerMovedToAnotherWindowDrawsInItsNewContext"});
    ASSERT_TRUE(p.waitForFinished(120000));
    QByteArray sortie = p.readAll();
    EXPECT_EQ(p.exitCode(), 0) << sortie.constData();
    EXPECT_TRUE(sortie.contains("[  PASSED  ] 1 test")) << sortie.constData();
  }
}

TEST(Scene3D_Vue, TheFrameClockRunsWhileVisibleAndAnimating) {
  SANS_ECRAN_SAUTE();
  Vue3D v;
  double maintenant = 10;
  v.Fixe_Horloge([&] { return maintenant; });
  std::vector<double> ecarts;
  Noeud_Boite* cube = Cube_Rouge(v);
  int a = v.Ajoute_Animation([&](double dt) {
    ecarts.push_back(dt);
    cube->Avance(float(dt));
  });
  EXPECT_FALSE(v.Cadence_Active());  // not shown yet
  Image_De(v, "scene3d_clock.png");
  EXPECT_TRUE(v.Cadence_Active());
  v.Fixe_Cadence_Automatique(false);
  EXPECT_FALSE(v.Cadence_Active());
  ecarts.clear();
  v.Cadence();
  maintenant = 10.5;
  v.Cadence();
  maintenant = 10.75;
  v.Cadence();
  EXPECT_EQ(ecarts, (std::vector<double>{0, 0.5, 0.25}));
  EXPECT_FLOAT_EQ(cube->Position().z, 0.75f);
  v.Fixe_Cadence_Automatique(true);
  EXPECT_TRUE(v.Cadence_Active());
  v.hide();
  EXPECT_FALSE(v.Cadence_Active());
  v.show();
  EXPECT_TRUE(v.Cadence_Active());
  v.Retire_Animation(a);
  EXPECT_FALSE(v.Cadence_Active());
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // GL draws on an X server only (the offscreen platform cannot).
  qputenv("QT_QPA_PLATFORM", "xcb");
  // Without an X server (listing the tests, or a run outside xvfb-run) there
  // is nothing to draw on: the tests skip.
  std::unique_ptr<QApplication> app;
  if (!qgetenv("DISPLAY").isEmpty()) {
    Vue3D::Prepare_Application(qgetenv("MERIDOLAN_SCENE3D_SANS_PARTAGE").isEmpty());
    app = std::make_unique<QApplication>(argc, argv);
  }
  return RUN_ALL_TESTS();
}
