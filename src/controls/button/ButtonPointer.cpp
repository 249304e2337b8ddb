// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/ButtonPointer.h"

#include <QPixmap>

// The controls' resources live in a static library: register them once.
static void initControlResources()
{
    // Maps pointer numbers to Qt cursor shapes and supplies the hand cursor. handCursor registers
    // the library's resources first, because its pixmap is read from them. Both steps sit in
    // static locals, so they run once.
    static const bool done = [] {
        Q_INIT_RESOURCE(controls);
        return true;
    }();
    Q_UNUSED(done);
}

namespace ButtonPointer {

Qt::CursorShape shapeOf(int pointer)
{
    struct Shape {
        int value;
        Qt::CursorShape shape;
    };
    // Values missing from the table, such as 0, 4 and 99, fall through to the arrow.
    static constexpr Shape kShapes[] = {
        {1, Qt::ArrowCursor},      {2, Qt::CrossCursor},    {3, Qt::IBeamCursor},      {5, Qt::SizeAllCursor},
        {6, Qt::SizeBDiagCursor},  {7, Qt::SizeVerCursor},  {8, Qt::SizeFDiagCursor},  {9, Qt::SizeHorCursor},
        {10, Qt::UpArrowCursor},   {11, Qt::WaitCursor},    {12, Qt::ForbiddenCursor}, {13, Qt::BusyCursor},
        {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor},
    };
    for (const auto &s : kShapes)
        if (s.value == pointer)
            return s.shape;
    return Qt::ArrowCursor;
}

QCursor handCursor()
{
    // Built at the first call rather than at program start, since a QPixmap needs the application
    // object to exist.
    static const QCursor cursor = [] {
        initControlResources();
        const QPixmap pixmap(QStringLiteral(":/reelwise/hand_cursor.xpm"));
        return pixmap.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(pixmap, 5, 0);
    }();
    return cursor;
}

} // namespace ButtonPointer
