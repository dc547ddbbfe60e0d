#pragma once
// The event handlers (TClasseEvents) and the event queue.
#include <QObject>
#include <cstdint>
#include <string>

#include "interpreter/core/unit1.h"

class TClasseEvents : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
};

extern TClasseEvents* Gestionnaire_Evenements;
extern TStringList File_Evenements;
extern int32_t Nombre_Evenements;
extern uint8_t Evenements_En_Cours;
extern int32_t Numero_Click, Numero_Double_Click, Numero_Change, Numero_Activate, Numero_Show,
    Numero_Key_Up, Numero_Key_Down;
extern int32_t Label_User_Event;
extern int32_t User_Event_WParam, User_Event_LParam;

// Keys held down now, by virtual-key code (SCANCODE reads the highest).
#include <array>
extern std::array<uint8_t, 256> Etat_Touches;

void Traite_File_Evenements();
// Run reset steps for events (step 10) and for the main form's handlers (steps 17, 18).
void Init_Evenements();
void Attache_Evenements_Forme_Principale();
// The main form's close once the run reset attached the handlers: the close
// event's label and the "-2/Close" report to the editor.
void Objet_Close_Forme_Principale();
