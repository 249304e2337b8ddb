// The encoder adapter: takes the old encoder's command line, translates it for
// FFmpeg 5.1 and becomes FFmpeg, so that its output reaches the caller's pipe
// directly and ending this process ends the encoder.

#include "EncoderProbe.h"
#include "FormatTables.h"
#include "InputStreams.h"
#include "Translator.h"

#include <cerrno>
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

std::string workingDir()
{
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// Opens the output here, never through a link, and hands FFmpeg the open file
// itself: whatever replaces the name in the meantime, FFmpeg writes this file.
// Returns an empty text on success.
std::string pinOutput(adapter::Translation &t)
{
    static constexpr std::string_view kFile = "file:";
    std::string &url = t.args.back();
    const std::string path = url.substr(kFile.size());
    const bool overwrite = std::find(t.args.begin(), t.args.end(), "-y") != t.args.end();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | (overwrite ? 0 : O_EXCL), 0666);
    if (fd < 0)
        return "cannot write " + path + ": " + std::strerror(errno);
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return "cannot write " + path + ": not a plain file";
    url = std::string(kFile) + "/proc/self/fd/" + std::to_string(fd);
    // The file is ours now, so FFmpeg must not stop to ask about it.
    if (!overwrite)
        t.args.insert(t.args.begin() + 2, "-y");
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> oldArgs(argv + 1, argv + argc);
    const std::string here = workingDir();
    adapter::Translation t = adapter::translate(oldArgs, adapter::ffmpegHasEncoder, here);
    if (t.status == adapter::Translation::Ok) {
        // Again, now knowing the input's streams: the command maps them by index.
        const auto in = std::find(t.args.begin(), t.args.end(), "-i");
        if (in != t.args.end() && in + 1 != t.args.end())
            if (const auto streams = adapter::readInputStreams(*(in + 1), std::string(formats::inputFormatWhitelist())))
                t = adapter::translate(oldArgs, adapter::ffmpegHasEncoder, here, &*streams);
    }
    if (t.status != adapter::Translation::Ok) {
        std::fprintf(stderr, "avformat.dll: %s\n", t.message.c_str());
        return t.status;
    }
    if (const std::string error = pinOutput(t); !error.empty()) {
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
