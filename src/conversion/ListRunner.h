// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/ConversionStarter.h"
#include "conversion/CoreGauge.h"
#include "conversion/FactsAhead.h"
#include "job/HelperFolder.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class AVC;
class ProbeServer;
class SharedEncoder;

// Converts a list of files with one profile, up to maxAtOnce() of them at the
// same time, each with a job of its own, and keeps what became of each. Knows
// nothing of widgets or terminals: the window and the command line both drive
// it and each words what it reports.
class ListRunner : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Waiting, Running, Done, Failed, Cancelled, NotStarted };
    struct Item {
        QString input;
        QString output; // the reserved name; empty until one was named
        Outcome outcome = Outcome::Waiting;
        Failure failure;       // why it failed or was cancelled
        QString reason;        // the job's text for it (its ErrorEvent)
        QStringList lastLines; // the encoder's last lines, for a failure or a cancel
        double fraction = 0;   // of this file
        bool fractionKnown = false;
        double seconds = 0;  // the input's length, once its encoder said it
        qint64 bytes = 0;    // the input's size, for a length not known yet
        qint64 estimate = 0; // the output's expected bytes, once started; 0: no estimate
    };
    struct Summary {
        int done = 0, failed = 0, cancelled = 0, notStarted = 0, waiting = 0, running = 0;
        int total() const { return done + failed + cancelled + notStarted + waiting + running; }
    };

    // programFolder holds the encoder; by default the executable's folder.
    explicit ListRunner(QString programFolder = {}, QObject *parent = nullptr);
    // Running conversions are stopped and leave nothing behind.
    ~ListRunner() override;

    // How many files convert at the same time; 0, the default, chooses at
    // each start from the machine's cores and the profile's encoder (AtOnce).
    void setMaxAtOnce(int n);
    int maxAtOnce() const { return maxAtOnce_; }
    // How many encoders the running list runs at the same time now: on
    // "Auto" it grows while the running ones leave cores idle (AtOnce).
    int atOnce() const { return atOnce_; }
    // How many encoder runs go (the files of a shared one count once); the
    // output checks run beside the next files' encoders and take no place
    // of their own.
    int encodingCount() const;
    // Whether the file's encoder runs (not its output check).
    bool isEncoding(int index) const;
    // How many lanes the running files take: the files of one encoder run
    // (SharedRuns), their checks included, take one.
    int laneCount() const;

    // Starts the first files; each request is `base` with its input. False
    // when a list runs already, there is nothing to do, or the profile is
    // unknown (reported by notSupported, once for the list).
    bool start(const QStringList &inputs, const ConversionRequest &base);
    // Goes on with a list that was under way (kept from a program that
    // ended): a Done file is kept as it is and never converted again; every
    // other file converts from the start. False as start() is, or when every
    // file is done.
    bool startFrom(const QList<Item> &items, const ConversionRequest &base);
    // Adds files to the end of the running list, as waiting; they start as
    // room comes free. False when no list runs or it is being cancelled.
    bool append(const QStringList &inputs);
    // Stops every running file and starts no other; a paused list is
    // continued as it stops, so that its encoders hear the stop.
    void cancel();
    // Stops the running files' encoders and checks where they are, and lets
    // them go on; no other file starts while paused.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // How long the list has been converting, its pauses left out: what a
    // time left is judged by.
    double runningSeconds() const;
    // What the list runs with: the profile, the output folder, the custom settings.
    const ConversionRequest &request() const { return base_; }
    // Lets the running files finish, checked and renamed, with nobody
    // listening, and starts no other; the runner reports nothing more.
    void release();

    bool isActive() const { return active_; }
    bool wasCancelled() const { return cancelRequested_; }
    int count() const { return int(items_.size()); }
    const QList<Item> &items() const { return items_; }
    // The job of a running file; null once the file has ended.
    AVC *job(int index) const { return jobs_.value(index); }
    Summary summary() const { return summarize(items_); }
    static Summary summarize(const QList<Item> &items);
    // The share of the list done, each file weighed by its length: ended
    // files whole, running ones by their progress. A length not known yet is
    // judged from the file's size at the seconds per byte of those known.
    double listFraction() const;
    // The weight listFraction() gives each file, in seconds where any length is known.
    QList<double> weights() const;
    // How many files from the top of the list have ended: results that can
    // be shown in the list's order.
    int settledCount() const;

    static bool hasEnded(Outcome outcome);
    // A running file started before its facts were read: its estimate and
    // room check come with them (itemEstimated).
    bool awaitsFacts(int index) const { return lateStarters_.contains(index); }

signals:
    // The file's conversion runs; its output name is known.
    void itemStarted(int index);
    // The expected size of a file that started before its facts were read.
    void itemEstimated(int index);
    void itemProgress(int index, double fraction, bool known);
    // Each look at a running file's encoder, whether or not it said anything.
    void itemConverting(int index);
    // Done, Failed, Cancelled or NotStarted; in the order they end.
    void itemEnded(int index);
    // known is false while a running file's encoder gives no duration.
    void listProgress(double fraction, bool known);
    void notSupported(const QString &profileName);
    void pausedChanged(bool paused);
    void finished();

private:
    void fill();
    // Whether another file may start now, the next one being at next_ or first to retry.
    bool roomForAnother();
    // Whether the file's facts are read; if not, they are asked for and the
    // file waits for them.
    bool factsReadFor(int index);
    // Asks for the facts of the files that start next, one for each lane.
    void readAhead();
    void startProbeServer();
    // Where the output folder has this much room or more, a file starts while
    // its facts are read: the read (a probe loading FFmpeg) then costs a
    // single file nothing, and its room is checked the moment they come.
    static constexpr qint64 kRoomToSpare = qint64(1) << 30;
    bool mayStartBeforeFacts() const;
    // Hands the facts that came for files started without them to their starts.
    void applyLateFacts();
    int nextWaiting(int from) const;
    void startItem(int index, const std::shared_ptr<SharedEncoder> &encoder = nullptr);
    // The waiting files from `from` on that may go through one encoder run:
    // short ones whose facts are read, at most as many as leave every lane
    // its share of the files still waiting.
    QList<int> shareableFrom(int from) const;
    // Starts these files through one encoder run.
    void startShared(const QList<int> &indexes);

    // A running file's job, its events tied to the list's.
    AVC *makeJob(int index);
    ConversionRequest requestFor(int index) const;
    // The file started without its facts: they are read, and handed to its start.
    void awaitFacts(int index, ConversionStarter *starter);
    void retry(int index);
    void onProgress(int index, double fraction, bool known);
    void onEnded(int index, Outcome outcome, const Failure &failure);
    void reportProgress();
    void gaugeCores();
    QList<qint64> runningEncoders() const;
    // What the running files are still expected to write.
    qint64 stillToWrite() const;

    QString programFolder_;
    // Found once for the list, not once a file.
    HelperFolder::Choice helpers_;
    ConversionRequest base_;
    QList<Item> items_;
    QHash<int, AVC *> jobs_; // the running files' jobs, by index
    // The starts of running files whose facts are still to come, by index.
    QHash<int, ConversionStarter *> lateStarters_;
    // The list's checks share one probe server; a single file has no use for one.
    std::shared_ptr<ProbeServer> probeServer_;
    bool probeServerTried_ = false;
    // After the server: its reads end before it is asked to.
    FactsAhead facts_;
    int next_ = 0;                  // the next file to start
    QList<int> retry_;              // files whose start lacked resources, to start first
    bool shortOfResources_ = false; // since the latest such start, no file has ended
    bool sharing_ = false;          // short files may share encoder runs (SharedRuns)
    int maxAtOnce_ = 0;
    int atOnce_ = 1;
    int most_ = 1; // what atOnce_ may grow to
    int cores_ = 1;
    CoreGauge gauge_;
    QTimer gaugeTimer_;
    int starting_ = -1; // the file whose start is under way
    bool active_ = false;
    bool cancelRequested_ = false;
    bool paused_ = false;
    QElapsedTimer clock_;    // since the list started
    QElapsedTimer pausedAt_; // since the pause began
    qint64 pausedMs_ = 0;    // the pauses before this one
};
