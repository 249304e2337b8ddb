// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// What a start needs to know of an input before it runs: how long it is and
// whether it carries a picture and sound. Read from the header (and as far
// as FFmpeg looks for streams), never by demuxing the whole file.
struct InputLength {
    double seconds = 0;
    bool picture = false;
    bool sound = false;
};

struct AVFormatContext;

// The container's length, or its longest stream's where it gives none; 0
// when neither is known.
double headerLength(const AVFormatContext *context);

std::optional<InputLength> readInputLength(const std::string &url, const std::string &formatWhitelist);
