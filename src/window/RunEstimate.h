// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the window shows of a run's progress: the share done and the time
// left, judged from the elapsed time. While work goes on, the share shown
// never falls and the time left never rises: a longer file whose length
// comes in late, or a slow start of the next one, holds the figures still
// instead of making them jump back.
class RunEstimate
{
public:
    void reset();
    // The run's share done, 0 to 1, after so many seconds.
    void update(double fraction, double elapsedSeconds);

    double fraction() const { return fraction_; }
    // Whole seconds left; -1 until there is enough to judge it by.
    int secondsLeft() const { return secondsLeft_; }
    // "42% · 1:05 left", or "42%" while the time left is not judged yet.
    QString text() const;
    // "42%", what the title shows.
    QString percentText() const;

private:
    double fraction_ = 0;
    int secondsLeft_ = -1;
};
