// SPDX-License-Identifier: GPL-3.0-or-later
// The probe client: what the job starts in place of the probe while a probe
// server runs for its list (see ForkRequest.h). It hands the server its
// arguments, environment, folder and open files, waits, and ends as the
// forked probe ended. Without a server, or when the server will not take the
// request (or answers that it could not start the probe), it becomes the
// probe itself, so the check runs either way.

#include "ipc/ForkRequest.h"
#include "ipc/HelperNames.h"
#include "ipc/OpenDescriptor.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

[[noreturn]] void becomeTheProbe(char **argv)
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string probe = n > 0 ? std::string(self, size_t(n)) : std::string();
    probe = probe.substr(0, probe.rfind('/') + 1) + Helpers::kProbeFileName;
    ::unsetenv(formats::kProbeServerFdVariable);
    argv[0] = probe.data();
    ::execv(probe.c_str(), argv);
    std::fprintf(stderr, "reelwise-probe-client: cannot start %s: %s\n", probe.c_str(), std::strerror(errno));
    ::_exit(127);
}

// Every open file of this process but the ones named.
std::vector<int> openFiles(std::initializer_list<int> except)
{
    std::vector<int> fds;
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return fds;
    const int listing = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const int fd = std::atoi(e->d_name);
        bool skip = fd == listing;
        for (const int x : except)
            skip = skip || fd == x;
        if (!skip)
            fds.push_back(fd);
    }
    ::closedir(dir);
    return fds;
}

bool sendRequest(int server, const std::string &bytes, const std::vector<int> &fds)
{
    std::vector<char> control(CMSG_SPACE(sizeof(int) * fds.size()));
    iovec io{const_cast<char *>(bytes.data()), bytes.size()};
    msghdr msg = {};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control.data();
    msg.msg_controllen = control.size();
    cmsghdr *c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
    std::memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fds.size());
    ssize_t n;
    do
        n = ::sendmsg(server, &msg, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n == ssize_t(bytes.size());
}

// Ends as the forked probe ended: its exit code, or its signal.
[[noreturn]] void endAs(formats::ForkStatus status)
{
    if (status.kind == formats::ForkStatus::Exited)
        ::_exit(status.value & 0xff);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(status.value, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, status.value);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(status.value);
    ::_exit(128 + (status.value & 0x7f));
}

// The server's next answer; a kind of 0 when it ended without one.
formats::ForkStatus receiveStatus(int socket)
{
    formats::ForkStatus status;
    ssize_t n;
    do
        n = ::recv(socket, &status, sizeof status, 0);
    while (n < 0 && errno == EINTR);
    if (n != ssize_t(sizeof status))
        status.kind = formats::ForkStatus::Kind(0);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    const int server = formats::openDescriptor(std::getenv(formats::kProbeServerFdVariable), S_IFSOCK);
    int answer[2];
    if (server < 0 || argc < 1 || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, answer) != 0)
        becomeTheProbe(argv);
    const int folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::vector<int> files = openFiles({server, answer[0], answer[1], folder});
    if (folder < 0 || files.size() > size_t(formats::kForkMostFiles))
        becomeTheProbe(argv);

    formats::ForkRequest request;
    request.arguments.assign(argv, argv + argc);
    request.arguments[0] = Helpers::kProbeFileName;
    const std::string serverVariable = std::string(formats::kProbeServerFdVariable) + '=';
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, serverVariable.c_str(), serverVariable.size()) != 0)
            request.environment.emplace_back(*e);
    request.targets = files;
    const std::string bytes = formats::writeForkRequest(request);
    std::vector<int> passed{answer[1], folder};
    passed.insert(passed.end(), files.begin(), files.end());
    if (bytes.size() > formats::kForkMostBytes || !sendRequest(server, bytes, passed)) {
        ::close(answer[0]);
        ::close(answer[1]);
        ::close(folder);
        becomeTheProbe(argv);
    }

    // The server's copy is on its way; ours would keep the answer waiting
    // for ever should the server end without one.
    ::close(answer[1]);
    // Until the server has forked the probe, this process keeps everything
    // it needs to be the probe itself.
    formats::ForkStatus status = receiveStatus(answer[0]);
    if (status.kind == formats::ForkStatus::NotStarted) {
        ::close(answer[0]);
        ::close(folder);
        ::close(server);
        becomeTheProbe(argv);
    }

    // The probe holds its own copies now. Ours would keep pipes open that
    // others wait to see closed (the streams' report to the adapter above
    // all); standard error stays for this program's own word.
    ::close(folder);
    ::close(server);
    for (const int fd : files)
        if (fd != STDERR_FILENO)
            ::close(fd);

    if (status.kind == formats::ForkStatus::Started)
        status = receiveStatus(answer[0]);
    if (status.kind == formats::ForkStatus::Exited || status.kind == formats::ForkStatus::Signalled)
        endAs(status);
    std::fprintf(stderr, "reelwise-probe-client: the probe server ended before the probe\n");
    return 70;
}
