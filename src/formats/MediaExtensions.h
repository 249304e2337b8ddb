// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which file names a folder's scan takes as media: an extension and the
// demuxer FFmpeg reads it with. A file is taken only when that demuxer is one
// an input may be read with, so nothing refused later is offered now.

#include <span>
#include <string_view>

namespace formats {

struct MediaExtension {
    std::string_view extension; // lower case, without the dot
    std::string_view demuxer;   // FFmpeg 5.1's demuxer for it
};
std::span<const MediaExtension> mediaExtensions();

// Whether a file with this extension (any letter case, without the dot) is
// one FFmpeg reads with a demuxer the program allows.
bool isReadableMediaExtension(std::string_view extension);

} // namespace formats
