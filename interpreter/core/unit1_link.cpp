// Unit1: the interpreter's side of the editor link and of the program block.
#include "common/cp1252.h"
#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"

void TForm1::Send_To_Editor(const std::string& texte) {
  if (Observateur_Editeur) Observateur_Editeur(texte);
}

void TForm1::Set_Caption(const std::string& caption) { setWindowTitle(Depuis_1252(caption)); }

std::string TForm1::Caption() const { return Vers_1252(windowTitle()); }

void TForm1::OnWmCopyData(uint32_t, const std::string&) {}

bool Lit_Programme_Executable(const std::string&, std::vector<std::string>&) { return false; }
