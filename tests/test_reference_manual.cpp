// The reference manual window: reading a base, the sorted list, finding a
// record, the page's HTML lines in English and French, LOAD EXAMPLE, and a
// page for every record of the carried base.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/resources.h"
#include "editor/unit5.h"
#include "editor/unit8.h"
#include "platform/dialogs.h"
#include "tests/harness.h"
#include "tools/mots_cles/generateur_mots_cles.h"

namespace {

// One record of a base in the carried format, from its fields in marker order.
std::string Enregistrement(const std::vector<std::pair<char, std::vector<std::string>>>& champs) {
  // Lines inside a field are parted by a lone LF and only the last one ends in CR LF, so each
  // record built here makes the reader handle both line ends. A field without lines leaves just
  // its marker.
  std::string r;
  for (const auto& [m, lignes] : champs) {
    r += std::string(1, m) + "\r\n";
    for (size_t i = 0; i < lignes.size(); ++i) r += lignes[i] + (i + 1 < lignes.size() ? "\n" : "\r\n");
  }
  return r;
}

// Texts are bytes of code page 1252. A literal is split after an escape when the next letter is a
// hexadecimal digit, as in "Ex\xE9" "cute": unsplit, the c would be read as part of the escape.
// The fields are full of <, > and & so that a missed escape shows up in the page.
std::string Record_If() {
  return Enregistrement({{'0', {"IF"}},
                         {'1', {"IF X<3 & A <> B THEN"}},
                         {'2', {"SI UNE CONDITION EST VRAIE"}},
                         {'B', {"IF A CONDITION HOLDS"}},
                         {'a', {"si une condition est vraie"}},
                         {'C', {"if a condition holds"}},
                         {'3', {"Type: Commande", "Param\xE8tres: 1", "Groupe: Structures"}},
                         {'D', {"Type: Command", "Parameters: 1", "Group: Structures"}},
                         {'4', {"Ex\xE9" "cute les lignes si X<3 & A <> B."}},
                         {'E', {"Runs the lines when X<3 & A <> B.", "Otherwise goes on after END_IF."}},
                         {'5', {"IF condition THEN", "condition : X<3"}},
                         {'G', {"IF condition THEN", "condition: X<3", "Note: A <> B"}},
                         {'6', {"Choisir."}},
                         {'H', {"Choosing."}},
                         {'7', {"(33) Expression logique incorrecte : ", "Rien d'autre."}},
                         {'I', {"(33) Not correct logical expression : ", "Nothing else."}},
                         {'8', {"REM Fran\xE7" "ais", "IF 1<3 & 2 <> 3 THEN PRINT \"<oui>\"", "END"}},
                         {'J', {"REM English", "IF 1<3 & 2 <> 3 THEN PRINT \"<yes>\"", "END"}},
                         {'9', {"-"}}});
}

// The two examples differ on purpose: the English one indents END by two spaces, which loading it
// into the editor has to keep. Field 9 has two entries, so the last section of the page gets two
// paragraphs.
std::string Record_Color() {
  return Enregistrement({{'0', {"COLOR"}},
                         {'1', {"COLOR C"}},
                         {'2', {"COULEUR DU TEXTE"}},
                         {'B', {"TEXT COLOUR"}},
                         {'a', {"couleur du texte"}},
                         {'C', {"text colour"}},
                         {'3', {"Type: Commande", "Param\xE8tre: 1", "Groupe: Dessin"}},
                         {'D', {"Type: Command", "Parameter: 1", "Group: Drawing"}},
                         {'4', {"Choisit la couleur."}},
                         {'E', {"Chooses the colour."}},
                         {'5', {"COLOR C", "C : la couleur"}},
                         {'G', {"COLOR C", "C: the colour"}},
                         {'6', {"Textes en couleur."}},
                         {'H', {"Coloured texts."}},
                         {'7', {"Rien."}},
                         {'I', {"None."}},
                         {'8', {"COLOR 255", "END"}},
                         {'J', {"COLOR 255", "  END"}},
                         {'9', {"IF", "FONT_COLOR"}}});
}

// IF, then COLOR twice; the lines after the first "F" are not read.
std::string Base_Trois() {
  // The base order gives the record numbers used below: 1 is IF, 2 and 3 are COLOR. Records 1 and
  // 2 are ended by the "0" of the next one, record 3 by the "F".
  return Record_If() + Record_Color() + Record_Color() + "F\r\nF\r\nF\r\nF\r\nF\r\n3\r\n27/12/2026\r\n";
}

// The size of this list is also used as an offset into Page_Lines further down, so it has to hold
// exactly the lines that come before the title paragraph.
const std::vector<std::string> kTete = {
    "<html>", "<head>", "<title>Untitled Document</title>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">", "</head>",
    "<body bgcolor=\"#CCFFFF\">"};

std::vector<std::string> Avec_Tete(const std::vector<std::string>& corps) {
  std::vector<std::string> r = kTete;
  r.insert(r.end(), corps.begin(), corps.end());
  r.insert(r.end(), {"</body>", "</html>"});
  return r;
}

// The names are turned back into 1252 bytes, so they compare directly with the texts of the base.
std::vector<std::string> Noms_Liste(const TForm8& f) {
  std::vector<std::string> r;
  for (int i = 0; i < f.ListBox1->count(); ++i) r.push_back(Vers_1252(f.ListBox1->item(i)->text()));
  return r;
}

}  // namespace

TEST(Manuel, ReadsTheBaseUpToTheFirstFAndSortsTheList) {
  // The record added after the "F" lines is well formed; only the stop at the first "F" keeps
  // AFTER out of the list and out of the search below.
  TForm8 f(nullptr, Base_Trois() + "0\r\nAFTER\r\n");
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.windowTitle(), "MERIDOLAN HELP : Reference Manual");
  // The line that stops the reading is itself kept, as the last entry of Base_List.
  EXPECT_EQ(f.Base_List.back(), "F");
  EXPECT_EQ(Noms_Liste(f), (std::vector<std::string>{"COLOR", "COLOR", "IF"}));
  // The first name after sorting is selected and its page shown.
  EXPECT_EQ(f.ListBox1->currentRow(), 0);
  EXPECT_EQ(f.Page_Syntax, "COLOR C");
  // Names are compared exactly; COLOR is the first of its two records.
  const std::vector<std::pair<std::string, int>> cas = {
      {"IF", 1}, {"COLOR", 2}, {"color", 0}, {"IF ", 0}, {"AFTER", 0}, {"X<3", 0}};
  // The result is a record number counted from 1 in base order, not a row of the sorted list: IF
  // gives 1 although it is shown last. 0 means not found, which covers another case, a trailing
  // space, and text that is in a record without being its name.
  for (const auto& [nom, n] : cas) EXPECT_EQ(f.Find_Keyword_Record(nom), n) << nom;
  // Lines end at CR LF, a lone CR or a lone LF.
  EXPECT_EQ(Lignes_Base_Mots_Cles("a\r\nb\rc\nd\n\ne"), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  // The list's order does not look at case.
  TForm8 g(nullptr, Enregistrement({{'0', {"b"}}}) + Enregistrement({{'0', {"C"}}}) +
                        Enregistrement({{'0', {"A"}}}) + "F\r\n");
  // Sorting by byte value would give A, C, b, since capitals come before small letters there.
  EXPECT_EQ(Noms_Liste(g), (std::vector<std::string>{"A", "b", "C"}));
}

TEST(Manuel, PageLinesInEnglishEscapeEveryLineOfTheBase) {
  TForm8 f(nullptr, Base_Trois());
  // This window has no editor to take a language from, so the language is set by hand, and before
  // the page is built: 1 gives English, 2 French.
  f.Applique_Langue(1);
  f.Show_Keyword_Page(1);
  // The whole page is compared line by line, so order and tags count too. In text taken from the
  // base <, > and & are escaped while double quotes stay as they are. The first line of field G
  // goes into the SYNTAX heading, and its other lines become list items.
  const std::vector<std::string> attendu = Avec_Tete({
      "<p align=\"center\"><b><font color=\"#990000\" size=\"6\">MERIDOLAN : IF</font></b></p>", "<hr>",
      "<p align=\"center\"><b><font size=\"5\">", "IF X&lt;3 &amp; A &lt;&gt; B THEN", "</font></b></p>",
      "<p align=\"center\"><b><font size=\"4\">", "IF A CONDITION HOLDS", "</font></b></p>",
      "<div align=\"center\">", "<ul>",
      "<li>", "<div align=\"left\"><b><font size=\"3\">", "Type: Command", "</font></b></div>", "</li>",
      "<li>", "<div align=\"left\"><b><font size=\"3\">", "Parameters: 1", "</font></b></div>", "</li>",
      "<li>", "<div align=\"left\"><b><font size=\"3\">", "Group: Structures", "</font></b></div>", "</li>",
      "</ul>", "</div>", "<hr>",
      "<p><font size=\"4\"><b>ACTION</b></font></p>", "<blockquote>", "<blockquote>",
      "<p>", "Runs the lines when X&lt;3 &amp; A &lt;&gt; B.", "</p>",
      "<p>", "Otherwise goes on after END_IF.", "</p>",
      "</blockquote>", "</blockquote>",
      "<p><font size=\"4\"><b>SYNTAX : <font color=\"#FF0000\">", "IF condition THEN", "</font></b></font></p>",
      "<ul>", "<li>", "condition: X&lt;3", "</li>", "<li>", "Note: A &lt;&gt; B", "</li>", "</ul>",
      "<p><b><font size=\"4\">USE</font></b></p>", "<ul>", "<li>", "Choosing.", "</li>", "</ul>",
      "<p><b><font size=\"4\">ERROR</font></b></p>", "<ul>",
      "<li>", "(33) Not correct logical expression : ", "</li>", "<li>", "Nothing else.", "</li>", "</ul>",
      "<p><b><font size=\"4\">EXAMPLE</font></b></p>",
      "<p>", "REM English", "</p>", "<p>", "IF 1&lt;3 &amp; 2 &lt;&gt; 3 THEN PRINT \"&lt;yes&gt;\"", "</p>",
      "<p>", "END", "</p>", "</ul>", "</blockquote>",
      "<p><b><font size=\"4\">SEE ALSO</font></b></p>", "<p>", "-", "</p>"});
  EXPECT_EQ(f.Page_Lines, attendu);
  // Page_Syntax holds the unescaped line of field 1; it is the text found again in the tab caption
  // when the example is loaded.
  EXPECT_EQ(f.Page_Syntax, "IF X<3 & A <> B THEN");
  // The example list keeps the raw lines.
  EXPECT_EQ(f.Example_List,
            (std::vector<std::string>{"REM English", "IF 1<3 & 2 <> 3 THEN PRINT \"<yes>\"", "END"}));
  // What the viewer shows keeps the characters markup would have eaten.
  const QString texte = f.Viewer->toPlainText();
  for (const char* s : {"IF X<3 & A <> B THEN", "PRINT \"<yes>\"", "Note: A <> B"})
    EXPECT_TRUE(texte.contains(s)) << s;
}

TEST(Manuel, PageLinesInFrenchAndTheLastRecordEndingAtF) {
  TForm8 f(nullptr, Base_Trois());
  f.Applique_Langue(2);
  EXPECT_EQ(Vers_1252(f.windowTitle()), "AIDE de MERIDOLAN : Manuel de R\xE9" "f\xE9rence");
  EXPECT_EQ(f.Button1->text(), "FERMER");
  EXPECT_EQ(f.Button2->text(), "CHARGER L'EXEMPLE");
  // Record 3 has the same fields as record 2 but no "0" after it, so this page checks that the "F"
  // ends the last section: nothing may follow FONT_COLOR except the closing tags.
  f.Show_Keyword_Page(3);
  const std::vector<std::string> attendu = Avec_Tete({
      "<p align=\"center\"><b><font color=\"#990000\" size=\"6\">MERIDOLAN : COLOR</font></b></p>", "<hr>",
      "<p align=\"center\"><b><font size=\"5\">", "COLOR C", "</font></b></p>",
      "<p align=\"center\"><b><font size=\"4\">", "COULEUR DU TEXTE", "</font></b></p>",
      "<div align=\"center\">", "<ul>",
      "<li>", "<div align=\"left\"><b><font size=\"3\">", "Type: Commande", "</font></b></div>", "</li>",
      "<li>", "<div align=\"left\"><b><font size=\"3\">", "Param\xE8tre: 1", "</font></b></div>", "</li>",
      "<li>", "<div align=\"left\"><b><font size=\"3\">", "Groupe: Dessin", "</font></b></div>", "</li>",
      "</ul>", "</div>", "<hr>",
      "<p><font size=\"4\"><b>ACTION</b></font></p>", "<blockquote>", "<blockquote>",
      "<p>", "Choisit la couleur.", "</p>", "</blockquote>", "</blockquote>",
      "<p><font size=\"4\"><b>SYNTAXE : <font color=\"#FF0000\">", "COLOR C", "</font></b></font></p>",
      "<ul>", "<li>", "C : la couleur", "</li>", "</ul>",
      "<p><b><font size=\"4\">UTILISATION</font></b></p>", "<ul>", "<li>", "Textes en couleur.", "</li>", "</ul>",
      "<p><b><font size=\"4\">ERREUR</font></b></p>", "<ul>", "<li>", "Rien.", "</li>", "</ul>",
      "<p><b><font size=\"4\">EXEMPLE</font></b></p>",
      "<p>", "COLOR 255", "</p>", "<p>", "END", "</p>", "</ul>", "</blockquote>",
      "<p><b><font size=\"4\">EN RAPPORT</font></b></p>", "<p>", "IF", "</p>", "<p>", "FONT_COLOR", "</p>"});
  EXPECT_EQ(f.Page_Lines, attendu);
  // The French page takes its example from field 8, where END is not indented, so a mix-up with
  // field J would show here.
  EXPECT_EQ(f.Example_List, (std::vector<std::string>{"COLOR 255", "END"}));
  // Accents reach the viewer through the 1252 table.
  EXPECT_TRUE(f.Viewer->toPlainText().contains(QString::fromUtf8("Paramètre: 1")));
  // French IF page: French description, errors and example.
  f.Show_Keyword_Page(1);
  for (const char* l : {"SI UNE CONDITION EST VRAIE", "Ex\xE9" "cute les lignes si X&lt;3 &amp; A &lt;&gt; B.",
                        "(33) Expression logique incorrecte : ", "REM Fran\xE7" "ais"})
    EXPECT_NE(std::find(f.Page_Lines.begin(), f.Page_Lines.end(), l), f.Page_Lines.end()) << l;
}

namespace {

// Boxes are answered at once: no test waits on a dialog.
class Couche_Sans_Boites : public Couche_Plateforme {
 public:
  int Boite_Message(const std::string&, const std::string&, Genre_Boite, Boutons_Boite b) override {
    // Yes to a question and OK to anything else, so the code under test goes on along its
    // accepting path.
    return b == Boutons_Boite::Oui_Non ? Reponse_Oui : Reponse_OK;
  }
  // Returning false without touching the string means that no file was chosen.
  bool Dialogue_Fichier(QFileDialog&, std::string&) override { return false; }
  void Terminer_Application() override {}
};

class Manuel_Editeur : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(liens_.Valide());
    ancien_ = QDir::currentPath();
    dossier_ = Dossier_Temporaire();
    // The folder changes before the editor is made, because the manual looks for its KEYWORDS file
    // in the current folder during that construction. The platform layer is likewise installed
    // first, so that the editor never starts with another one.
    QDir::setCurrent(QString::fromStdString(dossier_));
    Installe_Plateforme(&couche_);
    f5_ = std::make_unique<TForm5>();
  }
  void TearDown() override {
    // The editor is destroyed first, while couche_ is still installed, so whatever its destruction
    // asks of the platform still reaches the test layer.
    f5_.reset();
    Installe_Plateforme(nullptr);
    QDir::setCurrent(ancien_);
  }
  Couche_Sans_Boites couche_;
  Dossier_Liens_Temporaire liens_;
  std::unique_ptr<TForm5> f5_;
  std::string dossier_;
  QString ancien_;
};

}  // namespace

TEST_F(Manuel_Editeur, LoadExampleOpensTheExampleOfTheLastPageInANewTab) {
  TForm8 f(f5_.get(), Base_Trois());
  struct Cas {
    uint8_t anglais;
    int record;
    std::string caption;
    std::string texte;
  };
  const std::vector<Cas> cas = {
      {1, 1, "IF X<3 & A <> B THEN.bas", "REM English\r\nIF 1<3 & 2 <> 3 THEN PRINT \"<yes>\"\r\nEND"},
      {2, 1, "IF X<3 & A <> B THEN.bas", "REM Fran\xE7" "ais\r\nIF 1<3 & 2 <> 3 THEN PRINT \"<oui>\"\r\nEND"},
      {1, 2, "COLOR C.bas", "COLOR 255\r\n  END"},
  };
  for (const Cas& c : cas) {
    f5_->FEnglish = c.anglais;
    // With an editor behind it, the window takes its language from FEnglish when the page is
    // built, so FEnglish is set just before. The button then loads the example of this page, not
    // of the row selected in the list.
    f.Show_Keyword_Page(c.record);
    const int avant = f5_->FPages->count();
    f.Button2->click();
    ASSERT_EQ(f5_->FPages->count(), avant + 1) << c.caption;
    // FNewSlot gives the slot just filled; it indexes both the captions and FEditors.
    const int n = f5_->FNewSlot;
    EXPECT_EQ(f5_->Caption_Slot(n), c.caption);
    EXPECT_EQ(Vers_1252(f5_->Panel0->text()), c.caption);
    // Line ends after the last line are removed before comparing, so a final line break in the
    // editor does not matter. The CR LF between lines and the spaces before END still have to
    // match.
    std::string texte = Vers_1252(f5_->FEditors[static_cast<size_t>(n)]->text());
    while (!texte.empty() && (texte.back() == '\n' || texte.back() == '\r')) texte.pop_back();
    EXPECT_EQ(texte, c.texte);
    // A freshly loaded example must not count as edited text.
    EXPECT_FALSE(f5_->FEditors[static_cast<size_t>(n)]->isModified());
    EXPECT_TRUE(f5_->Find1->isEnabled());
    EXPECT_TRUE(f5_->Replace1->isEnabled());
    EXPECT_EQ(f5_->width(), 820);
    EXPECT_EQ(f5_->height(), 600);
  }
  // With every slot taken nothing more happens.
  while (f5_->New_Source()) {
  }
  const int avant = f5_->FPages->count();
  f.Button2->click();
  EXPECT_EQ(f5_->FPages->count(), avant);
  // CLOSE hides the window.
  f.show();
  f.Button1->click();
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Manuel_Editeur, TheHelpMenuShowsTheManualReadFromTheCurrentFolder) {
  // The manual reads its base when the editor's windows are made.
  Ecrit_Fichier_Test(dossier_ + "/KEYWORDS", Base_Trois());
  // SetUp made an editor before the file existed, so a second one is needed to read it. The new
  // form is fully built before the assignment destroys the old one.
  f5_ = std::make_unique<TForm5>();
  ASSERT_NE(f5_->KeyWords2, nullptr);
  EXPECT_EQ(f5_->KeyWords2->text(), "Reference Manual");
  f5_->KeyWords2->trigger();
  ASSERT_NE(f5_->Form8, nullptr);
  EXPECT_TRUE(f5_->Form8->isVisible());
  EXPECT_EQ(Noms_Liste(*f5_->Form8), (std::vector<std::string>{"COLOR", "COLOR", "IF"}));
  // The page follows the language of the moment at the next activation.
  f5_->FEnglish = 0;
  // Changing FEnglish alone does not redraw the page, so the activation is called directly. Any
  // value tried here other than 1 gives French: 0 in this test, 2 in the others.
  f5_->Form8->FormActivate();
  // After the head come the title, the rule, three lines for the syntax and the opening tag of the
  // description, indexes 0 to 5, so index 6 is the description itself.
  EXPECT_EQ(f5_->Form8->Page_Lines[kTete.size() + 6], "COULEUR DU TEXTE");
  f5_->FEnglish = 1;
  // Row 2 of the sorted list is IF, record 1 of the base. Selecting it rebuilds the page at once
  // in the new language, with no activation.
  f5_->Form8->ListBox1->setCurrentRow(2);
  EXPECT_EQ(f5_->Form8->Page_Syntax, "IF X<3 & A <> B THEN");
  EXPECT_EQ(f5_->Form8->Page_Lines[kTete.size() + 6], "IF A CONDITION HOLDS");
}

namespace {

// Every record of a base has a page in both languages holding every
// line of the record (escaped), and its example.
void Verifie_Pages(const std::string& base) {
  TForm8 f(nullptr, base);
  const std::vector<std::string> lignes = Lignes_Base_Mots_Cles(base);
  // The markers each page must show: 0, 1 and 9 are common to both languages, the rest belong to
  // one. Fields a and C are in neither list, so their lines are not looked for.
  const std::string anglais = "0 1 B D E G H I J 9", francais = "0 1 2 3 4 5 6 7 8 9";
  int numero = 0;
  for (size_t i = 0; i < lignes.size() && lignes[i] != "F"; ++i) {
    // Records are counted from 1 at each "0" line, so numero matches the number Show_Keyword_Page
    // expects.
    if (lignes[i] != "0") continue;
    ++numero;
    // The record's fields.
    std::map<char, std::vector<std::string>> champs;
    char m = '0';
    // The test k > i lets the record's own "0" through as its first marker; the next "0" or the
    // "F" ends the record.
    for (size_t k = i; k < lignes.size() && lignes[k] != "F" && !(k > i && lignes[k] == "0"); ++k) {
      // Any line of a single character is taken as a marker, so a lone "-" under field 9 opens a
      // field of its own and adds no line to 9.
      if (lignes[k].size() == 1) {
        m = lignes[k][0];
        continue;
      }
      champs[m].push_back(lignes[k]);
    }
    for (int langue : {1, 2}) {
      f.Applique_Langue(langue);
      f.Show_Keyword_Page(numero);
      const std::string& liste = langue == 1 ? anglais : francais;
      std::string page;
      for (const std::string& l : f.Page_Lines) page += l + "\n";
      for (char c : liste) {
        if (c == ' ') continue;
        // The page shows the first line of a syntax field of several lines
        // (the others are in the syntax detail).
        const std::vector<std::string>& l_champ = champs[c];
        const size_t n = c == '1' ? std::min<size_t>(l_champ.size(), 1) : l_champ.size();
        for (size_t k = 0; k < n; ++k)
          EXPECT_NE(page.find(Echappe_Html(l_champ[k])), std::string::npos)
              << champs['0'][0] << " (" << langue << ") field " << c << ": " << l_champ[k];
      }
      // The example is compared whole and unescaped, with field J for English and 8 for French,
      // whereas the page search above looks for escaped text in any place.
      EXPECT_EQ(f.Example_List, champs[langue == 1 ? 'J' : '8']) << champs['0'][0];
    }
  }
}

}  // namespace

TEST(Manuel, EveryCarriedRecordHasAPageHoldingItsLines) {
  std::string base;
  // The base is read from the built editor binary itself, so the check covers the records the
  // program really carries.
  ASSERT_TRUE(Lit_Ressource_Fichier(MERIDOLAN_EDITOR_BINARY, "KEYWORDS", "RCDATA", base));
  Verifie_Pages(base);
  // The same on a generated base holding the example record of the source.
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/noms.txt",
                     Lit_Fichier_Test(std::string(MERIDOLAN_SOURCE_DIR) + "/editor/mots_cles/noms.txt"));
  // The fixture is copied under the name part01.txt beside the list of names, and the generator
  // then reads this folder. It must produce exactly one record before the pages are checked.
  Ecrit_Fichier_Test(dossier + "/part01.txt",
                     Lit_Fichier_Test(std::string(MERIDOLAN_SOURCE_DIR) + "/tests/fixtures/mots_cles/part00.txt"));
  Resultat_Mots_Cles r = Genere_Base_Dossier(dossier);
  ASSERT_EQ(r.nombre, 1);
  Verifie_Pages(r.base);
}
