/*
 * Runs a list of files through one shared job, one at a time. startNext() hands a file to the
 * starter, the job's Complete or ErrorEvent signal reaches onEnded(), and that schedules
 * startNext() again until the list is used up or cancelled. awaiting_ ties the job's signals to
 * the current file.
 */
#include "ConversionQueue.h"

#include "AVC.h"
#include "ProfileCatalogue.h"

#include <QFileInfo>
#include <QTimer>

ConversionQueue::ConversionQueue(AVC &job, ConversionStarter &starter, QObject *parent)
    : QObject(parent), job_(job), starter_(starter)
{
    connect(&job_, &AVC::Complete, this, [this] { onEnded(Result::Done, QString()); });
    // An error after a cancel request counts as Cancelled, but a file that still completes stays
    // Done.
    connect(&job_, &AVC::ErrorEvent, this, [this](const QString &message) {
        onEnded(cancelRequested_ ? Result::Cancelled : Result::Failed, message);
    });
}

bool ConversionQueue::start(const QStringList &inputs, const ConversionRequest &base)
{
    if (active_ || inputs.isEmpty() || job_.isRunning())
        return false;
    // The same profile would fail every file: say so once, before any starts.
    if (base.profileName != QLatin1String(ProfileCatalogue::kCustomFormat)
        && !ProfileCatalogue::find(base.profileName)) {
        emit notSupported(base.profileName);
        return false;
    }
    inputs_ = inputs;
    base_ = base;
    results_.clear();
    index_ = -1;
    active_ = true;
    cancelRequested_ = false;
    startNext();
    return true;
}

void ConversionQueue::cancel()
{
    if (!active_)
        return;
    // Set before the job is told, since its error signal may arrive during the call and reads this
    // flag. Between two files nothing is awaited, and the pending startNext() ends the run
    // instead.
    cancelRequested_ = true;
    if (awaiting_)
        job_.CancelConvert();
}

void ConversionQueue::startNext()
{
    if (!active_)
        return;
    if (cancelRequested_ || index_ + 1 >= inputs_.size()) {
        finish();
        return;
    }
    ++index_;
    emit fileStarted(index_, count(), inputs_[index_]);
    Result result;
    result.input = inputs_[index_];
    results_ << result;
    ConversionRequest request = base_;
    request.inputPath = inputs_[index_];
    // The result entry and this flag must be in place before the start: a job that fails at once
    // calls onEnded() from inside it, which fills results_.last().
    awaiting_ = true;
    const StartOutcome outcome = starter_.StartConversion(request);
    results_.last().output = outcome.outputPath;
    if (outcome.kind == StartOutcome::NotSupported) {
        // Checked at the start already; kept so that no list runs on without a profile.
        awaiting_ = false;
        // Without its entry the refused file is listed as not converted.
        results_.removeLast();
        emit notSupported(request.profileName);
        finish();
    }
}

void ConversionQueue::onEnded(Result::Outcome outcome, const QString &message)
{
    // Drops signals from a job run outside the queue and a second ending for the same file.
    if (!active_ || !awaiting_)
        return;
    awaiting_ = false;
    Result &r = results_.last();
    r.outcome = outcome;
    r.message = message;
    if (outcome == Result::Failed)
        r.lastLines = job_.lastOutputLines();
    emit fileEnded(index_, r);
    // The job finishes its own wind-up before the next file starts.
    QTimer::singleShot(0, this, &ConversionQueue::startNext);
}

void ConversionQueue::finish()
{
    // Cleared first, so that isActive() is already false for whoever handles finished().
    active_ = false;
    emit finished();
}

double ConversionQueue::listFraction(double fileFraction) const
{
    if (inputs_.isEmpty())
        return 0;
    const double current = qBound(0.0, fileFraction, 1.0);
    // With four files, the second one half done gives (1 + 0.5) / 4 = 0.375.
    return (qMax(0, index_) + current) / double(inputs_.size());
}

QString ConversionQueue::summary() const
{
    int done = 0, failed = 0;
    for (const Result &r : results_) {
        done += r.outcome == Result::Done;
        failed += r.outcome == Result::Failed;
    }
    // The interrupted file counts as not converted: five files with two done and one failed leave
    // two.
    if (cancelRequested_)
        return tr("Cancelled: %1 done, %2 failed, %3 not converted").arg(done).arg(failed).arg(count() - done - failed);
    return tr("%1 done, %2 failed").arg(done).arg(failed);
}

QString ConversionQueue::details() const
{
    QStringList lines;
    for (const Result &r : results_) {
        const QString name = QFileInfo(r.input).fileName();
        switch (r.outcome) {
        case Result::Done:
            lines << tr("%1: saved as %2").arg(name, r.output);
            break;
        case Result::Cancelled:
            lines << tr("%1: cancelled").arg(name);
            break;
        case Result::Failed:
            lines << tr("%1: %2").arg(name, r.message);
            for (const QString &line : r.lastLines)
                lines << QStringLiteral("    ") + line;
            break;
        }
    }
    // Results follow the order of the inputs, so the files past the last result are those without
    // an outcome.
    for (int i = int(results_.size()); i < count(); ++i)
        lines << tr("%1: not converted").arg(QFileInfo(inputs_[i]).fileName());
    return lines.join(u'\n');
}
