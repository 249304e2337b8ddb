// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SettingsFileGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace SettingsFileGuard {

namespace {

// Judges settings files by their file status and deals with the ones that cannot be used.
// isUnusable gives the verdict; setAsideUnusable then renames a rejected file, while unusable only
// lists it and leaves the disk alone. Both go on to the next path after a rejection and word each
// one as a translated notice.
QString tr(const char *text)
{
    return QCoreApplication::translate("SettingsFileGuard", text);
}

// Tries ".unusable", then ".unusable1", ".unusable2" and so on, because rename() replaces an
// existing file. exists() follows links and misses a dangling one, hence the isSymLink() test.
QString freeAsideName(const QString &path)
{
    QString candidate = path + QStringLiteral(".unusable");
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = path + QStringLiteral(".unusable%1").arg(n);
    return candidate;
}

} // namespace

// Looks at the entry, without opening it: opening a FIFO blocks.
bool isUnusable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0)
        return false; // absent: the store starts a new one
    // A link to nothing is absent too; a link to something is judged by it.
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0)
        return errno != ENOENT;
    // For a link, st now describes its target. A file of exactly kMaxBytes still passes.
    return !S_ISREG(st.st_mode) || st.st_size > kMaxBytes;
}

// Notices are appended, so those already in the caller's list stay.
QStringList unusable(const QStringList &paths, QStringList &notices)
{
    QStringList found;
    for (const QString &path : paths) {
        if (!isUnusable(path))
            continue;
        found << path;
        notices << tr("The settings file %1 could not be used; it was ignored and the defaults apply").arg(path);
    }
    return found;
}

QStringList setAsideUnusable(const QStringList &paths)
{
    QStringList notices;
    for (const QString &path : paths) {
        if (!isUnusable(path))
            continue;
        const QString aside = freeAsideName(path);
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
            notices << tr("The settings file %1 could not be used; it was kept as %2 and the defaults apply")
                           .arg(path, aside);
        else
            notices << tr("The settings file %1 could not be used or set aside; the defaults apply").arg(path);
    }
    return notices;
}

} // namespace SettingsFileGuard
