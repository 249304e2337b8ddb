// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>
#include <QRgb>
#include <QtGlobal>

// Colour values as the button stores them: red in the lowest byte, then green,
// then blue (0x00BBGGRR). Values with the top bit set name a system colour.
using ColorValue = quint32;

namespace ColorMath {

inline constexpr ColorValue rgb(int r, int g, int b)
{
    return ColorValue(r) | (ColorValue(g) << 8) | (ColorValue(b) << 16);
}
inline constexpr int red(ColorValue c)
{
    return int(c & 0xFF);
}
inline constexpr int green(ColorValue c)
{
    return int((c >> 8) & 0xFF);
}
inline constexpr int blue(ColorValue c)
{
    return int((c >> 16) & 0xFF);
}

// System colour references (0x80000000 | index), by their classic indices.
enum SystemColor : ColorValue {
    Highlight = 0x8000000D,
    Window = 0x80000005,
    WindowText = 0x80000008,
    ButtonFace = 0x8000000F,
    ButtonShadow = 0x80000010,
    ButtonText = 0x80000012,
    ButtonHighlight = 0x80000014,
    DarkShadow3D = 0x80000015,
    Light3D = 0x80000016,
};

// Adds amount to each channel, saturating; blue in proportion to itself when
// asked. A soft bevel halves every amount.
ColorValue ShiftColor(ColorValue colour, int amount, bool blueProportional, bool softBevel = false);

// Moves each channel towards white: 0 becomes amount, 255 stays 255.
ColorValue LightenColor(ColorValue colour, int amount);

// A system-colour reference becomes the platform palette's colour; an RGB
// value is returned unchanged.
ColorValue TranslateColor(ColorValue value, const QPalette &palette = QPalette());

inline QRgb toQRgb(ColorValue c)
{
    return qRgb(red(c), green(c), blue(c));
}
inline ColorValue fromQRgb(QRgb c)
{
    return rgb(qRed(c), qGreen(c), qBlue(c));
}

} // namespace ColorMath
