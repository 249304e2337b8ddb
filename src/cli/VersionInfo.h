#pragma once

#include <QString>

// What `reelwise --version` prints: the program's own version and the
// FFmpeg that conversions would use.
namespace VersionInfo {

QString programVersion();

// The first line of `ffmpeg -version` for the FFmpeg found on the PATH, or
// a line saying that none was found or that it did not answer.
QString ffmpegLine();

QString text();

} // namespace VersionInfo
