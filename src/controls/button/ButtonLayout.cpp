// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/ButtonLayout.h"

#include "controls/button/PixelCanvas.h"

#include <cmath>

namespace {

// Works out in pixels where the caption, picture and focus rectangle lie, and the window's shape.
// setClientSize and MeasurePicture must run before LayoutCaption, which reads their sizes.
// LayoutCaption centres the caption and then calls PlacePicture, because the picture is set
// against the caption's final rectangle. BuildRegion needs only the client size. An inch has 2540
// HIMETRIC units, so 423.33 units at 96 dpi give 16 pixels.
int himetricToPixels(double himetric, double dpi = 96.0)
{
    return int(std::nearbyint(float(himetric * dpi / 2540.0)));
}

} // namespace

void ButtonLayout::setClientSize(int type, int w, int h)
{
    ClientWidth = w;
    ClientHeight = h;
    InnerRect = QRect(0, 0, w, h);
    if (type >= 7 && type <= 13)
        InnerRect.adjust(3, 3, -3, -3);
    else if (type == 14)
        InnerRect.adjust(5 + 1, 5 + 1, -5 + 1, -5 + 1);
    else
        InnerRect.adjust(4, 4, -4, -4);
}

void ButtonLayout::MeasurePicture(const ButtonProperties &props)
{
    if (props.PictureNormal.isNull()) {
        PictureWidth = PictureHeight = 0;
        return;
    }
    PictureWidth = himetricToPixels(props.PictureNormal.himetric.width());
    PictureHeight = himetricToPixels(props.PictureNormal.himetric.height());
}

void ButtonLayout::LayoutCaption(const ButtonProperties &props, const QFont &font)
{
    const int W = ClientWidth, H = ClientHeight, PW = PictureWidth, PH = PictureHeight;
    // Left, top, right and bottom of the starting rectangle, by picture position.
    struct Start {
        int left, top, right, bottom;
    };
    const Start starts[] = {
        {PW + 1, 1, W - 2, H - 2}, // picture left of the caption
        {1, 1, W - PW - 2, H - 2}, // right
        {1, PH + 1, W - 2, H - 2}, // above
        {1, 1, W - 2, H - PH - 2}, // below
        {1, 1, W - 2, H - 2},      // behind
    };
    const int position = props.PicturePosition;
    // Any position outside 0 to 4 is laid out as 4, with the whole width left to the caption.
    const Start s = starts[position >= 0 && position <= 4 ? position : 4];
    // right and bottom are exclusive, while QRect's two-point constructor includes both corners,
    // hence the minus one. On a 100-pixel width without a picture, the columns run from 1 to 97.
    const QRect start(QPoint(s.left, s.top), QPoint(s.right - 1, s.bottom - 1));
    const QRect r = PixelCanvas::measureText(start, props.Caption, font);
    CaptionWidth = r.width();
    CaptionHeight = r.height();
    // Left plus width gives the exclusive edge; QRect::right() would be one less.
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    // With the picture on the right, its width and the gap of 4 are set aside before centring. A
    // caption measured at 1 with width 40, beside a 16-pixel picture on a width of 100, moves by
    // (100 - 41 - 16 - 4) / 2 = 19 to 20. The picture then starts at 64 and ends before 80,
    // leaving 20 on both sides.
    const int dx = position == 1 ? (W - right - PW - 4) / 2 : (W - right) / 2;
    const int dy = position == 3 ? (H - bottom - PH - 4) / 2 : (H - bottom) / 2;
    CaptionRect = r.translated(dx, dy);
    CaptionRectDown = CaptionRect.translated(1, 1);
    PlacePicture(props);
}

void ButtonLayout::PlacePicture(const ButtonProperties &props)
{
    if (props.PictureNormal.isNull() && props.PictureOver.isNull())
        return;
    const int W = ClientWidth, H = ClientHeight;
    // Without a visible caption there is nothing to sit beside, so the picture is centred whatever
    // its position.
    if (props.Caption.trimmed().isEmpty() || props.PicturePosition == 4) {
        PictureX = (W - PictureWidth) / 2;
        PictureY = (H - PictureHeight) / 2;
        return;
    }
    const int right = CaptionRect.left() + CaptionRect.width();
    const int bottom = CaptionRect.top() + CaptionRect.height();
    switch (props.PicturePosition) {
    case 0:
        PictureX = CaptionRect.left() - PictureWidth - 4;
        PictureY = (H - PictureHeight) / 2;
        break;
    case 1:
        PictureX = right + 4;
        PictureY = (H - PictureHeight) / 2;
        break;
    case 2:
        PictureX = (W - PictureWidth) / 2;
        PictureY = CaptionRect.top() - PictureHeight - 2;
        break;
    case 3:
        PictureX = (W - PictureWidth) / 2;
        PictureY = bottom + 2;
        break;
    default:
        break;
    }
}

QRegion ButtonLayout::BuildRegion(int type) const
{
    const int W = ClientWidth, H = ClientHeight;
    QRegion region(0, 0, W, H);
    auto cut = [&region](std::initializer_list<QPoint> points) {
        for (const QPoint &p : points)
            region -= QRegion(p.x(), p.y(), 1, 1);
    };
    switch (type) {
    case 1:
    case 14:
        cut({{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}});
        break;
    case 5:
        cut({{W - 1, 0}, {0, H - 1}});
        break;
    // Each corner loses its own pixel and the two next to it along the edges, a rounder cut than
    // the single pixel of styles 1 and 14.
    case 3:
    case 4:
        cut({{0, 0},
             {1, 0},
             {0, 1},
             {W - 2, 0},
             {W - 1, 0},
             {W - 1, 1},
             {0, H - 1},
             {1, H - 1},
             {0, H - 2},
             {W - 2, H - 1},
             {W - 1, H - 1},
             {W - 1, H - 2}});
        break;
    case 13:
        // The ellipse replaces the rectangle outright; ButtonPainter::ellipse asks for this same
        // shape so that its outline follows the window's edge.
        return QRegion(0, 0, W, H, QRegion::Ellipse);
    default:
        break;
    }
    return region;
}
