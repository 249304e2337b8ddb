// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/ListRunner.h"
#include "profiles/CustomSettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QEventLoop;

struct BatchRequest {
    QString profileName; // a name the catalogue knows, or "Custom Format"
    QString outputFolder;
    CustomSettings custom;
    QStringList inputs;
    int atOnce = 0;       // files converted at the same time; 0 chooses from the cores and the encoder
    qint64 sizeLimit = 0; // --max-size in bytes; 0: the profile's own rates
};

// The command line's words for a list run: progress, one result line per
// file in the order of the input and, for several files, a summary. A
// failure does not stop the files after it; an interrupt cancels the running
// files and starts no other.
class BatchConversion : public QObject
{
    Q_OBJECT
public:
    using Result = ListRunner::Item;
    using Outcome = ListRunner::Outcome;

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
    // " (about 48 MB)", " (at most 25 MB)", or nothing without an estimate.
    static QString sizeNote(qint64 estimate, qint64 sizeLimit);

private:
    // The updating progress line and how many result lines are out.
    struct ProgressLine {
        bool shown = false;
        int printed = 0;
        void end();
    };
    void printAsItRuns(ListRunner &runner, QEventLoop &loop, ProgressLine &line);
    void printStart(const ListRunner &runner, int index, ProgressLine &line) const;

    BatchRequest request_;
    QString programFolder_;
    QList<Result> results_;
};
