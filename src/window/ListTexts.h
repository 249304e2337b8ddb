// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ListRunner;

// The window's words for a list: its status line and its details.
namespace ListTexts {

// "4 done, 1 failed", or what a cancel left.
QString summary(const ListRunner &runner);
// One line per file and, for each failure, the encoder's last lines.
QString details(const ListRunner &runner);

} // namespace ListTexts
