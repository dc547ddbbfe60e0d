// Unit8: the reference manual window.
#include "editor/unit8.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

#include <algorithm>

#include "common/cp1252.h"
#include "common/resources.h"
#include "editor/unit5.h"

namespace {

// Turns the bytes of the keyword base into an HTML manual page. Cree splits the bytes into
// Base_List and fills the sorted list. Selecting a name there leads through Find_Keyword_Record to
// a record number, from which Show_Keyword_Page builds the page with Champ. That page leaves
// Page_Syntax and Example_List behind, and Button2Click loads them into a new tab. Text stays in
// Windows-1252 bytes throughout and is converted only where it meets a Qt widget.
constexpr int kLargeur_Liste = 240;

}  // namespace

bool Lit_Base_Mots_Cles(std::string& octets) {
  if (Lit_Ressource_Fichier(Executable_Editeur(), "KEYWORDS", "RCDATA", octets)) return true;
  QFile f(QDir::current().filePath("KEYWORDS"));
  if (!f.open(QIODevice::ReadOnly)) {
    octets.clear();
    return false;
  }
  octets = f.readAll().toStdString();
  return true;
}

// Empty lines are kept, but a final line break adds none: "A\r\n\r\nB\r\n" gives "A", "" and "B".
std::vector<std::string> Lignes_Base_Mots_Cles(std::string_view texte) {
  std::vector<std::string> lignes;
  size_t debut = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != '\r' && texte[i] != '\n') continue;
    lignes.emplace_back(texte.substr(debut, i - debut));
    // Skips the LF of a CR LF pair; otherwise each such pair would add an empty line.
    if (texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    debut = i + 1;
  }
  if (debut < texte.size()) lignes.emplace_back(texte.substr(debut));
  return lignes;
}

// Working byte by byte means the & of an entity just written is never escaped again. Quotes pass
// unchanged, so the result suits text between tags, not attribute values.
std::string Echappe_Html(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (char c : texte) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      default: r += c;
    }
  }
  return r;
}

TForm8::TForm8(TForm5* form5) : QWidget(nullptr), form5_(form5) {
  std::string base;
  // The result can be ignored: on failure the base is empty, and Cree then builds a window with an
  // empty list.
  Lit_Base_Mots_Cles(base);
  Cree(base);
}

TForm8::TForm8(TForm5* form5, const std::string& base) : QWidget(nullptr), form5_(form5) {
  Cree(base);
}

void TForm8::Cree(const std::string& base) {
  // 1. Layout.
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0, 128, 128));  // teal
  setPalette(p);
  setAutoFillBackground(true);
  int largeur_ecran = 1024;
  if (QScreen* ecran = QApplication::primaryScreen()) largeur_ecran = ecran->availableGeometry().width();
  setGeometry(0, 160, largeur_ecran - 50, 558);

  ListBox1 = new QListWidget(this);
  // On a window 974 wide and 558 high, the list starts at x = 733, the viewer is 732 by 529, and
  // the two buttons are 366 wide at y = 533.
  ListBox1->setGeometry(width() - kLargeur_Liste - 1, 1, kLargeur_Liste, height() - 2);
  Viewer = new QTextBrowser(this);
  Viewer->setOpenLinks(false);
  Viewer->setGeometry(1, 1, width() - kLargeur_Liste - 2, height() - 29);
  const int demi = (width() - kLargeur_Liste - 2) / 2;
  Button2 = new QPushButton("LOAD EXAMPLE", this);
  Button2->setGeometry(1, Viewer->height() + 4, demi, 25);
  Button1 = new QPushButton("CLOSE", this);
  Button1->setGeometry(demi + 1, Viewer->height() + 4, demi, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  // Has to follow the creation of both buttons, since it sets their texts.
  Applique_Langue(form5_ ? (form5_->FEnglish == 1 ? 1 : 2) : 1);

  // 2. The base up to its first line "F"; each name goes to the list.
  std::vector<std::string> lignes = Lignes_Base_Mots_Cles(base);
  std::vector<std::string> noms;
  for (size_t i = 0; i < lignes.size(); ++i) {
    Base_List.push_back(lignes[i]);
    if (lignes[i] == "F") break;
    if (lignes[i] == "0" && i + 1 < lignes.size()) {
      // The name is consumed together with its "0", so a record named "F" or "0" neither ends the
      // base nor starts another record.
      Base_List.push_back(lignes[++i]);
      noms.push_back(lignes[i]);
    }
  }
  // The list's own order: case-insensitive.
  std::stable_sort(noms.begin(), noms.end(), [](const std::string& a, const std::string& b) {
    return Depuis_1252(a).compare(Depuis_1252(b), Qt::CaseInsensitive) < 0;
  });
  for (const std::string& n : noms) ListBox1->addItem(Depuis_1252(n));
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  // This signal covers the keyboard and setCurrentRow, while itemClicked also rebuilds the page
  // when the current row is clicked again. Connected before setCurrentRow(0), it makes that call
  // show the first page.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  hide();
}

// form5_ is read at each call, so a language changed there takes effect on the next page built;
// langue_ counts only without form5_.
int TForm8::Langue_Courante() const {
  if (form5_) return form5_->FEnglish == 1 ? 1 : 2;
  return langue_;
}

void TForm8::Applique_Langue(int lang) {
  langue_ = lang == 2 ? 2 : 1;
  setWindowTitle(langue_ == 1 ? QStringLiteral("MERIDOLAN HELP : Reference Manual")
                              : QStringLiteral("AIDE de MERIDOLAN : Manuel de R\u00E9f\u00E9rence"));
  Button1->setText(langue_ == 1 ? "CLOSE" : "FERMER");
  Button2->setText(langue_ == 1 ? "LOAD EXAMPLE" : "CHARGER L'EXEMPLE");
}

// Numbers records by counting "0" lines, exactly as Show_Keyword_Page does; the two walks must
// stay in step. In "0", "A", "1", "x", "0", "B", the name "B" gives 2.
int TForm8::Find_Keyword_Record(const std::string& nom) const {
  int numero = 0;
  for (size_t i = 0; i < Base_List.size(); ++i) {
    if (Base_List[i] != "0") continue;
    ++numero;
    if (i + 1 < Base_List.size() && Base_List[i + 1] == nom) return numero;
    ++i;  // the name line is no marker
  }
  return 0;
}

// Markers match whole lines only, so "10" is content. For "0", "CLS", "1", "CLS", "2", the call
// Champ(0, '1', '2') returns the single line "CLS". A field absent from the record gives an empty
// result, because the search stops at the next "0" or "F".
std::vector<std::string> TForm8::Champ(size_t debut, char marqueur, char fin) const {
  std::vector<std::string> r;
  const std::string m(1, marqueur), f(1, fin);
  size_t i = debut + 2;  // past the line "0" and the name
  while (i < Base_List.size() && Base_List[i] != m && Base_List[i] != "0" && Base_List[i] != "F")
    ++i;
  if (i >= Base_List.size() || Base_List[i] != m) return r;
  for (++i; i < Base_List.size(); ++i) {
    const std::string& l = Base_List[i];
    if (l == f || l == "0" || l == "F") break;
    r.push_back(l);
  }
  return r;
}

void TForm8::Show_Keyword_Page(int n) {
  // Find_Keyword_Record's 0 ends here, leaving the previous page, syntax and example in place.
  if (n < 1) return;
  // The size stands for "not found", so the test after the loop rejects both a number past the
  // last record and a final "0" without a name.
  size_t debut = Base_List.size();
  int numero = 0;
  for (size_t i = 0; i < Base_List.size(); ++i) {
    if (Base_List[i] != "0") continue;
    if (++numero == n) {
      debut = i;
      break;
    }
    ++i;
  }
  if (debut + 1 >= Base_List.size()) return;
  const bool en = Langue_Courante() == 1;
  const std::string& nom = Base_List[debut + 1];
  std::vector<std::string>& p = Page_Lines;
  p.clear();
  auto ajoute = [&p](std::initializer_list<std::string> lignes) {
    p.insert(p.end(), lignes.begin(), lignes.end());
  };
  // 1-2. Head and title.
  ajoute({"<html>", "<head>", "<title>Untitled Document</title>",
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">", "</head>",
          "<body bgcolor=\"#CCFFFF\">"});
  ajoute({"<p align=\"center\"><b><font color=\"#990000\" size=\"6\">MERIDOLAN : " +
              Echappe_Html(nom) + "</font></b></p>",
          "<hr>"});
  // 3. The syntax line.
  std::vector<std::string> syntaxe = Champ(debut, '1', '2');
  // Kept unescaped because Button2Click makes the tab's caption from it.
  Page_Syntax = syntaxe.empty() ? std::string() : syntaxe.front();
  ajoute({"<p align=\"center\"><b><font size=\"5\">", Echappe_Html(Page_Syntax),
          "</font></b></p>"});
  // 4. The description.
  std::vector<std::string> description = en ? Champ(debut, 'B', 'a') : Champ(debut, '2', 'B');
  ajoute({"<p align=\"center\"><b><font size=\"4\">",
          Echappe_Html(description.empty() ? std::string() : description.front()),
          "</font></b></p>"});
  // 5. Kind, parameters, group.
  ajoute({"<div align=\"center\">", "<ul>"});
  for (const std::string& l : en ? Champ(debut, 'D', '4') : Champ(debut, '3', 'D'))
    ajoute({"<li>", "<div align=\"left\"><b><font size=\"3\">", Echappe_Html(l), "</font></b></div>",
            "</li>"});
  ajoute({"</ul>", "</div>", "<hr>"});
  // 6. Action.
  ajoute({"<p><font size=\"4\"><b>ACTION</b></font></p>", "<blockquote>", "<blockquote>"});
  for (const std::string& l : en ? Champ(debut, 'E', '5') : Champ(debut, '4', 'E'))
    ajoute({"<p>", Echappe_Html(l), "</p>"});
  ajoute({"</blockquote>", "</blockquote>"});
  // 7. Syntax detail.
  std::vector<std::string> detail = en ? Champ(debut, 'G', '6') : Champ(debut, '5', 'G');
  p.push_back(en ? "<p><font size=\"4\"><b>SYNTAX : <font color=\"#FF0000\">"
                 : "<p><font size=\"4\"><b>SYNTAXE : <font color=\"#FF0000\">");
  p.push_back(detail.empty() ? std::string() : Echappe_Html(detail.front()));
  ajoute({"</font></b></font></p>", "<ul>"});
  // Starts at 1 because the first line already stands in the heading.
  for (size_t i = 1; i < detail.size(); ++i) ajoute({"<li>", Echappe_Html(detail[i]), "</li>"});
  p.push_back("</ul>");
  // 8. Use.
  p.push_back(en ? "<p><b><font size=\"4\">USE</font></b></p>"
                 : "<p><b><font size=\"4\">UTILISATION</font></b></p>");
  p.push_back("<ul>");
  for (const std::string& l : en ? Champ(debut, 'H', '7') : Champ(debut, '6', 'H'))
    ajoute({"<li>", Echappe_Html(l), "</li>"});
  p.push_back("</ul>");
  // 9. Errors.
  p.push_back(en ? "<p><b><font size=\"4\">ERROR</font></b></p>"
                 : "<p><b><font size=\"4\">ERREUR</font></b></p>");
  p.push_back("<ul>");
  for (const std::string& l : en ? Champ(debut, 'I', '8') : Champ(debut, '7', 'I'))
    ajoute({"<li>", Echappe_Html(l), "</li>"});
  p.push_back("</ul>");
  // 10. Example: shown escaped, kept raw for LOAD EXAMPLE.
  p.push_back(en ? "<p><b><font size=\"4\">EXAMPLE</font></b></p>"
                 : "<p><b><font size=\"4\">EXEMPLE</font></b></p>");
  Example_List.clear();
  for (const std::string& l : en ? Champ(debut, 'J', '9') : Champ(debut, '8', 'J')) {
    ajoute({"<p>", Echappe_Html(l), "</p>"});
    Example_List.push_back(l);
  }
  ajoute({"</ul>", "</blockquote>"});
  // 11. See also, up to the next record or the end of the base.
  p.push_back(en ? "<p><b><font size=\"4\">SEE ALSO</font></b></p>"
                 : "<p><b><font size=\"4\">EN RAPPORT</font></b></p>");
  for (const std::string& l : Champ(debut, '9', '0')) ajoute({"<p>", Echappe_Html(l), "</p>"});
  // 12. End.
  ajoute({"</body>", "</html>"});

  std::string document;
  for (const std::string& l : p) {
    document += l;
    document += '\n';
  }
  Viewer->setHtml(Depuis_1252(document));
}

void TForm8::ListBox1Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  // The list is sorted, so a row number is not a record number; the name is converted back to
  // Windows-1252 to match the bytes in Base_List.
  Show_Keyword_Page(Find_Keyword_Record(Vers_1252(item->text())));
}

// Rebuilding the page at each activation picks up a language changed meanwhile. The flag then lets
// FormResize act.
void TForm8::FormActivate() {
  ListBox1Click();
  active_une_fois_ = true;
}

void TForm8::Button1Click() { hide(); }

void TForm8::Button2Click() {
  if (!form5_ || !form5_->New_Source()) return;
  // Read only once New_Source has succeeded; caption and lines must go to the same slot.
  const int n = form5_->FNewSlot;
  const std::string caption = Page_Syntax + ".bas";
  form5_->Set_Caption_Slot(n, caption);
  form5_->Panel0->setText(Depuis_1252(caption));
  form5_->Charge_Lignes_Slot(n, Example_List);
  form5_->Find1->setEnabled(true);
  form5_->Replace1->setEnabled(true);
  form5_->resize(820, 600);
}

void TForm8::FormResize() {
  // Until the first activation, the layout made by Cree stands.
  if (!active_une_fois_ || !ListBox1) return;
  ListBox1->setGeometry(width() - ListBox1->width(), ListBox1->y(), ListBox1->width(), height() - 2);
  // The viewer is sized first because the buttons are placed from its height: with a window 600
  // high and buttons of 25, it gets 571 and they sit at y = 575. Button2 then copies Button1's y.
  Viewer->resize(width() - ListBox1->width() - 2, height() - Button1->height() - 4);
  const int demi = (width() - ListBox1->width() - 2) / 2;
  Button1->setGeometry(demi + 1, Viewer->height() + 4, demi, Button1->height());
  Button2->setGeometry(Button2->x(), Button1->y(), demi, Button2->height());
}

bool TForm8::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(e);
}

void TForm8::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FormResize();
}
