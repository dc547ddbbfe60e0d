// The editor's syntax highlighter: the line scanner, its word list against
// the interpreter's tables, the attributes, and the lexer in a real editor.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1252.h"
#include "editor/mots_meridolan.h"
#include "editor/synhighlightermeridolan.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"

namespace {

// These aliases keep the expected token tables readable. The same values serve as style numbers
// further down, where they are passed to color(), font() and paper() and compared with the bytes
// read through SCI_GETSTYLEAT, so a token kind and its Scintilla style must stay one number.
constexpr int C = kJeton_Commentaire;
constexpr int I = kJeton_Identificateur;
constexpr int K = kJeton_Mot_Cle;
constexpr int S = kJeton_Espace;
constexpr int T = kJeton_Chaine;
constexpr int O = kJeton_Autre;

// The text holds Windows-1252 bytes, one per character, so its size is also the token's length as
// the scanner counts it.
struct Morceau {
  std::string texte;
  int genre;
};

struct Cas_Ligne {
  // Kept beside the pieces rather than joined from them, because a scan may stop before the end:
  // the line AB, character 0, CD has the single piece AB.
  std::string ligne;
  std::vector<Morceau> jetons;  // in order, each starting where the last ended
};

// Turns texts into positions by a running sum: "A$", " ", "=" become start 0 length 2, start 2
// length 1, start 3 length 1. A gap or an overlap in the scan therefore shows as a wrong start. No
// pieces give no tokens, which is what an empty line must yield.
std::vector<Jeton_Meridolan> Attendus(const std::vector<Morceau>& morceaux) {
  std::vector<Jeton_Meridolan> r;
  int debut = 0;
  for (const Morceau& m : morceaux) {
    r.push_back({debut, static_cast<int>(m.texte.size()), m.genre});
    debut += static_cast<int>(m.texte.size());
  }
  return r;
}

TEST(Highlighter, LinesScanIntoTheirTokens) {
  // Several cases turn on a word's key, the sum of its character values. PRINT and PRNIT both give
  // 77, so only comparing the letters tells them apart. "_" alone gives 31, the key of LEN (12 + 5
  // + 14), yet is an identifier. MESSAGE_CONFIRMATION_YES_NO gives 377; a final X adds 24 and
  // makes 401, and fifteen Z make 390, both past the last key.
  const std::vector<Cas_Ligne> cas = {
      {"", {}},
      {"print", {{"print", K}}},
      {"Print", {{"Print", K}}},
      {"PRINT", {{"PRINT", K}}},
      {"PRINTX", {{"PRINTX", I}}},
      // Same key and length as PRINT, other letters.
      {"PRNIT", {{"PRNIT", I}}},
      {"if If", {{"if", K}, {" ", S}, {"If", K}}},
      // Key 377 is the last key of the table; one more letter goes past it.
      {"message_confirmation_yes_no", {{"message_confirmation_yes_no", K}}},
      {"MESSAGE_CONFIRMATION_YES_NOX", {{"MESSAGE_CONFIRMATION_YES_NOX", I}}},
      {"ZZZZZZZZZZZZZZZ", {{"ZZZZZZZZZZZZZZZ", I}}},
      {"12345 _ LEN L_N", {{"12345", I}, {" ", S}, {"_", I}, {" ", S}, {"LEN", K}, {" ", S}, {"L_N", I}}},
      {"1.5E3", {{"1", I}, {".", O}, {"5E3", I}}},
      {"A$ = \"abc\" ' note } x",
       {{"A$", I}, {" ", S}, {"=", O}, {" ", S}, {"\"abc\"", T}, {" ", S}, {"' note }", C}, {" ", S},
        {"x", I}}},
      {"'a}b}", {{"'a}", C}, {"b", I}, {"}", O}}},
      {"' \"no string here", {{"' \"no string here", C}}},
      {"\"'no comment\" x", {{"\"'no comment\"", T}, {" ", S}, {"x", I}}},
      {"\"a\"\"b\"", {{"\"a\"", T}, {"\"b\"", T}}},
      {"B$ = \"open ' }", {{"B$", I}, {" ", S}, {"=", O}, {" ", S}, {"\"open ' }", T}}},
      {"REM PRINT this", {{"REM", K}, {" ", S}, {"PRINT", K}, {" ", S}, {"this", I}}},
      {"#INCLUDE \"lib.bas\"", {{"#", O}, {"INCLUDE", K}, {" ", S}, {"\"lib.bas\"", T}}},
      {"$A A$ %B A_1$%", {{"$", O}, {"A", I}, {" ", S}, {"A$", I}, {" ", S}, {"%", O}, {"B", I}, {" ", S},
                          {"A_1$%", I}}},
      // Digits, "$" and "%" all have value 0: they match one another.
      {"MID$ MID% MID1 mid$(A$,2)",
       {{"MID$", K}, {" ", S}, {"MID%", K}, {" ", S}, {"MID1", K}, {" ", S}, {"mid$", K}, {"(", O}, {"A$", I},
        {",", O}, {"2", I}, {")", O}}},
      {"DLL_CALL9 dll_call0 DLL_CALLX", {{"DLL_CALL9", K}, {" ", S}, {"dll_call0", K}, {" ", S}, {"DLL_CALLX", I}}},
      {"3D_LINE 2D_LINE 9d_line", {{"3D_LINE", K}, {" ", S}, {"2D_LINE", K}, {" ", S}, {"9d_line", K}}},
      // Windows-1252 letters are no identifier characters: one "other" each.
      {"caf\xE9 \xC9T\xC9", {{"caf", I}, {"\xE9", O}, {" ", S}, {"\xC9", O}, {"T", I}, {"\xC9", O}}},
      {"\"\xE9t\xE9\" '\xE0 }\x80", {{"\"\xE9t\xE9\"", T}, {" ", S}, {"'\xE0 }", C}, {"\x80", O}}},
      // Space runs take every character 1 to 32; a line break starting a
      // token is a token of its own.
      {"\t \x01x", {{"\t \x01", S}, {"x", I}}},
      {"a \r\nb", {{"a", I}, {" \r\n", S}, {"b", I}}},
      {"a\r\nb\rc\n\nd", {{"a", I}, {"\r\n", S}, {"b", I}, {"\r", S}, {"c", I}, {"\n", S}, {"\n", S}, {"d", I}}},
      {"(1+2)*3;:", {{"(", O}, {"1", I}, {"+", O}, {"2", I}, {")", O}, {"*", O}, {"3", I}, {";", O}, {":", O}}},
      // A character 0 ends the line: what follows is not scanned.
      {std::string("AB\0CD", 5), {{"AB", I}}},
  };
  // One scanner serves all the cases in turn. Some lines end inside an open string or comment, so
  // the case after each of them also checks that nothing of that state reaches the next line.
  Analyseur_Meridolan a;
  for (const Cas_Ligne& c : cas) EXPECT_EQ(a.Jetons(c.ligne), Attendus(c.jetons)) << c.ligne;
}

TEST(Highlighter, WalkGivesTextsKindsAndRanges) {
  Analyseur_Meridolan a;
  const std::string ligne = "PRINT \"open";
  // SetLine already stands on the first token: PRINT is read below without a call to Next().
  a.SetLine(ligne, 7);
  EXPECT_EQ(a.GetLineNumber(), 7);
  EXPECT_FALSE(a.GetEol());
  EXPECT_EQ(a.GetToken(), "PRINT");
  EXPECT_EQ(a.GetTokenKind(), K);
  // Two steps, because the space is a token of its own: PRINT fills 0 to 4, the space is at 5 and
  // the string opens at 6.
  a.Next();
  a.Next();
  EXPECT_EQ(a.GetToken(), "\"open");
  EXPECT_EQ(a.GetTokenPos(), 6);
  a.Next();
  EXPECT_TRUE(a.GetEol());
  // At the end the position is the line's length, 5 + 1 + 5 = 11, and the token is empty.
  EXPECT_EQ(a.GetTokenPos(), 11);
  EXPECT_EQ(a.GetToken(), "");
  a.Next();  // stays at the end
  EXPECT_TRUE(a.GetEol());
  // The open string is handed back as the range ...
  EXPECT_EQ(a.GetRange(), kEtat_Chaine);
  // ... but the next line starts afresh, whatever range it is given.
  a.SetRange(kEtat_Chaine);
  // This line has no string or comment, so the scan leaves the range it was given untouched, and
  // "x" still comes out as an identifier.
  EXPECT_EQ(a.Jetons("x = 1"), Attendus({{"x", I}, {" ", S}, {"=", O}, {" ", S}, {"1", I}}));
  EXPECT_EQ(a.GetRange(), kEtat_Chaine);  // stored, not scanned
  a.Jetons("' open comment");
  EXPECT_EQ(a.GetRange(), kEtat_Commentaire);
  // The line before left the range at kEtat_Commentaire. Closing the comment and then the string
  // brings it back to kEtat_Aucun, unlike a line that has neither.
  a.Jetons("'closed} \"closed\"");
  EXPECT_EQ(a.GetRange(), kEtat_Aucun);
  a.SetRange(kEtat_Commentaire);
  a.ResetRange();
  EXPECT_EQ(a.GetRange(), kEtat_Aucun);
}

TEST(Highlighter, CharacterTablesAndTexts) {
  const auto& id = Analyseur_Meridolan::GetIdentChars();
  const auto& val = Analyseur_Meridolan::GetCharValues();
  // Collected in rising byte order, which is why the expected text runs "$%", digits, capitals,
  // "_", small letters. No byte from 128 up is in it, so accented letters cannot be part of a
  // word.
  std::string ident;
  for (int c = 0; c < 256; ++c)
    if (id[static_cast<size_t>(c)]) ident.push_back(static_cast<char>(c));
  EXPECT_EQ(ident, "$%0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(val['A'], 1);
  EXPECT_EQ(val['a'], 1);
  EXPECT_EQ(val['Z'], 26);
  EXPECT_EQ(val['z'], 26);
  // Outside the 1 to 26 of the letters, so an underscore never compares equal to a letter.
  EXPECT_EQ(val['_'], 31);
  // One sum checks five entries: with no negative value in the table, it is 0 only if each of them
  // is 0.
  EXPECT_EQ(val['7'] + val['$'] + val['%'] + val[0xE9] + val['#'], 0);
  EXPECT_EQ(Analyseur_Meridolan::GetSampleSource(), "Sample source for: \r\nSyntax Parser/Highlighter");
  EXPECT_EQ(Analyseur_Meridolan::GetLanguageName(), "");
}

TEST(Highlighter, EveryWordIsAKeywordInAnyCase) {
  Analyseur_Meridolan a;
  // A set, so words that share a key count once.
  std::set<int> cles;
  // Both start outside the range of the keys, which runs from 15 to 377, so the first word
  // replaces them.
  int plus_petite = 1000, plus_grande = 0;
  for (std::string_view mot : kMots_Meridolan) {
    const int cle = Analyseur_Meridolan::Cle(mot);
    cles.insert(cle);
    plus_petite = std::min(plus_petite, cle);
    plus_grande = std::max(plus_grande, cle);
    // Only A to Z change; digits, "_", "$" and "%" stay as they are.
    std::string minuscules(mot);
    for (char& c : minuscules)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The expected result is one keyword token over the whole word, so a word holding a character
    // that the scanner does not take into identifiers would fail here by splitting.
    for (const std::string& forme : {std::string(mot), minuscules})
      EXPECT_EQ(a.Jetons(forme), Attendus({{forme, K}})) << forme;
  }
  EXPECT_EQ(plus_petite, 15);
  EXPECT_EQ(Analyseur_Meridolan::Cle("IF"), 15);
  // A word added with a larger sum fails here until kCle_Max follows it; a key above that limit is
  // not looked up as a keyword.
  EXPECT_EQ(plus_grande, Analyseur_Meridolan::kCle_Max);
  // The 642 words share 257 keys, so a key alone never settles a match; length and letters must
  // agree too.
  EXPECT_EQ(cles.size(), 257u);
}

// The word list is the editor's own copy: it must stay what the interpreter's
// keyword, function and system variable tables give.
class Highlighter_Mots : public Banc_Evaluateur {};

// The expected list is computed, not copied: the three interpreter tables, less the names the
// editor leaves plain, plus the words found in no table. A change to a table fails here until
// kMots_Meridolan or one of the two exception lists is changed with it.
TEST_F(Highlighter_Mots, WordListFollowsTheInterpreterTables) {
  std::set<std::string> tables;
  for (int i = 0; i < kNombre_Mots_Cles; ++i) {
    std::string forme = kMots_Cles[i].forme;
    // The empty test comes first because the tests after it read the first and last characters.
    if (forme.empty() || forme[0] == '\'') continue;  // the apostrophe comment is no word
    // A form may end in a space, which is no part of the word; left in place, it would never equal
    // an entry of the editor's list.
    if (forme.back() == ' ') forme.pop_back();
    tables.insert(forme);
  }
  for (std::string_view nom : Noms_Fonctions_Integrees()) tables.insert(std::string(nom));
  // Counts table rows, not insertions, so a variable whose name is already in the set is counted
  // too. A row counts when either lookup, string or real, gives it a code other than 0.
  int systeme = 0;
  for (const Tableau_Variables& v : Table_Variables)
    if (Code_Systeme_Chaine(v.Nom) != 0 || Code_Systeme_Reel(v.Nom) != 0) {
      tables.insert(v.Nom);
      ++systeme;
    }
  EXPECT_EQ(systeme, 52);

  // Names the interpreter's tables have and the editor's list does not. Each must really be erased
  // once, so an entry that has left the tables is reported instead of lingering here.
  const std::vector<std::string> exclus = {
      "3D_ANIMATION_LOOP", "3D_ANIMATION_PLAY", "3D_ANIMATION_STOP", "BUTTON_PICTURE", "COMMAND",
      "CURVE_ANGLE", "CURVE_VALUE", "DLL_PROCEDURE", "FILE_READ$", "FILE_VARIABLES", "FTESTI$",
      "FTESTII$", "FTESTIII$", "FTESTR$", "FTESTRR$", "FTESTRRR$", "FUNCTION", "GRID_NUMBER_COLUMN",
      "GRID_NUMBER_ROW", "LIBRARY", "LIBRARY$", "MESSAGE_SEND", "PRINT_CLEAR", "TESTIII", "TESTRRR",
      "TESTSSS"};
  // The reverse: words the editor colours although none of the three tables gives them. One that
  // later enters a table fails the insertion check and must leave this list.
  const std::vector<std::string> ajoutes = {"AND", "DELETE_ALL", "INCLUDE", "INSTR_LAST", "NOT",
                                            "OR",  "STEP",       "SUB",     "THEN",       "TO"};
  std::set<std::string> attendus = tables;
  for (const std::string& m : exclus) {
    EXPECT_EQ(attendus.erase(m), 1u) << m << " is in no table";
  }
  for (const std::string& m : ajoutes) {
    EXPECT_TRUE(attendus.insert(m).second) << m << " is already in a table";
  }

  const std::set<std::string> liste(kMots_Meridolan.begin(), kMots_Meridolan.end());
  // The set drops repeats, so equal sizes prove that each word is listed once.
  EXPECT_EQ(liste.size(), kMots_Meridolan.size()) << "a word is listed twice";
  // The tables give 658 different names: 658 - 26 excluded + 10 added = 642.
  EXPECT_EQ(liste.size(), 642u);
  EXPECT_EQ(liste, attendus);
  // These loops repeat the comparison of the sets word by word, so that a failure names the exact
  // words that differ.
  for (const std::string& m : attendus) EXPECT_TRUE(liste.count(m)) << "missing: " << m;
  for (const std::string& m : liste) EXPECT_TRUE(attendus.count(m)) << "extra: " << m;
}

TEST(Highlighter, AttributesAtCreation) {
  TSynMeridolanSyn h;
  struct Attendu {
    TSynHighlighterAttributes* a;
    const char* nom;
    QColor couleur;  // invalid: none
  };
  for (const Attendu& e : std::vector<Attendu>{{h.CommentAttri(), "Comment", QColor(255, 0, 255)},
                                               {h.IdentifierAttri(), "Identifier", QColor()},
                                               {h.KeyAttri(), "Reserved word", QColor(0, 0, 255)},
                                               {h.SpaceAttri(), "Space", QColor()},
                                               {h.StringAttri(), "String", QColor(130, 130, 130)}}) {
    EXPECT_EQ(e.a->Name().toStdString(), e.nom);
    // Two invalid QColor values compare equal, so the same line checks the attributes without a
    // colour.
    EXPECT_EQ(e.a->Foreground(), e.couleur) << e.nom;
    EXPECT_FALSE(e.a->Background().isValid()) << e.nom;
    EXPECT_EQ(e.a->Style(), 0) << e.nom;
  }
  EXPECT_EQ(h.GetDefaultAttribute(0), h.CommentAttri());
  EXPECT_EQ(h.GetDefaultAttribute(1), h.IdentifierAttri());
  EXPECT_EQ(h.GetDefaultAttribute(2), h.KeyAttri());
  EXPECT_EQ(h.GetDefaultAttribute(3), h.StringAttri());
  EXPECT_EQ(h.GetDefaultAttribute(4), h.SpaceAttri());
  // Out of range on either side gives null rather than a default attribute.
  EXPECT_EQ(h.GetDefaultAttribute(5), nullptr);
  EXPECT_EQ(h.GetDefaultAttribute(-1), nullptr);
  EXPECT_EQ(h.GetRange(), kEtat_Aucun);
  EXPECT_EQ(h.DefaultFilter().toStdString(), "All files (*.*)|*.*");
  // The filter counts as stored only once it differs from the default.
  EXPECT_FALSE(h.DefaultFilterStored());
  h.SetDefaultFilter(QStringLiteral("BASIC (*.bas)|*.bas"));
  EXPECT_TRUE(h.DefaultFilterStored());
  EXPECT_NE(h.language(), nullptr);

  // The attribute of each token kind; the end of the line has none.
  const std::string ligne = "' c}\"s\" K PRINT #";
  std::vector<TSynHighlighterAttributes*> vus;
  // The attribute is read before the end test, so the list closes with the null of the end of the
  // line: eight tokens give nine entries. The "#" is of kind "other" and shows the identifier
  // attribute.
  for (h.SetLine(ligne, 0);; h.Next()) {
    vus.push_back(h.GetTokenAttribute());
    if (h.GetEol()) break;
  }
  const std::vector<TSynHighlighterAttributes*> attendus = {
      h.CommentAttri(), h.StringAttri(), h.SpaceAttri(), h.IdentifierAttri(), h.SpaceAttri(),
      h.KeyAttri(),     h.SpaceAttri(),  h.IdentifierAttri(), nullptr};
  EXPECT_EQ(vus, attendus);

  // Styles: the attribute's colour, else the editor's text colour; kind
  // "other" follows the identifier attribute.
  const QColor texte = h.Attributs()->Couleur_Texte();
  EXPECT_EQ(h.color(C), QColor(255, 0, 255));
  EXPECT_EQ(h.color(I), texte);
  EXPECT_EQ(h.color(K), QColor(0, 0, 255));
  EXPECT_EQ(h.color(kJeton_Fin_Ligne), texte);
  EXPECT_EQ(h.color(S), texte);
  EXPECT_EQ(h.color(T), QColor(130, 130, 130));
  EXPECT_EQ(h.color(O), texte);
  for (int s = 0; s < kNombre_Genres_Jetons; ++s) {
    EXPECT_FALSE(h.description(s).isEmpty()) << s;
    EXPECT_FALSE(h.font(s).bold()) << s;
  }
  // The first number past the kinds has an empty description, QScintilla's sign that a style is
  // not in use.
  EXPECT_TRUE(h.description(kNombre_Genres_Jetons).isEmpty());
}

TEST(Highlighter, AttributeChangesReachEveryFollowerAndKeepTheFont) {
  TSynMeridolanSyn principal;
  // Created without a parent, so the unique_ptr owns it; the follower made for a second editor
  // below has that editor as parent instead.
  std::unique_ptr<TSynMeridolanSyn> onglet(principal.Nouveau_Suiveur());
  // The same object, not an equal copy: this is what lets a change made through one lexer show in
  // the other.
  EXPECT_EQ(onglet->Attributs(), principal.Attributs());
  EXPECT_EQ(onglet->KeyAttri(), principal.KeyAttri());

  int modifie = 0;
  QObject::connect(principal.Attributs().get(), &Attributs_Meridolan::Modifie, [&] { ++modifie; });
  principal.KeyAttri()->SetForeground(QColor(10, 20, 30));
  principal.KeyAttri()->SetStyle(TSynHighlighterAttributes::fsBold | TSynHighlighterAttributes::fsUnderline);
  principal.IdentifierAttri()->SetForeground(QColor(1, 2, 3));
  principal.IdentifierAttri()->SetForeground(QColor(1, 2, 3));  // no change: no signal
  // Key colour, key style and identifier colour make three signals; the repeated colour adds none.
  EXPECT_EQ(modifie, 3);
  for (TSynMeridolanSyn* h : {&principal, onglet.get()}) {
    EXPECT_EQ(h->color(K), QColor(10, 20, 30));
    EXPECT_TRUE(h->font(K).bold());
    EXPECT_TRUE(h->font(K).underline());
    EXPECT_FALSE(h->font(K).italic());
    EXPECT_EQ(h->color(I), QColor(1, 2, 3));
    EXPECT_EQ(h->color(O), QColor(1, 2, 3));
  }

  // The editor's font: every style, every follower, the flags kept.
  onglet->Fixe_Police(QFont(QStringLiteral("DejaVu Sans Mono"), 13));
  for (TSynMeridolanSyn* h : {&principal, onglet.get()}) {
    for (int s = 0; s < kNombre_Genres_Jetons; ++s) {
      EXPECT_EQ(h->font(s).family(), QStringLiteral("DejaVu Sans Mono")) << s;
      EXPECT_EQ(h->font(s).pointSize(), 13) << s;
      // Only the key attribute was made bold above. The new font replaces family and size, while
      // the bold flag still comes from the attribute.
      EXPECT_EQ(h->font(s).bold(), s == K) << s;
    }
    EXPECT_EQ(h->defaultFont().pointSize(), 13);
  }
  // Setting the lexer's font for all styles is the same.
  principal.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
  // Set through the first lexer and read through the follower, the opposite direction to
  // Fixe_Police above.
  EXPECT_EQ(onglet->font(S).pointSize(), 9);
  EXPECT_TRUE(onglet->font(K).bold());

  // The text and background colours show where an attribute has none.
  principal.Attributs()->Fixe_Couleur_Texte(QColor(200, 0, 0));
  principal.Attributs()->Fixe_Couleur_Fond(QColor(0, 0, 40));
  principal.StringAttri()->SetBackground(QColor(9, 9, 9));
  EXPECT_EQ(onglet->color(S), QColor(200, 0, 0));
  // The comment attribute has a colour of its own, so the new text colour does not touch it; the
  // space attribute has none and takes it.
  EXPECT_EQ(onglet->color(C), QColor(255, 0, 255));
  EXPECT_EQ(onglet->paper(I), QColor(0, 0, 40));
  EXPECT_EQ(onglet->paper(T), QColor(9, 9, 9));
}

// The styles a real editor shows, byte by byte of its UTF-8 document.
TEST(Highlighter, StylesAnEditorDocumentByUtf8Bytes) {
  QsciScintilla editeur;
  // Scintilla positions count bytes, so with UTF-8 on, "é" takes two positions and "€" three.
  editeur.setUtf8(true);
  // The editor is the parent and frees the lexer; setLexer() does not take ownership.
  auto* lexer = new TSynMeridolanSyn(&editeur);
  editeur.setLexer(lexer);
  // Line 1 holds a string with "é" and a comment closed by "}"; line 2 starts
  // with "é" and ends inside a string with "€" (three UTF-8 bytes, one 1252 byte).
  const std::vector<Morceau> morceaux = {
      {"A$", I}, {" ", S},  {"=", O},     {" ", S}, {"\"caf\xE9\"", T}, {" ", S}, {"'x}", C}, {"Print", K},
      {"\n", kJeton_Fin_Ligne}, {"\xE9", O}, {"PRINT", K}, {" ", S}, {"\"\x80 open", T}};
  std::string texte_1252;
  for (const Morceau& m : morceaux) texte_1252 += m.texte;
  editeur.setText(Depuis_1252(texte_1252));

  std::vector<int> attendus;
  for (const Morceau& m : morceaux) {
    const QByteArray octets = Depuis_1252(m.texte).toUtf8();
    // One expected style per UTF-8 byte, not per character: the string with "é" has 6 characters
    // and gives 7 entries, and the one with "€" has 7 characters and gives 9.
    attendus.insert(attendus.end(), static_cast<size_t>(octets.size()), m.genre);
  }
  const long longueur = editeur.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  // Must hold before the styles are compared, since the two lists are matched by position. The
  // document is 39 bytes long.
  ASSERT_EQ(longueur, static_cast<long>(attendus.size()));
  // Styles the whole document at once, from 0 to the end (-1). Styling otherwise waits until text
  // is displayed, and this editor is never shown.
  editeur.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  std::vector<int> styles;
  for (long p = 0; p < longueur; ++p)
    styles.push_back(
        static_cast<int>(editeur.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(p))));
  EXPECT_EQ(styles, attendus);

  // An edit restyles its line: the keyword becomes an identifier.
  editeur.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(longueur - 10), "X");
  editeur.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  const long print = longueur - 15;  // "PRINTX" on line 2
  for (long p = print; p < print + 6; ++p)
    EXPECT_EQ(editeur.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(p)), I) << p;

  // A second tab: its own lexer, following the first one's attributes. Both
  // documents stay styled and both editors show every attribute change.
  QsciScintilla autre;
  autre.setUtf8(true);
  autre.setLexer(lexer->Nouveau_Suiveur(&autre));
  // The comment is never closed, so END also checks that it stops at the line break. Position 1
  // lies in the comment and 5 in END, which starts at 4.
  autre.setText(QStringLiteral("' x\nEND"));
  autre.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  editeur.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  EXPECT_EQ(autre.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 1UL), C);
  EXPECT_EQ(autre.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 5UL), K);
  EXPECT_EQ(editeur.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0UL), I);

  lexer->KeyAttri()->SetForeground(QColor(0, 128, 0));
  lexer->KeyAttri()->SetStyle(TSynHighlighterAttributes::fsItalic);
  // Set after the italic style on purpose: the checks below need the new size and the kept italic
  // together.
  lexer->Fixe_Police(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
  for (QsciScintilla* e : {&editeur, &autre}) {
    EXPECT_EQ(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(K)), 0x008000);  // BGR
    EXPECT_EQ(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, static_cast<unsigned long>(K)), 1);
    // The style change reached the key attribute alone, while the font size below applies to every
    // kind.
    EXPECT_EQ(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, static_cast<unsigned long>(I)), 0);
    EXPECT_EQ(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, static_cast<unsigned long>(S)), 14);
  }
}

}  // namespace
