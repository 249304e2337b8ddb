// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <csignal>
#include <sys/types.h>

// Every helper runs in a session of its own (ChildLifetime), so its process
// group holds it and whatever it started (FFmpeg, the adapter's probe): a
// stop or a continue sent to the group reaches them all at once.
namespace ProcessGroup {

// Sends the signal to the group that `leader` leads; to the process alone
// while it has not made its session yet (just forked).
inline void signal(pid_t leader, int signalNumber)
{
    if (leader <= 0)
        return;
    if (::kill(-leader, signalNumber) != 0 && errno == ESRCH)
        ::kill(leader, signalNumber);
}

} // namespace ProcessGroup
