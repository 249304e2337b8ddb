#include "job/AVC.h"

#include "ipc/StreamReport.h"
#include "job/ChildLifetime.h"
#include "job/DescriptorBudget.h"
#include "job/EncoderCommand.h"
#include "job/FailureReason.h"
#include "job/HelperFolder.h"

#include "job/HelperEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AVC::AVC(QString programFolder, QObject *parent)
    : QObject(parent),
      helpers_(HelperFolder::choose(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)),
      programFolder_(helpers_.folder), lines_([this](QByteArrayView line) {
          if (progress_.addLine(line) || !progressAnnounced_) {
              progressAnnounced_ = true;
              emit Progress(progress_.fraction(), progress_.known());
          }
      })
{
    pollTimer_.setInterval(kPollIntervalMs);
    connect(&pollTimer_, &QTimer::timeout, this, &AVC::poll);
    killTimer_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the encoder gets its full 3 s.
    killTimer_.setTimerType(Qt::PreciseTimer);
    killTimer_.setInterval(kKillAfterMs);
    connect(&killTimer_, &QTimer::timeout, this, [this] {
        if (process_)
            process_->kill();
    });
    connect(&verifier_, &OutputVerifier::finished, this, [this](const QString &problem) {
        const QString failure = problem.isEmpty() ? output_.commit() : problem;
        endRun(failure.isEmpty() ? QString() : tr("Conversion failed: ") + failure);
    });
}

namespace {
int gReleasedRuns = 0;
}

AVC::~AVC()
{
    closeInput();
    if (!process_)
        return;
    // Nobody will check or rename this run's output: stop the encoder and let
    // the output's owner remove what it wrote.
    process_->disconnect(this);
    process_->terminate();
    if (!process_->waitForFinished(kKillAfterMs)) {
        process_->kill();
        process_->waitForFinished(kKillAfterMs);
    }
}

void AVC::release()
{
    if (!running_) {
        deleteLater();
        return;
    }
    disconnect(this, nullptr, nullptr, nullptr);
    setParent(nullptr);
    released_ = true;
    ++gReleasedRuns;
}

void AVC::waitForReleasedRuns()
{
    while (gReleasedRuns > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The jobs deleted themselves later: now, before the program ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString AVC::encoderPath() const
{
    return programFolder_ + u'/' + QLatin1String(EncoderCommand::kEncoderFileName);
}

void AVC::ConvertMedia(bool OverWrite)
{
    // A start that fails before the encoder runs has no encoder lines of its own.
    if (!running_)
        lines_.clear();
    if (settings_.SourceFile.isEmpty()) {
        emit ErrorEvent(tr("No source filename defined"));
        return;
    }
    if (settings_.DestFile.isEmpty()) {
        emit ErrorEvent(tr("No destination filename defined"));
        return;
    }
    // One run at a time: the running encoder is left alone.
    if (running_)
        return;
    // From here on the output (its reservation included) is this job's: it
    // removes it however the run ends, a start that fails included.
    lackedResources_ = false;
    QString problem = output_.begin(settings_.DestFile, OverWrite);
    lackedResources_ = !problem.isEmpty() && DescriptorBudget::isShortage(errno);
    if (programFolder_.isEmpty() || !QFileInfo(encoderPath()).isFile()) {
        output_.discard();
        // A planted adapter is never run: the user learns why it was not.
        emit ErrorEvent(tr("Unable to locate ") + QLatin1String(EncoderCommand::kEncoderFileName) +
                        (helpers_.refusal.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(helpers_.refusal)));
        return;
    }
    // The encoder writes a temporary file; only a checked one takes the name.
    if (problem.isEmpty()) {
        problem = openInput();
        lackedResources_ = !problem.isEmpty() && DescriptorBudget::isShortage(errno);
    }
    if (!problem.isEmpty()) {
        closeInput();
        output_.discard();
        settings_ = JobSettings();
        emit ErrorEvent(tr("Conversion failed: ") + problem);
        return;
    }
    // The adapter writes the open temporary file; the destination's name
    // tells it only the format.
    startEncoderProcess(EncoderCommand::arguments(settings_, OverWrite));
}

QString AVC::openInput()
{
    closeInput();
    // Opened once, here: the encoder and the probe read these very bytes,
    // whatever happens to the name or the working folder. A FIFO or a device
    // would block them or never end.
    const QByteArray path = QFile::encodeName(settings_.SourceFile);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && DescriptorBudget::isShortage(errno))
        return tr("cannot open the input: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (fd < 0) {
        // The encoder says what is wrong with a name that does not open.
        return {};
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return folder ? QString() : tr("the input is not a plain file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return tr("cannot read the input: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    input_ = fd;
    return {};
}

void AVC::closeInput()
{
    if (input_ >= 0)
        ::close(input_);
    input_ = -1;
}

QStringList AVC::lastOutputLines() const
{
    QStringList lines = lines_.lastLines();
    for (QString &line : lines)
        line = FailureReason::withFileNames(line, handedNames_);
    return lines;
}

void AVC::startEncoderProcess(const QStringList &arguments)
{
    lastArguments_ = arguments;
    handedNames_.clear();
    if (input_ >= 0)
        handedNames_.insert(input_, QDir::toNativeSeparators(settings_.SourceFile));
    if (output_.fileDescriptor() >= 0)
        handedNames_.insert(output_.fileDescriptor(), QDir::toNativeSeparators(settings_.DestFile));
    lines_.clear();
    progress_ = ProgressParser();
    progressAnnounced_ = false;
    cancelled_ = false;

    // The probe reads the input's streams for the adapter too, and sends
    // them through this pipe: the input is opened by one of them only.
    int streams[2] = {-1, -1};
    if (::pipe2(streams, O_CLOEXEC) != 0)
        streams[0] = streams[1] = -1;

    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment environment = HelperEnvironment::clean();
    if (input_ >= 0)
        environment.insert(QLatin1String(kInputFdVariable), QString::number(input_));
    environment.insert(QLatin1String(kOutputFdVariable), QString::number(output_.fileDescriptor()));
    if (streams[0] >= 0)
        environment.insert(QLatin1String(formats::kStreamsFdVariable), QString::number(streams[0]));
    process_->setProcessEnvironment(environment);
    // Its own session (a terminal's Ctrl+C or hang-up reaches only this
    // program, which then stops the encoder once, cleanly), and it ends
    // when this program ends, however that happens.
    process_->setChildProcessModifier(
        [parent = ::getpid(), in = input_, out = output_.fileDescriptor(), report = streams[0]] {
            ChildLifetime::setUp(parent, {in, out, report});
        });
    // Read as it arrives so the encoder never waits on a full pipe.
    connect(process_, &QProcess::readyRead, this, &AVC::drain);
    connect(process_, &QProcess::finished, this, &AVC::onFinished);
    connect(process_, &QProcess::errorOccurred, this, &AVC::onErrorOccurred);
    running_ = true;
    starting_ = true;
    errno = 0;
    process_->start(encoderPath(), arguments, QIODevice::ReadOnly);
    starting_ = false;
    // The output check's probe loads while the encoder works.
    if (process_)
        verifier_.prepare(programFolder_ + u'/' + QLatin1String(OutputVerifier::kProbeFileName),
                          input_ >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(input_) : settings_.SourceFile, input_,
                          output_.fileDescriptor(), streams[1]);
    // Each child holds its end now; with no probe the adapter reads the end.
    for (const int fd : streams)
        if (fd >= 0)
            ::close(fd);
    if (process_)
        pollTimer_.start();
}

void AVC::drain()
{
    if (process_)
        lines_.feed(process_->readAll());
}

void AVC::poll()
{
    drain();
    emit Converting();
}

void AVC::onErrorOccurred(QProcess::ProcessError error)
{
    // A start that fails gives no finished signal; other errors are followed
    // by one, which winds the run up.
    if (error != QProcess::FailedToStart || !process_)
        return;
    // Pipes and the fork fail while start() runs, errno still theirs.
    const int cause = starting_ ? errno : 0;
    const bool adapterThere = QFileInfo(encoderPath()).isExecutable();
    lackedResources_ = adapterThere && DescriptorBudget::isShortage(cause);
    pollTimer_.stop();
    process_->deleteLater();
    process_ = nullptr;
    running_ = false;
    verifier_.discard();
    output_.discard();
    closeInput();
    // The real cause, not a missing adapter, when the adapter is there.
    emit ErrorEvent(lackedResources_ ? tr("Unable to start %1: %2")
                                           .arg(QLatin1String(EncoderCommand::kEncoderFileName),
                                                QString::fromLocal8Bit(std::strerror(cause)).toLower())
                                     : tr("Unable to start %1").arg(QLatin1String(EncoderCommand::kEncoderFileName)));
}

void AVC::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!process_)
        return;
    drain();
    lines_.finish();
    pollTimer_.stop();
    killTimer_.stop();
    process_->deleteLater();
    process_ = nullptr;
    if (cancelled_)
        endRun(tr("Cancelled"));
    else if (status != QProcess::NormalExit || exitCode != 0)
        endRun(failureMessage(exitCode, status));
    else
        // "Done" only for an output that is really there and whole.
        verifier_.start(output_.temporaryPath());
}

void AVC::endRun(const QString &error)
{
    verifier_.discard();
    output_.discard();
    closeInput();
    running_ = false;
    settings_ = JobSettings();
    emit Converting();
    if (error.isEmpty()) {
        // However the encoder's last figures fell, a finished run is whole.
        if (!progress_.known() || progress_.fraction() < 1.0)
            emit Progress(1.0, true);
        emit Complete();
    } else {
        emit ErrorEvent(error);
    }
    if (released_) {
        released_ = false;
        --gReleasedRuns;
        deleteLater();
    }
}

QString AVC::failureMessage(int exitCode, QProcess::ExitStatus status) const
{
    if (status == QProcess::CrashExit)
        return tr("Conversion failed: the encoder stopped unexpectedly");
    const QString reason = FailureReason::withFileNames(
        FailureReason::fromLines(lines_.lastLines(), FailureReason::outputKindOf(settings_.DestFile)), handedNames_);
    if (!reason.isEmpty())
        return tr("Conversion failed: ") + reason;
    return tr("Conversion failed: the encoder ended with exit code %1").arg(exitCode);
}

void AVC::CancelConvert()
{
    // A cancel during the output check ends the check.
    if (verifier_.isChecking()) {
        verifier_.discard();
        endRun(tr("Cancelled"));
        return;
    }
    // Nothing to stop without an encoder.
    if (!process_ || cancelled_)
        return;
    cancelled_ = true;
    // A polite stop lets FFmpeg close the file properly; kill only if it lingers.
    process_->terminate();
    killTimer_.start();
}
