// SPDX-License-Identifier: GPL-3.0-or-later
// The styles drawn from bevels and frames, and the table that picks a style.

#include "controls/button/ButtonStyles.h"

#include <QPainter>

using namespace ColorMath;

namespace ButtonStyles {

namespace {

using StyleFunction = void (*)(ButtonPainter &, Look);

// The index is the ButtonType, so the order of the entries is part of the stored format and a new
// style belongs at the end. Entry 0 is null and must not be called.
constexpr StyleFunction kStyles[] = {
    nullptr,    flatFrame1, classic2, tinted3,      rounded4,     flat5,     soft6,      edged7,
    hoverEdge8, selection9, plain10,  seeThrough11, hoverBevel12, ellipse13, gradient14,
};
constexpr int kStyleCount = int(sizeof kStyles / sizeof kStyles[0]);

// The caption mode of an up look: hot under the pointer.
int upMode(const ButtonPainter &p)
{
    return p.hot() ? 1 : 0;
}

} // namespace

// The picture comes after the style, because the fills of several styles would cover it.
void draw(ButtonPainter &p, Look look)
{
    const int type = p.props().ButtonType;
    // With 15 entries, types 1 to 14 pass; 0, 15 and negative values skip the style.
    if (type > 0 && type < kStyleCount)
        kStyles[type](p, look);
    p.picture(look == Disabled ? ButtonPainter::PictureDisabled
              : look == Up     ? ButtonPainter::PictureUp
                               : ButtonPainter::PictureDown);
}

// The bevel is drawn with 1 as its last argument to leave the outermost ring to the dark frame.
// Pressing swaps the highlight and shadow colours, which turns the relief inwards.
void flatFrame1(ButtonPainter &p, Look look)
{
    const ColorSet &k = p.colors();
    p.caption(look == Disabled ? 3 : look == Up ? upMode(p) : 2);
    if (look == Down)
        p.bevel(k.ShadowColor, k.HighlightColor, k.ShadowColor, k.HighlightColor, 1);
    else
        p.bevel(k.HighlightColor, k.ShadowColor, k.HighlightColor, k.ShadowColor, 1);
    p.canvas().frame(0, 0, p.width(), p.height(), k.DarkShadowColor);
    if (look != Disabled)
        p.focus();
}

void classic2(ButtonPainter &p, Look look)
{
    const ColorSet &k = p.colors();
    const int W = p.width(), H = p.height();
    // The default button wears a dark frame while focus marks are shown.
    const bool asDefault = p.props().ShowFocusRect && p.isDefault();
    if (look == Disabled) {
        p.caption(3);
        p.bevel(k.HighlightColor, k.DarkShadowColor, k.LightColor, k.ShadowColor, 0);
    } else if (look == Up) {
        p.caption(upMode(p));
        // A default button passes 1 to make room for the dark frame drawn around the bevel.
        p.bevel(k.HighlightColor, k.DarkShadowColor, k.LightColor, k.ShadowColor, asDefault ? 1 : 0);
        if (asDefault) {
            p.focus();
            p.canvas().frame(0, 0, W, H, k.DarkShadowColor);
        }
    } else if (asDefault) {
        // The pressed default button has two nested flat frames instead of a bevel, the second one
        // pixel further in.
        p.caption(2);
        p.canvas().frame(0, 0, W, H, k.DarkShadowColor);
        p.canvas().frame(1, 1, W - 2, H - 2, k.ShadowColor);
        p.focus();
    } else {
        p.caption(2);
        p.bevel(k.DarkShadowColor, k.HighlightColor, k.ShadowColor, k.LightColor, 0);
    }
}

// The lit colour stands in for both light shades, so the relief has two tones where classic2 has
// four.
void soft6(ButtonPainter &p, Look look)
{
    const ColorSet &k = p.colors();
    const ColorValue lit = p.S(k.LightColor, 8);
    p.caption(look == Disabled ? 4 : look == Up ? upMode(p) : 2);
    if (look == Down)
        p.bevel(k.ShadowColor, lit, k.ShadowColor, lit, 0);
    else
        p.bevel(lit, k.ShadowColor, lit, k.ShadowColor, 0);
    if (look != Disabled)
        p.focus();
}

void edged7(ButtonPainter &p, Look look)
{
    const ColorSet &k = p.colors();
    p.caption(look == Disabled ? 3 : look == Up ? upMode(p) : 2);
    if (look == Down)
        p.edge(k.ShadowColor, k.HighlightColor);
    else
        p.edge(k.HighlightColor, k.ShadowColor);
    if (look != Disabled)
        p.focus();
}

// At rest and disabled there is no edge at all; it appears under the pointer and reverses when
// pressed.
void hoverEdge8(ButtonPainter &p, Look look)
{
    const ColorSet &k = p.colors();
    p.caption(look == Disabled ? 3 : look == Up ? upMode(p) : 2);
    if (look == Up && p.hot())
        p.edge(k.HighlightColor, k.ShadowColor);
    else if (look == Down)
        p.edge(k.ShadowColor, k.HighlightColor);
    if (look != Disabled)
        p.focus();
}

// Works like hoverEdge8, but with the four-colour bevels of classic2.
void hoverBevel12(ButtonPainter &p, Look look)
{
    const ColorSet &k = p.colors();
    p.caption(look == Disabled ? 3 : look == Up ? upMode(p) : 2);
    if (look == Up && p.hot())
        p.bevel(k.HighlightColor, k.DarkShadowColor, k.LightColor, k.ShadowColor, 0);
    else if (look == Down)
        p.bevel(k.DarkShadowColor, k.HighlightColor, k.ShadowColor, k.LightColor, 0);
    if (look != Disabled)
        p.focus();
}

void selection9(ButtonPainter &p, Look look)
{
    const ColorSet &k = p.colors();
    const int W = p.width(), H = p.height();
    if (look == Disabled) {
        // Leaves early: a disabled button of this style has neither frame nor focus mark.
        p.caption(4);
        return;
    }
    if (look == Up) {
        // The fill must come before the caption, which it would otherwise paint over. Away from
        // the pointer the plain face stays, without a frame.
        if (p.hot())
            p.canvas().fill(1, 1, W, H, k.SelectionFill);
        p.caption(upMode(p));
        if (p.hot())
            p.canvas().frame(0, 0, W, H, k.SelectionColor);
    } else {
        // The pressed fill also needs the pointer over the button; without it only the caption and
        // the frame show. Scheme 2 shades the hover fill, the others lighten the selection colour.
        if (p.hot())
            p.canvas().fill(0, 0, W, H,
                            p.props().ColorScheme == 2 ? p.S(k.SelectionFill, -32)
                                                       : LightenColor(k.SelectionColor, 128));
        p.caption(2);
        p.canvas().frame(0, 0, W, H, k.SelectionColor);
    }
    p.focus();
}

// The renderer has already filled the face and draw() still adds the picture; the style draws no
// caption of its own.
void plain10(ButtonPainter &, Look)
{
    // The face alone.
}

void seeThrough11(ButtonPainter &p, Look look)
{
    // Without a captured background the face colour filled by the renderer stays visible.
    if (!p.background().isNull()) {
        // The block ends this QPainter before the caption is drawn, since an image can have only
        // one active painter at a time.
        QPainter painter(&p.canvas().image());
        // Source mode copies the pixels as they are instead of blending them with the face.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, p.background());
    }
    p.caption(look == Disabled ? 3 : look == Up ? upMode(p) : 2);
    if (look != Disabled)
        p.focus();
}

// The ellipse comes first so that the caption lies on it. Disabled has no ellipse, and no state
// calls focus().
void ellipse13(ButtonPainter &p, Look look)
{
    const ColorSet &k = p.colors();
    if (look == Up)
        p.ellipse(p.hot() ? k.ShadowColor : k.FaceColor, k.FaceColor);
    else if (look == Down)
        p.ellipse(k.DarkShadowColor, p.S(k.FaceColor, -32));
    p.caption(look == Disabled ? 3 : look == Up ? upMode(p) : 2);
}

} // namespace ButtonStyles
