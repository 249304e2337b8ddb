// SPDX-License-Identifier: GPL-3.0-or-later
// Where a stream's first packet that decodes lies.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <optional>

// A stream that starts with packets its decoder refuses (a recording cut in
// from the middle, a damaged start) plays nothing until the first good one:
// FFmpeg drops the others, so the output's stream starts later and is
// shorter. Decoding stops at the first packet that decodes, so a sound
// stream whole from its start costs one packet.
class FirstDecodable
{
public:
    // Nothing when no decoder opens for the stream.
    static std::unique_ptr<FirstDecodable> forStream(const AVStream *stream);
    ~FirstDecodable();
    FirstDecodable(const FirstDecodable &) = delete;
    FirstDecodable &operator=(const FirstDecodable &) = delete;

    // Whether packets are still wanted: until one decodes.
    bool searching() const { return !found_; }
    void add(const AVPacket &packet);
    // The time of the first packet that decoded, in the stream's time
    // base, when any packet before it did not; nothing otherwise.
    std::optional<int64_t> lateStart() const;

private:
    explicit FirstDecodable(AVCodecContext *decoder);

    AVCodecContext *decoder_;
    AVFrame *frame_;
    bool found_ = false;
    bool refused_ = false; // a packet before the first good one did not decode
    int64_t foundAt_ = AV_NOPTS_VALUE;
};
