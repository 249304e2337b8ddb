// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/InputFacts.h"
#include "job/JobSettings.h"

#include <QString>

#include <optional>

// What an output will weigh: the bit rates a profile sets, or the video rate
// that fits a target size, with the container's overhead. Plain arithmetic
// on the job's settings and the input's length.
namespace SizeBudget {

// "25M", "1.5G", "700k", "25MB", or plain bytes; powers of 1000. Nothing
// for anything else, zero or a negative size.
std::optional<qint64> parseSize(const QString &text);

// Whether the settings write a picture whose rate a bit rate controls.
bool controlsPictureRate(const JobSettings &settings, const QString &extension);

// The sound's kbit/s as the settings encode it; 0 for an input without
// sound, nothing where the encoder chooses (no rate given, lossless).
std::optional<double> soundKbps(const JobSettings &settings, const InputFacts &input, const QString &extension);

// The container's overhead over its streams, as a fraction of them.
double overhead(const QString &extension);

// The output's estimated bytes; 0 when the settings fix no rate (a fixed
// quality, an animated GIF) and so give no honest estimate.
qint64 estimate(const JobSettings &settings, const InputFacts &input, const QString &extension);

struct Fit {
    int totalKbps = 0;   // what the size allows the whole output
    int pictureKbps = 0; // what the picture gets of it
    bool tooSmall = false;
};

// The picture's rate that brings the output to at most limitBytes.
Fit fit(qint64 limitBytes, const JobSettings &settings, const InputFacts &input, const QString &extension);

// The sound's rate a size budget counts on, and sets, where the profile gives none.
inline constexpr double kDefaultSoundKbps = 128;

// The lowest picture rate worth encoding.
inline constexpr int kMinPictureKbps = 32;

} // namespace SizeBudget
