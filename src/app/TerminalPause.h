// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Ctrl+Z at the terminal (SIGTSTP) for a program whose encoders run in
// sessions of their own, out of the terminal's reach: the program would stop
// and leave them converting. Instead the event loop is told; the owner
// pauses what runs, and stop() then stops the program as the terminal asked.
// When it is continued (fg, bg or SIGCONT) stop() returns and the owner lets
// the work go on. One at a time; the previous disposition comes back when it goes.
class TerminalPause : public QObject
{
    Q_OBJECT
public:
    explicit TerminalPause(QObject *parent = nullptr);
    ~TerminalPause() override;

    // Stops this program as SIGTSTP does by default; returns once continued.
    static void stop();

signals:
    void stopRequested();

private:
    void drain();

    QSocketNotifier *notifier_ = nullptr;
};
