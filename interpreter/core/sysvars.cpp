// DNoyau: the 52 system variables. They are ordinary entries 1 to 52 of the
// variable table (so the evaluator knows their type); their values are
// computed when read, and a system name is tested before the table so that no
// program variable can shadow it.
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QStringList>
#include <QTime>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1252.h"
#include "common/number_format.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/sprites.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"

namespace {

// Entry numbers of the system variables (their place in the table).
enum Systeme : int32_t {
  // The order must match kNoms exactly, because these numbers index it with an offset of one: kPi
  // is 17 and kNoms[16] is "PI". A name added to one list must go to the same place in the other.
  kClipboard_String_Paste = 1, kDate, kDate_Day, kDate_Month, kDate_Year, kDir_Current,
  kEnvironment, kError_Line, kError_Number, kError_Type, kFile_Find_First, kFile_Find_Next,
  kMessage_Text, kNumber_Ticks, kNumber_Variables, kParam_Number, kPi, kScreen_X, kScreen_Y,
  kSystem, kTime, kTime_Hour, kTime_Minute, kTime_Second, kVersion, kHandle_Application,
  kUser_Event_LParam, kUser_Event_WParam, kInkey, kKey_Down_Code, kKey_Down_Special,
  kKey_Up_Code, kKey_Up_Special, kScancode, kNumber_Change, kNumber_Events, kNumber_Click,
  kNumber_Double_Click, kNumber_Activate, kNumber_Show, kNumber_Current_Line,
  kNumber_Key_Down, kNumber_Key_Up, kNumber_Objects, kNumber_Print_Target, kNumber_2D_Target,
  kNumber_Command_Target, kNumber_Input_Source, kNumber_Sprites, kNumber_Sprite_Target,
  kNumber_3D_Objects, kNumber_3D_Target
};

// chaine decides both the lookup group and the kind of variable that Cree_Variables_Systeme
// creates.
struct Nom_Systeme {
  std::string_view nom;
  bool chaine;
};

// In table order: entry k + 1 is kNoms[k].
constexpr std::array<Nom_Systeme, 52> kNoms = {{
    {"CLIPBOARD_STRING_PASTE$", true}, {"DATE$", true}, {"DATE_DAY", false},
    {"DATE_MONTH", false}, {"DATE_YEAR", false}, {"DIR_CURRENT$", true},
    {"ENVIRONMENT$", true}, {"ERROR_LINE", false}, {"ERROR_NUMBER", false},
    {"ERROR_TYPE$", true}, {"FILE_FIND_FIRST$", true}, {"FILE_FIND_NEXT$", true},
    {"MESSAGE_TEXT$", true}, {"NUMBER_TICKS", false}, {"NUMBER_VARIABLES", false},
    {"PARAM_NUMBER", false}, {"PI", false}, {"SCREEN_X", false}, {"SCREEN_Y", false},
    {"SYSTEM$", true}, {"TIME$", true}, {"TIME_HOUR", false}, {"TIME_MINUTE", false},
    {"TIME_SECOND", false}, {"VERSION$", true}, {"HANDLE_APPLICATION", false},
    {"USER_EVENT_LPARAM", false}, {"USER_EVENT_WPARAM", false}, {"INKEY$", true},
    {"KEY_DOWN_CODE", false}, {"KEY_DOWN_SPECIAL", false}, {"KEY_UP_CODE", false},
    {"KEY_UP_SPECIAL", false}, {"SCANCODE", false}, {"NUMBER_CHANGE", false},
    {"NUMBER_EVENTS", false}, {"NUMBER_CLICK", false}, {"NUMBER_DOUBLE_CLICK", false},
    {"NUMBER_ACTIVATE", false}, {"NUMBER_SHOW", false}, {"NUMBER_CURRENT_LINE", false},
    {"NUMBER_KEY_DOWN", false}, {"NUMBER_KEY_UP", false}, {"NUMBER_OBJECTS", false},
    {"NUMBER_PRINT_TARGET", false}, {"NUMBER_2D_TARGET", false},
    {"NUMBER_COMMAND_TARGET", false}, {"NUMBER_INPUT_SOURCE", false},
    {"NUMBER_SPRITES", false}, {"NUMBER_SPRITE_TARGET", false},
    {"NUMBER_3D_OBJECTS", false}, {"NUMBER_3D_TARGET", false},
}};

// Upper bound of the name lengths, used to size the group arrays. The longest name,
// CLIPBOARD_STRING_PASTE$, has 23 characters; one longer than 24 would make Par_Longueur write
// outside its arrays.
constexpr size_t kLongueur_Max_Systeme = 24;

// The system names grouped by length: a name is compared only with the few
// system names of its own length.
struct Par_Longueur {
  // String and real names are kept apart, so a lookup for one kind cannot return a code of the
  // other. "PI" is stored as code 17 in reels[2].
  std::array<std::vector<int32_t>, kLongueur_Max_Systeme + 1> chaines, reels;
  Par_Longueur() {
    for (size_t k = 0; k < kNoms.size(); ++k)
      (kNoms[k].chaine ? chaines : reels)[kNoms[k].nom.size()].push_back(static_cast<int32_t>(k + 1));
  }
};
const Par_Longueur& Groupes() {
  static const Par_Longueur g;
  return g;
}

// Returns the entry number, or 0 when the name is not a system one; codes start at 1 so that 0
// stays free for this. The comparison is exact, so the name must come in upper case, with its $
// for a string.
int32_t Code_Dans(const std::array<std::vector<int32_t>, kLongueur_Max_Systeme + 1>& groupes,
                  std::string_view nom) {
  // Keeps the index below inside the array, whatever the length of a program's name.
  if (nom.size() > kLongueur_Max_Systeme) return 0;
  for (int32_t code : groupes[nom.size()])
    if (kNoms[static_cast<size_t>(code - 1)].nom == nom) return code;
  return 0;
}

// The search of FILE_FIND_FIRST$ / FILE_FIND_NEXT$: the names of the current
// directory taken when the search started. It lives as long as the interpreter.
struct Recherche_Fichiers {
  bool demarree = false;
  QStringList noms;
  // Index of the next name to hand out; when it equals the size of noms the search is exhausted.
  qsizetype suivant = 0;
};
// There is a single search: starting another replaces the list and the position of the previous
// one.
Recherche_Fichiers& Recherche() {
  static Recherche_Fichiers r;
  return r;
}

// Takes the whole listing at once, so files created or deleted later do not disturb a search in
// progress. With ".", ".." and "A.TXT", the first call gives "." and the following FILE_FIND_NEXT$
// reads give "..", "A.TXT", then "_".
std::string Premier_Fichier() {
  Recherche_Fichiers& r = Recherche();
  r.demarree = true;
  // Every entry, as the attribute mask 63 gives: files, directories, hidden
  // and system ones, with "." and "..".
  r.noms = QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::System,
                                     QDir::Name | QDir::IgnoreCase);
  // The platform lists "." and ".." first.
  for (const QString& d : {QStringLiteral(".."), QStringLiteral(".")}) {
    // Each name found is moved to the front, ".." before ".", so "." ends up first. A name that
    // the listing lacks is not added.
    if (r.noms.removeAll(d) > 0) r.noms.prepend(d);
  }
  r.suivant = 0;
  // "_" is the end mark of the search, also used by Fichier_Suivant.
  if (r.noms.isEmpty()) return "_";
  return Vers_1252(r.noms[r.suivant++]);
}

std::string Fichier_Suivant() {
  Recherche_Fichiers& r = Recherche();
  // Without a started search the evaluator's fault is set, and "_" is still returned as the value.
  if (!r.demarree) {
    static const std::string anglais = "Use FILE_FIND_FIRST$ before FILE_FIND_NEXT$";
    static const std::string francais = "Utiliser FILE_FIND_FIRST$ avant FILE_FIND_NEXT$";
    Erreur_Evaluation = 1;
    Message_Erreur_Evaluation = Selon_Langue(anglais, francais);
    return "_";
  }
  // The position does not move past the end, so further reads keep giving "_".
  if (r.suivant >= r.noms.size()) return "_";
  return Vers_1252(r.noms[r.suivant++]);
}

// Gives nullptr when there is no application object or when it is one without a graphical part;
// the clipboard and the screen are not touched then.
QGuiApplication* Application_Graphique() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

std::string Texte_Presse_Papiers() {
  QGuiApplication* app = Application_Graphique();
  if (app == nullptr) return std::string();
  QClipboard* cb = QGuiApplication::clipboard();
  const QMimeData* m = cb ? cb->mimeData() : nullptr;
  // Clipboard contents that have no text form, such as a bare picture, read as an empty string.
  if (m == nullptr || !m->hasText()) return std::string();
  return Vers_1252(m->text());
}

std::string Touche_Inkey() {
  // Lets waiting key events be handled before the text is read, so a program that loops on INKEY$
  // can see new keys. Other event handlers may run here too, which is why Form1 is examined only
  // afterwards.
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
  if (Form1 == nullptr || Form1->Texte_Inkey.empty()) return std::string();
  std::string r(1, Form1->Texte_Inkey[0]);
  // The whole text is dropped, not just the character returned: if "AB" is waiting, the read gives
  // "A" and the next one starts from nothing.
  Form1->Texte_Inkey.clear();
  return r;
}

double Millisecondes_Depuis_Demarrage() {
  timespec t{};
  // The boot clock also counts time spent in suspend; the monotonic clock is only the fallback.
  if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) clock_gettime(CLOCK_MONOTONIC, &t);
  const uint64_t ms = static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
  // Cut to 32 bits, so the count returns to 0 after 4294967296 ms, about 49.7 days. A program that
  // subtracts two readings must allow for that.
  return static_cast<double>(static_cast<uint32_t>(ms));
}

double Ecran(bool largeur) {
  if (Application_Graphique() == nullptr) return 0;
  QScreen* s = QGuiApplication::primaryScreen();
  if (s == nullptr) return 0;
  return largeur ? s->geometry().width() : s->geometry().height();
}

double Code_Balayage() {
  // Scans downwards, so the highest code wins when several keys are down: with 16 and 65 both set
  // the result is 65. With none set it is 0.
  for (int k = 255; k >= 0; --k)
    if (Etat_Touches[static_cast<size_t>(k)] != 0) return k;
  return 0;
}

}  // namespace

// demarree stays true, so a FILE_FIND_NEXT$ after this returns "_" without setting the fault.
void Ferme_Recherche_Fichiers() {
  Recherche_Fichiers& r = Recherche();
  r.noms.clear();
  r.suivant = 0;
}

int32_t Code_Systeme_Chaine(std::string_view nom) { return Code_Dans(Groupes().chaines, nom); }
int32_t Code_Systeme_Reel(std::string_view nom) { return Code_Dans(Groupes().reels, nom); }

// Some of these reads have effects: FILE_FIND_FIRST$ restarts the search, FILE_FIND_NEXT$ advances
// it, and INKEY$ handles events and empties the key text. Evaluating one twice is therefore not
// the same as reusing its value. A code that is not a string variable gives an empty string.
std::string Valeur_Systeme_Chaine(int32_t code) {
  switch (code) {
    case kTime: return Heure_Longue();
    case kDate: return Date_Courte();
    case kDir_Current: return Vers_1252(QDir::toNativeSeparators(QDir::currentPath()));
    case kFile_Find_First: return Premier_Fichier();
    case kFile_Find_Next: return Fichier_Suivant();
    case kInkey: return Touche_Inkey();
    case kError_Type: return Message_Erreur;
    case kMessage_Text: return Texte_Message;
    case kClipboard_String_Paste: return Texte_Presse_Papiers();
    case kVersion: return "0.9.27";
    case kEnvironment: return "CLASSIC";
    case kSystem: return "WINDOWS";
    default: return std::string();
  }
}

double Valeur_Systeme_Reelle(int32_t code) {
  // May be null; the values that come from the main form then read as 0.
  TForm1* f = Form1;
  switch (code) {
    case kScancode: return Code_Balayage();
    // The clock is read anew for each variable, so day, month and year taken in separate reads
    // around midnight can belong to different dates. The same holds for the hour, minute and
    // second.
    case kDate_Day: return QDate::currentDate().day();
    case kDate_Month: return QDate::currentDate().month();
    case kDate_Year: return QDate::currentDate().year();
    case kError_Number: return Numero_Erreur;
    case kError_Line: return Convertit_Entier(Ligne_Erreur);  // raises when empty
    case kHandle_Application: return f ? static_cast<double>(f->winId()) : 0.0;
    case kKey_Up_Code: return f ? f->Code_Touche_Haut : 0;
    case kKey_Up_Special: return f ? f->Special_Touche_Haut : 0;
    case kKey_Down_Code: return f ? f->Code_Touche_Bas : 0;
    case kKey_Down_Special: return f ? f->Special_Touche_Bas : 0;
    case kNumber_Ticks: return Millisecondes_Depuis_Demarrage();
    // The system variables fill entries 1 to 52, so a program's own start at 53: a value of 55
    // here means two program variables.
    case kNumber_Variables: return Prochaine_Variable - 53;
    case kParam_Number: return static_cast<double>(Arguments_Ligne_Commande.size());
    case kPi: return 3.141592653589793;
    case kScreen_X: return Ecran(true);
    case kScreen_Y: return Ecran(false);
    case kTime_Hour: return QTime::currentTime().hour();
    case kTime_Minute: return QTime::currentTime().minute();
    case kTime_Second: return QTime::currentTime().second();
    // The two parameters are read crosswise, as the language has always done.
    case kUser_Event_LParam: return User_Event_WParam;
    case kUser_Event_WParam: return User_Event_LParam;
    case kNumber_2D_Target: return f ? f->Cible_2D : 0;
    case kNumber_Activate: return Numero_Activate;
    case kNumber_Change: return Numero_Change;
    case kNumber_Click: return Numero_Click;
    case kNumber_Command_Target: return f ? f->Cible_Commandes : 0;
    case kNumber_Current_Line: return f ? Convertit_Entier(f->Numero_Ligne_Courante()) : 0;
    case kNumber_Double_Click: return Numero_Double_Click;
    case kNumber_Events: return Nombre_Evenements;
    case kNumber_Key_Up: return Numero_Key_Up;
    case kNumber_Key_Down: return Numero_Key_Down;
    case kNumber_Input_Source: return f ? f->Source_Saisie : 0;
    case kNumber_Objects: return Nombre_Objets;
    case kNumber_Print_Target: return f ? f->Cible_Affichage : 0;
    case kNumber_Show: return Numero_Show;
    case kNumber_Sprites: return Nombre_Sprites;
    case kNumber_Sprite_Target: return f ? f->Cible_Sprite : 0;
    case kNumber_3D_Objects: return Nombre_Objets_3D;
    case kNumber_3D_Target: return f ? f->Cible_3D : 0;
    default: return 0.0;
  }
}

// Must run while the variable table is still empty: the system names have to land in entries 1 to
// 52, in the order of kNoms, for the codes above to equal their entry numbers.
void Cree_Variables_Systeme() {
  for (const Nom_Systeme& n : kNoms) {
    const std::string nom(n.nom);
    if (n.chaine)
      Cree_Variable_Chaine(nom);
    else
      Cree_Variable_Reelle(nom);
  }
}
