// The examples in real windows: each runs in the interpreter on the X server
// of the test run, the screen is grabbed to a PNG beside the tests, and chosen
// pixels are checked.
#include <gtest/gtest.h>

#include <QColor>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs an example from the examples folder and grabs the screen until `vu`
// accepts the picture or 30 seconds pass; the last grab is saved as `png`.
// The example runs in `dossier` (default: the examples folder).
bool Montre(const QString& exemple, const QString& png, const std::function<bool(const QImage&)>& vu,
            const QString& dossier = MERIDOLAN_EXAMPLES) {
  QTemporaryDir liens;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_RUNTIME_DIR", liens.path());
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(dossier);
  p.start(MERIDOLAN_BINARY, {QString(MERIDOLAN_EXAMPLES) + "/" + exemple});
  if (!p.waitForStarted(10000)) return false;
  QDeadlineTimer limite(30000);
  QImage image;
  bool ok = false;
  while (!ok && !limite.hasExpired() && p.state() == QProcess::Running) {
    QThread::msleep(300);
    image = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    ok = vu(image);
  }
  image.save(QString(MERIDOLAN_GRABS) + "/" + png);
  p.kill();
  p.waitForFinished(10000);
  return ok;
}

QRgb Pixel(const QImage& i, int x, int y) {
  return (x >= 0 && y >= 0 && x < i.width() && y < i.height()) ? (i.pixel(x, y) & 0xFFFFFF) : 0xFFFFFFFFu;
}

}  // namespace

TEST(Exemples_Fenetres, SpritesGameShowsItsSceneAndShip) {
  // The scene is a black 400 x 300 square at 10, 10 of the window at 0, 0;
  // the ship (ship.bmp at 1.5 times) starts at 188, 260 of the scene.
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  QImage ship(QString(MERIDOLAN_EXAMPLES) + "/ship.bmp");
  ASSERT_FALSE(ship.isNull());
  bool ok = Montre("sprites.bas", "sprites.png", [&](const QImage& i) {
    int noirs = 0;
    for (int y = 20; y < 240; y += 20)
      for (int x = 20; x < 400; x += 20) noirs += Pixel(i, x, y) == 0;
    bool scene = noirs > 150;  // of 209: the rocks cover a few
    bool vaisseau = false;
    for (int y = 270; y < 270 + ship.height() * 3 / 2 && !vaisseau; ++y)
      for (int x = 198; x < 198 + ship.width() * 3 / 2; ++x)
        if (Pixel(i, x, y) != 0) vaisseau = true;
    // Around the scene, the window's own colour.
    bool fond = Pixel(i, 5, 5) != 0 && Pixel(i, 5, 5) == Pixel(i, 420, 200);
    // The moon drawn on a picture, copied into an IMAGE and loaded as a
    // sprite at 360, 10 of the scene: its centre is yellow.
    bool lune = Pixel(i, 382, 32) == 0xFFE600;
    return scene && vaisseau && fond && lune;
  });
  EXPECT_TRUE(ok) << "see sprites.png beside the tests";
}

TEST(Exemples_Fenetres, DrawingShowsItsShapesOnAPicture) {
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  // The picture lies at 10, 10 of the window at 0, 0.
  struct Point {
    int x, y;
    QRgb couleur;
  };
  const std::vector<Point> points = {
      {60, 60, 0xFFC000},    // inside the frame, flooded orange
      {150, 70, 0x000080},   // the circle's centre, dark blue
      {70, 160, 0xFF0000},   // the wide red line
      {280, 220, 0xFFC000},  // the corner of the frame pasted lower right
      {200, 80, 0xFFFFFF},   // a space of the cross hatch stays white
  };
  bool ok = Montre("drawing.bas", "drawing.png", [&](const QImage& i) {
    for (const Point& p : points)
      if (Pixel(i, p.x, p.y) != p.couleur) return false;
    return true;
  });
  EXPECT_TRUE(ok) << "see drawing.png beside the tests";
}

TEST(Exemples_Fenetres, FontsShowsItsColouredFonts) {
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  // Any pixel of a colour within a rectangle of the screen.
  auto montre = [](const QImage& i, QRect zone, QRgb couleur) {
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x)
        if (Pixel(i, x, y) == couleur) return true;
    return false;
  };
  bool ok = Montre("fonts.bas", "fonts.png", [&](const QImage& i) {
    // The big orange text printed on the picture at 10, 170 (its letters
    // more than 30 pixels high), and the title in blue at the top.
    int haut = -1, bas = -1;
    for (int y = 170; y < 280; ++y)
      if (montre(i, QRect(10, y, 300, 1), 0xFF8000)) (haut < 0 ? haut : bas) = y;
    return haut >= 0 && bas - haut > 30 && montre(i, QRect(10, 10, 300, 30), 0x0000A0);
  });
  EXPECT_TRUE(ok) << "see fonts.png beside the tests";
}

TEST(Exemples_Fenetres, PicturesShowsTheLoadedPictureAndColouredControls) {
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  // The window at 0, 0; the picture gradient.bmp at 10, 10.
  struct Point {
    int x, y;
    QRgb couleur;
  };
  const std::vector<Point> points = {
      {110, 20, 0xC82060},   // the gradient's pixel 100, 10
      {74, 50, 0x000000},    // the black square in its middle
      {15, 125, 0xFFC800},   // the yellow panel
      {340, 132, 0xC8FFC8},  // the green edit
      {340, 160, 0xB4C8FF},  // the blue check box
      {390, 230, 0xE6E6FA},  // the window's own colour
  };
  bool ok = Montre("pictures.bas", "pictures.png", [&](const QImage& i) {
    for (const Point& p : points)
      if (Pixel(i, p.x, p.y) != p.couleur) return false;
    return true;
  });
  EXPECT_TRUE(ok) << "see pictures.png beside the tests";
}

TEST(Exemples_Fenetres, ListsShowTheirItemsAndBothGrids) {
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  // The example writes its grid file in the folder it runs in.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  bool ok = Montre("lists.bas", "lists.png", [&](const QImage& i) {
    // The first grid (at 180, 10) has fixed cells in 200, 220, 255; the
    // second (at 180, 200) white cells beside fixed ones of another colour.
    const bool fixe = Pixel(i, 240, 31) == 0xC8DCFF;
    const bool seconde = Pixel(i, 300, 265) == 0xFFFFFF && Pixel(i, 220, 265) != 0xFFFFFF &&
                         Pixel(i, 220, 265) != 0xC8DCFF;
    return fixe && seconde;
  }, dossier.path());
  EXPECT_TRUE(ok) << "see lists.png beside the tests";
  EXPECT_TRUE(QFile::exists(dossier.path() + "/lists_grid.txt"));
}

TEST(Exemples_Fenetres, SystemShowsItsMemosAndRoundTripsAnArchive) {
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  // The example writes its files and folders in the folder it runs in.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString d = dossier.path();
  bool ok = Montre("system.bas", "system.png", [&](const QImage& i) {
    // The window is at 600, 0: both memos (at 360, 10 and 360, 110 of it,
    // 250 x 80) are white inside.
    const bool memos = Pixel(i, 1190, 60) == 0xFFFFFF && Pixel(i, 1190, 160) == 0xFFFFFF &&
                       Pixel(i, 1190, 100) != 0xFFFFFF;
    // The last thing the program does is filling a sheet in the workbook
    // window, which opens at 0, 0: its cells are white, its lines grey.
    const bool feuille = Pixel(i, 300, 300) == 0xFFFFFF && Pixel(i, 300, 5) != 0xFFFFFF;
    return memos && feuille && QFile::exists(d + "/system_demo_copy/notes.txt");
  }, d);
  EXPECT_TRUE(ok) << "see system.png beside the tests";
  EXPECT_TRUE(QFile::exists(d + "/system_demo_touched.txt"));
  QFile a(d + "/system_demo/notes.txt"), b(d + "/system_demo_copy/notes.txt");
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
  EXPECT_TRUE(QFileInfo(d + "/system_demo_copy/empty").isDir());
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without an X server (listing the tests, or a run outside xvfb-run) there
  // is nothing to show the windows on: the tests skip.
  std::unique_ptr<QGuiApplication> app;
  if (!qgetenv("DISPLAY").isEmpty()) app = std::make_unique<QGuiApplication>(argc, argv);
  return RUN_ALL_TESTS();
}

TEST(Exemples_Fenetres, ExtensionPrintsWhatItsLibraryGives) {
  // Six lines of text from the top of the window: the last one, written
  // after the faulting call was caught, at 70 to 82 pixels down.
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  bool ok = Montre("extension/extension.bas", "extension.png", [](const QImage& i) {
    auto sombres = [&](int y0, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 340; ++x) n += qGray(Pixel(i, x, y)) < 100;
      return n;
    };
    return sombres(0, 12) > 40 && sombres(70, 82) > 40 && sombres(100, 200) == 0;
  });
  EXPECT_TRUE(ok) << "see extension.png beside the tests";
}

TEST(Exemples_Fenetres, Scene3DShowsItsPrimitivesFogAndHudText) {
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  // The 480 x 400 view at 0, 0 of the window at 0, 0: its background is the
  // fog colour (150, 170, 200), the HUD text is black at its top left, and
  // the coloured primitives fill part of it as the camera goes round.
  auto pres = [](QRgb p, int r, int g, int b) {
    return std::abs(qRed(p) - r) <= 6 && std::abs(qGreen(p) - g) <= 6 && std::abs(qBlue(p) - b) <= 6;
  };
  bool ok = Montre("scene3d.bas", "scene3d.png", [&](const QImage& i) {
    int fond = 0, couleurs = 0, texte = 0;
    for (int y = 2; y < 400; y += 4)
      for (int x = 2; x < 480; x += 4) {
        QRgb p = Pixel(i, x, y);
        fond += pres(p, 150, 170, 200);
        QColor c(p);
        couleurs += c.hsvSaturation() > 100 && c.value() > 100;
      }
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 200; ++x) texte += qGray(Pixel(i, x, y)) < 80;
    return fond > 500 && couleurs > 300 && texte > 30;
  });
  EXPECT_TRUE(ok) << "see scene3d.png beside the tests";
}

TEST(Exemples_Fenetres, Models3DShowsItsModelsSkyAndCollision) {
  if (!QGuiApplication::instance()) GTEST_SKIP() << "no X server";
  // The 600 x 440 view at 0, 0: the sky's blue behind everything, the orange
  // pyramid of the 3DS file, the wooden cube's browns, and the second HUD
  // line (printed once the sliding cube touches the other) at 12 to 24 down.
  bool ok = Montre("models3d.bas", "models3d.png", [&](const QImage& i) {
    int ciel = 0, orange = 0, bois = 0, ligne = 0;
    for (int y = 30; y < 440; y += 4)
      for (int x = 2; x < 600; x += 4) {
        QColor c(Pixel(i, x, y));
        ciel += c.hue() >= 200 && c.hue() <= 230 && c.hsvSaturation() > 80;
        orange += c.hue() >= 20 && c.hue() <= 40 && c.hsvSaturation() > 180 && c.value() > 150;
        bois += c.hue() >= 10 && c.hue() <= 40 && c.value() > 40 && c.value() < 140;
      }
    for (int y = 12; y < 24; ++y)
      for (int x = 0; x < 200; ++x) ligne += qGray(Pixel(i, x, y)) < 80;
    return ciel > 2000 && orange > 150 && bois > 100 && ligne > 30;
  });
  EXPECT_TRUE(ok) << "see models3d.png beside the tests";
}
