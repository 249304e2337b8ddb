// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Cuts the encoder's output into lines. FFmpeg ends its statistics with a
// carriage return only, so both CR and LF end a line. Keeps the last few
// non-empty lines for failure messages; memory stays bounded however much
// the encoder writes.
class OutputLines
{
public:
    // Called with each non-empty line, without its end and outer spaces.
    using LineHandler = std::function<void(QByteArrayView line)>;

    explicit OutputLines(LineHandler handler = {}) : handler_(std::move(handler)) {}

    void feed(const QByteArray &bytes);
    void finish(); // the output has ended: a last unterminated line counts
    void clear();

    QStringList lastLines() const;

    static constexpr int kKeptLines = 40;
    static constexpr qsizetype kMaxLineBytes = 4 * 1024;

private:
    void emitLine();

    LineHandler handler_;
    QByteArray partial_;
    QList<QByteArray> last_;
};
