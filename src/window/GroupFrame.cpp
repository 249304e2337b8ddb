// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/GroupFrame.h"

#include <QPainter>

// Paints a white box with a child label as its caption, plus a one-pixel line along each edge
// whose bit is set in the mask. The mask is fixed at construction and read again at every paint,
// so Top | Left, 3, draws just those two sides.
GroupFrame::GroupFrame(const QString &title, int edges, QWidget *parent)
    : QFrame(parent), title_(new QLabel(title, this)), edges_(edges)
{
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    title_->setFont(bold);
    QPalette pal = title_->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 192));
    title_->setPalette(pal);
    title_->move(8, 8);
    title_->adjustSize();
    // A screen reader names the group by its caption.
    setAccessibleName(title);
}

void GroupFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(192, 192, 255));
    // The last pixel column and row: at width 100 the right line sits at x = 99, since x = 100
    // would be clipped.
    const int r = width() - 1, b = height() - 1;
    if (edges_ & Top)
        p.drawLine(0, 0, r, 0);
    if (edges_ & Left)
        p.drawLine(0, 0, 0, b);
    if (edges_ & Right)
        p.drawLine(r, 0, r, b);
    if (edges_ & Bottom)
        p.drawLine(0, b, r, b);
}
