// Pictures on the button: measuring, placing, the per-style drawing, the
// embossing effects, and the per-pixel transfer every picture goes through.

#include "ButtonRenderer.h"

#include <QPainter>
#include <cmath>

using namespace ColorMath;

namespace {

int himetricToPixels(double himetric, double dpi = 96.0)
{
    return int(std::nearbyint(float(himetric * dpi / 2540.0)));
}

} // namespace

void ButtonRenderer::MeasurePicture()
{
    if (props_.PictureNormal.isNull()) {
        PictureWidth = PictureHeight = 0;
        return;
    }
    PictureWidth = himetricToPixels(props_.PictureNormal.himetric.width());
    PictureHeight = himetricToPixels(props_.PictureNormal.himetric.height());
}

void ButtonRenderer::PlacePicture()
{
    if (props_.PictureNormal.isNull() && props_.PictureOver.isNull())
        return;
    const int W = ClientWidth, H = ClientHeight;
    if (!props_.Caption.trimmed().isEmpty() && props_.PicturePosition != 4) {
        const int right = CaptionRect.left() + CaptionRect.width();
        const int bottom = CaptionRect.top() + CaptionRect.height();
        switch (props_.PicturePosition) {
        case 0: PictureX = CaptionRect.left() - PictureWidth - 4; PictureY = (H - PictureHeight) / 2; break;
        case 1: PictureX = right + 4; PictureY = (H - PictureHeight) / 2; break;
        case 2: PictureX = (W - PictureWidth) / 2; PictureY = CaptionRect.top() - PictureHeight - 2; break;
        case 3: PictureX = (W - PictureWidth) / 2; PictureY = bottom + 2; break;
        default: break;
        }
    } else {
        PictureX = (W - PictureWidth) / 2;
        PictureY = (H - PictureHeight) / 2;
    }
}

void ButtonRenderer::copyPicture(PixelCanvas &c, const ButtonPicture &picture, int dx, int dy, qint64 solid,
                                 bool darkOnly, bool grey, bool blend)
{
    TransferPicture(c.image(), PictureX + dx, PictureY + dy, PictureWidth, PictureHeight, picture, colors.MaskRGB,
                    solid, darkOnly, grey, blend, colors.MaskRGB, props_.UseMaskColor);
}

void ButtonRenderer::drawPicture(PixelCanvas &c, int mode)
{
    const ButtonPicture &normal = props_.PictureNormal, &over = props_.PictureOver;
    if (normal.isNull())
        return;
    const int type = props_.ButtonType;
    if (mode == PictureUp) {
        if (!hot()) {
            drawPictureEffect(c, 0, normal);
            copyPicture(c, normal, 0, 0, -1, false, props_.UseGreyscale, type == 9);
        } else if (type == 9) {
            drawPictureEffect(c, -1, normal);
            copyPicture(c, normal, 1, 1, colors.ShadowColor);
            copyPicture(c, normal, -1, -1);
        } else if (over.isNull()) {
            drawPictureEffect(c, 0, normal);
            copyPicture(c, normal, 0, 0);
        } else {
            drawPictureEffect(c, 0, over);
            copyPicture(c, over, 0, 0);
        }
    } else if (mode == PictureDown) {
        if (over.isNull() || type == 9) {
            const int offset = (type == 5 || type == 9) ? 0 : 1;
            drawPictureEffect(c, offset, normal);
            copyPicture(c, normal, offset, offset);
        } else {
            const int offset = type == 5 ? 0 : 1;
            copyPicture(c, over, offset, offset);
        }
    } else {
        if (type == 3) {
            copyPicture(c, normal, 1, 1, -1, false, true);
        } else if (type == 5 || type == 6 || type == 9) {
            copyPicture(c, normal, 0, 0, type == 9 ? S(colors.ShadowColor, 13) : colors.ShadowColor, true);
        } else {
            copyPicture(c, normal, 1, 1, colors.HighlightColor, true);
            copyPicture(c, normal, 0, 0, colors.ShadowColor, true);
        }
    }
    if (props_.PicturePosition == 4)
        drawCaption(c, LastCaptionMode);
}

void ButtonRenderer::drawPictureEffect(PixelCanvas &c, int offset, const ButtonPicture &picture)
{
    const int fx = props_.SpecialEffect;
    if (fx <= 0)
        return;
    const ColorValue base = props_.ButtonType == 3                       ? colors.TintColor
                            : (offset == -1 && props_.ColorScheme != 2) ? colors.SelectionFill
                                                                         : colors.FaceColor;
    copyPicture(c, picture, offset + 1, offset + 1, S(base, fx == 2 ? 40 : -40));
    if (fx >= 3)
        return;
    copyPicture(c, picture, offset - 1, offset - 1, S(base, fx == 2 ? -40 : 40));
}

void ButtonRenderer::drawCaptionEffect(PixelCanvas &c, const QRect &r)
{
    const int fx = props_.SpecialEffect;
    if (fx <= 0)
        return;
    const int type = props_.ButtonType;
    ColorValue base = colors.FaceColor;
    if (type == 3 || type == 4 || type == 14)
        base = colors.TintColor;
    else if (DrawnState == Up && hot() && props_.ColorScheme != 2 && type == 9)
        base = colors.SelectionFill;
    drawCaptionText(c, r.translated(1, 1), S(base, fx == 2 ? 40 : -40));
    if (fx < 3)
        drawCaptionText(c, r.translated(-1, -1), S(base, fx == 2 ? -40 : 40));
}

void ButtonRenderer::TransferPicture(QImage &dest, int x, int y, int width, int height,
                                     const ButtonPicture &picture, qint64 transparent, qint64 solid, bool darkOnly,
                                     bool grey, bool blend, ColorValue maskRGB, bool useMaskColor)
{
    if (width == 0 || height == 0 || picture.isNull())
        return;
    if (width < 0)
        width = himetricToPixels(picture.himetric.width());
    if (height < 0)
        height = himetricToPixels(picture.himetric.height());

    // The picture's pixels; an icon's transparent parts take the mask colour,
    // and anything beyond the picture's own size reads as the mask colour.
    QImage source(width, height, QImage::Format_RGB32);
    source.fill(toQRgb(maskRGB));
    {
        QPainter p(&source);
        p.drawImage(0, 0, picture.image);
    }
    if (!useMaskColor)
        transparent = -1;

    for (int row = 0; row < height; ++row) {
        const int dy = y + row;
        if (dy < 0 || dy >= dest.height())
            continue;
        const auto *src = reinterpret_cast<const QRgb *>(source.constScanLine(row));
        auto *dst = reinterpret_cast<QRgb *>(dest.scanLine(dy));
        for (int col = 0; col < width; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dest.width())
                continue;
            const QRgb pix = src[col];
            const ColorValue value = fromQRgb(pix);
            if (transparent >= 0 && value == ColorValue(transparent))
                continue;
            const int r = qRed(pix), g = qGreen(pix), b = qBlue(pix);
            if (solid >= 0) {
                if (!darkOnly || r + g + b <= 384)
                    dst[dx] = toQRgb(ColorValue(solid));
            } else if (grey) {
                const double first = std::nearbyint(r * 0.3);
                const int v = int(std::nearbyint(first + g * 0.59 + b * 0.11));
                dst[dx] = qRgb(v, v, v);
            } else if (blend) {
                const QRgb back = dst[dx];
                dst[dx] = qRgb((2 * r + qRed(back)) / 3, (2 * g + qGreen(back)) / 3, (2 * b + qBlue(back)) / 3);
            } else {
                dst[dx] = qRgb(r, g, b);
            }
        }
    }
}
