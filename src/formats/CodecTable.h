// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each codec name of the old encoder and how FFmpeg 5.1 encodes it, if at
// all: the adapter translates by it, the window's lists grey by it.

#include <span>
#include <string_view>

namespace formats {

enum class MediaKind { Video, Audio };

// One codec name of the old encoder and how FFmpeg 5.1 encodes it.
struct CodecRule {
    std::string_view oldName;
    MediaKind kind;
    std::string_view encoder;         // FFmpeg encoder; empty: no encoder exists
    std::string_view fallbackEncoder; // used when `encoder` is not built in
    std::string_view fallbackTag;     // codec tag that goes with the fallback
    std::string_view strict;          // value of -strict, where FFmpeg asks for one
    std::string_view sampleRate;      // the only sample rate the encoder takes
    std::string_view channels;        // the only channel count it takes
    std::string_view bitrate;         // a bit rate it takes, replacing any other
    std::string_view frameSizes;      // space-separated sizes it takes; empty: any
    int dimensionMultiple;            // width and height must be multiples of this
};
std::span<const CodecRule> codecRules();
const CodecRule *findCodecRule(MediaKind kind, std::string_view oldName);

// Why this FFmpeg cannot encode the codec, or an empty text when it can.
std::string_view whyNoEncoder(MediaKind kind, std::string_view oldName);

} // namespace formats
