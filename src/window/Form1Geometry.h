// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Form1.h"

#include <QFont>
#include <QRect>
#include <QWidget>

// Twips to pixels and the window's fonts, shared by the window's source files.
namespace Form1Geometry {

// The file list's panel below the designed window, at its least.
constexpr int kListPanelHeight = 132;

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

// A control's designed rectangle, widened to what its text needs in the font
// it really got (never narrowed): the design's widths fit Liberation Sans
// only, and a system without it gives the window DejaVu Sans or another
// wider face. Right-aligned text keeps its right edge, other text its left.
inline void fitWidthToText(QWidget *w, Qt::Alignment alignment = Qt::AlignLeft)
{
    QRect r = w->geometry();
    const int need = w->sizeHint().width();
    if (need <= r.width())
        return;
    if (alignment & Qt::AlignRight)
        r.setLeft(r.right() + 1 - need);
    else
        r.setWidth(need);
    w->setGeometry(r);
}

} // namespace Form1Geometry
