#pragma once

#include <QImage>

class QWidget;

// What lies behind a widget: its container's own painting and every sibling
// below it in stacking order, at `scale` image pixels per widget pixel. The
// widget itself and the siblings above it are left out.
QImage snapshotBehind(const QWidget &widget, int scale);
