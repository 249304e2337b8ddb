// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/OutputFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace OutputFolder {

namespace {

bool isFolder(const QByteArray &path)
{
    struct stat st = {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

Failure make(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (isFolder(QFile::encodeName(clean)))
        return {};
    // Each missing step in turn, from the top: the first one that cannot be
    // made is the one to name.
    qsizetype from = 1;
    for (;;) {
        const qsizetype slash = clean.indexOf(u'/', from);
        const QString step = slash < 0 ? clean : clean.left(slash);
        const QByteArray path = QFile::encodeName(step);
        if (!isFolder(path) && ::mkdir(path.constData(), 0777) != 0 && !(errno == EEXIST && isFolder(path)))
            return Failure::withPath(Failure::Kind::CannotMakeFolder, step, Failure::systemError(errno));
        if (slash < 0)
            return {};
        from = slash + 1;
    }
}

} // namespace OutputFolder
