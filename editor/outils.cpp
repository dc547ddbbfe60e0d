// What the tool windows share, and the STRINGS window (TForm16): the code of
// a character and the character of a code, in Windows-1252.
#include "editor/outils.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <charconv>

#include "common/cp1252.h"

namespace {

constexpr const char* kEncore = "Try again";

}  // namespace

// Looks at the first UTF-16 unit alone. What follows it is ignored, and a surrogate is refused
// because half a pair is no character. A field holding A gives ASC("A") = 65.
std::string Texte_Asc(const QString& champ) {
  if (champ.isEmpty() || champ[0].isSurrogate()) return kEncore;
  const QString c(champ[0]);
  const std::string octet = Vers_1252(c);
  // A character the code page cannot hold comes back as '?'.
  if (octet == "?" && c != QLatin1Char('?')) return kEncore;
  // The cast to unsigned char keeps codes above 127 positive: é is byte 0xE9 and reads 233, where
  // a signed char would print -23.
  return "ASC(\"" + octet + "\") = " +
         std::to_string(static_cast<unsigned char>(octet[0]));
}

std::string Texte_Chr(const QString& champ) {
  const std::string texte = Vers_1252(champ);
  std::string_view chiffres = texte;
  // from_chars accepts a leading minus but no plus, so one plus is stripped by hand, and "+-5" is
  // refused since the minus would otherwise pass. It skips no spaces, and the check on fin refuses
  // whatever follows the digits, as in "65x".
  const bool plus = !chiffres.empty() && chiffres[0] == '+';
  if (plus) chiffres.remove_prefix(1);
  if (chiffres.empty() || (plus && chiffres[0] == '-')) return kEncore;
  int32_t n = 0;
  auto [fin, ec] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), n);
  if (ec != std::errc() || fin != chiffres.data() + chiffres.size()) return kEncore;
  // Keeps the low byte, so numbers outside 0-255 wrap while the text still shows n as read: 321
  // gives 65, "A", and -1 gives 255.
  const char c = static_cast<char>(static_cast<uint32_t>(n) & 0xFF);
  return "CHR$(" + std::to_string(n) + ") = \"" + std::string(1, c) + "\"";
}

// ---- pictures ----

Image_Outil::Image_Outil(int largeur, int hauteur, QWidget* parent)
    : QWidget(parent), Image(largeur, hauteur, QImage::Format_RGB32) {
  // QImage allocates its pixels without setting them, so they need a first colour before they are
  // painted or read.
  Image.fill(Qt::white);
  setFixedSize(largeur, hauteur);
  setCursor(Qt::CrossCursor);
}

void Image_Outil::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Image);
}

void Image_Outil::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint point = e->position().toPoint();
  // The receivers use the point to index the picture's pixels, so it must lie inside Image. The
  // second test is needed because calling an empty std::function throws.
  if (Image.rect().contains(point) && Sur_Relachement) Sur_Relachement(point);
}

// ---- the windows' frame ----

Fenetre_Outil::Fenetre_Outil(const uint8_t& anglais, QWidget* parent)
    : QWidget(parent, Qt::Window), FEnglish(anglais) {
  // Below the editor's main window, which shows only its bars.
  move(60, 160);
}

void Fenetre_Outil::Montre_Devant() {
  show();
  raise();
  activateWindow();
}

bool Fenetre_Outil::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(e);
}

void Fenetre_Outil::showEvent(QShowEvent* e) {
  // Showing a window and then activating it runs FormActivate twice, so every override must bear
  // being repeated.
  FormActivate();
  QWidget::showEvent(e);
}

std::string Fenetre_Outil::Texte(const char* anglais, const char* francais) const {
  // FEnglish refers to the caller's byte and is read at each call: 1 picks English, any other
  // value French. That byte must outlive the window.
  return FEnglish == 1 ? anglais : francais;
}

// ---- STRINGS ----

TForm16::TForm16(const uint8_t& anglais, QWidget* parent) : Fenetre_Outil(anglais, parent) {
  setWindowTitle("STRINGS");
  Label1 = new QLabel("ASC         Type a character :", this);
  Label2 = new QLabel("ASC(\"A\") = 65", this);
  Label3 = new QLabel("CHR$      Type a number (0-255):", this);
  Label4 = new QLabel("CHR$(65) = \"A\"", this);
  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Button1 = new QPushButton("Convert =>", this);
  Button2 = new QPushButton("Convert =>", this);
  for (QLineEdit* e : {Edit1, Edit2}) e->setFixedWidth(70);
  for (QLabel* l : {Label2, Label4}) {
    l->setMinimumWidth(150);
    l->setTextFormat(Qt::PlainText);
  }
  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0);
  grille->addWidget(Edit1, 0, 1);
  grille->addWidget(Button1, 0, 2);
  grille->addWidget(Label2, 0, 3);
  grille->addWidget(Label3, 1, 0);
  grille->addWidget(Edit2, 1, 1);
  grille->addWidget(Button2, 1, 2);
  grille->addWidget(Label4, 1, 3);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  resize(620, 100);
}

void TForm16::Button1Click() { Label2->setText(Depuis_1252(Texte_Asc(Edit1->text()))); }

void TForm16::Button2Click() { Label4->setText(Depuis_1252(Texte_Chr(Edit2->text()))); }

// Label2 and Label4 are left alone, so the last results stay when the window is activated again.
// The French text holds è as its Windows-1252 byte and has to pass through Depuis_1252.
void TForm16::Applique_Langue(int lang) {
  const bool en = lang == 1;
  Label1->setText(Depuis_1252(en ? "ASC         Type a character :" : "ASC         Tapez un caract\xE8re :"));
  Label3->setText(Depuis_1252(en ? "CHR$      Type a number (0-255):" : "CHR$      Taper un nombre (0-255):"));
  for (QPushButton* b : {Button1, Button2}) b->setText(en ? "Convert =>" : "Conversion =>");
}

void TForm16::FormActivate() { Applique_Langue(FEnglish); }
