// Texts in 3D: the outlines of DejaVu Sans from QPainterPath, the faces
// filled by the GLU tessellator (which needs no GL context), extruded toward
// −Z with sides along every outline.
#include <GL/glu.h>

#include <QFont>
#include <QPainterPath>
#include <QTransform>
#include <array>
#include <cstdio>
#include <deque>

#include "platform/scene3d/geometrie_3d.h"

namespace scene3d {

namespace {

// Outlines are made at this pixel size (the em), then scaled to an em of 1.
constexpr int Taille_Em = 256;

struct Pavage {
  std::deque<std::array<GLdouble, 3>> points;  // stable addresses for the tessellator
  std::vector<Vec3> triangles;
  bool erreur = false;
};

void APIENTRY Sommet(void* donnees, void* pavage) {
  auto* p = static_cast<const GLdouble*>(donnees);
  static_cast<Pavage*>(pavage)->triangles.push_back({float(p[0]), float(p[1]), 0});
}
void APIENTRY Combine(GLdouble coords[3], void* /*donnees*/[4], GLfloat /*poids*/[4], void** sortie, void* pavage) {
  auto* p = static_cast<Pavage*>(pavage);
  p->points.push_back({coords[0], coords[1], coords[2]});
  *sortie = p->points.back().data();
}
// Giving an edge-flag callback makes the tessellator hand out plain triangles.
void APIENTRY Bord(GLboolean, void*) {}
void APIENTRY Erreur(GLenum, void* pavage) { static_cast<Pavage*>(pavage)->erreur = true; }

}  // namespace

std::shared_ptr<const Maillage_3D> Geometrie_Texte(const QString& texte, float extrusion) {
  char extrusion_exacte[40];
  std::snprintf(extrusion_exacte, sizeof extrusion_exacte, "%a", double(extrusion));
  std::string cle = std::string("texte:") + extrusion_exacte + ":" + texte.toStdString();
  return Geometrie_Partagee(cle, [&] {
    Maillage_3D m;
    QFont police("DejaVu Sans");
    police.setPixelSize(Taille_Em);
    police.setKerning(true);
    QPainterPath chemin;
    chemin.addText(QPointF(0, 0), police, texte);
    // Qt's y goes down: flip it, and bring the em to 1.
    const QList<QPolygonF> contours =
        chemin.toSubpathPolygons(QTransform::fromScale(1.0 / Taille_Em, -1.0 / Taille_Em));
    if (contours.isEmpty()) return m;

    Pavage pavage;
    GLUtesselator* t = gluNewTess();
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(APIENTRY*)()>(&Sommet));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(APIENTRY*)()>(&Combine));
    gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void(APIENTRY*)()>(&Bord));
    gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<void(APIENTRY*)()>(&Erreur));
    gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(t, 0, 0, 1);
    gluTessBeginPolygon(t, &pavage);
    for (const QPolygonF& c : contours) {
      gluTessBeginContour(t);
      for (const QPointF& q : c) {
        pavage.points.push_back({q.x(), q.y(), 0});
        gluTessVertex(t, pavage.points.back().data(), pavage.points.back().data());
      }
      gluTessEndContour(t);
    }
    gluTessEndPolygon(t);
    gluDeleteTess(t);

    const float z0 = 0, z1 = -extrusion;
    const Vec3 avant{0, 0, 1}, arriere{0, 0, -1};
    for (size_t i = 0; i + 2 < pavage.triangles.size() && !pavage.erreur; i += 3) {
      Vec3 a = pavage.triangles[i], b = pavage.triangles[i + 1], c = pavage.triangles[i + 2];
      // Counter-clockwise seen from the front, whatever order came out.
      if (Vectoriel(b - a, c - a).z < 0) std::swap(b, c);
      auto At = [](Vec3 p, float z) { p.z = z; return p; };
      m.sommets.push_back({At(a, z0), avant, a.x, a.y});
      m.sommets.push_back({At(b, z0), avant, b.x, b.y});
      m.sommets.push_back({At(c, z0), avant, c.x, c.y});
      m.sommets.push_back({At(a, z1), arriere, a.x, a.y});
      m.sommets.push_back({At(c, z1), arriere, c.x, c.y});
      m.sommets.push_back({At(b, z1), arriere, b.x, b.y});
    }
    if (extrusion > 0) {
      for (const QPolygonF& c : contours)
        for (qsizetype i = 0; i + 1 < c.size(); ++i) {
          Vec3 p{float(c[i].x()), float(c[i].y()), 0}, q{float(c[i + 1].x()), float(c[i + 1].y()), 0};
          if (p == q) continue;
          // The side's normal follows its winding, as two-sided lighting expects.
          Vec3 pa{p.x, p.y, z0}, pb{q.x, q.y, z0}, pc{q.x, q.y, z1}, pd{p.x, p.y, z1};
          Vec3 n = Normalise(Vectoriel(pb - pa, pc - pa), {1, 0, 0});
          for (const Vec3& s : {pa, pb, pc, pa, pc, pd}) m.sommets.push_back({s, n, s.x, s.z});
        }
    }
    return m;
  });
}

}  // namespace scene3d
