// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRgb>
#include <QSize>

class QImage;
class QPainter;
class QRect;

// A picture of few colours and long stretches of one colour (the window's
// background), kept as the runs of each row: a twentieth of its pixels'
// bytes, and painted exactly as the pixels would be.
class ColourRuns
{
public:
    ColourRuns() = default;
    // From an opaque picture; an empty one for a null picture.
    explicit ColourRuns(const QImage &image);

    QSize size() const { return size_; }
    bool isNull() const { return size_.isEmpty(); }
    // Paints the part of the picture inside area, its top left corner at 0,0.
    void paint(QPainter &painter, const QRect &area) const;

private:
    // Row y's pixels from column from up to column to, into out.
    void fillRow(int y, int from, int to, QRgb *out) const;
    // The colour's place in colours_, added when new.
    quint16 indexOf(QRgb colour);

    struct Run {
        quint16 end;   // one past the run's last column
        quint16 index; // into colours_
    };
    QSize size_;
    QList<QRgb> colours_;
    QList<Run> runs_;
    QList<int> rowStarts_; // each row's first run; one more at the end
};
