// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/PassFolder.h"

#include "job/OwnerMark.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace PassFolder {

namespace {

// The names in an open folder, or nothing when it cannot be listed.
bool listNames(int folderFd, std::vector<std::string> &names)
{
    const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    while (const dirent *e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    ::closedir(dir);
    return true;
}

std::string noteOf(int folderFd)
{
    char text[512] = {};
    const int fd = ::openat(folderFd, kOwnerNote, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st = {};
    const ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, text, sizeof text - 1) : -1;
    ::close(fd);
    return n > 0 ? std::string(text, size_t(n)) : std::string();
}

// The open folder is a killed run's: this user's, with a note of an owner
// that is gone.
bool isStale(int folderFd)
{
    struct stat st = {};
    if (::fstat(folderFd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    const std::string note = noteOf(folderFd);
    return !note.empty() && OwnerMark::namesADeadRun(note.c_str());
}

// Empties the open folder of its plain files; false when anything else is in it.
bool empty(int folderFd)
{
    std::vector<std::string> names;
    if (!listNames(folderFd, names))
        return false;
    // Looked at whole first: a folder that is not only logs is left whole.
    for (const std::string &name : names) {
        struct stat st = {};
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return false;
    }
    for (const std::string &name : names)
        if (::unlinkat(folderFd, name.c_str(), 0) != 0)
            return false;
    return true;
}

bool removeIfStale(int parentFd, const char *name)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held = {}, named = {};
    // Emptied through the open folder, and its name checked to be that
    // folder still right before it goes.
    const bool removed = isStale(fd) && empty(fd) && ::fstat(fd, &held) == 0 &&
                         ::fstatat(parentFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
                         held.st_ino == named.st_ino && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
    ::close(fd);
    return removed;
}

} // namespace

std::unique_ptr<QTemporaryDir> make(const QString &parent)
{
    auto folder =
        std::make_unique<QTemporaryDir>(parent + u'/' + QLatin1String(kNamePrefix) + QStringLiteral("XXXXXX"));
    if (!folder->isValid())
        return folder;
    QFile note(folder->filePath(QLatin1String(kOwnerNote)));
    if (note.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        note.write(QByteArray::fromStdString(OwnerMark::ownText()));
    return folder;
}

int removeStale(const QString &parent)
{
    const int parentFd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return 0;
    std::vector<std::string> names;
    listNames(parentFd, names);
    int removed = 0;
    for (const std::string &name : names)
        if (name.starts_with(kNamePrefix) && removeIfStale(parentFd, name.c_str()))
            ++removed;
    ::close(parentFd);
    return removed;
}

void removeStaleOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { removeStale(); });
}

} // namespace PassFolder
