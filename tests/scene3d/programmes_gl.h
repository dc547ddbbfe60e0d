// Shared by the tests of programs with 3D scenes. The programs run in this
// process's interpreter (main_programmes_gl.cpp makes the application and
// the main form).
#pragma once

#include <cstdint>

#include "tests/scene3d/images_gl.h"

// Skips a test when there is no X server to draw on.
#define SANS_ECRAN_SAUTE() \
  if (Form1 == nullptr) GTEST_SKIP() << "no X server"

// The picture the viewer of SCENE3D n draws now, saved as png beside the tests.
QImage Image_Scene(int32_t n, const QString& png);
