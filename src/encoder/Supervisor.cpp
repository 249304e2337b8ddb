// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/Supervisor.h"

#include "encoder/EncoderProbe.h"
#include "ipc/OpenDescriptor.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace adapter {

namespace {

// Signals that ask the encoder to stop; SIGCHLD tells of a child's end.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// Once the encoder has ended, how long the probe may still take to answer.
constexpr int kLateAnswerMs = 10000;

sigset_t watchedSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    for (const int s : kStopSignals)
        sigaddset(&set, s);
    return set;
}

// In a child between fork and exec: it ends with this process, and gets the
// signal mask its program expects.
void childSetUp(pid_t parent, const sigset_t &mask)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
}

struct Probe {
    pid_t pid = -1; // -1: not ours (the caller's probe writes the report)
    int out = -1;   // its report arrives here
    std::string report;
};

// The caller's probe, which reads the input anyway, may send its report
// through a pipe it hands down: one reading of the input instead of two.
Probe inheritedReport()
{
    Probe probe;
    const int fd = formats::openDescriptor(std::getenv(formats::kStreamsFdVariable), S_IFIFO);
    if (fd < 0)
        return probe;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    probe.out = fd;
    return probe;
}

Probe startProbe(const std::string &program, const std::string &inputUrl, const sigset_t &mask)
{
    Probe probe;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return probe;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        childSetUp(parent, mask);
        ::dup2(fds[1], STDOUT_FILENO);
        if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0)
            ::dup2(null, STDERR_FILENO);
        ::execl(program.c_str(), program.c_str(), "--streams", inputUrl.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return probe;
    }
    probe.pid = pid;
    probe.out = fds[0];
    return probe;
}

pid_t startEncoder(const std::vector<std::string> &args, const sigset_t &mask)
{
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        childSetUp(parent, mask);
        execFfmpeg(args);
        ::_exit(127);
    }
    return pid;
}

} // namespace

void endLike(int status)
{
    if (WIFEXITED(status))
        std::exit(WEXITSTATUS(status));
    const int s = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    std::signal(s, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, s);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(s);
    std::_Exit(128 + s);
}

namespace {

void stopProbe(Probe &probe)
{
    if (probe.pid > 0) {
        ::kill(probe.pid, SIGKILL);
        ::waitpid(probe.pid, nullptr, 0);
        probe.pid = -1;
    }
    if (probe.out >= 0)
        ::close(probe.out);
    probe.out = -1;
}

// Reads what the probe has written; true once it has said all it will.
bool readProbe(Probe &probe)
{
    char buf[65536];
    const ssize_t n = ::read(probe.out, buf, sizeof buf);
    if (n > 0) {
        probe.report.append(buf, size_t(n));
        return false;
    }
    if (n < 0 && errno == EINTR)
        return false;
    ::close(probe.out);
    probe.out = -1;
    if (probe.pid > 0) {
        int status = 0;
        ::waitpid(probe.pid, &status, 0);
        probe.pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            probe.report.clear();
    }
    return true;
}

[[noreturn]] void becomeFfmpeg(const std::vector<std::string> &args)
{
    execFfmpeg(args);
    std::exit(127);
}

// Without a probe: the command that does not know the input's streams, or
// why there is none.
[[noreturn]] void runAlone(const FinalCommand &final)
{
    const Translation t = final(std::nullopt);
    if (t.status != Translation::Ok) {
        std::fprintf(stderr, "avformat.dll: %s\n", t.message.c_str());
        std::exit(t.status);
    }
    becomeFfmpeg(t.args);
}

// One run of the encoder beside the probe.
struct Run {
    enum class Stage {
        Asking,   // the probe has not answered yet
        Answered, // its report is in: the command is decided next
        Decided,  // the running command stays; the run ends as it ends
        Stopping, // a stop signal came: the encoder stops as asked, nothing replaces it
    };
    Stage stage = Stage::Asking;
    pid_t encoder = -1;
    std::optional<int> ended; // the encoder's wait status, once it has ended
    Probe probe;
    int signals = -1; // the signalfd of the watched signals
    sigset_t original{};
    const std::vector<std::string> *first = nullptr;
    const FinalCommand *final = nullptr;
};

void killEncoder(Run &run)
{
    if (!run.ended) {
        ::kill(run.encoder, SIGKILL);
        ::waitpid(run.encoder, nullptr, 0);
    }
}

// Nothing to run them beside each other with: the plain way.
[[noreturn]] void runPlain(Run &run)
{
    if (run.encoder > 0) {
        ::kill(run.encoder, SIGKILL);
        ::waitpid(run.encoder, nullptr, 0);
    }
    stopProbe(run.probe);
    ::sigprocmask(SIG_SETMASK, &run.original, nullptr);
    becomeFfmpeg(*run.first);
}

// The probe's answer decides: the running command stays, another replaces
// it from the start, or the conversion cannot run at all.
void decide(Run &run)
{
    const Translation t = (*run.final)(formats::readStreamReport(run.probe.report));
    if (t.status != Translation::Ok) {
        killEncoder(run);
        std::fprintf(stderr, "avformat.dll: %s\n", t.message.c_str());
        std::exit(t.status);
    }
    // An encoder killed from outside ended the run: nothing replaces it.
    const bool killedFromOutside = run.ended && WIFSIGNALED(*run.ended);
    if (t.args != *run.first && !killedFromOutside) {
        killEncoder(run);
        ::close(run.signals);
        ::sigprocmask(SIG_SETMASK, &run.original, nullptr);
        becomeFfmpeg(t.args);
    }
    run.stage = Run::Stage::Decided;
    run.probe.report.clear();
}

// A signal from the signalfd: a stop, or the end of a child.
void takeSignal(Run &run)
{
    signalfd_siginfo info;
    if (::read(run.signals, &info, sizeof info) != sizeof info)
        return;
    const int s = int(info.ssi_signo);
    if (s != SIGCHLD) {
        // A stop: the encoder stops as asked, and nothing replaces it.
        run.stage = Run::Stage::Stopping;
        stopProbe(run.probe);
        if (!run.ended)
            ::kill(run.encoder, s);
        return;
    }
    int status = 0;
    if (!run.ended && ::waitpid(run.encoder, &status, WNOHANG) == run.encoder) {
        run.ended = status;
        if (run.stage == Run::Stage::Stopping)
            endLike(status);
    }
}

// Waits for the probe's report, a signal, or, once the encoder has ended,
// the probe's last chance to answer.
void awaitEvent(Run &run)
{
    pollfd fds[2] = {{run.signals, POLLIN, 0}, {run.probe.out, POLLIN, 0}};
    const int ready = ::poll(fds, run.probe.out >= 0 ? 2 : 1, run.ended ? kLateAnswerMs : -1);
    if (ready < 0 && errno != EINTR)
        endLike(run.ended.value_or(W_EXITCODE(1, 0)));
    if (ready == 0) {
        // The encoder has ended and the probe will not say: keep its end.
        stopProbe(run.probe);
        endLike(*run.ended);
    }
    if (run.probe.out >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && readProbe(run.probe))
        run.stage = Run::Stage::Answered;
    if (fds[0].revents & POLLIN)
        takeSignal(run);
}

} // namespace

void execFfmpeg(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(kFfmpegProgram));
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(kFfmpegProgram, argv.data());
    const int error = errno;
    if (error == ENOENT)
        std::fprintf(stderr, "avformat.dll: FFmpeg was not found on the PATH; install the ffmpeg package\n");
    else
        std::fprintf(stderr, "avformat.dll: cannot start FFmpeg: %s\n", std::strerror(error));
}

std::optional<InputStreams> readInputStreams(const std::string &probeProgram, const std::string &inputUrl)
{
    Probe probe = inheritedReport();
    if (probe.out < 0) {
        if (probeProgram.empty() || ::access(probeProgram.c_str(), X_OK) != 0)
            return std::nullopt;
        sigset_t current;
        ::sigprocmask(SIG_SETMASK, nullptr, &current);
        probe = startProbe(probeProgram, inputUrl, current);
        if (probe.out < 0)
            return std::nullopt;
    }
    while (!readProbe(probe)) {
    }
    return formats::readStreamReport(probe.report);
}

std::optional<InputStreams> readReport(int fd, int waitMs)
{
    std::string report;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || (::poll(&p, 1, int(left.count())) < 0 && errno != EINTR))
            break;
        char buf[65536];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            report.append(buf, size_t(n));
        else if (n == 0 || errno != EINTR) {
            ::close(fd);
            return n == 0 ? formats::readStreamReport(report) : std::nullopt;
        }
    }
    ::close(fd);
    return std::nullopt;
}

int runToEnd(const std::vector<std::string> &args, bool &stopped)
{
    const sigset_t watched = watchedSignals();
    sigset_t original;
    ::sigprocmask(SIG_BLOCK, &watched, &original);
    const pid_t child = startEncoder(args, original);
    int status = W_EXITCODE(127, 0);
    for (bool ended = child < 0; !ended;) {
        siginfo_t info;
        const int s = ::sigwaitinfo(&watched, &info);
        if (s < 0)
            continue;
        if (s != SIGCHLD) {
            // FFmpeg stops as asked; nothing follows it.
            stopped = true;
            ::kill(child, s);
            continue;
        }
        ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    ::sigprocmask(SIG_SETMASK, &original, nullptr);
    return status;
}

void runEncoder(const std::vector<std::string> &first, const std::string &probeProgram, const std::string &inputUrl,
                const FinalCommand &final)
{
    Run run;
    run.first = &first;
    run.final = &final;
    run.probe = inheritedReport();
    if (run.probe.out < 0 && (probeProgram.empty() || ::access(probeProgram.c_str(), X_OK) != 0))
        runAlone(final);

    const sigset_t watched = watchedSignals();
    ::sigprocmask(SIG_BLOCK, &watched, &run.original);
    run.signals = ::signalfd(-1, &watched, SFD_CLOEXEC);
    if (run.probe.out < 0)
        run.probe = startProbe(probeProgram, inputUrl, run.original);
    run.encoder = startEncoder(first, run.original);
    if (run.signals < 0 || run.encoder < 0)
        runPlain(run);
    // Without a probe to ask, the command is decided at once.
    run.stage = run.probe.out < 0 ? Run::Stage::Answered : Run::Stage::Asking;
    for (;;) {
        if (run.stage == Run::Stage::Answered)
            decide(run);
        if (run.ended && run.probe.out < 0)
            endLike(*run.ended);
        awaitEvent(run);
    }
}

} // namespace adapter
