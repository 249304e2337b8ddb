// SPDX-License-Identifier: GPL-3.0-or-later
// The output probe. Started with the input's absolute path when the encoder
// starts, it demuxes the whole input at once, while the encoder works. Then it
// reads the output's absolute path from standard input (ended by NUL or the
// end of input), demuxes the output the same way and prints one line: its
// verdict (see Verdict.h). Given no path it ends without a word: the run
// ended without an output to check.
//
//   reelwise-probe INPUT            the check, as the job runs it
//   reelwise-probe --survey FILE    what it reads from one file, for people
//   reelwise-probe --length URL...  "length SECONDS picture 0|1 sound 0|1":
//                                   what a start reads before it runs; exit
//                                   code 1 and nothing when it cannot. Given
//                                   several, a line for each in their order,
//                                   "none" for one it cannot read
//   reelwise-probe --streams URL    the input's streams, for the adapter
//                                   (see StreamReport.h); exit code 1 and
//                                   nothing when FFmpeg cannot open it
//   reelwise-probe --look URL W H   what the window shows of a file: its
//                                   facts and a frame fitted to W x H (see
//                                   SourceLook.h); exit code 1 and nothing
//                                   when FFmpeg cannot open it
//   reelwise-probe --serve FD       a probe server for a list's checks: one
//                                   of the above per request on socket FD
//                                   (see ForkRequest.h)

#include "formats/FormatTables.h"
#include "ipc/OpenDescriptor.h"
#include "ipc/StreamReport.h"
#include "probe/ForkServer.h"
#include "probe/InputLength.h"
#include "probe/InputStreams.h"
#include "probe/MediaSurvey.h"
#include "probe/SourceLook.h"
#include "probe/Verdict.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int printSurvey(const std::string &path)
{
    const MediaSurvey s = surveyMedia(path);
    if (!s.error.empty()) {
        std::printf("error %s\n", s.error.c_str());
        return 1;
    }
    for (size_t i = 0; i < s.streams.size(); ++i) {
        const StreamSurvey &t = s.streams[i];
        const char *kind = t.kind == StreamKind::Picture ? "picture" : t.kind == StreamKind::Sound ? "sound" : "other";
        std::printf("stream %zu %s%s packets %lld start %.3f end %.3f%s%s\n", i, kind, t.still() ? " (still)" : "",
                    static_cast<long long>(t.packets), t.start, t.end, t.increasing ? "" : " backwards",
                    int(i) == s.bestPicture || int(i) == s.bestSound ? " main" : "");
    }
    std::printf("readable %.3f declared %s%s\n", s.readableSeconds(),
                s.declaredSeconds ? std::to_string(*s.declaredSeconds).c_str() : "none",
                s.brokenOff ? " broken-off" : "");
    const std::string verdict = judgeInput(s);
    std::printf("input verdict: %s\n", verdict.empty() ? "whole" : verdict.c_str());
    return 0;
}

// A list reads its next files' lengths in one probe: each line is sent as
// soon as it is known, so that a file the probe hangs or dies on costs only
// the files after it their answers, and those are asked again.
int printLengths(int count, char **urls)
{
    for (int i = 0; i < count; ++i) {
        const auto length = readInputLength(urls[i], std::string(formats::inputFormatWhitelist()));
        if (length)
            std::printf("length %.3f picture %d sound %d\n", length->seconds, int(length->picture), int(length->sound));
        else if (count > 1)
            std::printf("none\n");
        else
            return 1;
        std::fflush(stdout);
    }
    return 0;
}

// The input's streams, written whole to `fd`; false when FFmpeg cannot open it.
bool writeStreams(const std::string &url, int fd)
{
    const auto streams = readInputStreams(url, std::string(formats::inputFormatWhitelist()));
    if (!streams)
        return false;
    const std::string report = formats::writeStreamReport(*streams);
    for (size_t done = 0; done < report.size();) {
        const ssize_t n = ::write(fd, report.data() + done, report.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The job hands the adapter's end of a pipe the report goes through: sent as
// soon as the header is read, the pipe closed either way, so the adapter
// never waits on it for longer than this.
void sendStreamsToAdapter(const std::string &absolutePath)
{
    const int fd = formats::openDescriptor(std::getenv(formats::kStreamsFdVariable), S_IFIFO);
    if (fd < 0)
        return;
    // An adapter that has ended (or does not read it) is no reason to stop.
    std::signal(SIGPIPE, SIG_IGN);
    writeStreams("file:" + absolutePath, fd);
    ::close(fd);
}

// The window asks while the user looks, never in a hurry: any conversion
// comes first. A box is a few hundred pixels at most.
int printLook(const std::string &url, const char *width, const char *height)
{
    if (nice(19) == -1) {
        // Priority is a courtesy; the look is the same without it.
    }
    const int w = std::atoi(width), h = std::atoi(height);
    if (w < 1 || h < 1 || w > 1024 || h > 1024)
        return 2;
    const auto look = lookAtSource(url, std::string(formats::inputFormatWhitelist()), w, h);
    if (!look)
        return 1;
    const std::string text = writeSourceLook(*look);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}

int probeMain(int argc, char **argv)
{
    av_log_set_level(AV_LOG_QUIET);
    if (argc == 3 && std::strcmp(argv[1], "--survey") == 0)
        return printSurvey(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--length") == 0)
        return printLengths(argc - 2, argv + 2);
    if (argc == 5 && std::strcmp(argv[1], "--look") == 0)
        return printLook(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "--streams") == 0)
        return writeStreams(argv[2], STDOUT_FILENO) ? 0 : 1;
    if (argc != 2 || argv[1][0] != '/') {
        std::fprintf(stderr, "usage: reelwise-probe ABSOLUTE-INPUT-PATH, the output path on standard input\n");
        return 2;
    }
    // The encoder comes first: the probe only takes what is left of the CPU.
    if (nice(10) == -1) {
        // Priority is a courtesy; the check runs the same without it.
    }
    sendStreamsToAdapter(argv[1]);
    const MediaSurvey input = surveyMedia(argv[1]);

    std::string outputPath;
    for (int c; (c = std::getchar()) != EOF && c != '\0';)
        outputPath += char(c);
    if (outputPath.empty())
        return 0; // the run ended without an output
    if (outputPath[0] != '/') {
        std::printf("unreadable output not an absolute path\n");
        return 0;
    }

    std::string verdict = judgeInput(input);
    if (verdict.empty())
        verdict = judgeOutput(input, surveyMedia(outputPath, StreamInfo::FromHeader));
    std::printf("%s\n", verdict.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--serve") == 0) {
        const int fd = formats::openDescriptor(argv[2], S_IFSOCK);
        return fd < 0 ? 2 : serveForks(fd, probeMain);
    }
    return probeMain(argc, argv);
}
