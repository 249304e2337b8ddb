// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs one child on a pseudo-terminal and collects what it shows. start() forks the child onto the
// slave side; type() and hangUp() act through the master side, which output() and waitForExit()
// drain into seen_. A positive pid_ means a child not yet reaped and a non-negative master_ an
// open terminal; the destructor kills, reaps and closes by these two, so an object serves one
// start().
TerminalRun::~TerminalRun()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
        ::close(master_);
}

bool TerminalRun::start(const QString &program, const QStringList &args, const QString &logFile)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return false;
    // Copied at once, because ptsname returns a static buffer.
    const QByteArray slave = ::ptsname(master_);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    logFile_ = logFile;

    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a copy of a threaded process.
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    // These pointers reach into storage, which must stay unchanged until execv.
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray log = logFile.toLocal8Bit();

    pid_ = ::fork();
    if (pid_ < 0)
        return false;
    if (pid_ == 0) {
        ::setsid();
        // The first terminal a session leader opens becomes its controlling one.
        const int tty = ::open(slave.constData(), O_RDWR);
        if (tty < 0)
            ::_exit(127);
        ::dup2(tty, 0);
        // Only output and error move to the log; input stays on the terminal, so typed keys still
        // arrive.
        int out = tty;
        if (!log.isEmpty())
            out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return true;
}

void TerminalRun::type(const QByteArray &keys)
{
    [[maybe_unused]] auto n = ::write(master_, keys.constData(), size_t(keys.size()));
}

void TerminalRun::hangUp()
{
    ::close(master_);
    // Keeps drain() and the destructor from using a closed descriptor.
    master_ = -1;
}

void TerminalRun::drain()
{
    // The terminal must be read, or a program writing to it stops when its buffer is full.
    char buffer[4096];
    while (master_ >= 0) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        // The master does not block: an error means nothing is waiting or the child's side is
        // closed.
        if (n <= 0)
            break;
        seen_.append(buffer, n);
    }
}

QByteArray TerminalRun::output()
{
    drain();
    if (logFile_.isEmpty())
        return seen_;
    QFile f(logFile_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TerminalRun::waitForExit(int timeoutMs, int *exitCode)
{
    QElapsedTimer clock;
    clock.start();
    while (pid_ > 0) {
        drain();
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // Once reaped, the pid may be reused, so the destructor must not signal it.
            pid_ = -1;
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            // Fetches what the child wrote between the last drain and its end.
            drain();
            return true;
        }
        // The child keeps running and exitCode stays unset; the caller may wait again.
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return false;
}
