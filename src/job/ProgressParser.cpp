// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/ProgressParser.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The value after `key` up to the next space or comma.
QStringView valueAfter(QStringView line, QStringView key)
{
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return {};
    // Trimmed before the scan because FFmpeg may pad a figure, as in "time= 00:00:01.00": a
    // leading space would end the scan at once with an empty value.
    QStringView rest = line.mid(at + key.size()).trimmed();
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u' ' && rest[end] != u',')
        ++end;
    return rest.left(end);
}

} // namespace

std::optional<double> ProgressParser::parseClock(QStringView text)
{
    // Minutes and seconds are not held below 60, so "00:90:00" gives 5400. The sign is applied to
    // the whole sum: "-00:01:02.5" gives -62.5.
    static const QRegularExpression re(QStringLiteral(R"(^(-?)(\d+):(\d{1,2}):(\d{1,2}(?:\.\d+)?)$)"));
    const auto m = re.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const double seconds =
        m.capturedView(2).toDouble() * 3600 + m.capturedView(3).toDouble() * 60 + m.capturedView(4).toDouble();
    return m.capturedView(1).isEmpty() ? seconds : -seconds;
}

std::optional<double> ProgressParser::durationSeconds() const
{
    if (duration_ > 0)
        return duration_;
    return std::nullopt;
}

bool ProgressParser::setPosition(double seconds)
{
    // The position is kept even while no duration is known, so that a "Duration:" line coming
    // later can be measured against it.
    position_ = std::max(position_, seconds);
    if (duration_ <= 0)
        return false;
    // In the second pass of two, 30 s of 60 s gives (1 + 0.5) / 2 = 0.75.
    const double f = (pass_ + std::clamp(position_ / duration_, 0.0, 1.0)) / passes_;
    if (f <= fraction_)
        return false;
    fraction_ = f;
    return true;
}

bool ProgressParser::startPass(QStringView line)
{
    static const QRegularExpression re(QStringLiteral(R"(^avformat\.dll: pass (\d) of (\d)$)"));
    const auto m = re.match(line.toString());
    const int pass = m.hasMatch() ? m.capturedView(1).toInt() : 0,
              passes = m.hasMatch() ? m.capturedView(2).toInt() : 0;
    if (pass < 1 || pass > passes)
        return false;
    pass_ = pass - 1;
    passes_ = passes;
    // Without this, the furthest point of the pass before would hold the new one at its end. The
    // fraction itself is kept, so it cannot drop here.
    position_ = 0;
    return setPosition(0);
}

bool ProgressParser::addLine(QByteArrayView line)
{
    // Every line this parser reads starts with one of these letters.
    line = line.trimmed();
    if (line.isEmpty() || !QByteArrayView("Dfsopa").contains(line.front()))
        return false;
    return addLine(QStringView(QString::fromUtf8(line)));
}

bool ProgressParser::addLine(QStringView line)
{
    line = line.trimmed();
    // Only the first "Duration:" counts: it is the input's.
    if (duration_ < 0 && line.startsWith(u"Duration:")) {
        const auto d = parseClock(valueAfter(line, u"Duration:"));
        // An unreadable length becomes 0, no longer -1, so that later "Duration:" lines are passed
        // over as well.
        duration_ = d && *d > 0 ? *d : 0;
        if (duration_ > 0)
            setPosition(position_);
        return duration_ > 0;
    }
    if (line.startsWith(u"out_time_us=") || line.startsWith(u"out_time_ms=")) {
        // FFmpeg writes microseconds under both names.
        bool ok = false;
        // Both names are 12 characters long with their "=".
        const double us = line.mid(12).toDouble(&ok);
        return ok && setPosition(us / 1e6);
    }
    if (line.startsWith(u"out_time=")) {
        const auto t = parseClock(line.mid(9));
        return t && setPosition(*t);
    }
    if (line.startsWith(u"avformat.dll: pass "))
        return startPass(line);
    // Completes the current pass only: at the end of pass 1 of 2 the fraction is 0.5. With no
    // duration known it stays as it was.
    if (line == u"progress=end")
        return setPosition(std::max(position_, duration_));
    if (line.contains(u"time=") && (line.startsWith(u"frame=") || line.startsWith(u"size="))) {
        const auto t = parseClock(valueAfter(line, u"time="));
        return t && setPosition(*t);
    }
    return false;
}
