// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/MediaExtensions.h"

#include "formats/FormatTables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace formats {

namespace {

// Common sound and video files (an animated GIF is a clip); still pictures
// and subtitles are left out: a folder of holiday photos is not a list of clips.
constexpr std::array kMediaExtensions{
    MediaExtension{"3g2", "mov"},       MediaExtension{"3gp", "mov"},    MediaExtension{"aac", "aac"},
    MediaExtension{"ac3", "ac3"},       MediaExtension{"aif", "aiff"},   MediaExtension{"aifc", "aiff"},
    MediaExtension{"aiff", "aiff"},     MediaExtension{"amr", "amr"},    MediaExtension{"ape", "ape"},
    MediaExtension{"asf", "asf"},       MediaExtension{"au", "au"},      MediaExtension{"avi", "avi"},
    MediaExtension{"caf", "caf"},       MediaExtension{"dts", "dts"},    MediaExtension{"dv", "dv"},
    MediaExtension{"eac3", "eac3"},     MediaExtension{"f4v", "mov"},    MediaExtension{"flac", "flac"},
    MediaExtension{"flv", "flv"},       MediaExtension{"gif", "gif"},    MediaExtension{"ivf", "ivf"},
    MediaExtension{"m1v", "mpegvideo"}, MediaExtension{"m2t", "mpegts"}, MediaExtension{"m2ts", "mpegts"},
    MediaExtension{"m2v", "mpegvideo"}, MediaExtension{"m4a", "mov"},    MediaExtension{"m4b", "mov"},
    MediaExtension{"m4v", "mov"},       MediaExtension{"mj2", "mov"},    MediaExtension{"mka", "matroska"},
    MediaExtension{"mkv", "matroska"},  MediaExtension{"mov", "mov"},    MediaExtension{"mp2", "mp3"},
    MediaExtension{"mp3", "mp3"},       MediaExtension{"mp4", "mov"},    MediaExtension{"mpa", "mp3"},
    MediaExtension{"mpc", "mpc"},       MediaExtension{"mpe", "mpeg"},   MediaExtension{"mpeg", "mpeg"},
    MediaExtension{"mpg", "mpeg"},      MediaExtension{"mts", "mpegts"}, MediaExtension{"mxf", "mxf"},
    MediaExtension{"nsv", "nsv"},       MediaExtension{"nut", "nut"},    MediaExtension{"oga", "ogg"},
    MediaExtension{"ogg", "ogg"},       MediaExtension{"ogm", "ogg"},    MediaExtension{"ogv", "ogg"},
    MediaExtension{"opus", "ogg"},      MediaExtension{"qt", "mov"},     MediaExtension{"ra", "rm"},
    MediaExtension{"rm", "rm"},         MediaExtension{"rmvb", "rm"},    MediaExtension{"snd", "au"},
    MediaExtension{"spx", "ogg"},       MediaExtension{"swf", "swf"},    MediaExtension{"tak", "tak"},
    MediaExtension{"ts", "mpegts"},     MediaExtension{"tta", "tta"},    MediaExtension{"vob", "mpeg"},
    MediaExtension{"voc", "voc"},       MediaExtension{"w64", "w64"},    MediaExtension{"wav", "wav"},
    MediaExtension{"webm", "matroska"}, MediaExtension{"wma", "asf"},    MediaExtension{"wmv", "asf"},
    MediaExtension{"wtv", "wtv"},       MediaExtension{"wv", "wv"},      MediaExtension{"y4m", "yuv4mpegpipe"},
};

// Compares whole entries of the comma-separated list, not parts of them: a plain substring search
// would find "mp" inside "mp3" and take it for an allowed demuxer.
bool demuxerAllowed(std::string_view demuxer)
{
    std::string_view list = inputFormatWhitelist();
    while (!list.empty()) {
        const size_t comma = list.find(',');
        // In the last entry no comma is found, and substr(0, npos) takes all that is left, so
        // "yuv4mpegpipe", which y4m needs, is compared like the others.
        if (list.substr(0, comma) == demuxer)
            return true;
        // Steps past the comma, so "3dostr,4xm,aa" becomes "4xm,aa". The npos case needs its own
        // branch: npos + 1 wraps to 0, which would give the same last entry again and never end
        // the loop.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

} // namespace

// The span looks into the constant table above, so it stays valid for the whole run and the caller
// owns nothing.
std::span<const MediaExtension> mediaExtensions()
{
    return kMediaExtensions;
}

bool isReadableMediaExtension(std::string_view extension)
{
    // The table is in lower case and the comparison below is exact, so "MP4" has to become "mp4"
    // first. A view cannot be changed in place, hence the copy.
    std::string lower(extension);
    // Taking the character as unsigned char matters: std::tolower is undefined for the negative
    // values that bytes above 127 have where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto it = std::find_if(kMediaExtensions.begin(), kMediaExtensions.end(),
                                 [&](const MediaExtension &m) { return m.extension == lower; });
    // The end test must come first, as an unknown extension has no row to read a demuxer from.
    // "mkv" finds "matroska", which is in the whitelist, so it is readable; "txt" has no row and
    // is not.
    return it != kMediaExtensions.end() && demuxerAllowed(it->demuxer);
}

} // namespace formats
