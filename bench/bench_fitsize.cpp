// SPDX-License-Identifier: GPL-3.0-or-later
// What a fit into a size costs: "MP4 Video (H.264/AAC)" with --max-size (two
// passes) against the same profile without it (one pass), runs alternating.
// The size is the one-pass output's own, so both encode at about one rate.
// Usage: bench_fitsize [seconds=10] [pairs=7]

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace BenchSupport;

namespace {

// Looks the output up by its folder, so the caller needn't know the name reelwise gives it.
// Anything but exactly one file yields 0.
qint64 onlyFileSize(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    return files.size() == 1 ? files.first().size() : 0;
}

} // namespace

// Makes a clip, converts it once untimed to learn its one-pass size, then times pairs of
// conversions with and without that size as the limit. The ratio printed is between the two
// medians, not a median of per-pair ratios.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 7;
    const QString profile = QStringLiteral("MP4 Video (H.264/AAC)");
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    // Noise in both picture and sound keeps the clip from compressing to almost nothing.
    timeProgram(QStringLiteral("ffmpeg"),
                {"-v", "error", "-y", "-f", "lavfi", "-i",
                 QStringLiteral("testsrc2=size=640x480:rate=25:d=%1,noise=alls=20:allf=t").arg(seconds), "-f", "lavfi",
                 "-i", QStringLiteral("anoisesrc=a=0.3:d=%1").arg(seconds), "-c:v", "libx264", "-crf", "20", "-c:a",
                 "aac", "-shortest", clip});
    const QString reelwise = QStringLiteral(REELWISE_PROGRAM_DIR "/reelwise");
    // A folder of its own, apart from the source clip, so that the output is the only file
    // onlyFileSize finds there.
    QTemporaryDir first;
    timeProgram(reelwise, {"--profile", profile, "--output-dir", first.path(), clip});
    const QString size = QString::number(onlyFileSize(first.path()));

    QList<double> fitted, onePass;
    for (int i = 0; i < pairs; ++i) {
        // New folders for every pair, removed when the iteration ends: no run meets an output left
        // by an earlier one.
        QTemporaryDir a, b;
        auto runFit = [&] {
            fitted << timeProgram(reelwise, {"--profile", profile, "--output-dir", a.path(), "--max-size", size, clip});
        };
        auto runOne = [&] { onePass << timeProgram(reelwise, {"--profile", profile, "--output-dir", b.path(), clip}); };
        // Even rounds start with the fit, odd ones with the single pass. With 7 pairs the fit goes
        // first in rounds 0, 2, 4 and 6, so neither side always profits from a file cache the
        // other has just warmed.
        if (i % 2) {
            runOne();
            runFit();
        } else {
            runFit();
            runOne();
        }
    }
    const double f = median(fitted), o = median(onePass);
    print(QStringLiteral("fitsize: %1 s clip 640x480, \"%2\", --max-size %3, %4 pairs")
              .arg(seconds)
              .arg(profile, size)
              .arg(pairs));
    print(QStringLiteral("  two-pass fit median %1 s, one pass median %2 s, ratio %3 (goal: at most 2)")
              .arg(f, 0, 'f', 3)
              .arg(o, 0, 'f', 3)
              .arg(f / o, 0, 'f', 3));
    return 0;
}
