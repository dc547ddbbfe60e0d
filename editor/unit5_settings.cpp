// Unit5: the stored settings (language, font, line numbers, colours and
// styles of the highlighter), their restore at start-up, the language switch
// of every window and the auto-save of changed sources.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <Qsci/qsciscintilla.h>

#include "common/cp1252.h"
#include "common/string_list.h"
#include "editor/fichiers_editeur.h"
#include "editor/reglages.h"
#include "editor/synhighlightermeridolan.h"
#include "editor/unit14.h"
#include "editor/unit5.h"
#include "editor/unit5_recherche.h"

namespace {

// The value names of the colour and style of each attribute.
constexpr const char* kValeur_Couleur[3] = {"Colkeyword", "Colcomment", "Colstring"};
// The index is the attribute: 0 for keywords, 1 for comments, 2 for strings. The same index is
// used for Couleur_Items, Style_Items and the item names, so the orders must stay in step.
constexpr const char* kValeur_Style[3] = {"Stylkeyword", "Stylcomment", "Stylstring"};

// Colour items by code: names of the keyword items (the others end in 2 or 3
// and spell the no-colour item "NoColor"), captions, foreground.
struct Couleur_Menu {
  const char* nom;
  const char* anglais;
  const char* francais;
  int r, g, b;
};
// The index is the code that is stored in the settings and passed to Applique_Couleur. Moving an
// entry would give the settings already stored another colour; the order shown in the menus is set
// apart from it in Cree_Menu_Options.
constexpr Couleur_Menu kCouleurs[6] = {
    {"NoColor", "No Color", "Pas de Couleur", 0, 0, 0}, {"Blue", "Blue", "Bleu", 0, 0, 255},
    {"Green", "Green", "Vert", 0, 150, 0},              {"Red", "Red", "Rouge", 250, 0, 0},
    {"Violet", "Violet", "Violet", 200, 0, 200},        {"Gray", "Gray", "Gris", 100, 100, 100},
};
struct Style_Menu {
  const char* nom;
  const char* anglais;
  const char* francais;
  uint8_t style;
};
// Here too the index is the stored code, while the style field is the flag given to the
// highlighter.
constexpr Style_Menu kStyles[3] = {
    {"Normal", "Normal", "Normal", 0},
    {"Bold", "Bold", "Gras", TSynHighlighterAttributes::fsBold},
    {"Italic", "Italic", "Italique", TSynHighlighterAttributes::fsItalic},
};

// The digit at the end is the attribute plus one: (0, 0) gives "Nocolor1", (1, 0) gives "NoColor2"
// and (2, 1) gives "Blue3". The code must be from 0 to 5, as it indexes kCouleurs without a check.
std::string Nom_Couleur(int attribut, int code) {
  std::string nom = kCouleurs[code].nom;
  if (code == 0 && attribut == 0) nom = "Nocolor";
  return nom + std::to_string(attribut + 1);
}

// Captions of the main window's menus and items by object name. Items that
// other windows' menus add (help, manual, tools) are switched too once they
// carry these names.
struct Texte_Item {
  const char* nom;
  const char* anglais;
  const char* francais;
};
// Texts are Windows-1252 bytes and go through Depuis_1252 before they are shown. Literals are
// split after some escapes, as in "Ex\xE9""cuter", because a following c, a or f would otherwise
// be read as another hexadecimal digit. NoLines1 is not in the table, since its caption also
// depends on whether the line numbers are shown.
constexpr Texte_Item kTextes_Menus[] = {
    {"File1", "File", "Fichier"},
    {"Edit1", "Edit", "Edition"},
    {"Option1", "Option", "Choix"},
    {"Run1", "Run (F9)", "Ex\xE9""cuter (F9)"},
    {"Help1", "Help", "Aide"},
    {"ools1", "Tools", "Outils"},
    {"About1", "About", "A Propos"},
    {"New1", "New", "Nouveau"},
    {"Open1", "Open", "Ouvrir"},
    {"Save1", "Save", "Enregistrer"},
    {"Delete1", "Close", "Fermer"},
    {"StandAloneexe1", "Executable (.exe)", "Ex\xE9""cutable (.exe)"},
    {"BuildApplicationexe1", "Application (.exe)", "Application (.exe)"},
    {"Quit1", "Quit", "Quitter"},
    {"Print1", "Print...", "Imprimer..."},
    {"Undo1", "Undo", "Annuler"},
    {"CutCtrlX1", "Cut", "Couper"},
    {"Copy1", "Copy", "Copier"},
    {"PasteCtrlV1", "Paste", "Coller"},
    {"Find1", "Find...", "Rechercher..."},
    {"Replace1", "Replace...", "Remplacer..."},
    {"KeywordColor1", "KeyWords Color", "Couleur Mots-Cl\xE9s"},
    {"KeywordStyle1", "KeyWords Style", "Style Mots-Cl\xE9s"},
    {"N10", "Comments Color", "Couleur Commentaires"},
    {"CommentStyle1", "Comments Style", "Style Commentaires"},
    {"StringsColor1", "Strings Color", "Couleur Chaines"},
    {"StringsStyle1", "Strings Style", "Style Chaines"},
    {"AutoSave1", "Auto Save", "Sauvegarde Auto"},
    {"Inactive1", "Inactive", "Inactif"},
    {"KeyWords1", "User's Guide Part 1 : reference language",
     "Manuel Utilisateur Partie 1 : le langage de r\xE9""f\xE9rence"},
    {"UsersGuidePart2Reference1", "User's Guide Part 2 : System Objects",
     "Manuel Utilisateur Partie 2 : Objets Syst\xE8me"},
    {"UsersGuidePart1", "User's Guide Part 3 : Drawing", "Manuel Utilisateur Partie 3 : Dessin"},
    {"UsersGuidePart3Drawing1", "User's Guide Part 4 : SCENE2D and Sprites",
     "Manuel Utilisateur Partie 4 : SCENE2D et Sprites"},
    {"UsersGuidePart5SCENE3Dand3DObjects1", "User's Guide Part 5 : SCENE3D and 3D Objects",
     "Manuel Utilisateur Partie 5 : SCENE3D et Objets 3D"},
    {"UsersGuidePart6FilesandDirectories1", "User's Guide Part 6 : Files and Directories",
     "Manuel Utilisateur Partie 6 : Fichiers et R\xE9pertoires"},
    {"UsersGuidePart7System1", "User's Guide Part 7 : System", "Manuel Utilisateur Partie 7 : Syst\xE8me"},
    {"Hints1", "Hints", "Conseils"},
    {"KeyWords2", "Reference Manual", "Manuel de R\xE9""f\xE9rence"},
    {"Events1", "Events", "Ev\xE9nements"},
    {"Scancode1", "Codes of Keys", "Codes des Touches"},
    {"Color1", "RGB -> Color", "RVB -> Couleur"},
    {"ColorRGB1", "Color -> RGB", "Couleur -> RVB"},
    {"System1", "System", "Syst\xE8me"},
};

struct Bulle {
  int bouton;
  const char* anglais;
  const char* francais;
};
// The first field is an index into ToolButton and not a position in this table, so entries may
// stand in any order.
constexpr Bulle kBulles[] = {
    {10, "New Source", "Nouveau Source"}, {2, "Open Source", "Ouvrir Source"},
    {3, "Save Source", "Sauvegarder Source"}, {5, "Cut", "Couper"},
    {6, "Copy", "Copier"}, {7, "Paste", "Coller"},
    {9, "Run", "Ex\xE9""cuter"}, {14, "Close", "Fermer"},
};

// A registry read that fails ends the restore step.
struct Lecture_Impossible {};

}  // namespace

// ---- Menu ----

void TForm5::Cree_Menu_Options() {
  // The switch finds the main window's items by their names.
  const std::pair<QObject*, const char*> noms[] = {
      {File1, "File1"}, {Edit1, "Edit1"}, {Option1, "Option1"}, {NoLines1, "NoLines1"},
      {Run1, "Run1"}, {Stop1, "Stop1"}, {Help1, "Help1"}, {ools1, "ools1"}, {About1, "About1"},
      {New1, "New1"}, {Open1, "Open1"}, {Save1, "Save1"}, {Delete1, "Delete1"}, {Print1, "Print1"},
      {StandAloneexe1, "StandAloneexe1"}, {BuildApplicationexe1, "BuildApplicationexe1"},
      {Quit1, "Quit1"}, {Undo1, "Undo1"}, {CutCtrlX1, "CutCtrlX1"}, {Copy1, "Copy1"},
      {PasteCtrlV1, "PasteCtrlV1"}, {Find1, "Find1"}, {Replace1, "Replace1"}};
  // Without these names findChildren in Applique_Langue would find nothing, and the captions would
  // stay as they were created.
  for (const auto& [objet, nom] : noms) objet->setObjectName(nom);

  EnglishLanguage1 = Option1->addAction("English Language");
  EnglishLanguage1->setObjectName("EnglishLanguage1");
  Languefranaise1 = Option1->addAction(Depuis_1252("Langue fran\xE7""aise"));
  Languefranaise1->setObjectName("Languefranaise1");
  Option1->addSeparator();
  // Titles are given in English here; Applique_Langue finds the submenu by its object name and
  // changes the title later.
  auto sous_menu = [this](const char* nom, const char* titre) {
    QMenu* m = Option1->addMenu(titre);
    m->setObjectName(nom);
    return m;
  };
  KeywordColor1 = sous_menu("KeywordColor1", "KeyWords Color");
  KeywordStyle1 = sous_menu("KeywordStyle1", "KeyWords Style");
  N10 = sous_menu("N10", "Comments Color");
  CommentStyle1 = sous_menu("CommentStyle1", "Comments Style");
  StringsColor1 = sous_menu("StringsColor1", "Strings Color");
  StringsStyle1 = sous_menu("StringsStyle1", "Strings Style");
  Option1->addSeparator();
  AutoSave1 = sous_menu("AutoSave1", "Auto Save");
  // Both arrays follow the attribute order of kValeur_Couleur and kValeur_Style, so that a click
  // on a menu item reaches the right attribute and setting.
  QMenu* couleurs[3] = {KeywordColor1, N10, StringsColor1};
  QMenu* styles[3] = {KeywordStyle1, CommentStyle1, StringsStyle1};
  for (int a = 0; a < 3; ++a) {
    // Colours in menu order: blue to gray, then no colour.
    for (int code : {1, 2, 3, 4, 5, 0}) {
      QAction* item = couleurs[a]->addAction(kCouleurs[code].anglais);
      item->setObjectName(Depuis_1252(Nom_Couleur(a, code)));
      item->setCheckable(true);
      // Filed under its code and not under its place in the menu: "No Color" is added last but
      // sits at index 0, where Applique_Couleur looks for it.
      Couleur_Items[static_cast<size_t>(a)][static_cast<size_t>(code)] = item;
      // The attribute and code are captured by value, as the loop variables are gone when the item
      // is clicked.
      connect(item, &QAction::triggered, this, [this, a, code] { Couleur_Click(a, code); });
    }
    for (int code : {1, 2, 0}) {
      QAction* item = styles[a]->addAction(kStyles[code].anglais);
      item->setObjectName(QString(kStyles[code].nom) + QString::number(a + 1));
      item->setCheckable(true);
      Style_Items[static_cast<size_t>(a)][static_cast<size_t>(code)] = item;
      connect(item, &QAction::triggered, this, [this, a, code] { Style_Click(a, code); });
    }
  }
  // Takes a pointer to the member that handles the click, so that the four interval items share
  // one way of being created and connected.
  auto intervalle = [this](const char* nom, const char* titre, void (TForm5::*clic)()) {
    QAction* item = AutoSave1->addAction(titre);
    item->setObjectName(nom);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, clic] { (this->*clic)(); });
    return item;
  };
  N5minutes1 = intervalle("N5minutes1", "5 minutes", &TForm5::N5minutes1Click);
  N10minutes1 = intervalle("N10minutes1", "10 minutes", &TForm5::N10minutes1Click);
  N30minutes1 = intervalle("N30minutes1", "30 minutes", &TForm5::N30minutes1Click);
  Inactive1 = intervalle("Inactive1", "Inactive", &TForm5::Inactive1Click);
  for (QAction* a : {EnglishLanguage1, Languefranaise1}) a->setCheckable(true);

  // The start marks match the highlighter's own start colours.
  EnglishLanguage1->setChecked(true);
  // Keywords start blue, comments violet and strings gray, all in normal style. setChecked does
  // not emit triggered, so setting these marks neither calls the click handlers nor writes a
  // setting.
  Couleur_Items[0][1]->setChecked(true);
  Style_Items[0][0]->setChecked(true);
  Couleur_Items[1][4]->setChecked(true);
  Style_Items[1][0]->setChecked(true);
  Couleur_Items[2][5]->setChecked(true);
  Style_Items[2][0]->setChecked(true);
  N10minutes1->setChecked(true);

  connect(EnglishLanguage1, &QAction::triggered, this, [this] { EnglishLanguage1Click(); });
  connect(Languefranaise1, &QAction::triggered, this, [this] { Languefranaise1Click(); });
  connect(NoLines1, &QAction::triggered, this, [this] { NoLines1Click(); });
  // A font can be picked from the list or typed and confirmed with Enter, and both ways lead to
  // the same handler. Setting the text from code emits neither signal, which is why Timer1Timer
  // calls the handler itself.
  connect(ComboBox1, &QComboBox::textActivated, this, [this] { ComboBox1Change(); });
  connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, this, [this] { ComboBox1Change(); });
  connect(ComboBox2, &QComboBox::textActivated, this, [this] { ComboBox2Change(); });
  connect(ComboBox2->lineEdit(), &QLineEdit::returnPressed, this, [this] { ComboBox2Change(); });
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  // Starts with the interval the timer already has; the handlers of the Auto Save menu change it.
  Timer2->start();
}

// ---- Writing settings ----

void TForm5::Ecrit_Reglage(const std::string& nom, int32_t valeur) {
  std::string erreur;
  if (!Ecrit_Reglage_Entier(nom, valeur, erreur)) Boite(erreur);
}

void TForm5::Focus_Devant() {
  if (FActiveSlot == 0) return;
  QsciScintilla* e = FEditors[static_cast<size_t>(FActiveSlot)];
  // Setting the focus is left out for an editor that is not visible, such as one in a window not
  // yet shown.
  if (e && e->isVisible()) e->setFocus();
}

// ---- Colours and styles ----

void TForm5::Applique_Couleur(int attribut, int code) {
  TSynHighlighterAttributes* attributs[3] = {SynMeridolanSyn1->KeyAttri(), SynMeridolanSyn1->CommentAttri(),
                                             SynMeridolanSyn1->StringAttri()};
  const Couleur_Menu& c = kCouleurs[code];
  attributs[attribut]->SetForeground(QColor(c.r, c.g, c.b));
  // Each mark of the row is set again because Qt toggles a checkable item when it is clicked: a
  // click on the current colour would otherwise remove its mark.
  for (int i = 0; i < 6; ++i)
    Couleur_Items[static_cast<size_t>(attribut)][static_cast<size_t>(i)]->setChecked(i == code);
}

// Works as Applique_Couleur does, with codes from 0 to 2; the flag passed on comes from kStyles,
// not from the code itself.
void TForm5::Applique_Style(int attribut, int code) {
  TSynHighlighterAttributes* attributs[3] = {SynMeridolanSyn1->KeyAttri(), SynMeridolanSyn1->CommentAttri(),
                                             SynMeridolanSyn1->StringAttri()};
  attributs[attribut]->SetStyle(kStyles[code].style);
  for (int i = 0; i < 3; ++i)
    Style_Items[static_cast<size_t>(attribut)][static_cast<size_t>(i)]->setChecked(i == code);
}

// The colour is applied before it is stored, so it holds for this session even if the write fails
// and shows an error.
void TForm5::Couleur_Click(int attribut, int code) {
  Applique_Couleur(attribut, code);
  Ecrit_Reglage(kValeur_Couleur[attribut], code);
}

void TForm5::Style_Click(int attribut, int code) {
  Applique_Style(attribut, code);
  Ecrit_Reglage(kValeur_Style[attribut], code);
}

// ---- Font, size, line numbers ----

void TForm5::ComboBox1Change() {
  QString nom = ComboBox1->currentText();
  // These two words are the captions of the box and not font names, so the editors keep their font
  // when one of them is the text.
  if (nom != "Fonts" && nom != "Polices") {
    // Starts from the current font and changes the family alone, which keeps the size chosen in
    // the other box.
    QFont police = SynMeridolanSyn1->Attributs()->Police();
    police.setFamily(nom);
    SynMeridolanSyn1->Fixe_Police(police);
    for (int i = 1; i <= kSlots; ++i) {
      QsciScintilla* e = FEditors[static_cast<size_t>(i)];
      if (FSlotUsed[static_cast<size_t>(i)] == 0 || !e) continue;
      QFont f = e->font();
      f.setFamily(nom);
      e->setFont(f);
      // The margin has a font of its own in QScintilla, so the line numbers need the change as
      // well.
      e->setMarginsFont(f);
    }
  }
  std::string erreur;
  if (!Ecrit_Reglage_Chaine("Font", Vers_1252(nom), erreur)) Boite(erreur);
  Focus_Devant();
}

void TForm5::ComboBox2Change() {
  QString texte = ComboBox2->currentText();
  bool ok = false;
  // Spaces around the number are allowed: " 12 " gives 12. Texts such as "abc" or the caption
  // "Size" leave ok false and end in the message below, with nothing stored.
  int taille = texte.trimmed().toInt(&ok);
  if (texte != "Size" && texte != "Taille" && ok && taille > 0) {
    QFont police = SynMeridolanSyn1->Attributs()->Police();
    // Only the size changes, on a copy of the current font, so the family chosen in the other box
    // is kept.
    police.setPointSize(taille);
    SynMeridolanSyn1->Fixe_Police(police);
    for (int i = 1; i <= kSlots; ++i) {
      QsciScintilla* e = FEditors[static_cast<size_t>(i)];
      if (FSlotUsed[static_cast<size_t>(i)] == 0 || !e) continue;
      QFont f = e->font();
      f.setPointSize(taille);
      e->setFont(f);
      e->setMarginsFont(f);
    }
  }
  if (!ok) {
    // A text that is no whole number cannot be stored.
    Boite("'" + Vers_1252(texte) + "' is not a valid integer value");
  } else {
    Ecrit_Reglage("Size", taille);
  }
  Focus_Devant();
}

void TForm5::Montre_Lignes(bool montre) {
  if (FActiveSlot != 0) {
    QsciScintilla* e = FEditors[static_cast<size_t>(FActiveSlot)];
    // The width of margin 0 is given as a sample text: six zeros leave room for numbers of six
    // digits, and an empty string makes the width 0, which hides the numbers.
    if (e) e->setMarginWidth(0, montre ? QString("000000") : QString());
  }
  // The caption names what the next click will do, so it reads "No Lines" while the numbers are
  // shown.
  NoLines1->setText(Depuis_1252(montre ? Texte("No Lines", "Pas de Lignes") : Texte("Lines", "Lignes")));
}

void TForm5::NoLines1Click() {
  FShowLines = FShowLines ? 0 : 1;
  Montre_Lignes(FShowLines == 1);
  Ecrit_Reglage("Line", FShowLines);
  Focus_Devant();
}

// ---- Restore at start-up ----

void TForm5::Timer1Timer() {
  try {
    // No stored key yet: the defaults are written in one go. They must cover each name that the
    // other branch reads, because there a value that cannot be read ends the restore.
    if (!Cle_Reglages::Existe()) {
      Cle_Reglages cle;
      for (const char* nom : {"Lang", "Line"}) cle.Fixe_Entier(nom, 1);
      cle.Fixe_Chaine("Font", "Courier New");
      cle.Fixe_Entier("Size", 8);
      for (int a = 0; a < 3; ++a) {
        cle.Fixe_Entier(kValeur_Couleur[a], 0);
        cle.Fixe_Entier(kValeur_Style[a], 0);
      }
      std::string erreur;
      // A failed write is handled like a failed read: the timer keeps running and the next tick
      // tries again.
      if (!cle.Ecrit(erreur)) throw Lecture_Impossible{};
      Timer1->stop();
      Enable_All_Commands();
    } else {
      Cle_Reglages cle;
      if (!cle.Ouvre()) throw Lecture_Impossible{};
      // Throws instead of returning a status, so the calls below can use the value directly inside
      // an expression.
      auto entier = [&cle](const char* nom) {
        int32_t v = 0;
        if (!cle.Lit_Entier(nom, v)) throw Lecture_Impossible{};
        return v;
      };
      // Any stored value other than 1 means French. The false suppresses the message box, since a
      // failure here is tried again at the next tick and would otherwise show a box each time.
      if (!Change_Langue(entier("Lang") == 1 ? 1 : 2, false)) throw Lecture_Impossible{};
      std::string police;
      if (!cle.Lit_Chaine("Font", police)) throw Lecture_Impossible{};
      // An empty name leaves the font as it is.
      if (!police.empty()) {
        ComboBox1->setEditText(Depuis_1252(police));
        ComboBox1Change();
      }
      int32_t taille = entier("Size");
      if (taille != 0) {
        ComboBox2->setEditText(QString::number(taille));
        ComboBox2Change();
      }
      // Any value but 0 becomes 1, since the rest of the form compares FShowLines with 1.
      FShowLines = entier("Line") == 0 ? 0 : 1;
      Montre_Lignes(FShowLines == 1);
      for (int a = 0; a < 3; ++a) {
        int32_t couleur = entier(kValeur_Couleur[a]);
        // The codes index fixed tables, so a stored value outside the range is passed over and the
        // attribute keeps its present colour. The style below is treated the same way with 0 to 2.
        if (couleur >= 0 && couleur <= 5) Applique_Couleur(a, couleur);
        int32_t style = entier(kValeur_Style[a]);
        if (style >= 0 && style <= 2) Applique_Style(a, style);
      }
      Timer1->stop();
      Enable_All_Commands();
    }
  } catch (const Lecture_Impossible&) {
    // The values read so far stay applied; the next tick tries again.
  }
  // Only ticks with the window visible count as tries. When the count reaches 0 the restore is
  // given up and the commands are enabled, so settings that cannot be read do not keep the editor
  // locked.
  if (isVisible()) --FStartTicks;
  if (FStartTicks <= 0) {
    Timer1->stop();
    Enable_All_Commands();
  }
  if (isVisible()) Focus_Devant();
}

// ---- Language switch ----

void TForm5::Ajoute_Langue_Fenetre(std::function<void(int lang)> applique) {
  langue_fenetres_.push_back(std::move(applique));
}

// Handles the menus and tool buttons of the main window only; Change_Langue goes on to the other
// windows. The language comes from the parameter: 1 is English, anything else French.
void TForm5::Applique_Langue(int lang) {
  const bool en = lang == 1;
  for (const Texte_Item& t : kTextes_Menus) {
    QString texte = Depuis_1252(en ? t.anglais : t.francais);
    // The search goes through all levels of children, and a name that is not found changes
    // nothing. Menus and actions are sought separately because the table mixes both kinds.
    for (QMenu* m : findChildren<QMenu*>(t.nom)) m->setTitle(texte);
    for (QAction* a : findChildren<QAction*>(t.nom)) a->setText(texte);
  }
  for (int a = 0; a < 3; ++a) {
    for (int code = 0; code < 6; ++code)
      Couleur_Items[static_cast<size_t>(a)][static_cast<size_t>(code)]->setText(
          Depuis_1252(en ? kCouleurs[code].anglais : kCouleurs[code].francais));
    for (int code = 0; code < 3; ++code)
      Style_Items[static_cast<size_t>(a)][static_cast<size_t>(code)]->setText(
          Depuis_1252(en ? kStyles[code].anglais : kStyles[code].francais));
  }
  // The caption depends on two things at once, the language and the state of the line numbers, so
  // it is chosen from four texts: with numbers shown it is "No Lines" or "Pas de Lignes".
  const bool montre = FShowLines == 1;
  NoLines1->setText(Depuis_1252(en ? (montre ? "No Lines" : "Lines") : (montre ? "Pas de Lignes" : "Lignes")));
  for (const Bulle& b : kBulles)
    ToolButton[static_cast<size_t>(b.bouton)]->setToolTip(Depuis_1252(en ? b.anglais : b.francais));
}

// Switches everything first and stores the choice last, so the new language stays in force even
// when the write fails. The result tells only whether it was stored; boite decides whether a
// failure is shown to the user.
bool TForm5::Change_Langue(int lang, bool boite) {
  FEnglish = lang == 1 ? 1 : 0;
  // Both marks are set by hand, as the two items are not in an exclusive group and a click toggles
  // only the one that was hit.
  EnglishLanguage1->setChecked(FEnglish == 1);
  Languefranaise1->setChecked(FEnglish == 0);
  Applique_Langue(lang);
  // These windows may not have been created yet. About1Click, Find1Click and Replace1Click also
  // set the language each time they show their window.
  if (Form14) Form14->Applique_Langue(lang);
  if (FindDialog1) FindDialog1->Applique_Langue(lang);
  if (ReplaceDialog1) ReplaceDialog1->Applique_Langue(lang);
  for (const auto& applique : langue_fenetres_) applique(lang);
  std::string erreur;
  // The stored value is lang, 1 or 2, and not FEnglish, which is 1 or 0; the restore reads it back
  // in that form.
  bool ecrit = Ecrit_Reglage_Entier("Lang", lang, erreur);
  if (!ecrit && boite) Boite(erreur);
  Focus_Devant();
  return ecrit;
}

void TForm5::EnglishLanguage1Click() { Change_Langue(1, true); }

void TForm5::Languefranaise1Click() { Change_Langue(2, true); }

// ---- Auto-save ----

void TForm5::Timer2Timer() {
  for (int i = 1; i <= kSlots; ++i) {
    size_t s = static_cast<size_t>(i);
    if (FSlotUsed[s] == 0) continue;
    std::string caption = Caption_Slot(i);
    // The star at the end of the caption is what marks a changed source; tabs without it are
    // passed over.
    if (!Finit_Par(caption, "*")) continue;
    std::vector<std::string> lignes = Lignes_Slot(i);
    QString dossier = QString::fromStdString(FSlotDir[s]);
    // prog.bas* gives prog.bak; a name an open tab holds (a tab on
    // prog.bak) gets ".bak" again, so no copy replaces a source.
    std::string nom = caption.substr(0, caption.size() >= 4 ? caption.size() - 4 : 0) + "bak";
    // True when an open tab has that file. Absolute paths are compared, so a prog.bak open from
    // another folder does not count, and the star is removed first so that a changed tab is
    // recognised too. With prog.bak open in the same folder, the copy of prog.bas becomes
    // prog.bak.bak.
    auto tenu = [&](const std::string& n) {
      QString chemin = QFileInfo(QDir(dossier), Depuis_1252(n)).absoluteFilePath();
      for (int j = 1; j <= kSlots; ++j) {
        size_t t = static_cast<size_t>(j);
        if (FSlotUsed[t] == 0) continue;
        std::string c = Caption_Slot(j);
        if (Finit_Par(c, "*")) c.pop_back();
        QString sien = QFileInfo(QDir(QString::fromStdString(FSlotDir[t])), Depuis_1252(c)).absoluteFilePath();
        if (sien == chemin) return true;
      }
      return false;
    };
    while (tenu(nom)) nom += ".bak";
    // Fails when the folder is gone, for instance after it was deleted; the message is shown and
    // the remaining tabs are still handled. On success the folder also becomes the current one of
    // the whole process.
    if (!QDir::setCurrent(dossier)) {
      Boite("Cannot create file \"" + Vers_1252(QDir(dossier).filePath(Depuis_1252(nom))) +
            "\". The folder does not exist");
      continue;
    }
    std::string erreur;
    // Written under a temporary name in that folder and renamed when complete.
    if (!Ecrit_Fichier_Sur(QDir(dossier).filePath(Depuis_1252(nom)).toStdString(), Joint_Lignes(lignes),
                           false, erreur))
      Boite(erreur);
  }
}

void TForm5::N5minutes1Click() {
  // The interval is in milliseconds: 300000 is 5 times 60 times 1000. The choice is not written to
  // the settings.
  Timer2->setInterval(300000);
  Timer2->start();
  // The clicked item has already been toggled by Qt, so all four marks are set again; choosing the
  // current interval a second time keeps its mark.
  for (QAction* a : {N5minutes1, N10minutes1, N30minutes1, Inactive1}) a->setChecked(a == N5minutes1);
}

void TForm5::N10minutes1Click() {
  Timer2->setInterval(600000);
  // The start is needed after Inactive1Click, which stops the timer; on a running timer it begins
  // a new full interval.
  Timer2->start();
  for (QAction* a : {N5minutes1, N10minutes1, N30minutes1, Inactive1}) a->setChecked(a == N10minutes1);
}

void TForm5::N30minutes1Click() {
  Timer2->setInterval(1800000);
  Timer2->start();
  for (QAction* a : {N5minutes1, N10minutes1, N30minutes1, Inactive1}) a->setChecked(a == N30minutes1);
}

void TForm5::Inactive1Click() {
  // Stopping leaves the interval in the timer, but each of the other three items sets its own
  // before starting it again.
  Timer2->stop();
  for (QAction* a : {N5minutes1, N10minutes1, N30minutes1, Inactive1}) a->setChecked(a == Inactive1);
}
