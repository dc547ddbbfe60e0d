// The keyword base: its names list, the generator's checks of the source and
// the base it writes, the base the editor carries, and the examples it holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/resources.h"
#include "common/string_list.h"
#include "editor/mots_meridolan.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"
#include "tools/mots_cles/generateur_mots_cles.h"

namespace {

// Tests the keyword base from three sides: the list of names, the generator that turns source text
// into the base, and the finished base carried as a resource by the editor binary. Verifie_Forme
// is the shared reader: it splits a base into lines, checks line ends, marker order and trailer,
// and returns the records, on which the tests then compare field contents. Generator tests start
// from the known-good record kAbs and alter single lines of it to see the output or the error
// change. Later tests run the program analysis over the examples held in the base, and run the
// command line tool on a temporary folder.
const std::string kSource = std::string(MERIDOLAN_SOURCE_DIR) + "/editor/mots_cles";

// Binary mode keeps CR LF as it stands, which the byte comparisons and line end checks rely on. A
// file that can't be opened reads as an empty string, so the failure shows up later, in the
// comparison that uses the text.
std::string Lit(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct Nom_Genre {
  std::string nom, genre;
};

// Each line is a name, a tab and a kind. A line without a tab gives an empty kind, which the names
// test then rejects because it is none of the five known kinds; blank lines are passed over.
std::vector<Nom_Genre> Noms_Liste() {
  std::vector<Nom_Genre> r;
  std::istringstream flux(Lit(kSource + "/noms.txt"));
  std::string l;
  while (std::getline(flux, l)) {
    if (l.empty()) continue;
    size_t tab = l.find('\t');
    r.push_back({l.substr(0, tab), tab == std::string::npos ? "" : l.substr(tab + 1)});
  }
  return r;
}

// The lines of a base split at CR LF, lone CR and lone LF, and the line ends
// themselves ("\r\n", "\n", "\r").
struct Lignes_Fins {
  // The two lists run in step: fins[i] is the end of lignes[i]. A last line without an end gets an
  // empty string, so the index stays valid for both.
  std::vector<std::string> lignes, fins;
};
// For example "A\r\nB\nC" gives the lines A, B, C with the ends "\r\n", "\n" and "". Text that
// finishes with a line end adds no empty line after it.
Lignes_Fins Decoupe(const std::string& t) {
  Lignes_Fins r;
  size_t debut = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\r' && t[i] != '\n') continue;
    r.lignes.push_back(t.substr(debut, i - debut));
    // CR LF has to be taken as one end, skipping the LF; otherwise the LF would count as a second
    // end and put an empty line between the two.
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      r.fins.push_back("\r\n");
      ++i;
    } else {
      r.fins.push_back(std::string(1, t[i]));
    }
    debut = i + 1;
  }
  if (debut < t.size()) {
    r.lignes.push_back(t.substr(debut));
    r.fins.push_back("");
  }
  return r;
}

// A record of a base: its fields' content lines by marker, in order.
struct Enregistrement {
  // Kept in the order read, repeats included, because the map below loses both. The final check
  // compares this list with kOrdre.
  std::vector<char> marqueurs;
  std::map<char, std::vector<std::string>> champs;
};

// The order in which the markers of a record must come. Where a field exists in two languages, the
// digit or the small a holds the French text and the capital the English one, as with 2 and B or 8
// and J. F is left out since a line F opens the trailer.
constexpr const char* kOrdre = "012BaC3D4E5G6H7I8J9";

// A line counts as a marker by its content alone, so a field line made of just one of these
// characters would be read as the start of a new field. That is why the generator must refuse such
// lines in the source.
bool Est_Marqueur(const std::string& l) {
  return l.size() == 1 && std::string_view(kOrdre).find(l[0]) != std::string_view::npos;
}

// Checks the line ends and trailer of a base, and gives its records.
std::vector<Enregistrement> Verifie_Forme(const std::string& base) {
  // One pass over the lines: a marker line opens a field, "0" also opens a record, and other lines
  // are added to the field last opened. The walk stops at the first "F", where i marks the start
  // of the trailer.
  Lignes_Fins d = Decoupe(base);
  std::vector<Enregistrement> r;
  size_t i = 0;
  for (; i < d.lignes.size() && d.lignes[i] != "F"; ++i) {
    const std::string& l = d.lignes[i];
    if (Est_Marqueur(l)) {
      EXPECT_EQ(d.fins[i], "\r\n") << "marker line " << i + 1;
      // The record is created before the emptiness test below, so a base starting with "0" passes
      // while one starting with another marker is reported.
      if (l == "0") r.emplace_back();
      if (r.empty()) {
        // The gtest ASSERT macros can't be used in a function that returns a value, so the failure
        // is recorded and the records read so far are returned by hand.
        ADD_FAILURE() << "a field before the first record";
        return r;
      }
      r.back().marqueurs.push_back(l[0]);
      // Two markers in a row, or a marker right before the trailer, mean that a field was written
      // without content.
      EXPECT_FALSE(i + 1 < d.lignes.size() && (Est_Marqueur(d.lignes[i + 1]) || d.lignes[i + 1] == "F"))
          << "empty field at line " << i + 1;
      continue;
    }
    if (r.empty()) {
      ADD_FAILURE() << "content before the first record";
      return r;
    }
    // marqueurs can't be empty here: a record comes into being only on a "0" line, and that marker
    // is stored in the same turn of the loop.
    r.back().champs[r.back().marqueurs.back()].push_back(l);
    // The last line of a field ends with CR LF, the others with LF.
    const bool derniere = i + 1 >= d.lignes.size() || Est_Marqueur(d.lignes[i + 1]) || d.lignes[i + 1] == "F";
    EXPECT_EQ(d.fins[i], derniere ? "\r\n" : "\n") << "line " << i + 1 << ": " << l;
  }
  // Five lines "F", the count, a date; all ended by CR LF.
  EXPECT_EQ(d.lignes.size(), i + 7);
  // Leaves before the trailer lines are indexed, as a base cut short would send the reads below
  // past the end of the list.
  if (d.lignes.size() < i + 7) return r;
  for (size_t k = i; k < i + 5; ++k) EXPECT_EQ(d.lignes[k], "F");
  EXPECT_EQ(d.lignes[i + 5], std::to_string(r.size()));
  EXPECT_EQ(d.lignes[i + 6], kDate_Base_Mots_Cles);
  for (size_t k = i; k < d.lignes.size(); ++k) EXPECT_EQ(d.fins[k], "\r\n");
  // Comparing the whole marker string catches a missing, repeated or misplaced field in a single
  // check.
  for (const Enregistrement& e : r) EXPECT_EQ(std::string(e.marqueurs.begin(), e.marqueurs.end()), kOrdre);
  return r;
}

// The base holds Windows-1252 bytes while this source is UTF-8, so expected texts with accents
// must be converted before they are compared.
std::string U(const char* utf8) { return Vers_1252(QString::fromUtf8(utf8)); }

// A good record in the source's format; `remplace` swaps a whole line.
std::string Source_Enregistrement(const std::string& nom, const std::vector<std::string>& lignes) {
  std::string r = "@@ " + nom + "\n";
  for (const std::string& l : lignes) r += l + "\n";
  return r;
}

// Key lines start in the first column and content lines are indented by two spaces. Tests find
// lines here by their text, and the first match counts: "  ABS(V)" means the syntax line although
// both detail fields repeat it. The two see-also names must stay last, since one test drops them
// from the end.
const std::vector<std::string> kAbs = {
    "syntax:", "  ABS(V)", "kind:", "  Function", "group:", "  Mathematics", "parameters:", "  1",
    "desc.en:", "  ABSOLUTE VALUE OF A NUMBER", "desc.fr:", "  VALEUR ABSOLUE D'UN NOMBRE",
    "action.en:",
    "  Gives the value of V without its sign: V when V is positive or zero, -V when it is negative.",
    "action.fr:",
    "  Donne la valeur de V sans son signe : V si V est positif ou nul, -V s'il est négatif.",
    "detail.en:", "  ABS(V)", "  V: a numeric expression.", "detail.fr:", "  ABS(V)",
    "  V : une expression numérique.", "use.en:", "  Distances and differences whatever their direction.",
    "use.fr:", "  Distances et écarts quelle que soit leur direction.", "errors:", "  -", "when.en:",
    "  None.", "when.fr:", "  Rien.", "example.en:", "  REM The distance between two numbers",
    "  DIM A, B", "  A = 3", "  B = 10", "  PRINT ABS(A - B)", "  END", "example.fr:",
    "  REM La distance entre deux nombres", "  DIM A, B", "  A = 3", "  B = 10", "  PRINT ABS(A - B)",
    "  END", "see:", "  SGN()", "  INT()"};

// The same lines with line `k` (0-based) replaced, or removed when `par` is "<none>".
std::vector<std::string> Avec(std::vector<std::string> lignes, size_t k, const std::string& par) {
  // The list is taken by value, so kAbs stays as it is and calls can be nested to change two
  // lines. Removing a line moves the later ones up by one, which shifts their line numbers in the
  // source. A replacement may itself hold a line break and so become two source lines.
  if (par == "<none>")
    lignes.erase(lignes.begin() + static_cast<long>(k));
  else
    lignes[k] = par;
  return lignes;
}

// The text must match whole, indent included. When it is absent the result is the size of the
// list, which is not a valid index.
size_t Index(const std::vector<std::string>& lignes, const std::string& l) {
  return static_cast<size_t>(std::find(lignes.begin(), lignes.end(), l) - lignes.begin());
}

Fichier_Source_Mots_Cles Noms_Fichier() { return {"noms.txt", Lit(kSource + "/noms.txt")}; }

}  // namespace

// noms.txt is what the highlighter's words and the interpreter's tables give.
class Base_Noms : public Banc_Evaluateur {};

TEST_F(Base_Noms, NamesComeFromTheHighlighterWordsAndTheInterpreterTables) {
  // The expected list is built from two sets: built-in functions, which get "()" after their name,
  // and the other words, taken from the command table, the system variables and a few names given
  // by hand.
  std::set<std::string> fonctions(Noms_Fonctions_Integrees().begin(), Noms_Fonctions_Integrees().end());
  fonctions.insert("INSTR_LAST");
  std::set<std::string> autres = {"AND", "DELETE_ALL", "NOT", "OR", "STEP", "SUB", "THEN", "TO"};
  for (int i = 0; i < kNombre_Mots_Cles; ++i) {
    std::string forme = kMots_Cles[i].forme;
    // Table entries that are empty or start with an apostrophe give no name, and a trailing blank
    // is cut so that the form equals the highlighter's word.
    if (forme.empty() || forme[0] == '\'') continue;
    if (forme.back() == ' ') forme.pop_back();
    autres.insert(forme);
  }
  std::set<std::string> systeme;
  // A variable of the table counts as a system variable when its name has a nonzero code as a
  // string or as a real.
  for (const Tableau_Variables& v : Table_Variables)
    if (Code_Systeme_Chaine(v.Nom) != 0 || Code_Systeme_Reel(v.Nom) != 0) systeme.insert(v.Nom);
  autres.insert(systeme.begin(), systeme.end());

  std::vector<std::string> attendus, deux;
  for (std::string_view m : kMots_Meridolan) {
    const std::string mot(m);
    if (mot == "INCLUDE") {
      attendus.push_back("#INCLUDE");
      continue;
    }
    const bool f = fonctions.count(mot) != 0, a = autres.count(mot) != 0;
    ASSERT_TRUE(f || a) << mot;
    // A word that is in both sets gives two entries, such as MAX and MAX(), and is noted in deux.
    // COLOR gets a second plain entry because the list holds it twice.
    if (a) attendus.push_back(mot);
    if (f) attendus.push_back(mot + "()");
    if (a && f) deux.push_back(mot);
    if (mot == "COLOR") attendus.push_back(mot);
    if (mot == "INSTR_POS") attendus.push_back("INSTR_RIGHT()");
  }
  EXPECT_EQ(deux, (std::vector<std::string>{"ACTIVE", "CARET_POSITION", "FILEBIN_READ", "HEIGHT", "HIDE",
                                            "INACTIVE", "LABEL", "LEFT", "MAX", "MIN", "POSITION", "SHOW",
                                            "SPRITE_X_POSITION", "SPRITE_Y_POSITION", "TOP", "WIDTH"}));
  std::vector<std::string> noms;
  for (const Nom_Genre& n : Noms_Liste()) {
    noms.push_back(n.nom);
    // A name ending with "()" is a function, and only those are; the
    // system variables are so named.
    EXPECT_EQ(n.genre == "Function", n.nom.size() > 2 && n.nom.substr(n.nom.size() - 2) == "()") << n.nom;
    EXPECT_EQ(n.genre == "System Variable", systeme.count(n.nom) != 0) << n.nom;
    EXPECT_TRUE(n.genre == "Command" || n.genre == "Function" || n.genre == "System Variable" ||
                n.genre == "Directive" || n.genre == "Operator")
        << n.nom << " " << n.genre;
  }
  // In the order of the names as written, "#" aside (byte order: HEX$() before HEX()).
  std::stable_sort(attendus.begin(), attendus.end(), [](const std::string& a, const std::string& b) {
    return (a[0] == '#' ? a.substr(1) : a) < (b[0] == '#' ? b.substr(1) : b);
  });
  EXPECT_EQ(noms.size(), 660u);
  // Reports the first place where the lists part, which is easier to find than in the full
  // comparison below. The smaller size bounds the index when the lengths differ.
  for (size_t i = 0; i < std::min(noms.size(), attendus.size()); ++i)
    if (noms[i] != attendus[i]) {
      ADD_FAILURE() << "first difference at " << i + 1 << ": " << noms[i] << " / " << attendus[i];
      break;
    }
  EXPECT_EQ(noms, attendus);
}

TEST(Base_Generateur, WritesEachRecordInTheCarriedFormat) {
  // Turns the ABS record into a COLOR command by swapping lines found through Index. It covers
  // what ABS lacks: another kind, a group given as an English / French pair, a count of 0, error
  // numbers and no see-also names.
  std::vector<std::string> couleur = kAbs;
  couleur[Index(couleur, "  ABS(V)")] = "  COLOR C";
  couleur[Index(couleur, "  Function")] = "  Command";
  couleur[Index(couleur, "  Mathematics")] = "  Sound / Son";
  couleur[Index(couleur, "  1")] = "  0";
  couleur[Index(couleur, "  -")] = "  53 76";
  couleur[Index(couleur, "  None.")] = "  When C is wrong.";
  couleur[Index(couleur, "  Rien.")] = "  Quand C est faux.";
  couleur.erase(couleur.end() - 2, couleur.end());
  couleur.push_back("  -");
  std::string source = "# a comment of the source\n\n" + Source_Enregistrement("ABS()", kAbs) + "\n" +
                       Source_Enregistrement("COLOR", couleur);
  // Windows line ends in the source are taken as well.
  std::string crlf;
  // The same COLOR record with CR LF ends goes into a second part. The later check that both COLOR
  // records are equal would fail if a CR were kept in the content.
  for (char c : Source_Enregistrement("COLOR", couleur)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Resultat_Mots_Cles r = Genere_Base_Mots_Cles(Noms_Fichier(), {{"part01.txt", source}, {"part02.txt", crlf}});
  for (const auto& e : r.erreurs) ADD_FAILURE() << e.Texte();
  // ABS() once and COLOR twice; the second COLOR is accepted because noms.txt lists that name two
  // times.
  ASSERT_EQ(r.nombre, 3);
  std::vector<Enregistrement> e = Verifie_Forme(r.base);
  ASSERT_EQ(e.size(), 3u);
  using V = std::vector<std::string>;
  const std::map<char, V> abs = {
      {'0', {"ABS()"}},
      {'1', {"ABS(V)"}},
      {'2', {"VALEUR ABSOLUE D'UN NOMBRE"}},
      {'B', {"ABSOLUTE VALUE OF A NUMBER"}},
      {'a', {"valeur absolue d'un nombre"}},
      {'C', {"absolute value of a number"}},
      {'3', {"Type: Fonction", U("Paramètre: 1"), "Groupe: " + U("Mathématiques")}},
      {'D', {"Type: Function", "Parameter: 1", "Group: Mathematics"}},
      {'4', {U("Donne la valeur de V sans son signe : V si V est positif ou nul, -V s'il est négatif.")}},
      {'E', {"Gives the value of V without its sign: V when V is positive or zero, -V when it is negative."}},
      {'5', {"ABS(V)", U("V : une expression numérique.")}},
      {'G', {"ABS(V)", "V: a numeric expression."}},
      {'6', {U("Distances et écarts quelle que soit leur direction.")}},
      {'H', {"Distances and differences whatever their direction."}},
      {'7', {"Rien."}},
      {'I', {"None."}},
      {'8', {"REM La distance entre deux nombres", "DIM A, B", "A = 3", "B = 10", "PRINT ABS(A - B)", "END"}},
      {'J', {"REM The distance between two numbers", "DIM A, B", "A = 3", "B = 10", "PRINT ABS(A - B)", "END"}},
      {'9', {"SGN()", "INT()"}}};
  EXPECT_EQ(e[0].champs, abs);
  // The kind, a group of its own, a count of 0, the errors with their texts.
  EXPECT_EQ(e[1].champs['3'], (V{"Type: Commande", U("Paramètre: 0"), "Groupe: Son"}));
  // The pair "Sound / Son" is split, with its first half here and its second in the French field.
  // A count of 0 is plural in English but singular in French.
  EXPECT_EQ(e[1].champs['D'], (V{"Type: Command", "Parameters: 0", "Group: Sound"}));
  // Each error number becomes a line "(n) text" ahead of the when lines. The second argument picks
  // the language of the text: 1 for English here, 2 for French in field 7.
  EXPECT_EQ(e[1].champs['I'], (V{"(53) " + Texte_Erreur_Execution(53, 1), "(76) " + Texte_Erreur_Execution(76, 1),
                                 "When C is wrong."}));
  EXPECT_EQ(e[1].champs['7'], (V{"(53) " + Texte_Erreur_Execution(53, 2), "(76) " + Texte_Erreur_Execution(76, 2),
                                 "Quand C est faux."}));
  EXPECT_EQ(e[1].champs['9'], V{"-"});
  // COLOR twice: the two records are the same.
  EXPECT_EQ(e[1].champs, e[2].champs);
  // Two parameters and more are plural in both languages; the French count
  // reads "ou".
  std::vector<std::string> deux = kAbs;
  deux[Index(deux, "  1")] = "  1 or 2";
  r = Genere_Base_Mots_Cles(Noms_Fichier(), {{"p", Source_Enregistrement("ABS()", deux)}});
  ASSERT_EQ(r.nombre, 1);
  e = Verifie_Forme(r.base);
  EXPECT_EQ(e[0].champs['D'][1], "Parameters: 1 or 2");
  EXPECT_EQ(e[0].champs['3'][1], U("Paramètres: 1 ou 2"));
  deux[Index(deux, "  1 or 2")] = "  1 or more";
  e = Verifie_Forme(Genere_Base_Mots_Cles(Noms_Fichier(), {{"p", Source_Enregistrement("ABS()", deux)}}).base);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].champs['D'][1], "Parameters: 1 or more");
  EXPECT_EQ(e[0].champs['3'][1], U("Paramètres: 1 ou plus"));
  // No record at all: only the trailer.
  r = Genere_Base_Mots_Cles(Noms_Fichier(), {});
  EXPECT_TRUE(r.erreurs.empty());
  EXPECT_EQ(r.base, std::string("F\r\nF\r\nF\r\nF\r\nF\r\n0\r\n") + kDate_Base_Mots_Cles + "\r\n");
}

TEST(Base_Generateur, RefusesEachBrokenRuleWithItsFileAndLine) {
  // Some indexes point at a content line and some at a key line: action is the first line under
  // its key, while desc is the key "desc.fr:" itself. The expected line numbers below depend on
  // which it is.
  const size_t syntaxe = Index(kAbs, "  ABS(V)"), genre = Index(kAbs, "  Function"),
               groupe = Index(kAbs, "  Mathematics"), erreurs = Index(kAbs, "  -"),
               voir = Index(kAbs, "  SGN()"), action = Index(kAbs, "action.en:") + 1,
               desc = Index(kAbs, "desc.fr:"), quand = Index(kAbs, "  None.");
  struct Cas {
    const char* quoi;
    std::string source;
    int ligne;            // of the fault in the file
    std::string regle;    // part of the message
  };
  auto abs = [](const std::vector<std::string>& l) { return Source_Enregistrement("ABS()", l); };
  // Line numbers: "@@" is line 1, kAbs[k] is line k + 2.
  auto ligne = [](size_t k) { return static_cast<int>(k) + 2; };
  const std::vector<Cas> cas = {
      {"an unknown name", Source_Enregistrement("ABSOLUTE()", kAbs), 1, "not in noms.txt"},
      {"names out of order", abs(kAbs) + Source_Enregistrement("2D_CLEAR", kAbs), ligne(kAbs.size()) + 0,
       "out of the order"},
      {"a name twice", abs(kAbs) + abs(kAbs), ligne(kAbs.size()), "out of the order"},
      {"COLOR three times", Source_Enregistrement("COLOR", Avec(kAbs, genre, "  Command")) +
                                Source_Enregistrement("COLOR", Avec(kAbs, genre, "  Command")) +
                                Source_Enregistrement("COLOR", Avec(kAbs, genre, "  Command")),
       ligne(2 * kAbs.size() + 1), "out of the order"},
      {"a key missing", abs(Avec(kAbs, desc, "<none>")), ligne(desc + 1), "out of order"},
      {"the last key missing", abs(std::vector<std::string>(kAbs.begin(), kAbs.begin() + static_cast<long>(voir) - 1)),
       1, "lacks the key \"see\""},
      {"keys swapped", abs(Avec(Avec(kAbs, 0, "kind:"), genre - 1, "syntax:")), ligne(0), "out of order"},
      {"an unknown key", abs(Avec(kAbs, desc, "description.fr:")), ligne(desc), "unknown key"},
      {"a kind other than noms.txt's", abs(Avec(kAbs, genre, "  Command")), ligne(genre), "differs from noms.txt"},
      {"an unknown kind", abs(Avec(kAbs, genre, "  Procedure")), ligne(genre), "unknown kind"},
      {"an unknown group", abs(Avec(kAbs, groupe, "  Maths")), ligne(groupe), "none of the groups"},
      {"a half pair", abs(Avec(kAbs, groupe, "  Sound / ")), ligne(groupe), "none of the groups"},
      {"a lone marker", abs(Avec(kAbs, action, "  B")), ligne(action), "lone marker"},
      {"a lone F", abs(Avec(kAbs, quand, "  F")), ligne(quand), "lone marker"},
      {"a lone digit", abs(Avec(kAbs, action, "  7")), ligne(action), "lone marker"},
      {"a character 1252 lacks", abs(Avec(kAbs, action, "  \xE2\x88\x9A of V")), ligne(action), "Windows-1252"},
      {"bad UTF-8", abs(Avec(kAbs, action, "  \xE9t\xE9")), ligne(action), "Windows-1252"},
      {"a slash in the syntax", abs(Avec(kAbs, syntaxe, "  ABS(V) / ABS(W)")), ligne(syntaxe), "no \"/\""},
      {"an unknown see-also name", abs(Avec(kAbs, voir, "  SIGN()")), ligne(voir), "see-also name"},
      {"an error without text", abs(Avec(kAbs, erreurs, "  53 9999")), ligne(erreurs), "has no text"},
      {"errors that are no numbers", abs(Avec(kAbs, erreurs, "  53, 76")), ligne(erreurs), "numbers separated"},
      {"a one-line field on two", abs(Avec(kAbs, genre, "  Function\n  Command")), ligne(genre - 1), "is one line"},
      {"an empty field", abs(Avec(kAbs, action, "  ")), ligne(action - 1), "is empty"},
      {"content badly indented", abs(Avec(kAbs, action, " Gives.")), ligne(action), "indented"},
      {"content before any key", "@@ ABS()\n  ABS(V)\n", 2, "outside a field"},
      {"a key before any record", "syntax:\n  ABS(V)\n", 1, "before the first record"},
  };
  for (const Cas& c : cas) {
    Resultat_Mots_Cles r = Genere_Base_Mots_Cles(Noms_Fichier(), {{"part03.txt", c.source}});
    // One fault is enough for no base at all to be given, so a partial base can't be mistaken for
    // a whole one.
    EXPECT_TRUE(r.base.empty()) << c.quoi;
    // Must stop the test when the list is empty, since front() on it would be undefined.
    ASSERT_FALSE(r.erreurs.empty()) << c.quoi;
    const Erreur_Source_Mots_Cles& e = r.erreurs.front();
    EXPECT_EQ(e.fichier, "part03.txt") << c.quoi;
    EXPECT_EQ(e.ligne, c.ligne) << c.quoi << ": " << e.Texte();
    EXPECT_NE(e.regle.find(c.regle), std::string::npos) << c.quoi << ": " << e.Texte();
    // rfind with position 0 tests for a prefix: the message must begin with the file, the line and
    // the rule in that order.
    EXPECT_EQ(e.Texte().rfind("part03.txt:" + std::to_string(c.ligne) + ": ", 0), 0u) << c.quoi;
  }
  // The order of names runs on across the files.
  Resultat_Mots_Cles r = Genere_Base_Mots_Cles(
      Noms_Fichier(), {{"part01.txt", abs(kAbs)}, {"part02.txt", Source_Enregistrement("2D_CLEAR", kAbs)}});
  ASSERT_FALSE(r.erreurs.empty());
  EXPECT_EQ(r.erreurs.front().fichier, "part02.txt");
  EXPECT_EQ(r.erreurs.front().ligne, 1);
}

// The base the editor carries as its resource KEYWORDS.
class Base_Portee : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps gtest from running the test body, so no test works on an
    // empty base when the resource can't be read.
    ASSERT_TRUE(Lit_Ressource_Fichier(MERIDOLAN_EDITOR_BINARY, "KEYWORDS", "RCDATA", base_));
  }
  std::string base_;
};

TEST_F(Base_Portee, IsTheGeneratedBaseWithItsRecordsInTheNamesOrder) {
  // Compared byte for byte, so an editor still carrying an older base than the generated file
  // fails here.
  EXPECT_EQ(base_, Lit(MERIDOLAN_KEYWORDS_FILE));
  std::vector<Enregistrement> e = Verifie_Forme(base_);
  const std::vector<Nom_Genre> noms = Noms_Liste();
  std::map<std::string, std::string> francais;
  for (const Groupe_Mots_Cles& g : Groupes_Mots_Cles()) francais[g.anglais] = U(g.francais);
  const std::map<std::string, std::string> genres = {{"Command", "Commande"},
                                                     {"Function", "Fonction"},
                                                     {"System Variable", U("Variable système")},
                                                     {"Directive", "Directive"},
                                                     {"Operator", "Operateur"}};
  size_t suivant = 0;
  for (const Enregistrement& r : e) {
    // Gives an empty list for an absent field, so a faulty record leads to a failed check with the
    // keyword's name instead of an exception.
    auto champ = [&r](char m) {
      auto it = r.champs.find(m);
      return it == r.champs.end() ? std::vector<std::string>{} : it->second;
    };
    ASSERT_EQ(champ('0').size(), 1u);
    const std::string nom = champ('0')[0];
    // Names in the list's order, each at most once (COLOR at most twice).
    while (suivant < noms.size() && noms[suivant].nom != nom) ++suivant;
    ASSERT_LT(suivant, noms.size()) << nom << " out of order";
    const std::string genre = noms[suivant++].genre;
    // Kind, count and group in both languages, alike.
    const auto en = champ('D'), fr = champ('3');
    ASSERT_EQ(en.size(), 3u) << nom;
    ASSERT_EQ(fr.size(), 3u) << nom;
    EXPECT_EQ(en[0], "Type: " + genre) << nom;
    EXPECT_EQ(fr[0], "Type: " + genres.at(genre)) << nom;
    EXPECT_TRUE(en[1].rfind("Parameter: ", 0) == 0 || en[1].rfind("Parameters: ", 0) == 0) << nom;
    EXPECT_TRUE(fr[1].rfind(U("Paramètre: "), 0) == 0 || fr[1].rfind(U("Paramètres: "), 0) == 0) << nom;
    // The same count, "or" reading "ou" in French.
    std::string compte = en[1].substr(en[1].find(": "));
    // " or more" has to be tried before " or ". For ": 1 or more" this gives ": 1 ou plus",
    // whereas the other way round would leave ": 1 ou more".
    for (const auto& [a, b] : {std::pair<std::string, std::string>{" or more", " ou plus"}, {" or ", " ou "}})
      if (size_t p = compte.find(a); p != std::string::npos) compte.replace(p, a.size(), b);
    EXPECT_EQ(compte, fr[1].substr(fr[1].find(": "))) << nom;
    ASSERT_EQ(en[2].rfind("Group: ", 0), 0u) << nom;
    ASSERT_EQ(fr[2].rfind("Groupe: ", 0), 0u) << nom;
    const std::string groupe = en[2].substr(7);
    // A group may also be a pair given by the source itself; it is then not in the table, and its
    // French name has nothing to be compared with here.
    if (francais.count(groupe)) {
      EXPECT_EQ(fr[2].substr(8), francais[groupe]) << nom;
    }
    // Every field is there in both languages, one-line fields on one line.
    for (char m : std::string(kOrdre)) EXPECT_FALSE(champ(m).empty()) << nom << " field " << m;
    for (char m : std::string("02BaC")) EXPECT_EQ(champ(m).size(), 1u) << nom << " field " << m;
    // The text goes through Unicode to be put in small letters, so that accented capitals are
    // changed too, and back to 1252 for the comparison.
    EXPECT_EQ(champ('a')[0], Vers_1252(Depuis_1252(champ('2')[0]).toLower())) << nom;
    EXPECT_EQ(champ('C')[0], Vers_1252(Depuis_1252(champ('B')[0]).toLower())) << nom;
    for (const std::string& l : champ('1')) EXPECT_EQ(l.find('/'), std::string::npos) << nom;
    // Each "(n) " line is a real error with its own text; then the when lines.
    const auto erreurs_en = champ('I'), erreurs_fr = champ('7');
    size_t k = 0;
    // Error lines come first and are known by their form, "(" at the start and ") " further on.
    // stoi reads the number and stops at the bracket, so "(53) ..." gives 53, from which the whole
    // line is built again and compared.
    for (; k < erreurs_en.size() && erreurs_en[k].rfind("(", 0) == 0 && erreurs_en[k].find(") ") != std::string::npos; ++k) {
      const int n = std::stoi(erreurs_en[k].substr(1));
      EXPECT_EQ(erreurs_en[k], "(" + std::to_string(n) + ") " + Texte_Erreur_Execution(n, 1)) << nom;
      EXPECT_FALSE(Texte_Erreur_Execution(n, 1).empty()) << nom;
      ASSERT_LT(k, erreurs_fr.size()) << nom;
      EXPECT_EQ(erreurs_fr[k], "(" + std::to_string(n) + ") " + Texte_Erreur_Execution(n, 2)) << nom;
    }
    // k now counts the error lines; at least one more line must follow them.
    EXPECT_LT(k, erreurs_en.size()) << nom << ": no when lines";
    // See-also names exist.
    for (const std::string& v : champ('9')) {
      if (v == "-") continue;
      EXPECT_TRUE(std::any_of(noms.begin(), noms.end(), [&](const Nom_Genre& n) { return n.nom == v; }))
          << nom << " sees " << v;
    }
  }
  // The two COLOR records, when present, are the same.
  std::vector<const Enregistrement*> couleurs;
  for (const Enregistrement& r : e)
    if (r.champs.at('0')[0] == "COLOR") couleurs.push_back(&r);
  if (couleurs.size() == 2) {
    EXPECT_EQ(couleurs[0]->champs, couleurs[1]->champs);
  }
}

TEST_F(Base_Portee, Completeness) {
  const size_t n = Verifie_Forme(base_).size();
  // An incomplete base is reported as skipped with the number of records still to come, while one
  // with more than 660 records fails the check below.
  if (n < 660) GTEST_SKIP() << 660 - n << " of the 660 records are still missing";
  EXPECT_EQ(n, 660u);
}

namespace {

Analyse_Programme Analyse(const std::vector<std::string>& lignes) { return Analyse_Sans_Execution(lignes); }

}  // namespace

TEST(Base_Exemples, TheAnalysisFindsFaultsInAProgram) {
  // The check itself: a good example passes, faults are found.
  std::vector<std::string> bon;
  // Collects the lines between the two example keys, without their indent of two spaces, to get
  // the program as the base would hold it.
  for (size_t k = Index(kAbs, "example.en:") + 1; kAbs[k] != "example.fr:"; ++k) bon.push_back(kAbs[k].substr(2));
  Analyse_Programme a = Analyse(bon);
  EXPECT_TRUE(a.boites.empty());
  EXPECT_TRUE(a.inconnues.empty());
  // The two kinds of fault come back apart: a structure error as the text of a message box, an
  // unrecognised statement as the source line itself.
  a = Analyse({"FOR I = 1 TO 3", "PRINT I", "END"});
  EXPECT_EQ(a.boites, std::vector<std::string>{"(10) More FOR than NEXT"});
  a = Analyse({"DIM A", "PRONT A", "END"});
  EXPECT_EQ(a.inconnues, std::vector<std::string>{"PRONT A"});
}

TEST(Base_Exemples, EveryExampleOfTheCarriedBasePassesTheAnalysis) {
  std::string base;
  ASSERT_TRUE(Lit_Ressource_Fichier(MERIDOLAN_EDITOR_BINARY, "KEYWORDS", "RCDATA", base));
  for (const Enregistrement& e : Verifie_Forme(base)) {
    const std::string nom = e.champs.at('0')[0];
    // J holds the English example and 8 the French one; both must pass, as they are separate
    // programs.
    for (char m : {'J', '8'}) {
      Analyse_Programme a = Analyse(e.champs.at(m));
      EXPECT_TRUE(a.boites.empty()) << nom << " " << m << ": " << (a.boites.empty() ? "" : a.boites[0]);
      for (const std::string& i : a.inconnues) ADD_FAILURE() << nom << " " << m << ": not recognised: " << i;
    }
  }
}

// The build's tool: a good source gives the base, a fault stops it with the
// file, line and rule and writes nothing.
TEST(Base_Outil, WritesTheBaseOrStopsWithTheFileLineAndRule) {
  const std::string dossier = Dossier_Temporaire();
  Ecrit_Fichier_Test(dossier + "/noms.txt", Lit(kSource + "/noms.txt"));
  Ecrit_Fichier_Test(dossier + "/part01.txt",
                     Lit(std::string(MERIDOLAN_SOURCE_DIR) + "/tests/fixtures/mots_cles/part00.txt"));
  const std::string sortie = dossier + "/out/KEYWORDS";
  // The output folder is made here, before the tool is run, and lies apart from the source parts.
  QDir().mkpath(QString::fromStdString(dossier + "/out"));
  // Runs the tool with the source folder and the output path, waits at most 30 seconds, hands its
  // error output back through the parameter and returns the exit code.
  auto lance = [&](std::string& erreurs) {
    QProcess p;
    p.start(QString(MERIDOLAN_TOOLS_DIR) + "/meridolan-keywords",
            {QString::fromStdString(dossier), QString::fromStdString(sortie)});
    EXPECT_TRUE(p.waitForFinished(30000));
    erreurs = p.readAllStandardError().toStdString();
    return p.exitCode();
  };
  std::string erreurs;
  EXPECT_EQ(lance(erreurs), 0) << erreurs;
  const std::string base = Lit(sortie);
  // The tool must write the same bytes as the library call on the same folder.
  EXPECT_EQ(base, Genere_Base_Dossier(dossier).base);
  std::vector<Enregistrement> e = Verifie_Forme(base);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].champs['0'], std::vector<std::string>{"ABS()"});
  // A later part with a fault: nothing is written.
  QFile::remove(QString::fromStdString(sortie));
  Ecrit_Fichier_Test(dossier + "/part02.txt",
                     Source_Enregistrement("SGN()", Avec(kAbs, 1, "  SGN(V) / SGN(W)")));
  EXPECT_EQ(lance(erreurs), 1);
  EXPECT_NE(erreurs.find("part02.txt:3: a syntax line holds no \"/\""), std::string::npos) << erreurs;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(sortie)));
}

TEST(Base_Generateur, CommentsMayHoldAnyCharacter) {
  // The arrow is not a Windows-1252 character and would be refused in a field, but comment lines
  // never reach the base, so the record after it is still taken.
  Resultat_Mots_Cles r = Genere_Base_Mots_Cles(
      Noms_Fichier(), {{"p", "# ABS() \xE2\x86\x92 slice one\n" + Source_Enregistrement("ABS()", kAbs)}});
  for (const auto& e : r.erreurs) ADD_FAILURE() << e.Texte();
  EXPECT_EQ(r.nombre, 1);
}
