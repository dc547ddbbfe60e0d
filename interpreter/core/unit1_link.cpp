// Unit1: the interpreter's side of the editor link (its window listens under
// its caption; programs arrive as kind 1 frames; reports go to the editor) and
// the program block read at start-up.
#include <QCoreApplication>
#include <memory>
#include <utility>
#include <vector>

#include "common/cp1252.h"
#include "common/link.h"
#include "common/program_block.h"
#include "common/string_list.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"

namespace {

constexpr const char* kCaption_Editeur = "MERIDOLAN EDITOR";

std::unique_ptr<Lien_Fenetre> g_lien;

// The user events (wParam, lParam) that came while only a close was served.
std::vector<std::pair<int32_t, int32_t>> g_differees;

int32_t Recoit_Trame(const Trame& t) {
  if (Form1 == nullptr) return 0;
  int32_t resultat = 0;
  // A frame is handled from the message loop: a fault inside it is shown like
  // any uncaught exception.
  Sous_Gestionnaire_Exceptions([&t, &resultat] {
    switch (t.kind) {
      case Trame_Copydata:
        Form1->OnWmCopyData(t.dwData, t.octets);
        resultat = 1;
        break;
      case Trame_Close:
        Form1->close();
        break;
      case Trame_User:
        if (Fermeture_Seule) {
          g_differees.emplace_back(static_cast<int32_t>(t.wParam), static_cast<int32_t>(t.dwData));
          break;
        }
        OnUserEvent(static_cast<int32_t>(t.wParam), static_cast<int32_t>(t.dwData));
        break;
      case Trame_Top:
        Form1->raise();
        Form1->activateWindow();
        break;
      default:
        break;
    }
  });
  return resultat;
}

}  // namespace

bool Fermeture_Seule = false;

void Rejoue_Trames_Differees() {
  std::vector<std::pair<int32_t, int32_t>> differees;
  differees.swap(g_differees);
  for (const auto& [w, l] : differees) OnUserEvent(w, l);
}

void TForm1::Send_To_Editor(const std::string& texte) {
  if (Observateur_Editeur) Observateur_Editeur(texte);
  // No editor window: the report is dropped. A window of this process under
  // the editor's caption (CAPTION 0 took it while no editor listened) is no
  // editor: the report goes to another process only.
  Envoie_Trame_Externe(kCaption_Editeur, Trame_Rapport_De(texte));
}

void TForm1::Set_Caption(const std::string& caption) {
  setWindowTitle(Depuis_1252(caption));
  // The window is found by its caption: listen under the new one.
  if (!g_lien) {
    g_lien = std::make_unique<Lien_Fenetre>();
    g_lien->Gestionnaire = Recoit_Trame;
  }
  if (g_lien->Caption() != caption) g_lien->Ecoute(caption);
}

std::string TForm1::Caption() const { return Vers_1252(windowTitle()); }

void TForm1::OnWmCopyData(uint32_t dwData, const std::string& octets) {
  if (Programme_Recu != 0 || dwData != Dwdata_Programme) return;
  move(0, 0);
  resize(320, 240);
  Programme_Recu = 1;
  Lignes_Source.clear();
  Instructions.clear();
  Numeros_Lignes.clear();
  Lignes_Source = Decoupe_Lignes(octets);
  show();
  Execution_Demandee = 1;
}

bool Lit_Programme_Executable(const std::string& chemin, std::vector<std::string>& lignes) {
  return Lit_Program_Block_Fichier(chemin, lignes);
}

void Arrete_Lien_Interpreteur() { g_lien.reset(); }
