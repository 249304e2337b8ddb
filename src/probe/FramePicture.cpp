// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/FramePicture.h"

#include "probe/ToneMap.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Enough to get past a long group of pictures, not enough to read a whole
// damaged file.
constexpr int kMostPackets = 3000;

struct FrameFree {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

struct DecoderFree {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};

// Decodes from where the demuxer stands to the first frame at or after
// `target` (in the stream's time base); the last one decoded when the
// stream ends first.
FramePtr decodeTo(AVFormatContext *context, AVCodecContext *decoder, int stream, int64_t target)
{
    // The one frame is refilled by each receive, while kept holds a reference to the latest
    // picture, so there is something to return when the stream or the packet limit ends before the
    // target.
    FramePtr frame(av_frame_alloc()), kept;
    AVPacket *packet = av_packet_alloc();
    bool ending = false;
    // The limit counts packets of every stream, not only the wanted one.
    for (int read = 0; read < kMostPackets && !ending; ++read) {
        // Any read error counts as the end here, not only the end of the file.
        ending = av_read_frame(context, packet) < 0;
        if (!ending && packet->stream_index != stream) {
            av_packet_unref(packet);
            continue;
        }
        // At the end a null packet puts the decoder into draining, so the frames it held back for
        // reordering still come out below.
        avcodec_send_packet(decoder, ending ? nullptr : packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(decoder, frame.get()) == 0) {
            kept.reset(av_frame_clone(frame.get()));
            // A frame without a time cannot be compared with the target, so it is taken at once.
            // With a target of 100, frames at 80 and 90 are passed over and one at 110 is
            // returned.
            if (frame->best_effort_timestamp == AV_NOPTS_VALUE || frame->best_effort_timestamp >= target) {
                av_packet_free(&packet);
                return kept;
            }
        }
    }
    av_packet_free(&packet);
    return kept;
}

// Tries the point a tenth of the way in, then the stream's start. Empty when no decoder opens or
// neither attempt yields a frame. The context is left wherever reading stopped.
FramePtr frameATenthIn(AVFormatContext *context, int stream, const SourceLook &look)
{
    AVStream *s = context->streams[stream];
    const AVCodec *codec = avcodec_find_decoder(s->codecpar->codec_id);
    if (!codec)
        return {};
    std::unique_ptr<AVCodecContext, DecoderFree> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), s->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};
    const int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    // The tenth is worked out in microseconds, then converted to the stream's own units: 50
    // seconds give 5,000,000, which in a time base of 1/90000 is 450,000 past the start.
    const int64_t target =
        start + av_rescale_q(int64_t(look.seconds / 10 * AV_TIME_BASE), AV_TIME_BASE_Q, s->time_base);
    // The backward flag lands at or before the target, and decodeTo then decodes forward to it.
    // With a length of 0 the target equals the start and no seek is made.
    if (target > start && av_seek_frame(context, stream, target, AVSEEK_FLAG_BACKWARD) >= 0)
        avcodec_flush_buffers(decoder.get());
    // A frame before the target is accepted too when the stream ended first, so the second attempt
    // runs only if nothing at all was decoded.
    if (FramePtr frame = decodeTo(context, decoder.get(), stream, target))
        return frame;
    // A seek that lands past every frame: the first one will do.
    if (av_seek_frame(context, stream, start, AVSEEK_FLAG_BACKWARD) < 0)
        return {};
    // The first attempt may have drained the decoder, which then takes no more packets until it is
    // flushed.
    avcodec_flush_buffers(decoder.get());
    return decodeTo(context, decoder.get(), stream, start);
}

int swsColourSpace(AVColorSpace space)
{
    switch (space) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    // Streams that name no matrix are read as BT.601 too.
    default:
        return SWS_CS_ITU601;
    }
}

// The frame at w x h as 16-bit R'G'B', read with its own matrix and range.
std::vector<uint16_t> toRgb48(const AVFrame *frame, int w, int h)
{
    SwsContext *sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGB48,
                                     SWS_AREA, nullptr, nullptr, nullptr);
    if (!sws)
        return {};
    const int *coefficients = sws_getCoefficients(swsColourSpace(frame->colorspace));
    // The output is full range, and the input only where it is tagged so; an untagged frame is
    // read as limited range. Brightness 0 and 1 << 16, which is 1.0 in fixed point, for contrast
    // and saturation leave the picture unadjusted.
    sws_setColorspaceDetails(sws, coefficients, frame->color_range == AVCOL_RANGE_JPEG, coefficients, 1, 0, 1 << 16,
                             1 << 16);
    std::vector<uint16_t> rgb(size_t(w) * size_t(h) * 3);
    uint8_t *planes[4] = {reinterpret_cast<uint8_t *>(rgb.data()), nullptr, nullptr, nullptr};
    // Three samples of two bytes make 6 bytes a pixel, packed in one plane without padding: a row
    // of 320 pixels takes 1920 bytes.
    int strides[4] = {w * 6, 0, 0, 0};
    const int rows = sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(sws);
    // A partly scaled picture is dropped; framePicture takes the empty result as no picture.
    return rows == h ? rgb : std::vector<uint16_t>{};
}

std::vector<uint8_t> toEightBits(const std::vector<uint16_t> &rgb, const std::string &hdr)
{
    std::vector<uint8_t> out(rgb.size());
    if (hdr.empty()) {
        // 65535 is 255 * 257, so dividing by 257 maps the ends of the range exactly, and the 128
        // rounds to the nearest: 385 becomes 1 and 386 becomes 2.
        for (size_t i = 0; i < rgb.size(); ++i)
            out[i] = uint8_t((rgb[i] + 128) / 257);
        return out;
    }
    // Any non-empty value other than "pq" is treated as HLG.
    const ToneMap::Transfer transfer = hdr == "pq" ? ToneMap::Transfer::Pq : ToneMap::Transfer::Hlg;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const ToneMap::Rgb8 p = ToneMap::toStandardRange(transfer, rgb[i], rgb[i + 1], rgb[i + 2]);
        out[i] = p.r;
        out[i + 1] = p.g;
        out[i + 2] = p.b;
    }
    return out;
}

// The picture turned clockwise by `turn` degrees, mirrored first when asked.
SourceLook::Picture turned(const SourceLook::Picture &in, int turn, bool mirrored)
{
    const bool sideways = turn == 90 || turn == 270;
    SourceLook::Picture out{sideways ? in.height : in.width, sideways ? in.width : in.height, {}};
    out.rgb.resize(in.rgb.size());
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const int sx = mirrored ? in.width - 1 - x : x;
            // The target position of the pixel. In a picture 4 wide and 3 high turned by 90, the
            // top left pixel goes to column 2 of row 0, the top right of the 3 by 4 result. Other
            // turns than the three below leave it in place.
            int ox = sx, oy = y;
            if (turn == 90)
                ox = in.height - 1 - y, oy = sx;
            else if (turn == 180)
                ox = in.width - 1 - sx, oy = in.height - 1 - y;
            else if (turn == 270)
                ox = y, oy = in.width - 1 - sx;
            // The source is read at x, not sx: the mirroring is already in the target position.
            std::copy_n(&in.rgb[(size_t(y) * in.width + x) * 3], 3, &out.rgb[(size_t(oy) * out.width + ox) * 3]);
        }
    return out;
}

} // namespace

std::optional<SourceLook::Picture> framePicture(AVFormatContext *context, int stream, const SourceLook &look,
                                                int boxWidth, int boxHeight)
{
    const FramePtr frame = frameATenthIn(context, stream, look);
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return std::nullopt;
    // The shape it is shown in, fitted to the box as it stands once turned.
    const double shape = look.aspectNum > 0 ? double(look.aspectNum) / look.aspectDen : 1.0;
    const double wide = frame->width * shape, high = frame->height;
    const bool sideways = look.turn == 90 || look.turn == 270;
    // Scaling comes before turning, so the box is laid on its side instead. For a 1920x1080 frame
    // turned by 90 and a box of 320x180, the limits are 180 by 320: it scales to 180x101 and ends
    // as 101x180.
    const double boxW = sideways ? boxHeight : boxWidth, boxH = sideways ? boxWidth : boxHeight;
    const double scale = std::min(boxW / wide, boxH / high);
    SourceLook::Picture picture;
    // A very long, thin picture could round to 0 on one side, a size that cannot be scaled to.
    picture.width = std::max(1, int(std::lround(wide * scale)));
    picture.height = std::max(1, int(std::lround(high * scale)));
    const std::vector<uint16_t> rgb = toRgb48(frame.get(), picture.width, picture.height);
    if (rgb.empty())
        return std::nullopt;
    picture.rgb = toEightBits(rgb, look.hdr);
    return look.turn || look.mirrored ? turned(picture, look.turn, look.mirrored) : picture;
}
