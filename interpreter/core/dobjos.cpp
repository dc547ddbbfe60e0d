// DObjOS: the object table (registry, per-kind instances, registration,
// deletion and the lookup of an event's object).
#include "interpreter/core/dobjos.h"

#include <algorithm>
#include <array>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <exception>

#include "common/number_format.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"

// Keeps the table of program objects, in which one number indexes both a record in Registre_Objets
// and, within the table of its kind, a platform object in Instances_Objets. Assure_Capacite_Objet
// makes room for a number; Nouvel_Objet then fills the record and watches the platform object for
// its destruction. Supprime_Objet takes the same path backwards, and Objet_Detruit does the
// bookkeeping when the platform object goes first. A record is live while its Numero equals its
// own index, which is what Not_Object tests. Events travel the other way, from a platform object
// to its number through Numero_Objet.
std::vector<Tableau_Objets> Registre_Objets;
int32_t Nombre_Objets = 0;
// Kinds count from 1, so the extra entry lets a kind code serve directly as the index.
std::vector<int32_t> Nombre_Objets_Type(kNombre_Types_Objets + 1, 0);
std::vector<std::vector<QObject*>> Instances_Objets(kNombre_Types_Objets + 1);

namespace {

// What deleting an object of one kind calls. A null enfants leaves the children alone; a null
// liberation makes Supprime_Objet free the instance entry itself.
struct Suppression_Type {
  void (*enfants)(int32_t) = nullptr;
  void (*liberation)(int32_t) = nullptr;
};

// The table is built on first use, so a registration made while another unit's globals are being
// initialised still finds it constructed.
std::array<Suppression_Type, kNombre_Types_Objets + 1>& Suppressions() {
  static std::array<Suppression_Type, kNombre_Types_Objets + 1> table{};
  return table;
}

// No bounds test is made here: n must already lie within the registry. The reference dies when
// Registre_Objets is resized, so do not hold it across code that may create objects.
Tableau_Objets& Fiche(int32_t n) { return Registre_Objets[static_cast<size_t>(n)]; }

// Last number worth scanning. With a capacity of 100 but 51 records it gives 50; with an empty
// registry it gives -1, and loops starting at 1 do not run.
int32_t Derniere_Fiche() {
  return std::min<int32_t>(Form1->Capacite_Objets, static_cast<int32_t>(Registre_Objets.size()) - 1);
}

// Grows the kind's table on demand, so even a read of a missing entry yields a null one: n = 12 on
// a table of 5 resizes it to 13. A later growth of the same table invalidates the reference.
QObject*& Entree_Instance(int32_t type, int32_t n) {
  auto& table = Instances_Objets[static_cast<size_t>(type)];
  if (static_cast<size_t>(n) >= table.size()) table.resize(static_cast<size_t>(n) + 1, nullptr);
  return table[static_cast<size_t>(n)];
}

// Kinds whose platform object raises events that Numero_Objet recognises.
bool Type_Avec_Evenements(int32_t type) {
  // Timers are left out because Objet_Timer searches their instance table itself.
  switch (type) {
    case kMAIN_MENU: case kDLIST: case kTIMER: case kIMAGE:
      return false;
    default:
      return Type_Avec_Classe(type);
  }
}

// A deleted object stops being a target: the targets go back to the main form,
// except the 2D target.
void Remet_Cibles(int32_t n) {
  if (Form1 == nullptr) return;
  TForm1& f = *Form1;
  // The target and its kind are reset together, so the kind cannot go on describing the object
  // that has gone.
  if (f.Cible_Affichage == n) {
    f.Cible_Affichage = 0;
    f.Type_Cible_Affichage = 0;
  }
  if (f.Source_Saisie == n) {
    f.Source_Saisie = 0;
    f.Type_Source_Saisie = 0;
  }
  // The 2D target stays: drawing on an object that has gone is refused.
  if (f.Cible_Commandes == n) f.Cible_Commandes = 0;
  if (f.Cible_3D == n) f.Cible_3D = 0;
  if (f.Cible_Sprite == n) f.Cible_Sprite = 0;
}

// Record n leaves the registry (step 3 of the deletion).
void Libere_Fiche(int32_t n, int32_t type) {
  // Clears just the fields that identify the object. Labels and mouse data stay until Nouvel_Objet
  // overwrites the record. With Numero at 0, Not_Object(n) is true for any n above 0.
  Tableau_Objets& r = Fiche(n);
  r.Instance = nullptr;
  r.Type_Objet = 0;
  r.Numero = 0;
  r.Parent_Objet = -1;
  // The kind comes from the parameter, since the record's own Type_Objet has just been zeroed.
  --Nombre_Objets_Type[static_cast<size_t>(type)];
  --Nombre_Objets;
  Remet_Cibles(n);
}

// The object whose platform object a unit's own routine is freeing.
QObject* g_liberation_en_cours = nullptr;

// A registered platform object destroyed by its owner (a form freeing the menu
// items it owns, say) leaves the registry as if it had been deleted.
void Objet_Detruit(QObject* objet, int32_t n, int32_t type) {
  // While a liberation routine frees this object, Supprime_Objet does the bookkeeping afterwards;
  // acting here too would lower the counters twice.
  if (Form1 == nullptr || objet == g_liberation_en_cours) return;
  auto& table = Instances_Objets[static_cast<size_t>(type)];
  // The entry must still hold this very object. After a deferred delete the number may already
  // belong to a new object, whose entry and record must survive.
  if (static_cast<size_t>(n) >= table.size() || table[static_cast<size_t>(n)] != objet) return;
  table[static_cast<size_t>(n)] = nullptr;
  if (static_cast<size_t>(n) < Registre_Objets.size() && Fiche(n).Numero == n &&
      Fiche(n).Type_Objet == type)
    Libere_Fiche(n, type);
}

// Children are found by scanning records for Parent_Objet == n, except for scenes, whose own unit
// deletes the parts through its hook.
void Supprime_Enfants(int32_t n, int32_t type) {
  switch (type) {
    case kSCENE3D:
    case kSCENE2D:
      if (auto enfants = Suppressions()[static_cast<size_t>(type)].enfants) enfants(n);
      break;
    case kFORM: case kCONTAINER: case kPANEL: case kCONTAINER_OPTION: case kCONTAINER_TAB:
    case kTAB:
      // The recursion may free records further on, which Not_Object then skips. With panel 2 in
      // form 1 and button 3 in panel 2, i = 2 deletes 3 and then 2, and i = 3 finds nothing left.
      for (int32_t i = 1; i <= Derniere_Fiche(); ++i)
        if (!Not_Object(i) && Fiche(i).Parent_Objet == n) Supprime_Objet(i);
      break;
    case kMAIN_MENU: {
      int32_t fin = std::min(Form1->Capacites_Objets_Type[kSUB_MENU], Derniere_Fiche());
      for (int32_t i = 1; i <= fin; ++i)
        if (!Not_Object(i) && Fiche(i).Type_Objet == kSUB_MENU && Fiche(i).Parent_Objet == n)
          Supprime_Objet(i);
      break;
    }
    // Items under a deleted sub-menu are detached, not deleted: they leave the QMenu and stay
    // registered with no parent. This has to happen before Supprime_Objet frees that QMenu.
    case kSUB_MENU: {
      auto* pere = qobject_cast<QAction*>(Instances_Objets[kSUB_MENU][static_cast<size_t>(n)]);
      QMenu* menu = pere != nullptr ? pere->menu() : nullptr;
      int32_t fin = std::min(Form1->Capacites_Objets_Type[kSUB_MENU], Derniere_Fiche());
      for (int32_t i = 1; i <= fin; ++i) {
        if (Not_Object(i) || Fiche(i).Type_Objet != kSUB_MENU || Fiche(i).Parent_Objet != n) continue;
        if (auto* item = qobject_cast<QAction*>(Entree_Instance(kSUB_MENU, i)); item && menu)
          menu->removeAction(item);
        Fiche(i).Parent_Objet = -1;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Codes without an enumerator, such as 24 or 30, and the 0 of a freed record give false, so
// Supprime_Objet leaves them alone.
bool Type_Avec_Classe(int32_t type) {
  switch (type) {
    case kSCENE3D: case kBUTTON: case kEDIT: case kMEMO: case kCOMBO: case kALPHA: case kFORM:
    case kLIST: case kPICTURE: case kCHECK: case kOPTION: case kMAIN_MENU: case kSUB_MENU:
    case kSOUND: case kMOVIE: case kTRACK_BAR: case kOPEN_DIALOG: case kSAVE_DIALOG:
    case kSCROLL_BAR: case kPROGRESS_BAR: case kSPIN: case kGRID: case kCONTAINER:
    case kBUTTON_PICTURE: case kDLIST: case kSCENE2D: case kTIMER: case kPANEL:
    case kCONTAINER_OPTION: case kHVIEWER: case kIMAGE: case kCONTAINER_TAB: case kTAB:
      return true;
    default:
      return false;
  }
}

// Record 0 has Numero 0, equal to its index, so the main form counts as an object as soon as the
// registry has an entry.
bool Not_Object(int32_t n) {
  if (n < 0 || static_cast<size_t>(n) >= Registre_Objets.size()) return true;
  return Registre_Objets[static_cast<size_t>(n)].Numero != n;
}

TImage_Memoire* Image_Memoire(int32_t n) {
  if (Not_Object(n) || Registre_Objets[static_cast<size_t>(n)].Type_Objet != kIMAGE) return nullptr;
  return qobject_cast<TImage_Memoire*>(Registre_Objets[static_cast<size_t>(n)].Instance);
}

// Kinds outside the table are ignored, and a second registration for a kind replaces the first.
void Enregistre_Suppression_Type(int32_t type, void (*enfants)(int32_t), void (*liberation)(int32_t)) {
  if (type < 1 || type > kNombre_Types_Objets) return;
  Suppressions()[static_cast<size_t>(type)] = {enfants, liberation};
}

// The two capacities grow independently: with Capacite_Objets at 100 and the kind's at 10, n = 20
// resizes just the kind's table, to 21 entries. Either resize can move the entries, so take
// references afterwards.
void Assure_Capacite_Objet(int32_t type, int32_t n) {
  TForm1& f = *Form1;
  if (type >= 1 && type <= kNombre_Types_Objets && f.Capacites_Objets_Type[type] < n) {
    f.Capacites_Objets_Type[type] = n;
    Instances_Objets[static_cast<size_t>(type)].resize(static_cast<size_t>(n) + 1, nullptr);
  }
  if (f.Capacite_Objets < n) {
    f.Capacite_Objets = n;
    Registre_Objets.resize(static_cast<size_t>(n) + 1);
  }
}

// The platform object must already be in Instances_Objets, or its destruction is not watched. The
// new object is counted before the limit is tested: with a capacity of 50, the 51st is refused.
void Nouvel_Objet(int32_t n, int32_t type) {
  TForm1& f = *Form1;
  ++Nombre_Objets;
  if (f.Capacite_Objets < Nombre_Objets) {
    Rapporte_Capacite_Objets();
    Programme_Arrete = 1;
  } else {
    Tableau_Objets& r = Fiche(n);
    // A fresh record keeps a reused number from inheriting the labels and click states of its
    // predecessor. Parent and Instance are carried over from what the record held before the call.
    Tableau_Objets neuve;
    neuve.Parent_Objet = r.Parent_Objet;
    neuve.Instance = r.Instance;
    neuve.Numero = n;
    neuve.Type_Objet = type;
    r = neuve;
    if (type >= 1 && type <= kNombre_Types_Objets) {
      // The pointer is captured by value and later used just as an address to compare, because the
      // object is already being destroyed when the signal comes.
      if (QObject* o = Entree_Instance(type, n))
        QObject::connect(o, &QObject::destroyed, [o, n, type] { Objet_Detruit(o, n, type); });
    }
  }
  // Pending events are handled before the return, so event handlers may run inside this call.
  QCoreApplication::processEvents();
}

void Libere_Objet_Plateforme(QObject* objet) {
  if (objet == nullptr) return;
  if (!Objet_En_Evenement(objet)) {
    delete objet;
    return;
  }
  // Its event is still on the stack: free it when control returns to the loop.
  if (auto* w = qobject_cast<QWidget*>(objet)) w->hide();
  if (auto* t = qobject_cast<QTimer*>(objet)) t->stop();
  // Blocked signals do not hold back destroyed, so Objet_Detruit still runs at the later delete;
  // it returns at once if the instance entry has been cleared.
  objet->blockSignals(true);
  objet->deleteLater();
}

// Number 0, the main form, is refused, and deleting a number twice does nothing the second time.
void Supprime_Objet(int32_t n) {
  if (n <= 0 || Not_Object(n)) return;
  const int32_t type = Fiche(n).Type_Objet;
  if (!Type_Avec_Classe(type)) return;
  // 1. Children first; a fault ends the scan, the object is still deleted.
  try {
    Supprime_Enfants(n, type);
  } catch (const std::exception&) {
  }
  // The record is read again: deleting the children must not have freed it.
  if (Not_Object(n) || Fiche(n).Type_Objet != type) return;
  // 2. The platform object.
  const Suppression_Type& s = Suppressions()[static_cast<size_t>(type)];
  if (s.liberation != nullptr) {
    // The previous value is restored on both exits, because a liberation routine may itself lead
    // to another deletion.
    QObject* precedent = g_liberation_en_cours;
    g_liberation_en_cours = Entree_Instance(type, n);
    try {
      s.liberation(n);
    } catch (...) {
      g_liberation_en_cours = precedent;
      throw;
    }
    g_liberation_en_cours = precedent;
    Entree_Instance(type, n) = nullptr;
    Libere_Fiche(n, type);
    return;
  }
  QObject* objet = Entree_Instance(type, n);
  // Clearing the entry before the object is freed makes Objet_Detruit return at its entry test, so
  // the record is not released twice.
  Entree_Instance(type, n) = nullptr;
  // 3. The record, before the platform object goes (its destruction may raise
  // events that must no longer find it).
  Libere_Fiche(n, type);
  if (type == kSUB_MENU) {
    if (auto* item = qobject_cast<QAction*>(objet)) {
      // A QAction does not own the menu set on it, so the menu is detached and freed separately.
      if (QMenu* menu = item->menu()) {
        item->setMenu(static_cast<QMenu*>(nullptr));
        Libere_Objet_Plateforme(menu);
      }
    }
  }
  Libere_Objet_Plateforme(objet);
}

void Supprime_Objets() {
  for (int32_t i = 1; i <= Derniere_Fiche(); ++i)
    if (!Not_Object(i)) Supprime_Objet(i);
}

// Forgets the objects without freeing them: Supprime_Objets has to come first if live ones are to
// be destroyed.
void Init_Table_Objets() {
  TForm1& f = *Form1;
  Nombre_Objets = 0;
  for (auto& c : Nombre_Objets_Type) c = 0;
  if (Registre_Objets.empty()) Registre_Objets.resize(1);
  for (size_t i = 0; i < Registre_Objets.size() && i <= static_cast<size_t>(f.Capacite_Objets); ++i)
    Registre_Objets[i] = Tableau_Objets{};
  // Nothing may keep a pointer to a freed object.
  for (auto& table : Instances_Objets)
    for (auto& o : table) o = nullptr;
  Registre_Objets[0].Instance = Form1;
  // The 2D target is reset here, whereas Remet_Cibles leaves it on a deleted number.
  f.Cible_Sprite = f.Cible_3D = f.Cible_2D = f.Cible_Commandes = f.Source_Saisie = 0;
}

// Gives 0 for the main form and -1 for an unknown sender. The scan is linear and runs for nearly
// every event handled.
int32_t Numero_Objet(QObject* sender) {
  if (sender == nullptr) return -1;
  if (sender == Form1) return 0;
  for (int32_t n = 1; n <= Derniere_Fiche(); ++n) {
    const Tableau_Objets& r = Fiche(n);
    if (r.Numero != n || !Type_Avec_Evenements(r.Type_Objet)) continue;
    if (r.Type_Objet == kHVIEWER) {
      // The viewer's events come from its viewport, the record's Instance.
      if (r.Instance == sender) return n;
      continue;
    }
    const auto& table = Instances_Objets[static_cast<size_t>(r.Type_Objet)];
    if (static_cast<size_t>(n) < table.size() && table[static_cast<size_t>(n)] == sender) return n;
  }
  return -1;
}

bool Evalue_Numero_Objet(const std::string& texte, double& valeur, int erreur_evaluation) {
  valeur = Evalue_Expression_Numerique(texte);
  if (Erreur_Evaluation) {
    Erreur_Execution(erreur_evaluation);
    return false;
  }
  // Compared before rounding; a NAN is out of range.
  if (!(valeur >= 0 && valeur <= static_cast<double>(Form1->Capacite_Objets))) {
    Erreur_Execution(47);
    return false;
  }
  return true;
}

// The value must have passed the range test first, since converting a double outside the int32_t
// range is undefined.
bool Objet_Existant(double valeur, int32_t& n) {
  n = static_cast<int32_t>(Arrondi(valeur));
  if (Not_Object(n)) {
    Erreur_Execution(51);
    return false;
  }
  return true;
}

bool Verifie_Objet(const std::string& texte, int32_t& n) {
  double v;
  // The short circuit means one error at most is raised, and n stays unset when the first half
  // fails.
  return Evalue_Numero_Objet(texte, v) && Objet_Existant(v, n);
}

void Dimensionne_Objets() {
  const TForm1& f = *Form1;
  // Cutting down to two records first gives every record from 2 up its default values after the
  // next resize, while 0 and 1 keep their contents. The instance tables are not cut, so entries
  // within the new size keep their pointers.
  if (Registre_Objets.size() > 2) Registre_Objets.resize(2);
  Registre_Objets.resize(static_cast<size_t>(f.Capacite_Objets) + 1);
  for (int k = 1; k <= kNombre_Types_Objets; ++k)
    Instances_Objets[static_cast<size_t>(k)].resize(static_cast<size_t>(f.Capacites_Objets_Type[k]) + 1,
                                                    nullptr);
}
