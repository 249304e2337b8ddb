// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonPicture.h"
#include "controls/button/ColorMath.h"

#include <QFont>
#include <QString>

// The button's public properties, with the values of a new instance.
struct ButtonProperties {
    // Plain data: what the program sets on a button, and the colours that the drawing code reads.
    // Ranges are not checked here, so the code that reads a number deals with odd values.
    int ButtonType = 2;
    QString Caption;
    bool Enabled = true;
    QFont Font;
    int ColorScheme = 1;
    bool ShowFocusRect = true;
    ColorValue BackColor = ColorMath::ButtonFace;
    ColorValue BackOver = ColorMath::ButtonFace;
    ColorValue ForeColor = ColorMath::ButtonText;
    ColorValue ForeOver = ColorMath::ButtonText;
    // 0xC0C0C0, a light grey with 192 in each channel.
    ColorValue MaskColor = 12632256;
    qint16 MousePointer = 0;
    ButtonPicture MouseIcon;
    ButtonPicture PictureNormal;
    ButtonPicture PictureOver;
    bool UseMaskColor = true;
    bool SoftBevel = false;
    // 0 puts the picture left of the caption, 1 right, 2 above, 3 below and 4 behind it.
    int PicturePosition = 0;
    bool UseGreyscale = false;
    // 0 or less draws no effect.
    int SpecialEffect = 0;
    bool HandPointer = false;
    bool CheckBoxBehaviour = false;
    // Flipped by a click only while CheckBoxBehaviour is set.
    bool Value = false;
};

// The colours every look is drawn with, derived by ComputeColors.
struct ColorSet {
    ColorValue FaceColor = 0;
    ColorValue LightColor = 0;
    ColorValue HighlightColor = 0;
    ColorValue ShadowColor = 0;
    ColorValue DarkShadowColor = 0;
    ColorValue TextColor = 0;
    ColorValue TextOverColor = 0;
    ColorValue SelectionColor = 0;
    ColorValue SelectionFill = 0;
    ColorValue MaskRGB = 0;
    ColorValue TintColor = 0;
};
