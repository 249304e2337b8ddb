#pragma once
// What the adapter reads of the input before handing it to FFmpeg: its
// streams, so that the conversion maps the very streams the output check
// compares, and the cover picture for containers that keep it as a tag.

#include "StreamChoice.h"

#include <optional>
#include <string>
#include <vector>

namespace adapter {

struct CoverImage {
    std::string mime; // "image/jpeg" or "image/png"; empty: no usable cover
    std::string data;
    int width = 0, height = 0;
};

struct InputStreams {
    std::vector<formats::StreamFacts> streams;
    CoverImage cover; // of the chosen cover stream
};

// Reads the stream list of an input given as FFmpeg will be given it (a
// "file:" URL), with the same whitelists. Nothing when FFmpeg cannot open
// it: FFmpeg then says why itself.
std::optional<InputStreams> readInputStreams(const std::string &url, const std::string &formatWhitelist);

} // namespace adapter
