// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What `reelwise --version` prints: the program's own version, the FFmpeg
// that conversions would use and the helpers they would run.
namespace VersionInfo {

QString programVersion();

// The first line of `ffmpeg -version` for the FFmpeg found on the PATH, or
// a line saying that none was found or that it did not answer.
QString ffmpegLine();

// "Helpers: " and the helper programs in use, or that none can be trusted;
// then why a place that holds helpers was turned down, when one was.
QString helperLines();

QString text();

} // namespace VersionInfo
