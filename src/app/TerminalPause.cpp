// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TerminalPause.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gPipe[2] = {-1, -1};
struct sigaction gPrevious = {};

void onStopRequest(int)
{
    const int savedErrno = errno;
    const char c = 1;
    [[maybe_unused]] auto n = ::write(gPipe[1], &c, 1);
    errno = savedErrno;
}

void install()
{
    struct sigaction sa = {};
    sa.sa_handler = onStopRequest;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &sa, nullptr);
}

} // namespace

TerminalPause::TerminalPause(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminalPause::drain);
    sigaction(SIGTSTP, nullptr, &gPrevious);
    install();
}

TerminalPause::~TerminalPause()
{
    if (notifier_)
        sigaction(SIGTSTP, &gPrevious, nullptr);
    delete notifier_;
    for (int &fd : gPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminalPause::stop()
{
    // The default action, so that the shell sees the program stopped by the
    // terminal's own signal; the handler is back once the program goes on.
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(SIGTSTP);
    install();
}

void TerminalPause::drain()
{
    // Several presses while the loop was busy are one stop.
    char c = 0;
    bool asked = false;
    while (::read(gPipe[0], &c, 1) == 1)
        asked = true;
    if (asked)
        emit stopRequested();
}
