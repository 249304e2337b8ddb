// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/InputStreams.h"
#include "probe/OpenInput.h"

#include "probe/HeldFrames.h"
#include "probe/StreamKindOf.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Lists an input's streams with the facts needed to choose among them, then reads cover and
// colours from the chosen ones only. The facts are stored in the container's own order, so an
// index from chooseStreams fits both the list and the context's streams. Everything wanted is
// copied out before the context is closed, because the cover's bytes and the chapters' titles
// belong to it.
double rateOf(const AVStream *stream)
{
    // The average rate comes first, and the other is used only where the average is unset.
    // 30000/1001 gives about 29.97.
    for (const AVRational r : {stream->avg_frame_rate, stream->r_frame_rate})
        if (r.num > 0 && r.den > 0)
            return av_q2d(r);
    return 0;
}

formats::CoverImage coverOf(const AVStream *stream)
{
    formats::CoverImage cover;
    const AVPacket &p = stream->attached_pic;
    if (!p.data || p.size <= 0)
        return cover;
    // Only JPEG and PNG covers are passed on; for another codec the cover stays empty, without a
    // size.
    if (stream->codecpar->codec_id == AV_CODEC_ID_MJPEG)
        cover.mime = "image/jpeg";
    else if (stream->codecpar->codec_id == AV_CODEC_ID_PNG)
        cover.mime = "image/png";
    else
        return cover;
    cover.data.assign(reinterpret_cast<const char *>(p.data), size_t(p.size));
    cover.width = stream->codecpar->width;
    cover.height = stream->codecpar->height;
    return cover;
}

// FFmpeg's name of a colour property, or "unknown" where it has none.
std::string colourName(const char *name)
{
    return name ? std::string(name) : std::string("unknown");
}

formats::PictureColours coloursOf(const AVStream *stream)
{
    const AVCodecParameters *p = stream->codecpar;
    return {colourName(av_color_transfer_name(p->color_trc)), colourName(av_color_primaries_name(p->color_primaries)),
            colourName(av_color_space_name(p->color_space)), colourName(av_color_range_name(p->color_range))};
}

double heldSecondsOf(const AVFormatContext *context, const AVStream *stream)
{
    // The end lies on the stream's clock, so the start is taken off to get a length: an end at 11
    // seconds and a start at 1 give 10. The result is 0 where no frames are held this way.
    const std::optional<double> end = heldPictureEnd(context, stream);
    if (!end)
        return 0;
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    return *end - double(start) * av_q2d(stream->time_base);
}

} // namespace

std::optional<formats::InputStreams> readInputStreams(const std::string &url, const std::string &formatWhitelist)
{
    // FFmpeg prints what is wrong with the input itself, a moment later.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext *context = nullptr;
    if (openWhitelisted(&context, url, formatWhitelist) < 0)
        return std::nullopt;
    // Formats without a header (MPEG program and transport streams, FLV)
    // announce their streams as packets arrive: look as far as FFmpeg will.
    // The others list every stream up front, and reading no further keeps
    // the encoder's start quick.
    if ((context->ctx_flags & AVFMTCTX_NOHEADER) && avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return std::nullopt;
    }
    formats::InputStreams input;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *stream = context->streams[i];
        formats::StreamFacts facts;
        facts.kind = streamKindOf(stream);
        facts.defaultFlag = (stream->disposition & AV_DISPOSITION_DEFAULT) != 0;
        facts.coverArt = (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        facts.codec = avcodec_get_name(stream->codecpar->codec_id);
        // A cover is a single still, so it gets neither a rate nor a held length.
        if (facts.kind == formats::StreamKind::Picture && !facts.coverArt) {
            facts.frameRate = rateOf(stream);
            facts.heldSeconds = heldSecondsOf(context, stream);
        }
        if (facts.kind == formats::StreamKind::Sound) {
            facts.channels = stream->codecpar->ch_layout.nb_channels;
            // An unspecified order means the number of channels is known but not which speaker
            // each belongs to.
            facts.channelsLabelled = stream->codecpar->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC;
        }
        input.streams.push_back(facts);
    }
    input.chapters = int(context->nb_chapters);
    // True only if there are chapters and none has a title; a single title clears it.
    input.untitledChapters = context->nb_chapters > 0;
    for (unsigned i = 0; i < context->nb_chapters; ++i)
        if (av_dict_get(context->chapters[i]->metadata, "title", nullptr, 0))
            input.untitledChapters = false;
    const formats::ChosenStreams chosen = formats::chooseStreams(input.streams);
    // A negative index means no such stream was chosen, and the field keeps its default.
    if (chosen.cover >= 0)
        input.cover = coverOf(context->streams[chosen.cover]);
    if (chosen.picture >= 0)
        input.colours = coloursOf(context->streams[chosen.picture]);
    avformat_close_input(&context);
    return input;
}
