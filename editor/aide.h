#pragma once
// The help windows: the user's guide in seven parts, the hints and the
// events. One family of windows that differ only in caption and document;
// each shows an HTML document (Windows-1252) that the editor carries as a
// resource in English and in French, and follows the links inside it.
#include <QWidget>
#include <cstdint>
#include <string>

class QPushButton;
class QTextBrowser;
class QUrl;

// What one window of the family shows.
struct Modele_Aide {
  const char* classe;          // TForm6, TForm21...
  const char* titre_anglais;   // window caption
  const char* titre_francais;
  const char* document_anglais;  // resource name (type RCDATA)
  const char* document_francais;
  bool bouton_traduit;  // the events window's button keeps "CLOSE"
};

// The nine windows in the order of the Help menu.
inline constexpr int kFenetres_Aide = 9;
extern const Modele_Aide kModeles_Aide[kFenetres_Aide];

// The bytes of a help document: the editor's resource of that name, else a
// file of that name in the current folder. False when neither exists.
bool Lit_Document_Aide(const std::string& nom, std::string& octets);

class TForm_Aide : public QWidget {
 public:
  TForm_Aide(const Modele_Aide& modele, QWidget* parent);
  const Modele_Aide& Modele;
  QTextBrowser* Viewer;
  QPushButton* Button1;
  bool Active_Une_Fois = false;

  void FormActivate();
  void FormResize();
  void Button1Click();
  // Loads a document into the viewer and scrolls to its top (a missing
  // document leaves the viewer empty).
  void Charge_Document(const std::string& nom);
  // Caption, button and document of a language (1 English, else French).
  void Applique_Langue(int lang);
  // Shows the window and brings it to the front (the menu items' handlers).
  void Montre_Devant();
  // A link of the document: an anchor of the same document is followed,
  // anything else is left alone.
  void Suit_Lien(const QUrl& lien);

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
};
