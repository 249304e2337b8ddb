// SPDX-License-Identifier: GPL-3.0-or-later
// Converting a clip with "Zune MPEG-4 AVC" through reelwise, against plain
// FFmpeg given the adapter's translated arguments, runs alternating.
// Usage: bench_overhead [seconds=20] [pairs=11] [PROFILE INPUT]
// (On a shared machine single runs vary by up to 10 %: the median of many
// alternating pairs is the figure.)
// With a profile and an input file, that file is converted instead of a
// generated clip (for example a large file, to see what reading it twice costs).

#include "BenchSupport.h"
#include "encoder/EncoderProbe.h"
#include "encoder/Translator.h"
#include "job/AVC.h"
#include "job/EncoderCommand.h"
#include "profiles/ProfileCatalogue.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace BenchSupport;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 11;
    const QString profile = argc > 4 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("Zune MPEG-4 AVC");
    QTemporaryDir dir;
    const QString clip = argc > 4 ? QString::fromLocal8Bit(argv[4]) : dir.filePath(QStringLiteral("clip.avi"));
    if (argc <= 4)
        timeProgram(QStringLiteral("ffmpeg"),
                    {"-v", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("testsrc2=size=640x480:rate=25:d=%1").arg(seconds), "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=440:sample_rate=44100:d=%1").arg(seconds), "-c:v", "mpeg4", "-q:v",
                     "3", "-c:a", "mp2", clip});

    // The very arguments the adapter would hand FFmpeg for this profile.
    AVC job(QStringLiteral("/nonexistent"));
    ProfileCatalogue::apply(*ProfileCatalogue::find(profile), job);
    JobSettings settings = job.currentSettings();
    settings.SourceFile = clip;
    settings.DestFile =
        dir.filePath(QStringLiteral("plain") + QLatin1String(ProfileCatalogue::find(profile)->extension));
    std::vector<std::string> old;
    for (const QString &a : EncoderCommand::arguments(settings, true))
        old.push_back(a.toStdString());
    const auto translation = adapter::translate(old, adapter::ffmpegHasEncoder, "/");
    QStringList ffmpegArgs;
    for (const auto &a : translation.args)
        ffmpegArgs << QString::fromStdString(a);

    const QString reelwise = QStringLiteral(REELWISE_PROGRAM_DIR "/reelwise");
    QList<double> viaReelwise, plain;
    for (int i = 0; i < pairs; ++i) {
        // Alternate which goes first, so neither always runs on a warmer machine.
        QTemporaryDir out;
        auto runReelwise = [&] {
            viaReelwise << timeProgram(reelwise, {"--profile", profile, "--output-dir", out.path(), clip});
        };
        auto runPlain = [&] { plain << timeProgram(QStringLiteral("ffmpeg"), ffmpegArgs); };
        if (i % 2) {
            runPlain();
            runReelwise();
        } else {
            runReelwise();
            runPlain();
        }
    }
    const double r = median(viaReelwise), f = median(plain);
    print(argc > 4
              ? QStringLiteral("overhead: %1, \"%2\", %3 pairs").arg(clip, profile).arg(pairs)
              : QStringLiteral("overhead: %1 s clip 640x480, \"%2\", %3 pairs").arg(seconds).arg(profile).arg(pairs));
    print(QStringLiteral("  reelwise median %1 s, plain ffmpeg median %2 s, ratio %3")
              .arg(r, 0, 'f', 3)
              .arg(f, 0, 'f', 3)
              .arg(r / f, 0, 'f', 3));
    return 0;
}
