// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LookQueue.h"

#include "job/ChildLifetime.h"
#include "job/HelperEnvironment.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

namespace {

// A look takes a moment; a probe stuck on a strange file gives way after this.
constexpr int kReadLimitMs = 20000;
// The pictures kept at their full size; a row's small one is always kept.
constexpr int kKeptPictures = 24;

// The file as it is: another file, or the same file changed, reads anew.
QString keyOf(const QString &path)
{
    // An empty key stands for a path that is not a plain file. Such a key is never stored, so
    // lookups with it find nothing.
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return info.absoluteFilePath() + u'\n' + QString::number(info.size()) + u'\n' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

} // namespace

LookQueue::LookQueue(QString probeProgram, QSize box, QSize rowBox, QObject *parent)
    : QObject(parent), probe_(std::move(probeProgram)), box_(box), rowBox_(rowBox), pictures_(kKeptPictures)
{
}

LookQueue::~LookQueue()
{
    // As the object is going away, onFinished() must not be called by the kill.
    if (reading_) {
        reading_->disconnect(this);
        reading_->kill();
        reading_->waitForFinished();
    }
}

const LookQueue::Look *LookQueue::find(const QString &path) const
{
    const auto it = looks_.constFind(keyOf(path));
    return it == looks_.cend() ? nullptr : &*it;
}

QImage LookQueue::picture(const QString &path) const
{
    // object() also marks the picture as recently used, so those looked at lately are the last to
    // be dropped.
    const QImage *image = pictures_.object(keyOf(path));
    return image ? *image : QImage();
}

QPixmap LookQueue::rowPicture(const QString &path)
{
    // A look without a picture falls through to the blank one and is not asked for again; only a
    // file with no look is queued.
    if (const Look *look = find(path); look && !look->rowPicture.isNull())
        return look->rowPicture;
    else if (!look)
        wantRow(path);
    if (blank_.isNull()) {
        blank_ = QPixmap(rowBox_);
        blank_.fill(Qt::transparent);
    }
    return blank_;
}

void LookQueue::want(const QString &path)
{
    const QString key = keyOf(path);
    // Sound alone has no picture to read again, so its look is enough.
    const auto it = looks_.constFind(key);
    // A kept look without its picture is read again for it.
    if (key.isEmpty() || key == readingKey_ || (it != looks_.cend() && (!it->framed || pictures_.contains(key))))
        return;
    // There is one place for the file on show: a newer request replaces one still waiting.
    wanted_ = path;
    next();
}

void LookQueue::wantRow(const QString &path)
{
    if (find(path) || path == readingPath_)
        return;
    // Asking again moves the row to the end, which takeNext() serves first: after asking for A, B,
    // A the order is A, B.
    rows_.removeOne(path);
    rows_.append(path);
    next();
}

void LookQueue::start()
{
    started_ = true;
    next();
}

void LookQueue::setHeld(bool held)
{
    held_ = held;
    next();
}

QString LookQueue::takeNext()
{
    if (!wanted_.isEmpty())
        return std::exchange(wanted_, QString());
    // Rows stay queued while held. One whose look arrived meanwhile, perhaps as the file on show,
    // is dropped here.
    while (!held_ && !rows_.isEmpty()) {
        const QString path = rows_.takeLast();
        if (!find(path))
            return path;
    }
    return {};
}

void LookQueue::next()
{
    if (!started_ || reading_)
        return;
    const QString path = takeNext();
    if (path.isEmpty())
        return;
    readingPath_ = path;
    readingKey_ = keyOf(path);
    if (readingKey_.isEmpty()) {
        // Gone or not a file: nothing to read, and nothing to keep.
        readingPath_.clear();
        // Told from the event loop, so that a caller of want() or wantRow() does not get ready()
        // before its call returns. The next() there keeps the queue moving, as no process will end
        // to do it.
        QTimer::singleShot(0, this, [this, path] {
            emit ready(path);
            next();
        });
        return;
    }
    reading_ = new QProcess(this);
    reading_->setProcessEnvironment(HelperEnvironment::clean());
    // The process id is taken here in the parent; the modifier itself runs in the child, between
    // fork and exec.
    reading_->setChildProcessModifier([parent = ::getpid()] { ChildLifetime::setUp(parent, {}); });
    reading_->setStandardInputFile(QProcess::nullDevice());
    reading_->setStandardErrorFile(QProcess::nullDevice());
    connect(reading_, &QProcess::finished, this, &LookQueue::onFinished);
    // A failed start brings no finished signal, so it is passed on here; a crash or a kill is
    // followed by finished and must not be handled twice.
    connect(reading_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            onFinished();
    });
    // Tied to the process object, so the timer is dropped with it and cannot kill a later read.
    QTimer::singleShot(kReadLimitMs, reading_, [p = reading_] { p->kill(); });
    reading_->start(probe_, {QStringLiteral("--look"), QStringLiteral("file:") + QFileInfo(path).absoluteFilePath(),
                             QString::number(box_.width()), QString::number(box_.height())});
}

void LookQueue::onFinished()
{
    // Emptied first, since next() starts nothing while reading_ is set.
    QProcess *done = std::exchange(reading_, nullptr);
    std::optional<SourceFacts> facts;
    if (done->exitStatus() == QProcess::NormalExit && done->exitCode() == 0)
        facts = SourceFacts::parse(done->readAllStandardOutput());
    done->deleteLater();
    Look look;
    if (facts) {
        look.readable = true;
        look.framed = !facts->picture.isNull();
        if (look.framed) {
            look.rowPicture =
                QPixmap::fromImage(facts->picture.scaled(rowBox_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            // The cache takes ownership and deletes the oldest beyond its limit. Moving the
            // picture out of the facts keeps looks_, which has no limit, from holding the full
            // size.
            pictures_.insert(readingKey_, new QImage(std::exchange(facts->picture, QImage())));
        }
        look.facts = *facts;
    }
    // An unreadable file is stored as well, under the key taken when the read began, so it is not
    // tried again until it changes.
    looks_.insert(readingKey_, look);
    const QString path = std::exchange(readingPath_, QString());
    readingKey_.clear();
    emit ready(path);
    next();
}
