// SPDX-License-Identifier: GPL-3.0-or-later
// The kind of an input or output stream, from what FFmpeg's demuxer says.
#pragma once

#include "formats/StreamChoice.h"

extern "C" {
#include <libavformat/avformat.h>
}

inline formats::StreamKind streamKindOf(const AVStream *stream)
{
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return formats::StreamKind::Picture;
    case AVMEDIA_TYPE_AUDIO:
        return formats::StreamKind::Sound;
    default:
        return formats::StreamKind::Other;
    }
}
