// SPDX-License-Identifier: GPL-3.0-or-later
// The output name derived from any input name and extension.
#include "conversion/OutputNaming.h"
#include "job/EncoderCommand.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString name = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString extension = split < 0 ? QStringLiteral(".avi") : QString::fromUtf8(bytes.mid(split + 1));
    const QString stem = OutputNaming::stem(name);
    // The stem is part of the name, trimmed of spaces, never longer.
    if (stem.size() > name.size() || stem.startsWith(u' ') || stem.endsWith(u' ') || !name.contains(stem))
        __builtin_trap();
    const QString path = OutputNaming::join(QStringLiteral("/out"), stem + extension);
    if (!path.startsWith(QStringLiteral("/out/")))
        __builtin_trap();
    // The names reach the encoder as one argument each.
    JobSettings s;
    s.SourceFile = name;
    s.DestFile = path;
    const QStringList args = EncoderCommand::arguments(s, true);
    if (args.at(1) != name || args.last() != path)
        __builtin_trap();
    return 0;
}
