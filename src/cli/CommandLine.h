// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The headless way in: converts files with one profile, printing progress
// and one result line per file; lists the profiles; tells its version.
namespace CommandLine {

enum ExitCode { Success = 0, Failure = 1, Interrupted = 2, NoDisplay = 2 };

// Returns the exit code. The arguments are already known to be text (main
// refuses any that are not, before Qt decodes them).
int run(const QStringList &arguments);

} // namespace CommandLine
