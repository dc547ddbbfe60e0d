// Printing and input.
// Keywords: PRINT (with items and bare), PRINT_CLEAR, PRINT_LOCATE, PRINT_X_LOCATE,
// PRINT_Y_LOCATE, PRINT_TARGET_IS, DISPLAY, INPUT, INPUT_SOURCE_IS,
// INPUT_MARK_ON, INPUT_MARK_OFF, INPUT_REDO_ON, INPUT_REDO_OFF,
// INPUT_VISIBLE_ON, INPUT_VISIBLE_OFF
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QWidget>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"

namespace {

QObject* Instance_Objet(int32_t n) {
  if (n == 0) return Form1;
  if (Not_Object(n)) return nullptr;
  return Registre_Objets[static_cast<size_t>(n)].Instance;
}

// The statement as written from its seventh character on (after "PRINT " or
// "INPUT ").
std::string Apres_Mot_Cle() {
  const std::string& s = Form1->Instruction_Ecrite;
  return s.size() > 6 ? s.substr(6) : std::string();
}

// A PRINT item is a string item when it is longer than one character and
// begins with a double quote, or does not begin with a digit and, from its
// second character on, reaches a '$' before any '%' and before any character
// that cannot be part of a name.
bool Est_Item_Chaine(const std::string& item) {
  if (item.size() <= 1) return false;
  if (item[0] == '"') return true;
  if (item[0] >= '0' && item[0] <= '9') return false;
  for (size_t i = 1; i < item.size(); ++i) {
    char c = item[i];
    if (c == '$') return true;
    bool nom = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!nom) return false;
  }
  return false;
}

// ---------------------------------------------------------------- PRINT

void Bloc_PRINT() {
  std::string liste = Apres_Mot_Cle();
  std::string sortie;
  bool reste_sur_ligne = false;
  for (;;) {
    liste = Sans_Blancs_Gauche(liste);
    std::string item;
    int32_t separateur = Extrait_Gauche_PRINT(liste, item);
    bool dernier = separateur == 0;
    if (separateur == 2 && liste.empty()) {
      dernier = true;
      reste_sur_ligne = true;
    }
    if (Est_Item_Chaine(item)) {
      std::string valeur;
      Evalue_Expression_Chaine(item, valeur);
      if (Erreur_Evaluation == 1) {
        Erreur_Execution(52);
        return;
      }
      sortie += SL_Express.empty() ? valeur : SL_Express[0];
    } else {
      // An empty item (a separator first, two in a row, a ',' at the end)
      // is rejected as the numeric path rejects an empty text.
      if (Trim(item).empty()) {
        Erreur_Execution(29);
        return;
      }
      Evalue_Expression_Numerique(item);
      if (Erreur_Evaluation == 1 || SL_Express.empty()) {
        Erreur_Execution(29);
        return;
      }
      Normalise_Separateur_Resultat();
      sortie += SL_Express[0];
    }
    if (dernier) break;
  }
  Form1->Imprime(sortie, reste_sur_ligne ? 1 : 0);
}

void Bloc_PRINT_Nu() { Form1->Imprime(std::string(), 0); }

void Bloc_PRINT_CLEAR() { Form1->ClearPrint(); }

void Bloc_PRINT_LOCATE() {
  TForm1& f = *Form1;
  double x = Evalue_Expression_Numerique(f.Parametre1.Texte());
  if (Erreur_Evaluation == 1) {
    Erreur_Execution(29);
    return;
  }
  double y = Evalue_Expression_Numerique(f.Parametre2.Texte());
  if (Erreur_Evaluation == 1) {
    Erreur_Execution(29);
    return;
  }
  f.Impression_X = x;
  f.Impression_Y = y;
}

void Bloc_PRINT_X_LOCATE() {
  double x = Evalue_Expression_Numerique(Form1->Parametre1.Texte());
  if (Erreur_Evaluation == 1) {
    Erreur_Execution(29);
    return;
  }
  Form1->Impression_X = x;
}

void Bloc_PRINT_Y_LOCATE() {
  double y = Evalue_Expression_Numerique(Form1->Parametre1.Texte());
  if (Erreur_Evaluation == 1) {
    Erreur_Execution(29);
    return;
  }
  Form1->Impression_Y = y;
}

void Bloc_PRINT_TARGET_IS() {
  TForm1& f = *Form1;
  int32_t n = 0;
  if (!Verifie_Objet(f.Parametre1, n)) return;
  if (n == 0) {
    f.Cible_Affichage = 0;
    f.Type_Cible_Affichage = 7;
    return;
  }
  int32_t type = Registre_Objets[static_cast<size_t>(n)].Type_Objet;
  switch (type) {
    case kSCENE3D: case kEDIT: case kMEMO: case kCOMBO: case kFORM: case kLIST: case kPICTURE:
      f.Cible_Affichage = n;
      f.Type_Cible_Affichage = type;
      f.Impression_X = 0;
      f.Impression_Y = 0;
      return;
    default:
      Erreur_Execution(50);
      return;
  }
}

void Bloc_DISPLAY() { QCoreApplication::processEvents(); }

// ---------------------------------------------------------------- INPUT

void Bloc_INPUT_SOURCE_IS() {
  TForm1& f = *Form1;
  int32_t n = 0;
  if (!Verifie_Objet(f.Parametre1, n)) return;
  if (n == 0) {
    f.Source_Saisie = 0;
    f.Type_Source_Saisie = 0;
    return;
  }
  int32_t type = Registre_Objets[static_cast<size_t>(n)].Type_Objet;
  if (type != kEDIT && type != kCOMBO && type != kFORM) {
    Erreur_Execution(50);
    return;
  }
  f.Source_Saisie = n;
  f.Type_Source_Saisie = type;
}

// Waits for one key by pumping messages; false when the wait was given up
// (the application is ending, the main form is gone or the program stopped).
bool Attend_Touche() {
  TForm1* f = Form1;
  while (f->Texte_Inkey.empty()) {
    if (Terminaison_Demandee() || Programme_Arrete == 1 || Form1 != f || !f->isVisible())
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (Form1 != f) return false;
  }
  return true;
}

// Reads one line from the keyboard: every character up to the carriage
// return, echoed when Saisie_Visible is 1, then the line end. False when the
// wait was given up.
bool Lit_Clavier(std::string& saisie) {
  TForm1& f = *Form1;
  for (;;) {
    if (!Attend_Touche()) return false;
    char c = f.Texte_Inkey[0];
    if (c != '\r') {
      saisie += c;
      if (f.Saisie_Visible == 1) f.Imprime(std::string(1, c), 1);
    }
    f.Texte_Inkey.clear();
    if (c == '\r') break;
  }
  f.Imprime(std::string(), 0);
  return true;
}

void Bloc_INPUT() {
  TForm1& f = *Form1;
  f.Saisie_Invite = 0;
  std::string texte = Sans_Blancs_Gauche(Apres_Mot_Cle());
  std::string invite;
  std::string cible = f.Parametre1;

  // Prompt: "text" then a ';' then the target.
  if (texte.size() >= 2 && texte[0] == '"') {
    size_t fermeture = std::string::npos;
    size_t point_virgule = std::string::npos;
    for (size_t i = 1; i < texte.size(); ++i) {
      if (texte[i] == '"') {
        if (fermeture != std::string::npos) {
          Erreur_Execution(48);
          return;
        }
        fermeture = i;
      } else if (texte[i] == ';') {
        point_virgule = i;
      }
    }
    if (fermeture == std::string::npos || point_virgule == std::string::npos ||
        point_virgule < fermeture) {
      Erreur_Execution(48);
      return;
    }
    invite = texte.substr(1, fermeture - 1);
    f.Saisie_Invite = 1;
    cible = Majuscules(Sans_Blancs_Gauche(texte.substr(point_virgule + 1)));
  }

  // Focus.
  if (f.Type_Source_Saisie == 0) {
    f.activateWindow();
    f.setFocus();
  } else if (f.Type_Source_Saisie == kEDIT || f.Type_Source_Saisie == kCOMBO) {
    if (auto* w = qobject_cast<QWidget*>(Instance_Objet(f.Source_Saisie))) w->setFocus();
  }

  // Target.
  std::string nom, message;
  int32_t type = 0, index2 = 0, index1 = 0, index_table = 0;
  if (!Analyse_Cible_Affectation(cible, nom, type, message, index2, index1, index_table)) {
    Erreur_Execution(28);
    return;
  }

  // Read: passes until something was read or the pass was the last. A FORM
  // source reads nothing, so its pass is always the last.
  std::string saisie;
  bool dernier = false;
  do {
    dernier = f.Saisie_Reprise == 0 || f.Type_Source_Saisie == kEDIT ||
              f.Type_Source_Saisie == kCOMBO || f.Type_Source_Saisie == kFORM;
    if (f.Saisie_Invite == 1) {
      f.Imprime(invite, 1);
      if (f.Saisie_Marque == 1) f.Imprime("?", 1);
    } else if (f.Saisie_Marque == 1) {
      f.Imprime("?", 1);
    }
    f.Texte_Inkey.clear();
    if (f.Type_Source_Saisie == 0) {
      if (!Lit_Clavier(saisie)) return;  // the wait was given up: target unchanged
    } else if (f.Type_Source_Saisie == kEDIT || f.Type_Source_Saisie == kCOMBO) {
      QObject* o = Instance_Objet(f.Source_Saisie);
      if (auto* e = qobject_cast<QLineEdit*>(o))
        saisie = Vers_1252(e->text());
      else if (auto* c = qobject_cast<QComboBox*>(o))
        saisie = Vers_1252(c->currentText());
    }
  } while (saisie.empty() && !dernier);

  // Assign.
  if (saisie.empty()) return;
  const bool chaine = type == 2 || type == 5 || type == 8;
  const bool entier = type == 1 || type == 4 || type == 7;
  std::string valeur_chaine;
  double valeur = 0;
  if (chaine) {
    // A string target takes the text as it was typed.
    valeur_chaine = saisie;
  } else {
    // A numeric target evaluates the text: 2*3 stores 6. The text is the
    // user's, so any fault of its evaluation is error 29.
    bool echec = false;
    try {
      valeur = Evalue_Expression_Numerique(saisie);
      echec = Erreur_Evaluation == 1;
    } catch (const Erreur_Externe&) {
      echec = true;
    }
    if (echec) {
      Erreur_Execution(29);
      return;
    }
  }
  const int32_t v_entier = entier ? static_cast<int32_t>(Arrondi(valeur)) : 0;
  switch (type) {
    case 1: Ecrit_Valeur_Entiere(index_table, v_entier); break;
    case 2: Ecrit_Valeur_Chaine(index_table, valeur_chaine); break;
    case 3: Ecrit_Valeur_Reelle(index_table, valeur); break;
    case 4: Ecrit_Element_Entier_1D(index_table, index1, v_entier); break;
    case 5: Ecrit_Element_Chaine_1D(index_table, index1, valeur_chaine); break;
    case 6: Ecrit_Element_Reel_1D(index_table, index1, valeur); break;
    case 7: Ecrit_Element_Entier_2D(index_table, index1, index2, v_entier); break;
    case 8: Ecrit_Element_Chaine_2D(index_table, index1, index2, valeur_chaine); break;
    case 9: Ecrit_Element_Reel_2D(index_table, index1, index2, valeur); break;
    default: break;
  }
}

void Bloc_INPUT_MARK_ON() { Form1->Saisie_Marque = 1; }
void Bloc_INPUT_MARK_OFF() { Form1->Saisie_Marque = 0; }
void Bloc_INPUT_REDO_ON() { Form1->Saisie_Reprise = 1; }
void Bloc_INPUT_REDO_OFF() { Form1->Saisie_Reprise = 0; }
void Bloc_INPUT_VISIBLE_ON() { Form1->Saisie_Visible = 1; }
void Bloc_INPUT_VISIBLE_OFF() { Form1->Saisie_Visible = 0; }

}  // namespace

void Enregistre_Blocs_Impression() {
  Enregistre_Bloc(5001, Bloc_PRINT);
  Enregistre_Bloc(5006, Bloc_PRINT_Nu);
  Enregistre_Bloc(11028, Bloc_PRINT_CLEAR);
  Enregistre_Bloc(12014, Bloc_PRINT_LOCATE);
  Enregistre_Bloc(14017, Bloc_PRINT_X_LOCATE);
  Enregistre_Bloc(14018, Bloc_PRINT_Y_LOCATE);
  Enregistre_Bloc(15001, Bloc_PRINT_TARGET_IS);
  Enregistre_Bloc(7001, Bloc_DISPLAY);
  Enregistre_Bloc(5014, Bloc_INPUT);
  Enregistre_Bloc(15005, Bloc_INPUT_SOURCE_IS);
  Enregistre_Bloc(13016, Bloc_INPUT_MARK_ON);
  Enregistre_Bloc(14022, Bloc_INPUT_MARK_OFF);
  Enregistre_Bloc(13017, Bloc_INPUT_REDO_ON);
  Enregistre_Bloc(14023, Bloc_INPUT_REDO_OFF);
  Enregistre_Bloc(16011, Bloc_INPUT_VISIBLE_ON);
  Enregistre_Bloc(17010, Bloc_INPUT_VISIBLE_OFF);
}
