// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of an input's streams a conversion takes. The adapter maps exactly
// these and the output check compares the output with exactly these, so the
// rule lives here once.

#include <span>
#include <string>
#include <vector>

namespace formats {

enum class StreamKind { Picture, Sound, Other };

// What the choice needs to know of one input stream, in the input's order.
struct StreamFacts {
    StreamKind kind = StreamKind::Other;
    bool defaultFlag = false;     // the container marks it as the one to play
    bool coverArt = false;        // an attached picture: no time, not a video
    double frameRate = 0;         // pictures: frames a second, 0 when not known
    int channels = 0;             // sound
    bool channelsLabelled = true; // sound: the input says which channel is which
    std::string codec;            // FFmpeg's name of its codec ("h264", "subrip")
    // Pictures: how long the stream shows, from its first frame, where its
    // last frames are repeats FFmpeg drops (0: its packets tell).
    double heldSeconds = 0;
};

struct ChosenStreams {
    int picture = -1; // stream index, -1: none
    int sound = -1;
    int cover = -1;             // the cover art a sound-only output may carry along
    std::vector<int> subtitles; // every text subtitle track, in the input's order
};

// The picture: the default-flagged picture stream that is not cover art,
// else the first such. The sound: the default-flagged sound stream, else the
// first. The cover: the default-flagged cover art, else the first. The
// subtitles: all of them that are text, each with its own language.
ChosenStreams chooseStreams(std::span<const StreamFacts> streams);

} // namespace formats
