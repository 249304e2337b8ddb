#pragma once
// What an output container can hold beyond its sound and picture, and why an
// extension cannot be written at all. Extensions are lower case, without the dot.

#include <string>
#include <string_view>

namespace formats {

// How a container keeps a sound file's cover picture.
enum class CoverPlace {
    None,            // nowhere: the cover is left out
    AttachedPicture, // a picture stream marked as attached (MP3, M4A, FLAC)
    PictureTag,      // a METADATA_BLOCK_PICTURE comment (Ogg Opus)
};
CoverPlace coverPlace(std::string_view extension);

// Why FFmpeg cannot write this extension as one file, or an empty text.
std::string whyNotWritable(std::string_view extension);

} // namespace formats
