// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/StreamChoice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What demuxing a whole file shows: per stream, the span its packets'
// timestamps cover, and whether those timestamps kept increasing. Lengths
// come from packets only, never from a header's or a tag's claim; a
// header's claim is kept apart as the declared length.
using formats::StreamKind;

struct StreamSurvey {
    StreamKind kind = StreamKind::Other;
    bool attachedPicture = false; // cover art: one picture, no time
    int64_t packets = 0;
    double start = 0; // seconds
    double end = 0;   // seconds: the latest timestamp plus its packet's duration
    bool increasing = true;
    double firstBackwardsAt = 0; // seconds, where the order first broke
    // Gaps between one packet's end and the next one's start (a stretch of
    // sound or picture missing from the input), added up, and the first.
    double holeSeconds = 0;
    double firstHoleAt = 0;
    // Sound whose first packets do not decode: where, in seconds, the
    // first packet that does starts (nothing when the first one decodes).
    std::optional<double> decodesFrom;

    double length() const { return packets ? end - start : 0; }
    // One picture: nothing to measure a length by.
    bool still() const { return kind == StreamKind::Picture && (attachedPicture || packets <= 1); }
    // How long one packet lasts on average (a frame, for pictures).
    double frameSeconds() const { return packets > 0 ? length() / double(packets) : 0; }
};

struct MediaSurvey {
    std::string error; // the file could not be opened; nothing else is set
    std::vector<StreamSurvey> streams;
    int bestPicture = -1; // the streams the encoder takes (see StreamChoice.h)
    int bestSound = -1;
    bool timelessFormat = false; // a single-picture format (PNG, JPEG, ...)
    std::optional<double> declaredSeconds;
    // Where reading broke off: a cut packet, a read error, a partial
    // container packet at the end.
    bool brokenOff = false;
    // A track refers to one the file does not hold (see TrackReferences.h).
    bool missingTrackReference = false;

    // From the earliest start to the latest end over the streams read.
    double readableSeconds() const;
    // The earliest start over the streams read, in seconds.
    double startSeconds() const;
    const StreamSurvey *picture() const { return bestPicture >= 0 ? &streams[size_t(bestPicture)] : nullptr; }
    const StreamSurvey *sound() const { return bestSound >= 0 ? &streams[size_t(bestSound)] : nullptr; }
};

// How a file's streams are learnt before its packets are read: by decoding
// the first of them, as FFmpeg does for any input, or, for an output we just
// wrote, from its header wherever that names each stream's kind and a
// picture's frame rate: the packets' timestamps tell the rest.
enum class StreamInfo { Decoded, FromHeader };

// Demuxes every packet of a local file (read as a "file:" URL).
MediaSurvey surveyMedia(const std::string &absolutePath, StreamInfo info = StreamInfo::Decoded);
