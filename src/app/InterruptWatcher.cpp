// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InterruptWatcher.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Carries signals into the event loop through a socket pair: the handler sets a flag and writes
// the signal number as one byte to gPipe[1], and a notifier on gPipe[0] calls drain(), which emits
// it. The state is global because a signal handler receives no object. The pair is made before the
// handlers go in and closed after they come out.
int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gInterrupted = 0;

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<struct sigaction, kStopSignals.size()> gPrevious{};
struct sigaction gPreviousPipe = {};

void onStopSignal(int number)
{
    // The code this interrupts may be about to read errno.
    const int savedErrno = errno;
    gInterrupted = 1;
    const char c = static_cast<char>(number);
    [[maybe_unused]] auto n = ::write(gPipe[1], &c, 1);
    errno = savedErrno;
}

// A handler rather than SIG_IGN: an ignored SIGPIPE would be inherited by
// the encoder, a handled one is reset for it when it starts.
void onPipeSignal(int)
{
}

} // namespace

InterruptWatcher::InterruptWatcher(QObject *parent) : QObject(parent)
{
    gInterrupted = 0;
    // If this fails the descriptors stay -1 and no signal is emitted, but the handler still sets
    // the flag.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) == 0) {
        notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &InterruptWatcher::drain);
    }
    struct sigaction sa = {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kStopSignals.size(); ++i)
        sigaction(kStopSignals[i], &sa, &gPrevious[i]);
    sa.sa_handler = onPipeSignal;
    sigaction(SIGPIPE, &sa, &gPreviousPipe);
}

InterruptWatcher::~InterruptWatcher()
{
    for (size_t i = 0; i < kStopSignals.size(); ++i)
        sigaction(kStopSignals[i], &gPrevious[i], nullptr);
    sigaction(SIGPIPE, &gPreviousPipe, nullptr);
    delete notifier_;
    for (int &fd : gPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool InterruptWatcher::wasInterrupted()
{
    return gInterrupted != 0;
}

void InterruptWatcher::drain()
{
    char c = 0;
    // The socket does not block, so the loop ends once it is empty; each byte read gives one
    // emission.
    while (::read(gPipe[0], &c, 1) == 1)
        emit interrupted(static_cast<unsigned char>(c));
}
