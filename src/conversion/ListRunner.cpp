// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/ListRunner.h"

#include "conversion/AtOnce.h"
#include "conversion/SharedRuns.h"
#include "job/AVC.h"
#include "job/DescriptorBudget.h"
#include "job/EncoderCommand.h"
#include "job/InputCheck.h"
#include "job/ProbeServer.h"
#include "job/SharedEncoder.h"
#include "profiles/ProfileCatalogue.h"

#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTimer>
#include <algorithm>
#include <utility>

ListRunner::ListRunner(QString programFolder, QObject *parent)
    : QObject(parent), programFolder_(std::move(programFolder))
{
    gaugeTimer_.setInterval(int(CoreGauge::kLookMs));
    gaugeTimer_.setTimerType(Qt::PreciseTimer);
    connect(&gaugeTimer_, &QTimer::timeout, this, &ListRunner::gaugeCores);
    connect(&facts_, &FactsAhead::ready, this, &ListRunner::fill, Qt::QueuedConnection);
}

// The jobs are children: each one's destructor stops its encoder and removes
// what it wrote.
ListRunner::~ListRunner() = default;

void ListRunner::setMaxAtOnce(int n)
{
    maxAtOnce_ = qMax(0, n);
}

bool ListRunner::start(const QStringList &inputs, const ConversionRequest &base)
{
    QList<Item> items;
    for (const QString &input : inputs) {
        Item item;
        item.input = input;
        items << item;
    }
    return startFrom(items, base);
}

bool ListRunner::startFrom(const QList<Item> &items, const ConversionRequest &base)
{
    const bool allDone =
        std::all_of(items.cbegin(), items.cend(), [](const Item &item) { return item.outcome == Outcome::Done; });
    if (active_ || allDone)
        return false;
    // The same profile would fail every file: say so once, before any starts.
    if (base.profileName != QLatin1String(ProfileCatalogue::kCustomFormat) &&
        !ProfileCatalogue::find(base.profileName)) {
        emit notSupported(base.profileName);
        return false;
    }
    base_ = base;
    helpers_ = AVC::chooseHelpers(programFolder_);
    cores_ = AtOnce::machineCores();
    atOnce_ = maxAtOnce_ > 0 ? maxAtOnce_ : AtOnce::automatic(base, cores_);
    most_ = maxAtOnce_ > 0 ? maxAtOnce_ : AtOnce::most(base, cores_);
    sharing_ = SharedRuns::listMayShare(base);
    gauge_.reset({});
    items_.clear();
    for (const Item &given : items) {
        Item item;
        item.input = given.input;
        item.bytes = QFileInfo(given.input).size();
        // A done file keeps its output; anything else starts again.
        if (given.outcome == Outcome::Done) {
            item = given;
            item.fraction = 1.0;
            item.fractionKnown = true;
        }
        items_ << item;
    }
    next_ = 0;
    retry_.clear();
    shortOfResources_ = false;
    paused_ = false;
    pausedMs_ = 0;
    clock_.start();
    // A single file has its server too: loaded while the file encodes, it
    // forks the output's check the moment the encoder ends, where a probe
    // started then would first load FFmpeg (some 20 ms).
    facts_.clear();
    facts_.setProbe(helpers_.folder, nullptr);
    probeServerTried_ = false;
    active_ = true;
    cancelRequested_ = false;
    // The first files start before this returns, as a single one always did.
    readAhead();
    if (!mayStartBeforeFacts())
        for (int i = nextWaiting(0), n = 0; i < count() && n < atOnce_; i = nextWaiting(i + 1), ++n)
            facts_.waitFor(i);
    fill();
    return true;
}

bool ListRunner::append(const QStringList &inputs)
{
    if (!active_ || cancelRequested_ || inputs.isEmpty())
        return false;
    for (const QString &input : inputs) {
        Item item;
        item.input = input;
        item.bytes = QFileInfo(input).size(); // weighs it in the list's share done
        items_ << item;
    }
    // Outside the caller: a file may end at once and report it.
    QTimer::singleShot(0, this, &ListRunner::fill);
    return true;
}

void ListRunner::fill()
{
    if (!active_)
        return;
    applyLateFacts();
    // Only while the descriptors left carry another file; one always starts,
    // so that a file that cannot says why.
    // After a start that lacked resources, none until another file has ended.
    // A done file of a continued list is passed over; none starts while paused.
    // A file whose encoder ended leaves its lane while its output is checked;
    // one check per lane at most waits beside the encoders.
    // A file starts once its facts are read (its estimate and room check
    // need them); the reads for the next files run beside the encoders.
    // Short files whose facts are read go several to one encoder run.
    while (roomForAnother() && (factsReadFor(retry_.isEmpty() ? next_ : retry_.first()) || mayStartBeforeFacts())) {
        if (!retry_.isEmpty())
            startItem(retry_.takeFirst());
        else if (const QList<int> run = shareableFrom(next_); run.size() > 1)
            startShared(run);
        else
            startItem(next_++);
    }
    readAhead();
    // On "Auto" with files waiting, the list watches what its encoders take
    // (files may also join a running list).
    if (active_ && most_ > atOnce_ && !gaugeTimer_.isActive() && nextWaiting(next_) < count()) {
        gauge_.reset(runningEncoders());
        gaugeTimer_.start();
    }
    if (jobs_.isEmpty() && (cancelRequested_ || (nextWaiting(next_) >= count() && retry_.isEmpty()))) {
        active_ = false;
        gaugeTimer_.stop();
        if (std::exchange(paused_, false))
            emit pausedChanged(false);
        facts_.clear();
        facts_.setProbe({}, nullptr);
        probeServer_.reset();
        emit finished();
    }
}

bool ListRunner::roomForAnother()
{
    return !cancelRequested_ && !paused_ && !shortOfResources_ && encodingCount() < atOnce_ &&
           laneCount() < 2 * atOnce_ && (!retry_.isEmpty() || (next_ = nextWaiting(next_)) < count()) &&
           (jobs_.isEmpty() || DescriptorBudget::roomForAnotherFile());
}

bool ListRunner::factsReadFor(int index)
{
    if (facts_.isReady(index))
        return true;
    startProbeServer();
    facts_.request(index, items_[index].input);
    return facts_.isReady(index);
}

void ListRunner::readAhead()
{
    if (!active_ || cancelRequested_ || paused_)
        return;
    // While more files than lanes are asked for, the lanes have theirs; then
    // the next ones are asked for together, so that one probe reads them.
    int i = nextWaiting(next_), asked = 0;
    for (; i < count() && facts_.isRequested(i); i = nextWaiting(i + 1))
        ++asked;
    // A lane's next run may take several files.
    if (asked > atOnce_ * (sharing_ ? SharedRuns::kMostFiles : 1))
        return;
    for (asked = 0; i < count() && asked < FactsAhead::kMostPerRead; i = nextWaiting(i + 1), ++asked) {
        startProbeServer();
        facts_.request(i, items_[i].input);
    }
}

bool ListRunner::mayStartBeforeFacts() const
{
    return base_.sizeLimit <= 0 && QStorageInfo(base_.outputFolder).bytesAvailable() >= kRoomToSpare;
}

void ListRunner::applyLateFacts()
{
    for (auto it = lateStarters_.begin(); it != lateStarters_.end();) {
        const int index = it.key();
        if (!facts_.isReady(index)) {
            ++it;
            continue;
        }
        ConversionStarter *starter = it.value();
        it = lateStarters_.erase(it);
        qint64 estimate = 0;
        const Failure problem = starter->lateFacts(facts_.facts(index), stillToWrite(), estimate);
        if (problem.failed()) {
            if (AVC *job = jobs_.value(index))
                job->stopFor(problem);
            continue;
        }
        items_[index].estimate = estimate;
        emit itemEstimated(index);
    }
}

void ListRunner::startProbeServer()
{
    if (std::exchange(probeServerTried_, true))
        return;
    probeServer_ = ProbeServer::start(helpers_.folder);
    facts_.setProbe(helpers_.folder, probeServer_);
}

int ListRunner::nextWaiting(int from) const
{
    while (from < count() && items_[from].outcome != Outcome::Waiting)
        ++from;
    return from;
}

AVC *ListRunner::makeJob(int index)
{
    auto *job = new AVC(helpers_, this);
    startProbeServer();
    job->setProbeServer(probeServer_);
    jobs_.insert(index, job);
    items_[index].outcome = Outcome::Running;
    connect(job, &AVC::Converting, this, [this, index] { emit itemConverting(index); });
    // Its lane is free: the next file starts outside the job's signal.
    connect(job, &AVC::EncoderEnded, this, [this] { QTimer::singleShot(0, this, &ListRunner::fill); });
    connect(job, &AVC::Progress, this, [this, index](double f, bool known) { onProgress(index, f, known); });
    connect(job, &AVC::Complete, this, [this, index, job] {
        // The output may have taken the next free name at the end.
        if (!job->savedOutput().isEmpty())
            items_[index].output = job->savedOutput();
        onEnded(index, Outcome::Done, Failure());
    });
    connect(job, &AVC::ErrorEvent, this, [this, index, job] {
        // Short of open files or processes while others run: it waits for one of them to end.
        if (starting_ == index && job->lackedResources() && jobs_.size() > 1 && !cancelRequested_)
            return retry(index);
        onEnded(index, cancelRequested_ ? Outcome::Cancelled : Outcome::Failed, job->failure());
    });
    return job;
}

ConversionRequest ListRunner::requestFor(int index) const
{
    ConversionRequest request = base_;
    request.inputPath = items_[index].input;
    request.reservedBytes = stillToWrite();
    // A file changed since its facts were read is read again at its start.
    request.factsRead = facts_.isReady(index) && facts_.isCurrent(index);
    request.facts = facts_.facts(index);
    request.factsLater = !request.factsRead && mayStartBeforeFacts();
    return request;
}

void ListRunner::awaitFacts(int index, ConversionStarter *starter)
{
    // Read again if it changed since: its start has its facts to come.
    if (facts_.isReady(index))
        facts_.forget(index);
    facts_.request(index, items_[index].input);
    lateStarters_.insert(index, starter);
}

QList<int> ListRunner::shareableFrom(int from) const
{
    QList<int> run;
    if (!sharing_)
        return run;
    // The list's last files are spread over the lanes, not all put in one.
    int waiting = 0;
    for (int i = nextWaiting(from); i < count(); i = nextWaiting(i + 1))
        ++waiting;
    const int most = qMin(SharedRuns::kMostFiles, (waiting + atOnce_ - 1) / qMax(1, atOnce_));
    double seconds = 0;
    for (int i = nextWaiting(from); i < count() && run.size() < most; i = nextWaiting(i + 1)) {
        if (!facts_.isReady(i) || !facts_.isCurrent(i))
            break;
        const std::optional<InputFacts> facts = facts_.facts(i);
        if (!SharedRuns::isShort(facts) || seconds + facts->seconds > SharedRuns::kMostSeconds)
            break;
        seconds += facts->seconds;
        run << i;
    }
    return run;
}

void ListRunner::startShared(const QList<int> &indexes)
{
    auto encoder =
        std::make_shared<SharedEncoder>(helpers_.folder + u'/' + QLatin1String(EncoderCommand::kEncoderFileName));
    for (const int index : indexes) {
        next_ = index + 1;
        startItem(index, encoder);
    }
    encoder->launch();
}

void ListRunner::startItem(int index, const std::shared_ptr<SharedEncoder> &encoder)
{
    // Neither a missing input nor one that never ends (a FIFO, a device) is
    // handed to a job; its status says which, without opening it.
    if (const Failure problem = InputCheck::check(items_[index].input); problem.failed()) {
        items_[index].outcome = Outcome::Failed;
        items_[index].failure = problem;
        items_[index].reason = problem.message();
        facts_.forget(index);
        emit itemEnded(index);
        return;
    }
    AVC *job = makeJob(index);
    if (encoder)
        job->shareEncoder(encoder, facts_.facts(index)->seconds);
    auto *starter = new ConversionStarter(*job, job);
    const ConversionRequest request = requestFor(index);
    starting_ = index;
    const StartOutcome outcome = starter->StartConversion(request);
    items_[index].output = outcome.outputPath;
    items_[index].estimate = outcome.estimate;
    if (outcome.kind == StartOutcome::NotSupported)
        onEnded(index, Outcome::Failed, outcome.failure);
    else if (outcome.kind != StartOutcome::Started && jobs_.contains(index))
        onEnded(index, Outcome::Failed,
                outcome.failure.failed() ? outcome.failure : Failure::of(Failure::Kind::EncoderDidNotStart));
    starting_ = -1;
    if (items_[index].outcome == Outcome::Waiting)
        return;
    // A refused start ended here, the job having said why; its name is known now.
    if (outcome.kind != StartOutcome::Started) {
        emit itemEnded(index);
        return;
    }
    if (request.factsLater)
        awaitFacts(index, starter);
    emit itemStarted(index);
}

namespace {

// The files of one encoder run take one lane, their checks included.
const void *laneOf(const AVC *job)
{
    if (const SharedEncoder *shared = job->sharedEncoder())
        return shared;
    return job;
}

} // namespace

int ListRunner::encodingCount() const
{
    QSet<const void *> lanes;
    for (const AVC *job : jobs_)
        if (job->isEncoding())
            lanes.insert(laneOf(job));
    return int(lanes.size());
}

int ListRunner::laneCount() const
{
    QSet<const void *> lanes;
    for (const AVC *job : jobs_)
        lanes.insert(laneOf(job));
    return int(lanes.size());
}

bool ListRunner::isEncoding(int index) const
{
    const AVC *job = jobs_.value(index);
    return job && job->isEncoding();
}

void ListRunner::gaugeCores()
{
    if (!active_ || cancelRequested_ || atOnce_ >= most_) {
        gaugeTimer_.stop();
        return;
    }
    // Stopped encoders take nothing: a pause is no idle core.
    if (paused_)
        return;
    const std::optional<double> busy = gauge_.sample(runningEncoders());
    // Judged while a file waits for one more lane.
    if (!busy || (nextWaiting(next_) >= count() && retry_.isEmpty()))
        return;
    if (AtOnce::roomForAnother(*busy, cores_)) {
        ++atOnce_;
        fill();
        gauge_.reset(runningEncoders());
    }
}

QList<qint64> ListRunner::runningEncoders() const
{
    QList<qint64> encoders;
    for (const AVC *job : jobs_)
        if (const qint64 pid = job->encoderProcessId(); pid && !encoders.contains(pid))
            encoders << pid;
    return encoders;
}

void ListRunner::retry(int index)
{
    AVC *job = jobs_.take(index);
    job->disconnect(this);
    job->deleteLater();
    items_[index].outcome = Outcome::Waiting;
    items_[index].output.clear();
    retry_ << index;
    shortOfResources_ = true;
}

void ListRunner::onProgress(int index, double fraction, bool known)
{
    if (!jobs_.contains(index))
        return;
    items_[index].fraction = qBound(0.0, fraction, 1.0);
    items_[index].fractionKnown = known;
    if (const double seconds = jobs_[index]->inputSeconds(); seconds > 0)
        items_[index].seconds = seconds;
    emit itemProgress(index, items_[index].fraction, known);
    reportProgress();
}

void ListRunner::onEnded(int index, Outcome outcome, const Failure &failure)
{
    AVC *job = jobs_.take(index);
    if (!job)
        return;
    // A file that ended before its facts came has the estimate it would
    // have had alone (a cancel does not wait for it).
    if (ConversionStarter *starter = lateStarters_.take(index); starter && !cancelRequested_) {
        facts_.waitFor(index);
        qint64 estimate = 0;
        if (facts_.isReady(index))
            starter->lateFacts(facts_.facts(index), 0, estimate);
        items_[index].estimate = estimate;
    }
    facts_.forget(index);
    Item &item = items_[index];
    item.outcome = outcome;
    item.failure = failure;
    item.reason = failure.message();
    // A failure's lines tell why; a cancel's, how far it got.
    if (outcome != Outcome::Done)
        item.lastLines = job->lastOutputLines();
    shortOfResources_ = false;
    // Out of its own signal first: the job winds up before it goes.
    job->disconnect(this);
    job->deleteLater();
    if (starting_ == index)
        return; // startItem reports it once the name is known
    emit itemEnded(index);
    reportProgress();
    // The last file's end is the list's: reported at once, so that a list of
    // one ends with its file. A next file starts outside the job's signal.
    if (jobs_.isEmpty() && (cancelRequested_ || nextWaiting(next_) >= count()))
        fill();
    else
        QTimer::singleShot(0, this, &ListRunner::fill);
}

void ListRunner::cancel()
{
    if (!active_ || cancelRequested_)
        return;
    resume();
    cancelRequested_ = true;
    for (int i = nextWaiting(next_); i < count(); i = nextWaiting(i + 1))
        retry_ << i;
    for (const int i : std::as_const(retry_)) {
        items_[i].outcome = Outcome::NotStarted;
        emit itemEnded(i);
    }
    retry_.clear();
    next_ = count();
    facts_.clear();
    const QList<AVC *> running = jobs_.values();
    for (AVC *job : running)
        job->CancelConvert();
    QTimer::singleShot(0, this, &ListRunner::fill);
}

void ListRunner::release()
{
    // A stopped encoder would never finish.
    resume();
    for (AVC *job : std::as_const(jobs_)) {
        job->disconnect(this);
        job->setParent(nullptr);
        job->release();
    }
    jobs_.clear();
    for (int i = nextWaiting(next_); i < count(); i = nextWaiting(i + 1))
        items_[i].outcome = Outcome::NotStarted;
    for (const int i : std::as_const(retry_))
        items_[i].outcome = Outcome::NotStarted;
    retry_.clear();
    next_ = count();
    facts_.clear();
    active_ = false;
}

void ListRunner::pause()
{
    if (!active_ || paused_ || cancelRequested_)
        return;
    paused_ = true;
    pausedAt_.start();
    for (AVC *job : std::as_const(jobs_))
        job->pause();
    // The list's checks run in the server's group, not in their jobs'.
    if (probeServer_)
        probeServer_->pause();
    facts_.pause();
    emit pausedChanged(true);
}

void ListRunner::resume()
{
    if (!paused_)
        return;
    paused_ = false;
    pausedMs_ += pausedAt_.elapsed();
    if (probeServer_)
        probeServer_->resume();
    facts_.resume();
    for (AVC *job : std::as_const(jobs_))
        job->resume();
    // What the encoders take is measured afresh from here.
    gauge_.reset(runningEncoders());
    emit pausedChanged(false);
    // A file that ended just as the pause began left room for the next.
    QTimer::singleShot(0, this, &ListRunner::fill);
}

double ListRunner::runningSeconds() const
{
    if (!clock_.isValid())
        return 0;
    const qint64 paused = pausedMs_ + (paused_ ? pausedAt_.elapsed() : 0);
    return double(qMax<qint64>(0, clock_.elapsed() - paused)) / 1000.0;
}

ListRunner::Summary ListRunner::summarize(const QList<Item> &items)
{
    Summary s;
    for (const Item &item : items) {
        switch (item.outcome) {
        case Outcome::Waiting:
            ++s.waiting;
            break;
        case Outcome::Running:
            ++s.running;
            break;
        case Outcome::Done:
            ++s.done;
            break;
        case Outcome::Failed:
            ++s.failed;
            break;
        case Outcome::Cancelled:
            ++s.cancelled;
            break;
        case Outcome::NotStarted:
            ++s.notStarted;
            break;
        }
    }
    return s;
}

QList<double> ListRunner::weights() const
{
    double knownSeconds = 0, knownBytes = 0;
    int lengths = 0;
    for (const Item &item : items_) {
        if (item.seconds <= 0)
            continue;
        ++lengths;
        knownSeconds += item.seconds;
        if (item.bytes > 0)
            knownBytes += double(item.bytes);
    }
    const double perByte = knownBytes > 0 ? knownSeconds / knownBytes : 0;
    const double mean = lengths ? knownSeconds / lengths : 0;
    QList<double> w;
    w.reserve(items_.size());
    for (const Item &item : items_) {
        if (item.seconds > 0)
            w << item.seconds;
        else if (perByte > 0 && item.bytes > 0)
            w << double(item.bytes) * perByte;
        else if (mean > 0)
            w << mean;
        else // nothing known yet: sizes alone, one byte at least
            w << double(qMax<qint64>(item.bytes, 1));
    }
    return w;
}

double ListRunner::listFraction() const
{
    if (items_.isEmpty())
        return 0;
    const QList<double> w = weights();
    double done = 0, total = 0;
    for (int i = 0; i < count(); ++i) {
        const Item &item = items_[i];
        const double share = item.outcome == Outcome::Running ? item.fraction : hasEnded(item.outcome) ? 1.0 : 0.0;
        done += share * w[i];
        total += w[i];
    }
    return total > 0 ? qBound(0.0, done / total, 1.0) : 0;
}

int ListRunner::settledCount() const
{
    int n = 0;
    while (n < count() && hasEnded(items_[n].outcome))
        ++n;
    return n;
}

bool ListRunner::hasEnded(Outcome outcome)
{
    return outcome != Outcome::Waiting && outcome != Outcome::Running;
}

qint64 ListRunner::stillToWrite() const
{
    qint64 bytes = 0;
    for (auto it = jobs_.cbegin(); it != jobs_.cend(); ++it)
        if (it.key() != starting_)
            bytes += qint64(double(items_[it.key()].estimate) * (1 - items_[it.key()].fraction));
    return bytes;
}

void ListRunner::reportProgress()
{
    bool known = true;
    for (auto it = jobs_.cbegin(); it != jobs_.cend(); ++it)
        known = known && items_[it.key()].fractionKnown;
    emit listProgress(listFraction(), known);
}
