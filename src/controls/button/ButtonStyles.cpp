// The fourteen looks of the button, each in its disabled, up and down state.

#include "ButtonRenderer.h"

#include <QPainter>

using namespace ColorMath;

namespace {

enum Look { Disabled, UpLook, DownLook };

} // namespace

void ButtonRenderer::drawStyle(PixelCanvas &c, int state)
{
    const Look look = !props_.Enabled ? Disabled : state == Down ? DownLook : UpLook;
    const int W = ClientWidth, H = ClientHeight;
    const ColorSet &k = colors;
    const int hotMode = hot() ? 1 : 0;
    auto corners = [&](ColorValue col) {
        c.pixel(1, 1, col);
        c.pixel(1, H - 2, col);
        c.pixel(W - 2, 1, col);
        c.pixel(W - 2, H - 2, col);
    };
    auto bevel = [&](ColorValue c1, ColorValue c2, ColorValue c3, ColorValue c4, int inset) {
        drawBevel(c, c1, c2, c3, c4, inset, false);
    };
    auto edge = [&](ColorValue c1, ColorValue c2) { drawBevel(c, c1, c2, 0, 0, 0, true); };
    // Style 3's inner edges share one geometry in all their colourings.
    auto style3Edges = [&](ColorValue frame, ColorValue bottom, ColorValue top1, ColorValue top2, ColorValue sides) {
        c.frame(1, 2, W - 2, H - 4, frame);
        c.line(2, H - 2, W - 2, H - 2, bottom);
        c.line(2, 1, W - 2, 1, top1);
        c.line(1, 2, W - 1, 2, top2);
        c.line(2, 3, 2, H - 3, sides);
        c.line(W - 3, 3, W - 3, H - 3, sides);
    };
    auto style14Finish = [&] {
        c.frame(0, 0, W, H, S(k.ShadowColor, -50));
        c.frame(1, 1, W - 2, H - 2, S(k.FaceColor, -9));
        c.fill(2, 2, W - 4, 2, k.HighlightColor);
        c.fill(2, 4, 2, H - 6, k.HighlightColor);
    };

    switch (props_.ButtonType) {
    case 1:
        if (look == Disabled) {
            drawCaption(c, 3);
            bevel(k.HighlightColor, k.ShadowColor, k.HighlightColor, k.ShadowColor, 1);
            c.frame(0, 0, W, H, k.DarkShadowColor);
        } else if (look == UpLook) {
            drawCaption(c, hotMode);
            bevel(k.HighlightColor, k.ShadowColor, k.HighlightColor, k.ShadowColor, 1);
            c.frame(0, 0, W, H, k.DarkShadowColor);
            drawFocus(c);
        } else {
            drawCaption(c, 2);
            bevel(k.ShadowColor, k.HighlightColor, k.ShadowColor, k.HighlightColor, 1);
            c.frame(0, 0, W, H, k.DarkShadowColor);
            drawFocus(c);
        }
        break;
    case 2: {
        const bool asDefault = props_.ShowFocusRect && isDefault;
        if (look == Disabled) {
            drawCaption(c, 3);
            bevel(k.HighlightColor, k.DarkShadowColor, k.LightColor, k.ShadowColor, 0);
        } else if (look == UpLook && asDefault) {
            drawCaption(c, hotMode);
            bevel(k.HighlightColor, k.DarkShadowColor, k.LightColor, k.ShadowColor, 1);
            drawFocus(c);
            c.frame(0, 0, W, H, k.DarkShadowColor);
        } else if (look == UpLook) {
            drawCaption(c, hotMode);
            bevel(k.HighlightColor, k.DarkShadowColor, k.LightColor, k.ShadowColor, 0);
        } else if (asDefault) {
            drawCaption(c, 2);
            c.frame(0, 0, W, H, k.DarkShadowColor);
            c.frame(1, 1, W - 2, H - 2, k.ShadowColor);
            drawFocus(c);
        } else {
            drawCaption(c, 2);
            bevel(k.DarkShadowColor, k.HighlightColor, k.ShadowColor, k.LightColor, 0);
        }
        break;
    }
    case 3:
        if (look == Disabled) {
            c.fill(0, 0, W, H, P(k.TintColor, -24));
            drawCaption(c, 5);
            c.frame(0, 0, W, H, P(k.TintColor, -84));
            corners(P(k.TintColor, -72));
        } else if (look == UpLook) {
            drawGradient(c, k.TintColor, 25, true, false);
            drawCaption(c, hotMode);
            c.frame(0, 0, W, H, rgb(0, 60, 115));
            corners(rgb(16, 77, 123));
            if (hot()) {
                style3Edges(rgb(255, 178, 49), rgb(231, 150, 0), rgb(255, 243, 206), rgb(255, 219, 140),
                            rgb(255, 203, 107));
            } else if (props_.ShowFocusRect && (HasFocus || isDefault)) {
                style3Edges(rgb(140, 174, 231), rgb(107, 130, 239), rgb(206, 231, 255), rgb(189, 215, 247),
                            rgb(181, 209, 240));
            } else {
                const ColorValue t = k.TintColor;
                c.line(2, H - 2, W - 2, H - 2, P(t, -48));
                c.line(1, H - 3, W - 2, H - 3, P(t, -32));
                c.line(W - 2, 2, W - 2, H - 2, P(t, -36));
                c.line(W - 3, 3, W - 3, H - 3, P(t, -24));
                c.line(2, 1, W - 2, 1, P(t, 16));
                c.line(1, 2, W - 2, 2, P(t, 10));
                c.line(1, 2, 1, H - 2, P(t, -5));
                c.line(2, 3, 2, H - 3, P(t, -10));
            }
        } else {
            const ColorValue base = P(k.TintColor, -32);
            drawGradient(c, base, 25, true, true);
            drawCaption(c, 2);
            c.frame(0, 0, W, H, rgb(0, 60, 115));
            corners(rgb(16, 77, 123));
            c.line(2, H - 2, W - 2, H - 2, P(base, 16));
            c.line(1, H - 3, W - 2, H - 3, P(base, 10));
            c.line(W - 2, 2, W - 2, H - 2, P(base, 5));
            c.line(W - 3, 3, W - 3, H - 3, k.TintColor);
            c.line(2, 1, W - 2, 1, P(base, -32));
            c.line(1, 2, W - 2, 2, P(base, -24));
            c.line(1, 2, 1, H - 2, P(base, -32));
            c.line(2, 2, 2, H - 2, P(base, -22));
        }
        break;
    case 4:
        if (look != DownLook) {
            c.fill(1, 1, W - 2, H - 2, k.LightColor);
            drawCaption(c, look == Disabled ? 3 : hotMode);
            c.frame(0, 0, W, H, k.DarkShadowColor);
            corners(k.DarkShadowColor);
            c.line(1, 2, 2, 0, k.FaceColor);
            c.line(3, 2, W - 3, 2, k.HighlightColor);
            c.line(2, 2, 2, H - 3, k.HighlightColor);
            c.pixel(3, 3, k.HighlightColor);
            c.line(W - 3, 1, W - 3, H - 3, k.FaceColor);
            c.line(1, H - 3, W - 3, H - 3, k.FaceColor);
            c.pixel(W - 4, H - 4, k.FaceColor);
            c.line(W - 2, 2, W - 2, H - 2, k.ShadowColor);
            c.line(2, H - 2, W - 2, H - 2, k.ShadowColor);
            c.pixel(W - 3, H - 3, k.ShadowColor);
        } else {
            const ColorValue dark = S(k.ShadowColor, -16), darker = S(k.ShadowColor, -32),
                             darkest = S(k.ShadowColor, -64);
            c.fill(1, 1, W - 2, H - 2, dark);
            colors.TintColor = dark;
            drawCaption(c, 2);
            colors.TintColor = S(k.FaceColor, 48);
            c.frame(0, 0, W, H, k.DarkShadowColor);
            c.frame(1, 1, W - 2, H - 2, darkest);
            c.frame(2, 2, W - 4, H - 4, darker);
            c.pixel(2, 2, darkest);
            c.pixel(3, 3, darker);
            corners(k.DarkShadowColor);
            c.line(W - 3, 1, W - 3, H - 3, k.ShadowColor);
            c.line(1, H - 3, W - 2, H - 3, k.ShadowColor);
            c.pixel(W - 4, H - 4, k.ShadowColor);
            c.line(W - 2, 3, W - 2, H - 2, dark);
            c.line(3, H - 2, W - 2, H - 2, dark);
            c.line(W - 2, H - 3, W - 4, H - 1, darker);
            c.pixel(2, H - 2, darker);
            c.pixel(W - 2, 2, darker);
        }
        break;
    case 5: {
        auto focusMark = [&] {
            if (HasFocus && props_.ShowFocusRect)
                c.frame(CaptionRect.left() - 2, CaptionRect.top() - 1, CaptionWidth + 4, CaptionHeight + 2,
                        rgb(153, 153, 204));
        };
        if (look == Disabled) {
            drawCaption(c, 4);
            c.frame(0, 0, W, H, k.ShadowColor);
        } else if (look == UpLook) {
            c.fill(1, 1, W - 1, H - 1, S(k.FaceColor, 12));
            drawCaption(c, hotMode);
            c.frame(1, 1, W - 1, H - 1, k.HighlightColor);
            c.frame(0, 0, W - 1, H - 1, S(k.ShadowColor, -26));
            c.pixel(1, H - 2, S(k.ShadowColor, 26));
            c.pixel(W - 2, 1, S(k.ShadowColor, 26));
            focusMark();
        } else {
            c.fill(1, 1, W - 2, H - 2, S(k.ShadowColor, 16));
            c.frame(0, 0, W - 1, H - 1, S(k.ShadowColor, -26));
            c.line(W - 1, 1, W - 1, H, k.HighlightColor);
            c.line(1, H - 1, W - 1, H - 1, k.HighlightColor);
            drawCaptionText(c, CaptionRect, k.TextOverColor);
            focusMark();
        }
        break;
    }
    case 6: {
        const ColorValue lit = S(k.LightColor, 8);
        if (look == Disabled) {
            drawCaption(c, 4);
            bevel(lit, k.ShadowColor, lit, k.ShadowColor, 0);
        } else if (look == UpLook) {
            drawCaption(c, hotMode);
            bevel(lit, k.ShadowColor, lit, k.ShadowColor, 0);
            drawFocus(c);
        } else {
            drawCaption(c, 2);
            bevel(k.ShadowColor, lit, k.ShadowColor, lit, 0);
            drawFocus(c);
        }
        break;
    }
    case 7:
    case 8:
    case 12: {
        const int type = props_.ButtonType;
        if (look == Disabled) {
            drawCaption(c, 3);
            if (type == 7)
                edge(k.HighlightColor, k.ShadowColor);
        } else if (look == UpLook) {
            drawCaption(c, hotMode);
            if (type == 7 || (type == 8 && hot()))
                edge(k.HighlightColor, k.ShadowColor);
            if (type == 12 && hot())
                bevel(k.HighlightColor, k.DarkShadowColor, k.LightColor, k.ShadowColor, 0);
            drawFocus(c);
        } else {
            drawCaption(c, 2);
            if (type == 12)
                bevel(k.DarkShadowColor, k.HighlightColor, k.ShadowColor, k.LightColor, 0);
            else
                edge(k.ShadowColor, k.HighlightColor);
            drawFocus(c);
        }
        break;
    }
    case 9:
        if (look == Disabled) {
            drawCaption(c, 4);
        } else if (look == UpLook) {
            if (hot())
                c.fill(1, 1, W, H, k.SelectionFill);
            drawCaption(c, hotMode);
            if (hot())
                c.frame(0, 0, W, H, k.SelectionColor);
            drawFocus(c);
        } else {
            if (hot())
                c.fill(0, 0, W, H,
                       props_.ColorScheme == 2 ? S(k.SelectionFill, -32) : LightenColor(k.SelectionColor, 128));
            drawCaption(c, 2);
            c.frame(0, 0, W, H, k.SelectionColor);
            drawFocus(c);
        }
        break;
    case 10:
        break;
    case 11: {
        if (!background.isNull()) {
            QPainter p(&image_);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, background);
        }
        drawCaption(c, look == Disabled ? 3 : look == UpLook ? hotMode : 2);
        if (look != Disabled)
            drawFocus(c);
        break;
    }
    case 13:
        if (look == Disabled) {
            drawCaption(c, 3);
        } else if (look == UpLook) {
            c.ellipse(0, 0, W, H, hot() ? k.ShadowColor : k.FaceColor, k.FaceColor);
            drawCaption(c, hotMode);
        } else {
            c.ellipse(0, 0, W, H, k.DarkShadowColor, S(k.FaceColor, -32));
            drawCaption(c, 2);
        }
        break;
    case 14:
        if (look == Disabled) {
            drawGradient(c, k.HighlightColor, 58, false, false);
            style14Finish();
            drawCaption(c, 6);
        } else if (look == UpLook) {
            if (hot())
                c.fill(0, 0, W, H, k.LightColor);
            else
                drawGradient(c, k.HighlightColor, 58, false, false);
            if (isDefault) {
                // A default button shows its caption in bold, laid out bold.
                const bool wasBold = props_.Font.bold();
                props_.Font.setBold(true);
                LayoutCaption();
                drawCaption(c, hotMode);
                props_.Font.setBold(wasBold);
                LayoutCaption();
            } else {
                drawCaption(c, hotMode);
            }
            style14Finish();
            drawFocus(c);
        } else {
            c.fill(1, 1, W, H, S(k.FaceColor, -9));
            c.frame(0, 0, W, H, S(k.ShadowColor, -48));
            c.line(2, H - 2, W - 2, H - 2, k.HighlightColor);
            c.line(W - 2, 2, W - 2, H - 1, k.HighlightColor);
            drawCaption(c, 7);
            drawFocus(c);
        }
        break;
    default:
        break;
    }
    drawPicture(c, look == Disabled ? PictureDisabled : look == UpLook ? PictureUp : PictureDown);
}
