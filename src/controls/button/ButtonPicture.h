// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMetaType>
#include <QSizeF>

// A picture as the button uses it: its pixels, whether it is a bitmap or an
// icon (whose transparent parts take the mask colour), and its size in
// HIMETRIC units (hundredths of a millimetre).
struct ButtonPicture {
    QImage image;
    bool isIcon = false;
    QSizeF himetric;

    bool isNull() const { return image.isNull(); }
    bool operator==(const ButtonPicture &o) const
    {
        return isIcon == o.isIcon && himetric == o.himetric && image == o.image;
    }

    // A picture whose HIMETRIC size matches its pixels at the given resolution.
    static ButtonPicture fromImage(const QImage &image, bool isIcon = false, double dpi = 96.0);
};

Q_DECLARE_METATYPE(ButtonPicture)
