// INPUT and its switches and source: keyboard (typing simulated through the
// key-press field Texte_Inkey), EDIT and COMBO sources, prompt and target errors.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/core/canvas.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"
#include "tests/harness.h"

namespace {

// Types keys into the main form: once the last key has been taken, the next
// one is put into Texte_Inkey, as the key-press handler does. If a read
// waits with no key left, the main form is hidden so that the wait ends and
// the test fails instead of hanging.
class Clavier_Simule {
 public:
  // With vraies_touches the keys are key events sent to the main form, which
  // its key-press handler turns into Texte_Inkey.
  explicit Clavier_Simule(std::string touches, bool vraies_touches = false)
      : touches_(std::move(touches)), vraies_touches_(vraies_touches) {
    QObject::connect(&minuterie_, &QTimer::timeout, [this] { Tic(); });
    minuterie_.start(0);
  }
  bool Tout_Lu() const { return suivante_ >= touches_.size() && Form1->Texte_Inkey.empty(); }
  bool Attente_Abandonnee() const { return abandon_; }

 private:
  void Tic() {
    if (!Form1->Texte_Inkey.empty()) {
      tics_vides_ = 0;
      return;
    }
    ++tics_vides_;
    // A key comes only once the read has been pumping for a while: the
    // prompt's own prints pump too, and a key taken then would be dropped
    // when the read starts.
    if (suivante_ < touches_.size()) {
      if (tics_vides_ >= 10) {
        char c = touches_[suivante_++];
        if (vraies_touches_)
          Tape(c);
        else
          Form1->Texte_Inkey = std::string(1, c);
        tics_vides_ = 0;
      }
    } else if (tics_vides_ > 20000 && Form1->isVisible()) {
      abandon_ = true;
      Form1->hide();
    }
  }
  static void Tape(char c) {
    int touche = c == '\r' ? static_cast<int>(Qt::Key_Return) : QChar(c).toUpper().unicode();
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, QString(QChar(c)));
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(Form1, &appui);
    QCoreApplication::sendEvent(Form1, &relache);
  }
  std::string touches_;
  bool vraies_touches_ = false;
  size_t suivante_ = 0;
  int tics_vides_ = 0;
  bool abandon_ = false;
  QTimer minuterie_;
};

Couche_Silencieuse& Couche() { return Couche_Silencieuse_Commune(); }

int Numero_Erreur_Boite(const std::string& t) {
  if (t.size() < 3 || t[0] != '(') return t.empty() ? 0 : -1;
  return std::atoi(t.c_str() + 1);
}

// Statements run one at a time after a run reset, with objects registered by
// the test itself.
class Session {
 public:
  Session() {
    Lance("");
    Installe_Plateforme(&Couche());
    Observateur_Impression = [this](const std::string& texte, int drapeau) {
      sortie += texte;
      if (drapeau == 0) sortie += "\n";
    };
  }
  ~Session() {
    for (int32_t n : numeros_) Registre_Objets[static_cast<size_t>(n)] = Tableau_Objets{};
    Form1->Cible_Affichage = Form1->Type_Cible_Affichage = 0;
    Form1->Source_Saisie = Form1->Type_Source_Saisie = 0;
    Observateur_Impression = nullptr;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  template <class W>
  W* Objet(int32_t n, int32_t type) {
    auto* w = new W;
    widgets_.emplace_back(w);
    Tableau_Objets& r = Registre_Objets[static_cast<size_t>(n)];
    r.Numero = n;
    r.Type_Objet = type;
    r.Parent_Objet = 0;
    r.Instance = w;
    numeros_.push_back(n);
    return w;
  }

  int Execute(const std::string& instruction) {
    Couche().boites.clear();
    Programme_Arrete = 0;
    Erreur_Evaluation = 0;
    Form1->Instruction_Courante = instruction;
    Sous_Gestionnaire_Exceptions([] { Execute_Instruction(); });
    return Couche().boites.empty() ? 0 : Numero_Erreur_Boite(Couche().boites.front());
  }

  // What PRINT of an expression gives.
  std::string Valeur(const std::string& expression) {
    std::string avant = sortie;
    Execute("PRINT " + expression);
    std::string v = sortie.substr(avant.size());
    sortie = avant;
    if (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }

  std::string sortie;

 private:
  std::vector<std::unique_ptr<QWidget>> widgets_;
  std::vector<int32_t> numeros_;
};

// ---------------------------------------------------------------- keyboard

struct Cas_Clavier {
  const char* programme;
  const char* touches;
  const char* sortie;
};

TEST(InputKeyboard, TypedLinesWithPromptMarkAndEcho) {
  const Cas_Clavier cas[] = {
      // A string target takes the text as typed.
      {"DIM N$\nINPUT_MARK_ON\nINPUT \"Name\";N$\nPRINT N$", "John Smith\r",
       "Name?John Smith\nJohn Smith\n"},
      {"DIM N$\nINPUT \"Word \";  n$\nPRINT N$", "it's\r", "Word it's\nit's\n"},
      {"DIM N$\nINPUT N$\nPRINT N$", "1+2\r", "1+2\n1+2\n"},
      // A numeric target evaluates it.
      {"DIM A%\nINPUT A%\nPRINT A%", "2*3\r", "2*3\n6\n"},
      {"DIM A%\nINPUT A%\nPRINT A%", "2.5\r", "2.5\n2\n"},
      {"DIM R\nINPUT R\nPRINT R", "7/2\r", "7/2\n3.5\n"},
      // Only the mark, no prompt.
      {"DIM A%\nINPUT_MARK_ON\nINPUT A%\nPRINT A%", "4\r", "?4\n4\n"},
      // INPUT_VISIBLE_OFF: no echo, but the line end.
      {"DIM N$\nINPUT_VISIBLE_OFF\nINPUT \"P\";N$\nINPUT_VISIBLE_ON\nPRINT N$", "secret\r",
       "P\nsecret\n"},
      // An empty answer leaves the variable; with INPUT_REDO_ON it asks again.
      {"DIM A%\nA% = 9\nINPUT A%\nPRINT A%", "\r", "\n9\n"},
      {"DIM A%\nINPUT_REDO_ON\nINPUT_MARK_ON\nINPUT \"Age\";A%\nPRINT A%", "\r\r5\r",
       "Age?\nAge?\nAge?5\n5\n"},
      {"DIM A%\nINPUT_REDO_ON\nINPUT_REDO_OFF\nINPUT A%\nPRINT A%", "\r", "\n0\n"},
      // Array elements.
      {"DIM T$(3), M%(2,2)\nINPUT T$(2)\nINPUT M%(1,2)\nPRINT T$(2);M%(1,2)", "x y\r3*3\r",
       "x y\n3*3\nx y9\n"},
  };
  for (const auto& c : cas) {
    Clavier_Simule clavier(c.touches);
    Execution r = Lance(c.programme);
    EXPECT_FALSE(clavier.Attente_Abandonnee()) << c.programme;
    EXPECT_TRUE(clavier.Tout_Lu()) << c.programme;
    EXPECT_EQ(r.Boite(), "") << c.programme;
    EXPECT_EQ(r.sortie, c.sortie) << c.programme;
  }
}

TEST(InputKeyboard, KeyEventsOfTheMainFormAreRead) {
  Clavier_Simule clavier("Ab 1\r", true);
  Execution r = Lance("DIM N$\nINPUT \"Name\";N$\nPRINT N$;\"|\"");
  EXPECT_FALSE(clavier.Attente_Abandonnee());
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "NameAb 1\nAb 1|\n");
}

TEST(InputKeyboard, PromptGoesToThePrintTarget) {
  Session s;
  auto* memo = s.Objet<QPlainTextEdit>(4, kMEMO);
  ASSERT_EQ(s.Execute("DIM A%"), 0);
  ASSERT_EQ(s.Execute("PRINT_TARGET_IS 4"), 0);
  ASSERT_EQ(s.Execute("INPUT_MARK_ON"), 0);
  Clavier_Simule clavier("12\r");
  ASSERT_EQ(s.Execute("INPUT \"Age\";A%"), 0);
  EXPECT_EQ(memo->toPlainText(), "Age\n?\n1\n2\n") << "one line per print on a memo";
  EXPECT_EQ(s.Valeur("A%"), "12");
}

TEST(InputKeyboard, BadNumberIsError29) {
  // An incomplete expression, a word, a text: each is error 29, never a
  // conversion fault of the evaluator.
  for (const char* touches : {"2*\r", "abc\r", "\"x\"\r", "(\r"}) {
    Clavier_Simule clavier(touches);
    Execution r = Lance("DIM A%\nINPUT A%\nPRINT \"after\"");
    EXPECT_EQ(Numero_Erreur_Boite(r.Boite()), 29) << touches << r.Boite();
    std::string echo(touches);
    echo.back() = '\n';
    EXPECT_EQ(r.sortie, echo);
  }
}

TEST(InputKeyboard, WaitEndsWhenTheMainFormIsHidden) {
  Session s;
  ASSERT_EQ(s.Execute("DIM A%"), 0);
  s.Execute("A% = 3");
  Form1->hide();
  EXPECT_EQ(s.Execute("INPUT \"Q\";A%"), 0);
  Form1->show();
  EXPECT_EQ(s.Valeur("A%"), "3") << "the target stays unchanged";
  EXPECT_EQ(s.sortie, "Q");
}

// ---------------------------------------------------------------- EDIT, COMBO and FORM sources

TEST(InputSource, EditAndComboGiveTheirTextAtOnce) {
  Session s;
  auto* edit = s.Objet<QLineEdit>(3, kEDIT);
  auto* combo = s.Objet<QComboBox>(5, kCOMBO);
  combo->setEditable(true);
  ASSERT_EQ(s.Execute("DIM A%, S$, R"), 0);
  ASSERT_EQ(s.Execute("INPUT_SOURCE_IS 3"), 0);
  EXPECT_EQ(Form1->Source_Saisie, 3);
  EXPECT_EQ(Form1->Type_Source_Saisie, kEDIT);

  edit->setText("2*3");
  EXPECT_EQ(s.Execute("INPUT A%"), 0);
  EXPECT_EQ(s.Valeur("A%"), "6");
  edit->setText("John Smith");
  EXPECT_EQ(s.Execute("INPUT S$"), 0);
  EXPECT_EQ(s.Valeur("S$"), "John Smith");
  edit->setText("");
  s.Execute("INPUT_REDO_ON");
  EXPECT_EQ(s.Execute("INPUT \"again\";A%"), 0) << "an empty edit reads once, also with redo";
  EXPECT_EQ(s.Valeur("A%"), "6");
  edit->setText("abc+");
  EXPECT_EQ(s.Execute("INPUT R"), 29);

  ASSERT_EQ(s.Execute("INPUT_SOURCE_IS 5"), 0);
  combo->setEditText("1.25");
  EXPECT_EQ(s.Execute("INPUT R"), 0);
  EXPECT_EQ(s.Valeur("R"), "1.25");
  EXPECT_EQ(s.sortie, "again") << "the prompt is printed once, no line end";

  ASSERT_EQ(s.Execute("INPUT_SOURCE_IS 0"), 0);
  EXPECT_EQ(Form1->Source_Saisie, 0);
  EXPECT_EQ(Form1->Type_Source_Saisie, 0);
}

TEST(InputSource, FormSourceReadsNothingAndEnds) {
  Session s;
  s.Objet<Widget_Canevas>(7, kFORM);
  ASSERT_EQ(s.Execute("DIM A%"), 0);
  s.Execute("A% = 4");
  ASSERT_EQ(s.Execute("INPUT_SOURCE_IS 7"), 0);
  EXPECT_EQ(Form1->Type_Source_Saisie, kFORM);
  s.Execute("INPUT_REDO_ON");
  EXPECT_EQ(s.Execute("INPUT \"F\";A%"), 0);
  EXPECT_EQ(s.Valeur("A%"), "4");
  EXPECT_EQ(s.sortie, "F");
}

TEST(InputSource, ObjectNumberChecks) {
  Session s;
  s.Objet<QPlainTextEdit>(4, kMEMO);
  s.Objet<QLineEdit>(6, kEDIT);
  struct Cas {
    const char* instruction;
    int erreur;
  };
  const Cas cas[] = {
      {"INPUT_SOURCE_IS 2*", 46}, {"INPUT_SOURCE_IS -1", 47}, {"INPUT_SOURCE_IS 35.5", 47},
      {"INPUT_SOURCE_IS 9", 51}, {"INPUT_SOURCE_IS 4", 50},  {"INPUT_SOURCE_IS 5.5", 0},
      {"INPUT_SOURCE_IS 0", 0},
  };
  for (const auto& c : cas) EXPECT_EQ(s.Execute(c.instruction), c.erreur) << c.instruction;
}

// ---------------------------------------------------------------- prompt and target errors

TEST(InputErrors, PromptAndTarget) {
  struct Cas {
    const char* programme;
    int erreur;
  };
  const Cas cas[] = {
      {"DIM A%\nINPUT \"Age\" A%", 48},     // no ';'
      {"DIM A%\nINPUT \"Age;A%", 48},       // no closing quote
      {"DIM A%\nINPUT \"Age\"\";A%", 48},   // a second quote
      {"DIM A%\nINPUT \"a;b\" A%", 48},     // the last ';' is inside the prompt
      {"INPUT A%", 28},                     // not declared
      {"DIM A%\nINPUT \"x\";B%", 28},
      {"DIM A%\nINPUT A%(1)", 28},          // a scalar with an index
      {"DIM T%(2)\nINPUT T%(3)", 28},       // index out of bounds
      {"INPUT \"", 28},                     // a lone quote is the target
  };
  for (const auto& c : cas) {
    Execution r = Lance(c.programme);
    EXPECT_EQ(Numero_Erreur_Boite(r.Boite()), c.erreur) << c.programme << ": " << r.Boite();
    EXPECT_EQ(r.sortie, "") << c.programme;
  }
}

TEST(InputErrors, TextBetweenQuoteAndSemicolonIsIgnored) {
  Clavier_Simule clavier("8\r");
  Execution r = Lance("DIM A%\nINPUT \"Val\" junk ;A%\nPRINT A%");
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "Val8\n8\n");
}

TEST(InputSwitches, SetAndReset) {
  Execution r = Lance("INPUT_MARK_ON\nINPUT_REDO_ON\nINPUT_VISIBLE_OFF");
  EXPECT_EQ(Form1->Saisie_Marque, 1);
  EXPECT_EQ(Form1->Saisie_Reprise, 1);
  EXPECT_EQ(Form1->Saisie_Visible, 0);
  r = Lance("INPUT_MARK_ON\nINPUT_MARK_OFF\nINPUT_REDO_ON\nINPUT_REDO_OFF\nINPUT_VISIBLE_OFF\nINPUT_VISIBLE_ON");
  EXPECT_EQ(Form1->Saisie_Marque, 0);
  EXPECT_EQ(Form1->Saisie_Reprise, 0);
  EXPECT_EQ(Form1->Saisie_Visible, 1);
  Lance("INPUT_MARK_ON");
  Lance("");
  EXPECT_EQ(Form1->Saisie_Marque, 0) << "the run reset";
}

}  // namespace
