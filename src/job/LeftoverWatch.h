// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <sys/types.h>

// A small child of this process that outlives it just long enough to remove
// what one run had put in its output folder (the empty reservation, a hidden
// temporary file), should this process be killed before the run ends. A
// SIGKILL gives the run no chance to clean up itself; the child learns of
// the death when the socket only this process holds the other end of closes.
//
// The parent tells it, before each step that puts a name in the folder,
// which name to watch and which file that name must still be; the child
// removes a name only when it is still that very file (and, for a
// reservation, still empty), so a name someone else took meanwhile, or the
// finished output, is never touched.
class LeftoverWatch
{
public:
    LeftoverWatch() = default;
    LeftoverWatch(const LeftoverWatch &) = delete;
    LeftoverWatch &operator=(const LeftoverWatch &) = delete;
    ~LeftoverWatch() { stop(); }

    // Starts the child, which watches names in the open folder. False when
    // it could not start (the run then goes on without it).
    bool start(int folderFd);
    // Watches NAME, which is the file DEVICE/INODE now (and must be empty
    // to be removed when mustBeEmpty). Call before the name can be left behind.
    void watch(const QByteArray &name, dev_t device, ino_t inode, bool mustBeEmpty);
    // The run has ended and cleaned up after itself: the child ends and
    // removes nothing.
    void stop();

private:
    pid_t pid_ = -1;
    int socket_ = -1;
};
