// The item-list statements: FILE_ADD from the program's resources and from
// disk files, with its checks in their order.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextCursor>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/executable_file.h"
#include "common/resources.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/ressources_programme.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/paths.h"
#include "tests/harness.h"

namespace {

// Runs small programs in this process through Lance, then compares the error box or the items they
// leave with the expected ones. Items are read back by evaluating COUNT and ITEM_READ$ through the
// interpreter, while the Qt objects in Instances_Objets are reached directly to set up or inspect
// what a statement cannot show. Those objects are global state that outlives a run, so Items,
// Valeur and Objet must be called after the Lance they concern and before the next one. Tables of
// programs, some expanded over the list kinds, feed the shared checkers. One test instead builds
// an application and runs it as a separate process.
template <class T>
T* Objet(int32_t type, int32_t n) {
  // Gives null when the slot is empty or holds an object of another class, so a result needs a
  // check before use. The indexes are not checked: a negative one becomes a huge size_t.
  return qobject_cast<T*>(Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)]);
}

// The string value of e after the last run ("!" and the detail on a fault).
std::string Valeur(const std::string& e) {
  // Both globals are cleared before the evaluation, so the test after it can only see a fault
  // raised by this expression.
  Erreur_Evaluation = 0;
  Message_Erreur_Evaluation.clear();
  std::string r = Evalue_Expression_Chaine(e);
  return Erreur_Evaluation != 0 ? "!" + Message_Erreur_Evaluation : r;
}

// The items of object n after the last run, read through COUNT and ITEM_READ$.
std::vector<std::string> Items(int n) {
  std::vector<std::string> r;
  const std::string o = std::to_string(n);
  // A fault comes back from Valeur as text starting with "!", on which stoi throws. A missing
  // object or a wrong kind therefore fails the test instead of passing for an empty list.
  const int nombre = std::stoi(Valeur("STR$(COUNT(" + o + "))"));
  // ITEM_READ$ numbers items from 1, so the loop includes the count itself; item i lands at index
  // i - 1 of the result.
  for (int i = 1; i <= nombre; ++i)
    r.push_back(Valeur("ITEM_READ$(" + o + ", " + std::to_string(i) + ")"));
  return r;
}

using Lignes = std::vector<std::string>;

}  // namespace

TEST(Listes, FileAddAppendsTheLinesOfADiskFile) {
  const std::string dossier = Dossier_Temporaire();
  // The line endings are mixed on purpose: CR LF is one break, LF LF leaves an empty item, a lone
  // CR also breaks, and the last line counts without any ending. That makes five items.
  Ecrit_Fichier_Test(dossier + "/items.txt", "un\r\ndeux\n\ntrois \xE9\rquatre");
  const std::string f = "\"" + Chemin_Programme(dossier + "/items.txt") + "\"";
  // MEMO 1 already holds a printed line, LIST 2 and COMBO 3 start empty, and DLIST 4 and MEMO 5
  // take the file twice. Together they tell appending from replacing.
  ASSERT_EQ(Lance("MEMO 1\nPRINT_TARGET_IS 1\nPRINT \"avant\"\nLIST 2\nCOMBO 3\nDLIST 4\n"
                  "FILE_ADD 1, " + f + "\nFILE_ADD 2, " + f + "\nFILE_ADD 3, " + f +
                  "\nFILE_ADD 4, " + f + "\nFILE_ADD 4, " + f + "\nMEMO 5\nFILE_ADD 5, " + f +
                  "\nFILE_ADD 5, " + f + "\n")
                .Boite(),
            "");
  const Lignes l = {"un", "deux", "", "trois \xE9", "quatre"};
  Lignes avec_avant = {"avant"};
  avec_avant.insert(avec_avant.end(), l.begin(), l.end());
  // The second copy must start on an item of its own although the file has no final break: ten
  // items, with "quatre" followed by "un", not a joined "quatreun".
  Lignes deux_fois = l;
  deux_fois.insert(deux_fois.end(), l.begin(), l.end());
  EXPECT_EQ(Items(1), avec_avant);
  EXPECT_EQ(Items(2), l);
  EXPECT_EQ(Items(3), l);
  EXPECT_EQ(Items(4), deux_fois);
  EXPECT_EQ(Items(5), deux_fois);
}

TEST(Listes, FileAddAfterAMemoTextEndingWithALineBreak) {
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/items.txt", "a\r\nb\r\n");
  Dossier_Courant ici(dossier);
  // This run only creates the two memos. Their texts are then set through Qt, which can leave the
  // final line break that the test needs.
  ASSERT_EQ(Lance("MEMO 1\nMEMO 2\n").Boite(), "");
  // The memos of the last run stay: one gets a text with a final line break,
  // one a text without; the statements below fill them.
  Objet<QPlainTextEdit>(kMEMO, 1)->setPlainText("x\n");
  Objet<QPlainTextEdit>(kMEMO, 2)->setPlainText("x");
  // A final line break adds no item: "x" with and without it both count 1, and the two counts
  // joined give "11". Counting the break would give "21".
  const std::string avant = Valeur("STR$(COUNT(1))") + Valeur("STR$(COUNT(2))");
  EXPECT_EQ(avant, "11");
  // The statements are executed one by one on the memos already there. Another Lance would begin a
  // new program and lose the texts just set.
  Execution r = Capture([] {
    Form1->Instruction_Courante = "FILE_ADD 1, \"items.txt\"";
    Execute_Instruction();
    Form1->Instruction_Courante = "FILE_ADD 2, \"items.txt\"";
    Execute_Instruction();
  });
  EXPECT_EQ(r.Boite(), "");
  // No empty item may appear between "x" and "a" where the break was already present, and in the
  // other memo "x" and "a" may not run together as "xa".
  EXPECT_EQ(Items(1), (Lignes{"x", "a", "b"}));
  EXPECT_EQ(Items(2), (Lignes{"x", "a", "b"}));
}

TEST(Listes, FileAddReadsTheProgramsResourceFirst) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  // The resource is stored in capitals while the programs below ask for "notes.txt" and
  // "Notes.Txt": the lookup ignores case.
  Executable_Avec_Ressources exe(dossier, {{"NOTES.TXT", "r1\r\nr2\r\n"}});
  // The resource without a disk file, then with a disk file of the same name:
  // the resource wins; another name reads the disk.
  ASSERT_EQ(Lance("LIST 1\nFILE_ADD 1, \"notes.txt\"\n").Boite(), "");
  EXPECT_EQ(Items(1), (Lignes{"r1", "r2"}));
  Ecrit_Fichier_Test(dossier + "/notes.txt", "disk\r\n");
  Ecrit_Fichier_Test(dossier + "/other.txt", "o\r\n");
  // Had the disk file won, the first item would be "disk". The second FILE_ADD shows that having
  // resources does not stop other names from reaching the disk.
  ASSERT_EQ(Lance("DLIST 1\nFILE_ADD 1, \"Notes.Txt\"\nFILE_ADD 1, \"other.txt\"\n").Boite(), "");
  EXPECT_EQ(Items(1), (Lignes{"r1", "r2", "o"}));
}

TEST(Listes, FileAddWithNeitherResourceNorFileIsError99) {
  const std::string dossier = Dossier_Temporaire();
  Dossier_Courant ici(dossier);
  // PIC.TXT is given a type of its own, unlike NOTES.TXT, so that a lookup by name alone would
  // find it and wrongly succeed.
  Executable_Avec_Ressources exe(dossier, {{"NOTES.TXT", "r\r\n"}, {"PIC.TXT", "p", "BITMAP"}});
  Execution r = Lance("LIST 1\nPRINT_TARGET_IS 1\nPRINT \"garde\"\nFILE_ADD 1, \"none.txt\"\n");
  EXPECT_EQ(r.Boite(), "(99) Impossible to load the FILE. Line : 4");
  // The item printed before the failing statement is still there: a failed load neither clears the
  // list nor adds to it.
  EXPECT_EQ(Items(1), (Lignes{"garde"}));
  // A folder cannot be read either; the resource of another type is not one.
  std::filesystem::create_directory(dossier + "/folder.txt");
  r = Lance("DLIST 1\nFILE_ADD 1, \"folder.txt\"\n");
  EXPECT_EQ(r.Boite(), "(99) Impossible to load the FILE. Line : 2");
  EXPECT_TRUE(Items(1).empty());
  r = Lance("DLIST 1\nFILE_ADD 1, \"pic.txt\"\n");
  EXPECT_EQ(r.Boite(), "(99) Impossible to load the FILE. Line : 2");
}

TEST(Listes, FileAddChecksInTheirOrder) {
  // Several rows hold two faults at once, and the message shows which check comes first. With -1
  // and a broken string the range error wins; with object 3 missing and a broken string the string
  // error wins; a BUTTON with a missing file gets the kind error, so the file is tried last. In
  // the GRID row, 2.4 designates object 2.
  Verifie_Boites({
      {"FILE_ADD 1 +, \"x\"", "(46) Not correct expression in OBJECT number : *"},
      {"FILE_ADD -1, 1 +", "(47) OBJECT number out of range. Line : 1"},
      {"FILE_ADD 3, 1 +", "(52) Not correct string expression : *"},
      {"FILE_ADD 3, \"x\"", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"BUTTON 2\nFILE_ADD 2, \"none.txt\"", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"GRID 2\nFILE_ADD 2.4, \"none.txt\"", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"FILE_ADD 0, \"none.txt\"", "(50) Not successful command for this kind of OBJECT. Line : 1"},
      {"COMBO 2\nFILE_ADD 2, \"none.txt\"", "(99) Impossible to load the FILE. Line : 2"},
      {"MEMO 2\nFILE_ADD 2", "(24) Not correct expression : error in parameter number. Line : 2"},
  });
}

TEST(Listes, FileAddKeepsASortedStringListSorted) {
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/items.txt", "b\r\nA\r\nc\r\n");
  Dossier_Courant ici(dossier);
  ASSERT_EQ(Lance("DLIST 1\n").Boite(), "");
  TListe_Chaines* d = Objet<TListe_Chaines>(kDLIST, 1);
  ASSERT_NE(d, nullptr);
  // The lines are put in place already in order, before Sorted is set, so the test depends only on
  // how FILE_ADD inserts into a sorted list.
  d->Lignes = {"a", "B", "d"};
  d->Sorted = true;
  // Of the file's lines, "b" equals "B" and "A" equals "a" but for case, so both are ignored; only
  // "c" goes in, between "B" and "d".
  Execution r = Capture([] {
    Form1->Instruction_Courante = "FILE_ADD 1, \"items.txt\"";
    Execute_Instruction();
  });
  EXPECT_EQ(r.Boite(), "");
  // Without regard to case; a line equal but for case to one it holds is
  // not added.
  EXPECT_EQ(d->Lignes, (Lignes{"a", "B", "c", "d"}));
}

// A built application finds the resource in its own file.
TEST(Listes, BuiltApplicationReadsItsOwnResource) {
  const std::string dossier = Dossier_Temporaire();
  const std::string outils = MERIDOLAN_TOOLS_DIR;
  Ecrit_Fichier_Test(dossier + "/notes.txt", "r1\r\nr2\r\n");
  // The program ends itself only if the second item is "r2", so the end of the process is the sign
  // of success.
  Ecrit_Fichier_Test(dossier + "/prog.bas",
        "DLIST 1\r\nFILE_ADD 1, \"notes.txt\"\r\n"
        "IF ITEM_READ$(1, 2) = \"r2\" THEN TERMINATE\r\n");
  // One QProcess serves three runs in turn; waiting for the end of one is what allows the next
  // start.
  QProcess p;
  p.start(QString::fromStdString(outils + "/meridolan-resource"),
          {MERIDOLAN_BINARY, "NOTES.TXT", "RCDATA", QString::fromStdString(dossier + "/notes.txt"),
           QString::fromStdString(dossier + "/avec")});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The input is the executable written by the previous step, so the result carries both the
  // resource and the program.
  p.start(QString::fromStdString(outils + "/meridolan-build"),
          {QString::fromStdString(dossier + "/avec"), QString::fromStdString(dossier + "/prog.bas"),
           QString::fromStdString(dossier + "/app")});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // Run from a folder without the file: only the resource can fill the list.
  std::filesystem::remove(dossier + "/notes.txt");
  // Set only for the built application: it needs no display, and its link sockets stay in the
  // test's folder, away from any editor running on the machine.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dossier));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(dossier));
  p.start(QString::fromStdString(dossier + "/app"), {});
  ASSERT_TRUE(p.waitForStarted(10000));
  // An error box, or a list without the item, leaves the application open.
  const bool fini = p.waitForFinished(20000);
  // The process is stopped before the failure is reported, so an application left open does not
  // outlive the test.
  if (!fini) {
    p.kill();
    p.waitForFinished(10000);
  }
  EXPECT_TRUE(fini);
  // A crash also ends the process in time; the exit status tells it from a real TERMINATE.
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

namespace {

// A program and the items of object 1 it leaves (read through COUNT and ITEM_READ$).
struct Cas_Items {
  std::string programme;
  Lignes items;
};

// A box in one case ends this function, so the cases after it are not run, while the calling test
// goes on. The trace names the program at fault.
void Verifie_Items(const std::vector<Cas_Items>& cas) {
  for (const Cas_Items& c : cas) {
    SCOPED_TRACE(c.programme);
    ASSERT_EQ(Lance(c.programme).Boite(), "");
    EXPECT_EQ(Items(1), c.items);
  }
}

// The same program for each kind of list: @ stands for the kind's statement.
std::vector<Cas_Items> Pour_Chaque_Liste(const std::vector<std::string>& kinds,
                                         const std::vector<Cas_Items>& modeles) {
  std::vector<Cas_Items> r;
  for (const std::string& k : kinds)
    for (Cas_Items c : modeles) {
      // The search starts again after a replacement until no @ is left, so a kind must not contain
      // @ itself. The model is copied for each kind and keeps its @ for the next: "@ 1" becomes
      // "LIST 1", then "COMBO 1".
      for (size_t p; (p = c.programme.find('@')) != std::string::npos;) c.programme.replace(p, 1, k);
      r.push_back(c);
    }
  return r;
}

}  // namespace

TEST(Listes, ItemsAfterAddInsertDeleteAndClear) {
  // Four kinds times twelve models make 48 runs. Position 2.5 is taken as 2: inserting "m" there
  // into a, z gives a, m, z, where 3 would give a, z, m. The empty texts matter most for MEMO,
  // whose items are lines: an empty first or last line must still count.
  Verifie_Items(Pour_Chaque_Liste(
      {"LIST", "COMBO", "DLIST", "MEMO"},
      {
          {"@ 1\nITEM_ADD 1, \"b\"\nITEM_ADD 1, \"a\"\nITEM_INSERT 1, 1, \"c\"", {"c", "b", "a"}},
          {"@ 1\nITEM_ADD 1, \"b\"\nITEM_ADD 1, \"a\"\nITEM_INSERT 1, 1, \"c\"\nITEM_DELETE 1, 2",
           {"c", "a"}},
          // Insertion after the last item, at the count + 1.
          {"@ 1\nITEM_ADD 1, \"a\"\nITEM_INSERT 1, 2, \"z\"\nITEM_INSERT 1, 2.5, \"m\"",
           {"a", "m", "z"}},
          {"@ 1\nITEM_INSERT 1, 1, \"seul\"", {"seul"}},
          // The first, the last and the only item deleted.
          {"@ 1\nITEM_ADD 1, \"a\"\nITEM_ADD 1, \"b\"\nITEM_ADD 1, \"c\"\nITEM_DELETE 1, 1", {"b", "c"}},
          {"@ 1\nITEM_ADD 1, \"a\"\nITEM_ADD 1, \"b\"\nITEM_ADD 1, \"c\"\nITEM_DELETE 1, 3", {"a", "b"}},
          {"@ 1\nITEM_ADD 1, \"a\"\nITEM_DELETE 1, 1\nITEM_ADD 1, \"b\"", {"b"}},
          {"@ 1\nITEM_ADD 1, \"\"\nITEM_ADD 1, \"x\"", {"", "x"}},
          {"@ 1\nITEM_ADD 1, \"a\"\nITEM_ADD 1, \"\"", {"a", ""}},
          {"@ 1\nITEM_ADD 1, \"a\"\nITEM_ADD 1, \"\"\nITEM_ADD 1, \"\"\nITEM_DELETE 1, 2", {"a", ""}},
          {"@ 1\nITEM_ADD 1, \"a\"\nITEM_ADD 1, \"b\"\nCLEAR 1\nITEM_ADD 1, \"c\"", {"c"}},
          {"@ 1\nITEM_ADD 1, \"a\"\nCLEAR 1\nCLEAR 1", {}},
      }));
}

TEST(Listes, SortIgnoresCaseAndPutsAccentsBesideTheirLetter) {
  // The literals are cut after \xE8 because a hexadecimal escape takes in following hex digits,
  // and the "b" of "bre" is one.
  const std::string remplit =
      "@ 1\nITEM_ADD 1, \"z\xE8" "bre\"\nITEM_ADD 1, \"Zoo\"\nITEM_ADD 1, \"\xE9lan\"\n"
      "ITEM_ADD 1, \"ecu\"\nITEM_ADD 1, \"Eagle\"\nITEM_ADD 1, \"apple\"\n";
  // Plain byte order would put "Eagle" and "Zoo" before "apple" and the accented word last; here
  // it follows "ecu", since c comes before l.
  const Lignes trie = {"apple", "Eagle", "ecu", "\xE9lan", "z\xE8" "bre", "Zoo"};
  // MEMO is absent because it refuses the sort statements. In the accents case, \xC8 passes before
  // \xC9 though added later, while \xC9 and \xE9, equal but for case, keep their order of arrival.
  // SORT_ON also orders the items already present, and SORT_OFF leaves them so: b, a becomes a, b,
  // then "0" goes last.
  Verifie_Items(Pour_Chaque_Liste(
      {"LIST", "COMBO", "DLIST"},
      {
          {remplit + "SORT 1", trie},
          // Once only: a later item goes at the end.
          {"@ 1\nITEM_ADD 1, \"b\"\nITEM_ADD 1, \"a\"\nSORT 1\nITEM_ADD 1, \"B\"", {"a", "b", "B"}},
          // Equal but for case: stable; the plain letter before its accents.
          {"@ 1\nITEM_ADD 1, \"\xC9\"\nITEM_ADD 1, \"e\"\nITEM_ADD 1, \"\xE9\"\nITEM_ADD 1, \"E\"\n"
           "ITEM_ADD 1, \"\xC8\"\nSORT 1",
           {"e", "E", "\xC8", "\xC9", "\xE9"}},
          {"@ 1\nITEM_ADD 1, \"ab\"\nITEM_ADD 1, \"A\"\nITEM_ADD 1, \"_\"\nITEM_ADD 1, \"1\"\nSORT 1",
           {"1", "A", "ab", "_"}},
          {"@ 1\nITEM_ADD 1, \"Oeuf\"\nITEM_ADD 1, \"\x9C" "uvre\"\nITEM_ADD 1, \"Ma\xF1" "ana\"\n"
           "ITEM_ADD 1, \"Mano\"\nSORT 1",
           {"Ma\xF1" "ana", "Mano", "Oeuf", "\x9C" "uvre"}},
          // Kept sorted from SORT_ON, through ITEM_ADD and FILE_ADD alike,
          // until SORT_OFF.
          {remplit + "SORT_ON 1\nITEM_ADD 1, \"Ecole\"\nITEM_ADD 1, \"b\"",
           {"apple", "b", "Eagle", "Ecole", "ecu", "\xE9lan", "z\xE8" "bre", "Zoo"}},
          {"@ 1\nITEM_ADD 1, \"b\"\nITEM_ADD 1, \"a\"\nSORT_ON 1\nSORT_OFF 1\nITEM_ADD 1, \"0\"",
           {"a", "b", "0"}},
      }));
  // A LIST or a COMBO kept sorted takes a text equal but for case; a DLIST
  // ignores it.
  Verifie_Items(Pour_Chaque_Liste({"LIST", "COMBO"},
                                  {{"@ 1\nSORT_ON 1\nITEM_ADD 1, \"a\"\nITEM_ADD 1, \"A\"\nITEM_ADD 1, \"a\"",
                                    {"a", "A", "a"}}}));
  // Only case is ignored when looking for duplicates: "A" is dropped as equal to "a", but the
  // accented \xE0 is another text and stays.
  Verifie_Items({{"DLIST 1\nSORT_ON 1\nITEM_ADD 1, \"a\"\nITEM_ADD 1, \"A\"\nITEM_ADD 1, \"\xE0\"",
                  {"a", "\xE0"}}});
}

TEST(Listes, SortOnKeepsFileAddInOrder) {
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/items.txt", "m\r\nB\r\n\xE9t\xE9\r\n");
  Dossier_Courant ici(dossier);
  // The file's lines go in between the items already held, not after them: its first line "m" ends
  // up fourth of five.
  Verifie_Items(Pour_Chaque_Liste(
      {"LIST", "COMBO", "DLIST"},
      {{"@ 1\nITEM_ADD 1, \"z\"\nITEM_ADD 1, \"a\"\nSORT_ON 1\nFILE_ADD 1, \"items.txt\"",
        {"a", "B", "\xE9t\xE9", "m", "z"}}}));
}

TEST(Listes, ItemSelectSelectsTheItem) {
  ASSERT_EQ(Lance("MEMO 1\nITEM_ADD 1, \"ab\"\nITEM_ADD 1, \"cde\"\nITEM_ADD 1, \"f\"\n"
                  "ITEM_SELECT 1, 2\nLIST 2\nCOMBO 3\nITEM_ADD 2, \"10\"\nITEM_ADD 2, \"20\"\n"
                  "ITEM_ADD 2, \"30\"\nITEM_ADD 3, \"100\"\nITEM_ADD 3, \"200\"\n"
                  "ITEM_ADD 3, \"300\"\nITEM_SELECT 2, 2\nITEM_SELECT 3, 2.6\n")
                .Boite(),
            "");
  EXPECT_EQ(Valeur("SELECT_READ$(1)"), "cde");
  const QTextCursor c = Objet<QPlainTextEdit>(kMEMO, 1)->textCursor();
  // The positions count characters of the whole text: "ab" takes 0 and 1, the line break 2, so
  // "cde" runs from 3 to 6, the end being exclusive.
  EXPECT_EQ(c.selectionStart(), 3);
  EXPECT_EQ(c.selectionEnd(), 6);
  EXPECT_EQ(Valeur("ITEM_INDEX$(2)"), "20");
  // Position 2.6 selects the third item, so it is rounded; cutting off the fraction would give
  // "200".
  EXPECT_EQ(Valeur("ITEM_INDEX$(3)"), "300");
}

TEST(Listes, ClearOfAComboEmptiesItsEditText) {
  ASSERT_EQ(Lance("COMBO 1\nITEM_ADD 1, \"a\"\nITEM_SELECT 1, 1\nCLEAR 1\n").Boite(), "");
  auto* c = Objet<QComboBox>(kCOMBO, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count(), 0);
  // The text is checked apart from the count, because an editable combo box holds it separately
  // from its items.
  EXPECT_EQ(c->currentText(), QString());
}

TEST(Listes, ItemStatementsCheckInTheirOrder) {
  // The text ends just before the index in brackets, which is the program's position minus 1:
  // ITEM_DELETE 1, 0 reports (-1). Its line number is fixed at 2, so it suits only programs whose
  // fault is on their second line.
  const std::string hors = "Erreur Externe \r\nLigne = 2\r\nList index out of bounds ";
  // ITEM_SELECT looks at existence before the value, and at the value before the kind: position 0
  // on a missing object gives 51, and 0.4 on a BUTTON gives 191, not 50. ITEM_INSERT reads its
  // position before its text. Object 0 gets 50 rather than 51: it exists, but is no list.
  Verifie_Boites({
      {"ITEM_ADD 1 +, \"x\"", "(46) Not correct expression in OBJECT number : *"},
      {"ITEM_ADD 3, 1 +", "(52) Not correct string expression : *"},
      {"ITEM_ADD 3, \"x\"", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"BUTTON 2\nITEM_ADD 2, \"x\"", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"ITEM_DELETE -1, 1", "(47) OBJECT number out of range. Line : 1"},
      {"ITEM_DELETE 3, 1 +", "(29) Not correct arithmetic expression : *"},
      {"ITEM_DELETE 3, 1", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"GRID 2\nITEM_DELETE 2, 1", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"ITEM_INSERT 3, 1 +, 1 +", "(29) Not correct arithmetic expression : *"},
      {"ITEM_INSERT 3, 1, 1 +", "(52) Not correct string expression : *"},
      {"ITEM_INSERT 3, 1, \"x\"", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"ITEM_INSERT 0, 1, \"x\"", "(50) Not successful command for this kind of OBJECT. Line : 1"},
      {"ITEM_SELECT 3, 1 +", "(48) Not correct expression*"},
      {"ITEM_SELECT 3, 0", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"BUTTON 2\nITEM_SELECT 2, 0.4", "(191) Value must be positive. Line : 2"},
      {"BUTTON 2\nITEM_SELECT 2, 1", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"DLIST 2\nITEM_SELECT 2, 1", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"LIST 2\nITEM_ADD 2, \"a\"\nITEM_SELECT 2, 2", "(206) Size of object overflow. Line : 3"},
      {"MEMO 2\nITEM_ADD 2, \"a\"\nITEM_SELECT 2, 2", "(206) Size of object overflow. Line : 3"},
      {"COMBO 2\nITEM_SELECT 2, 1", "(206) Size of object overflow. Line : 2"},
      {"SORT 3", "(51) OBJECT does not exist (Not Created). Line : 1"},
      {"MEMO 2\nSORT 2", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"MEMO 2\nSORT_ON 2", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"EDIT 2\nSORT_OFF 2", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"SORT_ON 0", "(50) Not successful command for this kind of OBJECT. Line : 1"},
      {"CLEAR 1 +", "(46) Not correct expression in OBJECT number : *"},
      {"EDIT 2\nCLEAR 2", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"CLEAR 0", "(50) Not successful command for this kind of OBJECT. Line : 1"},
      // Outside the list: the list's index fault, 0-based, for every kind.
      {"LIST 1\nITEM_DELETE 1, 1", hors + "(0)"},
      {"COMBO 1\nITEM_DELETE 1, 0", hors + "(-1)"},
      {"MEMO 1\nITEM_DELETE 1, 1", hors + "(0)"},
      {"DLIST 1\nITEM_DELETE 1, -4", hors + "(-5)"},
      {"LIST 1\nITEM_INSERT 1, 2, \"x\"", hors + "(1)"},
      {"COMBO 1\nITEM_INSERT 1, 0, \"x\"", hors + "(-1)"},
      {"MEMO 1\nITEM_INSERT 1, 3, \"x\"", hors + "(2)"},
      {"DLIST 1\nITEM_INSERT 1, 2, \"x\"", hors + "(1)"},
      {"DLIST 1\nSORT_ON 1\nITEM_INSERT 1, 1, \"x\"",
       "Erreur Externe \r\nLigne = 3\r\nOperation not allowed on sorted list"},
  });
}

TEST(Listes, AnIndexOutsideTheListLeavesItUnchanged) {
  for (const std::string kind : {"LIST", "COMBO", "DLIST", "MEMO"}) {
    SCOPED_TRACE(kind);
    // With two items, position 3 is index 2, one past the end for a deletion.
    Execution r = Lance(kind + " 1\nITEM_ADD 1, \"a\"\nITEM_ADD 1, \"b\"\nITEM_DELETE 1, 3\n");
    EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 4\r\nList index out of bounds (2)");
    EXPECT_EQ(Items(1), (Lignes{"a", "b"}));
    // An insertion may go as far as the count plus 1, here 2, so position 3 is the first one
    // refused.
    r = Lance(kind + " 1\nITEM_ADD 1, \"a\"\nITEM_INSERT 1, 3, \"x\"\n");
    EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 3\r\nList index out of bounds (2)");
    EXPECT_EQ(Items(1), (Lignes{"a"}));
  }
}
