// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ShownChildrenAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace ShownChildrenAccessible {

namespace {

// The containers whose hidden children stay out, with the role each has anyway.
struct Container {
    const char *className;
    QAccessible::Role role;
};
constexpr Container kContainers[] = {
    {"Form1", QAccessible::Client},
    {"GroupFrame", QAccessible::Border},
};

class Interface : public QAccessibleWidget
{
public:
    Interface(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return int(shown().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shown();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shown().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    // In the order of making, as the tree always had them; windows of their
    // own (the details dialog) are not children here.
    QList<QWidget *> shown() const
    {
        QList<QWidget *> children;
        for (QObject *o : widget()->children())
            if (o->isWidgetType())
                if (auto *w = static_cast<QWidget *>(o); !w->isWindow() && !w->isHidden())
                    children << w;
        return children;
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    for (const Container &c : kContainers)
        if (className == QLatin1String(c.className))
            return new Interface(static_cast<QWidget *>(object), c.role);
    return nullptr;
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ShownChildrenAccessible
