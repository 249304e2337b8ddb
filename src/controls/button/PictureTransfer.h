// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonPicture.h"
#include "controls/button/ColorMath.h"

#include <QImage>
#include <QRect>
#include <optional>

// How a picture's pixels reach the button's image.
struct PictureTransfer {
    // The mask colour: pixels of this colour are left out while useMaskColor
    // is on; an icon's transparent parts and anything beyond the picture's own
    // size read as this colour.
    ColorValue maskRGB = 0;
    bool useMaskColor = true;
    std::optional<ColorValue> solid; // every drawn pixel in this colour
    bool darkOnly = false;           // with solid: only pixels no lighter than mid grey
    bool grey = false;               // luminance only
    bool blend = false;              // two thirds picture, one third what is there
};

// Draws `picture` into `target` (button pixels; a negative width or height
// takes the picture's own). On an image with a device pixel ratio each
// picture pixel covers the image pixels its PixelGrid gives it.
void TransferPicture(QImage &dest, QRect target, const ButtonPicture &picture, const PictureTransfer &how);
