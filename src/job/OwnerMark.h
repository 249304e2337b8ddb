// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A mark on the files a run leaves in an output folder while it works (the
// empty reservation, a hidden temporary file where the folder cannot hold a
// nameless one): which process made it. A run that was killed cannot remove
// them; the next run in that folder removes such a file only when the mark is
// ours and names a process that is gone.
#include <string>

namespace OwnerMark {

// The mark's text for this process, for a place that keeps no attribute
// (a folder of the temporary file system): "BOOT-ID PID-NAMESPACE PID START".
std::string ownText();
// Whether a mark's text names a process of this machine and boot (and of
// this process namespace) that no longer runs.
bool namesADeadRun(const char *text);

// Marks the open file as this process's. False where the file system keeps
// no extended attributes: the file is then never taken for a stale one.
bool mark(int fd);
// Takes the mark off (a temporary file about to become the output).
void clear(int fd);
// Whether the open file carries this very process's mark.
bool isOwn(int fd);
// Whether the file NAME in the open folder is a plain file of this user,
// with no other link, marked by a process of this machine and boot (and of
// this process namespace) that no longer runs; and, with mustBeEmpty, empty.
bool isStale(int folderFd, const char *name, bool mustBeEmpty = true);
// Removes NAME when it is stale, looked at once more through the file held
// open just before the removal: a reservation written to meanwhile stays.
// True when it was removed.
bool removeIfStale(int folderFd, const char *name, bool mustBeEmpty = true);
// Removes every stale file of ours in the open folder: empty reservations,
// and hidden temporary files (".NAME-XXXXXX.EXT") whatever they hold. Once a
// folder for each process: later leftovers are met by the names a run takes.
void removeStaleOnce(int folderFd);

} // namespace OwnerMark
