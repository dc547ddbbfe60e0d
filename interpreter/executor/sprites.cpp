// Sprite statements.
// Keywords: SCENE2D, SPRITE_TARGET_IS, SPRITE, SPRITE_CREATE_SHOW, SPRITE_CREATE_HIDE,
// SPRITE_FILE_LOAD, SPRITE_IMAGE_LOAD, SPRITE_TEXT, SPRITE_POSITION, SPRITE_X_POSITION,
// SPRITE_Y_POSITION, SPRITE_SHOW, SPRITE_HIDE, SPRITE_SHOW_ALL, SPRITE_HIDE_ALL,
// SPRITE_SCALE, SPRITE_X_SCALE, SPRITE_Y_SCALE, SPRITE_GAMMA, SPRITE_CONTRAST,
// SPRITE_BRIGHTNESS, SPRITE_DELETE, SPRITE_DELETE_ALL, SNAPSHOT.
#include <QFontMetrics>
#include <QPainter>
#include <climits>
#include <exception>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/pictures.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/spritebx.h"
#include "interpreter/core/sprites.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

namespace {

// These hand out references into Form1, not copies, so they show whatever the parameters hold at
// the moment of use.
const std::string& P1() { return Form1->Parametre1; }
const std::string& P2() { return Form1->Parametre2; }
const std::string& P3() { return Form1->Parametre3; }

// Throws instead of raising an error number, so the caller's remaining steps are skipped.
[[noreturn]] void Hors_Ressources() { throw Erreur_Externe("Out of system resources"); }

// ---------------------------------------------------------------- number checks

// The range check: evaluation (54), then 0 < v <= Capacite_Sprites before
// rounding (77); zero_admis: 0 <= v (the three loads).
bool Numero_Sprite(const std::string& texte, bool zero_admis, double& v) {
  v = Evalue_Expression_Numerique(texte);
  if (Erreur_Evaluation) {
    Erreur_Execution(54);
    return false;
  }
  const bool bas = zero_admis ? v >= 0 : v > 0;
  // Written as a negation so that a value that is not a number also fails. With a capacity of 5,
  // 5.4 is refused although it would round to 5, while 0.4 passes and is left to Sprite_Existant,
  // which sees 0.
  if (!(bas && v <= static_cast<double>(Form1->Capacite_Sprites))) {
    Erreur_Execution(77);
    return false;
  }
  return true;
}

// The existence check on the rounded number (114).
bool Sprite_Existant(double v, int32_t& n) {
  // Called after the statement's other arguments have been evaluated, so their errors come before
  // 114. The narrowing below happens only once the number is known to exist.
  const int64_t r = Arrondi(v);
  if (Not_Object_SPRITE(r)) {
    Erreur_Execution(114);
    return false;
  }
  n = static_cast<int32_t>(r);
  return true;
}

// The sprite's entry stores a scene number, not a pointer, so the scene is looked up afresh at
// each call. The result is null without an entry or a scene, and callers must test it.
TSpriteBox* Scene_Du_Sprite(int32_t n) {
  const Tableau_Sprites* e = Entree_Sprite(n);
  return e != nullptr ? Scene_Sprites(e->Scene) : nullptr;
}

void Compose_Scene(int32_t n) {
  if (TSpriteBox* scene = Scene_Du_Sprite(n)) scene->ComposeSprites();
}

void Compose_Toutes_Les_Scenes() {
  const auto& table = Instances_Objets[kSCENE2D];
  // The loop must stay within both the capacity and the table. A capacity of 10 with a table of 8
  // entries ends at 7; an empty table gives -1 and the loop does not run.
  const int32_t fin = std::min<int32_t>(Form1->Capacite_Objets, static_cast<int32_t>(table.size()) - 1);
  for (int32_t i = 1; i <= fin; ++i)
    if (TSpriteBox* scene = Scene_Sprites(i)) scene->ComposeSprites();
}

// ---------------------------------------------------------------- SCENE2D, SPRITE_TARGET_IS

void Bloc_SCENE2D() {
  TForm1& f = *Form1;
  Erreur_Evaluation = 0;
  const double v = Evalue_Expression_Numerique(P1());
  if (Erreur_Evaluation) {
    Erreur_Execution(46);
    return;
  }
  const int64_t r = Arrondi(v);
  // Here the range is checked after rounding, unlike the sprite numbers: 0.6 becomes 1 and is
  // accepted, 0.4 becomes 0 and is refused.
  if (r < 1 || r > 9999) {
    Erreur_Execution(47);
    return;
  }
  const int32_t n = static_cast<int32_t>(r);
  // Room for n has to exist before the tables are indexed with it below.
  Assure_Capacite_Objet(kSCENE2D, n);
  if (!Not_Object(n)) {
    Erreur_Execution(62);
    return;
  }
  const int32_t conteneur = Conteneur_Courant();
  QWidget* parent = Widget_Conteneur(conteneur);

  // Bloc_SPRITE reads this count to tell whether there is any scene at all.
  ++Nombre_Objets_Type[kSCENE2D];
  auto* scene = new TSpriteBox(parent);
  // The instance table and the object's record hold the same pointer, and both must be set for the
  // scene to be found either way.
  Instances_Objets[kSCENE2D][static_cast<size_t>(n)] = scene;
  scene->setVisible(Creation_Visible != 0);
  Tableau_Objets& fiche = Registre_Objets[static_cast<size_t>(n)];
  fiche.Parent_Objet = conteneur;
  fiche.Instance = scene;
  scene->move(0, 0);
  scene->resize(200, 200);
  Attache_Evenements(scene, kEv_Click | kEv_Mouse);
  Nouvel_Objet(n, kSCENE2D);
  // The first scene becomes the target by itself; a later one has to be chosen with
  // SPRITE_TARGET_IS.
  if (f.Cible_Sprite == 0) f.Cible_Sprite = n;
}

void Bloc_SPRITE_TARGET_IS() {
  int32_t n;
  if (!Verifie_Objet(P1(), n)) return;
  if (Registre_Objets[static_cast<size_t>(n)].Type_Objet != kSCENE2D) {
    Erreur_Execution(50);
    return;
  }
  // Affects sprites created from now on. Existing ones keep the scene recorded in their entry.
  Form1->Cible_Sprite = n;
}

// ---------------------------------------------------------------- SPRITE

void Bloc_SPRITE() {
  TForm1& f = *Form1;
  const double v = Evalue_Expression_Numerique(P1());
  if (Erreur_Evaluation) {
    Erreur_Execution(54);
    return;
  }
  const int64_t r = Arrondi(v);
  // The upper bound makes the conversion to 32 bits below lossless.
  if (r < 1 || r > INT32_MAX) {
    Erreur_Execution(77);
    return;
  }
  const int32_t n = static_cast<int32_t>(r);
  // The capacity follows the highest number asked for: 12 with a capacity of 5 raises it to 12.
  // This comes before the target check, so it stays raised even when the statement then ends with
  // error 90.
  if (f.Capacite_Sprites < n) {
    f.Capacite_Sprites = n;
    Table_Sprites.erase(n);  // the new entry is cleared
  }
  // The target must be a scene that exists (a deleted target is not one).
  if (Nombre_Objets_Type[kSCENE2D] == 0 || Scene_Sprites(f.Cible_Sprite) == nullptr) {
    Erreur_Execution(90);
    return;
  }
  if (!Not_Object_SPRITE(n)) {
    Erreur_Execution(91);
    return;
  }
  // Instances_Sprites owns the sprite, and erasing its entry destroys it. The sprite has no
  // picture from this statement; one of the load statements supplies it.
  Instances_Sprites[n] = std::make_unique<TSprite>();
  Table_Sprites[n].Scene = f.Cible_Sprite;
  Nouvel_Objet_SPRITE(n, 1);
}

// The flag is read when a load finishes, not when SPRITE creates the sprite, so it also decides
// the visibility of an existing sprite that is loaded again.
void Bloc_SPRITE_CREATE_SHOW() { Creation_Sprite_Visible = 1; }
void Bloc_SPRITE_CREATE_HIDE() { Creation_Sprite_Visible = 0; }

// ---------------------------------------------------------------- loads

// The finish step of the picture statements.
void Termine_Chargement(int32_t n, TSprite& s) {
  // Each successful load puts the sprite back at 0, 0 and takes its size from OrImage, so a
  // position or scale set earlier is lost. The new picture must already be in place.
  s.SLeft = 0;
  s.STop = 0;
  s.Width = s.OrImage.width();
  s.Height = s.OrImage.height();
  s.Enabled = Creation_Sprite_Visible != 0;
  Compose_Scene(n);
}

// A load that failed leaves the sprite without a picture: 99.
void Echec_Chargement(int32_t n, TSprite& s) {
  // The scene is redrawn before the error is raised, so the old picture does not stay on screen.
  s.Vide();
  if (TSpriteBox* scene = Scene_Du_Sprite(n)) scene->Compose();
  Erreur_Execution(99);
}

void Bloc_SPRITE_FILE_LOAD() {
  double v;
  if (!Numero_Sprite(P1(), true, v)) return;
  std::string nom;
  if (!Evalue_Argument_Chaine(P2(), nom)) return;
  int32_t n;
  // The name has already been evaluated here, so a fault in it is reported before a missing
  // sprite.
  if (!Sprite_Existant(v, n)) return;
  TSprite* s = Instance_Sprite(n);
  if (s == nullptr) return;
  s->SetParent(Scene_Du_Sprite(n));
  QImage image;
  if (!Charge_Image(nom, kRessource_Bitmap, image)) {
    Echec_Chargement(n, *s);
    return;
  }
  s->ChangeOrImage(image);
  // The mask is built from the sprite's own picture and so has to follow ChangeOrImage.
  Construit_Masque(*s);
  Termine_Chargement(n, *s);
}

void Bloc_SPRITE_IMAGE_LOAD() {
  double v;
  if (!Numero_Sprite(P1(), true, v)) return;
  double vi;
  if (!Evalue_Numero_Objet(P2(), vi)) return;
  int32_t n;
  if (!Sprite_Existant(v, n)) return;
  TSprite* s = Instance_Sprite(n);
  if (s == nullptr) return;
  s->SetParent(Scene_Du_Sprite(n));
  const int32_t i = static_cast<int32_t>(Arrondi(vi));
  TImage_Memoire* source = Image_Memoire(i);
  // A number that gives no memory image counts as a failed load (99), and the sprite loses the
  // picture it had.
  if (source == nullptr) {
    Echec_Chargement(n, *s);
    return;
  }
  // An IMAGE without a picture is not an error: the sprite gets a null picture and a size of 0 by
  // 0.
  s->ChangeOrImage(source->Image.isNull() ? QImage() : source->Image.convertToFormat(QImage::Format_RGB32));
  Construit_Masque(*s);
  Termine_Chargement(n, *s);
}

// The device texts are measured on: the scene's canvas resolution.
QImage& Mesure_Texte() {
  // Built once, on the first call. 3780 dots per metre is about 96 per inch (3780 x 0.0254 =
  // 96.01), the same setting the text picture gets below, so measuring and drawing agree.
  static QImage mesure = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(3780);
    i.setDotsPerMeterY(3780);
    return i;
  }();
  return mesure;
}

void Bloc_SPRITE_TEXT() {
  double v;
  if (!Numero_Sprite(P1(), true, v)) return;
  std::string texte;
  if (!Evalue_Argument_Chaine(P2(), texte)) return;
  int32_t n;
  if (!Sprite_Existant(v, n)) return;
  TSprite* s = Instance_Sprite(n);
  if (s == nullptr) return;
  TSpriteBox* scene = Scene_Du_Sprite(n);
  s->SetParent(scene);
  // Font and colour are taken from the scene at this moment; changing them later does not alter a
  // text already drawn into the sprite.
  const QFont police = scene != nullptr ? scene->Police : Widget_Canevas::Police_Par_Defaut();
  const QColor couleur = scene != nullptr ? scene->Couleur_Police : QColor(Qt::black);
  const QString t = Depuis_1252(texte);
  const QFontMetrics fm(police, &Mesure_Texte());
  const int w = fm.horizontalAdvance(t), h = fm.height();
  // Black background (transparent); the text in the font's colour.
  QImage image = Image_Bornee(w, h, QImage::Format_RGB32);
  // Nothing can be painted on a null picture, so drawing is skipped and the null picture goes on
  // to the sprite.
  if (!image.isNull()) {
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setFont(police);
    p.setPen(couleur);
    // The point given to drawText is on the baseline; going down by the ascent brings the top of
    // the line to 0.
    p.drawText(QPoint(0, fm.ascent()), t);
  }
  s->ChangeOrImage(image);
  // The measured size holds while the mask is built; Termine_Chargement then sets the size from
  // the picture itself.
  s->Width = w;
  s->Height = h;
  Construit_Masque(*s);
  Termine_Chargement(n, *s);
}

// ---------------------------------------------------------------- position, visibility

// SPRITE_POSITION n, x, y (x, y: which coordinates the statement sets).
void Position(bool x, bool y) {
  double v;
  if (!Numero_Sprite(P1(), false, v)) return;
  double vx = 0, vy = 0;
  if (x && !Evalue_Argument_Numerique(P2(), vx)) return;
  // With y alone the coordinate is the second argument: SPRITE_Y_POSITION 3, 50 reads 50 from it
  // and leaves SLeft as it is.
  if (y && !Evalue_Argument_Numerique(x ? P3() : P2(), vy)) return;
  const int32_t cx = x ? Arrondi_32_Bits(vx) : 0, cy = y ? Arrondi_32_Bits(vy) : 0;
  int32_t n;
  if (!Sprite_Existant(v, n)) return;
  // Coordinates are assigned, not added, and only after every argument and the sprite itself have
  // been checked.
  if (TSprite* s = Instance_Sprite(n)) {
    if (x) s->SLeft = cx;
    if (y) s->STop = cy;
  }
  Compose_Scene(n);
}

void Bloc_SPRITE_POSITION() { Position(true, true); }
void Bloc_SPRITE_X_POSITION() { Position(true, false); }
void Bloc_SPRITE_Y_POSITION() { Position(false, true); }

// Only the Enabled flag changes; picture, position and size are kept for the next time the sprite
// is shown.
void Visibilite(bool visible) {
  double v;
  if (!Numero_Sprite(P1(), false, v)) return;
  int32_t n;
  if (!Sprite_Existant(v, n)) return;
  if (TSprite* s = Instance_Sprite(n)) s->Enabled = visible;
  Compose_Scene(n);
}

void Bloc_SPRITE_SHOW() { Visibilite(true); }
void Bloc_SPRITE_HIDE() { Visibilite(false); }

void Visibilite_Tous(bool visible) {
  if (Nombre_Sprites == 0) return;
  // An entry counts only if its own number matches its key and its type is 1; others are passed
  // over. The scenes are redrawn once at the end, not once per sprite.
  for (auto& [numero, e] : Table_Sprites)
    if (e.Numero == numero && e.Type_Sprite == 1)
      if (TSprite* s = Instance_Sprite(numero)) s->Enabled = visible;
  Compose_Toutes_Les_Scenes();
}

void Bloc_SPRITE_SHOW_ALL() { Visibilite_Tous(true); }
void Bloc_SPRITE_HIDE_ALL() { Visibilite_Tous(false); }

// ---------------------------------------------------------------- scale

// A scale factor (29), greater than 0 (79).
bool Facteur(const std::string& texte, double& f) {
  if (!Evalue_Argument_Numerique(texte, f)) return false;
  // The negated test also refuses a value that is not a number.
  if (!(f > 0)) {
    Erreur_Execution(79);
    return false;
  }
  return true;
}

// Returns the rounded product, for example 40 x 1.5 = 60. A small factor can give 0 (10 x 0.01 =
// 0.1), and a result above kCoordonnee_Max throws.
int64_t Taille_Echelle(int dimension, double facteur) {
  if (dimension == 0) return 0;
  const int64_t r = Arrondi(static_cast<long double>(dimension) * facteur);
  if (r < 0 || r > kCoordonnee_Max) Hors_Ressources();
  return r;
}

void Echelle(bool x, bool y) {
  double v;
  if (!Numero_Sprite(P1(), false, v)) return;
  double sx = 1, sy = 1;
  if (x && !Facteur(P2(), sx)) return;
  if (y && !Facteur(x ? P3() : P2(), sy)) return;
  int32_t n;
  if (!Sprite_Existant(v, n)) return;
  if (TSprite* s = Instance_Sprite(n)) {
    // Scaling starts from the current picture, not from the one first loaded: 0.5 applied twice to
    // a width of 100 gives 50, then 25. The dimension not named keeps its size.
    const int w = s->OrImage.width(), h = s->OrImage.height();
    const int64_t w2 = x ? Taille_Echelle(w, sx) : w;
    const int64_t h2 = y ? Taille_Echelle(h, sy) : h;
    // Both sizes are computed before this point, so a factor that is too large throws while the
    // sprite is still unchanged.
    QImage image = Etire_Image(s->OrImage, w2, h2);
    s->ChangeOrImage(image);
    s->Width = static_cast<int32_t>(w2);
    s->Height = static_cast<int32_t>(h2);
    // The picture has new dimensions, so the mask is built again from it.
    Construit_Masque(*s);
  }
  Compose_Scene(n);
}

void Bloc_SPRITE_SCALE() { Echelle(true, true); }
void Bloc_SPRITE_X_SCALE() { Echelle(true, false); }
void Bloc_SPRITE_Y_SCALE() { Echelle(false, true); }

// ---------------------------------------------------------------- gamma, contrast, brightness

void Ajuste(Ajustement a) {
  double v;
  if (!Numero_Sprite(P1(), false, v)) return;
  double valeur;
  if (!Evalue_Argument_Numerique(P2(), valeur)) return;
  // The range is tested before rounding: 127.4 is refused with error 141 although it would round
  // to 127.
  if (!(valeur >= -128 && valeur <= 127)) {
    Erreur_Execution(141);
    return;
  }
  int32_t n;
  if (!Sprite_Existant(v, n)) return;
  // The picture is adjusted in place, so successive statements add up, and setting 0 afterwards
  // does not bring back the loaded picture. The mask is not rebuilt here.
  if (TSprite* s = Instance_Sprite(n)) Ajuste_Pixels(s->OrImage, a, static_cast<int32_t>(Arrondi(valeur)));
  Compose_Scene(n);
}

void Bloc_SPRITE_GAMMA() { Ajuste(Ajustement::Gamma); }
void Bloc_SPRITE_CONTRAST() { Ajuste(Ajustement::Contraste); }
void Bloc_SPRITE_BRIGHTNESS() { Ajuste(Ajustement::Luminosite); }

// ---------------------------------------------------------------- deletion

void Bloc_SPRITE_DELETE() {
  double v;
  if (!Numero_Sprite(P1(), false, v)) return;
  int32_t n;
  if (!Sprite_Existant(v, n)) return;
  // The scene has to be fetched first, because it is found through the table entry erased below.
  TSpriteBox* scene = Scene_Du_Sprite(n);
  Instances_Sprites.erase(n);
  // The instance is already gone, so this redraw leaves the sprite out.
  if (scene != nullptr) scene->ComposeSprites();
  Table_Sprites.erase(n);
  --Nombre_Sprites;
}

void Bloc_SPRITE_DELETE_ALL() {
  if (Nombre_Sprites == 0) return;
  SPRITE_Delete_All();
  Nombre_Sprites = 0;
  // The sprites may have been spread over several scenes, so all of them are redrawn.
  Compose_Toutes_Les_Scenes();
}

// ---------------------------------------------------------------- SNAPSHOT

void Bloc_SNAPSHOT() {
  int32_t n;
  std::string nom;
  if (!Objet_Et_Chaine(n, nom)) return;
  // Number 0 is turned into a null scene without a lookup and ends, like an object that is not a
  // scene, in error 50.
  TSpriteBox* scene = n == 0 ? nullptr : Scene_Sprites(n);
  if (scene == nullptr) {
    Erreur_Execution(50);
    return;
  }
  // The buffer is composed again just before saving, so the file shows the sprites as they stand
  // now.
  scene->ComposeSprites();
  if (!Sauve_Image_BMP(scene->ComposeBuffer, nom)) Erreur_Execution(105);
}

}  // namespace

// The blocks are local to this file, so registering them here is what makes them reachable from
// outside.
void Enregistre_Blocs_Sprites() {
  Enregistre_Bloc(7019, Bloc_SCENE2D);
  Enregistre_Bloc(16015, Bloc_SPRITE_TARGET_IS);
  Enregistre_Bloc(6012, Bloc_SPRITE);
  Enregistre_Bloc(18010, Bloc_SPRITE_CREATE_SHOW);
  Enregistre_Bloc(18011, Bloc_SPRITE_CREATE_HIDE);
  Enregistre_Bloc(16001, Bloc_SPRITE_FILE_LOAD);
  Enregistre_Bloc(17015, Bloc_SPRITE_IMAGE_LOAD);
  Enregistre_Bloc(11045, Bloc_SPRITE_TEXT);
  Enregistre_Bloc(15011, Bloc_SPRITE_POSITION);
  Enregistre_Bloc(17007, Bloc_SPRITE_X_POSITION);
  Enregistre_Bloc(17008, Bloc_SPRITE_Y_POSITION);
  Enregistre_Bloc(11023, Bloc_SPRITE_SHOW);
  Enregistre_Bloc(11022, Bloc_SPRITE_HIDE);
  Enregistre_Bloc(15023, Bloc_SPRITE_SHOW_ALL);
  Enregistre_Bloc(15024, Bloc_SPRITE_HIDE_ALL);
  Enregistre_Bloc(12026, Bloc_SPRITE_SCALE);
  Enregistre_Bloc(14028, Bloc_SPRITE_X_SCALE);
  Enregistre_Bloc(14029, Bloc_SPRITE_Y_SCALE);
  Enregistre_Bloc(12039, Bloc_SPRITE_GAMMA);
  Enregistre_Bloc(15029, Bloc_SPRITE_CONTRAST);
  Enregistre_Bloc(17018, Bloc_SPRITE_BRIGHTNESS);
  Enregistre_Bloc(13010, Bloc_SPRITE_DELETE);
  Enregistre_Bloc(17014, Bloc_SPRITE_DELETE_ALL);
  Enregistre_Bloc(8043, Bloc_SNAPSHOT);
}
