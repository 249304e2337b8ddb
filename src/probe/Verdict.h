// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "probe/MediaSurvey.h"

#include <string>

// The probe's answer is one line of the words in ipc/VerdictWords.h.

// What is wrong with the input itself, or an empty text.
std::string judgeInput(const MediaSurvey &input);

// Compares an output with the input it was made from.
std::string judgeOutput(const MediaSurvey &input, const MediaSurvey &output);

// The tolerance for one stream's length: the larger of half a second, 2% of
// the source's length and one output frame.
double lengthTolerance(double inputSeconds, double outputFrameSeconds);

// How much shorter than its source an output stream may be: one frame or
// packet, the longer of the source's and the output's, and at least the
// jitter of ordinary files (a decoder that drops a damaged frame or two at
// the end, a sound's priming counted in the input's packets). Shorter than
// that is refused whatever the tolerance above.
inline constexpr double kJitterSeconds = 0.2;
double shortTolerance(const StreamSurvey &source, const StreamSurvey &output);
