// Reduction plans: what the passes did to one lexed text under one signature
// of its variable names, recorded while the full algorithm runs and replayed
// on the values alone (see expression_plan.h).
//
// A plan is a list of instructions over registers, one register per token of
// the prepared list (a reduction leaves its result in the register of its
// first token). Loads come first: literal values, variable values. Every
// arithmetic result is replaced at once by the value its 15-digit text reads
// back as, so the next step sees what the full algorithm's next reducer
// reads. Only the final token is written as text.
#include "interpreter/core/expression_plan.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"

extern bool Expression_Sans_ADR;
extern bool Variables_Remplacees;

Enregistreur_Plan* Plan_Enregistre = nullptr;
bool Resultat_Relu_Valide = false;
long double Resultat_Relu = 0;
Statistiques_Plans Stats_Plans;
bool Plans_Desactives = false;

namespace {

enum class Code : uint8_t {
  Charge_Constante,  // d := the value of the literal number token d
  Charge_Texte,      // d := the text of the literal token d
  Charge_Entier,     // d := the integer variable of name rank r
  Charge_Reel,       // d := the real variable of name rank r, as its text reads back
  Charge_Chaine,     // d := the string variable of name rank r, without surrounding quotes
  Division, Multiplication, Addition, Soustraction,  // d := a op b
  Concatenation,                                     // d := a followed by b
  Element_1D,  // d := element a of the array of name rank r (op: its type)
  Element_2D,  // d := element (a, b)
  Comparaison_Nombres,  // d := a op b, as doubles (op: Comparateur)
  Comparaison_Textes,   // d := a = b or a <> b
  Et, Ou,               // d := a AND b, a OR b
  Non,                  // d := NOT b
  Fonction,             // d := the function called with the registers of
                        // Arguments[a .. a + b) (op: its result type letter)
};

enum Comparateur : uint8_t { kEgal, kInferieur, kSuperieur, kInferieur_Egal, kSuperieur_Egal, kDifferent };

struct Instruction {
  Code code;
  uint8_t op = 0;
  uint16_t d = 0, a = 0, b = 0;
  int16_t rang = -1;
  int64_t entier = 0;  // Charge_Constante with op 1: the literal's integral value
  long double constante = 0;
  const Fonction_Enregistree* fonction = nullptr;
};

// One argument of a function call: its register and its type letter.
struct Argument_Plan {
  uint16_t Registre = 0;
  char Type = 'N';
};

// What the final register holds: a token of the prepared list left as it was
// (its text and value are those of the lexed list), a number, a text or a
// logical value.
enum class Genre_Final : uint8_t { Jeton_Initial, Nombre, Texte, Logique };

constexpr uint8_t kMax_Echecs = 4;

}  // namespace

struct Plan_Reduction {
  Mode_Plan Mode = Mode_Plan::Numerique;
  uint64_t Signature = 0;
  bool Pret = false;   // false: recordings failed Echecs times
  uint8_t Echecs = 0;
  std::vector<Instruction> Code_Plan;
  std::vector<Argument_Plan> Arguments;
  uint16_t Final = 0;
  Genre_Final Genre = Genre_Final::Jeton_Initial;
  char Type_Final = 'N';
};

void Efface_Plan::operator()(Plan_Reduction* p) const { delete p; }

class Enregistreur_Plan {
 public:
  Expression_Lexee* Entree = nullptr;
  Mode_Plan Mode = Mode_Plan::Numerique;
  uint64_t Signature = 0;
  uint64_t Epoque = 0;
  bool Valide = true;
  std::vector<uint16_t> Registre;  // per position of the list: its register
  std::vector<uint8_t> Ecrit;      // per register: written by an instruction
  std::vector<uint8_t> Charge;     // per register: its load is in Charges
  std::vector<Instruction> Charges, Code_Plan;
  std::vector<Argument_Plan> Arguments;
  bool Aleatoire = false;  // a function whose result differs from call to call

  void Commence(Expression_Lexee& e, Mode_Plan mode, uint64_t signature) {
    Entree = &e;
    Mode = mode;
    Signature = signature;
    Epoque = Epoque_Cache_Lexeur;
    Valide = true;
    const size_t n = e.Jetons.size();
    Registre.resize(n);
    for (size_t i = 0; i < n; ++i) Registre[i] = static_cast<uint16_t>(i);
    Ecrit.assign(n, 0);
    Charge.assign(n, 0);
    Charges.clear();
    Code_Plan.clear();
    Arguments.clear();
    Aleatoire = false;
  }

  // The variable type that the signature gives to the V token of rank r.
  int Type_Nom(int r) const { return static_cast<int>((Signature >> (4 * r)) & 0xF); }

  // The register of the operand at position p, its load emitted when it
  // still holds a token of the prepared list.
  uint16_t Operande(size_t p) {
    const uint16_t r = Registre[p];
    if (Ecrit[r] || Charge[r]) return r;
    const Expression_Lexee& e = *Entree;
    const char actuel = Types_Express[p];
    const char lexe = e.Types[r];
    Instruction ins;
    ins.d = r;
    if (lexe == 'N' && actuel == 'N') {
      if (e.Valeurs[r].Etat != 1) Valide = false;
      ins.code = Code::Charge_Constante;
      ins.constante = e.Valeurs[r].Valeur;
      if (std::fabs(ins.constante) < 1e15L && __builtin_rintl(ins.constante) == ins.constante) {
        ins.op = 1;
        ins.entier = static_cast<int64_t>(static_cast<double>(ins.constante));
      }
    } else if (lexe == 'T' && actuel == 'T') {
      ins.code = Code::Charge_Texte;
    } else if (lexe == 'V' && e.Rang_Nom[r] >= 0) {
      ins.rang = e.Rang_Nom[r];
      const int type = Type_Nom(ins.rang);
      if (type == 1 && actuel == 'N')
        ins.code = Code::Charge_Entier;
      else if (type == 3 && actuel == 'N')
        ins.code = Code::Charge_Reel;
      else if (type == 2 && actuel == 'T')
        ins.code = Code::Charge_Chaine;
      else
        Valide = false;
    } else {
      Valide = false;
    }
    Charge[r] = 1;
    Charges.push_back(ins);
    return r;
  }

  // Removes positions [debut, fin) of the register list.
  void Retire(size_t debut, size_t fin) {
    Registre.erase(Registre.begin() + static_cast<std::ptrdiff_t>(debut),
                   Registre.begin() + static_cast<std::ptrdiff_t>(fin));
  }

  void Binaire(Code code, size_t p, uint8_t op = 0) {
    Instruction ins;
    ins.code = code;
    ins.op = op;
    ins.a = Operande(p);
    ins.b = Operande(p + 2);
    ins.d = ins.a;
    Ecrit[ins.d] = 1;
    Code_Plan.push_back(ins);
    Retire(p + 1, p + 3);
  }

  void Logique_Binaire(Code code, size_t p) {
    Instruction ins;
    ins.code = code;
    ins.a = Registre[p];
    ins.b = Registre[p + 2];
    if (!Ecrit[ins.a] || !Ecrit[ins.b]) Valide = false;
    ins.d = ins.a;
    Code_Plan.push_back(ins);
    Retire(p + 1, p + 3);
  }

  void Element(size_t p, bool deux) {
    const uint16_t v = Registre[p];
    const Expression_Lexee& e = *Entree;
    if (Ecrit[v] || e.Types[v] != 'V' || e.Rang_Nom[v] < 0) {
      Valide = false;
      return;
    }
    Instruction ins;
    ins.code = deux ? Code::Element_2D : Code::Element_1D;
    ins.rang = e.Rang_Nom[v];
    const int type = Type_Nom(ins.rang);
    if (deux ? (type < 7 || type > 9) : (type < 4 || type > 6)) Valide = false;
    ins.op = static_cast<uint8_t>(type);
    ins.a = Operande(p + 2);
    if (deux) ins.b = Operande(p + 4);
    ins.d = v;
    Ecrit[v] = 1;
    Code_Plan.push_back(ins);
    Retire(p + 1, p + (deux ? 6 : 4));
  }

  // The call at p (its name token) of nombre arguments; the result goes to
  // the register of the name.
  void Fonction(size_t p, int nombre, const Fonction_Enregistree* f, char type) {
    if (!Valide) return;
    if (Registre.size() != SL_Express.size() || Types_Express.size() != SL_Express.size() ||
        Arguments.size() + static_cast<size_t>(nombre) > UINT16_MAX) {
      Valide = false;
      return;
    }
    const uint16_t nom = Registre[p];
    if (Ecrit[nom] || (type != 'N' && type != 'T')) {
      Valide = false;
      return;
    }
    Instruction ins;
    ins.code = Code::Fonction;
    ins.op = static_cast<uint8_t>(type);
    ins.fonction = f;
    ins.a = static_cast<uint16_t>(Arguments.size());
    ins.b = static_cast<uint16_t>(nombre);
    for (int k = 0; k < nombre; ++k) {
      const size_t j = p + 2 + 2 * static_cast<size_t>(k);
      const char t = Types_Express[j];
      if (t != 'N' && t != 'T') {
        Valide = false;
        return;
      }
      Arguments.push_back({Operande(j), t});
    }
    ins.d = nom;
    Ecrit[nom] = 1;
    Code_Plan.push_back(ins);
    if (f->Rejeu == Rejeu_Fonction::Aleatoire) Aleatoire = true;
    Retire(p + 1, p + 2 + 2 * static_cast<size_t>(nombre));
  }

  void Etape(Etape_Plan etape, size_t p) {
    if (!Valide) return;
    if (Registre.size() != SL_Express.size() || Types_Express.size() != SL_Express.size()) {
      Valide = false;
      return;
    }
    switch (etape) {
      case Etape_Plan::Division: return Binaire(Code::Division, p);
      case Etape_Plan::Multiplication: return Binaire(Code::Multiplication, p);
      case Etape_Plan::Addition: return Binaire(Code::Addition, p);
      case Etape_Plan::Soustraction: return Binaire(Code::Soustraction, p);
      case Etape_Plan::Concatenation: return Binaire(Code::Concatenation, p);
      case Etape_Plan::Element_1D: return Element(p, false);
      case Etape_Plan::Element_2D: return Element(p, true);
      case Etape_Plan::Parentheses:
        Retire(p + 2, p + 3);
        Retire(p, p + 1);
        return;
      case Etape_Plan::Comparaison_Nombres:
      case Etape_Plan::Comparaison_Textes: {
        const std::string& o = SL_Express[p + 1];
        uint8_t op;
        if (o == "=") op = kEgal;
        else if (o == "<") op = kInferieur;
        else if (o == ">") op = kSuperieur;
        else if (o == "<=" || o == "=<") op = kInferieur_Egal;
        else if (o == ">=" || o == "=>") op = kSuperieur_Egal;
        else if (o == "<>" || o == "><") op = kDifferent;
        else {
          Valide = false;
          return;
        }
        return Binaire(etape == Etape_Plan::Comparaison_Nombres ? Code::Comparaison_Nombres
                                                                : Code::Comparaison_Textes,
                       p, op);
      }
      case Etape_Plan::Et: return Logique_Binaire(Code::Et, p);
      case Etape_Plan::Ou: return Logique_Binaire(Code::Ou, p);
      case Etape_Plan::Non: {
        Instruction ins;
        ins.code = Code::Non;
        ins.d = Registre[p];
        ins.b = Registre[p + 2];
        if (!Ecrit[ins.b]) Valide = false;
        Ecrit[ins.d] = 1;
        Code_Plan.push_back(ins);
        Retire(p + 1, p + 4);
        return;
      }
    }
  }
};

namespace {

Enregistreur_Plan g_enregistreur;

// ---------------------------------------------------------------- replay
// A number register holds the value its token's text reads back as: an
// integer when that value is integral and below 10^15 in magnitude (its text
// is then the integer's digits, and sums, differences, products and exact
// quotients of such integers are computed exactly in 64 bits, as extended
// precision computes them), else an extended real with the value it was
// computed as (the token's text is written from that).
struct Registre_Valeur {
  int64_t Entier = 0;
  long double Valeur = 0;  // as the token's text reads back
  long double Brut = 0;    // as computed
  const std::string* Texte = nullptr;
  bool Est_Entier = false;
  bool Logique = false;
};

// Lists are planned up to 200 tokens (see the lexer).
constexpr size_t kMax_Registres = 256;
Registre_Valeur g_registres[kMax_Registres];
std::string g_textes[kMax_Registres];

constexpr int64_t kLimite_Entiere = 1000000000000000;  // 10^15

inline bool Petit_Entier(int64_t n) { return n < kLimite_Entiere && n > -kLimite_Entiere; }

// A number register has no text of its own (Texte null) unless it holds a
// literal of the lexed list: a function that reads an argument's text then
// gets the text the full algorithm would have given it.
inline void Pose_Entier(Registre_Valeur& d, int64_t n) {
  d.Est_Entier = true;
  d.Entier = n;
  d.Texte = nullptr;
}

// A computed result: false when its text would not read back as a finite number.
inline bool Pose_Reel(Registre_Valeur& d, long double brut) {
  long double r = 0;
  if (!Valeur_Relue(brut, r)) return false;
  if (std::fabs(r) < 1e15L && __builtin_rintl(r) == r) {
    Pose_Entier(d, static_cast<int64_t>(static_cast<double>(r)));
  } else {
    d.Est_Entier = false;
    d.Valeur = r;
    d.Brut = brut;
    d.Texte = nullptr;
  }
  return true;
}

inline long double Etendu(const Registre_Valeur& r) {
  return r.Est_Entier ? static_cast<long double>(r.Entier) : r.Valeur;
}

// An index operand as the array reducers convert its text: an integer of 32
// bits (the text of any other value raises there).
inline bool Indice(const Registre_Valeur& r, int64_t& i) {
  if (!r.Est_Entier || r.Entier < INT32_MIN || r.Entier > INT32_MAX) return false;
  i = r.Entier;
  return true;
}

// The extended-precision step, for operands that are not both small integers
// or an integer result that leaves the small range (or a quotient with a remainder).
[[gnu::noinline]] bool Arithmetique_Etendue(Code code, Registre_Valeur& d, const Registre_Valeur& a,
                                            const Registre_Valeur& b) {
  const long double x = Etendu(a), y = Etendu(b);
  switch (code) {
    case Code::Addition: return Pose_Reel(d, x + y);
    case Code::Soustraction: return Pose_Reel(d, x - y);
    case Code::Multiplication: return Pose_Reel(d, x * y);
    default: return Pose_Reel(d, x / y);
  }
}

inline bool Arithmetique(Code code, Registre_Valeur& d, const Registre_Valeur& a,
                         const Registre_Valeur& b) {
  if (a.Est_Entier & b.Est_Entier) {
    const int64_t x = a.Entier, y = b.Entier;
    int64_t r = 0;
    bool exact = false;
    switch (code) {
      case Code::Addition:
        r = x + y;
        exact = Petit_Entier(r);
        break;
      case Code::Soustraction:
        r = x - y;
        exact = Petit_Entier(r);
        break;
      case Code::Multiplication: {
        const __int128 p = static_cast<__int128>(x) * y;
        exact = p < kLimite_Entiere && p > -kLimite_Entiere;
        r = static_cast<int64_t>(p);
        break;
      }
      default:
        exact = y != 0 && x % y == 0;
        if (exact) r = x / y;
        break;
    }
    if (exact) {
      Pose_Entier(d, r);
      return true;
    }
  }
  return Arithmetique_Etendue(code, d, a, b);
}

inline bool Reel_Lu(Registre_Valeur& d, double v) {
  if (std::fabs(v) < 1e15 && __builtin_rint(v) == v) {
    Pose_Entier(d, static_cast<int64_t>(v));
    return true;
  }
  return Pose_Reel(d, v);
}

// The call of a function step: its arguments from their registers, its
// result into d. False when the call would not go as recorded: a fault or an
// exception (the full algorithm then meets it again and reports it), a result
// of another type, or a number whose text would not read back.
Appel_Fonction g_appel;

[[gnu::noinline]] bool Appelle_Fonction(const Plan_Reduction& plan, const Instruction& ins,
                                        Registre_Valeur& d) {
  const Fonction_Enregistree& f = *ins.fonction;
  if (f.Code == nullptr) return false;
  Appel_Fonction& appel = g_appel;
  appel.Rejeu = true;
  appel.Nom = f.Nom;
  appel.Nombre_Arguments = ins.b;
  appel.Type_Resultat = 'N';
  appel.Resultat_Entier_Exact = false;
  for (uint16_t k = 0; k < ins.b; ++k) {
    const Argument_Plan& ap = plan.Arguments[static_cast<size_t>(ins.a) + k];
    const Registre_Valeur& r = g_registres[ap.Registre];
    Appel_Fonction::Argument& a = appel.Arguments[k];
    a.Texte = r.Texte;
    if (ap.Type == 'T') {
      a.Etat = 0;
      a.Est_Entier = false;
    } else {
      a.Etat = 1;
      a.Est_Entier = r.Est_Entier;
      a.Entier = r.Entier;
      a.Brut = r.Brut;
      a.Valeur = Etendu(r);
    }
  }
  // A call that raises gives up too: the full algorithm raises the same
  // exception with its own list left as it leaves it.
  const uint8_t erreur = Erreur_Evaluation;
  bool fait = false;
  try {
    fait = f.Code(appel);
  } catch (...) {
    return false;
  }
  if (!fait || Erreur_Evaluation != erreur || appel.Type_Resultat != static_cast<char>(ins.op))
    return false;
  if (ins.op == 'T') {
    std::string& t = g_textes[ins.d];
    t.swap(appel.Resultat);
    d.Texte = &t;
    return true;
  }
  if (appel.Resultat_Entier_Exact) {
    if (!Petit_Entier(appel.Entier_Resultat)) return false;
    Pose_Entier(d, appel.Entier_Resultat);
    return true;
  }
  return Pose_Reel(d, appel.Brut_Resultat);
}

// The string of the variable that an assignment is about to replace: the
// first concatenation that starts from it may take its text instead of
// copying it, so that S$ = S$ + X appends to S$'s text in place. Taken only
// when no other step reads the variable and the register that holds it only
// grows by concatenations from then on; a replay that gives up gives the
// text back.
struct Cession_Chaine {
  std::string* Chaine = nullptr;  // the variable's text, may be taken
  int32_t Index = 0;              // its entry
  std::string* Registre = nullptr;  // where its text went
  size_t Longueur = 0;            // its length
};
Cession_Chaine g_cession;

bool Cession_Possible(const Plan_Reduction& plan, const Instruction* depuis, uint16_t registre,
                      const int32_t* index) {
  int lectures = 0;
  for (const Instruction& i : plan.Code_Plan) {
    if (i.code == Code::Charge_Chaine && index[i.rang] == g_cession.Index && ++lectures > 1)
      return false;
    if (&i > depuis && i.d == registre && !(i.code == Code::Concatenation && i.a == registre))
      return false;
  }
  return true;
}

void Cede(std::string& t) {
  t.swap(*g_cession.Chaine);
  g_cession.Registre = &t;
  g_cession.Longueur = t.size();
  g_cession.Chaine = nullptr;
}

// A replay that gave up leaves the variable's text as it was.
void Rend_Cession() {
  if (g_cession.Registre == nullptr) return;
  std::string& t = *g_cession.Registre;
  t.resize(g_cession.Longueur);
  t.swap(*Chaine_Variable(g_cession.Index));
  g_cession.Registre = nullptr;
}

// Runs the plan; false (with no effect) when a step would not go as recorded.
bool Rejoue(const Plan_Reduction& plan, const Expression_Lexee& e, const int32_t* index) {
  Registre_Valeur* R = g_registres;
  for (const Instruction& ins : plan.Code_Plan) {
    Registre_Valeur& d = R[ins.d];
    switch (ins.code) {
      case Code::Charge_Constante:
        if (ins.op != 0) {
          Pose_Entier(d, ins.entier);
        } else {
          d.Est_Entier = false;
          d.Valeur = d.Brut = ins.constante;
        }
        d.Texte = &e.Jetons[ins.d];
        break;
      case Code::Charge_Texte:
        d.Texte = &e.Jetons[ins.d];
        break;
      case Code::Charge_Entier:
        Pose_Entier(d, Table_Variables[static_cast<size_t>(index[ins.rang])].Entier);
        break;
      case Code::Charge_Reel: {
        const Tableau_Variables& t = Table_Variables[static_cast<size_t>(index[ins.rang])];
        const double v = t.Reel;
        if (v == t.Relu_De && std::signbit(v) == std::signbit(t.Relu_De)) {
          // The same value as at the last read: its read-back is known.
          d.Est_Entier = false;
          d.Valeur = t.Relu;
          d.Brut = v;
          d.Texte = nullptr;
          break;
        }
        if (!Reel_Lu(d, v)) return false;
        if (!d.Est_Entier) {
          t.Relu_De = v;
          t.Relu = d.Valeur;
        }
        break;
      }
      case Code::Charge_Chaine: {
        const std::string& c = Table_Variables[static_cast<size_t>(index[ins.rang])].Chaine;
        if (c.size() >= 2 && c.front() == '"' && c.back() == '"') {
          g_textes[ins.d].assign(c, 1, c.size() - 2);
          d.Texte = &g_textes[ins.d];
        } else {
          d.Texte = &c;
        }
        break;
      }
      case Code::Division:
      case Code::Multiplication:
      case Code::Addition:
      case Code::Soustraction:
        if (!Arithmetique(ins.code, d, R[ins.a], R[ins.b])) return false;
        break;
      case Code::Concatenation: {
        std::string& t = g_textes[ins.d];
        const std::string* droite = R[ins.b].Texte;
        if (R[ins.a].Texte != &t) {
          if (g_cession.Chaine != nullptr && R[ins.a].Texte == g_cession.Chaine &&
              Cession_Possible(plan, &ins, ins.d, index))
            Cede(t);
          else
            t.assign(*R[ins.a].Texte);
        }
        t.append(*droite);
        d.Texte = &t;
        break;
      }
      case Code::Element_1D:
      case Code::Element_2D: {
        const int32_t k = index[ins.rang];
        int64_t i = 0, j = 0;
        if (!Indice(R[ins.a], i)) return false;
        const bool deux = ins.code == Code::Element_2D;
        if (deux && !Indice(R[ins.b], j)) return false;
        switch (ins.op) {
          case 4: case 7: {
            int32_t v = 0;
            if (!(deux ? Element_Entier_2D_Index(k, i, j, v) : Element_Entier_1D_Index(k, i, v)))
              return false;
            Pose_Entier(d, v);
            break;
          }
          case 5: case 8: {
            const std::string* v = nullptr;
            if (!(deux ? Element_Chaine_2D_Index(k, i, j, v) : Element_Chaine_1D_Index(k, i, v)))
              return false;
            d.Texte = v;
            break;
          }
          default: {
            double v = 0;
            if (!(deux ? Element_Reel_2D_Index(k, i, j, v) : Element_Reel_1D_Index(k, i, v)))
              return false;
            if (!Reel_Lu(d, v)) return false;
            break;
          }
        }
        break;
      }
      case Code::Comparaison_Nombres: {
        const Registre_Valeur &x = R[ins.a], &y = R[ins.b];
        const double a = x.Est_Entier ? static_cast<double>(x.Entier) : static_cast<double>(x.Valeur);
        const double b = y.Est_Entier ? static_cast<double>(y.Entier) : static_cast<double>(y.Valeur);
        bool r = false;
        switch (ins.op) {
          case kEgal: r = a == b; break;
          case kInferieur: r = a < b; break;
          case kSuperieur: r = a > b; break;
          case kInferieur_Egal: r = a <= b; break;
          case kSuperieur_Egal: r = a >= b; break;
          default: r = a != b; break;
        }
        d.Logique = r;
        break;
      }
      case Code::Comparaison_Textes:
        if (ins.op == kEgal)
          d.Logique = *R[ins.a].Texte == *R[ins.b].Texte;
        else if (ins.op == kDifferent)
          d.Logique = *R[ins.a].Texte != *R[ins.b].Texte;
        else
          return false;
        break;
      case Code::Et:
        d.Logique = R[ins.a].Logique && R[ins.b].Logique;
        break;
      case Code::Ou:
        d.Logique = R[ins.a].Logique || R[ins.b].Logique;
        break;
      case Code::Non:
        d.Logique = !R[ins.b].Logique;
        break;
      case Code::Fonction:
        if (!Appelle_Fonction(plan, ins, d)) return false;
        break;
    }
  }
  return true;
}

// The final token of a replay: text, type letter, value.
void Jeton_Final(const Plan_Reduction& plan, const Expression_Lexee& e, std::string& texte,
                 char& type, Valeur_Jeton& valeur) {
  const Registre_Valeur& r = g_registres[plan.Final];
  type = plan.Type_Final;
  switch (plan.Genre) {
    case Genre_Final::Jeton_Initial:
      texte = e.Jetons[plan.Final];
      valeur = e.Valeurs[plan.Final];
      break;
    case Genre_Final::Nombre:
      if (r.Est_Entier)
        Ecrit_Entier(r.Entier, texte, valeur);
      else
        Ecrit_Nombre(r.Brut, texte, valeur);
      break;
    case Genre_Final::Texte:
      if (r.Texte == &g_textes[plan.Final])
        texte.swap(g_textes[plan.Final]);  // the register's text is not needed any more
      else
        texte = *r.Texte;
      valeur = Valeur_Jeton{};
      break;
    case Genre_Final::Logique:
      texte.assign(1, r.Logique ? 'T' : 'F');
      valeur = Valeur_Jeton{};
      break;
  }
}

// ---------------------------------------------------------------- signatures
[[gnu::noinline]] void Resout_Noms(Expression_Lexee& e) {
  Resolution_Noms& r = e.Resolution;
  r.Generation = Generation_Variables;
  r.Contexte = Contexte_Variables();
  r.Planifiable = true;
  r.Signature = 0;
  for (size_t j = 0; j < e.Positions_Noms.size(); ++j) {
    int32_t k = 0;
    r.Index[j] = 0;
    if (!Cherche_Variable_Vue(e.Jetons[e.Positions_Noms[j]], k)) continue;
    const int32_t type = Table_Variables[static_cast<size_t>(k)].Code_Type;
    // The variable pass computes system values (with their effects): no plan.
    if ((type == 2 && e.Nom_Systeme[j] == 1) || (type == 3 && e.Nom_Systeme[j] == 2) || type < 0 ||
        type > 15) {
      r.Planifiable = false;
      return;
    }
    r.Index[j] = k;
    r.Signature |= static_cast<uint64_t>(type) << (4 * j);
  }
}

Plan_Reduction* Cherche_Plan(Expression_Lexee& e, Mode_Plan mode, uint64_t signature) {
  for (auto& p : e.Plans)
    if (p->Mode == mode && p->Signature == signature) return p.get();
  return nullptr;
}

}  // namespace

void Note_Etape(Etape_Plan etape, size_t p) {
  if (Plan_Enregistre != nullptr) Plan_Enregistre->Etape(etape, p);
}

void Note_Fonction(size_t p, int nombre, const Fonction_Enregistree* f, char type_resultat) {
  if (Plan_Enregistre != nullptr) Plan_Enregistre->Fonction(p, nombre, f, type_resultat);
}

void Note_Hors_Plan() {
  if (Plan_Enregistre != nullptr) Plan_Enregistre->Valide = false;
}

namespace {

[[gnu::noinline]] void Commence_Enregistrement(Expression_Lexee& e, Mode_Plan mode, uint64_t signature) {
  g_enregistreur.Commence(e, mode, signature);
  Plan_Enregistre = &g_enregistreur;
}

// The plan replayed for e, or null (no plan fits, or its replay gave up; a
// recording may then be under way).
const Plan_Reduction* Rejoue_Pour(Expression_Lexee& e, Mode_Plan mode) {
  Plan_Enregistre = nullptr;
  if (Plans_Desactives || !e.Planifiable || Separateur_Decimal != '.' || Separateur_Est_Point != 1)
    return nullptr;
  Resolution_Noms& r = e.Resolution;
  if (r.Generation != Generation_Variables || r.Contexte != Contexte_Variables())
    Resout_Noms(e);
  if (!r.Planifiable) return nullptr;
  Plan_Reduction* plan = Cherche_Plan(e, mode, r.Signature);
  if (plan != nullptr && plan->Pret) {
    if (!Rejoue(*plan, e, r.Index)) {
      Rend_Cession();
      ++Stats_Plans.Abandons;
      return nullptr;
    }
    g_cession.Registre = nullptr;  // a text taken by the replay stays with its result
    ++Stats_Plans.Rejoues;
    return plan;
  }
  if (plan != nullptr && plan->Echecs >= kMax_Echecs) return nullptr;
  Commence_Enregistrement(e, mode, r.Signature);
  return nullptr;
}

// What the full algorithm leaves besides the list.
void Etat_Final() {
  Erreur_Evaluation = 0;
  Reduction_Effectuee = 0;
  Expression_Sans_ADR = false;
  Variables_Remplacees = false;
}

// The list holding the final token of the replayed plan.
void Pose_Jeton_Final(const Plan_Reduction& plan, const Expression_Lexee& e) {
  SL_Express.resize(1);
  Types_Express.resize(1);
  Valeurs_Express.resize(1);
  Jeton_Final(plan, e, SL_Express[0], Types_Express[0], Valeurs_Express[0]);
  Etat_Final();
}

}  // namespace

bool Evalue_Chaine_Par_Plan_Dans(Expression_Lexee& e, int32_t index) {
  std::string* cible = Chaine_Variable(index);
  if (cible == nullptr) return false;
  g_cession = Cession_Chaine{cible, index, nullptr, 0};
  struct Fin {
    ~Fin() {
      Rend_Cession();  // only when the replay did not end (an exception)
      g_cession = Cession_Chaine{};
    }
  } fin;
  return Evalue_Par_Plan(e, Mode_Plan::Numerique);
}

bool Evalue_Par_Plan(Expression_Lexee& e, Mode_Plan mode) {
  const Plan_Reduction* plan = Rejoue_Pour(e, mode);
  if (plan == nullptr) return false;
  Pose_Jeton_Final(*plan, e);
  return true;
}

int Valeur_Par_Plan(Expression_Lexee& e, Mode_Plan mode, double& nombre, bool& logique) {
  const Plan_Reduction* plan = Rejoue_Pour(e, mode);
  if (plan == nullptr) return 0;
  const Registre_Valeur& r = g_registres[plan->Final];
  if (mode == Mode_Plan::Numerique && plan->Genre == Genre_Final::Nombre) {
    nombre = r.Est_Entier ? static_cast<double>(r.Entier) : static_cast<double>(r.Valeur);
    Resultat_Relu_Valide = !r.Est_Entier;
    Resultat_Relu = r.Valeur;
  } else if (mode == Mode_Plan::Numerique && plan->Genre == Genre_Final::Jeton_Initial &&
             plan->Type_Final == 'N' && e.Valeurs[plan->Final].Etat == 1) {
    nombre = static_cast<double>(e.Valeurs[plan->Final].Valeur);
  } else if (mode == Mode_Plan::Logique && plan->Genre == Genre_Final::Logique) {
    logique = r.Logique;
  } else {
    Pose_Jeton_Final(*plan, e);
    return 1;
  }
  Vide_Expression();
  Etat_Final();
  return 2;
}

void Abandon_Enregistrement() {
  Enregistreur_Plan* en = Plan_Enregistre;
  Plan_Enregistre = nullptr;
  if (en == nullptr || en->Epoque != Epoque_Cache_Lexeur) return;
  Expression_Lexee& e = *en->Entree;
  Plan_Reduction* plan = Cherche_Plan(e, en->Mode, en->Signature);
  if (plan == nullptr) {
    e.Plans.push_back(Plan_Possede(new Plan_Reduction()));
    plan = e.Plans.back().get();
    plan->Mode = en->Mode;
    plan->Signature = en->Signature;
  }
  if (plan->Echecs < kMax_Echecs) ++plan->Echecs;
}

void Fin_Enregistrement() {
  Enregistreur_Plan* en = Plan_Enregistre;
  if (en == nullptr) return;
  if (!en->Valide || en->Epoque != Epoque_Cache_Lexeur || Erreur_Evaluation != 0 ||
      SL_Express.size() != 1 || en->Registre.size() != 1 || Types_Express.size() != 1 ||
      Valeurs_Express.size() != 1) {
    Abandon_Enregistrement();
    return;
  }
  Expression_Lexee& e = *en->Entree;
  // The final register, loaded when it is a variable's token left as it was.
  const uint16_t f = en->Registre[0];
  const char type = Types_Express[0];
  Genre_Final genre = Genre_Final::Jeton_Initial;
  if (en->Ecrit[f]) {
    genre = type == 'N' ? Genre_Final::Nombre : type == 'T' ? Genre_Final::Texte : Genre_Final::Logique;
  } else if (e.Types[f] == 'V' && type != 'V') {
    en->Operande(0);
    genre = type == 'N' ? Genre_Final::Nombre : Genre_Final::Texte;
  }
  if (!en->Valide) {
    Abandon_Enregistrement();
    return;
  }
  Plan_Possede nouveau(new Plan_Reduction());
  nouveau->Mode = en->Mode;
  nouveau->Signature = en->Signature;
  nouveau->Pret = true;
  nouveau->Code_Plan = en->Charges;
  nouveau->Code_Plan.insert(nouveau->Code_Plan.end(), en->Code_Plan.begin(), en->Code_Plan.end());
  nouveau->Arguments = en->Arguments;
  nouveau->Final = f;
  nouveau->Genre = genre;
  nouveau->Type_Final = type;

  // The replay must give the token that the full algorithm gave (a result
  // that differs by design from call to call is not compared; its functions
  // are then not called twice). The check leaves the evaluator's flags as the
  // full algorithm left them.
  bool juste = en->Aleatoire;
  if (!juste) {
    const uint8_t erreur = Erreur_Evaluation;
    const std::string message = Message_Erreur_Evaluation;
    try {
      if (Rejoue(*nouveau, e, e.Resolution.Index)) {
        std::string texte;
        char t = 0;
        Valeur_Jeton v;
        Jeton_Final(*nouveau, e, texte, t, v);
        juste = texte == SL_Express[0] && t == type;
        if (juste && v.Etat == 1 && Valeurs_Express[0].Etat == 1)
          juste = v.Valeur == Valeurs_Express[0].Valeur;
      }
    } catch (...) {
      juste = false;
    }
    Erreur_Evaluation = erreur;
    Message_Erreur_Evaluation = message;
  }
  if (!juste) {
    ++Stats_Plans.Refus;
    Abandon_Enregistrement();
    return;
  }
  Plan_Enregistre = nullptr;
  Plan_Reduction* ancien = Cherche_Plan(e, en->Mode, en->Signature);
  if (ancien != nullptr)
    *ancien = std::move(*nouveau);
  else
    e.Plans.push_back(std::move(nouveau));
  ++Stats_Plans.Plans;
}
