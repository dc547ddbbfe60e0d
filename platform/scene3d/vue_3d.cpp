/*
 * Draws a tree of scene nodes with fixed-function OpenGL inside a Qt widget and drives its
 * animations from a timer. At each frame paintGL sets the GL state, camera, light and fog, then
 * Parcourt sorts the visible nodes into sky boxes, opaque and blended lists, which are drawn in
 * that order before the axes and the overlay. Shapes and pictures are turned into display lists
 * and textures at first use, kept in two maps keyed by address, and dropped at the end of a frame
 * once nothing else holds them. Those GL names belong to one context, so Libere_GL must run while
 * that context still exists. A timer step calls the animations with the elapsed time and then asks
 * for a redraw.
 */
#include "platform/scene3d/vue_3d.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QSurfaceFormat>
#include <algorithm>

#include "platform/scene3d/geometrie_3d.h"

#ifndef GL_FOG_DISTANCE_MODE_NV
// For GL headers that lack these names; they are used only when initializeGL has found the
// extension in the context.
#define GL_FOG_DISTANCE_MODE_NV 0x855A
#define GL_EYE_RADIAL_NV 0x855B
#endif

namespace scene3d {

namespace {

// The axes drawn through a node reach this far each way.
constexpr float Longueur_Axes = 1000;

// Below this radius on screen (pixels) a round shape is drawn coarse.
constexpr float kPixels_Forme_Grossiere = 12;

// The largest stretch of a matrix's three axes.
float Echelle_Maximale(const Mat4& m) {
  // The matrix is stored by columns, so each column's length is the stretch of one axis: a scaling
  // by 1, 2, 3 gives 3.
  float e = 0;
  for (int c = 0; c < 3; ++c)
    e = std::max(e, std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2]));
  return e;
}

void Couleur_GL(const QColor& c, float v[4]) {
  v[0] = float(c.redF());
  v[1] = float(c.greenF());
  v[2] = float(c.blueF());
  v[3] = 1;
}

// The list must not be empty, since s[0] is read. GL reads the vertices during glDrawArrays, so
// the vector need only live until the return. A colour array enabled by the caller is drawn along
// with them.
void Tableaux_Sommets(const std::vector<Sommet_3D>& s) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Sommet_3D), &s[0].position);
  glNormalPointer(GL_FLOAT, sizeof(Sommet_3D), &s[0].normale);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Sommet_3D), &s[0].u);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(s.size()));
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

void Vue3D::Prepare_Application(bool contextes_partages) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, contextes_partages);
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  // Display lists, glBegin and the matrix stack used here do not exist in a core profile.
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(f);
}

Vue3D::Vue3D(QWidget* parent)
    : QOpenGLWidget(parent), soi_(std::make_shared<Vue3D*>(this)), scene_(std::make_unique<Noeud_3D>()) {
  // The nodes are created under scene_, and the viewer keeps plain pointers to them. The order of
  // these lines is the order of the root's children.
  camera_ = new Noeud_Camera(scene_.get());
  camera_->Fixe_Position({0, 0, 5});
  lumiere_ = new Noeud_Lumiere(scene_.get());
  lumiere_->Fixe_Position({0, 0, 5});
  racine_objets_ = new Noeud_3D(scene_.get());
  point_ = new Noeud_3D(scene_.get());
  // A part moved elsewhere may be deleted after the viewer.
  std::weak_ptr<Vue3D*> soi = soi_;
  // Each callback holds a weak pointer: while the viewer lives it clears the matching member, and
  // once soi_ is gone the lock fails and nothing is touched.
  camera_->Quand_Detruit([soi] { if (auto v = soi.lock()) (*v)->camera_ = nullptr; });
  lumiere_->Quand_Detruit([soi] { if (auto v = soi.lock()) (*v)->lumiere_ = nullptr; });
  racine_objets_->Quand_Detruit([soi] { if (auto v = soi.lock()) (*v)->racine_objets_ = nullptr; });
  point_->Quand_Detruit([soi] { if (auto v = soi.lock()) (*v)->point_ = nullptr; });
  resize(200, 200);
  temps_.start();
  minuterie_.setTimerType(Qt::PreciseTimer);
  minuterie_.setInterval(17);  // at most 60 frames a second
  connect(&minuterie_, &QTimer::timeout, this, &Vue3D::Cadence);
}

// GL objects are released first, while the widget still has its context. The disconnect keeps the
// context's end, which comes in the base destructor, from calling a slot of a half-destroyed
// viewer. The scene goes while soi_ is still alive, so the node callbacks can clear their
// pointers.
Vue3D::~Vue3D() {
  minuterie_.stop();
  Libere_GL();
  if (context()) disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &Vue3D::Libere_GL);
  scene_.reset();
}

void Vue3D::Vise_Point() {
  if (camera_ && point_) camera_->Vise(point_->Position_Absolue(), {0, 1, 0});
  update();
}

void Vue3D::initializeGL() {
  // A new context (the first, or after the viewer moved to another window):
  // shapes are compiled again into it as they are drawn.
  listes_.clear();
  textures_.clear();
  // This method can run again, so the unique connection keeps Libere_GL from being connected twice
  // to the same context.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &Vue3D::Libere_GL, Qt::UniqueConnection);
  brouillard_radial_ = context()->hasExtension("GL_NV_fog_distance");
  // Pictures of any size where GL takes them, else scaled to powers of two.
  const QSurfaceFormat format = context()->format();
  // Sizes that are not powers of two are part of OpenGL since 2.0; before that they need the
  // extension.
  textures_npot_ = format.majorVersion() >= 2 || context()->hasExtension("GL_ARB_texture_non_power_of_two");
  GLint maxi = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxi);
  // The floor of 64 keeps a usable limit if the query leaves maxi at 0.
  taille_texture_max_ = std::max(64, int(maxi));
}

void Vue3D::Libere_GL() {
  // With nothing held there is no need to make a context current, as for a viewer that was never
  // shown.
  if (listes_.empty() && textures_.empty()) return;
  makeCurrent();
  // Without a current context the names cannot be deleted, but the maps are emptied all the same
  // so that no stale name is used later.
  if (QOpenGLContext::currentContext()) {
    for (auto& [m, liste] : listes_) glDeleteLists(liste.first, 1);
    for (auto& [i, texture] : textures_) glDeleteTextures(1, &texture.first);
  }
  listes_.clear();
  textures_.clear();
  doneCurrent();
}

// Compiles the shape into a display list at its first use and replays it afterwards. The map holds
// a shared pointer next to the list, so the address used as key cannot be reused by another shape
// while the entry exists.
void Vue3D::Dessine_Maillage(const std::shared_ptr<const Maillage_3D>& m) {
  if (!m || m->sommets.empty()) return;
  auto it = listes_.find(m.get());
  if (it == listes_.end()) {
    GLuint liste = glGenLists(1);
    // No list could be had: the shape is drawn directly, and a list is tried again at the next
    // draw.
    if (!liste) {
      Tableaux_Sommets(m->sommets);
      return;
    }
    // GL_COMPILE only records, with the vertex data copied into the list; the drawing is done by
    // glCallList below, for new and old lists alike.
    glNewList(liste, GL_COMPILE);
    Tableaux_Sommets(m->sommets);
    glEndList();
    it = listes_.emplace(m.get(), std::make_pair(liste, m)).first;
  }
  glCallList(it->second.first);
}

unsigned Vue3D::Texture_GL(const std::shared_ptr<const QImage>& image) {
  if (!image || image->isNull() || image->width() <= 0 || image->height() <= 0) return 0;
  auto it = textures_.find(image.get());
  if (it != textures_.end()) return it->second.first;
  // GL's rows go up from the bottom: the picture is turned upside down so
  // that v = 0 is its bottom.
  QImage pixels = image->convertToFormat(QImage::Format_RGBA8888).mirrored(false, true);
  int l = pixels.width(), h = pixels.height();
  // Smallest power of two not below v: 300 gives 512, and 256 stays 256. The bound on p keeps the
  // shift from overflowing.
  auto Puissance_2 = [](int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
  };
  if (!textures_npot_) {
    l = Puissance_2(l);
    h = Puissance_2(h);
  }
  // Each side is limited on its own, so a very long picture is squeezed along that side only;
  // texture coordinates run from 0 to 1 and still cover it whole.
  l = std::min(l, taille_texture_max_);
  h = std::min(h, taille_texture_max_);
  if (l != pixels.width() || h != pixels.height())
    pixels = pixels.scaled(l, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (pixels.isNull()) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (!texture) return 0;
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows of four-byte pixels are already aligned to 4 and have no padding. The other unpack
  // settings are reset because other code sharing the context, such as QPainter, may have changed
  // them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // Only level 0 is loaded. GL's default reduction filter expects mipmaps, and without this line
  // the texture would be incomplete and not applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, l, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.constBits());
  // The key is the caller's picture, not the converted copy, so the next call with the same
  // picture finds it.
  textures_.emplace(image.get(), std::make_pair(unsigned(texture), image));
  return texture;
}

// Each sky box's faces on a cube about the eye, seen from inside, upright;
// behind everything (no depth written), unlit and without fog.
void Vue3D::Dessine_Ciels(const Mat4& vue) {
  if (ciels_.empty()) return;
  Mat4 rotation = vue;
  // Elements 12 to 14 are the translation. Without it the cube stays centred on the eye and the
  // sky turns with the camera but never comes nearer.
  rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
  glLoadMatrixf(rotation.m.data());
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  // The depth buffer stays as cleared, so whatever is drawn later covers the sky; a later sky box
  // likewise covers an earlier one.
  glDepthMask(GL_FALSE);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glColor4f(1, 1, 1, 1);
  // Far enough beyond the near plane for any field of view.
  const float s = std::max(1.0f, (camera_ ? camera_->Proche() : 0.1f) * 10);
  // Each face's corners bottom-left, bottom-right, top-right, top-left as
  // seen from the centre.
  struct Face {
    Face_Ciel face;
    Vec3 coins[4];
  };
  const Face faces[] = {
      {Face_Ciel::Avant, {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}}},
      {Face_Ciel::Arriere, {{s, -s, s}, {-s, -s, s}, {-s, s, s}, {s, s, s}}},
      {Face_Ciel::Gauche, {{-s, -s, s}, {-s, -s, -s}, {-s, s, -s}, {-s, s, s}}},
      {Face_Ciel::Droite, {{s, -s, -s}, {s, -s, s}, {s, s, s}, {s, s, -s}}},
      {Face_Ciel::Haut, {{-s, s, -s}, {s, s, -s}, {s, s, s}, {-s, s, s}}},
      {Face_Ciel::Bas, {{-s, -s, s}, {s, -s, s}, {s, -s, -s}, {-s, -s, -s}}},
  };
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Noeud_Ciel* ciel : ciels_)
    for (const Face& f : faces) {
      const GLuint texture = Texture_GL(ciel->Image_Face(f.face));
      // A face without a picture is left out and the background colour shows there.
      if (!texture) continue;
      glBindTexture(GL_TEXTURE_2D, texture);
      // Set at each draw, because the wrap mode belongs to the texture and a material using the
      // same picture may have set it to repeat. Clamping keeps the opposite edge from bleeding in
      // at the seams of the cube.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBegin(GL_QUADS);
      for (int i = 0; i < 4; ++i) {
        glTexCoord2f(uv[i][0], uv[i][1]);
        glVertex3f(f.coins[i].x, f.coins[i].y, f.coins[i].z);
      }
      glEnd();
    }
  // Puts back the state that Dessine relies on: depth writing, lighting, and fog if it is in use.
  glDisable(GL_TEXTURE_2D);
  glDepthMask(GL_TRUE);
  glEnable(GL_LIGHTING);
  if (brouillard_.actif) glEnable(GL_FOG);
}

// Walks the tree depth first, multiplying matrices on the way down. An invisible node hides its
// whole subtree. Results are appended, so the caller must start with empty lists and an empty
// ciels_.
void Vue3D::Parcourt(const Noeud_3D* n, const Mat4& parent, const Mat4& vue, std::vector<A_Dessiner>& opaques,
                     std::vector<A_Dessiner>& melanges, std::vector<Mat4>& axes) {
  if (!n->Visible()) return;
  Mat4 monde = parent * n->Matrice_Locale();
  switch (n->Genre()) {
    // These draw nothing themselves, but their axes and children are still handled below.
    case Genre_Noeud::Vide:
    case Genre_Noeud::Camera:
    case Genre_Noeud::Lumiere:
      break;
    case Genre_Noeud::Ciel:
      ciels_.push_back(static_cast<const Noeud_Ciel*>(n));
      break;
    default: {
      // The eye looks along −Z, so the sign is turned to make depth positive in front. It is
      // measured at the node's origin, not at its nearest point.
      float profondeur = -(vue * monde).Point({0, 0, 0}).z;
      (n->Materiau().melange ? melanges : opaques).push_back({n, monde, profondeur});
    }
  }
  if (n->Axes()) axes.push_back(monde);
  for (const Noeud_3D* e : n->Enfants()) Parcourt(e, monde, vue, opaques, melanges, axes);
}

// Draws one node without its children. It sets its own matrix, texture, blending and material each
// time, so nothing carries over from the node drawn before.
void Vue3D::Dessine(const A_Dessiner& d, const Mat4& vue) {
  const Noeud_3D* n = d.noeud;
  glLoadMatrixf((vue * d.monde).m.data());
  glDisable(GL_TEXTURE_2D);
  const Materiau_3D& mat = n->Materiau();
  if (mat.melange) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  if (n->Genre() == Genre_Noeud::Lignes) {
    auto* l = static_cast<const Noeud_Lignes*>(n);
    if (l->Points().empty()) return;
    // Lines have no normals, so they are drawn unlit in their own colour; only the opacity comes
    // from the material.
    glDisable(GL_LIGHTING);
    auto c = l->Couleur();
    glColor4f(c[0], c[1], c[2], mat.diffuse[3]);
    glLineWidth(std::max(l->Largeur(), 1.0f));
    // A strip needs two points, so a single one is drawn as a dot.
    glBegin(l->Points().size() == 1 ? GL_POINTS : GL_LINE_STRIP);
    for (const Vec3& p : l->Points()) glVertex3f(p.x, p.y, p.z);
    glEnd();
    glEnable(GL_LIGHTING);
    return;
  }
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, mat.diffuse.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, mat.ambiante.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, mat.speculaire.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, mat.emission.data());
  // With an exponent of 0 the highlight has no falloff: the specular colour counts fully wherever
  // the light reaches.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, n->Deux_Faces() ? GL_TRUE : GL_FALSE);
  // The picture modulates the lit colour; it repeats beyond 0..1 (tiles).
  // A plane without tiles along an axis shows the picture's first texel
  // there, unblended with the opposite edge.
  if (const GLuint texture = Texture_GL(mat.texture)) {
    const auto* plan = n->Genre() == Genre_Noeud::Plan ? static_cast<const Noeud_Plan*>(n) : nullptr;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, plan && plan->Tuiles_X() == 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, plan && plan->Tuiles_Y() == 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  switch (n->Genre()) {
    case Genre_Noeud::Maillage: {
      const auto* m = static_cast<const Noeud_Maillage*>(n);
      const auto& s = m->Triangles();
      if (s.empty()) break;
      const auto& c = m->Couleurs();
      // Colours are used only if there is exactly one per vertex; otherwise GL would read past the
      // end of the array, so the material's colour serves alone.
      if (c.size() != s.size()) {
        Tableaux_Sommets(s);
        break;
      }
      // The corners' colours stand for the diffuse colour of the material,
      // their opacity scaled by its own.
      std::vector<std::array<float, 4>> opacite;
      // The colours are copied only when they must change: a corner opacity of 0.8 under a
      // material of 0.5 becomes 0.4. The copy must live until Tableaux_Sommets has drawn.
      if (mat.diffuse[3] < 1) {
        opacite = c;
        for (auto& k : opacite) k[3] *= mat.diffuse[3];
      }
      // Chosen before enabling, since enabling at once copies the current colour into the tracked
      // material property.
      glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_FLOAT, 0, opacite.empty() ? c.data() : opacite.data());
      Tableaux_Sommets(s);
      glDisableClientState(GL_COLOR_ARRAY);
      glDisable(GL_COLOR_MATERIAL);
      break;
    }
    case Genre_Noeud::Acteur: {
      // Asked for again at each draw and sent directly, without a display list, since the pose can
      // change between frames.
      auto s = static_cast<const Noeud_Acteur*>(n)->Triangles_Courants();
      if (!s.empty()) Tableaux_Sommets(s);
      break;
    }
    default: {
      // A round shape drawn a few pixels across takes its coarse form: the
      // triangles, not the pixels, cost most then.
      if (auto* p = dynamic_cast<const Noeud_Primitive*>(n)) {
        // The bounding radius in scene units, taking the largest stretch so that an unevenly
        // scaled shape is not underestimated.
        const float r = p->Rayon_Englobant() * Echelle_Maximale(d.monde);
        // The depth must exceed the radius, so the eye is outside the shape. With 173 pixels per
        // unit, a radius of 0.5 at depth 10 covers about 8.7 pixels and takes the coarse form; at
        // depth 5 it covers 17.3 and does not.
        if (r > 0 && d.profondeur > r && r / d.profondeur * pixels_par_unite_ < kPixels_Forme_Grossiere) {
          Dessine_Maillage(p->Geometrie_Grossiere());
          break;
        }
      }
      Dessine_Maillage(n->Geometrie());
    }
  }
}

void Vue3D::paintGL() {
  // QPainter (the overlay of the last frame) may have left its own state.
  if (QOpenGLFunctions* f = context()->functions()) {
    f->glUseProgram(0);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint i = 0; i < 8; ++i) f->glDisableVertexAttribArray(i);
    f->glActiveTexture(GL_TEXTURE0);
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

  // The frame is in device pixels while the widget's size is in logical ones: 200 wide at a ratio
  // of 2 gives 400.
  const qreal dpr = devicePixelRatioF();
  const int lp = int(width() * dpr), hp = int(height() * dpr);
  glViewport(0, 0, lp, hp);
  float fond[4];
  Couleur_GL(fond_, fond);
  glClearColor(fond[0], fond[1], fond[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Projection and view from the camera.
  float champ = camera_ ? camera_->Champ() : 60, proche = camera_ ? camera_->Proche() : 0.1f;
  Mat4 projection = Perspective_Infinie(champ, hp > 0 ? float(lp) / float(hp) : 1, proche);
  // Half the height over the tangent of half the field: 200 pixels and 60 degrees give 100 / tan
  // 30°, about 173. The clamp keeps the tangent positive and finite.
  pixels_par_unite_ = float(hp) / 2 / std::tan(std::clamp(champ, 1.0f, 179.0f) * float(M_PI) / 360);
  // Used when the camera has been deleted: the same place and direction as a new viewer's camera.
  Mat4 vue = Matrice_Vue({0, 0, 5}, {0, 0, -1}, {0, 1, 0});
  if (camera_) {
    Mat4 mc = camera_->Matrice_Monde();
    // The camera's own Z is its direction of view, its own Y its up.
    Vec3 d = Normalise(mc.Vecteur({0, 0, 1}), {0, 0, -1});
    Vec3 h = mc.Vecteur({0, 1, 0});
    // Removes the part of the up vector lying along the view, as scaled parents can leave the two
    // axes not perpendicular.
    h = Normalise(h - d * Scalaire(h, d), {0, 1, 0});
    vue = Matrice_Vue(mc.Point({0, 0, 0}), d, h);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection.m.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(vue.m.data());

  // One white positional light, no ambient light but the materials' own.
  glShadeModel(GL_SMOOTH);
  // Node matrices may scale, which would change the length of the normals and so the brightness.
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  const float noir[4] = {0, 0, 0, 1}, blanc[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noir);
  if (lumiere_ && lumiere_->Visible_Dans_Scene()) {
    Vec3 p = lumiere_->Position_Absolue();
    const float position[4] = {p.x, p.y, p.z, 1};
    // GL transforms the position by the current modelview matrix, so this must come after the view
    // is loaded and before any node's matrix replaces it.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, noir);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, blanc);
    glLightfv(GL_LIGHT0, GL_SPECULAR, blanc);
    glEnable(GL_LIGHT0);
  } else {
    // Lighting itself stays on, so lit shapes then show only their emission.
    glDisable(GL_LIGHT0);
  }

  // Linear fog by distance from the eye.
  if (brouillard_.actif) {
    float debut = brouillard_.debut, fin = brouillard_.fin;
    // Equal distances would divide by zero inside GL.
    if (fin == debut) fin = debut + std::max(1e-4f, std::fabs(debut) * 1e-4f);
    float couleur[4];
    Couleur_GL(brouillard_.couleur, couleur);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, debut);
    glFogf(GL_FOG_END, fin);
    glFogfv(GL_FOG_COLOR, couleur);
    // Without this extension GL may measure fog by depth alone, so that it shifts as the camera
    // turns.
    if (brouillard_radial_) glFogi(GL_FOG_DISTANCE_MODE_NV, GL_EYE_RADIAL_NV);
    glEnable(GL_FOG);
  } else {
    glDisable(GL_FOG);
  }

  std::vector<A_Dessiner> opaques, melanges;
  std::vector<Mat4> axes;
  ciels_.clear();
  Parcourt(scene_.get(), Mat4{}, vue, opaques, melanges, axes);
  Dessine_Ciels(vue);
  // The plain node pointers are not kept after the frame, as nodes may be deleted before the next
  // one.
  ciels_.clear();
  for (const A_Dessiner& d : opaques) Dessine(d, vue);
  // Blended nodes last, far to near.
  std::stable_sort(melanges.begin(), melanges.end(),
                   [](const A_Dessiner& a, const A_Dessiner& b) { return a.profondeur > b.profondeur; });
  for (const A_Dessiner& d : melanges) Dessine(d, vue);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);

  // The axes are unlit but still fogged and depth-tested, so shapes can hide them.
  glDisable(GL_LIGHTING);
  glLineWidth(1);
  for (const Mat4& m : axes) {
    glLoadMatrixf((vue * m).m.data());
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex3f(-Longueur_Axes, 0, 0);
    glVertex3f(Longueur_Axes, 0, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0, -Longueur_Axes, 0);
    glVertex3f(0, Longueur_Axes, 0);
    glColor3f(0, 0, 1);
    glVertex3f(0, 0, -Longueur_Axes);
    glVertex3f(0, 0, Longueur_Axes);
    glEnd();
  }
  glDisable(GL_FOG);
  glFlush();

  // Shapes no node holds any more leave the context.
  for (auto it = listes_.begin(); it != listes_.end();) {
    // A count of 1 means that only this map still holds the shape. The context is current here, so
    // its list can be deleted at once.
    if (it->second.second.use_count() == 1) {
      glDeleteLists(it->second.first, 1);
      it = listes_.erase(it);
    } else {
      ++it;
    }
  }
  // So do pictures no material holds any more.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.second.use_count() == 1) {
      glDeleteTextures(1, &it->second.first);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }

  // Painted last, as QPainter changes GL state behind our back; the next frame begins by resetting
  // it.
  if (!hud_.empty() || peintre_hud_) {
    QPainter p(this);
    QFont police("DejaVu Sans");
    // 7 × 96 / 72 is 9.33, rounded to 9 pixels.
    police.setPixelSize(qRound(7 * 96 / 72.0));  // 7 points at 96 dpi
    p.setFont(police);
    for (const Texte_Hud& t : hud_) {
      p.setPen(t.couleur);
      // The rectangle extends 4096 units past the widget's right and bottom edges so that it does
      // not cut long texts; the minimum of 1 keeps it from being empty.
      p.drawText(QRect(t.x, t.y, std::max(1, width() - t.x + 4096), std::max(1, height() - t.y + 4096)),
                 Qt::AlignLeft | Qt::AlignTop, t.texte);
    }
    // The hook gets the same painter, with the font above and the pen of the last text still set.
    if (peintre_hud_) peintre_hud_(p);
  }
}

// Returns the number to give to Retire_Animation. Numbers start at 1 and are not reused after a
// removal; animations run in the order they were added.
int Vue3D::Ajoute_Animation(std::function<void(double)> f) {
  int n = prochaine_animation_++;
  animations_[n] = std::move(f);
  Met_A_Jour_Minuterie();
  return n;
}

void Vue3D::Retire_Animation(int numero) {
  // An unknown number is ignored. Removing the last animation stops the clock.
  animations_.erase(numero);
  Met_A_Jour_Minuterie();
}

void Vue3D::Fixe_Horloge(std::function<double()> horloge) {
  horloge_ = std::move(horloge);
  // Times from two sources cannot be compared, so the next step counts as the first and reports 0
  // seconds.
  dernier_ = -1;
}

void Vue3D::Fixe_Cadence_Automatique(bool a) {
  automatique_ = a;
  Met_A_Jour_Minuterie();
}

// To be called after any change to what the clock depends on: automatic mode, visibility or the
// set of animations. A clock already running is left alone, so its current interval is not lost.
void Vue3D::Met_A_Jour_Minuterie() {
  bool marche = automatique_ && isVisible() && !animations_.empty();
  if (marche && !minuterie_.isActive()) {
    // Time spent stopped is not counted: after 10 seconds hidden, the first step passes 0, not 10.
    dernier_ = -1;
    minuterie_.start();
  } else if (!marche) {
    minuterie_.stop();
  }
}

void Vue3D::Cadence() {
  double t = horloge_ ? horloge_() : temps_.nsecsElapsed() / 1e9;
  // A negative dernier_ marks the first step. A source that goes backwards also gives 0, so
  // animations never receive a negative time.
  double ecart = dernier_ < 0 ? 0 : std::max(0.0, t - dernier_);
  dernier_ = t;
  // A copy: an animation may add or remove animations.
  auto animations = animations_;
  // Since the copy is walked, an animation added during this step first runs at the next one, and
  // one removed during it may still be called once.
  for (auto& [n, f] : animations) f(ecart);
  update();
}

void Vue3D::showEvent(QShowEvent* e) {
  QOpenGLWidget::showEvent(e);
  Met_A_Jour_Minuterie();
}

void Vue3D::hideEvent(QHideEvent* e) {
  QOpenGLWidget::hideEvent(e);
  Met_A_Jour_Minuterie();
}

}  // namespace scene3d
