// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/SourceLook.h"

#include "probe/InputLength.h"

#include "probe/FramePicture.h"
#include "probe/OpenInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
}

#include <cmath>

namespace {

// The turn and mirror a display matrix asks for, as FFmpeg's own player
// reads it: the matrix turns counter-clockwise.
void readTurn(const AVStream *stream, SourceLook &look)
{
    const auto *matrix =
        reinterpret_cast<const int32_t *>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix)
        return;
    const double angle = av_display_rotation_get(matrix);
    // A matrix with no usable scale gives NaN, which has no meaningful rounding; turn and mirror
    // then keep their defaults.
    if (std::isnan(angle))
        return;
    // Negated to count clockwise, then rounded to the nearest quarter turn. The added 4 brings a
    // negative remainder back into 0 to 3: an angle of 90 gives -1, then 3, so 270 degrees.
    look.turn = ((int(std::lround(-angle / 90)) % 4 + 4) % 4) * 90;
    // A negative determinant is a mirror on top of the turn.
    look.mirrored = double(matrix[0]) * matrix[4] - double(matrix[1]) * matrix[3] < 0;
}

void readPicture(const AVStream *stream, SourceLook &look)
{
    const AVCodecParameters *p = stream->codecpar;
    look.width = p->width;
    look.height = p->height;
    if (p->sample_aspect_ratio.num > 0 && p->sample_aspect_ratio.den > 0) {
        look.aspectNum = p->sample_aspect_ratio.num;
        look.aspectDen = p->sample_aspect_ratio.den;
    }
    // The average rate is preferred, with r_frame_rate as the fallback. The fraction is kept
    // whole, so 30000/1001 is not rounded.
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        look.rateNum = rate.num;
        look.rateDen = rate.den;
    }
    if (p->color_trc == AVCOL_TRC_SMPTE2084)
        look.hdr = "pq";
    else if (p->color_trc == AVCOL_TRC_ARIB_STD_B67)
        look.hdr = "hlg";
    readTurn(stream, look);
}

void readSound(const AVStream *stream, SourceLook &look)
{
    SourceLook::Sound sound;
    sound.codec = avcodec_get_name(stream->codecpar->codec_id);
    sound.channels = stream->codecpar->ch_layout.nb_channels;
    char layout[64] = {};
    // With an unspecified order only the channel count is known, so the layout stays empty and
    // writeSourceLook leaves it off the line.
    if (stream->codecpar->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC &&
        av_channel_layout_describe(&stream->codecpar->ch_layout, layout, sizeof layout) > 0)
        sound.layout = layout;
    look.sounds.push_back(sound);
}

} // namespace

std::optional<SourceLook> lookAtSource(const std::string &url, const std::string &formatWhitelist, int boxWidth,
                                       int boxHeight)
{
    AVFormatContext *context = nullptr;
    if (openWhitelisted(&context, url, formatWhitelist) < 0)
        return std::nullopt;
    // From here on the context is open, so each way out has to close it.
    if (avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return std::nullopt;
    }
    SourceLook look;
    look.seconds = headerLength(context);
    const int best = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *stream = context->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        // Cover art chosen as the best video stream fails this test, so the width stays 0 and the
        // file counts as sound alone. A negative `best` matches no index; other video streams are
        // passed over.
        if (int(i) == best && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            readPicture(stream, look);
        else if (type == AVMEDIA_TYPE_AUDIO)
            readSound(stream, look);
        else if (type == AVMEDIA_TYPE_SUBTITLE)
            look.subtitles.emplace_back(avcodec_get_name(stream->codecpar->codec_id));
    }
    // A width above 0 means readPicture ran on stream `best`, so the index is valid. This comes
    // after the loop, once the turn and transfer are in `look`, and before the context is closed.
    if (look.width > 0)
        look.picture = framePicture(context, best, look, boxWidth, boxHeight);
    avformat_close_input(&context);
    return look;
}

// Facts that are unknown or absent mostly lose their line or word, but an unknown aspect or rate
// is written as 0 0 to keep the picture line at six numbers.
std::string writeSourceLook(const SourceLook &look)
{
    std::string out;
    auto line = [&out](const std::string &text) { out += text + '\n'; };
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", look.seconds);
    line(std::string("length ") + seconds);
    if (look.width > 0) {
        line("picture " + std::to_string(look.width) + ' ' + std::to_string(look.height) + ' ' +
             std::to_string(look.aspectNum) + ' ' + std::to_string(look.aspectDen) + ' ' +
             std::to_string(look.rateNum) + ' ' + std::to_string(look.rateDen));
        line("turn " + std::to_string(look.turn) + (look.mirrored ? " mirrored" : ""));
        if (!look.hdr.empty())
            line("hdr " + look.hdr);
    }
    for (const SourceLook::Sound &s : look.sounds)
        line("sound " + s.codec + ' ' + std::to_string(s.channels) + (s.layout.empty() ? "" : ' ' + s.layout));
    for (const std::string &codec : look.subtitles)
        line("subtitle " + codec);
    if (look.picture) {
        // Pixels are raw bytes and may contain a newline, so they come last and their count
        // follows from this line: "frame 320 180" precedes 320 * 180 * 3 = 172800 bytes.
        line("frame " + std::to_string(look.picture->width) + ' ' + std::to_string(look.picture->height));
        out.append(look.picture->rgb.begin(), look.picture->rgb.end());
    }
    return out;
}
