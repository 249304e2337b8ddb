// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// What a pick, a drop or the command line names, as the files a list takes:
// a file as it is, a folder as its media files, found in every folder below
// it, sorted as a person reads names ("clip2" before "clip10"). A folder's
// files that FFmpeg does not read (judged by their extension, so nothing is
// opened) are counted and left out.
namespace MediaFiles {

struct Gathered {
    QStringList files;
    int skipped = 0; // a folder's files that are not media
};

Gathered gather(const QStringList &paths);

// The media files of one folder and the folders below it, sorted.
Gathered inFolder(const QString &folder);

} // namespace MediaFiles
