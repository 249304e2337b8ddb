// SPDX-License-Identifier: GPL-3.0-or-later
// The length of sound whose packets misstate it, from its decoded samples.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <optional>

// Musepack's packets each last over a second and the last one's duration
// counts its whole frame, samples or not; RealAudio 1.0 and 2.0 files stamp
// every packet with the same time. For such codecs only, the survey decodes
// the sound, which costs little next to the picture's demuxing.
class DecodedLength
{
public:
    // Nothing when the stream's codec is not one whose packets misstate
    // its length, or when no decoder opens for it.
    static std::unique_ptr<DecodedLength> forStream(const AVStream *stream);
    ~DecodedLength();
    DecodedLength(const DecodedLength &) = delete;
    DecodedLength &operator=(const DecodedLength &) = delete;

    void add(const AVPacket &packet);
    // The samples decoded, in seconds, once every packet is added.
    std::optional<double> finish();

private:
    explicit DecodedLength(AVCodecContext *decoder);
    void drain();

    AVCodecContext *decoder_;
    AVFrame *frame_;
    int64_t samples_ = 0;
};
