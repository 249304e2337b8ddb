// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of the window at rest: the program is started on a private
// Xvfb, left alone for a while after its window is mapped, and its peak
// resident size (VmHWM) read; an empty Qt window of the same size is measured
// the same way, the rounds alternating which goes first. Then the program
// once more with a list of 500 files (opened as a file manager opens them),
// to show what a long list adds, and Qt's own controls of the window alone,
// to show what of it is Qt's.
// Usage: bench_windowmemory [PROGRAM_FOLDER] [rounds=5]  (default: this build's)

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

constexpr int kRestMs = 2000;

bool waitForEvent(QProcess &watcher, const QByteArray &event, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (watcher.canReadLine())
            if (watcher.readLine().startsWith(event))
                return true;
        watcher.waitForReadyRead(5);
    }
    return false;
}

// A field of /proc/PID/status in kB; -1 when absent.
double statusKb(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble();
    return -1;
}

// The peak resident size in MB of a program whose window has been mapped and
// left at rest; negative on failure.
double peakAtRest(QProcess &watcher, const QString &program, const QProcessEnvironment &env,
                  const QStringList &files = {})
{
    watcher.readAll();
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, files);
    const bool mapped = waitForEvent(watcher, "MapNotify", 20000);
    QThread::msleep(kRestMs);
    const double kb = mapped ? statusKb(p.processId(), "VmHWM") : -1;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished();
    }
    QThread::msleep(50);
    return kb < 0 ? -1 : kb / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString buildBench = QCoreApplication::applicationDirPath();
    const QString from = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(REELWISE_PROGRAM_DIR);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir scratch;
    const QString programs = scratch.filePath(QStringLiteral("programs"));
    QDir().mkpath(programs);
    QDir().mkpath(scratch.filePath(QStringLiteral("home/.config")));
    QDir().mkpath(scratch.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(scratch.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    const QString floor = buildBench + QStringLiteral("/bench_formwidgets");
    peakAtRest(watcher, reelwise, env); // warms the file cache and writes the settings file once
    constexpr int kListLength = 500;
    QStringList files;
    QDir().mkpath(scratch.filePath(QStringLiteral("clips")));
    for (int i = 0; i < kListLength; ++i) {
        const QString name =
            scratch.filePath(QStringLiteral("clips/holiday clip %1.avi").arg(i, 3, 10, QLatin1Char('0')));
        QFile clip(name);
        if (clip.open(QIODevice::WriteOnly))
            clip.write("RIFF");
        files << name;
    }
    QList<double> ours, yardstick, listed, qtControls;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2) {
            yardstick << peakAtRest(watcher, bare, env);
            ours << peakAtRest(watcher, reelwise, env);
        } else {
            ours << peakAtRest(watcher, reelwise, env);
            yardstick << peakAtRest(watcher, bare, env);
        }
        listed << peakAtRest(watcher, reelwise, env, files);
        qtControls << peakAtRest(watcher, floor, env);
    }
    watcher.kill();
    watcher.waitForFinished();
    server.terminate();
    server.waitForFinished();
    if (ours.contains(-1) || yardstick.contains(-1) || listed.contains(-1) || qtControls.contains(-1)) {
        BenchSupport::print(QStringLiteral("a window was never mapped"));
        return 1;
    }
    const double a = BenchSupport::median(ours), b = BenchSupport::median(yardstick);
    BenchSupport::print(QStringLiteral("window peak memory at rest (median of %1): reelwise %2 MB, empty Qt window "
                                       "%3 MB, ratio %4")
                            .arg(rounds)
                            .arg(a, 0, 'f', 2)
                            .arg(b, 0, 'f', 2)
                            .arg(a / b, 0, 'f', 2));
    const double l = BenchSupport::median(listed);
    BenchSupport::print(QStringLiteral("  with a list of %1 files: %2 MB, %3 MB more than with none")
                            .arg(kListLength)
                            .arg(l, 0, 'f', 1)
                            .arg(l - a, 0, 'f', 1));
    const double q = BenchSupport::median(qtControls);
    BenchSupport::print(QStringLiteral("  Qt's own controls of the window, nothing of ours: %1 MB, ratio %2; "
                                       "the window against them: %3")
                            .arg(q, 0, 'f', 2)
                            .arg(q / b, 0, 'f', 2)
                            .arg(a / q, 0, 'f', 3));
    return 0;
}
