// The file dialogs' settings and the contents of objects loaded from and
// saved to files.
// Keywords: FILTER, DIR_DIALOG, FILE_LOAD, FILE_SAVE
#include <QBitmap>
#include <QByteArray>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QStringConverter>
#include <QStringList>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/executable_file.h"
#include "common/string_list.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/pictures.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/spritebx.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/items.h"
#include "platform/paths.h"

namespace {

int32_t Type_De(int32_t n) { return Registre_Objets[static_cast<size_t>(n)].Type_Objet; }
QObject* Instance_De(int32_t n) { return Registre_Objets[static_cast<size_t>(n)].Instance; }

// The frame of these statements: n (46, 47), the string (52), existence
// (51). The kind of n, 0 for the main form; -1 after an error.
int32_t Objet_Et_Nom(int32_t& n, std::string& texte) {
  if (!Objet_Et_Chaine(n, texte)) return -1;
  return n == 0 ? 0 : Type_De(n);
}

// The dialog of an OPEN_DIALOG or a SAVE_DIALOG (error 50 for any other object).
QFileDialog* Dialogue(int32_t n, int32_t type) {
  if (type != kOPEN_DIALOG && type != kSAVE_DIALOG) {
    Erreur_Execution(50);
    return nullptr;
  }
  return qobject_cast<QFileDialog*>(Instance_De(n));
}

QStringList Filtres_Dialogue(const std::string& filtre) {
  // "description|masks|description|masks...", masks separated by ';': each
  // pair gives "description (mask mask)". A description without masks
  // offers nothing.
  const QStringList parties = Depuis_1252(filtre).split(QLatin1Char('|'));
  QStringList filtres;
  for (qsizetype i = 0; i + 1 < parties.size(); i += 2) {
    QStringList masques;
    for (const QString& m : parties[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (!m.trimmed().isEmpty()) masques.push_back(m.trimmed());
    if (masques.isEmpty()) continue;
    filtres.push_back(parties[i] + QStringLiteral(" (") + masques.join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
  }
  return filtres;
}

// FILTER n, s: the file types the dialog offers.
void Bloc_FILTER() {
  int32_t n;
  std::string filtre;
  const int32_t k = Objet_Et_Nom(n, filtre);
  if (k < 0) return;
  QFileDialog* d = Dialogue(n, k);
  if (d == nullptr) return;
  // The list shows the descriptions alone, as the program wrote them.
  d->setOption(QFileDialog::HideNameFilterDetails);
  d->setNameFilters(Filtres_Dialogue(filtre));
}

// DIR_DIALOG n, d: the folder the dialog opens in (a name that maps to no
// folder leaves the current folder).
void Bloc_DIR_DIALOG() {
  int32_t n;
  std::string dossier;
  const int32_t k = Objet_Et_Nom(n, dossier);
  if (k < 0) return;
  QFileDialog* d = Dialogue(n, k);
  if (d == nullptr) return;
  std::string chemin;
  d->setDirectory(Chemin_Linux(dossier, chemin) && !dossier.empty()
                      ? QString::fromUtf8(chemin.data(), static_cast<qsizetype>(chemin.size()))
                      : QDir::currentPath());
}

// A PICTURE's file: ".BMP" or ".JPG" by its last four characters (error
// 140 for any other); the resource type and file format it is read in.
bool Genre_Picture(const std::string& nom, std::string_view& type, const char*& format) {
  type = Type_Image_Du_Nom(nom);
  if (type.empty()) {
    Erreur_Execution(140);
    return false;
  }
  format = type == kRessource_Bitmap ? "BMP" : "JPEG";
  return true;
}

// A button's glyph: the pixel of its lower-left corner gives the colour shown
// transparent. A bitmap two to four times as wide as it is high holds the
// glyphs of the button's states side by side: the first is the one shown.
QPixmap Glyphe(const QImage& image) {
  QImage glyphe = image;
  const int l = image.width(), h = image.height();
  if (h > 0 && l % h == 0 && l / h >= 2 && l / h <= 4) glyphe = image.copy(0, 0, h, h);
  QPixmap pixmap = QPixmap::fromImage(glyphe);
  const QColor transparente = glyphe.pixelColor(0, glyphe.height() - 1);
  pixmap.setMask(pixmap.createMaskFromColor(transparente, Qt::MaskInColor));
  return pixmap;
}

// An HTML document of the file as a viewer shows it (its pictures found next
// to it); false when it cannot be read.
bool Charge_Html(QTextBrowser* v, const std::string& nom) {
  std::string chemin, octets;
  if (!Chemin_Linux(nom, chemin) || !Lit_Fichier_Entier(chemin, octets)) return false;
  const QString fichier = QString::fromUtf8(chemin.data(), static_cast<qsizetype>(chemin.size()));
  const QByteArray donnees(octets.data(), static_cast<qsizetype>(octets.size()));
  // A document that names its encoding (a byte order mark, a charset in
  // its head) is read in it; the others are Windows-1252 texts.
  QString html;
  const bool nomme = donnees.startsWith("\xEF\xBB\xBF") || donnees.startsWith("\xFF\xFE") ||
                     donnees.startsWith("\xFE\xFF") ||
                     donnees.left(1024).toLower().contains("charset");
  const auto codage = nomme ? QStringConverter::encodingForHtml(donnees) : std::nullopt;
  if (codage) {
    QStringDecoder decodeur(*codage);
    html = decodeur.decode(donnees);
  } else {
    html = Depuis_1252(octets);
  }
  v->setSearchPaths({QFileInfo(fichier).absolutePath()});
  v->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(fichier).absoluteFilePath()));
  v->setHtml(html);
  return true;
}

// FILE_LOAD n, f: the object's contents from the program's resource named f
// (upper-cased), else from the file f, by kind; error 99 when nothing could
// be loaded.
void Bloc_FILE_LOAD() {
  int32_t n;
  std::string nom;
  const int32_t k = Objet_Et_Nom(n, nom);
  if (k < 0) return;
  QObject* o = n == 0 ? nullptr : Instance_De(n);
  bool charge = false;
  switch (k) {
    case kMEMO: case kCOMBO: case kLIST: case kDLIST: {
      std::string octets;
      charge = Resource(nom, kRessource_Texte, octets);
      if (charge) {
        Vide_Items(n);
        Ajoute_Items(n, Decoupe_Lignes(octets));
      }
      break;
    }
    case kBUTTON_PICTURE: case kSCENE2D: case kIMAGE: {
      QImage image;
      charge = Charge_Image(nom, kRessource_Bitmap, image);
      if (!charge) break;
      if (auto* b = qobject_cast<QPushButton*>(o); b != nullptr && k == kBUTTON_PICTURE) {
        const QPixmap glyphe = Glyphe(image);
        b->setIcon(QIcon(glyphe));
        b->setIconSize(glyphe.size());
      } else if (auto* scene = qobject_cast<TSpriteBox*>(o)) {
        scene->ChangeImage(image);
      } else if (TImage_Memoire* m = Image_Memoire(n)) {
        m->Image = image.convertToFormat(m->Format);
      }
      break;
    }
    case kPICTURE: {
      std::string_view type;
      const char* format = nullptr;
      if (!Genre_Picture(nom, type, format)) return;
      QImage image;
      charge = Charge_Image(nom, type, image);
      if (!charge) break;
      // The picture takes the loaded graphic, its size and its format.
      if (auto* c = qobject_cast<TImage_Objet*>(o)) {
        c->Remplace_Image(std::move(image));
        c->Format_Graphique = format;
      }
      break;
    }
    case kHVIEWER:
      if (auto* v = qobject_cast<QTextBrowser*>(Widget_Objet(n))) charge = Charge_Html(v, nom);
      break;
    case kSOUND: case kMOVIE: {
      // The player opens the file; no resource is tried.
      std::string chemin;
      const QFileInfo info(Chemin_Linux(nom, chemin) ? QString::fromStdString(chemin) : QString());
      charge = !chemin.empty() && info.isFile() && info.isReadable();
      if (!charge) break;
      if (auto* son = qobject_cast<TSon_Objet*>(o))
        son->Ouvre(info.absoluteFilePath());
      else if (auto* film = qobject_cast<TFilm_Objet*>(o))
        film->Ouvre(info.absoluteFilePath());
      break;
    }
    default:
      Erreur_Execution(50);
      return;
  }
  if (!charge) Erreur_Execution(99);
}

// FILE_SAVE n, f: the object's contents to the file f (a failed write keeps
// the file that was there); error 105 on any failure.
void Bloc_FILE_SAVE() {
  int32_t n;
  std::string nom;
  const int32_t k = Objet_Et_Nom(n, nom);
  if (k < 0) return;
  QObject* o = n == 0 ? nullptr : Instance_De(n);
  bool sauve = false;
  switch (k) {
    case kMEMO: case kCOMBO: case kLIST: case kDLIST: {
      std::string chemin;
      sauve = Chemin_Linux(nom, chemin) && Ecrit_Fichier_Remplace(chemin, Joint_Lignes(Lignes_Items(n)));
      break;
    }
    case kPICTURE:
      if (auto* c = qobject_cast<TImage_Objet*>(o))
        sauve = Sauve_Image(c->Image_Actuelle(), nom, c->Format_Graphique);
      break;
    case kSCENE2D:
      // The background picture only, without the sprites.
      if (auto* scene = qobject_cast<TSpriteBox*>(o)) sauve = Sauve_Image_BMP(scene->Image, nom);
      break;
    case kIMAGE:
      if (TImage_Memoire* m = Image_Memoire(n)) sauve = Sauve_Image_BMP(m->Image, nom);
      break;
    default:
      Erreur_Execution(50);
      return;
  }
  if (!sauve) Erreur_Execution(105);
}

}  // namespace

void Enregistre_Blocs_Fichiers_Objets() {
  Enregistre_Bloc(6007, Bloc_FILTER);
  Enregistre_Bloc(10025, Bloc_DIR_DIALOG);
  Enregistre_Bloc(9010, Bloc_FILE_LOAD);
  Enregistre_Bloc(9011, Bloc_FILE_SAVE);
}
