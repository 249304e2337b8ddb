// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DoneNotice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

// Shows a notice by a Notify call on the session bus and keeps the id from the reply, which ties
// later signals to that notice. send() subscribes through listen(), stores the folder and makes
// the call. onActionInvoked() checks the id before it emits openFolder(), and onClosed() forgets
// it.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

void DoneNotice::listen()
{
    if (listening_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Turns true only when both subscriptions succeed; otherwise the next send() tries again.
    listening_ = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(onActionInvoked(uint, QString))) &&
                 bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                             SLOT(onClosed(uint, uint)));
}

void DoneNotice::send(const QString &summary, const QString &body, const QString &folder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    listen();
    folder_ = folder;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Actions go in pairs: the key that ActionInvoked hands back, then the label shown.
    // onActionInvoked() compares with the same key.
    const QStringList actions{QLatin1String(kOpenFolderAction), tr("Open the folder")};
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("reelwise"));
    // Replaces the last run's notice when it is still on screen.
    call << QStringLiteral("Reelwise") << shownId_ << QStringLiteral("reelwise") << summary << body << actions << hints
         << -1;
    // Asynchronous: a slow or missing service never holds the window up.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // An error reply leaves shownId_ as it was.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError())
            shownId_ = reply.value();
        w->deleteLater();
    });
}

void DoneNotice::onActionInvoked(uint id, const QString &action)
{
    // 0 stands for no notice, so it is refused even while shownId_ is 0 too.
    if (id != 0 && id == shownId_ && action == QLatin1String(kOpenFolderAction))
        emit openFolder(folder_);
}

void DoneNotice::onClosed(uint id, uint)
{
    if (id == shownId_)
        shownId_ = 0;
}
