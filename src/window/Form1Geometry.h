#pragma once

#include "window/Form1.h"

#include <QFont>
#include <QRect>

// Twips to pixels and the window's fonts, shared by the window's source files.
namespace Form1Geometry {

constexpr int px(int twips)
{
    return twips / Form1::kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

inline QFont arial(bool bold = false, const char *family = "Arial")
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

} // namespace Form1Geometry
