#pragma once

#include <QStringList>

// The headless way in: converts one file with one profile, printing progress,
// and exits 0 on success, 1 on failure, 2 when interrupted.
namespace CommandLine {

enum ExitCode { Success = 0, Failure = 1, Interrupted = 2 };

// Returns the exit code.
int run(const QStringList &arguments);

} // namespace CommandLine
