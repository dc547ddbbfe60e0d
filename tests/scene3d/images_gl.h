// Pictures of the 3D viewer for the GL tests: what a viewer draws, grabbed
// from its frame buffer and saved beside the tests, and counts over it.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace scene3d {
class Vue3D;
}

// The picture viewer v draws now (its window shown first when `montre`, and
// waited for until it is on screen), saved as png beside the tests.
QImage Image_Vue(scene3d::Vue3D* v, const QString& png, bool montre = false);

// The pixels of the zone (the whole picture by default) that pass the test.
int Compte(const QImage& i, const std::function<bool(QRgb)>& test, QRect zone = {});
// The mean x of the pixels that pass the test (-1 when none).
double Centre_X(const QImage& i, const std::function<bool(QRgb)>& test);

bool Rouge(QRgb p);
// Red over the other components: an emission lit a little by the light.
bool Rougeatre(QRgb p);
