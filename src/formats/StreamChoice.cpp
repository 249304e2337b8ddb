// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/StreamChoice.h"

#include "formats/SubtitleCodecs.h"

namespace formats {

namespace {

// The default-flagged stream that fits, else the first that fits.
template <typename Fits> int pick(std::span<const StreamFacts> streams, Fits fits)
{
    int first = -1;
    for (size_t i = 0; i < streams.size(); ++i) {
        if (!fits(streams[i]))
            continue;
        // A fitting default ends the search even after an earlier fit: with streams 0 and 1 both
        // fitting and only 1 flagged, the answer is 1.
        if (streams[i].defaultFlag)
            return int(i);
        // Remembered once, so later fits without the flag do not replace it.
        if (first < 0)
            first = int(i);
    }
    return first;
}

} // namespace

ChosenStreams chooseStreams(std::span<const StreamFacts> streams)
{
    ChosenStreams c;
    c.picture = pick(streams, [](const StreamFacts &s) { return s.kind == StreamKind::Picture && !s.coverArt; });
    c.sound = pick(streams, [](const StreamFacts &s) { return s.kind == StreamKind::Sound; });
    c.cover = pick(streams, [](const StreamFacts &s) { return s.kind == StreamKind::Picture && s.coverArt; });
    // Other also covers streams that are not subtitles, so the codec's name decides; the default
    // flag plays no part here.
    for (size_t i = 0; i < streams.size(); ++i)
        if (streams[i].kind == StreamKind::Other && isTextSubtitle(streams[i].codec))
            c.subtitles.push_back(int(i));
    return c;
}

} // namespace formats
