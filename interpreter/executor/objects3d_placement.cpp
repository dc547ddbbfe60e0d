// Placement and appearance of existing 3D objects.
// Keywords: 3D_MOVE, 3D_POSITION, 3D_X_POSITION, 3D_Y_POSITION, 3D_Z_POSITION,
// 3D_ROTATE, 3D_X_ROTATE, 3D_Y_ROTATE, 3D_Z_ROTATE, 3D_SCALE, 3D_X_SCALE,
// 3D_Y_SCALE, 3D_Z_SCALE, 3D_COLOR, 3D_TRANSPARENT, 3D_SHOW, 3D_HIDE,
// 3D_LINE_WIDTH, 3D_TEXT_CHANGE, 3D_U_TILE, 3D_V_TILE.
#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/scene3d/noeud_3d.h"

using namespace scene3d;

namespace {

// The test each further value passes right after its evaluation.
enum class Test { Aucun, Positif, Octet, Chaine };
// The kinds a statement acts on.
enum class Genres { Tous, Tous_Et_Ciel, Lignes, Textes, Plans };

// Numeric arguments fill v from argument 2 of the statement onwards, and slots a keyword does not
// use stay 0. The string goes to texte only under Test::Chaine.
struct Valeurs {
  double v[3] = {0, 0, 0};
  std::string texte;
};

// Further arguments are read from Parametre(2) on, and at most three fit in Valeurs::v.
struct Membre {
  int valeurs;   // further arguments
  Test test;
  bool scene;    // needs a SCENE3D to exist (81)
  // Selects both the kinds that are skipped silently and, for the single-kind groups, the kind
  // whose absence raises 98.
  Genres genres;
  void (*effet)(Noeud_3D& n, const Valeurs& v);
};

// The last filter before the effect: a kind it refuses is passed over without an error.
bool Genre_Admis(Genres g, int32_t type) {
  switch (g) {
    case Genres::Tous: return Type_3D_Ordinaire(type);
    case Genres::Tous_Et_Ciel: return Type_3D_Valide(type);
    case Genres::Lignes: return type == k3D_LINE;
    case Genres::Textes: return type == k3D_TEXT;
    case Genres::Plans: return type == k3D_PLANE;
  }
  return false;
}

// A statement that needs one kind refuses the others (98).
int32_t Genre_Exige(Genres g) {
  // 0 means that no single kind is demanded, so Applique skips error 98 and leaves the decision to
  // Genre_Admis.
  switch (g) {
    case Genres::Lignes: return k3D_LINE;
    case Genres::Textes: return k3D_TEXT;
    case Genres::Plans: return k3D_PLANE;
    default: return 0;
  }
}

// Arguments are evaluated and tested as double; the narrowing to float happens last, when the
// effect hands them to the node.
float F(double v) { return static_cast<float>(v); }

// A count of tiles: rounded, within int32 (the rounding cannot hold more).
int Tuiles(double v) {
  // An exception is raised instead of a numbered error, so the tile setter is not reached and the
  // plane keeps its counts.
  int32_t n;
  if (!Arrondi_Int32(v, n)) throw Erreur_Externe("Invalid floating point operation");
  return n;
}

// Runs one statement from its descriptor. The order of the checks decides which error is reported:
// object number, arguments from left to right, scene, existence, line width, then kind. Nothing on
// the node changes until they have passed.
void Applique(const Membre& m) {
  double brut;
  // The number stays unrounded in brut until Objet_3D_Existant, so a bad argument is reported
  // before a missing object.
  if (!Evalue_Numero_3D(Parametre(1), brut)) return;
  Valeurs val;
  for (int i = 0; i < m.valeurs; ++i) {
    if (m.test == Test::Chaine) {
      if (!Evalue_Argument_Chaine(Parametre(i + 2), val.texte)) return;
      continue;
    }
    double& v = val.v[i];
    if (!Evalue_Argument_Numerique(Parametre(i + 2), v)) return;
    // Written as a negated comparison so that NaN is refused too; v <= 0 would let it through.
    if (m.test == Test::Positif && !(v > 0)) {
      Erreur_Execution(79);
      return;
    }
    // Tested before any rounding: 0 and 255 pass, 255.2 gives error 75. NaN fails as well.
    if (m.test == Test::Octet && !(v >= 0 && v <= 255)) {
      Erreur_Execution(75);
      return;
    }
  }
  if (m.scene && Nombre_Objets_Type[kSCENE3D] == 0) {
    Erreur_Execution(81);
    return;
  }
  int32_t n;
  if (!Objet_3D_Existant(brut, n)) return;
  // The width is checked before the kind, so a width of 0 on an object that is not a line reports
  // 121, not 98. The limits apply to the rounded value.
  if (m.genres == Genres::Lignes) {
    int32_t largeur = 0;
    if (!Arrondi_Int32(val.v[0], largeur) || largeur < 1 || largeur > 200) {
      Erreur_Execution(121);
      return;
    }
    // The effect receives the whole number that was checked, not the fraction the program may have
    // written.
    val.v[0] = largeur;
  }
  if (n == 0) return;  // record 0: no object
  const int32_t type = Registre_Objets_3D[static_cast<size_t>(n)].Type_3D;
  if (const int32_t exige = Genre_Exige(m.genres); exige != 0 && type != exige) {
    Erreur_Execution(98);
    return;
  }
  // Reached with a refused kind only for the Tous groups, since a single-kind mismatch has already
  // left with 98.
  if (!Genre_Admis(m.genres, type)) return;
  Noeud_3D* noeud = Noeud_Objet_3D(n);
  if (noeud == nullptr) return;
  // An effect that throws, as the tile setters can, skips the redraw.
  m.effet(*noeud, val);
  Redessine_Noeud_3D(noeud);
}

template <const Membre& M>
void Bloc() {
  // The descriptor is a template argument, so every keyword gets its own parameterless function,
  // the form the registration table takes.
  Applique(M);
}

using V = const Valeurs&;
// One component of the position or of the scale, the others kept.
template <float Vec3::*C>
void Fixe_Position_Axe(Noeud_3D& n, V v) {
  // Works on a copy of the vector: read, change the component C points to, then write the whole
  // vector back.
  Vec3 p = n.Position();
  p.*C = F(v.v[0]);
  n.Fixe_Position(p);
}
template <float Vec3::*C>
void Fixe_Echelle_Axe(Noeud_3D& n, V v) {
  Vec3 e = n.Echelle();
  e.*C = F(v.v[0]);
  n.Fixe_Echelle(e);
}
constexpr Membre kMOVE{1, Test::Aucun, true, Genres::Tous, [](Noeud_3D& n, V v) { n.Avance(F(v.v[0])); }};
constexpr Membre kPOSITION{3, Test::Aucun, true, Genres::Tous, [](Noeud_3D& n, V v) {
  n.Fixe_Position({F(v.v[0]), F(v.v[1]), F(v.v[2])});
}};
// The one-axis forms do not ask for a scene, unlike the three-axis ones, so they never raise 81.
constexpr Membre kX_POSITION{1, Test::Aucun, false, Genres::Tous, Fixe_Position_Axe<&Vec3::x>};
constexpr Membre kY_POSITION{1, Test::Aucun, false, Genres::Tous, Fixe_Position_Axe<&Vec3::y>};
constexpr Membre kZ_POSITION{1, Test::Aucun, false, Genres::Tous, Fixe_Position_Axe<&Vec3::z>};
constexpr Membre kROTATE{3, Test::Aucun, true, Genres::Tous, [](Noeud_3D& n, V v) {
  n.Fixe_Angles(F(v.v[0]), F(v.v[1]), F(v.v[2]));
}};
constexpr Membre kX_ROTATE{1, Test::Aucun, false, Genres::Tous, [](Noeud_3D& n, V v) { n.Fixe_Tangage(F(v.v[0])); }};
constexpr Membre kY_ROTATE{1, Test::Aucun, false, Genres::Tous, [](Noeud_3D& n, V v) { n.Fixe_Lacet(F(v.v[0])); }};
constexpr Membre kZ_ROTATE{1, Test::Aucun, false, Genres::Tous, [](Noeud_3D& n, V v) { n.Fixe_Roulis(F(v.v[0])); }};
// The three factors are tested before the effect runs, so one factor of 0 or less leaves the whole
// scale as it was.
constexpr Membre kSCALE{3, Test::Positif, true, Genres::Tous, [](Noeud_3D& n, V v) {
  n.Fixe_Echelle({F(v.v[0]), F(v.v[1]), F(v.v[2])});
}};
constexpr Membre kX_SCALE{1, Test::Positif, false, Genres::Tous, Fixe_Echelle_Axe<&Vec3::x>};
constexpr Membre kY_SCALE{1, Test::Positif, false, Genres::Tous, Fixe_Echelle_Axe<&Vec3::y>};
constexpr Membre kZ_SCALE{1, Test::Positif, false, Genres::Tous, Fixe_Echelle_Axe<&Vec3::z>};
// Emission only, each component over 255, not rounded.
constexpr Membre kCOLOR{3, Test::Octet, false, Genres::Tous, [](Noeud_3D& n, V v) {
  n.Materiau().Fixe_Emission(F(v.v[0] / 255), F(v.v[1] / 255), F(v.v[2] / 255));
}};
constexpr Membre kTRANSPARENT{1, Test::Octet, false, Genres::Tous, [](Noeud_3D& n, V v) {
  // Transparency is the inverse of opacity: 0 gives 1, 51 gives 0.8 and 255 gives 0.
  n.Materiau().Fixe_Opacite(F(1 - v.v[0] / 255));
}};
// No further argument is read, and the wider group Tous_Et_Ciel is used here and in 3D_HIDE alone.
constexpr Membre kSHOW{0, Test::Aucun, false, Genres::Tous_Et_Ciel, [](Noeud_3D& n, V) { n.Fixe_Visible(true); }};
constexpr Membre kHIDE{0, Test::Aucun, false, Genres::Tous_Et_Ciel, [](Noeud_3D& n, V) { n.Fixe_Visible(false); }};
constexpr Membre kLINE_WIDTH{1, Test::Aucun, false, Genres::Lignes, [](Noeud_3D& n, V v) {
  // The downcast relies on Applique having refused every kind but k3D_LINE; the text and plane
  // effects below rely on the same check.
  static_cast<Noeud_Lignes&>(n).Fixe_Largeur(F(v.v[0]));
}};
constexpr Membre kTEXT_CHANGE{1, Test::Chaine, false, Genres::Textes, [](Noeud_3D& n, V v) {
  static_cast<Noeud_Texte&>(n).Fixe_Texte(Depuis_1252(v.texte));
}};
constexpr Membre kU_TILE{1, Test::Positif, false, Genres::Plans, [](Noeud_3D& n, V v) {
  auto& plan = static_cast<Noeud_Plan&>(n);
  // The setter takes both counts, so the other one is read back and passed unchanged.
  plan.Fixe_Tuiles(Tuiles(v.v[0]), plan.Tuiles_Y());
}};
constexpr Membre kV_TILE{1, Test::Positif, false, Genres::Plans, [](Noeud_3D& n, V v) {
  auto& plan = static_cast<Noeud_Plan&>(n);
  plan.Fixe_Tuiles(plan.Tuiles_X(), Tuiles(v.v[0]));
}};

}  // namespace

void Enregistre_Blocs_Placement_3D() {
  // A new keyword needs a Membre above and a row here; the row ties the statement's form to its
  // Bloc instance.
  Enregistre_Blocs_Par_Forme({
      {"3D_MOVE ", Bloc<kMOVE>},
      {"3D_POSITION ", Bloc<kPOSITION>},
      {"3D_X_POSITION ", Bloc<kX_POSITION>},
      {"3D_Y_POSITION ", Bloc<kY_POSITION>},
      {"3D_Z_POSITION ", Bloc<kZ_POSITION>},
      {"3D_ROTATE ", Bloc<kROTATE>},
      {"3D_X_ROTATE ", Bloc<kX_ROTATE>},
      {"3D_Y_ROTATE ", Bloc<kY_ROTATE>},
      {"3D_Z_ROTATE ", Bloc<kZ_ROTATE>},
      {"3D_SCALE ", Bloc<kSCALE>},
      {"3D_X_SCALE ", Bloc<kX_SCALE>},
      {"3D_Y_SCALE ", Bloc<kY_SCALE>},
      {"3D_Z_SCALE ", Bloc<kZ_SCALE>},
      {"3D_COLOR ", Bloc<kCOLOR>},
      {"3D_TRANSPARENT ", Bloc<kTRANSPARENT>},
      {"3D_SHOW ", Bloc<kSHOW>},
      {"3D_HIDE ", Bloc<kHIDE>},
      {"3D_LINE_WIDTH ", Bloc<kLINE_WIDTH>},
      {"3D_TEXT_CHANGE ", Bloc<kTEXT_CHANGE>},
      {"3D_U_TILE ", Bloc<kU_TILE>},
      {"3D_V_TILE ", Bloc<kV_TILE>},
  });
}
