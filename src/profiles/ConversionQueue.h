#pragma once

#include "ConversionStarter.h"

#include <QList>
#include <QObject>
#include <QStringList>

class AVC;

// Converts a list of files one after another through the same job, with the
// same profile, and keeps what became of each. Knows nothing of widgets: the
// window shows what it reports.
class ConversionQueue : public QObject
{
    Q_OBJECT
public:
    struct Result {
        enum Outcome { Done, Failed, Cancelled };
        QString input;
        QString output; // as the start named it; empty when none was named
        Outcome outcome = Failed;
        QString message; // the job's reason for a failure
        QStringList lastLines;
    };

    ConversionQueue(AVC &job, ConversionStarter &starter, QObject *parent = nullptr);

    // Starts with the first file; each request is `base` with its input.
    // False when a run is going on already, there is nothing to do, or the
    // profile is unknown (reported by notSupported).
    bool start(const QStringList &inputs, const ConversionRequest &base);
    // Stops the running file; the rest are not started.
    void cancel();

    bool isActive() const { return active_; }
    int count() const { return int(inputs_.size()); }
    int currentIndex() const { return index_; } // 0-based
    QString currentInput() const { return inputs_.value(index_); }
    const QList<Result> &results() const { return results_; }
    bool wasCancelled() const { return cancelRequested_; }

    // The share of the whole list done, with the running file at fileFraction.
    double listFraction(double fileFraction) const;

    // "4 done, 1 failed", or what a cancel left.
    QString summary() const;
    // One line per file and, for each failure, the encoder's last lines.
    QString details() const;

signals:
    void fileStarted(int index, int count, const QString &input);
    void fileEnded(int index, const ConversionQueue::Result &result);
    void notSupported(const QString &profileName);
    void finished();

private:
    void startNext();
    void onEnded(Result::Outcome outcome, const QString &message);
    void finish();

    AVC &job_;
    ConversionStarter &starter_;
    ConversionRequest base_;
    QStringList inputs_;
    QList<Result> results_;
    int index_ = -1;
    bool active_ = false;
    bool awaiting_ = false; // the current file's outcome is still to come
    bool cancelRequested_ = false;
};
