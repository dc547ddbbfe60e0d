// Programs loading 3D models and animating actors, run through the
// interpreter in this process on the X server of the test run: the errors of
// the statements, what the loaded nodes hold, the animations stepped by a
// scene's frame clock, and the pictures the viewers draw (grabbed to PNGs
// beside the tests). Model files are written by the fixture code into a
// scratch folder. Without a display they skip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>
#include <clocale>
#include <cmath>
#include <functional>
#include <random>

#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/models3d.h"
#include "platform/scene3d/vue_3d.h"
#include "tests/fixtures_3d.h"
#include "tests/harness.h"
#include "tests/scene3d/programmes_gl.h"

using namespace scene3d;
using namespace fixtures_3d;

namespace {

std::string E(int n, int ligne) { return Boite_Erreur(n, ligne); }

// A triangle over the centre of the view in frame "stand1", moved far to
// the right in "away1" and "away2".
std::vector<uint8_t> Md2_Au_Centre() {
  const std::vector<std::array<float, 3>> centre = {{-1.5f, -1.5f, 0}, {1.5f, -1.5f, 0}, {0, 1.5f, 0}};
  std::vector<std::array<float, 3>> loin = centre;
  for (auto& p : loin) p[0] += 20;
  return Md2_Ecrit({{0, 1, 2}}, {{0, 0}, {64, 0}, {32, 64}},
                   {{"stand1", centre}, {"away1", loin}, {"away2", loin}});
}

// A red square of two triangles, 2 across, facing +Z.
std::vector<uint8_t> Trois_Ds_Carre() {
  return Trois_Ds_Maillage({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                           {{0, 1, 2}, {0, 2, 3}}, {255, 0, 0});
}

// The scratch folder of the model files, written once.
const std::string& Dossier() {
  static QTemporaryDir* dossier = [] {
    auto* d = new QTemporaryDir;
    auto ecrit = [d](const char* nom, const std::vector<uint8_t>& o) {
      EXPECT_TRUE(Ecrit_Fichier(d->filePath(nom).toStdString(), o)) << nom;
    };
    ecrit("tri.md2", Md2_Minuscule());
    ecrit("tri.3ds", Trois_Ds_Triangle(0, 0, 0));
    ecrit("centre.md2", Md2_Au_Centre());
    ecrit("square.3ds", Trois_Ds_Carre());
    ecrit("md2.3ds", Md2_Minuscule());
    ecrit("3ds.md2", Trois_Ds_Triangle(0, 0, 0));
    ecrit("none.3ds", Trois_Ds_Maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {255, 0, 0}));
    QDir(d->path()).mkdir("folder.3ds");
    return d;
  }();
  static const std::string chemin = dossier->path().toStdString() + "/";
  return chemin;
}

// A BASIC string of a file of the scratch folder.
std::string F(const std::string& nom) { return "\"" + Dossier() + nom + "\""; }

// Runs statements on the objects the last run left; the box of the last.
std::string Instructions(const std::vector<std::string>& lignes) {
  Execution r = Capture([&] {
    for (const std::string& l : lignes) {
      Programme_Arrete = 0;
      Form1->Instruction_Courante = l;
      Execute_Instruction();
    }
  });
  return r.boites.empty() ? std::string() : r.boites.back().texte;
}

Noeud_Acteur* Acteur(int32_t n) { return dynamic_cast<Noeud_Acteur*>(Noeud_Objet_3D(n)); }
Noeud_Maillage* Maillage(int32_t n) { return dynamic_cast<Noeud_Maillage*>(Noeud_Objet_3D(n)); }

// Where the tiny model's actor stands: corner 0 of frame i is at x = i.
float Place(int32_t n) {
  const auto t = Acteur(n)->Triangles_Courants();
  return t.empty() ? -1 : t[0].position.x;
}

bool Sombre(QRgb p) { return qGray(p) < 40; }

}  // namespace

TEST(Modeles3D_Programmes, ErrorsComeInTheirOrder) {
  SANS_ECRAN_SAUTE();
  const std::string s = "SCENE3D 1\n";
  const std::string maillage = s + "3D_MESH 1\n", acteur = s + "3D_ACTOR 1\n", cube = s + "3D_CUBE 1, 1\n";
  Verifie_Boites({
      // 3D_LOAD_OBJECT: the number (53, 76, 92), the name (52), the kind
      // (98), the extension (140), the file (99).
      {"3D_LOAD_OBJECT 1 +, \"a.3ds\" +", Boite_Erreur_Detail(53)},
      {"3D_LOAD_OBJECT 0, \"a.3ds\" +", E(76, 1)},
      {"3D_LOAD_OBJECT 26, \"a.3ds\"", E(76, 1)},
      {"3D_LOAD_OBJECT 1, \"a.3ds\" +", E(92, 1)},
      {maillage + "3D_LOAD_OBJECT 1, \"a.3ds\" +", Boite_Erreur_Detail(52)},
      {cube + "3D_LOAD_OBJECT 1, \"a\" +", Boite_Erreur_Detail(52)},
      {cube + "3D_LOAD_OBJECT 1, \"a.gif\"", E(98, 3)},
      {s + "3D_SKYBOX 1\n3D_LOAD_OBJECT 1, \"a.3ds\"", E(98, 3)},
      {s + "3D_LINE 1, 0, 0, 0\n3D_LOAD_OBJECT 1, \"a.md2\"", E(98, 3)},
      // 0.4 passes the range test and rounds to record 0, of no kind.
      {"3D_LOAD_OBJECT 0.4, \"a.3ds\"", E(98, 1)},
      {maillage + "3D_LOAD_OBJECT 1, " + F("tri.md2"), E(140, 3)},
      {acteur + "3D_LOAD_OBJECT 1, " + F("tri.3ds"), E(140, 3)},
      {maillage + "3D_LOAD_OBJECT 1, \"ds\"", E(140, 3)},
      {maillage + "3D_LOAD_OBJECT 1, \"\"", E(140, 3)},
      {maillage + "3D_LOAD_OBJECT 1, \"a.3ds \"", E(140, 3)},
      {maillage + "3D_LOAD_OBJECT 1, \"missing.3ds\"", E(99, 3)},
      {acteur + "3D_LOAD_OBJECT 1, \"missing.md2\"", E(99, 3)},
      {acteur + "3D_LOAD_OBJECT 1, \"\\\\server\\share\\a.md2\"", E(99, 3)},
      {maillage + "3D_LOAD_OBJECT 1, " + F("md2.3ds"), E(99, 3)},
      {acteur + "3D_LOAD_OBJECT 1, " + F("3ds.md2"), E(99, 3)},
      {maillage + "3D_LOAD_OBJECT 1, " + F("none.3ds"), E(99, 3)},
      {maillage + "3D_LOAD_OBJECT 1, " + F("folder.3ds"), E(99, 3)},
      {maillage + "3D_LOAD_OBJECT 1, " + F("tri.3ds"), ""},
      {acteur + "3D_LOAD_OBJECT 1, " + F("tri.md2"), ""},
      // The name goes through the path layer: upper case and backslashes.
      {acteur + "3D_LOAD_OBJECT 1, \"C:" + QString::fromStdString(Dossier()).replace('/', '\\').toStdString() +
           "TRI.MD2\"",
       ""},
      {maillage + "3D_LOAD_OBJECT 1, " + F("tri.3DS"), ""},

      // 3D_ANIMATION_PLAY and _LOOP: the number's range (53, 76), k (29),
      // k >= 0 (79), then the number registered (92), an actor (98).
      {"3D_ANIMATION_PLAY 1 +, -1", Boite_Erreur_Detail(53)},
      {"3D_ANIMATION_PLAY 26, 1 +", E(76, 1)},
      {"3D_ANIMATION_LOOP 0, -1", E(76, 1)},
      {"3D_ANIMATION_PLAY 1, 1 +", Boite_Erreur_Detail(29)},
      {"3D_ANIMATION_LOOP 1, -1", E(79, 1)},
      {"3D_ANIMATION_PLAY 1, -0.4", E(79, 1)},
      {"3D_ANIMATION_PLAY 1, 0", E(92, 1)},
      {"3D_ANIMATION_LOOP 1, 10000000000 * 10000000000", E(92, 1)},
      {maillage + "3D_ANIMATION_LOOP 1, -1", E(79, 3)},
      {maillage + "3D_ANIMATION_LOOP 1, 0", E(98, 3)},
      {cube + "3D_ANIMATION_PLAY 1, 0", E(98, 3)},
      {"3D_ANIMATION_PLAY 0.4, 0", E(98, 1)},
      // An actor without a model has nothing to animate.
      {acteur + "3D_ANIMATION_PLAY 1, 0\n3D_ANIMATION_LOOP 1, 3\n3D_ANIMATION_STOP 1", ""},
      {acteur + "3D_LOAD_OBJECT 1, " + F("tri.md2") + "\n3D_ANIMATION_PLAY 1, 500\n3D_ANIMATION_LOOP 1, 0.4", ""},
      {acteur + "3D_LOAD_OBJECT 1, " + F("tri.md2") + "\n3D_ANIMATION_LOOP 1, 10000000000 * 10000000000", ""},

      // 3D_ANIMATION_STOP: 53, 76, 92, 98.
      {"3D_ANIMATION_STOP 1 +", Boite_Erreur_Detail(53)},
      {"3D_ANIMATION_STOP -1", E(76, 1)},
      {"3D_ANIMATION_STOP 1", E(92, 1)},
      {maillage + "3D_ANIMATION_STOP 1", E(98, 3)},
  });
}

TEST(Modeles3D_Programmes, LoadingFillsTheNodeAndReplacesTheOldModel) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\n3D_MESH 1\n3D_ACTOR 2\n3D_LOAD_OBJECT 1, " + F("square.3ds") + "\n3D_LOAD_OBJECT 2, " +
                  F("centre.md2") + "\nEND")
                .Boite(),
            "");
  EXPECT_EQ(Maillage(1)->Triangles().size(), 6u);
  EXPECT_EQ(Acteur(2)->Nombre_Images(), 3);

  // Loaded again, each holds the new file only; a refused file then leaves it so.
  EXPECT_EQ(Instructions({"3D_LOAD_OBJECT 1, " + F("tri.3ds"), "3D_LOAD_OBJECT 2, " + F("tri.md2")}), "");
  EXPECT_EQ(Instructions({"3D_LOAD_OBJECT 1, " + F("none.3ds")}).substr(0, 5), "(99) ");
  EXPECT_EQ(Instructions({"3D_LOAD_OBJECT 2, " + F("3ds.md2")}).substr(0, 5), "(99) ");

  // The mesh: the triangle with its texture coordinates and red as the
  // diffuse colour of every corner.
  const auto& t = Maillage(1)->Triangles();
  ASSERT_EQ(t.size(), 3u);
  ASSERT_EQ(Maillage(1)->Couleurs().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(t[i].u, t[i].position.x, 1e-5f);
    EXPECT_NEAR(t[i].v, t[i].position.y, 1e-5f);
    EXPECT_NEAR(t[i].normale.z, 1, 1e-5f);
    EXPECT_EQ(Maillage(1)->Couleurs()[i], (std::array<float, 4>{1, 0, 0, 1}));
  }

  // The actor: its five frames, its two animations, frame 0 shown, mode none.
  Noeud_Acteur* a = Acteur(2);
  ASSERT_EQ(a->Nombre_Images(), 5);
  ASSERT_EQ(a->Animations().size(), 2u);
  EXPECT_EQ(a->Animations()[0].nom, "stand");
  EXPECT_EQ(a->Animations()[1].nom, "run");
  EXPECT_EQ(a->Animations()[1].premiere, 2);
  EXPECT_EQ(a->Animations()[1].derniere, 4);
  EXPECT_EQ(a->Image(), 0);
  EXPECT_EQ(Mode_Animation_Acteur_3D(2), Mode_Animation::Aucun);
  EXPECT_FALSE(Acteur_3D_Cadence(2));
  const auto coins = a->Triangles_Courants();
  ASSERT_EQ(coins.size(), 3u);
  const float attendus[3][4] = {{0, 0, 0, 1}, {5, 0, 0.5f, 1}, {0, 5, 0, 0.5f}};  // x, y, u, v
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(coins[i].position.x, attendus[i][0], 1e-4f) << i;
    EXPECT_NEAR(coins[i].position.y, attendus[i][1], 1e-4f) << i;
    EXPECT_NEAR(coins[i].u, attendus[i][2], 1e-6f) << i;
    // The skin's rows run down: its top row is v = 1.
    EXPECT_NEAR(coins[i].v, attendus[i][3], 1e-6f) << i;
  }
}

TEST(Modeles3D_Programmes, DamagedModelFilesAreErrorNinetyNine) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\n3D_MESH 1\n3D_ACTOR 2\nEND").Boite(), "");
  const std::string ecrit = Dossier() + "damaged";
  const auto charge = [&](int32_t n, const std::vector<uint8_t>& octets) {
    const std::string nom = ecrit + (n == 1 ? ".3ds" : ".md2");
    EXPECT_TRUE(Ecrit_Fichier(nom, octets));
    return Instructions({"3D_LOAD_OBJECT " + std::to_string(n) + ", \"" + nom + "\""});
  };
  // Every MD2 cut short, and hostile headers.
  const std::vector<uint8_t> md2 = Md2_Minuscule();
  for (size_t taille = 0; taille < md2.size(); ++taille)
    ASSERT_EQ(charge(2, std::vector<uint8_t>(md2.begin(), md2.begin() + long(taille))).substr(0, 5), "(99) ")
        << taille;
  const struct {
    int offset;
    int32_t valeur;
  } entetes[] = {{24, 1 << 30}, {36, 100000}, {40, 1 << 30}, {56, -1}, {64, 1 << 30}, {20, 0x7FFFFFFF}};
  for (const auto& c : entetes) {
    std::vector<uint8_t> o = md2;
    Ecrit_Entier(o, size_t(c.offset), c.valeur);
    EXPECT_EQ(charge(2, o).substr(0, 5), "(99) ") << c.offset;
  }
  // 3DS files cut before their faces, and chunks claiming more than the file.
  const std::vector<uint8_t> tds = Trois_Ds_Triangle(0, 0, 0);
  for (size_t taille : {size_t(0), size_t(1), size_t(2), size_t(6), size_t(20), size_t(60), size_t(90)})
    EXPECT_EQ(charge(1, std::vector<uint8_t>(tds.begin(), tds.begin() + long(taille))).substr(0, 5), "(99) ")
        << taille;
  for (size_t offset : {size_t(2), size_t(8), size_t(18)}) {
    std::vector<uint8_t> o = tds;
    Ecrit_Entier(o, offset, 0x7FFFFFF0);
    const std::string b = charge(1, o);
    EXPECT_TRUE(b.empty() || b.substr(0, 5) == "(99) ") << offset << ": " << b;
  }
  // Random damage: a model or error 99, never a crash or a read past the end.
  std::mt19937 hasard(18);
  for (int essai = 0; essai < 150; ++essai) {
    const bool est_md2 = essai % 2 == 0;
    std::vector<uint8_t> o = est_md2 ? md2 : tds;
    for (int k = 0; k < 4; ++k) o[hasard() % o.size()] = uint8_t(hasard());
    const std::string b = charge(est_md2 ? 2 : 1, o);
    EXPECT_TRUE(b.empty() || b.substr(0, 5) == "(99) ") << essai << ": " << b;
  }
  // The objects still take a good model afterwards.
  EXPECT_EQ(charge(1, tds), "");
  EXPECT_EQ(charge(2, md2), "");
  EXPECT_EQ(Acteur(2)->Nombre_Images(), 5);
}

TEST(Modeles3D_Programmes, TheSceneClockStepsTheAnimationByElapsedTime) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\n3D_ACTOR 1\n3D_LOAD_OBJECT 1, " + F("tri.md2") + "\nEND").Boite(), "");
  Vue3D* vue = Vue_Scene_3D(1);
  vue->Fixe_Cadence_Automatique(false);
  double t = 0;
  vue->Fixe_Horloge([&t] { return t; });
  vue->Cadence();
  struct Pas {
    std::string instruction;  // run first ("" for none)
    double secondes;          // then the clock reads this and ticks
    float place;              // where corner 0 stands
    Mode_Animation mode;
    int animation;
  };
  const auto U = Mode_Animation::Une_Fois, B = Mode_Animation::Boucle, A = Mode_Animation::Aucun;
  const std::vector<Pas> pas = {
      // "run" (frames 2 to 4) once: a blend from frame 0 over one keyframe,
      // then ten keyframes a second, stopping on the last.
      {"3D_ANIMATION_PLAY 1, 1", 0, 0, U, 1},
      {"", 0.05, 1, U, 1},
      {"", 0.10, 2, U, 1},
      {"", 0.15, 2.5f, U, 1},
      {"", 0.25, 3.5f, U, 1},
      {"", 0.35, 4, A, 1},
      {"", 5.00, 4, A, 1},
      // "stand" (frames 0 and 1) looped: blend from frame 4, then wraps.
      {"3D_ANIMATION_LOOP 1, 0", 5.00, 4, B, 0},
      {"", 5.10, 0, B, 0},
      {"", 5.15, 0.5f, B, 0},
      {"", 5.25, 0.5f, B, 0},  // frame 1 half way back to frame 0
      {"", 7.30, 0, B, 0},     // a long step wraps whole turns
      {"", 7.35, 0.5f, B, 0},
      // Stopped, it keeps its pose however long the clock runs.
      {"3D_ANIMATION_STOP 1", 9.00, 0.5f, A, 0},
      // An index beyond the list keeps the animation and its place, sets the
      // mode: played once from there to the last frame of "stand".
      {"3D_ANIMATION_PLAY 1, 500", 9.00, 0.5f, U, 0},
      {"", 9.03, 0.8f, U, 0},
      {"", 9.10, 1, A, 0},
  };
  for (const Pas& p : pas) {
    if (!p.instruction.empty()) {
      ASSERT_EQ(Instructions({p.instruction}), "") << p.instruction;
    }
    t = p.secondes;
    vue->Cadence();
    EXPECT_NEAR(Place(1), p.place, 1e-3f) << p.instruction << " at " << p.secondes;
    EXPECT_EQ(Mode_Animation_Acteur_3D(1), p.mode) << p.instruction << " at " << p.secondes;
    EXPECT_EQ(Animation_Acteur_3D(1), p.animation) << p.instruction << " at " << p.secondes;
    // On the clock exactly while it animates.
    EXPECT_EQ(Acteur_3D_Cadence(1), p.mode != A) << p.instruction << " at " << p.secondes;
  }
}

TEST(Modeles3D_Programmes, AnAnimationLeavesTheClockWithItsActor) {
  SANS_ECRAN_SAUTE();
  // Whatever ends the actor or its animation, its viewer's clock stops (no
  // other animation runs) and stepping it reaches nothing freed.
  const std::vector<std::string> fins = {
      "3D_DELETE 1", "3D_DELETE_ALL", "3D_ANIMATION_STOP 1", "3D_LOAD_OBJECT 1, " + F("tri.md2"),
  };
  for (const std::string& fin : fins) {
    ASSERT_EQ(Lance("SCENE3D 1\n3D_ACTOR 1\n3D_LOAD_OBJECT 1, " + F("tri.md2") + "\n3D_ANIMATION_LOOP 1, 1\nEND").Boite(),
              "");
    Image_Scene(1, "models3d_clock.png");
    Vue3D* vue = Vue_Scene_3D(1);
    ASSERT_TRUE(vue->Cadence_Active()) << fin;
    ASSERT_EQ(Instructions({fin}), "") << fin;
    EXPECT_FALSE(vue->Cadence_Active()) << fin;
    EXPECT_EQ(Mode_Animation_Acteur_3D(1), Mode_Animation::Aucun) << fin;
    vue->Cadence();
    Pompe([] { return false; }, 60);
  }
  // The scene deleted, or the next run's reset, while the actor loops.
  for (const std::string& fin : {std::string("DELETE 1"), std::string("")}) {
    ASSERT_EQ(Lance("SCENE3D 1\n3D_ACTOR 1\n3D_LOAD_OBJECT 1, " + F("tri.md2") + "\n3D_ANIMATION_LOOP 1, 1\nEND").Boite(),
              "");
    Pompe([] { return false; }, 60);
    if (fin.empty()) {
      ASSERT_EQ(Lance("SCENE3D 1\nEND").Boite(), "");
      EXPECT_FALSE(Vue_Scene_3D(1)->Cadence_Active());
    } else {
      ASSERT_EQ(Instructions({fin}), "");
      EXPECT_EQ(Vue_Scene_3D(1), nullptr);
    }
    Pompe([] { return false; }, 60);
  }
}

TEST(Modeles3D_Programmes, TheActorLeavesTheCentreOnceItPlays) {
  SANS_ECRAN_SAUTE();
  ASSERT_EQ(Lance("SCENE3D 1\nFOG_COLOR 0, 0, 0\nLIGHT_POSITION 0, 0, -10\n3D_ACTOR 1\n3D_LOAD_OBJECT 1, " +
                  F("centre.md2") + "\n3D_COLOR 1, 255, 0, 0\nEND")
                .Boite(),
            "");
  QImage avant = Image_Scene(1, "models3d_actor_loaded.png");
  EXPECT_TRUE(Rougeatre(avant.pixel(100, 100)));
  EXPECT_GT(Compte(avant, Rougeatre), 2000);
  // Played with the event loop running, "away" carries it off the view.
  ASSERT_EQ(Instructions({"3D_ANIMATION_PLAY 1, 1"}), "");
  EXPECT_TRUE(Pompe([] { return !Acteur_3D_Cadence(1); }, 10000));
  QImage apres = Image_Scene(1, "models3d_actor_played.png");
  EXPECT_FALSE(Rougeatre(apres.pixel(100, 100)));
  EXPECT_EQ(Compte(apres, Rougeatre), 0);
}

TEST(Modeles3D_Programmes, TheMeshShowsItsLitDiffuseColour) {
  SANS_ECRAN_SAUTE();
  struct Cas {
    const char* nom;
    std::string lumiere;
    std::function<bool(const QImage&)> vu;
  };
  const std::vector<Cas> cas = {
      // Lit from the camera, the red square covers the centre.
      {"lit", "", [](const QImage& i) { return Rougeatre(i.pixel(100, 100)) && Compte(i, Rougeatre) > 3500; }},
      // Lit from behind, its diffuse colour gives nothing: it is not an emission.
      {"unlit", "LIGHT_POSITION 0, 0, -10\n", [](const QImage& i) { return Compte(i, Rougeatre) == 0 && Sombre(i.pixel(100, 100)); }},
  };
  for (const Cas& c : cas) {
    ASSERT_EQ(Lance("SCENE3D 1\nFOG_COLOR 0, 0, 0\n" + c.lumiere + "3D_MESH 1\n3D_LOAD_OBJECT 1, " + F("square.3ds") +
                    "\nEND")
                  .Boite(),
              "")
        << c.nom;
    QImage i = Image_Scene(1, QString("models3d_mesh_%1.png").arg(c.nom));
    EXPECT_TRUE(c.vu(i)) << c.nom << ": see models3d_mesh_" << c.nom << ".png beside the tests";
  }
}

TEST(Modeles3D_Programmes, TheExampleModelsDrawAndTheFigureMoves) {
  SANS_ECRAN_SAUTE();
  const std::string dossier = std::string(MERIDOLAN_SOURCE_DIR) + "/examples/models3d/";
  ASSERT_EQ(Lance("SCENE3D 1\nFOG_COLOR 0, 0, 0\nPOINT_POSITION 0, 1.7, 0\nCAM_POSITION 0, 1.7, 6\n3D_ACTOR 1\n3D_LOAD_OBJECT 1, \"" + dossier +
                  "figure.md2\"\n3D_POSITION 1, 0, 0, 0\n3D_COLOR 1, 255, 0, 0\nEND")
                .Boite(),
            "");
  Vue3D* vue = Vue_Scene_3D(1);
  vue->Fixe_Cadence_Automatique(false);
  double t = 0;
  vue->Fixe_Horloge([&t] { return t; });
  vue->Cadence();
  const QImage repos = Image_Scene(1, "models3d_figure_rest.png");
  EXPECT_GT(Compte(repos, Rougeatre), 1500);
  // Each animation, a few keyframes in, changes the picture.
  for (int animation : {0, 1}) {
    ASSERT_EQ(Instructions({"3D_ANIMATION_LOOP 1, 0", "3D_ANIMATION_LOOP 1, " + std::to_string(animation)}), "");
    t += 0.25;
    vue->Cadence();
    const QImage i = Image_Scene(1, QString("models3d_figure_%1.png").arg(animation));
    int changes = 0;
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x) changes += Rougeatre(i.pixel(x, y)) != Rougeatre(repos.pixel(x, y));
    EXPECT_GT(changes, 300) << animation;
  }
  // The pyramid shows its orange, lit.
  ASSERT_EQ(Lance("SCENE3D 1\nFOG_COLOR 0, 0, 0\nCAM_POSITION 2, 3, 5\nLIGHT_POSITION 2, 3, 5\n3D_MESH 1\n3D_LOAD_OBJECT 1, \"" + dossier +
                  "pyramid.3ds\"\nEND")
                .Boite(),
            "");
  const QImage pyramide = Image_Scene(1, "models3d_pyramid.png");
  EXPECT_GT(Compte(pyramide, [](QRgb p) { return qRed(p) > 120 && qGreen(p) > qBlue(p) + 30 && qRed(p) > qGreen(p) + 30; }),
            300);
}
