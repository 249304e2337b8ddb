// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/PictureTransfer.h"

#include "controls/button/PixelCanvas.h"

#include <QPainter>
#include <cmath>

using namespace ColorMath;

namespace {

// Copies a picture into the button's image pixel by pixel, recolouring on the way. The picture is
// first painted over a sheet of the mask colour, so one colour comparison skips both transparent
// and uncovered parts. Each remaining pixel is written to the image block that the grid assigns to
// it. Sizes convert at 96 pixels per 2540 units, so 1000 becomes 38.
int himetricToPixels(double himetric)
{
    return int(std::nearbyint(float(himetric * 96.0 / 2540.0)));
}

QRgb transferred(QRgb pix, QRgb back, const PictureTransfer &how)
{
    const int r = qRed(pix), g = qGreen(pix), b = qBlue(pix);
    if (how.grey) {
        // The red share is rounded before the sum is: (4, 0, 3) gives 1 + 0.33, so 1, where a
        // single rounding of 1.53 would give 2.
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
    const PixelGrid grid(dest);
    for (int row = 0; row < height; ++row) {
        const auto *src = reinterpret_cast<const QRgb *>(source.constScanLine(row));
        for (int col = 0; col < width; ++col) {
            const QRgb pix = src[col];
            if (how.useMaskColor && fromQRgb(pix) == how.maskRGB)
                continue;
            // 384 is three times 128, so (128, 128, 128) still counts as dark.
            const bool dark = qRed(pix) + qGreen(pix) + qBlue(pix) <= 384;
            if (how.solid && how.darkOnly && !dark)
                continue;
            const QRect block = grid.map(QRect(target.x() + col, target.y() + row, 1, 1)).intersected(dest.rect());
            for (int dy = block.top(); dy <= block.bottom(); ++dy) {
                auto *dst = reinterpret_cast<QRgb *>(dest.scanLine(dy));
                // A solid colour overrides grey and blend.
                for (int dx = block.left(); dx <= block.right(); ++dx)
                    dst[dx] = how.solid ? toQRgb(*how.solid) : transferred(pix, dst[dx], how);
            }
        }
    }
}
