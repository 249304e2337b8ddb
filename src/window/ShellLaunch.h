// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Hands files and folders to the desktop's own opener.
namespace ShellLaunch {

// Opens the document in the program associated with its type. Returns more
// than 32 when the desktop took the request.
int OpenDocument(const QString &path, const QString &directory);

// Opens a file manager window on the folder.
bool Explore(const QString &folder);

} // namespace ShellLaunch
