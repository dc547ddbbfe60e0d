// Unit5: the About box, printing the source in front, and the find and
// replace commands of the Edit menu.
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include "common/cp1252.h"
#include "editor/unit14.h"
#include "editor/unit5.h"
#include "editor/unit5_recherche.h"
#include "platform/dialogs.h"

// Connects the Edit and File commands to a print job and to two search dialogs, and does the
// searching through the target range of Scintilla. A dialog only holds texts and options; its
// buttons call OnFind or OnReplace, which Branche_Impression_Recherche points at FindText and
// ReplaceText. These read the dialog, act on the editor in front through Cherche_Texte or
// Remplace_Texte, and end in Pas_Trouve when there is no hit. The caret is the only memory between
// two searches, so each one must leave it where the next should start.
// Branche_Impression_Recherche has to run before the other commands, as they use the dialogs
// without a null test.
bool Dialogue_Impression_Systeme(QPrinter& imprimante) {
  QPrintDialog dialogue(&imprimante);
  return dialogue.exec() == QDialog::Accepted;
}

void Bip_Systeme() { QApplication::beep(); }

// ---- The dialogs ----

Dialogue_Recherche::Dialogue_Recherche(bool remplacement, QWidget* parent)
    : QWidget(parent, Qt::Tool), remplacement_(remplacement) {
  auto* grille = new QGridLayout(this);
  Label_Cherche = new QLabel(this);
  Edit_Cherche = new QLineEdit(this);
  Edit_Cherche->setMinimumWidth(220);
  grille->addWidget(Label_Cherche, 0, 0);
  grille->addWidget(Edit_Cherche, 0, 1);
  // First free row under the text fields: 1 in a find dialog, 2 in a replace dialog, where row 1
  // holds the replacement. The rows below are counted from it.
  int ligne = 1;
  if (remplacement_) {
    Label_Remplace = new QLabel(this);
    Edit_Remplace = new QLineEdit(this);
    grille->addWidget(Label_Remplace, 1, 0);
    grille->addWidget(Edit_Remplace, 1, 1);
    ligne = 2;
  }
  Case_Mot = new QCheckBox(this);
  Case_Casse = new QCheckBox(this);
  if (remplacement_) {
    grille->addWidget(Case_Mot, ligne, 0, 1, 2);
    grille->addWidget(Case_Casse, ligne + 1, 0, 1, 2);
  } else {
    // The find dialog searches down at first and has no whole-word option.
    Case_Mot->hide();
    grille->addWidget(Case_Casse, ligne + 1, 0, Qt::AlignBottom);
    Direction = new QGroupBox(this);
    auto* d = new QHBoxLayout(Direction);
    Haut = new QRadioButton(Direction);
    Bas = new QRadioButton(Direction);
    Bas->setChecked(true);
    d->addWidget(Haut);
    d->addWidget(Bas);
    // Spans two rows so that the group sits beside the case box: with ligne at 1 it takes rows 1
    // and 2, and the box is at the bottom of row 2.
    grille->addWidget(Direction, ligne, 1, 2, 1, Qt::AlignRight);
  }
  auto* boutons = new QVBoxLayout;
  Bouton_Suivant = new QPushButton(this);
  Bouton_Suivant->setDefault(true);
  boutons->addWidget(Bouton_Suivant);
  if (remplacement_) {
    Bouton_Remplace = new QPushButton(this);
    Bouton_Tout = new QPushButton(this);
    boutons->addWidget(Bouton_Remplace);
    boutons->addWidget(Bouton_Tout);
    connect(Bouton_Remplace, &QPushButton::clicked, this, [this] {
      // An empty std::function throws when it is called, so a button pressed before the main
      // window has set its callback does nothing.
      if (OnReplace) OnReplace(false);
    });
    connect(Bouton_Tout, &QPushButton::clicked, this, [this] {
      if (OnReplace) OnReplace(true);
    });
  }
  Bouton_Annule = new QPushButton(this);
  boutons->addWidget(Bouton_Annule);
  boutons->addStretch();
  // The button column covers all the rows used: rows 0 to 2 in a find dialog, 0 to 3 in a replace
  // dialog.
  grille->addLayout(boutons, 0, 2, ligne + 2, 1);
  connect(Bouton_Suivant, &QPushButton::clicked, this, [this] {
    if (OnFind) OnFind();
  });
  // The window is a plain QWidget and not a QDialog, so the default button gets no Enter key by
  // itself; this link makes Enter in the search field act as Find Next.
  connect(Edit_Cherche, &QLineEdit::returnPressed, Bouton_Suivant, &QPushButton::click);
  // Cancel only hides the window, which keeps the texts and options for the next use.
  connect(Bouton_Annule, &QPushButton::clicked, this, &QWidget::hide);
  // Must come last, since it writes captions on the widgets created above.
  Applique_Langue(1);
}

QString Dialogue_Recherche::Texte_Cherche() const { return Edit_Cherche->text(); }
QString Dialogue_Recherche::Texte_Remplace() const { return Edit_Remplace ? Edit_Remplace->text() : QString(); }
// A replace dialog has no direction buttons, so Bas is null there and the answer is down.
bool Dialogue_Recherche::Vers_Le_Bas() const { return !Bas || Bas->isChecked(); }
bool Dialogue_Recherche::Casse() const { return Case_Casse->isChecked(); }
bool Dialogue_Recherche::Mot_Entier() const { return Case_Mot->isChecked(); }

// 1 selects English and any other value French. The widgets that only one kind of dialog has are
// tested for null first.
void Dialogue_Recherche::Applique_Langue(int lang) {
  const bool en = lang == 1;
  auto t = [en](const char* anglais, const char* francais) { return Depuis_1252(en ? anglais : francais); };
  setWindowTitle(remplacement_ ? t("Replace", "Remplacer") : t("Find", "Rechercher"));
  Label_Cherche->setText(t("Find what:", "Rechercher :"));
  if (Label_Remplace) Label_Remplace->setText(t("Replace with:", "Remplacer par :"));
  Case_Mot->setText(t("Match whole word only", "Mot entier uniquement"));
  Case_Casse->setText(t("Match case", "Respecter la casse"));
  if (Direction) {
    Direction->setTitle(t("Direction", "Direction"));
    Haut->setText(t("Up", "Haut"));
    Bas->setText(t("Down", "Bas"));
  }
  Bouton_Suivant->setText(t("Find Next", "Suivant"));
  if (Bouton_Remplace) Bouton_Remplace->setText(t("Replace", "Remplacer"));
  if (Bouton_Tout) Bouton_Tout->setText(t("Replace All", "Remplacer tout"));
  Bouton_Annule->setText(t("Cancel", "Annuler"));
}

// ---- Searching ----

namespace {

// Scintilla compares bytes, so the text must be encoded as the document is. Lengths passed on are
// those of this array, not the count of characters: an accented letter takes two bytes in UTF-8.
QByteArray Octets_Editeur(QsciScintilla* e, const QString& texte) {
  return e->isUtf8() ? texte.toUtf8() : texte.toLatin1();
}

// Searches [debut, fin) (backwards when fin < debut); the hit's start or -1.
long Cherche_Cible(QsciScintilla* e, const QByteArray& o, long debut, long fin, bool casse, bool mot) {
  // Flags and target are state kept by the editor and must be set before the search. A hit moves
  // the target onto the found text, which is where the callers read its start and end.
  e->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS,
                   (casse ? QsciScintilla::SCFIND_MATCHCASE : 0) | (mot ? QsciScintilla::SCFIND_WHOLEWORD : 0));
  e->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, debut);
  e->SendScintilla(QsciScintilla::SCI_SETTARGETEND, fin);
  return e->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET, static_cast<unsigned long>(o.size()), o.constData());
}

}  // namespace

bool Cherche_Texte(QsciScintilla* e, const QString& texte, bool bas, bool casse, bool mot) {
  const QByteArray o = Octets_Editeur(e, texte);
  long pos = e->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  // Going up, the range ends at 0, before the caret, and this order is what makes Scintilla search
  // backwards.
  long fin = bas ? e->SendScintilla(QsciScintilla::SCI_GETLENGTH) : 0;
  if (Cherche_Cible(e, o, pos, fin, casse, mot) < 0) return false;
  long debut_hit = e->SendScintilla(QsciScintilla::SCI_GETTARGETSTART);
  long fin_hit = e->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
  // The caret goes to the side the search goes on from.
  if (bas)
    e->SendScintilla(QsciScintilla::SCI_SETSEL, debut_hit, fin_hit);
  else
    e->SendScintilla(QsciScintilla::SCI_SETSEL, fin_hit, debut_hit);
  e->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
  return true;
}

int Remplace_Texte(QsciScintilla* e, const QString& texte, const QString& par, bool casse, bool mot, bool tout) {
  const QByteArray o = Octets_Editeur(e, texte);
  const QByteArray r = Octets_Editeur(e, par);
  long pos = e->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  int n = 0;
  if (tout) e->beginUndoAction();
  while (true) {
    // Read again on each pass, because a replacement of another size changes the length of the
    // document.
    long fin = e->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    if (Cherche_Cible(e, o, pos, fin, casse, mot) < 0) break;
    long debut_hit = e->SendScintilla(QsciScintilla::SCI_GETTARGETSTART);
    // With an empty replacement the size is 0 and the hit is simply deleted. In "a a", replacing a
    // by aa from position 0 gives "aa a" with the search going on at 2, then "aa aa", and the
    // count is 2.
    e->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(r.size()), r.constData());
    // The search goes on after the replacement, so a text that holds the
    // searched one (a by aa) cannot be found again.
    pos = e->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
    e->SendScintilla(QsciScintilla::SCI_SETSEL, debut_hit, pos);
    ++n;
    if (!tout) break;
  }
  // Closes the group opened before the loop, so that one Undo takes back the whole Replace All.
  if (tout) e->endUndoAction();
  if (n) e->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
  return n;
}

// ---- The main window's commands ----

void TForm5::Branche_Impression_Recherche() {
  // Both dialogs are children of the main window, which destroys them with itself.
  FindDialog1 = new Dialogue_Recherche(false, this);
  ReplaceDialog1 = new Dialogue_Recherche(true, this);
  FindDialog1->OnFind = [this] { FindText(FindDialog1); };
  ReplaceDialog1->OnFind = [this] { FindText(ReplaceDialog1); };
  ReplaceDialog1->OnReplace = [this](bool tout) { ReplaceText(ReplaceDialog1, tout); };
  connect(About1, &QAction::triggered, this, [this] { About1Click(); });
  connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });
  connect(Find1, &QAction::triggered, this, [this] { Find1Click(); });
  connect(ToolButton[12], &QAction::triggered, this, [this] { Find1Click(); });
  connect(Replace1, &QAction::triggered, this, [this] { Replace1Click(); });
  connect(ToolButton[13], &QAction::triggered, this, [this] { Replace1Click(); });
}

void TForm5::About1Click() {
  if (!Form14) Form14 = new TForm14(this);
  // FEnglish holds 1 or 0 while Applique_Langue is given 1 or 2, so 0 is turned into 2.
  Form14->Applique_Langue(FEnglish == 1 ? 1 : 2);
  Form14->show();
  Form14->raise();
}

bool TForm5::Imprime_Source(QsciPrinter& imprimante) {
  if (FActiveSlot == 0) return false;
  QsciScintilla* e = FEditors[static_cast<size_t>(FActiveSlot)];
  if (!e) return false;
  // The editor's lines, font and colouring as shown, on white.
  imprimante.setDocName("Source");
  imprimante.setCopyCount(1);
  // The order is left, top, right, bottom, so the right margin is the narrow one at 15 mm.
  imprimante.setPageMargins(QMarginsF(25, 25, 15, 25), QPageLayout::Millimeter);
  imprimante.setMagnification(0);
  imprimante.setColorMode(QPrinter::Color);
  return imprimante.printRange(e) >= 0;
}

void TForm5::Print1Click() {
  QsciPrinter imprimante(QPrinter::HighResolution);
  if (!Dialogue_Impression(imprimante)) return;
  if (FActiveSlot == 0) return;
  Imprime_Source(imprimante);
}

void TForm5::Find1Click() {
  if (FActiveSlot == 0) return;
  FindDialog1->Applique_Langue(FEnglish == 1 ? 1 : 2);
  FindDialog1->show();
  FindDialog1->raise();
  FindDialog1->activateWindow();
}

void TForm5::Replace1Click() {
  if (FActiveSlot == 0) return;
  ReplaceDialog1->Applique_Langue(FEnglish == 1 ? 1 : 2);
  ReplaceDialog1->show();
  ReplaceDialog1->raise();
  ReplaceDialog1->activateWindow();
}

namespace {

void Pas_Trouve(TForm5& f, Dialogue_Recherche* d) {
  f.Bip();
  // The dialog is hidden before the message box opens; its texts remain for the next Find or
  // Replace command.
  d->hide();
  Plateforme().Boite_Message(f.FEnglish == 1 ? "Not Found " : "Pas Trouv\xE9 ", "Information",
                             Genre_Boite::Information, Boutons_Boite::Oui);
}

}  // namespace

void TForm5::FindText(Dialogue_Recherche* dialogue) {
  // Anything other than the replace dialog is treated as the find dialog, so d is one of the two
  // known windows.
  Dialogue_Recherche* d = dialogue == ReplaceDialog1 ? ReplaceDialog1 : FindDialog1;
  if (d->Texte_Cherche().isEmpty()) {
    Bip();
    return;
  }
  if (FActiveSlot == 0) return;
  QsciScintilla* e = FEditors[static_cast<size_t>(FActiveSlot)];
  if (!Cherche_Texte(e, d->Texte_Cherche(), d->Vers_Le_Bas(), d->Casse(), d->Mot_Entier())) Pas_Trouve(*this, d);
}

void TForm5::ReplaceText(Dialogue_Recherche* dialogue, bool tout) {
  // An empty search text stops here with a beep, before Remplace_Texte starts its loop.
  if (dialogue->Texte_Cherche().isEmpty()) {
    Bip();
    return;
  }
  if (FActiveSlot == 0) return;
  QsciScintilla* e = FEditors[static_cast<size_t>(FActiveSlot)];
  if (Remplace_Texte(e, dialogue->Texte_Cherche(), dialogue->Texte_Remplace(), dialogue->Casse(),
                     dialogue->Mot_Entier(), tout) == 0)
    Pas_Trouve(*this, dialogue);
}
