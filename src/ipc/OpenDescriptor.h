// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

namespace formats {

// The open file a number handed down names (in an environment variable or an
// argument), when it is one of the given type (S_IFREG, S_IFIFO, S_IFSOCK);
// -1 when the text is missing or empty, not a whole number, or names no open
// file of that type.
int openDescriptor(const char *text, mode_t type);

} // namespace formats
