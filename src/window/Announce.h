// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QAbstractItemView;
class QAccessibleEvent;
class QWidget;

// What a screen reader is told of changes it would not see on its own: a
// label's new text is read as its value, and a list row's new text as that
// row's name.
namespace Announce {

// Test seam: sees every event sent, also where no screen reader listens
// (the offscreen platform has no accessibility bridge).
using Observer = std::function<void(const QAccessibleEvent &)>;
void setObserver(Observer observer);

// The widget's text (and with it its accessible name) changed: read it out.
void textChanged(QWidget *widget);
// Something worth reading out at once happened on the widget (a run ended).
void alert(QWidget *widget);
// The row's text (its state) changed.
void rowChanged(QAbstractItemView *view, int row);

} // namespace Announce
