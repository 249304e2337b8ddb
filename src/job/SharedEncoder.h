// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTimer>

class AVC;

// One encoder run that several short files of a list go through: FFmpeg
// spends most of a one-second sound file's time loading its libraries, once
// a run. Each file keeps its job (its input, its output and its check); the
// jobs join with the descriptors their encoder would have had, the run
// starts once launched, and each job hears its lines and its end. An end
// that is not clean tells every job to convert its file alone, one after
// the other in the run's lane: a file is only ever failed by a run of its own.
class SharedEncoder : public QObject
{
    Q_OBJECT
public:
    explicit SharedEncoder(QString encoderPath, QObject *parent = nullptr);
    // A run still going is killed: its jobs have gone.
    ~SharedEncoder() override;
    SharedEncoder(const SharedEncoder &) = delete;
    SharedEncoder &operator=(const SharedEncoder &) = delete;

    // A file joins the run: the command is the list's (every file's but for
    // its names, which the descriptors stand for), the descriptors those of
    // the job's open input and output and its probe's report pipe, which the
    // run keeps a copy of until it starts (-1: none).
    void join(const QStringList &arguments, int input, int output, int streams);
    // Starts the run of the files that joined; with none, nothing runs.
    void launch();
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }
    // A polite stop, then a kill if it lingers; stopping once is enough for all.
    void stop();
    void pause();
    void resume();
    // The job converts its file again on its own once the jobs before it
    // have (AVC::runAlone).
    void convertAlone(AVC *job);

signals:
    // What the encoder wrote, as it comes.
    void output(const QByteArray &bytes);
    // The run has ended; clean only when the encoder exited with 0.
    void finished(bool clean);

private:
    struct File {
        int input, output, streams;
    };
    void end(bool clean);
    // Starts the next waiting job's own run, once the one before has ended.
    void nextAlone();

    QString encoderPath_;
    QStringList arguments_;
    QList<File> files_;
    QProcess process_;
    QTimer killTimer_;
    bool stopping_ = false;
    bool paused_ = false;
    bool ended_ = false;
    QList<QPointer<AVC>> alone_;
    QPointer<AVC> runningAlone_;
};
