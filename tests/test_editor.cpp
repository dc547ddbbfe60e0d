// The editor's main window: source tabs, file commands, include expansion,
// reports of the interpreter, running and stopping the real interpreter, and
// building executables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "common/cp1252.h"
#include "common/link.h"
#include "common/program_block.h"
#include "common/resources.h"
#include "editor/unit5.h"
#include "platform/dialogs.h"
#include "tests/harness.h"

namespace {

// Answers the editor's boxes and file dialogs from queues and records them.
class Couche_Editeur : public Couche_Plateforme {
 public:
  std::vector<std::string> boites;
  std::deque<int> reponses;
  std::vector<std::string> proposes;  // file name each dialog proposed
  std::deque<std::optional<std::string>> fichiers;
  bool terminaison = false;
  int Boite_Message(const std::string& texte, const std::string&, Genre_Boite, Boutons_Boite b) override {
    boites.push_back(texte);
    if (!reponses.empty()) {
      int r = reponses.front();
      reponses.pop_front();
      return r;
    }
    return b == Boutons_Boite::Oui_Non ? Reponse_Oui : Reponse_OK;
  }
  bool Dialogue_Fichier(QFileDialog& d, std::string& chemin) override {
    QStringList choisis = d.selectedFiles();
    proposes.push_back(choisis.isEmpty() ? std::string() : Vers_1252(QFileInfo(choisis.front()).fileName()));
    return Reponse_Suivante(fichiers, chemin);
  }
  void Terminer_Application() override { terminaison = true; }
};

class Editeur : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(liens_.Valide());
    ancien_ = QDir::currentPath();
    dossier_ = Dossier_Temporaire();
    QDir::setCurrent(QString::fromStdString(dossier_));
    Installe_Plateforme(&couche_);
    Fixe_Executable_Editeur(MERIDOLAN_EDITOR_BINARY);
    Interpreter_Running = 0;
    Interpreter_Caption = kCaption_Interpreteur;
    f_ = std::make_unique<TForm5>();
  }
  void TearDown() override {
    if (f_) f_->Stop_Interpreter();
    f_.reset();
    Installe_Plateforme(nullptr);
    Fixe_Executable_Editeur("/proc/self/exe");
    QDir::setCurrent(ancien_);
  }
  QsciScintilla* Editeur_Devant() { return f_->FEditors[static_cast<size_t>(f_->FActiveSlot)]; }
  // A new tab holding `texte` (lines separated by "\n"), typed as a user would.
  void Tape(const std::string& texte) {
    ASSERT_TRUE(f_->New_Source());
    std::string t = texte;
    for (size_t p = 0; (p = t.find('\n', p)) != std::string::npos; p += 2) t.replace(p, 1, "\r\n");
    Editeur_Devant()->setText(Depuis_1252(t));
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> c;
    for (int i = 0; i < f_->FPages->count(); ++i) c.push_back(Vers_1252(f_->FPages->tabText(i)));
    return c;
  }
  bool Fin_Des_Interpreteurs(int ms = 15000) {
    return Pompe([this] { return f_->Interpreteurs_Lances().empty(); }, ms);
  }

  Dossier_Liens_Temporaire liens_;
  Couche_Editeur couche_;
  std::unique_ptr<TForm5> f_;
  std::string dossier_;
  QString ancien_;
};

}  // namespace

TEST_F(Editeur, StartsSmallWithEveryCommandDisabledUntilTheFirstTick) {
  EXPECT_EQ(f_->windowTitle(), "MERIDOLAN EDITOR");
  EXPECT_EQ(f_->width(), 820);
  EXPECT_EQ(f_->height(), 107);
  EXPECT_EQ(f_->Panel0->text(), "No File");
  EXPECT_FALSE(f_->File1->menuAction()->isEnabled());
  EXPECT_FALSE(f_->Run1->isEnabled());
  EXPECT_FALSE(f_->ToolButton[10]->isEnabled());
  EXPECT_FALSE(f_->ComboBox1->isEnabled());
  EXPECT_EQ(f_->ComboBox1->currentText(), "Fonts");
  EXPECT_EQ(f_->ComboBox2->currentText(), "Size");
  f_->Timer1Timer();
  EXPECT_TRUE(f_->File1->menuAction()->isEnabled());
  EXPECT_TRUE(f_->ToolButton[10]->isEnabled());
  // Commands that need a source wait for the first tab.
  EXPECT_FALSE(f_->Run1->isEnabled());
  EXPECT_FALSE(f_->Save1->isEnabled());
  f_->New1Click();
  EXPECT_TRUE(f_->Run1->isEnabled());
  EXPECT_TRUE(f_->Save1->isEnabled());
  EXPECT_EQ(f_->height(), 600);
  EXPECT_FALSE(f_->Find1->isEnabled());
}

TEST_F(Editeur, SlotsAreReusedAndLimitedToTwentyFive) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(f_->New_Source());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"New_1.bas", "New_2.bas", "New_3.bas", "New_4.bas", "New_5.bas"}));
  f_->FPages->setCurrentIndex(2);
  EXPECT_EQ(f_->FActiveSlot, 3);
  ASSERT_TRUE(f_->Close_Source());
  ASSERT_TRUE(f_->New_Source());
  // Slot 3 again, as the last tab.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"New_1.bas", "New_2.bas", "New_4.bas", "New_5.bas", "New_3.bas"}));
  EXPECT_EQ(f_->FActiveSlot, 3);
  while (f_->FOpenCount < 25) ASSERT_TRUE(f_->New_Source());
  couche_.boites.clear();
  EXPECT_FALSE(f_->New_Source());
  f_->Open_Source();
  EXPECT_EQ(couche_.boites, (std::vector<std::string>{"Only 25 files can be opened simultaneously",
                                                      "Only 25 files can be opened simultaneously"}));
  EXPECT_EQ(f_->FOpenCount, 25);
  // Closing every tab leaves no tab in front: the source commands do nothing.
  while (f_->FOpenCount > 0) ASSERT_TRUE(f_->Close_Source());
  EXPECT_EQ(f_->FActiveSlot, 0);
  EXPECT_FALSE(f_->Close_Source());
  f_->Save1Click();
  f_->Run_Source();
  f_->StandAloneexe1Click();
  EXPECT_TRUE(couche_.proposes.empty());
}

TEST_F(Editeur, OpenEditAndSaveKeepWindows1252TextAndCrLf) {
  std::string source = dossier_ + "/sub";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(source)));
  Ecrit_Fichier_Test(source + "/caf\xC3\xA9.bas", "PRINT \"caf\xE9\"\nREM \x80\r\n");
  couche_.fichiers = {source + "/caf\xC3\xA9.bas"};
  f_->Open1Click();
  ASSERT_EQ(f_->FOpenCount, 1);
  // Loading marks nothing changed; the file's folder becomes the current one.
  EXPECT_EQ(Captions(), std::vector<std::string>{"caf\xE9.bas"});
  EXPECT_EQ(f_->Panel0->text(), QString::fromUtf8("caf\xC3\xA9.bas"));
  EXPECT_EQ(QDir::currentPath().toStdString(), source);
  EXPECT_EQ(f_->height(), 600);
  EXPECT_EQ(Editeur_Devant()->text(), QString::fromUtf8("PRINT \"caf\xC3\xA9\"\r\nREM \xE2\x82\xAC"));
  EXPECT_FALSE(Editeur_Devant()->isUndoAvailable());
  Editeur_Devant()->insertAt("' ", 1, 0);
  EXPECT_EQ(Captions(), std::vector<std::string>{"caf\xE9.bas*"});
  EXPECT_EQ(f_->Panel0->text(), QString::fromUtf8("caf\xC3\xA9.bas*"));

  couche_.fichiers = {source + "/out"};
  ASSERT_TRUE(f_->Save_Source());
  EXPECT_EQ(couche_.proposes.back(), "caf\xE9.bas");
  EXPECT_EQ(Lit_Fichier_Test(source + "/out.bas"), "PRINT \"caf\xE9\"\r\n' REM \x80\r\n");
  EXPECT_EQ(Captions(), std::vector<std::string>{"out.bas"});
  // The next change marks it again.
  Editeur_Devant()->insertAt("X", 0, 0);
  EXPECT_EQ(Captions(), std::vector<std::string>{"out.bas*"});
}

TEST_F(Editeur, SaveNamesAndTheReplaceQuestion) {
  const std::vector<std::pair<std::string, std::string>> noms = {
      {"prog", "prog.bas"}, {"prog2.BAS", "prog2.BAS"}, {"prog.txt", "prog.txt.bas"}};
  for (const auto& [choisi, ecrit] : noms) {
    Tape("PRINT 1");
    couche_.fichiers = {dossier_ + "/" + choisi};
    ASSERT_TRUE(f_->Save_Source());
    EXPECT_EQ(Lit_Fichier_Test(dossier_ + "/" + ecrit), "PRINT 1\r\n") << choisi;
  }
  // A blank line typed at the end is a line of the file.
  Tape("PRINT 3\n");
  couche_.fichiers = {dossier_ + "/blank.bas"};
  ASSERT_TRUE(f_->Save_Source());
  EXPECT_EQ(Lit_Fichier_Test(dossier_ + "/blank.bas"), "PRINT 3\r\n\r\n");
  // The file exists: No keeps both the old file and the mark.
  Tape("PRINT 2");
  Editeur_Devant()->insertAt(" ", 0, 7);
  couche_.fichiers = {dossier_ + "/prog.bas"};
  couche_.reponses = {Reponse_Non};
  couche_.boites.clear();
  EXPECT_FALSE(f_->Save_Source());
  EXPECT_EQ(couche_.boites, std::vector<std::string>{"File Exists. Replace it ?"});
  EXPECT_EQ(Lit_Fichier_Test(dossier_ + "/prog.bas"), "PRINT 1\r\n");
  EXPECT_TRUE(Finit_Par(Captions().back(), "*"));
}

TEST_F(Editeur, FailedSaveAndCancelledCloseLoseNothing) {
  Tape("PRINT 1");
  ASSERT_TRUE(Finit_Par(Captions().back(), "*"));
  // A folder that cannot take the file: the error is shown, the mark stays.
  couche_.fichiers = {dossier_ + "/missing/prog.bas"};
  EXPECT_FALSE(f_->Save_Source());
  ASSERT_EQ(couche_.boites.size(), 1u);
  EXPECT_TRUE(Commence_Par(couche_.boites[0], "Cannot create file")) << couche_.boites[0];
  EXPECT_EQ(Captions().back(), "New_1.bas*");
  // Close of a changed tab whose save dialog is cancelled keeps the tab.
  EXPECT_FALSE(f_->Close_Source());
  EXPECT_EQ(f_->FOpenCount, 1);
  EXPECT_EQ(Captions().back(), "New_1.bas*");
  // Saved, then closed.
  couche_.fichiers = {dossier_ + "/kept.bas"};
  EXPECT_TRUE(f_->Close_Source());
  EXPECT_EQ(f_->FOpenCount, 0);
  EXPECT_EQ(Lit_Fichier_Test(dossier_ + "/kept.bas"), "PRINT 1\r\n");
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(QString::fromStdString(dossier_)).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Editeur, QuitAsksAboutTheChangedSources) {
  Tape("A");
  Tape("B");
  ASSERT_TRUE(f_->New_Source());
  couche_.reponses = {Reponse_Non};
  f_->Quit1Click();
  EXPECT_EQ(couche_.boites,
            std::vector<std::string>{"Source Changed:\r\nNew_1.bas\r\nNew_2.bas\r\n\r\n Do you want to quit anyway ?"});
  EXPECT_FALSE(couche_.terminaison);
  // The close box asks the same; No keeps the window.
  couche_.reponses = {Reponse_Non};
  EXPECT_FALSE(f_->close());
  EXPECT_FALSE(couche_.terminaison);
  // Nothing changed: "Quit ?".
  while (f_->FOpenCount > 0) {
    couche_.fichiers = {dossier_ + "/q" + std::to_string(f_->FOpenCount) + ".bas"};
    ASSERT_TRUE(f_->Close_Source());
  }
  couche_.boites.clear();
  f_->Quit1Click();
  EXPECT_EQ(couche_.boites, std::vector<std::string>{"Quit ?"});
  EXPECT_TRUE(couche_.terminaison);
}

TEST_F(Editeur, CommandLineFileOpensInANewTab) {
  Ecrit_Fichier_Test(dossier_ + "/start.bas", "PRINT 1\r\nPRINT 2\r\n");
  f_.reset();
  f_ = std::make_unique<TForm5>(std::vector<std::string>{dossier_ + "/start.bas"});
  ASSERT_EQ(f_->FOpenCount, 1);
  EXPECT_EQ(Captions(), std::vector<std::string>{"start.bas"});
  EXPECT_EQ(f_->Lignes_Slot(1), (std::vector<std::string>{"PRINT 1", "PRINT 2"}));
  EXPECT_EQ(f_->FSlotDir[1], f_->FStartDir);
  EXPECT_TRUE(f_->Find1->isEnabled());
  // A missing file: the error is shown, the new tab stays empty.
  f_.reset();
  f_ = std::make_unique<TForm5>(std::vector<std::string>{dossier_ + "/none.bas"});
  EXPECT_EQ(f_->FOpenCount, 1);
  ASSERT_EQ(couche_.boites.size(), 1u);
  EXPECT_TRUE(Commence_Par(couche_.boites[0], "Cannot open file")) << couche_.boites[0];
}

TEST_F(Editeur, IncludeExpansion) {
  Ecrit_Fichier_Test(dossier_ + "/lib.bas", "L1\r\nL2\r\n");
  Ecrit_Fichier_Test(dossier_ + "/nested.bas", "#INCLUDE \"lib.bas\"\r\n#INCLUDE \"lib.bas\"\r\n");
  Ecrit_Fichier_Test(dossier_ + "/empty.bas", "");
  Ecrit_Fichier_Test(dossier_ + "/self.bas", "X\r\n#INCLUDE \"self.bas\"\r\n");
  struct Cas {
    std::string source;
    std::vector<std::string> lignes;  // the expanded text, when it expands
    std::string erreur;               // the box, when it does not
  };
  const std::vector<Cas> cas = {
      {"A\n  #include \"lib.bas\"  \nB", {"A", "L1", "L2", "B"}, ""},
      {"#INCLUDE junk \"lib.bas\"", {"L1", "L2"}, ""},
      {"\n#INCLUDE \"lib.bas\"", {"", "L1", "L2"}, ""},
      {"#INCLUDE \"lib.bas\" ' the library", {}, "Error in line : #INCLUDE \"LIB.BAS\" ' THE LIBRARY"},
      {"#include lib.bas\"", {}, "Error in line : #INCLUDE LIB.BAS\""},
      {"#INCLUDE\t\"lib.bas\"\n#INCLUDEX \"lib.bas\"", {"#INCLUDE\t\"lib.bas\"", "#INCLUDEX \"lib.bas\""}, ""},
      // The first line of an included file is never examined, its second is.
      {"#INCLUDE \"nested.bas\"", {"#INCLUDE \"lib.bas\"", "L1", "L2"}, ""},
      // After an empty file the next line is not examined either.
      {"#INCLUDE \"empty.bas\"\n#INCLUDE \"lib.bas\"\n#INCLUDE \"lib.bas\"",
       {"#INCLUDE \"lib.bas\"", "L1", "L2"}, ""},
      {"#INCLUDE \"self.bas\"", {}, "Error in line : #INCLUDE \"SELF.BAS\""},
  };
  for (const Cas& c : cas) {
    Tape(c.source);
    couche_.boites.clear();
    bool ok = f_->Expand_Includes();
    EXPECT_EQ(ok, c.erreur.empty()) << c.source;
    if (ok)
      EXPECT_EQ(Source_List, c.lignes) << c.source;
    else
      EXPECT_EQ(couche_.boites, std::vector<std::string>{c.erreur}) << c.source;
    Source_List.clear();
    f_->Close_Source();
  }
  // A missing file is the file's error; nothing expands.
  Tape("#INCLUDE \"nofile.bas\"");
  EXPECT_FALSE(f_->Expand_Includes());
  ASSERT_EQ(couche_.boites.size(), 2u);
  EXPECT_TRUE(Commence_Par(couche_.boites[1], "Cannot open file")) << couche_.boites[1];
}

TEST_F(Editeur, IncludeIsFoundBesideAFileOpenedFromAnotherFolder) {
  std::string autre = dossier_ + "/other";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(autre)));
  Ecrit_Fichier_Test(autre + "/main.bas", "#INCLUDE \"part.bas\"\r\n");
  Ecrit_Fichier_Test(autre + "/Part.bas", "P\r\n");
  couche_.fichiers = {autre + "/main.bas"};
  f_->Open_Source();
  ASSERT_TRUE(f_->Expand_Includes());
  EXPECT_EQ(Source_List, std::vector<std::string>{"P"});
  Source_List.clear();
}

TEST_F(Editeur, ReportsOfTheInterpreter) {
  Tape("L1\nL2\nL3 is here\nL4");
  f_->DefaultHandler("-3/Other caption");
  EXPECT_EQ(Interpreter_Caption, "Other caption");
  Interpreter_Running = 1;
  f_->DefaultHandler("-2/Close");
  EXPECT_EQ(Interpreter_Running, 0);
  f_->DefaultHandler("-1/(9) More NEXT than FOR");
  f_->DefaultHandler("3/(32) Illegal instruction");
  f_->DefaultHandler("");
  f_->DefaultHandler("no code");
  f_->DefaultHandler("x/text");
  f_->DefaultHandler("1/" + std::string(250, 'a'));
  EXPECT_EQ(couche_.boites,
            (std::vector<std::string>{"(9) More NEXT than FOR", "(32) Illegal instruction. Line : 3",
                                      std::string(200, 'a') + ". Line : 1"}));
  // The last report selected line 1; the one before line 3.
  EXPECT_EQ(Editeur_Devant()->selectedText(), "L1");
  f_->DefaultHandler("3/again");
  EXPECT_EQ(Editeur_Devant()->selectedText(), "L3 is here");
  // A line past the end selects nothing new.
  f_->DefaultHandler("9/past");
  EXPECT_EQ(Editeur_Devant()->selectedText(), "L3 is here");
}

TEST_F(Editeur, RunShowsTheErrorAtItsLine) {
  Tape("REM first\nPRINT 1\nFOO\nREM last");
  f_->Run_Source();
  EXPECT_EQ(Interpreter_Running, 1);
  ASSERT_TRUE(Pompe([this] { return !couche_.boites.empty(); }));
  EXPECT_EQ(couche_.boites[0], "(32) Illegal instruction. Line : 3");
  EXPECT_EQ(Editeur_Devant()->selectedText(), "FOO");
  // The interpreter ends after its report; the private copy stays until quit.
  ASSERT_TRUE(Fin_Des_Interpreteurs());
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Temp_Path + "MERIDOLAN")));
  // A structure error has no line: nothing is selected.
  Tape("NEXT I");
  f_->Run_Source();
  ASSERT_TRUE(Pompe([this] { return couche_.boites.size() >= 2; }));
  EXPECT_EQ(couche_.boites[1], "(9) More NEXT than FOR");
  EXPECT_FALSE(Editeur_Devant()->hasSelectedText());
  // Lines count the expanded text: the error on its line 5 selects line 5 of
  // the source in front, which is not the faulty line.
  Ecrit_Fichier_Test(dossier_ + "/three.bas", "REM x\r\nREM y\r\nREM z\r\n");
  Tape("REM a\n#INCLUDE \"three.bas\"\nFOO\nREM d\nREM e");
  f_->Run_Source();
  ASSERT_TRUE(Pompe([this] { return couche_.boites.size() >= 3; }));
  EXPECT_EQ(couche_.boites[2], "(32) Illegal instruction. Line : 5");
  EXPECT_EQ(Editeur_Devant()->selectedText(), "REM e");
}

TEST_F(Editeur, StopEndsLoopingProgramsAndQuitLeavesNothing) {
  // A loop that pumps takes the close; one that never pumps is ended.
  for (const char* programme : {"WHILE 1 = 1\nEND_WHILE", "LABEL A\nA:\nGOTO A"}) {
    Tape(programme);
    f_->Run_Source();
    ASSERT_EQ(Interpreter_Running, 1) << programme;
    ASSERT_EQ(f_->Interpreteurs_Lances().size(), 1u);
    Pompe([] { return false; }, 800);
    f_->Stop1Click();
    EXPECT_EQ(Interpreter_Running, 0);
    EXPECT_TRUE(Fin_Des_Interpreteurs(10000)) << programme;
    EXPECT_TRUE(f_->Run1->isEnabled());
  }
  // Stop with no interpreter does nothing.
  f_->Stop1Click();
  // A program that ends with its window open is closed at quit, and the
  // private copy goes.
  Tape("PRINT 1\nEND");
  f_->Run_Source();
  ASSERT_EQ(f_->Interpreteurs_Lances().size(), 1u);
  std::string copie = Temp_Path + "MERIDOLAN";
  EXPECT_EQ(Temp_Path.rfind(liens_.Racine(), 0), 0u) << Temp_Path;
  struct stat st {};
  ASSERT_EQ(::stat(copie.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  couche_.fichiers = {dossier_ + "/a.bas", dossier_ + "/b.bas", dossier_ + "/c.bas"};
  f_->Quit1Click();
  EXPECT_TRUE(couche_.terminaison);
  EXPECT_TRUE(f_->Interpreteurs_Lances().empty());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(copie)));
}

TEST_F(Editeur, SecondRunReusesTheInterpreterAfterACaptionChange) {
  Tape("CAPTION 0, \"Game\"\nEND");
  f_->Run_Source();
  ASSERT_TRUE(Pompe([] { return Interpreter_Caption == "Game"; }));
  Pompe([] { return false; }, 500);
  // The next run is sent to "Game"; its reset gives the window its first
  // caption back, and says so.
  Tape("PRINT 2\nEND");
  f_->Run_Source();
  ASSERT_TRUE(Pompe([] { return Interpreter_Caption == kCaption_Interpreteur; }));
  EXPECT_TRUE(Fenetre_Existe(kCaption_Interpreteur));
  EXPECT_FALSE(Fenetre_Existe("Game"));
  EXPECT_EQ(f_->Interpreteurs_Lances().size(), 1u);
}

TEST_F(Editeur, MissingInterpreterKeepsTheEditorAndItsTabs) {
  Fixe_Executable_Editeur(dossier_ + "/nothing");
  Tape("PRINT 1");
  f_->Run_Source();
  EXPECT_EQ(couche_.boites, std::vector<std::string>{"ERROR : impossible to run MERIDOLAN"});
  EXPECT_EQ(Interpreter_Running, 0);
  EXPECT_FALSE(couche_.terminaison);
  EXPECT_EQ(f_->FOpenCount, 1);
}

TEST_F(Editeur, StandAloneExecutable) {
  Tape("REM built\nTERMINATE");
  Editeur_Devant()->insertAt(" ", 0, 9);
  couche_.fichiers = {dossier_ + "/demo"};
  f_->StandAloneexe1Click();
  EXPECT_EQ(couche_.proposes.back(), "New_1.exe");
  std::string exe = dossier_ + "/demo.exe";
  std::string octets = Lit_Fichier_Test(exe);
  std::vector<std::string> lignes;
  ASSERT_TRUE(Lit_Program_Block(octets, lignes));
  EXPECT_EQ(lignes, (std::vector<std::string>{"REM built ", "TERMINATE"}));
  // Runs from another folder, without the editor's help.
  std::string ailleurs = Dossier_Temporaire();
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(ailleurs));
  p.start(QString::fromStdString(exe), {});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
  // An empty source ends with count 0 and the marker.
  ASSERT_TRUE(f_->New_Source());
  couche_.fichiers = {dossier_ + "/empty.bas"};
  f_->StandAloneexe1Click();
  octets = Lit_Fichier_Test(dossier_ + "/empty.exe");
  ASSERT_GE(octets.size(), 8u);
  EXPECT_EQ(octets.substr(octets.size() - 8), std::string("\0\0\0\0" "3.BE", 8));
}

TEST_F(Editeur, RefusedBuildsLeaveNoFile) {
  Tape("#INCLUDE \"x.bas\" '");
  couche_.fichiers = {dossier_ + "/bad.exe"};
  f_->StandAloneexe1Click();
  EXPECT_EQ(couche_.boites, (std::vector<std::string>{"Error in line : #INCLUDE \"X.BAS\" '",
                                                      "Not Possible To Create Stand-Alone Application"}));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dossier_ + "/bad.exe")));
  couche_.boites.clear();
  Tape("REM " + std::string(70000, 'x'));
  couche_.fichiers = {dossier_ + "/long.exe"};
  f_->StandAloneexe1Click();
  ASSERT_EQ(couche_.boites.size(), 2u);
  EXPECT_EQ(couche_.boites[0], "Line too long (more than 65535 characters) : 1");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dossier_ + "/long.exe")));
  // An existing file answered No stays as it was.
  Ecrit_Fichier_Test(dossier_ + "/keep.exe", "old");
  couche_.fichiers = {dossier_ + "/keep.exe"};
  couche_.reponses = {Reponse_Non};
  f_->StandAloneexe1Click();
  EXPECT_EQ(Lit_Fichier_Test(dossier_ + "/keep.exe"), "old");
}

TEST_F(Editeur, ApplicationCarriesThePicturesAndTextsOfTheFolder) {
  std::string d = dossier_ + "/app";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(d)));
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(d + "/A.BMP"), "BMP"));
  ASSERT_TRUE(image.save(QString::fromStdString(d + "/B.jpg"), "JPEG"));
  Ecrit_Fichier_Test(d + "/notes.txt", "hello\nworld");
  for (const char* n : {"ship.3ds", "song.wav", "readme.doc"}) Ecrit_Fichier_Test(d + "/" + n, "x");
  Tape("MEMO 1\nFILE_ADD 1, \"notes.txt\"\nIF ITEM_READ$(1, 2) = \"world\" THEN TERMINATE\nFOO");
  couche_.fichiers = {d + "/game.exe"};
  f_->BuildApplicationexe1Click();
  EXPECT_TRUE(couche_.boites.empty()) << couche_.boites.front();
  EXPECT_EQ(f_->Form10->Memo1->toPlainText(), "A.BMP\nB.jpg\nnotes.txt\nship.3ds\nsong.wav");
  EXPECT_EQ(f_->Form10->Button1->text(), "CLICK TO CONTINUE");
  std::string exe = d + "/game.exe";
  std::string octets;
  EXPECT_TRUE(Lit_Ressource_Fichier(exe, "NOTES.TXT", "RCDATA", octets));
  EXPECT_EQ(octets, "hello\r\nworld\r\n");
  ASSERT_TRUE(Lit_Ressource_Fichier(exe, "A.BMP", "BITMAP", octets));
  EXPECT_EQ(octets.substr(0, 2), "BM");
  EXPECT_TRUE(Lit_Ressource_Fichier(exe, "B.JPG", "JPEG", octets));
  EXPECT_FALSE(Lit_Ressource_Fichier(exe, "SHIP.3DS", "RCDATA", octets));
  // Started from another folder, where no notes.txt exists, it reads its own.
  std::string ailleurs = Dossier_Temporaire();
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(ailleurs));
  p.start(QString::fromStdString(exe), {});
  bool fini = p.waitForFinished(30000);
  if (!fini) p.kill();
  ASSERT_TRUE(fini);
  EXPECT_EQ(p.exitCode(), 0);
}
