// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/ProbeServer.h"

#include "job/HelperEnvironment.h"

#include "ipc/ForkRequest.h"
#include "job/ChildLifetime.h"
#include "job/OutputVerifier.h"
#include "job/ProcessGroup.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long the server may take to see its last checks end once told to stop.
constexpr int kWindUpMs = 2000;

} // namespace

std::shared_ptr<ProbeServer> ProbeServer::start(const QString &helperFolder)
{
    const QString probe = helperFolder + u'/' + QLatin1String(OutputVerifier::kProbeFileName);
    const QString client = helperFolder + u'/' + QLatin1String(formats::kProbeClientFileName);
    if (!QFileInfo(probe).isExecutable() || !QFileInfo(client).isExecutable())
        return nullptr;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    // Everything exec needs is made before the fork: a child of a program
    // with threads may only make async-signal-safe calls.
    const std::string path = probe.toStdString();
    const std::string fd = std::to_string(ends[0]);
    char *const argv[] = {const_cast<char *>(path.c_str()), const_cast<char *>("--serve"),
                          const_cast<char *>(fd.c_str()), nullptr};
    // The clean environment: no FFmpeg report and no REELWISE_* of the user's.
    const std::vector<std::string> entries = HelperEnvironment::cleanEntries();
    std::vector<char *> envp;
    for (const std::string &entry : entries)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ChildLifetime::setUp(parent, {ends[0]});
        // Like the probe it stands for: the encoders come first.
        [[maybe_unused]] const int niceness = ::nice(10);
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        for (const int stdFd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(null, stdFd);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(ends[0]);
    if (pid < 0) {
        ::close(ends[1]);
        return nullptr;
    }
    return std::shared_ptr<ProbeServer>(new ProbeServer(pid, ends[1], client));
}

void ProbeServer::pause()
{
    if (!paused_)
        ProcessGroup::signal(pid_, SIGSTOP);
    paused_ = true;
}

void ProbeServer::resume()
{
    if (paused_)
        ProcessGroup::signal(pid_, SIGCONT);
    paused_ = false;
}

namespace {

// Waits up to `ms` for the child to end: on its process descriptor, so that
// the wait ends the moment it does; in steps of a millisecond where there
// is none. True once it has been reaped.
bool reapWithin(pid_t pid, int ms)
{
    const int pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
    for (int waited = 0;; ++waited) {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            break;
        if (waited >= ms) {
            if (pidFd >= 0)
                ::close(pidFd);
            return false;
        }
        if (pollfd p{pidFd, POLLIN, 0}; pidFd < 0 || ::poll(&p, 1, 1) < 0)
            ::usleep(1000);
    }
    if (pidFd >= 0)
        ::close(pidFd);
    return true;
}

} // namespace

ProbeServer::~ProbeServer()
{
    // A stopped server would never see its socket close.
    resume();
    ::close(socket_);
    if (reapWithin(pid_, kWindUpMs))
        return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}
