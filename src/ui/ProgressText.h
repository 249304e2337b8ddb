#pragma once

#include <QString>

namespace ProgressText {

// "42% · 1:05 left" from the fraction done and the seconds spent so far; the
// time left is left out until there is enough to judge it by.
QString format(double fraction, double elapsedSeconds);

} // namespace ProgressText
