// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files FFmpeg may not write on the program's behalf, and the demuxers
// an input may be read with. Kept as data so each row can be reviewed on its
// own; the containers it writes are in formats/Containers.h.

#include <span>
#include <string_view>

namespace formats {

// Extensions FFmpeg would write as several files, with the reason shown.
struct RefusedOutputRule {
    std::string_view extension;
    std::string_view why; // completes "Cannot write ".ext": "
};
const RefusedOutputRule *findRefusedOutputRule(std::string_view extension);

// The demuxers an input may be read with, comma-separated: every demuxer of
// FFmpeg 5.1 but those that open other files or devices (playlists, concat
// lists, image sequences, manifests, network sessions, capture devices).
std::string_view inputFormatWhitelist();
// The demuxers left out of it.
std::span<const std::string_view> refusedInputFormats();

} // namespace formats
