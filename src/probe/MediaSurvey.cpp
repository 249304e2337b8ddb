// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/MediaSurvey.h"
#include "probe/OpenInput.h"

#include "formats/FormatTables.h"
#include "formats/StreamChoice.h"
#include "probe/StreamKindOf.h"

#include "probe/ContainerFit.h"
#include "probe/DeclaredLength.h"
#include "probe/DecodedLength.h"
#include "probe/FirstDecodable.h"
#include "probe/HeldFrames.h"
#include "probe/TrackReferences.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

struct ContextCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
using Context = std::unique_ptr<AVFormatContext, ContextCloser>;

struct PacketFreer {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

std::string errorText(int status)
{
    char message[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, message, sizeof message);
    return message;
}

// Per stream, what the packets read so far add up to.
struct Tracker {
    int64_t first = std::numeric_limits<int64_t>::max();
    int64_t last = std::numeric_limits<int64_t>::min();
    int64_t previousOrder = AV_NOPTS_VALUE;
    int64_t previousFrame = AV_NOPTS_VALUE; // the frame of the stream's rate it falls on
    int64_t previousEnd = AV_NOPTS_VALUE;   // of the previous packet with a duration
    bool lastHasDuration = true;            // whether the latest end came with a duration
    int64_t durations = 0;                  // the packets' durations added up
    bool everyDuration = true;              // whether every packet had one
};

// Shorter gaps are the jitter of ordinary files, not a missing stretch.
constexpr double kHoleSeconds = 0.2;

// An MPEG transport stream is a chain of fixed-size packets: a file that is
// not a whole number of them was cut in the middle of one.
bool endsInsideTransportPacket(const AVFormatContext *context)
{
    if (std::strcmp(context->iformat->name, "mpegts") != 0 || !context->pb)
        return false;
    const int64_t size = avio_size(context->pb);
    if (size <= 0)
        return false;
    for (const int packetSize : {188, 192, 204})
        if (size % packetSize == 0)
            return false;
    return true;
}

std::optional<double> declaredByLibrary(const AVFormatContext *context)
{
    // Lengths estimated from the bit rate or from the last timestamps are
    // no declaration: only what the container's header states.
    if (context->duration_estimation_method != AVFMT_DURATION_FROM_STREAM || context->duration == AV_NOPTS_VALUE ||
        context->duration <= 0)
        return std::nullopt;
    return double(context->duration) / AV_TIME_BASE;
}

} // namespace

double MediaSurvey::startSeconds() const
{
    double start = std::numeric_limits<double>::max();
    for (const StreamSurvey &s : streams)
        if (s.kind != StreamKind::Other && s.packets > 0 && !s.attachedPicture)
            start = std::min(start, s.start);
    return start == std::numeric_limits<double>::max() ? 0 : start;
}

double MediaSurvey::readableSeconds() const
{
    double start = std::numeric_limits<double>::max(), end = std::numeric_limits<double>::lowest();
    for (const StreamSurvey &s : streams) {
        if (s.kind == StreamKind::Other || s.packets == 0 || s.attachedPicture)
            continue;
        start = std::min(start, s.start);
        end = std::max(end, s.end);
    }
    return end > start ? end - start : 0;
}

namespace {

// Whether the header gave what the survey reads of every stream: its kind,
// and for a moving picture the frame rate its times are counted in.
bool headerSuffices(const AVFormatContext *c)
{
    if (c->nb_streams == 0 || (c->ctx_flags & AVFMTCTX_NOHEADER))
        return false;
    return std::all_of(c->streams, c->streams + c->nb_streams, [](const AVStream *st) {
        const AVMediaType type = st->codecpar->codec_type;
        const bool still = (st->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        return type != AVMEDIA_TYPE_UNKNOWN && (type != AVMEDIA_TYPE_VIDEO || still || st->r_frame_rate.num > 0);
    });
}

// Opens the file and reads its streams' parameters; an error text or nothing.
// `info` says how they were read in the end.
std::optional<std::string> openInput(const std::string &absolutePath, StreamInfo &info, Context &context)
{
    AVFormatContext *raw = nullptr;
    // "file:" keeps every name a plain file, whatever it looks like, and the
    // encoder's own whitelists keep playlists from opening other files.
    int status = openWhitelisted(&raw, "file:" + absolutePath, std::string(formats::inputFormatWhitelist()));
    context.reset(raw);
    if (status >= 0 && !headerSuffices(context.get()))
        info = StreamInfo::Decoded;
    if (status >= 0 && info == StreamInfo::Decoded)
        status = avformat_find_stream_info(context.get(), nullptr);
    if (status < 0)
        return errorText(status);
    return std::nullopt;
}

// Each stream's kind, and the streams the encoder maps: the adapter makes
// the same choice.
void surveyStreams(const AVFormatContext *c, MediaSurvey &survey)
{
    survey.timelessFormat = (c->iformat->flags & AVFMT_NOTIMESTAMPS) != 0;
    survey.streams.resize(c->nb_streams);
    std::vector<formats::StreamFacts> facts(c->nb_streams);
    for (unsigned i = 0; i < c->nb_streams; ++i) {
        survey.streams[i].kind = streamKindOf(c->streams[i]);
        survey.streams[i].attachedPicture = (c->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        facts[i].kind = survey.streams[i].kind;
        facts[i].defaultFlag = (c->streams[i]->disposition & AV_DISPOSITION_DEFAULT) != 0;
        facts[i].coverArt = survey.streams[i].attachedPicture;
    }
    const formats::ChosenStreams chosen = formats::chooseStreams(facts);
    survey.bestPicture = chosen.picture;
    survey.bestSound = chosen.sound;
}

// What one packet adds to its stream's span, order and holes.
// Players and FFmpeg count a picture's times in frames of the rate it
// declares: two on one frame are a repeat as well.
void trackFrame(int64_t order, AVRational base, AVRational rate, Tracker &t, StreamSurvey &s)
{
    if (s.kind != StreamKind::Picture || s.attachedPicture || rate.num <= 0 || rate.den <= 0)
        return;
    const int64_t frame = av_rescale_q_rnd(order, base, av_inv_q(rate), AV_ROUND_NEAR_INF);
    if (t.previousFrame != AV_NOPTS_VALUE && frame <= t.previousFrame && s.increasing) {
        s.increasing = false;
        s.firstBackwardsAt = double(order) * av_q2d(base);
    }
    t.previousFrame = frame;
}

void track(const AVPacket &p, AVRational base, AVRational rate, Tracker &t, StreamSurvey &s)
{
    ++s.packets;
    t.durations += std::max<int64_t>(p.duration, 0);
    t.everyDuration = t.everyDuration && p.duration > 0;
    const int64_t presented = p.pts != AV_NOPTS_VALUE ? p.pts : p.dts;
    if (presented != AV_NOPTS_VALUE) {
        t.first = std::min(t.first, presented);
        if (presented + std::max<int64_t>(p.duration, 0) >= t.last) {
            t.last = presented + std::max<int64_t>(p.duration, 0);
            t.lastHasDuration = p.duration > 0;
        }
    }
    // Decoding order must move forward: a repeated or earlier time is what
    // players and decoders stumble over. A packet without a decoding time
    // has none to compare: its presentation time is in another order (the
    // first frames of a reordered stream from a container that stores
    // presentation times only, such as Matroska).
    const int64_t order = p.dts;
    if (order != AV_NOPTS_VALUE) {
        if (t.previousOrder != AV_NOPTS_VALUE && order <= t.previousOrder && s.increasing) {
            s.increasing = false;
            s.firstBackwardsAt = double(order) * av_q2d(base);
        }
        t.previousOrder = order;
        trackFrame(order, base, rate, t, s);
    }
    // A hole: the next packet starts well after the previous one ended.
    if (order != AV_NOPTS_VALUE && t.previousEnd != AV_NOPTS_VALUE) {
        const double gap = double(order - t.previousEnd) * av_q2d(base);
        if (gap > kHoleSeconds) {
            if (s.holeSeconds == 0)
                s.firstHoleAt = double(t.previousEnd) * av_q2d(base);
            s.holeSeconds += gap;
        }
    }
    t.previousEnd = order != AV_NOPTS_VALUE && p.duration > 0 ? order + p.duration : AV_NOPTS_VALUE;
}

using Decoders = std::vector<std::unique_ptr<DecodedLength>>;

// The sound the encoder takes, decoded from its start until a packet decodes.
struct SoundStart {
    int stream = -1;
    std::unique_ptr<FirstDecodable> decoder;

    void add(const AVPacket &p)
    {
        if (decoder && p.stream_index == stream && decoder->searching())
            decoder->add(p);
    }
};

// Demuxes every packet, and decodes those whose packets misstate their
// length; the status that ended the reading.
int readPackets(AVFormatContext *c, std::vector<Tracker> &trackers, Decoders &decoders, SoundStart &soundStart,
                MediaSurvey &survey)
{
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    int status = 0;
    while ((status = av_read_frame(c, packet.get())) >= 0) {
        const AVPacket &p = *packet;
        if (p.flags & AV_PKT_FLAG_CORRUPT)
            survey.brokenOff = true;
        if (p.stream_index >= 0 && unsigned(p.stream_index) < trackers.size())
            track(p, c->streams[p.stream_index]->time_base, c->streams[p.stream_index]->r_frame_rate,
                  trackers[size_t(p.stream_index)], survey.streams[size_t(p.stream_index)]);
        if (p.stream_index >= 0 && unsigned(p.stream_index) < decoders.size() && decoders[size_t(p.stream_index)])
            decoders[size_t(p.stream_index)]->add(p);
        soundStart.add(p);
        av_packet_unref(packet.get());
    }
    return status;
}

// Where reading broke off: a read error before the end, or a cut packet of
// the container at the end.
bool brokeOff(const AVFormatContext *c, int readStatus, const std::string &absolutePath)
{
    bool broken = readStatus != AVERROR_EOF;
    if (endsInsideTransportPacket(c))
        broken = true;
    if (const int fd = ::open(absolutePath.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        if (breaksOffInsideContainerPacket(fd, c->iformat->name))
            broken = true;
        ::close(fd);
    }
    return broken;
}

// Whether an MP4 or QuickTime file's track reference points at no track.
bool missingTrackReference(const AVFormatContext *c, const std::string &absolutePath)
{
    if (std::strncmp(c->iformat->name, "mov,", 4) != 0)
        return false;
    const int fd = ::open(absolutePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool missing = refersToMissingTrack(fd);
    ::close(fd);
    return missing;
}

// Each stream's span in seconds, from what its packets added up to.
void measureSpans(const AVFormatContext *c, const std::vector<Tracker> &trackers, MediaSurvey &survey)
{
    for (unsigned i = 0; i < c->nb_streams; ++i) {
        const Tracker &t = trackers[i];
        StreamSurvey &s = survey.streams[i];
        const double base = av_q2d(c->streams[i]->time_base);
        if (t.first > t.last) {
            // No timestamps at all (an MPEG program stream can leave them
            // out): FFmpeg times such packets by their durations, one after
            // another, and so does the check, when each has one.
            if (s.packets > 0 && t.everyDuration)
                s.end = double(t.durations) * base;
            continue;
        }
        s.start = double(t.first) * base;
        s.end = double(t.last) * base;
        // Containers that keep no packet durations (ASF) still show the last
        // frame for as long as the others: a 1 fps clip is not a second short.
        if (!t.lastHasDuration && s.packets > 1)
            s.end += (s.end - s.start) / double(s.packets - 1);
        // Frames held by packets FFmpeg drops still show.
        if (const std::optional<double> held = heldPictureEnd(c, c->streams[i]))
            s.end = std::max(s.end, *held);
    }
}

// Sound that decodes to another length than its packets claim lasts as
// long as it decodes.
void measureDecoded(Decoders &decoders, MediaSurvey &survey)
{
    for (size_t i = 0; i < decoders.size(); ++i) {
        StreamSurvey &s = survey.streams[i];
        if (!decoders[i] || s.packets == 0)
            continue;
        if (const std::optional<double> decoded = decoders[i]->finish())
            s.end = s.start + *decoded;
    }
}

} // namespace

MediaSurvey surveyMedia(const std::string &absolutePath, StreamInfo info)
{
    MediaSurvey survey;
    Context context;
    if (auto error = openInput(absolutePath, info, context)) {
        survey.error = *error;
        return survey;
    }
    AVFormatContext *c = context.get();
    surveyStreams(c, survey);
    std::vector<Tracker> trackers(c->nb_streams);
    Decoders decoders(c->nb_streams);
    for (unsigned i = 0; i < c->nb_streams; ++i)
        if (survey.streams[i].kind == StreamKind::Sound)
            decoders[i] = DecodedLength::forStream(c->streams[i]);
    SoundStart soundStart{survey.bestSound,
                          survey.bestSound >= 0 ? FirstDecodable::forStream(c->streams[survey.bestSound]) : nullptr};
    const int readStatus = readPackets(c, trackers, decoders, soundStart, survey);
    // Packets that came without a duration get one from decoding: the
    // header did not serve after all.
    if (info == StreamInfo::FromHeader &&
        !std::all_of(trackers.begin(), trackers.end(), [](const Tracker &t) { return t.everyDuration; }))
        return surveyMedia(absolutePath, StreamInfo::Decoded);
    if (brokeOff(c, readStatus, absolutePath))
        survey.brokenOff = true;
    survey.missingTrackReference = missingTrackReference(c, absolutePath);
    measureSpans(c, trackers, survey);
    measureDecoded(decoders, survey);
    if (const std::optional<int64_t> late = soundStart.decoder ? soundStart.decoder->lateStart() : std::nullopt)
        survey.streams[size_t(soundStart.stream)].decodesFrom =
            double(*late) * av_q2d(c->streams[soundStart.stream]->time_base);

    const std::optional<double> byLibrary = declaredByLibrary(c);
    const std::optional<double> byHeader = declaredByHeader(absolutePath);
    if (byLibrary || byHeader)
        survey.declaredSeconds = std::max(byLibrary.value_or(0), byHeader.value_or(0));
    return survey;
}
