// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/ConversionStarter.h"

// How many files of a list convert at the same time when nobody says.
namespace AtOnce {

// As many as there are cores when the profile's encoder keeps one core busy;
// one at a first when it spreads over several cores, or is not known.
int automatic(const ConversionRequest &request, int cores);

// How many at most: an encoder that spreads over cores keeps them all busy
// at large frames only, so its list may grow up to one file per core while
// the running encoders leave a core's share idle (mightGrow, ListRunner).
int most(const ConversionRequest &request, int cores);

// Whether the running encoders, keeping busyCores of the machine's cores
// busy, leave room for one more file.
bool roomForAnother(double busyCores, int cores);

// The idle share of the cores that another file is started for: less is
// the noise of a busy machine.
constexpr double kIdleCores = 0.2;

// The cores of this machine, at least 1.
int machineCores();

} // namespace AtOnce
