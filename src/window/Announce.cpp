#include "window/Announce.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleEvent>
#include <QWidget>

namespace Announce {

void textChanged(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    // Its name has changed with its text (Qt says so); a name change alone
    // goes unsaid by screen readers, a value change is read out.
    QAccessibleValueChangeEvent value(widget, widget->accessibleName());
    QAccessible::updateAccessibility(&value);
}

void alert(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void rowChanged(QAbstractItemView *view, int row)
{
    if (!QAccessible::isActive() || !view->model())
        return;
    // The list's children are its rows, in order.
    QAccessibleEvent event(view, QAccessible::NameChanged);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

} // namespace Announce
