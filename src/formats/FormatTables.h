#pragma once
// Which files FFmpeg may write and read on the program's behalf: the
// single-file muxer for each output extension, and the demuxers an input
// may be read with. Kept as data so each row can be reviewed on its own.

#include <span>
#include <string_view>

namespace formats {

// An output extension and the muxer that writes it as exactly one file.
struct MuxerRule {
    std::string_view extension; // lower case, without the dot
    std::string_view muxer;     // FFmpeg's muxer name, passed with -f
};
const MuxerRule *findMuxerRule(std::string_view extension);
// Whether this muxer is one of the single-file muxers above.
bool isSingleFileMuxer(std::string_view muxer);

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
