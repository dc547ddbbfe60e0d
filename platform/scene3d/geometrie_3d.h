// The triangles of the primitive shapes, built on the processor (no GL) and
// shared: every shape of one kind and size is built once and kept while a
// node uses it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene3d/noeud_3d.h"

namespace scene3d {

// A triangle list: three corners per triangle, counter-clockwise seen from
// the side the normals point to.
struct Maillage_3D {
  std::vector<Sommet_3D> sommets;
};

// The shape under `cle`, built by `construit` when no node holds it.
std::shared_ptr<const Maillage_3D> Geometrie_Partagee(const std::string& cle,
                                                      const std::function<Maillage_3D()>& construit);

std::shared_ptr<const Maillage_3D> Geometrie_Boite(float largeur, float hauteur, float profondeur);
// The round shapes in two finenesses: `grossiere` has half the segments each
// way round (a half or a quarter of the triangles), for shapes a few pixels across.
std::shared_ptr<const Maillage_3D> Geometrie_Sphere(float rayon, bool grossiere = false);
// A cone when rayon_haut is 0.
std::shared_ptr<const Maillage_3D> Geometrie_Cylindre(float hauteur, float rayon_bas, float rayon_haut,
                                                      bool grossiere = false);
std::shared_ptr<const Maillage_3D> Geometrie_Tore(float grand_rayon, float petit_rayon, bool grossiere = false);
std::shared_ptr<const Maillage_3D> Geometrie_Plan(float largeur, float hauteur, int tuiles_x, int tuiles_y);
std::shared_ptr<const Maillage_3D> Geometrie_Dodecaedre();
std::shared_ptr<const Maillage_3D> Geometrie_Theiere();
std::shared_ptr<const Maillage_3D> Geometrie_Texte(const QString& texte, float extrusion);

}  // namespace scene3d
