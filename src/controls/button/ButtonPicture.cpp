// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/ButtonPicture.h"

// Builds a picture from an image: icons keep their alpha channel, bitmaps drop it, and 96 pixels
// at 96 dpi measure 2540 units.
ButtonPicture ButtonPicture::fromImage(const QImage &image, bool isIcon, double dpi)
{
    ButtonPicture p;
    p.image = image.convertToFormat(isIcon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    p.isIcon = isIcon;
    p.himetric = QSizeF(image.width() * 2540.0 / dpi, image.height() * 2540.0 / dpi);
    return p;
}
