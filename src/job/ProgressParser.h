// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <optional>

// Reads FFmpeg's own figures from its output lines: the input's duration from
// the "Duration:" line, the position from the "time=" statistics or from the
// machine-readable "out_time" lines. The fraction done never goes backwards
// and never passes 1. For an encode in two passes the adapter announces each
// ("avformat.dll: pass 2 of 2"), and each pass is its share of the whole.
class ProgressParser
{
public:
    // Returns true when the fraction or its being known changed.
    bool addLine(QStringView line);
    // The same for a line of raw output; most lines are passed over unread.
    bool addLine(QByteArrayView line);

    // The length, known before the lines come: their "Duration:" is then
    // passed over (a run of several files names each file's).
    void setDuration(double seconds)
    {
        if (seconds > 0)
            duration_ = seconds;
    }
    bool known() const { return duration_ > 0; }
    double fraction() const { return fraction_; }
    std::optional<double> durationSeconds() const;

    // "[-]HH:MM:SS[.frac]" in seconds; nullopt for "N/A" or anything else.
    static std::optional<double> parseClock(QStringView text);

private:
    bool setPosition(double seconds);
    bool startPass(QStringView line);

    double duration_ = -1; // -1: not seen yet, 0: seen but not available
    double position_ = 0;
    double fraction_ = 0;
    int pass_ = 0; // the passes before this one
    int passes_ = 1;
};
