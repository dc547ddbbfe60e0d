#pragma once
// Key codes as programs of the language see them: the Windows virtual-key
// code of a key event and the modifier code of KEY_DOWN_SPECIAL and
// KEY_UP_SPECIAL.
#include <QKeyEvent>
#include <array>
#include <cstdint>

// The Windows virtual-key code of a key event (0 when it has none).
uint16_t Code_Touche_Virtuelle(const QKeyEvent& e);

// The modifiers of a key event; the press of Shift, Ctrl or Alt counts the
// key itself as held, its release as no longer held.
Qt::KeyboardModifiers Modificateurs_Touche(const QKeyEvent& e);

// The modifier code of the key events (KEY_DOWN_SPECIAL, KEY_UP_SPECIAL).
// bouton_gauche: the left mouse button is held (counts for a key press only).
int32_t Code_Special_Touche(Qt::KeyboardModifiers modificateurs, bool bouton_gauche, bool appui);

// Records a key press or release in a table of keys held, by virtual-key
// code; Shift, Ctrl and Alt also mark their left or right code (160 to 165).
void Note_Etat_Touche(std::array<uint8_t, 256>& etat, const QKeyEvent& e);
