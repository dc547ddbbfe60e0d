// CODES (TForm20): the codes a program of the language reads for the key
// pressed on this window (KEY_DOWN_CODE, KEY_DOWN_SPECIAL, KEY_UP_CODE,
// KEY_UP_SPECIAL, SCANCODE), by the interpreter's own key table.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/touches_virtuelles.h"
#include "editor/outils.h"

TForm20::TForm20(const uint8_t& anglais, QWidget* parent) : Fenetre_Outil(anglais, parent) {
  setWindowTitle("CODES");
  // The window itself takes the keyboard focus and its labels refuse it, so key events arrive in
  // the handlers here.
  setFocusPolicy(Qt::StrongFocus);
  auto* colonne = new QVBoxLayout(this);
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  const char* textes[] = {"Type on a key",      "KEY_DOWN_CODE = ", "KEY_DOWN_SPECIAL = ",
                          "KEY_UP_CODE = ",     "KEY_UP_SPECIAL = ", "SCANCODE = "};
  for (int i = 0; i < 6; ++i) {
    *labels[i] = new QLabel(textes[i], this);
    (*labels[i])->setFocusPolicy(Qt::NoFocus);
    colonne->addWidget(*labels[i]);
  }
  QFont gros = Label1->font();
  gros.setBold(true);
  Label1->setFont(gros);
  resize(300, 200);
}

int TForm20::Code_Balayage() {
  const Qt::MouseButtons boutons = QGuiApplication::mouseButtons();
  // The buttons are asked of Qt at each reading, as the key handlers never see them; 1, 2 and 4
  // are the virtual-key codes of the left, right and middle buttons.
  enfoncees_[1] = (boutons & Qt::LeftButton) ? 1 : 0;
  enfoncees_[2] = (boutons & Qt::RightButton) ? 1 : 0;
  enfoncees_[4] = (boutons & Qt::MiddleButton) ? 1 : 0;
  int code = 0;
  // Searches downwards so that the highest code wins: with 16 and 65 both down it gives 65.
  for (int i = 255; i >= 0; --i)
    if (enfoncees_[static_cast<size_t>(i)] || appuyees_[static_cast<size_t>(i)]) {
      code = i;
      break;
    }
  appuyees_.fill(0);
  return code;
}

void TForm20::FormKeyDown(const QKeyEvent& e) {
  // The copy tells new presses from keys already down, so the auto-repeat of a held key does not
  // mark it as pressed again.
  std::array<uint8_t, 256> avant = enfoncees_;
  Note_Etat_Touche(enfoncees_, e);
  for (size_t i = 0; i < enfoncees_.size(); ++i)
    if (enfoncees_[i] && !avant[i]) appuyees_[i] = 1;
  Label2->setText("KEY_DOWN_CODE = " + QString::number(Code_Touche_Virtuelle(e)));
  Label3->setText("KEY_DOWN_SPECIAL = " +
                  QString::number(Code_Special_Touche(Modificateurs_Touche(e), false, true)));
  // Read after appuyees_ is updated, so that the press just noted counts in the code shown.
  Label6->setText("SCANCODE = " + QString::number(Code_Balayage()));
}

void TForm20::FormKeyUp(const QKeyEvent& e) {
  Note_Etat_Touche(enfoncees_, e);
  Label4->setText("KEY_UP_CODE = " + QString::number(Code_Touche_Virtuelle(e)));
  Label5->setText("KEY_UP_SPECIAL = " +
                  QString::number(Code_Special_Touche(Modificateurs_Touche(e), false, false)));
}

void TForm20::keyPressEvent(QKeyEvent* e) { FormKeyDown(*e); }

void TForm20::keyReleaseEvent(QKeyEvent* e) {
  // A held key can send releases flagged as auto-repeat; dropping them keeps it marked as down
  // until it is really let go.
  if (!e->isAutoRepeat()) FormKeyUp(*e);
}

void TForm20::Applique_Langue(int lang) {
  Label1->setText(lang == 1 ? "Type on a key" : "Taper sur une touche");
}

void TForm20::FormActivate() {
  // Keys released while another window had the keyboard are not seen.
  enfoncees_.fill(0);
  // Presses not yet read are dropped too, otherwise the first reading after the activation would
  // still report them.
  appuyees_.fill(0);
  Applique_Langue(FEnglish);
}
