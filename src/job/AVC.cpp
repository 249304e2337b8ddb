// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/AVC.h"

#include "ipc/StreamReport.h"
#include "job/ChildLifetime.h"
#include "job/DescriptorBudget.h"
#include "job/EncoderCommand.h"
#include "job/FailureReason.h"
#include "job/HelperFolder.h"
#include "job/InputCheck.h"
#include "job/PassFolder.h"
#include "job/ProcessGroup.h"
#include "job/SharedEncoder.h"

#include "job/HelperEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <QFile>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AVC::AVC(QString programFolder, QObject *parent) : AVC(chooseHelpers(programFolder), parent)
{
}

HelperFolder::Choice AVC::chooseHelpers(const QString &programFolder)
{
    return HelperFolder::choose(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder);
}

AVC::AVC(HelperFolder::Choice helpers, QObject *parent)
    : QObject(parent), helpers_(std::move(helpers)), programFolder_(helpers_.folder),
      lines_([this](QByteArrayView line) {
          if (progress_.addLine(line) || !progressAnnounced_) {
              progressAnnounced_ = true;
              emit Progress(progress_.fraction(), progress_.known());
          }
      })
{
    pollTimer_.setInterval(kPollIntervalMs);
    connect(&pollTimer_, &QTimer::timeout, this, &AVC::poll);
    killTimer_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the encoder gets its full delay.
    killTimer_.setTimerType(Qt::PreciseTimer);
    connect(&killTimer_, &QTimer::timeout, this, [this] {
        if (process_)
            process_->kill();
    });
    connect(&verifier_, &OutputVerifier::finished, this, &AVC::afterCheck);
}

namespace {
int gReleasedRuns = 0;
std::chrono::milliseconds gKillDelay{AVC::kKillAfterMs};
} // namespace

void AVC::setKillDelay(std::chrono::milliseconds delay)
{
    gKillDelay = delay;
}

std::chrono::milliseconds AVC::killDelay()
{
    return gKillDelay;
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
    resume();
    if (!process_->waitForFinished(int(gKillDelay.count()))) {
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
    if (settings_.SourceFile.isEmpty())
        return refuse(Failure::of(Failure::Kind::NoSource));
    if (settings_.DestFile.isEmpty())
        return refuse(Failure::of(Failure::Kind::NoDestination));
    // One run at a time: the running encoder is left alone.
    if (running_)
        return;
    // From here on the output (its reservation included) is this job's: it
    // removes it however the run ends, a start that fails included.
    lackedResources_ = false;
    Failure problem = output_.begin(settings_.DestFile, OverWrite);
    lackedResources_ = problem.failed() && DescriptorBudget::isShortage(errno);
    if (programFolder_.isEmpty() || !QFileInfo(encoderPath()).isFile()) {
        output_.discard();
        // A planted adapter is never run: the user learns why it was not.
        return refuse(Failure::withDetail(Failure::Kind::EncoderMissing, helpers_.refusal));
    }
    // The encoder writes a temporary file; only a checked one takes the name.
    if (!problem.failed())
        problem = openInput();
    if (problem.failed()) {
        closeInput();
        output_.discard();
        settings_ = JobSettings();
        return refuse(problem);
    }
    // The passes' logs go to a folder of this run's own, gone with the run.
    retried_ = false;
    passLog_.reset();
    if (settings_.TwoPass) {
        // Those of runs that were killed go first.
        PassFolder::removeStaleOnce();
        passLog_ = PassFolder::make();
        settings_.PassLog = passLog_->isValid() ? passLog_->filePath(QStringLiteral("pass")) : QString();
    }
    // The adapter writes the open temporary file; the destination's name
    // tells it only the format.
    startEncoderProcess(EncoderCommand::arguments(settings_, OverWrite));
}

Failure AVC::openInput()
{
    closeInput();
    // Opened once, here: the encoder and the probe read these very bytes,
    // whatever happens to the name or the working folder. A FIFO or a device
    // would block them or never end.
    const QByteArray path = QFile::encodeName(settings_.SourceFile);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && DescriptorBudget::isShortage(errno)) {
        lackedResources_ = true;
        return Failure::withDetail(Failure::Kind::InputCannotOpen, Failure::systemError(errno));
    }
    if (fd < 0) {
        // The encoder says what is wrong with a name that does not open.
        return {};
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Failure f = Failure::withPath(Failure::Kind::NotPlainFile, settings_.SourceFile);
        f.fileType = InputCheck::typeOf(st.st_mode);
        return f;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure::withDetail(Failure::Kind::InputCannotRead, Failure::systemError(error));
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

void AVC::beginRun(const QStringList &arguments)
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
    stopReason_ = Failure();
}

void AVC::startEncoderProcess(const QStringList &arguments)
{
    beginRun(arguments);
    // The probe reads the input's streams for the adapter too, and sends
    // them through this pipe: the input is opened by one of them only.
    int streams[2] = {-1, -1};
    if (::pipe2(streams, O_CLOEXEC) != 0)
        streams[0] = streams[1] = -1;
    // A name that did not open goes alone: its encoder says what is wrong.
    if (shared_ && input_ < 0)
        shared_.reset();
    if (shared_ && !alone_)
        joinShared(streams[0]);
    else
        startOwnEncoder(arguments, streams[0]);
    // The output check's probe loads while the encoder works.
    if (process_ || sharing_)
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

void AVC::startOwnEncoder(const QStringList &arguments, int streams)
{
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment environment = HelperEnvironment::clean();
    if (input_ >= 0)
        environment.insert(QLatin1String(kInputFdVariable), QString::number(input_));
    environment.insert(QLatin1String(kOutputFdVariable), QString::number(output_.fileDescriptor()));
    if (streams >= 0)
        environment.insert(QLatin1String(formats::kStreamsFdVariable), QString::number(streams));
    process_->setProcessEnvironment(environment);
    // Its own session (a terminal's Ctrl+C or hang-up reaches only this
    // program, which then stops the encoder once, cleanly), and it ends
    // when this program ends, however that happens.
    process_->setChildProcessModifier(
        [parent = ::getpid(), in = input_, out = output_.fileDescriptor(), report = streams] {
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
}

void AVC::shareEncoder(std::shared_ptr<SharedEncoder> encoder, double inputSeconds)
{
    shared_ = std::move(encoder);
    sharedSeconds_ = inputSeconds;
}

qint64 AVC::encoderProcessId() const
{
    if (sharing_)
        return shared_->processId();
    return process_ ? process_->processId() : 0;
}

void AVC::joinShared(int streams)
{
    shared_->join(lastArguments_, input_, output_.fileDescriptor(), streams);
    // The run's lines tell of every file in it: the position is the run's,
    // the length this file's own.
    progress_.setDuration(sharedSeconds_);
    connect(shared_.get(), &SharedEncoder::output, this, [this](const QByteArray &bytes) { lines_.feed(bytes); });
    connect(shared_.get(), &SharedEncoder::finished, this, &AVC::onSharedFinished);
    running_ = true;
    sharing_ = true;
    pollTimer_.start();
}

void AVC::onSharedFinished(bool clean)
{
    if (!sharing_)
        return;
    sharing_ = false;
    shared_->disconnect(this);
    lines_.finish();
    pollTimer_.stop();
    if (cancelled_)
        return endRun(stopFailure());
    if (!clean)
        return convertAlone();
    verifier_.start(output_.temporaryPath());
    if (running_)
        emit EncoderEnded();
}

void AVC::convertAlone()
{
    // Any trouble of the shared run: the file converts again on its own,
    // its output written afresh, when its turn in the run's lane comes.
    retryPending_ = true;
    shared_->convertAlone(this);
}

bool AVC::runAlone()
{
    if (!std::exchange(retryPending_, false))
        return false;
    alone_ = true;
    startEncoderProcess(lastArguments_);
    // Paused meanwhile: the run waits too.
    if (paused_) {
        paused_ = false;
        pause();
    }
    return process_ != nullptr;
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
    refuse(lackedResources_ ? Failure::withDetail(Failure::Kind::EncoderCannotStart,
                                                  QString::fromLocal8Bit(std::strerror(cause)).toLower())
                            : Failure::of(Failure::Kind::EncoderCannotStart));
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
        endRun(stopFailure());
    else if (status != QProcess::NormalExit || exitCode != 0)
        endRun(encoderFailure(exitCode, status));
    else {
        // "Done" only for an output that is really there and whole.
        verifier_.start(output_.temporaryPath());
        // Unless the check answered at once, it now runs on its own.
        if (running_)
            emit EncoderEnded();
    }
}

void AVC::afterCheck()
{
    if (const Failure &problem = verifier_.failure(); problem.failed()) {
        // What a shared run wrote may fail for another file's sake: only a
        // run of its own may fail this one.
        if (shared_ && !alone_)
            return convertAlone();
        return endRun(problem);
    }
    if (const Failure over = sizeProblem(); over.failed()) {
        if (!retried_ && retryBelow(over))
            return;
        return endRun(over);
    }
    endRun(output_.commit());
}

Failure AVC::sizeProblem() const
{
    struct stat st = {};
    if (settings_.SizeLimit <= 0 || ::fstat(output_.fileDescriptor(), &st) != 0 || st.st_size <= settings_.SizeLimit)
        return {};
    Failure f = Failure::of(Failure::Kind::OverSize);
    f.bytes = st.st_size;
    f.limitBytes = settings_.SizeLimit;
    return f;
}

bool AVC::retryBelow(const Failure &over)
{
    // The overshoot, spread over the length, comes off the picture's rate,
    // with as much again to spare.
    static constexpr int kLowestKbps = 16;
    const double excessKbps = double(over.bytes - over.limitBytes) * 8 / 1000 / qMax(settings_.Length, 0.001);
    const int lower = int(settings_.VideoBitrate.toDouble() - 2 * excessKbps);
    if (lower < kLowestKbps || cancelled_)
        return false;
    settings_.VideoBitrate = QString::number(lower);
    retried_ = true;
    retryPending_ = true;
    // Out of the check's own signal: the next run prepares a new check.
    QTimer::singleShot(0, this, [this] {
        if (!retryPending_)
            return;
        retryPending_ = false;
        startEncoderProcess(EncoderCommand::arguments(settings_, true));
        // Paused between the tries: the second waits too.
        if (paused_) {
            paused_ = false;
            pause();
        }
    });
    return true;
}

void AVC::refuse(const Failure &failure)
{
    failure_ = failure;
    emit ErrorEvent(failure.message());
}

void AVC::endRun(const Failure &failure)
{
    retryPending_ = false;
    sharing_ = false;
    alone_ = false;
    if (shared_)
        shared_->disconnect(this);
    shared_.reset();
    passLog_.reset();
    verifier_.discard();
    output_.discard();
    closeInput();
    running_ = false;
    paused_ = false;
    settings_ = JobSettings();
    emit Converting();
    failure_ = failure;
    if (!failure.failed()) {
        // However the encoder's last figures fell, a finished run is whole.
        if (!progress_.known() || progress_.fraction() < 1.0)
            emit Progress(1.0, true);
        emit Complete();
    } else {
        emit ErrorEvent(failure.message());
    }
    if (released_) {
        released_ = false;
        --gReleasedRuns;
        deleteLater();
    }
}

Failure AVC::encoderFailure(int exitCode, QProcess::ExitStatus status) const
{
    if (status == QProcess::CrashExit)
        return Failure::of(Failure::Kind::EncoderCrashed);
    Failure said = FailureReason::fromEncoder(lines_.lastLines(), FailureReason::outputKindOf(settings_.DestFile));
    said.detail = FailureReason::withFileNames(said.detail, handedNames_);
    if (said.failed())
        return said;
    return Failure::withNumber(Failure::Kind::EncoderExitCode, exitCode);
}

void AVC::stopFor(const Failure &why)
{
    stopReason_ = why;
    CancelConvert();
}

Failure AVC::stopFailure() const
{
    return stopReason_.failed() ? stopReason_ : Failure::of(Failure::Kind::Cancelled);
}

void AVC::CancelConvert()
{
    // A cancel during the output check ends the check.
    if (verifier_.isChecking()) {
        verifier_.discard();
        endRun(stopFailure());
        return;
    }
    // Between the size's two tries nothing runs: the second never starts.
    if (retryPending_)
        return endRun(stopFailure());
    if (sharing_ && !cancelled_) {
        // The shared run stops for every file in it; those not cancelled
        // then convert alone.
        cancelled_ = true;
        shared_->stop();
        return;
    }
    // Nothing to stop without an encoder.
    if (!process_ || cancelled_)
        return;
    cancelled_ = true;
    // A polite stop lets FFmpeg close the file properly; kill only if it
    // lingers. A stopped encoder hears the stop only once continued.
    process_->terminate();
    resume();
    killTimer_.start(gKillDelay);
}

void AVC::pause()
{
    if (!running_ || paused_)
        return;
    paused_ = true;
    if (process_)
        ProcessGroup::signal(pid_t(process_->processId()), SIGSTOP);
    if (sharing_)
        shared_->pause();
    verifier_.pause();
}

void AVC::resume()
{
    if (!paused_)
        return;
    paused_ = false;
    if (process_)
        ProcessGroup::signal(pid_t(process_->processId()), SIGCONT);
    if (sharing_)
        shared_->resume();
    verifier_.resume();
}
