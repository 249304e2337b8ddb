// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <initializer_list>
#include <sys/prctl.h>
#include <unistd.h>

// What a child of this program does between fork and exec, so that it never
// outlives the program, whatever ends it (a kill and a crash included), and
// sees only the open files meant for it. Only async-signal-safe calls here.
namespace ChildLifetime {

// In the child: ends with the parent (the pid taken before the fork), keeps
// the given descriptors open across exec, and leaves the terminal's session
// so that a Ctrl+C or hang-up reaches only the parent, which stops it once.
inline void setUp(pid_t parent, const int *inherited, size_t count)
{
    ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the line above took effect.
    if (::getppid() != parent)
        ::_exit(127);
    for (size_t i = 0; i < count; ++i)
        if (inherited[i] >= 0)
            ::fcntl(inherited[i], F_SETFD, 0);
}

inline void setUp(pid_t parent, std::initializer_list<int> inherited)
{
    setUp(parent, inherited.begin(), inherited.size());
}

} // namespace ChildLifetime
