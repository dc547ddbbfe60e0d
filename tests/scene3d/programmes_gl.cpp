/*
 * Finds the scene's viewer by number; Image_Vue answers null with an empty picture.
 */
#include "tests/scene3d/programmes_gl.h"

#include "interpreter/core/dobj3d.h"

QImage Image_Scene(int32_t n, const QString& png) { return Image_Vue(Vue_Scene_3D(n), png); }
