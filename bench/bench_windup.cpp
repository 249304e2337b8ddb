// SPDX-License-Identifier: GPL-3.0-or-later
// Time from the encoder's last instant to the job's Complete, the output
// check included, for an encoder that ends at once with 10 s of sound after
// a short log and for one that writes no log at all.
// Usage: bench_windup [runs=21]

#include "BenchSupport.h"
#include "job/AVC.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

using namespace BenchSupport;

namespace {

double windUpMs(const QString &folder, const QString &stamp, const QString &source, const QString &dest)
{
    AVC job(folder);
    QEventLoop loop;
    qint64 completedAt = 0;
    QObject::connect(&job, &AVC::Complete, &loop, [&] {
        completedAt =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        loop.quit();
    });
    QObject::connect(&job, &AVC::ErrorEvent, &loop, &QEventLoop::quit);
    job.SourceFile(source);
    job.DestFile(dest);
    job.ConvertMedia(true);
    loop.exec();
    QFile f(stamp);
    if (!completedAt || !f.open(QIODevice::ReadOnly))
        return -1;
    return (completedAt - f.readAll().toLongLong()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    QTemporaryDir dir;
    const QString folder = fakeProgramFolder(dir.path());
    const QString stamp = dir.filePath(QStringLiteral("stamp"));
    qputenv("FAKE_ENCODER_EXIT_STAMP", stamp.toLocal8Bit());
    print(QStringLiteral("wind-up: encoder exit to Complete, %1 runs each (poll interval %2 ms)")
              .arg(runs)
              .arg(AVC::kPollIntervalMs));
    // A real 10 s input: the check reads it beside the encoder.
    const QString source = dir.filePath(QStringLiteral("in.wav"));
    QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=10", source});
    for (const char *mode : {"ok", "mute"}) {
        qputenv("FAKE_ENCODER_MODE", mode);
        QList<double> ms;
        for (int i = 0; i < runs; ++i)
            ms << windUpMs(folder, stamp, source, dir.filePath(QStringLiteral("out.avi")));
        std::sort(ms.begin(), ms.end());
        print(QStringLiteral("  %1: median %2 ms, max %3 ms")
                  .arg(QLatin1String(mode), -6)
                  .arg(median(ms), 0, 'f', 2)
                  .arg(ms.last(), 0, 'f', 2));
    }
    return 0;
}
