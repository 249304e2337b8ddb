// The output probe. Started with the input's absolute path when the encoder
// starts, it demuxes the whole input at once, while the encoder works. Then it
// reads the output's absolute path from standard input (ended by NUL or the
// end of input), demuxes the output the same way and prints one line: its
// verdict (see Verdict.h). Given no path it ends without a word: the run
// ended without an output to check.
//
//   reelwise-probe INPUT            the check, as the job runs it
//   reelwise-probe --survey FILE    what it reads from one file, for people

#include "MediaSurvey.h"
#include "Verdict.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <cstring>
#include <string>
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
        std::printf("stream %zu %s%s packets %lld start %.3f end %.3f%s%s\n", i, kind,
                    t.still() ? " (still)" : "", static_cast<long long>(t.packets), t.start, t.end,
                    t.increasing ? "" : " backwards", int(i) == s.bestPicture || int(i) == s.bestSound ? " main" : "");
    }
    std::printf("readable %.3f declared %s%s\n", s.readableSeconds(),
                s.declaredSeconds ? std::to_string(*s.declaredSeconds).c_str() : "none",
                s.brokenOff ? " broken-off" : "");
    const std::string verdict = judgeInput(s);
    std::printf("input verdict: %s\n", verdict.empty() ? "whole" : verdict.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    av_log_set_level(AV_LOG_QUIET);
    if (argc == 3 && std::strcmp(argv[1], "--survey") == 0)
        return printSurvey(argv[2]);
    if (argc != 2 || argv[1][0] != '/') {
        std::fprintf(stderr, "usage: reelwise-probe ABSOLUTE-INPUT-PATH, the output path on standard input\n");
        return 2;
    }
    // The encoder comes first: the probe only takes what is left of the CPU.
    if (nice(10) == -1) {
        // Priority is a courtesy; the check runs the same without it.
    }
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
        verdict = judgeOutput(input, surveyMedia(outputPath));
    std::printf("%s\n", verdict.c_str());
    return 0;
}
