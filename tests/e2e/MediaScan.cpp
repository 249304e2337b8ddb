#include "MediaScan.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <QByteArray>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct InputCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct PacketFreer {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

// The default-flagged stream of a kind stands for it, else the first; cover
// art never does.
void chooseStreams(const AVFormatContext *input, Media &media, std::map<int, Stream *> &byIndex)
{
    for (bool flagged : {true, false}) {
        for (unsigned i = 0; i < input->nb_streams; ++i) {
            const AVStream *stream = input->streams[i];
            if (bool(stream->disposition & AV_DISPOSITION_DEFAULT) != flagged
                || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
                continue;
            const auto taken = [&](const Stream *s) {
                return std::any_of(byIndex.cbegin(), byIndex.cend(), [s](const auto &e) { return e.second == s; });
            };
            const AVCodecParameters *codec = stream->codecpar;
            if (codec->codec_type == AVMEDIA_TYPE_VIDEO && !taken(&media.picture)) {
                byIndex[int(i)] = &media.picture;
                const AVRational sar = av_guess_sample_aspect_ratio(const_cast<AVFormatContext *>(input),
                                                                    const_cast<AVStream *>(stream), nullptr);
                media.picture.pixel = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1;
                media.picture.aspect = codec->width * media.picture.pixel / std::max(1, codec->height);
            } else if (codec->codec_type == AVMEDIA_TYPE_AUDIO && !taken(&media.sound)) {
                byIndex[int(i)] = &media.sound;
            }
        }
    }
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
    // Without durations the last frame lasts as long as the others.
    if (!s.endHasDuration && s.packets > 1)
        s.end += (s.end - s.start) / (s.packets - 1);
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
    std::map<int, Stream *> byIndex;
    chooseStreams(input.get(), media, byIndex);
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    // Every packet up to the end or the first that cannot be read, as
    // ffprobe lists them.
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        const int index = packet->stream_index;
        if (const auto s = byIndex.find(index); s != byIndex.end())
            count(*s->second, *packet, input->streams[index]->time_base);
        av_packet_unref(packet.get());
    }
    settle(media.picture);
    settle(media.sound);
    return media;
}
