#pragma once

#include <QByteArray>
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
    using LineHandler = std::function<void(const QString &line)>;

    explicit OutputLines(LineHandler handler = {}) : handler_(std::move(handler)) {}

    void feed(const QByteArray &bytes);
    void finish(); // the output has ended: a last unterminated line counts
    void clear();

    const QStringList &lastLines() const { return last_; }

    static constexpr int kKeptLines = 8;
    static constexpr qsizetype kMaxLineBytes = 4 * 1024;

private:
    void emitLine();

    LineHandler handler_;
    QByteArray partial_;
    QStringList last_;
};
