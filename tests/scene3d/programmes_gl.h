// Shared by the tests of programs with 3D scenes: the picture a viewer draws
// and counts of its pixels. The programs run in this process's interpreter
// (main_programmes_gl.cpp makes the application and the main form).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

namespace scene3d {
class Vue3D;
}

// Skips a test when there is no X server to draw on.
#define SANS_ECRAN_SAUTE() \
  if (Form1 == nullptr) GTEST_SKIP() << "no X server"

// The picture viewer v draws now (its window shown first when `montre`),
// saved as png beside the tests.
QImage Image_Vue(scene3d::Vue3D* v, const QString& png, bool montre = false);
// The same for the viewer of SCENE3D n.
QImage Image_Scene(int32_t n, const QString& png);

// The pixels of the zone (the whole picture by default) that pass the test.
int Compte(const QImage& i, const std::function<bool(QRgb)>& test, QRect zone = {});
// Red over the other components: an emission lit a little by the light.
bool Rougeatre(QRgb p);
