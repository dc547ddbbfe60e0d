#pragma once
// The event handlers (TClasseEvents) and the event queue.
#include <QObject>
#include <array>
#include <cstdint>
#include <string>

#include "common/touches_virtuelles.h"
#include "interpreter/core/unit1.h"

class QEvent;
class QKeyEvent;

// The events an object has attached to the handlers (a bit mask kept on the
// object; attaching the same event again changes nothing).
enum Evenement_Attache : uint32_t {
  kEv_Click = 1u << 0,
  kEv_DblClick = 1u << 1,
  kEv_MouseMove = 1u << 2,
  kEv_MouseUp = 1u << 3,
  kEv_MouseDown = 1u << 4,
  kEv_KeyUp = 1u << 5,
  kEv_KeyDown = 1u << 6,
  kEv_KeyPress = 1u << 7,
  kEv_Close = 1u << 8,
  kEv_Activate = 1u << 9,
  kEv_Show = 1u << 10,
  kEv_Resize = 1u << 11,
  kEv_Change = 1u << 12,
  kEv_Move = 1u << 13,
  kEv_Timer = 1u << 14,
  kEv_Mouse = kEv_MouseMove | kEv_MouseUp | kEv_MouseDown,
};

class TClasseEvents : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // The handlers; sender is the platform object that raised the event.
  void Objet_Click(QObject* sender);
  void Objet_DblClick(QObject* sender);
  void Objet_Change(QObject* sender);
  void Objet_Timer(QObject* sender);
  void Objet_MouseMove(QObject* sender, int x, int y);
  void Objet_MouseUp(QObject* sender, Qt::MouseButton bouton, int x, int y);
  void Objet_MouseDown(QObject* sender, Qt::MouseButton bouton, int x, int y);
  void Objet_KeyUp(QObject* sender, uint16_t touche, int32_t special);
  void Objet_KeyDown(QObject* sender, uint16_t touche, int32_t special);
  void Objet_KeyPress(QObject* sender, const std::string& caractere);
  void Objet_Close(QObject* sender);
  void Objet_Activate(QObject* sender);
  void Objet_Show(QObject* sender);
  void Objet_Resize(QObject* sender);
  void Objet_Move(QObject* sender);
  // The collision manager of a SCENE3D: the Tag values of the two objects.
  void Objet_Collision(int32_t tag1, int32_t tag2);

 public slots:
  // Signal entries (the sender is QObject::sender()).
  void Sur_Click();
  void Sur_Change();
  void Sur_Timer();

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;
};

extern TClasseEvents* Gestionnaire_Evenements;
extern TStringList File_Evenements;
extern int32_t Nombre_Evenements;
extern uint8_t Evenements_En_Cours;
extern int32_t Numero_Click, Numero_Double_Click, Numero_Change, Numero_Activate, Numero_Show,
    Numero_Key_Up, Numero_Key_Down;
extern int32_t Label_User_Event;
extern int32_t User_Event_WParam, User_Event_LParam;

// Keys held down now, by virtual-key code (SCANCODE reads the highest); the
// mouse buttons are codes 1 (left), 2 (right) and 4 (middle).
extern std::array<uint8_t, 256> Etat_Touches;

void Traite_File_Evenements();
// Run reset steps for events (step 10) and for the main form's handlers (steps 17, 18).
void Init_Evenements();
void Attache_Evenements_Forme_Principale();
// The main form's close once the run reset attached the handlers: the close
// event's label and the "-2/Close" report to the editor.
void Objet_Close_Forme_Principale();

// The user event (a message from another program): branches to the
// ON_USER_EVENT label with its two parameters.
void OnUserEvent(int32_t wParam, int32_t lParam);

// Attaches events of the mask to a platform object on Gestionnaire_Evenements
// (for an HVIEWER its viewport, for a SCENE3D its viewer). Widgets get the
// event filter on the parts that receive the input (a scroll area's viewport,
// the edit of a combo or spin box, the tab bar); clicks of buttons, menu
// items and combo boxes, changes and timer ticks come from their signals.
void Attache_Evenements(QObject* objet, uint32_t masque);

// The key codes (Code_Touche_Virtuelle, Code_Special_Touche) are those of
// common/touches_virtuelles.h, shared with the editor.

// True while an event of the object or of one of its children is being handled.
bool Objet_En_Evenement(QObject* objet);
