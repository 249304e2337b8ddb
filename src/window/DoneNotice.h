// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Tells a person who looked away that a run has ended: a desktop
// notification through the freedesktop notification service on the session
// bus, with an action that opens the output folder. No bus, or no service
// on it, and nothing is shown and nothing fails.
class DoneNotice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The folder is what the notification's action opens.
    void send(const QString &summary, const QString &body, const QString &folder);

    static constexpr const char *kOpenFolderAction = "open-folder";

signals:
    void openFolder(const QString &folder);

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    void listen();

    bool listening_ = false;
    uint shownId_ = 0; // the notification on screen; 0 when none
    QString folder_;
};
