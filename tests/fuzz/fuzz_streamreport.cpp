// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter's reader of the probe's stream report, on any bytes.
#include "ipc/StreamReport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto read = formats::readStreamReport(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!read)
        return 0;
    // What was accepted writes out as a report that reads back the same.
    const std::string written = formats::writeStreamReport(*read);
    const auto again = formats::readStreamReport(written);
    if (!again || formats::writeStreamReport(*again) != written || again->streams.size() != read->streams.size() ||
        again->cover.data != read->cover.data)
        __builtin_trap();
    return 0;
}
