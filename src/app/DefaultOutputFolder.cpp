#include "DefaultOutputFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace DefaultOutputFolder {

namespace {

// Folders that only an installer puts programs into.
constexpr const char *kSystemProgramFolders[] = {
    "/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/local/bin", "/usr/local/sbin", "/usr/games", "/usr/local/games",
};

QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

bool writable(const QString &folder)
{
    // access() asks the kernel, so read-only mounts and ACLs count too.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

bool isInstalledFolder(const QString &programFolder)
{
    const QString folder = canonical(programFolder);
    for (const char *system : kSystemProgramFolders)
        if (folder == canonical(QString::fromLatin1(system)))
            return true;
    const QString home = QDir::homePath();
    for (const char *user : {"/bin", "/.local/bin"})
        if (folder == canonical(home + QLatin1String(user)))
            return true;
    // "cmake --install --prefix ANY" puts the desktop entry beside bin.
    return QFileInfo(folder).fileName() == QLatin1String("bin") &&
           QFileInfo::exists(folder + QStringLiteral("/../share/applications/reelwise.desktop"));
}

QString forProgramFolder(const QString &programFolder)
{
    if (!isInstalledFolder(programFolder) && writable(programFolder))
        return QDir::cleanPath(programFolder + QStringLiteral("/Media"));
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return QDir::cleanPath(videos + QStringLiteral("/Reelwise"));
}

QString ensure(const QString &programFolder)
{
    const QString folder = forProgramFolder(programFolder);
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return folder;
}

} // namespace DefaultOutputFolder
