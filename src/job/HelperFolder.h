// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <sys/types.h>

// Where the program's helpers (the encoder adapter, the output probe and its
// client) and its window module lie. Installed, they live in the program's
// private folder, reached from the folder of `reelwise` by a relative path so
// that any prefix works; run from the build folder or a portable folder, they
// lie beside the program.
//
// Whatever is found there runs with the user's rights (as root, root's), so a
// place is taken only when no one but root or the program file's owner can
// change it: every folder from the program's folder up to the prefix and down
// to the private folder, and the adapter itself. Never the working folder,
// $HOME or a variable of the environment.
namespace HelperFolder {

// The private folder as seen from the program's folder ("../lib/reelwise").
QString relativeToProgramFolder();

struct Choice {
    // The trusted folder to take the helpers from; empty when there is none.
    QString folder;
    // Why a place that holds helpers was turned down; empty when none was.
    QString refusal;
};

// Where a program in programFolder takes its helpers from, its file being
// owned by programOwner: the private folder when the program lies in the
// installed layout's program folder, the private folder holds the adapter
// and every folder on the way can be trusted; else beside the program, under
// the same rule.
Choice choose(const QString &programFolder, uid_t programOwner);
// The same for this process's own program file's owner.
Choice choose(const QString &programFolder);
// choose(programFolder).folder
QString forProgramFolder(const QString &programFolder);

// True when the helpers of a program in programFolder lie in its private
// folder, as they do once installed (trusted or not).
bool isInstalled(const QString &programFolder);

// Why PATH (a folder or a helper file) cannot be trusted to hold code for a
// program owned by owner: a link, another user's, or writable by its group or
// by others (a sticky folder everyone can write too). Empty when it can.
QString distrust(const QString &path, uid_t owner);

// The owner of this process's program file.
uid_t programOwner();

} // namespace HelperFolder
