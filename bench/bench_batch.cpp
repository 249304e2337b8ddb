// SPDX-License-Identifier: GPL-3.0-or-later
// A list of files converted by one reelwise command against the best a person
// gets from the same plain FFmpeg runs (the adapter's translated arguments)
// started by hand 1, 2, ... N at a time on the machine's N cores, the rounds
// alternating which goes first. The ratio to that best figure is the list's
// distance from the floor; the ratio to the plain runs one after another is
// printed too. Cases:
//   mp3   six 180 s WAVE files to "MP3 Sound (MP3)"
//   mp4   ten 10 s 640x480 clips to "MP4 Video (H.264/AAC)"
//   short 300 one-second WAVE files to "MP3 Sound (MP3)": the cost per file
//   zune  ten 5 s 640x480 clips to "Zune MPEG-4 AVC"
// Usage: bench_batch [CASE...] [--rounds N] [--files N]  (default: mp3 mp4 short, 3 rounds,
// each case's own number of files)

#include "BenchSupport.h"
#include "conversion/AtOnce.h"
#include "encoder/EncoderProbe.h"
#include "encoder/Translator.h"
#include "job/AVC.h"
#include "job/EncoderCommand.h"
#include "profiles/ProfileCatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <unistd.h>

using namespace BenchSupport;

namespace {

struct Case {
    const char *key;
    const char *profile;
    int seconds;
    bool video;
    int files;
};

constexpr Case kCases[] = {
    {"mp3", "MP3 Sound (MP3)", 180, false, 6},
    {"mp4", "MP4 Video (H.264/AAC)", 10, true, 10},
    {"short", "MP3 Sound (MP3)", 1, false, 300},
    {"zune", "Zune MPEG-4 AVC", 5, true, 10},
};

// How many plain runs at once are tried: 1, 2, 4, ... and the machine's cores.
QList<int> laneCounts(int cores)
{
    QList<int> counts;
    for (int n = 1; n < cores; n *= 2)
        counts << n;
    counts << cores;
    return counts;
}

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

QStringList makeInputs(const QTemporaryDir &dir, const Case &c, int files)
{
    QStringList inputs;
    for (int i = 0; i < files; ++i) {
        const QString sine =
            QStringLiteral("sine=frequency=%1:sample_rate=44100:d=%2").arg(300 + 50 * i).arg(c.seconds);
        if (c.video) {
            inputs << dir.filePath(QStringLiteral("clip%1.avi").arg(i));
            timeProgram(QStringLiteral("ffmpeg"),
                        {"-v", "error", "-y", "-f", "lavfi", "-i",
                         QStringLiteral("testsrc2=size=640x480:rate=25:d=%1").arg(c.seconds), "-f", "lavfi", "-i", sine,
                         "-c:v", "mpeg4", "-q:v", "3", "-c:a", "mp2", inputs.last()});
        } else {
            inputs << dir.filePath(QStringLiteral("sound%1.wav").arg(i));
            timeProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", sine, "-ac", "2", "-c:a",
                                                   "pcm_s16le", inputs.last()});
        }
    }
    return inputs;
}

// The plain runs in `lanes` lanes, each taking the next file the moment one
// ends. Each run has a session of its own, as the program's encoders have:
// on a kernel that groups the scheduler by session, a shared machine gives
// both sides the same share.
double timePlainLanes(const QList<QStringList> &runs, int lanes)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    qsizetype next = 0;
    int running = 0;
    std::function<void()> startNext = [&] {
        auto *p = new QProcess;
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        p->setStandardInputFile(QProcess::nullDevice());
        p->setChildProcessModifier([] { ::setsid(); });
        QObject::connect(p, &QProcess::finished, p, [&, p](int code) {
            if (code != 0)
                print(QStringLiteral("warning: ffmpeg exited with %1").arg(code));
            p->deleteLater();
            --running;
            if (next < runs.size())
                startNext();
            else if (running == 0)
                loop.quit();
        });
        ++running;
        p->start(QStringLiteral("ffmpeg"), runs[next++]);
    };
    while (running < lanes && next < runs.size())
        startNext();
    if (running > 0)
        loop.exec();
    return clock.nsecsElapsed() / 1e9;
}

void runCase(const Case &c, int files, int rounds)
{
    const QString profile = QLatin1String(c.profile);
    QTemporaryDir dir;
    const QStringList inputs = makeInputs(dir, c, files);
    const QString extension = QLatin1String(ProfileCatalogue::find(profile)->extension);
    const QString reelwise = QStringLiteral(REELWISE_PROGRAM_DIR "/reelwise");
    ConversionRequest request;
    request.profileName = profile;
    const int lanes = AtOnce::automatic(request, AtOnce::machineCores());
    const bool grows = AtOnce::most(request, AtOnce::machineCores()) > lanes;
    const QList<int> counts = laneCounts(AtOnce::machineCores());
    QList<double> batch, plain;
    QList<QList<double>> plainLanes(counts.size());
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir out;
        QList<QStringList> plainRuns;
        for (int i = 0; i < files; ++i)
            plainRuns << plainArguments(profile, inputs[i],
                                        out.filePath(QStringLiteral("plain%1%2").arg(i).arg(extension)));
        auto runBatch = [&] {
            batch << timeProgram(reelwise,
                                 QStringList{"--profile", profile, "--output-dir", out.path(), "--"} + inputs);
        };
        auto runPlain = [&] {
            double total = 0;
            for (const QStringList &run : plainRuns)
                total += timeProgram(QStringLiteral("ffmpeg"), run);
            plain << total;
            for (qsizetype i = 0; i < counts.size(); ++i)
                plainLanes[i] << timePlainLanes(plainRuns, counts[i]);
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
    print(QStringLiteral("batch %1: %2 files of %3 s%4 to \"%5\", %6 rounds, %7 cores")
              .arg(QLatin1String(c.key))
              .arg(files)
              .arg(c.seconds)
              .arg(c.video ? QStringLiteral(" 640x480") : QString())
              .arg(profile)
              .arg(rounds)
              .arg(QThread::idealThreadCount()));
    print(QStringLiteral("  one reelwise command median %1 s, %2 plain ffmpeg runs median %3 s, ratio %4")
              .arg(b, 0, 'f', 3)
              .arg(files)
              .arg(p, 0, 'f', 3)
              .arg(b / p, 0, 'f', 3));
    double best = p;
    int bestLanes = 1;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const double l = median(plainLanes[i]);
        print(QStringLiteral("  plain runs %1 at once: median %2 s").arg(counts[i]).arg(l, 0, 'f', 3));
        if (l < best) {
            best = l;
            bestLanes = counts[i];
        }
    }
    print(QStringLiteral("  floor: the best plain figure is %1 at once, %2 s; reelwise (%3 at once on \"Auto\") "
                         "against it: ratio %4")
              .arg(bestLanes)
              .arg(best, 0, 'f', 3)
              .arg(grows ? QStringLiteral("from %1, growing while cores idle,").arg(lanes) : QString::number(lanes))
              .arg(b / best, 0, 'f', 3));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList keys;
    int rounds = 3, files = 0;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt();
        else if (args[i] == QLatin1String("--files") && i + 1 < args.size())
            files = args[++i].toInt();
        else
            keys << args[i];
    }
    if (keys.isEmpty())
        keys = QStringList{"mp3", "mp4", "short"};
    for (const QString &key : keys) {
        const auto it = std::find_if(std::begin(kCases), std::end(kCases),
                                     [&](const Case &c) { return key == QLatin1String(c.key); });
        if (it == std::end(kCases)) {
            print(QStringLiteral("unknown case %1: mp3, mp4, short or zune").arg(key));
            return 2;
        }
        runCase(*it, files > 0 ? files : it->files, qMax(1, rounds));
    }
    return 0;
}
