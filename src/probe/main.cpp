// The output probe: started beside a running encoder so that its libraries
// are loaded by the time the output is finished. It reads one path from
// standard input (ended by NUL or end of input), opens the file with FFmpeg's
// own demuxers and prints one line: "duration SECONDS", "none" when the format
// has no length, or "error MESSAGE".

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <cstdio>
#include <string>

int main()
{
    std::string path;
    for (int c; (c = std::getchar()) != EOF && c != '\0';)
        path += char(c);
    if (path.empty())
        return 0; // nothing to probe: the run ended without an output

    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext *context = nullptr;
    // "file:" keeps every name a plain file.
    int status = avformat_open_input(&context, ("file:" + path).c_str(), nullptr, nullptr);
    if (status >= 0)
        status = avformat_find_stream_info(context, nullptr);
    if (status < 0) {
        char message[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(status, message, sizeof message);
        std::printf("error %s\n", message);
        avformat_close_input(&context);
        return 1;
    }
    if (context->duration == AV_NOPTS_VALUE || context->duration <= 0)
        std::printf("none\n");
    else
        std::printf("duration %.6f\n", double(context->duration) / AV_TIME_BASE);
    avformat_close_input(&context);
    return 0;
}
