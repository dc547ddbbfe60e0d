#pragma once
// Colours as programs give them: one number red + 256 x green + 65536 x blue
// (each component a byte), and the Qt colour that stands for it.
#include <QColor>
#include <cstdint>

// The colour of a number red + 256 green + 65536 blue; the bits above the
// three bytes are ignored.
inline QColor Couleur_Qt(uint32_t couleur) {
  return QColor(static_cast<int>(couleur & 0xFF), static_cast<int>((couleur >> 8) & 0xFF),
                static_cast<int>((couleur >> 16) & 0xFF));
}

// The number red + 256 green + 65536 blue of a colour (its alpha is ignored).
inline uint32_t Couleur_Windows(const QColor& couleur) {
  const QColor c = couleur.toRgb();
  return static_cast<uint32_t>(c.red()) + 256u * static_cast<uint32_t>(c.green()) +
         65536u * static_cast<uint32_t>(c.blue());
}
