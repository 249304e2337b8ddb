// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonPainter.h"

// The fourteen looks of the button, each in its disabled, up and down state:
// one drawing function per style, chosen from a table by ButtonType.
namespace ButtonStyles {

enum Look { Disabled, Up, Down };

// Draws the style of the painter's button (nothing but the picture for a
// type outside 1 to 14), then its picture.
void draw(ButtonPainter &p, Look look);

// The styles, by number (in ButtonStyles.cpp and ButtonStylesShaded.cpp).
void flatFrame1(ButtonPainter &p, Look look);
void classic2(ButtonPainter &p, Look look);
void tinted3(ButtonPainter &p, Look look);
void rounded4(ButtonPainter &p, Look look);
void flat5(ButtonPainter &p, Look look);
void soft6(ButtonPainter &p, Look look);
void edged7(ButtonPainter &p, Look look);
void hoverEdge8(ButtonPainter &p, Look look);
void selection9(ButtonPainter &p, Look look);
void plain10(ButtonPainter &p, Look look);
void seeThrough11(ButtonPainter &p, Look look);
void hoverBevel12(ButtonPainter &p, Look look);
void ellipse13(ButtonPainter &p, Look look);
void gradient14(ButtonPainter &p, Look look);

} // namespace ButtonStyles
