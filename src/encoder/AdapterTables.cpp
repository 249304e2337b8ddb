#include "encoder/AdapterTables.h"

#include <algorithm>
#include <array>

namespace adapter {

namespace {

using enum OptionRole;

constexpr std::array kOptionRules{
    OptionRule{"-i", Input, ValueRule::Same, "-i"},
    OptionRule{"-y", Overwrite, ValueRule::None, "-y"},
    OptionRule{"-b", VideoBitrate, ValueRule::KbitToBits, "-b:v"},
    OptionRule{"-r", FrameRate, ValueRule::FrameRate, "-r"},
    OptionRule{"-s", FrameSize, ValueRule::Same, "-s"},
    OptionRule{"-vtag", Plain, ValueRule::Same, "-tag:v"},
    OptionRule{"-aspect", Plain, ValueRule::Same, "-aspect"},
    OptionRule{"-bt", BitrateTolerance, ValueRule::KbitToBits, "-bt"},
    OptionRule{"-f", Format, ValueRule::Same, "-f"},
    OptionRule{"-target", Plain, ValueRule::Same, "-target"},
    OptionRule{"-bufsize", Plain, ValueRule::KbyteToKbit, "-bufsize"},
    OptionRule{"-g", Plain, ValueRule::Same, "-g"},
    OptionRule{"-qscale", Quantiser, ValueRule::Same, "-q:v"},
    OptionRule{"-maxrate", Plain, ValueRule::KbitToBits, "-maxrate"},
    OptionRule{"-deinterlace", Deinterlace, ValueRule::None, ""},
    OptionRule{"-sameq", SameQuality, ValueRule::None, ""},
    OptionRule{"-vcodec", VideoCodec, ValueRule::Same, "-c:v"},
    OptionRule{"-atag", Plain, ValueRule::Same, "-tag:a"},
    OptionRule{"-ab", Plain, ValueRule::KbitToBits, "-b:a"},
    OptionRule{"-ar", Plain, ValueRule::Same, "-ar"},
    OptionRule{"-ac", Plain, ValueRule::Same, "-ac"},
    OptionRule{"-acodec", AudioCodec, ValueRule::Same, "-c:a"},
    OptionRule{"-pix_fmt", PixelFormat, ValueRule::Same, ""},
    OptionRule{"-loop_output", LoopOutput, ValueRule::Same, "-loop"},
};

constexpr std::array kFrameRateRules{
    FrameRateRule{"29.97", "30000/1001"},
    FrameRateRule{"23.976", "24000/1001"},
    FrameRateRule{"23.98", "24000/1001"},
    FrameRateRule{"59.94", "60000/1001"},
};

// Packets of a RealMedia file stay under 64 kB: a bounded rate buffer keeps
// every frame smaller than that.
constexpr std::string_view kRealMediaLimits = "-maxrate 6M -bufsize 480k";

constexpr std::array kContainerRules{
    ContainerRule{.extension = "3gp",
                  .defaultAudio = "amr_nb",
                  .constantFrameRate = true,
                  .maxFrameRate = "30",
                  .noBFrames = true},
    ContainerRule{.extension = "3g2",
                  .defaultAudio = "amr_nb",
                  .constantFrameRate = true,
                  .maxFrameRate = "30",
                  .noBFrames = true},
    ContainerRule{.extension = "flv",
                  .videoSwaps = "h263=flv",
                  .constantFrameRate = true,
                  .maxFrameRate = "60",
                  .noBFrames = true},
    ContainerRule{.extension = "mpg", .audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"},
    ContainerRule{.extension = "mpeg", .audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"},
    ContainerRule{.extension = "mpe", .audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"},
    ContainerRule{.extension = "vob", .audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"},
    // A sound whose timestamps jitter (Vorbis from WebM) leaves gaps that
    // the AVI muxer fills with empty chunks, which the AAC decoder refuses.
    ContainerRule{.extension = "avi",
                  .constantFrameRate = true,
                  .maxFrameRate = "60",
                  .noBFrames = true,
                  .continuousSound = true},
    // No packet keeps its duration: a player guesses the last frame's
    // length, a full second at 1 frame a second; at 10 at most a tenth.
    ContainerRule{.extension = "wmv",
                  .constantFrameRate = true,
                  .maxFrameRate = "60",
                  .minFrameRate = "10",
                  .millisecondClock = true},
    ContainerRule{.extension = "asf",
                  .constantFrameRate = true,
                  .maxFrameRate = "60",
                  .minFrameRate = "10",
                  .millisecondClock = true},
    ContainerRule{.extension = "wm",
                  .constantFrameRate = true,
                  .maxFrameRate = "60",
                  .minFrameRate = "10",
                  .millisecondClock = true},
    // Under about 6 frames a second one frame's share of the bit rate
    // overflows RealVideo's rate buffer ("VBV buffer too small").
    ContainerRule{.extension = "rm",
                  .constantFrameRate = true,
                  .maxFrameRate = "30",
                  .minFrameRate = "10",
                  .wholeFrameRate = true,
                  .noBFrames = true,
                  .videoLimits = kRealMediaLimits},
    ContainerRule{.extension = "swf", .constantFrameRate = true, .maxFrameRate = "30"},
    ContainerRule{.extension = "dv", .constantFrameRate = true},
    ContainerRule{.extension = "mov", .defaultVideo = "libx264", .maxFrameRate = "60"},
    ContainerRule{.extension = "qt", .defaultVideo = "libx264", .maxFrameRate = "60"},
    ContainerRule{.extension = "mp4", .defaultVideo = "libx264", .maxFrameRate = "60"},
    ContainerRule{.extension = "webm", .defaultVideo = "libvpx-vp9", .maxFrameRate = "60"},
};

constexpr std::array kSameQualityRules{
    SameQualityRule{"libx264", "-crf 18"},
    // Constant quality needs a bit rate of 0; "good" at speed 5 keeps VP9
    // within a few times real time on a small machine.
    SameQualityRule{"libvpx-vp9", "-crf 32 -b:v 0 -deadline good -cpu-used 5 -row-mt 1"},
    // A fixed quantizer would make frames too large for RealMedia packets.
    SameQualityRule{"rv10", "-b:v 3M"},
    SameQualityRule{"rv20", "-b:v 3M"},
    SameQualityRule{"", "-q:v 2"},
};

template <typename Rows, typename Pred> auto findRow(const Rows &rows, Pred pred) -> decltype(&*rows.begin())
{
    auto it = std::find_if(rows.begin(), rows.end(), pred);
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

// libopus takes the Vorbis layouts only ("Invalid channel layout 2.1");
// the WMA encoders take two channels at most and say "too many channels".
constexpr std::array kLayoutRules{
    LayoutRule{"libopus", "mono|stereo|3.0|quad|5.0|5.1|6.1|7.1"},
    LayoutRule{"wmav1", "mono|stereo"},
    LayoutRule{"wmav2", "mono|stereo"},
};

constexpr std::array kPictureFormatRules{
    PictureFormatRule{"libvpx-vp9", "yuv420p|yuva420p"},
};

std::span<const OptionRule> optionRules()
{
    return kOptionRules;
}

const OptionRule *findOptionRule(std::string_view oldOption)
{
    return findRow(kOptionRules, [&](const OptionRule &r) { return r.oldOption == oldOption; });
}

std::span<const FrameRateRule> frameRateRules()
{
    return kFrameRateRules;
}

const ContainerRule *findContainerRule(std::string_view extension)
{
    return findRow(kContainerRules, [&](const ContainerRule &r) { return r.extension == extension; });
}

std::span<const PictureFormatRule> pictureFormatRules()
{
    return kPictureFormatRules;
}

std::string_view pictureFormatsFor(std::string_view encoder)
{
    const PictureFormatRule *rule =
        findRow(kPictureFormatRules, [&](const PictureFormatRule &r) { return r.encoder == encoder; });
    return rule ? rule->formats : std::string_view{};
}

std::span<const LayoutRule> layoutRules()
{
    return kLayoutRules;
}

std::string_view layoutsFor(std::string_view encoder)
{
    const LayoutRule *rule = findRow(kLayoutRules, [&](const LayoutRule &r) { return r.encoder == encoder; });
    return rule ? rule->layouts : std::string_view();
}

const SameQualityRule &sameQualityFor(std::string_view encoder)
{
    for (const auto &r : kSameQualityRules)
        if (r.encoder.empty() || r.encoder == encoder)
            return r;
    return kSameQualityRules.back();
}

} // namespace adapter
