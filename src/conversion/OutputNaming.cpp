// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/OutputNaming.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "job/OwnerMark.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace OutputNaming {

namespace {

// Only the plain space character is cut, from both ends; tabs and inner spaces stay. A name of
// nothing but spaces gives an empty text, as begin stops at end.
QString trimSpaces(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString stem(const QString &inputFileName)
{
    const qsizetype dot = inputFileName.lastIndexOf(u'.');
    // One test covers both names without a dot (-1) and names that start with their only dot (0).
    // "a.tar.gz" gives "a.tar".
    return trimSpaces(dot > 0 ? inputFileName.left(dot) : inputFileName);
}

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + u'/' + name;
}

bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone, so the link itself is asked
    // for too.
    return info.exists() || info.isSymLink();
}

Reservation reserve(const QString &folder, const QString &inputFileName, const QString &extension)
{
    const QString base = stem(inputFileName);
    // Opened once, so that every try below, and the removal of a stale file, acts on the same
    // folder even if its path is renamed meanwhile.
    const int dir = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return {{},
                Failure::withPath(Failure::Kind::CannotCreateOutput, join(folder, base + extension),
                                  Failure::systemError(errno))};
    // -1 stands for the plain name. For "clip.mov" and ".mp4" the tries are clip.mp4, clip0.mp4,
    // clip1.mp4 and so on.
    for (int number = -1; number <= kLastNumber; ++number) {
        const QString name = (number < 0 ? base : base + QString::number(number)) + extension;
        const QByteArray encoded = QFile::encodeName(name);
        // Exclusive and never through a link: what stands there stays,
        // unless it is the empty reservation of a run that was killed.
        int fd = ::openat(dir, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Kept at once, since later calls may overwrite errno.
        int error = fd < 0 ? errno : 0;
        // Another process can take the name between the removal and the second create. That create
        // is exclusive too, so it then fails with EEXIST and the next number is tried.
        if (error == EEXIST && OwnerMark::removeIfStale(dir, encoded.constData())) {
            fd = ::openat(dir, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            error = fd < 0 ? errno : 0;
        }
        if (fd >= 0) {
            // Should this run be killed, the mark lets the next run in this
            // folder remove the empty file.
            OwnerMark::mark(fd);
            ::close(fd);
            ::close(dir);
            return {join(folder, name), {}};
        }
        // Only a taken name is worth another number; other errors, such as a folder without write
        // permission, end the search.
        if (error == EEXIST)
            continue;
        ::close(dir);
        return {{},
                Failure::withPath(Failure::Kind::CannotCreateOutput, join(folder, name), Failure::systemError(error))};
    }
    ::close(dir);
    Failure none = Failure::withPath(Failure::Kind::NoFreeName, base + extension, folder);
    none.number = kLastNumber;
    return {{}, none};
}

bool isValidExtension(const QString &extension)
{
    if (extension.size() < 2 || extension.size() > 11 || extension.front() != u'.')
        return false;
    // isLetterOrNumber() accepts letters of every script, hence the ASCII bound. A second dot
    // fails, so ".tar.gz" is refused.
    return std::all_of(extension.begin() + 1, extension.end(),
                       [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

} // namespace OutputNaming
