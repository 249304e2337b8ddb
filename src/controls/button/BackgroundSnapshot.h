// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

class QWidget;

// What lies behind a widget: the painting of its containers, from the
// nearest one that fills all of itself down to its own container, and every
// sibling below it on the way, at `scale` image pixels per widget pixel. The
// widget itself and whatever lies above it are left out.
QImage snapshotBehind(const QWidget &widget, qreal scale);
