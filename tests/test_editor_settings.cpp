// The editor's stored settings and their restore, the language switch,
// auto-save, start-up and About, printing, find and replace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "common/cp1252.h"
#include "editor/aide.h"
#include "editor/demarrage.h"
#include "editor/outils.h"
#include "editor/reglages.h"
#include "editor/synhighlightermeridolan.h"
#include "editor/unit14.h"
#include "editor/unit5.h"
#include "editor/unit5_recherche.h"
#include "platform/dialogs.h"
#include "tests/harness.h"

namespace {

// One message box as the code under test asked for it. The title argument is not kept, so tests
// can check the text, the kind and the button set.
struct Boite_Vue {
  std::string texte;
  Genre_Boite genre;
  Boutons_Boite boutons;
};

// Stands in for the real platform layer so that no test waits for a user: boxes are recorded in
// boites and answered at once, file dialogs count as cancelled, and a request to end the
// application does nothing.
class Couche_Reglages : public Couche_Plateforme {
 public:
  std::vector<Boite_Vue> boites;
  int Boite_Message(const std::string& texte, const std::string&, Genre_Boite g, Boutons_Boite b) override {
    boites.push_back({texte, g, b});
    // A box with just OK gets the OK answer; every other button set is answered Oui, so a question
    // asked by the editor always takes its yes branch.
    return b == Boutons_Boite::OK ? Reponse_OK : Reponse_Oui;
  }
  bool Dialogue_Fichier(QFileDialog&, std::string&) override { return false; }
  void Terminer_Application() override {}
};

// While it lives, XDG_CONFIG_HOME names a fresh folder.
class Configuration_Temporaire {
 public:
  Configuration_Temporaire() : dossier_(Dossier_Temporaire()) {
    const char* v = std::getenv("XDG_CONFIG_HOME");
    // Unset and empty are told apart: a variable that was unset must be removed again by the
    // destructor, not put back as an empty string.
    avait_ = v != nullptr;
    // The value is copied before setenv runs, because setenv may invalidate the pointer that
    // getenv returned.
    if (v) ancien_ = v;
    setenv("XDG_CONFIG_HOME", dossier_.c_str(), 1);
  }
  ~Configuration_Temporaire() {
    if (avait_) setenv("XDG_CONFIG_HOME", ancien_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  const std::string& Dossier() const { return dossier_; }

 private:
  std::string dossier_, ancien_;
  bool avait_ = false;
};

using Valeurs = std::map<std::string, Cle_Reglages::Valeur>;

// The key's values as "dword:n" or "\"text\"", for comparisons.
std::map<std::string, std::string> Cle_Lue() {
  // A file that cannot be opened gives an empty map, just like a file without values. Numbers come
  // out in decimal although the file holds hex: dword:0000000b is returned as "dword:11". The
  // prefix and the quotes keep the number 8 and the text "8" apart.
  Cle_Reglages cle;
  std::map<std::string, std::string> r;
  if (!cle.Ouvre()) return r;
  for (const auto& [nom, v] : cle.Valeurs())
    r[nom] = v.type == Cle_Reglages::Type_Valeur::Entier ? "dword:" + std::to_string(v.entier)
                                                         : "\"" + v.chaine + "\"";
  return r;
}

void Ecrit_Cle(const std::string& texte) {
  // section with 0 and -2 drops the last path component, so .../Meridolan/Language.reg gives
  // .../Meridolan. That folder must be made first because the configuration folder of each test
  // starts out empty.
  QDir().mkpath(QString::fromStdString(Cle_Reglages::Chemin()).section('/', 0, -2));
  Ecrit_Fichier_Test(Cle_Reglages::Chemin(), texte);
}

// Shared ground for the tests: a fresh working folder, a fresh configuration folder and the
// recording layer. The window is not built here, so a test can write the key first and then call
// Cree.
class Reglages : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept because the test changes the process-wide current folder, and auto-save changes it
    // again.
    ancien_ = QDir::currentPath();
    dossier_ = Dossier_Temporaire();
    QDir::setCurrent(QString::fromStdString(dossier_));
    Installe_Plateforme(&couche_);
    configuration_ = std::make_unique<Configuration_Temporaire>();
  }
  void TearDown() override {
    // The window goes first, while the layer and the configuration folder it may still use are in
    // place. The layer is uninstalled before couche_ itself is destroyed, so no pointer to a dead
    // object remains.
    f_.reset();
    configuration_.reset();
    Installe_Plateforme(nullptr);
    QDir::setCurrent(ancien_);
  }
  // Builds a new window without running its start-up tick; tests call Timer1Timer themselves to
  // control when the restore happens. The beep is replaced by a counter that keeps its value when
  // a test builds a second window.
  void Cree() {
    f_ = std::make_unique<TForm5>();
    f_->Bip = [this] { ++bips_; };
  }
  // Needs an open tab in front: FActiveSlot is used as an index without a check, so call it after
  // New_Source has succeeded.
  QsciScintilla* Devant() { return f_->FEditors[static_cast<size_t>(f_->FActiveSlot)]; }
  // The index is 0 for keywords, 1 for comments and 2 for strings, the same order as the first
  // index of Couleur_Items and Style_Items.
  QColor Couleur(int attribut) {
    TSynMeridolanSyn* s = f_->SynMeridolanSyn1;
    TSynHighlighterAttributes* a[3] = {s->KeyAttri(), s->CommentAttri(), s->StringAttri()};
    return a[attribut]->Foreground();
  }
  uint8_t Style(int attribut) {
    TSynMeridolanSyn* s = f_->SynMeridolanSyn1;
    TSynHighlighterAttributes* a[3] = {s->KeyAttri(), s->CommentAttri(), s->StringAttri()};
    return a[attribut]->Style();
  }
  // Gives the first checked colour item, from 0 to 5, or -1 if none is checked. A second checked
  // item in the same menu would go unnoticed.
  int Coche(int attribut) {
    for (int c = 0; c < 6; ++c)
      if (f_->Couleur_Items[static_cast<size_t>(attribut)][static_cast<size_t>(c)]->isChecked()) return c;
    return -1;
  }

  Couche_Reglages couche_;
  std::unique_ptr<Configuration_Temporaire> configuration_;
  std::unique_ptr<TForm5> f_;
  std::string dossier_;
  QString ancien_;
  int bips_ = 0;
};

}  // namespace

// ---- The key's file ----

TEST(Cle_Reglages_Fichier, ValuesKeepTheirTypeThroughTheFile) {
  Valeurs v;
  v["Lang"] = {Cle_Reglages::Type_Valeur::Entier, 2, ""};
  // The largest 32-bit value would show a sign or overflow error on the way through the text.
  v["Size"] = {Cle_Reglages::Type_Valeur::Entier, 0xFFFFFFFFu, ""};
  // A quote, a backslash and a byte above 0x7F all have to survive escaping and reading back.
  v["Font"] = {Cle_Reglages::Type_Valeur::Chaine, 0, "Courier \"New\" \\ \xE9"};
  // A string that looks like a number must come back as a string, not as an integer.
  v["Line"] = {Cle_Reglages::Type_Valeur::Chaine, 0, "1"};
  std::string texte = Cle_Reglages::Texte(v);
  EXPECT_NE(texte.find("\"Lang\"=dword:00000002\r\n"), std::string::npos);
  EXPECT_NE(texte.find("\"Line\"=\"1\"\r\n"), std::string::npos);
  Valeurs lu = Cle_Reglages::Analyse(texte);
  // The size is asserted first because lu[nom] below inserts a default value for a missing name,
  // which would blur the cause of a failure.
  ASSERT_EQ(lu.size(), v.size());
  for (const auto& [nom, valeur] : v) {
    SCOPED_TRACE(nom);
    EXPECT_EQ(lu[nom].type, valeur.type);
    EXPECT_EQ(lu[nom].entier, valeur.entier);
    EXPECT_EQ(lu[nom].chaine, valeur.chaine);
  }
  // Lines that hold no value are left out.
  Valeurs abime = Cle_Reglages::Analyse("\"A\"=dword:zz\r\n\"B\"=\"open\r\n\"C\"\r\nnoise\r\n\"D\"=dword:1f\r\n");
  // A has digits that are not hex, B never closes its quote, C has no value and "noise" has no
  // name. D alone remains, and its two digits show that fewer than eight are accepted: 1f is 31.
  ASSERT_EQ(abime.size(), 1u);
  EXPECT_EQ(abime["D"].entier, 31u);
}

TEST(Cle_Reglages_Fichier, TypedReadsRefuseTheOtherType) {
  Cle_Reglages cle;
  cle.Fixe_Chaine("Size", "8");
  cle.Fixe_Entier("Font", 3);
  int32_t n = 0;
  std::string s = "x";
  EXPECT_FALSE(cle.Lit_Entier("Size", n));
  EXPECT_FALSE(cle.Lit_Entier("Missing", n));
  EXPECT_FALSE(cle.Lit_Chaine("Font", s));
  // A missing string is not a failure: the read succeeds and overwrites "x" with an empty text,
  // while a missing integer above is refused. The restore depends on this difference, since a key
  // without Font still goes through but one without Size does not.
  EXPECT_TRUE(cle.Lit_Chaine("Missing", s));
  EXPECT_EQ(s, "");
}

// ---- Restore at start-up ----

TEST_F(Reglages, FirstStartWritesTheDefaultsAndKeepsTheStartColours) {
  Cree();
  // Building the window alone must not write the key; the first tick does that.
  ASSERT_FALSE(Cle_Reglages::Existe());
  // The handler is called directly, so the test needs no event loop and no waiting.
  f_->Timer1Timer();
  EXPECT_EQ(Cle_Reglages::Chemin(), configuration_->Dossier() + "/Meridolan/Language.reg");
  std::map<std::string, std::string> attendu = {
      {"Lang", "dword:1"},       {"Font", "\"Courier New\""}, {"Size", "dword:8"},
      {"Line", "dword:1"},       {"Colkeyword", "dword:0"},   {"Stylkeyword", "dword:0"},
      {"Colcomment", "dword:0"}, {"Stylcomment", "dword:0"},  {"Colstring", "dword:0"},
      {"Stylstring", "dword:0"}};
  // Comparing the whole map also catches a value too many. The stored colour codes are 0 although
  // the menus checked below show 1, 4 and 5: the defaults written are not the colours on screen.
  EXPECT_EQ(Cle_Lue(), attendu);
  EXPECT_FALSE(f_->Timer1->isActive());
  EXPECT_TRUE(f_->File1->menuAction()->isEnabled());
  EXPECT_EQ(Couleur(0), QColor(0, 0, 255));
  EXPECT_EQ(Coche(0), 1);
  EXPECT_EQ(Coche(1), 4);
  EXPECT_EQ(Coche(2), 5);
  // The box still shows its placeholder although "Courier New" has just been stored; the stored
  // font appears at the next start.
  EXPECT_EQ(f_->ComboBox1->currentText(), "Fonts");
  EXPECT_TRUE(f_->N10minutes1->isChecked());
  // Ten minutes in milliseconds.
  EXPECT_EQ(f_->Timer2->interval(), 600000);

  // The next start restores the stored codes 0: black, "No Color" checked.
  f_.reset();
  Cree();
  f_->Timer1Timer();
  EXPECT_FALSE(f_->Timer1->isActive());
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(Couleur(a), QColor(0, 0, 0));
    EXPECT_EQ(Coche(a), 0);
    EXPECT_EQ(Style(a), 0);
  }
  EXPECT_EQ(f_->ComboBox1->currentText(), "Courier New");
  EXPECT_EQ(f_->ComboBox2->currentText(), "8");
  EXPECT_TRUE(couche_.boites.empty());
}

TEST_F(Reglages, RestoreAppliesEachValueAndStopsAtAMissingOrWrongTypedOne) {
  // The seven values that follow Size in reading order. Colcomment 7 and Stylstring 9 are out of
  // range on purpose, to show that a bad code is skipped without stopping the restore.
  const std::string complet_fin =
      "\"Line\"=dword:00000001\r\n\"Colkeyword\"=dword:00000003\r\n\"Stylkeyword\"=dword:00000001\r\n"
      "\"Colcomment\"=dword:00000007\r\n\"Stylcomment\"=dword:00000002\r\n\"Colstring\"=dword:00000002\r\n"
      "\"Stylstring\"=dword:00000009\r\n";
  struct Cas {
    const char* nom;
    std::string cle;
    bool complet;       // the restore ends and enables the commands
    const char* menu;   // File1's title afterwards
    const char* police;  // ComboBox1's text afterwards
  };
  // Values apply one by one in reading order and stay applied when a later one fails. With Size
  // stored as the string "8", Lang 1 has already given "File" and Font has filled the box, then
  // the restore stops there, with the commands still disabled. A DWORD under Font stops it
  // earlier, so the box keeps "Fonts".
  const Cas cas[] = {
      {"all values", "\"Lang\"=dword:00000001\r\n\"Font\"=\"DejaVu Sans Mono\"\r\n\"Size\"=dword:0000000b\r\n" +
                         complet_fin,
       true, "File", "DejaVu Sans Mono"},
      {"Lang 0 is French", "\"Lang\"=dword:00000000\r\n\"Font\"=\"\"\r\n\"Size\"=dword:0\r\n" + complet_fin, true,
       "Fichier", "Fonts"},
      {"Lang 3 is French, no Font reads empty", "\"Lang\"=dword:00000003\r\n\"Size\"=dword:0\r\n" + complet_fin,
       true, "Fichier", "Fonts"},
      {"Lang and Font only", "\"Lang\"=dword:00000002\r\n\"Font\"=\"DejaVu Sans\"\r\n", false, "Fichier",
       "DejaVu Sans"},
      {"a string for a DWORD", "\"Lang\"=dword:00000001\r\n\"Font\"=\"DejaVu Sans\"\r\n\"Size\"=\"8\"\r\n" + complet_fin,
       false, "File", "DejaVu Sans"},
      {"a DWORD for the string", "\"Lang\"=dword:00000002\r\n\"Font\"=dword:00000001\r\n", false, "Fichier", "Fonts"},
      {"no Lang", "\"Font\"=\"DejaVu Sans\"\r\n", false, "File", "Fonts"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Overwrites the key of the previous case, as all cases share one configuration folder.
    Ecrit_Cle("[HKEY_CURRENT_USER\\Software\\Meridolan\\Language]\r\n" + c.cle);
    // Each case needs its own window, because restored menus, fonts and colours would otherwise
    // carry over into the next one.
    Cree();
    f_->Timer1Timer();
    // After a failure the timer keeps running so that a later tick can try again; after success it
    // stops.
    EXPECT_EQ(f_->Timer1->isActive(), !c.complet);
    EXPECT_EQ(f_->File1->menuAction()->isEnabled(), c.complet);
    EXPECT_EQ(f_->File1->title(), c.menu);
    EXPECT_EQ(f_->ComboBox1->currentText(), c.police);
    if (c.complet) {
      // Codes out of range change nothing (7 for the comment colour, 9 for
      // the string style); the others set the attribute and its mark.
      EXPECT_EQ(Couleur(0), QColor(250, 0, 0));
      // Code 3 is both the index of the checked item and the colour red, 250, 0, 0.
      EXPECT_EQ(Coche(0), 3);
      EXPECT_EQ(Style(0), TSynHighlighterAttributes::fsBold);
      // Code 7 was ignored, so the comment colour and its mark are still those of the start, while
      // the italic style stored next to it did apply.
      EXPECT_EQ(Couleur(1), QColor(255, 0, 255));
      EXPECT_EQ(Coche(1), 4);
      EXPECT_EQ(Style(1), TSynHighlighterAttributes::fsItalic);
      EXPECT_EQ(Couleur(2), QColor(0, 150, 0));
      EXPECT_EQ(Style(2), 0);
      EXPECT_TRUE(f_->Style_Items[2][0]->isChecked());
    } else {
      // Values after the failing one are not read.
      EXPECT_EQ(Couleur(0), QColor(0, 0, 255));
    }
    f_.reset();
  }
}

TEST_F(Reglages, AFailingRestoreGivesUpAfterFiveVisibleTicks) {
  // Size is missing, so each tick fails at the same place.
  Ecrit_Cle("\"Lang\"=dword:00000001\r\n\"Font\"=\"DejaVu Sans\"\r\n");
  Cree();
  // Ticks while the window is hidden do not count.
  for (int i = 0; i < 7; ++i) f_->Timer1Timer();
  EXPECT_TRUE(f_->Timer1->isActive());
  // Seven hidden ticks have used up none of the five attempts.
  EXPECT_EQ(f_->FStartTicks, 5);
  f_->show();
  // Four visible ticks are one short of the limit: the commands must still be disabled. The fifth
  // ends the attempts.
  for (int i = 0; i < 4; ++i) f_->Timer1Timer();
  EXPECT_TRUE(f_->Timer1->isActive());
  EXPECT_FALSE(f_->File1->menuAction()->isEnabled());
  f_->Timer1Timer();
  EXPECT_FALSE(f_->Timer1->isActive());
  // Giving up enables the commands without any message, so an unreadable key never leaves the user
  // locked out of the menus.
  EXPECT_TRUE(f_->File1->menuAction()->isEnabled());
  EXPECT_TRUE(couche_.boites.empty());
}

TEST_F(Reglages, LinesOffAtStartLeavesNewTabsNumbered) {
  // The key ends after Line, so the restore does not complete, but Line is already applied by then
  // and that is what this test needs.
  Ecrit_Cle("\"Lang\"=dword:1\r\n\"Font\"=\"\"\r\n\"Size\"=dword:0\r\n\"Line\"=dword:0\r\n");
  Cree();
  f_->Timer1Timer();
  // The item names what a click would do, not the present state: "Lines" while numbers are off,
  // "No Lines" while they are on.
  EXPECT_EQ(f_->NoLines1->text(), "Lines");
  EXPECT_EQ(f_->FShowLines, 0);
  ASSERT_TRUE(f_->New_Source());
  EXPECT_GT(Devant()->marginWidth(0), 0);
  // The item hides the numbers of the tab in front only.
  ASSERT_TRUE(f_->New_Source());
  // The first click moves the state from off to on. The tab in front already had its numbers, so
  // nothing but the item's text changes; it takes the second click to hide them.
  f_->NoLines1Click();
  EXPECT_EQ(f_->NoLines1->text(), "No Lines");
  EXPECT_GT(Devant()->marginWidth(0), 0);
  f_->NoLines1Click();
  EXPECT_EQ(f_->NoLines1->text(), "Lines");
  EXPECT_EQ(Devant()->marginWidth(0), 0);
  // Slots count from 1, so this is the first tab, now behind the second one.
  EXPECT_GT(f_->FEditors[1]->marginWidth(0), 0);
  EXPECT_EQ(Cle_Lue()["Line"], "dword:0");
}

// ---- Handlers writing at once ----

TEST_F(Reglages, EachHandlerWritesItsValueWithItsType) {
  Cree();
  ASSERT_TRUE(f_->New_Source());
  struct Cas {
    const char* nom;
    // Menu items are triggered rather than their handlers called, which also tests that each item
    // is connected. The two combo boxes get their text first and then a direct call.
    std::function<void()> action;
    const char* valeur;
    std::string attendu;
  };
  // The restore has not run, so no key exists yet and the first action has to create it. The rows
  // build on each other, and the checks after the loop read the state they leave together. French
  // is stored as 2 and English as 1.
  const Cas cas[] = {
      {"keyword red", [&] { f_->Couleur_Items[0][3]->trigger(); }, "Colkeyword", "dword:3"},
      {"keyword bold", [&] { f_->Style_Items[0][1]->trigger(); }, "Stylkeyword", "dword:1"},
      {"comment no colour", [&] { f_->Couleur_Items[1][0]->trigger(); }, "Colcomment", "dword:0"},
      {"comment italic", [&] { f_->Style_Items[1][2]->trigger(); }, "Stylcomment", "dword:2"},
      {"string gray", [&] { f_->Couleur_Items[2][5]->trigger(); }, "Colstring", "dword:5"},
      {"string normal", [&] { f_->Style_Items[2][0]->trigger(); }, "Stylstring", "dword:0"},
      {"lines off", [&] { f_->NoLines1->trigger(); }, "Line", "dword:0"},
      {"font",
       [&] {
         f_->ComboBox1->setEditText("DejaVu Sans Mono");
         f_->ComboBox1Change();
       },
       "Font", "\"DejaVu Sans Mono\""},
      {"size",
       [&] {
         f_->ComboBox2->setEditText("12");
         f_->ComboBox2Change();
       },
       "Size", "dword:12"},
      {"French", [&] { f_->Languefranaise1->trigger(); }, "Lang", "dword:2"},
      {"English", [&] { f_->EnglishLanguage1->trigger(); }, "Lang", "dword:1"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.action();
    // Cle_Lue opens the key again from disk, which proves that the value was written during the
    // action and not when the window closes.
    EXPECT_EQ(Cle_Lue()[c.valeur], c.attendu);
  }
  EXPECT_EQ(Couleur(0), QColor(250, 0, 0));
  EXPECT_EQ(Coche(0), 3);
  EXPECT_EQ(Style(0), TSynHighlighterAttributes::fsBold);
  // Choosing bold must take the mark off the normal style.
  EXPECT_FALSE(f_->Style_Items[0][0]->isChecked());
  EXPECT_EQ(Couleur(1), QColor(0, 0, 0));
  EXPECT_EQ(Style(1), TSynHighlighterAttributes::fsItalic);
  // Font and size must reach the lexer of the open tab as well as the highlighter's own
  // attributes, checked two lines below.
  EXPECT_EQ(Devant()->lexer()->font(kJeton_Mot_Cle).family(), "DejaVu Sans Mono");
  EXPECT_EQ(Devant()->lexer()->font(kJeton_Mot_Cle).pointSize(), 12);
  EXPECT_EQ(f_->SynMeridolanSyn1->Attributs()->Police().pointSize(), 12);
  EXPECT_TRUE(couche_.boites.empty());
}

TEST_F(Reglages, AFailedWriteNamesTheFileAndKeepsTheChange) {
  Cree();
  // A file where the folder of the key should be.
  Ecrit_Fichier_Test(configuration_->Dossier() + "/Meridolan", "x");
  // A plain file in the way makes the write fail even for root, where a folder with refused
  // permissions would not.
  f_->Couleur_Items[0][2]->trigger();
  ASSERT_EQ(couche_.boites.size(), 1u);
  EXPECT_NE(couche_.boites[0].texte.find(Cle_Reglages::Chemin()), std::string::npos);
  // The colour changes on screen whether or not it could be stored.
  EXPECT_EQ(Couleur(0), QColor(0, 150, 0));
  // A size that is no whole number is not written and changes no editor.
  ::unlink((configuration_->Dossier() + "/Meridolan").c_str());
  ASSERT_TRUE(f_->New_Source());
  // The size is read beforehand instead of being assumed, as the window's starting size does not
  // matter here.
  int taille = Devant()->lexer()->font(kJeton_Mot_Cle).pointSize();
  f_->ComboBox2->setEditText("abc");
  f_->ComboBox2Change();
  ASSERT_EQ(couche_.boites.size(), 2u);
  EXPECT_EQ(couche_.boites[1].texte, "'abc' is not a valid integer value");
  EXPECT_EQ(Devant()->lexer()->font(kJeton_Mot_Cle).pointSize(), taille);
  // The blocking file is gone by now, so Size is missing because the text was refused, not because
  // the folder could not be written.
  EXPECT_EQ(Cle_Lue().count("Size"), 0u);
}

// ---- Language switch ----

TEST_F(Reglages, LanguageSwitchRewritesEveryTextOfTheMainWindow) {
  Cree();
  ASSERT_TRUE(f_->New_Source());
  // An item added later under its name, and a window built elsewhere.
  QAction* manuel = f_->Help1->addAction("Reference Manual");
  // The switch finds its items by object name, so an action created after the window is translated
  // too once it carries a known name.
  manuel->setObjectName("KeyWords2");
  std::vector<int> appels;
  f_->Ajoute_Langue_Fenetre([&](int lang) { appels.push_back(lang); });
  struct Texte {
    const char* nom;
    const char* anglais;
    const char* francais;
  };
  // A literal is split after \xE9 when the next letter is a hex digit, as in "Ex\xE9""cuter":
  // without the split the c would be read as part of the escape. Before r no split is needed.
  const Texte textes[] = {
      {"File1", "File", "Fichier"},
      {"Edit1", "Edit", "Edition"},
      {"Option1", "Option", "Choix"},
      {"Run1", "Run (F9)", "Ex\xE9""cuter (F9)"},
      {"About1", "About", "A Propos"},
      {"Delete1", "Close", "Fermer"},
      {"StandAloneexe1", "Executable (.exe)", "Ex\xE9""cutable (.exe)"},
      {"Print1", "Print...", "Imprimer..."},
      {"PasteCtrlV1", "Paste", "Coller"},
      {"Replace1", "Replace...", "Remplacer..."},
      {"KeywordColor1", "KeyWords Color", "Couleur Mots-Cl\xE9s"},
      {"N10", "Comments Color", "Couleur Commentaires"},
      {"StringsStyle1", "Strings Style", "Style Chaines"},
      {"Nocolor1", "No Color", "Pas de Couleur"},
      {"Gray3", "Gray", "Gris"},
      {"Italic2", "Italic", "Italique"},
      {"AutoSave1", "Auto Save", "Sauvegarde Auto"},
      {"Inactive1", "Inactive", "Inactif"},
      {"KeyWords2", "Reference Manual", "Manuel de R\xE9""f\xE9rence"},
  };
  // Looks for a menu first and then for an action, since the table mixes both. A name found as
  // neither gives "(none)", which fails the comparison instead of using a null pointer. Texts are
  // converted because the table holds Windows-1252 bytes.
  auto texte = [&](const char* nom) -> std::string {
    if (QMenu* m = f_->findChild<QMenu*>(nom)) return Vers_1252(m->title());
    if (QAction* a = f_->findChild<QAction*>(nom)) return Vers_1252(a->text());
    return "(none)";
  };
  // French comes first because the window starts in English; this way both passes really change
  // the texts.
  for (int lang : {2, 1}) {
    SCOPED_TRACE(lang);
    if (lang == 2) f_->Languefranaise1Click();
    else f_->EnglishLanguage1Click();
    // FEnglish is a flag, 1 or 0, and not the language code 1 or 2 that the key stores.
    EXPECT_EQ(f_->FEnglish, lang == 1 ? 1 : 0);
    EXPECT_EQ(f_->EnglishLanguage1->isChecked(), lang == 1);
    EXPECT_EQ(f_->Languefranaise1->isChecked(), lang == 2);
    for (const Texte& t : textes) EXPECT_EQ(texte(t.nom), lang == 1 ? t.anglais : t.francais) << t.nom;
    EXPECT_EQ(Vers_1252(f_->ToolButton[3]->toolTip()), lang == 1 ? "Save Source" : "Sauvegarder Source");
    EXPECT_EQ(Vers_1252(f_->ToolButton[9]->toolTip()), lang == 1 ? "Run" : "Ex\xE9""cuter");
    EXPECT_EQ(Vers_1252(f_->NoLines1->text()), lang == 1 ? "No Lines" : "Pas de Lignes");
    EXPECT_EQ(Vers_1252(f_->FindDialog1->windowTitle()), lang == 1 ? "Find" : "Rechercher");
  }
  // Not switched: the language items and the intervals.
  EXPECT_EQ(Vers_1252(f_->Languefranaise1->text()), "Langue fran\xE7""aise");
  EXPECT_EQ(f_->N30minutes1->text(), "30 minutes");
  // One call for each switch, with the language code. Registering the callback calls nothing by
  // itself, or the list would be longer.
  EXPECT_EQ(appels, (std::vector<int>{2, 1}));
  // The help and tool windows follow the switch too.
  ASSERT_TRUE(f_->Form16 && f_->Form22);
  f_->Languefranaise1Click();
  EXPECT_EQ(f_->Form16->Button1->text(), "Conversion =>");
  // The title is checked just for being different in the two languages; its wording is left open.
  const QString titre_francais = f_->Form22->windowTitle();
  f_->EnglishLanguage1Click();
  EXPECT_EQ(f_->Form16->Button1->text(), "Convert =>");
  EXPECT_NE(f_->Form22->windowTitle(), titre_francais);
  // Hidden numbers read "Lignes" in French.
  f_->NoLines1Click();
  // The switch has to respect the state of the numbers: with numbers hidden it must choose
  // "Lignes" and not "Pas de Lignes".
  f_->Languefranaise1Click();
  EXPECT_EQ(f_->NoLines1->text(), "Lignes");
}

TEST_F(Reglages, AboutInBothLanguages) {
  Cree();
  struct Cas {
    int lang;
    const char* titre;
    const char* ligne1;
    const char* ligne2;
  };
  const Cas cas[] = {
      {1, "About", "EDITOR dated June 30, 2015", "Uses MERIDOLAN Release 0.9.27, January 24, 2017"},
      {2, "\xE0 propos", "EDITOR du 30 juin 2015", "Utilise MERIDOLAN Version 0.9.27 du 24 janvier 2017"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.lang);
    if (c.lang == 1) f_->EnglishLanguage1Click();
    else f_->Languefranaise1Click();
    // The call returns with the window still open, so it is not modal; a blocking dialog would
    // hang the test here.
    f_->About1Click();
    ASSERT_TRUE(f_->Form14);
    EXPECT_TRUE(f_->Form14->isVisible());
    EXPECT_EQ(Vers_1252(f_->Form14->windowTitle()), c.titre);
    EXPECT_EQ(Vers_1252(f_->Form14->Label1->text()), c.ligne1);
    EXPECT_EQ(Vers_1252(f_->Form14->Label2->text()), c.ligne2);
    // The button hides the window without destroying it from the test's view: Form14 is still read
    // on the next line, and the second pass opens it again.
    f_->Form14->Button1->click();
    EXPECT_FALSE(f_->Form14->isVisible());
  }
}

// ---- Auto-save ----

TEST_F(Reglages, AutoSaveCopiesChangedTabsBesideTheirFiles) {
  Cree();
  const std::string a = dossier_ + "/a", b = dossier_ + "/b", lecture = dossier_ + "/ro";
  for (const std::string& d : {a, b, lecture}) ASSERT_EQ(::mkdir(d.c_str(), 0755), 0);
  // Tabs: a/prog.bas changed, ro/x.bas changed in a folder that refuses
  // files, b/other.bas changed, b/keep.bas unchanged, b/prog.bak changed
  // (its copy may not replace it), after a new source changed.
  ASSERT_TRUE(f_->New_Source());
  // This tab has no file and no folder. It sits in slot 1, ahead of the tabs below in slots 2 to
  // 6.
  Devant()->setText("PRINT 6");
  struct Onglet {
    std::string dossier, nom, texte;
    bool change;
  };
  // The order matters: the tab that cannot be saved stands before others that can, so a loop that
  // stopped at the first failure would leave other.bak missing.
  const Onglet onglets[] = {
      {a, "prog.bas", "PRINT 1", true},   {lecture, "x.bas", "PRINT 5", true},
      {b, "other.bas", "PRINT 2", true},  {b, "keep.bas", "PRINT 3", false},
      {b, "prog.bak", "PRINT 4", true},
  };
  for (const Onglet& o : onglets) {
    // The disk text differs from the editor text, so an auto-save that wrote to the original file
    // would be seen.
    Ecrit_Fichier_Test(o.dossier + "/" + o.nom, "REM disk\r\n");
    ASSERT_TRUE(f_->New_Source());
    int n = f_->FActiveSlot;
    f_->Charge_Lignes_Slot(n, {"REM disk"});
    f_->FSlotDir[static_cast<size_t>(n)] = o.dossier;
    f_->Set_Caption_Slot(n, o.nom);
    // The text changes last, after loading and naming, so that the tab ends up marked as changed.
    if (o.change) Devant()->setText(Depuis_1252(o.texte));
  }
  ASSERT_EQ(::chmod(lecture.c_str(), 0555), 0);
  // Root may write into the folder despite mode 0555, so the checks for the refused copy are
  // skipped then.
  const bool racine = ::geteuid() == 0;
  f_->Timer2Timer();
  ::chmod(lecture.c_str(), 0755);
  // The copy swaps the extension .bas for .bak, and the last line gains its CR LF.
  EXPECT_EQ(Lit_Fichier_Test(a + "/prog.bak"), "PRINT 1\r\n");
  EXPECT_EQ(Lit_Fichier_Test(b + "/other.bak"), "PRINT 2\r\n");
  EXPECT_EQ(Lit_Fichier_Test(b + "/prog.bak"), "REM disk\r\n");
  // For prog.bak the swapped name would be the file itself, so .bak is appended and the original
  // stays as it was.
  EXPECT_EQ(Lit_Fichier_Test(b + "/prog.bak.bak"), "PRINT 4\r\n");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(b + "/keep.bak")));
  // A source without a folder is copied into the current folder, which is still dossier_ when slot
  // 1 is handled.
  EXPECT_EQ(Lit_Fichier_Test(dossier_ + "/New_1.bak"), "PRINT 6\r\n");
  for (const std::string& bas : {a + "/prog.bas", b + "/other.bas", b + "/keep.bas", lecture + "/x.bas"})
    EXPECT_EQ(Lit_Fichier_Test(bas), "REM disk\r\n") << bas;
  if (!racine) {
    ASSERT_EQ(couche_.boites.size(), 1u);
    EXPECT_NE(couche_.boites[0].texte.find(lecture + "/x.bak"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(lecture + "/x.bak")));
    // Hidden files are listed too, so a temporary file left behind by the failed copy would show
    // up.
    EXPECT_EQ(QDir(QString::fromStdString(lecture)).entryList(QDir::Files | QDir::Hidden), QStringList{"x.bas"});
  }
  // The folder of the last copy becomes the current one; the tabs keep "*".
  EXPECT_EQ(QDir::currentPath(), QString::fromStdString(b));
  // A copy does not count as saving: the original on disk is still out of date, so the change mark
  // must stay.
  EXPECT_EQ(f_->Caption_Slot(2), "prog.bas*");
  EXPECT_EQ(f_->Caption_Slot(5), "keep.bas");
}

TEST_F(Reglages, AutoSaveIntervals) {
  Cree();
  struct Cas {
    // A pointer to member names the item without needing a window when the table is built.
    QAction* TForm5::*item;
    bool actif;
    int intervalle;
  };
  // Intervals are in milliseconds, so 5 minutes is 300000. Inactive comes first, so the next row
  // also shows that a stopped timer starts again.
  const Cas cas[] = {{&TForm5::Inactive1, false, 0},
                     {&TForm5::N5minutes1, true, 300000},
                     {&TForm5::N30minutes1, true, 1800000},
                     {&TForm5::N10minutes1, true, 600000}};
  for (const Cas& c : cas) {
    // unique_ptr has no ->* operator, hence the raw pointer.
    QAction* item = f_.get()->*c.item;
    SCOPED_TRACE(item->text().toStdString());
    item->trigger();
    EXPECT_EQ(f_->Timer2->isActive(), c.actif);
    if (c.actif) {
      EXPECT_EQ(f_->Timer2->interval(), c.intervalle);
    }
    for (QAction* autre : {f_->N5minutes1, f_->N10minutes1, f_->N30minutes1, f_->Inactive1})
      EXPECT_EQ(autre->isChecked(), autre == item);
  }
  // Nothing is stored: the next window starts at ten minutes.
  f_.reset();
  Cree();
  EXPECT_EQ(f_->Timer2->interval(), 600000);
  EXPECT_TRUE(f_->Timer2->isActive());
}

// ---- Find and replace ----

TEST_F(Reglages, FindFromTheCaretWithTheDialogsOptions) {
  Cree();
  ASSERT_TRUE(f_->New_Source());
  // Offsets:     0         1         2         3
  //              0123456789012345678901234567890123456
  const QString texte = "PRINT a\r\nprint b\r\nPRINTER\r\nPRINT c";
  struct Cas {
    const char* nom;
    int caret;
    const char* cherche;
    bool bas, casse, mot;
    int debut;  // -1: not found
  };
  // The text has 34 characters, so caret 35 lies past it and Scintilla moves it to the end. From
  // caret 2 the match at 0 is already behind, so 9 is next. From caret 10 a case-sensitive "print"
  // finds nothing, since the search does not wrap round to 9. Whole word passes over PRINTER at 18
  // and lands on 27.
  const Cas cas[] = {
      {"down", 0, "print", true, false, false, 0},
      {"down from inside the first", 2, "print", true, false, false, 9},
      {"up from the end", 35, "print", false, false, false, 27},
      {"up, match case", 16, "print", false, true, false, 9},
      {"match case: print does not find PRINT", 10, "print", true, true, false, -1},
      {"whole word skips PRINTER", 10, "PRINT", true, false, true, 27},
      {"up from the start", 0, "PRINT", false, false, false, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Devant()->setText(texte);
    Devant()->SendScintilla(QsciScintilla::SCI_GOTOPOS, c.caret);
    bool trouve = Cherche_Texte(Devant(), c.cherche, c.bas, c.casse, c.mot);
    EXPECT_EQ(trouve, c.debut >= 0);
    if (trouve) {
      EXPECT_EQ(Devant()->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART), c.debut);
      // Both sides are put in upper case because most rows ignore case and may select the other
      // spelling.
      EXPECT_EQ(Devant()->selectedText().toUpper(), QString(c.cherche).toUpper());
    }
  }
  // A repeated Find moves on, down and up.
  Devant()->setText("x ab ab ab");
  // Each search must move past the match it has just selected, or these loops would never end. The
  // upward loop starts where the downward one stopped, behind the last match, so it meets 8 again
  // first.
  std::vector<long> bas, haut;
  Devant()->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0);
  while (Cherche_Texte(Devant(), "ab", true, false, false))
    bas.push_back(Devant()->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART));
  while (Cherche_Texte(Devant(), "ab", false, false, false))
    haut.push_back(Devant()->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART));
  EXPECT_EQ(bas, (std::vector<long>{2, 5, 8}));
  EXPECT_EQ(haut, (std::vector<long>{8, 5, 2}));
}

TEST_F(Reglages, ReplaceForwardAndReplaceAll) {
  Cree();
  ASSERT_TRUE(f_->New_Source());
  struct Cas {
    const char* nom;
    const char* texte;
    int caret;
    const char* cherche;
    const char* par;
    bool casse, mot, tout;
    int compte;
    const char* resultat;
  };
  // Matching resumes behind the inserted text: "aaa" with a replaced by aa takes exactly 3
  // replacements and gives "aaaaaa" instead of running forever. With caret 1 the first a is
  // already passed, so "a1" stays even when all are replaced.
  const Cas cas[] = {
      {"replace the next one", "a1 a2 a3", 1, "a", "b", false, false, false, 1, "a1 b2 a3"},
      {"replace all from the caret", "a1 a2 a3", 1, "a", "b", false, false, true, 2, "a1 b2 b3"},
      {"three times", "x y x y x", 0, "X", "zz", false, false, true, 3, "zz y zz y zz"},
      {"a by aa ends", "aaa", 0, "a", "aa", false, false, true, 3, "aaaaaa"},
      {"match case", "Ab ab AB", 0, "ab", "-", true, false, true, 1, "Ab - AB"},
      {"whole word", "cat cats cat", 0, "cat", "dog", false, true, true, 2, "dog cats dog"},
      {"nothing after the caret", "ab cd", 3, "ab", "x", false, false, false, 0, "ab cd"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Devant()->setText(c.texte);
    Devant()->SendScintilla(QsciScintilla::SCI_GOTOPOS, c.caret);
    // The result is the number of replacements; 0 goes with an unchanged text.
    EXPECT_EQ(Remplace_Texte(Devant(), c.cherche, c.par, c.casse, c.mot, c.tout), c.compte);
    EXPECT_EQ(Devant()->text(), c.resultat);
  }
}

TEST_F(Reglages, FindAndReplaceDialogsBeepAndReportNotFound) {
  Cree();
  ASSERT_TRUE(f_->New_Source());
  f_->Set_Caption_Slot(f_->FActiveSlot, "t.bas");
  // Loading leaves the caption without "*", so the mark checked after Replace All comes from the
  // replacement.
  f_->Charge_Lignes_Slot(f_->FActiveSlot, {"PRINT 1", "PRINT 2", "PRINT 3"});
  Dialogue_Recherche* find = f_->FindDialog1;
  Dialogue_Recherche* replace = f_->ReplaceDialog1;
  // The find dialog searches down and hides its whole-word box.
  EXPECT_TRUE(find->Vers_Le_Bas());
  // isVisibleTo asks whether the box would show if its dialog did. Both dialogs are still hidden
  // here, so isVisible would be false for either box.
  EXPECT_FALSE(find->Case_Mot->isVisibleTo(find));
  EXPECT_TRUE(replace->Case_Mot->isVisibleTo(replace));
  f_->Find1Click();
  EXPECT_TRUE(find->isVisible());
  // Empty text: a beep only.
  find->Bouton_Suivant->click();
  EXPECT_EQ(bips_, 1);
  EXPECT_TRUE(couche_.boites.empty());
  EXPECT_TRUE(find->isVisible());
  find->Edit_Cherche->setText("PRINT 2");
  find->Bouton_Suivant->click();
  EXPECT_EQ(Devant()->selectedText(), "PRINT 2");
  // "PRINT 2" occurs once and the search does not wrap, so the second click finds nothing: it
  // beeps, closes the dialog and shows one box.
  find->Bouton_Suivant->click();
  EXPECT_EQ(bips_, 2);
  EXPECT_FALSE(find->isVisible());
  ASSERT_EQ(couche_.boites.size(), 1u);
  EXPECT_EQ(couche_.boites[0].texte, "Not Found ");
  EXPECT_EQ(couche_.boites[0].boutons, Boutons_Boite::Oui);
  // The dialog keeps its text for the next use.
  f_->Find1Click();
  EXPECT_EQ(find->Edit_Cherche->text(), "PRINT 2");

  // Replace All marks the tab changed.
  f_->Languefranaise1Click();
  f_->Replace1Click();
  EXPECT_EQ(Vers_1252(replace->windowTitle()), "Remplacer");
  // Replacing works from the caret on, and the earlier search left it on the second line.
  Devant()->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0);
  replace->Edit_Cherche->setText("PRINT");
  replace->Edit_Remplace->setText("REM");
  replace->Bouton_Tout->click();
  EXPECT_EQ(Devant()->text(), "REM 1\r\nREM 2\r\nREM 3");
  EXPECT_EQ(f_->Caption_Slot(f_->FActiveSlot), "t.bas*");
  // No "PRINT" is left, so this takes the not-found path, now with the French text.
  replace->Bouton_Remplace->click();
  EXPECT_EQ(bips_, 3);
  EXPECT_FALSE(replace->isVisible());
  ASSERT_EQ(couche_.boites.size(), 2u);
  EXPECT_EQ(couche_.boites[1].texte, "Pas Trouv\xE9 ");
  replace->Edit_Cherche->clear();
  // The button works although its dialog is hidden by now. An empty search text again gives a beep
  // and no further box.
  replace->Bouton_Tout->click();
  EXPECT_EQ(bips_, 4);
  EXPECT_EQ(couche_.boites.size(), 2u);
}

// ---- Printing ----

TEST_F(Reglages, PrintingGoesToThePrinterTheDialogConfirms) {
  Cree();
  const std::string pdf = dossier_ + "/source.pdf";
  int dialogues = 0;
  bool confirme = true;
  // Takes the place of the print dialog. It directs the output to a PDF even when it goes on to
  // refuse, so a file appearing after a refusal would mean that the answer was ignored.
  f_->Dialogue_Impression = [&](QPrinter& p) {
    ++dialogues;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return confirme;
  };
  // No tab: the dialog, then nothing.
  f_->Print1Click();
  EXPECT_EQ(dialogues, 1);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
  ASSERT_TRUE(f_->New_Source());
  f_->Charge_Lignes_Slot(f_->FActiveSlot, {"REM a comment", "PRINT \"text\"", "A = 1"});
  confirme = false;
  f_->Print1Click();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
  confirme = true;
  f_->Print1Click();
  // One dialog each for the call without a tab, the refused one and the confirmed one.
  EXPECT_EQ(dialogues, 3);
  std::string octets = Lit_Fichier_Test(pdf);
  ASSERT_GT(octets.size(), 200u);
  EXPECT_EQ(octets.substr(0, 5), "%PDF-");
  // The title is written in UTF-16 with its byte-order mark.
  EXPECT_NE(octets.find(std::string("/Title (\xFE\xFF\0S\0o\0u\0r\0c\0e)", 22)), std::string::npos);
}

TEST_F(Reglages, PrintedPagesKeepTheColoursAndMarginsShown) {
  Cree();
  ASSERT_TRUE(f_->New_Source());
  f_->Charge_Lignes_Slot(f_->FActiveSlot, {"PRINT \"text\""});
  // The page's drawing operators, from the PDF's compressed streams.
  auto contenu = [&](const std::string& chemin) {
    QsciPrinter imprimante;
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString(chemin));
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a lambda that returns a string.
    EXPECT_TRUE(f_->Imprime_Source(imprimante));
    EXPECT_EQ(imprimante.docName(), "Source");
    QMarginsF marges = imprimante.pageLayout().margins(QPageLayout::Millimeter);
    // Margins are compared with a tolerance since they pass through unit conversion.
    EXPECT_NEAR(marges.left(), 25, 0.01);
    EXPECT_NEAR(marges.right(), 15, 0.01);
    EXPECT_NEAR(marges.top(), 25, 0.01);
    EXPECT_NEAR(marges.bottom(), 25, 0.01);
    std::string octets = Lit_Fichier_Test(chemin), texte;
    for (size_t p = 0; (p = octets.find("stream\n", p)) != std::string::npos;) {
      // Skips the seven characters of "stream" and its line feed to reach the data.
      p += 7;
      size_t fin = octets.find("endstream", p);
      if (fin == std::string::npos) break;
      // qUncompress expects four big-endian bytes with the expected size ahead of the zlib data.
      // The PDF stream has none, so 65536 is put in front as an estimate.
      QByteArray flux("\x00\x01\x00\x00", 4);
      flux += QByteArray(octets.data() + p, static_cast<qsizetype>(fin - p));
      texte += qUncompress(flux).toStdString();
      p = fin;
    }
    return texte;
  };
  // Keywords blue and strings gray as shown, then keywords red.
  std::string page = contenu(dossier_ + "/bleu.pdf");
  EXPECT_NE(page.find("0 0 1 scn"), std::string::npos);
  // The gray of the strings as a fraction: 130 / 255 is 0.5098039.
  EXPECT_NE(page.find("0.5098039"), std::string::npos);
  // Tj is the PDF operator that shows text, so the source is printed as characters and not as an
  // image.
  EXPECT_NE(page.find("Tj"), std::string::npos);
  f_->Couleur_Click(0, 3);
  page = contenu(dossier_ + "/rouge.pdf");
  EXPECT_EQ(page.find("0 0 1 scn"), std::string::npos);
  // Red 250 / 255 is 0.980392. Together with the vanished blue it shows that printing follows the
  // current colours.
  EXPECT_NE(page.find("0.980392"), std::string::npos);
}

// ---- Start-up ----

TEST_F(Reglages, StartUpCreatesTheWindowsHiddenAndClosesTheSplash) {
  // Counts the splash windows on screen; a hidden one that still exists does not count.
  auto splashs = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TForm9*>(w) && w->isVisible()) ++n;
    return n;
  };
  // Starts at -1 so that a callback which is never called cannot pass for a count.
  int vus = -1;
  QSize taille;
  // The callback runs while the windows are being created, the moment at which the splash has to
  // be visible. Its size is taken there too, because it is closed once the call returns.
  f_ = Demarre_Editeur({}, 0, [&](TForm5&) {
    vus = splashs();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TForm9*>(w)) taille = w->size();
  });
  EXPECT_EQ(vus, 1);
  EXPECT_EQ(taille, QSize(839, 386));
  EXPECT_EQ(splashs(), 0);
  ASSERT_TRUE(f_->Form14);
  EXPECT_FALSE(f_->Form14->isVisible());
  // The main window comes back hidden as well; showing it is left to the caller.
  EXPECT_FALSE(f_->isVisible());
  // The first window is destroyed before the second start, so the two never exist together.
  f_.reset();
  // A failing creation still closes the splash.
  EXPECT_THROW(Demarre_Editeur({}, 0, [](TForm5&) { throw std::runtime_error("creation"); }),
               std::runtime_error);
  EXPECT_EQ(splashs(), 0);
}
