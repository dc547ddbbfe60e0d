// The PRINT engine: Imprime and ClearPrint, and the main form's canvas defaults.
#include "interpreter/core/print_engine.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <climits>

#include "common/cp1252.h"
#include "common/number_format.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/unit1.h"

std::vector<Texte_HUD> Liste_Textes_HUD;

namespace {

// The platform object of the print target, read from the registry at each use
// (an object may go while messages are pumped).
QObject* Instance_Cible(int32_t numero) {
  if (numero == 0) return Form1;
  if (Not_Object(numero)) return nullptr;
  return Registre_Objets[static_cast<size_t>(numero)].Instance;
}

// A drawing coordinate: rounded half to even, kept within the int range.
int Coordonnee(double v) {
  int64_t r = Arrondi(v);
  if (r > INT_MAX) return INT_MAX;
  if (r < INT_MIN) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace

void TForm1::Imprime(const std::string& texte, int drapeau) {
  if (Observateur_Impression) Observateur_Impression(texte, drapeau);

  if (Cible_Affichage == 0) {
    QCoreApplication::processEvents();
  } else {
    switch (Type_Cible_Affichage) {
      case 1: {  // SCENE3D: one more HUD text in the current scene
        // The 3D target's scene; without one, the scene printed to.
        Texte_HUD hud;
        hud.Scene = Cible_3D != 0 ? Cible_3D : Cible_Affichage;
        hud.Texte = texte;
        hud.Taille = Taille_Impression;
        hud.Couleur = static_cast<uint32_t>(Couleur_Impression[0] & 0xFF) +
                      static_cast<uint32_t>(Couleur_Impression[1] & 0xFF) * 256u +
                      static_cast<uint32_t>(Couleur_Impression[2] & 0xFF) * 65536u;
        hud.X = static_cast<float>(Impression_X);
        hud.Y = static_cast<float>(Impression_Y);
        const int32_t scene = hud.Scene;
        Liste_Textes_HUD.push_back(std::move(hud));
        Actualise_HUD_3D(scene);
        Impression_Y = Impression_Y + Taille_Impression + Interligne;
        return;
      }
      case 3:  // EDIT: the text replaces the edit's text
        if (auto* e = qobject_cast<QLineEdit*>(Instance_Cible(Cible_Affichage)))
          e->setText(Depuis_1252(texte));
        return;
      case 4:  // MEMO: one new line, whatever the flag
        if (auto* m = qobject_cast<QPlainTextEdit*>(Instance_Cible(Cible_Affichage)))
          m->appendPlainText(Depuis_1252(texte));
        return;
      case 5:  // COMBO: one new item
        if (auto* c = qobject_cast<QComboBox*>(Instance_Cible(Cible_Affichage)))
          c->addItem(Depuis_1252(texte));
        return;
      case 8:  // LIST: one new item
        if (auto* l = qobject_cast<QListWidget*>(Instance_Cible(Cible_Affichage)))
          l->addItem(Depuis_1252(texte));
        return;
      case 7:  // FORM
      case 9:  // PICTURE
        QCoreApplication::processEvents();
        break;
      default:  // nothing is drawn
        break;
    }
  }

  // The canvas is looked up after the pump: the target may have gone.
  const bool canevas = Cible_Affichage == 0 || Type_Cible_Affichage == 7 || Type_Cible_Affichage == 9;
  if (canevas) {
    if (auto* c = qobject_cast<Widget_Canevas*>(Instance_Cible(Cible_Affichage)))
      c->Ecrit_Texte(Coordonnee(Impression_X), Coordonnee(Impression_Y), Depuis_1252(texte));
  }

  if (drapeau == 0) {
    Impression_X = 0;
    Impression_Y = Impression_Y + Taille_Impression + Interligne;
  } else {
    // Measured in the main form's canvas font, whichever canvas drew the text.
    Impression_X = Impression_X + Largeur_Texte(Depuis_1252(texte));
  }
}

void TForm1::ClearPrint() {
  Liste_Textes_HUD.clear();
  Actualise_HUD_3D_Toutes();
  Impression_X = 0;
  Impression_Y = 0;
}

void TForm1::Reinitialise_Canevas() {
  // Solid brush in the form's colour, solid black pen of width 1. The form is
  // repainted in its colour, which clears what the last run drew on it; the
  // position goes back to the origin.
  Fixe_Style_Pinceau(Qt::SolidPattern);
  Couleur_Pinceau = palette().color(QPalette::Window);
  Style_Crayon = Qt::SolidLine;
  Couleur_Crayon = Qt::black;
  Largeur_Crayon = 1;
  Position = QPoint(0, 0);
  Efface(palette().color(QPalette::Window));
}
