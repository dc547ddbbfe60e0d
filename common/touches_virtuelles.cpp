// The Windows virtual-key codes of Qt key events and the modifier codes of
// the key events, shared by the interpreter and the editor's CODES window.
#include "common/touches_virtuelles.h"

namespace {

// Returns 0 for a position outside the table, which sends Code_Touche_Virtuelle on to the
// character.
uint16_t Code_Par_Position(quint32 code_natif) {
  // X11 key codes of the main block (evdev + 8), by their position on a
  // US keyboard, as the Windows codes of those keys.
  switch (code_natif) {
    case 10: return 49; case 11: return 50; case 12: return 51; case 13: return 52;
    case 14: return 53; case 15: return 54; case 16: return 55; case 17: return 56;
    // The digit 0 sits after 9 on the keyboard but before 1 in the codes, so 19 gives 48 while 10
    // to 18 run from 49 to 57.
    case 18: return 57; case 19: return 48;
    case 20: return 189; case 21: return 187; case 34: return 219; case 35: return 221;
    case 47: return 186; case 48: return 222; case 49: return 192; case 51: return 220;
    case 59: return 188; case 60: return 190; case 61: return 191; case 94: return 226;
    default: return 0;
  }
}

// Fallback by character when the position is unknown. Both characters of a US key give that key's
// code: a colon and a semicolon give 186, an exclamation mark gives 49, the code of the digit 1.
uint16_t Code_Par_Caractere(int touche) {
  switch (touche) {
    case Qt::Key_Exclam: return 49; case Qt::Key_At: return 50; case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52; case Qt::Key_Percent: return 53;
    case Qt::Key_AsciiCircum: return 54; case Qt::Key_Ampersand: return 55;
    case Qt::Key_Asterisk: return 56; case Qt::Key_ParenLeft: return 57;
    case Qt::Key_ParenRight: return 48;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    default: return 0;
  }
}

}  // namespace

// The modifiers of a key event; the press of Shift, Ctrl or Alt counts the
// key itself as held, its release as no longer held.
Qt::KeyboardModifiers Modificateurs_Touche(const QKeyEvent& e) {
  // Qt warns that these flags cannot always be relied on for a modifier's own key, so that key's
  // flag is set or cleared below from the event type.
  Qt::KeyboardModifiers m = e.modifiers();
  Qt::KeyboardModifier propre = Qt::NoModifier;
  switch (e.key()) {
    case Qt::Key_Shift: propre = Qt::ShiftModifier; break;
    case Qt::Key_Control: propre = Qt::ControlModifier; break;
    case Qt::Key_Alt: propre = Qt::AltModifier; break;
    default: break;
  }
  if (propre != Qt::NoModifier) {
    if (e.type() == QEvent::KeyPress)
      m |= propre;
    else
      m &= ~Qt::KeyboardModifiers(propre);
  }
  return m;
}

uint16_t Code_Touche_Virtuelle(const QKeyEvent& e) {
  const int k = e.key();
  const bool pave = (e.modifiers() & Qt::KeypadModifier) != 0;
  // Qt's values for A to Z are the ASCII capitals, 65 to 90, which are also the Windows codes.
  // Letters therefore follow the active layout, not the position.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<uint16_t>(k);
  // A 7 on the keypad gives 96 + 7 = 103, a 7 elsewhere gives its ASCII value 55.
  if (k >= Qt::Key_0 && k <= Qt::Key_9)
    return static_cast<uint16_t>(pave ? 96 + (k - Qt::Key_0) : k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<uint16_t>(112 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: case Qt::Key_AltGr: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: case Qt::Key_SysReq: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: case Qt::Key_Super_L: return 91;
    case Qt::Key_Super_R: return 92;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: break;
  }
  // Must come before the lookups below: Code_Par_Caractere would turn a keypad plus into 187, the
  // code of the main block's key, instead of 107.
  if (pave) {
    switch (k) {
      case Qt::Key_Asterisk: return 106;
      case Qt::Key_Plus: return 107;
      case Qt::Key_Minus: return 109;
      case Qt::Key_Period: case Qt::Key_Comma: return 110;
      case Qt::Key_Slash: return 111;
      default: break;
    }
  }
  // Position goes before character so that a key keeps its code on other layouts. On a French
  // keyboard the key at position 10 types an ampersand: the position gives 49, the character would
  // give 55.
  if (uint16_t c = Code_Par_Position(e.nativeScanCode())) return c;
  return Code_Par_Caractere(k);
}

// Later tests override earlier ones, so their order is the priority. Shift with Ctrl goes 1, 3,
// then 5; all three modifiers end at 6. The left button replaces a single modifier's code with 4
// on a press, the same value as Shift with Alt, but the pairs tested after it still win.
int32_t Code_Special_Touche(Qt::KeyboardModifiers m, bool bouton_gauche, bool appui) {
  const bool shift = (m & Qt::ShiftModifier) != 0;
  const bool alt = (m & Qt::AltModifier) != 0;
  const bool ctrl = (m & Qt::ControlModifier) != 0;
  int32_t code = 0;
  if (shift) code = 1;
  if (alt) code = 2;
  if (ctrl) code = 3;
  if (appui && bouton_gauche) code = 4;
  if (shift && alt) code = 4;
  if (shift && ctrl) code = 5;
  if (alt && ctrl) code = 6;
  return code;
}

void Note_Etat_Touche(std::array<uint8_t, 256>& etat, const QKeyEvent& e) {
  const uint8_t bas = e.type() == QEvent::KeyPress ? 1 : 0;
  uint16_t code = Code_Touche_Virtuelle(e);
  // Code 0 means the key has no virtual code, so slot 0 is left untouched.
  if (code != 0 && code < 256) etat[code] = bas;
  // The side of a modifier key, from its position when the platform gives it.
  const quint32 natif = e.nativeScanCode();
  switch (code) {
    // The side is marked in addition to the general code set above. Position 62 marks the right
    // Shift, 161; any other position, also an unknown one, counts as the left, 160.
    case 16: etat[natif == 62 ? 161 : 160] = bas; break;
    case 17: etat[natif == 105 ? 163 : 162] = bas; break;
    case 18: etat[natif == 108 ? 165 : 164] = bas; break;
    default: break;
  }
}
