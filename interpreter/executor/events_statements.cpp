// Event statements.
// Keywords: ON_CLICK, OFF_CLICK, ON_DOUBLE_CLICK, OFF_DOUBLE_CLICK, ON_CLOSE, OFF_CLOSE,
// ON_CHANGE, OFF_CHANGE, ON_TIMER, ON_ACTIVATE, OFF_ACTIVATE, ON_SHOW, OFF_SHOW,
// ON_RESIZE, OFF_RESIZE, ON_MOVE, OFF_MOVE, ON_KEY_UP, OFF_KEY_UP, ON_KEY_DOWN,
// OFF_KEY_DOWN, ON_MOUSE_MOVE, OFF_MOUSE_MOVE, ON_MOUSE_UP, OFF_MOUSE_UP, ON_MOUSE_DOWN,
// OFF_MOUSE_DOWN, TRIGGER_CLICK, ON_USER_EVENT, OFF_USER_EVENT.
#include <initializer_list>

#include "common/cp1252.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

namespace {

// The braced list lives only for the call, so it is scanned at once and never kept.
bool Parmi(int32_t k, std::initializer_list<int32_t> liste) {
  for (int32_t x : liste)
    if (x == k) return true;
  return false;
}

// The kinds each statement accepts (object numbers 1 and above).
bool Types_Clic(int32_t k) { return !(k == 12 || (k >= 14 && k <= 20) || k == 26); }
// Used for ON_DOUBLE_CLICK only; the OFF_DOUBLE_CLICK row tests Types_Clic instead, so kind 2 is
// refused by the first and accepted by the second.
bool Types_Double_Clic(int32_t k) {
  return Parmi(k, {1, 3, 4, 5, 6, 7, 8, 9, 11, 21, 22, 23, 29, 30});
}
bool Types_Forme(int32_t k) { return k == kFORM; }
bool Types_Change(int32_t k) { return Parmi(k, {3, 4, 5, 16, 19, 21, 24}); }
bool Types_Change_Off(int32_t k) { return Parmi(k, {3, 4, 5, 16, 19, 21, 23, 24}); }
// Types_Change without kind 24, which may store a label but gets no platform event attached.
bool Types_Change_Attache(int32_t k) { return Parmi(k, {3, 4, 5, 16, 19, 21}); }
bool Types_Timer(int32_t k) { return k == kTIMER; }
bool Types_Show(int32_t k) { return k == kFORM || k == kTAB; }
bool Types_Touches(int32_t k) {
  return Parmi(k, {2, 3, 4, 5, 7, 8, 10, 11, 21, 22, 24, 25, 27, 30});
}
// Kinds 24 and 30 pass Types_Touches but are absent here: ON_KEY_UP and ON_KEY_DOWN store their
// label and attach nothing.
bool Types_Touches_Attache(int32_t k) { return Parmi(k, {2, 3, 4, 5, 7, 8, 10, 11, 21, 22, 25, 27}); }
// Written as exclusions, so a kind number above 41 is accepted unless it is added here, whereas
// the attach list below must name each kind it takes.
bool Types_Souris(int32_t k) {
  return !(k == 5 || (k >= 12 && k <= 19) || k == 26 || k == 28 || (k >= 31 && k <= 39) || k == 41);
}
bool Types_Souris_Attache(int32_t k) {
  return (k >= 1 && k <= 4) || (k >= 6 && k <= 11) || (k >= 20 && k <= 23) ||
         Parmi(k, {25, 27, 29, 42, 43});
}

// One row drives Bloc_Evenement for one command code. The pointer to member selects which label of
// the registry entry is written, so a single handler serves every row.
struct Regle_Evenement {
  int32_t code;
  bool on;                           // ON_ (with a label) or OFF_
  int32_t Tableau_Objets::*champ;    // the label field
  bool objet0;                       // object 0 only writes its label
  bool (*accepte)(int32_t);          // kinds accepted for n >= 1
  // 0 means that the statement only writes the label; attache_pour is then null and must not be
  // called.
  uint32_t attache;                  // the platform event ON_ attaches
  bool (*attache_pour)(int32_t);     // ... for these kinds
};

// The codes serve twice, for registration and for the lookup at run time, so a new row needs no
// other change here to be dispatched.
const Regle_Evenement kRegles[] = {
    {8002, true, &Tableau_Objets::Label_Click, true, Types_Clic, 0, nullptr},
    {9029, false, &Tableau_Objets::Label_Click, true, Types_Clic, 0, nullptr},
    {15020, true, &Tableau_Objets::Label_Double_Click, true, Types_Double_Clic, 0, nullptr},
    {16024, false, &Tableau_Objets::Label_Double_Click, true, Types_Clic, 0, nullptr},
    {8029, true, &Tableau_Objets::Label_Close, true, Types_Forme, 0, nullptr},
    {9037, false, &Tableau_Objets::Label_Close, true, Types_Forme, 0, nullptr},
    {9001, true, &Tableau_Objets::Label_Change, false, Types_Change, kEv_Change, Types_Change_Attache},
    {10022, false, &Tableau_Objets::Label_Change, true, Types_Change_Off, 0, nullptr},
    {8021, true, &Tableau_Objets::Label_Timer, false, Types_Timer, 0, nullptr},
    {11039, true, &Tableau_Objets::Label_Activate, true, Types_Forme, 0, nullptr},
    {12035, false, &Tableau_Objets::Label_Activate, true, Types_Forme, 0, nullptr},
    {7030, true, &Tableau_Objets::Label_Show, true, Types_Show, 0, nullptr},
    {8039, false, &Tableau_Objets::Label_Show, true, Types_Forme, 0, nullptr},
    {9047, true, &Tableau_Objets::Label_Resize, true, Types_Forme, 0, nullptr},
    {10035, false, &Tableau_Objets::Label_Resize, true, Types_Forme, 0, nullptr},
    {7036, true, &Tableau_Objets::Label_Move, true, Types_Forme, 0, nullptr},
    {8042, false, &Tableau_Objets::Label_Move, true, Types_Forme, 0, nullptr},
    {9028, true, &Tableau_Objets::Label_Key_Up, true, Types_Touches, kEv_KeyUp, Types_Touches_Attache},
    {10023, false, &Tableau_Objets::Label_Key_Up, true, Types_Touches, 0, nullptr},
    {11030, true, &Tableau_Objets::Label_Key_Down, true, Types_Touches, kEv_KeyDown,
     Types_Touches_Attache},
    {12025, false, &Tableau_Objets::Label_Key_Down, true, Types_Touches, 0, nullptr},
    {13036, true, &Tableau_Objets::Label_Mouse_Move, true, Types_Souris, kEv_MouseMove,
     Types_Souris_Attache},
    {14036, false, &Tableau_Objets::Label_Mouse_Move, true, Types_Souris, 0, nullptr},
    {11046, true, &Tableau_Objets::Label_Mouse_Up, true, Types_Souris, kEv_MouseUp,
     Types_Souris_Attache},
    {12040, false, &Tableau_Objets::Label_Mouse_Up, true, Types_Souris, 0, nullptr},
    {13037, true, &Tableau_Objets::Label_Mouse_Down, true, Types_Souris, kEv_MouseDown,
     Types_Souris_Attache},
    {14037, false, &Tableau_Objets::Label_Mouse_Down, true, Types_Souris, 0, nullptr},
};

const Regle_Evenement* Regle_Par_Code(int32_t code) {
  for (const Regle_Evenement& r : kRegles)
    if (r.code == code) return &r;
  return nullptr;
}

// ON_x n, label and OFF_x n.
void Bloc_Evenement() {
  TForm1& f = *Form1;
  // All the rows share this handler; the code that the dispatcher stored before the call is what
  // tells them apart.
  const Regle_Evenement* regle = Regle_Par_Code(f.Code_Instruction);
  if (regle == nullptr) return;
  double valeur;
  if (!Evalue_Numero_Objet(f.Parametre1, valeur)) return;
  // -1 stands for "no handler": OFF_ statements write it as it is, and TRIGGER_CLICK tests for it.
  int32_t label = -1;
  if (regle->on) {
    // Labels are looked up in upper case without outer blanks: " fin " becomes "FIN". The
    // parameter itself keeps the normalised text.
    f.Parametre2 = Trim(Majuscules(f.Parametre2));
    // A bad label is reported before the object is checked, so error 56 wins over 51 and 50 when
    // both arguments are wrong.
    if (!Is_Label(f.Parametre2, label)) {
      Erreur_Execution(56);
      return;
    }
  }
  const int32_t n = static_cast<int32_t>(Arrondi(valeur));
  // Must come before the registry is indexed with n.
  if (Not_Object(n)) {
    Erreur_Execution(51);
    return;
  }
  Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
  // Object 0 skips the kind test and the attachment; its row either allows the label or raises
  // error 50.
  if (n == 0) {
    if (!regle->objet0) {
      Erreur_Execution(50);
      return;
    }
    r.*(regle->champ) = label;
    return;
  }
  const int32_t type = r.Type_Objet;
  if (!regle->accepte(type)) {
    Erreur_Execution(50);
    return;
  }
  r.*(regle->champ) = label;
  // The order of the tests matters: a zero attache stops before the null attache_pour is called,
  // and the range of type is checked before it indexes Instances_Objets. ON_CHANGE on kind 24 ends
  // here with its label stored and nothing attached. OFF_ rows have attache 0, so they clear the
  // label without detaching the event.
  if (regle->attache != 0 && regle->attache_pour(type) && type >= 1 && type <= kNombre_Types_Objets)
    Attache_Evenements(Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)], regle->attache);
}

// TRIGGER_CLICK n: the click handler, as if the platform had raised the click.
void Bloc_TRIGGER_CLICK() {
  TForm1& f = *Form1;
  int32_t n;
  if (!Verifie_Objet(f.Parametre1, n)) return;
  const int32_t type = Registre_Objets[static_cast<size_t>(n)].Type_Objet;
  // The same kinds that Types_Clic refuses, but tested for object 0 as well.
  if (type == 12 || (type >= 14 && type <= 20) || type == 26) {
    Erreur_Execution(50);
    return;
  }
  // Error 172 when no ON_CLICK label is set, object 0 included.
  if (Registre_Objets[static_cast<size_t>(n)].Label_Click == -1) {
    Erreur_Execution(172);
    return;
  }
  // Object 0 with a label passes the tests above, then nothing is triggered.
  if (n == 0 || Gestionnaire_Evenements == nullptr) return;
  // Other kinds that got this far, such as 24 or 30, end without error and without a call.
  if ((type >= 1 && type <= 11) || Parmi(type, {13, 21, 22, 23, 25, 27, 29}))
    Gestionnaire_Evenements->Objet_Click(
        Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)]);
}

// ON_USER_EVENT label
void Bloc_ON_USER_EVENT() {
  TForm1& f = *Form1;
  int32_t label;
  // On a bad label the previous Label_User_Event stays in force, and Parametre1 is not rewritten.
  if (!Is_Label(Trim(Majuscules(f.Parametre1)), label)) {
    Erreur_Execution(56);
    return;
  }
  // A single label for the whole program, tied to no object: a second ON_USER_EVENT replaces the
  // first.
  Label_User_Event = label;
}

void Bloc_OFF_USER_EVENT() { Label_User_Event = -1; }

}  // namespace

void Enregistre_Blocs_Evenements() {
  // Enregistre_Bloc stores the handler in a table indexed by code and silently drops a code
  // outside that table, so each row's code must be above 0 and below kCode_Max.
  for (const Regle_Evenement& r : kRegles) Enregistre_Bloc(r.code, Bloc_Evenement);
  Enregistre_Bloc(13031, Bloc_TRIGGER_CLICK);
  Enregistre_Bloc(13035, Bloc_ON_USER_EVENT);
  Enregistre_Bloc(14035, Bloc_OFF_USER_EVENT);
}
