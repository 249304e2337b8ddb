// SPDX-License-Identifier: GPL-3.0-or-later
// What a media file holds, read with FFmpeg's libraries inside the test:
// independent of the program's own probe, and without the cost of starting
// ffprobe (it loads some two hundred libraries) for every run.
#pragma once

#include <QString>

struct Stream {
    double start = 1e18, end = -1e18;
    int packets = 0;
    bool endHasDuration = true; // ASF keeps no packet durations
    double durations = 0;       // the packets' durations added up
    bool everyDuration = true;
    bool timesStill = true; // every packet carries the first one's time
    double aspect = 0;      // display aspect ratio, pictures only
    double pixel = 1;       // pixel aspect ratio, pictures only
    double length() const { return packets ? end - start : 0; }
};

struct Media {
    Stream picture, sound; // the default-flagged of each kind, else the first; never cover art
    bool hasPicture() const { return picture.packets > 1; }
    bool hasSound() const { return sound.packets > 0; }
};

// The streams and the lengths of their packets, as ffprobe's packet list
// gives them: nothing is decoded.
Media scanMedia(const QString &path);
