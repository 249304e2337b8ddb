// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/InputFacts.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <optional>

class ProbeServer;
class QProcess;

// The inputs' facts (length, picture, sound) read before their files start,
// beside the running encoders: a lane's next file then starts the moment its
// encoder ends, where a read at the start would hold every lane of the list.
// The files asked for are read several to a probe, which answers each as it
// goes. Files are known by their place in the list.
class FactsAhead : public QObject
{
    Q_OBJECT
public:
    explicit FactsAhead(QObject *parent = nullptr);
    // A read under way is stopped.
    ~FactsAhead() override;
    FactsAhead(const FactsAhead &) = delete;
    FactsAhead &operator=(const FactsAhead &) = delete;

    // The most files one probe reads.
    static constexpr int kMostPerRead = 8;

    // How long the probe may take for each file; tests shorten it.
    void setReadLimit(int ms) { limit_.setInterval(ms); }

    // Where the probe is, and the list's server, if any, for the reads from here on.
    void setProbe(const QString &helperFolder, std::shared_ptr<ProbeServer> server);

    // Asks for the file's facts, unless they are read or asked for already.
    // A file that is missing or never ends (a FIFO, a device) is not opened:
    // it has no facts.
    void request(int index, const QString &input);
    // Waits until the file asked for has its answer, as long as a read
    // may take: a list's first files start before its start returns.
    void waitFor(int index);
    bool isRequested(int index) const { return entries_.count(index) > 0; }
    bool isReady(int index) const;
    // Whether the file is still as it was when its facts were asked for.
    bool isCurrent(int index) const;
    // What was read; nothing when the probe could not read the file.
    std::optional<InputFacts> facts(int index) const;
    void forget(int index);
    // Stops the read under way and forgets every file.
    void clear();
    // A stopped probe is no hung one: the read's time limit stands still.
    void pause();
    void resume();

signals:
    // The file's facts are read, or known to be unreadable.
    void ready(int index);

private:
    struct Entry {
        QString input;
        qint64 bytes = -1;
        QDateTime modified;
        bool done = false;
        std::optional<InputFacts> facts;
    };
    void launch();
    void takeLines();
    void answer(int index, const std::optional<InputFacts> &facts);
    void readEnded();
    void stopRead();

    QString helperFolder_;
    std::shared_ptr<ProbeServer> server_;
    std::map<int, Entry> entries_;
    std::deque<int> queue_; // asked for, waiting for a probe
    QProcess *probe_ = nullptr;
    QList<int> reading_; // the files the running probe was given, in order
    int answered_ = 0;   // how many of them it has answered
    int reads_ = 0;      // the probes started: which one a late call is for
    QTimer limit_;       // for each answer
    bool paused_ = false;
    bool launchPending_ = false;
};
