// SPDX-License-Identifier: GPL-3.0-or-later
// The encoder's output cut into lines and read for progress, on any bytes.
#include "job/OutputLines.h"
#include "job/ProgressParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ProgressParser parser;
    double last = 0;
    OutputLines lines([&](QByteArrayView line) {
        parser.addLine(line);
        const double f = parser.fraction();
        // Never backwards, never past the end.
        if (f < last || f < 0 || f > 1)
            __builtin_trap();
        last = f;
    });
    // Fed in two pieces, as a pipe may deliver it.
    const size_t half = size / 2;
    lines.feed(QByteArray(reinterpret_cast<const char *>(data), qsizetype(half)));
    lines.feed(QByteArray(reinterpret_cast<const char *>(data + half), qsizetype(size - half)));
    lines.finish();
    if (lines.lastLines().size() > OutputLines::kKeptLines)
        __builtin_trap();
    return 0;
}
