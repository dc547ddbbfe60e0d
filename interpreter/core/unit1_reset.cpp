// Unit1: table capacities and the full reset before every run.
#include <QPalette>

#include "common/number_format.h"
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobj3d.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/events.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/sprites.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"

void TForm1::Dimensionne_Tableaux_Dynamiques() {
  for (int k = 1; k <= kNombre_Types_Objets; ++k) Capacites_Objets_Type[k] = 35;
  Capacite_Objets = 35;
  Capacite_Variables = 68;
  Longueur_Max_Nom = 200;
  Capacite_Entiers_1D = Capacite_Chaines_1D = Capacite_Reels_1D = 200;
  Capacite_Lignes_Entiers_2D = Capacite_Colonnes_Entiers_2D = 200;
  Capacite_Lignes_Chaines_2D = Capacite_Colonnes_Chaines_2D = 200;
  Capacite_Lignes_Reels_2D = Capacite_Colonnes_Reels_2D = 200;
  Capacite_Labels = 40;
  Capacite_For = Capacite_If = Capacite_While = Capacite_Repeat = 40;
  Capacite_Select = Capacite_Case = 40;
  Capacite_Fichiers_Texte = 5;
  Capacite_Fichiers_Binaires = 5;
  Capacite_Excel = 2;
  Capacite_Pile_Retours = 5;
  Capacite_Sub = 5;
  Capacite_Objets_3D_Type = 25;
  Capacite_Objets_3D = 25;
  Capacite_Sprites = 20;
  Capacite_Librairies = Capacite_Commandes = Capacite_Fonctions = 50;

  Dimensionne_Objets();
  Dimensionne_Variables();
  Dimensionne_Tables_DNoyau();
  Dimensionne_Objets_3D();
  Dimensionne_Sprites();
}

void TForm1::Init_Analyseur_De_Ligne() {
  // 1-3: 3D objects, sprites, then objects, with the previous run's capacities.
  Supprime_Objets_3D();
  Init_Table_Objets_3D();
  SPRITE_Delete_All();
  Init_Table_Sprites();
  Couleur_Transparente = {0, 0, 0};
  Creation_Sprite_Visible = 1;
  Supprime_Objets();
  Init_Table_Objets();
  Creation_Visible = 1;                                     // 4
  // Channels left open by the last run are closed, their text written out,
  // before the tables return to their first length.
  Ferme_Canaux_Fichiers();
  // Every loaded library too, before its slot is dropped by the resizing.
  Libere_Toutes_Librairies();
  Dimensionne_Tableaux_Dynamiques();                        // 5
  Ligne_Courante = 0;                                       // 6
  Init_Tableau_Variables();                                 // 7
  Init_Table_Labels();
  Nombre_Retours = 0;                                       // 8
  Nombre_Retours_Sub = 0;
  Dans_Evenement = 0;
  Vide_Expression();                                        // 9
  Init_Evenements();                                        // 10
  Cree_Variables_Systeme();                                 // 11
  ClearPrint();                                             // 12
  Taille_Impression = 7;
  Interligne = Taille_Impression;
  Couleur_Impression = {0, 0, 0};
  Impression_X = 0;
  Impression_Y = 0;
  Collision_Detectee = 0;                                   // 13
  for (int i = 1; i <= Capacite_Fichiers_Texte; ++i)        // 14
    Table_Fichiers_Texte[i] = Tableau_Fichiers{};
  for (int i = 1; i <= Capacite_Fichiers_Binaires; ++i)
    Table_Fichiers_Binaires[i] = Tableau_Fichiers{};
  for (int i = 1; i <= Capacite_Excel; ++i) Table_Fichiers_Excel[i] = Tableau_Fichiers{};
  if (DLL_Chargee) {                                        // 15
    Libere_Module(Module_DLL);
  }
  DLL_Chargee = 0;
  Module_DLL = nullptr;
  Libere_Toutes_Librairies();                               // 16
  Nombre_Commandes_Librairie = Index_Commande_Courante = 0;
  Nombre_Fonctions_Librairie = Index_Fonction_Courante = 0;
  for (int i = 0; i <= Capacite_Librairies; ++i) Table_Librairies[i] = Tableau_Librairie{};
  for (int i = 1; i <= Capacite_Commandes; ++i) Table_Commandes_Librairie[i] = Tableau_Extension{};
  for (int i = 1; i <= Capacite_Fonctions; ++i) Table_Fonctions_Librairie[i] = Tableau_Extension{};
  Attache_Evenements_Forme_Principale();                    // 17, 18
  Code_Touche_Haut = 0;
  Special_Touche_Haut = 0;
  Code_Touche_Bas = 0;
  Special_Touche_Bas = 0;
  Texte_Inkey.clear();
  update();                                                 // 19
  // 20: the HUD font list is emptied with the HUD texts by ClearPrint.
  Quitte_Tableur();                                         // 21: both flags cleared
  Cible_Commandes = Cible_3D = Cible_2D = 0;                // 22
  Source_Saisie = Type_Source_Saisie = 0;
  Type_Cible_Affichage = Cible_Affichage = 0;
  Ferme_Port_Parallele();                                   // 23
  Reinitialise_Fenetre();                                   // 24
  Programme_Arrete = 0;                                     // 25
  Erreur_Separation = 0;
  Erreur_Evaluation = 0;
  Message_Erreur_Evaluation.clear();
  Sur_Erreur_Actif = 0;
  Numero_Erreur = 0;
  Ligne_Sur_Erreur = 0;
  Message_Erreur.clear();
  Ligne_Erreur.clear();
  Texte_Message.clear();
  Ferme_Sortie_Midi();                                      // 26
  Midi_Actif = 0;
  Saisie_Marque = 0;
  Saisie_Reprise = 0;
  Saisie_Visible = 1;
  Saisie_Invite = 1;
  DLL_Chargee = 0;                                          // 27
  Trace_Active = 0;
  Dans_Sub = 0;
  Liste_Sub_Appelees.clear();
  Mode_Radians = 1;                                         // 28
  Fin_Demandee = 0;
}

void TForm1::Reinitialise_Fenetre() {
  // Not aligned, 600 by 480 at 0, 0, sizeable, with its caption and colour.
  Annule_Plein_Espace(this);
  setWindowState(Qt::WindowNoState);
  if (windowFlags() != Qt::Window) {
    // Changing the flags hides a window; a visible one is shown again.
    bool visible = isVisible();
    setWindowFlags(Qt::Window);
    if (visible) show();
  }
  move(0, 0);
  resize(600, 480);
  // The editor seeks the window by the caption it was last told: a caption
  // that a program changed and the reset restores is reported too.
  bool caption_changee = Caption() != kCaption_Interpreteur;
  Set_Caption(kCaption_Interpreteur);
  if (caption_changee && Hors_Editeur == 0) Send_To_Editor(std::string("-3/") + kCaption_Interpreteur);
  setToolTip(QString());
  QPalette p = palette();
  p.setColor(QPalette::Window, QPalette().color(QPalette::Button));
  // The default font, text colour and cursor, on the form and on its canvas.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(g, r, QPalette().color(g, r));
  setPalette(p);
  setFont(QFont());
  unsetCursor();
  Police = Police_Par_Defaut();
  Couleur_Police = Qt::black;
  Reinitialise_Canevas();
}
