#include "formats/EncoderCores.h"

#include "formats/SoundOnlyContainers.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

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

constexpr std::array<DefaultVideoEncoderRule, 13> kDefaultVideoEncoders{{
    {"avi", "mpeg4"},
    {"mov", "libx264"},
    {"mp4", "libx264"},
    {"m4v", "libx264"},
    {"mkv", "libx264"},
    {"webm", "libvpx-vp9"},
    {"wmv", "msmpeg4"},
    {"asf", "msmpeg4"},
    {"flv", "flv1"},
    {"rm", "rv10"},
    {"3gp", "h263"},
    {"3g2", "h263"},
    {"gif", "gif"},
}};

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

const DefaultVideoEncoderRule *findDefaultVideoEncoderRule(std::string_view extension)
{
    return findRow(kDefaultVideoEncoders, extension, &DefaultVideoEncoderRule::extension);
}

CoreUse coreUse(std::string_view videoCodec, std::string_view extension)
{
    if (carriesSoundOnly(extension))
        return CoreUse::One;
    if (videoCodec.empty()) {
        const DefaultVideoEncoderRule *fallback = findDefaultVideoEncoderRule(extension);
        if (!fallback)
            return CoreUse::Every;
        videoCodec = fallback->codec;
    }
    const EncoderCoreRule *rule = findEncoderCoreRule(videoCodec);
    return rule ? rule->use : CoreUse::Every;
}

} // namespace formats
