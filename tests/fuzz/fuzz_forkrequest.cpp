// SPDX-License-Identifier: GPL-3.0-or-later
// The probe server's reader of a client's fork request, on any packet.
#include "ipc/ForkRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto read = formats::readForkRequest(reinterpret_cast<const char *>(data), size);
    if (!read)
        return 0;
    // A request the server acts on stays within what one packet carries,
    // and writes out as the same request.
    if (read->targets.size() > size_t(formats::kForkMostFiles) || read->arguments.empty())
        __builtin_trap();
    for (const int target : read->targets)
        if (target < 0)
            __builtin_trap();
    const std::string written = formats::writeForkRequest(*read);
    const auto again = formats::readForkRequest(written.data(), written.size());
    if (!again || again->targets != read->targets || again->arguments != read->arguments ||
        again->environment != read->environment)
        __builtin_trap();
    return 0;
}
