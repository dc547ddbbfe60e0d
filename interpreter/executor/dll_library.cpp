// DLL extensions: the library of DLL_ON (called by DLL_CALL0 .. DLL_CALL6),
// library slots and the commands and functions declared in them.
// Keywords: DLL_ON, DLL_OFF, LIBRARY, COMMAND, FUNCTION, DLL_PROCEDURE, and
// every command a program declared (code 99999).
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/librairies_programme.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/librairies.h"

namespace {

// Highest library number, itself allowed. Numbers index Table_Librairies directly from 0, so the
// table can reach 10001 entries.
constexpr int32_t kMax_Numero = 10000;

// Holds one library at a time: a second DLL_ON gets error 138 until DLL_OFF. The name is evaluated
// first, so a bad expression gives 52 even while a library is loaded. DLL_Chargee becomes 1 only
// once the module is loaded.
void Bloc_DLL_ON() {
  bool faute;
  const std::string nom = Chaine(Form1->Parametre1, faute);
  if (faute) { Erreur_Execution(52); return; }
  if (DLL_Chargee == 1) { Erreur_Execution(138); return; }
  Module_DLL = Charge_Module_Programme(nom);
  if (Module_DLL == nullptr) { Erreur_Execution(136); return; }
  DLL_Chargee = 1;
}

void Bloc_DLL_OFF() {
  if (DLL_Chargee == 0) { Erreur_Execution(137); return; }
  DLL_Chargee = 0;
  Libere_Module(Module_DLL);
  Module_DLL = nullptr;
}

// Only records a file name under a number; the file is loaded later, by the first declared command
// that needs it. A number that already has a name is refused with 178.
void Bloc_LIBRARY() {
  TForm1& f = *Form1;
  bool faute;
  const double v = Numerique(f.Parametre1, faute);
  if (faute) { Erreur_Execution(46); return; }
  // Rounded before the range test, half to even: 2.5 names library 2, and -0.5 becomes 0 and is
  // accepted.
  const int64_t n = Arrondi(v);
  if (n < 0 || n > kMax_Numero) { Erreur_Execution(177); return; }
  // The table only grows, to n + 1 entries because n is itself an index: LIBRARY 12 after a
  // capacity of 5 gives indexes 0 to 12.
  if (n > f.Capacite_Librairies) {
    f.Capacite_Librairies = static_cast<int32_t>(n);
    Table_Librairies.resize(static_cast<size_t>(n) + 1);
  }
  const std::string nom = Chaine(f.Parametre2, faute);
  if (faute) { Erreur_Execution(52); return; }
  Tableau_Librairie& l = Table_Librairies[static_cast<size_t>(n)];
  if (!l.Nom_Fichier.empty()) { Erreur_Execution(178); return; }
  l.Nom_Fichier = nom;
}

// COMMAND and FUNCTION: the same steps on their own table; hors_limites is
// the error of a library number out of range (181 or 185).
void Declare(std::vector<Tableau_Extension>& table, int32_t& nombre, int32_t& capacite,
             int32_t hors_limites) {
  TForm1& f = *Form1;
  bool faute;
  const std::string nom = Chaine(f.Parametre1, faute);
  if (faute) { Erreur_Execution(52); return; }
  const std::string entree = Chaine(f.Parametre2, faute);
  if (faute) { Erreur_Execution(52); return; }
  const double v = Numerique(f.Parametre3, faute);
  if (faute) { Erreur_Execution(48); return; }
  const int64_t n = Arrondi(v);
  if (n < 0 || n > kMax_Numero) { Erreur_Execution(hors_limites); return; }
  // Counted from here on, also when a later step refuses it (it stays empty).
  ++nombre;
  // Entries are numbered from 1, index 0 standing for "not found", hence the extra element: the
  // first declaration needs a table of 2.
  if (nombre > capacite) capacite = nombre;
  if (table.size() < static_cast<size_t>(capacite) + 1) table.resize(static_cast<size_t>(capacite) + 1);
  const std::string types = Chaine(f.Parametre4, faute);
  if (faute) { Erreur_Execution(52); return; }
  // One letter per argument, six at most, to match the six parameters Bloc_Commande_Declaree can
  // read.
  if (types.size() >= 7) { Erreur_Execution(182); return; }
  const std::string convention = Majuscules(Chaine(f.Parametre5, faute));
  if (faute) { Erreur_Execution(52); return; }
  if (convention != "STDCALL" && convention != "CDECL") { Erreur_Execution(184); return; }
  // The two bounds come first, as they protect the index in the last test. An empty file name
  // means that no LIBRARY has filled this number.
  if (n > f.Capacite_Librairies || static_cast<size_t>(n) >= Table_Librairies.size() ||
      Table_Librairies[static_cast<size_t>(n)].Nom_Fichier.empty()) {
    Erreur_Execution(179);
    return;
  }
  const std::string majuscules = Majuscules(nom);
  // The search stops at nombre - 1, before the entry being declared. A second declaration of a
  // name as number 2 finds entry 1 and gets error 180, and entry 2 stays blank.
  if (Entree_Declaree(table, nombre - 1, majuscules) != 0) { Erreur_Execution(180); return; }
  Tableau_Extension& e = table[static_cast<size_t>(nombre)];
  e.Nom_Fichier = Table_Librairies[static_cast<size_t>(n)].Nom_Fichier;
  e.Librairie = static_cast<int32_t>(n);
  e.Nom = majuscules;
  // Kept in the case written, unlike Nom, since exported symbol names are case-sensitive.
  e.Nom_Externe = entree;
  e.Types = types;
  e.Nombre_Arguments = static_cast<int32_t>(types.size());
  e.Convention = convention;
}

void Bloc_COMMAND() {
  Declare(Table_Commandes_Librairie, Nombre_Commandes_Librairie, Form1->Capacite_Commandes, 181);
}

void Bloc_FUNCTION() {
  Declare(Table_Fonctions_Librairie, Nombre_Fonctions_Librairie, Form1->Capacite_Fonctions, 185);
}

void Bloc_DLL_PROCEDURE() {}

// A declared command: its arguments by their letters, its library loaded on
// first use, then the call (x86-64 has one calling convention, so both
// declared ones are called alike).
void Bloc_Commande_Declaree() {
  TForm1& f = *Form1;
  if (Index_Commande_Courante < 1 || static_cast<size_t>(Index_Commande_Courante) >= Table_Commandes_Librairie.size())
    return;
  // A copy, so the entry stays valid even if the table is resized while the arguments are
  // evaluated.
  const Tableau_Extension e = Table_Commandes_Librairie[static_cast<size_t>(Index_Commande_Courante)];
  const Texte_Etat* parametres[6] = {&f.Parametre1, &f.Parametre2, &f.Parametre3,
                                     &f.Parametre4, &f.Parametre5, &f.Parametre6};
  std::vector<Argument_Librairie> arguments;
  const int k = std::min<int>(e.Nombre_Arguments, 6);
  for (int i = 0; i < k; ++i) {
    Argument_Librairie a;
    // Declare checks only the number of letters, so their case is levelled here and an unknown one
    // gives 181 at the call.
    a.Type = Majuscule(e.Types[static_cast<size_t>(i)]);
    bool faute = false;
    if (a.Type == 'I' || a.Type == 'R') {
      const double v = Numerique(*parametres[i], faute);
      if (faute) { Erreur_Execution(29); return; }
      a.Reel = v;
      a.Entier = Entier_Argument(v);
    } else if (a.Type == 'S') {
      a.Texte = Chaine(*parametres[i], faute);
      if (faute) { Erreur_Execution(52); return; }
    } else {
      Erreur_Execution(181);
      return;
    }
    arguments.push_back(std::move(a));
  }
  // Loaded after every argument has been evaluated, so a faulty argument is reported without
  // touching the library.
  if (!Charge_Slot_Librairie(e.Librairie, e.Nom_Fichier)) { Erreur_Execution(136); return; }
  void* adresse = Adresse_Extension(e);
  if (adresse == nullptr) { Erreur_Execution(183); return; }
  if (!Appelle_Types(adresse, arguments))
    throw Erreur_Externe("Fault inside the DLL command " + e.Nom_Externe);
}

}  // namespace

void Enregistre_Blocs_DLL() {
  Enregistre_Bloc(6015, Bloc_DLL_ON);
  Enregistre_Bloc(7022, Bloc_DLL_OFF);
  Enregistre_Bloc(7034, Bloc_LIBRARY);
  Enregistre_Bloc(7035, Bloc_COMMAND);
  Enregistre_Bloc(8041, Bloc_FUNCTION);
  // Enregistre_Blocs_Commentaires registers the same code with an empty block too, so the
  // statement does nothing whichever one is kept.
  Enregistre_Bloc(13015, Bloc_DLL_PROCEDURE);
  // One code serves every declared command; Index_Commande_Courante tells the block which entry to
  // run.
  Enregistre_Bloc(kCode_Commande_Utilisateur, Bloc_Commande_Declaree);
}
