// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time to a mapped window: from starting the program to the X
// server's MapNotify for its window, on a private Xvfb, watched by xev. An
// empty Qt window of the same size is measured side by side as the yardstick,
// and so is the program given 500 files, whose list, row pictures and look
// must come after the window, never before it.
// Usage: bench_startup [PROGRAM_FOLDER]  (default: this build's)

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kRounds = 15;
constexpr int kListFiles = 500;

// Waits for the next line of the watcher that names this event.
bool waitForEvent(QProcess &watcher, const QByteArray &event, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Takes every complete line already buffered before waiting again; canReadLine keeps a
        // half-received line from being matched. Lines that name other events are dropped.
        while (watcher.canReadLine())
            if (watcher.readLine().startsWith(event))
                return true;
        // Returns as soon as output arrives and after 5 ms at the latest, so the time limit is
        // checked even when the watcher is silent.
        watcher.waitForReadyRead(5);
    }
    return false;
}

// Seconds from start to the window's MapNotify; negative on failure.
double timeToMap(QProcess &watcher, const QString &program, const QProcessEnvironment &env,
                 const QStringList &args = {})
{
    watcher.readAll(); // whatever the previous round left
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    const bool mapped = waitForEvent(watcher, "MapNotify", 10000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished();
    }
    QThread::msleep(50);
    return mapped ? seconds : -1;
}

// Copies of one short real clip; empty when FFmpeg cannot make it.
QStringList makeListFiles(const QString &folder)
{
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/clip-000.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=s=320x240:r=25:d=1"), first});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return {};
    QStringList files{first};
    for (int i = 1; i < kListFiles; ++i) {
        files << folder + QStringLiteral("/clip-%1.mp4").arg(i, 3, 10, QLatin1Char('0'));
        QFile::copy(first, files.last());
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString buildBench = QCoreApplication::applicationDirPath();
    QTemporaryDir scratch;
    const QString programs = scratch.filePath(QStringLiteral("programs"));
    QDir().mkpath(programs);
    QDir().mkpath(scratch.filePath(QStringLiteral("home")));
    QDir().mkpath(scratch.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(scratch.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Another build's program folder may be named, to compare with.
    const QString from = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(REELWISE_PROGRAM_DIR);
    for (const char *name : {"reelwise", "avformat.dll", "reelwise-probe", "reelwise-window.so"})
        QFile::copy(from + QLatin1Char('/') + QLatin1String(name), programs + QLatin1Char('/') + QLatin1String(name));

    QProcess server;
    const QString display = BenchSupport::startXvfb(server);
    if (display.isEmpty()) {
        BenchSupport::print(QStringLiteral("Xvfb did not start"));
        return 1;
    }
    QProcess watcher;
    watcher.start(QStringLiteral("stdbuf"),
                  {QStringLiteral("-oL"), QStringLiteral("xev"), QStringLiteral("-display"), display,
                   QStringLiteral("-root"), QStringLiteral("-event"), QStringLiteral("substructure")});
    if (!watcher.waitForStarted()) {
        BenchSupport::print(QStringLiteral("xev did not start"));
        return 1;
    }
    QThread::msleep(300);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.filePath(QStringLiteral("runtime")));

    const QString reelwise = programs + QStringLiteral("/reelwise");
    const QString bare = buildBench + QStringLiteral("/bench_barewindow");
    const QStringList files = makeListFiles(scratch.filePath(QStringLiteral("clips")));
    if (files.isEmpty()) {
        BenchSupport::print(QStringLiteral("FFmpeg made no clip"));
        return 1;
    }
    // One untimed run of each warms the file cache.
    timeToMap(watcher, reelwise, env);
    timeToMap(watcher, bare, env);
    timeToMap(watcher, reelwise, env, files);
    QList<double> ours, yardstick, listed;
    for (int i = 0; i < kRounds; ++i) {
        ours << timeToMap(watcher, reelwise, env);
        yardstick << timeToMap(watcher, bare, env);
        listed << timeToMap(watcher, reelwise, env, files);
    }
    watcher.kill();
    watcher.waitForFinished();
    server.terminate();
    server.waitForFinished();
    if (ours.contains(-1) || yardstick.contains(-1) || listed.contains(-1)) {
        BenchSupport::print(QStringLiteral("a window was never mapped"));
        return 1;
    }
    const double a = BenchSupport::median(ours), b = BenchSupport::median(yardstick);
    BenchSupport::print(QStringLiteral("start-up to a mapped window (median of %1): reelwise %2 s, empty Qt window "
                                       "%3 s, ratio %4; slowest reelwise %5 s")
                            .arg(kRounds)
                            .arg(a, 0, 'f', 3)
                            .arg(b, 0, 'f', 3)
                            .arg(a / b, 0, 'f', 2)
                            .arg(*std::max_element(ours.begin(), ours.end()), 0, 'f', 3));
    const double c = BenchSupport::median(listed);
    BenchSupport::print(QStringLiteral("start-up with %1 files given (median of %2): reelwise %3 s, ratio to the "
                                       "empty Qt window %4, to reelwise alone %5")
                            .arg(kListFiles)
                            .arg(kRounds)
                            .arg(c, 0, 'f', 3)
                            .arg(c / b, 0, 'f', 2)
                            .arg(c / a, 0, 'f', 2));
    return 0;
}
