// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What was read of an input's streams, as one process tells another: the
// probe reads the input's header and the adapter chooses and maps streams
// from its report. Plain text, one stream a line, and the cover's bytes last.

#include "formats/StreamChoice.h"
#include "ipc/HelperNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

struct CoverImage {
    std::string mime; // "image/jpeg" or "image/png"; empty: no usable cover
    std::string data;
    int width = 0, height = 0;
};

// How the chosen picture's values are to be read, in FFmpeg's own names
// ("smpte2084", "bt2020", "bt2020nc", "tv"); "unknown" where the input does
// not say, empty when there is no picture.
struct PictureColours {
    std::string transfer, primaries, matrix, range;
};

struct InputStreams {
    std::vector<StreamFacts> streams;
    CoverImage cover;       // of the chosen cover stream
    PictureColours colours; // of the chosen picture stream
    int chapters = 0;       // how many the input has
    // Chapters that none of them names (a WAVE's cue points): nothing a
    // player could list, and the MP4 family writes a reference to a chapter
    // track it then leaves out.
    bool untitledChapters = false;
};

// The environment variable naming the pipe a report travels through, from
// the probe the job starts to the adapter, which then reads no input itself.
inline constexpr const char *kStreamsFdVariable = Helpers::kStreamsFdVariable;

std::string writeStreamReport(const InputStreams &input);
// Nothing when the text is not a whole report (cut short, or not one at all).
std::optional<InputStreams> readStreamReport(std::string_view text);

} // namespace formats
