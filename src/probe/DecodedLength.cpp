// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/DecodedLength.h"

#include <algorithm>

namespace {

// Only streams of these codecs are decoded to be measured; for others forStream() returns null.
constexpr AVCodecID kMisstatedLength[] = {
    AV_CODEC_ID_MUSEPACK7,
    AV_CODEC_ID_MUSEPACK8,
    AV_CODEC_ID_RA_144,
    AV_CODEC_ID_RA_288,
};

} // namespace

std::unique_ptr<DecodedLength> DecodedLength::forStream(const AVStream *stream)
{
    const AVCodecParameters *parameters = stream->codecpar;
    if (std::find(std::begin(kMisstatedLength), std::end(kMisstatedLength), parameters->codec_id) ==
        std::end(kMisstatedLength))
        return nullptr;
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    AVCodecContext *decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!decoder)
        return nullptr;
    if (avcodec_parameters_to_context(decoder, parameters) < 0 || avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        return nullptr;
    }
    // The object owns the decoder from here on and frees it in its destructor.
    return std::unique_ptr<DecodedLength>(new DecodedLength(decoder));
}

DecodedLength::DecodedLength(AVCodecContext *decoder) : decoder_(decoder), frame_(av_frame_alloc())
{
}

DecodedLength::~DecodedLength()
{
    av_frame_free(&frame_);
    avcodec_free_context(&decoder_);
}

void DecodedLength::drain()
{
    // Ends when the decoder wants more input, has been flushed or fails. The frame may be null if
    // its allocation failed; then nothing is counted.
    while (frame_ && avcodec_receive_frame(decoder_, frame_) >= 0) {
        // Counted per channel, so the sum needs no division by the number of channels.
        samples_ += frame_->nb_samples;
        av_frame_unref(frame_);
    }
}

void DecodedLength::add(const AVPacket &packet)
{
    // A packet that does not decode adds nothing: it is not heard either.
    if (avcodec_send_packet(decoder_, &packet) == AVERROR(EAGAIN)) {
        // A full decoder has refused the packet: its frames are taken out first, then the same
        // packet is sent again.
        drain();
        avcodec_send_packet(decoder_, &packet);
    }
    drain();
}

std::optional<double> DecodedLength::finish()
{
    // The null packet makes the decoder give up the frames it still holds. It takes no packets
    // afterwards, so this comes once, after the last add().
    avcodec_send_packet(decoder_, nullptr);
    drain();
    if (decoder_->sample_rate <= 0 || samples_ == 0)
        return std::nullopt;
    // 88200 samples at 44100 Hz give 2 s.
    return double(samples_) / decoder_->sample_rate;
}
