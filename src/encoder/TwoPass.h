// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two passes for an output that must fit a size: the adapter's own option
// "-twopass PREFIX", beside the old set. The first pass writes only the
// encoder's rate log (under PREFIX, a folder the caller owns and removes);
// the second writes the output from it. Encoders without passes run once.

#include <optional>
#include <string>
#include <vector>

namespace adapter {

inline constexpr const char *kTwoPassOption = "-twopass";

// Takes "-twopass PREFIX" out of the old arguments: the prefix, or nothing
// when it is not there. Sets error when it is there without a prefix.
std::optional<std::string> takeTwoPass(std::vector<std::string> &oldArgs, std::string &error);

// Whether FFmpeg's encoder that these (translated) arguments name has passes.
bool hasPasses(const std::vector<std::string> &args);

// The first pass: the same command with its rate log, no sound or subtitles,
// and nothing written but the log (the output's muxer writes into the null
// device, so the frames are those of the second pass).
std::vector<std::string> firstPass(std::vector<std::string> args, const std::string &prefix);
// The second pass: the command as it is, reading the log.
void addSecondPass(std::vector<std::string> &args, const std::string &prefix);

} // namespace adapter
