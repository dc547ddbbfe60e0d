#pragma once
// Unit5: the editor's main window TForm5, its source tabs and file commands,
// running sources in the interpreter and building executables.
//
// Texts are Windows-1252 byte strings (std::string) as everywhere in the
// system; they become QString only at the widgets.
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QFont;
class QLabel;
class QMenu;
class QProcess;
class QTabWidget;
class QTimer;
class QToolBar;
class QsciScintilla;
class Lien_Fenetre;
class TForm10;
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
  QAction* KeyWords2 = nullptr;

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

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Cree_Menus();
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
};

// The list window of the files put into an application.
class TForm10 : public QWidget {
 public:
  explicit TForm10(QWidget* parent = nullptr);
  class QPlainTextEdit* Memo1;
  class QPushButton* Button1;
  void Button1Click();
};
