#include "formats/ContainerTraits.h"

#include "formats/FormatTables.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

struct CoverRule {
    std::string_view extension;
    CoverPlace place;
};

// FFmpeg 5.1's Ogg muxer refuses picture streams, but Opus players read the
// cover from the comment that FLAC defined for it.
constexpr std::array kCoverRules{
    CoverRule{"mp3", CoverPlace::AttachedPicture},
    CoverRule{"m4a", CoverPlace::AttachedPicture},
    CoverRule{"flac", CoverPlace::AttachedPicture},
    CoverRule{"opus", CoverPlace::PictureTag},
};

} // namespace

CoverPlace coverPlace(std::string_view extension)
{
    auto it = std::find_if(kCoverRules.begin(), kCoverRules.end(),
                           [&](const CoverRule &r) { return r.extension == extension; });
    return it == kCoverRules.end() ? CoverPlace::None : it->place;
}

std::string whyNotWritable(std::string_view extension)
{
    if (const RefusedOutputRule *refused = findRefusedOutputRule(extension))
        return std::string(refused->why);
    if (!findMuxerRule(extension))
        return "no single-file format is known for it";
    return {};
}

} // namespace formats
