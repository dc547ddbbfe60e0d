// SYSTEM TEST (TForm18): which optional facilities the statements can use
// here: the parallel port, the spreadsheet and the MIDI output. Each test
// asks the platform layer the interpreter uses and gives back what it took:
// a machine without the device only reads "cannot be used".
#include <QLabel>
#include <QVBoxLayout>

#include "common/cp1252.h"
#include "editor/outils.h"
#include "platform/midi.h"
#include "platform/port_parallele.h"
#include "platform/spreadsheet.h"

namespace {

struct Textes_Test {
  const char* anglais_oui;
  const char* anglais_non;
  const char* francais_oui;
  const char* francais_non;
};

// Labels 1 to 5: the parallel port.
constexpr Textes_Test kPort[] = {
    {"PARALLEL : inpout.dll is found", "PARALLEL : inpout.dll is not found",
     "PARALLEL : inpout.dll a \xE9t\xE9 trouv\xE9", "PARALLEL : inpout.dll n'a pas \xE9t\xE9 trouv\xE9"},
    {"PARALLEL_ON", nullptr, nullptr, nullptr},
    {"PARALLEL_OFF", nullptr, nullptr, nullptr},
    {"PARALLEL_OUT", nullptr, nullptr, nullptr},
    {"PARALLEL_INP()", nullptr, nullptr, nullptr},
};
// Labels 6 to 13: the spreadsheet.
constexpr Textes_Test kTableur[] = {
    {"EXCEL is found", "EXCEL is not found", "EXCEL a \xE9t\xE9 trouv\xE9", "EXCEL n'a pas \xE9t\xE9 trouv\xE9"},
    {"EXCEL_START", nullptr, nullptr, nullptr},
    {"EXCEL_STOP", nullptr, nullptr, nullptr},
    {"EXCEL_FILE_OPEN", nullptr, nullptr, nullptr},
    {"EXCEL_FILE_CLOSE", nullptr, nullptr, nullptr},
    {"EXCEL_FILE_NEW", nullptr, nullptr, nullptr},
    {"EXCEL_WRITE", nullptr, nullptr, nullptr},
    {"EXCEL_READ$()", nullptr, nullptr, nullptr},
};
// Labels 14 to 19: the MIDI output.
constexpr Textes_Test kMidi[] = {
    {"Sound Device can use the MIDI commands", "No Sound Device for MIDI commands",
     "Le Hardware Son permet les commandes MIDI", "Pas de Hardware Son pour les commandes MIDI"},
    {"MIDI_ON", nullptr, nullptr, nullptr},
    {"MIDI_PLAY", nullptr, nullptr, nullptr},
    {"MIDI_VOLUME", nullptr, nullptr, nullptr},
    {"MIDI_OFF", nullptr, nullptr, nullptr},
    {"MIDI_INSTRUMENT", nullptr, nullptr, nullptr},
};

// The text of one line: a first line has its four texts, the others are a
// keyword followed by whether it can be used.
std::string Ligne(const Textes_Test& t, bool premiere, bool trouve, bool en) {
  if (premiere) return en ? (trouve ? t.anglais_oui : t.anglais_non) : (trouve ? t.francais_oui : t.francais_non);
  const std::string mot = t.anglais_oui;
  if (en) return mot + (trouve ? " can be used" : " cannot be used");
  return mot + (trouve ? " peut \xEAtre utilis\xE9" : " ne peut pas \xEAtre utilis\xE9");
}

}  // namespace

bool TForm18::Port_Disponible() {
  Couche_Port_Parallele& port = Port_Parallele();
  // A port the interpreter of this editor holds already counts as found.
  if (port.Ouvert()) return true;
  const bool trouve = port.Ouvre() > 0;
  port.Ferme();
  return trouve;
}

bool TForm18::Tableur_Disponible() {
  try {
    Application_Tableur tableur;
    tableur.Quitte();
    return true;
  } catch (...) {
    return false;
  }
}

bool TForm18::Midi_Disponible() {
  try {
    std::unique_ptr<Sortie_Midi> sortie = Cree_Sortie_Midi();
    const bool ouverte = sortie->Ouvre();
    sortie->Ferme();
    return ouverte;
  } catch (...) {
    return false;
  }
}

TForm18::TForm18(const uint8_t& anglais, QWidget* parent)
    : Fenetre_Outil(anglais, parent),
      Test_Port(&TForm18::Port_Disponible),
      Test_Tableur(&TForm18::Tableur_Disponible),
      Test_Midi(&TForm18::Midi_Disponible) {
  setWindowTitle("SYSTEM TEST");
  auto* colonne = new QVBoxLayout(this);
  for (size_t i = 1; i < Label.size(); ++i) {
    Label[i] = new QLabel(this);
    if (i == 1 || i == 6 || i == 14) {
      if (i > 1) colonne->addSpacing(10);
      QFont gras = Label[i]->font();
      gras.setBold(true);
      Label[i]->setFont(gras);
    }
    colonne->addWidget(Label[i]);
  }
  colonne->addStretch();
  resize(420, 480);
}

void TForm18::Applique_Langue(int lang) {
  setWindowTitle(lang == 1 ? "SYSTEM TEST" : "TEST DU SYSTEME");
}

void TForm18::FormActivate() {
  const bool en = FEnglish == 1;
  Applique_Langue(FEnglish);
  size_t n = 1;
  auto remplit = [&](const auto& textes, bool trouve) {
    bool premiere = true;
    for (const Textes_Test& t : textes) {
      Label[n++]->setText(Depuis_1252(Ligne(t, premiere, trouve, en)));
      premiere = false;
    }
  };
  remplit(kPort, Test_Port && Test_Port());
  remplit(kTableur, Test_Tableur && Test_Tableur());
  remplit(kMidi, Test_Midi && Test_Midi());
}
