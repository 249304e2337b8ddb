// The encoder adapter: takes the old encoder's command line, translates it for
// FFmpeg 5.1 and becomes FFmpeg, so that its output reaches the caller's pipe
// directly and ending this process ends the encoder.

#include "EncoderProbe.h"
#include "Translator.h"

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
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
    char *end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    struct stat st = {};
    if (*value == '\0' || *end != '\0' || fd < 0 || fd > INT_MAX || ::fstat(int(fd), &st) != 0
        || !S_ISREG(st.st_mode)) {
        error = std::string(variable) + " does not name an open plain file";
        return {};
    }
    return "file:/proc/self/fd/" + std::to_string(fd);
}

// Hands FFmpeg open files, never names: the output the caller opened (or,
// run by hand, the one opened here, never through a link) and the input the
// caller opened. Whatever replaces a name in the meantime, FFmpeg reads and
// writes these files. Returns an empty text on success.
std::string pinFiles(adapter::Translation &t)
{
    static constexpr std::string_view kFile = "file:";
    std::string error;
    const std::string input = inheritedFile("REELWISE_INPUT_FD", error);
    const std::string output = inheritedFile("REELWISE_OUTPUT_FD", error);
    if (!error.empty())
        return error;
    if (!input.empty()) {
        const auto i = std::find(t.args.begin(), t.args.end(), "-i");
        if (i == t.args.end() || i + 1 == t.args.end())
            return "no input to replace";
        *(i + 1) = input;
    }
    std::string &url = t.args.back();
    const bool overwrite = std::find(t.args.begin(), t.args.end(), "-y") != t.args.end();
    if (!output.empty()) {
        url = output;
    } else {
        const std::string path = url.substr(kFile.size());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | (overwrite ? 0 : O_EXCL), 0666);
        if (fd < 0)
            return "cannot write " + path + ": " + std::strerror(errno);
        struct stat st = {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return "cannot write " + path + ": not a plain file";
        url = std::string(kFile) + "/proc/self/fd/" + std::to_string(fd);
    }
    // The file is ours now, so FFmpeg must not stop to ask about it.
    if (!overwrite)
        t.args.insert(t.args.begin() + 2, "-y");
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> oldArgs(argv + 1, argv + argc);
    adapter::Translation t = adapter::translate(oldArgs, adapter::ffmpegHasEncoder, workingDir());
    if (t.status != adapter::Translation::Ok) {
        std::fprintf(stderr, "avformat.dll: %s\n", t.message.c_str());
        return t.status;
    }
    if (const std::string error = pinFiles(t); !error.empty()) {
        std::fprintf(stderr, "avformat.dll: %s\n", error.c_str());
        return 1;
    }

    std::vector<char *> argvOut;
    argvOut.push_back(const_cast<char *>(adapter::kFfmpegProgram));
    for (const auto &a : t.args)
        argvOut.push_back(const_cast<char *>(a.c_str()));
    argvOut.push_back(nullptr);
    execvp(adapter::kFfmpegProgram, argvOut.data());

    const int error = errno;
    if (error == ENOENT)
        std::fprintf(stderr, "avformat.dll: FFmpeg was not found on the PATH; install the ffmpeg package\n");
    else
        std::fprintf(stderr, "avformat.dll: cannot start FFmpeg: %s\n", std::strerror(error));
    return 127;
}
