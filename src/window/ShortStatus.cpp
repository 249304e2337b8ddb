// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ShortStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ShortStatus {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ShortStatus", text);
}

// A system error reads as part of the sentence: "permission denied".
QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString shownFolder(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QString cannotWrite(const QString &folder, const QString &systemError)
{
    return tr("cannot write to %1: %2").arg(shownFolder(folder), lowerFirst(systemError));
}

// The window's own short words; empty where the job's reason is short enough.
QString shortCause(const Failure &f, const QString &outputFolder)
{
    using K = Failure::Kind;
    if (f.isCheckImpossible())
        return tr("the output could not be checked");
    switch (f.kind) {
    case K::InputDamaged:
        return tr("the input is damaged (%1 of %2 s readable)")
            .arg(Failure::secondsText(f.seconds), Failure::secondsText(f.totalSeconds));
    case K::InputBrokenOff:
        return tr("the input is damaged (it breaks off after %1 s)").arg(Failure::secondsText(f.seconds));
    case K::OutputFolderUnwritable:
        return cannotWrite(outputFolder, f.detail);
    case K::CannotSave:
    case K::CannotCreateOutput:
        return cannotWrite(QFileInfo(f.path).path(), f.detail);
    case K::CannotMakeFolder:
        return tr("cannot make the folder %1: %2").arg(shownFolder(f.path), lowerFirst(f.detail));
    case K::InputFormatUnread:
        return tr("not a format FFmpeg reads");
    case K::NotPlainFile:
        return f.reason();
    default:
        return {};
    }
}

// The cause, for a failure the window words as one; empty otherwise.
QString cause(const Failure &f, const QString &outputFolder)
{
    if (const QString why = shortCause(f, outputFolder); !why.isEmpty())
        return why;
    return f.isConversionFailure() ? f.reason() : QString();
}

} // namespace

QString reason(const Failure &failure, const QString &outputFolder)
{
    const QString why = cause(failure, outputFolder);
    return why.isEmpty() ? failure.message() : why;
}

QString of(const Failure &failure, const QString &outputFolder)
{
    // "Cancelled" and the job's other short texts stay as they are.
    const QString why = cause(failure, outputFolder);
    return why.isEmpty() ? failure.message() : tr("Failed: ") + why;
}

} // namespace ShortStatus
