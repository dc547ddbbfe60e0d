/*
 * Shows the modal dialogs through Qt and records the request to end the application. Callers reach
 * the layer through Plateforme(), which gives the built-in object unless another was installed.
 * Texts and titles are converted from Windows-1252 on the way to Qt, and typed text is converted
 * back.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "common/cp1252.h"

namespace {
Couche_Plateforme g_defaut;
// Never null: Installe_Plateforme puts the built-in layer back when given nullptr. An installed
// layer is not owned here and must outlive its use.
Couche_Plateforme* g_couche = &g_defaut;
std::string g_titre;
}  // namespace

bool Terminaison_Application = false;

int Couche_Plateforme::Boite_Message(const std::string& texte, const std::string& titre,
                                     Genre_Boite genre, Boutons_Boite boutons) {
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  switch (genre) {
    case Genre_Boite::Information: icone = QMessageBox::Information; break;
    case Genre_Boite::Avertissement: icone = QMessageBox::Warning; break;
    case Genre_Boite::Erreur: icone = QMessageBox::Critical; break;
    case Genre_Boite::Confirmation: icone = QMessageBox::Question; break;
    case Genre_Boite::Aucun: break;
  }
  QMessageBox::StandardButtons b = QMessageBox::Ok;
  switch (boutons) {
    case Boutons_Boite::OK: b = QMessageBox::Ok; break;
    case Boutons_Boite::Oui: b = QMessageBox::Yes; break;
    case Boutons_Boite::Oui_Non: b = QMessageBox::Yes | QMessageBox::No; break;
    case Boutons_Boite::OK_Annuler: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Boutons_Boite::Oui_Non_Annuler:
      b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
  }
  const QString t = Depuis_1252(titre.empty() ? Titre_Application() : titre);
  QMessageBox box(icone, t, Depuis_1252(texte), b);
  // Escape and the close box end the box with no answer of its buttons: a
  // hidden Cancel button catches them (without it Qt takes No or OK).
  if (!(b & QMessageBox::Cancel)) box.addButton(QMessageBox::Cancel)->hide();
  switch (box.exec()) {
    case QMessageBox::Ok: return Reponse_OK;
    case QMessageBox::Yes: return Reponse_Oui;
    case QMessageBox::No: return Reponse_Non;
    // Covers Cancel, hidden or shown, so even a box with only OK can answer Reponse_Annuler.
    default: return Reponse_Annuler;
  }
}

bool Couche_Plateforme::Boite_Saisie(const std::string& titre, const std::string& invite,
                                     std::string& texte) {
  QInputDialog boite;
  boite.setInputMode(QInputDialog::TextInput);
  boite.setWindowTitle(Depuis_1252(titre));
  boite.setLabelText(Depuis_1252(invite));
  boite.setTextValue(Depuis_1252(texte));
  // Leaves before texte is assigned, so the caller's text survives a cancel.
  if (boite.exec() != QDialog::Accepted) return false;
  texte = Vers_1252(boite.textValue());
  return true;
}

bool Couche_Plateforme::Dialogue_Fichier(QFileDialog& dialogue, std::string& chemin) {
  if (dialogue.exec() != QDialog::Accepted) return false;
  const QStringList choisis = dialogue.selectedFiles();
  // An accepted dialog without a selection counts as cancelled, which also keeps front() off an
  // empty list.
  if (choisis.isEmpty()) return false;
  chemin = choisis.front().toStdString();
  return true;
}

void Couche_Plateforme::Terminer_Application() {
  Terminaison_Application = true;
  // Leaves the message loop once control reaches it; before exec() the flag
  // tells the program entry not to start the loop.
  QCoreApplication::exit(0);
}

std::string Titre_Application() {
  // Looked up at each call, so a later change of the application's name shows while no title is
  // set.
  return g_titre.empty() ? Vers_1252(QCoreApplication::applicationName()) : g_titre;
}
void Change_Titre_Application(const std::string& titre) { g_titre = titre; }

Couche_Plateforme& Plateforme() { return *g_couche; }
void Installe_Plateforme(Couche_Plateforme* couche) { g_couche = couche ? couche : &g_defaut; }
// Clears the flag only; an exit already requested from a running message loop is not taken back.
void Annule_Terminaison() { Terminaison_Application = false; }
