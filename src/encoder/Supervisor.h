// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts FFmpeg at once, before the input's streams are known, and reads them
// beside it with the probe program: both load FFmpeg's libraries at the same
// time instead of one after the other. Most inputs give the command already
// running; when what the probe found calls for another (a default-flagged
// second stream, a cover to keep, a layout to name, a picture of high
// dynamic range, subtitles to carry), that encoder is stopped
// before it gets far and the right one takes its place, writing the same
// output from its start.

#include "encoder/Translator.h"
#include "ipc/StreamReport.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace adapter {

// Given what was read of the input (nothing when the probe could not read
// it), the command the conversion must run.
using FinalCommand = std::function<Translation(const std::optional<InputStreams> &streams)>;

// Runs FFmpeg with `first`, asks `final` once the probe has read the input
// (the caller's, through the pipe above, or else the one at `probeProgram`,
// started on `inputUrl`), and ends as the encoder that ran to the end ended:
// with its exit code, or killed by its signal. A stop signal (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT) reaches the running encoder and no other starts
// after it. Without a probe program, FFmpeg simply runs `first`.
[[noreturn]] void runEncoder(const std::vector<std::string> &first, const std::string &probeProgram,
                             const std::string &inputUrl, const FinalCommand &final);

// The input's streams as the probe reads them (the caller's, through the
// pipe above, or else the one at `probeProgram`, started on `inputUrl`),
// waiting for its report; nothing when there is no probe or it cannot read
// the input.
std::optional<InputStreams> readInputStreams(const std::string &probeProgram, const std::string &inputUrl);

// The input's streams as a probe's report through this pipe says, waiting for
// its end at most waitMs; nothing when it does not come or says nothing
// readable. The pipe is closed.
std::optional<InputStreams> readReport(int fd, int waitMs);

// Runs FFmpeg with these arguments as a child to its end, passing stop
// signals on (stopped tells whether one came); its wait status.
int runToEnd(const std::vector<std::string> &args, bool &stopped);

// Ends this process as the encoder whose wait status this is ended.
[[noreturn]] void endLike(int status);

// Becomes FFmpeg with these arguments; returns only if it cannot.
void execFfmpeg(const std::vector<std::string> &args);

} // namespace adapter
