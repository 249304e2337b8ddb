// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace adapter {

inline constexpr const char *kFfmpegProgram = "ffmpeg";

// Asks the FFmpeg on the PATH, once per process, which encoders it has.
bool ffmpegHasEncoder(std::string_view encoder);

} // namespace adapter
