// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DefaultOutputFolder.h"

#include "job/HelperFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace DefaultOutputFolder {

namespace {

// Folders where programs are installed for everyone or for one user.
bool isBinFolder(const QString &folder, const QString &home)
{
    // Whole paths are compared, so a subfolder of /usr/bin does not match, and the caller must
    // pass a canonical path for a linked folder to be recognised.
    static const char *const systemFolders[] = {"/bin",           "/sbin",      "/usr/bin",        "/usr/sbin",
                                                "/usr/local/bin", "/usr/games", "/usr/local/games"};
    for (const char *s : systemFolders)
        if (folder == QLatin1String(s))
            return true;
    // The home folder is resolved the same way as the program's, or a home reached through a link
    // would never match. canonicalFilePath() is empty for a path that does not exist, hence the
    // fallback.
    const QString canonical = QFileInfo(home).canonicalFilePath();
    const QString h = canonical.isEmpty() ? QDir::cleanPath(home) : canonical;
    // Without the empty test, a missing home would turn "/.local/bin" at the root into a user
    // folder.
    return !h.isEmpty() && (folder == h + QStringLiteral("/bin") || folder == h + QStringLiteral("/.local/bin"));
}

QString canonical(const QString &path)
{
    const QFileInfo info(path);
    return info.canonicalFilePath().isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : info.canonicalFilePath();
}

bool installedFolder(const QString &folder, const QString &home)
{
    return isBinFolder(folder, home) || HelperFolder::isInstalled(folder);
}

} // namespace

QString forProgramFolder(const QString &programFolder, const QString &home, const QString &videos)
{
    const QString folder = canonical(programFolder);
    // access() also fails for a folder that does not exist, which then counts as not writable.
    const bool writable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    // The tests use the resolved path, but the result keeps the path as the caller spelled it.
    if (writable && !installedFolder(folder, home))
        return QDir::cleanPath(programFolder) + QStringLiteral("/Media");
    // With home "/home/u" and no videos folder this gives "/home/u/Videos/Reelwise".
    const QString base = videos.isEmpty() ? QDir::cleanPath(home) + QStringLiteral("/Videos") : videos;
    return QDir::cleanPath(base) + QStringLiteral("/Reelwise");
}

QString forProgramFolder(const QString &programFolder)
{
    return forProgramFolder(programFolder, QDir::homePath(),
                            QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
}

bool isInstalledFolder(const QString &programFolder)
{
    return isInstalledFolder(programFolder, QDir::homePath());
}

bool isInstalledFolder(const QString &programFolder, const QString &home)
{
    return installedFolder(canonical(programFolder), home);
}

QString ensure(const QString &programFolder)
{
    const QString folder = forProgramFolder(programFolder);
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return folder;
}

} // namespace DefaultOutputFolder
