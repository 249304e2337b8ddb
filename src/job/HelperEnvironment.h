// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>

#include <string>
#include <vector>

// The environment the helpers and FFmpeg start with: the user's, less what
// would make them read or write files the run never named. FFmpeg's own
// variables (a report file, colours forced into its log, a folder of presets,
// plug-in folders) go, and so does every REELWISE_* variable: the program sets
// the ones its helpers read itself, on every path, so that none comes from the
// user's environment.
namespace HelperEnvironment {

// Whether the variable NAME is never handed on.
bool isWithheld(const QString &name);
// This process's environment, less the withheld variables.
QProcessEnvironment clean();
// The same as "NAME=VALUE" texts, for exec in a child made by fork.
std::vector<std::string> cleanEntries();

} // namespace HelperEnvironment
