// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Containers.h"

#include "formats/FormatTables.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

using enum CoverPlace;

// Mobile phones' players of the 3GPP era take constant rates of 30 at most.
constexpr ContainerRule k3gpp{
    .defaultAudio = "amr_nb", .constantFrameRate = true, .maxFrameRate = "30", .noBFrames = true};
// The MPEG program stream carries MPEG sound, not AAC.
constexpr ContainerRule kProgramStream{.audioSwaps = "aac=mp2", .constantFrameRate = true, .maxFrameRate = "30"};
// No packet keeps its duration: a player guesses the last frame's length, a
// full second at 1 frame a second; at 10 at most a tenth.
constexpr ContainerRule kAsf{
    .constantFrameRate = true, .maxFrameRate = "60", .minFrameRate = "10", .millisecondClock = true};
constexpr ContainerRule kQuickTime{.defaultVideo = "libx264", .maxFrameRate = "60"};

// Packets of a RealMedia file stay under 64 kB: a bounded rate buffer keeps
// every frame smaller than that. Under about 6 frames a second one frame's
// share of the bit rate overflows RealVideo's rate buffer ("VBV buffer too
// small").
constexpr ContainerRule kRealMedia{.constantFrameRate = true,
                                   .maxFrameRate = "30",
                                   .minFrameRate = "10",
                                   .wholeFrameRate = true,
                                   .noBFrames = true,
                                   .videoLimits = "-maxrate 6M -bufsize 480k"};

// A sound whose timestamps jitter (Vorbis from WebM) leaves gaps that the AVI
// muxer fills with empty chunks, which the AAC decoder refuses.
constexpr ContainerRule kAvi{
    .constantFrameRate = true, .maxFrameRate = "60", .noBFrames = true, .continuousSound = true};

// One row per extension. Opus keeps its cover in a tag: FFmpeg 5.1's Ogg
// muxer refuses picture streams, but Opus players read the cover from the
// comment that FLAC defined for it.
constexpr std::array kContainers{
    Container{.extension = "3g2",
              .muxer = "3g2",
              .ffmpegVideo = "h263",
              .openable = true,
              .overhead = 0.02,
              .adapter = k3gpp},
    Container{.extension = "3gp",
              .muxer = "3gp",
              .ffmpegVideo = "h263",
              .openable = true,
              .overhead = 0.02,
              .adapter = k3gpp},
    Container{.extension = "aac", .muxer = "adts", .soundOnly = true, .openable = true},
    Container{.extension = "ac3", .muxer = "ac3", .soundOnly = true},
    Container{.extension = "aif", .muxer = "aiff", .soundOnly = true},
    Container{.extension = "aifc", .muxer = "aiff", .soundOnly = true},
    Container{.extension = "aiff", .muxer = "aiff", .soundOnly = true},
    Container{.extension = "amr", .muxer = "amr", .soundOnly = true},
    // ASF keeps chapters as its markers.
    Container{.extension = "asf",
              .muxer = "asf",
              .chapters = true,
              .ffmpegVideo = "msmpeg4",
              .overhead = 0.03,
              .adapter = kAsf},
    Container{.extension = "au", .muxer = "au", .soundOnly = true},
    Container{.extension = "avi",
              .muxer = "avi",
              .ffmpegVideo = "mpeg4",
              .openable = true,
              .overhead = 0.025,
              .adapter = kAvi},
    Container{.extension = "caf", .muxer = "caf", .soundOnly = true},
    Container{.extension = "dv", .muxer = "dv", .adapter = {.constantFrameRate = true}},
    Container{.extension = "flac", .muxer = "flac", .soundOnly = true, .cover = AttachedPicture, .openable = true},
    Container{
        .extension = "flv",
        .muxer = "flv",
        .ffmpegVideo = "flv1",
        .openable = true,
        .overhead = 0.02,
        .adapter = {.videoSwaps = "h263=flv", .constantFrameRate = true, .maxFrameRate = "60", .noBFrames = true}},
    Container{.extension = "gif", .muxer = "gif", .pictureOnly = true, .ffmpegVideo = "gif"},
    Container{.extension = "ivf", .muxer = "ivf"},
    Container{.extension = "m1v", .muxer = "mpeg1video"},
    Container{.extension = "m2ts", .muxer = "mpegts", .openable = true},
    Container{.extension = "m2v", .muxer = "mpeg2video"},
    Container{.extension = "m4a",
              .muxer = "ipod",
              .soundOnly = true,
              .cover = AttachedPicture,
              .subtitles = "mov_text",
              .chapters = true,
              .openable = true},
    // The iPod's and iPhone's software names their MP4 videos so; those devices
    // play 30 frames a second at most, and show MP4's own subtitles and chapters.
    Container{.extension = "m4v",
              .muxer = "ipod",
              .subtitles = "mov_text",
              .chapters = true,
              .ffmpegVideo = "libx264",
              .openable = true,
              .overhead = 0.012,
              .adapter = {.maxFrameRate = "30"}},
    Container{.extension = "mka", .muxer = "matroska", .soundOnly = true, .chapters = true},
    Container{.extension = "mkv",
              .muxer = "matroska",
              .subtitles = "copy",
              .chapters = true,
              .ffmpegVideo = "libx264",
              .openable = true,
              .overhead = 0.01},
    Container{.extension = "mov",
              .muxer = "mov",
              .subtitles = "mov_text",
              .chapters = true,
              .ffmpegVideo = "libx264",
              .openable = true,
              .overhead = 0.012,
              .adapter = kQuickTime},
    Container{.extension = "mp2", .muxer = "mp2", .soundOnly = true},
    // MP3 keeps chapters in its ID3 tag (CHAP frames), as podcasts have them.
    Container{.extension = "mp3",
              .muxer = "mp3",
              .soundOnly = true,
              .cover = AttachedPicture,
              .chapters = true,
              .openable = true},
    Container{.extension = "mp4",
              .muxer = "mp4",
              .subtitles = "mov_text",
              .chapters = true,
              .ffmpegVideo = "libx264",
              .openable = true,
              .overhead = 0.012,
              .adapter = kQuickTime},
    Container{.extension = "mpa", .muxer = "mp2", .soundOnly = true},
    Container{.extension = "mpe", .muxer = "mpeg", .adapter = kProgramStream},
    Container{.extension = "mpeg", .muxer = "mpeg", .openable = true, .overhead = 0.04, .adapter = kProgramStream},
    Container{.extension = "mpg", .muxer = "mpeg", .openable = true, .overhead = 0.04, .adapter = kProgramStream},
    Container{.extension = "mts", .muxer = "mpegts", .openable = true},
    Container{.extension = "nut", .muxer = "nut", .chapters = true},
    Container{.extension = "oga", .muxer = "ogg", .soundOnly = true, .openable = true},
    Container{.extension = "ogg", .muxer = "ogg", .openable = true},
    Container{.extension = "ogv", .muxer = "ogg", .openable = true},
    Container{.extension = "opus",
              .muxer = "opus",
              .soundOnly = true,
              .cover = PictureTag,
              .chapters = true,
              .openable = true},
    Container{.extension = "qt", .muxer = "mov", .subtitles = "mov_text", .chapters = true, .adapter = kQuickTime},
    Container{.extension = "ra", .muxer = "rm", .soundOnly = true, .openable = true},
    Container{.extension = "rm",
              .muxer = "rm",
              .ffmpegVideo = "rv10",
              .openable = true,
              .overhead = 0.03,
              .adapter = kRealMedia},
    Container{.extension = "snd", .muxer = "au", .soundOnly = true},
    Container{.extension = "swf", .muxer = "swf", .adapter = {.constantFrameRate = true, .maxFrameRate = "30"}},
    Container{.extension = "ts", .muxer = "mpegts", .openable = true, .overhead = 0.1},
    Container{.extension = "vob", .muxer = "vob", .openable = true, .overhead = 0.04, .adapter = kProgramStream},
    Container{.extension = "voc", .muxer = "voc", .soundOnly = true},
    Container{.extension = "w64", .muxer = "w64", .soundOnly = true},
    Container{.extension = "wav", .muxer = "wav", .soundOnly = true, .openable = true},
    Container{.extension = "webm",
              .muxer = "webm",
              .subtitles = "webvtt",
              .chapters = true,
              .ffmpegVideo = "libvpx-vp9",
              .openable = true,
              .overhead = 0.01,
              .adapter = {.defaultVideo = "libvpx-vp9", .maxFrameRate = "60"}},
    Container{.extension = "wm", .muxer = "asf", .chapters = true, .adapter = kAsf},
    Container{.extension = "wma", .muxer = "asf", .soundOnly = true, .chapters = true, .openable = true},
    Container{.extension = "wmv",
              .muxer = "asf",
              .chapters = true,
              .ffmpegVideo = "msmpeg4",
              .openable = true,
              .overhead = 0.03,
              .adapter = kAsf},
    Container{.extension = "wv", .muxer = "wv", .soundOnly = true},
};

} // namespace

std::span<const Container> containers()
{
    return kContainers;
}

const Container *findContainer(std::string_view extension)
{
    auto it = std::find_if(kContainers.begin(), kContainers.end(),
                           [&](const Container &c) { return c.extension == extension; });
    return it == kContainers.end() ? nullptr : &*it;
}

const ContainerRule *findContainerRule(std::string_view extension)
{
    const Container *c = findContainer(extension);
    return c ? &c->adapter : nullptr;
}

bool isSingleFileMuxer(std::string_view muxer)
{
    return std::any_of(kContainers.begin(), kContainers.end(), [&](const Container &c) { return c.muxer == muxer; });
}

bool carriesSoundOnly(std::string_view extension)
{
    const Container *c = findContainer(extension);
    return c && c->soundOnly;
}

bool carriesPictureOnly(std::string_view extension)
{
    const Container *c = findContainer(extension);
    return c && c->pictureOnly;
}

CoverPlace coverPlace(std::string_view extension)
{
    const Container *c = findContainer(extension);
    return c ? c->cover : CoverPlace::None;
}

double overhead(std::string_view extension)
{
    const Container *c = findContainer(extension);
    return c ? c->overhead : kUnmeasuredOverhead;
}

std::string whyNotWritable(std::string_view extension)
{
    if (const RefusedOutputRule *refused = findRefusedOutputRule(extension))
        return std::string(refused->why);
    if (!findContainer(extension))
        return "no single-file format is known for it";
    return {};
}

} // namespace formats
