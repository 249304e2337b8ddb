// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/LeftoverWatch.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One message from the parent. A packet socket keeps each whole, and a
// parent whose child is gone gets an error rather than SIGPIPE.
struct Record {
    char op = 0; // 'w': watch a name, 'd': the run has ended
    bool mustBeEmpty = false;
    dev_t device = 0;
    ino_t inode = 0;
    char name[NAME_MAX + 1] = {}; // ends in NUL: at most NAME_MAX bytes are copied
};

// A run watches its reservation, a hidden temporary file and the hidden
// name its output passes through on the way to the final name.
constexpr int kMostNames = 8;

// False once the parent's end is closed: it has ended.
bool readRecord(int fd, Record &r)
{
    ssize_t n;
    do
        n = ::recv(fd, &r, sizeof r, 0);
    while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof r);
}

// Closes every open file but the two kept ones.
void closeAllBut(int a, int b)
{
    const unsigned low = unsigned(a < b ? a : b), high = unsigned(a < b ? b : a);
    if (low > 0)
        ::close_range(0, low - 1, 0);
    if (high > low + 1)
        ::close_range(low + 1, high - 1, 0);
    ::close_range(high + 1, ~0U, 0);
}

// The child, between fork and its end: only async-signal-safe calls, as the
// parent may have had other threads, and nothing allocated.
[[noreturn]] void watchUntilParentEnds(int readEnd, int folder)
{
    closeAllBut(readEnd, folder);
    ::prctl(PR_SET_NAME, "reelwise-clean");
    // Out of the terminal's session, and deaf to the stop signals: it must
    // live until the parent has ended, and it ends then.
    ::setsid();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        ::signal(signal, SIG_IGN);
    static Record watched[kMostNames];
    int count = 0;
    Record r;
    // Every message sent before the parent ended is still there to read:
    // the end of the stream, not the parent's pid, says it has ended.
    while (readRecord(readEnd, r)) {
        if (r.op == 'd')
            ::_exit(0);
        if (r.op == 'w' && count < kMostNames)
            watched[count++] = r;
    }
    // The parent died with the run under way.
    for (int i = 0; i < count; ++i) {
        struct stat st = {};
        if (::fstatat(folder, watched[i].name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_dev == watched[i].device && st.st_ino == watched[i].inode &&
            (!watched[i].mustBeEmpty || st.st_size == 0))
            ::unlinkat(folder, watched[i].name, 0);
    }
    ::_exit(0);
}

void send(int fd, const Record &r)
{
    ssize_t n;
    do
        n = ::send(fd, &r, sizeof r, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
}

} // namespace

bool LeftoverWatch::start(int folderFd)
{
    stop();
    int ends[2];
    if (folderFd < 0 || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0)
        watchUntilParentEnds(ends[0], folderFd);
    ::close(ends[0]);
    if (pid < 0) {
        ::close(ends[1]);
        return false;
    }
    pid_ = pid;
    socket_ = ends[1];
    return true;
}

void LeftoverWatch::watch(const QByteArray &name, dev_t device, ino_t inode, bool mustBeEmpty)
{
    if (socket_ < 0 || name.isEmpty() || name.size() > NAME_MAX)
        return;
    Record r;
    r.op = 'w';
    r.mustBeEmpty = mustBeEmpty;
    r.device = device;
    r.inode = inode;
    std::memcpy(r.name, name.constData(), size_t(name.size()));
    send(socket_, r);
}

void LeftoverWatch::stop()
{
    if (pid_ <= 0)
        return;
    Record r;
    r.op = 'd';
    send(socket_, r);
    ::close(socket_);
    socket_ = -1;
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}
