// SPDX-License-Identifier: GPL-3.0-or-later
// The job's reader of the probe's one-line verdict, on any line.
#include "job/OutputVerifier.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Only the one word "ok" passes an output; anything else is a problem.
    const bool ok = line.trimmed().split(u' ', Qt::SkipEmptyParts) == QStringList{QStringLiteral("ok")};
    if (OutputVerifier::describe(line).isEmpty() != ok)
        __builtin_trap();
    return 0;
}
