// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The output folder used when none is named. A portable or build folder keeps
// "Media" beside the program; where the program's folder is not writable, is a
// system or user bin folder, or the program is installed (its helpers in its
// private folder), it is the user's videos folder plus "Reelwise", so that
// nothing is written among installed programs.
namespace DefaultOutputFolder {

// The folder for a program in programFolder; home is the user's home folder
// and videos the user's videos folder (the desktop's own, as Qt reports it).
QString forProgramFolder(const QString &programFolder, const QString &home, const QString &videos);

// The same for this user, with the folders Qt reports.
QString forProgramFolder(const QString &programFolder);

// True when programFolder is a folder programs are installed into: a system
// or user bin folder, or one whose private helper folder is filled.
bool isInstalledFolder(const QString &programFolder);
// The same, for the user whose home folder is home.
bool isInstalledFolder(const QString &programFolder, const QString &home);

// As forProgramFolder, and created when missing; the path is returned even
// when it could not be created (the conversion then says why).
QString ensure(const QString &programFolder);

} // namespace DefaultOutputFolder
