// Interpreter settings: angle unit, trace file, visibility of new objects,
// language of the error texts, decimal separator, and the test boxes.
// Keywords: RADIANS, DEGREES, TRACE_ON, TRACE_OFF, CREATE_SHOW, CREATE_HIDE,
// ERROR_FRENCH, ERROR_ENGLISH, SEPARATOR_IS_POINT, SEPARATOR_IS_COMMA,
// TESTIII, TESTRRR, TESTSSS
#include "common/number_format.h"
#include "common/erreur_externe.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"

namespace {

// The setting statements here take no argument, cannot fail and may be repeated, unlike the TRACE
// pair, which refuses a repeat.
void Bloc_RADIANS() { Form1->Mode_Radians = 1; }
void Bloc_DEGREES() { Form1->Mode_Radians = 0; }

void Bloc_TRACE_ON() {
  // Cleared so that the test below sees only a fault of this evaluation. The name is judged first:
  // a bad one gives 52 even when the trace is already on.
  Erreur_Evaluation = 0;
  std::string nom;
  Evalue_Expression_Chaine(Form1->Parametre1, nom);
  if (Erreur_Evaluation) { Erreur_Execution(52); return; }
  if (Trace_Active == 1) { Erreur_Execution(146); return; }
  Trace_Active = 1;
  // A file that cannot be created raises an exception with its name, not a numbered error, and the
  // opening line is not written.
  if (!Ouvre_Trace(nom)) throw Erreur_Externe("Cannot create file \"" + nom + "\"");
  Ecrit_Trace("*** TRACE ON ***");
}

void Bloc_TRACE_OFF() {
  if (Trace_Active == 0) { Erreur_Execution(147); return; }
  Trace_Active = 0;
  // The closing line must go out before Ferme_Trace.
  Ecrit_Trace("*** TRACE OFF ***");
  Ferme_Trace();
}

// Read at the moment an object is created, as SCENE3D does, so objects that already exist keep
// their visibility.
void Bloc_CREATE_SHOW() { Creation_Visible = 1; }
void Bloc_CREATE_HIDE() { Creation_Visible = 0; }
void Bloc_ERROR_FRENCH() { Langue = 2; }
void Bloc_ERROR_ENGLISH() { Langue = 1; }
void Bloc_SEPARATOR_IS_POINT() { Separateur_Decimal = '.'; }
void Bloc_SEPARATOR_IS_COMMA() { Separateur_Decimal = ','; }

// The box of the test statements: "NAME\n\rP1=a\n\rP2=b\n\rP3=c".
void Montre_Test(const char* nom, const std::string& a, const std::string& b, const std::string& c) {
  // Lines are parted by LF then CR, the reverse of the usual pair.
  const std::string texte =
      std::string(nom) + "\n\rP1=" + a + "\n\r" + "P2=" + b + "\n\r" + "P3=" + c;
  Plateforme().Boite_Message(texte, "", Genre_Boite::Aucun, Boutons_Boite::OK);
}

// The three arguments as numbers; false after error 29.
bool Trois_Nombres(double (&v)[3]) {
  TForm1& f = *Form1;
  const std::string* p[3] = {&f.Parametre1.Texte(), &f.Parametre2.Texte(), &f.Parametre3.Texte()};
  for (int i = 0; i < 3; ++i) {
    // Reset for each argument; the first fault stops the loop, so on false v is only partly filled
    // and must not be used.
    Erreur_Evaluation = 0;
    v[i] = Evalue_Expression_Numerique(*p[i]);
    if (Erreur_Evaluation) {
      Erreur_Execution(29);
      return false;
    }
  }
  return true;
}

// Arguments are evaluated as reals and rounded only for display, so a fractional one is accepted.
void Bloc_TESTIII() {
  double v[3];
  if (!Trois_Nombres(v)) return;
  Montre_Test("TESTIII", std::to_string(Arrondi(v[0])), std::to_string(Arrondi(v[1])),
              std::to_string(Arrondi(v[2])));
}

void Bloc_TESTRRR() {
  double v[3];
  if (!Trois_Nombres(v)) return;
  Montre_Test("TESTRRR", Format_Nombre(v[0]), Format_Nombre(v[1]), Format_Nombre(v[2]));
}

// The box appears only when all three strings evaluate; the first fault gives 52 and leaves the
// rest unevaluated.
void Bloc_TESTSSS() {
  TForm1& f = *Form1;
  const std::string* p[3] = {&f.Parametre1.Texte(), &f.Parametre2.Texte(), &f.Parametre3.Texte()};
  std::string s[3];
  for (int i = 0; i < 3; ++i) {
    Erreur_Evaluation = 0;
    Evalue_Expression_Chaine(*p[i], s[i]);
    if (Erreur_Evaluation) {
      Erreur_Execution(52);
      return;
    }
  }
  Montre_Test("TESTSSS", s[0], s[1], s[2]);
}

}  // namespace

// The handlers are local to this file, so a statement can be reached only through its entry here.
void Enregistre_Blocs_Reglages() {
  Enregistre_Bloc(7031, Bloc_RADIANS);
  Enregistre_Bloc(7032, Bloc_DEGREES);
  Enregistre_Bloc(8030, Bloc_TRACE_ON);
  Enregistre_Bloc(9038, Bloc_TRACE_OFF);
  Enregistre_Bloc(11042, Bloc_CREATE_SHOW);
  Enregistre_Bloc(11043, Bloc_CREATE_HIDE);
  Enregistre_Bloc(12022, Bloc_ERROR_FRENCH);
  Enregistre_Bloc(13019, Bloc_ERROR_ENGLISH);
  Enregistre_Bloc(18012, Bloc_SEPARATOR_IS_POINT);
  Enregistre_Bloc(18013, Bloc_SEPARATOR_IS_COMMA);
  Enregistre_Bloc(7026, Bloc_TESTIII);
  Enregistre_Bloc(7027, Bloc_TESTRRR);
  Enregistre_Bloc(7028, Bloc_TESTSSS);
}
