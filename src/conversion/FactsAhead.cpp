// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/FactsAhead.h"

#include "job/InputCheck.h"
#include "job/ProbeServer.h"

#include <QFileInfo>
#include <QProcess>

#include <utility>

FactsAhead::FactsAhead(QObject *parent) : QObject(parent)
{
    limit_.setSingleShot(true);
    limit_.setInterval(InputFactsReader::kReadLimitMs);
    connect(&limit_, &QTimer::timeout, this, [this] {
        stopRead();
        readEnded();
    });
}

FactsAhead::~FactsAhead()
{
    stopRead();
}

void FactsAhead::setProbe(const QString &helperFolder, std::shared_ptr<ProbeServer> server)
{
    helperFolder_ = helperFolder;
    server_ = std::move(server);
}

void FactsAhead::request(int index, const QString &input)
{
    if (isRequested(index))
        return;
    const QFileInfo file(input);
    Entry &entry = entries_[index];
    entry.input = input;
    entry.bytes = file.size();
    entry.modified = file.lastModified();
    // As a start would: a missing input is the encoder's to report, and one
    // that blocks its reader is refused before anything opens it.
    if (!file.exists() || InputCheck::check(input).failed()) {
        entry.done = true;
        QMetaObject::invokeMethod(
            this, [this, index] { emit ready(index); }, Qt::QueuedConnection);
        return;
    }
    queue_.push_back(index);
    // Files asked for together go to one probe.
    if (!std::exchange(launchPending_, true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                launchPending_ = false;
                launch();
            },
            Qt::QueuedConnection);
}

void FactsAhead::launch()
{
    if (probe_ || queue_.empty())
        return;
    QStringList inputs;
    while (!queue_.empty() && reading_.size() < kMostPerRead) {
        const int index = queue_.front();
        queue_.pop_front();
        reading_ << index;
        inputs << entries_[index].input;
    }
    answered_ = 0;
    ++reads_;
    probe_ = new QProcess(this);
    connect(probe_, &QProcess::readyReadStandardOutput, this, &FactsAhead::takeLines);
    connect(probe_, &QProcess::finished, this, [this] {
        takeLines();
        stopRead();
        readEnded();
    });
    connect(probe_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        // No probe to read any of them with: none has facts.
        for (const int index : std::as_const(reading_))
            answer(index, std::nullopt);
        stopRead();
        // The next read starts outside this one's signal: one that fails at
        // once would otherwise nest a call for each.
        QMetaObject::invokeMethod(
            this,
            [this, read = reads_] {
                if (read == reads_ && !probe_)
                    readEnded();
            },
            Qt::QueuedConnection);
    });
    InputFactsReader::startRead(*probe_, helperFolder_, inputs, server_.get());
    if (!paused_)
        limit_.start();
}

void FactsAhead::takeLines()
{
    while (probe_ && answered_ < reading_.size() && probe_->canReadLine()) {
        const QByteArray line = probe_->readLine();
        answer(reading_[answered_++], InputFactsReader::parse(line));
        if (!paused_)
            limit_.start();
    }
}

void FactsAhead::answer(int index, const std::optional<InputFacts> &facts)
{
    const auto it = entries_.find(index);
    if (it == entries_.end() || it->second.done)
        return;
    it->second.done = true;
    it->second.facts = facts;
    emit ready(index);
}

void FactsAhead::readEnded()
{
    // The first file left unanswered is the one the probe hung or died on:
    // it has no facts; the ones after it are asked again.
    if (answered_ < reading_.size())
        answer(reading_[answered_], std::nullopt);
    for (qsizetype i = reading_.size() - 1; i > answered_; --i)
        if (entries_.count(reading_[i]) && !entries_[reading_[i]].done)
            queue_.push_front(reading_[i]);
    reading_.clear();
    answered_ = 0;
    launch();
}

void FactsAhead::stopRead()
{
    limit_.stop();
    if (!probe_)
        return;
    probe_->disconnect(this);
    // The client's end tells the probe it forked to end too.
    if (probe_->state() != QProcess::NotRunning) {
        probe_->kill();
        probe_->waitForFinished();
    }
    probe_->deleteLater();
    probe_ = nullptr;
}

void FactsAhead::waitFor(int index)
{
    // The process's signals come within its waits: the lines are taken, an
    // ended read makes way for the next.
    launch();
    while (isRequested(index) && !isReady(index) && probe_) {
        QProcess *probe = probe_;
        if (!probe->waitForReadyRead(limit_.interval()) && probe_ == probe && probe->state() != QProcess::NotRunning) {
            // No answer in time: as the limit would.
            stopRead();
            readEnded();
        }
    }
}

bool FactsAhead::isReady(int index) const
{
    const auto it = entries_.find(index);
    return it != entries_.end() && it->second.done;
}

bool FactsAhead::isCurrent(int index) const
{
    const auto it = entries_.find(index);
    if (it == entries_.end())
        return false;
    const QFileInfo file(it->second.input);
    return file.size() == it->second.bytes && file.lastModified() == it->second.modified;
}

std::optional<InputFacts> FactsAhead::facts(int index) const
{
    const auto it = entries_.find(index);
    return it != entries_.end() ? it->second.facts : std::nullopt;
}

void FactsAhead::forget(int index)
{
    entries_.erase(index);
    std::erase(queue_, index);
}

void FactsAhead::clear()
{
    stopRead();
    reading_.clear();
    answered_ = 0;
    queue_.clear();
    entries_.clear();
}

void FactsAhead::pause()
{
    paused_ = true;
    limit_.stop();
}

void FactsAhead::resume()
{
    paused_ = false;
    if (probe_)
        limit_.start();
}
