// Text properties of objects.
// Keywords: CAPTION
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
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
  double brut;
  if (!Evalue_Numero_Objet(f.Parametre1, brut)) return;
  std::string texte;
  if (!Evalue_Argument_Chaine(f.Parametre2, texte)) return;
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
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

void Enregistre_Blocs_Textes() { Enregistre_Bloc(7005, Bloc_CAPTION); }  // CAPTION
