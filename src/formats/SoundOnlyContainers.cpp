/*
 * Tells by exact match against a fixed list whether an extension stands for sound alone: "mp3" is
 * found, "MP3", ".mp3" and "ogg" are not.
 */
#include "formats/SoundOnlyContainers.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

constexpr std::array<std::string_view, 23> kSoundOnly{
    "aac", "ac3", "aif", "aifc", "aiff", "amr", "au",  "caf", "flac", "m4a", "mka", "mp2",
    "mp3", "mpa", "oga", "opus", "ra",   "snd", "voc", "w64", "wav",  "wma", "wv",
};

} // namespace

bool carriesSoundOnly(std::string_view extension)
{
    return std::find(kSoundOnly.begin(), kSoundOnly.end(), extension) != kSoundOnly.end();
}

} // namespace formats
