// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/DescriptorBudget.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <sys/resource.h>

namespace DescriptorBudget {

namespace {

// Counts the entries of /proc/self/fd, one per open descriptor, skipping "." and "..".
int openCount()
{
    DIR *dir = ::opendir("/proc/self/fd");
    // With no listing the count is 0, so available() reports the whole soft limit.
    if (!dir)
        return 0;
    int n = 0;
    while (const dirent *e = ::readdir(dir))
        n += e->d_name[0] != '.';
    ::closedir(dir);
    return n - 1; // the listing's own
}

} // namespace

void raiseLimit()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        // An unprivileged process may raise its soft limit as far as the hard one.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int available()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return INT_MAX;
    // A soft limit of 1024 with 30 open leaves 994.
    const long long left = (long long)limit.rlim_cur - openCount();
    return left < 0 ? 0 : left > INT_MAX ? INT_MAX : int(left);
}

bool roomForAnotherFile()
{
    // At 16 + 48, a file starts with 64 left but not with 63.
    return available() >= kPerFile + kMargin;
}

bool isShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == EAGAIN || error == ENOMEM;
}

} // namespace DescriptorBudget
