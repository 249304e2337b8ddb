// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipc/OpenDescriptor.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace formats {

int openDescriptor(const char *text, mode_t type)
{
    if (!text || !*text)
        return -1;
    char *end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    struct stat st = {};
    // "12x" stops at the x and is refused. The range is tested before fstat, so the cast to int
    // cannot cut the number down to another descriptor.
    if (*end != '\0' || fd < 0 || fd > INT_MAX || ::fstat(int(fd), &st) != 0 || (st.st_mode & S_IFMT) != type)
        return -1;
    return int(fd);
}

} // namespace formats
