// SPDX-License-Identifier: GPL-3.0-or-later
// The encoder adapter: takes the old encoder's command line, translates it for
// FFmpeg 5.1 and runs FFmpeg, whose output reaches the caller's pipe
// directly; ending this process ends the encoder (see Supervisor.h).

#include "encoder/EncoderProbe.h"
#include "encoder/SharedRun.h"
#include "encoder/Supervisor.h"
#include "encoder/Translator.h"
#include "encoder/TwoPass.h"
#include "ipc/HelperNames.h"
#include "ipc/OpenDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The working folder, or nothing when it cannot be read (deeper than a path
// may be, or removed): relative names are then refused, never guessed.
std::string workingDir()
{
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// An open plain file handed down by the caller through the environment
// variable, as a URL FFmpeg opens without looking at any name; empty when the
// variable is not set. Sets error when it is set but unusable.
std::string inheritedFile(const char *variable, std::string &error)
{
    const char *value = std::getenv(variable);
    if (!value)
        return {};
    const int fd = formats::openDescriptor(value, S_IFREG);
    if (fd < 0) {
        error = std::string(variable) + " does not name an open plain file";
        return {};
    }
    return "file:/proc/self/fd/" + std::to_string(fd);
}

// The files FFmpeg is handed instead of names: the output the caller opened
// (or, run by hand, the one opened here, never through a link) and the input
// the caller opened. Whatever replaces a name in the meantime, FFmpeg reads
// and writes these files.
struct PinnedFiles {
    std::string input;  // a URL, or empty: the translation's own
    std::string output; // a URL
    bool addOverwrite = false;
};

// Opens what needs opening, once for every command that follows. Returns an
// empty text on success.
std::string pinFiles(const adapter::Translation &t, PinnedFiles &pins)
{
    static constexpr std::string_view kFile = "file:";
    std::string error;
    pins.input = inheritedFile(Helpers::kInputFdVariable, error);
    pins.output = inheritedFile(Helpers::kOutputFdVariable, error);
    if (!error.empty())
        return error;
    if (!pins.input.empty()) {
        const auto i = std::find(t.args.begin(), t.args.end(), "-i");
        if (i == t.args.end() || i + 1 == t.args.end())
            return "no input to replace";
    }
    const bool overwrite = std::find(t.args.begin(), t.args.end(), "-y") != t.args.end();
    if (pins.output.empty()) {
        const std::string path = t.args.back().substr(kFile.size());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | (overwrite ? 0 : O_EXCL), 0666);
        if (fd < 0)
            return "cannot write " + path + ": " + std::strerror(errno);
        struct stat st = {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return "cannot write " + path + ": not a plain file";
        pins.output = std::string(kFile) + "/proc/self/fd/" + std::to_string(fd);
    }
    // The file is ours now, so FFmpeg must not stop to ask about it.
    pins.addOverwrite = !overwrite;
    return {};
}

void applyPins(const PinnedFiles &pins, std::vector<std::string> &args)
{
    if (!pins.input.empty())
        if (const auto i = std::find(args.begin(), args.end(), "-i"); i != args.end() && i + 1 != args.end())
            *(i + 1) = pins.input;
    args.back() = pins.output;
    if (pins.addOverwrite)
        args.insert(args.begin() + 2, "-y");
}

// The probe program beside this one, which reads the input's streams.
std::string probeProgram()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, size_t(n));
    return path.substr(0, path.rfind('/') + 1) + Helpers::kProbeFileName;
}

// Two passes where the encoder has them, both of the command that knows the
// input's streams: statistics of another command's first pass (another
// stream, a tone map, a held last frame) do not fit the second. The first
// runs to its end, then the second as the conversion proper.
[[noreturn]] void runTwoPasses(adapter::Translation t, const std::string &passLog)
{
    if (t.status != adapter::Translation::Ok) {
        std::fprintf(stderr, "avformat.dll: %s\n", t.message.c_str());
        std::exit(t.status);
    }
    bool stopped = false;
    // The job's progress takes each pass as its half of the run.
    std::fprintf(stderr, "avformat.dll: pass 1 of 2\n");
    int status = adapter::runToEnd(adapter::firstPass(t.args, passLog), stopped);
    if (stopped || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        adapter::endLike(status);
    adapter::addSecondPass(t.args, passLog);
    std::fprintf(stderr, "avformat.dll: pass 2 of 2\n");
    status = adapter::runToEnd(t.args, stopped);
    adapter::endLike(status);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> oldArgs(argv + 1, argv + argc);
    if (const char *files = std::getenv(adapter::kSharedRunVariable))
        adapter::runShared(oldArgs, workingDir(), files);
    std::string passError;
    const std::optional<std::string> passLog = adapter::takeTwoPass(oldArgs, passError);
    if (!passError.empty()) {
        std::fprintf(stderr, "avformat.dll: %s\n", passError.c_str());
        return adapter::Translation::BadUsage;
    }
    const std::string here = workingDir();
    // First without knowing the input's streams: the first picture and sound.
    adapter::Translation first = adapter::translate(oldArgs, adapter::ffmpegHasEncoder, here);
    if (first.status != adapter::Translation::Ok) {
        std::fprintf(stderr, "avformat.dll: %s\n", first.message.c_str());
        return first.status;
    }
    PinnedFiles pins;
    if (const std::string error = pinFiles(first, pins); !error.empty()) {
        std::fprintf(stderr, "avformat.dll: %s\n", error.c_str());
        return 1;
    }
    // The streams are read from the file FFmpeg reads.
    std::string input = pins.input;
    if (const auto in = std::find(first.args.begin(), first.args.end(), "-i");
        input.empty() && in != first.args.end() && in + 1 != first.args.end())
        input = *(in + 1);
    applyPins(pins, first.args);
    // Again, knowing them: the command maps them by index.
    const auto final = [&](const std::optional<adapter::InputStreams> &streams) {
        adapter::Translation t =
            adapter::translate(oldArgs, adapter::ffmpegHasEncoder, here, streams ? &*streams : nullptr);
        if (t.status == adapter::Translation::Ok)
            applyPins(pins, t.args);
        return t;
    };
    const std::string probe = input.empty() ? std::string() : probeProgram();
    if (passLog && adapter::hasPasses(first.args))
        runTwoPasses(final(adapter::readInputStreams(probe, input)), *passLog);
    adapter::runEncoder(first.args, probe, input, final);
}
