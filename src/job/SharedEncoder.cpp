// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/SharedEncoder.h"

#include "ipc/HelperNames.h"
#include "job/AVC.h"
#include "job/ChildLifetime.h"
#include "job/HelperEnvironment.h"
#include "job/ProcessGroup.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

SharedEncoder::SharedEncoder(QString encoderPath, QObject *parent)
    : QObject(parent), encoderPath_(std::move(encoderPath))
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    killTimer_.setSingleShot(true);
    killTimer_.setTimerType(Qt::PreciseTimer);
    connect(&killTimer_, &QTimer::timeout, &process_, &QProcess::kill);
    connect(&process_, &QProcess::readyRead, this, [this] { emit output(process_.readAll()); });
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        // What is still buffered goes out before the end is told, so the jobs get the last lines
        // while they still listen.
        emit output(process_.readAll());
        end(status == QProcess::NormalExit && code == 0);
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors are followed by finished(). Told outside launch(),
        // whose caller is still starting the list's files.
        if (error == QProcess::FailedToStart)
            QTimer::singleShot(0, this, [this] { end(false); });
    });
}

SharedEncoder::~SharedEncoder()
{
    resume();
    // Cut off before the kill, or the process's end would run end() and emit finished() from an
    // object being destroyed.
    process_.disconnect(this);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(AVC::kKillAfterMs);
    }
    // Only copies that launch() has not handed over are still open here; it sets the others to -1.
    for (const File &f : std::as_const(files_))
        if (f.streams >= 0)
            ::close(f.streams);
}

// The first file's arguments serve the whole run. Only the report pipe is duplicated, so the job
// must keep its input and output open until launch().
void SharedEncoder::join(const QStringList &arguments, int input, int output, int streams)
{
    if (files_.isEmpty())
        arguments_ = arguments;
    files_ << File{input, output, streams >= 0 ? ::fcntl(streams, F_DUPFD_CLOEXEC, 0) : -1};
}

void SharedEncoder::launch()
{
    if (files_.isEmpty() || isRunning())
        return;
    // Filled before the start and captured by value, so that the child has only to read it between
    // fork and exec.
    std::vector<int> inherited;
    QStringList words;
    for (const File &f : std::as_const(files_)) {
        inherited.insert(inherited.end(), {f.input, f.output, f.streams});
        // One word a file, such as "7:8:9", or "7:8:-1" without a report pipe. The numbers hold in
        // the child because a fork keeps them.
        words << QStringLiteral("%1:%2:%3").arg(f.input).arg(f.output).arg(f.streams);
    }
    QProcessEnvironment environment = HelperEnvironment::clean();
    environment.insert(QLatin1String(Helpers::kSharedFilesVariable), words.join(u' '));
    process_.setProcessEnvironment(environment);
    // As a job's own encoder: a session of its own, ending with this program.
    process_.setChildProcessModifier(
        [parent = ::getpid(), inherited] { ChildLifetime::setUp(parent, inherited.data(), inherited.size()); });
    process_.start(encoderPath_, arguments_, QIODevice::ReadOnly);
    // The run holds the report pipes now.
    for (File &f : files_) {
        // A copy left open here would keep the pipe's reader from seeing its end when the run
        // exits.
        if (f.streams >= 0)
            ::close(f.streams);
        f.streams = -1;
    }
}

void SharedEncoder::stop()
{
    if (!isRunning() || stopping_)
        return;
    // Never reset, so a second job's stop does not restart the kill timer and put off the kill.
    stopping_ = true;
    // A stopped encoder hears the stop only once continued.
    process_.terminate();
    resume();
    killTimer_.start(AVC::killDelay());
}

void SharedEncoder::pause()
{
    if (paused_ || !isRunning())
        return;
    paused_ = true;
    ProcessGroup::signal(pid_t(process_.processId()), SIGSTOP);
}

void SharedEncoder::resume()
{
    if (!paused_)
        return;
    paused_ = false;
    ProcessGroup::signal(pid_t(process_.processId()), SIGCONT);
}

void SharedEncoder::end(bool clean)
{
    // A failed start and a finished process both lead here; the jobs are told once, by whichever
    // comes first.
    if (std::exchange(ended_, true))
        return;
    killTimer_.stop();
    paused_ = false;
    emit finished(clean);
}

void SharedEncoder::convertAlone(AVC *job)
{
    // Held as a QPointer: a job deleted while it waits turns null and is skipped by nextAlone().
    alone_ << job;
    // Out of the signal that told the job: the run's end reaches every job first.
    QTimer::singleShot(0, this, &SharedEncoder::nextAlone);
}

void SharedEncoder::nextAlone()
{
    // Several signals can announce one end, and another job may queue up meanwhile; as long as the
    // current job encodes, such calls change nothing.
    if (runningAlone_ && runningAlone_->isRunning() && runningAlone_->isEncoding())
        return;
    if (runningAlone_)
        runningAlone_->disconnect(this);
    runningAlone_ = nullptr;
    while (!alone_.isEmpty()) {
        AVC *job = alone_.takeFirst();
        // A job that is gone or does not start must not block the lane, so the next is tried at
        // once.
        if (!job || !job->runAlone())
            continue;
        runningAlone_ = job;
        // Its encoder's end, however it comes, lets the next one start.
        for (const auto signal : {&AVC::EncoderEnded, &AVC::Complete})
            connect(job, signal, this, &SharedEncoder::nextAlone, Qt::QueuedConnection);
        connect(job, &AVC::ErrorEvent, this, &SharedEncoder::nextAlone, Qt::QueuedConnection);
        // A job deleted in mid-run may send none of the other signals, and the lane would stand
        // still.
        connect(job, &QObject::destroyed, this, &SharedEncoder::nextAlone, Qt::QueuedConnection);
        return;
    }
}
