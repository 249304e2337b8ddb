// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Runs a program as a person at a terminal does: in a new session whose
// controlling terminal is a fresh pseudo-terminal, in the foreground. Keys
// typed go through the terminal's line discipline, so Ctrl+C is a SIGINT to
// the whole foreground process group, and hanging up is a SIGHUP.
class TerminalRun
{
public:
    TerminalRun() = default;
    ~TerminalRun();
    TerminalRun(const TerminalRun &) = delete;
    TerminalRun &operator=(const TerminalRun &) = delete;

    // With logFile set, standard output and error go there instead of the
    // terminal (so they can still be read after a hang-up).
    bool start(const QString &program, const QStringList &args, const QString &logFile = {});

    void type(const QByteArray &keys);
    void hangUp();

    // Everything shown so far (the terminal's, or the log file's).
    QByteArray output();

    // True when it ended in time; exitCode is -1 when a signal ended it.
    bool waitForExit(int timeoutMs, int *exitCode);
    bool running() const { return pid_ > 0; }

private:
    void drain();

    pid_t pid_ = -1;
    int master_ = -1;
    QString logFile_;
    QByteArray seen_;
};
