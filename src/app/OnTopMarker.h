// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the empty "OnTop" file that keeps the window above others is looked
// for: beside the program in a portable or build folder, which is the
// program's own; in the user's configuration folder (beside Reelwise.ini)
// once installed, where the program's folder is everyone's.
namespace OnTopMarker {

// For a program in programFolder; home is the user's home folder and
// configFolder the folder that holds Reelwise.ini.
QString path(const QString &programFolder, const QString &home, const QString &configFolder);

// The same for this user, with the folders Qt reports.
QString path(const QString &programFolder);

} // namespace OnTopMarker
