// The event handlers and the event queue.
#include "interpreter/core/events.h"

#include "interpreter/core/unit1.h"

TClasseEvents* Gestionnaire_Evenements = nullptr;
TStringList File_Evenements;
int32_t Nombre_Evenements = 0;
uint8_t Evenements_En_Cours = 0;
int32_t Numero_Click = -1, Numero_Double_Click = -1, Numero_Change = -1, Numero_Activate = -1,
        Numero_Show = -1, Numero_Key_Up = -1, Numero_Key_Down = -1;
int32_t Label_User_Event = -1;
int32_t User_Event_WParam = 0, User_Event_LParam = 0;
std::array<uint8_t, 256> Etat_Touches{};

void Traite_File_Evenements() {}

void Init_Evenements() {
  Evenements_En_Cours = 0;
  Nombre_Evenements = 0;
  Numero_Click = Numero_Double_Click = Numero_Change = Numero_Key_Up = Numero_Key_Down =
      Numero_Activate = Numero_Show = -1;
}

void Attache_Evenements_Forme_Principale() {
  Gestionnaire_Evenements = new TClasseEvents(Form1);
  Label_User_Event = -1;
}

void Objet_Close_Forme_Principale() {
  if (Form1->Hors_Editeur == 0) Form1->Send_To_Editor("-2/Close");
}
