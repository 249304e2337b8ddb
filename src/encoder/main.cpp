// The encoder adapter: takes the old encoder's command line, translates it for
// FFmpeg 5.1 and becomes FFmpeg, so that its output reaches the caller's pipe
// directly and ending this process ends the encoder.

#include "EncoderProbe.h"
#include "Translator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    const std::vector<std::string> oldArgs(argv + 1, argv + argc);
    const adapter::Translation t = adapter::translate(oldArgs, adapter::ffmpegHasEncoder);
    if (t.status != adapter::Translation::Ok) {
        std::fprintf(stderr, "avformat.dll: %s\n", t.message.c_str());
        return t.status;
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
