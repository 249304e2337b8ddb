// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/ConversionStarter.h"
#include "job/InputFacts.h"

#include <optional>

// Which files of a list go through one encoder run together (SharedEncoder):
// FFmpeg takes some 50 ms to load its libraries, the most of a short sound
// file's time. Sound outputs only, whose command has one input and no
// filter graph; never with a size to fit, whose rates are each file's own.
namespace SharedRuns {

// The most files in one run: each is started, checked and reported on its
// own, and a run that fails is done again one file at a time.
constexpr int kMostFiles = 8;
// A longer file gains little: its encode outweighs FFmpeg's start.
constexpr double kLongestSeconds = 10;
// The most seconds of input in one run, so that a run is soon over.
constexpr double kMostSeconds = 30;

// Whether the list's files may share runs at all.
bool listMayShare(const ConversionRequest &base);
// Whether a file of such a list is short enough to share one.
bool isShort(const std::optional<InputFacts> &facts);

} // namespace SharedRuns
