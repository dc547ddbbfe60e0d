// The help windows: the documents the editor carries, their contents links,
// the windows' layout, the Help menu's items, closing that only hides, and
// the language of each window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "editor/aide.h"
#include "editor/outils.h"
#include "editor/unit5.h"
#include "platform/dialogs.h"
#include "tests/harness.h"

namespace {

// The names of the anchors a document holds.
std::set<QString> Ancres(const QTextDocument& d) {
  // Anchor names sit in the character formats, so the walk goes through the blocks and, inside
  // each, through its fragments. The set merges a name that several fragments carry, which suits
  // the membership test made on the result.
  std::set<QString> r;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      for (const QString& n : it.fragment().charFormat().anchorNames()) r.insert(n);
  return r;
}

// The in-document links of an HTML text, in order.
std::vector<QString> Liens(const QString& html) {
  std::vector<QString> r;
  // The capture takes what stands between the # and the closing quote: href="#top" gives "top". An
  // href that does not begin with # is not matched, so links to other places never enter the list.
  static const QRegularExpression lien(R"re(href="#([^"]*)")re");
  for (auto it = lien.globalMatch(html); it.hasNext();) r.push_back(it.next().captured(1));
  return r;
}

// Both names of a model go in, English then French, so a test can run over the documents without
// caring for the pairing.
std::vector<std::string> Noms_Documents() {
  std::vector<std::string> r;
  for (const Modele_Aide& m : kModeles_Aide) {
    r.push_back(m.document_anglais);
    r.push_back(m.document_francais);
  }
  return r;
}

// Documents are looked up in the executable set here, not in the running test program. TearDown
// points back to the program itself, so that a later test does not inherit the editor's binary.
class Aide : public ::testing::Test {
 protected:
  void SetUp() override { Fixe_Executable_Editeur(MERIDOLAN_EDITOR_BINARY); }
  void TearDown() override { Fixe_Executable_Editeur("/proc/self/exe"); }
};

}  // namespace

TEST_F(Aide, TheEditorCarriesEighteenDocumentsWhoseContentsReachTheirAnchors) {
  const std::vector<std::string> noms = Noms_Documents();
  // A set drops duplicates, so equal sizes mean that no two models share a document name.
  ASSERT_EQ(std::set<std::string>(noms.begin(), noms.end()).size(), noms.size());
  for (const std::string& nom : noms) {
    SCOPED_TRACE(nom);
    std::string octets;
    ASSERT_TRUE(Lit_Document_Aide(nom, octets));
    const QString html = Depuis_1252(octets);
    EXPECT_TRUE(html.contains("charset=windows-1252"));
    EXPECT_TRUE(html.contains("<title>"));
    QTextBrowser vue;
    vue.setHtml(html);
    EXPECT_FALSE(vue.documentTitle().isEmpty());
    const std::set<QString> ancres = Ancres(*vue.document());
    const std::vector<QString> liens = Liens(html);
    // Needed before the loop below, which would pass without checking anything if the pattern
    // matched no link.
    ASSERT_GT(liens.size(), 2u);
    for (const QString& l : liens) EXPECT_TRUE(ancres.count(l)) << l.toStdString();
  }
}

TEST_F(Aide, EachFrenchDocumentHasTheContentsOfItsEnglishTwin) {
  for (const Modele_Aide& m : kModeles_Aide) {
    std::string en, fr;
    ASSERT_TRUE(Lit_Document_Aide(m.document_anglais, en));
    ASSERT_TRUE(Lit_Document_Aide(m.document_francais, fr));
    // The lists are compared in order, so a section moved in one language fails as well as a
    // missing one. The inequality that follows catches the same text stored under both names.
    EXPECT_EQ(Liens(Depuis_1252(en)), Liens(Depuis_1252(fr))) << m.document_anglais;
    EXPECT_NE(en, fr);
  }
  // The French texts keep their accented letters as single 1252 bytes.
  std::string fr;
  ASSERT_TRUE(Lit_Document_Aide("MAIN_HTML_FR_PART_06", fr));
  // The search runs on the raw bytes, before any conversion: in UTF-8 the letter would be the two
  // bytes C3 A9 and would not be found. The escape ends after E9 because p is not a hexadecimal
  // digit.
  EXPECT_NE(fr.find("R\xE9pertoires"), std::string::npos);
}

TEST_F(Aide, LinksFollowAnchorsOfTheDocumentOnly) {
  TForm_Aide f(kModeles_Aide[0], nullptr);
  f.show();
  // A small view, so that the anchors lie below its first page.
  f.Viewer->resize(400, 120);
  // The new size must be laid out first, otherwise the scroll bar may still have the range of the
  // larger view.
  QApplication::processEvents();
  QScrollBar* barre = f.Viewer->verticalScrollBar();
  std::string octets;
  ASSERT_TRUE(Lit_Document_Aide(kModeles_Aide[0].document_anglais, octets));
  const std::vector<QString> liens = Liens(Depuis_1252(octets));
  ASSERT_FALSE(liens.empty());
  QString dernier;  // the last section of the contents
  // Each link other than "top" overwrites the one before, which leaves the last. A section far
  // down the text is what makes the scroll value below differ from 0.
  for (const QString& l : liens)
    if (l != "top") dernier = l;
  // Emitting the signal runs the window's handler as a click would, without having to find the
  // link's position on the screen.
  emit f.Viewer->anchorClicked(QUrl("#" + dernier));
  const int place = barre->value();
  EXPECT_GT(place, 0);
  // "other.html#top" is the subtle case: its fragment exists in this document, so a handler that
  // looked at the fragment alone would jump to the title. The scroll value must stay where the
  // last section put it.
  for (const char* dehors : {"https://example.com/", "file:///etc/passwd", "other.html#top", "mailto:a@b.c"}) {
    emit f.Viewer->anchorClicked(QUrl(dehors));
    EXPECT_EQ(barre->value(), place) << dehors;
  }
  // An empty source shows that the browser itself never navigated. With openLinks off,
  // QTextBrowser leaves a clicked link to the handler.
  EXPECT_EQ(f.Viewer->source(), QUrl());
  EXPECT_FALSE(f.Viewer->openLinks());
  EXPECT_FALSE(f.Viewer->openExternalLinks());
  // Back to the title (the heading's margin stays above it).
  emit f.Viewer->anchorClicked(QUrl("#top"));
  EXPECT_LT(barre->value(), 20);
}

TEST_F(Aide, WindowsAreMadeAsTheFamilyLaysThemOut) {
  for (const Modele_Aide& m : kModeles_Aide) {
    SCOPED_TRACE(m.classe);
    TForm_Aide f(m, nullptr);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Vers_1252(f.windowTitle()), m.titre_anglais);
    EXPECT_EQ(f.geometry().top(), 160);
    EXPECT_EQ(f.geometry().left(), 0);
    EXPECT_EQ(f.height(), 558);
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_EQ(f.Viewer->geometry(), QRect(0, 0, f.width() - 2, f.height() - 30));
    EXPECT_EQ(f.Button1->geometry(), QRect(0, f.height() - 30, f.width() - 2, 25));
    EXPECT_EQ(f.Button1->text(), "CLOSE");
    EXPECT_FALSE(f.Active_Une_Fois);
    EXPECT_FALSE(f.Viewer->toPlainText().isEmpty());
    // A resize before the first activation leaves the parts in place.
    f.resize(700, 400);
    // Called by hand because Qt holds back the resize event of a window that is not shown. While
    // Active_Une_Fois is false the call changes nothing, so the viewer keeps 558 - 30 = 528.
    f.FormResize();
    EXPECT_EQ(f.Viewer->height(), 558 - 30);
    f.FormActivate();
    EXPECT_TRUE(f.Active_Une_Fois);
    f.FormResize();
    // For 700 by 400 the viewer gets 700 - 2 = 698 and 400 - 30 = 370. The button now starts at
    // 400 - 26 = 374, not at height - 30 as when the window was made, which leaves a gap of 4
    // below the viewer.
    EXPECT_EQ(f.Viewer->geometry(), QRect(0, 0, 698, 370));
    EXPECT_EQ(f.Button1->geometry(), QRect(0, 374, 698, 25));
  }
}

TEST_F(Aide, TheLanguageReloadsEachDocumentAtItsTop) {
  struct Cas {
    int lang;
    bool anglais;
  };
  for (const Modele_Aide& m : kModeles_Aide) {
    SCOPED_TRACE(m.classe);
    TForm_Aide f(m, nullptr);
    f.show();
    f.Viewer->resize(400, 120);
    QApplication::processEvents();
    // The window starts in English, so the order French, English, French makes each step change
    // the document. Code 1 selects English; 0 and 2 both give French.
    for (const Cas c : {Cas{0, false}, Cas{1, true}, Cas{2, false}}) {
      // Scrolled to the end first, so that the value 0 checked afterwards can come only from the
      // reload.
      f.Viewer->verticalScrollBar()->setValue(f.Viewer->verticalScrollBar()->maximum());
      f.Applique_Langue(c.lang);
      EXPECT_EQ(Vers_1252(f.windowTitle()), c.anglais ? m.titre_anglais : m.titre_francais);
      EXPECT_EQ(f.Button1->text(), c.anglais || !m.bouton_traduit ? "CLOSE" : "FERMER");
      std::string octets;
      ASSERT_TRUE(Lit_Document_Aide(c.anglais ? m.document_anglais : m.document_francais, octets));
      // The expected text goes through a second browser, so both sides have had the same HTML
      // rendering and differ only if the wrong document was loaded.
      QTextBrowser attendu;
      attendu.setHtml(Depuis_1252(octets));
      EXPECT_EQ(f.Viewer->toPlainText(), attendu.toPlainText());
      EXPECT_EQ(f.Viewer->verticalScrollBar()->value(), 0);
    }
  }
  // The events window keeps its English button.
  EXPECT_FALSE(kModeles_Aide[8].bouton_traduit);
  EXPECT_STREQ(kModeles_Aide[8].classe, "TForm12");
}

TEST_F(Aide, AMissingDocumentLeavesTheViewerEmpty) {
  Fixe_Executable_Editeur("/proc/self/exe");  // the test program carries no documents
  const QString ancien = QDir::currentPath();
  QTemporaryDir vide;
  // The current folder is the second place searched, so it must be an empty one before the window
  // is built.
  QDir::setCurrent(vide.path());
  TForm_Aide f(kModeles_Aide[2], nullptr);
  EXPECT_TRUE(f.Viewer->toPlainText().isEmpty());
  // A file of that name in the current folder serves when the resource is missing.
  Ecrit_Fichier_Test(vide.path().toStdString() + "/HINTS_HTML_EN", "<html><body><h1>Local</h1></body></html>");
  f.Charge_Document("HINTS_HTML_EN");
  EXPECT_EQ(f.Viewer->toPlainText(), "Local");
  // Must come before the end of the test, where the temporary folder is deleted. The checks above
  // are EXPECT, not ASSERT, so a failed one still reaches this line.
  QDir::setCurrent(ancien);
}

namespace {

// Answers OK to a message box at once, so that none can hold up a test by waiting for a user.
class Couche_Aide : public Couche_Plateforme {
 public:
  int Boite_Message(const std::string&, const std::string&, Genre_Boite, Boutons_Boite) override {
    return Reponse_OK;
  }
};

// Adds the main form to the documents' fixture. The platform layer is installed before the form is
// built and removed after it is destroyed, so the form has the layer for its whole life.
class Menu_Aide : public Aide {
 protected:
  void SetUp() override {
    Aide::SetUp();
    ASSERT_TRUE(liens_.Valide());
    Installe_Plateforme(&couche_);
    f_ = std::make_unique<TForm5>();
  }
  void TearDown() override {
    f_.reset();
    Installe_Plateforme(nullptr);
    Aide::TearDown();
  }
  Dossier_Liens_Temporaire liens_;
  Couche_Aide couche_;
  std::unique_ptr<TForm5> f_;
};

}  // namespace

TEST_F(Menu_Aide, EachItemShowsTheWindowOfThePartItNames) {
  struct Cas {
    QAction* item;
    std::string caption;
  };
  // The item names do not follow the part numbers: UsersGuidePart1 opens Part 3 and
  // UsersGuidePart3Drawing1 opens Part 4. The captions are the reference here, so do not "correct"
  // a pair from its name.
  const std::vector<Cas> cas = {
      {f_->KeyWords1, "MERIDOLAN HELP : User's Guide Part 1 : Reference Language"},
      {f_->UsersGuidePart2Reference1, "MERIDOLAN HELP : User's Guide Part 2 : System Objects"},
      {f_->UsersGuidePart1, "MERIDOLAN HELP : User's Guide Part 3 : Drawing"},
      {f_->UsersGuidePart3Drawing1, "MERIDOLAN HELP : User's Guide Part 4 : SCENE2D and Sprites"},
      {f_->UsersGuidePart5SCENE3Dand3DObjects1, "MERIDOLAN HELP : User's Guide Part 5 : SCENE3D and 3D Objects"},
      {f_->UsersGuidePart6FilesandDirectories1, "MERIDOLAN HELP : User's Guide Part 6 : Files and Directories"},
      {f_->UsersGuidePart7System1, "MERIDOLAN HELP : User's Guide Part 7 : System"},
      {f_->Hints1, "MERIDOLAN HELP : Hints"},
      {f_->Events1, "MERIDOLAN HELP : Events"},
  };
  for (TForm_Aide* a : f_->Fenetres_Aide()) EXPECT_FALSE(a->isVisible());
  for (const Cas& c : cas) {
    c.item->trigger();
    std::vector<std::string> visibles;
    for (TForm_Aide* a : f_->Fenetres_Aide())
      if (a->isVisible()) visibles.push_back(Vers_1252(a->windowTitle()));
    // Exactly one visible window is required, which also catches an item that opens a second one.
    // Hiding them afterwards gives the next item the same start.
    ASSERT_EQ(visibles.size(), 1u) << c.caption;
    EXPECT_EQ(visibles[0], c.caption);
    for (TForm_Aide* a : f_->Fenetres_Aide()) a->hide();
  }
  // Not modal: several stay open beside the editor.
  f_->UsersGuidePart1->trigger();
  f_->Hints1->trigger();
  EXPECT_TRUE(f_->Form22->isVisible());
  EXPECT_TRUE(f_->Form7->isVisible());
  EXPECT_FALSE(f_->Form7->isModal());
}

TEST_F(Menu_Aide, ClosingOnlyHidesAndKeepsThePlace) {
  TForm_Aide* f = f_->Form22;
  f_->UsersGuidePart1->trigger();
  f->Viewer->resize(400, 120);
  QApplication::processEvents();
  QScrollBar* barre = f->Viewer->verticalScrollBar();
  ASSERT_GT(barre->maximum(), 0);
  // Half way down differs from both ends, so a reload, which goes back to 0, would show up in the
  // comparison.
  barre->setValue(barre->maximum() / 2);
  const int place = barre->value();
  const std::string texte = Vers_1252(f->Viewer->toPlainText());

  // The window must survive its closing: f and barre are used again below, and the final pointer
  // comparison would fail if the form had made a new one.
  f->close();  // the close box
  EXPECT_FALSE(f->isVisible());
  f_->UsersGuidePart1->trigger();
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(barre->value(), place);

  f->Button1->click();
  EXPECT_FALSE(f->isVisible());
  f_->UsersGuidePart1->trigger();
  EXPECT_EQ(barre->value(), place);
  EXPECT_EQ(Vers_1252(f->Viewer->toPlainText()), texte);
  EXPECT_EQ(f_->Form22, f);
}

TEST_F(Menu_Aide, ToolItemsShowTheirWindows) {
  struct Cas {
    QAction* item;
    QWidget* fenetre;
    const char* caption;
  };
  // The forms are of different types; the casts to QWidget bring them into one table, since the
  // loop needs no more than visibility, title and closing.
  const std::vector<Cas> cas = {
      {f_->Strings1, static_cast<QWidget*>(f_->Form16), "STRINGS"},
      {f_->Scancode1, static_cast<QWidget*>(f_->Form20), "CODES"},
      {f_->Color1, static_cast<QWidget*>(f_->Form17), "RGB -> COLOR"},
      {f_->ColorRGB1, static_cast<QWidget*>(f_->Form19), "COLOR -> RGB"},
      {f_->System1, static_cast<QWidget*>(f_->Form18), "SYSTEM TEST"},
  };
  for (const Cas& c : cas) {
    EXPECT_FALSE(c.fenetre->isVisible()) << c.caption;
    c.item->trigger();
    EXPECT_TRUE(c.fenetre->isVisible()) << c.caption;
    EXPECT_EQ(c.fenetre->windowTitle(), c.caption);
    c.fenetre->close();
    EXPECT_FALSE(c.fenetre->isVisible()) << c.caption;
  }
}
