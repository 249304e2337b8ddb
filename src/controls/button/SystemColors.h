// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ColorMath.h"

#include <QPalette>

// The 31 classic system colours (index 0 to 30) and where each comes from:
// the palette role that Qt's own Windows theme fills from it, or, for the
// indices that no palette role stands for, the classic Windows default.
namespace SystemColors {

constexpr int kCount = 31;

struct Row {
    int index;
    const char *name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role; // NoRole: the classic value is used
    ColorValue classic;
};

// The table, one row per index, in index order.
const Row *rows();

// The current RGB value of system colour `index` under `palette`; an index
// outside the table gives the button face.
ColorValue resolve(int index, const QPalette &palette);

} // namespace SystemColors
