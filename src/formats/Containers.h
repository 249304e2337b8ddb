// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every output container the program writes, one row each: the muxer, what it
// carries, what the adapter must do for it. Every reader (the adapter, the
// core count, the catalogue, the window's lists) takes a container's facts
// from here. Extensions are lower case, without the dot.

#include <span>
#include <string>
#include <string_view>

namespace formats {

// How a container keeps a sound file's cover picture.
enum class CoverPlace {
    None,            // nowhere: the cover is left out
    AttachedPicture, // a picture stream marked as attached (MP3, M4A, FLAC)
    PictureTag,      // a METADATA_BLOCK_PICTURE comment (Ogg Opus)
};

// What the adapter needs for a container beyond the codec choices.
struct ContainerRule {
    std::string_view defaultVideo{}; // the video encoder named when the profile names none
    std::string_view defaultAudio{}; // old audio codec name used when none is given
    std::string_view videoSwaps{};   // "old=new" pairs the container refuses otherwise
    std::string_view audioSwaps{};
    // Real files with variable or very high frame rates give timestamp
    // errors in containers built for a constant rate.
    bool constantFrameRate = false;
    std::string_view maxFrameRate{}; // a ceiling where the profile keeps the input's rate
    std::string_view minFrameRate{}; // a floor where the profile keeps the input's rate
    // The header holds whole frames a second (RealMedia writes the rate as
    // an integer): a fractional rate would be declared as its whole part,
    // and a player or a full decode then stumbles once a second.
    bool wholeFrameRate = false;
    // Times in milliseconds and no packet durations (ASF): the input's own
    // odd rate (a camera's 30.12) is read back as the standard rate nearest
    // it, and a full decode then finds two frames at one time, so such a rate
    // is rounded to whole frames (the NTSC rates stay).
    bool millisecondClock = false;
    bool noBFrames = false;         // the container cannot carry reordered frames
    std::string_view videoLimits{}; // options it needs whatever the quality, "-opt value ..."
    // Gaps in the sound's timestamps become empty chunks that decoders
    // refuse: the sound is made continuous first, from the start.
    bool continuousSound = false;
};

// What a container not measured is counted to add over its streams.
inline constexpr double kUnmeasuredOverhead = 0.03;

struct Container {
    std::string_view extension;
    std::string_view muxer;   // FFmpeg 5.1's muxer that writes it as exactly one file, passed with -f
    bool soundOnly = false;   // a picture is never mapped in; a sound-only input is all it needs
    bool pictureOnly = false; // it carries no sound
    CoverPlace cover = CoverPlace::None;
    std::string_view subtitles{}; // the encoder its subtitle tracks are written with; empty: none
    bool chapters = false;        // it keeps the input's chapters
    // The video encoder FFmpeg 5.1 picks when none is named, where known:
    // it decides how many cores a conversion keeps busy.
    std::string_view ffmpegVideo{};
    bool openable = false; // offered by the input dialog's default filter
    // Index, headers and packet framing over the streams' own bytes, as a
    // fraction of them: measured on FFmpeg 5.1 outputs of a few minutes.
    double overhead = kUnmeasuredOverhead;
    ContainerRule adapter{};
};

std::span<const Container> containers();
const Container *findContainer(std::string_view extension);
// The adapter's needs, or null for an extension that is no container.
const ContainerRule *findContainerRule(std::string_view extension);

bool isSingleFileMuxer(std::string_view muxer);
bool carriesSoundOnly(std::string_view extension);
bool carriesPictureOnly(std::string_view extension);
CoverPlace coverPlace(std::string_view extension);
// The container's overhead over its streams; kUnmeasuredOverhead for an
// extension that is no container.
double overhead(std::string_view extension);
// Why FFmpeg cannot write this extension as one file, or an empty text.
std::string whyNotWritable(std::string_view extension);

} // namespace formats
