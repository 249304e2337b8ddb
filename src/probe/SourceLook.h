// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the window shows of a file before it is converted: its picture's
// size, shape, rate and colours, its length, its sound and subtitle tracks,
// and one frame from about a tenth of the way in, upright and in standard
// range, no larger than the box asked for.
struct SourceLook {
    struct Sound {
        std::string codec; // FFmpeg's name: "aac", "mp3"
        int channels = 0;
        std::string layout; // "stereo", "5.1(side)"; empty when unknown
    };
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb; // width * height * 3, row by row
    };

    // The picture stream, as stored (before any turn); 0 when there is none.
    int width = 0, height = 0;
    int aspectNum = 0, aspectDen = 0; // the pixels' shape; 0 when unknown
    int rateNum = 0, rateDen = 0;     // frames a second; 0 when unknown
    int turn = 0;                     // degrees clockwise that make it upright
    bool mirrored = false;
    std::string hdr; // "pq", "hlg" or empty
    double seconds = 0;
    std::vector<Sound> sounds;
    std::vector<std::string> subtitles; // each track's codec
    std::optional<Picture> picture;     // none for sound alone, or a frame that does not decode
};

// Reads the look of `url` (opened as every reader of the probe opens it);
// none when FFmpeg cannot open it.
std::optional<SourceLook> lookAtSource(const std::string &url, const std::string &formatWhitelist, int boxWidth,
                                       int boxHeight);

// The look as the window reads it: one fact a line, then the picture's
// pixels after its "frame W H" line.
std::string writeSourceLook(const SourceLook &look);
