// Assignment, SUB calls and declarations: the statements without a keyword
// (assignment, label line, SUB call, user-declared command) and the
// declaration statements.
// Keywords: DIM, DIM_LOCAL, FREE, POKE, END_SUB, EXIT_SUB
#include <string_view>

#include "common/cp1252.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "interpreter/executor/memoire_instruction.h"

double Numerique(std::string_view texte, bool& faute) {
  double v = Evalue_Expression_Numerique(texte);
  faute = Erreur_Evaluation != 0;
  return v;
}

std::string Chaine(std::string_view texte, bool& faute) {
  std::string r = Evalue_Expression_Chaine(texte);
  faute = Erreur_Evaluation != 0;
  return r;
}

int32_t Entier_32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Evaluates a value by the target's type and writes it into entry index
// (element i, j for arrays): error 29 or 52 on a fault.
void Affecte_Cible(int32_t index, int32_t type, int32_t i, int32_t j, std::string_view droite) {
  bool faute;
  switch (type) {
    case 1: case 4: case 7: {
      double x = Numerique(droite, faute);
      if (faute) { Erreur_Execution(29); return; }
      const int32_t v = Entier_32(Arrondi(x));
      if (type == 1) Ecrit_Valeur_Entiere(index, v);
      else if (type == 4) Ecrit_Element_Entier_1D(index, i, v);
      else Ecrit_Element_Entier_2D(index, i, j, v);
      return;
    }
    case 3: case 6: case 9: {
      double x = Numerique(droite, faute);
      if (faute) { Erreur_Execution(29); return; }
      if (type == 3) Ecrit_Valeur_Reelle(index, x);
      else if (type == 6) Ecrit_Element_Reel_1D(index, i, x);
      else Ecrit_Element_Reel_2D(index, i, j, x);
      return;
    }
    default: {
      std::string s = Chaine(droite, faute);
      if (faute) { Erreur_Execution(52); return; }
      if (type == 2) Ecrit_Valeur_Chaine(index, s);
      else if (type == 5) Ecrit_Element_Chaine_1D(index, i, s);
      else Ecrit_Element_Chaine_2D(index, i, j, s);
      return;
    }
  }
}

// The same with a prepared right side.
void Affecte_Cible_Preparee(int32_t index, int32_t type, int32_t i, int32_t j, Expression_Preparee& droite) {
  switch (type) {
    case 1: case 4: case 7: {
      double x = Evalue_Valeur_Numerique(droite);
      if (Erreur_Evaluation != 0) { Erreur_Execution(29); return; }
      const int32_t v = Entier_32(Arrondi(x));
      if (type == 1) Ecrit_Valeur_Entiere(index, v);
      else if (type == 4) Ecrit_Element_Entier_1D(index, i, v);
      else Ecrit_Element_Entier_2D(index, i, j, v);
      return;
    }
    case 3: case 6: case 9: {
      double x = Evalue_Valeur_Numerique(droite);
      if (Erreur_Evaluation != 0) { Erreur_Execution(29); return; }
      if (type == 3) {
        Ecrit_Valeur_Reelle(index, x);
        Note_Relu_Variable(index);
      } else if (type == 6) Ecrit_Element_Reel_1D(index, i, x);
      else Ecrit_Element_Reel_2D(index, i, j, x);
      return;
    }
    default: {
      if (type == 2 && Affecte_Expression_Chaine(droite, index)) {
        if (Erreur_Evaluation != 0) Erreur_Execution(52);
        return;
      }
      std::string s = Evalue_Expression_Chaine(droite);
      if (Erreur_Evaluation != 0) { Erreur_Execution(52); return; }
      if (type == 2) Ecrit_Valeur_Chaine(index, s);
      else if (type == 5) Ecrit_Element_Chaine_1D(index, i, s);
      else Ecrit_Element_Chaine_2D(index, i, j, s);
      return;
    }
  }
}

namespace {

bool Memoire_Valide(const Memoire_Instruction& m) {
  return m.Prete && m.Entiers[2] <= 1 && m.Generation == Generation_Variables &&
         m.Contexte == Contexte_Variables() && m.Entiers[5] == Form1->Longueur_Max_Nom;
}
void Remplit_Memoire(Memoire_Instruction& m, int32_t index, int32_t type, int32_t genre) {
  m.Prete = true;
  m.Generation = Generation_Variables;
  m.Contexte = Contexte_Variables();
  m.Entiers[0] = index;
  m.Entiers[1] = type;
  m.Entiers[2] = genre;  // 0 scalar, 1 one index
  m.Entiers[5] = Form1->Longueur_Max_Nom;
}

std::string_view Sans_Bords(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && Est_Blanc(s[a])) ++a;
  while (b > a && Est_Blanc(s[b - 1])) --b;
  return s.substr(a, b - a);
}


// Bounds of an array entry (the sizes of its element type).
int32_t Taille_Tableau(const Tableau_Variables& v) {
  switch (v.Code_Type) {
    case 4: case 7: return v.Taille_Entiers;
    case 5: case 8: return v.Taille_Chaines;
    default: return v.Taille_Reels;
  }
}
int32_t Colonnes_Tableau(const Tableau_Variables& v) {
  switch (v.Code_Type) {
    case 7: return v.Colonnes_Entiers;
    case 8: return v.Colonnes_Chaines;
    default: return v.Colonnes_Reels;
  }
}

// ---------------------------------------------------------------- assignment

enum Suite { kFait, kLabel, kSub };

// The assignment at the first "=" (position p): kFait when it was one (or
// raised an error), else where the no-keyword path goes on.
Suite Affectation(size_t p) {
  TForm1& f = *Form1;
  const std::string_view gauche = Sans_Bords(std::string_view(f.Instruction_Courante).substr(0, p));
  int32_t index = 0;
  if (!gauche.empty() && gauche.back() == ')') {
    const size_t q = gauche.find('(');
    if (q == std::string_view::npos) { Erreur_Execution(27); return kFait; }
    const std::string nom(gauche.substr(0, q));
    if (!Nom_Variable_Valide(nom)) { Erreur_Execution(27); return kFait; }
    if (!Cherche_Variable(nom, index)) { Erreur_Execution(28); return kFait; }
    const int32_t type = Table_Variables[static_cast<size_t>(index)].Code_Type;
    const std::string_view indices = gauche.substr(q + 1, gauche.size() - q - 2);
    int64_t i = 0, j = 0;
    bool faute;
    if (type >= 4 && type <= 6) {
      Memoire_Instruction& m = Memoire_Instruction_Courante();
      Remplit_Memoire(m, index, type, 1);
      m.Expressions[1].Change(indices);
      m.Expressions[0].Change(std::string_view(f.Instruction_Ecrite).substr(p + 1));
      i = Arrondi(Numerique(indices, faute));
      if (faute) { Erreur_Execution(29); return kFait; }
      const Tableau_Variables& v = Table_Variables[static_cast<size_t>(index)];
      if (i < 0 || i > static_cast<int64_t>(Taille_Tableau(v)) - 1) { Erreur_Execution(30); return kFait; }
    } else if (type >= 7 && type <= 9) {
      const size_t c = Virgule_Niveau_Zero(indices);
      if (c == std::string_view::npos) { Erreur_Execution(31); return kFait; }
      i = Arrondi(Numerique(indices.substr(0, c), faute));
      if (faute) { Erreur_Execution(29); return kFait; }
      j = Arrondi(Numerique(indices.substr(c + 1), faute));
      if (faute) { Erreur_Execution(29); return kFait; }
      const Tableau_Variables& v = Table_Variables[static_cast<size_t>(index)];
      if (i < 0 || i > static_cast<int64_t>(Taille_Tableau(v)) - 1 || j < 0 ||
          j > static_cast<int64_t>(Colonnes_Tableau(v)) - 1) {
        Erreur_Execution(30);
        return kFait;
      }
    } else {
      return kLabel;  // a scalar followed by parentheses
    }
    Affecte_Cible(index, type, static_cast<int32_t>(i), static_cast<int32_t>(j),
            std::string_view(f.Instruction_Ecrite).substr(p + 1));
    return kFait;
  }
  const std::string nom(gauche);
  if (!Nom_Variable_Valide(nom)) return kSub;
  if (!Cherche_Variable(nom, index)) { Erreur_Execution(28); return kFait; }
  const int32_t type = Table_Variables[static_cast<size_t>(index)].Code_Type;
  if (type < 1 || type > 3) return kLabel;  // an array without index
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  Remplit_Memoire(m, index, type, 0);
  m.Expressions[0].Change(std::string_view(f.Instruction_Ecrite).substr(p + 1));
  Affecte_Cible_Preparee(index, type, 0, 0, m.Expressions[0]);
  return kFait;
}

// ---------------------------------------------------------------- SUB call

// Number of arguments written: commas outside parentheses and quotes plus one,
// none for an empty list.
int32_t Nombre_Arguments(const std::string& liste) {
  if (liste.empty()) return 0;
  int32_t n = 1;
  std::string reste = liste;
  for (int32_t c; (c = Position_Virgule_Entre_Parametres(reste)) > 0;) {
    ++n;
    reste.erase(0, static_cast<size_t>(c));
  }
  return n;
}

// A SUB call statement keeps in its memory the SUB entry (Entiers[0]), the
// argument count (Entiers[3]) and, one per parameter, the text of its
// argument (the last argument serves every further parameter).
constexpr int32_t kGenre_Appel_Sub = 2;

// Evaluates the arguments 1 to nombre of the call kept in m into the
// parameters; false after an error.
bool Passe_Arguments(const Tableau_Sub& sub, Memoire_Instruction& m, int32_t nombre) {
  for (int32_t k = 1; k <= nombre; ++k) {
    const std::string& nom = sub.Noms_Parametres[static_cast<size_t>(k)];
    const int32_t type = sub.Types_Parametres[static_cast<size_t>(k)];
    Expression_Preparee& argument = m.Liste[static_cast<size_t>(k) - 1];
    if (type == 2) {
      std::string s = Evalue_Expression_Chaine(argument);
      if (Erreur_Evaluation != 0) { Erreur_Execution(29); return false; }
      int32_t index;
      if (!Cherche_Variable(nom, index)) { Erreur_Execution(28); return false; }
      Ecrit_Valeur_Chaine(index, s);
    } else {
      double x = Evalue_Expression_Numerique(argument);
      if (Erreur_Evaluation != 0) { Erreur_Execution(29); return false; }
      int32_t index;
      if (!Cherche_Variable(nom, index)) { Erreur_Execution(28); return false; }
      if (type == 1)
        Ecrit_Valeur_Entiere(index, Entier_32(Arrondi(x)));
      else
        Ecrit_Valeur_Reelle(index, x);
    }
  }
  return true;
}

// Enters SUB entry e once its parameters are set.
void Entre_Sub(int32_t e, int32_t nombre_arguments) {
  TForm1& f = *Form1;
  const Tableau_Sub& sub = Table_Sub[static_cast<size_t>(e)];
  if (nombre_arguments != sub.Nombre_Parametres) { Erreur_Execution(156); return; }
  // The call stack holds 1000 calls; a deeper call is refused.
  if (Nombre_Retours_Sub >= kMax_Appels_Sub) { Erreur_Structure(27); return; }
  Dans_Sub = 1;
  Index_Sub_Courante = e;
  Nom_Sub_Courante = sub.Nom_Sub;
  ++Nombre_Retours_Sub;
  Pile_Retours_Sub[static_cast<size_t>(Nombre_Retours_Sub)] = f.Ligne_Courante;
  Liste_Sub_Appelees.push_back(sub.Nom_Sub);
  f.Suite_Sur_Ligne = 0;
  f.Ligne_Courante = sub.Ligne_Sub;
}

// The call kept in m, when it is still the one its statement makes.
bool Appel_Memorise(const Memoire_Instruction& m) {
  return m.Prete && m.Entiers[2] == kGenre_Appel_Sub && m.Generation == Generation_Sub &&
         m.Entiers[5] == Form1->Longueur_Max_Nom;
}

void Appel_Sub_Memorise(Memoire_Instruction& m) {
  const int32_t e = m.Entiers[0];
  const int32_t nombre_arguments = m.Entiers[3];
  const Tableau_Sub& sub = Table_Sub[static_cast<size_t>(e)];
  if (Passe_Arguments(sub, m, sub.Nombre_Parametres)) Entre_Sub(e, nombre_arguments);
}

// Calls SUB entry e with the argument list: false when the statement is no
// SUB call after all (more arguments than parameters; the arguments before
// the last parameter's are still evaluated into their parameters). A call
// whose statement has no "=" is kept in the statement's memory.
bool Appel_Sub(int32_t e, const std::string& liste, bool memorisable) {
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  const Tableau_Sub& sub = Table_Sub[static_cast<size_t>(e)];
  const int32_t n = sub.Nombre_Parametres;
  m.Prete = false;
  m.Liste.resize(static_cast<size_t>(std::max(n, 0)));
  std::string reste = liste;
  bool trop = false;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t c = Position_Virgule_Entre_Parametres(reste);
    if (c > 0) {
      if (k == n) {
        trop = true;
        break;
      }
      m.Liste[static_cast<size_t>(k) - 1].Change(std::string_view(reste).substr(0, static_cast<size_t>(c) - 1));
      reste.erase(0, static_cast<size_t>(c));
    } else {
      m.Liste[static_cast<size_t>(k) - 1].Change(reste);
    }
  }
  // An error in those arguments still ends the statement.
  if (trop) return !Passe_Arguments(sub, m, n - 1);
  m.Entiers[0] = e;
  m.Entiers[2] = kGenre_Appel_Sub;
  m.Entiers[3] = Nombre_Arguments(liste);
  m.Entiers[5] = Form1->Longueur_Max_Nom;
  m.Generation = Generation_Sub;
  m.Prete = memorisable;
  if (Passe_Arguments(sub, m, n)) Entre_Sub(e, m.Entiers[3]);
  return true;
}

// ---------------------------------------------------------------- user-declared command

Modele Modele_Commande(int32_t n) {
  switch (n) {
    case 1: return Modele::Un;
    case 2: return Modele::Deux;
    case 3: return Modele::Trois;
    case 4: return Modele::Quatre;
    case 5: return Modele::Cinq;
    case 6: return Modele::Six;
    default: return Modele::Zero;
  }
}

// ---------------------------------------------------------------- DIM, DIM_LOCAL

// Largest number of elements one array may take; a larger DIM is refused with
// error 39 instead of exhausting memory.
constexpr int64_t kValeurs_Max = int64_t{1} << 24;

// SUBs whose call may have made locals (by SUB entry): END_SUB looks for locals
// to delete only then. A mark left over from an earlier run costs one search.
std::vector<uint8_t> g_locaux_possibles;

void Marque_Locaux() {
  const size_t e = static_cast<size_t>(Index_Sub_Courante < 0 ? 0 : Index_Sub_Courante);
  if (g_locaux_possibles.size() <= e) g_locaux_possibles.resize(e + 1, 0);
  g_locaux_possibles[e] = 1;
}

// Makes the scalar variable nom, of the type its last character gives.
void Cree_Scalaire(const std::string& nom) {
  if (nom.back() == '%')
    Cree_Variable_Entiere(nom);
  else if (nom.back() == '$')
    Cree_Variable_Chaine(nom);
  else
    Cree_Variable_Reelle(nom);
}

// Declares one DIM item; false after an error.
bool Declare(const std::string& item, bool local) {
  int32_t index;
  auto existe = [local, &index](const std::string& nom) {
    return local ? Cherche_Variable_Locale(nom, index) : Variable_Existe(nom);
  };
  auto nom_complet = [local](const std::string& nom) {
    if (!local) return nom;
    Marque_Locaux();
    return Nom_Sub_Courante + "!" + nom;
  };
  if (item.empty() || item.back() != ')') {
    if (!Nom_Variable_Valide(item)) { Erreur_Execution(27); return false; }
    if (existe(item)) { Erreur_Execution(35); return false; }
    const Creation_Locale creation(local);
    Cree_Scalaire(nom_complet(item));
    return true;
  }
  const size_t q = item.find('(');
  if (q == std::string::npos) { Erreur_Execution(27); return false; }
  const std::string nom = item.substr(0, q);
  if (!Nom_Variable_Valide(nom)) { Erreur_Execution(27); return false; }
  if (existe(nom)) { Erreur_Execution(35); return false; }
  const size_t r = item.find(')');
  const std::string bornes = r > q ? Trim(std::string_view(item).substr(q + 1, r - q - 1)) : std::string();
  size_t virgules = 0;
  for (char c : bornes) virgules += c == ',';
  if (virgules >= 2) { Erreur_Execution(36); return false; }
  const bool deux = virgules == 1;
  const char suffixe = nom.back();
  const int32_t type = (suffixe == '%' ? 4 : suffixe == '$' ? 5 : 6) + (deux ? 3 : 0);
  if (!local && Est_Nom_Reserve(nom, type)) { Erreur_Execution(37); return false; }
  bool faute;
  int64_t b1 = 0, b2 = 0;
  if (deux) {
    const size_t c = bornes.find(',');
    b1 = Arrondi(Numerique(Trim(std::string_view(bornes).substr(0, c)), faute));
    if (faute) { Erreur_Execution(46); return false; }
    b2 = Arrondi(Numerique(Trim(std::string_view(bornes).substr(c + 1)), faute));
    if (faute) { Erreur_Execution(46); return false; }
  } else {
    b1 = Arrondi(Numerique(bornes, faute));
    if (faute) { Erreur_Execution(46); return false; }
  }
  // A bound is 0 or more.
  if (b1 < 0 || b2 < 0) { Erreur_Execution(38); return false; }
  if (b1 >= kValeurs_Max || b2 >= kValeurs_Max || (b1 + 1) * (b2 + 1) > kValeurs_Max) {
    Erreur_Execution(39);
    return false;
  }
  const std::string complet = nom_complet(nom);
  const int32_t i1 = static_cast<int32_t>(b1), i2 = static_cast<int32_t>(b2);
  const Creation_Locale creation(local);
  switch (type) {
    case 4: Cree_Tableau_Entier_1D(complet, i1); break;
    case 5: Cree_Tableau_Chaine_1D(complet, i1); break;
    case 6: Cree_Tableau_Reel_1D(complet, i1); break;
    case 7: Cree_Tableau_Entier_2D(complet, i1, i2); break;
    case 8: Cree_Tableau_Chaine_2D(complet, i1, i2); break;
    default: Cree_Tableau_Reel_2D(complet, i1, i2); break;
  }
  return true;
}

void Declare_Liste(bool local) {
  std::string liste = Form1->Parametre1;
  std::string item;
  while (Extrait_Gauche_DIM(liste, item))
    if (!Declare(item, local)) return;
}

void Bloc_DIM() { Declare_Liste(false); }

// A DIM_LOCAL of scalars keeps in its memory the full names of its locals
// for the SUB it ran in (Entiers[0]), so that each call makes them without
// reading the list again; the names are checked and made in the same order.
void Bloc_DIM_LOCAL() {
  if (Dans_Sub == 0) { Erreur_Execution(153); return; }
  Memoire_Instruction& m = Memoire_Instruction_Courante();
  if (!(m.Prete && m.Generation == Generation_Sub && m.Entiers[0] == Index_Sub_Courante &&
        m.Entiers[5] == Form1->Longueur_Max_Nom)) {
    m.Prete = false;
    m.Liste.clear();
    std::string liste = Form1->Parametre1;
    std::string item;
    bool scalaires = true;
    while (scalaires && Extrait_Gauche_DIM(liste, item)) {
      scalaires = !item.empty() && item.back() != ')' && Nom_Variable_Valide(item);
      if (scalaires) m.Liste.emplace_back(Nom_Sub_Courante + "!" + item);
    }
    if (!scalaires) {
      m.Liste.clear();
      Declare_Liste(true);
      return;
    }
    m.Prete = true;
    m.Generation = Generation_Sub;
    m.Entiers[0] = Index_Sub_Courante;
    m.Entiers[5] = Form1->Longueur_Max_Nom;
  }
  for (const Expression_Preparee& local : m.Liste) {
    const std::string& nom = local.Texte();
    int32_t index;
    if (Cherche_Variable_Exacte(nom, index)) { Erreur_Execution(35); return; }
    Marque_Locaux();
    const Creation_Locale creation;
    Cree_Scalaire(nom);
  }
}

// ---------------------------------------------------------------- FREE, POKE

void Bloc_FREE() {
  std::string nom, message;
  int32_t type = 0, index2 = 0, index1 = 0, index = 0;
  if (!Analyse_Cible_Affectation(Form1->Parametre1, nom, type, message, index2, index1, index)) {
    Erreur_Execution(28);
    return;
  }
  Supprime_Variable(index);
}

void Bloc_POKE() {
  TForm1& f = *Form1;
  bool faute;
  double adresse = Numerique(f.Parametre1, faute);
  if (faute) { Erreur_Execution(46); return; }
  if (!(adresse > 0)) { Erreur_Execution(72); return; }
  double valeur = Numerique(f.Parametre2, faute);
  if (faute) { Erreur_Execution(29); return; }
  if (!(valeur >= 0 && valeur <= 255)) { Erreur_Execution(75); return; }
  // An address that names no variable's storage is refused like an address of 0.
  if (!Poke_Octet(Arrondi(adresse), static_cast<uint8_t>(Arrondi(valeur)))) Erreur_Execution(72);
}

// ---------------------------------------------------------------- END_SUB, EXIT_SUB

void Bloc_END_SUB() {
  TForm1& f = *Form1;
  if (Nombre_Retours_Sub == 0) { Erreur_Execution(152); return; }
  // The SUB's locals go; its parameters stay with their last values.
  const size_t marque = static_cast<size_t>(Index_Sub_Courante < 0 ? 0 : Index_Sub_Courante);
  if (marque < g_locaux_possibles.size() && g_locaux_possibles[marque]) {
    g_locaux_possibles[marque] = 0;
    // Locals that are no longer the table's last entries are looked for by name.
    if (!Supprime_Locaux_Fin()) {
      const std::string prefixe = Nom_Sub_Courante + "!";
      for (int32_t k = 1; k < Prochaine_Variable && static_cast<size_t>(k) < Table_Variables.size();) {
        const std::string& nom = Table_Variables[static_cast<size_t>(k)].Nom;
        if (Commence_Par(nom, prefixe) && !Est_Parametre_Sub(nom, Index_Sub_Courante))
          Supprime_Variable(k);
        else
          ++k;
      }
    }
  }
  f.Ligne_Courante = Pile_Retours_Sub[static_cast<size_t>(Nombre_Retours_Sub)];
  --Nombre_Retours_Sub;
  if (!Liste_Sub_Appelees.empty()) Liste_Sub_Appelees.pop_back();
  if (Nombre_Retours_Sub == 0) {
    Dans_Sub = 0;
  } else if (!Liste_Sub_Appelees.empty()) {
    Nom_Sub_Courante = Liste_Sub_Appelees.back();
    Index_Sub_Courante = Entree_Sub_Par_Nom(Nom_Sub_Courante);
  }
}

}  // namespace

int Chemin_Sans_Mot_Cle() {
  TForm1& f = *Form1;
  {
    Memoire_Instruction& m = Memoire_Instruction_Courante();
    if (Appel_Memorise(m)) {
      Appel_Sub_Memorise(m);
      return kSans_Mot_Cle_Fait;
    }
    if (Memoire_Valide(m)) {
      const int32_t index = m.Entiers[0], type = m.Entiers[1];
      if (m.Entiers[2] == 0) {
        Affecte_Cible_Preparee(index, type, 0, 0, m.Expressions[0]);
        return kSans_Mot_Cle_Fait;
      }
      const int64_t i = Arrondi(Evalue_Valeur_Numerique(m.Expressions[1]));
      if (Erreur_Evaluation != 0) { Erreur_Execution(29); return kSans_Mot_Cle_Fait; }
      const Tableau_Variables& v = Table_Variables[static_cast<size_t>(index)];
      if (i < 0 || i > static_cast<int64_t>(Taille_Tableau(v)) - 1) { Erreur_Execution(30); return kSans_Mot_Cle_Fait; }
      Affecte_Cible_Preparee(index, type, static_cast<int32_t>(i), 0, m.Expressions[0]);
      return kSans_Mot_Cle_Fait;
    }
  }
  const std::string& u = f.Instruction_Courante;
  const std::string& w = f.Instruction_Ecrite;
  Suite suite = kLabel;
  const size_t p = u.find('=');
  if (p != std::string::npos) {
    suite = Affectation(p);
    if (suite == kFait) return kSans_Mot_Cle_Fait;
  }
  // Label line.
  if (suite == kLabel && u.size() >= 2 && u.back() == ':' &&
      Controle_Label(u.substr(0, u.size() - 1)))
    return kSans_Mot_Cle_Fait;
  // SUB call.
  if (!w.empty() && w.back() == ')') {
    const size_t q = w.find('(');
    if (q != std::string::npos) {
      // The name in upper case (upper-casing keeps every position).
      const std::string nom = u.substr(0, q);
      if (Nom_Variable_Valide(nom)) {
        const int32_t e = Entree_Sub_Par_Nom(nom);
        if (e != 0 && Appel_Sub(e, w.substr(q + 1, w.size() - q - 2), p == std::string::npos))
          return kSans_Mot_Cle_Fait;
      }
    }
  }
  // User-declared command: the last declared name equal to the first word.
  if (Nombre_Commandes_Librairie > 0) {
    const size_t b = u.find(' ');
    const std::string_view mot = b == std::string::npos ? std::string_view(u) : std::string_view(u).substr(0, b);
    const int32_t trouve = Entree_Declaree(Table_Commandes_Librairie, Nombre_Commandes_Librairie, mot);
    if (trouve != 0) {
      f.Code_Instruction = kCode_Commande_Utilisateur;
      Index_Commande_Courante = trouve;
      const int32_t n = Table_Commandes_Librairie[static_cast<size_t>(trouve)].Nombre_Arguments;
      if (!Applique_Modele(Modele_Commande(n))) return kSans_Mot_Cle_Fait;
      return kSans_Mot_Cle_Commande;
    }
  }
  return kSans_Mot_Cle_Inconnu;
}

void Enregistre_Blocs_Affectation() {
  Enregistre_Bloc(3003, Bloc_DIM);
  Enregistre_Bloc(9045, Bloc_DIM_LOCAL);
  Enregistre_Bloc(4023, Bloc_FREE);
  Enregistre_Bloc(4024, Bloc_POKE);
  Enregistre_Bloc(7025, Bloc_END_SUB);  // END_SUB, EXIT_SUB
}
