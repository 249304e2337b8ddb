#include "AtomicOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AtomicOutput", text);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString randomTag()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return tag;
}

// The file's identity as lstat sees it; false when it is gone or not a plain file.
bool plainFileIdentity(const QString &path, struct stat &st)
{
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QString AtomicOutput::temporaryPattern(const QString &finalPath)
{
    const QFileInfo info(finalPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // The dot, the dash and the tag must fit in a name of 255 bytes too.
    const qsizetype room = 255 - 8 - extension.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room)
        stem.chop(1);
    return info.path() + QLatin1String("/.") + stem + QLatin1String("-XXXXXX") + extension;
}

QString AtomicOutput::begin(const QString &finalPath, bool overWrite)
{
    discard();
    final_ = finalPath;
    overWrite_ = overWrite;
    struct stat st = {};
    reservation_ = plainFileIdentity(finalPath, st) && st.st_size == 0;
    reservationInode_ = reservation_ ? st.st_ino : 0;
    if (!overWrite && QFileInfo::exists(finalPath) && !reservation_)
        return tr("the output file already exists");

    const QString pattern = temporaryPattern(finalPath);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        QString candidate = pattern;
        candidate.replace(candidate.lastIndexOf(QLatin1String("XXXXXX")), 6, randomTag());
        // Exclusive and never through a link: nothing that stood there is touched.
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::fstat(fd, &st);
            ::close(fd);
            device_ = st.st_dev;
            inode_ = st.st_ino;
            temporary_ = candidate;
            return {};
        }
        error = errno;
    }
    return tr("cannot write in the output folder: %1").arg(systemError(error));
}

QString AtomicOutput::commit()
{
    struct stat st = {};
    if (!plainFileIdentity(temporary_, st) || st.st_dev != device_ || st.st_ino != inode_) {
        const QString problem = tr("the output file was replaced while it was written");
        // Whatever stands there now is not ours to remove.
        temporary_.clear();
        discard();
        return problem;
    }
    // Permissions as any new file would get them, not the temporary's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(temporary_).constData(), 0666 & ~mask);

    const QByteArray from = QFile::encodeName(temporary_);
    const QByteArray to = QFile::encodeName(final_);
    // A rename replaces the name itself and follows no link; without
    // overwriting, only the reservation may be replaced.
    int status;
    if (overWrite_ || reservation_)
        status = ::rename(from.constData(), to.constData());
    else
        status = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (status != 0) {
        const QString problem = tr("cannot save %1: %2").arg(final_, systemError(errno));
        discard();
        return problem;
    }
    temporary_.clear();
    reservation_ = false;
    return {};
}

void AtomicOutput::discard()
{
    if (!temporary_.isEmpty()) {
        struct stat st = {};
        if (plainFileIdentity(temporary_, st) && st.st_dev == device_ && st.st_ino == inode_)
            ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
    if (reservation_) {
        struct stat st = {};
        if (plainFileIdentity(final_, st) && st.st_ino == reservationInode_ && st.st_size == 0)
            ::unlink(QFile::encodeName(final_).constData());
        reservation_ = false;
    }
}
