#pragma once
// The dialog and application layer: message boxes and the request to end the
// application. Tests install a layer of their own so that nothing blocks.
#include <string>

class QFileDialog;

enum class Genre_Boite { Aucun, Information, Avertissement, Erreur, Confirmation };
enum class Boutons_Boite { OK, Oui_Non, OK_Annuler, Oui_Non_Annuler, Oui };

// Answers, with the values of the Windows dialog results.
enum Reponse_Boite { Reponse_OK = 1, Reponse_Annuler = 2, Reponse_Oui = 6, Reponse_Non = 7 };

class Couche_Plateforme {
 public:
  virtual ~Couche_Plateforme() = default;
  // Shows a modal message box; texts are Windows-1252.
  virtual int Boite_Message(const std::string& texte, const std::string& titre, Genre_Boite genre,
                            Boutons_Boite boutons);
  // Shows the modal input dialog with a caption, a prompt and an edit text
  // (in: the text shown first; out: the text of the edit when the dialog
  // ends). True when it ends with OK; Cancel, Escape and the close box give
  // false and leave texte as it came in.
  virtual bool Boite_Saisie(const std::string& titre, const std::string& invite, std::string& texte);
  // Shows an open or save file dialog modally: true with the chosen file
  // (its Linux path, UTF-8 as Qt gives it) when the user accepts.
  virtual bool Dialogue_Fichier(QFileDialog& dialogue, std::string& chemin);
  // Asks the application to terminate when control returns to its message loop.
  virtual void Terminer_Application();
};

// The application's title (APPLICATION_TITLE), the caption of the message
// boxes shown without one of their own: the application's name until a
// program sets it; an empty text gives the name back. Windows-1252.
std::string Titre_Application();
void Change_Titre_Application(const std::string& titre);

Couche_Plateforme& Plateforme();
// Installs another layer (tests); nullptr restores the default one.
void Installe_Plateforme(Couche_Plateforme* couche);

// True once the application was asked to terminate.
extern bool Terminaison_Application;
inline bool Terminaison_Demandee() { return Terminaison_Application; }
void Annule_Terminaison();
