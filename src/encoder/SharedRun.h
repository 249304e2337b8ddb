// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adapter's run of several files of a list as one FFmpeg run
// (SharedCommand.h). The caller hands, for each file, its open input, its
// open output and the pipe its probe sends the input's streams through, as
// one "INPUT:OUTPUT:STREAMS" word each of the variable below (STREAMS -1
// when there is none). Every file's command is translated once its streams
// are known; the run ends as FFmpeg ended, and any failure is the caller's
// sign to convert the files one by one.

#include "ipc/HelperNames.h"

#include <string>
#include <vector>

namespace adapter {

inline constexpr auto kSharedRunVariable = ::Helpers::kSharedFilesVariable;

[[noreturn]] void runShared(const std::vector<std::string> &oldArgs, const std::string &workingDir, const char *files);

} // namespace adapter
