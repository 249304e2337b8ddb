// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/InputLength.h"
#include "probe/OpenInput.h"

#include "probe/StreamKindOf.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace {

// The longest stream's end, for containers that give no overall length.
double longestStream(const AVFormatContext *context)
{
    double longest = 0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *s = context->streams[i];
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
            longest = std::max(longest, double(s->duration) * av_q2d(s->time_base));
    }
    return longest;
}

// Whether the header named every stream's kind and gave a length: a format
// whose streams may appear later (MPEG streams, FLV), or a length left to
// be judged from the packets or the rate, needs the look for streams.
bool headerSaysAll(const AVFormatContext *context)
{
    if ((context->ctx_flags & AVFMTCTX_NOHEADER) || context->nb_streams == 0)
        return false;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_UNKNOWN)
            return false;
    return headerLength(context) > 0;
}

} // namespace

double headerLength(const AVFormatContext *context)
{
    return context->duration != AV_NOPTS_VALUE && context->duration > 0 ? double(context->duration) / AV_TIME_BASE
                                                                        : longestStream(context);
}

std::optional<InputLength> readInputLength(const std::string &url, const std::string &formatWhitelist)
{
    AVFormatContext *context = nullptr;
    if (openWhitelisted(&context, url, formatWhitelist) < 0)
        return std::nullopt;
    // Looking for streams decodes the first packets: most of the read's time
    // for a short file, and needless where the header has said it all.
    if (!headerSaysAll(context) && avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return std::nullopt;
    }
    InputLength length;
    length.seconds = headerLength(context);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *stream = context->streams[i];
        const formats::StreamKind kind = streamKindOf(stream);
        if (kind == formats::StreamKind::Picture && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            length.picture = true;
        if (kind == formats::StreamKind::Sound)
            length.sound = true;
    }
    avformat_close_input(&context);
    return length;
}
