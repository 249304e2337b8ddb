// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/ColorMath.h"

#include "controls/button/SystemColors.h"

#include <algorithm>

namespace ColorMath {

ColorValue ShiftColor(ColorValue colour, int amount, bool blueProportional, bool softBevel)
{
    if (softBevel)
        amount /= 2;
    int r = red(colour), g = green(colour), b = blue(colour);
    b = blueProportional ? b + (b * amount) / 192 : b + amount;
    g += amount;
    r += amount;
    // The clamp must come before rgb(), which packs without masking: a green of 300 would spill
    // into blue.
    if (amount > 0) {
        r = std::min(r, 255), g = std::min(g, 255), b = std::min(b, 255);
    } else if (amount < 0) {
        r = std::max(r, 0), g = std::max(g, 0), b = std::max(b, 0);
    }
    return rgb(r, g, b);
}

ColorValue LightenColor(ColorValue colour, int amount)
{
    // With amount 51, a channel of 100 becomes 80 + 51 = 131.
    auto channel = [amount](int x) { return std::min(255, ((255 - amount) * x) / 255 + amount); };
    return rgb(channel(red(colour)), channel(green(colour)), channel(blue(colour)));
}

ColorValue TranslateColor(ColorValue value, const QPalette &palette)
{
    if (!(value & 0x80000000u))
        return value & 0x00FFFFFFu;
    return SystemColors::resolve(int(value & 0x7FFFFFFFu), palette);
}

} // namespace ColorMath
