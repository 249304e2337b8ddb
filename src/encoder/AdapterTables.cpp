#include "AdapterTables.h"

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

constexpr auto V = MediaKind::Video;
constexpr auto A = MediaKind::Audio;

// Names not listed here are FFmpeg encoder names as they stand (mpeg4, wmv2,
// flv, mp2, ac3, flac, ...). A row with an empty encoder is a format FFmpeg
// can read but not write.
constexpr std::array kCodecRules{
    //          old name        kind encoder              fallback   tag     strict sample  ch   bitrate  sizes                                           multiple
    CodecRule{"h264",           V, "libx264",            "",        "",     "",    "",     "",  "",      "",                                             2},
    CodecRule{"xvid",           V, "libxvid",            "mpeg4",   "XVID", "",    "",     "",  "",      "",                                             0},
    CodecRule{"theora",         V, "libtheora",          "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"h263",           V, "h263",               "",        "",     "",    "",     "",  "",      "128x96 176x144 352x288 704x576 1408x1152",    0},
    CodecRule{"h261",           V, "h261",               "",        "",     "",    "",     "",  "",      "176x144 352x288",                              0},
    CodecRule{"dvvideo",        V, "dvvideo",            "",        "",     "",    "",     "",  "",      "720x480 720x576 960x720 1280x1080 1440x1080 1920x1080", 0},
    CodecRule{"rv10",           V, "rv10",               "",        "",     "",    "",     "",  "",      "",                                             16},
    CodecRule{"rv20",           V, "rv20",               "",        "",     "",    "",     "",  "",      "",                                             4},
    CodecRule{"ljpeg",          V, "ljpeg",              "",        "",     "-1",  "",     "",  "",      "",                                             0},
    CodecRule{"snow",           V, "snow",               "",        "",     "-2",  "",     "",  "",      "",                                             0},
    CodecRule{"mpeg4",          V, "mpeg4",              "",        "",     "",    "",     "",  "",      "",                                             2},
    CodecRule{"4xm",            V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"8bps",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"camtasia",       V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"cyuv",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"flic",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"h263i",          V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"idcinvideo",     V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"indeo3",         V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"interplayvideo", V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"loco",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mdec",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mjpegb",         V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mpegvideo",      V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"msmpeg4v1",      V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"msrle",          V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mszh",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"qdraw",          V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"qpeg",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"sp5x",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"svq3",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"truemotion1",    V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"ultimotion",     V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vc9",            V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vcr1",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vmdvideo",       V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vp3",            V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vqavideo",       V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"wmv3",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"wnv1",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"xan_wc3",        V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"xl",             V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vp9",            V, "libvpx-vp9",         "",        "",     "",    "",     "",  "",      "",                                             2},
    CodecRule{"opus",           A, "libopus",            "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mp3",            A, "libmp3lame",         "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"amr_nb",         A, "libopencore_amrnb",  "aac",     "",     "",    "8000", "1", "12.2k", "",                                             0},
    CodecRule{"real_144",       A, "real_144",           "",        "",     "",    "8000", "1", "",      "",                                             0},
    CodecRule{"g726",           A, "g726",               "",        "",     "",    "8000", "1", "",      "",                                             0},
    CodecRule{"roq_dpcm",       A, "roq_dpcm",           "",        "",     "",    "22050","",  "",      "",                                             0},
    CodecRule{"sonic",          A, "sonic",              "",        "",     "-2",  "",     "",  "",      "",                                             0},
    CodecRule{"sonicls",        A, "sonicls",            "",        "",     "-2",  "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_4xm",      A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ct",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ea",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ima_dk3",  A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ima_dk4",  A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ima_smjpeg", A, "",                 "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_xa",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"interplay_dpcm", A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mace3",          A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mace6",          A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mp3adu",         A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mp3on4",         A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"real_288",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"shorten",        A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"sol_dpcm",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vmdaudio",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"ws_snd1",        A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"xan_dpcm",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
};

// Packets of a RealMedia file stay under 64 kB: a bounded rate buffer keeps
// every frame smaller than that.
constexpr std::string_view kRealMediaLimits = "-maxrate 6M -bufsize 480k";

constexpr std::array kContainerRules{
    ContainerRule{.extension = "3gp", .defaultAudio = "amr_nb", .constantFrameRate = true, .maxFrameRate = "30",
                  .noBFrames = true},
    ContainerRule{.extension = "3g2", .defaultAudio = "amr_nb", .constantFrameRate = true, .maxFrameRate = "30",
                  .noBFrames = true},
    ContainerRule{.extension = "flv", .videoSwaps = "h263=flv", .constantFrameRate = true, .maxFrameRate = "60",
                  .noBFrames = true},
    ContainerRule{.extension = "mpg", .audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"},
    ContainerRule{.extension = "mpeg", .audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"},
    ContainerRule{.extension = "mpe", .audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"},
    ContainerRule{.extension = "vob", .audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"},
    ContainerRule{.extension = "avi", .constantFrameRate = true, .maxFrameRate = "60", .noBFrames = true},
    ContainerRule{.extension = "wmv", .constantFrameRate = true, .maxFrameRate = "60"},
    ContainerRule{.extension = "asf", .constantFrameRate = true, .maxFrameRate = "60"},
    ContainerRule{.extension = "wm", .constantFrameRate = true, .maxFrameRate = "60"},
    ContainerRule{.extension = "rm", .constantFrameRate = true, .maxFrameRate = "30", .noBFrames = true,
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

template <typename Rows, typename Pred>
auto findRow(const Rows &rows, Pred pred) -> decltype(&*rows.begin())
{
    auto it = std::find_if(rows.begin(), rows.end(), pred);
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

std::span<const OptionRule> optionRules() { return kOptionRules; }

const OptionRule *findOptionRule(std::string_view oldOption)
{
    return findRow(kOptionRules, [&](const OptionRule &r) { return r.oldOption == oldOption; });
}

std::span<const FrameRateRule> frameRateRules() { return kFrameRateRules; }

std::span<const CodecRule> codecRules() { return kCodecRules; }

const CodecRule *findCodecRule(MediaKind kind, std::string_view oldName)
{
    return findRow(kCodecRules, [&](const CodecRule &r) { return r.kind == kind && r.oldName == oldName; });
}

const ContainerRule *findContainerRule(std::string_view extension)
{
    return findRow(kContainerRules, [&](const ContainerRule &r) { return r.extension == extension; });
}

const SameQualityRule &sameQualityFor(std::string_view encoder)
{
    for (const auto &r : kSameQualityRules)
        if (r.encoder.empty() || r.encoder == encoder)
            return r;
    return kSameQualityRules.back();
}

} // namespace adapter
