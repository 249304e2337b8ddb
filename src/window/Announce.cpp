// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Announce.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleEvent>
#include <QWidget>

namespace Announce {

namespace {

Observer &observer()
{
    static Observer o;
    return o;
}

void send(QAccessibleEvent &event)
{
    if (observer())
        observer()(event);
    QAccessible::updateAccessibility(&event);
}

bool listened()
{
    return QAccessible::isActive() || observer();
}

} // namespace

void setObserver(Observer o)
{
    observer() = std::move(o);
}

void textChanged(QWidget *widget)
{
    if (!listened())
        return;
    // Its name has changed with its text (Qt says so); a name change alone
    // goes unsaid by screen readers, a value change is read out.
    QAccessibleValueChangeEvent value(widget, widget->accessibleName());
    send(value);
}

void alert(QWidget *widget)
{
    if (!listened())
        return;
    QAccessibleEvent event(widget, QAccessible::Alert);
    send(event);
}

void rowChanged(QAbstractItemView *view, int row)
{
    if (!listened() || !view->model())
        return;
    // The list's children are its rows, in order.
    QAccessibleEvent event(view, QAccessible::NameChanged);
    event.setChild(row);
    send(event);
}

} // namespace Announce
