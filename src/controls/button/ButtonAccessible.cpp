// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/ButtonAccessible.h"

#include "controls/button/Button.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>

namespace ButtonAccessible {

namespace {

// Presents a Button to Qt's accessibility layer as a push button. install() registers factory,
// which returns an Interface for a Button object and null for other objects. The interface keeps
// no state of its own: name and disabled flag are read from the widget at each query. A press is
// sent to the widget as Space key events, so it takes the same route as the keyboard.
class Interface : public QAccessibleWidget
{
public:
    explicit Interface(Button *button) : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("Click()"));
    }

    // The cast holds because the constructor accepts nothing but a Button.
    Button *button() const { return static_cast<Button *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            // "&Cancel" reads "Cancel"; a doubled ampersand is a real one.
            QString caption = button()->Caption();
            // Doubled ampersands are parked as character 1 so that removing the single ones spares
            // them: "R&&D &Lab" ends as "R&D Lab".
            caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            caption.remove(u'&');
            caption.replace(u'\x01', u'&');
            return caption;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The button keeps its own enabled flag to paint its greyed look.
        s.disabled = !button()->Enabled() || !widget()->isEnabled();
        s.focusable = true;
        return s;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // state() merges the button's own flag with Qt's, so either one stops the press.
        if (state().disabled)
            return;
        // The key a user would press, so the button runs its own click path.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        // sendEvent delivers synchronously, so the events can live on the stack, and the press is
        // handled before the release that completes the click.
        QCoreApplication::sendEvent(widget(), &press);
        QCoreApplication::sendEvent(widget(), &release);
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Button") && object && object->isWidgetType())
        if (auto *button = qobject_cast<Button *>(object))
            return new Interface(button);
    return nullptr;
}

} // namespace

void install()
{
    // The static local runs its initialiser once, so repeated calls do not register the factory
    // twice.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ButtonAccessible
