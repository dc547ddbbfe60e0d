// Unit5: the main window, its source slots and tabs, the file commands New,
// Open, Save and Close, the enabling of commands and quitting.
#include "editor/unit5.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/cp1252.h"
#include "common/link.h"
#include "common/string_list.h"
#include "editor/fichiers_editeur.h"
#include "editor/synhighlightermeridolan.h"
#include "editor/unit8.h"
#include "platform/dialogs.h"

// Runs the editor's main window around numbered slots, 1 to kSlots, each holding a tab page, its
// editor, its folder and a flag saying whether edits are still watched. New_Source takes a free
// slot through Allocate_Slot, and Open_Source then loads a file into it. Sheet_Show keeps
// FActiveSlot on the front tab, and saving and closing act on that slot. A star at the end of a
// tab's caption is the record of unsaved changes: Source_Changed adds it, Save_Source removes it,
// and closing and quitting look for it.
std::string Interpreter_Caption = kCaption_Interpreteur;
std::string Interpreter_Window;
uint8_t Interpreter_Running = 0;
std::string Temp_Path;
std::vector<std::string> Source_List;

namespace {

// The name without folder of a Linux path, as a 1252 text.
std::string Nom_Sans_Dossier(const QString& chemin) { return Vers_1252(QFileInfo(chemin).fileName()); }

}  // namespace

// Builds the window in an order that matters: widgets first, then the slot state and tab
// container, then the link, and the command-line source last, because New_Source needs all of
// these.
TForm5::TForm5(const std::vector<std::string>& arguments) : QMainWindow(nullptr) {
  // 1-2. Timers; the check marks of the option menus come with the settings.
  FStartTicks = 5;
  Timer1 = new QTimer(this);
  Timer1->setInterval(300);
  Timer2 = new QTimer(this);
  Timer2->setInterval(600000);
  // 3. Folders.
  Temp_Path = Temp_Folder();
  FStartDir = QDir::currentPath().toStdString();
  // 4. Caption, place and size: only the menu, tool bar and status bar show.
  setWindowTitle(QString::fromLatin1(kCaption_Editeur));
  // Comes before the steps below because they use what it creates: Disable_All_Commands walks the
  // actions and tool buttons, and later steps fill Panel0 and the two combo boxes.
  Cree_Menus();
  Cree_Menu_Options();
  Branche_Impression_Recherche();
  move(0, 0);
  resize(820, 107);
  // 5-6.
  Disable_All_Commands();
  FEnglish = 1;
  FShowLines = 1;
  FSlotCount = kSlots;
  FActiveSlot = 0;
  FOpenCount = 0;
  // 7. The tab container fills the client area.
  FPages = new QTabWidget(this);
  QFont gras = FPages->font();
  gras.setBold(true);
  gras.setPointSize(8);
  FPages->tabBar()->setFont(gras);
  FPages->setMinimumSize(0, 0);
  setCentralWidget(FPages);
  connect(FPages, &QTabWidget::currentChanged, this, [this](int i) { Sheet_Show(i); });
  // 8. Every slot free.
  FSlotUsed.fill(0);
  for (auto& d : FSlotDir) d.clear();
  // 9. The editor listens for the interpreter's reports under its caption.
  lien_ = std::make_unique<Lien_Fenetre>();
  lien_->Gestionnaire = [this](const Trame& t) { return Recoit_Trame(t); };
  // Listening starts once the handler is set, so no report can arrive without one to take it.
  lien_->Ecoute(kCaption_Editeur);
  // 10. Status line and hints.
  Panel0->setText("No File");
  // 11. Font boxes.
  ComboBox1->addItems(QFontDatabase::families());
  // The words "Fonts" and "Size" stand for no choice: Allocate_Slot compares the box texts with
  // them and then falls back to its own font or size. Changing them here means changing them
  // there.
  ComboBox1->setEditText("Fonts");
  ComboBox2->addItems({"8", "9", "10", "11", "12"});
  ComboBox2->setEditText("Size");
  // 12.
  Find1->setEnabled(false);
  Replace1->setEnabled(false);
  Form10 = new TForm10(nullptr);
  SynMeridolanSyn1 = new TSynMeridolanSyn(this);
  Cree_Fenetres_Aide_Outils();

  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();

  // 13. A source named on the command line opens in a new tab.
  if (arguments.size() == 1) {
    show();
    // Lets the window appear before the file is read.
    QCoreApplication::processEvents();
    // The tab exists before the file is read, so a read error shows its message and leaves an
    // empty tab with its New_ name.
    if (New_Source()) {
      FEditors[FNewSlot]->setCursorPosition(0, 0);
      QString chemin = QString::fromStdString(arguments[0]);
      std::string octets, erreur;
      if (Lit_Fichier_Source(chemin.toStdString(), octets, erreur)) {
        Charge_Lignes_Slot(FNewSlot, Decoupe_Lignes(octets));
        std::string nom = Nom_Sans_Dossier(chemin);
        Panel0->setText(Depuis_1252(nom));
        Set_Caption_Slot(FNewSlot, nom);
        Find1->setEnabled(true);
        Replace1->setEnabled(true);
      } else {
        Boite(erreur);
      }
    }
  }
}

// The link goes first, so no report reaches a window being taken down. Interpreters still running
// are killed and given up to three seconds each to end before their QProcess is deleted. Form10
// has no parent and must be deleted here; Form8 may still be null, which delete accepts.
TForm5::~TForm5() {
  lien_.reset();
  for (QProcess* p : interpreteurs_) {
    if (p->state() != QProcess::NotRunning) {
      p->kill();
      p->waitForFinished(3000);
    }
    delete p;
  }
  delete Form10;
  delete Form8;
}

// Creates the actions before the connections at the end, which use the pointers stored here. Later
// code reaches the tool bar through ToolButton[1] to ToolButton[14], so each of those entries must
// be filled.
void TForm5::Cree_Menus() {
  QMenuBar* barre = menuBar();
  File1 = barre->addMenu("File");
  Edit1 = barre->addMenu("Edit");
  Option1 = barre->addMenu("Option");
  NoLines1 = barre->addAction("No Lines");
  Run1 = barre->addAction("Run  (F9)");
  Run1->setShortcut(Qt::Key_F9);
  // F9 works from whichever window of the application is active, not only this one.
  Run1->setShortcutContext(Qt::ApplicationShortcut);
  Stop1 = barre->addAction("Stop");
  Help1 = barre->addMenu("Help");
  ools1 = barre->addMenu("Tools");
  About1 = barre->addAction("About");

  New1 = File1->addAction("New");
  Open1 = File1->addAction("Open");
  Save1 = File1->addAction("Save");
  Delete1 = File1->addAction("Delete");
  File1->addSeparator();
  Print1 = File1->addAction("&Print...");
  Print1->setShortcut(QKeySequence("Ctrl+P"));
  File1->addSeparator();
  StandAloneexe1 = File1->addAction("Executable (.exe)");
  BuildApplicationexe1 = File1->addAction("Application (.exe)");
  File1->addSeparator();
  Quit1 = File1->addAction("Quit");
  Cree_Menus_Aide_Outils();

  // The edit actions act on the focused editor.
  auto edition = [this](const char* titre, const char* touches, void (QsciScintilla::*op)()) {
    QAction* a = Edit1->addAction(titre);
    a->setShortcut(QKeySequence(touches));
    // Ties the keys to focus in the widget that holds the action, so they are not claimed across
    // the whole window.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [op] {
      // The cast gives null when the focus is on something other than an editor, a combo box for
      // example, and the command then does nothing.
      if (auto* e = qobject_cast<QsciScintilla*>(QApplication::focusWidget())) (e->*op)();
    });
    return a;
  };
  Undo1 = edition("Undo", "Ctrl+Z", &QsciScintilla::undo);
  CutCtrlX1 = edition("Cut", "Ctrl+X", &QsciScintilla::cut);
  Copy1 = edition("Copy", "Ctrl+C", &QsciScintilla::copy);
  PasteCtrlV1 = edition("Paste", "Ctrl+V", &QsciScintilla::paste);
  Edit1->addSeparator();
  Find1 = Edit1->addAction("&Find...");
  Find1->setShortcut(QKeySequence("Ctrl+F"));
  Replace1 = Edit1->addAction("&Replace...");
  Replace1->setShortcut(QKeySequence("Ctrl+R"));

  ToolBar1 = addToolBar("ToolBar1");
  ToolBar1->setMovable(false);
  // The number is the index in ToolButton, not the place on the bar: the place follows the order
  // of the calls, so button 10 (New) stands before button 2 (Open).
  auto bouton = [this](int n, const char* texte, const char* bulle) {
    QAction* a = ToolBar1->addAction(texte);
    if (bulle) a->setToolTip(bulle);
    ToolButton[static_cast<size_t>(n)] = a;
  };
  // Separators are stored too, because the loops that enable and disable go through their numbers
  // without testing for null.
  auto separateur = [this](int n) { ToolButton[static_cast<size_t>(n)] = ToolBar1->addSeparator(); };
  separateur(1);
  bouton(10, "New", "New Source");
  bouton(2, "Open", "Open Source");
  bouton(3, "Save", "Save Source");
  bouton(14, "Close", "Close");
  separateur(4);
  bouton(5, "Cut", "Cut");
  bouton(6, "Copy", "Copy");
  bouton(7, "Paste", "Paste");
  separateur(8);
  bouton(9, "Run", "Run");
  separateur(11);
  bouton(12, "Find", nullptr);
  bouton(13, "Replace", nullptr);
  ToolButton[12]->setVisible(false);
  ToolButton[13]->setVisible(false);
  ComboBox1 = new QComboBox(ToolBar1);
  ComboBox1->setEditable(true);
  ComboBox1->setFixedWidth(145);
  // Text typed in the box is used as it stands but is not added to the list.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox2 = new QComboBox(ToolBar1);
  ComboBox2->setEditable(true);
  ComboBox2->setFixedWidth(66);
  ComboBox2->setInsertPolicy(QComboBox::NoInsert);
  ToolBar1->addWidget(ComboBox1);
  ToolBar1->addWidget(ComboBox2);

  Panel0 = new QLabel(this);
  Panel0->setFixedWidth(400);
  Panel1 = new QLabel(this);
  Panel1->setFixedWidth(50);
  statusBar()->addWidget(Panel0);
  statusBar()->addWidget(Panel1);

  connect(New1, &QAction::triggered, this, [this] { New1Click(); });
  connect(ToolButton[10], &QAction::triggered, this, [this] { ToolButton10Click(); });
  connect(Open1, &QAction::triggered, this, [this] { Open1Click(); });
  connect(ToolButton[2], &QAction::triggered, this, [this] { ToolButton2Click(); });
  connect(Save1, &QAction::triggered, this, [this] { Save1Click(); });
  connect(ToolButton[3], &QAction::triggered, this, [this] { Save1Click(); });
  connect(Delete1, &QAction::triggered, this, [this] { Delete1Click(); });
  connect(ToolButton[14], &QAction::triggered, this, [this] { Delete1Click(); });
  // The button triggers the menu action instead of calling the editor, so both take the same path
  // to the focused editor.
  connect(ToolButton[5], &QAction::triggered, CutCtrlX1, &QAction::trigger);
  connect(ToolButton[6], &QAction::triggered, Copy1, &QAction::trigger);
  connect(ToolButton[7], &QAction::triggered, PasteCtrlV1, &QAction::trigger);
  connect(Run1, &QAction::triggered, this, [this] { Run_Source(); });
  connect(ToolButton[9], &QAction::triggered, this, [this] { Run_Source(); });
  connect(Stop1, &QAction::triggered, this, [this] { Stop1Click(); });
  connect(StandAloneexe1, &QAction::triggered, this, [this] { StandAloneexe1Click(); });
  connect(BuildApplicationexe1, &QAction::triggered, this, [this] { BuildApplicationexe1Click(); });
  connect(Quit1, &QAction::triggered, this, [this] { Quit1Click(); });
}

// The French texts hold Windows-1252 bytes, so the result must go to code that expects that
// encoding, such as Boite, or through Depuis_1252 before Qt shows it.
std::string TForm5::Texte(const char* anglais, const char* francais) const {
  return FEnglish == 1 ? anglais : francais;
}

void TForm5::Boite(const std::string& texte) {
  Plateforme().Boite_Message(texte, kCaption_Editeur, Genre_Boite::Aucun, Boutons_Boite::OK);
}

std::string TForm5::Temp_Folder() {
  std::string d = Dossier_Prive_Editeur();
  // An empty folder stays empty: adding the slash would turn it into the root folder.
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

void TForm5::Applique_Coloration(QsciScintilla* e, const QFont& police) {
  // One attribute set for every tab; each editor has its own lexer that
  // follows it (a lexer styles one editor only).
  if (!SynMeridolanSyn1) SynMeridolanSyn1 = new TSynMeridolanSyn(this);
  // The font goes to the shared attributes, so opening a tab with a new choice in the boxes also
  // changes the tabs already open.
  SynMeridolanSyn1->Fixe_Police(police);
  // The editor is the lexer's parent, so deleting the editor in Close_Source deletes its lexer
  // too.
  e->setLexer(SynMeridolanSyn1->Nouveau_Suiveur(e));
}

// ---- Slots and tabs ----

std::string TForm5::Caption_Slot(int n) const {
  if (n < 1 || n > kSlots || !FSheets[static_cast<size_t>(n)]) return "";
  // A slot number is not a tab index, so the page is looked up each time: with slots 1, 2 and 3
  // open, closing slot 1 moves slot 2 to tab 0.
  return Vers_1252(FPages->tabText(FPages->indexOf(FSheets[static_cast<size_t>(n)])));
}

void TForm5::Set_Caption_Slot(int n, const std::string& caption) {
  if (n < 1 || n > kSlots || !FSheets[static_cast<size_t>(n)]) return;
  FPages->setTabText(FPages->indexOf(FSheets[static_cast<size_t>(n)]), Depuis_1252(caption));
}

std::vector<std::string> TForm5::Lignes_Slot(int n) const {
  // A bad or free slot gives an empty list, the same result as an empty text.
  if (n < 1 || n > kSlots || !FEditors[static_cast<size_t>(n)]) return {};
  // Every line of the editor, the last one too when it is empty (so a blank
  // line typed at the end is kept); an empty text has no line.
  std::string texte = Vers_1252(FEditors[static_cast<size_t>(n)]->text());
  std::vector<std::string> lignes = Decoupe_Lignes(texte);
  if (!texte.empty() && (texte.back() == '\n' || texte.back() == '\r')) lignes.emplace_back();
  return lignes;
}

// Replaces the text of slot n. The number is not checked, so the caller must pass one within 1 to
// kSlots; a free slot is left alone.
void TForm5::Charge_Lignes_Slot(int n, const std::vector<std::string>& lignes) {
  QsciScintilla* e = FEditors[static_cast<size_t>(n)];
  if (!e) return;
  // Loading is no change: the change mark is detached meanwhile and the undo
  // list does not keep the load.
  bool branche = change_branche_[static_cast<size_t>(n)];
  change_branche_[static_cast<size_t>(n)] = false;
  std::string texte;
  // Line breaks go between lines, not after the last: "A", "B" gives "A\r\nB", and "A" followed by
  // an empty line gives "A\r\n". This matches Lignes_Slot, which returns that final empty line.
  for (size_t i = 0; i < lignes.size(); ++i) {
    if (i) texte += "\r\n";
    texte += lignes[i];
  }
  e->setText(Depuis_1252(texte));
  e->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
  e->setModified(false);
  // Restores the earlier state instead of setting true, so a slot whose edits were not being
  // watched stays that way.
  change_branche_[static_cast<size_t>(n)] = branche;
}

// Takes the lowest free slot, builds its page and editor, and leaves its number in FNewSlot. It
// returns false, after a message, when no slot is free. The tab has no caption yet: the caller
// must give it one and set the active slot, as New_Source does.
bool TForm5::Allocate_Slot() {
  int n = 0;
  for (int i = 1; i <= kSlots; ++i)
    if (FSlotUsed[static_cast<size_t>(i)] == 0) {
      n = i;
      break;
    }
  if (n == 0) {
    Boite(Texte("Only 25 files can be opened simultaneously",
                "Seulement 25 fichiers peuvent \xEAtre ouverts simultan\xE9ment"));
    return false;
  }
  size_t s = static_cast<size_t>(n);
  FNewSlot = n;
  FSlotUsed[s] = 1;
  auto* feuille = new QWidget;
  FSheets[s] = feuille;
  auto* e = new QsciScintilla(feuille);
  FEditors[s] = e;
  auto* disposition = new QVBoxLayout(feuille);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(e);
  e->setUtf8(true);
  e->setEolMode(QsciScintilla::EolWindows);
  // The slot number is captured by value. It stays right because the connection ends with the
  // editor, which Close_Source deletes before the slot can be taken again.
  connect(e, &QsciScintilla::textChanged, this, [this, n] {
    if (change_branche_[static_cast<size_t>(n)]) Source_Changed(n);
  });
  // The tab is added last and comes to the front (its show event makes it
  // the active slot once it has its caption).
  {
    // Adding the first page makes it current at once; blocking the signal keeps Sheet_Show from
    // running halfway through the setup.
    QSignalBlocker bloque(FPages);
    FPages->addTab(feuille, QString());
  }
  ++FOpenCount;
  // Font: the boxes' choice, else Courier New 8.
  QString nom = ComboBox1->currentText();
  // Both languages' words are tested, since the box may show either.
  QString famille = (nom != "Fonts" && nom != "Polices") ? nom : QString("Courier New");
  QString taille_texte = ComboBox2->currentText();
  int taille = 8;
  if (taille_texte != "Size" && taille_texte != "Taille") {
    bool ok = false;
    int t = taille_texte.toInt(&ok);
    // Text that is no whole number above zero keeps size 8: "abc", "0" and "10.5" all do.
    if (ok && t > 0) taille = t;
  }
  QFont police(famille, taille);
  // The hint steers Qt to a fixed-width font when the named family is not installed.
  police.setStyleHint(QFont::Monospace);
  e->setFont(police);
  e->setMarginsFont(police);
  // Gutter: line numbers of five digits, olive.
  e->setMarginType(0, QsciScintilla::NumberMargin);
  e->setMarginLineNumbers(0, true);
  // The margin is as wide as this text in the margin font; six zeros leave one digit of room
  // beside a five-digit number.
  e->setMarginWidth(0, QString("000000"));
  e->setMarginsBackgroundColor(e->palette().color(QPalette::Base));
  e->setMarginsForegroundColor(QColor(128, 128, 0));
  // Margin 1 is QScintilla's symbol margin; zero width hides it.
  e->setMarginWidth(1, 0);
  Applique_Coloration(e, police);
  // Everything cleared.
  change_branche_[s] = false;
  e->clear();
  e->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
  e->setModified(false);
  e->setSelection(0, 0, 0, 0);
  // Watching starts only now, so the clearing above does not mark a new source as changed.
  change_branche_[s] = true;
  // For a second or later tab this runs Sheet_Show. The first tab is already current, so no signal
  // comes.
  FPages->setCurrentWidget(feuille);
  Enable_Source_Commands();
  return true;
}

void TForm5::KeyWords2Click() {
  // The window is made on first use and kept; later calls only bring it to the front.
  if (!Form8) Form8 = new TForm8(this);
  Form8->show();
  Form8->raise();
  Form8->activateWindow();
}

// Opens an empty source in a new front tab and returns false if no slot was free. Names come from
// the slot number, so slot 3 gives New_3.bas or Nouveau_3.bas, and a freed number comes back.
bool TForm5::New_Source() {
  if (!Allocate_Slot()) return false;
  int n = FNewSlot;
  std::string nom = (FEnglish == 1 ? "New_" : "Nouveau_") + std::to_string(n) + ".bas";
  Set_Caption_Slot(n, nom);
  Panel0->setText(Depuis_1252(nom));
  FEditors[static_cast<size_t>(n)]->setFocus();
  FEditors[static_cast<size_t>(n)]->setCursorPosition(0, 0);
  // Set here because Sheet_Show does not run for the first tab.
  FActiveSlot = n;
  // The start folder stands in until the source is opened from a file or saved.
  FSlotDir[static_cast<size_t>(n)] = FStartDir;
  return true;
}

// Makes the tab before asking for a file, so a cancelled dialog or a failed read leaves the new
// empty tab open under its New_ name.
void TForm5::Open_Source() {
  if (!New_Source()) return;
  int n = FNewSlot;
  std::string chemin;
  if (!Choisit_Fichier(false, "Basic Files (*.bas)", "", chemin)) return;
  QString q = QString::fromStdString(chemin);
  std::string octets, erreur;
  if (!Lit_Fichier_Source(chemin, octets, erreur)) {
    Boite(erreur);
    return;
  }
  Charge_Lignes_Slot(n, Decoupe_Lignes(octets));
  // The slot takes the file's own folder in place of the start folder New_Source gave it.
  FSlotDir[static_cast<size_t>(n)] = QFileInfo(q).absolutePath().toStdString();
  std::string nom = Nom_Sans_Dossier(q);
  Panel0->setText(Depuis_1252(nom));
  Set_Caption_Slot(n, nom);
  Find1->setEnabled(true);
  Replace1->setEnabled(true);
  resize(820, 600);
}

// Asks for a file name to open or to save; false means the dialog was not confirmed, and the
// current folder is then unchanged.
bool TForm5::Choisit_Fichier(bool enregistrer, const char* filtre, const std::string& propose,
                             std::string& chemin) {
  QFileDialog dialogue(this);
  dialogue.setNameFilter(filtre);
  // Starts where the last confirmed dialog ended, since this method makes that folder the current
  // one.
  dialogue.setDirectory(QDir::currentPath());
  if (enregistrer) {
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    // The editor asks its own question about an existing file.
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    dialogue.selectFile(Depuis_1252(propose));
  } else {
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
  }
  if (!Plateforme().Dialogue_Fichier(dialogue, chemin)) return false;
  // As on Windows, the folder of a confirmed dialog becomes the current one.
  QDir::setCurrent(QFileInfo(QString::fromStdString(chemin)).absolutePath());
  return true;
}

bool TForm5::Remplacement_Accepte(const std::string& chemin) {
  // A name not yet in use is accepted without a question. For an existing file, an answer other
  // than Reponse_Non counts as consent.
  return !QFileInfo::exists(QString::fromStdString(chemin)) ||
         Plateforme().Boite_Message(Texte("File Exists. Replace it ?", "Le Fichier Existe. Le Remplacer ?"),
                                    kCaption_Editeur, Genre_Boite::Confirmation,
                                    Boutons_Boite::Oui_Non) != Reponse_Non;
}

// Always asks for a name, then writes the active slot's lines. It returns true only once the file
// is written, and Close_Source relies on that to decide whether the tab may go. Caption, folder
// and watching change only after the write succeeds.
bool TForm5::Save_Source() {
  int a = FActiveSlot;
  if (a < 1 || FSlotUsed[static_cast<size_t>(a)] == 0) return false;
  std::string propose = Caption_Slot(a);
  // Without this the change mark would become part of the proposed file name.
  if (Finit_Par(propose, "*")) propose.pop_back();
  std::string choisi;
  if (!Choisit_Fichier(true, "Basic Files (*.bas)", propose, choisi)) return false;
  QString q = QString::fromStdString(choisi);
  // The extension is added unless the name already ends with it in either case: "prog" becomes
  // "prog.bas", "prog.txt" becomes "prog.txt.bas", and "PROG.BAS" stays.
  if (!q.right(4).toUpper().endsWith(".BAS") || q.size() < 4) q += ".bas";
  // Asked after the extension is added, so the question is about the file that will really be
  // written.
  if (!Remplacement_Accepte(q.toStdString())) return false;
  // Written under a temporary name and renamed: a failed write leaves the
  // old file whole and the source marked changed.
  std::string erreur;
  if (!Ecrit_Fichier_Sur(q.toStdString(), Joint_Lignes(Lignes_Slot(a)), false, erreur)) {
    Boite(erreur);
    return false;
  }
  FSlotDir[static_cast<size_t>(a)] = QFileInfo(q).absolutePath().toStdString();
  std::string nom = Nom_Sans_Dossier(q);
  Set_Caption_Slot(a, nom);
  Panel0->setText(Depuis_1252(nom));
  // The new caption has no star, so edits are watched again and the next one will mark it.
  change_branche_[static_cast<size_t>(a)] = true;
  return true;
}

// Closes the active slot and returns false when there is none or when a needed save did not
// happen.
bool TForm5::Close_Source() {
  if (FOpenCount == 0) return false;
  int a = FActiveSlot;
  if (a < 1 || FSlotUsed[static_cast<size_t>(a)] == 0) return false;
  size_t s = static_cast<size_t>(a);
  // A changed source is saved first; when that does not happen the tab stays
  // open with its mark, so that no change is lost.
  if (Finit_Par(Caption_Slot(a), "*") && !Save_Source()) return false;
  // The slot is emptied and the count lowered before the tab is removed, because removeTab runs
  // Sheet_Show at once. That method must not find the closing page, and needs a count of zero when
  // the last tab goes.
  FSlotUsed[s] = 0;
  FSlotDir[s].clear();
  change_branche_[s] = false;
  QsciScintilla* e = FEditors[s];
  QWidget* feuille = FSheets[s];
  FEditors[s] = nullptr;
  FSheets[s] = nullptr;
  --FOpenCount;
  // Removing the tab brings its neighbour to the front (its show makes it
  // the active slot); none left: no active slot.
  FPages->removeTab(FPages->indexOf(feuille));
  // removeTab does not delete the page. Deleting the editor first takes it out of its parent, so
  // deleting the page does not free it twice.
  delete e;
  delete feuille;
  if (FOpenCount == 0) FActiveSlot = 0;
  return true;
}

// Called when the front tab changes: finds the slot that owns the page and makes it active. The
// index is -1 when no tab is left, and the active slot becomes 0 once the count is zero.
void TForm5::Sheet_Show(int index) {
  QWidget* w = index >= 0 ? FPages->widget(index) : nullptr;
  if (!w) {
    if (FOpenCount == 0) FActiveSlot = 0;
    return;
  }
  for (int i = 1; i <= kSlots; ++i) {
    if (FSlotUsed[static_cast<size_t>(i)] == 0) continue;
    if (FSheets[static_cast<size_t>(i)] == w) {
      FActiveSlot = i;
      Panel0->setText(Depuis_1252(Caption_Slot(i)));
    }
  }
}

void TForm5::Source_Changed(int slot) {
  // A change reported for a slot no longer in use is ignored.
  if (slot < 1 || FSlotUsed[static_cast<size_t>(slot)] == 0) return;
  std::string caption = Caption_Slot(slot);
  // One star at most: "a.bas" becomes "a.bas*", and a caption already marked stays as it is.
  if (!Finit_Par(caption, "*")) {
    caption += "*";
    Set_Caption_Slot(slot, caption);
    Panel0->setText(Depuis_1252(caption));
  }
  // Later changes cost nothing until the next save attaches it again.
  change_branche_[static_cast<size_t>(slot)] = false;
}

// ---- Enabling ----

void TForm5::Disable_All_Commands() {
  // Disabling a menu's own action greys its title in the menu bar, so its entries cannot be
  // reached.
  for (QMenu* m : {File1, Edit1, Option1, Help1, ools1}) m->menuAction()->setEnabled(false);
  for (QAction* a : {NoLines1, Run1, Stop1, About1, Save1, Print1, StandAloneexe1, BuildApplicationexe1})
    a->setEnabled(false);
  // Entry 0 is left out: the buttons and separators are numbered from 1.
  for (int i = 1; i <= 14; ++i) ToolButton[static_cast<size_t>(i)]->setEnabled(false);
  ComboBox1->setEnabled(false);
  ComboBox2->setEnabled(false);
}

void TForm5::Enable_All_Commands() {
  for (QMenu* m : {File1, Edit1, Option1, Help1, ools1}) m->menuAction()->setEnabled(true);
  About1->setEnabled(true);
  // Leaves out 3 (Save) and 9 (Run), which need a source; Enable_Source_Commands turns those on.
  for (int i : {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}) ToolButton[static_cast<size_t>(i)]->setEnabled(true);
  ComboBox1->setEnabled(true);
  ComboBox2->setEnabled(true);
}

void TForm5::Enable_Source_Commands() {
  // The counterpart of Enable_All_Commands for commands that act on a source; Allocate_Slot calls
  // it for each new tab.
  for (QAction* a : {NoLines1, Run1, Stop1, Save1, Print1, StandAloneexe1, BuildApplicationexe1})
    a->setEnabled(true);
  ToolButton[3]->setEnabled(true);
  ToolButton[9]->setEnabled(true);
  ComboBox1->setEnabled(true);
  ComboBox2->setEnabled(true);
}

// ---- Handlers ----

void TForm5::New1Click() {
  if (!New_Source()) return;
  Find1->setEnabled(false);
  Replace1->setEnabled(false);
  resize(820, 600);
}

void TForm5::ToolButton10Click() {
  if (!New_Source()) return;
  Find1->setEnabled(true);
  Replace1->setEnabled(true);
  resize(820, 600);
}

void TForm5::Open1Click() {
  Open_Source();
  resize(820, 600);
}

void TForm5::ToolButton2Click() { Open_Source(); }

void TForm5::Save1Click() {
  // Slot 0 means no open source, so the command does nothing.
  if (FActiveSlot != 0) Save_Source();
}

void TForm5::Delete1Click() {
  if (FActiveSlot != 0) Close_Source();
}

// ---- Quitting ----

bool TForm5::Question_Quitter() {
  // Gathers the captions that end with a star, without the star: with "a.bas*" and "b.bas" open,
  // only "a.bas" is listed. An empty list leads to the plain question.
  std::string liste;
  for (int i = 1; i <= kSlots; ++i) {
    if (FSlotUsed[static_cast<size_t>(i)] == 0) continue;
    std::string c = Caption_Slot(i);
    if (Finit_Par(c, "*")) liste += c.substr(0, c.size() - 1) + "\r\n";
  }
  std::string question;
  if (!liste.empty())
    question = Texte("Source Changed:", "Source Modifi\xE9:") + std::string("\r\n") + liste + "\r\n" +
               Texte(" Do you want to quit anyway ?", " Voulez-vous fermer quand-m\xEAme ?");
  else
    question = Texte("Quit ?", "Fermeture ?");
  // Only an explicit Yes allows quitting; any other answer keeps the editor open.
  return Plateforme().Boite_Message(question, kCaption_Editeur, Genre_Boite::Confirmation,
                                    Boutons_Boite::Oui_Non) == Reponse_Oui;
}

// The menu's way out. The interpreter is stopped before the application ends, and pending events
// get a turn in between.
void TForm5::Quit1Click() {
  if (!Question_Quitter()) return;
  Stop_Interpreter();
  QCoreApplication::processEvents();
  // Set before the application ends, so a close event that follows is accepted without asking the
  // question again.
  quitter_confirme_ = true;
  Plateforme().Terminer_Application();
}

// The way out through the window's own close button: the same question and the same stop as
// Quit1Click, with a refusal leaving the window open.
void TForm5::closeEvent(QCloseEvent* e) {
  if (quitter_confirme_) {
    e->accept();
    return;
  }
  if (!Question_Quitter()) {
    e->ignore();
    return;
  }
  Stop_Interpreter();
  quitter_confirme_ = true;
  e->accept();
  Plateforme().Terminer_Application();
}

// ---- The list window of an application build ----

TForm10::TForm10(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Files Included in APPLICATION EXECUTABLE");
  auto* disposition = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  // The list is for reading only; the program can still fill it.
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Button1 = new QPushButton("CLOSE", this);
  disposition->addWidget(Memo1);
  disposition->addWidget(Button1);
  resize(480, 320);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// Hiding keeps the window and its text; TForm5's destructor deletes it.
void TForm10::Button1Click() { hide(); }
