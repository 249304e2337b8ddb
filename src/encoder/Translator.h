// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the old encoder's command line into an FFmpeg 5.1 command line.

#include "ipc/StreamReport.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace adapter {

using formats::CoverImage;
using formats::InputStreams;

struct Translation {
    enum Status { Ok = 0, BadValue = 1, BadUsage = 2 };
    Status status = Ok;
    std::string message;           // why it failed, for standard error
    std::vector<std::string> args; // FFmpeg's arguments, without the program name
};

// Answers whether the FFmpeg at hand has an encoder of this name.
using EncoderProbe = std::function<bool(std::string_view encoder)>;

// Relative paths are taken from workingDir. `input` is what was read of the
// input's streams; without it (the input cannot be opened) FFmpeg is asked
// for the first picture and sound and says itself what is wrong.
Translation translate(const std::vector<std::string> &oldArgs, const EncoderProbe &hasEncoder,
                      std::string_view workingDir, const InputStreams *input = nullptr);

} // namespace adapter
