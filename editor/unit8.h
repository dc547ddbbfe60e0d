#pragma once
// Unit8: the reference manual window TForm8. It lists the names of the
// keyword base (the editor's resource KEYWORDS), shows the page of the chosen
// record in the language of the moment, and loads the record's example into a
// new source tab.
//
// The base is Windows-1252 text: per record, fields made of a marker line of
// one character and content lines; the base ends at the first line "F".
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

class QListWidget;
class QPushButton;
class QTextBrowser;
class TForm5;

// The bytes of the keyword base: the resource KEYWORDS of the editor's
// executable, or else the file KEYWORDS of the current folder. False (and
// `octets` empty) when there is neither.
bool Lit_Base_Mots_Cles(std::string& octets);

// The lines of a text, each ended by CR LF, a lone CR or a lone LF.
std::vector<std::string> Lignes_Base_Mots_Cles(std::string_view texte);

// &, < and > written as HTML entities.
std::string Echappe_Html(std::string_view texte);

class TForm8 : public QWidget {
 public:
  // Reads the base (Lit_Base_Mots_Cles), fills the list and shows its first
  // page; the window stays hidden. form5 receives LOAD EXAMPLE's tabs and
  // gives the language of the pages (without it, the language of
  // Applique_Langue).
  explicit TForm8(TForm5* form5 = nullptr);
  // The same on the given base bytes.
  TForm8(TForm5* form5, const std::string& base);

  QListWidget* ListBox1 = nullptr;
  QPushButton* Button1 = nullptr;  // CLOSE
  QPushButton* Button2 = nullptr;  // LOAD EXAMPLE
  QTextBrowser* Viewer = nullptr;

  // The base's lines up to and including the first line "F".
  std::vector<std::string> Base_List;
  // The example lines of the page shown last, and its syntax line.
  std::vector<std::string> Example_List;
  std::string Page_Syntax;
  // The HTML lines of the page shown last.
  std::vector<std::string> Page_Lines;

  // The number (from 1) of the first record named `nom` exactly; 0 for none.
  int Find_Keyword_Record(const std::string& nom) const;
  // Builds the page of record n in the language of the moment and shows it.
  void Show_Keyword_Page(int n);

  void ListBox1Click();
  void FormActivate();
  void Button1Click();
  void Button2Click();
  void FormResize();

  // The caption in language lang (1 English, 2 French).
  void Applique_Langue(int lang);
  int Langue_Courante() const;

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Cree(const std::string& base);
  // The lines of the field `marqueur` of the record whose line "0" is at
  // `debut`, up to the line `fin` (or a line "0" or "F").
  std::vector<std::string> Champ(size_t debut, char marqueur, char fin) const;

  TForm5* form5_;
  int langue_ = 1;
  bool active_une_fois_ = false;
};
