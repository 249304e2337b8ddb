// SPDX-License-Identifier: GPL-3.0-or-later
// Where a picture stream's packets end before its picture does.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <optional>

// Theora marks a frame that repeats the one before with an empty packet, and
// FFmpeg's Ogg reader drops those packets: a screencast that holds a picture
// for seconds reads as if it stopped. The page's position still counts them,
// and FFmpeg takes the stream's length from the last page's.
// The end of the stream, in seconds on the stream's own clock, where its
// format signals held frames this way; nothing where the packets tell.
std::optional<double> heldPictureEnd(const AVFormatContext *context, const AVStream *stream);
