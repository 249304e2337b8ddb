#include "PictureTransfer.h"

#include <QPainter>
#include <cmath>

using namespace ColorMath;

namespace {

int himetricToPixels(double himetric)
{
    return int(std::nearbyint(float(himetric * 96.0 / 2540.0)));
}

QRgb transferred(QRgb pix, QRgb back, const PictureTransfer &how)
{
    const int r = qRed(pix), g = qGreen(pix), b = qBlue(pix);
    if (how.grey) {
        const double first = std::nearbyint(r * 0.3);
        const int v = int(std::nearbyint(first + g * 0.59 + b * 0.11));
        return qRgb(v, v, v);
    }
    if (how.blend)
        return qRgb((2 * r + qRed(back)) / 3, (2 * g + qGreen(back)) / 3, (2 * b + qBlue(back)) / 3);
    return qRgb(r, g, b);
}

} // namespace

void TransferPicture(QImage &dest, QRect target, const ButtonPicture &picture, const PictureTransfer &how)
{
    if (target.width() == 0 || target.height() == 0 || picture.isNull())
        return;
    if (target.width() < 0)
        target.setWidth(himetricToPixels(picture.himetric.width()));
    if (target.height() < 0)
        target.setHeight(himetricToPixels(picture.himetric.height()));
    const int width = target.width(), height = target.height();

    QImage source(width, height, QImage::Format_RGB32);
    source.fill(toQRgb(how.maskRGB));
    {
        QPainter p(&source);
        p.drawImage(0, 0, picture.image);
    }
    const int scale = qMax(1, qRound(dest.devicePixelRatio()));
    const QRect bounds = dest.rect();
    for (int row = 0; row < height; ++row) {
        const auto *src = reinterpret_cast<const QRgb *>(source.constScanLine(row));
        for (int sy = 0; sy < scale; ++sy) {
            const int dy = (target.y() + row) * scale + sy;
            if (dy < 0 || dy >= bounds.height())
                continue;
            auto *dst = reinterpret_cast<QRgb *>(dest.scanLine(dy));
            for (int col = 0; col < width; ++col) {
                const QRgb pix = src[col];
                if (how.useMaskColor && fromQRgb(pix) == how.maskRGB)
                    continue;
                const bool dark = qRed(pix) + qGreen(pix) + qBlue(pix) <= 384;
                if (how.solid && how.darkOnly && !dark)
                    continue;
                for (int sx = 0; sx < scale; ++sx) {
                    const int dx = (target.x() + col) * scale + sx;
                    if (dx < 0 || dx >= bounds.width())
                        continue;
                    dst[dx] = how.solid ? toQRgb(*how.solid) : transferred(pix, dst[dx], how);
                }
            }
        }
    }
}
