// DNoyau: the label table, the DATA pointer and the list splitters.
#include <unordered_map>

#include "common/cp1252.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"

// Keeps the program's labels with the statement index each one points to, searches the statements
// for label lines, cuts argument lists into items and sets the DATA pointer. Insere_Label writes
// the table and its name index together, and Is_Label goes from the name through the index to the
// table entry. Restore_Data starts from such a label, so labels have to be inserted before it can
// use them. The splitters share no state and differ in which separators they honour, according to
// quotes and parentheses.
std::vector<Tableau_Labels> Table_Labels;
// Next free entry rather than a count: entries start at 1, so 1 means no label and 4 means three
// labels.
int32_t Nombre_Labels = 1;

namespace {
// Name -> first entry holding it, kept beside the table so that lookups do not
// scan it. The table stays the reference: entries are only ever appended.
std::unordered_map<std::string, int32_t> g_index_labels;
}  // namespace

uint64_t Generation_Labels = 0;

void Init_Table_Labels() {
  ++Generation_Labels;
  Nombre_Labels = 1;
  if (Table_Labels.size() < 2) Table_Labels.resize(2);
  // Entries from 2 upwards keep their old contents, but no name leads to them once the index is
  // cleared.
  Table_Labels[1] = Tableau_Labels{};
  g_index_labels.clear();
}

bool Insere_Label(const std::string& nom, int32_t index) {
  TForm1& f = *Form1;
  // Entry Nombre_Labels must exist before it is written. With 100 for both values the table
  // becomes 102 entries long, indexes 0 to 101. The resize can move the table, so no reference
  // into it may be held across a call.
  if (Nombre_Labels >= f.Capacite_Labels) {
    f.Capacite_Labels = Nombre_Labels;
    Table_Labels.resize(static_cast<size_t>(Nombre_Labels) + 2);
  }
  Table_Labels[static_cast<size_t>(Nombre_Labels)] = Tableau_Labels{nom, index};
  // emplace leaves an existing key alone: a repeated name gets its own table entry, but lookups go
  // on finding the first one.
  g_index_labels.emplace(nom, Nombre_Labels);
  ++Nombre_Labels;
  return true;
}

// An unknown name leaves index as it was; Restore_Data relies on this to keep its starting value
// of 0.
bool Is_Label(const std::string& nom, int32_t& index) {
  auto it = g_index_labels.find(nom);
  if (it == g_index_labels.end()) return false;
  index = Table_Labels[static_cast<size_t>(it->second)].Ligne_Label;
  return true;
}

bool Controle_Label(const std::string& nom) { return g_index_labels.count(nom) != 0; }

bool Syntaxe_Label(const std::string& nom) {
  // The last character is not examined, so a label line may be passed with its ':'; "LOOP_1:" is
  // accepted and "A-B:" stops at '-'. Writing i + 1 < size() also avoids the wrap of size() - 1 on
  // an empty text.
  for (size_t i = 0; i + 1 < nom.size(); ++i) {
    char c = nom[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

uint64_t Generation_Source = 0;

namespace {
// The statements that end with ':' (label lines), upper-cased, each with the
// index of its first statement or -2 when several hold it; built once for
// the statements of one analysis.
struct Lignes_Labels {
  uint64_t generation = 0;
  size_t taille = 0;
  std::unordered_map<std::string, int32_t> index;
};
Lignes_Labels g_lignes_labels;
}  // namespace

// Gives the statement index, -1 when there is none and -2 when the label is repeated. The keys are
// upper-cased but nom is not, so it must arrive in upper case: "Start:" at index 4 is found with
// "START".
int32_t Cherche_Label_Dans_Source(const std::string& nom) {
  const TStringList& instr = Form1->Instructions;
  if (instr.size() == 1) return -1;
  Lignes_Labels& l = g_lignes_labels;
  // The map is reused while generation and statement count are both unchanged. An edit that keeps
  // the count is noticed only if Generation_Source changes too.
  if (l.generation != Generation_Source || l.taille != instr.size()) {
    l.generation = Generation_Source;
    l.taille = instr.size();
    l.index.clear();
    for (size_t i = 0; i < instr.size(); ++i) {
      if (instr[i].empty() || instr[i].back() != ':') continue;
      auto [it, nouveau] = l.index.emplace(Majuscules(instr[i]), static_cast<int32_t>(i));
      if (!nouveau) it->second = -2;
    }
  }
  auto it = l.index.find(nom + ":");
  return it == l.index.end() ? -1 : it->second;
}

// Gives the 0-based position of the first comma outside parentheses: 6 for "f(1,2),3". Quotes play
// no part here.
size_t Virgule_Niveau_Zero(std::string_view texte) {
  int profondeur = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c == '(')
      ++profondeur;
    else if (c == ')')
      --profondeur;
    else if (c == ',' && profondeur == 0)
      return i;
  }
  return std::string_view::npos;
}

// Cuts at the first comma, whatever surrounds it. Called in a loop, "a, b" yields "a", then "b",
// then false; the emptied list is what ends the loop.
bool Extrait_Gauche_LABEL(std::string& liste, std::string& item) {
  if (liste.empty()) return false;
  liste = Trim(liste);
  size_t p = liste.find(',');
  if (p == std::string::npos) {
    item = liste;
    liste.clear();
  } else {
    item = Trim(liste.substr(0, p));
    liste = Trim(liste.substr(p + 1));
  }
  return true;
}

// The position is 1-based so that 0 can mean no comma: "A(1,2),B" gives 7.
int32_t Position_Virgule_Entre_Parametres(const std::string& texte) {
  int profondeur = 0;
  bool litteral = false;
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c == '"')
      litteral = !litteral;
    else if (c == '(')
      ++profondeur;
    else if (c == ')')
      --profondeur;
    else if (c == ',' && profondeur == 0 && !litteral)
      return static_cast<int32_t>(i + 1);
  }
  return 0;
}

// Parentheses do not protect a comma here, only quotes do. The source text is not shortened and
// the item is not trimmed, so the caller has to step over the item and its comma.
void Extrait_Gauche_READ(const std::string& texte, std::string& item) {
  bool litteral = false;
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c == '"')
      litteral = !litteral;
    else if (c == ',' && !litteral) {
      item = texte.substr(0, i);
      return;
    }
  }
  item = texte;
}

// The comma between two dimensions stays inside the item: "A(2,3), B" yields "A(2,3)" and leaves
// "B".
bool Extrait_Gauche_DIM(std::string& liste, std::string& item) {
  if (liste.empty()) return false;
  liste = Trim(liste);
  bool parentheses = false;
  for (size_t i = 0; i < liste.size(); ++i) {
    char c = liste[i];
    if (c == '(' && !parentheses)
      parentheses = true;
    else if (c == ')' && parentheses)
      parentheses = false;
    else if (c == ',' && !parentheses) {
      item = Trim(liste.substr(0, i));
      liste = Trim(liste.substr(i + 1));
      return true;
    }
  }
  item = liste;
  liste.clear();
  return true;
}

// Returns the separator met: 1 for ',', 2 for ';', 0 for none. On 0 the list is not emptied, so a
// loop must stop on the result and not on an empty list.
int32_t Extrait_Gauche_PRINT(std::string& liste, std::string& item) {
  int profondeur = 0;
  bool litteral = false;
  for (size_t i = 0; i < liste.size(); ++i) {
    char c = liste[i];
    if (c == '"') {
      litteral = !litteral;
    } else if (litteral) {
      continue;
    } else if (c == '(') {
      ++profondeur;
    } else if (c == ')') {
      --profondeur;
    } else if ((c == ',' || c == ';') && profondeur == 0) {
      item = liste.substr(0, i);
      liste = liste.substr(i + 1);
      return c == ',' ? 1 : 2;
    }
  }
  item = liste;
  return 0;
}

void TForm1::Restore_Data(const std::string& label) {
  Data_Trouvee = 0;
  int32_t debut = 0;
  // Both an empty and an unknown label leave debut at 0, so the search starts at the first
  // statement.
  if (!label.empty()) Is_Label(label, debut);
  for (size_t i = static_cast<size_t>(debut < 0 ? 0 : debut); i < Instructions.size(); ++i) {
    std::string t = Trim(Instructions[i]);
    // The text is already trimmed, so a DATA with no values is four characters long and is passed
    // over.
    if (t.size() > 5 && Majuscules(t.substr(0, 5)) == "DATA ") {
      Data_Trouvee = 1;
      Ligne_Data_Debut = static_cast<int32_t>(i);
      Ligne_Data = static_cast<int32_t>(i);
      Reste_Data = t.substr(5);
      // The starting position is stored twice, as the current one and as the one kept for the
      // beginning; "data 5, 6" puts "5, 6" in both texts.
      Reste_Data_Debut = Reste_Data;
      return;
    }
  }
}
