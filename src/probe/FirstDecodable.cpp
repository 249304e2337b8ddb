// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/FirstDecodable.h"

std::unique_ptr<FirstDecodable> FirstDecodable::forStream(const AVStream *stream)
{
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext *decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!decoder)
        return nullptr;
    if (avcodec_parameters_to_context(decoder, stream->codecpar) < 0 || avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        return nullptr;
    }
    return std::unique_ptr<FirstDecodable>(new FirstDecodable(decoder));
}

FirstDecodable::FirstDecodable(AVCodecContext *decoder) : decoder_(decoder), frame_(av_frame_alloc())
{
}

FirstDecodable::~FirstDecodable()
{
    av_frame_free(&frame_);
    avcodec_free_context(&decoder_);
}

void FirstDecodable::add(const AVPacket &packet)
{
    if (found_ || !frame_)
        return;
    // The decoder's verdict on a packet comes back from sending it or from
    // the frames that follow; a packet that decodes to nothing yet (the
    // first of an overlapping codec) is good all the same.
    int status = avcodec_send_packet(decoder_, &packet);
    while (status >= 0) {
        status = avcodec_receive_frame(decoder_, frame_);
        av_frame_unref(frame_);
    }
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
        found_ = true;
        foundAt_ = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    } else {
        refused_ = true;
    }
}

std::optional<int64_t> FirstDecodable::lateStart() const
{
    if (!found_ || !refused_ || foundAt_ == AV_NOPTS_VALUE)
        return std::nullopt;
    return foundAt_;
}
