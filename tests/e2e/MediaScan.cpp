// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaScan.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

struct InputCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct PacketFreer {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

// The streams that stand for the picture and the sound: the default-flagged
// of each kind, else the first; cover art never does. -1 where there is none.
struct Chosen {
    int picture = -1, sound = -1;
};

Chosen chooseStreams(const AVFormatContext *input)
{
    Chosen chosen;
    for (bool flagged : {true, false}) {
        for (unsigned i = 0; i < input->nb_streams; ++i) {
            const AVStream *stream = input->streams[i];
            if (bool(stream->disposition & AV_DISPOSITION_DEFAULT) != flagged ||
                (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
                continue;
            const AVMediaType type = stream->codecpar->codec_type;
            if (type == AVMEDIA_TYPE_VIDEO && chosen.picture < 0)
                chosen.picture = int(i);
            else if (type == AVMEDIA_TYPE_AUDIO && chosen.sound < 0)
                chosen.sound = int(i);
        }
    }
    return chosen;
}

void count(Stream &s, const AVPacket &packet, AVRational base)
{
    ++s.packets;
    const double duration = packet.duration > 0 ? double(packet.duration) * av_q2d(base) : 0;
    s.durations += duration;
    s.everyDuration = s.everyDuration && duration > 0;
    const int64_t time = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (time == AV_NOPTS_VALUE)
        return;
    const double t = double(time) * av_q2d(base);
    s.timesStill = s.timesStill && (s.packets == 1 || t == s.start);
    s.start = std::min(s.start, t);
    if (t + duration >= s.end) {
        s.end = t + duration;
        s.endHasDuration = duration > 0;
    }
}

void settle(Stream &s)
{
    // Packets without any times (some MPEG program streams) play one after
    // another, each for its duration, as FFmpeg times them.
    if (s.packets > 0 && s.start > s.end && s.everyDuration) {
        s.start = 0;
        s.end = s.durations;
    }
    // Packets whose times stand still (RealAudio 1.0 stamps them all alike)
    // play one after another as well.
    if (s.packets > 1 && s.everyDuration && s.timesStill)
        s.end = s.start + s.durations;
    // Without durations the last frame lasts as long as the others.
    if (!s.endHasDuration && s.packets > 1)
        s.end += (s.end - s.start) / (s.packets - 1);
}

// Theora in Ogg repeats a frame with an empty packet that the demuxer
// drops; the last page's position, the stream's duration, still counts it.
void holdRepeats(Stream &s, const AVFormatContext *input, const AVStream *stream)
{
    if (s.packets == 0 || std::string_view(input->iformat->name) != "ogg" ||
        stream->codecpar->codec_id != AV_CODEC_ID_THEORA || stream->duration == AV_NOPTS_VALUE)
        return;
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    s.end = std::max(s.end, double(start + stream->duration) * av_q2d(stream->time_base));
}

} // namespace

Media scanMedia(const QString &path)
{
    // Quiet, as ffprobe -v quiet: a damaged input's complaints are not news.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    Media media;
    AVFormatContext *opened = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "scan_all_pmts", "1", 0); // as ffprobe does
    const QByteArray url = "file:" + path.toUtf8();
    const int status = avformat_open_input(&opened, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0)
        return media;
    const std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    avformat_find_stream_info(input.get(), nullptr);
    const Chosen chosen = chooseStreams(input.get());
    if (chosen.picture >= 0) {
        AVStream *stream = input->streams[chosen.picture];
        const AVRational sar = av_guess_sample_aspect_ratio(input.get(), stream, nullptr);
        media.picture.pixel = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1;
        media.picture.aspect = stream->codecpar->width * media.picture.pixel / std::max(1, stream->codecpar->height);
    }
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    // Every packet up to the end or the first that cannot be read, as
    // ffprobe lists them.
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        const int index = packet->stream_index;
        Stream *counted = index == chosen.picture ? &media.picture : index == chosen.sound ? &media.sound : nullptr;
        if (counted)
            count(*counted, *packet, input->streams[index]->time_base);
        av_packet_unref(packet.get());
    }
    settle(media.picture);
    if (chosen.picture >= 0)
        holdRepeats(media.picture, input.get(), input->streams[chosen.picture]);
    settle(media.sound);
    return media;
}
