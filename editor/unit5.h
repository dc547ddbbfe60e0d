#pragma once
// Unit5: the editor's main window TForm5, its source tabs and file commands,
// running sources in the interpreter and building executables.
//
// Texts are Windows-1252 byte strings (std::string) as everywhere in the
// system; they become QString only at the widgets.
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QFont;
class QLabel;
class QMenu;
class QPrinter;
class QsciPrinter;
class QProcess;
class QTabWidget;
class QTimer;
class QToolBar;
class QsciScintilla;
class Lien_Fenetre;
class TForm10;
class TForm14;
class Dialogue_Recherche;
class TForm16;
class TForm17;
class TForm18;
class TForm19;
class TForm20;
class TForm_Aide;
class TForm8;
class TSynMeridolanSyn;
struct Trame;

// The interpreter's caption at its start-up, by which the editor finds it.
inline constexpr const char* kCaption_Interpreteur = "MERIDOLAN V 0.9.27";
// The editor's caption, by which the interpreter finds it.
inline constexpr const char* kCaption_Editeur = "MERIDOLAN EDITOR";

// Program-wide values of the editor shared by running and building.
extern std::string Interpreter_Caption;
extern std::string Interpreter_Window;  // caption of the window last found ("" = none)
extern uint8_t Interpreter_Running;
extern std::string Temp_Path;           // private folder of the interpreter's copy, with "/"
extern std::vector<std::string> Source_List;

// The file whose resources hold the interpreter image "MERIDOLAN": the
// editor's own executable; tests point it at the built editor.
std::string Executable_Editeur();
void Fixe_Executable_Editeur(const std::string& chemin);
// The interpreter image carried by the editor; false when missing.
bool Image_Interpreteur(std::string& image);

// The system's print dialog (true when confirmed) and the system's beep.
bool Dialogue_Impression_Systeme(QPrinter& imprimante);
void Bip_Systeme();

class TForm5 : public QMainWindow {
 public:
  static constexpr int kSlots = 25;

  explicit TForm5(const std::vector<std::string>& arguments = {});
  ~TForm5() override;

  // Fields of the window.
  uint8_t FEnglish = 1;
  uint8_t FShowLines = 1;
  int32_t FStartTicks = 5;
  int32_t FSlotCount = kSlots;
  int32_t FOpenCount = 0;
  int32_t FActiveSlot = 0;
  int32_t FNewSlot = 0;
  QTabWidget* FPages = nullptr;
  std::array<QsciScintilla*, kSlots + 1> FEditors{};  // 1..25
  std::array<QWidget*, kSlots + 1> FSheets{};
  std::array<int32_t, kSlots + 1> FSlotUsed{};
  std::array<std::string, kSlots + 1> FSlotDir{};
  std::string FStartDir;

  // Menus, tool buttons, boxes and status panels.
  QMenu *File1, *Edit1, *Option1, *Help1, *ools1;
  QAction *NoLines1, *Run1, *Stop1, *About1;
  QAction *New1, *Open1, *Save1, *Delete1, *Print1, *StandAloneexe1, *BuildApplicationexe1, *Quit1;
  QAction *Undo1, *CutCtrlX1, *Copy1, *PasteCtrlV1, *Find1, *Replace1;
  QToolBar* ToolBar1;
  std::array<QAction*, 15> ToolButton{};  // ToolButton1..ToolButton14
  QComboBox *ComboBox1, *ComboBox2;
  QLabel *Panel0, *Panel1;
  QTimer *Timer1, *Timer2;
  TSynMeridolanSyn* SynMeridolanSyn1 = nullptr;
  TForm10* Form10 = nullptr;
  TForm8* Form8 = nullptr;  // the reference manual, made at its first showing

  // Help and Tools menus, their windows and handlers (unit5_aide.cpp); the
  // Reference Manual item (KeyWords2) shows the manual window (unit8).
  QAction *KeyWords1, *UsersGuidePart2Reference1, *UsersGuidePart1, *UsersGuidePart3Drawing1,
      *UsersGuidePart5SCENE3Dand3DObjects1, *UsersGuidePart6FilesandDirectories1,
      *UsersGuidePart7System1, *Hints1, *Events1, *KeyWords2;
  QAction *Strings1, *Scancode1, *Color1, *ColorRGB1, *System1;
  TForm_Aide *Form6 = nullptr, *Form21 = nullptr, *Form22 = nullptr, *Form23 = nullptr,
             *Form24 = nullptr, *Form25 = nullptr, *Form26 = nullptr, *Form7 = nullptr,
             *Form12 = nullptr;
  TForm16* Form16 = nullptr;
  TForm17* Form17 = nullptr;
  TForm18* Form18 = nullptr;
  TForm19* Form19 = nullptr;
  TForm20* Form20 = nullptr;
  // The nine help windows in the order of the Help menu.
  std::array<TForm_Aide*, 9> Fenetres_Aide() const;
  void KeyWords1Click();
  void UsersGuidePart2Reference1Click();
  void UsersGuidePart1Click();
  void UsersGuidePart3Drawing1Click();
  void UsersGuidePart5SCENE3Dand3DObjects1Click();
  void UsersGuidePart6FilesandDirectories1Click();
  void UsersGuidePart7System1Click();
  void Hints1Click();
  void Events1Click();
  void Strings1Click();
  void Scancode1Click();
  void Color1Click();
  void ColorRGB1Click();
  void System1Click();

  // Source slots and file commands.
  bool Allocate_Slot();
  bool New_Source();
  void Open_Source();
  bool Save_Source();
  bool Close_Source();
  void Sheet_Show(int index);
  void Source_Changed(int slot);
  void Enable_Source_Commands();
  void Enable_All_Commands();
  void Disable_All_Commands();
  std::string Temp_Folder();

  void New1Click();
  void ToolButton10Click();
  void Open1Click();
  void ToolButton2Click();
  void Save1Click();
  void Delete1Click();
  void Quit1Click();
  void Timer1Timer();
  // Help, Reference Manual: shows the reference manual window.
  void KeyWords2Click();

  // Running.
  bool Expand_Includes();
  void Run_Source();
  bool Start_Interpreter();
  void Stop1Click();
  void Stop_Interpreter();
  // The report message of the interpreter ("code/text").
  void DefaultHandler(const std::string& nom_atome);

  // Building.
  void StandAloneexe1Click();
  void BuildApplicationexe1Click();

  // The caption of slot n's tab and the lines of its editor (1252).
  std::string Caption_Slot(int n) const;
  void Set_Caption_Slot(int n, const std::string& caption);
  std::vector<std::string> Lignes_Slot(int n) const;
  // Loads lines into slot n's editor without marking it changed.
  void Charge_Lignes_Slot(int n, const std::vector<std::string>& lignes);
  // The processes of interpreters this editor started and that still run.
  std::vector<int64_t> Interpreteurs_Lances() const;

  // Settings, language and auto-save (unit5_settings.cpp).
  QAction *EnglishLanguage1 = nullptr, *Languefranaise1 = nullptr;
  QMenu *KeywordColor1 = nullptr, *KeywordStyle1 = nullptr, *N10 = nullptr, *CommentStyle1 = nullptr,
        *StringsColor1 = nullptr, *StringsStyle1 = nullptr, *AutoSave1 = nullptr;
  // Colour items by attribute (0 keywords, 1 comments, 2 strings) and code
  // (0 no colour, 1 blue, 2 green, 3 red, 4 violet, 5 gray); style items by
  // attribute and code (0 normal, 1 bold, 2 italic).
  std::array<std::array<QAction*, 6>, 3> Couleur_Items{};
  std::array<std::array<QAction*, 3>, 3> Style_Items{};
  QAction *N5minutes1 = nullptr, *N10minutes1 = nullptr, *N30minutes1 = nullptr, *Inactive1 = nullptr;
  // The 27 colour and style handlers (Blue1Click .. Normal3Click).
  void Couleur_Click(int attribut, int code);
  void Style_Click(int attribut, int code);
  void ComboBox1Change();
  void ComboBox2Change();
  void NoLines1Click();
  void EnglishLanguage1Click();
  void Languefranaise1Click();
  // The texts of the main window in a language (1 English, 2 French).
  void Applique_Langue(int lang);
  // Windows built elsewhere give the language switch their own text setter.
  void Ajoute_Langue_Fenetre(std::function<void(int lang)> applique);
  void Timer2Timer();
  void N5minutes1Click();
  void N10minutes1Click();
  void N30minutes1Click();
  void Inactive1Click();

  // Start-up windows, about, printing, find and replace (unit5_print_find.cpp).
  TForm14* Form14 = nullptr;
  Dialogue_Recherche *FindDialog1 = nullptr, *ReplaceDialog1 = nullptr;
  // The print dialog and the beep; tests put their own in place.
  std::function<bool(QPrinter&)> Dialogue_Impression = Dialogue_Impression_Systeme;
  std::function<void()> Bip = Bip_Systeme;
  void About1Click();
  void Print1Click();
  // Prints the source in front on `imprimante` (a QsciPrinter); false without a tab.
  bool Imprime_Source(QsciPrinter& imprimante);
  void Find1Click();
  void Replace1Click();
  void FindText(Dialogue_Recherche* dialogue);
  void ReplaceText(Dialogue_Recherche* dialogue, bool tout);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Cree_Menus();
  void Cree_Menu_Options();
  void Branche_Impression_Recherche();
  // Switches the language; false when `Lang` cannot be written (with its
  // box when `boite`).
  bool Change_Langue(int lang, bool boite);
  void Applique_Couleur(int attribut, int code);
  void Applique_Style(int attribut, int code);
  void Montre_Lignes(bool montre);
  // Writes a setting; a failure shows its box.
  void Ecrit_Reglage(const std::string& nom, int32_t valeur);
  void Focus_Devant();
  // The items of the Help and Tools menus, and the windows they show,
  // created hidden.
  void Cree_Menus_Aide_Outils();
  void Cree_Fenetres_Aide_Outils();
  // The colouring of the language on a tab's editor (one lexer for all).
  void Applique_Coloration(QsciScintilla* e, const QFont& police);
  bool Question_Quitter();
  // The open (or save) dialog with its filter and proposed name; a confirmed
  // choice makes the file's folder the current directory.
  bool Choisit_Fichier(bool enregistrer, const char* filtre, const std::string& propose,
                       std::string& chemin);
  // True when `chemin` does not exist or the user lets it be replaced.
  bool Remplacement_Accepte(const std::string& chemin);
  bool Choisit_Fichier_Executable(std::string& chemin);
  void Construit_Executable(bool application);
  std::string Texte(const char* anglais, const char* francais) const;
  void Boite(const std::string& texte);
  int32_t Recoit_Trame(const Trame& t);
  // Sends WM_CLOSE to the interpreter window `caption`; an interpreter of
  // ours that takes no message within a few seconds is ended.
  void Ferme_Interpreteur(const std::string& caption);

  std::array<bool, kSlots + 1> change_branche_{};  // OnChange attached
  std::unique_ptr<Lien_Fenetre> lien_;
  std::vector<QProcess*> interpreteurs_;
  // An interpreter reported an error: it ends once the report is answered.
  bool fin_annoncee_ = false;
  bool quitter_confirme_ = false;
  std::vector<std::function<void(int)>> langue_fenetres_;
};

// The list window of the files put into an application.
class TForm10 : public QWidget {
 public:
  explicit TForm10(QWidget* parent = nullptr);
  class QPlainTextEdit* Memo1;
  class QPushButton* Button1;
  void Button1Click();
};
