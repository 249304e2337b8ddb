// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adapter's knowledge of the old encoder option set and of FFmpeg 5.1,
// kept as data so that each row can be read, reviewed and tested on its own.

#include "formats/CodecTable.h"
#include "formats/Containers.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace adapter {

// How the value of an old option becomes the value of its FFmpeg 5.1 option.
enum class ValueRule {
    None,        // a switch: no value
    Same,        // passed unchanged
    KbitToBits,  // old unit kbit/s; FFmpeg reads a bare number as bit/s
    KbyteToKbit, // old unit kilobyte (8 x 1024 bits); FFmpeg wants bits
    FrameRate,   // decimal NTSC rates become their exact fractions
};

// What the adapter does with an old option once it has read it.
enum class OptionRole {
    Plain,        // becomes `ffmpegOption value`
    Overwrite,    // -y
    Input,        // -i: the source path
    FrameRate,    // -r: the last one wins (the GIF form repeats it)
    FrameSize,    // -s: a scale, inside the GIF filter chain for GIFs
    Deinterlace,  // removed from FFmpeg: the yadif filter
    SameQuality,  // removed from FFmpeg: a fixed high quality
    Format,       // -f
    VideoCodec,   // -vcodec: looked up in the codec table
    AudioCodec,   // -acodec: looked up in the codec table
    VideoBitrate, // -b: video only (a bare -b now applies to audio too)
    BitrateTolerance,
    Quantiser,   // -qscale: ignored by libx264 in bit-rate mode
    PixelFormat, // the GIF form's rgb24: the palette filter chooses pixels
    LoopOutput,  // removed from FFmpeg: the GIF muxer's -loop
};

struct OptionRule {
    std::string_view oldOption;
    OptionRole role;
    ValueRule value;
    std::string_view ffmpegOption; // empty where the role builds its own
};

std::span<const OptionRule> optionRules();
const OptionRule *findOptionRule(std::string_view oldOption);

struct FrameRateRule {
    std::string_view decimal;
    std::string_view fraction;
};
std::span<const FrameRateRule> frameRateRules();

// The codec table lives with the other format knowledge.
using formats::CodecRule;
using formats::codecRules;
using formats::findCodecRule;
using formats::MediaKind;

// A container's needs live in its row of the container table.
using formats::ContainerRule;
using formats::findContainerRule;

// A quality setting standing for the removed "-sameq".
struct SameQualityRule {
    std::string_view encoder; // empty: every other encoder
    std::string_view options; // "-opt value ..."
};
const SameQualityRule &sameQualityFor(std::string_view encoder);

// The picture formats an encoder is given, where what it would otherwise
// take from the input makes files few players decode: VP9 keeps a 4:4:4,
// 4:2:2 or 10-bit source as it is (profiles 1 to 3, which browsers and
// hardware decoders mostly refuse), so it gets 4:2:0, with the alpha plane
// where the source has one (FFmpeg picks the first of the list that loses
// nothing it can keep).
struct PictureFormatRule {
    std::string_view encoder;
    std::string_view formats; // "a|b|...", as the format filter reads them
};
std::span<const PictureFormatRule> pictureFormatRules();
// The formats this encoder is given, or an empty text when it takes any.
std::string_view pictureFormatsFor(std::string_view encoder);

// Encoders that refuse the channel layouts they do not know, where FFmpeg
// does not convert for them: the sound is converted to the nearest layout
// they take.
struct LayoutRule {
    std::string_view encoder;
    std::string_view layouts; // "a|b|...", as the aformat filter reads them
};
std::span<const LayoutRule> layoutRules();
// The layouts this encoder takes, or an empty text when it takes any.
std::string_view layoutsFor(std::string_view encoder);

} // namespace adapter
