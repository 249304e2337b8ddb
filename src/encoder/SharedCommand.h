// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Several files of a list in one FFmpeg run: for a short sound file FFmpeg
// spends most of its time loading its libraries, once a run. Each file's own
// command (its input, its output and what lies between) becomes one input
// and one output of the shared command, which writes every output as its
// own command would have written it.

#include <optional>
#include <string>
#include <vector>

namespace adapter {

// The one command that runs `commands` (each as the translation made it, its
// input and output pinned) as one FFmpeg run; nothing when one of them
// cannot be merged: more than one input, or a filter graph, which names
// inputs by their place.
std::optional<std::vector<std::string>> sharedCommand(const std::vector<std::vector<std::string>> &commands);

} // namespace adapter
