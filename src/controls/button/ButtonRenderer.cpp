#include "ButtonRenderer.h"

#include <cmath>

using namespace ColorMath;

void ButtonRenderer::setClientSize(int w, int h)
{
    ClientWidth = w;
    ClientHeight = h;
    if (image_.size() != QSize(w, h))
        image_ = QImage(qMax(w, 1), qMax(h, 1), QImage::Format_RGB32);
    const int type = props_.ButtonType;
    InnerRect = QRect(0, 0, w, h);
    if (type >= 7 && type <= 13)
        InnerRect.adjust(3, 3, -3, -3);
    else if (type == 14)
        InnerRect.adjust(5 + 1, 5 + 1, -5 + 1, -5 + 1);
    else
        InnerRect.adjust(4, 4, -4, -4);
    LayoutCaption();
}

void ButtonRenderer::ComputeColors()
{
    ColorSet &c = colors;
    const auto tr = [this](ColorValue v) { return TranslateColor(v, palette); };
    switch (props_.ColorScheme) {
    case 2:
        c.FaceColor = tr(props_.BackColor);
        c.TextColor = tr(props_.ForeColor);
        c.TextOverColor = tr(props_.ForeOver);
        c.ShadowColor = S(c.FaceColor, -64);
        c.LightColor = S(c.FaceColor, 31);
        c.HighlightColor = S(c.FaceColor, 47);
        c.DarkShadowColor = S(c.FaceColor, -192);
        c.SelectionColor = S(c.FaceColor, -128);
        c.SelectionFill = c.FaceColor;
        break;
    case 3:
        c.FaceColor = rgb(192, 192, 192);
        c.TextColor = c.TextOverColor = rgb(0, 0, 0);
        c.ShadowColor = rgb(128, 128, 128);
        c.LightColor = rgb(223, 223, 223);
        c.HighlightColor = rgb(255, 255, 255);
        c.DarkShadowColor = rgb(0, 0, 0);
        c.SelectionColor = rgb(0, 0, 128);
        c.SelectionFill = rgb(173, 173, 209);
        break;
    case 4:
        c.FaceColor = containerBackColor;
        c.TextColor = c.TextOverColor = containerTextColor;
        c.ShadowColor = S(c.FaceColor, -64);
        c.LightColor = S(c.FaceColor, 31);
        c.HighlightColor = S(c.FaceColor, 47);
        c.DarkShadowColor = S(c.FaceColor, -192);
        c.SelectionColor = tr(Highlight);
        c.SelectionFill = LightenColor(c.SelectionColor, 176);
        break;
    default:
        c.FaceColor = tr(ButtonFace);
        c.TextColor = c.TextOverColor = tr(ButtonText);
        c.ShadowColor = tr(ButtonShadow);
        c.LightColor = tr(Light3D);
        c.HighlightColor = tr(ButtonHighlight);
        c.DarkShadowColor = tr(DarkShadow3D);
        c.SelectionColor = tr(Highlight);
        c.SelectionFill = LightenColor(c.SelectionColor, 176);
        break;
    }
    c.MaskRGB = tr(props_.MaskColor);
    c.TintColor = ShiftColor(c.FaceColor, 48, props_.ButtonType == 3, props_.SoftBevel);
}

void ButtonRenderer::LayoutCaption()
{
    const int W = ClientWidth, H = ClientHeight, PW = PictureWidth, PH = PictureHeight;
    // left, top, right, bottom of the starting rectangle, by picture position.
    QRect start;
    switch (props_.PicturePosition) {
    case 0: start = QRect(QPoint(PW + 1, 1), QPoint(W - 2 - 1, H - 2 - 1)); break;
    case 1: start = QRect(QPoint(1, 1), QPoint(W - PW - 2 - 1, H - 2 - 1)); break;
    case 2: start = QRect(QPoint(1, PH + 1), QPoint(W - 2 - 1, H - 2 - 1)); break;
    case 3: start = QRect(QPoint(1, 1), QPoint(W - 2 - 1, H - PH - 2 - 1)); break;
    default: start = QRect(QPoint(1, 1), QPoint(W - 2 - 1, H - 2 - 1)); break;
    }
    QRect r = PixelCanvas::measureText(start, props_.Caption, props_.Font);
    CaptionWidth = r.width();
    CaptionHeight = r.height();
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    const int dx = props_.PicturePosition == 1 ? (W - right - PW - 4) / 2 : (W - right) / 2;
    const int dy = props_.PicturePosition == 3 ? (H - bottom - PH - 4) / 2 : (H - bottom) / 2;
    CaptionRect = r.translated(dx, dy);
    CaptionRectDown = CaptionRect.translated(1, 1);
    PlacePicture();
}

QRegion ButtonRenderer::BuildRegion() const
{
    const int W = ClientWidth, H = ClientHeight;
    QRegion region(0, 0, W, H);
    auto cut = [&region](std::initializer_list<QPoint> points) {
        for (const QPoint &p : points)
            region -= QRegion(p.x(), p.y(), 1, 1);
    };
    switch (props_.ButtonType) {
    case 1:
    case 14:
        cut({{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}});
        break;
    case 5:
        cut({{W - 1, 0}, {0, H - 1}});
        break;
    case 3:
    case 4:
        cut({{0, 0}, {1, 0}, {0, 1}, {W - 2, 0}, {W - 1, 0}, {W - 1, 1}, {0, H - 1}, {1, H - 1}, {0, H - 2},
             {W - 2, H - 1}, {W - 1, H - 1}, {W - 1, H - 2}});
        break;
    case 13:
        return QRegion(0, 0, W, H, QRegion::Ellipse);
    default:
        break;
    }
    return region;
}

bool ButtonRenderer::PaintButton(int state, bool force)
{
    if (props_.CheckBoxBehaviour && props_.Value)
        state = Down;
    if ((!force && props_.Caption == DrawnCaption && state == DrawnState) || ClientHeight == 0 || !RedrawEnabled)
        return false;
    DrawnState = state;
    DrawnCaption = props_.Caption;
    ++paintCount;

    const bool swapped = MouseIsOver && props_.ColorScheme == 2;
    const ColorValue remembered = props_.BackColor;
    if (swapped) {
        props_.BackColor = props_.BackOver;
        ComputeColors();
    }
    PixelCanvas canvas(image_);
    canvas.fill(0, 0, ClientWidth, ClientHeight, colors.FaceColor);
    drawStyle(canvas, state);
    if (swapped) {
        props_.BackColor = remembered;
        ComputeColors();
    }
    return true;
}

void ButtonRenderer::drawBevel(PixelCanvas &c, ColorValue c1, ColorValue c2, ColorValue c3, ColorValue c4, int d,
                               bool outerOnly)
{
    const int R = ClientWidth - 1 - d, B = ClientHeight - 1 - d;
    c.line(d, B, d, d, c1);
    c.line(d, d, R, d, c1);
    c.line(R, d, R, B, c2);
    c.line(R, B, d - 1, B, c2);
    if (outerOnly)
        return;
    c.line(d + 1, B - 1, d + 1, d + 1, c3);
    c.line(d + 1, d + 1, R - 1, d + 1, c3);
    c.line(R - 1, d + 1, R - 1, B - 1, c4);
    c.line(R - 1, B - 1, d, B - 1, c4);
}

void ButtonRenderer::drawFocus(PixelCanvas &c)
{
    if (props_.ShowFocusRect && HasFocus)
        c.focusRect(InnerRect, colors.TextColor);
}

void ButtonRenderer::drawCaptionText(PixelCanvas &c, const QRect &r, ColorValue colour)
{
    c.text(r, props_.Caption, props_.Font, colour);
}

void ButtonRenderer::drawCaption(PixelCanvas &c, int mode)
{
    LastCaptionMode = mode;
    switch (mode) {
    case 0:
        drawCaptionEffect(c, CaptionRect);
        drawCaptionText(c, CaptionRect, colors.TextColor);
        break;
    case 1:
        drawCaptionEffect(c, CaptionRect);
        drawCaptionText(c, CaptionRect, colors.TextOverColor);
        break;
    case 2:
        drawCaptionEffect(c, CaptionRectDown);
        drawCaptionText(c, CaptionRectDown, props_.ButtonType == 4 ? colors.LightColor : colors.TextOverColor);
        break;
    case 3:
        drawCaptionText(c, CaptionRectDown, colors.HighlightColor);
        drawCaptionText(c, CaptionRect, colors.ShadowColor);
        break;
    case 4:
        drawCaptionText(c, CaptionRect, colors.ShadowColor);
        break;
    case 5:
        drawCaptionText(c, CaptionRect, P(colors.TintColor, -104));
        break;
    case 6:
        drawCaptionText(c, CaptionRectDown, colors.HighlightColor);
        drawCaptionText(c, CaptionRect, colors.FaceColor);
        break;
    case 7:
        drawCaptionText(c, CaptionRectDown, S(colors.ShadowColor, -50));
        drawCaptionText(c, CaptionRect, colors.HighlightColor);
        break;
    default:
        break;
    }
}

void ButtonRenderer::drawGradient(PixelCanvas &c, ColorValue from, int depth, bool blueProportional, bool bottomUp)
{
    const int H = ClientHeight;
    const float step = float(depth) / float(H);
    for (int i = 1; i <= H; ++i) {
        const int amount = -int(std::nearbyint(step * float(i))); // halves to even
        const int row = bottomUp ? H - i : i;
        c.line(0, row, ClientWidth, row, blueProportional ? P(from, amount) : S(from, amount));
    }
}
