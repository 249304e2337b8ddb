// SPDX-License-Identifier: GPL-3.0-or-later
// An encoder writing 20 MB of output: run through the job (which reads it
// all) against the same encoder writing to /dev/null, alternating.
// Usage: bench_joboutput [pairs=7]

#include "BenchSupport.h"
#include "job/AVC.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

using namespace BenchSupport;

// Each round times the fake encoder twice: started by an AVC job inside this process, then started
// directly by timeProgram. Both use the same executable from the folder prepared once at the
// start, so the ratio of the medians shows what the job adds.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
    QTemporaryDir dir;
    const QString folder = fakeProgramFolder(dir.path());
    QList<double> viaJob, toNull;
    for (int i = 0; i < pairs; ++i) {
        // Set in this process's own environment, which a child started by the job inherits.
        qputenv("FAKE_ENCODER_MODE", "noisy");
        AVC job(folder);
        QEventLoop loop;
        // Success and error both end the wait; without the second connection a failed run would
        // leave the loop running for good.
        QObject::connect(&job, &AVC::Complete, &loop, &QEventLoop::quit);
        QObject::connect(&job, &AVC::ErrorEvent, &loop, &QEventLoop::quit);
        job.SourceFile(QStringLiteral("in.avi"));
        job.DestFile(dir.filePath(QStringLiteral("out.avi")));
        QElapsedTimer clock;
        clock.start();
        job.ConvertMedia(true);
        loop.exec();
        viaJob << clock.nsecsElapsed() / 1e9;

        // The mode appended here overrides the one set above, for this child only.
        toNull << timeProgram(folder + QStringLiteral("/avformat.dll"),
                              {"-i", "in.avi", dir.filePath(QStringLiteral("out.avi"))},
                              {QStringLiteral("FAKE_ENCODER_MODE=noisy-null")});
    }
    const double j = median(viaJob), n = median(toNull);
    print(QStringLiteral("job output: 20 MB from the encoder, %1 pairs").arg(pairs));
    print(QStringLiteral("  through the job median %1 s, to /dev/null median %2 s, ratio %3")
              .arg(j, 0, 'f', 4)
              .arg(n, 0, 'f', 4)
              .arg(j / n, 0, 'f', 3));
    return 0;
}
