// The interpreter's spine: source analysis, splitters, keyword recognition,
// templates, the main loop, errors and the "Erreur Externe" handler.
#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <fstream>
#include <random>

#include "common/cp1252.h"
#include "common/string_list.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "interpreter/core/expression.h"
#include "tests/harness.h"

namespace {

// Two parallel lists: instructions[i] is a statement and numeros[i] the number, as text, of the
// source line it came from, counted from 1. Statements cut from one line share its number.
struct Analyse {
  std::vector<std::string> instructions;
  std::vector<std::string> numeros;
};

// Runs the three analysis passes on the shared Form1 in a fixed order: REM comments, apostrophe
// comments, then the cut into statements. Both result lists are emptied first, since Form1 still
// holds those of the previous case. The caller gets copies, but Form1 keeps this source and its
// statements.
Analyse Analyse_Source(const std::vector<std::string>& lignes) {
  TForm1& f = *Form1;
  f.Lignes_Source = lignes;
  f.Instructions.clear();
  f.Numeros_Lignes.clear();
  f.Supprime_Commentaires_REM();
  f.Supprime_Commentaires_Apostrophe();
  f.Decoupe_Instructions();
  return {f.Instructions, f.Numeros_Lignes};
}

using Lignes = std::vector<std::string>;

}  // namespace

TEST(Analyse, CommentsColonsAndLineNumbers) {
  struct Cas {
    Lignes source;
    Lignes instructions;
    Lignes numeros;
  };
  // A colon splits only outside quotes, and a label keeps its colon only when nothing follows it.
  // An apostrophe opens a comment only at the start of a statement and before a space or the
  // line's end, so "'x" stays a statement. A one-line IF with two statements becomes a block: "IF
  // X = 1 THEN A = 1: B = 2" gives four statements ending in END_IF, all numbered 1, while a
  // single one after THEN is left whole. An empty line gives no statement but still counts, hence
  // the numbers 1 and 3.
  const std::vector<Cas> cas = {
      {{"   rem comment"}, {}, {}},
      {{"REM"}, {}, {}},
      {{"REMARK = 1"}, {"REMARK = 1"}, {"1"}},
      {{"A = 1 : REM set A"}, {"A = 1"}, {"1"}},
      {{"A = 1 REM set A"}, {"A = 1 REM set A"}, {"1"}},
      {{"PRINT \"a:b\""}, {"PRINT \"a:b\""}, {"1"}},
      {{"PRINT \"x\": B = 2"}, {"PRINT \"x\"", "B = 2"}, {"1", "1"}},
      {{"START:"}, {"START:"}, {"1"}},
      {{"START: PRINT 1"}, {"START", "PRINT 1"}, {"1", "1"}},
      {{"IF X = 1 THEN A = 1: B = 2"}, {"IF X = 1", "A = 1", "B = 2", "END_IF"}, {"1", "1", "1", "1"}},
      {{"IF X = 1 THEN A = 1"}, {"IF X = 1 THEN A = 1"}, {"1"}},
      {{"A = 1 ' note"}, {"A = 1 ' note"}, {"1"}},
      {{"A = 1 : ' note"}, {"A = 1"}, {"1"}},
      {{"'"}, {}, {}},
      {{"' note"}, {}, {}},
      {{"'x"}, {"'x"}, {"1"}},
      {{"A = 1 :: B = 2"}, {"A = 1", "B = 2"}, {"1", "1"}},
      {{"A = 1", "", "B = 2"}, {"A = 1", "B = 2"}, {"1", "3"}},
      {{"PRINT \"REM \": REM x"}, {"PRINT \"REM \""}, {"1"}},
      {{"X = 1 : rem : y"}, {"X = 1"}, {"1"}},
      {{"A = 1 : REM"}, {"A = 1", "REM"}, {"1", "1"}},
      {{"  \tB = 2  \t"}, {"B = 2"}, {"1"}},
  };
  for (const auto& c : cas) {
    Analyse a = Analyse_Source(c.source);
    EXPECT_EQ(a.instructions, c.instructions) << c.source[0];
    EXPECT_EQ(a.numeros, c.numeros) << c.source[0];
  }
}

TEST(Analyse, AnyBytesAreAnalysedWithoutCrash) {
  // The fixed seed gives the same 200 sources on each run, so a failure can be repeated.
  std::mt19937 gen(42);
  for (int n = 0; n < 200; ++n) {
    Lignes source;
    std::string octets;
    // The low eight bits cover byte values 0 to 255, so quotes, colons, line ends and control
    // bytes can all turn up.
    for (int i = 0; i < 300; ++i) octets.push_back(static_cast<char>(gen() & 0xFF));
    source = Decoupe_Lignes(octets);
    Analyse a = Analyse_Source(source);
    // Whatever the bytes, two rules must hold: no statement is empty, and the statement and number
    // lists have the same length.
    for (const auto& s : a.instructions) EXPECT_FALSE(s.empty());
    EXPECT_EQ(a.instructions.size(), a.numeros.size());
  }
}

TEST(Splitters, ExpressionSplitters) {
  TForm1& f = *Form1;
  Erreur_Separation = 0;
  // The cut falls on commas outside parentheses, and the last parameter takes all that remains:
  // (2,3) stays whole, while "4, 5" goes undivided into the third. Leading spaces are kept.
  f.Separe_Expression3("1, (2,3), 4, 5");
  EXPECT_EQ(Erreur_Separation, 0);
  EXPECT_EQ(f.Parametre1, "1");
  EXPECT_EQ(f.Parametre2, " (2,3)");
  EXPECT_EQ(f.Parametre3, " 4, 5");
  // There is no comma here to give a second parameter, so the split reports 1 through the global
  // flag.
  f.Separe_Expression2("A(1");
  EXPECT_EQ(Erreur_Separation, 1);
  // Puts the flag back after the failed split, as the six-part split below is expected to leave it
  // at 0.
  Erreur_Separation = 0;
  // Unlike parentheses, quotes do not protect a comma in this splitter: the cut falls inside the
  // string.
  f.Separe_Expression2("\"a,b\", 3");
  EXPECT_EQ(f.Parametre1, "\"a");
  EXPECT_EQ(f.Parametre2, "b\", 3");
  // Seven items for six parameters is no error, since the sixth takes "f,g"; five items is one.
  f.Separe_Expression6("a,b,c,d,e,f,g");
  EXPECT_EQ(Erreur_Separation, 0);
  EXPECT_EQ(f.Parametre6, "f,g");
  f.Separe_Expression6("a,b,c,d,e");
  EXPECT_EQ(Erreur_Separation, 1);
}

TEST(Splitters, ListSplitters) {
  // Positions count from 1, and 0 means no separating comma. A parenthesis counts as open even
  // inside quotes, which hides the comma after it in the first case; a comma inside quotes is
  // skipped, so the third case gives 6.
  EXPECT_EQ(Position_Virgule_Entre_Parametres("\"(\", 2"), 0);
  EXPECT_EQ(Position_Virgule_Entre_Parametres("a, b"), 2);
  EXPECT_EQ(Position_Virgule_Entre_Parametres("\"a,b\", c"), 6);

  std::string liste = "A(1,2), B(3)", item;
  ASSERT_TRUE(Extrait_Gauche_DIM(liste, item));
  EXPECT_EQ(item, "A(1,2)");
  EXPECT_EQ(liste, "B(3)");
  // The item ends at the first closing parenthesis, not at the matching one, so a nested index is
  // cut after "A(B(1)".
  liste = "A(B(1),2), C";
  ASSERT_TRUE(Extrait_Gauche_DIM(liste, item));
  EXPECT_EQ(item, "A(B(1)");
  liste.clear();
  EXPECT_FALSE(Extrait_Gauche_DIM(liste, item));

  liste = "\"a;b\"; X";
  // The result tells which separator ended the item: 2 for a semicolon, 1 for a comma, 0 for none.
  // On 0 the list is left as it was, so a caller must stop on the 0 and not wait for an empty
  // list.
  EXPECT_EQ(Extrait_Gauche_PRINT(liste, item), 2);
  EXPECT_EQ(item, "\"a;b\"");
  EXPECT_EQ(liste, " X");
  liste = "F(1,2), Y";
  EXPECT_EQ(Extrait_Gauche_PRINT(liste, item), 1);
  EXPECT_EQ(item, "F(1,2)");
  liste = "Z";
  EXPECT_EQ(Extrait_Gauche_PRINT(liste, item), 0);
  EXPECT_EQ(item, "Z");
  EXPECT_EQ(liste, "Z");

  // Here quotes protect a comma but parentheses do not, the reverse of Separe_Expression2.
  Extrait_Gauche_READ("\"a,b\", 2", item);
  EXPECT_EQ(item, "\"a,b\"");
  Extrait_Gauche_READ("(1,2)", item);
  EXPECT_EQ(item, "(1");

  // Spaces around both the label and the rest are removed. Taking the last label leaves the list
  // empty.
  liste = " L1 , L2 ";
  ASSERT_TRUE(Extrait_Gauche_LABEL(liste, item));
  EXPECT_EQ(item, "L1");
  EXPECT_EQ(liste, "L2");
  ASSERT_TRUE(Extrait_Gauche_LABEL(liste, item));
  EXPECT_EQ(item, "L2");
  EXPECT_EQ(liste, "");

  // The position counts from 1 and is included; one past the end gives an empty text.
  EXPECT_EQ(Extract_Right_From("ABCDEF", 3), "CDEF");
  EXPECT_EQ(Extract_Right_From("AB", 5), "");
}

TEST(Labels, TableAndSyntax) {
  EXPECT_TRUE(Syntaxe_Label("A_1"));
  EXPECT_TRUE(Syntaxe_Label("AB$"));
  EXPECT_FALSE(Syntaxe_Label("A-B"));
  // An empty name passes the syntax check, so a caller that needs a name must test for that
  // itself.
  EXPECT_TRUE(Syntaxe_Label(""));

  TForm1& f = *Form1;
  // Statements set by hand stand in for an analysis of a source.
  f.Instructions = {"START:", "X = 1", "START:", "END:"};
  // The statements were replaced by hand, so the generation number is moved on before the search
  // to mark them as a new source. The second list below needs the same step.
  ++Generation_Source;
  // START stands at indexes 0 and 2, and a duplicate gives -2. A single match gives its index from
  // 0, and a missing label -1.
  EXPECT_EQ(Cherche_Label_Dans_Source("START"), -2);
  EXPECT_EQ(Cherche_Label_Dans_Source("END"), 3);
  EXPECT_EQ(Cherche_Label_Dans_Source("NONE"), -1);
  f.Instructions = {"END:"};
  ++Generation_Source;
  EXPECT_EQ(Cherche_Label_Dans_Source("END"), -1);

  Init_Table_Labels();
  int32_t index = 99;
  // A failed lookup must leave the index untouched; 99 is there to show it.
  EXPECT_FALSE(Is_Label("A", index));
  EXPECT_EQ(index, 99);
  // Sixty labels are more than the default capacity of 40, so the table has to grow while keeping
  // its entries. Names are case-sensitive: "l0" is not "L0".
  for (int i = 0; i < 60; ++i) Insere_Label("L" + std::to_string(i), i);
  EXPECT_GE(f.Capacite_Labels, 59);
  ASSERT_TRUE(Is_Label("L42", index));
  EXPECT_EQ(index, 42);
  EXPECT_TRUE(Controle_Label("L0"));
  EXPECT_FALSE(Controle_Label("l0"));
  // A new run starts with the default table again.
  Lance("");
  EXPECT_EQ(f.Capacite_Labels, 40);
  // The table holds one entry more than its capacity.
  EXPECT_EQ(Table_Labels.size(), 41u);
  EXPECT_FALSE(Controle_Label("L0"));
}

TEST(Labels, RestoreData) {
  TForm1& f = *Form1;
  f.Instructions = {"A = 1", "START:", "data 1, 2", "DATA 3"};
  Init_Table_Labels();
  // An empty label searches from the first statement. The keyword is found in either case, the
  // line is an index from 0, and the rest is the text after DATA.
  f.Restore_Data("");
  EXPECT_EQ(f.Data_Trouvee, 1);
  EXPECT_EQ(f.Ligne_Data, 2);
  EXPECT_EQ(f.Reste_Data, "1, 2");
  // The label goes straight into the table, so Restore_Data takes its start, 3, from there and not
  // from the statements.
  Insere_Label("LATE", 3);
  f.Restore_Data("LATE");
  EXPECT_EQ(f.Ligne_Data_Debut, 3);
  EXPECT_EQ(f.Reste_Data_Debut, "3");
  // AFTER is the last statement. The search only goes forward, so the earlier DATA lines do not
  // count and nothing is found.
  f.Instructions.push_back("AFTER:");
  Insere_Label("AFTER", 4);
  f.Restore_Data("AFTER");
  EXPECT_EQ(f.Data_Trouvee, 0);
}

namespace {

// The recognition of the keyword table as the forms read: longest first,
// argument forms before bare forms of one length.
const Mot_Cle* Reference(const std::string& s) {
  // A slow but plain model of the lookup: for each length from 25 down, the first pass tries the
  // argument forms and the second the bare ones. A form longer than 25 characters would never
  // match here, so the bound must follow the table.
  for (int L = 25; L >= 1; --L) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < kNombre_Mots_Cles; ++i) {
        std::string forme = kMots_Cles[i].forme;
        // A form that ends in a space expects an argument. The size test keeps a form made of one
        // space as a bare one.
        bool argument = forme.back() == ' ' && forme.size() > 1;
        std::string k = argument ? forme.substr(0, forme.size() - 1) : forme;
        if (static_cast<int>(k.size()) != L || argument != (pass == 0)) continue;
        // An argument form needs at least one character after its space: "PRINT X" has 7, more
        // than 6, and matches, while "PRINT " has just 6 and does not. A bare form must equal the
        // whole statement.
        if (argument ? (s.size() > k.size() + 1 && s.compare(0, forme.size(), forme) == 0) : s == k)
          return &kMots_Cles[i];
      }
    }
  }
  return nullptr;
}

}  // namespace

TEST(Recognition, LookupGivesTheLongestFirstMatch) {
  std::vector<std::string> essais = {"PRINT X", "PRINT", "PRINT_LOCATE 1,2", "PRINT_", "GOTO  L",
                                     "IF A THEN B", "IF A", "' X", "'", "'X", "REM", "REM X",
                                     "FOO 1", "", " ", "END", "END ", "ENDX", "PRINT\tX", "3D_CUBE 1, 2",
                                     "EXIT_SUB", "RMDIR X", "DIR_REMOVE X", "A = 1"};
  // Each form is also tried whole, run into a letter, followed by an argument, lengthened into
  // another name, and cut in half, to catch matches that are too short or too long.
  for (int i = 0; i < kNombre_Mots_Cles; ++i) {
    std::string f = kMots_Cles[i].forme;
    essais.push_back(f);
    essais.push_back(f + "X");
    essais.push_back(f + " 1");
    essais.push_back(f + "_Y 1");
    essais.push_back(f.substr(0, f.size() / 2));
  }
  // Pointers are compared, so both must pick the same table entry, not just two entries with one
  // code.
  for (const auto& s : essais) EXPECT_EQ(Reconnait_Mot_Cle(s), Reference(s)) << "[" << s << "]";
}

TEST(Recognition, CodesOfTheTable) {
  // The same word has one code with arguments and another without. Different words may also share
  // a code, as EXIT_SUB and END_SUB do.
  EXPECT_EQ(Reconnait_Mot_Cle("PRINT X")->code, 5001);
  EXPECT_EQ(Reconnait_Mot_Cle("PRINT")->code, 5006);
  EXPECT_EQ(Reconnait_Mot_Cle("PRINT_LOCATE 1,2")->code, 12014);
  EXPECT_EQ(Reconnait_Mot_Cle("RMDIR X")->code, 10019);
  EXPECT_EQ(Reconnait_Mot_Cle("EXIT_SUB")->code, 7025);
  EXPECT_EQ(Reconnait_Mot_Cle("END_SUB")->code, 7025);
  EXPECT_EQ(Reconnait_Mot_Cle("' X")->code, 3001);
  EXPECT_EQ(Reconnait_Mot_Cle("'X"), nullptr);
  EXPECT_EQ(Nom_Mot_Cle(12014), "PRINT_LOCATE");
  EXPECT_EQ(kNombre_Mots_Cles, 455);
}

TEST(Templates, SplitAndErrors) {
  TForm1& f = *Form1;
  // Sets the statement as written and in capitals, because templates read from both: Un gives
  // "here" as typed, U1 gives "HERE".
  auto prepare = [&f](const std::string& ecrite) {
    f.Instruction_Ecrite = ecrite;
    f.Instruction_Courante = Majuscules(ecrite);
  };
  prepare("width f(1,2), 3");
  EXPECT_TRUE(Applique_Modele(Modele::Deux));
  EXPECT_EQ(f.Parametre1, "f(1,2)");
  EXPECT_EQ(f.Parametre2, " 3");
  prepare("goto  here");
  EXPECT_TRUE(Applique_Modele(Modele::Un));
  EXPECT_EQ(f.Parametre1, "here");
  EXPECT_TRUE(Applique_Modele(Modele::U1));
  EXPECT_EQ(f.Parametre1, "HERE");
  prepare("FOR I = 1 TO 10 STEP 2");
  EXPECT_TRUE(Applique_Modele(Modele::For));
  EXPECT_EQ(f.Parametre1, "I");
  EXPECT_EQ(f.Parametre2, "1");
  EXPECT_EQ(f.Parametre3, "10");
  EXPECT_EQ(f.Parametre4, "2");
  // The keywords are found in small letters too. Without STEP the fourth parameter becomes "1",
  // replacing the 2 left by the previous split.
  prepare("for i = 1 to 10");
  EXPECT_TRUE(Applique_Modele(Modele::For));
  EXPECT_EQ(f.Parametre3, "10");
  EXPECT_EQ(f.Parametre4, "1");
  EXPECT_FALSE(Applique_Modele(Modele::Aucun));

  struct Cas {
    std::string programme;
    std::string boite;
  };
  const std::vector<Cas> erreurs = {
      {"WIDTH 1", "(24) Not correct expression : error in parameter number. Line : 1"},
      {"FOR I 1 TO 3\nNEXT I", "(25) \"=\" is missing. Line : 1"},
      {"\nFOR I = 1 TOO 3\nNEXT I", "(26) \"TO\" is missing. Line : 2"},
      {"FOO 1", "(32) Illegal instruction. Line : 1"},
      {"'x", "(32) Illegal instruction. Line : 1"},
  };
  for (const auto& c : erreurs) {
    Execution r = Lance(c.programme);
    EXPECT_EQ(r.Boite(), c.boite) << c.programme;
    EXPECT_TRUE(r.terminaison) << c.programme;
  }
}

TEST(MainLoop, EmptyCommentsAndEnd) {
  // FOO after END raises no error, because an unknown statement is reported when it is reached,
  // not beforehand.
  for (const char* p : {"", "REM only\n' comments\n", "END\nFOO", "REM x\n' y\nDLL_PROCEDURE x\nEND"}) {
    Execution r = Lance(p);
    EXPECT_TRUE(r.boites.empty()) << p;
    EXPECT_FALSE(r.terminaison) << p;
    EXPECT_TRUE(Form1->isVisible());
  }
  // END stops the loop; running past the last statement leaves the flag clear.
  Lance("END");
  EXPECT_EQ(Programme_Arrete, 1);
  Lance("REM nothing");
  EXPECT_EQ(Programme_Arrete, 0);
}

TEST(MainLoop, StatementWithoutBlockShowsErreurExterne) {
  // Any keyword that has no block yet.
  const Mot_Cle* sans_bloc = nullptr;
  for (int i = 0; i < kNombre_Mots_Cles && sans_bloc == nullptr; ++i)
    if (!Bloc_Disponible(kMots_Cles[i].code)) sans_bloc = &kMots_Cles[i];
  if (sans_bloc == nullptr) GTEST_SKIP() << "every statement has its block";
  std::string nom = sans_bloc->forme;
  const bool arguments = !nom.empty() && nom.back() == ' ';
  while (!nom.empty() && nom.back() == ' ') nom.pop_back();
  // Set to 1 beforehand so that the 0 checked at the end can only come from the run.
  Programme_Recu = 1;
  Execution r = Lance("REM first\n" + nom + (arguments ? " 1, 2" : "") + "\nEND");
  EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 2\r\nInstruction non disponible : " + nom);
  EXPECT_FALSE(r.terminaison);
  // The run sequence clears the flag also when an exception leaves it.
  EXPECT_EQ(Programme_Recu, 0);
}

TEST(Errors, ReportsInEnglishAndFrench) {
  Execution r = Lance("\n\nFOO");
  EXPECT_EQ(r.Boite(), "(32) Illegal instruction. Line : 3");
  Langue = 2;
  // The run must keep the language just set, hence garde_reglages.
  r = Lance("FOO", {.garde_reglages = true});
  EXPECT_EQ(r.Boite(), "(32) Instruction inconnue. Line : 1");
  Langue = 1;
  // With hors_editeur false the message goes to the editor as "line/text" and no box is shown. A
  // structure error has no line and gives -1.
  r = Lance("REM\nFOO", {.hors_editeur = false});
  EXPECT_TRUE(r.boites.empty());
  ASSERT_EQ(r.editeur.size(), 1u);
  EXPECT_EQ(r.editeur[0], "2/(32) Illegal instruction");
  EXPECT_TRUE(r.terminaison);

  r = Capture([] { Erreur_Structure(5); });
  EXPECT_EQ(r.Boite(), "(5) More END_IF than IF");
  r = Capture([] { Erreur_Structure(5); }, {.hors_editeur = false});
  ASSERT_EQ(r.editeur.size(), 1u);
  EXPECT_EQ(r.editeur[0], "-1/(5) More END_IF than IF");
  Langue = 2;
  r = Capture([] { Erreur_Structure(27); }, {.garde_reglages = true});
  EXPECT_EQ(r.Boite(), "(27) Trop de GOSUB ou d'EVENEMENTS imbriqu\xE9s (plus de 1000)");
  Langue = 1;
  r = Capture([] { Rapporte_Capacite_Objets(); });
  EXPECT_EQ(r.Boite().rfind("(1) More OBJECTS than Allowed Number", 0), 0u);
}

TEST(Errors, DetailTextAndDiversion) {
  TForm1& f = *Form1;
  f.Instructions = {"A", "B", "HERE:", "C"};
  f.Numeros_Lignes = {"1", "7", "8", "9"};
  Message_Erreur_Evaluation = "Error when dividing";
  // With the diversion on, no box appears: the error number, text and source line are stored and
  // execution moves to statement 2. Ligne_Erreur is "7" because it is Numeros_Lignes[1], not the
  // index.
  Sur_Erreur_Actif = 1;
  Ligne_Sur_Erreur = 2;
  f.Ligne_Courante = 1;
  Execution r = Capture([] { Erreur_Execution(29); });
  EXPECT_TRUE(r.boites.empty());
  EXPECT_EQ(Numero_Erreur, 29);
  EXPECT_EQ(Ligne_Erreur, "7");
  EXPECT_EQ(f.Ligne_Courante, 2);
  EXPECT_EQ(Message_Erreur, "Not correct arithmetic expression : Error when dividing");
  r = Capture([] { Erreur_Structure(27); });
  EXPECT_EQ(Ligne_Erreur, "-1");
  // The flag is global, so it is cleared before other tests raise errors of their own.
  Sur_Erreur_Actif = 0;
}

TEST(Errors, TraceLines) {
  std::string chemin = Dossier_Temporaire() + "/trace.txt";
  TForm1& f = *Form1;
  f.Numeros_Lignes = {"1", "2", "3"};
  f.Ligne_Courante = 1;
  ASSERT_TRUE(Ouvre_Trace(chemin));
  Trace_Active = 1;
  // A diverted error is traced and leaves the trace on. The undiverted one below is traced too,
  // then closes the trace with a last line, which makes three.
  Sur_Erreur_Actif = 1;
  Ligne_Sur_Erreur = 0;
  Capture([] { Erreur_Execution(32); });
  EXPECT_EQ(Trace_Active, 1);
  Sur_Erreur_Actif = 0;
  f.Ligne_Courante = 2;
  Execution r = Capture([] { Erreur_Execution(83); });
  EXPECT_EQ(Trace_Active, 0);
  EXPECT_EQ(r.Boite(), "(83) RETURN without GOSUB. Line : 3");
  Lignes lignes = Charge_Lignes(chemin);
  ASSERT_EQ(lignes.size(), 3u);
  // Drops the date and time: the bar and the eight characters of HH:mm:ss make nine.
  auto fin = [](const std::string& l) { return l.substr(l.find('|') + 9); };
  EXPECT_EQ(fin(lignes[0]), "*** ERROR n\xB0" "32: Illegal instruction");
  EXPECT_EQ(fin(lignes[1]), "*** ERROR n\xB0" "83: RETURN without GOSUB");
  EXPECT_EQ(fin(lignes[2]), "*** ERROR TRACE OFF ***");
  EXPECT_EQ(lignes[0].find('|'), 10u);  // dd/MM/yyyy|HH:mm:ss
}

TEST(Errors, ErreurExterneBox) {
  TForm1& f = *Form1;
  f.Numeros_Lignes = {"4"};
  f.Ligne_Courante = 0;
  Execution r = Capture([] { Application_Exception("boom"); });
  EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 4\r\nboom");
  EXPECT_FALSE(r.terminaison);
  // Index 5 is beyond the single line number, so the box leaves its line row empty.
  f.Ligne_Courante = 5;
  r = Capture([] { Application_Exception("boom"); });
  EXPECT_EQ(r.Boite(), "Erreur Externe \r\n\r\nboom");
}

TEST(Errors, MissingCommandLineFileGivesErreurExterne) {
  Execution r = Capture([] {
    Sous_Gestionnaire_Exceptions([] { Charge_Lignes("/nonexistent/prog.bas"); });
  });
  EXPECT_NE(r.Boite().find("Cannot open file \"/nonexistent/prog.bas\""), std::string::npos);
}

TEST(Capacities, ResetRestoresDefaults) {
  TForm1& f = *Form1;
  f.Capacite_For = 99;
  f.Capacite_Objets = 70;
  Lance("END");
  EXPECT_EQ(f.Capacite_For, 40);
  EXPECT_EQ(f.Capacite_Objets, 35);
  EXPECT_EQ(f.Capacite_Variables, 68);
  EXPECT_EQ(f.Capacite_Pile_Retours, 5);
  EXPECT_EQ(f.Capacites_Objets_Type[43], 35);
  EXPECT_EQ(Table_Boucles_For.size(), 41u);
  EXPECT_EQ(f.width(), 600);
  EXPECT_EQ(f.height(), 480);
  EXPECT_EQ(f.Caption(), "MERIDOLAN V 0.9.27");
  EXPECT_EQ(Creation_Visible, 1);
  EXPECT_EQ(f.Mode_Radians, 1);
}

TEST(MainLoop, FunctionWithoutImplementationShowsErreurExterne) {
  // Every function of the lists has an implementation: take two away.
  const Fonction_Expression sin = Cherche_Fonction(Motif_Fonction::F_N, "SIN");
  const Fonction_Expression left = Cherche_Fonction(Motif_Fonction::W_TN, "LEFT$");
  // Null stands for no implementation. The checks up to the restoring calls are EXPECTs, so a
  // failed one still lets both functions be put back.
  Enregistre_Fonction(Motif_Fonction::F_N, "SIN", nullptr);
  Enregistre_Fonction(Motif_Fonction::W_TN, "LEFT$", nullptr);
  Execution r = Lance("DIM A\nA = SIN(1)");
  EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 2\r\nFonction non disponible : SIN");
  r = Lance("DIM S$\nS$ = \"a\" + LEFT$(\"abc\", 1)");
  EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 2\r\nFonction non disponible : LEFT$");
  Enregistre_Fonction(Motif_Fonction::F_N, "SIN", sin);
  Enregistre_Fonction(Motif_Fonction::W_TN, "LEFT$", left);
  r = Lance("DIM A\nA = SIN(0)\nEND");
  EXPECT_EQ(r.Boite(), "");
  // ADR is available; a function name on its own is no call.
  r = Lance("DIM A%\nDIM P\nP = ADR(A%)\nEND");
  EXPECT_EQ(r.Boite(), "");
}
