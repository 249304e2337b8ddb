// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/PixelCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kLineFlags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::AlignLeft | Qt::AlignTop;

// The text a line shows: "&x" shows x, "&&" shows one "&".
QString visibleText(const QString &line)
{
    QString shown;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'&' && i + 1 < line.size())
            ++i;
        shown += line[i];
    }
    return shown;
}

struct CaptionLine {
    QString text;
    int width;
};

int lineWidth(const QFontMetricsF &fm, const QString &line)
{
    return int(std::ceil(fm.horizontalAdvance(visibleText(line))));
}

// The caption broken into lines at spaces so that each fits in `room`, a
// word wider than the room standing on its own line; line breaks in the
// caption are kept.
QList<CaptionLine> captionLines(const QString &caption, const QFont &font, int room)
{
    const QFontMetricsF fm(font);
    QList<CaptionLine> lines;
    for (const QString &paragraph : QString(caption).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
        QString line;
        bool first = true;
        for (const QString &word : paragraph.split(u' ')) {
            const QString longer = first ? word : line + u' ' + word;
            if (first || lineWidth(fm, longer) <= room) {
                line = longer;
            } else {
                lines.append({line, lineWidth(fm, line)});
                line = word;
            }
            first = false;
        }
        lines.append({line, lineWidth(fm, line)});
    }
    return lines;
}

int lineHeight(const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font).height()));
}

// Button pixels from each edge laid at the whole scale: every line of the
// looks lies there (the focus rectangle is at most 6 in).
constexpr int kEdgeZone = 8;
// Fewer than this cannot hold a frame and a bevel: then the whole scale is
// the ratio rounded down.
constexpr int kNarrowestZone = 3;

} // namespace

PixelGrid::Axis PixelGrid::axis(int length, int device, int edge)
{
    Axis a{length, device, edge, qMax(0, qMin(kEdgeZone, (length - 1) / 2))};
    // The middle keeps at least one image pixel per button pixel.
    if (edge > 1)
        a.zone = qMin(a.zone, qMax(0, device - length) / (2 * (edge - 1)));
    return a;
}

PixelGrid::PixelGrid(const QImage &image)
{
    const qreal ratio = qMax(qreal(1), image.devicePixelRatio());
    const int w = qRound(image.width() / ratio), h = qRound(image.height() / ratio);
    const int rounded = qRound(ratio), floor = int(ratio);
    x_ = axis(w, image.width(), rounded);
    y_ = axis(h, image.height(), rounded);
    if (rounded > floor && qMin(x_.zone, y_.zone) < qMin(kNarrowestZone, qMin((w - 1) / 2, (h - 1) / 2))) {
        x_ = axis(w, image.width(), floor);
        y_ = axis(h, image.height(), floor);
    }
}

int PixelGrid::Axis::at(int v) const
{
    if (v <= zone)
        return v * edge;
    if (v >= length - zone)
        return device - (length - v) * edge;
    const int middle = length - 2 * zone, room = device - 2 * zone * edge;
    return zone * edge + ((v - zone) * room + middle / 2) / middle;
}

QRect PixelGrid::map(const QRect &r) const
{
    if (r.width() <= 0 || r.height() <= 0)
        return {};
    return QRect(QPoint(x(r.left()), y(r.top())), QPoint(x(r.left() + r.width()) - 1, y(r.top() + r.height()) - 1));
}

void PixelCanvas::fill(int x, int y, int w, int h, ColorValue c)
{
    const QRect r = grid_.map(QRect(x, y, w, h)).intersected(image_.rect());
    const QRgb v = ColorMath::toQRgb(c);
    for (int yy = r.top(); yy <= r.bottom(); ++yy) {
        auto *row = reinterpret_cast<QRgb *>(image_.scanLine(yy));
        std::fill(row + r.left(), row + r.left() + r.width(), v);
    }
}

void PixelCanvas::frame(int x, int y, int w, int h, ColorValue c)
{
    if (w <= 0 || h <= 0)
        return;
    fill(x, y, w, 1, c);
    fill(x, y + h - 1, w, 1, c);
    fill(x, y, 1, h, c);
    fill(x + w - 1, y, 1, h, c);
}

void PixelCanvas::fill(const QRegion &region, ColorValue c)
{
    for (const QRect &r : region)
        fill(r.x(), r.y(), r.width(), r.height(), c);
}

void PixelCanvas::pixel(int x, int y, ColorValue c)
{
    if (inside(x, y))
        fill(x, y, 1, 1, c);
}

void PixelCanvas::line(int x1, int y1, int x2, int y2, ColorValue c)
{
    // Rows and columns (nearly every line of the looks) as one span each.
    if (y1 == y2) {
        if (x1 != x2)
            fill(x1 < x2 ? x1 : x2 + 1, y1, std::abs(x2 - x1), 1, c);
        return;
    }
    if (x1 == x2) {
        fill(x1, y1 < y2 ? y1 : y2 + 1, 1, std::abs(y2 - y1), c);
        return;
    }
    // Bresenham from the start point up to, not including, the end point.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        pixel(x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void PixelCanvas::focusRect(const QRect &r, ColorValue textColor)
{
    const QRgb xorOdd = ColorMath::toQRgb(textColor) & 0xFFFFFF;
    auto flip = [&](int x, int y) {
        if (!inside(x, y))
            return;
        const QRgb mask = ((x + y) % 2 == 0) ? 0xFFFFFF : xorOdd;
        const QRect block = grid_.map(QRect(x, y, 1, 1)).intersected(image_.rect());
        for (int iy = block.top(); iy <= block.bottom(); ++iy)
            for (int ix = block.left(); ix <= block.right(); ++ix)
                image_.setPixel(ix, iy, 0xFF000000 | ((image_.pixel(ix, iy) ^ mask) & 0xFFFFFF));
    };
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const int right = r.left() + r.width() - 1, bottom = r.top() + r.height() - 1;
    for (int x = r.left(); x <= right; ++x) {
        flip(x, r.top());
        if (bottom != r.top())
            flip(x, bottom);
    }
    for (int y = r.top() + 1; y < bottom; ++y) {
        flip(r.left(), y);
        if (right != r.left())
            flip(right, y);
    }
}

void PixelCanvas::text(const QRect &r, const QString &caption, const QFont &font, ColorValue c)
{
    if (caption.isEmpty())
        return;
    QPainter p(&image_);
    p.setFont(font);
    p.setPen(QColor(ColorMath::toQRgb(c)));
    // Each line at whole pixels: centred in r, one line height below the last;
    // on the image, centred on where the grid lays that box, at whole image pixels.
    const qreal ratio = image_.devicePixelRatio();
    const int height = lineHeight(font);
    int top = r.top();
    for (const CaptionLine &line : captionLines(caption, font, r.width())) {
        const int left = r.left() + (r.width() - line.width) / 2;
        const QRect box = grid_.map(QRect(left, top, line.width, height));
        const int x = box.left() + (box.width() - qRound(line.width * ratio)) / 2;
        const int y = box.top() + (box.height() - qRound(height * ratio)) / 2;
        p.drawText(QRectF(x / ratio, y / ratio, line.width + 1, height), kLineFlags, line.text);
        top += height;
    }
}

ColorValue PixelCanvas::at(int x, int y) const
{
    return ColorMath::fromQRgb(image_.pixel(grid_.x(x), grid_.y(y)));
}

QRect PixelCanvas::measureText(const QRect &r, const QString &caption, const QFont &font)
{
    if (caption.isEmpty())
        return QRect(r.left(), r.top(), 0, 0);
    int widest = 0;
    const QList<CaptionLine> lines = captionLines(caption, font, qMax(1, r.width()));
    for (const CaptionLine &line : lines)
        widest = qMax(widest, line.width);
    return QRect(r.left(), r.top(), widest, int(lines.size()) * lineHeight(font));
}
