// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/HelperFolder.h"

#include "job/EncoderCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace HelperFolder {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("HelperFolder", text);
}

QString adapterIn(const QString &folder)
{
    return folder + u'/' + QLatin1String(EncoderCommand::kEncoderFileName);
}

// The installed layout's prefix for a program in programFolder ("/usr" for
// "/usr/bin"), or empty when the folder is not the layout's program folder.
QString prefixOf(const QString &programFolder)
{
    const QString binFolder = u'/' + QDir::cleanPath(QStringLiteral(REELWISE_INSTALL_BINDIR));
    return programFolder.endsWith(binFolder) ? programFolder.chopped(binFolder.size()) : QString();
}

// The first of the folders from `from` up to `to` (both included, `to` an
// ancestor of `from` or the same) that cannot be trusted, with why.
QString distrustOnTheWay(const QString &from, const QString &to, uid_t owner)
{
    for (QString folder = QDir::cleanPath(from);; folder = QFileInfo(folder).path()) {
        if (const QString why = distrust(folder, owner); !why.isEmpty())
            return why;
        if (folder == to || folder == QFileInfo(folder).path())
            return {};
    }
}

QString distrustOfPlace(const QString &folder, const QString &top, uid_t owner)
{
    if (const QString why = distrustOnTheWay(folder, top, owner); !why.isEmpty())
        return why;
    return distrust(adapterIn(folder), owner);
}

} // namespace

QString relativeToProgramFolder()
{
    return QStringLiteral(REELWISE_HELPERS_FROM_PROGRAM);
}

bool isInstalled(const QString &programFolder)
{
    const QString privateFolder = QDir::cleanPath(programFolder + u'/' + relativeToProgramFolder());
    return QFileInfo(adapterIn(privateFolder)).isFile();
}

QString distrust(const QString &path, uid_t owner)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return tr("%1 cannot be checked: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode))
        return tr("%1 is a link").arg(path);
    if (st.st_uid != 0 && st.st_uid != owner)
        return tr("%1 belongs to another user").arg(path);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return tr("%1 can be written by other users").arg(path);
    return {};
}

uid_t programOwner()
{
    struct stat st = {};
    return ::stat("/proc/self/exe", &st) == 0 ? st.st_uid : ::geteuid();
}

Choice choose(const QString &programFolder, uid_t owner)
{
    // A real path: a link to the program must not lead the look-up elsewhere.
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(programFolder) : canonical;
    Choice choice;
    // The private folder first: a stale adapter left beside an installed
    // program by an older install is never the one that runs.
    if (const QString prefix = prefixOf(folder); !prefix.isEmpty() && isInstalled(folder)) {
        const QString privateFolder = QDir::cleanPath(folder + u'/' + relativeToProgramFolder());
        QString why = distrustOnTheWay(folder, prefix, owner);
        if (why.isEmpty())
            why = distrustOfPlace(privateFolder, prefix, owner);
        if (why.isEmpty())
            return {privateFolder, {}};
        choice.refusal = tr("helpers in %1 not used: %2").arg(privateFolder, why);
    }
    if (!QFileInfo::exists(adapterIn(folder)) && distrust(folder, owner).isEmpty()) {
        // Nothing to run here: a missing adapter is reported as such.
        choice.folder = folder;
        return choice;
    }
    if (const QString why = distrustOfPlace(folder, folder, owner); why.isEmpty())
        choice.folder = folder;
    else if (choice.refusal.isEmpty())
        choice.refusal = tr("helpers in %1 not used: %2").arg(folder, why);
    else
        choice.refusal += u'\n' + tr("helpers in %1 not used: %2").arg(folder, why);
    return choice;
}

Choice choose(const QString &programFolder)
{
    return choose(programFolder, programOwner());
}

QString forProgramFolder(const QString &programFolder)
{
    return choose(programFolder).folder;
}

} // namespace HelperFolder
