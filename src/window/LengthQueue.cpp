// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LengthQueue.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// What tells a file from the same name written over.
bool sameFile(const QFileInfo &info, qint64 size, const QDateTime &modified)
{
    // Both must match: a rewrite of equal length still shows in the time of change.
    return info.size() == size && info.lastModified() == modified;
}

} // namespace

LengthQueue::LengthQueue(QString helperFolder, QObject *parent)
    : QObject(parent), helperFolder_(std::move(helperFolder))
{
    limit_.setSingleShot(true);
    // The timer only kills the probe. The kill then arrives through finished as a crash exit, so a
    // timeout ends in finish() like other reads and is kept as read without facts.
    limit_.setInterval(kReadLimitMs);
    connect(&limit_, &QTimer::timeout, this, [this] {
        if (probe_)
            probe_->kill();
    });
}

LengthQueue::~LengthQueue()
{
    if (probe_) {
        // Disconnected first, so that the kill does not call finish() on an object being
        // destroyed.
        probe_->disconnect(this);
        probe_->kill();
        probe_->waitForFinished(1000);
    }
}

void LengthQueue::want(const QStringList &paths)
{
    // Looked at once here, not each time a figure is drawn.
    for (const QString &path : paths) {
        const auto it = known_.constFind(path);
        if (it != known_.constEnd() && sameFile(QFileInfo(path), it->size, it->modified))
            continue;
        // A changed file loses its old facts at once, so isRead() is false until the new read
        // ends. A path being read or already queued is not added twice.
        known_.remove(path);
        if (path != current_ && !queued_.contains(path)) {
            waiting_ << path;
            queued_.insert(path);
        }
    }
    next();
}

std::optional<InputFacts> LengthQueue::facts(const QString &path) const
{
    // An unknown path gives a default Entry, whose facts are empty.
    return known_.value(path).facts;
}

bool LengthQueue::isRead(const QString &path) const
{
    return known_.contains(path);
}

void LengthQueue::setPaused(bool paused)
{
    // A read under way goes on; pausing only keeps next() from starting another.
    paused_ = paused;
    next();
}

void LengthQueue::next()
{
    if (paused_ || probe_ || waiting_.isEmpty())
        return;
    current_ = waiting_.takeFirst();
    queued_.remove(current_);
    // Only a plain file: a FIFO or a device would block the probe.
    if (!QFileInfo(current_).isFile()) {
        finish(std::nullopt);
        return;
    }
    probe_ = new QProcess(this);
    connect(probe_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        const QByteArray line = probe_->readAllStandardOutput();
        finish(status == QProcess::NormalExit && code == 0 ? InputFactsReader::parse(line) : std::nullopt);
    });
    // A probe that never started emits no finished, so this is what moves the queue on. Other
    // errors are left to finished.
    connect(probe_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(std::nullopt);
    });
    InputFactsReader::start(*probe_, helperFolder_, QFileInfo(current_).absoluteFilePath());
    limit_.start();
}

void LengthQueue::finish(const std::optional<InputFacts> &facts)
{
    limit_.stop();
    if (probe_) {
        // Deleted later, because finish() can run inside one of the probe's own signals.
        probe_->disconnect(this);
        probe_->deleteLater();
        probe_ = nullptr;
    }
    const QFileInfo info(current_);
    // Failures are kept too, so an unreadable file is not probed again until its size or time
    // changes.
    known_.insert(current_, {info.size(), info.lastModified(), facts});
    // Cleared before the signal, so a slot that calls want() can queue this same path again.
    const QString path = std::exchange(current_, QString());
    emit read(path);
    next();
}
