// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/RunEstimate.h"

#include "window/ProgressText.h"

#include <QtGlobal>
#include <cmath>

namespace {

// Below this share, or in the first second, the time left says nothing yet.
constexpr double kLeastFraction = 0.02;
constexpr double kLeastSeconds = 1.0;

} // namespace

void RunEstimate::reset()
{
    // Needed before each run, as update() only moves the share up and the time down.
    fraction_ = 0;
    secondsLeft_ = -1;
}

void RunEstimate::update(double fraction, double elapsedSeconds)
{
    fraction_ = qMax(fraction_, qBound(0.0, fraction, 1.0));
    if (fraction_ >= 1.0) {
        secondsLeft_ = 0;
        return;
    }
    if (fraction_ < kLeastFraction || elapsedSeconds < kLeastSeconds)
        return;
    const int judged = int(std::lround(elapsedSeconds * (1.0 - fraction_) / fraction_));
    // The first judgement is taken as it is, later ones only if lower: after 60, a judged 80 keeps
    // 60 and a judged 50 replaces it.
    secondsLeft_ = secondsLeft_ < 0 ? judged : qMin(secondsLeft_, judged);
}

QString RunEstimate::percentText() const
{
    return ProgressText::percent(fraction_);
}

QString RunEstimate::text() const
{
    // A finished run shows "100%" alone, not "0:00 left".
    return ProgressText::withTimeLeft(fraction_, fraction_ >= 1.0 ? -1 : secondsLeft_);
}
