// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// The length a RIFF header states (an AVI's frame count, a WAVE's data size),
// read from the file's first bytes. FFmpeg's demuxers quietly shorten these
// to what the file holds, so a cut file would look whole without this.
std::optional<double> declaredByHeader(const std::string &path);
