// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Failure.h"

#include <sys/types.h>

// Whether an input is a plain file, found from its status alone: opening a
// FIFO to find out would block until someone writes into it.
namespace InputCheck {

// No failure for a plain file (links followed); InputNotFound when nothing
// is there; NotPlainFile, with what it is, for a FIFO, a device, a folder or
// a socket.
Failure check(const QString &path);

// What a file of this mode is, when it is not a plain file.
Failure::FileType typeOf(mode_t mode);

} // namespace InputCheck
