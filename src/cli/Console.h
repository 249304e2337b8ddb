// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Text to the terminal, flushed at once so progress and results interleave
// in the order they happen. A reader that went away is not an error here.
namespace Console {

void out(const QString &text);
void err(const QString &text);

// Whether standard output is a terminal (rather than a pipe or a file).
bool outIsTerminal();

} // namespace Console
