// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals that ask a run to stop (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) into a Qt signal delivered by the event loop, and keeps
// SIGPIPE from killing the program while an encoder runs. One at a time;
// the previous dispositions come back when it goes.
class InterruptWatcher : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatcher(QObject *parent = nullptr);
    ~InterruptWatcher() override;

    // True once any of the signals arrived, even before the event loop ran.
    static bool wasInterrupted();

signals:
    void interrupted(int signalNumber);

private:
    void drain();

    QSocketNotifier *notifier_ = nullptr;
};
