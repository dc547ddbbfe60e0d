// The item lists of MEMO, COMBO, LIST and DLIST objects.
// Keywords: ITEM_ADD, ITEM_DELETE, ITEM_INSERT, ITEM_SELECT, SORT, SORT_ON,
// SORT_OFF, CLEAR, FILE_ADD
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/string_list.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/items.h"

namespace {

// The kind code with no platform class that the item statements accept (and
// for which they change nothing).
constexpr int32_t kType_Liste_Reserve = 24;

// The order of sorted lists (LIST, COMBO and DLIST alike), on Windows-1252
// bytes: letters without regard to case, an accented letter beside its base
// letter (ligatures and ß by their first letter); other characters by their
// code. Texts equal in that are ordered by their accents (plain letters
// first), and remain equal when they differ only in case.
struct Poids_Octet {
  std::array<uint8_t, 256> base{}, accent{};
  static uint8_t Minuscule(uint8_t b) {
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<uint8_t>(b + 0x20);
    if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<uint8_t>(b + 0x10);
    if (b == 0x9F) return 0xFF;
    return b;
  }
  Poids_Octet() {
    for (int b = 0; b < 256; ++b) base[b] = static_cast<uint8_t>(b), accent[b] = 0;
    for (int b = 'a'; b <= 'z'; ++b) base[b] = static_cast<uint8_t>(b - 'a' + 'A');
    // The accented letters of the code page, each with its base letter.
    const char* lettres[] = {
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xE0\xE1\xE2\xE3\xE4\xE5\xE6" "A",
        "\xC7\xE7" "C", "\xD0\xF0" "D",
        "\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB" "E", "\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF" "I",
        "\xD1\xF1" "N", "\x8C\x9C\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8" "O",
        "\x8A\x9A\xDF" "S", "\xDE\xFE" "T", "\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC" "U",
        "\x9F\xDD\xFD\xFF" "Y", "\x8E\x9E" "Z"};
    for (const char* l : lettres) {
      const size_t n = std::char_traits<char>::length(l) - 1;
      for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<uint8_t>(l[i]);
        base[b] = static_cast<uint8_t>(l[n]);
        accent[b] = Minuscule(b);  // both cases of one accent weigh the same
      }
    }
  }
};

int Compare_Items(const std::string& a, const std::string& b) {
  static const Poids_Octet p;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = p.base[static_cast<uint8_t>(a[i])], y = p.base[static_cast<uint8_t>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < n; ++i) {
    const int x = p.accent[static_cast<uint8_t>(a[i])], y = p.accent[static_cast<uint8_t>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool Avant(const std::string& a, const std::string& b) { return Compare_Items(a, b) < 0; }

// The "kept sorted" mark of a LIST or a COMBO (SORT_ON).
constexpr const char* kPropriete_Triee = "meridolan_triee";

bool Est_Triee(QObject* o) {
  if (auto* d = qobject_cast<TListe_Chaines*>(o)) return d->Sorted;
  return o != nullptr && o->property(kPropriete_Triee).toBool();
}

// Where a new text goes in a sorted list: after the texts equal to it.
size_t Place_Triee(const std::vector<std::string>& lignes, const std::string& texte) {
  return static_cast<size_t>(std::upper_bound(lignes.begin(), lignes.end(), texte, Avant) -
                             lignes.begin());
}

// Appends lines to a memo as its Lines.Add does: each becomes a new line after
// the last one (an empty last block, left by a final line break, is not a line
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
  // A last line that is empty needs the line break after it to be a line.
  if (textes.back().isEmpty()) texte.append(QChar('\n'));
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
      auto* c = qobject_cast<QComboBox*>(o);
      auto* l = qobject_cast<QListWidget*>(o);
      if (c == nullptr && l == nullptr) return;
      if (!Est_Triee(o)) {
        QStringList textes;
        textes.reserve(static_cast<qsizetype>(lignes.size()));
        for (const std::string& t : lignes) textes.push_back(Depuis_1252(t));
        if (c != nullptr) c->addItems(textes);
        else l->addItems(textes);
        return;
      }
      // A list kept sorted puts each new line in its place, after the items
      // equal to it, found by halving on the items themselves.
      const auto texte = [c, l](int i) {
        return Vers_1252(c != nullptr ? c->itemText(i) : l->item(i)->text());
      };
      for (const std::string& t : lignes) {
        int debut = 0, fin = c != nullptr ? c->count() : l->count();
        while (debut < fin) {
          const int milieu = debut + (fin - debut) / 2;
          if (Avant(t, texte(milieu))) fin = milieu;
          else debut = milieu + 1;
        }
        if (c != nullptr) c->insertItem(debut, Depuis_1252(t));
        else l->insertItem(debut, Depuis_1252(t));
      }
      return;
    }
    case kDLIST:
      if (auto* d = qobject_cast<TListe_Chaines*>(o)) {
        if (!d->Sorted) {
          d->Lignes.insert(d->Lignes.end(), lignes.begin(), lignes.end());
        } else {
          // A list kept sorted puts each new line in its place and ignores a
          // line equal (but for case) to one it holds.
          for (const std::string& l : lignes) {
            const size_t i = Place_Triee(d->Lignes, l);
            if (i > 0 && Compare_Items(d->Lignes[i - 1], l) == 0) continue;
            d->Lignes.insert(d->Lignes.begin() + static_cast<std::ptrdiff_t>(i), l);
          }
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
  if (!Objet_Et_Chaine(n, texte)) return false;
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


// The frame of SORT, SORT_ON, SORT_OFF and CLEAR: n (46, 47, 51), then the
// kind (50) among the kinds given.
bool Objet_De_Types(int32_t& n, std::initializer_list<int32_t> types) {
  if (!Verifie_Objet(Form1->Parametre1, n)) return false;
  const int32_t k = Registre_Objets[static_cast<size_t>(n)].Type_Objet;
  if (n == 0 || std::find(types.begin(), types.end(), k) == types.end()) {
    Erreur_Execution(50);
    return false;
  }
  return true;
}

// ITEM_ADD n, t: appends t (in its place in a list kept sorted).
void Bloc_ITEM_ADD() {
  int32_t n;
  std::string texte;
  if (!Objet_Et_Texte(n, texte)) return;
  Ajoute_Items(n, {texte});
}

// The number of items of object n, counted as Lignes_Items counts them
// without copying the texts (a memo's empty last block is no line).
size_t Nombre_Items(int32_t n) {
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
    const QTextDocument* d = m->document();
    const int blocs = d->blockCount();
    return static_cast<size_t>(d->lastBlock().length() <= 1 ? blocs - 1 : blocs);
  }
  if (auto* c = qobject_cast<QComboBox*>(o)) return static_cast<size_t>(c->count());
  if (auto* l = qobject_cast<QListWidget*>(o)) return static_cast<size_t>(l->count());
  if (auto* d = qobject_cast<TListe_Chaines*>(o)) return d->Lignes.size();
  return 0;
}

// The fault of an index outside a list, as the platform's lists raise it
// (0-based index).
[[noreturn]] void Hors_Liste(int64_t index) {
  throw Erreur_Externe("List index out of bounds (" + std::to_string(index) + ")");
}

// The frame of ITEM_DELETE and ITEM_INSERT: n (46, 47), i (29), t (52) when
// asked, rounding, existence (51), kind (50).
bool Objet_Index(int32_t& n, int64_t& i, std::string* texte) {
  TForm1& f = *Form1;
  double brut, v;
  if (!Evalue_Numero_Objet(f.Parametre1, brut)) return false;
  if (!Evalue_Argument_Numerique(f.Parametre2, v)) return false;
  if (texte != nullptr && !Evalue_Argument_Chaine(f.Parametre3, *texte)) return false;
  i = Entier_Argument(v);
  if (!Objet_Existant(brut, n)) return false;
  if (n == 0 || !Type_A_Items(Registre_Objets[static_cast<size_t>(n)].Type_Objet)) {
    Erreur_Execution(50);
    return false;
  }
  return true;
}

// ITEM_DELETE n, i: deletes item i; outside 1 to the count, the list's
// index fault, the list unchanged.
void Bloc_ITEM_DELETE() {
  int32_t n;
  int64_t i;
  if (!Objet_Index(n, i, nullptr)) return;
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (o == nullptr) return;  // the reserved kind: nothing to delete
  if (i < 1 || static_cast<size_t>(i) > Nombre_Items(n)) Hors_Liste(i - 1);
  const int e = static_cast<int>(i - 1);
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
    // The line with the line break before it; the first line, with the one
    // after it (or alone).
    const QTextBlock b = m->document()->findBlockByNumber(e);
    QTextCursor c(b);
    if (e > 0) {
      c.setPosition(b.previous().position() + b.previous().length() - 1);
      c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    } else if (b.next().isValid()) {
      c.setPosition(b.next().position(), QTextCursor::KeepAnchor);
    } else {
      c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
  } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
    cb->removeItem(e);
  } else if (auto* l = qobject_cast<QListWidget*>(o)) {
    delete l->takeItem(e);
  } else if (auto* d = qobject_cast<TListe_Chaines*>(o)) {
    d->Lignes.erase(d->Lignes.begin() + e);
  }
}

// ITEM_INSERT n, i, t: t becomes item i (1 to the count + 1); a sorted DLIST
// refuses it.
void Bloc_ITEM_INSERT() {
  int32_t n;
  int64_t i;
  std::string texte;
  if (!Objet_Index(n, i, &texte)) return;
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (o == nullptr) return;
  if (auto* d = qobject_cast<TListe_Chaines*>(o); d != nullptr && d->Sorted)
    throw Erreur_Externe("Operation not allowed on sorted list");
  const size_t nombre = Nombre_Items(n);
  if (i < 1 || static_cast<size_t>(i) > nombre + 1) Hors_Liste(i - 1);
  const int e = static_cast<int>(i - 1);
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
    QTextDocument* doc = m->document();
    QTextCursor c(doc);
    if (static_cast<size_t>(e) < nombre) {
      c = QTextCursor(doc->findBlockByNumber(e));
      c.insertText(Depuis_1252(texte) + QChar('\n'));
    } else {
      Ajoute_Lignes_Memo(m, {texte});
    }
  } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
    cb->insertItem(e, Depuis_1252(texte));
  } else if (auto* l = qobject_cast<QListWidget*>(o)) {
    l->insertItem(e, Depuis_1252(texte));
  } else if (auto* d = qobject_cast<TListe_Chaines*>(o)) {
    d->Lignes.insert(d->Lignes.begin() + e, texte);
  }
}

// ITEM_SELECT n, i: selects item i (a memo's line i).
void Bloc_ITEM_SELECT() {
  TForm1& f = *Form1;
  double brut, v;
  if (!Evalue_Numero_Objet(f.Parametre1, brut)) return;
  Erreur_Evaluation = 0;
  v = Evalue_Expression_Numerique(static_cast<const std::string&>(f.Parametre2));
  if (Erreur_Evaluation) {
    Erreur_Execution(48);
    return;
  }
  const int64_t i = Entier_Argument(v);
  int32_t n;
  if (!Objet_Existant(brut, n)) return;
  if (i < 1) {
    Erreur_Execution(191);
    return;
  }
  const int32_t k = Registre_Objets[static_cast<size_t>(n)].Type_Objet;
  if (n == 0 || (k != kMEMO && k != kCOMBO && k != kLIST && k != kType_Liste_Reserve)) {
    Erreur_Execution(50);
    return;
  }
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (o == nullptr) return;
  if (static_cast<size_t>(i) > Nombre_Items(n)) {
    Erreur_Execution(206);
    return;
  }
  const int e = static_cast<int>(i - 1);
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
    // From the start of line i (each line before it and its line break) over
    // its length.
    const QTextBlock b = m->document()->findBlockByNumber(e);
    QTextCursor c(b);
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    m->setTextCursor(c);
  } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
    cb->setCurrentIndex(e);
  } else if (auto* l = qobject_cast<QListWidget*>(o)) {
    l->setCurrentRow(e);
  }
}

// Puts the items of a LIST, a COMBO or a DLIST in order (stable).
void Trie(int32_t n) {
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (auto* d = qobject_cast<TListe_Chaines*>(o)) {
    std::stable_sort(d->Lignes.begin(), d->Lignes.end(), Avant);
    return;
  }
  std::vector<std::string> lignes = Lignes_Items(n);
  if (std::is_sorted(lignes.begin(), lignes.end(), Avant)) return;
  std::stable_sort(lignes.begin(), lignes.end(), Avant);
  QStringList textes;
  for (const std::string& l : lignes) textes.push_back(Depuis_1252(l));
  if (auto* c = qobject_cast<QComboBox*>(o)) {
    // The edit text stays what it was.
    const QString edition = c->currentText();
    c->clear();
    c->addItems(textes);
    if (c->isEditable()) c->setEditText(edition);
  } else if (auto* l = qobject_cast<QListWidget*>(o)) {
    l->clear();
    l->addItems(textes);
  }
}

void Marque_Triee(int32_t n, bool triee) {
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  if (auto* d = qobject_cast<TListe_Chaines*>(o)) d->Sorted = triee;
  else if (o != nullptr) o->setProperty(kPropriete_Triee, triee);
}

void Bloc_SORT() {
  int32_t n;
  if (Objet_De_Types(n, {kCOMBO, kLIST, kDLIST})) Trie(n);
}

void Bloc_SORT_ON() {
  int32_t n;
  if (!Objet_De_Types(n, {kCOMBO, kLIST, kDLIST})) return;
  Trie(n);
  Marque_Triee(n, true);
}

void Bloc_SORT_OFF() {
  int32_t n;
  if (Objet_De_Types(n, {kCOMBO, kLIST, kDLIST})) Marque_Triee(n, false);
}

void Bloc_CLEAR() {
  int32_t n;
  if (Objet_De_Types(n, {kMEMO, kCOMBO, kLIST, kType_Liste_Reserve, kDLIST})) Vide_Items(n);
}
}  // namespace

void Enregistre_Blocs_Listes() {
  Enregistre_Bloc(8007, Bloc_FILE_ADD);     // FILE_ADD
  Enregistre_Bloc(8006, Bloc_ITEM_ADD);     // ITEM_ADD
  Enregistre_Bloc(11002, Bloc_ITEM_DELETE); // ITEM_DELETE
  Enregistre_Bloc(11008, Bloc_ITEM_INSERT); // ITEM_INSERT
  Enregistre_Bloc(11047, Bloc_ITEM_SELECT); // ITEM_SELECT
  Enregistre_Bloc(4011, Bloc_SORT);         // SORT
  Enregistre_Bloc(7018, Bloc_SORT_ON);      // SORT_ON
  Enregistre_Bloc(8016, Bloc_SORT_OFF);     // SORT_OFF
  Enregistre_Bloc(5011, Bloc_CLEAR);        // CLEAR
  Enregistre_Blocs_Grilles();
}
