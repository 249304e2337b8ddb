// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ProgressText {

// "42% · 1:05 left" from the fraction done and the seconds spent so far; the
// time left is left out until there is enough to judge it by.
QString format(double fraction, double elapsedSeconds);

// For a list of files: the percentage of the running file, and the time left
// for the whole list, judged by the share of the list done so far.
QString format(double fileFraction, double listFraction, double elapsedSeconds);

// "42%".
QString percent(double fraction);
// "42% · 1:05 left"; the percentage alone when secondsLeft is negative.
QString withTimeLeft(double fraction, int secondsLeft);

} // namespace ProgressText
