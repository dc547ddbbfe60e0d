// Text properties of objects.
// Keywords: TEXT, CAPTION, HINT, HINT_HIDE
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "common/cp1252.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

void Ajuste_Etiquette(QLabel* etiquette) {
  if (etiquette->property("plein_espace").toBool()) return;
  QString texte = etiquette->text();
  if (texte.isEmpty()) texte = QStringLiteral(" ");
  etiquette->resize(etiquette->fontMetrics().size(Qt::TextExpandTabs, texte));
}

namespace {

int32_t Type_De(int32_t n) { return Registre_Objets[static_cast<size_t>(n)].Type_Objet; }

// TEXT n, s: the text of an EDIT, a MEMO (its whole text: CR LF starts a
// line) or a COMBO's edit part.
void Bloc_TEXT() {
  int32_t n;
  std::string texte;
  if (!Objet_Et_Chaine(n, texte)) return;
  const int32_t k = n == 0 ? 0 : Type_De(n);
  if (k != kEDIT && k != kMEMO && k != kCOMBO) {
    Erreur_Execution(50);
    return;
  }
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (k == kMEMO) {
    if (auto* m = qobject_cast<QPlainTextEdit*>(o))
      m->setPlainText(Depuis_1252(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return;
  }
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    c->setEditText(Depuis_1252(texte));
    return;
  }
  if (QLineEdit* e = Ligne_Edition(n)) e->setText(Depuis_1252(texte));
}

// What HINT and HINT_HIDE do with a kind: act, pass (true, `agit` false),
// or refuse with error 50 (false).
bool Sort_Bulle(int32_t n, bool cacher, bool& agit) {
  agit = false;
  if (n == 0) {
    agit = true;
    return true;
  }
  const int32_t k = Type_De(n);
  switch (k) {
    case kTIMER: case kIMAGE: case kTAB:
      return true;
    case kCONTAINER_TAB:
      // Hiding leaves a page control's hint shown.
      agit = !cacher;
      return true;
    default:
      if (!Est_Controle(k)) {
        Erreur_Execution(50);
        return false;
      }
      agit = true;
      return true;
  }
}

// HINT n, s: the tool tip of a control or of the main form, shown.
void Bloc_HINT() {
  int32_t n;
  std::string texte;
  if (!Objet_Et_Chaine(n, texte)) return;
  bool agit;
  if (!Sort_Bulle(n, false, agit) || !agit) return;
  if (QWidget* w = Widget_Objet(n)) w->setToolTip(Depuis_1252(texte));
}

// HINT_HIDE n: the tool tip is no longer shown (HINT gives it again).
void Bloc_HINT_HIDE() {
  TForm1& f = *Form1;
  int32_t n;
  if (!Verifie_Objet(f.Parametre1, n)) return;
  bool agit;
  if (!Sort_Bulle(n, true, agit) || !agit) return;
  if (QWidget* w = Widget_Objet(n)) w->setToolTip(QString());
}

// A panel shows its caption centred, under its controls and letting the
// mouse through to the panel; the label fills the panel and follows its size.
void Legende_Panneau(QWidget* panneau, const QString& titre) {
  static const QString kNom = QStringLiteral("legende_panneau");
  auto* legende = panneau->findChild<QLabel*>(kNom, Qt::FindDirectChildrenOnly);
  if (legende == nullptr) {
    legende = new QLabel(panneau);
    legende->setObjectName(kNom);
    legende->setTextFormat(Qt::PlainText);
    legende->setAlignment(Qt::AlignCenter);
    legende->setAttribute(Qt::WA_TransparentForMouseEvents);
    Aligne_Sur_Parent(legende);
    legende->show();
  }
  legende->setText(titre);
  legende->lower();
}

void Bloc_CAPTION() {
  TForm1& f = *Form1;
  int32_t n;
  std::string texte;
  if (!Objet_Et_Chaine(n, texte)) return;
  if (n == 0) {
    f.Set_Caption(texte);
    if (f.Hors_Editeur == 0) f.Send_To_Editor("-3/" + texte);
    return;
  }
  const Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
  QString titre = Depuis_1252(texte);
  switch (r.Type_Objet) {
    case kSUB_MENU:
      if (auto* item = qobject_cast<QAction*>(r.Instance)) {
        item->setText(titre);
        if (QMenu* m = item->menu()) m->setTitle(titre);
      }
      return;
    case kBUTTON: case kALPHA: case kFORM: case kCHECK: case kOPTION: case kCONTAINER:
    case kBUTTON_PICTURE: case kPANEL: case kCONTAINER_OPTION: case kTAB:
      break;
    default:
      Erreur_Execution(50);
      return;
  }
  QWidget* w = Widget_Objet(n);
  if (w == nullptr) return;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(titre);
  } else if (auto* etiquette = qobject_cast<QLabel*>(w)) {
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->setText(titre);
    if (r.Type_Objet == kALPHA) Ajuste_Etiquette(etiquette);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(titre);
  } else if (r.Type_Objet == kPANEL) {
    w->setWindowTitle(titre);
    Legende_Panneau(w, titre);
  } else {
    // A form's title, a tab's text; a page keeps it for the page control
    // that receives it later.
    w->setWindowTitle(titre);
    if (r.Type_Objet == kTAB)
      if (QTabWidget* classeur = Classeur_De(w)) classeur->setTabText(classeur->indexOf(w), titre);
    w->update();
  }
}

}  // namespace

void Enregistre_Blocs_Textes() {
  Enregistre_Bloc(4007, Bloc_TEXT);
  Enregistre_Bloc(7005, Bloc_CAPTION);
  Enregistre_Bloc(4015, Bloc_HINT);
  Enregistre_Bloc(9007, Bloc_HINT_HIDE);
}
