#pragma once
// Turns the old encoder's command line into an FFmpeg 5.1 command line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace adapter {

struct Translation {
    enum Status { Ok = 0, BadValue = 1, BadUsage = 2 };
    Status status = Ok;
    std::string message;            // why it failed, for standard error
    std::vector<std::string> args;  // FFmpeg's arguments, without the program name
};

// Answers whether the FFmpeg at hand has an encoder of this name.
using EncoderProbe = std::function<bool(std::string_view encoder)>;

// Relative paths are taken from workingDir.
Translation translate(const std::vector<std::string> &oldArgs, const EncoderProbe &hasEncoder,
                      std::string_view workingDir);

} // namespace adapter
