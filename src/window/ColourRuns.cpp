// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ColourRuns.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

ColourRuns::ColourRuns(const QImage &image)
{
    if (image.isNull() || image.width() > 0xFFFF)
        return;
    // A palette picture is read as it is: a copy at 32 bits would be four
    // times its size.
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const QImage pixels = indexed ? image : image.convertToFormat(QImage::Format_RGB32);
    const QList<QRgb> table = pixels.colorTable();
    size_ = pixels.size();
    rowStarts_.reserve(size_.height() + 1);
    for (int y = 0; y < size_.height(); ++y) {
        rowStarts_ << int(runs_.size());
        const uchar *bytes = pixels.constScanLine(y);
        const auto *words = reinterpret_cast<const QRgb *>(bytes);
        auto colourAt = [&](int x) { return indexed ? table.value(bytes[x]) : words[x]; };
        for (int x = 0; x < size_.width();) {
            // A run ends where the pixel (its palette entry, or its colour) changes.
            int end = x + 1;
            while (end < size_.width() && (indexed ? bytes[end] == bytes[x] : words[end] == words[x]))
                ++end;
            runs_ << Run{quint16(end), indexOf(colourAt(x))};
            x = end;
        }
    }
    rowStarts_ << int(runs_.size());
    runs_.squeeze();
    colours_.squeeze();
}

quint16 ColourRuns::indexOf(QRgb colour)
{
    qsizetype index = colours_.indexOf(colour);
    if (index < 0) {
        index = colours_.size();
        colours_ << colour;
    }
    return quint16(index);
}

void ColourRuns::paint(QPainter &painter, const QRect &area) const
{
    // Rows are filled into a small band and drawn a band at a time: a fill
    // per run would cost far more than the pixels, and a band well under 96
    // rows keeps Qt from starting its pool of paint threads for it.
    constexpr int kBandRows = 16;
    const QRect shown = area.intersected(QRect(QPoint(0, 0), size_));
    if (shown.isEmpty())
        return;
    QImage band(shown.width(), kBandRows, QImage::Format_RGB32);
    for (int top = shown.top(); top <= shown.bottom(); top += kBandRows) {
        const int rows = std::min(kBandRows, shown.bottom() + 1 - top);
        for (int r = 0; r < rows; ++r)
            fillRow(top + r, shown.left(), shown.right() + 1, reinterpret_cast<QRgb *>(band.scanLine(r)));
        painter.drawImage(QPoint(shown.left(), top), band, QRect(0, 0, shown.width(), rows));
    }
}

void ColourRuns::fillRow(int y, int from, int to, QRgb *out) const
{
    int x = 0;
    for (int i = rowStarts_[y]; i < rowStarts_[y + 1] && x < to; ++i) {
        const int end = std::min(int(runs_[i].end), to), start = std::max(x, from);
        if (end > start)
            std::fill(out + (start - from), out + (end - from), colours_[runs_[i].index]);
        x = runs_[i].end;
    }
}
