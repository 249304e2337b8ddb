#include "window/ProgressText.h"

#include <QCoreApplication>
#include <cmath>

namespace ProgressText {

QString format(double fraction, double elapsedSeconds)
{
    return format(fraction, fraction, elapsedSeconds);
}

QString format(double fileFraction, double listFraction, double elapsedSeconds)
{
    const int percent = int(std::floor(qBound(0.0, fileFraction, 1.0) * 100));
    QString text = QStringLiteral("%1%").arg(percent);
    if (listFraction >= 0.02 && listFraction < 1.0 && elapsedSeconds >= 1.0) {
        const int left = int(std::lround(elapsedSeconds * (1.0 - listFraction) / listFraction));
        const QString clock = left >= 3600 ? QStringLiteral("%1:%2:%3")
                                                 .arg(left / 3600)
                                                 .arg(left / 60 % 60, 2, 10, QChar(u'0'))
                                                 .arg(left % 60, 2, 10, QChar(u'0'))
                                           : QStringLiteral("%1:%2").arg(left / 60).arg(left % 60, 2, 10, QChar(u'0'));
        text += QCoreApplication::translate("ProgressText", " \u00b7 %1 left").arg(clock);
    }
    return text;
}

} // namespace ProgressText
