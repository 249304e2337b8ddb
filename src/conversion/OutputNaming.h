// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Failure.h"

#include <QString>

// Names the output file after the input file and makes the name unique in
// the output folder: name.ext, name0.ext, name1.ext, ... name32767.ext.
namespace OutputNaming {

inline constexpr int kLastNumber = 32767;

// The input's file name without its last extension, trimmed of spaces. A
// name whose only dot is its first character keeps it (".hidden").
QString stem(const QString &inputFileName);

// The folder and the name joined with one separator.
QString join(const QString &folder, const QString &name);

// Whether anything already stands at this path, a dangling link included.
bool isTaken(const QString &path);

// A dot and 1 to 10 ASCII letters or digits: nothing that could name another
// folder, a pattern or a protocol.
bool isValidExtension(const QString &extension);

struct Reservation {
    QString path;    // the reserved output path; empty on failure
    Failure failure; // why no name could be reserved
};

// Finds the first free name and creates it, empty and exclusively, so that
// two conversions started at once never pick the same file.
Reservation reserve(const QString &folder, const QString &inputFileName, const QString &extension);

} // namespace OutputNaming
