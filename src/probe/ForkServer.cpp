// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/ForkServer.h"

#include "ipc/ForkRequest.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// One message from the request socket. The descriptors are open in this process, and whoever holds
// this must close them.
struct Received {
    std::vector<char> bytes;
    std::vector<int> fds;
    bool ended = false; // every client and the owner have closed their ends
};

void closeAll(const std::vector<int> &fds)
{
    for (const int fd : fds)
        ::close(fd);
}

Received receive(int socket)
{
    Received r;
    r.bytes.resize(formats::kForkMostBytes);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * (formats::kForkMostFiles + formats::kForkLeadingFds))];
    iovec io{r.bytes.data(), r.bytes.size()};
    msghdr msg = {};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do
        n = ::recvmsg(socket, &msg, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // A lasting error (the socket gone bad) ends serving as its close
        // does; only a passing shortage is tried again.
        r.ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS && errno != ENOMEM);
        r.bytes.clear();
        return r;
    }
    for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        const int *fds = reinterpret_cast<const int *>(CMSG_DATA(c));
        r.fds.insert(r.fds.end(), fds, fds + count);
    }
    r.bytes.resize(size_t(n));
    // A cut packet or cut descriptors are no request.
    if (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC))
        r.bytes.clear();
    return r;
}

void answer(int client, formats::ForkStatus status)
{
    // MSG_NOSIGNAL matters here: without it, a client that has already gone would raise SIGPIPE
    // and could end the server with all its children.
    ssize_t n;
    do
        n = ::send(client, &status, sizeof status, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
}

// A copy of fd at a number that is none of the targets, the lowest such; the
// original is closed. A file that cannot be moved ends the child: the probe
// must not run on the wrong files.
int moveOutOfTheWay(int fd, const std::vector<int> &targets)
{
    std::vector<int> inTheWay;
    int moved;
    while ((moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) >= 0 &&
           std::find(targets.begin(), targets.end(), moved) != targets.end())
        inTheWay.push_back(moved);
    if (moved < 0)
        ::_exit(127);
    closeAll(inTheWay);
    ::close(fd);
    return moved;
}

// Puts each passed file at its number, whatever numbers they hold now, and
// returns where the answer socket went: out of their way. Numbers near the
// limit of open files are as good as any: nothing is placed above them all.
int placeFiles(int client, const std::vector<int> &fds, const std::vector<int> &targets)
{
    const int movedClient = moveOutOfTheWay(client, targets);
    std::vector<int> moved;
    for (const int fd : fds)
        moved.push_back(moveOutOfTheWay(fd, targets));
    for (size_t i = 0; i < moved.size(); ++i) {
        if (::dup2(moved[i], targets[i]) < 0)
            ::_exit(127);
        ::close(moved[i]);
    }
    return movedClient;
}

[[noreturn]] void runChild(pid_t server, const formats::ForkRequest &request, const std::vector<int> &fds,
                           const sigset_t &serverMask, int (*entry)(int, char **))
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The server may have died before the death signal was asked for, and then no signal would
    // come.
    if (::getppid() != server)
        ::_exit(127);
    ::signal(SIGCHLD, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &serverMask, nullptr);
    // The second descriptor is the folder to work in. It is closed before the files are placed, so
    // it cannot sit on a target number.
    if (::fchdir(fds[1]) != 0)
        ::_exit(127);
    ::close(fds[1]);
    const int client = placeFiles(fds[0], {fds.begin() + formats::kForkLeadingFds, fds.end()}, request.targets);

    // The client is what the job started and stops: once it has gone, nobody
    // wants this answer. It never writes, so the socket's only signal is its
    // end, and SIGIO's default action ends this probe then.
    ::signal(SIGIO, SIG_DFL);
    ::fcntl(client, F_SETOWN, ::getpid());
    ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_ASYNC);
    // A client that closed before O_ASYNC was set sends no signal any more, so its end is looked
    // for once by hand. Without data the call fails with -1 while the client is still there.
    char probe;
    if (::recv(client, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
        ::_exit(1); // gone before the line above
    std::vector<std::string> strings = request.arguments;
    std::vector<char *> argv, envp;
    for (std::string &s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = request.environment;
    for (std::string &s : environment)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    // The pointers lead into local vectors, which stay valid because this function never returns.
    environ = envp.data();
    const int code = entry(int(argv.size() - 1), argv.data());
    // _exit writes out no stdio buffers, so they are flushed first. It also skips the exit
    // handlers inherited from the server.
    std::fflush(nullptr);
    ::_exit(code);
}

using Clients = std::map<pid_t, int>; // each running child's answer socket

// Answers the clients whose children have ended.
void answerEnded(int childEnded, Clients &clients)
{
    signalfd_siginfo info;
    [[maybe_unused]] const ssize_t n = ::read(childEnded, &info, sizeof info);
    int status = 0;
    for (pid_t pid; (pid = ::waitpid(-1, &status, WNOHANG)) > 0;) {
        const auto it = clients.find(pid);
        if (it == clients.end())
            continue;
        formats::ForkStatus s;
        s.kind = WIFSIGNALED(status) ? formats::ForkStatus::Signalled : formats::ForkStatus::Exited;
        s.value = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
        answer(it->second, s);
        ::close(it->second);
        clients.erase(it);
    }
}

struct Serving {
    int requests;
    int childEnded;
    pid_t self;
    sigset_t serverMask;
    int (*entry)(int, char **);
};

// Takes one request and forks its run. False once every client and the owner
// have closed their ends.
bool takeRequest(const Serving &serving, Clients &clients)
{
    Received r = receive(serving.requests);
    if (r.ended)
        return false;
    const auto request = formats::readForkRequest(r.bytes.data(), r.bytes.size());
    if (!request || r.fds.size() != request->targets.size() + formats::kForkLeadingFds) {
        if (!r.fds.empty())
            answer(r.fds[0], {});
        closeAll(r.fds);
        return true;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(serving.requests);
        ::close(serving.childEnded);
        for (const auto &[other, socket] : clients)
            ::close(socket);
        runChild(serving.self, *request, r.fds, serving.serverMask, serving.entry);
    }
    if (pid < 0) {
        answer(r.fds[0], {});
        closeAll(r.fds);
        return true;
    }
    // The client may let go of its files now; the end comes in a second answer.
    answer(r.fds[0], {formats::ForkStatus::Started, 0});
    // The server keeps only the answer socket.
    clients.emplace(pid, r.fds[0]);
    closeAll({r.fds.begin() + 1, r.fds.end()});
    return true;
}

} // namespace

int serveForks(int requests, int (*entry)(int, char **))
{
    Serving serving{requests, -1, ::getpid(), {}, entry};
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &childSignal, &serving.serverMask);
    serving.childEnded = ::signalfd(-1, &childSignal, SFD_CLOEXEC);
    if (serving.childEnded < 0)
        return 1;
    Clients clients;
    bool taking = true;
    while (taking || !clients.empty()) {
        pollfd watched[2] = {{serving.childEnded, POLLIN, 0}, {requests, POLLIN, 0}};
        if (::poll(watched, taking ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (watched[0].revents)
            answerEnded(serving.childEnded, clients);
        if (taking && (watched[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
            taking = takeRequest(serving, clients);
    }
    ::close(serving.childEnded);
    return 0;
}
