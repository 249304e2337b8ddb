// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BatchConversion.h"

#include "app/InterruptWatcher.h"
#include "app/TerminalPause.h"
#include "cli/Console.h"
#include "cli/ShownName.h"

#include <QEventLoop>
#include <QSet>
#include <memory>

namespace {

// Stopped before anything began: every file is left as it was.
QList<BatchConversion::Result> notStarted(const QStringList &inputs)
{
    QList<BatchConversion::Result> results;
    for (const QString &input : inputs) {
        BatchConversion::Result r;
        r.input = input;
        r.outcome = BatchConversion::Outcome::NotStarted;
        results << r;
    }
    return results;
}

} // namespace

BatchConversion::BatchConversion(BatchRequest request, QString programFolder, QObject *parent)
    : QObject(parent), request_(std::move(request)), programFolder_(std::move(programFolder))
{
}

void BatchConversion::ProgressLine::end()
{
    if (shown)
        Console::out(QStringLiteral("\n"));
    shown = false;
}

void BatchConversion::printStart(const ListRunner &runner, int index, ProgressLine &line) const
{
    line.end();
    const int count = int(request_.inputs.size());
    const ListRunner::Item &item = runner.items()[index];
    // Names are shown escaped: a name is never a terminal command or a line of its own.
    const QString input = ShownName::escaped(item.input), output = ShownName::escaped(item.output);
    const QString size = sizeNote(item.estimate, request_.sizeLimit);
    Console::out(count > 1
                     ? tr("Converting %1 of %2: %3\n      to %4%5\n").arg(index + 1).arg(count).arg(input, output, size)
                     : tr("Converting %1\n      to %2%3\n").arg(input, output, size));
}

void BatchConversion::printAsItRuns(ListRunner &runner, QEventLoop &loop, ProgressLine &line)
{
    // Start lines come in the order the files started; one started while
    // its length is read waits for its expected size, and one stopped then
    // for want of room has none.
    struct Starts {
        QList<int> order;
        QSet<int> known;
    };
    auto starts = std::make_shared<Starts>();
    auto flush = [this, &runner, &line, starts] {
        while (!starts->order.isEmpty() && starts->known.contains(starts->order.first()))
            printStart(runner, starts->order.takeFirst(), line);
    };
    connect(&runner, &ListRunner::itemStarted, &loop, [&runner, starts, flush](int index) {
        starts->order << index;
        if (!runner.awaitsFacts(index))
            starts->known << index;
        flush();
    });
    connect(&runner, &ListRunner::itemEstimated, &loop, [starts, flush](int index) {
        starts->known << index;
        flush();
    });
    connect(&runner, &ListRunner::itemEnded, &loop, [&runner, starts, flush](int index) {
        if (runner.items()[index].failure.kind == Failure::Kind::NoRoom && !starts->known.contains(index))
            starts->order.removeOne(index);
        starts->known << index;
        flush();
    });
    // The updating line is for a person at a terminal; a pipe or a log gets
    // only whole lines: each file's when it starts and when it ends.
    const bool showProgress = Console::outIsTerminal();
    connect(&runner, &ListRunner::listProgress, &loop, [&runner, &line, showProgress](double fraction, bool known) {
        if (!showProgress || runner.summary().running == 0)
            return;
        line.shown = true;
        Console::out(known ? tr("\rConverting: %1%").arg(int(fraction * 100), 3) : tr("\rConverting..."));
    });
    // A file's line once every file before it has had its own.
    connect(&runner, &ListRunner::itemEnded, &loop, [&runner, &line] {
        for (const int settled = runner.settledCount(); line.printed < settled; ++line.printed) {
            line.end();
            const Result &r = runner.items()[line.printed];
            if (r.outcome == Outcome::Done)
                Console::out(resultLine(r));
            else
                Console::err(resultLine(r));
        }
    });
}

int BatchConversion::run()
{
    InterruptWatcher watcher;
    TerminalPause terminalPause;
    ListRunner runner(programFolder_);
    runner.setMaxAtOnce(request_.atOnce);
    QEventLoop loop;
    ProgressLine line;
    printAsItRuns(runner, loop, line);
    connect(&runner, &ListRunner::finished, &loop, &QEventLoop::quit);
    connect(&watcher, &InterruptWatcher::interrupted, &runner, &ListRunner::cancel);
    // Ctrl+Z stops the encoders and the checks with the program; fg lets them go on.
    connect(&terminalPause, &TerminalPause::stopRequested, &runner, [&] {
        runner.pause();
        TerminalPause::stop();
        runner.resume();
    });

    if (InterruptWatcher::wasInterrupted()) {
        results_ = notStarted(request_.inputs);
        for (const Result &r : std::as_const(results_))
            Console::err(resultLine(r));
    } else {
        runner.start(request_.inputs,
                     {request_.profileName, QString(), request_.outputFolder, request_.custom, request_.sizeLimit});
        if (InterruptWatcher::wasInterrupted())
            runner.cancel();
        if (runner.isActive())
            loop.exec();
        line.end();
        results_ = runner.items();
    }
    if (results_.size() > 1)
        Console::out(summary(results_) + u'\n');
    return exitCode(results_);
}

// Returns 2 when a file was cancelled or not started, else 1 when one failed, else 0. The 2
// outranks an earlier failure, so a failed file followed by a cancelled one gives 2. An empty list
// gives 0.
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
    const ListRunner::Summary s = ListRunner::summarize(results);
    QString text = tr("%1 done, %2 failed").arg(s.done).arg(s.failed);
    // The last two counts appear only when they are not zero, so a full run reads "3 done, 1
    // failed".
    if (s.cancelled)
        text += tr(", %1 cancelled").arg(s.cancelled);
    if (s.notStarted)
        text += tr(", %1 not started").arg(s.notStarted);
    return text;
}

QString BatchConversion::resultLine(const Result &r)
{
    // Names, and the names and encoder lines in a reason, are shown escaped.
    const QString input = ShownName::escaped(r.input);
    switch (r.outcome) {
    case Outcome::Done:
        return tr("Done: %1 -> %2\n").arg(input, ShownName::escaped(r.output));
    case Outcome::Failed:
        return tr("Failed: %1: %2\n").arg(input, r.failure.message(ShownName::escaped));
    case Outcome::Cancelled:
        return tr("Cancelled: %1\n").arg(input);
    case Outcome::Waiting:
    case Outcome::Running:
    case Outcome::NotStarted:
        break;
    }
    return tr("Not started: %1\n").arg(input);
}

QString BatchConversion::sizeNote(qint64 estimate, qint64 sizeLimit)
{
    if (estimate <= 0)
        return {};
    return sizeLimit > 0 ? tr(" (at most %1)").arg(Failure::sizeText(sizeLimit))
                         : tr(" (about %1)").arg(Failure::sizeText(estimate));
}
