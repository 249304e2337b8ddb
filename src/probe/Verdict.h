#pragma once

#include "probe/MediaSurvey.h"

#include <string>

// The probe's answer, one line of words the job turns into a message:
//   ok
//   damaged READABLE DECLARED        the input's header promises more than it holds
//   brokenoff READABLE               the input breaks off, no length declared
//   unreadable input|output MESSAGE  a file cannot be opened
//   nostream                         the output carries no picture and no sound
//   length picture|sound OUT IN      an output stream's length is not its source's
//   backwards picture|sound AT       an output stream's timestamps stop increasing
//   unmatched picture|sound          an output stream the input has no source for
//   hole picture|sound SECONDS AT    the input's stream lacks a stretch, which the output lacks too
// Seconds are written with a point and three decimals.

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
