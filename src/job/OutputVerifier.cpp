#include "job/OutputVerifier.h"

#include "ipc/ForkRequest.h"
#include "ipc/StreamReport.h"
#include "job/ChildLifetime.h"
#include "job/ProbeServer.h"

#include "job/HelperEnvironment.h"

#include <QFileInfo>
#include <algorithm>
#include <unistd.h>

namespace {

std::chrono::milliseconds minimumTimeLimit{10000};
// Demuxing reads far faster than this; the margin covers a busy machine.
constexpr qint64 kBytesPerSecondAtWorst = 20 * 1000 * 1000;

QString secondsText(const QString &word)
{
    const double value = word.toDouble();
    return QString::number(value, 'f', value < 1 ? 2 : 1);
}

} // namespace

OutputVerifier::OutputVerifier(QObject *parent) : QObject(parent)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        const auto limit =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(deadline_.interval()));
        finish(cannotCheck(tr("%1 gave no answer within %2 s")
                               .arg(QLatin1String(kProbeFileName))
                               .arg(std::max<qint64>(1, limit.count()))));
    });
}

OutputVerifier::~OutputVerifier()
{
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
    const qint64 bytes = std::max<qint64>(0, inputBytes) + std::max<qint64>(0, outputBytes);
    return minimumTimeLimit + std::chrono::milliseconds(bytes * 1000 / kBytesPerSecondAtWorst);
}

void OutputVerifier::setMinimumTimeLimit(std::chrono::milliseconds floor)
{
    minimumTimeLimit = floor;
}

QString OutputVerifier::cannotCheck(const QString &why)
{
    return tr("the output could not be checked: %1").arg(why);
}

QString OutputVerifier::describe(const QString &verdict)
{
    const QStringList w = verdict.trimmed().split(u' ', Qt::SkipEmptyParts);
    const QString first = w.value(0);
    auto kind = [&](int i) { return w.value(i) == QLatin1String("picture") ? tr("picture") : tr("sound"); };
    auto rest = [&](int from) { return w.mid(from).join(u' '); };
    if (first == QLatin1String("ok") && w.size() == 1)
        return {};
    if (first == QLatin1String("damaged") && w.size() == 3)
        return tr("the input is damaged: only %1 s of its %2 s can be read").arg(secondsText(w[1]), secondsText(w[2]));
    if (first == QLatin1String("brokenoff") && w.size() == 2)
        return tr("the input is damaged: it breaks off after %1 s").arg(secondsText(w[1]));
    if (first == QLatin1String("unreadable") && w.value(1) == QLatin1String("input"))
        return cannotCheck(tr("the input cannot be read (%1)").arg(rest(2)));
    if (first == QLatin1String("unreadable") && w.value(1) == QLatin1String("output"))
        return tr("the output cannot be read back (%1)").arg(rest(2));
    if (first == QLatin1String("nostream") && w.size() == 1)
        return tr("the output carries no picture and no sound");
    if (first == QLatin1String("length") && w.size() == 4)
        return tr("the output's %1 is %2 s long, the input's %3 s").arg(kind(1), secondsText(w[2]), secondsText(w[3]));
    if (first == QLatin1String("backwards") && w.size() == 3)
        return tr("the output's %1 timestamps stop increasing at %2 s").arg(kind(1), secondsText(w[2]));
    if (first == QLatin1String("hole") && w.size() == 4)
        return tr("the input is damaged: its %1 stops for %2 s at %3 s")
            .arg(kind(1), secondsText(w[2]), secondsText(w[3]));
    if (first == QLatin1String("unmatched") && w.size() == 2)
        return tr("the output carries a %1 the input does not have").arg(kind(1));
    return cannotCheck(tr("%1 gave an answer that makes no sense").arg(QLatin1String(kProbeFileName)));
}

void OutputVerifier::prepare(const QString &probeProgram, const QString &inputPath, int inheritedInput,
                             int inheritedOutput, int streamsPipe)
{
    discard();
    earlyProblem_.clear();
    inputPath_ = QFileInfo(inputPath).absoluteFilePath();
    if (!QFileInfo(probeProgram).isFile()) {
        earlyProblem_ = tr("%1 is missing").arg(QLatin1String(kProbeFileName));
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
        return finish(tr("the output file was not written"));
    if (info.size() == 0)
        return finish(tr("the output file is empty"));
    if (!earlyProblem_.isEmpty())
        return finish(cannotCheck(earlyProblem_));
    if (!probe_)
        return finish(cannotCheck(tr("%1 was not started").arg(QLatin1String(kProbeFileName))));
    QByteArray request = info.absoluteFilePath().toUtf8();
    request.append('\0');
    probe_->write(request);
    probe_->closeWriteChannel();
    deadline_.start(timeLimit(QFileInfo(inputPath_).size(), info.size()));
}

void OutputVerifier::onProbeError(QProcess::ProcessError error)
{
    // Other errors are followed by finished(), which sorts them out.
    if (error != QProcess::FailedToStart)
        return;
    earlyProblem_ = tr("%1 could not be started").arg(QLatin1String(kProbeFileName));
    stopProbe();
    if (checking_)
        finish(cannotCheck(earlyProblem_));
}

void OutputVerifier::onProbeFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!probe_)
        return;
    const QString answer = QString::fromUtf8(probe_->readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
    stopProbe();
    QString problem;
    if (status == QProcess::CrashExit)
        problem = tr("%1 stopped unexpectedly").arg(QLatin1String(kProbeFileName));
    else if (!checking_)
        problem =
            tr("%1 ended before the output was ready (exit code %2)").arg(QLatin1String(kProbeFileName)).arg(exitCode);
    else if (answer.isEmpty())
        problem = tr("%1 ended without an answer (exit code %2)").arg(QLatin1String(kProbeFileName)).arg(exitCode);
    if (!checking_) {
        earlyProblem_ = problem; // told when the output is ready
        return;
    }
    finish(problem.isEmpty() ? describe(answer) : cannotCheck(problem));
}

void OutputVerifier::discard()
{
    checking_ = false;
    deadline_.stop();
    stopProbe();
}

void OutputVerifier::stopProbe()
{
    if (!probe_)
        return;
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

void OutputVerifier::finish(const QString &problem)
{
    checking_ = false;
    deadline_.stop();
    stopProbe();
    emit finished(problem);
}
