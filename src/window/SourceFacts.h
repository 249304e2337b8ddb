// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QStringList>

#include <optional>

// What the output probe read of a file for the window (its --look answer):
// the picture stream as stored, its turn and colours, the length, the sound
// and subtitle tracks, and a picture of it, upright and in standard range.
struct SourceFacts {
    struct Sound {
        QString codec; // FFmpeg's name: "aac"
        int channels = 0;
        QString layout; // FFmpeg's name: "stereo"; empty when unknown
    };

    int width = 0, height = 0; // as stored; 0 for sound alone
    int aspectNum = 0, aspectDen = 0;
    int rateNum = 0, rateDen = 0;
    int turn = 0; // degrees clockwise that make it upright
    QString hdr;  // "pq", "hlg" or empty
    double seconds = 0;
    QList<Sound> sounds;
    QStringList subtitles;
    QImage picture; // null when there is none

    bool hasPicture() const { return width > 0 && height > 0; }

    // The probe's answer; none when it is not one.
    static std::optional<SourceFacts> parse(const QByteArray &answer);
};
