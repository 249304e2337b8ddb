// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ProgressText.h"

#include <QCoreApplication>
#include <cmath>

namespace ProgressText {

namespace {

QString clock(int left)
{
    // Hours appear only from 3600 seconds: 3725 gives "1:02:05", while 65 gives "1:05".
    if (left >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(left / 3600)
            .arg(left / 60 % 60, 2, 10, QChar(u'0'))
            .arg(left % 60, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(left / 60).arg(left % 60, 2, 10, QChar(u'0'));
}

} // namespace

QString format(double fraction, double elapsedSeconds)
{
    // A single file is a list of one, so both shares are the same.
    return format(fraction, fraction, elapsedSeconds);
}

QString format(double fileFraction, double listFraction, double elapsedSeconds)
{
    // A quarter done after 30 seconds leaves 30 * 0.75 / 0.25 = 90, shown as 1:30. The lower bound
    // also keeps the division away from zero.
    const bool judged = listFraction >= 0.02 && listFraction < 1.0 && elapsedSeconds >= 1.0;
    return withTimeLeft(fileFraction,
                        judged ? int(std::lround(elapsedSeconds * (1.0 - listFraction) / listFraction)) : -1);
}

QString percent(double fraction)
{
    // Rounded down, so 0.999 shows 99% and 100% waits for the end.
    return QStringLiteral("%1%").arg(int(std::floor(qBound(0.0, fraction, 1.0) * 100)));
}

QString withTimeLeft(double fraction, int secondsLeft)
{
    if (secondsLeft < 0)
        return percent(fraction);
    return percent(fraction) + QCoreApplication::translate("ProgressText", " \u00b7 %1 left").arg(clock(secondsLeft));
}

} // namespace ProgressText
