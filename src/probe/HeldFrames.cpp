// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/HeldFrames.h"

#include <cstring>

namespace {

// Adds a stream's duration to its start to find where its picture ends, for video whose demuxer
// and codec both match one row of the table.
struct HeldFrameFormat {
    const char *demuxer;
    AVCodecID codec;
};

constexpr HeldFrameFormat kHeldFrameFormats[] = {
    {"ogg", AV_CODEC_ID_THEORA},
};

} // namespace

std::optional<double> heldPictureEnd(const AVFormatContext *context, const AVStream *stream)
{
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || stream->duration == AV_NOPTS_VALUE ||
        stream->duration <= 0)
        return std::nullopt;
    for (const HeldFrameFormat &f : kHeldFrameFormats) {
        if (std::strcmp(context->iformat->name, f.demuxer) != 0 || stream->codecpar->codec_id != f.codec)
            continue;
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        // A start of 30 and a duration of 300 in a time base of 1/30 end at 11 seconds.
        return double(start + stream->duration) * av_q2d(stream->time_base);
    }
    return std::nullopt;
}
