// DNoyau: the block pre-passes that pair IF, FOR, WHILE, REPEAT, SELECT and SUB
// blocks, and the index maps through which the control statements find their
// partners at run time.
#include <limits>
#include <unordered_map>

#include "common/cp1252.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"

namespace {

// ---------------------------------------------------------------- index maps
// One vector per lookup, indexed by statement index. Fields of the tables are
// statement indexes (0 included, for "no partner"), so every possible looked-up
// value has a slot.
std::vector<int32_t> g_if_par_if, g_if_par_else;
// Each pass zeroes its statement-index maps on entry and fills them in its last steps, so after a
// return on an error these lookups answer 0 rather than keep entries of the previous source.
std::vector<int32_t> g_for_par_for, g_for_par_next;
std::vector<int32_t> g_while_par_while, g_while_par_end;
std::vector<int32_t> g_repeat_par_until;
std::vector<int32_t> g_select_par_select, g_select_par_case;
// Innermost loops, filled on demand (-1: not computed yet).
std::vector<int32_t> g_for_autour, g_while_autour, g_repeat_autour;
// Per SELECT entry with many CASEs: value -> first k.
std::vector<std::unordered_map<int64_t, int32_t>> g_cases_par_valeur;
// Filled SUB by SUB as headers are accepted, unlike the other maps, because Controle_Structure_SUB
// also reads it to refuse a name already taken.
std::unordered_map<std::string, int32_t> g_sub_par_nom;

// Largest number of CASEs still searched by a plain scan: 8 CASEs are scanned, 9 go through the
// hash map. The SELECT pass and Case_Par_Valeur must test against this same constant, or a lookup
// would read a map that was not filled.
constexpr int32_t kCases_Sans_Table = 8;

size_t Nombre_Instructions() { return Form1->Instructions.size(); }

// Map of a field: the first (or last) entry 1..n whose field equals each index.
template <class T, class Champ>
void Construit_Carte(std::vector<int32_t>& carte, const std::vector<T>& table, int32_t n,
                     Champ champ, bool dernier) {
  // One slot more than there are statements, all at 0. Since entries start at 1, 0 can mean a free
  // slot here and "no entry" for the callers.
  carte.assign(Nombre_Instructions() + 1, 0);
  for (int32_t e = 1; e <= n && static_cast<size_t>(e) < table.size(); ++e) {
    int32_t v = champ(table[static_cast<size_t>(e)]);
    // A field outside the statement range has no slot and is skipped, which keeps the write below
    // in bounds.
    if (v < 0 || static_cast<size_t>(v) >= carte.size()) continue;
    int32_t& c = carte[static_cast<size_t>(v)];
    // With entries 2 and 5 both holding index 7, slot 7 ends at 2 when dernier is false and at 5
    // when it is true.
    if (c == 0 || dernier) c = e;
  }
}

// An index outside the map, or a map not built yet, gives 0 like a statement without an entry.
int32_t Lit_Carte(const std::vector<int32_t>& carte, int32_t ligne) {
  if (ligne < 0 || static_cast<size_t>(ligne) >= carte.size()) return 0;
  return carte[static_cast<size_t>(ligne)];
}

// The innermost loop around ligne among entries 1..n of a table.
template <class T, class Ouvre, class Ferme>
int32_t Englobante(std::vector<int32_t>& cache, const std::vector<T>& table, int32_t n,
                   int32_t ligne, Ouvre ouvre, Ferme ferme) {
  // The passes clear the cache, and an empty cache differs in size from the statement count + 1,
  // so the first question after a pass resets it to -1 here. A change in the number of statements
  // has the same effect.
  if (cache.size() != Nombre_Instructions() + 1) cache.assign(Nombre_Instructions() + 1, -1);
  // A line outside the statements is still answered by the scan, but its answer is not stored.
  bool cachable = ligne >= 0 && static_cast<size_t>(ligne) < cache.size();
  // 0 is a valid stored answer, "no loop around this line", so it is returned too; that is why -1
  // marks the slots not computed yet.
  if (cachable && cache[static_cast<size_t>(ligne)] >= 0) return cache[static_cast<size_t>(ligne)];
  int32_t meilleur = 0;
  int64_t ecart = std::numeric_limits<int64_t>::max();
  for (int32_t e = 1; e <= n && static_cast<size_t>(e) < table.size(); ++e) {
    const T& t = table[static_cast<size_t>(e)];
    int32_t o = ouvre(t), f = ferme(t);
    if (o < ligne && f > ligne && static_cast<int64_t>(f) - o < ecart) {
      ecart = static_cast<int64_t>(f) - o;
      meilleur = e;
    }
  }
  if (cachable) cache[static_cast<size_t>(ligne)] = meilleur;
  return meilleur;
}

// ---------------------------------------------------------------- helpers of the passes

// The statements trimmed and upper-cased, as every pass reads them.
std::vector<std::string> Instructions_Majuscules() {
  // The copies keep the order and number of the statements, so an index in the result is also the
  // statement's index in Form1, and the passes store it as such.
  const TStringList& instr = Form1->Instructions;
  std::vector<std::string> u;
  u.reserve(instr.size());
  for (const std::string& s : instr) u.push_back(Majuscules(Trim(s)));
  return u;
}

bool Commence(const std::string& s, const char* debut) { return Commence_Par(s, debut); }

// Grows a table when the count n reaches its capacity: capacity := n, length
// := n + 2, entry n cleared.
template <class T>
void Grandit(std::vector<T>& table, int32_t& capacite, int32_t n) {
  // The caller raises n by one at a time and calls this before it fills entry n, since the entry
  // is cleared even when n merely equals the capacity. With capacity 10 and n = 10, the capacity
  // stays 10, the table has at least 12 elements and entry 10 is blank. The resize may move the
  // table, so references to entries must be taken after the call.
  if (n >= capacite) {
    capacite = n;
    if (table.size() < static_cast<size_t>(n) + 2) table.resize(static_cast<size_t>(n) + 2);
    table[static_cast<size_t>(n)] = T{};
  }
}

template <class T>
void Efface(std::vector<T>& table, int32_t capacite) {
  // The table is lengthened if needed but not shortened. Entries above the capacity may keep old
  // contents; Grandit clears each of them when the count reaches it.
  if (table.size() < static_cast<size_t>(capacite) + 1) table.resize(static_cast<size_t>(capacite) + 1);
  for (int32_t i = 1; i <= capacite; ++i) table[static_cast<size_t>(i)] = T{};
}

// The CASE tables hold (Capacite_Select + 2) rows of (Capacite_Case + 2) cells
// at least; rows follow the SELECT table when it grows.
void Dimensionne_Cases() {
  const TForm1& f = *Form1;
  size_t lignes = static_cast<size_t>(f.Capacite_Select) + 2;
  size_t colonnes = static_cast<size_t>(f.Capacite_Case) + 2;
  // Rows and cells are added but not removed, and values already stored stay in place, so this can
  // be called in the middle of the SELECT pass. The two tables get the same shape, so one pair
  // [select][k] is valid in both.
  for (auto* t : {&Lignes_Case, &Valeurs_Case}) {
    if (t->size() < lignes) t->resize(lignes);
    for (auto& l : *t)
      if (l.size() < colonnes) l.resize(colonnes, 0);
  }
}

// The value after CASE as a signed 32-bit integer: leading blanks, an optional
// sign, then decimal digits, or hexadecimal digits after $ or 0x.
bool Lit_Valeur_Case(const std::string& t, int32_t& valeur) {
  // The whole text must be consumed: a character that is no digit of the chosen base, a blank
  // after the sign, or a prefix without digits makes it fail. valeur is written only on success.
  size_t i = 0, n = t.size();
  while (i < n && t[i] == ' ') ++i;
  bool negatif = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) {
    negatif = t[i] == '-';
    ++i;
  }
  bool hexa = false;
  if (i < n && t[i] == '$') {
    hexa = true;
    ++i;
  } else if (i + 1 < n && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    hexa = true;
    i += 2;
  }
  // Catches an empty text, a lone sign, and "$" or "0x" with nothing behind.
  if (i >= n) return false;
  uint64_t v = 0;
  for (; i < n; ++i) {
    char c = t[i];
    int chiffre;
    if (c >= '0' && c <= '9')
      chiffre = c - '0';
    else if (hexa && c >= 'A' && c <= 'F')
      chiffre = c - 'A' + 10;
    else if (hexa && c >= 'a' && c <= 'f')
      chiffre = c - 'a' + 10;
    else
      return false;
    v = v * (hexa ? 16 : 10) + static_cast<uint64_t>(chiffre);
    // Testing after each digit keeps v within 32 bits, so the next multiplication cannot overflow
    // the 64-bit accumulator however long the text is.
    if (v > 0xFFFFFFFFull) return false;
  }
  int64_t s;
  if (hexa) {
    // A hexadecimal value is the 32-bit pattern it writes.
    s = static_cast<int32_t>(static_cast<uint32_t>(v));
    // The sign applies to the signed value: "-$10" gives -16, while "-$80000000" becomes
    // +2147483648 and is refused by the range test below.
    if (negatif) s = -s;
    if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max())
      return false;
  } else {
    // The digit loop lets decimals up to 4294967295 through, so the signed range still has to be
    // tested: 2147483648 is refused, -2147483648 accepted.
    s = negatif ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max())
      return false;
  }
  valeur = static_cast<int32_t>(s);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- lookups

int32_t Entree_If_Par_Ligne_If(int32_t l) { return Lit_Carte(g_if_par_if, l); }
int32_t Entree_If_Par_Ligne_Else(int32_t l) { return Lit_Carte(g_if_par_else, l); }
int32_t Entree_For_Par_Ligne_For(int32_t l) { return Lit_Carte(g_for_par_for, l); }
int32_t Entree_For_Par_Ligne_Next(int32_t l) { return Lit_Carte(g_for_par_next, l); }
int32_t Entree_While_Par_Ligne_While(int32_t l) { return Lit_Carte(g_while_par_while, l); }
int32_t Entree_While_Par_Ligne_End_While(int32_t l) { return Lit_Carte(g_while_par_end, l); }
int32_t Entree_Repeat_Par_Ligne_Until(int32_t l) { return Lit_Carte(g_repeat_par_until, l); }
int32_t Entree_Select_Par_Ligne_Select(int32_t l) { return Lit_Carte(g_select_par_select, l); }
int32_t Entree_Select_Par_Ligne_Case(int32_t l) { return Lit_Carte(g_select_par_case, l); }

// The value sought is 64 bits wide and is compared without narrowing, so one outside the 32-bit
// range matches no CASE instead of wrapping onto one.
int32_t Case_Par_Valeur(int32_t e, int64_t valeur) {
  if (e < 1 || e > Nombre_Select || static_cast<size_t>(e) >= Table_Select.size()) return 0;
  const int32_t n = Table_Select[static_cast<size_t>(e)].Nombre_Case;
  // The maps are cleared at the start of the SELECT pass and sized at its end; if the pass stopped
  // on an error, the size test fails and the scan below answers instead.
  if (n > kCases_Sans_Table && static_cast<size_t>(e) < g_cases_par_valeur.size()) {
    const auto& m = g_cases_par_valeur[static_cast<size_t>(e)];
    auto it = m.find(valeur);
    return it == m.end() ? 0 : it->second;
  }
  const std::vector<int32_t>& v = Valeurs_Case[static_cast<size_t>(e)];
  for (int32_t k = 1; k <= n && static_cast<size_t>(k) < v.size(); ++k)
    if (v[static_cast<size_t>(k)] == valeur) return k;
  return 0;
}

// Reads the loop table itself and not the index maps; the first question about a line scans the
// table, later ones are answered from g_for_autour until the next FOR pass clears it.
int32_t Boucle_For_Englobante(int32_t ligne) {
  return Englobante(g_for_autour, Table_Boucles_For, Nombre_Boucles_For, ligne,
                    [](const Tableau_Boucles_For& t) { return t.Ligne_For; },
                    [](const Tableau_Boucles_For& t) { return t.Ligne_Next; });
}
int32_t Boucle_While_Englobante(int32_t ligne) {
  return Englobante(g_while_autour, Table_Boucles_While, Nombre_Boucles_While, ligne,
                    [](const Tableau_Boucles_While& t) { return t.Ligne_While; },
                    [](const Tableau_Boucles_While& t) { return t.Ligne_End_While; });
}
int32_t Boucle_Repeat_Englobante(int32_t ligne) {
  return Englobante(g_repeat_autour, Table_Boucles_Repeat, Nombre_Boucles_Repeat, ligne,
                    [](const Tableau_Boucles_Repeat& t) { return t.Ligne_Repeat; },
                    [](const Tableau_Boucles_Repeat& t) { return t.Ligne_Until; });
}

uint64_t Generation_Sub = 0;

// The comparison is exact, and the keys come from upper-cased statements, so nom must be
// upper-cased by the caller.
int32_t Entree_Sub_Par_Nom(const std::string& nom) {
  auto it = g_sub_par_nom.find(nom);
  return it == g_sub_par_nom.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- IF

void Controle_Structure_IF() {
  // Works in two sweeps: the first counts IF, ELSE and END_IF and compares the totals, the second
  // finds for each block IF its ELSE and END_IF by nesting depth. An error in the totals returns
  // before any block is recorded.
  TForm1& f = *Form1;
  Nombre_Blocs_If = 0;
  Efface(Table_Blocs_If, f.Capacite_If);
  g_if_par_if.assign(Nombre_Instructions() + 1, 0);
  g_if_par_else.assign(Nombre_Instructions() + 1, 0);
  const std::vector<std::string> u = Instructions_Majuscules();
  const int32_t n = static_cast<int32_t>(u.size());

  // An IF opens a block only if THEN appears nowhere in its text; with THEN it is left out of both
  // the count and the nesting depth, so it expects no END_IF.
  auto est_if = [](const std::string& s) {
    return Commence(s, "IF ") && s.find("THEN") == std::string::npos;
  };
  int32_t nb_if = 0, nb_else = 0, nb_end_if = 0;
  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    // The shortest statement of interest, ELSE, has 4 characters.
    if (s.size() <= 3) continue;
    if (est_if(s)) {
      ++nb_if;
      Grandit(Table_Blocs_If, f.Capacite_If, nb_if);
    } else if (s == "ELSE") {
      ++nb_else;
      Grandit(Table_Blocs_If, f.Capacite_If, nb_else);
    } else if (s == "END_IF") {
      ++nb_end_if;
      Grandit(Table_Blocs_If, f.Capacite_If, nb_end_if);
    }
  }
  // The totals say that there are as many closings as openings, not that they come in the right
  // order; the pairing below works on positions.
  if (nb_if < nb_end_if) { Erreur_Structure(5); return; }
  if (nb_end_if < nb_if) { Erreur_Structure(6); return; }
  if (nb_if < nb_else) { Erreur_Structure(7); return; }
  if (nb_end_if < nb_else) { Erreur_Structure(8); return; }

  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    if (s.size() <= 3 || !est_if(s)) continue;
    ++Nombre_Blocs_If;
    Grandit(Table_Blocs_If, f.Capacite_If, Nombre_Blocs_If);
    Tableau_Blocs_If& b = Table_Blocs_If[static_cast<size_t>(Nombre_Blocs_If)];
    b.Ligne_If = i;
    // Number of inner blocks open at j. With IF at 2 and 4 and END_IF at 6 and 8, the search from
    // 2 goes to depth 1 at 4, back to 0 at 6, and takes 8 as its partner; the search from 4 takes
    // 6.
    int profondeur = 0;
    for (int32_t j = i + 1; j < n; ++j) {
      const std::string& t = u[static_cast<size_t>(j)];
      if (t.size() < 4) continue;
      if (est_if(t)) {
        ++profondeur;
      } else if (t == "ELSE") {
        // The search goes on to the END_IF, so among several ELSE at this depth the last one is
        // kept. Ligne_Else stays 0 for a block without ELSE.
        if (profondeur == 0) b.Ligne_Else = j;
      } else if (t == "END_IF") {
        if (profondeur == 0) {
          b.Ligne_End_If = j;
          break;
        }
        --profondeur;
      }
    }
  }
  Construit_Carte(g_if_par_if, Table_Blocs_If, Nombre_Blocs_If,
                  [](const Tableau_Blocs_If& b) { return b.Ligne_If; }, false);
  // Blocks without ELSE have the value 0 and fall into slot 0, where the first of them is kept.
  Construit_Carte(g_if_par_else, Table_Blocs_If, Nombre_Blocs_If,
                  [](const Tableau_Blocs_If& b) { return b.Ligne_Else; }, false);
}

// ---------------------------------------------------------------- FOR

void Controle_Structure_FOR() {
  // Same two sweeps as the IF pass, but only the opening and closing lines are filled here; the
  // loop's variable, type, end and step keep the blank values set by Efface or Grandit.
  TForm1& f = *Form1;
  Nombre_Boucles_For = 0;
  Efface(Table_Boucles_For, f.Capacite_For);
  g_for_par_for.assign(Nombre_Instructions() + 1, 0);
  g_for_par_next.assign(Nombre_Instructions() + 1, 0);
  // Without this, answers computed for a previous source with the same number of statements would
  // pass the size test in Englobante and be reused.
  g_for_autour.clear();
  const std::vector<std::string> u = Instructions_Majuscules();
  const int32_t n = static_cast<int32_t>(u.size());

  int32_t nb_for = 0, nb_next = 0;
  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    // "NEXT I", the shortest NEXT with a variable, has 6 characters.
    if (s.size() <= 5) continue;
    if (Commence(s, "FOR ")) {
      ++nb_for;
      Grandit(Table_Boucles_For, f.Capacite_For, nb_for);
    } else if (Commence(s, "NEXT ")) {
      ++nb_next;
    }
  }
  // More NEXT than FOR raises error 9, fewer raises 10.
  if (nb_for < nb_next) { Erreur_Structure(9); return; }
  if (nb_next < nb_for) { Erreur_Structure(10); return; }

  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    if (s.size() <= 5 || !Commence(s, "FOR ")) continue;
    ++Nombre_Boucles_For;
    Grandit(Table_Boucles_For, f.Capacite_For, Nombre_Boucles_For);
    Tableau_Boucles_For& b = Table_Boucles_For[static_cast<size_t>(Nombre_Boucles_For)];
    b.Ligne_For = i;
    int profondeur = 0;
    for (int32_t j = i + 1; j < n; ++j) {
      const std::string& t = u[static_cast<size_t>(j)];
      if (t.size() < 6) continue;
      if (Commence(t, "FOR ")) {
        ++profondeur;
      } else if (Commence(t, "NEXT ")) {
        // Pairing goes by depth alone; the variable named after NEXT is not compared with that of
        // the FOR.
        if (profondeur == 0) {
          b.Ligne_Next = j;
          break;
        }
        --profondeur;
      }
    }
  }
  Construit_Carte(g_for_par_for, Table_Boucles_For, Nombre_Boucles_For,
                  [](const Tableau_Boucles_For& b) { return b.Ligne_For; }, true);
  // The FOR maps ask for the last entry, unlike those of the other blocks, as the lookups in the
  // header promise.
  Construit_Carte(g_for_par_next, Table_Boucles_For, Nombre_Boucles_For,
                  [](const Tableau_Boucles_For& b) { return b.Ligne_Next; }, true);
}

// ---------------------------------------------------------------- WHILE

void Controle_Structure_WHILE() {
  // Same scheme as the FOR pass. WHILE is recognised by its prefix because a condition follows,
  // END_WHILE by the whole statement.
  TForm1& f = *Form1;
  Nombre_Boucles_While = 0;
  Efface(Table_Boucles_While, f.Capacite_While);
  g_while_par_while.assign(Nombre_Instructions() + 1, 0);
  g_while_par_end.assign(Nombre_Instructions() + 1, 0);
  // Forces the innermost WHILE loops to be computed again from the new table.
  g_while_autour.clear();
  const std::vector<std::string> u = Instructions_Majuscules();
  const int32_t n = static_cast<int32_t>(u.size());

  int32_t nb_while = 0, nb_end = 0;
  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    if (s.size() <= 3) continue;
    if (Commence(s, "WHILE ")) {
      ++nb_while;
      Grandit(Table_Boucles_While, f.Capacite_While, nb_while);
    } else if (s == "END_WHILE") {
      ++nb_end;
    }
  }
  if (nb_while < nb_end) { Erreur_Structure(12); return; }
  if (nb_end < nb_while) { Erreur_Structure(13); return; }

  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    if (s.size() <= 3 || !Commence(s, "WHILE ")) continue;
    ++Nombre_Boucles_While;
    Grandit(Table_Boucles_While, f.Capacite_While, Nombre_Boucles_While);
    Tableau_Boucles_While& b = Table_Boucles_While[static_cast<size_t>(Nombre_Boucles_While)];
    b.Ligne_While = i;
    int profondeur = 0;
    for (int32_t j = i + 1; j < n; ++j) {
      const std::string& t = u[static_cast<size_t>(j)];
      if (t.size() < 4) continue;
      if (Commence(t, "WHILE ")) {
        ++profondeur;
      } else if (t == "END_WHILE") {
        // The first END_WHILE met with no inner loop open closes this one; the inner ones have
        // each lowered the depth by one.
        if (profondeur == 0) {
          b.Ligne_End_While = j;
          break;
        }
        --profondeur;
      }
    }
  }
  Construit_Carte(g_while_par_while, Table_Boucles_While, Nombre_Boucles_While,
                  [](const Tableau_Boucles_While& b) { return b.Ligne_While; }, false);
  Construit_Carte(g_while_par_end, Table_Boucles_While, Nombre_Boucles_While,
                  [](const Tableau_Boucles_While& b) { return b.Ligne_End_While; }, false);
}

// ---------------------------------------------------------------- REPEAT

void Controle_Structure_REPEAT() {
  // Counts and pairs in a single sweep, so the totals are compared only afterwards. On error 16 or
  // 17 the table and its count are therefore already filled, while the UNTIL map still holds
  // zeros.
  TForm1& f = *Form1;
  Nombre_Boucles_Repeat = 0;
  Efface(Table_Boucles_Repeat, f.Capacite_Repeat);
  g_repeat_par_until.assign(Nombre_Instructions() + 1, 0);
  g_repeat_autour.clear();
  const std::vector<std::string> u = Instructions_Majuscules();
  const int32_t n = static_cast<int32_t>(u.size());

  int32_t nb_until = 0;
  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    if (s.size() <= 3) continue;
    if (s == "REPEAT") {
      ++Nombre_Boucles_Repeat;
      Grandit(Table_Boucles_Repeat, f.Capacite_Repeat, Nombre_Boucles_Repeat);
      // Taken after Grandit, whose resize could leave an earlier reference dangling.
      Tableau_Boucles_Repeat& b = Table_Boucles_Repeat[static_cast<size_t>(Nombre_Boucles_Repeat)];
      b.Ligne_Repeat = i;
      int profondeur = 0;
      for (int32_t j = i + 1; j < n; ++j) {
        const std::string& t = u[static_cast<size_t>(j)];
        if (t.size() < 4) continue;
        if (t == "REPEAT") {
          ++profondeur;
        } else if (Commence(t, "UNTIL ")) {
          if (profondeur == 0) {
            b.Ligne_Until = j;
            break;
          }
          --profondeur;
        }
      }
    } else if (Commence(s, "UNTIL ")) {
      ++nb_until;
    }
  }
  // More UNTIL than REPEAT raises error 16, fewer raises 17.
  if (Nombre_Boucles_Repeat < nb_until) { Erreur_Structure(16); return; }
  if (nb_until < Nombre_Boucles_Repeat) { Erreur_Structure(17); return; }
  Construit_Carte(g_repeat_par_until, Table_Boucles_Repeat, Nombre_Boucles_Repeat,
                  [](const Tableau_Boucles_Repeat& b) { return b.Ligne_Until; }, false);
}

// ---------------------------------------------------------------- SELECT

void Controle_Structure_SELECT() {
  // Counts SELECT against END_SELECT first, then collects for each SELECT its own CASE lines and
  // values, and last builds the maps. Errors 22 and 23 return in the middle of the collection,
  // before any map is filled.
  TForm1& f = *Form1;
  Nombre_Select = 0;
  Efface(Table_Select, f.Capacite_Select);
  // Must come before the clearing loops, which index the CASE tables up to the two capacities.
  Dimensionne_Cases();
  for (int32_t s = 1; s <= f.Capacite_Select; ++s)
    for (int32_t k = 1; k <= f.Capacite_Case; ++k) {
      Lignes_Case[static_cast<size_t>(s)][static_cast<size_t>(k)] = 0;
      Valeurs_Case[static_cast<size_t>(s)][static_cast<size_t>(k)] = 0;
    }
  g_select_par_select.assign(Nombre_Instructions() + 1, 0);
  g_select_par_case.assign(Nombre_Instructions() + 1, 0);
  g_cases_par_valeur.clear();
  const std::vector<std::string> u = Instructions_Majuscules();
  const int32_t n = static_cast<int32_t>(u.size());

  int32_t nb_select = 0, nb_end = 0;
  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    if (s.size() <= 3) continue;
    if (Commence(s, "SELECT ")) {
      ++nb_select;
      if (nb_select >= f.Capacite_Select) {
        // The order matters: Grandit raises Capacite_Select, and Dimensionne_Cases reads it to add
        // the matching rows.
        Grandit(Table_Select, f.Capacite_Select, nb_select);
        Dimensionne_Cases();
      }
    } else if (s == "END_SELECT") {
      ++nb_end;
    }
  }
  if (nb_select < nb_end) { Erreur_Structure(18); return; }
  if (nb_end < nb_select) { Erreur_Structure(19); return; }

  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    if (s.size() <= 3 || !Commence(s, "SELECT ")) continue;
    ++Nombre_Select;
    if (Nombre_Select >= f.Capacite_Select) {
      Grandit(Table_Select, f.Capacite_Select, Nombre_Select);
      Dimensionne_Cases();
    }
    const size_t e = static_cast<size_t>(Nombre_Select);
    Table_Select[e].Ligne_Select = i;
    int profondeur = 0;
    for (int32_t j = i + 1; j < n; ++j) {
      const std::string& t = u[static_cast<size_t>(j)];
      if (t.size() < 4) continue;
      if (Commence(t, "SELECT ")) {
        ++profondeur;
      } else if (t == "END_SELECT") {
        if (profondeur == 0) {
          Table_Select[e].Ligne_End_Select = j;
          break;
        }
        // Leaving an inner SELECT; CASE lines met at a depth above 0 belong to that inner one and
        // are recorded when the outer loop reaches it.
        --profondeur;
      } else if (profondeur == 0 && Commence(t, "CASE ")) {
        const int32_t k = Table_Select[e].Nombre_Case + 1;
        // Capacite_Case is shared by all SELECTs, so one long SELECT widens every row. The cell k
        // must exist before the two writes below.
        if (k >= f.Capacite_Case) {
          f.Capacite_Case = k;
          Dimensionne_Cases();
        }
        Lignes_Case[e][static_cast<size_t>(k)] = j;
        // Skips the five characters of "CASE ".
        const std::string valeur_texte = t.substr(5);
        int32_t valeur = 0;
        if (valeur_texte.empty() || !Lit_Valeur_Case(valeur_texte, valeur)) {
          Erreur_Structure(22);
          return;
        }
        Valeurs_Case[e][static_cast<size_t>(k)] = valeur;
        // Counted once its value is known, so a CASE with an unreadable value stays out of
        // Nombre_Case.
        Table_Select[e].Nombre_Case = k;
        // The numbers are compared, not their spelling: CASE 16 and CASE $10 in the same SELECT
        // raise error 23.
        for (int32_t m = 1; m < k; ++m) {
          if (Valeurs_Case[e][static_cast<size_t>(m)] == valeur) {
            Erreur_Structure(23);
            return;
          }
        }
      }
    }
  }
  Construit_Carte(g_select_par_select, Table_Select, Nombre_Select,
                  [](const Tableau_Select& b) { return b.Ligne_Select; }, false);
  // CASE lines: the first SELECT entry (with at least one CASE) holding it.
  g_cases_par_valeur.resize(static_cast<size_t>(Nombre_Select) + 1);
  // Going down lets the lowest entry write last, so it is the one that remains.
  for (int32_t e = Nombre_Select; e >= 1; --e) {
    const int32_t nc = Table_Select[static_cast<size_t>(e)].Nombre_Case;
    for (int32_t k = 1; k <= nc; ++k) {
      int32_t l = Lignes_Case[static_cast<size_t>(e)][static_cast<size_t>(k)];
      if (l >= 0 && static_cast<size_t>(l) < g_select_par_case.size())
        g_select_par_case[static_cast<size_t>(l)] = e;
    }
    if (nc > kCases_Sans_Table) {
      auto& m = g_cases_par_valeur[static_cast<size_t>(e)];
      // Also goes down, so the smallest k would win for a value, the same answer as the scan in
      // Case_Par_Valeur.
      for (int32_t k = nc; k >= 1; --k)
        m[Valeurs_Case[static_cast<size_t>(e)][static_cast<size_t>(k)]] = k;
    }
  }
}

// ---------------------------------------------------------------- SUB

void Controle_Structure_SUB() {
  // Reads each SUB header in one sweep: name, parameters, then the closing line. The parameters'
  // variables are created on the way, so an error further on leaves those of the earlier
  // parameters and SUBs in place.
  TForm1& f = *Form1;
  Nombre_Sub = 0;
  Nombre_End_Sub = 0;
  // Raised before anything is read, so what statements kept about the former SUBs lapses even when
  // this pass stops on an error.
  ++Generation_Sub;
  Efface(Table_Sub, f.Capacite_Sub);
  g_sub_par_nom.clear();
  const std::vector<std::string> u = Instructions_Majuscules();
  const int32_t n = static_cast<int32_t>(u.size());

  for (int32_t i = 0; i < n; ++i) {
    f.Ligne_Courante = i;
    const std::string& s = u[static_cast<size_t>(i)];
    if (s.size() < 5 || !Commence(s, "SUB ")) continue;
    ++Nombre_Sub;
    Grandit(Table_Sub, f.Capacite_Sub, Nombre_Sub);
    Tableau_Sub& sub = Table_Sub[static_cast<size_t>(Nombre_Sub)];
    sub.Ligne_Sub = i;
    const std::string h = Trim(std::string_view(s).substr(4));
    // The parenthesis is required even without parameters, as in "SUB P()"; a header without one
    // raises error 155.
    const size_t p = h.find('(');
    if (p == std::string::npos) {
      Erreur_Execution(155);
      return;
    }
    // Taken as it stands up to the parenthesis, without trimming, so a blank before "(" is part of
    // what the name check judges.
    const std::string nom = h.substr(0, p);
    if (!Nom_Variable_Valide(nom)) {
      Erreur_Execution(150);
      return;
    }
    if (g_sub_par_nom.count(nom) != 0) {
      Erreur_Execution(151);
      return;
    }
    sub.Nom_Sub = nom;
    // This test also guarantees the length used below: with "(" at p and ")" last, h.size() - p -
    // 2 cannot go below 0.
    if (h.back() != ')') {
      Erreur_Execution(48);
      return;
    }
    // For "AIRE(X,N%)", p is 4 and the size 10, so 4 characters from position 5 are taken: "X,N%".
    std::string liste = h.substr(p + 1, h.size() - p - 2);
    std::string item;
    int32_t nb = 0;
    while (Extrait_Gauche_DIM(liste, item)) {
      // A parameter written with parentheses, such as "T(5)", is refused with error 165.
      if (!item.empty() && item.back() == ')') {
        Erreur_Execution(165);
        return;
      }
      if (!Nom_Variable_Valide(item)) {
        Erreur_Execution(27);
        return;
      }
      // A parameter lives under the name of its SUB: X of AIRE becomes "AIRE!X", so the same
      // parameter name can serve in several SUBs.
      const std::string local = nom + "!" + item;
      // Variables are created as the list is read, so a parameter repeated in one list meets this
      // test as well.
      if (Variable_Existe(local)) {
        Erreur_Execution(35);
        return;
      }
      // The last character gives the type: % is 1 (integer), $ is 2 (string), anything else 3
      // (real).
      const int32_t type = item.back() == '%' ? 1 : item.back() == '$' ? 2 : 3;
      if (type == 2 ? Est_Fonction_Chaine(local) : Est_Fonction_Numerique(local)) {
        Erreur_Execution(37);
        return;
      }
      if (nb >= kMax_Parametres_Sub) {
        // The record holds 255 parameters; a longer list is refused.
        Erreur_Execution(155);
        return;
      }
      ++nb;
      sub.Noms_Parametres[static_cast<size_t>(nb)] = local;
      sub.Types_Parametres[static_cast<size_t>(nb)] = type;
      if (type == 1)
        Cree_Variable_Entiere(local);
      else if (type == 2)
        Cree_Variable_Chaine(local);
      else
        Cree_Variable_Reelle(local);
    }
    // Set when the whole list has been accepted; after an error in the list it stays 0.
    sub.Nombre_Parametres = nb;
    // Takes the first END_SUB from here on, with no nesting depth as for the other blocks.
    // Nombre_End_Sub thus counts the SUBs that found an end, not the END_SUB statements.
    for (int32_t j = i; j < n; ++j) {
      if (u[static_cast<size_t>(j)] == "END_SUB") {
        sub.Ligne_End_Sub = j;
        ++Nombre_End_Sub;
        break;
      }
    }
    // Registered last, so a SUB whose header was refused cannot be found by name, although
    // Nombre_Sub already counts it.
    g_sub_par_nom[nom] = Nombre_Sub;
  }
  // Fewer ends than SUBs means that at least one SUB has no END_SUB after it; its Ligne_End_Sub is
  // still 0.
  if (Nombre_End_Sub < Nombre_Sub) Erreur_Structure(26);
}
