// The model files of examples/models3d: made by the fixture writer, and still
// read as the example expects. With MERIDOLAN_WRITE_EXAMPLE_MODELS set, the
// test writes them again first.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cmath>

#include "fixtures_3d.h"
#include "platform/scene3d/modeles/md2.h"
#include "platform/scene3d/modeles/modele_3ds.h"

namespace {

std::string Chemin_Exemple(const char* nom) { return std::string(MERIDOLAN_SOURCE_DIR) + "/examples/models3d/" + nom; }

// How far the vertices move, at most, between two frames.
float Ecart(const Modele_Image& a, const Modele_Image& b) {
  float e = 0;
  for (size_t i = 0; i < a.positions.size() && i < b.positions.size(); ++i)
    e = std::max(e, Longueur(a.positions[i] - b.positions[i]));
  return e;
}

}  // namespace

TEST(Modeles3D_Exemples, TheCommittedFilesAreTheWritersOutput) {
  const struct {
    const char* nom;
    std::vector<uint8_t> octets;
  } fichiers[] = {{"figure.md2", fixtures_3d::Md2_Personnage()}, {"pyramid.3ds", fixtures_3d::Trois_Ds_Pyramide()}};
  for (const auto& f : fichiers) {
    if (qEnvironmentVariableIsSet("MERIDOLAN_WRITE_EXAMPLE_MODELS")) {
      ASSERT_TRUE(fixtures_3d::Ecrit_Fichier(Chemin_Exemple(f.nom), f.octets)) << f.nom;
    }
    QFile fichier(QString::fromStdString(Chemin_Exemple(f.nom)));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << f.nom;
    const QByteArray lu = fichier.readAll();
    EXPECT_EQ(std::vector<uint8_t>(lu.begin(), lu.end()), f.octets) << f.nom;
  }
}

TEST(Modeles3D_Exemples, TheFigureHasTwoAnimationsThatMove) {
  Modele_Images_Cles m;
  std::string raison;
  ASSERT_TRUE(Lit_Md2(Chemin_Exemple("figure.md2"), m, raison)) << raison;
  EXPECT_EQ(m.Nombre_Triangles(), 12u);
  ASSERT_EQ(m.animations.size(), 2u);
  const struct {
    const char* nom;
    int premiere, derniere;
  } attendues[] = {{"jump", 0, 3}, {"wave", 4, 7}};
  for (size_t i = 0; i < 2; ++i) {
    const Modele_Animation& a = m.animations[i];
    EXPECT_EQ(a.nom, attendues[i].nom);
    EXPECT_EQ(a.premiere, attendues[i].premiere);
    EXPECT_EQ(a.derniere, attendues[i].derniere);
    // Each step of the animation moves a limb visibly.
    for (int k = a.premiere; k < a.derniere; ++k)
      EXPECT_GT(Ecart(m.images[size_t(k)], m.images[size_t(k + 1)]), 0.3f) << a.nom << " " << k;
  }
  // It stands on y = 0 with its head highest at rest (frame 0); in the
  // jump's third frame its hands are above its head.
  const auto bornes = [&m](size_t image) {
    float bas = 1e9f, haut = -1e9f;
    for (const Vecteur_3& p : m.images[image].positions) bas = std::min(bas, p.y), haut = std::max(haut, p.y);
    return std::pair(bas, haut);
  };
  EXPECT_NEAR(bornes(0).first, 0, 0.02f);
  EXPECT_NEAR(bornes(0).second, 3.35f, 0.02f);
  EXPECT_GT(bornes(2).second, 3.45f);
}

TEST(Modeles3D_Exemples, ThePyramidIsOrangeAndFacesOutward) {
  Modele_Maillage m;
  std::string raison;
  ASSERT_TRUE(Lit_3ds(Chemin_Exemple("pyramid.3ds"), m, raison)) << raison;
  ASSERT_EQ(m.Nombre_Triangles(), 6u);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    EXPECT_FLOAT_EQ(m.couleurs[i].r, 1.0f);
    EXPECT_NEAR(m.couleurs[i].g, 140 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m.couleurs[i].b, 0.0f);
  }
  // Each face's normal points away from the pyramid's inside.
  const Vecteur_3 dedans{0, 0.4f, 0};
  for (size_t t = 0; t < 6; ++t) {
    const Vecteur_3 a = m.positions[3 * t], b = m.positions[3 * t + 1], c = m.positions[3 * t + 2];
    EXPECT_GT(Produit_Scalaire(Produit_Vectoriel(b - a, c - a), (a + b + c) * (1.0f / 3) - dedans), 0) << t;
  }
}
