// The item lists of MEMO, COMBO, LIST and DLIST objects.
// Keywords: FILE_ADD
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "common/cp1252.h"
#include "common/string_list.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/items.h"

namespace {

// The kind code with no platform class that the item statements accept (and
// for which they change nothing).
constexpr int32_t kType_Liste_Reserve = 24;

// The order of a sorted string list: without regard to case.
bool Avant(const std::string& a, const std::string& b) {
  return Depuis_1252(a).compare(Depuis_1252(b), Qt::CaseInsensitive) < 0;
}

// Appends lines to a memo as its Lines.Add does: each becomes a new line after
// the last one (an empty last line, left by a final line break, is not a line
// and takes the first).
void Ajoute_Lignes_Memo(QPlainTextEdit* memo, const std::vector<std::string>& lignes) {
  if (lignes.empty()) return;
  QStringList textes;
  textes.reserve(static_cast<qsizetype>(lignes.size()));
  for (const std::string& l : lignes) textes.push_back(Depuis_1252(l));
  QTextDocument* d = memo->document();
  QTextCursor c(d);
  c.movePosition(QTextCursor::End);
  QString texte = textes.join(QChar('\n'));
  if (d->lastBlock().length() > 1) texte.prepend(QChar('\n'));
  // One edit: one change for the memo, however many lines.
  c.insertText(texte);
}

}  // namespace

bool Type_A_Items(int32_t type) {
  return type == kMEMO || type == kCOMBO || type == kLIST || type == kType_Liste_Reserve ||
         type == kDLIST;
}

void Ajoute_Items(int32_t n, const std::vector<std::string>& lignes) {
  const Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
  QObject* o = r.Instance;
  switch (r.Type_Objet) {
    case kMEMO:
      if (auto* m = qobject_cast<QPlainTextEdit*>(o)) Ajoute_Lignes_Memo(m, lignes);
      return;
    case kCOMBO:
    case kLIST: {
      QStringList textes;
      textes.reserve(static_cast<qsizetype>(lignes.size()));
      for (const std::string& l : lignes) textes.push_back(Depuis_1252(l));
      if (auto* c = qobject_cast<QComboBox*>(o)) c->addItems(textes);
      else if (auto* l = qobject_cast<QListWidget*>(o)) l->addItems(textes);
      return;
    }
    case kDLIST:
      if (auto* d = qobject_cast<TListe_Chaines*>(o)) {
        if (!d->Sorted) {
          d->Lignes.insert(d->Lignes.end(), lignes.begin(), lignes.end());
        } else {
          // A list kept sorted puts each new line in its place.
          for (const std::string& l : lignes)
            d->Lignes.insert(std::upper_bound(d->Lignes.begin(), d->Lignes.end(), l, Avant), l);
        }
      }
      return;
    default:
      return;
  }
}

void Vide_Items(int32_t n) {
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) m->clear();
  else if (auto* c = qobject_cast<QComboBox*>(o)) c->clear(), c->clearEditText();
  else if (auto* l = qobject_cast<QListWidget*>(o)) l->clear();
  else if (auto* d = qobject_cast<TListe_Chaines*>(o)) d->Lignes.clear();
}

std::vector<std::string> Lignes_Items(int32_t n) {
  std::vector<std::string> r;
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
    // An empty last block (after a final line break) is no line.
    const QTextDocument* d = m->document();
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
      if (b == d->lastBlock() && b.length() <= 1) break;
      r.push_back(Vers_1252(b.text()));
    }
  } else if (auto* c = qobject_cast<QComboBox*>(o)) {
    for (int i = 0; i < c->count(); ++i) r.push_back(Vers_1252(c->itemText(i)));
  } else if (auto* l = qobject_cast<QListWidget*>(o)) {
    for (int i = 0; i < l->count(); ++i) r.push_back(Vers_1252(l->item(i)->text()));
  } else if (auto* d = qobject_cast<TListe_Chaines*>(o)) {
    r = d->Lignes;
  }
  return r;
}

namespace {

// The object-number frame of the item statements with a string argument:
// n (46, 47), the string (52), existence (51), kind (50).
bool Objet_Et_Texte(int32_t& n, std::string& texte) {
  TForm1& f = *Form1;
  double brut;
  if (!Evalue_Numero_Objet(f.Parametre1, brut)) return false;
  if (!Evalue_Argument_Chaine(f.Parametre2, texte)) return false;
  if (!Objet_Existant(brut, n)) return false;
  if (n == 0 || !Type_A_Items(Registre_Objets[static_cast<size_t>(n)].Type_Objet)) {
    Erreur_Execution(50);
    return false;
  }
  return true;
}

// FILE_ADD n, f: appends the lines of the program's resource f (type
// "RCDATA"), or else of the file f; error 99 when neither can be read.
void Bloc_FILE_ADD() {
  int32_t n;
  std::string nom;
  if (!Objet_Et_Texte(n, nom)) return;
  std::string octets;
  if (!Resource(nom, kRessource_Texte, octets)) {
    Erreur_Execution(99);
    return;
  }
  Ajoute_Items(n, Decoupe_Lignes(octets));
}

}  // namespace

void Enregistre_Blocs_Listes() {
  Enregistre_Bloc(8007, Bloc_FILE_ADD);  // FILE_ADD
}
