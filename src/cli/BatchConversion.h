#pragma once

#include "CustomSettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class InterruptWatcher;

struct BatchRequest {
    QString profileName; // a name the catalogue knows, or "Custom Format"
    QString outputFolder;
    CustomSettings custom;
    QStringList inputs;
};

// Converts the files of a command line one after another with one profile,
// printing progress, one result line per file and, for several files, a
// summary. A failure does not stop the files after it; an interrupt cancels
// the running file and starts no other.
class BatchConversion : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Cancelled, NotStarted };
    struct Result {
        QString input;
        QString output;
        Outcome outcome = Outcome::NotStarted;
        QString reason;
    };

    // programFolder holds the encoder; by default the executable's folder.
    explicit BatchConversion(BatchRequest request, QString programFolder = {}, QObject *parent = nullptr);

    // Returns the exit code.
    int run();

    const QList<Result> &results() const { return results_; }

    // 0 when every file was done, 2 when interrupted, 1 when any failed.
    static int exitCode(const QList<Result> &results);
    // "3 done, 1 failed", with the cancelled and unstarted ones when there are any.
    static QString summary(const QList<Result> &results);
    static QString resultLine(const Result &result);

private:
    Result convert(int index);

    BatchRequest request_;
    QString programFolder_;
    QList<Result> results_;
    bool interrupted_ = false;
    InterruptWatcher *watcher_ = nullptr; // while run() runs
};
