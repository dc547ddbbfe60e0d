#pragma once
// The editor's find and replace dialogs: non-modal windows that keep their
// texts and options between uses and report their buttons to the main window.
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QsciScintilla;

class Dialogue_Recherche : public QWidget {
 public:
  // A replace dialog has the replacement text and its buttons, and no
  // direction (it searches down); a find dialog hides its whole-word box.
  Dialogue_Recherche(bool remplacement, QWidget* parent);

  bool Remplacement() const { return remplacement_; }
  QString Texte_Cherche() const;
  QString Texte_Remplace() const;
  bool Vers_Le_Bas() const;
  bool Casse() const;
  bool Mot_Entier() const;
  void Applique_Langue(int lang);

  // Find Next (either dialog); Replace and Replace All (replace dialog).
  std::function<void()> OnFind;
  std::function<void(bool tout)> OnReplace;

  QLabel *Label_Cherche, *Label_Remplace = nullptr;
  QLineEdit *Edit_Cherche, *Edit_Remplace = nullptr;
  QCheckBox *Case_Mot, *Case_Casse;
  QGroupBox* Direction = nullptr;
  QRadioButton *Haut = nullptr, *Bas = nullptr;
  QPushButton *Bouton_Suivant, *Bouton_Remplace = nullptr, *Bouton_Tout = nullptr, *Bouton_Annule;

 private:
  bool remplacement_;
};

// Searches `e` from its caret for `texte` (a hit is selected, the caret at
// its end going down, at its start going up so that the next search moves
// on). False when nothing is found.
bool Cherche_Texte(QsciScintilla* e, const QString& texte, bool bas, bool casse, bool mot);
// Replaces from the caret forward the next hit (all of them when `tout`);
// the number of replacements.
int Remplace_Texte(QsciScintilla* e, const QString& texte, const QString& par, bool casse, bool mot, bool tout);
