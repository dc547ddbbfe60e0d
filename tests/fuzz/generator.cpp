// The grammar of the program generator, the mutations and the sanitiser.
//
// Expressions are written so that the reducer can take them: every
// arithmetic operation and every side of a comparison stands in its own
// parentheses, negative numbers are written (-n), texts are joined only at
// the top of an expression or inside a function's argument. A share of the
// expressions is left wild on purpose (unbalanced parentheses, wrong types,
// garbage) to reach the error paths.
#include "tests/fuzz/generator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "interpreter/core/expression.h"
#include "interpreter/executor/executor.h"

namespace fuzz {
namespace {

// ---------------------------------------------------------------- vocabulary

struct Mot_Connu {
  std::string nom;  // without the blank of the argument form
  bool arguments;   // the argument form
  Modele modele;
  bool disponible;
};

struct Fonction {
  std::string nom;
  std::string arguments;  // one letter per argument: N or T
  bool texte;             // the result is a text
};

// Statements the grammar writes with their own rules (blocks, jumps,
// declarations), never as a generic keyword.
const std::set<std::string> kMots_Structure = {
    "IF",        "ELSE",        "END_IF",    "FOR",           "NEXT",
    "EXIT_FOR",  "WHILE",       "END_WHILE", "EXIT_WHILE",    "REPEAT",
    "UNTIL",     "EXIT_REPEAT", "SELECT",    "CASE",          "END_SELECT",
    "GOTO",      "GOSUB",       "RETURN",    "LABEL",         "END",
    "STOP",      "TERMINATE",   "CHAIN",     "ON_ERROR_GOTO", "OFF_ERROR_GOTO",
    "DATA",      "READ",        "RESTORE",   "RESTORE_LABEL", "DIM",
    "DIM_LOCAL", "END_SUB",     "EXIT_SUB",  "REM",           "'",
    "TRACE_ON",  "TRACE_OFF",   "INPUT",     "SHOW_MODAL",    "ON_USER_EVENT",
};

// Statements that start other programs, mail, load libraries, write, move or
// delete files and folders, or drive devices: never written, and neutralised
// by Assainit wherever they appear.
const char* const kMots_Interdits[] = {
    "EXECUTE",
    "EXECUTE_WAIT",
    "MAIL_SEND",
    "MESSAGE_SEND",
    "DLL_ON",
    "LIBRARY",
    "COMMAND",
    "FUNCTION",
    "FILE_DELETE",
    "FILE_RENAME",
    "FILE_MOVE",
    "FILE_COPY",
    "FILE_HIDE",
    "FILE_HIDE_OFF",
    "FILE_ARCHIVE",
    "FILE_ARCHIVE_OFF",
    "FILE_READ_ONLY",
    "FILE_READ_ONLY_OFF",
    "FILE_SYSTEM",
    "FILE_SYSTEM_OFF",
    "DIR_MAKE",
    "DIR_REMOVE",
    "RMDIR",
    "DIR_CHANGE",
    "ARCHIVER_ADD",
    "ARCHIVER_EXTRACT",
    "ARCHIVER_ON",
    "ARCHIVER_OFF",
    "FILE_OPEN_WRITE",
    "FILE_OPEN_APPEND",
    "FILE_WRITE",
    "FILE_WRITELN",
    "FILE_WRITEBUF",
    "FILE_ADD",
    "FILE_SAVE",
    "FILE_VARIABLES",
    "FILEBIN_OPEN_WRITE",
    "FILEBIN_WRITE",
    "FILEBIN_BLOCK_WRITE",
    "FILEBIN_HEXA_WRITE",
    "GRID_SAVE",
    "SNAPSHOT",
    "EXCEL_START",
    "EXCEL_STOP",
    "EXCEL_FILE_NEW",
    "EXCEL_FILE_OPEN",
    "EXCEL_FILE_CLOSE",
    "EXCEL_WRITE",
    "PARALLEL_ON",
    "PARALLEL_OFF",
    "PARALLEL_OUT",
    "PLAY",
    "PLAY_WAIT",
    "MIDI_ON",
    "MIDI_OFF",
    "MIDI_PLAY",
    "MIDI_VOLUME",
    "MIDI_INSTRUMENT",
    "DIR_DIALOG",
};

// Statements whose argument names a file to write or to run: kept, with a name
// in the program's folder.
struct Nom_Impose {
  const char* mot;
  const char* argument;
};
const Nom_Impose kNoms_Imposes[] = {
    {"TRACE_ON", "\"fz.trc\""},
    {"CHAIN", "\"chained\""},
};

bool Est_Interdit(const std::string& nom) {
  for (const char* m : kMots_Interdits)
    if (nom == m) return true;
  return false;
}

// The kinds of object that a statement creates (their keywords).
const char* const kCreations[] = {
    "BUTTON",         "EDIT",         "MEMO",          "COMBO",       "ALPHA",
    "FORM",           "LIST",         "PICTURE",       "CHECK",       "OPTION",
    "MAIN_MENU",      "SUB_MENU",     "TRACK_BAR",     "OPEN_DIALOG", "SAVE_DIALOG",
    "SCROLL_BAR",     "PROGRESS_BAR", "SPIN",          "GRID",        "CONTAINER",
    "BUTTON_PICTURE", "DLIST",        "TIMER",         "PANEL",       "CONTAINER_OPTION",
    "HVIEWER",        "IMAGE",        "CONTAINER_TAB", "TAB",         "SOUND",
    "MOVIE",
};

struct Vocabulaire {
  std::vector<Mot_Connu> generales;       // available, written with generic arguments
  std::vector<Mot_Connu> evenements;      // ON_x n, label
  std::vector<Mot_Connu> fins_evenement;  // OFF_x n
  std::vector<Mot_Connu> indisponibles;   // recognised, without a block
  std::vector<Mot_Connu> toutes;          // every keyword not forbidden
  std::vector<std::string> creations;     // available creation keywords
  std::vector<Fonction> numeriques, textes;
  std::vector<Fonction> indisponibles_f;
};

std::string Sans_Blanc(const char* forme) {
  std::string s = forme;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The argument letters and the result of each reducer shape.
struct Forme_Motif {
  Motif_Fonction motif;
  const char* arguments;
  bool texte;
};
const Forme_Motif kMotifs[] = {
    {Motif_Fonction::F_N, "N", false},
    {Motif_Fonction::F_NN, "NN", false},
    {Motif_Fonction::F_NNN, "NNN", false},
    {Motif_Fonction::F_T, "T", false},
    {Motif_Fonction::F_TT, "TT", false},
    {Motif_Fonction::F_TN, "TN", false},
    {Motif_Fonction::F_TTT, "TTT", false},
    {Motif_Fonction::F_TTN, "TTN", false},
    {Motif_Fonction::F_TNN, "TNN", false},
    {Motif_Fonction::F_TNNN, "TNNN", false},
    {Motif_Fonction::F_TNNNN, "TNNNN", false},
    {Motif_Fonction::F_TNNNNN, "TNNNNN", false},
    {Motif_Fonction::F_TNNNNNN, "TNNNNNN", false},
    {Motif_Fonction::W_T_Nombre, "T", false},
    {Motif_Fonction::W_N, "N", true},
    {Motif_Fonction::W_T, "T", true},
    {Motif_Fonction::W_TN, "TN", true},
    {Motif_Fonction::W_TTN, "TTN", true},
    {Motif_Fonction::W_TTT, "TTT", true},
    {Motif_Fonction::W_NT, "NT", true},
    {Motif_Fonction::W_NN, "NN", true},
    {Motif_Fonction::W_NNN, "NNN", true},
    {Motif_Fonction::W_TNN, "TNN", true},
};

const Vocabulaire& Voc() {
  static const Vocabulaire v = [] {
    Vocabulaire v;
    std::set<std::string> creations(std::begin(kCreations), std::end(kCreations));
    for (int i = 0; i < kNombre_Mots_Cles; ++i) {
      const Mot_Cle& m = kMots_Cles[i];
      Mot_Connu ins{Sans_Blanc(m.forme), m.forme[std::strlen(m.forme) - 1] == ' ', m.modele,
                    Bloc_Disponible(m.code)};
      if (Est_Interdit(ins.nom)) continue;
      v.toutes.push_back(ins);
      if (!ins.disponible) {
        v.indisponibles.push_back(ins);
        continue;
      }
      if (kMots_Structure.count(ins.nom)) continue;
      if (creations.count(ins.nom) && ins.arguments) {
        v.creations.push_back(ins.nom);
        continue;
      }
      if (ins.nom.rfind("ON_", 0) == 0 && ins.modele == Modele::Deux) {
        v.evenements.push_back(ins);
        continue;
      }
      if (ins.nom.rfind("OFF_", 0) == 0 && ins.arguments) {
        v.fins_evenement.push_back(ins);
        continue;
      }
      v.generales.push_back(ins);
    }
    // Names in a fixed order whatever the order of the registry.
    std::vector<std::string> noms;
    for (std::string_view n : Noms_Fonctions_Integrees()) noms.emplace_back(n);
    std::sort(noms.begin(), noms.end());
    noms.erase(std::unique(noms.begin(), noms.end()), noms.end());
    for (const std::string& nom : noms) {
      if (nom == "ADR") continue;  // written with a variable only
      bool trouve = false;
      for (const Forme_Motif& f : kMotifs) {
        if (Cherche_Fonction(f.motif, nom) == nullptr) continue;
        trouve = true;
        (f.texte ? v.textes : v.numeriques).push_back({nom, f.arguments, f.texte});
      }
      if (!trouve) v.indisponibles_f.push_back({nom, "N", nom.back() == '$'});
    }
    return v;
  }();
  return v;
}

// ---------------------------------------------------------------- texts

const char* const kNombres_Remarquables[] = {
    "0",
    "1",
    "2",
    "3",
    "7",
    "10",
    "100",
    "255",
    "256",
    "1000",
    "32767",
    "32768",
    "65535",
    "65536",
    "2147483647",
    "2147483648",
    "4294967295",
    "4294967296",
    "9007199254740993",
    "99999999999999999999",
    "0.5",
    "1.5",
    "2.5",
    "0.1",
    "0.0001",
    "0.00001",
    "3.14159265358979",
    "123456789012345678901234567890",
    "0.000000000000000000001",
    "1.",
    ".5",
    "00012",
    "1.2.3",
};
const char* const kNombres_Negatifs[] = {
    "(-1)",     "(-2)",   "(-0.5)", "(-2147483648)", "(-2147483649)", "(-99999999999999999999)",
    "(-32768)", "(-255)",
};

const char* const kTextes[] = {
    "",
    "a",
    "abc",
    "Hello",
    "MERIDOLAN",
    " lead",
    "trail ",
    "  both  ",
    "12",
    "-3.5",
    "1,5",
    "0x1F",
    "A:B",
    "x,y",
    "REM",
    "'",
    "a;b",
    "C:\\\\",
    "\\\\srv\\share",
    "\xE9\xE8\xE0\xFF",
    "\x80\x81\x9F",
    "tab\there",
    "\x01\x02",
    "%",
    "$",
    "1E5",
    "NAN",
    "INF",
    "-INF",
    "T",
    "F",
    "AND",
    "()",
    "((",
    "))",
    ",,,",
    "<>",
    "=",
};

const char* const kSysvars[] = {
    "PI",
    "ERROR_NUMBER",
    "ERROR_LINE",
    "PARAM_NUMBER",
    "SCREEN_X",
    "SCREEN_Y",
    "USER_EVENT_LPARAM",
    "USER_EVENT_WPARAM",
    "KEY_DOWN_CODE",
    "KEY_DOWN_SPECIAL",
    "KEY_UP_CODE",
    "KEY_UP_SPECIAL",
    "SCANCODE",
    "NUMBER_CHANGE",
    "NUMBER_EVENTS",
    "NUMBER_CLICK",
    "NUMBER_DOUBLE_CLICK",
    "NUMBER_ACTIVATE",
    "NUMBER_SHOW",
    "NUMBER_CURRENT_LINE",
    "NUMBER_KEY_DOWN",
    "NUMBER_KEY_UP",
    "NUMBER_OBJECTS",
    "NUMBER_PRINT_TARGET",
    "NUMBER_2D_TARGET",
    "NUMBER_COMMAND_TARGET",
    "NUMBER_INPUT_SOURCE",
    "NUMBER_SPRITES",
    "NUMBER_SPRITE_TARGET",
    "NUMBER_3D_OBJECTS",
    "NUMBER_3D_TARGET",
    "NUMBER_VARIABLES",
};
const char* const kSysvars_Texte[] = {
    "ERROR_TYPE$",  "VERSION$",         "SYSTEM$",         "MESSAGE_TEXT$",           "INKEY$",
    "DIR_CURRENT$", "FILE_FIND_FIRST$", "FILE_FIND_NEXT$", "CLIPBOARD_STRING_PASTE$",
};

std::string Octets_Quelconques(Aleatoire& r, size_t n) {
  std::string s;
  s.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    switch (r.Sous(6)) {
      case 0: s.push_back(static_cast<char>(r.Sous(256))); break;
      case 1: s.push_back("\"():,;'$%+-*/<>= \t"[r.Sous(18)]); break;
      case 2: s.push_back(static_cast<char>('0' + r.Sous(10))); break;
      default: s.push_back(static_cast<char>('A' + r.Sous(26))); break;
    }
  }
  return s;
}

// ---------------------------------------------------------------- the grammar

class Generateur {
 public:
  explicit Generateur(Aleatoire& r) : r_(r) {}

  std::string Programme();
  std::string Programme_Lien();

 private:
  struct Tableau {
    std::string nom;
    char type;   // '%', '$' or ' ' (real)
    int d1, d2;  // d2 == 0: one dimension
  };
  struct Sub {
    std::string nom;
    std::vector<std::string> parametres;
  };

  // ---- names ----
  void Declarations_Par_Defaut();
  std::string Entier() { return r_.Parmi(ent_); }
  std::string Reel() { return r_.Parmi(reel_); }
  std::string Chaine() { return r_.Parmi(chaine_); }
  std::string Scalaire_Numerique() { return r_.Chance(1, 2) ? Entier() : Reel(); }
  std::string Compteur();
  std::string Label(const char* prefixe);
  std::string En_Tete() const;

  // ---- expressions ----
  std::string Nombre();
  std::string Petit_Entier();
  std::string Numero_Objet();
  std::string Indice(int d);
  std::string Num(int profondeur);
  std::string Num_Entiere(int profondeur);
  std::string Num_Atome();
  std::string Txt(int profondeur);
  std::string Txt_Atome();
  std::string Txt_Litteral();
  std::string Cond(int profondeur);
  std::string Appel(const Fonction& f, int profondeur);
  std::string Sauvage();
  std::string Expression(int profondeur) { return r_.Chance(1, 2) ? Num(profondeur) : Txt(profondeur); }

  // ---- statements ----
  void Bloc(std::vector<std::string>& out, int n, int profondeur);
  void Instruction(std::vector<std::string>& out, int profondeur);
  std::string Simple();
  std::string Affectation();
  std::string Print();
  std::string Generale();
  std::string Objet();
  std::string Evenement();
  std::string Appel_Sub();
  void Si(std::vector<std::string>& out, int profondeur);
  void Pour(std::vector<std::string>& out, int profondeur);
  void Tant_Que(std::vector<std::string>& out, int profondeur);
  void Repeter(std::vector<std::string>& out, int profondeur);
  void Selon(std::vector<std::string>& out, int profondeur);
  void Donnees(std::vector<std::string>& out);
  std::string Gosub();
  std::string Handler();
  void Definit_Sub();

  // ---- recipes ----
  std::string Assemble(const std::vector<std::string>& corps, bool terminer);
  void Cree_Objets(std::vector<std::string>& corps, int n);
  std::string Nouvel_Objet();
  std::string Recette_Structuree();
  std::string Recette_Diversion();
  std::string Recette_Profonde();
  std::string Recette_Textes_Geants();
  std::string Recette_Objets();
  std::string Recette_Objets_Mouvants();
  std::string Recette_Variables();
  std::string Sur_Variable();
  std::string Sur_Objet();
  std::string Gestion_Objet();
  void Diversion(std::vector<std::string>& corps, int n, const std::function<std::string()>& etape);
  std::string Recette_Bruit();

  Aleatoire& r_;
  std::vector<std::string> ent_, reel_, chaine_;
  std::vector<Tableau> tab_;
  std::vector<std::string> compteurs_;  // loop counters to declare
  std::vector<std::string> labels_;     // declared labels
  std::vector<std::string> sections_;   // lines after the end of the main program
  std::vector<Sub> subs_;
  std::vector<char> boucles_;          // enclosing loops: F, W, R
  std::vector<std::string> for_vars_;  // variables of the enclosing FOR loops
  std::vector<std::string> objets_;    // numbers of the objects created at the start
  int compte_ = 0;
  int gosubs_ = 0, handlers_ = 0;
  bool dans_sub_ = false;
  bool corps_restore_ = false;
};

void Generateur::Declarations_Par_Defaut() {
  ent_ = {"I%", "J%", "K%", "N%", "P%"};
  reel_ = {"X", "Y", "Z", "W"};
  chaine_ = {"S$", "T$", "U$"};
  if (r_.Chance(1, 6)) ent_.push_back("Q_" + std::to_string(r_.Sous(100)) + "%");
  if (r_.Chance(1, 10)) reel_.push_back("lower_case");
  if (r_.Chance(1, 20)) chaine_.push_back(std::string(r_.Entre(20, 190), 'L') + "$");
  auto taille = [this] {
    switch (r_.Sous(6)) {
      case 0: return static_cast<int>(r_.Entre(0, 2));
      case 1: return static_cast<int>(r_.Entre(50, 2000));
      default: return static_cast<int>(r_.Entre(3, 12));
    }
  };
  tab_ = {{"AI%", '%', taille(), 0}, {"AR", ' ', taille(), 0}, {"AS$", '$', taille(), 0}};
  if (r_.Chance(2, 3)) {
    tab_.push_back({"MI%", '%', taille(), static_cast<int>(r_.Entre(1, 6))});
    tab_.push_back({"MR", ' ', static_cast<int>(r_.Entre(1, 6)), taille()});
    tab_.push_back({"MS$", '$', static_cast<int>(r_.Entre(1, 5)), static_cast<int>(r_.Entre(1, 5))});
  }
}

std::string Generateur::Compteur() {
  std::string c = "C" + std::to_string(++compte_) + "%";
  compteurs_.push_back(c);
  return c;
}

std::string Generateur::Label(const char* prefixe) {
  std::string l = std::string(prefixe) + std::to_string(++compte_);
  labels_.push_back(l);
  return l;
}

std::string Generateur::En_Tete() const {
  std::vector<std::string> noms;
  for (const auto& v : {ent_, reel_, chaine_, compteurs_}) noms.insert(noms.end(), v.begin(), v.end());
  for (const Tableau& t : tab_)
    noms.push_back(t.nom + "(" + std::to_string(t.d1) + (t.d2 ? ", " + std::to_string(t.d2) : "") + ")");
  std::string s;
  // A few names per DIM line, as people write them.
  for (size_t i = 0; i < noms.size(); i += 6) {
    s += "DIM ";
    for (size_t k = i; k < std::min(noms.size(), i + 6); ++k) s += (k > i ? ", " : "") + noms[k];
    s += "\n";
  }
  // Labels are declared when the LABEL runs, before any jump.
  for (size_t i = 0; i < labels_.size(); i += 8) {
    s += "LABEL ";
    for (size_t k = i; k < std::min(labels_.size(), i + 8); ++k) s += (k > i ? ", " : "") + labels_[k];
    s += "\n";
  }
  return s;
}

std::string Generateur::Nombre() {
  switch (r_.Sous(10)) {
    case 0: return r_.Parmi(kNombres_Remarquables);
    case 1: return r_.Parmi(kNombres_Negatifs);
    case 2: return std::to_string(r_.Sous(1000)) + "." + std::to_string(r_.Sous(1000));
    case 3: return "(-" + std::to_string(r_.Sous(100)) + ")";
    default: return std::to_string(r_.Sous(20));
  }
}

std::string Generateur::Petit_Entier() {
  return r_.Chance(1, 12) ? std::string(r_.Parmi(kNombres_Remarquables)) : std::to_string(r_.Sous(12));
}

std::string Generateur::Numero_Objet() {
  if (!objets_.empty() && r_.Chance(3, 5)) return r_.Parmi(objets_);
  switch (r_.Sous(16)) {
    case 0: return r_.Parmi(kNombres_Negatifs);
    case 1: return r_.Parmi(kNombres_Remarquables);
    case 2: return Entier();
    case 3: return "(" + Entier() + "+1)";
    default: return std::to_string(r_.Sous(13));
  }
}

std::string Generateur::Indice(int d) {
  if (r_.Chance(1, 10)) return Num_Entiere(1);
  if (r_.Chance(1, 20)) return r_.Chance(1, 2) ? std::to_string(d + 1) : "(-1)";
  return std::to_string(r_.Sous(static_cast<uint64_t>(d) + 1));
}

std::string Generateur::Num_Atome() {
  switch (r_.Sous(12)) {
    case 0:
    case 1: return Nombre();
    case 2:
    case 3: return Entier();
    case 4: return Reel();
    case 5: {
      if (tab_.empty()) return Entier();
      const Tableau& t = r_.Parmi(tab_);
      if (t.type == '$') return Entier();
      return t.nom + "(" + Indice(t.d1) + (t.d2 ? ", " + Indice(t.d2) : "") + ")";
    }
    case 6: return r_.Parmi(kSysvars);
    case 7: {
      // ADR of a variable, sometimes read back with PEEK.
      std::string v =
          r_.Chance(1, 4) && !tab_.empty() ? r_.Parmi(tab_).nom : (r_.Chance(1, 2) ? Entier() : Chaine());
      return r_.Chance(1, 2) ? "ADR(" + v + ")" : "PEEK(ADR(" + v + "))";
    }
    case 8:
      if (!for_vars_.empty()) return r_.Parmi(for_vars_);
      [[fallthrough]];
    default: return Petit_Entier();
  }
}

std::string Generateur::Num(int p) {
  if (p <= 0 || r_.Chance(2, 5)) return Num_Atome();
  switch (r_.Sous(9)) {
    case 0:
    case 1:
    case 2: {
      const char op = "+-*+-*/"[r_.Sous(7)];
      std::string b = Num(p - 1);
      // Mostly a divisor that cannot be 0 (a division by 0 ends the program).
      if (op == '/' && r_.Chance(4, 5)) b = "(ABS(" + b + ")+1)";
      return "(" + Num(p - 1) + op + b + ")";
    }
    case 3:
    case 4:
    case 5: {
      const auto& v = Voc().numeriques;
      if (v.empty()) return Num_Atome();
      return Appel(r_.Parmi(v), p - 1);
    }
    case 6: return "(" + Num(p - 1) + ")";
    case 7:
      if (r_.Chance(1, 30) && !Voc().indisponibles_f.empty())
        return Appel(r_.Parmi(Voc().indisponibles_f), p - 1);
      return "LEN(" + Txt(p - 1) + ")";
    default: return Num_Atome();
  }
}

// A numeric expression that is most likely an integer (function arguments
// that must be integers raise otherwise).
std::string Generateur::Num_Entiere(int p) {
  switch (r_.Sous(8)) {
    case 0: return "INT(" + Num(p) + ")";
    case 1: return Entier();
    case 2: return "LEN(" + Txt(p) + ")";
    case 3: return "MOD(" + Petit_Entier() + ", " + std::to_string(r_.Entre(1, 9)) + ")";
    case 4:
      if (p > 0) return "(" + Num_Entiere(p - 1) + "+" + Num_Entiere(p - 1) + ")";
      [[fallthrough]];
    default: return Petit_Entier();
  }
}

std::string Generateur::Txt_Litteral() {
  switch (r_.Sous(12)) {
    case 0: return "\"" + Octets_Quelconques(r_, r_.Taille(60)) + "\"";  // may hold quotes
    case 1: return "\"" + std::string(r_.Taille(3000), static_cast<char>('a' + r_.Sous(26))) + "\"";
    case 2: return "\"unterminated";
    default: return "\"" + std::string(r_.Parmi(kTextes)) + "\"";
  }
}

std::string Generateur::Txt_Atome() {
  switch (r_.Sous(10)) {
    case 0:
    case 1:
    case 2: return Txt_Litteral();
    case 3:
    case 4:
    case 5: return Chaine();
    case 6: {
      for (const Tableau& t : tab_)
        if (t.type == '$' && r_.Chance(1, 2))
          return t.nom + "(" + Indice(t.d1) + (t.d2 ? ", " + Indice(t.d2) : "") + ")";
      return Chaine();
    }
    case 7: return r_.Parmi(kSysvars_Texte);
    default: return "\"" + std::string(r_.Parmi(kTextes)) + "\"";
  }
}

std::string Generateur::Txt(int p) {
  if (p <= 0 || r_.Chance(2, 5)) return Txt_Atome();
  switch (r_.Sous(6)) {
    case 0:
    case 1: return Txt(p - 1) + " + " + Txt(p - 1);
    case 2: return "STR$(" + Num(p - 1) + ")";
    default: {
      const auto& v = Voc().textes;
      if (v.empty()) return Txt_Atome();
      return Appel(r_.Parmi(v), p - 1);
    }
  }
}

std::string Generateur::Appel(const Fonction& f, int p) {
  std::string s = f.nom + "(";
  for (size_t i = 0; i < f.arguments.size(); ++i) {
    if (i) s += ", ";
    if (f.arguments[i] == 'T')
      s += Txt(p);
    else if (i == 0 && r_.Chance(1, 3))
      s += Numero_Objet();  // many first arguments are objects
    else
      s += r_.Chance(3, 4) ? Num_Entiere(p) : Num(p);
  }
  return s + ")";
}

std::string Generateur::Cond(int p) {
  if (p > 0 && r_.Chance(1, 3)) {
    switch (r_.Sous(4)) {
      case 0: return Cond(p - 1) + " AND " + Cond(p - 1);
      case 1: return Cond(p - 1) + " OR " + Cond(p - 1);
      case 2: return "NOT(" + Cond(p - 1) + ")";
      default: return "(" + Cond(p - 1) + ")";
    }
  }
  static const char* const kComparaisons[] = {"=", "<", ">", "<=", ">=", "<>", "=<", "=>", "><"};
  if (r_.Chance(1, 4)) {
    static const char* const kEgalites[] = {" = ", " <> ", " >< "};
    return Txt(p - 1) + r_.Parmi(kEgalites) + Txt(p - 1);
  }
  std::string a = Num(p - 1), b = Num(p - 1);
  return a + " " + r_.Parmi(kComparaisons) + " " + b;
}

std::string Generateur::Sauvage() {
  switch (r_.Sous(8)) {
    case 0: return Octets_Quelconques(r_, r_.Taille(40));
    case 1: return std::string(r_.Taille(300), '(') + Num(2);
    case 2: return Num(2) + std::string(r_.Taille(50), ')');
    case 3: return Num(2) + " " + Txt(2);
    case 4: return "-" + Entier();
    case 5: return Txt(1) + " + " + Num(1);
    case 6: return Num(1) + "," + Num(1);
    default: return "";
  }
}

// ---- statements ----

std::string Generateur::Affectation() {
  if (r_.Chance(1, 12)) return Entier() + " = " + Sauvage();
  switch (r_.Sous(7)) {
    case 0:
    case 1: return Entier() + " = " + Num(3);
    case 2: return Reel() + " = " + Num(3);
    case 3:
    case 4: return Chaine() + " = " + Txt(3);
    default: {
      if (tab_.empty()) return Entier() + " = 1";
      const Tableau& t = r_.Parmi(tab_);
      std::string cible = t.nom + "(" + Indice(t.d1) + (t.d2 ? ", " + Indice(t.d2) : "") + ")";
      return cible + " = " + (t.type == '$' ? Txt(2) : Num(2));
    }
  }
}

std::string Generateur::Print() {
  switch (r_.Sous(10)) {
    case 0: return "PRINT";
    case 1: return "PRINT_LOCATE " + Num(1) + ", " + Num(1);
    case 2: return r_.Chance(1, 2) ? "PRINT_X_LOCATE " + Num(1) : "PRINT_Y_LOCATE " + Num(1);
    case 3: return r_.Chance(1, 3) ? "PRINT_CLEAR" : "PRINT_TARGET_IS " + Numero_Objet();
    default: {
      std::string s = "PRINT ";
      const int n = static_cast<int>(r_.Entre(1, 4));
      for (int i = 0; i < n; ++i) {
        if (i) s += r_.Chance(2, 3) ? "; " : ", ";
        s += Expression(2);
      }
      if (r_.Chance(1, 4)) s += ";";
      return s;
    }
  }
}

std::string Generateur::Generale() {
  const Vocabulaire& v = Voc();
  const bool indisponible = r_.Chance(1, 60) && !v.indisponibles.empty();
  const Mot_Connu& ins = indisponible ? r_.Parmi(v.indisponibles) : r_.Parmi(v.generales);
  if (!ins.arguments) return ins.nom;
  int n = 1;
  switch (ins.modele) {
    case Modele::Deux: n = 2; break;
    case Modele::Trois: n = 3; break;
    case Modele::Quatre: n = 4; break;
    case Modele::Cinq: n = 5; break;
    case Modele::Six: n = 6; break;
    default: n = 1; break;
  }
  // Now and then one argument too few or too many.
  if (r_.Chance(1, 25)) n += r_.Chance(1, 2) ? -1 : 1;
  std::string s = ins.nom + " ";
  for (int i = 0; i < n; ++i) {
    if (i) s += ", ";
    if (i == 0)
      s += r_.Chance(1, 20) ? Txt(1) : Numero_Objet();
    else
      s += r_.Chance(1, 3) ? Txt(2) : (r_.Chance(2, 3) ? Num_Entiere(1) : Num(2));
  }
  if (n <= 0) s += Expression(1);
  return s;
}

std::string Generateur::Objet() {
  const Vocabulaire& v = Voc();
  if (v.creations.empty() || r_.Chance(1, 3)) return Generale();
  return r_.Parmi(v.creations) + " " + (r_.Chance(1, 6) ? Numero_Objet() : Nouvel_Objet());
}

std::string Generateur::Handler() {
  // An event handler: a label with a few statements and RETURN.
  std::string l = Label("H");
  ++handlers_;
  sections_.push_back(l + ":");
  const int n = static_cast<int>(r_.Entre(0, 4));
  const bool sub = dans_sub_;
  dans_sub_ = false;
  for (int i = 0; i < n; ++i) sections_.push_back(r_.Chance(1, 8) ? "TERMINATE" : Simple());
  dans_sub_ = sub;
  sections_.push_back(r_.Chance(1, 15) ? "END" : "RETURN");
  return l;
}

std::string Generateur::Evenement() {
  const Vocabulaire& v = Voc();
  if (r_.Chance(1, 6)) return "ON_USER_EVENT " + Handler();
  if (r_.Chance(1, 8)) return r_.Chance(1, 2) ? "OFF_USER_EVENT" : "TRIGGER_CLICK " + Numero_Objet();
  if (!v.fins_evenement.empty() && r_.Chance(1, 5))
    return r_.Parmi(v.fins_evenement).nom + " " + Numero_Objet();
  if (v.evenements.empty()) return Generale();
  // A label that exists, or now and then one that does not.
  std::string label = r_.Chance(1, 20) ? "NOWHERE" : Handler();
  return r_.Parmi(v.evenements).nom + " " + Numero_Objet() + ", " + label;
}

std::string Generateur::Gosub() {
  std::string l = Label("G");
  ++gosubs_;
  sections_.push_back(l + ":");
  const int n = static_cast<int>(r_.Entre(0, 5));
  const bool sub = dans_sub_;
  dans_sub_ = false;
  for (int i = 0; i < n; ++i) {
    // Now and then a GOSUB from inside: deep return stacks.
    if (r_.Chance(1, 10))
      sections_.push_back("GOSUB " + l);
    else
      sections_.push_back(Simple());
  }
  dans_sub_ = sub;
  sections_.push_back("RETURN");
  return "GOSUB " + l;
}

void Generateur::Definit_Sub() {
  Sub s;
  s.nom = "SB" + std::to_string(++compte_);
  const int n = static_cast<int>(r_.Entre(0, 3));
  static const char* const kSuffixes[] = {"%", "$", ""};
  for (int i = 0; i < n; ++i) s.parametres.push_back("P" + std::to_string(i) + r_.Parmi(kSuffixes));
  std::string entete = "SUB " + s.nom + "(";
  for (size_t i = 0; i < s.parametres.size(); ++i) entete += (i ? ", " : "") + s.parametres[i];
  entete += ")";
  subs_.push_back(s);
  std::vector<std::string> corps;
  corps.push_back(entete);
  const bool sub = dans_sub_;
  dans_sub_ = true;
  if (r_.Chance(1, 2)) corps.push_back("DIM_LOCAL " + std::string(r_.Chance(1, 2) ? "LOC%" : "X"));
  for (const std::string& p : s.parametres)
    if (r_.Chance(1, 2)) corps.push_back("PRINT " + p);
  std::vector<std::string> bloc;
  Bloc(bloc, static_cast<int>(r_.Entre(0, 5)), 1);
  corps.insert(corps.end(), bloc.begin(), bloc.end());
  if (r_.Chance(1, 6)) corps.push_back("IF " + Cond(1) + " THEN EXIT_SUB");
  // A call of itself: deep SUB nesting until the interpreter refuses.
  if (r_.Chance(1, 8)) corps.push_back(s.nom + "(" + std::string(s.parametres.empty() ? "" : "1") + ")");
  corps.push_back("END_SUB");
  dans_sub_ = sub;
  sections_.insert(sections_.end(), corps.begin(), corps.end());
}

std::string Generateur::Appel_Sub() {
  if (subs_.empty() || r_.Chance(1, 4)) {
    if (subs_.size() < 6 && !dans_sub_) Definit_Sub();
    if (subs_.empty()) return Simple();
  }
  const Sub& s = r_.Parmi(subs_);
  // Mostly the right number of arguments of the right kind.
  size_t n = s.parametres.size();
  if (r_.Chance(1, 10)) n = r_.Sous(4);
  std::string appel = s.nom + "(";
  for (size_t i = 0; i < n; ++i) {
    if (i) appel += ", ";
    const bool texte = i < s.parametres.size() && s.parametres[i].back() == '$';
    appel += texte ? Txt(1) : Num(1);
  }
  return appel + ")";
}

std::string Generateur::Simple() {
  switch (r_.Sous(40)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: return Affectation();
    case 8:
    case 9:
    case 10:
    case 11: return Print();
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: return Generale();
    case 17:
    case 18:
    case 19: return Objet();
    case 20: return Evenement();
    case 21: return Gosub();
    case 22: return Appel_Sub();
    case 23: return "IF " + Cond(2) + " THEN " + Simple();
    case 24: {
      static const char* const kReglages[] = {
          "RADIANS",       "DEGREES",        "SEPARATOR_IS_COMMA", "SEPARATOR_IS_POINT", "ERROR_FRENCH",
          "ERROR_ENGLISH", "CREATE_SHOW",    "CREATE_HIDE",        "INPUT_MARK_ON",      "INPUT_MARK_OFF",
          "INPUT_REDO_ON", "INPUT_REDO_OFF", "INPUT_VISIBLE_ON",   "INPUT_VISIBLE_OFF",  "DISPLAY"};
      return r_.Parmi(kReglages);
    }
    case 25: return "POKE ADR(" + (r_.Chance(1, 2) ? Entier() : Chaine()) + "), " + Num_Entiere(1);
    case 26:
      return r_.Chance(1, 3) ? "FREE " + Scalaire_Numerique()
                             : "REM " + Octets_Quelconques(r_, r_.Taille(30));
    case 27: return r_.Chance(1, 2) ? "TRACE_ON \"fz.trc\"" : "TRACE_OFF";
    case 28: return r_.Chance(1, 2) ? "RESTORE" : "READ " + (r_.Chance(1, 2) ? Entier() : Chaine());
    case 29:
      if (r_.Chance(1, 3)) return "INPUT " + Scalaire_Numerique();
      return "INPUT \"" + std::string(r_.Parmi(kTextes)) + "\";" + Chaine();
    case 30:
      if (!boucles_.empty() && r_.Chance(1, 2)) {
        const char b = boucles_[r_.Sous(boucles_.size())];
        const char* sortie = b == 'F' ? "EXIT_FOR" : b == 'W' ? "EXIT_WHILE" : "EXIT_REPEAT";
        return "IF " + Cond(1) + " THEN " + sortie;
      }
      if (dans_sub_ && r_.Chance(1, 2)) return "EXIT_SUB";
      return Affectation();
    case 31: return r_.Chance(1, 20) ? "STOP" : Print();
    case 32: return r_.Chance(1, 40) ? "CHAIN \"chained\"" : Affectation();
    case 33: return r_.Chance(1, 30) ? "SHOW_MODAL " + Numero_Objet() : Objet();
    case 34: return "' " + Octets_Quelconques(r_, r_.Taille(20));
    case 35: return Octets_Quelconques(r_, r_.Taille(30));  // garbage statement
    case 36: return Entier() + " = " + Entier() + " + 1 : " + Print();
    case 37: return r_.Chance(1, 30) ? "TERMINATE" : Affectation();
    default: return Affectation();
  }
}

void Generateur::Si(std::vector<std::string>& out, int p) {
  out.push_back("IF " + Cond(2));
  Bloc(out, static_cast<int>(r_.Entre(0, 4)), p - 1);
  if (r_.Chance(1, 2)) {
    out.push_back("ELSE");
    Bloc(out, static_cast<int>(r_.Entre(0, 3)), p - 1);
  }
  out.push_back("END_IF");
}

void Generateur::Pour(std::vector<std::string>& out, int p) {
  std::string v = r_.Chance(1, 5) ? Reel() : Compteur();
  std::string debut = r_.Chance(4, 5) ? std::to_string(r_.Sous(3)) : Num(1);
  std::string fin = r_.Chance(4, 5) ? std::to_string(r_.Sous(6)) : Num(1);
  std::string ligne = "FOR " + v + " = " + debut + " TO " + fin;
  if (r_.Chance(1, 4)) {
    // A step of 0 loops for ever when the start is past the end: rare.
    static const char* const kPas[] = {"2",    "(-1)", "0.5", "1.5",  "(-2)", "2",
                                       "(-1)", "0.5",  "1.5", "(-2)", "0"};
    ligne += " STEP " + std::string(r_.Parmi(kPas));
  }
  out.push_back(ligne);
  boucles_.push_back('F');
  for_vars_.push_back(v);
  Bloc(out, static_cast<int>(r_.Entre(0, 4)), p - 1);
  for_vars_.pop_back();
  boucles_.pop_back();
  out.push_back("NEXT " + (r_.Chance(1, 40) ? Entier() : v));
}

void Generateur::Tant_Que(std::vector<std::string>& out, int p) {
  const std::string c = Compteur();
  out.push_back(c + " = 0");
  std::string cond = c + " < " + std::to_string(r_.Entre(0, 5));
  if (r_.Chance(1, 4)) cond += " AND " + Cond(1);
  out.push_back("WHILE " + cond);
  out.push_back(c + " = " + c + " + 1");
  boucles_.push_back('W');
  Bloc(out, static_cast<int>(r_.Entre(0, 4)), p - 1);
  boucles_.pop_back();
  out.push_back("END_WHILE");
}

void Generateur::Repeter(std::vector<std::string>& out, int p) {
  const std::string c = Compteur();
  out.push_back(c + " = 0");
  out.push_back("REPEAT");
  out.push_back(c + " = " + c + " + 1");
  boucles_.push_back('R');
  Bloc(out, static_cast<int>(r_.Entre(0, 4)), p - 1);
  boucles_.pop_back();
  std::string cond = c + " >= " + std::to_string(r_.Entre(1, 4));
  if (r_.Chance(1, 4)) cond += " OR " + Cond(1);
  out.push_back("UNTIL " + cond);
}

void Generateur::Selon(std::vector<std::string>& out, int p) {
  out.push_back("SELECT " + (r_.Chance(2, 3) ? Num_Entiere(1) : Num(2)));
  const int n = static_cast<int>(r_.Entre(0, 4));
  // Distinct values: two equal ones are refused before the run.
  const int premier = static_cast<int>(r_.Sous(4));
  for (int i = 0; i < n; ++i) {
    out.push_back("CASE " + (r_.Chance(1, 300) ? Nombre() : std::to_string(premier + i)));
    Bloc(out, static_cast<int>(r_.Entre(0, 3)), p - 1);
  }
  out.push_back("END_SELECT");
}

void Generateur::Donnees(std::vector<std::string>& out) {
  std::string d = "DATA ";
  const int n = static_cast<int>(r_.Entre(1, 5));
  for (int i = 0; i < n; ++i) d += (i ? ", " : "") + (r_.Chance(1, 3) ? Txt_Litteral() : Nombre());
  out.push_back(d);
  const int k = static_cast<int>(r_.Entre(1, 4));
  for (int i = 0; i < k; ++i) out.push_back("READ " + (r_.Chance(1, 3) ? Chaine() : Scalaire_Numerique()));
}

void Generateur::Instruction(std::vector<std::string>& out, int p) {
  if (p > 0) {
    switch (r_.Sous(16)) {
      case 0:
      case 1: Si(out, p); return;
      case 2:
      case 3: Pour(out, p); return;
      case 4: Tant_Que(out, p); return;
      case 5: Repeter(out, p); return;
      case 6: Selon(out, p); return;
      case 7:
        if (r_.Chance(1, 3)) {
          Donnees(out);
          return;
        }
        break;
      case 8:
        if (r_.Chance(1, 3)) {
          // A jump forward to a label of this block.
          std::string l = Label("F");
          out.push_back("GOTO " + l);
          Bloc(out, static_cast<int>(r_.Entre(0, 2)), 0);
          out.push_back(l + ":");
          return;
        }
        break;
      default: break;
    }
  }
  out.push_back(Simple());
}

void Generateur::Bloc(std::vector<std::string>& out, int n, int p) {
  for (int i = 0; i < n; ++i) Instruction(out, p);
}

std::string Generateur::Assemble(const std::vector<std::string>& corps, bool terminer) {
  std::string s = En_Tete();
  for (const std::string& l : corps) s += l + "\n";
  s += terminer ? "TERMINATE\n" : "END\n";
  for (const std::string& l : sections_) s += l + "\n";
  return s;
}

// Objects of a few kinds, so that the statements on objects find some.
void Generateur::Cree_Objets(std::vector<std::string>& corps, int n) {
  const Vocabulaire& v = Voc();
  for (int i = 0; i < n && !v.creations.empty(); ++i) {
    const std::string numero = Nouvel_Objet();
    corps.push_back(r_.Parmi(v.creations) + " " + numero);
    objets_.push_back(numero);
  }
}

// A number no object of the start has (now and then one that has).
std::string Generateur::Nouvel_Objet() {
  for (int essai = 0; essai < 20; ++essai) {
    std::string n = std::to_string(r_.Entre(1, 14));
    if (std::find(objets_.begin(), objets_.end(), n) == objets_.end()) return n;
  }
  return std::to_string(r_.Entre(15, 34));
}

std::string Generateur::Recette_Structuree() {
  std::vector<std::string> corps;
  if (r_.Chance(2, 3)) Cree_Objets(corps, static_cast<int>(r_.Entre(1, 6)));
  Bloc(corps, static_cast<int>(r_.Entre(3, 40)), static_cast<int>(r_.Entre(1, 4)));
  return Assemble(corps, r_.Chance(1, 3));
}

// Many statements that may fail, under ON_ERROR_GOTO: after each error the
// handler resumes at the statement after the one that failed.
void Generateur::Diversion(std::vector<std::string>& corps, int n,
                           const std::function<std::string()>& etape) {
  // Declared, but not in the pool the statements draw from: the handler needs them.
  const std::string st = "ST" + std::to_string(++compte_) + "%", ec = "EC" + std::to_string(++compte_) + "%";
  compteurs_.push_back(st);
  compteurs_.push_back(ec);
  std::vector<std::string> etapes;
  for (int i = 0; i <= n; ++i) etapes.push_back(Label("R"));
  std::string gestion = Label("EH");
  corps.push_back("ON_ERROR_GOTO " + gestion);
  for (int i = 0; i < n; ++i) {
    corps.push_back(etapes[static_cast<size_t>(i)] + ":");
    corps.push_back(st + " = " + std::to_string(i));
    corps.push_back(etape());
    if (r_.Chance(1, 40)) {
      // Off and on again; now and then left off.
      corps.push_back("OFF_ERROR_GOTO");
      if (!r_.Chance(1, 20)) corps.push_back("ON_ERROR_GOTO " + gestion);
    }
  }
  corps.push_back(etapes[static_cast<size_t>(n)] + ":");
  // The handler: back to the next statement, a bounded number of times.
  std::vector<std::string> h;
  h.push_back(gestion + ":");
  h.push_back(ec + " = " + ec + " + 1");
  h.push_back("IF " + ec + " > 400 THEN TERMINATE");
  if (r_.Chance(1, 3)) h.push_back("PRINT ERROR_NUMBER; ERROR_LINE; ERROR_TYPE$");
  for (int i = 0; i < n; ++i)
    h.push_back("IF " + st + " = " + std::to_string(i) + " THEN GOTO " + etapes[static_cast<size_t>(i + 1)]);
  h.push_back("TERMINATE");
  sections_.insert(sections_.begin(), h.begin(), h.end());
}

std::string Generateur::Recette_Diversion() {
  std::vector<std::string> corps;
  Cree_Objets(corps, static_cast<int>(r_.Entre(0, 6)));
  Diversion(corps, static_cast<int>(r_.Entre(10, 120)), [this] {
    if (r_.Chance(1, 5)) {
      std::vector<std::string> b;
      Instruction(b, 2);
      std::string t;
      for (size_t i = 0; i < b.size(); ++i) t += (i ? "\n" : "") + b[i];
      return t;
    }
    return r_.Chance(1, 4) ? Generale() : Simple();
  });
  return Assemble(corps, r_.Chance(1, 2));
}

std::string Generateur::Recette_Profonde() {
  std::vector<std::string> corps;
  const int profondeur = static_cast<int>(r_.Chance(1, 4) ? r_.Entre(100, 1200) : r_.Entre(10, 100));
  switch (r_.Sous(7)) {
    case 0: {  // nested block IFs
      for (int i = 0; i < profondeur; ++i)
        corps.push_back("IF " + (r_.Chance(3, 4) ? std::string("1 = 1") : Cond(1)));
      corps.push_back(Simple());
      for (int i = 0; i < profondeur; ++i) corps.push_back("END_IF");
      break;
    }
    case 1: {  // nested FOR loops of one pass each
      std::vector<std::string> vars;
      for (int i = 0; i < profondeur; ++i) {
        vars.push_back(Compteur());
        corps.push_back("FOR " + vars.back() + " = 1 TO 1");
      }
      corps.push_back(Simple());
      for (int i = profondeur - 1; i >= 0; --i) corps.push_back("NEXT " + vars[static_cast<size_t>(i)]);
      break;
    }
    case 2: {  // nested WHILE and REPEAT, each left after its first pass
      for (int i = 0; i < profondeur; ++i) corps.push_back(i % 2 ? "REPEAT" : "WHILE 1 = 1");
      corps.push_back(Simple());
      for (int i = profondeur - 1; i >= 0; --i) {
        if (i % 2) {
          corps.push_back("UNTIL 1 = 1");
        } else {
          corps.push_back("EXIT_WHILE");
          corps.push_back("END_WHILE");
        }
      }
      break;
    }
    case 3: {  // parentheses
      corps.push_back(Entier() + " = " + std::string(static_cast<size_t>(profondeur), '(') + Num(1) +
                      std::string(static_cast<size_t>(profondeur), ')'));
      corps.push_back("IF " + std::string(static_cast<size_t>(profondeur), '(') + "1 = 1" +
                      std::string(static_cast<size_t>(profondeur), ')') + " THEN PRINT 1");
      break;
    }
    case 4: {  // nested function calls and long operator chains
      std::string e = Petit_Entier();
      for (int i = 0; i < profondeur; ++i) e = (r_.Chance(1, 2) ? "ABS(" : "INT(") + e + ")";
      corps.push_back(Reel() + " = " + e);
      std::string t = "\"x\"";
      for (int i = 0; i < profondeur; ++i) t = (r_.Chance(1, 2) ? "UPPER$(" : "TRIM$(") + t + ")";
      corps.push_back(Chaine() + " = " + t);
      std::string somme = "1";
      for (int i = 0; i < profondeur; ++i) somme += std::string(1, "+-*"[r_.Sous(3)]) + "1";
      corps.push_back(Reel() + " = " + somme);
      std::string cond = "1 = 1";
      for (int i = 0; i < profondeur; ++i) cond += r_.Chance(1, 2) ? " AND 1 = 1" : " OR 1 = 2";
      corps.push_back("IF " + cond + " THEN PRINT 2");
      break;
    }
    case 5: {  // GOSUB recursion past the return stack
      std::string l = Label("G");
      corps.push_back("GOSUB " + l);
      sections_.push_back(l + ":");
      sections_.push_back("N% = N% + 1");
      sections_.push_back("IF N% < " + std::to_string(profondeur * 2) + " THEN GOSUB " + l);
      sections_.push_back("RETURN");
      break;
    }
    default: {  // mixed nesting from the grammar
      Bloc(corps, static_cast<int>(r_.Entre(1, 4)), static_cast<int>(r_.Entre(6, 14)));
      break;
    }
  }
  return Assemble(corps, r_.Chance(1, 2));
}

std::string Generateur::Recette_Textes_Geants() {
  std::vector<std::string> corps;
  const std::string s = Chaine();
  switch (r_.Sous(4)) {
    case 0:  // a literal of a megabyte in the source
      corps.push_back(s + " = \"" + std::string(static_cast<size_t>(r_.Entre(1, 2) << 20), 'M') + "\"");
      break;
    case 1: {  // doubling
      const std::string c = Compteur();
      corps.push_back(s + " = \"ab\"");
      corps.push_back("FOR " + c + " = 1 TO " + std::to_string(r_.Entre(16, 22)));
      corps.push_back(s + " = " + s + " + " + s);
      corps.push_back("NEXT " + c);
      break;
    }
    case 2:  // a source line of garbage of a megabyte
      corps.push_back(Octets_Quelconques(r_, static_cast<size_t>(r_.Entre(1, 3)) << 19));
      break;
    default: corps.push_back(s + " = STRING$(" + std::to_string(r_.Entre(1, 3) << 19) + ", \"z\")"); break;
  }
  // Then functions and statements on it.
  const int n = static_cast<int>(r_.Entre(2, 10));
  for (int i = 0; i < n; ++i) {
    switch (r_.Sous(10)) {
      case 0: corps.push_back(Entier() + " = LEN(" + s + ")"); break;
      case 1:
        corps.push_back(Chaine() + " = MID$(" + s + ", " + Petit_Entier() + ", " + Petit_Entier() + ")");
        break;
      case 2: corps.push_back(Entier() + " = INSTR(" + s + ", \"q\")"); break;
      case 3: corps.push_back(Chaine() + " = REVERSE$(" + s + ")"); break;
      case 4: corps.push_back(Chaine() + " = UPPER$(" + s + ") + LOWER$(" + s + ")"); break;
      case 5: corps.push_back("PRINT LEFT$(" + s + ", " + std::to_string(r_.Entre(0, 5000)) + ")"); break;
      case 6:
        corps.push_back("CAPTION " + Numero_Objet() + ", LEFT$(" + s + ", " +
                        std::to_string(r_.Entre(0, 100000)) + ")");
        break;
      case 7: corps.push_back("IF " + s + " = " + Chaine() + " THEN PRINT 1"); break;
      case 8: corps.push_back(Chaine() + " = INSERT$(" + s + ", \"i\", " + Petit_Entier() + ")"); break;
      default: corps.push_back(Simple()); break;
    }
  }
  return Assemble(corps, r_.Chance(1, 2));
}

std::string Generateur::Recette_Objets() {
  std::vector<std::string> corps;
  const Vocabulaire& v = Voc();
  const int n = static_cast<int>(r_.Entre(2, 10));
  for (int i = 0; i < n && !v.creations.empty(); ++i) {
    const std::string numero = Nouvel_Objet();
    corps.push_back(r_.Parmi(v.creations) + " " + numero);
    objets_.push_back(numero);
    if (r_.Chance(1, 3)) corps.push_back("COMMAND_TARGET_IS " + numero);
    const int k = static_cast<int>(r_.Entre(0, 5));
    for (int j = 0; j < k; ++j) corps.push_back(r_.Chance(1, 3) ? Evenement() : Generale());
  }
  Bloc(corps, static_cast<int>(r_.Entre(2, 15)), 2);
  if (r_.Chance(1, 3)) corps.push_back("DELETE " + Numero_Objet());
  // END keeps the window and serves the events the run leaves.
  return Assemble(corps, false);
}

// A statement on the objects of the program: they are deleted and created
// again, moved from parent to parent, made targets of printing, input and
// commands, and their events run handlers that do the same.
std::string Generateur::Sur_Objet() {
  const std::string o = Numero_Objet(), a = Numero_Objet();
  const Vocabulaire& v = Voc();
  switch (r_.Sous(24)) {
    case 0:
    case 1: return "DELETE " + o;
    case 2:
    case 3: return (v.creations.empty() ? std::string("BUTTON") : r_.Parmi(v.creations)) + " " + o;
    case 4:
    case 5: return "PARENT " + o + ", " + a;
    case 6: return "COMMAND_TARGET_IS " + o;
    case 7: return "PRINT_TARGET_IS " + o;
    case 8: return "INPUT_SOURCE_IS " + o;
    case 9: return "PRINT " + Expression(1);
    case 10:
    case 11: return "TRIGGER_CLICK " + o;
    case 12: return "DISPLAY";
    case 13: {
      static const char* const kEtats[] = {"SHOW",        "HIDE",          "ACTIVE",        "INACTIVE",
                                           "MINIMIZE",    "MAXIMIZE",      "NORMAL",        "FULL_SPACE",
                                           "SET_FOCUS",   "TO_FOREGROUND", "TO_BACKGROUND", "STRETCH_ON",
                                           "STRETCH_OFF", "BORDER_HIDE",   "BORDER_SMALL"};
      return std::string(r_.Parmi(kEtats)) + " " + o;
    }
    case 14: {
      static const char* const kGeometrie[] = {"WIDTH", "HEIGHT", "TOP", "LEFT"};
      return std::string(r_.Parmi(kGeometrie)) + " " + o + ", " +
             (r_.Chance(1, 10) ? Nombre() : std::to_string(r_.Entre(-20, 400)));
    }
    case 15: return "CAPTION " + o + ", " + Txt(1);
    case 16: return "POSITION " + o + ", " + Num_Entiere(1);
    case 17: return Evenement();
    case 18: return Scalaire_Numerique() + " = OBJECT_PARENT(" + o + ") + OBJECT_TYPE(" + a + ")";
    case 19: return Chaine() + " = TEXT$(" + o + ") + CAPTION$(" + a + ")";
    case 20: return "IF OBJECT_EXISTS(" + o + ") = 1 THEN DELETE " + o;
    case 21: return "SHOW_MODAL " + o;
    default: return Generale();
  }
}

// An event handler that changes the objects.
std::string Generateur::Gestion_Objet() {
  std::string l = Label("H");
  sections_.push_back(l + ":");
  const int n = static_cast<int>(r_.Entre(1, 5));
  for (int i = 0; i < n; ++i) sections_.push_back(Sur_Objet());
  sections_.push_back("RETURN");
  return l;
}

std::string Generateur::Recette_Objets_Mouvants() {
  std::vector<std::string> corps;
  Cree_Objets(corps, static_cast<int>(r_.Entre(2, 10)));
  Diversion(corps, static_cast<int>(r_.Entre(10, 80)), [this] {
    if (r_.Chance(1, 5) && !Voc().evenements.empty())
      return r_.Parmi(Voc().evenements).nom + " " + Numero_Objet() + ", " + Gestion_Objet();
    return Sur_Objet();
  });
  return Assemble(corps, r_.Chance(1, 5));
}

// A statement that makes, removes, reshapes or reads a variable: statements
// that run again in a loop meet their variables moved, gone or of another shape.
std::string Generateur::Sur_Variable() {
  static const char* const kNoms[] = {"V1%", "V2", "V3$", "V4%", "V5"};
  const std::string v = r_.Parmi(kNoms);
  const bool texte = v.back() == '$';
  const std::string w = r_.Parmi(kNoms);
  switch (r_.Sous(22)) {
    case 0:
    case 1:
    case 2: return "FREE " + v;
    case 3:
    case 4: return "DIM " + v;
    case 5: return "DIM " + v + "(" + std::to_string(r_.Entre(0, 9)) + ")";
    case 6:
      return "DIM " + v + "(" + std::to_string(r_.Entre(0, 4)) + ", " + std::to_string(r_.Entre(0, 4)) + ")";
    case 7:
    case 8:
      return v + " = " +
             (texte ? w.back() == '$' ? w + " + \"x\"" : Txt(1)
                    : "(" + (w.back() == '$' ? std::string("1") : w) + "+1)");
    case 9: return v + "(" + std::to_string(r_.Entre(0, 4)) + ") = " + (texte ? Txt(1) : Num(1));
    case 10:
      return v + "(" + std::to_string(r_.Entre(0, 4)) + ", " + std::to_string(r_.Entre(0, 4)) +
             ") = " + (texte ? Txt(1) : Num(1));
    case 11: return "PRINT " + v + "; " + w;
    case 12: return "P% = ADR(" + v + ")";
    case 13: return "POKE P%, " + std::to_string(r_.Sous(256));
    case 14: return "N% = PEEK(P%)";
    case 15: return "IF " + (texte ? "LEN(" + v + ") = 0" : v + " > 0") + " THEN FREE " + w;
    case 16: return "READ " + v;
    case 17: {
      // A SUB whose local has the name of a global, and that removes names.
      Sub s;
      s.nom = "SV" + std::to_string(++compte_);
      s.parametres = {"Q%"};
      subs_.push_back(s);
      sections_.push_back("SUB " + s.nom + "(Q%)");
      sections_.push_back("DIM_LOCAL " + v);
      if (r_.Chance(1, 2)) sections_.push_back("FREE " + (r_.Chance(1, 2) ? v : w));
      if (r_.Chance(1, 2)) sections_.push_back(v + (texte ? " = \"l\"" : " = Q%"));
      if (r_.Chance(1, 3)) sections_.push_back("IF Q% > 0 THEN " + s.nom + "(Q% - 1)");
      if (r_.Chance(1, 3)) sections_.push_back("DIM " + w);
      sections_.push_back("END_SUB");
      return s.nom + "(" + std::to_string(r_.Entre(0, 3)) + ")";
    }
    case 18: return "DIM_LOCAL " + v;
    case 19: {
      // A FOR whose variable goes inside the loop.
      const std::string c = r_.Chance(1, 2) ? "V1%" : "V4%";
      return "FOR " + c + " = 1 TO 3\n" + (r_.Chance(1, 2) ? "FREE " + c : "DIM " + c) + "\n" +
             Sur_Variable() + "\nNEXT " + c;
    }
    case 20: return Gosub();
    default: return Affectation();
  }
}

std::string Generateur::Recette_Variables() {
  std::vector<std::string> corps;
  corps.push_back("DIM V1%, V2, V3$, V4%, V5");
  corps.push_back("DATA 1, 2, \"t\", 4, 5.5, \"u\", 7, 8, 9, 10, 11, 12");
  const std::string c = Compteur();
  const bool boucle = r_.Chance(3, 4);
  if (boucle) corps.push_back("FOR " + c + " = 1 TO " + std::to_string(r_.Entre(2, 6)));
  Diversion(corps, static_cast<int>(r_.Entre(8, 60)), [this] {
    if (r_.Chance(1, 8)) corps_restore_ = true;
    return r_.Chance(4, 5) ? Sur_Variable() : Simple();
  });
  if (boucle) {
    if (corps_restore_) corps.push_back("RESTORE");
    corps.push_back("NEXT " + c);
  }
  return Assemble(corps, r_.Chance(1, 3));
}

std::string Generateur::Recette_Bruit() {
  std::string s;
  const int n = static_cast<int>(r_.Entre(1, 30));
  for (int i = 0; i < n; ++i) {
    switch (r_.Sous(4)) {
      case 0: s += Octets_Quelconques(r_, r_.Taille(120)); break;
      case 1: {
        // Keyword soup.
        const auto& t = Voc().toutes;
        const int k = static_cast<int>(r_.Entre(1, 6));
        for (int j = 0; j < k; ++j) s += r_.Parmi(t).nom + (r_.Chance(1, 2) ? " " : "");
        break;
      }
      case 2: s += Simple(); break;
      default: s += Octets_Quelconques(r_, r_.Taille(8)) + Simple(); break;
    }
    s += r_.Chance(1, 10) ? "\r" : r_.Chance(1, 10) ? "\r\n" : "\n";
  }
  s += "END\n";
  for (const std::string& l : sections_) s += l + "\n";
  return En_Tete() + s;
}

std::string Generateur::Programme() {
  Declarations_Par_Defaut();
  switch (r_.Sous(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: return Recette_Structuree();
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return Recette_Diversion();
    case 11:
    case 12: return Recette_Variables();
    case 13:
    case 14: return Recette_Profonde();
    case 15: return Recette_Textes_Geants();
    case 16: return Recette_Objets();
    case 17:
    case 18: return Recette_Objets_Mouvants();
    default: return Recette_Bruit();
  }
}

std::string Generateur::Programme_Lien() {
  Declarations_Par_Defaut();
  std::vector<std::string> corps;
  if (r_.Chance(2, 3)) corps.push_back("ON_USER_EVENT " + Handler());
  Bloc(corps, static_cast<int>(r_.Entre(0, 8)), 2);
  if (r_.Chance(1, 2)) {
    // A loop that serves messages while frames arrive.
    const std::string c = Compteur();
    corps.push_back(c + " = 0");
    corps.push_back("WHILE " + c + " < " + std::to_string(r_.Entre(100, 20000)));
    corps.push_back(c + " = " + c + " + 1");
    if (r_.Chance(1, 3)) corps.push_back(Simple());
    corps.push_back("END_WHILE");
  }
  if (r_.Chance(1, 4)) corps.push_back("CAPTION 0, " + Txt(1));
  return Assemble(corps, r_.Chance(1, 4));
}

// ---------------------------------------------------------------- mutations

bool Car_Nom(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '%' || c == '.'; }

std::vector<std::string> En_Lignes(const std::string& s) {
  std::vector<std::string> v;
  std::string l;
  for (char c : s) {
    if (c == '\n') {
      v.push_back(l);
      l.clear();
    } else {
      l.push_back(c);
    }
  }
  if (!l.empty()) v.push_back(l);
  return v;
}

std::string Joint(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += l + "\n";
  return s;
}

// The names a program declares with DIM (as written), to write new statements with.
std::vector<std::string> Noms_Declares(const std::vector<std::string>& lignes) {
  std::vector<std::string> noms;
  for (const std::string& l : lignes) {
    std::string u = l;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t p = u.find("DIM ");
    if (p == std::string::npos) continue;
    std::string reste = l.substr(p + 4);
    int profondeur = 0;
    std::string nom;
    for (char c : reste + ",") {
      if (c == '(') ++profondeur;
      if (c == ')') --profondeur;
      if (c == ',' && profondeur == 0) {
        size_t a = nom.find_first_not_of(' ');
        if (a != std::string::npos) {
          nom = nom.substr(a);
          size_t par = nom.find('(');
          noms.push_back(par == std::string::npos ? nom.substr(0, nom.find(' ')) : nom.substr(0, par));
        }
        nom.clear();
      } else if (profondeur == 0 && c != ')') {
        nom.push_back(c);
      }
    }
  }
  return noms;
}

void Mute_Une_Fois(Aleatoire& r, std::vector<std::string>& lignes, const Corpus& corpus) {
  auto ligne_au_hasard = [&]() -> std::string& { return lignes[r.Sous(lignes.size())]; };
  if (lignes.empty()) lignes.push_back("");
  switch (r.Sous(17)) {
    case 0: lignes.erase(lignes.begin() + static_cast<long>(r.Sous(lignes.size()))); break;
    case 1: {
      size_t i = r.Sous(lignes.size());
      lignes.insert(lignes.begin() + static_cast<long>(i), lignes[i]);
      break;
    }
    case 2: std::swap(ligne_au_hasard(), ligne_au_hasard()); break;
    case 3:
    case 4: {
      // A statement of the grammar, written with the program's own names when it has some.
      Aleatoire sous(r.Suivant());
      std::string ins = Genere_Programme(sous);
      std::vector<std::string> l = En_Lignes(ins);
      std::vector<std::string> noms = Noms_Declares(lignes);
      // Lines of the generated program that are neither declarations nor the end.
      std::vector<std::string> utiles;
      for (const std::string& x : l)
        if (x.rfind("DIM ", 0) != 0 && x.rfind("LABEL ", 0) != 0 && x != "END" && x != "TERMINATE")
          utiles.push_back(x);
      if (utiles.empty()) break;
      std::string choisie = r.Parmi(utiles);
      if (!noms.empty()) {
        // Rename the generator's scalars to the program's.
        for (const char* n : {"I%", "J%", "K%", "N%", "P%", "X", "Y", "S$", "T$"}) {
          size_t p = choisie.find(n);
          if (p != std::string::npos && (p == 0 || !Car_Nom(static_cast<unsigned char>(choisie[p - 1]))))
            choisie.replace(p, std::strlen(n), r.Parmi(noms));
        }
      }
      lignes.insert(lignes.begin() + static_cast<long>(r.Sous(lignes.size() + 1)), choisie);
      break;
    }
    case 5: {  // a number becomes a remarkable one
      std::string& l = ligne_au_hasard();
      for (size_t i = 0; i < l.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(l[i])) &&
            (i == 0 || !Car_Nom(static_cast<unsigned char>(l[i - 1]))) && r.Chance(1, 2)) {
          size_t j = i;
          while (j < l.size() && (std::isdigit(static_cast<unsigned char>(l[j])) || l[j] == '.')) ++j;
          l.replace(i, j - i, r.Chance(1, 4) ? r.Parmi(kNombres_Negatifs) : r.Parmi(kNombres_Remarquables));
          break;
        }
      }
      break;
    }
    case 6: {  // a text literal changes
      std::string& l = ligne_au_hasard();
      size_t a = l.find('"');
      if (a == std::string::npos) break;
      size_t b = l.find('"', a + 1);
      std::string nouveau;
      switch (r.Sous(4)) {
        case 0: nouveau = ""; break;
        case 1: nouveau = std::string(r.Taille(1 << 16), 'q'); break;
        case 2: nouveau = Octets_Quelconques(r, r.Taille(40)); break;
        default: nouveau = r.Parmi(kTextes); break;
      }
      l.replace(a + 1, b == std::string::npos ? l.size() - a - 1 : b - a - 1, nouveau);
      break;
    }
    case 7: {  // one name for another
      std::vector<std::string> noms = Noms_Declares(lignes);
      if (noms.size() < 2) break;
      std::string& l = ligne_au_hasard();
      const std::string& de = r.Parmi(noms);
      size_t p = l.find(de);
      if (p != std::string::npos) l.replace(p, de.size(), r.Parmi(noms));
      break;
    }
    case 8: {  // garbage bytes
      std::string& l = ligne_au_hasard();
      l.insert(r.Sous(l.size() + 1), Octets_Quelconques(r, r.Taille(16) + 1));
      break;
    }
    case 9: {  // lines of another program
      if (corpus.programmes.empty()) break;
      std::vector<std::string> autre = En_Lignes(r.Parmi(corpus.programmes));
      if (autre.empty()) break;
      size_t a = r.Sous(autre.size()), n = 1 + r.Sous(std::min<size_t>(8, autre.size() - a));
      lignes.insert(lignes.begin() + static_cast<long>(r.Sous(lignes.size() + 1)),
                    autre.begin() + static_cast<long>(a), autre.begin() + static_cast<long>(a + n));
      break;
    }
    case 10: {  // cut
      std::string& l = ligne_au_hasard();
      l.resize(r.Sous(l.size() + 1));
      break;
    }
    case 11: {  // a keyword for another one
      std::string& l = ligne_au_hasard();
      size_t fin = 0;
      while (fin < l.size() && Car_Nom(static_cast<unsigned char>(l[fin]))) ++fin;
      if (fin == 0) break;
      l.replace(0, fin, r.Parmi(Voc().toutes).nom);
      break;
    }
    case 12: {  // case
      std::string& l = ligne_au_hasard();
      for (char& c : l)
        if (r.Chance(1, 2))
          c = static_cast<char>(std::islower(static_cast<unsigned char>(c))
                                    ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
      break;
    }
    case 13: {  // the whole program again and again after each error
      lignes.insert(lignes.begin(), {"DIM FZ_N%", "LABEL FZ_TOP, FZ_EH", "ON_ERROR_GOTO FZ_EH", "FZ_TOP:"});
      lignes.insert(lignes.end(),
                    {"END", "FZ_EH:", "FZ_N% = FZ_N% + 1", "IF FZ_N% < 40 THEN GOTO FZ_TOP", "TERMINATE"});
      break;
    }
    case 14: {  // parentheses around a part of a line
      std::string& l = ligne_au_hasard();
      size_t p = l.find(r.Chance(1, 2) ? '=' : ' ');
      if (p == std::string::npos) break;
      const size_t n = r.Taille(600) + 1;
      l.insert(p + 1, std::string(n, '('));
      l += std::string(r.Chance(3, 4) ? n : r.Sous(n + 1), ')');
      break;
    }
    case 15: {  // a line many times
      size_t i = r.Sous(lignes.size());
      std::string l = lignes[i];
      const size_t n = r.Taille(3000) + 1;
      lignes.insert(lignes.begin() + static_cast<long>(i), n, l);
      break;
    }
    default: {  // line breaks and separators
      std::string& l = ligne_au_hasard();
      static const char* const kSeparateurs[] = {":", "\r", " : ", "\"", "'", ";", ",", "\t", " THEN "};
      l.insert(r.Sous(l.size() + 1), r.Parmi(kSeparateurs));
      break;
    }
  }
}

// ---------------------------------------------------------------- corpus

// The string literals of a C++ source, adjacent literals joined.
std::vector<std::string> Litteraux_Cpp(const std::string& s) {
  std::vector<std::string> sortie;
  std::string courant;
  bool en_cours = false;  // a literal was read and may be continued
  size_t i = 0;
  auto termine = [&] {
    if (en_cours) sortie.push_back(courant);
    courant.clear();
    en_cours = false;
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      i = e == std::string::npos ? s.size() : e + 2;
      continue;
    }
    if (c == '\'') {  // a character literal
      ++i;
      while (i < s.size() && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
      ++i;
      termine();
      continue;
    }
    if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
        (i == 0 || !Car_Nom(static_cast<unsigned char>(s[i - 1])))) {
      size_t p = s.find('(', i + 2);
      if (p == std::string::npos) break;
      std::string fin = ")" + s.substr(i + 2, p - i - 2) + "\"";
      size_t e = s.find(fin, p + 1);
      if (e == std::string::npos) break;
      courant += s.substr(p + 1, e - p - 1);
      en_cours = true;
      i = e + fin.size();
      continue;
    }
    if (c == '"') {
      ++i;
      while (i < s.size() && s[i] != '"') {
        if (s[i] == '\\' && i + 1 < s.size()) {
          char e = s[i + 1];
          i += 2;
          switch (e) {
            case 'n': courant += '\n'; break;
            case 'r': courant += '\r'; break;
            case 't': courant += '\t'; break;
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7': {
              int v = e - '0';
              for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k)
                v = v * 8 + (s[i++] - '0');
              courant += static_cast<char>(v);
              break;
            }
            case 'x': {
              int v = 0;
              while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(s[i]))
                                  ? s[i] - '0'
                                  : (std::tolower(static_cast<unsigned char>(s[i])) - 'a' + 10));
                ++i;
              }
              courant += static_cast<char>(v);
              break;
            }
            default: courant += e; break;
          }
        } else {
          courant += s[i++];
        }
      }
      ++i;
      en_cours = true;
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) termine();
    ++i;
  }
  termine();
  return sortie;
}

// A literal that reads as a program: its first word is a keyword, or it has
// several lines of which one starts with a keyword.
bool Ressemble_Programme(const std::string& t) {
  if (t.size() < 3) return false;
  static const std::set<std::string> mots = [] {
    std::set<std::string> m;
    for (int i = 0; i < kNombre_Mots_Cles; ++i) m.insert(Sans_Blanc(kMots_Cles[i].forme));
    return m;
  }();
  size_t debut = 0;
  bool plusieurs = t.find('\n') != std::string::npos;
  while (debut < t.size()) {
    size_t fin = t.find('\n', debut);
    if (fin == std::string::npos) fin = t.size();
    std::string l = t.substr(debut, fin - debut);
    size_t a = l.find_first_not_of(' ');
    if (a != std::string::npos) {
      size_t b = a;
      while (b < l.size() && Car_Nom(static_cast<unsigned char>(l[b]))) ++b;
      std::string mot = l.substr(a, b - a);
      for (char& c : mot) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (mots.count(mot) || mot == "DIM") return true;
      if (!plusieurs) return false;
    }
    debut = fin + 1;
  }
  return false;
}

std::string Lit(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Word boundaries as the statement recognition sees them.
bool Mot_En(const std::string& u, size_t p, size_t n) {
  return (p == 0 || !Car_Nom(static_cast<unsigned char>(u[p - 1]))) &&
         (p + n >= u.size() || !Car_Nom(static_cast<unsigned char>(u[p + n])));
}

}  // namespace

Corpus Charge_Corpus(const std::string& racine) {
  namespace fs = std::filesystem;
  Corpus c;
  std::vector<std::pair<std::string, std::string>> entrees;
  std::error_code ec;
  auto ajoute_bas = [&](const fs::path& dossier, bool recursif) {
    if (!fs::is_directory(dossier, ec)) return;
    auto prend = [&](const fs::directory_entry& e) {
      if (e.is_regular_file() && e.path().extension() == ".bas")
        entrees.emplace_back(fs::relative(e.path(), racine, ec).string(), Lit(e.path()));
    };
    if (recursif) {
      for (const auto& e : fs::recursive_directory_iterator(dossier, ec)) prend(e);
    } else {
      for (const auto& e : fs::directory_iterator(dossier, ec)) prend(e);
    }
  };
  ajoute_bas(fs::path(racine) / "examples", false);
  ajoute_bas(fs::path(racine) / "tests", true);
  if (fs::is_directory(fs::path(racine) / "tests", ec)) {
    for (const auto& e : fs::directory_iterator(fs::path(racine) / "tests", ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
      int k = 0;
      for (const std::string& t : Litteraux_Cpp(Lit(e.path())))
        if (Ressemble_Programme(t))
          entrees.emplace_back(fs::relative(e.path(), racine, ec).string() + "#" + std::to_string(++k), t);
    }
  }
  {
    // The primer: the indented lines after its heading.
    const std::string readme = Lit(fs::path(racine) / "README.md");
    size_t s = readme.find("## The language in a few minutes");
    if (s != std::string::npos) {
      std::string programme;
      size_t p = readme.find("\n    ", s);
      while (p != std::string::npos && readme.compare(p, 5, "\n    ") == 0) {
        size_t fin = readme.find('\n', p + 1);
        if (fin == std::string::npos) break;
        programme += readme.substr(p + 5, fin - p - 5) + "\n";
        p = fin;
      }
      if (!programme.empty()) entrees.emplace_back("README.md#primer", programme);
    }
  }
  std::sort(entrees.begin(), entrees.end());
  for (auto& [origine, texte] : entrees) {
    c.origines.push_back(origine);
    c.programmes.push_back(texte);
  }
  return c;
}

std::string Genere_Programme(Aleatoire& r) {
  Generateur g(r);
  return Assainit(g.Programme());
}

std::string Genere_Programme_Lien(Aleatoire& r) {
  Generateur g(r);
  return Assainit(g.Programme_Lien());
}

std::string Mute_Programme(Aleatoire& r, const Corpus& corpus) {
  if (corpus.programmes.empty()) return Genere_Programme(r);
  std::vector<std::string> lignes = En_Lignes(r.Parmi(corpus.programmes));
  const int n = static_cast<int>(r.Chance(1, 4) ? r.Entre(4, 16) : r.Entre(1, 4));
  for (int i = 0; i < n; ++i) Mute_Une_Fois(r, lignes, corpus);
  // Most test programs stop at their first error: often keep going.
  if (r.Chance(1, 4)) Mute_Une_Fois(r, lignes, corpus);
  return Assainit(Joint(lignes));
}

std::string Assainit(const std::string& programme) {
  std::string u = programme;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string& s = programme;
  struct Remplacement {
    size_t debut, longueur;
    std::string texte;
  };
  std::vector<Remplacement> r;
  for (const char* mot : kMots_Interdits) {
    const size_t n = std::strlen(mot);
    for (size_t p = u.find(mot); p != std::string::npos; p = u.find(mot, p + 1))
      if (Mot_En(u, p, n)) r.push_back({p, n, std::string("FORBIDDEN_") + mot});
  }
  for (const Nom_Impose& ni : kNoms_Imposes) {
    const size_t n = std::strlen(ni.mot);
    for (size_t p = u.find(ni.mot); p != std::string::npos; p = u.find(ni.mot, p + 1)) {
      if (!Mot_En(u, p, n)) continue;
      // The keyword and the rest of its line.
      size_t fin = u.find_first_of("\r\n", p);
      if (fin == std::string::npos) fin = u.size();
      r.push_back({p, fin - p, std::string(ni.mot) + " " + ni.argument});
    }
  }
  std::sort(r.begin(), r.end(),
            [](const Remplacement& a, const Remplacement& b) { return a.debut < b.debut; });
  std::string sortie;
  size_t position = 0;
  for (const Remplacement& x : r) {
    if (x.debut < position) continue;  // inside a line already replaced
    sortie.append(s, position, x.debut - position);
    sortie += x.texte;
    position = x.debut + x.longueur;
  }
  sortie.append(s, position, std::string::npos);
  return sortie;
}

}  // namespace fuzz
