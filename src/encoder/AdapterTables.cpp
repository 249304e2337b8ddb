// SPDX-License-Identifier: GPL-3.0-or-later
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
// AAC takes every named layout but two, and refuses channels nobody
// labelled ("Unsupported channel layout "1 channels"", a TTA or Speex mono
// file): listed, they get the named layout of their count, and a labelled
// one it takes passes unchanged. A row here applies whatever the input, so
// the command never waits for the input's streams to be known.
constexpr std::array kLayoutRules{
    LayoutRule{"libopus", "mono|stereo|3.0|quad|5.0|5.1|6.1|7.1"},
    LayoutRule{"aac", "mono|stereo|2.1|3.0|3.0(back)|4.0|quad|quad(side)|3.1|5.0|5.0(side)|4.1|5.1|5.1(side)|6.0|"
                      "6.0(front)|hexagonal|6.1|6.1(back)|6.1(front)|7.0|7.0(front)|7.1|7.1(wide)|7.1(wide-side)|"
                      "octagonal|hexadecagonal"},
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
