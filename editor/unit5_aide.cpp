// Unit5: the Help and Tools menus and the windows they show. Every window is
// created hidden with the main window and lives as long as it; each menu
// item shows its window, not modally, and brings it to the front.
#include <QMenu>

#include "common/cp1252.h"
#include "editor/aide.h"
#include "editor/outils.h"
#include "editor/unit8.h"
#include "editor/unit5.h"

void TForm5::Cree_Menus_Aide_Outils() {
  // The captions of the items name the part each one opens.
  KeyWords1 = Help1->addAction("User's Guide Part 1 : Reference Langage");
  UsersGuidePart2Reference1 = Help1->addAction("User's Guide Part 2 : System Object");
  UsersGuidePart1 = Help1->addAction("User's Guide Part 3 : Drawing");
  UsersGuidePart3Drawing1 = Help1->addAction("User's Guide Part 4 : SCENE2D and Sprites");
  UsersGuidePart5SCENE3Dand3DObjects1 = Help1->addAction("User's Guide Part 5 : SCENE3D and 3D Objects");
  UsersGuidePart6FilesandDirectories1 = Help1->addAction("User's Guide Part 6 : Files and Directories");
  UsersGuidePart7System1 = Help1->addAction("User's Guide Part 7 : System");
  Hints1 = Help1->addAction("Hints");
  Events1 = Help1->addAction("Events");
  KeyWords2 = Help1->addAction("Reference Manual");

  Strings1 = ools1->addAction("Strings");
  Scancode1 = ools1->addAction("Codes of Keys");
  Color1 = ools1->addAction("RGB -> Color");
  ColorRGB1 = ools1->addAction("Color -> RGB");
  System1 = ools1->addAction("System");

  connect(KeyWords1, &QAction::triggered, this, [this] { KeyWords1Click(); });
  connect(KeyWords2, &QAction::triggered, this, [this] { KeyWords2Click(); });
  connect(UsersGuidePart2Reference1, &QAction::triggered, this, [this] { UsersGuidePart2Reference1Click(); });
  connect(UsersGuidePart1, &QAction::triggered, this, [this] { UsersGuidePart1Click(); });
  connect(UsersGuidePart3Drawing1, &QAction::triggered, this, [this] { UsersGuidePart3Drawing1Click(); });
  connect(UsersGuidePart5SCENE3Dand3DObjects1, &QAction::triggered, this,
          [this] { UsersGuidePart5SCENE3Dand3DObjects1Click(); });
  connect(UsersGuidePart6FilesandDirectories1, &QAction::triggered, this,
          [this] { UsersGuidePart6FilesandDirectories1Click(); });
  connect(UsersGuidePart7System1, &QAction::triggered, this, [this] { UsersGuidePart7System1Click(); });
  connect(Hints1, &QAction::triggered, this, [this] { Hints1Click(); });
  connect(Events1, &QAction::triggered, this, [this] { Events1Click(); });
  connect(Strings1, &QAction::triggered, this, [this] { Strings1Click(); });
  connect(Scancode1, &QAction::triggered, this, [this] { Scancode1Click(); });
  connect(Color1, &QAction::triggered, this, [this] { Color1Click(); });
  connect(ColorRGB1, &QAction::triggered, this, [this] { ColorRGB1Click(); });
  connect(System1, &QAction::triggered, this, [this] { System1Click(); });
}

void TForm5::Cree_Fenetres_Aide_Outils() {
  // In the order of their numbers: the guide's first part, the hints, the
  // reference manual, the events, the tools, then the guide's other parts.
  TForm_Aide** aides[] = {&Form6, &Form21, &Form22, &Form23, &Form24, &Form25, &Form26, &Form7, &Form12};
  auto aide = [&](TForm_Aide*& f) {
    for (int i = 0; i < kFenetres_Aide; ++i)
      if (aides[i] == &f) f = new TForm_Aide(kModeles_Aide[i], this);
  };
  aide(Form6);
  aide(Form7);
  if (!Form8) Form8 = new TForm8(this);
  aide(Form12);
  Form16 = new TForm16(FEnglish, this);
  Form17 = new TForm17(FEnglish, this);
  Form18 = new TForm18(FEnglish, this);
  Form19 = new TForm19(FEnglish, this);
  Form20 = new TForm20(FEnglish, this);
  for (TForm_Aide** f : {&Form21, &Form22, &Form23, &Form24, &Form25, &Form26}) aide(*f);
  // The language switch gives each of them its texts (a help window reloads
  // its document at its top).
  for (TForm_Aide* a : Fenetres_Aide()) Ajoute_Langue_Fenetre([a](int lang) { a->Applique_Langue(lang); });
  Ajoute_Langue_Fenetre([this](int lang) { Form8->Applique_Langue(lang); });
  for (Fenetre_Outil* o : std::initializer_list<Fenetre_Outil*>{Form16, Form17, Form18, Form19, Form20})
    Ajoute_Langue_Fenetre([o](int lang) { o->Applique_Langue(lang); });
}

std::array<TForm_Aide*, 9> TForm5::Fenetres_Aide() const {
  return {Form6, Form21, Form22, Form23, Form24, Form25, Form26, Form7, Form12};
}

void TForm5::KeyWords1Click() { Form6->Montre_Devant(); }
void TForm5::UsersGuidePart2Reference1Click() { Form21->Montre_Devant(); }
void TForm5::UsersGuidePart1Click() { Form22->Montre_Devant(); }
void TForm5::UsersGuidePart3Drawing1Click() { Form23->Montre_Devant(); }
void TForm5::UsersGuidePart5SCENE3Dand3DObjects1Click() { Form24->Montre_Devant(); }
void TForm5::UsersGuidePart6FilesandDirectories1Click() { Form25->Montre_Devant(); }
void TForm5::UsersGuidePart7System1Click() { Form26->Montre_Devant(); }
void TForm5::Hints1Click() { Form7->Montre_Devant(); }
void TForm5::Events1Click() { Form12->Montre_Devant(); }
void TForm5::Strings1Click() { Form16->Montre_Devant(); }
void TForm5::Scancode1Click() { Form20->Montre_Devant(); }
void TForm5::Color1Click() { Form17->Montre_Devant(); }
void TForm5::ColorRGB1Click() { Form19->Montre_Devant(); }
void TForm5::System1Click() { Form18->Montre_Devant(); }
