#pragma once

#include "conversion/ConversionStarter.h"

// How many files of a list convert at the same time when nobody says.
namespace AtOnce {

// As many as there are cores when the profile's encoder keeps one core busy;
// one at a time when it uses every core by itself, or is not known.
int automatic(const ConversionRequest &request, int cores);

// The cores of this machine, at least 1.
int machineCores();

} // namespace AtOnce
