// Control flow: blocks, loops, jumps, labels, the end of a program, the error
// diversion and the DATA statements.
// Keywords: IF (block and one-line), ELSE, END_IF, FOR, NEXT, EXIT_FOR, WHILE,
// END_WHILE, EXIT_WHILE, REPEAT, UNTIL, EXIT_REPEAT, SELECT, CASE, END_SELECT,
// GOTO, GOSUB, RETURN, LABEL, END, STOP, TERMINATE, CHAIN, ON_ERROR_GOTO,
// OFF_ERROR_GOTO, DATA, READ, RESTORE, RESTORE_LABEL
#include <sys/stat.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string_view>

#include "common/cp1252.h"
#include "common/number_format.h"
#include "common/string_list.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/memoire_instruction.h"
#include "platform/dialogs.h"

namespace {

// ---------------------------------------------------------------- evaluation helpers

// The statement from column c (1-based), not trimmed.
std::string Depuis_Colonne(const std::string& s, size_t c) {
  return s.size() >= c ? s.substr(c - 1) : std::string();
}

// ---------------------------------------------------------------- jumps after an evaluation

// Messages are pumped by WHILE and UNTIL, by functions such as INKEY$ inside
// an expression and by dialogs. An event that branches meanwhile moves
// Ligne_Courante to its label and pushes the statement's index as its return.
// A statement that evaluates and then jumps therefore saves its index first,
// finds its partner from it, and sends its jump to that return slot when an
// event branched, so that the event runs and comes back where the statement
// goes. When something else moved execution (a diverted error), that stands.
struct Saut_Protege {
  int32_t ligne;
  int32_t retours;
  Saut_Protege() : ligne(Form1->Ligne_Courante), retours(Nombre_Retours) {}
  bool Evenement_Branche() const {
    return Form1->Ligne_Courante != ligne && Nombre_Retours > retours &&
           static_cast<size_t>(retours) + 1 < Pile_Retours.size() &&
           Pile_Retours[static_cast<size_t>(retours) + 1] == ligne;
  }
  void Saute(int32_t cible) const {
    if (Evenement_Branche())
      Pile_Retours[static_cast<size_t>(retours) + 1] = cible;
    else if (Form1->Ligne_Courante == ligne)
      Form1->Ligne_Courante = cible;
  }
  // Errors are reported at the statement's own line.
  void Erreur(int32_t n) const {
    Form1->Ligne_Courante = ligne;
    Erreur_Execution(n);
  }
};

// The condition of a statement that starts at column c (1-based), prepared
// once in the statement's memory.
Expression_Preparee& Condition_Preparee(size_t c) {
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  if (!m.Prete) {
    const std::string& s = Form1->Instruction_Ecrite;
    m.Expressions[0].Change(s.size() >= c ? std::string_view(s).substr(c - 1) : std::string_view());
    m.Prete = true;
  }
  return m.Expressions[0];
}

bool Logique(Expression_Preparee& condition, bool& faute) {
  Erreur_Evaluation = 0;
  bool v = Evalue_Valeur_Logique(condition);
  faute = Erreur_Evaluation != 0;
  return v;
}

// Evaluates a condition under a guard; an exception leaves with the statement's line.
bool Condition(const Saut_Protege& garde, Expression_Preparee& c, bool& faute) {
  try {
    return Logique(c, faute);
  } catch (...) {
    Form1->Ligne_Courante = garde.ligne;
    throw;
  }
}

// ---------------------------------------------------------------- IF, ELSE

void Bloc_IF() {
  const Saut_Protege garde;
  bool faute;
  bool vrai = Condition(garde, Condition_Preparee(4), faute);
  if (faute) { garde.Erreur(33); return; }
  if (vrai) return;
  int32_t e = Entree_If_Par_Ligne_If(garde.ligne);
  if (e == 0) { garde.Erreur(34); return; }
  const Tableau_Blocs_If& b = Table_Blocs_If[static_cast<size_t>(e)];
  garde.Saute(b.Ligne_Else != 0 ? b.Ligne_Else : b.Ligne_End_If);
}

// The condition (from column 4 to the blank before THEN) and the THEN part are
// kept in the statement's memory; the THEN part is shown, not copied.
void Bloc_IF_Ligne() {
  TForm1& f = *Form1;
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  if (!m.Prete) {
    const size_t t = f.Instruction_Courante.find(" THEN ");
    if (t == std::string::npos) return;  // the recognition guarantees one
    m.Expressions[0].Change(std::string_view(f.Instruction_Ecrite.Texte()).substr(3, t - 2));
    m.Texte = f.Instruction_Ecrite.substr(t + 6);
    m.Prete = true;
  }
  bool faute;
  bool vrai = Logique(m.Expressions[0], faute);
  if (faute) { Erreur_Execution(33); return; }
  if (!vrai) return;
  f.Reexecuter = 1;
  f.Instruction_Courante.Montre(m.Texte);
}

void Bloc_ELSE() {
  TForm1& f = *Form1;
  int32_t e = Entree_If_Par_Ligne_Else(f.Ligne_Courante);
  if (e == 0) { Erreur_Execution(65); return; }
  f.Ligne_Courante = Table_Blocs_If[static_cast<size_t>(e)].Ligne_End_If;
}

void Rien() {}

// ---------------------------------------------------------------- FOR, NEXT

// What NEXT needs beside the table entry, set by each FOR: the step rounded
// for an integer loop, and whether the variable is read as a system variable.
struct Etat_For {
  int64_t pas_entier = 0;
  bool systeme = false;
};
std::vector<Etat_For> g_etat_for;

// The table index of FOR's or NEXT's variable, kept in the statement's memory
// with the generation and context it holds for; false when there is none.
bool Index_Variable(Memoire_Instruction& m, const std::string& v, int32_t& index) {
  if (m.Prete && m.Generation == Generation_Variables && m.Contexte == Contexte_Variables()) {
    index = m.Entiers[0];
    return true;
  }
  if (!Cherche_Variable(v, index)) return false;
  // The full name of a local is looked up again each time (see Contexte_Variables).
  m.Prete = v.find('!') == std::string::npos;
  m.Generation = Generation_Variables;
  m.Contexte = Contexte_Variables();
  m.Entiers[0] = index;
  return true;
}

// FOR keeps in its memory its start, end and step, ready to evaluate, and the
// index of its variable.
void Bloc_FOR() {
  TForm1& f = *Form1;
  const std::string& v = f.Parametre1;
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  if (m.Entiers[4] == 0) {
    m.Expressions[0].Change(f.Parametre2);
    m.Expressions[1].Change(f.Parametre3);
    m.Liste.assign(1, Expression_Preparee(f.Parametre4));
    m.Entiers[4] = 1;
  }
  int32_t index;
  if (!Index_Variable(m, v, index)) { Erreur_Execution(28); return; }
  const int32_t type = Table_Variables[static_cast<size_t>(index)].Code_Type;
  if (type != 1 && type != 3) { Erreur_Execution(41); return; }
  const int32_t ligne = f.Ligne_Courante;
  double a = Evalue_Expression_Numerique(m.Expressions[0]);
  if (Erreur_Evaluation != 0) { Erreur_Execution(42); return; }
  if (type == 1)
    Ecrit_Valeur_Entiere(index, Entier_32(Arrondi(a)));
  else
    Ecrit_Valeur_Reelle(index, a);
  // The entry of the FOR itself, also when an event branched during the evaluation.
  int32_t e = Entree_For_Par_Ligne_For(ligne);
  if (e == 0) { Erreur_Execution(42); return; }
  Tableau_Boucles_For& b = Table_Boucles_For[static_cast<size_t>(e)];
  b.Variable_For = v;
  b.Type_For = type;
  double fin = Evalue_Expression_Numerique(m.Expressions[1]);
  if (Erreur_Evaluation != 0) { Erreur_Execution(44); return; }
  b.Fin_For = fin;
  double pas = Evalue_Expression_Numerique(m.Liste[0]);
  if (Erreur_Evaluation != 0) { Erreur_Execution(45); return; }
  b.Pas_For = pas;
  if (g_etat_for.size() < Table_Boucles_For.size()) g_etat_for.resize(Table_Boucles_For.size());
  Etat_For& etat = g_etat_for[static_cast<size_t>(e)];
  // An integer loop adds the step rounded half to even: STEP 0.5 adds 0, STEP 1.5 adds 2.
  etat.pas_entier = Arrondi(pas);
  etat.systeme = type == 3 && Code_Systeme_Reel(v) != 0;
}

void Bloc_NEXT() {
  TForm1& f = *Form1;
  const std::string& v = f.Parametre1;
  int32_t index;
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  if (!Index_Variable(m, v, index)) { Erreur_Execution(28); return; }
  int32_t e = Entree_For_Par_Ligne_Next(f.Ligne_Courante);
  if (e == 0) { Erreur_Execution(58); return; }
  const Tableau_Boucles_For& b = Table_Boucles_For[static_cast<size_t>(e)];
  if (b.Variable_For != v) { Erreur_Execution(58); return; }
  // A FOR that never ran leaves an empty Variable_For, so its state exists here.
  if (static_cast<size_t>(e) >= g_etat_for.size()) { Erreur_Execution(58); return; }
  const Etat_For& etat = g_etat_for[static_cast<size_t>(e)];
  double valeur;
  if (b.Type_For == 1) {
    const int64_t somme = static_cast<int64_t>(
        static_cast<uint64_t>(static_cast<int64_t>(Table_Variables[static_cast<size_t>(index)].Entier)) +
        static_cast<uint64_t>(etat.pas_entier));
    Ecrit_Valeur_Entiere(index, Entier_32(somme));
    valeur = static_cast<double>(somme);
  } else {
    const double actuelle =
        etat.systeme ? Valeur_Reelle(v) : Table_Variables[static_cast<size_t>(index)].Reel;
    valeur = actuelle + b.Pas_For;
    Ecrit_Valeur_Reelle(index, valeur);
  }
  const bool fini = b.Pas_For > 0 ? valeur > b.Fin_For : valeur < b.Fin_For;
  if (!fini) f.Ligne_Courante = b.Ligne_For;
}

// ---------------------------------------------------------------- EXIT_*

void Bloc_EXIT_FOR() {
  TForm1& f = *Form1;
  int32_t e = Nombre_Boucles_For == 0 ? 0 : Boucle_For_Englobante(f.Ligne_Courante);
  if (e == 0) { Erreur_Execution(94); return; }
  f.Ligne_Courante = Table_Boucles_For[static_cast<size_t>(e)].Ligne_Next;
}

void Bloc_EXIT_WHILE() {
  TForm1& f = *Form1;
  int32_t e = Nombre_Boucles_While == 0 ? 0 : Boucle_While_Englobante(f.Ligne_Courante);
  if (e == 0) { Erreur_Execution(95); return; }
  f.Ligne_Courante = Table_Boucles_While[static_cast<size_t>(e)].Ligne_End_While;
}

void Bloc_EXIT_REPEAT() {
  TForm1& f = *Form1;
  int32_t e = Nombre_Boucles_Repeat == 0 ? 0 : Boucle_Repeat_Englobante(f.Ligne_Courante);
  if (e == 0) { Erreur_Execution(96); return; }
  f.Ligne_Courante = Table_Boucles_Repeat[static_cast<size_t>(e)].Ligne_Until;
}

// ---------------------------------------------------------------- WHILE, UNTIL

// WHILE and UNTIL serve the message queue on the first pass of a run and then
// on the first pass after a millisecond without it, so events, timers, Stop
// and the close of the main form are served within a millisecond while a
// tight loop does not spend its time polling. Reading the clock on every pass
// would cost a loop a quarter of its time: a ticker thread, woken by each
// serving, raises Pompe_Due once the millisecond is over, and a pass only
// reads that flag. The ticker sleeps while no loop serves the queue.
class Minuterie_Pompe {
 public:
  std::atomic<bool> Pompe_Due{true};

  // The next millisecond starts now.
  void Arme() {
    {
      std::lock_guard<std::mutex> garde(m_);
      if (!fil_.joinable()) fil_ = std::thread([this] { Boucle(); });
      arme_ = true;
    }
    cv_.notify_one();
  }

  ~Minuterie_Pompe() {
    {
      std::lock_guard<std::mutex> garde(m_);
      fin_ = true;
    }
    cv_.notify_one();
    if (fil_.joinable()) fil_.join();
  }

 private:
  void Boucle() {
    std::unique_lock<std::mutex> verrou(m_);
    for (;;) {
      cv_.wait(verrou, [this] { return arme_ || fin_; });
      if (fin_) return;
      arme_ = false;
      // Woken again by an early Arme (a new run), the wait starts again.
      if (cv_.wait_for(verrou, std::chrono::microseconds(950), [this] { return arme_ || fin_; }))
        continue;
      Pompe_Due.store(true, std::memory_order_release);
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::thread fil_;
  bool arme_ = false, fin_ = false;
};
Minuterie_Pompe g_minuterie;

void Pompe_Boucle() {
  if (!g_minuterie.Pompe_Due.load(std::memory_order_acquire)) [[likely]]
    return;
  g_minuterie.Pompe_Due.store(false, std::memory_order_relaxed);
  QCoreApplication::processEvents();
  g_minuterie.Arme();
}

// WHILE and UNTIL find their partner (trouve: an entry was found, cible: where
// a false condition jumps), then pump the message queue, then test their
// condition (the statement from column 7); a false one jumps, or raises
// erreur when the statement has no entry.
void Teste_Boucle(bool trouve, int32_t cible, int32_t erreur) {
  Expression_Preparee& c = Condition_Preparee(7);
  const Saut_Protege garde;
  Pompe_Boucle();
  bool faute;
  bool vrai = Condition(garde, c, faute);
  if (faute) { garde.Erreur(33); return; }
  if (vrai) return;
  if (!trouve) { garde.Erreur(erreur); return; }
  garde.Saute(cible);
}

void Bloc_WHILE() {
  const int32_t e = Entree_While_Par_Ligne_While(Form1->Ligne_Courante);
  Teste_Boucle(e != 0, e != 0 ? Table_Boucles_While[static_cast<size_t>(e)].Ligne_End_While : 0, 66);
}

void Bloc_END_WHILE() {
  TForm1& f = *Form1;
  int32_t e = Entree_While_Par_Ligne_End_While(f.Ligne_Courante);
  if (e == 0) { Erreur_Execution(106); return; }
  f.Ligne_Courante = Table_Boucles_While[static_cast<size_t>(e)].Ligne_While - 1;
}

void Bloc_UNTIL() {
  const int32_t e = Entree_Repeat_Par_Ligne_Until(Form1->Ligne_Courante);
  Teste_Boucle(e != 0, e != 0 ? Table_Boucles_Repeat[static_cast<size_t>(e)].Ligne_Repeat : 0, 67);
}

// ---------------------------------------------------------------- SELECT, CASE

void Bloc_SELECT() {
  TForm1& f = *Form1;
  const Saut_Protege garde;
  bool faute;
  double x;
  try {
    x = Numerique(f.Parametre1, faute);
  } catch (...) {
    f.Ligne_Courante = garde.ligne;
    throw;
  }
  if (faute) { garde.Erreur(29); return; }
  const int64_t v = Arrondi(x);
  int32_t e = Entree_Select_Par_Ligne_Select(garde.ligne);
  if (e == 0) { garde.Erreur(64); return; }
  int32_t k = Case_Par_Valeur(e, v);
  if (k != 0)
    garde.Saute(Lignes_Case[static_cast<size_t>(e)][static_cast<size_t>(k)]);
  else
    garde.Saute(Table_Select[static_cast<size_t>(e)].Ligne_End_Select);
}

void Bloc_CASE() {
  TForm1& f = *Form1;
  int32_t e = Entree_Select_Par_Ligne_Case(f.Ligne_Courante);
  if (e == 0) { Erreur_Execution(64); return; }
  f.Ligne_Courante = Table_Select[static_cast<size_t>(e)].Ligne_End_Select;
}

// ---------------------------------------------------------------- GOTO, GOSUB, RETURN, LABEL

// The label a GOTO or GOSUB names (the statement from column c): false when
// it is not declared. A label found is kept in the statement's memory while
// the label table lasts.
bool Label_Cible(size_t c, int32_t& index) {
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  if (m.Prete && m.Generation == Generation_Labels) {
    index = m.Entiers[0];
    return true;
  }
  if (!Is_Label(Depuis_Colonne(Form1->Instruction_Courante, c), index)) return false;
  m.Prete = true;
  m.Generation = Generation_Labels;
  m.Entiers[0] = index;
  return true;
}

void Bloc_GOTO() {
  TForm1& f = *Form1;
  int32_t index;
  if (!Label_Cible(6, index)) { Erreur_Execution(56); return; }
  f.Ligne_Courante = index;
}

void Bloc_GOSUB() {
  TForm1& f = *Form1;
  int32_t index;
  if (!Label_Cible(7, index)) { Erreur_Execution(56); return; }
  // A 1000th pending return is refused with structure error 27.
  if (!Empile_Retour(f.Ligne_Courante)) return;
  f.Ligne_Courante = index;
}

void Bloc_RETURN() {
  TForm1& f = *Form1;
  if (Nombre_Retours == 0 && f.Dans_Evenement == 1) {
    Traite_File_Evenements();
    Programme_Arrete = 1;
    f.Dans_Evenement = 0;
    return;
  }
  if (Nombre_Retours == 0) { Erreur_Execution(83); return; }
  f.Ligne_Courante = Pile_Retours[static_cast<size_t>(Nombre_Retours)];
  --Nombre_Retours;
}

void Bloc_LABEL() {
  TForm1& f = *Form1;
  std::string liste = f.Parametre1;
  std::string nom;
  while (Extrait_Gauche_LABEL(liste, nom)) {
    int32_t index;
    if (Is_Label(nom, index)) { Erreur_Execution(68); return; }
    if (!Syntaxe_Label(nom)) { Erreur_Execution(70); return; }
    int32_t ligne = Cherche_Label_Dans_Source(nom);
    if (ligne == -2) { Erreur_Execution(149); return; }
    if (ligne == -1) { Erreur_Execution(70); return; }
    Insere_Label(nom, ligne);
  }
}

// ---------------------------------------------------------------- END, STOP, TERMINATE, CHAIN

void Bloc_END() { Programme_Arrete = 1; }

void Bloc_STOP() {
  TForm1& f = *Form1;
  std::string texte;
  if (Langue == 1)
    texte = "STOP at line " + f.Numero_Ligne_Courante() + ". Continue or Not ?";
  else if (Langue == 2)
    texte = "STOP en ligne " + f.Numero_Ligne_Courante() + ". Continue ou Non ?";
  const int32_t ligne = f.Ligne_Courante;
  int r = Plateforme().Boite_Message(texte, "", Genre_Boite::Avertissement, Boutons_Boite::Oui_Non);
  if (r == Reponse_Non) {
    f.Ligne_Courante = ligne;
    Erreur_Execution(61);
  }
}

void Bloc_TERMINATE() {
  TForm1& f = *Form1;
  f.Hors_Editeur = 1;
  f.Derniere_Ligne = 0;
  f.Ligne_Courante = 9999999;
  f.Execution_Demandee = 0;
  f.Fin_Demandee = 1;
}

bool Fichier_Existe(const std::string& nom) {
  struct stat st {};
  return ::stat(nom.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Bloc_CHAIN() {
  TForm1& f = *Form1;
  bool faute;
  std::string nom = Chaine(f.Parametre1, faute);
  if (faute) { Erreur_Execution(52); return; }
  if (nom.size() < 4 || Majuscules(std::string_view(nom).substr(nom.size() - 4)) != ".BAS")
    nom += ".bas";
  Libere_Toutes_Librairies();
  if (!Fichier_Existe(nom)) { Erreur_Execution(99); return; }
  Ferme_Port_Parallele();
  f.Lignes_Source = Charge_Lignes(nom);
  f.show();
  f.Hors_Editeur = 1;
  f.Derniere_Ligne = 0;
  f.Ligne_Courante = 9999999;
  f.Execution_Demandee = 1;
}

// ---------------------------------------------------------------- error diversion

void Bloc_ON_ERROR_GOTO() {
  TForm1& f = *Form1;
  int32_t index;
  if (!Is_Label(Depuis_Colonne(f.Instruction_Courante, 15), index)) { Erreur_Execution(56); return; }
  Sur_Erreur_Actif = 1;
  Ligne_Sur_Erreur = index;
}

void Bloc_OFF_ERROR_GOTO() {
  Sur_Erreur_Actif = 0;
  Numero_Erreur = 0;
  Ligne_Sur_Erreur = 0;
  Message_Erreur.clear();
  Ligne_Erreur.clear();
}

// ---------------------------------------------------------------- READ, RESTORE

// The next DATA item, or false when there is none left (error 60).
bool Item_Data_Suivant(std::string& item) {
  TForm1& f = *Form1;
  if (f.Reste_Data.empty()) {
    const int32_t derniere = static_cast<int32_t>(f.Instructions.size()) - 1;
    if (f.Ligne_Data >= derniere) return false;
    bool trouve = false;
    for (int32_t i = f.Ligne_Data + 1; i <= derniere; ++i) {
      std::string t = Trim(f.Instructions[static_cast<size_t>(i)]);
      if (t.size() >= 6 && Majuscules(std::string_view(t).substr(0, 5)) == "DATA ") {
        f.Ligne_Data = i;
        f.Reste_Data = t.substr(5);
        trouve = true;
        break;
      }
    }
    if (!trouve) return false;
  }
  Extrait_Gauche_READ(f.Reste_Data, item);
  if (item.size() >= f.Reste_Data.size())
    f.Reste_Data.clear();
  else
    f.Reste_Data.erase(0, item.size() + 1);
  return true;
}

void Bloc_READ() {
  TForm1& f = *Form1;
  if (f.Data_Trouvee == 0) { Erreur_Execution(59); return; }
  std::string nom, message;
  int32_t type = 0, index2 = 0, index1 = 0, index = 0;
  if (!Analyse_Cible_Affectation(f.Parametre1, nom, type, message, index2, index1, index)) {
    Erreur_Execution(28);
    return;
  }
  std::string item;
  if (!Item_Data_Suivant(item)) { Erreur_Execution(60); return; }
  if (type < 1 || type > 9) { Erreur_Execution(28); return; }
  // A string item is a string expression: "text", a variable, a sum of texts.
  Affecte_Cible(index, type, index1, index2, item);
}

void Bloc_RESTORE() {
  TForm1& f = *Form1;
  if (f.Data_Trouvee == 0) { Erreur_Execution(59); return; }
  f.Ligne_Data = f.Ligne_Data_Debut;
  f.Reste_Data = f.Reste_Data_Debut;
}

void Bloc_RESTORE_LABEL() {
  TForm1& f = *Form1;
  const std::string l = Depuis_Colonne(f.Instruction_Courante, 15);
  int32_t index;
  if (!Is_Label(l, index)) { Erreur_Execution(56); return; }
  f.Restore_Data(l);
  f.Ligne_Data = f.Ligne_Data_Debut;
  f.Reste_Data = f.Reste_Data_Debut;
}

}  // namespace

void Debut_Execution_Boucles() { g_minuterie.Pompe_Due.store(true, std::memory_order_relaxed); }

void Enregistre_Blocs_Controle() {
  Enregistre_Bloc(2001, Bloc_IF);
  Enregistre_Bloc(2002, Bloc_IF_Ligne);
  Enregistre_Bloc(4022, Bloc_ELSE);
  Enregistre_Bloc(6006, Rien);  // END_IF
  Enregistre_Bloc(3004, Bloc_FOR);
  Enregistre_Bloc(4003, Bloc_NEXT);
  Enregistre_Bloc(8019, Bloc_EXIT_FOR);
  Enregistre_Bloc(5002, Bloc_WHILE);
  Enregistre_Bloc(9016, Bloc_END_WHILE);
  Enregistre_Bloc(10012, Bloc_EXIT_WHILE);
  Enregistre_Bloc(6002, Rien);  // REPEAT
  Enregistre_Bloc(5005, Bloc_UNTIL);
  Enregistre_Bloc(11025, Bloc_EXIT_REPEAT);
  Enregistre_Bloc(6013, Bloc_SELECT);
  Enregistre_Bloc(4021, Bloc_CASE);
  Enregistre_Bloc(10011, Rien);  // END_SELECT
  Enregistre_Bloc(4001, Bloc_GOTO);
  Enregistre_Bloc(5007, Bloc_GOSUB);
  Enregistre_Bloc(6003, Bloc_RETURN);
  Enregistre_Bloc(5004, Bloc_LABEL);
  Enregistre_Bloc(3002, Bloc_END);
  Enregistre_Bloc(4010, Bloc_STOP);
  Enregistre_Bloc(9004, Bloc_TERMINATE);
  Enregistre_Bloc(5020, Bloc_CHAIN);
  Enregistre_Bloc(13018, Bloc_ON_ERROR_GOTO);
  Enregistre_Bloc(14025, Bloc_OFF_ERROR_GOTO);
  Enregistre_Bloc(4008, Rien);  // DATA: its template never lets a block run
  Enregistre_Bloc(4009, Bloc_READ);
  Enregistre_Bloc(7003, Bloc_RESTORE);
  Enregistre_Bloc(13034, Bloc_RESTORE_LABEL);
}
