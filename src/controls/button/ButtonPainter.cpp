// SPDX-License-Identifier: GPL-3.0-or-later
// The painting core every style draws with.

#include "controls/button/ButtonPainter.h"

#include <cmath>

using namespace ColorMath;

// Draws the parts that the styles are put together from, for a single repaint. Canvas, properties
// and layout are held by reference and must outlive the painter. Colours and situation are copies,
// so setTint and the recorded caption mode stay within this painter. caption() picks rectangle and
// colours by mode and lays the effect copies before the text; picture() later reads the recorded
// mode when it has to repeat the caption.
ButtonPainter::ButtonPainter(PixelCanvas &canvas, const ButtonProperties &props, const ButtonLayout &layout,
                             const ColorSet &colors, const Situation &situation)
    : canvas_(canvas), props_(props), layout_(layout), colors_(colors), situation_(situation)
{
}

ColorValue ButtonPainter::S(ColorValue c, int amount) const
{
    return ShiftColor(c, amount, false, props_.SoftBevel);
}

// The variant of S that gradient() picks when blueProportional is set.
ColorValue ButtonPainter::P(ColorValue c, int amount) const
{
    return ShiftColor(c, amount, true, props_.SoftBevel);
}

// c1 and c2 form the outer ring through edge(), c3 and c4 a second ring one pixel further in. The
// odd arguments colour left and top, the even ones right and bottom.
void ButtonPainter::bevel(ColorValue c1, ColorValue c2, ColorValue c3, ColorValue c4, int d)
{
    edge(c1, c2, d);
    const int R = width() - 1 - d, B = height() - 1 - d;
    canvas_.line(d + 1, B - 1, d + 1, d + 1, c3);
    canvas_.line(d + 1, d + 1, R - 1, d + 1, c3);
    canvas_.line(R - 1, d + 1, R - 1, B - 1, c4);
    canvas_.line(R - 1, B - 1, d, B - 1, c4);
}

void ButtonPainter::edge(ColorValue c1, ColorValue c2, int d)
{
    const int R = width() - 1 - d, B = height() - 1 - d;
    canvas_.line(d, B, d, d, c1);
    canvas_.line(d, d, R, d, c1);
    // The c2 lines come second and take over the two corners shared with c1, top right and bottom
    // left.
    canvas_.line(R, d, R, B, c2);
    canvas_.line(R, B, d - 1, B, c2);
}

void ButtonPainter::corners(ColorValue c)
{
    const int W = width(), H = height();
    canvas_.pixel(1, 1, c);
    canvas_.pixel(1, H - 2, c);
    canvas_.pixel(W - 2, 1, c);
    canvas_.pixel(W - 2, H - 2, c);
}

void ButtonPainter::focus()
{
    if (props_.ShowFocusRect && hasFocus())
        canvas_.focusRect(layout_.InnerRect, colors_.TextColor);
}

void ButtonPainter::captionText(const QRect &r, ColorValue colour)
{
    captionText(r, colour, props_.Font);
}

void ButtonPainter::captionText(const QRect &r, ColorValue colour, const QFont &font)
{
    canvas_.text(r, props_.Caption, font, colour);
}

void ButtonPainter::caption(int mode)
{
    caption(mode, props_.Font, layout_);
}

void ButtonPainter::caption(int mode, const QFont &font, const ButtonLayout &layout)
{
    // Recorded so that picture() can draw the same caption again over a picture lying behind it.
    situation_.lastCaptionMode = mode;
    const QRect &up = layout.CaptionRect, &down = layout.CaptionRectDown;
    const ColorSet &k = colors_;
    switch (mode) {
    case 0:
        captionEffect(up, font);
        captionText(up, k.TextColor, font);
        break;
    case 1:
        captionEffect(up, font);
        captionText(up, k.TextOverColor, font);
        break;
    case 2:
        captionEffect(down, font);
        captionText(down, props_.ButtonType == 4 ? k.LightColor : k.TextOverColor, font);
        break;
    case 3:
        // The light copy, one pixel right and down, goes first so that the shadow-coloured text
        // covers it and only a light rim remains. In the other order the rim would cut into the
        // text.
        captionText(down, k.HighlightColor, font);
        captionText(up, k.ShadowColor, font);
        break;
    case 4:
        captionText(up, k.ShadowColor, font);
        break;
    case 5:
        captionText(up, P(k.TintColor, -104), font);
        break;
    case 6:
        captionText(down, k.HighlightColor, font);
        captionText(up, k.FaceColor, font);
        break;
    case 7:
        captionText(down, S(k.ShadowColor, -50), font);
        captionText(up, k.HighlightColor, font);
        break;
    default:
        break;
    }
}

void ButtonPainter::captionEffect(const QRect &r, const QFont &font)
{
    const int fx = props_.SpecialEffect;
    if (fx <= 0)
        return;
    const int type = props_.ButtonType;
    ColorValue base = colors_.FaceColor;
    // The effect copies are shades of the colour chosen here: the tint for styles 3, 4 and 14, the
    // selection fill for a hovered style 9 outside scheme 2, and the face otherwise.
    if (type == 3 || type == 4 || type == 14)
        base = colors_.TintColor;
    else if (situation_.state == Up && hot() && props_.ColorScheme != 2 && type == 9)
        base = colors_.SelectionFill;
    // Effect 2 shifts this copy by 40 and the opposite one by -40; effect 1 swaps the signs. From
    // 3 upwards only this lower-right copy is drawn.
    captionText(r.translated(1, 1), S(base, fx == 2 ? 40 : -40), font);
    if (fx < 3)
        captionText(r.translated(-1, -1), S(base, fx == 2 ? -40 : 40), font);
}

void ButtonPainter::gradient(ColorValue from, int depth, bool blueProportional, bool bottomUp)
{
    const int H = height();
    const float step = float(depth) / float(H);
    for (int i = 1; i <= H; ++i) {
        // The shift grows evenly to the full depth. With height 20 and depth 30 the step is 1.5,
        // so i = 1 gives -2, i = 2 gives -3, i = 3 gives -4 (4.5 goes to the even 4) and i = 20
        // gives -30.
        const int amount = -int(std::nearbyint(step * float(i))); // halves to even
        const int row = bottomUp ? H - i : i;
        canvas_.line(0, row, width(), row, blueProportional ? P(from, amount) : S(from, amount));
    }
}

void ButtonPainter::ellipse(ColorValue outline, ColorValue fill)
{
    const int W = width(), H = height();
    const QRegion shape = layout_.BuildRegion(13);
    // Two pixels in from each side; the intersection keeps the fill from spilling over the
    // window's shape.
    const QRegion inside = QRegion(2, 2, W - 4, H - 4, QRegion::Ellipse) & shape;
    canvas_.fill(shape - inside, outline);
    canvas_.fill(inside, fill);
}

const QImage &ButtonPainter::background() const
{
    // An empty image that outlives the call, so a reference can be returned when no background was
    // given.
    static const QImage none;
    return situation_.background ? *situation_.background : none;
}
