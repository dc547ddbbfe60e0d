// The spreadsheet: cell references, the .xlsx reader and writer, the workbook
// grids and the application window.
#include "platform/spreadsheet.h"

#include <zip.h>

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <memory>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "platform/dialogs.h"

// ---------------------------------------------------------------- references
namespace {

// One cell reference at texte[i..]: optional "$", letters, optional "$", digits.
bool Lit_Cellule(std::string_view t, size_t& i, int32_t& ligne, int32_t& colonne) {
  // The "$" marks are skipped without being recorded, so "$B$3" and "B3" give the same result. On
  // failure i may stop partway while ligne and colonne stay untouched, so a caller must drop i
  // after a false.
  if (i < t.size() && t[i] == '$') ++i;
  int64_t c = 0;
  size_t lettres = 0;
  // isalpha depends on the C locale and may accept accented bytes above 0x7F; the second test
  // keeps to plain letters, since the arithmetic below counts from 'A'.
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i])) && (t[i] & 0x80) == 0) {
    if (++lettres > 3) return false;
    // Letters are digits worth 1 to 26, with no zero: "AB" gives 1 * 26 + 2 = 28. Three letters
    // reach at most 18278, so nothing overflows before the column limit is tested at the end.
    c = c * 26 + (Majuscule(t[i]) - 'A' + 1);
    ++i;
  }
  if (lettres == 0) return false;
  if (i < t.size() && t[i] == '$') ++i;
  int64_t l = 0;
  size_t chiffres = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    if (++chiffres > 7) return false;
    l = l * 10 + (t[i] - '0');
    ++i;
  }
  // The column needs no lower bound, as one letter already gives at least 1. A row of 0 does parse
  // as a digit, hence l < 1.
  if (chiffres == 0 || l < 1 || l > kLignes_Tableur || c > kColonnes_Tableur) return false;
  ligne = static_cast<int32_t>(l);
  colonne = static_cast<int32_t>(c);
  return true;
}

}  // namespace

// Parses into a local range and copies it to plage only at the end, so the caller's range is
// unchanged on false. A single cell gives a range whose two corners are equal.
bool Lit_Plage(std::string_view texte, Plage_Cellules& plage) {
  size_t i = 0;
  Plage_Cellules p;
  if (!Lit_Cellule(texte, i, p.ligne1, p.colonne1)) return false;
  p.ligne2 = p.ligne1;
  p.colonne2 = p.colonne1;
  if (i < texte.size() && texte[i] == ':') {
    ++i;
    if (!Lit_Cellule(texte, i, p.ligne2, p.colonne2)) return false;
  }
  // The whole text must be used up: "A1:B2x" or a trailing space is refused rather than read as
  // its valid beginning.
  if (i != texte.size()) return false;
  // Corners may come in any order; rows and columns are sorted separately, so "B1:A3" becomes rows
  // 1 to 3 and columns 1 to 2. Loops over a range rely on this order.
  if (p.ligne2 < p.ligne1) std::swap(p.ligne1, p.ligne2);
  if (p.colonne2 < p.colonne1) std::swap(p.colonne1, p.colonne2);
  plage = p;
  return true;
}

std::string Nom_Colonne(int32_t colonne) {
  std::string s;
  // The inverse of the letter count in Lit_Cellule. Subtracting 1 first makes up for the missing
  // zero digit: 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A", so "AB"; 26 gives "Z" and stops.
  // Zero or a negative column gives an empty text.
  for (int32_t c = colonne; c > 0; c = (c - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
  return s;
}

std::string Nom_Cellule(int32_t ligne, int32_t colonne) {
  return Nom_Colonne(colonne) + std::to_string(ligne);
}

// ---------------------------------------------------------------- reading .xlsx
namespace {

[[noreturn]] void Refuse(const std::string& nom, const std::string& raison) {
  throw Erreur_Externe("Cannot open workbook \"" + nom + "\" : " + raison);
}

// Owns the archive handle while a file is read. Refuse throws from many depths, and this
// destructor is what closes the archive then; discarding never writes to the file.
struct Archive_Lue {
  zip_t* zip = nullptr;
  ~Archive_Lue() {
    if (zip) zip_discard(zip);
  }
};

// A part of the archive, or false when it is missing; a part larger than the
// limit (as stated or as read) is refused.
bool Lit_Partie(zip_t* zip, const std::string& partie, const std::string& nom, QByteArray& octets) {
  const zip_int64_t index = zip_name_locate(zip, partie.c_str(), 0);
  // A missing part isn't an error here: Lit_Xlsx goes on without relationships or shared strings,
  // but refuses a missing workbook or sheet. octets keeps its former content in that case, so it
  // may be used only after a true.
  if (index < 0) return false;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0) Refuse(nom, "damaged archive");
  // The stated size is tested first, so an oversized part is refused before any of it is
  // decompressed. It counts only when libzip marks the field as valid.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > kTaille_Partie_Max) Refuse(nom, "part too large: " + partie);
  zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
  if (!f) Refuse(nom, "damaged archive");
  octets.clear();
  char tampon[65536];
  for (;;) {
    const zip_int64_t n = zip_fread(f, tampon, sizeof tampon);
    if (n < 0) {
      // f has no owner that would close it during a throw, so each refusal inside the loop closes
      // it first.
      zip_fclose(f);
      Refuse(nom, "damaged archive");
    }
    if (n == 0) break;
    // The limit is applied again to the bytes really produced, because the stated size may be
    // absent or wrong. Testing before the append keeps octets within the limit.
    if (static_cast<uint64_t>(octets.size()) + static_cast<uint64_t>(n) > kTaille_Partie_Max) {
      zip_fclose(f);
      Refuse(nom, "part too large: " + partie);
    }
    octets.append(tampon, static_cast<qsizetype>(n));
  }
  zip_fclose(f);
  return true;
}

// A part path relative to the folder of the part that names it ("/x" is from the root).
std::string Resout(const std::string& dossier, const QString& cible) {
  QString chemin = cible.startsWith('/') ? cible.mid(1) : QString::fromStdString(dossier) + cible;
  // Archive names are matched exactly, so "." and ".." have to be folded first: from "xl/", the
  // target "../data/a.xml" becomes "data/a.xml".
  chemin = QDir::cleanPath(chemin);
  return chemin.toStdString();
}

std::string Dossier_De(const std::string& partie) {
  // The final slash is kept so that a name can be appended directly: "xl/workbook.xml" gives
  // "xl/", and a part at the root gives an empty text.
  const size_t k = partie.rfind('/');
  return k == std::string::npos ? std::string() : partie.substr(0, k + 1);
}

void Verifie_Xml(const QXmlStreamReader& x, const std::string& nom, const std::string& partie) {
  // The stream reader reports an error by ending early, which looks like a normal end to the
  // loops. Each parser therefore calls this after its loop, before its result is used.
  if (x.hasError()) Refuse(nom, "bad XML in " + partie + ": " + x.errorString().toStdString());
}

// Id -> (type, target) of a relationships part.
std::map<QString, std::pair<QString, QString>> Lit_Relations(const QByteArray& octets, const std::string& nom,
                                                            const std::string& partie) {
  std::map<QString, std::pair<QString, QString>> r;
  QXmlStreamReader x(octets);
  while (x.readNext() != QXmlStreamReader::Invalid && !x.atEnd()) {
    if (x.isStartElement() && x.name() == u"Relationship") {
      const auto a = x.attributes();
      // An attribute that is absent becomes an empty text, and a repeated Id keeps the last
      // relationship read.
      r[a.value("Id").toString()] = {a.value("Type").toString(), a.value("Target").toString()};
    }
  }
  Verifie_Xml(x, nom, partie);
  return r;
}

// True when the seven characters from i on are "_x", four hexadecimal digits and "_". A text too
// short for that is rejected before any indexing, and a character outside Latin-1 converts to 0,
// which is no digit.
bool Hexa4(const QString& s, qsizetype i) {
  if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
  for (qsizetype k = i + 2; k < i + 6; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(s[k].toLatin1()))) return false;
  return true;
}

// A text of the file: "_xHHHH_" stands for the character HHHH (the way
// characters that XML cannot hold are written).
std::string Texte_Fichier(const QString& s) {
  if (!s.contains(u"_x")) return Vers_1252(s);
  QString t;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (Hexa4(s, i)) {
      // Decoded characters aren't scanned again: "_x005F_x0041_" gives "_" and then the plain text
      // "x0041_", so the literal "_x0041_" comes back and not "A". This undoes Texte_Pour_Fichier.
      t += QChar(static_cast<char16_t>(s.mid(i + 2, 4).toUShort(nullptr, 16)));
      // Six here and one from the loop pass over the seven characters of the form.
      i += 6;
    } else {
      t += s[i];
    }
  }
  return Vers_1252(t);
}

// The text of the <t> elements inside the current element (a shared string or
// an inline string, rich runs joined), skipping phonetic runs.
QString Texte_Interieur(QXmlStreamReader& x) {
  QString texte;
  // The reader must stand on the start tag of the element when this is called, which is depth 1;
  // on return it stands on the matching end tag. After an XML error the text may be partial, and
  // the caller's Verifie_Xml then refuses the file.
  int profondeur = 1, phonetique = 0;
  while (profondeur > 0 && !x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      ++profondeur;
      if (x.name() == u"rPh") ++phonetique;
      else if (x.name() == u"t" && phonetique == 0) {
        texte += x.readElementText(QXmlStreamReader::IncludeChildElements);
        // readElementText has already consumed the closing tag of <t>, so no end element will
        // arrive to undo the increment above.
        --profondeur;
      }
    } else if (x.isEndElement()) {
      --profondeur;
      if (x.name() == u"rPh") --phonetique;
    }
  }
  return texte;
}

std::vector<std::string> Lit_Chaines_Partagees(const QByteArray& octets, const std::string& nom,
                                               const std::string& partie) {
  std::vector<std::string> chaines;
  QXmlStreamReader x(octets);
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == u"si") {
      if (static_cast<int64_t>(chaines.size()) >= kCellules_Fichier_Max) Refuse(nom, "too many strings");
      // Cells refer to a string by its position, so empty strings are stored too; leaving one out
      // would shift every index after it.
      chaines.push_back(Texte_Fichier(Texte_Interieur(x)));
    }
  }
  Verifie_Xml(x, nom, partie);
  return chaines;
}

void Lit_Feuille(const QByteArray& octets, const std::vector<std::string>& partagees, const std::string& nom,
                 const std::string& partie, Feuille_Tableur& feuille, int64_t& total) {
  QXmlStreamReader x(octets);
  // The position of the last cell read. Row numbers and cell references are optional in the
  // format, and an element without one takes the place after this position.
  int32_t ligne = 0, colonne = 0;
  while (!x.atEnd()) {
    x.readNext();
    if (!x.isStartElement()) continue;
    if (x.name() == u"row") {
      const auto r = x.attributes().value("r");
      if (r.isEmpty()) {
        ++ligne;
      } else {
        bool ok = false;
        const long long l = r.toLongLong(&ok);
        if (!ok || l < 1 || l > kLignes_Tableur) Refuse(nom, "row beyond the sheet in " + partie);
        ligne = static_cast<int32_t>(l);
      }
      // The first cell without a reference then lands in column 1.
      colonne = 0;
    } else if (x.name() == u"c") {
      const auto attributs = x.attributes();
      const QString ref = attributs.value("r").toString();
      const QString type = attributs.value("t").toString();
      if (ref.isEmpty()) {
        ++colonne;
        // ligne is still 0 when a cell without a reference comes before any row, and that is
        // refused as well. Otherwise such a cell follows the last one: after "C5" it becomes D5.
        if (ligne < 1 || colonne > kColonnes_Tableur) Refuse(nom, "cell beyond the sheet in " + partie);
      } else {
        Plage_Cellules p;
        // Lit_Plage also accepts ranges such as "A1:B2", so the count is tested to keep to one
        // cell.
        if (!Lit_Plage(ref.toStdString(), p) || p.Nombre() != 1)
          Refuse(nom, "bad cell reference " + ref.toStdString() + " in " + partie);
        ligne = p.ligne1;
        colonne = p.colonne1;
      }
      // The value: <v> (a number, a shared string index, a boolean, an
      // error or a formula's text result) or <is> (an inline string).
      QString v;
      bool a_v = false, a_is = false;
      // Only a <v> or <is> directly below the cell counts. Both calls that read them consume the
      // closing tag, so profondeur doesn't change there. Anything else, such as a formula, is
      // walked through and ignored, which leaves the stored result of a formula as its value.
      int profondeur = 1;
      while (profondeur > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
          if (x.name() == u"v" && profondeur == 1) {
            v = x.readElementText(QXmlStreamReader::SkipChildElements);
            a_v = true;
          } else if (x.name() == u"is" && profondeur == 1) {
            v = Texte_Interieur(x);
            a_is = true;
          } else {
            ++profondeur;
          }
        } else if (x.isEndElement()) {
          --profondeur;
        }
      }
      Valeur_Cellule c;
      if (a_is) {
        c.genre = Valeur_Cellule::Genre::Texte;
        c.texte = Texte_Fichier(v);
      } else if (a_v && type == u"s") {
        bool ok = false;
        // The conversion fails on an empty, negative or non-numeric index, and the range test also
        // refuses every index when the workbook has no shared strings.
        const qulonglong k = v.trimmed().toULongLong(&ok);
        if (!ok || k >= partagees.size()) Refuse(nom, "bad shared string index in " + partie);
        c.genre = Valeur_Cellule::Genre::Texte;
        c.texte = partagees[static_cast<size_t>(k)];
      } else if (a_v && (type == u"str" || type == u"e" || type == u"inlineStr")) {
        c.genre = Valeur_Cellule::Genre::Texte;
        c.texte = Texte_Fichier(v);
      } else if (a_v) {
        bool ok = false;
        // Reached by any type not named above, so a boolean, stored as 1 or 0, becomes a number.
        // An empty <v> doesn't convert and refuses the file.
        const double d = v.trimmed().toDouble(&ok);
        if (!ok) Refuse(nom, "bad number in " + partie);
        c.genre = Valeur_Cellule::Genre::Nombre;
        c.nombre = d;
      }
      // Empty cells are represented by having no entry in the map. Cells that carry only a style,
      // or an empty text, are left out here and don't count toward the limit.
      if (c.genre == Valeur_Cellule::Genre::Vide || (c.genre == Valeur_Cellule::Genre::Texte && c.texte.empty()))
        continue;
      // total belongs to the caller and runs on from sheet to sheet, so the limit holds for the
      // workbook as a whole. A position given twice counts twice, though the map keeps only the
      // last value.
      if (++total > kCellules_Fichier_Max) Refuse(nom, "too many cells");
      feuille.cellules[{ligne, colonne}] = std::move(c);
    }
  }
  Verifie_Xml(x, nom, partie);
}

}  // namespace

// Follows the relationships from the package root to the workbook part, then to its strings and
// sheets. The strings must be loaded before any sheet, because Lit_Feuille resolves indexes as it
// meets them. Any failure throws, so a caller never gets a partly read workbook.
Donnees_Classeur Lit_Xlsx(const std::string& chemin, const std::string& nom) {
  Archive_Lue a;
  int erreur = 0;
  // ZIP_CHECKCONS has libzip compare the archive's headers with each other at opening and fail if
  // they disagree.
  a.zip = zip_open(chemin.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &erreur);
  if (!a.zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, erreur);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const std::string raison = zip_error_strerror(&e);
    zip_error_fini(&e);
    Refuse(nom, raison);
  }
  // The main part, from the package relationships.
  std::string principal = "xl/workbook.xml";
  QByteArray octets;
  if (Lit_Partie(a.zip, "_rels/.rels", nom, octets)) {
    // Only the end of the type is compared, since the namespace in front of it differs between
    // variants of the format.
    for (const auto& [id, r] : Lit_Relations(octets, nom, "_rels/.rels"))
      if (r.first.endsWith(u"/officeDocument")) principal = Resout("", r.second);
  }
  QByteArray classeur;
  if (!Lit_Partie(a.zip, principal, nom, classeur)) Refuse(nom, "no workbook part");
  const std::string dossier = Dossier_De(principal);
  // The relationships of a part sit in a "_rels" folder beside it: "xl/workbook.xml" gives
  // "xl/_rels/workbook.xml.rels".
  const std::string nom_relations = dossier + "_rels/" + principal.substr(dossier.size()) + ".rels";
  std::map<QString, std::pair<QString, QString>> relations;
  if (Lit_Partie(a.zip, nom_relations, nom, octets)) relations = Lit_Relations(octets, nom, nom_relations);

  std::vector<std::string> partagees;
  // Tried when no relationship names the strings. If that part is missing too, partagees stays
  // empty, which is fine for a workbook with only numbers and inline texts.
  std::string partie_chaines = dossier + "sharedStrings.xml";
  for (const auto& [id, r] : relations)
    if (r.first.endsWith(u"/sharedStrings")) partie_chaines = Resout(dossier, r.second);
  if (Lit_Partie(a.zip, partie_chaines, nom, octets)) partagees = Lit_Chaines_Partagees(octets, nom, partie_chaines);

  Donnees_Classeur d;
  // Runs parallel to d.feuilles: parties[k] holds the cells of sheet k. Contents are read only
  // once the list is complete and known to be well formed.
  std::vector<std::string> parties;
  QXmlStreamReader x(classeur);
  while (!x.atEnd()) {
    x.readNext();
    if (!x.isStartElement()) continue;
    if (x.name() == u"workbookView") {
      // An absent or unreadable number gives 0. The range can't be checked yet because the sheets
      // haven't been counted; that is done at the end.
      d.active = x.attributes().value("activeTab").toInt();
    } else if (x.name() == u"sheet") {
      const auto attributs = x.attributes();
      QString id;
      // The attribute is normally written "r:id", but the prefix is the file's choice, so the
      // local name is compared. "sheetId" has another local name and isn't mistaken for it.
      for (const QXmlStreamAttribute& at : attributs)
        if (at.name() == u"id") id = at.value().toString();
      const auto r = relations.find(id);
      if (r == relations.end()) Refuse(nom, "sheet without its part");
      Feuille_Tableur f;
      f.nom = Texte_Fichier(attributs.value("name").toString());
      d.feuilles.push_back(std::move(f));
      parties.push_back(Resout(dossier, r->second.second));
      if (d.feuilles.size() > 256) Refuse(nom, "too many sheets");
    }
  }
  Verifie_Xml(x, nom, principal);
  if (d.feuilles.empty()) Refuse(nom, "no sheet");
  int64_t total = 0;
  for (size_t k = 0; k < parties.size(); ++k) {
    if (!Lit_Partie(a.zip, parties[k], nom, octets)) Refuse(nom, "missing part " + parties[k]);
    Lit_Feuille(octets, partagees, nom, parties[k], d.feuilles[k], total);
  }
  if (d.active < 0 || d.active >= static_cast<int32_t>(d.feuilles.size())) d.active = 0;
  return d;
}

// ---------------------------------------------------------------- writing .xlsx
namespace {

constexpr const char* kEspace_Principal = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kEspace_Relations = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kEspace_Ref = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kType_Relation = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Writes one XML part through a writer started on a byte array.
template <class F>
QByteArray Partie_Xml(F&& contenu) {
  QByteArray octets;
  QXmlStreamWriter w(&octets);
  w.writeStartDocument("1.0", true);
  contenu(w);
  // Also closes any element that contenu left open.
  w.writeEndDocument();
  return octets;
}

void Relation(QXmlStreamWriter& w, const QString& id, const QString& type, const QString& cible) {
  // The attributes written next attach to this empty element, so nothing else may be written in
  // between. type is only the last word of the relationship type, the same ending that Lit_Xlsx
  // looks for.
  w.writeEmptyElement("Relationship");
  w.writeAttribute("Id", id);
  w.writeAttribute("Type", QString(kType_Relation) + type);
  w.writeAttribute("Target", cible);
}

// The shortest text that reads back as the same double.
QString Texte_Double(double v) {
  char t[64];
  // Without a precision, to_chars gives the shortest exact form, 0.1 as "0.1", with a period in
  // every locale. It writes no terminating zero, hence the explicit length.
  const auto r = std::to_chars(t, t + sizeof t, v);
  return QString::fromLatin1(t, r.ptr - t);
}

// A text for the file: control characters other than tab and line ends, a
// carriage return and an underscore that would read as such a form are
// written "_xHHHH_".
QString Texte_Pour_Fichier(const std::string& texte) {
  const QString s = Depuis_1252(texte);
  QString t;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    // A carriage return is escaped because XML parsers turn a raw one into a line feed; it becomes
    // "_x000D_". An underscore is escaped only where a whole form would start: "_x0041_" is
    // written "_x005F_x0041_", while "a_b" stays as it is. toUpper also raises the "x", so it is
    // put back for Hexa4.
    if ((c < 0x20 && c != '\t' && c != '\n') || (c == '_' && Hexa4(s, i)))
      t += QString("_x%1_").arg(static_cast<unsigned>(c), 4, 16, QChar('0')).toUpper().replace("_X", "_x");
    else
      t += s[i];
  }
  return t;
}

QByteArray Xml_Feuille(const Feuille_Tableur& f) {
  return Partie_Xml([&f](QXmlStreamWriter& w) {
    w.writeDefaultNamespace(kEspace_Principal);
    w.writeStartElement("worksheet");
    w.writeStartElement("sheetData");
    // 0 means that no row element is open yet, as rows count from 1.
    int32_t ligne = 0;
    for (const auto& [rc, v] : f.cellules) {
      if (v.genre == Valeur_Cellule::Genre::Vide) continue;
      // The map is sorted by row and then column, so the cells of a row are adjacent and a new row
      // number means the previous row is complete.
      if (rc.first != ligne) {
        if (ligne != 0) w.writeEndElement();
        ligne = rc.first;
        w.writeStartElement("row");
        w.writeAttribute("r", QString::number(ligne));
      }
      w.writeStartElement("c");
      w.writeAttribute("r", QString::fromStdString(Nom_Cellule(rc.first, rc.second)));
      if (v.genre == Valeur_Cellule::Genre::Nombre) {
        w.writeTextElement("v", Texte_Double(v.nombre));
      } else {
        // Texts are stored in the cell itself, so the workbook needs no shared strings part.
        w.writeAttribute("t", "inlineStr");
        w.writeStartElement("is");
        w.writeStartElement("t");
        // Without this, a program reading the file may drop spaces at the start or end of the
        // text.
        w.writeAttribute("xml:space", "preserve");
        w.writeCharacters(Texte_Pour_Fichier(v.texte));
        w.writeEndElement();
        w.writeEndElement();
      }
      w.writeEndElement();
    }
    // Closes the last row. A sheet with no cells opened none and gets an empty sheetData.
    if (ligne != 0) w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
  });
}

// One default style, which the cells use because Xml_Feuille gives them no style index. Each count
// attribute must agree with the number of elements in its list.
const char kStyles[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

}  // namespace

// Builds all parts in memory first, then hands them to libzip. A sheet is tied together by its
// number in four places: the content type, the workbook's sheet list, the relationship and the
// archive entry. A change to one of these names or ids must be made in all of them.
void Ecrit_Xlsx(const std::string& chemin, const Donnees_Classeur& classeur, const std::string& nom) {
  const size_t n = classeur.feuilles.size();
  std::deque<QByteArray> parties;  // each stays in place until the archive is closed
  std::vector<std::pair<std::string, const QByteArray*>> entrees;
  auto ajoute = [&](const std::string& partie, QByteArray octets) {
    parties.push_back(std::move(octets));
    // Adding to the end of a deque doesn't move its elements, so earlier pointers stay valid; a
    // vector could relocate them.
    entrees.emplace_back(partie, &parties.back());
  };
  ajoute("[Content_Types].xml", Partie_Xml([n](QXmlStreamWriter& w) {
           w.writeDefaultNamespace("http://schemas.openxmlformats.org/package/2006/content-types");
           w.writeStartElement("Types");
           w.writeEmptyElement("Default");
           w.writeAttribute("Extension", "rels");
           w.writeAttribute("ContentType", "application/vnd.openxmlformats-package.relationships+xml");
           w.writeEmptyElement("Default");
           w.writeAttribute("Extension", "xml");
           w.writeAttribute("ContentType", "application/xml");
           // Part names here begin with a slash, unlike the entry names in the archive.
           auto surcharge = [&w](const QString& partie, const QString& type) {
             w.writeEmptyElement("Override");
             w.writeAttribute("PartName", partie);
             w.writeAttribute("ContentType", "application/vnd.openxmlformats-officedocument." + type);
           };
           surcharge("/xl/workbook.xml", "spreadsheetml.sheet.main+xml");
           surcharge("/xl/styles.xml", "spreadsheetml.styles+xml");
           for (size_t k = 1; k <= n; ++k)
             surcharge(QString("/xl/worksheets/sheet%1.xml").arg(k), "spreadsheetml.worksheet+xml");
           w.writeEndElement();
         }));
  ajoute("_rels/.rels", Partie_Xml([](QXmlStreamWriter& w) {
           w.writeDefaultNamespace(kEspace_Relations);
           w.writeStartElement("Relationships");
           Relation(w, "rId1", "officeDocument", "xl/workbook.xml");
           w.writeEndElement();
         }));
  ajoute("xl/workbook.xml", Partie_Xml([&classeur, n](QXmlStreamWriter& w) {
           w.writeDefaultNamespace(kEspace_Principal);
           // Binds the prefix "r", so that the id attribute of each sheet is written as "r:id".
           w.writeNamespace(kEspace_Ref, "r");
           w.writeStartElement("workbook");
           w.writeStartElement("bookViews");
           w.writeEmptyElement("workbookView");
           w.writeAttribute("activeTab", QString::number(classeur.active));
           w.writeEndElement();
           w.writeStartElement("sheets");
           for (size_t k = 0; k < n; ++k) {
             w.writeEmptyElement("sheet");
             w.writeAttribute("name", Depuis_1252(classeur.feuilles[k].nom));
             w.writeAttribute("sheetId", QString::number(k + 1));
             // Sheet k, counted from 0, uses rId(k + 1), which must match the ids written in the
             // relationships part below.
             w.writeAttribute(kEspace_Ref, "id", QString("rId%1").arg(k + 1));
           }
           w.writeEndElement();
           w.writeEndElement();
         }));
  ajoute("xl/_rels/workbook.xml.rels", Partie_Xml([n](QXmlStreamWriter& w) {
           w.writeDefaultNamespace(kEspace_Relations);
           w.writeStartElement("Relationships");
           for (size_t k = 1; k <= n; ++k)
             Relation(w, QString("rId%1").arg(k), "worksheet", QString("worksheets/sheet%1.xml").arg(k));
           // The styles take the first id after the sheets: with 3 sheets, rId4.
           Relation(w, QString("rId%1").arg(n + 1), "styles", "styles.xml");
           w.writeEndElement();
         }));
  ajoute("xl/styles.xml", QByteArray(kStyles));
  for (size_t k = 0; k < n; ++k)
    ajoute("xl/worksheets/sheet" + std::to_string(k + 1) + ".xml", Xml_Feuille(classeur.feuilles[k]));

  // Throws, so the archive must be released before the call; the code after a call is not reached.
  auto echec = [&nom](const std::string& raison) -> void {
    throw Erreur_Externe("Cannot save workbook \"" + nom + "\" : " + raison);
  };
  int erreur = 0;
  // An existing file's contents are ignored rather than merged. libzip writes the result only in
  // zip_close, so an error before that leaves the old file in place.
  zip_t* zip = zip_open(chemin.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, erreur);
    const std::string raison = zip_error_strerror(&e);
    zip_error_fini(&e);
    echec(raison);
  }
  for (const auto& [partie, octets] : entrees) {
    // The final 0 means libzip neither copies nor frees the bytes. It reads them in zip_close, so
    // parties has to outlive that call.
    zip_source_t* s = zip_source_buffer(zip, octets->constData(), static_cast<zip_uint64_t>(octets->size()), 0);
    if (!s || zip_file_add(zip, partie.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // The archive takes over the source only when zip_file_add succeeds; after a failure it is
      // still ours to free.
      if (s) zip_source_free(s);
      // The message lives in the archive handle, so it is copied before zip_discard destroys it.
      const std::string raison = zip_strerror(zip);
      zip_discard(zip);
      echec(raison);
    }
  }
  if (zip_close(zip) != 0) {
    const std::string raison = zip_strerror(zip);
    // A failed zip_close leaves the handle open, and it still has to be discarded.
    zip_discard(zip);
    echec(raison);
  }
}

// ---------------------------------------------------------------- a workbook
namespace {
QString Texte_Affiche(const Valeur_Cellule& v) {
  switch (v.genre) {
    case Valeur_Cellule::Genre::Nombre: return QString::fromStdString(Format_Nombre(v.nombre));
    case Valeur_Cellule::Genre::Texte: return Depuis_1252(v.texte);
    default: return {};
  }
}
// The smallest grid shown, so that a new or small workbook still has room to type in.
constexpr int32_t kLignes_Vues = 50, kColonnes_Vues = 12;
}  // namespace

Classeur_Tableur::Classeur_Tableur(Donnees_Classeur donnees, std::string titre, std::string chemin,
                                   QWidget* parent)
    : QWidget(parent), donnees_(std::move(donnees)), titre_(std::move(titre)), chemin_(std::move(chemin)) {
  // donnees_ holds the workbook and the grids only display it. Sheet k, grilles_[k] and tab k
  // share one index throughout the class, so the three must be added in the same order.
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  onglets_ = new QTabWidget(this);
  onglets_->setTabPosition(QTabWidget::South);
  disposition->addWidget(onglets_);
  for (size_t k = 0; k < donnees_.feuilles.size(); ++k) {
    auto* grille = new QTableWidget(onglets_);
    grilles_.push_back(grille);
    onglets_->addTab(grille, Depuis_1252(donnees_.feuilles[k].nom));
    Remplit_Grille(static_cast<int>(k));
    const int feuille = static_cast<int>(k);
    // Connected after the grid is filled, with the sheet number captured by value, since the
    // signal doesn't tell which sheet the item belongs to.
    connect(grille, &QTableWidget::itemChanged, this,
            [this, feuille](QTableWidgetItem* item) { Cellule_Editee(feuille, item); });
  }
  onglets_->setCurrentIndex(donnees_.active);
  connect(onglets_, &QTabWidget::currentChanged, this, [this](int k) {
    // The index is -1 when no tab is left, which mustn't be stored as the active sheet.
    if (k >= 0) donnees_.active = k;
  });
}

int Classeur_Tableur::Feuille_Active() const {
  const int k = onglets_->currentIndex();
  return k < 0 ? 0 : k;
}

void Classeur_Tableur::Etend_Grille(QTableWidget* grille, int32_t lignes, int32_t colonnes) {
  // The grid shows the cells used and a margin, within the sheet.
  lignes = std::min(kLignes_Tableur, std::max(lignes + 10, kLignes_Vues));
  // Cells used up to row 60 and column 20 give a grid of 70 by 23; fewer than 40 rows and 9
  // columns give the 50 by 12 minimum. The grid only grows, so a smaller request leaves it alone.
  colonnes = std::min(kColonnes_Tableur, std::max(colonnes + 3, kColonnes_Vues));
  // The former flag is restored rather than set to false, so a call made within a longer fill
  // doesn't end the fill's protection.
  const bool r = remplissage_;
  remplissage_ = true;
  if (grille->rowCount() < lignes) grille->setRowCount(lignes);
  if (grille->columnCount() < colonnes) {
    const int avant = grille->columnCount();
    grille->setColumnCount(colonnes);
    // Only new columns get a label. The grid counts from 0 and Nom_Colonne from 1, hence c + 1.
    for (int c = avant; c < colonnes; ++c)
      grille->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromStdString(Nom_Colonne(c + 1))));
  }
  remplissage_ = r;
}

void Classeur_Tableur::Montre_Cellule(QTableWidget* grille, int32_t ligne, int32_t colonne,
                                      const Valeur_Cellule& v) {
  const bool r = remplissage_;
  // Changing an item emits itemChanged, which leads to Cellule_Editee. The flag makes it return at
  // once; otherwise the formatted text of a number would be read back over the stored value and
  // the workbook marked as changed.
  remplissage_ = true;
  QTableWidgetItem* item = grille->item(ligne - 1, colonne - 1);
  if (v.genre == Valeur_Cellule::Genre::Vide) {
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (item) delete grille->takeItem(ligne - 1, colonne - 1);
  } else {
    if (!item) {
      item = new QTableWidgetItem;
      // The grid owns the item from here on.
      grille->setItem(ligne - 1, colonne - 1, item);
    }
    item->setText(Texte_Affiche(v));
    item->setTextAlignment(v.genre == Valeur_Cellule::Genre::Nombre ? (Qt::AlignRight | Qt::AlignVCenter)
                                                                     : (Qt::AlignLeft | Qt::AlignVCenter));
  }
  remplissage_ = r;
}

void Classeur_Tableur::Remplit_Grille(int feuille) {
  QTableWidget* grille = grilles_[static_cast<size_t>(feuille)];
  const Feuille_Tableur& f = donnees_.feuilles[static_cast<size_t>(feuille)];
  // The map is sorted by row first, so the widest column may be anywhere and the whole map is
  // scanned. The grid must be large enough before items are placed, as positions outside it can't
  // hold one.
  int32_t lignes = 0, colonnes = 0;
  for (const auto& [rc, v] : f.cellules) {
    lignes = std::max(lignes, rc.first);
    colonnes = std::max(colonnes, rc.second);
  }
  Etend_Grille(grille, lignes, colonnes);
  for (const auto& [rc, v] : f.cellules) Montre_Cellule(grille, rc.first, rc.second, v);
}

// Decides the kind of a typed text: empty gives the default value, what Lit_Nombre accepts gives a
// number narrowed to double, and the rest is kept unchanged as text.
Valeur_Cellule Valeur_De_Texte(const std::string& texte) {
  Valeur_Cellule v;
  long double nombre = 0;
  if (texte.empty()) return v;
  if (Lit_Nombre(texte, nombre)) {
    v.genre = Valeur_Cellule::Genre::Nombre;
    v.nombre = static_cast<double>(nombre);
  } else {
    v.genre = Valeur_Cellule::Genre::Texte;
    v.texte = texte;
  }
  return v;
}

void Classeur_Tableur::Cellule_Editee(int feuille, QTableWidgetItem* item) {
  // Changes made by the program are already in donnees_; only the user's typing goes further.
  if (remplissage_ || !item) return;
  const std::string texte = Vers_1252(item->text());
  const Valeur_Cellule v = Valeur_De_Texte(texte);
  auto& cellules = donnees_.feuilles[static_cast<size_t>(feuille)].cellules;
  const std::pair<int32_t, int32_t> rc{item->row() + 1, item->column() + 1};
  // Clearing a cell removes its entry, the same form an empty cell has after loading.
  if (v.genre == Valeur_Cellule::Genre::Vide) cellules.erase(rc);
  else cellules[rc] = v;
  Marque(true);
}

void Classeur_Tableur::Marque(bool modifie) {
  // Signals only a real change of state, so repeated edits don't refresh the tab title each time.
  // Enregistre has to work around this.
  if (modifie_ == modifie) return;
  modifie_ = modifie;
  emit Etat_Change();
}

void Classeur_Tableur::Garde_Pour_Utilisateur() {
  // From now on Classeur_Actif and Ferme_Classeurs pass over this workbook, and it stays in its
  // tab until the user saves or closes it.
  garde_ = true;
  emit Etat_Change();
}

void Classeur_Tableur::Ecrit(const Plage_Cellules& plage, const Valeur_Cellule& valeur) {
  const int feuille = Feuille_Active();
  QTableWidget* grille = grilles_[static_cast<size_t>(feuille)];
  auto& cellules = donnees_.feuilles[static_cast<size_t>(feuille)].cellules;
  // Must come before the loop, since the range may reach past the rows and columns the grid has so
  // far.
  Etend_Grille(grille, plage.ligne2, plage.colonne2);
  for (int32_t l = plage.ligne1; l <= plage.ligne2; ++l)
    for (int32_t c = plage.colonne1; c <= plage.colonne2; ++c) {
      // One value fills the whole range, and an empty value erases it. The corners must be in
      // order, as Lit_Plage leaves them; reversed ones would write nothing.
      if (valeur.genre == Valeur_Cellule::Genre::Vide) cellules.erase({l, c});
      else cellules[{l, c}] = valeur;
      Montre_Cellule(grille, l, c, valeur);
    }
  Marque(true);
}

Valeur_Cellule Classeur_Tableur::Lit(int32_t ligne, int32_t colonne) const {
  const auto& cellules = donnees_.feuilles[static_cast<size_t>(Feuille_Active())].cellules;
  const auto i = cellules.find({ligne, colonne});
  // A cell without an entry reads as a default value, so callers need no separate test for its
  // existence.
  return i == cellules.end() ? Valeur_Cellule{} : i->second;
}

void Classeur_Tableur::Enregistre(const std::string& chemin) {
  // Throws on failure before any member is changed, so the path, title and changed mark still
  // describe the last good state.
  Ecrit_Xlsx(chemin, donnees_, chemin);
  chemin_ = chemin;
  titre_ = QFileInfo(QString::fromStdString(chemin)).fileName().toStdString();
  modifie_ = true;  // forces the signal for the new title
  Marque(false);
}

// ---------------------------------------------------------------- the application
Application_Tableur::Application_Tableur() {
  setWindowTitle("MERIDOLAN - Workbooks");
  resize(900, 600);
  onglets_ = new QTabWidget(this);
  onglets_->setDocumentMode(true);
  setCentralWidget(onglets_);
  QMenu* menu = menuBar()->addMenu("&File");
  QToolBar* barre = addToolBar("File");
  barre->setMovable(false);
  // One action serves both the menu and the toolbar, so the shortcut and handler are defined once.
  auto action = [&](const QString& texte, const QKeySequence& touche, auto f) {
    QAction* a = menu->addAction(texte);
    a->setShortcut(touche);
    barre->addAction(a);
    connect(a, &QAction::triggered, this, f);
  };
  action("&Save", QKeySequence::Save, [this] { Enregistre_Courant(false); });
  action("Save &As...", QKeySequence::SaveAs, [this] { Enregistre_Courant(true); });
  action("&Close", QKeySequence::Close, [this] { Ferme_Courant(); });
}

void Application_Tableur::Montre() {
  show();
  activateWindow();
}

void Application_Tableur::Titre_Onglet(Classeur_Tableur* c) {
  const int k = onglets_->indexOf(c);
  // The workbook has no tab, so there is no title to set.
  if (k < 0) return;
  QString t = QString::fromStdString(c->Titre());
  // Both marks can appear together, as in "Book1 * (closed)".
  if (c->Modifie()) t += " *";
  if (c->Garde()) t += " (closed)";
  onglets_->setTabText(k, t);
}

Classeur_Tableur* Application_Tableur::Insere(Classeur_Tableur* c) {
  // The tab is added first with an empty title because Titre_Onglet finds it by its index. The
  // connection ends when the workbook is destroyed, so the captured pointer isn't used after that.
  onglets_->addTab(c, QString());
  connect(c, &Classeur_Tableur::Etat_Change, this, [this, c] { Titre_Onglet(c); });
  Titre_Onglet(c);
  onglets_->setCurrentWidget(c);
  return c;
}

Classeur_Tableur* Application_Tableur::Ajoute() {
  Donnees_Classeur d;
  d.feuilles.push_back(Feuille_Tableur{"Sheet1", {}});
  // The empty path marks a workbook that has never been saved, which makes Enregistre_Classeur ask
  // for a file name.
  return Insere(new Classeur_Tableur(std::move(d), "Book" + std::to_string(++numero_), "", onglets_));
}

Classeur_Tableur* Application_Tableur::Ouvre(const std::string& chemin, const std::string& nom) {
  // Throws before any widget is created, so a file that can't be read leaves no tab behind.
  Donnees_Classeur d = Lit_Xlsx(chemin, nom);
  const std::string titre = QFileInfo(QString::fromStdString(chemin)).fileName().toStdString();
  return Insere(new Classeur_Tableur(std::move(d), titre, chemin, onglets_));
}

std::vector<Classeur_Tableur*> Application_Tableur::Classeurs() const {
  // The list is a copy, so a caller may remove tabs while going through it without upsetting the
  // indexes.
  std::vector<Classeur_Tableur*> v;
  for (int k = 0; k < onglets_->count(); ++k)
    if (auto* c = qobject_cast<Classeur_Tableur*>(onglets_->widget(k))) v.push_back(c);
  return v;
}

void Application_Tableur::Retire(Classeur_Tableur* c) {
  // removeTab only detaches the page, so the workbook is deleted separately. Pointers to it are
  // invalid afterwards.
  onglets_->removeTab(onglets_->indexOf(c));
  delete c;
}

void Application_Tableur::Ferme_Classeurs() {
  for (Classeur_Tableur* c : Classeurs()) {
    if (c->Garde()) continue;
    // Unsaved changes are never dropped here: a changed workbook stays open for the user to decide
    // on, while an unchanged one is removed.
    if (c->Modifie()) c->Garde_Pour_Utilisateur();
    else Retire(c);
  }
}

void Application_Tableur::Quitte() {
  Ferme_Classeurs();
  // The window stays visible while it still holds workbooks left to the user.
  if (onglets_->count() == 0) hide();
}

Classeur_Tableur* Application_Tableur::Classeur_Actif() const {
  auto* courant = qobject_cast<Classeur_Tableur*>(onglets_->currentWidget());
  // The current tab comes first, unless it was left to the user. Then the last remaining tab that
  // wasn't is taken, and nullptr is returned when there is none.
  if (courant && !courant->Garde()) return courant;
  Classeur_Tableur* dernier = nullptr;
  for (Classeur_Tableur* c : Classeurs())
    if (!c->Garde()) dernier = c;
  return dernier;
}

std::vector<std::string> Application_Tableur::Garde_Non_Enregistres(const std::string& dossier) {
  std::vector<std::string> ecrits;
  // Taken once, so all the workbooks of one call carry the same time.
  const QString moment = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  for (Classeur_Tableur* c : Classeurs()) {
    if (!c->Modifie()) continue;
    // Without the folder none of the workbooks can be written, so the loop ends instead of
    // skipping just this one.
    if (!QDir().mkpath(QString::fromStdString(dossier))) break;
    // Only the last extension is removed: "plan.v2.xlsx" gives "plan.v2".
    QString base = QFileInfo(QString::fromStdString(c->Titre())).completeBaseName();
    if (base.isEmpty()) base = "Book";
    QString chemin = QString::fromStdString(dossier) + "/" + base + "-" + moment + ".xlsx";
    // Two workbooks with the same title get the same name within one call, so "-2", "-3" and so on
    // are tried until the name is free.
    for (int k = 2; QFileInfo::exists(chemin); ++k)
      chemin = QString::fromStdString(dossier) + "/" + base + "-" + moment + "-" + QString::number(k) + ".xlsx";
    try {
      // Writes a copy without going through Enregistre, so the workbook keeps its own path and
      // stays marked as changed.
      Ecrit_Xlsx(chemin.toStdString(), c->Donnees(), chemin.toStdString());
      ecrits.push_back(chemin.toStdString());
    } catch (const Erreur_Externe&) {
      // Nothing can be reported at the end; the next workbook is still tried.
    }
  }
  return ecrits;
}

// False means that the user cancelled or the write failed. The closing functions rely on this to
// stop before any changes are lost.
bool Application_Tableur::Enregistre_Classeur(Classeur_Tableur* c, bool sous) {
  std::string chemin = c->Chemin();
  if (sous || chemin.empty()) {
    QFileDialog dialogue(this, "Save workbook", QString::fromStdString(chemin.empty() ? c->Titre() + ".xlsx" : chemin),
                         "Workbooks (*.xlsx)");
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setDefaultSuffix("xlsx");
    if (!Plateforme().Dialogue_Fichier(dialogue, chemin)) return false;
  }
  try {
    c->Enregistre(chemin);
  } catch (const Erreur_Externe& e) {
    Plateforme().Boite_Message(e.what(), "MERIDOLAN", Genre_Boite::Erreur, Boutons_Boite::OK);
    return false;
  }
  Titre_Onglet(c);
  return true;
}

bool Application_Tableur::Enregistre_Courant(bool sous) {
  // Uses the tab on screen and not Classeur_Actif, so the user can also save a workbook that a
  // program has already closed.
  auto* c = qobject_cast<Classeur_Tableur*>(onglets_->currentWidget());
  return c && Enregistre_Classeur(c, sous);
}

void Application_Tableur::Ferme_Courant() {
  auto* c = qobject_cast<Classeur_Tableur*>(onglets_->currentWidget());
  if (!c) return;
  if (c->Modifie()) {
    const int r = Plateforme().Boite_Message("Save the changes of " + Vers_1252(QString::fromStdString(c->Titre())) + "?", "MERIDOLAN",
                                             Genre_Boite::Confirmation, Boutons_Boite::Oui_Non_Annuler);
    // Cancel keeps the workbook open, and so does a Yes whose save was cancelled or failed. After
    // a No, the changes go with the workbook.
    if (r == Reponse_Annuler || (r == Reponse_Oui && !Enregistre_Classeur(c, false))) return;
  }
  Retire(c);
  if (onglets_->count() == 0) hide();
}

void Application_Tableur::closeEvent(QCloseEvent* e) {
  // The user's close: changed workbooks are saved or dropped as answered;
  // the workbooks a program still has open stay for it.
  std::vector<Classeur_Tableur*> modifies;
  for (Classeur_Tableur* c : Classeurs())
    if (c->Modifie()) modifies.push_back(c);
  if (!modifies.empty()) {
    const int r = Plateforme().Boite_Message("Save the changed workbooks?", "MERIDOLAN", Genre_Boite::Confirmation,
                                             Boutons_Boite::Oui_Non_Annuler);
    if (r == Reponse_Annuler) {
      e->ignore();
      return;
    }
    if (r == Reponse_Oui)
      for (Classeur_Tableur* c : modifies)
        if (!Enregistre_Classeur(c, false)) {
          // One failed or cancelled save keeps the window open. Workbooks saved earlier in the
          // loop stay saved.
          e->ignore();
          return;
        }
  }
  // Reached after Yes, after No, or when nothing had changed. Only workbooks already left to the
  // user are deleted; the others stay in their tabs, with their changes even after a No.
  for (Classeur_Tableur* c : Classeurs())
    if (c->Garde()) Retire(c);
  e->accept();
}

std::string Dossier_Recuperation() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative value is treated like an unset one, as the XDG base directory rules require;
  // otherwise the folder would depend on the current directory.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.local/share";
  return (base + "/Meridolan/recovered").toStdString();
}
