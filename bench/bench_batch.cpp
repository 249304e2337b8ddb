// Ten 5 s clips converted with "Zune MPEG-4 AVC" by one reelwise command,
// against ten plain FFmpeg runs given the adapter's translated arguments,
// rounds alternating which goes first.
// Usage: bench_batch [files=10] [seconds=5] [rounds=3]

#include "AVC.h"
#include "BenchSupport.h"
#include "EncoderCommand.h"
#include "EncoderProbe.h"
#include "ProfileCatalogue.h"
#include "Translator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace BenchSupport;

namespace {

QStringList plainArguments(const QString &profile, const QString &input, const QString &output)
{
    AVC job(QStringLiteral("/nonexistent"));
    ProfileCatalogue::apply(*ProfileCatalogue::find(profile), job);
    JobSettings settings = job.currentSettings();
    settings.SourceFile = input;
    settings.DestFile = output;
    std::vector<std::string> old;
    for (const QString &a : EncoderCommand::arguments(settings, true))
        old.push_back(a.toStdString());
    QStringList args;
    for (const auto &a : adapter::translate(old, adapter::ffmpegHasEncoder, "/").args)
        args << QString::fromStdString(a);
    return args;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 10;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const QString profile = QStringLiteral("Zune MPEG-4 AVC");
    QTemporaryDir dir;
    QStringList clips;
    for (int i = 0; i < files; ++i) {
        clips << dir.filePath(QStringLiteral("clip%1.avi").arg(i));
        timeProgram(QStringLiteral("ffmpeg"),
                    {"-v", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("testsrc2=size=640x480:rate=25:d=%1").arg(seconds), "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=%1:sample_rate=44100:d=%2").arg(300 + 50 * i).arg(seconds), "-c:v",
                     "mpeg4", "-q:v", "3", "-c:a", "mp2", clips.last()});
    }

    const QString reelwise = QStringLiteral(REELWISE_PROGRAM_DIR "/reelwise");
    QList<double> batch, plain;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir out;
        auto runBatch = [&] {
            batch << timeProgram(reelwise, QStringList{"--profile", profile, "--output-dir", out.path(), "--"} + clips);
        };
        auto runPlain = [&] {
            double total = 0;
            for (int i = 0; i < files; ++i)
                total +=
                    timeProgram(QStringLiteral("ffmpeg"),
                                plainArguments(profile, clips[i], out.filePath(QStringLiteral("plain%1.avi").arg(i))));
            plain << total;
        };
        if (round % 2) {
            runPlain();
            runBatch();
        } else {
            runBatch();
            runPlain();
        }
    }
    const double b = median(batch), p = median(plain);
    print(QStringLiteral("batch: %1 clips of %2 s 640x480, \"%3\", %4 rounds")
              .arg(files)
              .arg(seconds)
              .arg(profile)
              .arg(rounds));
    print(QStringLiteral("  one reelwise command median %1 s, %2 plain ffmpeg runs median %3 s, ratio %4")
              .arg(b, 0, 'f', 3)
              .arg(files)
              .arg(p, 0, 'f', 3)
              .arg(b / p, 0, 'f', 3));
    return 0;
}
