// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/InputFacts.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <optional>

class QProcess;

// Reads the inputs' lengths with the probe in the background, one file at a
// time, and keeps what it read per file (until the file changes). The window
// never waits for it: each read ends in read(), and a paused queue starts no
// new one, so that a run has the machine to itself.
class LengthQueue : public QObject
{
    Q_OBJECT
public:
    explicit LengthQueue(QString helperFolder, QObject *parent = nullptr);
    // A read under way is stopped.
    ~LengthQueue() override;

    // Queues the files not read yet, or changed since they were read, after
    // those queued.
    void want(const QStringList &paths);
    // The file's facts as last read; nothing while not read, or when the
    // probe could not read it.
    std::optional<InputFacts> facts(const QString &path) const;
    // Whether the file was read (whatever came of it).
    bool isRead(const QString &path) const;
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Nothing queued and nothing being read.
    bool isIdle() const { return !probe_ && waiting_.isEmpty(); }

    // A probe that hangs on a strange file is given up after this.
    static constexpr int kReadLimitMs = 20000;

signals:
    void read(const QString &path);

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        std::optional<InputFacts> facts;
    };
    void next();
    void finish(const std::optional<InputFacts> &facts);

    QString helperFolder_;
    QStringList waiting_;
    QSet<QString> queued_; // waiting_'s files
    QHash<QString, Entry> known_;
    QProcess *probe_ = nullptr;
    QString current_;
    QTimer limit_;
    bool paused_ = false;
};
