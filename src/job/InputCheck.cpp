// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/InputCheck.h"

#include <QFile>

#include <sys/stat.h>

namespace InputCheck {

// Turns a stat result into a verdict: check() follows links, passes a regular file as an empty
// Failure and hands other modes to typeOf(), which has no test for a regular file and would call
// one Other.
Failure::FileType typeOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return Failure::FileType::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Failure::FileType::Device;
    if (S_ISDIR(mode))
        return Failure::FileType::Folder;
    if (S_ISSOCK(mode))
        return Failure::FileType::Socket;
    return Failure::FileType::Other;
}

Failure check(const QString &path)
{
    struct stat st = {};
    // Any stat failure counts as not found, even a folder that may not be searched.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Failure::withPath(Failure::Kind::InputNotFound, path);
    if (S_ISREG(st.st_mode))
        return {};
    Failure f = Failure::withPath(Failure::Kind::NotPlainFile, path);
    f.fileType = typeOf(st.st_mode);
    return f;
}

} // namespace InputCheck
