#include "encoder/Supervisor.h"

#include "encoder/EncoderProbe.h"
#include "ipc/OpenDescriptor.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0)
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

// Ends this process as the encoder ended.
[[noreturn]] void endLike(int status)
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

void runEncoder(const std::vector<std::string> &first, const std::string &probeProgram, const std::string &inputUrl,
                const FinalCommand &final)
{
    auto becomeFfmpeg = [](const std::vector<std::string> &args) {
        execFfmpeg(args);
        std::exit(127);
    };
    Probe probe = inheritedReport();
    if (probe.out < 0 && (probeProgram.empty() || ::access(probeProgram.c_str(), X_OK) != 0)) {
        const Translation t = final(std::nullopt);
        if (t.status != Translation::Ok) {
            std::fprintf(stderr, "avformat.dll: %s\n", t.message.c_str());
            std::exit(t.status);
        }
        becomeFfmpeg(t.args);
    }

    const sigset_t watched = watchedSignals();
    sigset_t original;
    ::sigprocmask(SIG_BLOCK, &watched, &original);
    const int signals = ::signalfd(-1, &watched, SFD_CLOEXEC);
    if (probe.out < 0)
        probe = startProbe(probeProgram, inputUrl, original);
    const pid_t encoder = startEncoder(first, original);
    if (signals < 0 || encoder < 0) {
        // Nothing to run them beside each other with: the plain way.
        if (encoder > 0) {
            ::kill(encoder, SIGKILL);
            ::waitpid(encoder, nullptr, 0);
        }
        stopProbe(probe);
        ::sigprocmask(SIG_SETMASK, &original, nullptr);
        becomeFfmpeg(first);
    }
    bool answered = probe.out < 0, stopping = false, encoderEnded = false;
    int encoderStatus = 0;
    std::vector<std::string> replacement;
    for (;;) {
        if (answered && !stopping && replacement.empty()) {
            const Translation t = final(formats::readStreamReport(probe.report));
            if (t.status != Translation::Ok) {
                if (!encoderEnded) {
                    ::kill(encoder, SIGKILL);
                    ::waitpid(encoder, nullptr, 0);
                }
                std::fprintf(stderr, "avformat.dll: %s\n", t.message.c_str());
                std::exit(t.status);
            }
            // An encoder killed from outside ended the run: nothing replaces it.
            if (t.args != first && !(encoderEnded && WIFSIGNALED(encoderStatus)))
                replacement = t.args;
            answered = false; // asked once
            probe.report.clear();
            if (replacement.empty() && encoderEnded)
                endLike(encoderStatus);
        }
        if (!replacement.empty()) {
            if (!encoderEnded) {
                ::kill(encoder, SIGKILL);
                ::waitpid(encoder, nullptr, 0);
            }
            ::close(signals);
            ::sigprocmask(SIG_SETMASK, &original, nullptr);
            becomeFfmpeg(replacement);
        }
        if (encoderEnded && probe.out < 0)
            endLike(encoderStatus);

        pollfd fds[2] = {{signals, POLLIN, 0}, {probe.out, POLLIN, 0}};
        const int ready = ::poll(fds, probe.out >= 0 ? 2 : 1, encoderEnded ? kLateAnswerMs : -1);
        if (ready < 0 && errno != EINTR)
            endLike(encoderEnded ? encoderStatus : (W_EXITCODE(1, 0)));
        if (ready == 0) {
            // The encoder has ended and the probe will not say: keep its end.
            stopProbe(probe);
            endLike(encoderStatus);
        }
        if (probe.out >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            answered = readProbe(probe);
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info;
            if (::read(signals, &info, sizeof info) != sizeof info)
                continue;
            const int s = int(info.ssi_signo);
            if (s != SIGCHLD) {
                // A stop: the encoder stops as asked, and nothing replaces it.
                stopping = true;
                answered = false;
                stopProbe(probe);
                if (!encoderEnded)
                    ::kill(encoder, s);
                continue;
            }
            int status = 0;
            if (!encoderEnded && ::waitpid(encoder, &status, WNOHANG) == encoder) {
                encoderEnded = true;
                encoderStatus = status;
                if (stopping)
                    endLike(encoderStatus);
            }
        }
    }
}

} // namespace adapter
