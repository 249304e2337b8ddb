// SPDX-License-Identifier: GPL-3.0-or-later
// The styles drawn pixel by pixel: tinted gradients, rounded and flat faces.

#include "controls/button/ButtonStyles.h"

using namespace ColorMath;

namespace ButtonStyles {

namespace {

// Style 3's inner edges share one geometry in all their colourings.
void tintedEdges(ButtonPainter &p, ColorValue frame, ColorValue bottom, ColorValue top1, ColorValue top2,
                 ColorValue sides)
{
    PixelCanvas &c = p.canvas();
    const int W = p.width(), H = p.height();
    // The frame covers columns 1 to W - 2 and rows 2 to H - 3; for a height of 20 those are rows 2
    // to 17. It has to come first, because the top2 line below replaces its upper edge.
    c.frame(1, 2, W - 2, H - 4, frame);
    c.line(2, H - 2, W - 2, H - 2, bottom);
    c.line(2, 1, W - 2, 1, top1);
    c.line(1, 2, W - 1, 2, top2);
    c.line(2, 3, 2, H - 3, sides);
    c.line(W - 3, 3, W - 3, H - 3, sides);
}

// Seven of style 3's edge lines, shaded from one base colour.
struct TintedShades {
    // These are shading amounts for P, not colours. The seventh line, inside the right edge, gets
    // a finished colour instead, because the pressed look uses the tint itself there.
    int bottom, aboveBottom, right, top, belowTop, left;
};
void tintedShading(ButtonPainter &p, ColorValue base, const TintedShades &s, ColorValue insideRight)
{
    PixelCanvas &c = p.canvas();
    const int W = p.width(), H = p.height();
    // Where lines cross, the later one wins, so changing the order changes the corner pixels.
    c.line(2, H - 2, W - 2, H - 2, p.P(base, s.bottom));
    c.line(1, H - 3, W - 2, H - 3, p.P(base, s.aboveBottom));
    c.line(W - 2, 2, W - 2, H - 2, p.P(base, s.right));
    c.line(W - 3, 3, W - 3, H - 3, insideRight);
    c.line(2, 1, W - 2, 1, p.P(base, s.top));
    c.line(1, 2, W - 2, 2, p.P(base, s.belowTop));
    c.line(1, 2, 1, H - 2, p.P(base, s.left));
}

// Must follow the gradient or fill, which covers the whole button. The two frames take the outer
// rings 0 and 1; the highlight is two pixels thick along the top (rows 2 and 3) and continues down
// the left side from row 4.
void gradient14Finish(ButtonPainter &p)
{
    PixelCanvas &c = p.canvas();
    const ColorSet &k = p.colors();
    const int W = p.width(), H = p.height();
    c.frame(0, 0, W, H, p.S(k.ShadowColor, -50));
    c.frame(1, 1, W - 2, H - 2, p.S(k.FaceColor, -9));
    c.fill(2, 2, W - 4, 2, k.HighlightColor);
    c.fill(2, 4, 2, H - 6, k.HighlightColor);
}

} // namespace

void tinted3(ButtonPainter &p, Look look)
{
    PixelCanvas &c = p.canvas();
    const ColorSet &k = p.colors();
    const int W = p.width(), H = p.height();
    const ColorValue t = k.TintColor;
    if (look == Disabled) {
        // A disabled button has a flat fill in place of the gradient and gets none of the inner
        // edges.
        c.fill(0, 0, W, H, p.P(t, -24));
        p.caption(5);
        c.frame(0, 0, W, H, p.P(t, -84));
        p.corners(p.P(t, -72));
        return;
    }
    // The pressed face starts from a shaded tint, and its left line below is shaded from the same
    // base.
    const ColorValue base = look == Up ? t : p.P(t, -32);
    p.gradient(base, 25, true, look == Down);
    p.caption(look == Up ? (p.hot() ? 1 : 0) : 2);
    // The frame and corners have fixed colours that do not follow TintColor. They come after the
    // gradient and the caption so that neither covers them.
    c.frame(0, 0, W, H, rgb(0, 60, 115));
    p.corners(rgb(16, 77, 123));
    if (look == Down) {
        // The amounts are positive at the bottom and right and negative at the top and left, so
        // the light seems to come from below. The resting look further down has the opposite
        // signs, except at the left, which is negative in both.
        tintedShading(p, base, {16, 10, 5, -32, -24, -32}, t);
        c.line(2, 2, 2, H - 2, p.P(base, -22));
    } else if (p.hot()) {
        // Hovering wins over focus: a focused button under the pointer shows these edges, and the
        // focus edges return when the pointer leaves.
        tintedEdges(p, rgb(255, 178, 49), rgb(231, 150, 0), rgb(255, 243, 206), rgb(255, 219, 140), rgb(255, 203, 107));
    } else if (p.props().ShowFocusRect && (p.hasFocus() || p.isDefault())) {
        // These edges are the style's whole focus mark, as it does not call focus().
        tintedEdges(p, rgb(140, 174, 231), rgb(107, 130, 239), rgb(206, 231, 255), rgb(189, 215, 247),
                    rgb(181, 209, 240));
    } else {
        tintedShading(p, t, {-48, -32, -36, 16, 10, -5}, p.P(t, -24));
        c.line(2, 3, 2, H - 3, p.P(t, -10));
    }
}

void rounded4(ButtonPainter &p, Look look)
{
    PixelCanvas &c = p.canvas();
    const ColorSet &k = p.colors();
    const int W = p.width(), H = p.height();
    if (look != Down) {
        // The fill leaves out the outer ring, which the dark frame takes below.
        c.fill(1, 1, W - 2, H - 2, k.LightColor);
        p.caption(look == Disabled ? 3 : p.hot() ? 1 : 0);
        c.frame(0, 0, W, H, k.DarkShadowColor);
        p.corners(k.DarkShadowColor);
        c.line(1, 2, 2, 0, k.FaceColor);
        c.line(3, 2, W - 3, 2, k.HighlightColor);
        c.line(2, 2, 2, H - 3, k.HighlightColor);
        c.pixel(3, 3, k.HighlightColor);
        // The face-coloured lines at W - 3 and H - 3 lie just inside the shadow lines at W - 2 and
        // H - 2, giving a two-step lower right edge. The single pixels round off the places where
        // they meet.
        c.line(W - 3, 1, W - 3, H - 3, k.FaceColor);
        c.line(1, H - 3, W - 3, H - 3, k.FaceColor);
        c.pixel(W - 4, H - 4, k.FaceColor);
        c.line(W - 2, 2, W - 2, H - 2, k.ShadowColor);
        c.line(2, H - 2, W - 2, H - 2, k.ShadowColor);
        c.pixel(W - 3, H - 3, k.ShadowColor);
        return;
    }
    // Three steps of shadow, used from the face outwards: dark on the face, darker on ring 2 and
    // darkest on ring 1.
    const ColorValue dark = p.S(k.ShadowColor, -16), darker = p.S(k.ShadowColor, -32),
                     darkest = p.S(k.ShadowColor, -64);
    c.fill(1, 1, W - 2, H - 2, dark);
    // The pressed caption's effect lies on the dark face.
    p.setTint(dark);
    p.caption(2);
    // Replaced right after the caption, so the dark tint holds for that one call only.
    p.setTint(p.S(k.FaceColor, 48));
    c.frame(0, 0, W, H, k.DarkShadowColor);
    c.frame(1, 1, W - 2, H - 2, darkest);
    c.frame(2, 2, W - 4, H - 4, darker);
    // Each of these two pixels carries a ring's colour one step diagonally inwards, which rounds
    // the upper left corner.
    c.pixel(2, 2, darkest);
    c.pixel(3, 3, darker);
    p.corners(k.DarkShadowColor);
    // This and the lines that follow repaint the right and bottom sides of both rings: column W -
    // 3 belongs to ring 2 and column W - 2 to ring 1. They must come after the frames, or the
    // rings would stay equally dark all round.
    c.line(W - 3, 1, W - 3, H - 3, k.ShadowColor);
    c.line(1, H - 3, W - 2, H - 3, k.ShadowColor);
    c.pixel(W - 4, H - 4, k.ShadowColor);
    c.line(W - 2, 3, W - 2, H - 2, dark);
    c.line(3, H - 2, W - 2, H - 2, dark);
    // A short diagonal that cuts across the lower right corner.
    c.line(W - 2, H - 3, W - 4, H - 1, darker);
    c.pixel(2, H - 2, darker);
    c.pixel(W - 2, 2, darker);
}

void flat5(ButtonPainter &p, Look look)
{
    PixelCanvas &c = p.canvas();
    const ColorSet &k = p.colors();
    const ButtonLayout &l = p.layout();
    const int W = p.width(), H = p.height();
    // Focus is a frame around the caption, not the dotted rectangle.
    auto focusMark = [&] {
        // The frame extends two pixels beyond the caption at the sides and one above and below: a
        // caption of 40 by 13 gets a frame of 44 by 15.
        if (p.hasFocus() && p.props().ShowFocusRect)
            c.frame(l.CaptionRect.left() - 2, l.CaptionRect.top() - 1, l.CaptionWidth + 4, l.CaptionHeight + 2,
                    rgb(153, 153, 204));
    };
    if (look == Disabled) {
        p.caption(4);
        c.frame(0, 0, W, H, k.ShadowColor);
    } else if (look == Up) {
        c.fill(1, 1, W - 1, H - 1, p.S(k.FaceColor, 12));
        p.caption(p.hot() ? 1 : 0);
        // This frame is shifted by one pixel from the dark one drawn next, so only its right and
        // bottom sides show at the outer edge, with a light line inside the top and left.
        c.frame(1, 1, W - 1, H - 1, k.HighlightColor);
        c.frame(0, 0, W - 1, H - 1, p.S(k.ShadowColor, -26));
        // The two frames cross at exactly these two pixels; for a button of 20 by 20 they are (1,
        // 18) and (18, 1). An intermediate shade softens the crossing.
        c.pixel(1, H - 2, p.S(k.ShadowColor, 26));
        c.pixel(W - 2, 1, p.S(k.ShadowColor, 26));
        focusMark();
    } else {
        c.fill(1, 1, W - 2, H - 2, p.S(k.ShadowColor, 16));
        c.frame(0, 0, W - 1, H - 1, p.S(k.ShadowColor, -26));
        c.line(W - 1, 1, W - 1, H, k.HighlightColor);
        c.line(1, H - 1, W - 1, H - 1, k.HighlightColor);
        // The text is drawn at its normal place, not through a caption mode; picture() likewise
        // leaves the pressed picture of type 5 unshifted.
        p.captionText(l.CaptionRect, k.TextOverColor);
        focusMark();
    }
}

void gradient14(ButtonPainter &p, Look look)
{
    PixelCanvas &c = p.canvas();
    const ColorSet &k = p.colors();
    const int W = p.width(), H = p.height();
    if (look == Disabled) {
        p.gradient(k.HighlightColor, 58, false, false);
        // Here the edges come before the caption, while the up look draws them after it.
        gradient14Finish(p);
        p.caption(6);
    } else if (look == Up) {
        if (p.hot())
            c.fill(0, 0, W, H, k.LightColor);
        else
            p.gradient(k.HighlightColor, 58, false, false);
        if (p.isDefault()) {
            // A default button shows its caption in bold, laid out bold.
            QFont bold = p.props().Font;
            bold.setBold(true);
            // A copy is laid out, because bold text takes more room; the painter's own layout
            // keeps the measures of the regular font.
            ButtonLayout layout = p.layout();
            layout.LayoutCaption(p.props(), bold);
            p.caption(p.hot() ? 1 : 0, bold, layout);
        } else {
            p.caption(p.hot() ? 1 : 0);
        }
        gradient14Finish(p);
        p.focus();
    } else {
        // The pressed look skips gradient14Finish: a flat shaded face takes the place of the
        // gradient, and the highlight moves from the top and left to the bottom and right.
        c.fill(1, 1, W, H, p.S(k.FaceColor, -9));
        c.frame(0, 0, W, H, p.S(k.ShadowColor, -48));
        c.line(2, H - 2, W - 2, H - 2, k.HighlightColor);
        c.line(W - 2, 2, W - 2, H - 1, k.HighlightColor);
        p.caption(7);
        p.focus();
    }
}

} // namespace ButtonStyles
