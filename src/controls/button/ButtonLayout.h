// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonProperties.h"

#include <QFont>
#include <QRect>
#include <QRegion>

// Where things lie on a button of a given size: the inner rectangle (focus),
// the caption's rectangles, and the picture's place and size.
struct ButtonLayout {
    int ClientWidth = 0, ClientHeight = 0;
    QRect InnerRect, CaptionRect, CaptionRectDown;
    int CaptionWidth = 0, CaptionHeight = 0;
    int PictureX = 0, PictureY = 0, PictureWidth = 0, PictureHeight = 0;

    // The client size and the inner rectangle, inset by style.
    void setClientSize(int type, int w, int h);
    // The size of PictureNormal in pixels (0 by 0 without one).
    void MeasurePicture(const ButtonProperties &props);
    // The caption measured in the font given, centred; then the picture placed.
    void LayoutCaption(const ButtonProperties &props, const QFont &font);

    // The window shape of a style at this size.
    QRegion BuildRegion(int type) const;

private:
    void PlacePicture(const ButtonProperties &props);
};
