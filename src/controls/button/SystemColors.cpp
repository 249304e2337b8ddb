// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/SystemColors.h"

using ColorMath::rgb;

namespace SystemColors {

namespace {

constexpr QPalette::ColorGroup A = QPalette::Active;

// Roles as Qt's Windows theme builds its palette from the system colours;
// the classic values are those of the classic Windows scheme.
constexpr Row kRows[kCount] = {
    {0, "scroll bar", A, QPalette::NoRole, rgb(212, 208, 200)},
    {1, "desktop", A, QPalette::NoRole, rgb(58, 110, 165)},
    {2, "active caption", A, QPalette::NoRole, rgb(10, 36, 106)},
    {3, "inactive caption", A, QPalette::NoRole, rgb(128, 128, 128)},
    {4, "menu", A, QPalette::Window, rgb(212, 208, 200)},
    {5, "window", A, QPalette::Base, rgb(255, 255, 255)},
    {6, "window frame", A, QPalette::NoRole, rgb(0, 0, 0)},
    {7, "menu text", A, QPalette::WindowText, rgb(0, 0, 0)},
    {8, "window text", A, QPalette::Text, rgb(0, 0, 0)},
    {9, "caption text", A, QPalette::NoRole, rgb(255, 255, 255)},
    {10, "active border", A, QPalette::NoRole, rgb(212, 208, 200)},
    {11, "inactive border", A, QPalette::NoRole, rgb(212, 208, 200)},
    {12, "application workspace", A, QPalette::NoRole, rgb(128, 128, 128)},
    {13, "highlight", A, QPalette::Highlight, rgb(10, 36, 106)},
    {14, "highlight text", A, QPalette::HighlightedText, rgb(255, 255, 255)},
    {15, "button face", A, QPalette::Button, rgb(212, 208, 200)},
    {16, "button shadow", A, QPalette::Dark, rgb(128, 128, 128)},
    {17, "grey text", QPalette::Disabled, QPalette::Text, rgb(128, 128, 128)},
    {18, "button text", A, QPalette::ButtonText, rgb(0, 0, 0)},
    {19, "inactive caption text", A, QPalette::NoRole, rgb(212, 208, 200)},
    {20, "button highlight", A, QPalette::Light, rgb(255, 255, 255)},
    {21, "3D dark shadow", A, QPalette::Shadow, rgb(64, 64, 64)},
    {22, "3D light", A, QPalette::Midlight, rgb(212, 208, 200)},
    {23, "tool tip text", A, QPalette::ToolTipText, rgb(0, 0, 0)},
    {24, "tool tip background", A, QPalette::ToolTipBase, rgb(255, 255, 225)},
    {25, "alternate button face", A, QPalette::NoRole, rgb(181, 181, 181)},
    {26, "hot-tracked item", A, QPalette::Link, rgb(0, 0, 128)},
    {27, "active caption gradient", A, QPalette::NoRole, rgb(166, 202, 240)},
    {28, "inactive caption gradient", A, QPalette::NoRole, rgb(192, 192, 192)},
    {29, "menu highlight", A, QPalette::Highlight, rgb(10, 36, 106)},
    {30, "menu bar", A, QPalette::Window, rgb(212, 208, 200)},
};

constexpr int kButtonFace = 15, k3DLight = 22;

ColorValue fromPalette(const QPalette &palette, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return ColorMath::fromQRgb(palette.color(group, role).rgb());
}

int lightness(ColorValue c)
{
    return ColorMath::red(c) * 30 + ColorMath::green(c) * 59 + ColorMath::blue(c) * 11;
}

} // namespace

const Row *rows()
{
    return kRows;
}

ColorValue resolve(int index, const QPalette &palette)
{
    if (index < 0 || index >= kCount)
        index = kButtonFace;
    const Row &row = kRows[index];
    if (row.role == QPalette::NoRole)
        return row.classic;
    const ColorValue value = fromPalette(palette, row.group, row.role);
    if (index == k3DLight) {
        // The 3D light is the edge facing the light: between the face and the
        // highlight. Some palettes (Qt's Fusion one among them) keep a
        // Midlight darker than the button face; the edge then takes the
        // colour halfway between face and highlight, as the classic scheme
        // relates them.
        const ColorValue face = fromPalette(palette, A, QPalette::Button);
        if (lightness(value) < lightness(face)) {
            const ColorValue light = fromPalette(palette, A, QPalette::Light);
            return rgb((ColorMath::red(face) + ColorMath::red(light)) / 2,
                       (ColorMath::green(face) + ColorMath::green(light)) / 2,
                       (ColorMath::blue(face) + ColorMath::blue(light)) / 2);
        }
    }
    return value;
}

} // namespace SystemColors
