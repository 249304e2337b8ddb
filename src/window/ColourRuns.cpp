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
    const QImage pixels =
        image.format() == QImage::Format_Indexed8 ? image : image.convertToFormat(QImage::Format_RGB32);
    const QList<QRgb> table = pixels.colorTable();
    size_ = pixels.size();
    rowStarts_.reserve(size_.height() + 1);
    for (int y = 0; y < size_.height(); ++y) {
        rowStarts_ << int(runs_.size());
        for (int x = 0; x < size_.width(); ++x)
            add(x, table.isEmpty() ? reinterpret_cast<const QRgb *>(pixels.constScanLine(y))[x]
                                   : table.value(pixels.constScanLine(y)[x]));
    }
    rowStarts_ << int(runs_.size());
    runs_.squeeze();
    colours_.squeeze();
}

void ColourRuns::add(int x, QRgb colour)
{
    if (x > 0 && colours_[runs_.last().index] == colour) {
        runs_.last().end = quint16(x + 1);
        return;
    }
    qsizetype index = colours_.indexOf(colour);
    if (index < 0) {
        index = colours_.size();
        colours_ << colour;
    }
    runs_ << Run{quint16(x + 1), quint16(index)};
}

void ColourRuns::paint(QPainter &painter, const QRect &area) const
{
    const QRect shown = area.intersected(QRect(QPoint(0, 0), size_));
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        int x = 0;
        for (int i = rowStarts_[y]; i < rowStarts_[y + 1] && x <= shown.right(); ++i) {
            const Run &run = runs_[i];
            const int from = std::max(x, shown.left()), to = std::min(int(run.end), shown.right() + 1);
            if (to > from)
                painter.fillRect(from, y, to - from, 1, QColor::fromRgb(colours_[run.index]));
            x = run.end;
        }
    }
}
