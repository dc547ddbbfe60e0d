// The clipboard: the selected text of a MEMO, the bitmap of a PICTURE or an
// IMAGE, and a text of the program's.
// Keywords: CLIPBOARD_CUT, CLIPBOARD_COPY, CLIPBOARD_PASTE, CLIPBOARD_STRING_COPY.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <string>

#include "common/cp1252.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"

namespace {

enum class Operation { Couper, Copier, Coller };

QClipboard* Presse_Papiers() {
  // The clipboard needs a QGuiApplication. With a plain QCoreApplication, or no instance at all,
  // the cast yields null, and callers then do nothing instead of raising an error.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

// The clipboard's bitmap, or a null image when it holds none (text pastes nothing).
QImage Image_Presse_Papiers(QClipboard* cb) {
  // cb must not be null here; both callers test it first.
  const QMimeData* m = cb->mimeData();
  if (m == nullptr || !m->hasImage()) return QImage();
  return cb->image();
}

// The object number (46, 47, 51), then the kind (50).
void Presse_Papiers_Objet(Operation op) {
  int32_t n;
  if (!Verifie_Objet(Form1->Parametre1, n)) return;
  const int32_t type = Registre_Objets[static_cast<size_t>(n)].Type_Objet;
  QObject* o = Registre_Objets[static_cast<size_t>(n)].Instance;
  QClipboard* cb = Presse_Papiers();
  switch (type) {
    case kMEMO:
      // The text widget talks to the clipboard by itself and works on its own selection, so cb is
      // not used for this kind.
      if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
        if (op == Operation::Couper) m->cut();
        else if (op == Operation::Copier) m->copy();
        else m->paste();
      }
      return;
    case kPICTURE:
      // Leaving by break reaches error 50 below, whereas the handled cases return; cutting a
      // picture is therefore refused just like an unsupported kind.
      if (op == Operation::Couper) break;
      if (auto* c = qobject_cast<TImage_Objet*>(o); c != nullptr && cb != nullptr) {
        if (op == Operation::Copier) {
          cb->setImage(c->Image_Actuelle());
        } else if (QImage image = Image_Presse_Papiers(cb); !image.isNull()) {
          // The picture takes the bitmap, its size too.
          c->Remplace_Image(std::move(image));
          c->Format_Graphique = "BMP";
        }
      }
      return;
    case kIMAGE:
      if (op == Operation::Couper) break;
      // The image is found by its object number, not through the Instance pointer used for the
      // other two kinds.
      if (TImage_Memoire* m = Image_Memoire(n); m != nullptr && cb != nullptr) {
        if (op == Operation::Copier) {
          cb->setImage(m->Image);
        } else if (const QImage image = Image_Presse_Papiers(cb); !image.isNull()) {
          // The pasted bitmap is converted to the format this image already declares, whatever the
          // clipboard delivered, while its size becomes that of the clipboard's bitmap.
          m->Image = image.convertToFormat(m->Format);
        }
      }
      return;
    default:
      break;
  }
  Erreur_Execution(50);
}

void Bloc_CLIPBOARD_CUT() { Presse_Papiers_Objet(Operation::Couper); }
void Bloc_CLIPBOARD_COPY() { Presse_Papiers_Objet(Operation::Copier); }
void Bloc_CLIPBOARD_PASTE() { Presse_Papiers_Objet(Operation::Coller); }

void Bloc_CLIPBOARD_STRING_COPY() {
  std::string s;
  if (!Evalue_Argument_Chaine(Form1->Parametre1, s)) return;
  // The string is converted from code page 1252 to Qt's Unicode text. Without a clipboard the
  // argument has still been evaluated, and the text is dropped silently.
  if (QClipboard* cb = Presse_Papiers()) cb->setText(Depuis_1252(s));
}

}  // namespace

void Enregistre_Blocs_Presse_Papiers() {
  Enregistre_Bloc(13014, Bloc_CLIPBOARD_CUT);
  Enregistre_Bloc(14021, Bloc_CLIPBOARD_COPY);
  Enregistre_Bloc(15013, Bloc_CLIPBOARD_PASTE);
  Enregistre_Bloc(21004, Bloc_CLIPBOARD_STRING_COPY);
}
