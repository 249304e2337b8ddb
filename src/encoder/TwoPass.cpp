// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/TwoPass.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace adapter {

namespace {

// FFmpeg's encoders that keep a rate log between passes, by the names the
// translation gives them. FFmpeg 5.1's own MPEG-family encoders (mpeg4,
// mpeg1video, flv, wmv2, h263 ...) have passes too, but their second pass
// aborts with a corrupted heap when the rate is below what the clip needs
// ("bitrate too low for this video"): they run one pass, and the size check
// and its second try keep them under the size.
constexpr std::array<std::string_view, 7> kWithPasses{
    "libx264", "h264", "libx265", "libvpx", "libvpx-vp9", "libxvid", "libtheora",
};

// The last value of an option before the output, or nothing.
std::vector<std::string>::iterator lastOption(std::vector<std::string> &args, std::string_view option)
{
    auto found = args.end();
    for (auto i = args.begin(); i + 1 < args.end(); ++i)
        if (*i == option)
            found = i;
    return found;
}

void insertBeforeOutput(std::vector<std::string> &args, std::initializer_list<std::string> more)
{
    args.insert(args.end() - 1, more);
}

} // namespace

std::optional<std::string> takeTwoPass(std::vector<std::string> &oldArgs, std::string &error)
{
    const auto i = std::find(oldArgs.begin(), oldArgs.end(), kTwoPassOption);
    if (i == oldArgs.end())
        return std::nullopt;
    if (i + 1 == oldArgs.end() || (i + 1)->empty() || (i + 1)->front() != '/') {
        error = std::string(kTwoPassOption) + " needs the absolute prefix of the passes' log files";
        return std::nullopt;
    }
    std::string prefix = *(i + 1);
    oldArgs.erase(i, i + 2);
    return prefix;
}

bool hasPasses(const std::vector<std::string> &args)
{
    std::vector<std::string> copy = args;
    const auto codec = lastOption(copy, "-c:v");
    return codec != copy.end() && std::find(kWithPasses.begin(), kWithPasses.end(), *(codec + 1)) != kWithPasses.end();
}

// Into the null device with the output's own muxer, not the null muxer:
// FFmpeg syncs frames as the muxer asks (a constant rate for MP4, as they
// come for the null muxer), and a first pass that saw a frame fewer than
// the second leaves a log the second cannot finish on ("Incomplete MB-tree
// stats file").
std::vector<std::string> firstPass(std::vector<std::string> args, const std::string &prefix)
{
    const auto format = lastOption(args, "-f");
    const bool muxerNamed = format != args.end() && format > lastOption(args, "-i");
    if (!muxerNamed)
        insertBeforeOutput(args, {"-f", "null"});
    insertBeforeOutput(args, {"-an", "-sn", "-dn", "-pass", "1", "-passlogfile", prefix});
    args.back() = muxerNamed ? "file:/dev/null" : "-";
    return args;
}

void addSecondPass(std::vector<std::string> &args, const std::string &prefix)
{
    insertBeforeOutput(args, {"-pass", "2", "-passlogfile", prefix});
}

} // namespace adapter
