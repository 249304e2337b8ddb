// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/SubtitleCodecs.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

struct TextSubtitle {
    std::string_view codec;
    bool keptAsIs; // Matroska stores it unchanged ("Subtitle codec ... is not supported" otherwise)
};

constexpr std::array kTextSubtitles{
    TextSubtitle{"subrip", true}, TextSubtitle{"ass", true},   TextSubtitle{"webvtt", true},
    TextSubtitle{"ssa", false},   TextSubtitle{"text", false}, TextSubtitle{"mov_text", false},
};

const TextSubtitle *find(std::string_view codec)
{
    const auto it = std::find_if(kTextSubtitles.begin(), kTextSubtitles.end(),
                                 [&](const TextSubtitle &t) { return t.codec == codec; });
    // Points into the constant table, so the result outlives the call.
    return it == kTextSubtitles.end() ? nullptr : &*it;
}

} // namespace

bool isTextSubtitle(std::string_view codec)
{
    return find(codec) != nullptr;
}

std::string_view subtitleEncoder(std::string_view containerSubtitles, std::string_view codec)
{
    const TextSubtitle *text = find(codec);
    if (!text || containerSubtitles.empty())
        return {};
    // With "copy", "mov_text" becomes "subrip" while "ass" stays "copy". A container that names an
    // encoder, such as "webvtt", gets that name for every text codec.
    if (containerSubtitles == "copy" && !text->keptAsIs)
        return "subrip";
    // This is the caller's own view handed back, valid only as long as the characters behind
    // containerSubtitles are.
    return containerSubtitles;
}

} // namespace formats
