// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// How the program's arguments choose between the window and the command line:
// nothing but file names (as a file manager passes them) opens the window with
// those files loaded; any option, "--profile" first of all, is the command line's.
namespace LaunchArguments {

// The files to load into the window, made absolute against currentFolder, when
// every argument after the program's name is a file name ("--" lets names that
// start with "-" follow); empty when the arguments are the command line's.
QStringList filesToOpen(const QStringList &arguments, const QString &currentFolder);

// True when the window opens: no arguments, or only file names.
bool opensWindow(const QStringList &arguments);

} // namespace LaunchArguments
