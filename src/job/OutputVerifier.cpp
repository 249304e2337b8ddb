// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/OutputVerifier.h"

#include "ipc/ForkRequest.h"
#include "ipc/StreamReport.h"
#include "ipc/VerdictWords.h"
#include "job/ChildLifetime.h"
#include "job/ProbeServer.h"
#include "job/ProcessGroup.h"

#include "job/HelperEnvironment.h"

#include <QFileInfo>
#include <algorithm>
#include <unistd.h>

namespace {

// Not const because setMinimumTimeLimit() replaces it; the value is shared by every verifier in
// the process.
std::chrono::milliseconds minimumTimeLimit{10000};
// Demuxing reads far faster than this; the margin covers a busy machine.
constexpr qint64 kBytesPerSecondAtWorst = 20 * 1000 * 1000;

// What follows a verdict's first word, in order.
enum class Values { None, Seconds, TwoSeconds, Stream, StreamSeconds, StreamTwoSeconds, FileMessage };

struct VerdictRule {
    const char *word;
    Values values;
    Failure::Kind kind;
};

const VerdictRule kVerdicts[] = {
    {VerdictWords::kDamaged, Values::TwoSeconds, Failure::Kind::InputDamaged},
    {VerdictWords::kBrokenOff, Values::Seconds, Failure::Kind::InputBrokenOff},
    {VerdictWords::kUnreadable, Values::FileMessage, Failure::Kind::OutputUnreadable},
    {VerdictWords::kNoStream, Values::None, Failure::Kind::NoStream},
    {VerdictWords::kLength, Values::StreamTwoSeconds, Failure::Kind::LengthDiffers},
    {VerdictWords::kBackwards, Values::StreamSeconds, Failure::Kind::Backwards},
    {VerdictWords::kHole, Values::StreamTwoSeconds, Failure::Kind::Hole},
    {VerdictWords::kUnmatched, Values::Stream, Failure::Kind::Unmatched},
    {VerdictWords::kUndecodable, Values::StreamSeconds, Failure::Kind::InputUndecodableStart},
};

bool readSeconds(const QString &word, double &into)
{
    bool ok = false;
    into = word.toDouble(&ok);
    return ok;
}

bool readStream(const QString &word, Failure::Stream &into)
{
    if (word == QLatin1String(VerdictWords::kPicture))
        into = Failure::Stream::Picture;
    else if (word == QLatin1String(VerdictWords::kSound))
        into = Failure::Stream::Sound;
    else
        return false;
    return true;
}

// The values after the first word; false when they are not what the word takes.
bool readValues(Values values, const QStringList &w, Failure &f)
{
    switch (values) {
    case Values::None:
        return w.size() == 1;
    case Values::Seconds:
        return w.size() == 2 && readSeconds(w[1], f.seconds);
    case Values::TwoSeconds:
        return w.size() == 3 && readSeconds(w[1], f.seconds) && readSeconds(w[2], f.totalSeconds);
    case Values::Stream:
        return w.size() == 2 && readStream(w[1], f.stream);
    case Values::StreamSeconds:
        return w.size() == 3 && readStream(w[1], f.stream) && readSeconds(w[2], f.seconds);
    case Values::StreamTwoSeconds:
        return w.size() == 4 && readStream(w[1], f.stream) && readSeconds(w[2], f.seconds) &&
               readSeconds(w[3], f.totalSeconds);
    case Values::FileMessage:
        // The input unreadable means the check cannot run; the output
        // unreadable means it is broken.
        if (w.value(1) == QLatin1String(VerdictWords::kInput))
            f.kind = Failure::Kind::CheckInputUnreadable;
        else if (w.value(1) != QLatin1String(VerdictWords::kOutput))
            return false;
        f.detail = w.mid(2).join(u' ');
        return true;
    }
    return false;
}

} // namespace

OutputVerifier::OutputVerifier(QObject *parent) : QObject(parent)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        // The whole limit, also when a pause left the timer only the rest of it.
        const auto limit = std::chrono::duration_cast<std::chrono::seconds>(limit_);
        finish(Failure::withNumber(Failure::Kind::ProbeTimedOut, int(std::max<qint64>(1, limit.count()))));
    });
}

OutputVerifier::~OutputVerifier()
{
    // This probe stays a child object after being killed, so the loop below finds it too.
    stopProbe();
    // Probes being stopped were killed, which even a paused one obeys at
    // once: reap them so none outlives its owner.
    for (QProcess *probe : findChildren<QProcess *>()) {
        if (probe->state() != QProcess::NotRunning) {
            probe->kill();
            probe->waitForFinished(1000);
        }
    }
}

std::chrono::milliseconds OutputVerifier::timeLimit(qint64 inputBytes, qint64 outputBytes)
{
    // Negative sizes count as 0. For 300 MB in and 100 MB out, 400,000,000 * 1000 / 20,000,000
    // adds 20,000 ms to the floor of 10,000, giving 30 s.
    const qint64 bytes = std::max<qint64>(0, inputBytes) + std::max<qint64>(0, outputBytes);
    return minimumTimeLimit + std::chrono::milliseconds(bytes * 1000 / kBytesPerSecondAtWorst);
}

void OutputVerifier::setMinimumTimeLimit(std::chrono::milliseconds floor)
{
    minimumTimeLimit = floor;
}

Failure OutputVerifier::failureOf(const QString &verdict)
{
    const QStringList w = verdict.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (w.size() == 1 && w[0] == QLatin1String(VerdictWords::kOk))
        return {};
    for (const VerdictRule &rule : kVerdicts) {
        if (w.value(0) != QLatin1String(rule.word))
            continue;
        Failure f = Failure::of(rule.kind);
        if (readValues(rule.values, w, f))
            return f;
        break;
    }
    return Failure::of(Failure::Kind::ProbeNonsense);
}

QString OutputVerifier::describe(const QString &verdict)
{
    return failureOf(verdict).reason();
}

void OutputVerifier::prepare(const QString &probeProgram, const QString &inputPath, int inheritedInput,
                             int inheritedOutput, int streamsPipe)
{
    discard();
    earlyProblem_ = {};
    inputPath_ = QFileInfo(inputPath).absoluteFilePath();
    if (!QFileInfo(probeProgram).isFile()) {
        earlyProblem_ = Failure::of(Failure::Kind::ProbeMissing);
        return;
    }
    probe_ = new QProcess(this);
    probe_->setProcessChannelMode(QProcess::SeparateChannels);
    probe_->setStandardErrorFile(QProcess::nullDevice());
    // Like the encoder, out of the terminal's reach (a Ctrl+C cancels the
    // run through this program instead of failing the check) and ending with
    // this program. It reads the input beside the encoder at a lower
    // priority, so the encoder keeps the processor whenever it can use it.
    QProcessEnvironment environment = HelperEnvironment::clean();
    if (streamsPipe >= 0)
        environment.insert(QLatin1String(formats::kStreamsFdVariable), QString::number(streamsPipe));
    // Through a list's server the probe is forked from one that has loaded
    // FFmpeg already; the client it is asked through stands for it here.
    const int server = server_ ? server_->socket() : -1;
    QString program = probeProgram;
    if (server_) {
        program = server_->clientProgram();
        environment.insert(QLatin1String(formats::kProbeServerFdVariable), QString::number(server));
    }
    probe_->setProcessEnvironment(environment);
    probe_->setChildProcessModifier([parent = ::getpid(), inheritedInput, inheritedOutput, streamsPipe, server] {
        ChildLifetime::setUp(parent, {inheritedInput, inheritedOutput, streamsPipe, server});
        [[maybe_unused]] const int niceness = ::nice(10);
    });
    connect(probe_, &QProcess::finished, this, &OutputVerifier::onProbeFinished);
    connect(probe_, &QProcess::errorOccurred, this, &OutputVerifier::onProbeError);
    probe_->start(program, {inputPath_});
}

void OutputVerifier::start(const QString &outputPath)
{
    checking_ = true;
    const QFileInfo info(outputPath);
    if (!info.isFile())
        return finish(Failure::of(Failure::Kind::OutputNotWritten));
    if (info.size() == 0)
        return finish(Failure::of(Failure::Kind::OutputEmpty));
    if (earlyProblem_.failed())
        return finish(earlyProblem_);
    if (!probe_)
        return finish(Failure::of(Failure::Kind::ProbeNotStarted));
    QByteArray request = info.absoluteFilePath().toUtf8();
    request.append('\0');
    probe_->write(request);
    probe_->closeWriteChannel();
    const auto limit = timeLimit(QFileInfo(inputPath_).size(), info.size());
    limit_ = limit;
    // A check asked for while paused has its whole limit once it goes on.
    if (paused_)
        limitLeftMs_ = limit.count();
    else
        deadline_.start(limit);
}

void OutputVerifier::pause()
{
    if (paused_)
        return;
    paused_ = true;
    if (probe_)
        ProcessGroup::signal(pid_t(probe_->processId()), SIGSTOP);
    limitLeftMs_ = deadline_.isActive() ? qMax(0, deadline_.remainingTime()) : -1;
    deadline_.stop();
}

void OutputVerifier::resume()
{
    if (!paused_)
        return;
    paused_ = false;
    if (probe_)
        ProcessGroup::signal(pid_t(probe_->processId()), SIGCONT);
    if (checking_ && limitLeftMs_ >= 0)
        deadline_.start(int(limitLeftMs_));
    limitLeftMs_ = -1;
}

void OutputVerifier::onProbeError(QProcess::ProcessError error)
{
    // Other errors are followed by finished(), which sorts them out.
    if (error != QProcess::FailedToStart)
        return;
    earlyProblem_ = Failure::of(Failure::Kind::ProbeCannotStart);
    stopProbe();
    if (checking_)
        finish(earlyProblem_);
}

void OutputVerifier::onProbeFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!probe_)
        return;
    const QString answer = QString::fromUtf8(probe_->readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
    stopProbe();
    Failure problem;
    if (status == QProcess::CrashExit)
        problem = Failure::of(Failure::Kind::ProbeCrashed);
    else if (!checking_)
        problem = Failure::withNumber(Failure::Kind::ProbeEndedEarly, exitCode);
    else if (answer.isEmpty())
        problem = Failure::withNumber(Failure::Kind::ProbeNoAnswer, exitCode);
    if (!checking_) {
        earlyProblem_ = problem; // told when the output is ready
        return;
    }
    finish(problem.failed() ? problem : failureOf(answer));
}

void OutputVerifier::discard()
{
    checking_ = false;
    paused_ = false;
    limitLeftMs_ = -1;
    deadline_.stop();
    stopProbe();
}

void OutputVerifier::stopProbe()
{
    if (!probe_)
        return;
    // probe_ is cleared and the signals cut before the kill, so the death of a discarded probe
    // never reaches onProbeFinished(). Deletion is deferred because this can run inside a signal
    // from that very process.
    QProcess *probe = probe_;
    probe_ = nullptr;
    probe->disconnect(this);
    if (probe->state() == QProcess::NotRunning) {
        probe->deleteLater();
        return;
    }
    // Its answer is no longer wanted: end it now, paused or not, and let
    // the event loop reap it. Nobody waits for it.
    connect(probe, &QProcess::finished, probe, &QObject::deleteLater);
    probe->kill();
}

void OutputVerifier::finish(const Failure &problem)
{
    checking_ = false;
    paused_ = false;
    limitLeftMs_ = -1;
    deadline_.stop();
    stopProbe();
    failure_ = problem;
    emit finished(problem.reason());
}
