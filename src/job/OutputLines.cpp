// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/OutputLines.h"

// Bytes after the last CR or LF wait in partial_, so a line may arrive split over several calls.
void OutputLines::feed(const QByteArray &bytes)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r') {
            partial_.append(bytes.constData() + start, i - start);
            emitLine();
            start = i + 1;
        }
    }
    partial_.append(bytes.constData() + start, bytes.size() - start);
    // A line without end keeps only its tail rather than growing for ever.
    if (partial_.size() > kMaxLineBytes)
        partial_.remove(0, partial_.size() - kMaxLineBytes);
}

void OutputLines::finish()
{
    emitLine();
}

void OutputLines::clear()
{
    partial_.clear();
    last_.clear();
}

void OutputLines::emitLine()
{
    // The LF of a CR LF pair finds nothing gathered and stops here, even when it comes in a later
    // call.
    if (partial_.isEmpty())
        return;
    // feed() trims only after its loop, so a line ended within it is cut here: of 5000 bytes the
    // last 4096 stay.
    if (partial_.size() > kMaxLineBytes)
        partial_.remove(0, partial_.size() - kMaxLineBytes);
    const QByteArray line = partial_.trimmed();
    partial_.clear();
    if (line.isEmpty())
        return;
    if (last_.size() == kKeptLines)
        last_.removeFirst();
    last_.append(line);
    // The handler's view points into the local line and is valid only during the call.
    if (handler_)
        handler_(line);
}

// Oldest first.
QStringList OutputLines::lastLines() const
{
    QStringList lines;
    for (const QByteArray &line : last_)
        lines << QString::fromUtf8(line);
    return lines;
}
