#pragma once
// Unit1: the main form TForm1 (object 0 of the language), the interpreter's
// run state, start-up, the run sequence and the main loop.
#include <QTimer>
#include <QWidget>

#include "interpreter/core/canvas.h"
#include "interpreter/core/texte_etat.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TStringList = std::vector<std::string>;

constexpr const char* kCaption_Interpreteur = "MERIDOLAN V 0.9.27";
constexpr int kNombre_Types_Objets = 43;

class TForm1 : public Widget_Canevas {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Start-up (creation handler) and the timer tick.
  void FormCreate();
  void Timer1Timer();
  // Close handler until the first run attaches the event handler instead.
  void FormClose();

  // Capacities and the reset before every run.
  void Dimensionne_Tableaux_Dynamiques();
  void Init_Analyseur_De_Ligne();

  // Source analysis.
  void Supprime_Commentaires_REM();
  void Supprime_Commentaires_Apostrophe();
  void Decoupe_Instructions();
  // What remains of a source line while it is cut into statements: the
  // line's characters from Debut to Fin, then Suite (the ":END_IF" that the
  // one-line IFs already cut have appended). Kept as positions so that a long
  // line is cut in one pass.
  struct Reste_Ligne_Source {
    const std::string* Ligne = nullptr;
    size_t Debut = 0, Fin = 0;
    std::string Suite;
    size_t Longueur() const { return Fin - Debut + Suite.size(); }
    char operator[](size_t k) const {
      return k < Fin - Debut ? (*Ligne)[Debut + k] : Suite[k - (Fin - Debut)];
    }
    // The characters from k to k + n.
    std::string Texte(size_t k, size_t n) const;
    // Drops the first n characters.
    void Avance(size_t n);
  };
  // Cuts the first statement off the rest: it goes to `instruction`, and
  // Suite_Sur_Ligne tells whether more statements follow on the line.
  void Separe_Deux_Points(Reste_Ligne_Source& reste, std::string& instruction);

  // Run sequence and main loop.
  void Execute_Programme();
  void Boucle_Execution();

  // The source line number (text) of the current statement, empty when
  // Ligne_Courante is not a statement index.
  std::string Numero_Ligne_Courante() const;

  // DATA pointer.
  void Restore_Data(const std::string& label);

  // Argument splitters that write Parametre1..6.
  void Separe_Expression2(const std::string& texte);
  void Separe_Expression3(const std::string& texte);
  void Separe_Expression4(const std::string& texte);
  void Separe_Expression5(const std::string& texte);
  void Separe_Expression6(const std::string& texte);

  // Program message from the editor (kind 1 frame).
  void OnWmCopyData(uint32_t dwData, const std::string& octets);
  // Report to the editor (does nothing when no editor listens).
  void Send_To_Editor(const std::string& texte);
  // The main form's caption as Windows-1252 text; setting it re-listens under it.
  void Set_Caption(const std::string& caption);
  std::string Caption() const;

  // PRINT engine.
  void Imprime(const std::string& texte, int drapeau);
  void ClearPrint();
  // Canvas defaults of the main form: solid brush in the form's colour,
  // solid black pen of width 1.
  void Reinitialise_Canevas();

  // Main form window defaults of the run reset.
  void Reinitialise_Fenetre();

  // ---- Program lists ----
  TStringList Lignes_Source;
  TStringList Instructions;
  TStringList Numeros_Lignes;

  // ---- Run state of the current statement ----
  int32_t Ligne_Courante = 0;
  int32_t Derniere_Ligne = 0;
  Texte_Etat Instruction_Courante;
  Texte_Etat Instruction_Ecrite;  // the statement as written (case kept)
  int32_t Longueur_Instruction = 0;
  int32_t Code_Instruction = 0;
  Texte_Etat Parametre1, Parametre2, Parametre3, Parametre4, Parametre5, Parametre6;
  uint8_t Reexecuter = 0;
  uint8_t Suite_Sur_Ligne = 0;
  uint8_t Dans_Evenement = 0;

  // ---- Where the program came from ----
  uint8_t Hors_Editeur = 0;
  uint8_t Execution_Demandee = 0;
  uint8_t Fin_Demandee = 0;

  // ---- Targets (object numbers, 0 = main form) ----
  int32_t Cible_Commandes = 0;
  int32_t Cible_3D = 0;
  int32_t Cible_2D = 0;
  int32_t Cible_Sprite = 0;
  int32_t Source_Saisie = 0;
  int32_t Type_Source_Saisie = 0;
  int32_t Cible_Affichage = 0;
  int32_t Type_Cible_Affichage = 0;

  // ---- DATA pointer ----
  uint8_t Data_Trouvee = 0;
  int32_t Ligne_Data_Debut = 0;
  std::string Reste_Data_Debut;
  int32_t Ligne_Data = 0;
  std::string Reste_Data;

  uint8_t Mode_Radians = 1;

  // ---- Keys of the main form ----
  uint16_t Code_Touche_Haut = 0;
  int32_t Special_Touche_Haut = 0;
  uint16_t Code_Touche_Bas = 0;
  int32_t Special_Touche_Bas = 0;
  std::string Texte_Inkey;

  uint32_t Message_Editeur = 0;

  // ---- Capacities ----
  std::array<int32_t, kNombre_Types_Objets + 1> Capacites_Objets_Type{};  // index 1..43
  int32_t Capacite_Objets = 0;
  int32_t Capacite_Variables = 0;
  int32_t Longueur_Max_Nom = 0;
  int32_t Capacite_Entiers_1D = 0, Capacite_Chaines_1D = 0, Capacite_Reels_1D = 0;
  int32_t Capacite_Lignes_Entiers_2D = 0, Capacite_Colonnes_Entiers_2D = 0;
  int32_t Capacite_Lignes_Chaines_2D = 0, Capacite_Colonnes_Chaines_2D = 0;
  int32_t Capacite_Lignes_Reels_2D = 0, Capacite_Colonnes_Reels_2D = 0;
  int32_t Capacite_Labels = 0;
  int32_t Capacite_For = 0, Capacite_If = 0, Capacite_While = 0, Capacite_Repeat = 0;
  int32_t Capacite_Select = 0, Capacite_Case = 0;
  int32_t Capacite_Fichiers_Texte = 0, Capacite_Fichiers_Binaires = 0, Capacite_Excel = 0;
  int32_t Capacite_Pile_Retours = 0;
  int32_t Capacite_Sub = 0;
  int32_t Capacite_Objets_3D_Type = 0, Capacite_Objets_3D = 0;
  int32_t Capacite_Sprites = 0;
  int32_t Capacite_Librairies = 0, Capacite_Commandes = 0, Capacite_Fonctions = 0;

  // ---- Print state ----
  double Impression_X = 0, Impression_Y = 0;
  int32_t Taille_Impression = 7;
  double Interligne = 7.0;
  std::array<int32_t, 3> Couleur_Impression{};

  // ---- INPUT switches ----
  uint8_t Saisie_Marque = 0, Saisie_Reprise = 0, Saisie_Visible = 1, Saisie_Invite = 1;

  // ---- 3D collision watch ----
  int32_t Collision_Objet_1 = 0, Collision_Objet_2 = 0, Collision_Detectee = 0;

  QTimer* Timer1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);
  void FormCreate();
};

// The one interpreter instance.
extern TForm1* Form1;

// ---- Globals of the run (Part of the interpreter's state) ----
extern uint8_t Langue;                 // 1 English, 2 French
extern uint8_t Separateur_Est_Point;
extern uint8_t Erreur_Evaluation;
extern std::string Message_Erreur_Evaluation;
extern uint8_t Erreur_Separation;
extern uint8_t Creation_Visible;
extern uint8_t Creation_Sprite_Visible;
extern uint8_t Programme_Recu;
extern uint8_t Programme_Arrete;
extern std::string Chemin_Executable, Dossier_Executable, Nom_Executable;
extern std::string Texte_Message;  // MESSAGE_INPUT text

// Sets Separateur_Est_Point by converting "0.5".
void Teste_Separateur();

// The command-line arguments after the program name (set by the program entry).
extern std::vector<std::string> Arguments_Ligne_Commande;

// Observers of what the program prints and reports to the editor (the test
// harness records them; empty in the program).
#include <functional>
extern std::function<void(const std::string& texte, int drapeau)> Observateur_Impression;
extern std::function<void(const std::string& rapport)> Observateur_Editeur;

// Text of the characters of text from position i (1-based) to the end.
std::string Extract_Right_From(const std::string& texte, int i);
