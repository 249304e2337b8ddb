// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/AtomicOutput.h"

#include "job/OwnerMark.h"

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

bool namelessAllowed = true;
AtomicOutput::CommitHook commitHook;
// The numbered names after the reserved one, as the naming of outputs goes.
constexpr int kLastNumber = 32767;

QString systemError(int error)
{
    return Failure::systemError(error);
}

QByteArray randomTag()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
    return tag;
}

QByteArray withTag(QByteArray pattern)
{
    return pattern.replace(pattern.lastIndexOf("XXXXXX"), 6, randomTag());
}

QByteArray fdLink(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// The name's identity in the folder as lstat sees it; false when it is gone
// or not a plain file.
bool plainFileAt(int folder, const QByteArray &name, struct stat &st)
{
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void AtomicOutput::step(CommitStep step)
{
    if (commitHook)
        commitHook(step);
}

void AtomicOutput::setNamelessAllowed(bool allowed)
{
    namelessAllowed = allowed;
}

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

QString AtomicOutput::temporaryPath() const
{
    return fd_ < 0 ? QString() : QString::fromLatin1(fdLink(fd_));
}

Failure AtomicOutput::begin(const QString &finalPath, bool overWrite)
{
    discard();
    saved_.clear();
    final_ = finalPath;
    overWrite_ = overWrite;
    const QFileInfo info(finalPath);
    finalName_ = QFile::encodeName(info.fileName());
    // Opened once: a link to a folder is followed now and never again.
    folder_ = ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return Failure::withDetail(Failure::Kind::OutputFolderUnopened, systemError(errno));
    // What killed runs of ours left here goes, once a folder for each process.
    OwnerMark::removeStaleOnce(folder_);

    struct stat st = {};
    reservation_ = takeReservation(st);
    if (!overWrite && !reservation_ && ::fstatat(folder_, finalName_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        discard();
        return Failure::of(Failure::Kind::OutputExists);
    }
    leftovers_.start(folder_);
    if (reservation_)
        leftovers_.watch(finalName_, st.st_dev, st.st_ino, true);

    // No name until the end: a kill, a crash or a power cut leaves nothing.
    // New files' permissions, as the umask gives them, apply here too.
    if (namelessAllowed)
        fd_ = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ >= 0)
        return {};
    if (const Failure problem = createHidden(); problem.failed()) {
        discard();
        return problem;
    }
    return {};
}

Failure AtomicOutput::createHidden()
{
    const QByteArray pattern = QFile::encodeName(QFileInfo(temporaryPattern(final_)).fileName());
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const QByteArray name = withTag(pattern);
        // Exclusive and never through a link: nothing that stood there is touched.
        fd_ = ::openat(folder_, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            hiddenName_ = name;
            if (struct stat st = {}; ::fstat(fd_, &st) == 0)
                leftovers_.watch(name, st.st_dev, st.st_ino, false);
            hidden_ = QFileInfo(final_).path() + u'/' + QFile::decodeName(name);
            // A run killed before its end leaves this name; the mark lets
            // a later run recognise it as ours and gone.
            OwnerMark::mark(fd_);
            return {};
        }
        error = errno;
    }
    return Failure::withDetail(Failure::Kind::OutputFolderUnwritable, systemError(error));
}

bool AtomicOutput::takeReservation(struct stat &st)
{
    // Held open until the end: the reservation's inode cannot be freed and
    // given to a file of someone else's while this run still relies on it.
    if (!plainFileAt(folder_, finalName_, st) || st.st_size != 0)
        return false;
    reservationFd_ =
        ::openat(folder_, finalName_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat held = {};
    if (reservationFd_ < 0 || ::fstat(reservationFd_, &held) != 0 || !sameFile(held, st)) {
        closeReservation();
        return false;
    }
    reservationMarked_ = OwnerMark::isOwn(reservationFd_);
    return true;
}

void AtomicOutput::closeReservation()
{
    if (reservationFd_ >= 0)
        ::close(reservationFd_);
    reservationFd_ = -1;
    reservation_ = false;
}

bool AtomicOutput::isReservation(const QByteArray &name) const
{
    struct stat st = {}, held = {};
    return reservation_ && plainFileAt(folder_, name, st) && ::fstat(reservationFd_, &held) == 0 &&
           sameFile(st, held) && st.st_size == 0 && (!reservationMarked_ || OwnerMark::isOwn(reservationFd_));
}

bool AtomicOutput::reservationIsIntact() const
{
    return isReservation(finalName_);
}

void AtomicOutput::setCommitHook(CommitHook hook)
{
    commitHook = std::move(hook);
}

// Gives the nameless temporary file a hidden name: a rename is the one step
// that puts a file at a name atomically. Returns 0 or the error.
int AtomicOutput::linkUnderHiddenName(const struct stat &own)
{
    const QByteArray pattern = QFile::encodeName(QFileInfo(temporaryPattern(final_)).fileName());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = withTag(pattern);
        leftovers_.watch(name, own.st_dev, own.st_ino, false);
        if (::linkat(AT_FDCWD, fdLink(fd_).constData(), folder_, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            hiddenName_ = name;
            hidden_ = QFileInfo(final_).path() + u'/' + QFile::decodeName(name);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Moves the output from its hidden name under the reserved name's stem with
// the first free number; never replaces anything. Returns 0 or the error.
int AtomicOutput::placeUnderFreeName()
{
    const QString name = QFile::decodeName(finalName_);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = -1; number <= kLastNumber; ++number) {
        const QByteArray candidate =
            number < 0 ? finalName_ : QFile::encodeName(stem + QString::number(number) + extension);
        if (::renameat2(folder_, hiddenName_.constData(), folder_, candidate.constData(), RENAME_NOREPLACE) == 0) {
            saved_ = QFileInfo(final_).path() + u'/' + QFile::decodeName(candidate);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Swaps the output and the reservation in one step, then looks at what came
// out: only this run's own empty reservation may go. Anything else (a file
// someone put at the name, the reservation written to) is swapped back, and
// the output takes the next free name. Returns 0 or the error.
int AtomicOutput::replaceReservation()
{
    step(CommitStep::Named);
    if (::renameat2(folder_, hiddenName_.constData(), folder_, finalName_.constData(), RENAME_EXCHANGE) != 0)
        return errno == ENOENT ? placeUnderFreeName() : errno;
    step(CommitStep::Exchanged);
    const bool ours = isReservation(hiddenName_);
    step(CommitStep::Checked);
    if (ours && isReservation(hiddenName_)) {
        ::unlinkat(folder_, hiddenName_.constData(), 0);
        saved_ = final_;
        return 0;
    }
    if (::renameat2(folder_, hiddenName_.constData(), folder_, finalName_.constData(), RENAME_EXCHANGE) != 0)
        return errno;
    // The reservation was someone else's by now: it is left as it is.
    closeReservation();
    return placeUnderFreeName();
}

Failure AtomicOutput::commit()
{
    struct stat own = {}, st = {};
    const bool intact = ::fstat(fd_, &own) == 0 && S_ISREG(own.st_mode) &&
                        (hiddenName_.isEmpty() || (plainFileAt(folder_, hiddenName_, st) && sameFile(st, own)));
    if (!intact) {
        const Failure problem = Failure::of(Failure::Kind::OutputReplaced);
        // Whatever stands at the hidden name now is not ours to remove.
        hiddenName_.clear();
        discard();
        return problem;
    }
    if (!hiddenName_.isEmpty())
        OwnerMark::clear(fd_);
    int error = hiddenName_.isEmpty() ? linkUnderHiddenName(own) : 0;
    // Only the empty file this run reserved is replaced (or, asked to
    // overwrite without a reservation, whatever stands at the name); a file
    // someone put there meanwhile stays, and the output takes the next name.
    if (error == 0 && reservation_)
        error = replaceReservation();
    else if (error == 0 && overWrite_)
        error = ::renameat(folder_, hiddenName_.constData(), folder_, finalName_.constData()) == 0 ? 0 : errno;
    else if (error == 0)
        error = placeUnderFreeName();
    if (error == 0 && saved_.isEmpty())
        saved_ = final_;
    if (error != 0) {
        const Failure problem = Failure::withPath(Failure::Kind::CannotSave, final_, systemError(error));
        discard();
        return problem;
    }
    hiddenName_.clear();
    closeReservation();
    discard();
    return {};
}

void AtomicOutput::discard()
{
    if (fd_ >= 0) {
        struct stat own = {}, st = {};
        if (!hiddenName_.isEmpty() && ::fstat(fd_, &own) == 0 && plainFileAt(folder_, hiddenName_, st) &&
            sameFile(st, own))
            ::unlinkat(folder_, hiddenName_.constData(), 0);
        ::close(fd_);
        fd_ = -1;
    }
    hiddenName_.clear();
    hidden_.clear();
    if (reservationIsIntact())
        ::unlinkat(folder_, finalName_.constData(), 0);
    closeReservation();
    leftovers_.stop();
    if (folder_ >= 0) {
        ::close(folder_);
        folder_ = -1;
    }
}
