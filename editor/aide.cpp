// The help windows (TForm6, TForm21 to TForm26, TForm7, TForm12).
#include "editor/aide.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

#include "common/cp1252.h"
#include "common/executable_file.h"
#include "common/resources.h"
#include "editor/unit5.h"

// Titles are Windows-1252 bytes and need Depuis_1252 before display. The first French title is
// split after \xE9 because the f that follows would otherwise be read as another hex digit of the
// escape.
const Modele_Aide kModeles_Aide[kFenetres_Aide] = {
    {"TForm6", "MERIDOLAN HELP : User's Guide Part 1 : Reference Language",
     "AIDE de MERIDOLAN : Manuel Utilisateur Partie 1 : Langage de R\xE9" "f\xE9rence",
     "MAIN_HTML_EN_PART_01", "MAIN_HTML_FR_PART_01", true},
    {"TForm21", "MERIDOLAN HELP : User's Guide Part 2 : System Objects",
     "AIDE de MERIDOLAN : Manuel Utilisateur Partie 2 : Objets Syst\xE8me", "MAIN_HTML_EN_PART_02",
     "MAIN_HTML_FR_PART_02", true},
    {"TForm22", "MERIDOLAN HELP : User's Guide Part 3 : Drawing",
     "AIDE de MERIDOLAN : Manuel Utilisateur Partie 3 : Dessin", "MAIN_HTML_EN_PART_03",
     "MAIN_HTML_FR_PART_03", true},
    {"TForm23", "MERIDOLAN HELP : User's Guide Part 4 : SCENE2D and Sprites",
     "AIDE de MERIDOLAN : Manuel Utilisateur Partie 4 : SCENE2D et Sprites", "MAIN_HTML_EN_PART_04",
     "MAIN_HTML_FR_PART_04", true},
    {"TForm24", "MERIDOLAN HELP : User's Guide Part 5 : SCENE3D and 3D Objects",
     "AIDE de MERIDOLAN : Manuel Utilisateur Partie 5 : SCENE3D et Objets 3D",
     "MAIN_HTML_EN_PART_05", "MAIN_HTML_FR_PART_05", true},
    {"TForm25", "MERIDOLAN HELP : User's Guide Part 6 : Files and Directories",
     "AIDE de MERIDOLAN : Manuel Utilisateur Partie 6 : Fichiers et R\xE9pertoires",
     "MAIN_HTML_EN_PART_06", "MAIN_HTML_FR_PART_06", true},
    {"TForm26", "MERIDOLAN HELP : User's Guide Part 7 : System",
     "AIDE de MERIDOLAN : Manuel Utilisateur Partie 7 : Syst\xE8me", "MAIN_HTML_EN_PART_07",
     "MAIN_HTML_FR_PART_07", true},
    {"TForm7", "MERIDOLAN HELP : Hints", "AIDE de MERIDOLAN : Conseils", "HINTS_HTML_EN",
     "HINTS_HTML_FR", true},
    {"TForm12", "MERIDOLAN HELP : Events", "AIDE de MERIDOLAN : Ev\xE9nements", "EVENTS_HTML_EN",
     "EVENTS_HTML_FR", false},
};

bool Lit_Document_Aide(const std::string& nom, std::string& octets) {
  if (Lit_Ressource_Fichier(Executable_Editeur(), nom, "RCDATA", octets)) return true;
  return Lit_Fichier_Entier(nom, octets);
}

// Builds the window in English; Applique_Langue switches it later. Modele is kept as a reference,
// so the entry passed in must outlive the window, as those of kModeles_Aide do. The viewer and
// button are children of the window and are deleted with it.
TForm_Aide::TForm_Aide(const Modele_Aide& modele, QWidget* parent)
    : QWidget(parent, Qt::Window), Modele(modele) {
  // Keeps FormResize idle until the first activation, so the layout set here stands while the
  // window is first shown.
  Active_Une_Fois = false;
  setObjectName(modele.classe);
  setWindowTitle(Depuis_1252(modele.titre_anglais));
  QPalette fond = palette();
  fond.setColor(QPalette::Window, QColor(0, 128, 128));  // teal
  setPalette(fond);
  setAutoFillBackground(true);
  // Without a screen the width falls back to 750; a 1920-pixel work area gives 1870.
  const QScreen* ecran = QGuiApplication::primaryScreen();
  const int largeur = ecran ? ecran->availableGeometry().width() - 50 : 750;
  setGeometry(0, 160, largeur, 558);
  Viewer = new QTextBrowser(this);
  // Links are ours to follow: only anchors of the same document.
  Viewer->setOpenLinks(false);
  Viewer->setOpenExternalLinks(false);
  Viewer->setGeometry(0, 0, width() - 2, height() - 30);
  Button1 = new QPushButton("CLOSE", this);
  Button1->setGeometry(0, height() - 30, width() - 2, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // With link opening turned off the viewer still emits anchorClicked, so a click reaches
  // Suit_Lien, which decides what to do.
  connect(Viewer, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { Suit_Lien(u); });
  Charge_Document(modele.document_anglais);
}

void TForm_Aide::Charge_Document(const std::string& nom) {
  std::string octets;
  // Whatever a failed read left in the buffer must not be displayed.
  if (!Lit_Document_Aide(nom, octets)) octets.clear();
  Viewer->setHtml(Depuis_1252(octets));
  // Moving the cursor can itself scroll the view, so the bars are set after it.
  Viewer->moveCursor(QTextCursor::Start);
  Viewer->verticalScrollBar()->setValue(0);
  Viewer->horizontalScrollBar()->setValue(0);
}

void TForm_Aide::Suit_Lien(const QUrl& lien) {
  // A link such as "#part" has a fragment and nothing else. "page.html#part" has a path and a web
  // address has a scheme and host, so both are ignored.
  const bool interne = lien.scheme().isEmpty() && lien.host().isEmpty() && lien.path().isEmpty() &&
                       lien.hasFragment();
  if (interne) Viewer->scrollToAnchor(lien.fragment());
}

// Reloads the document even when the language is unchanged, so the reader's place goes back to the
// top.
void TForm_Aide::Applique_Langue(int lang) {
  const bool en = lang == 1;
  setWindowTitle(Depuis_1252(en ? Modele.titre_anglais : Modele.titre_francais));
  Button1->setText(en || !Modele.bouton_traduit ? "CLOSE" : "FERMER");
  Charge_Document(en ? Modele.document_anglais : Modele.document_francais);
}

void TForm_Aide::FormActivate() { Active_Une_Fois = true; }

// Viewer and button follow the window: at a height of 558 the viewer gets 528 and the button
// starts at 532, its height unchanged. The button is placed from the viewer's new height, so the
// viewer is resized first.
void TForm_Aide::FormResize() {
  if (!Active_Une_Fois) return;
  Viewer->resize(width() - 2, height() - 30);
  Button1->move(Button1->x(), Viewer->height() + 4);
  Button1->resize(width() - 2, Button1->height());
}

void TForm_Aide::Button1Click() { hide(); }

// Showing alone would not bring forward a window that is already visible behind others.
void TForm_Aide::Montre_Devant() {
  show();
  raise();
  activateWindow();
}

// Activation is noted here and the event still goes on to QWidget for its normal handling.
bool TForm_Aide::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(e);
}

void TForm_Aide::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FormResize();
}

void TForm_Aide::closeEvent(QCloseEvent* e) {
  // Closing only hides: the document and its place stay for the next showing.
  hide();
  // An accepted event would let Qt go on with the close.
  e->ignore();
}
