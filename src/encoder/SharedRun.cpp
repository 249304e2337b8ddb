// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/SharedRun.h"

#include "encoder/EncoderProbe.h"
#include "encoder/SharedCommand.h"
#include "encoder/Supervisor.h"
#include "encoder/Translator.h"
#include "encoder/TwoPass.h"
#include "ipc/OpenDescriptor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace adapter {

namespace {

// What a shared run exits with when it cannot run the files together.
constexpr int kCannotShare = 3;
// A probe that has not sent its report by then will not: the files are
// converted one by one instead.
constexpr int kReportWaitMs = 10000;

struct File {
    int input = -1;
    int output = -1;
    int streams = -1;
};

[[noreturn]] void refuse(const std::string &why, int code = kCannotShare)
{
    std::fprintf(stderr, "avformat.dll: %s\n", why.c_str());
    std::exit(code);
}

std::vector<File> readFiles(const char *text)
{
    std::vector<File> files;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        std::istringstream parts(word);
        std::string in, out, streams;
        std::getline(parts, in, ':');
        std::getline(parts, out, ':');
        std::getline(parts, streams);
        File f;
        f.input = formats::openDescriptor(in.c_str(), S_IFREG);
        f.output = formats::openDescriptor(out.c_str(), S_IFREG);
        if (streams != "-1")
            f.streams = formats::openDescriptor(streams.c_str(), S_IFIFO);
        if (f.input < 0 || f.output < 0 || (streams != "-1" && f.streams < 0))
            refuse(std::string(kSharedRunVariable) + " names no open files: " + word, 1);
        // FFmpeg has no use for the report's pipe.
        if (f.streams >= 0)
            ::fcntl(f.streams, F_SETFD, FD_CLOEXEC);
        files.push_back(f);
    }
    if (files.empty())
        refuse(std::string(kSharedRunVariable) + " names no files", 1);
    return files;
}

std::string url(int fd)
{
    return "file:/proc/self/fd/" + std::to_string(fd);
}

// The file's own command: its translation, knowing its streams, reading and
// writing the files handed down.
std::vector<std::string> commandOf(const std::vector<std::string> &oldArgs, const std::string &workingDir,
                                   const File &f)
{
    std::optional<InputStreams> streams;
    if (f.streams >= 0) {
        streams = readReport(f.streams, kReportWaitMs);
        if (!streams)
            refuse("no stream report for " + url(f.input));
    }
    Translation t = translate(oldArgs, ffmpegHasEncoder, workingDir, streams ? &*streams : nullptr);
    if (t.status != Translation::Ok)
        refuse(t.message, t.status);
    const auto in = std::find(t.args.begin(), t.args.end(), "-i");
    if (in == t.args.end() || in + 1 == t.args.end())
        refuse("no input to replace");
    *(in + 1) = url(f.input);
    t.args.back() = url(f.output);
    // The outputs are the caller's files: FFmpeg must not stop to ask.
    if (std::find(t.args.begin(), t.args.end(), "-y") == t.args.end())
        t.args.insert(t.args.begin(), "-y");
    return t.args;
}

} // namespace

void runShared(const std::vector<std::string> &oldArgs, const std::string &workingDir, const char *text)
{
    std::vector<std::string> args(oldArgs);
    std::string passError;
    if (takeTwoPass(args, passError) || !passError.empty())
        refuse("a shared run has one pass");
    std::vector<std::vector<std::string>> commands;
    for (const File &f : readFiles(text))
        commands.push_back(commandOf(args, workingDir, f));
    const std::optional<std::vector<std::string>> shared = sharedCommand(commands);
    if (!shared)
        refuse("these files cannot share one run");
    bool stopped = false;
    endLike(runToEnd(*shared, stopped));
}

} // namespace adapter
