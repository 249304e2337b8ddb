// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a QuickTime or MP4 file's tracks refer to a track it does not hold
// (a chapter list naming a missing text track, say): players then find
// nothing where the file points, and FFmpeg says "Referenced QT chapter track
// not found". False for files that are not of that family or cannot be read.
bool refersToMissingTrack(int fd);
