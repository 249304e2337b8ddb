// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/EncoderCores.h"

#include "formats/Containers.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

// Lookups match names exactly and take the first hit, so a duplicate row would be ignored. The
// size is explicit: a row added without raising 20 does not compile, and one removed without
// lowering it leaves an empty-named row counted as One.
constexpr std::array<EncoderCoreRule, 20> kEncoderCores{{
    // MPEG-4 Part 2 and its relatives of the same encoder family.
    {"mpeg4", CoreUse::One},
    {"xvid", CoreUse::One},
    {"libxvid", CoreUse::One},
    {"h263", CoreUse::One},
    {"flv", CoreUse::One},
    {"flv1", CoreUse::One},
    {"msmpeg4", CoreUse::One},
    {"msmpeg4v2", CoreUse::One},
    {"wmv1", CoreUse::One},
    {"wmv2", CoreUse::One},
    // RealVideo.
    {"rv10", CoreUse::One},
    {"rv20", CoreUse::One},
    // GIF with its palette.
    {"gif", CoreUse::One},
    // Frame- and row-threaded: each keeps every core busy alone.
    {"h264", CoreUse::Every},
    {"libx264", CoreUse::Every},
    {"x264", CoreUse::Every},
    {"vp9", CoreUse::Every},
    {"libvpx-vp9", CoreUse::Every},
    {"mpeg1video", CoreUse::Every},
    {"mpeg2video", CoreUse::Every},
}};

// The result points into `table` itself, so the table must outlive it; null means no row matched.
template <typename Table>
auto findRow(const Table &table, std::string_view key, std::string_view Table::value_type::*field)
{
    const auto it = std::find_if(table.begin(), table.end(), [&](const auto &row) { return row.*field == key; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace

const EncoderCoreRule *findEncoderCoreRule(std::string_view codec)
{
    return findRow(kEncoderCores, codec, &EncoderCoreRule::codec);
}

CoreUse coreUse(std::string_view videoCodec, std::string_view extension)
{
    const Container *container = findContainer(extension);
    // Tested before the codec, so "h264" with "mp3" still gives One. An unknown extension passes
    // on to the codec lookup.
    if (container && container->soundOnly)
        return CoreUse::One;
    if (videoCodec.empty()) {
        if (!container || container->ffmpegVideo.empty())
            return CoreUse::Every;
        // With no codec named, "avi" becomes "mpeg4" and gives One, while "mkv" becomes "libx264"
        // and gives Every.
        videoCodec = container->ffmpegVideo;
    }
    const EncoderCoreRule *rule = findEncoderCoreRule(videoCodec);
    return rule ? rule->use : CoreUse::Every;
}

} // namespace formats
