// SPDX-License-Identifier: GPL-3.0-or-later
// What keeping the window's list on disk costs a 300-file list: the same
// list run through the runner with and without its keeper, side by side,
// the fake encoder ending each file at once (so that the bookkeeping is as
// large a share of the run as it can be), the keeper writing to the real
// data folder's file system.
// Usage: bench_listkeeping [runs=3] [files=300]

#include "BenchSupport.h"
#include "app/ListKeeper.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace BenchSupport;

namespace {

double runSeconds(const QString &folder, const QStringList &inputs, const QString &out, const QString *keptIn)
{
    ListRunner runner(folder);
    if (keptIn)
        new ListKeeper(runner, ListStore(*keptIn));
    QEventLoop loop;
    QObject::connect(&runner, &ListRunner::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    if (runner.start(inputs, {QStringLiteral("MP3 Sound (MP3)"), QString(), out, {}}))
        loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    AVC::waitForReleasedRuns();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const int files = argc > 2 ? std::atoi(argv[2]) : 300;
    QTemporaryDir dir;
    const QString folder = fakeProgramFolder(dir.path());
    qputenv("FAKE_ENCODER_MODE", "mute");
    const QString source = dir.filePath(QStringLiteral("in.wav"));
    QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=10", source});
    QStringList inputs;
    for (int i = 0; i < files; ++i) {
        inputs << dir.filePath(QStringLiteral("in%1.wav").arg(i));
        QFile::link(source, inputs.last());
    }
    // Beside the user's own data, on its file system, as the window keeps it.
    QTemporaryDir data(QDir::homePath() + QStringLiteral("/.bench-listkeeping-XXXXXX"));
    const QString kept = data.filePath(QStringLiteral("list.json"));
    print(QStringLiteral("list keeping: %1 files, %2 runs each, kept in %3").arg(files).arg(runs).arg(kept));
    QList<double> plain, keeping;
    for (int r = 0; r < runs; ++r) {
        QTemporaryDir a(dir.filePath(QStringLiteral("a-XXXXXX"))), b(dir.filePath(QStringLiteral("b-XXXXXX")));
        plain << runSeconds(folder, inputs, a.path(), nullptr);
        keeping << runSeconds(folder, inputs, b.path(), &kept);
    }
    const double p = median(plain), k = median(keeping);
    print(QStringLiteral("  without the keeper %1 s, with it %2 s: ratio %3")
              .arg(p, 0, 'f', 2)
              .arg(k, 0, 'f', 2)
              .arg(k / p, 0, 'f', 3));
    return 0;
}
