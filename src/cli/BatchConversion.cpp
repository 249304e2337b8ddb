#include "BatchConversion.h"

#include "AVC.h"
#include "Console.h"
#include "ConversionStarter.h"
#include "InterruptWatcher.h"
#include "ShownName.h"

#include <QEventLoop>
#include <QFileInfo>

BatchConversion::BatchConversion(BatchRequest request, QString programFolder, QObject *parent)
    : QObject(parent), request_(std::move(request)), programFolder_(std::move(programFolder))
{
}

int BatchConversion::run()
{
    InterruptWatcher watcher;
    watcher_ = &watcher;
    results_.clear();
    for (int i = 0; i < request_.inputs.size(); ++i) {
        if (interrupted_ || InterruptWatcher::wasInterrupted()) {
            interrupted_ = true;
            results_ << Result{request_.inputs[i], {}, Outcome::NotStarted, {}};
        } else {
            results_ << convert(i);
        }
        const Result &r = results_.last();
        if (r.outcome == Outcome::Done)
            Console::out(resultLine(r));
        else
            Console::err(resultLine(r));
    }
    watcher_ = nullptr;
    if (results_.size() > 1)
        Console::out(summary(results_) + u'\n');
    return exitCode(results_);
}

BatchConversion::Result BatchConversion::convert(int index)
{
    Result result{request_.inputs[index], {}, Outcome::Failed, {}};
    if (!QFileInfo(result.input).isFile()) {
        result.reason = tr("Input file not found: %1").arg(result.input);
        return result;
    }

    AVC job(programFolder_);
    ConversionStarter starter(job);
    QEventLoop loop;
    bool progressShown = false;
    auto endProgressLine = [&] {
        if (progressShown)
            Console::out(QStringLiteral("\n"));
        progressShown = false;
    };
    connect(&job, &AVC::Progress, &loop, [&](double fraction, bool known) {
        progressShown = true;
        Console::out(known ? tr("\rConverting: %1%").arg(int(fraction * 100), 3) : tr("\rConverting..."));
    });
    connect(&job, &AVC::Complete, &loop, [&] {
        endProgressLine();
        result.outcome = Outcome::Done;
        // The output may have taken the next free name at the end.
        if (!job.savedOutput().isEmpty())
            result.output = job.savedOutput();
        loop.quit();
    });
    connect(&job, &AVC::ErrorEvent, &loop, [&](const QString &message) {
        endProgressLine();
        result.outcome = interrupted_ ? Outcome::Cancelled : Outcome::Failed;
        result.reason = message;
        loop.quit();
    });
    // A stop signal cancels this file; the loop in run() then starts no other.
    const auto cancel = [&] {
        interrupted_ = true;
        job.CancelConvert();
    };
    if (watcher_)
        connect(watcher_, &InterruptWatcher::interrupted, &loop, cancel);
    const auto outcome =
        starter.StartConversion({request_.profileName, result.input, request_.outputFolder, request_.custom});
    result.output = outcome.outputPath;
    if (outcome.kind == StartOutcome::NotSupported) {
        result.reason = ConversionStarter::notSupportedText(request_.profileName);
        return result;
    }
    if (outcome.kind == StartOutcome::Started) {
        const int count = int(request_.inputs.size());
        Console::out(count > 1 ? tr("Converting %1 of %2: %3\n      to %4\n")
                                     .arg(index + 1)
                                     .arg(count)
                                     .arg(ShownName::escaped(result.input), ShownName::escaped(result.output))
                               : tr("Converting %1\n      to %2\n")
                                     .arg(ShownName::escaped(result.input), ShownName::escaped(result.output)));
        if (InterruptWatcher::wasInterrupted())
            cancel();
        loop.exec();
    }
    return result;
}

int BatchConversion::exitCode(const QList<Result> &results)
{
    int code = 0;
    for (const Result &r : results) {
        if (r.outcome == Outcome::Cancelled || r.outcome == Outcome::NotStarted)
            return 2;
        if (r.outcome == Outcome::Failed)
            code = 1;
    }
    return code;
}

QString BatchConversion::summary(const QList<Result> &results)
{
    int counts[4] = {};
    for (const Result &r : results)
        ++counts[int(r.outcome)];
    QString text = tr("%1 done, %2 failed").arg(counts[int(Outcome::Done)]).arg(counts[int(Outcome::Failed)]);
    if (counts[int(Outcome::Cancelled)])
        text += tr(", %1 cancelled").arg(counts[int(Outcome::Cancelled)]);
    if (counts[int(Outcome::NotStarted)])
        text += tr(", %1 not started").arg(counts[int(Outcome::NotStarted)]);
    return text;
}

QString BatchConversion::resultLine(const Result &r)
{
    // Names and reasons (which quote names) are shown escaped: a name is
    // never a terminal command or a line of its own.
    const QString input = ShownName::escaped(r.input);
    switch (r.outcome) {
    case Outcome::Done:
        return tr("Done: %1 -> %2\n").arg(input, ShownName::escaped(r.output));
    case Outcome::Failed:
        return tr("Failed: %1: %2\n").arg(input, ShownName::escaped(r.reason));
    case Outcome::Cancelled:
        return tr("Cancelled: %1\n").arg(input);
    case Outcome::NotStarted:
        break;
    }
    return tr("Not started: %1\n").arg(input);
}
