#pragma once

// A mark on the files a run leaves in an output folder while it works (the
// empty reservation, a hidden temporary file where the folder cannot hold a
// nameless one): which process made it. A run that was killed cannot remove
// them; the next run in that folder removes such a file only when the mark is
// ours and names a process that is gone.
namespace OwnerMark {

// Marks the open file as this process's. False where the file system keeps
// no extended attributes: the file is then never taken for a stale one.
bool mark(int fd);
// Takes the mark off (a temporary file about to become the output).
void clear(int fd);
// Whether the file NAME in the open folder is an empty plain file marked by
// a process of this machine and boot that no longer runs.
bool isStale(int folderFd, const char *name);

} // namespace OwnerMark
