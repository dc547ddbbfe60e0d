#pragma once
// DObjOS: the object table. Object numbers index Registre_Objets; 0 is the main form.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

struct Tableau_Objets {
  int32_t Type_Objet = 0;
  int32_t Numero = 0;
  int32_t Parent_Objet = -1;
  QObject* Instance = nullptr;
  int32_t Label_Click = -1, Label_Double_Click = -1, Label_Close = -1, Label_Change = -1;
  int32_t Label_Timer = -1, Label_Activate = -1, Label_Show = -1, Label_Mouse_Move = -1;
  int32_t Label_Mouse_Up = -1, Label_Mouse_Down = -1, Label_Key_Up = -1, Label_Key_Down = -1;
  int32_t Clicked = 0, Double_Clicked = 0;
  int32_t Mouse_X = 0, Mouse_Y = 0;
  int32_t Right_Up = 0, Right_Down = 0, Left_Up = 0, Left_Down = 0;
  int32_t X_Right_Up = 0, Y_Right_Up = 0, X_Right_Down = 0, Y_Right_Down = 0;
  int32_t X_Left_Up = 0, Y_Left_Up = 0, X_Left_Down = 0, Y_Left_Down = 0;
  int32_t Label_Resize = -1, Label_Move = -1;
};

// Object kinds.
enum Type_Objet_Code : int32_t {
  kSCENE3D = 1, kBUTTON = 2, kEDIT = 3, kMEMO = 4, kCOMBO = 5, kALPHA = 6, kFORM = 7,
  kLIST = 8, kPICTURE = 9, kCHECK = 10, kOPTION = 11, kMAIN_MENU = 12, kSUB_MENU = 13,
  kSOUND = 14, kMOVIE = 15, kTRACK_BAR = 16, kOPEN_DIALOG = 17, kSAVE_DIALOG = 18,
  kSCROLL_BAR = 19, kPROGRESS_BAR = 20, kSPIN = 21, kGRID = 22, kCONTAINER = 23,
  kBUTTON_PICTURE = 25, kDLIST = 26, kSCENE2D = 27, kTIMER = 28, kPANEL = 29,
  kCONTAINER_OPTION = 32, kHVIEWER = 36, kIMAGE = 41, kCONTAINER_TAB = 42, kTAB = 43
};

// The Qt class behind each kind (what Instances_Objets holds):
//  2 BUTTON QPushButton, 3 EDIT QLineEdit, 4 MEMO QPlainTextEdit, 5 COMBO QComboBox (editable),
//  6 ALPHA QLabel, 7 FORM TForme_Objet (a top-level Widget_Canevas), 8 LIST QListWidget,
//  9 PICTURE TImage_Objet (a child Widget_Canevas), 10 CHECK QCheckBox, 11 OPTION QRadioButton,
//  12 MAIN_MENU QMenuBar, 13 SUB_MENU QAction (with a QMenu once it has children),
//  14 SOUND TSon_Objet (a hidden widget with a QMediaPlayer), 15 MOVIE TFilm_Objet (a QVideoWidget),
//  16 TRACK_BAR QSlider, 17 OPEN_DIALOG and 18 SAVE_DIALOG QFileDialog (not shown),
//  19 SCROLL_BAR QScrollBar, 20 PROGRESS_BAR QProgressBar, 21 SPIN QSpinBox,
//  22 GRID QTableWidget, 23 CONTAINER QGroupBox, 25 BUTTON_PICTURE QPushButton,
//  26 DLIST TListe_Chaines (a QObject holding a string list), 28 TIMER QTimer, 29 PANEL QFrame,
//  32 CONTAINER_OPTION QGroupBox holding its option buttons, 36 HVIEWER QTextBrowser (the
//  record's Instance is its viewport), 41 IMAGE TImage_Memoire (a QObject holding a QImage),
//  42 CONTAINER_TAB QTabWidget, 43 TAB QWidget (a page).
extern std::vector<Tableau_Objets> Registre_Objets;
extern int32_t Nombre_Objets;
extern std::vector<int32_t> Nombre_Objets_Type;  // index 1..43
// Per-kind instance tables, indexed [kind][number].
extern std::vector<std::vector<QObject*>> Instances_Objets;

bool Not_Object(int32_t n);
// The off-screen bitmap of object n when it is a registered IMAGE, else null.
class TImage_Memoire;
TImage_Memoire* Image_Memoire(int32_t n);
void Nouvel_Objet(int32_t n, int32_t type);
void Supprime_Objet(int32_t n);
void Supprime_Objets();
void Init_Table_Objets();
int32_t Numero_Objet(QObject* sender);
// Sizes Registre_Objets and the instance tables (Dimensionne_Tableaux_Dynamiques).
void Dimensionne_Objets();

// The object-argument check on an argument text: evaluation (error 46), the
// value before rounding within 0 to Capacite_Objets (47), rounding half to
// even, existence (51). False when an error was raised (the statement ends).
bool Verifie_Objet(const std::string& texte, int32_t& n);
// Its two halves, for statements that evaluate further arguments between
// them: the number's evaluation and range (46, 47), then rounding and
// existence (51). A statement whose failed evaluation has another number
// (29 for the numeric arguments of the drawing statements) gives it.
bool Evalue_Numero_Objet(const std::string& texte, double& valeur, int erreur_evaluation = 46);
bool Objet_Existant(double valeur, int32_t& n);

// True for the kinds that have a platform class (the others are never created).
bool Type_Avec_Classe(int32_t type);

// Growth of the tables for a creation of object n of a kind: the kind's
// capacity and Capacite_Objets become at least n, the tables follow.
void Assure_Capacite_Objet(int32_t type, int32_t n);

// Frees a platform object: at once, or later (deleteLater) when an event of
// the object or of one of its children is being handled, hidden and silenced
// until then.
void Libere_Objet_Plateforme(QObject* objet);

// Units that keep parts of an object of their own (the 3D objects of a
// SCENE3D, the sprites of a SCENE2D) register what deleting such an object
// does: `enfants` deletes its parts first, `liberation` frees its platform
// object (reading its Instances_Objets entry, which is cleared afterwards).
// Without a registration the Instances_Objets entry is freed.
void Enregistre_Suppression_Type(int32_t type, void (*enfants)(int32_t n),
                                 void (*liberation)(int32_t n));
