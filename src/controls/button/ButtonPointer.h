// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>

// The pointer shapes the button's MousePointer values name, and its hand.
namespace ButtonPointer {

// The value 99 (a custom icon) and unknown values give the arrow.
Qt::CursorShape shapeOf(int pointer);
// The button's own hand cursor, hot spot at the finger tip.
QCursor handCursor();

} // namespace ButtonPointer
