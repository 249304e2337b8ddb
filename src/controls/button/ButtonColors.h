// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonProperties.h"

#include <QPalette>

// What the colours are taken from besides the button's own properties.
struct ColorSources {
    QPalette palette;                                         // the system colours
    ColorValue containerBack = ColorMath::rgb(255, 255, 255); // scheme 4
    ColorValue containerText = 0;
};

// The colour set of a button's scheme. backColor stands for BackColor, so
// that the hover look of scheme 2 can derive everything from BackOver.
ColorSet ComputeColors(const ButtonProperties &props, ColorValue backColor, const ColorSources &sources);
