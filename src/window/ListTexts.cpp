// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ListTexts.h"

#include "conversion/ListRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace ListTexts {

namespace {

QString tr(const char *text)
{
    // A free function has no class to supply the translation context, so it is named here.
    return QCoreApplication::translate("ListTexts", text);
}

} // namespace

QString summary(const ListRunner &runner)
{
    const ListRunner::Summary s = runner.summary();
    // What is left includes the file the cancel stopped: of 10 files with 4 done and 1 failed, 5
    // are not converted.
    if (runner.wasCancelled())
        return tr("Cancelled: %1 done, %2 failed, %3 not converted")
            .arg(s.done)
            .arg(s.failed)
            .arg(s.total() - s.done - s.failed);
    return tr("%1 done, %2 failed").arg(s.done).arg(s.failed);
}

QString details(const ListRunner &runner)
{
    using Outcome = ListRunner::Outcome;
    QStringList lines;
    for (const ListRunner::Item &item : runner.items()) {
        const QString name = QFileInfo(item.input).fileName();
        switch (item.outcome) {
        case Outcome::Done:
            // Both texts go in with one arg() call, so a "%2" within a file name is not taken for
            // the place of the output.
            lines << tr("%1: saved as %2").arg(name, item.output);
            break;
        case Outcome::Cancelled:
            lines << tr("%1: cancelled").arg(name);
            break;
        case Outcome::Failed:
            lines << tr("%1: %2").arg(name, item.reason);
            for (const QString &line : item.lastLines)
                lines << QStringLiteral("    ") + line;
            break;
        // No default case, so the compiler can warn when an Outcome is added without its words
        // here.
        case Outcome::Waiting:
        case Outcome::Running:
        case Outcome::NotStarted:
            lines << tr("%1: not converted").arg(name);
            break;
        }
    }
    return lines.join(u'\n');
}

} // namespace ListTexts
