// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace BenchSupport {

double timeProgram(const QString &program, const QStringList &args, const QStringList &extraEnvironment)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    if (!extraEnvironment.isEmpty())
        p.setEnvironment(QProcess::systemEnvironment() + extraEnvironment);
    // A session of its own, as the program's encoders have: where the
    // scheduler groups processes by session, a shared machine then gives
    // a plain run and the program's encoder the same share.
    p.setChildProcessModifier([] { ::setsid(); });
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    p.waitForFinished(-1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        print(QStringLiteral("warning: %1 exited with %2").arg(program).arg(p.exitCode()));
    return seconds;
}

double median(QList<double> values)
{
    // Sorts the by-value copy, so the caller's order stays; at least one value is needed. 1, 2, 4,
    // 8 gives (2 + 4) / 2 = 3.
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString fakeProgramFolder(const QString &dir)
{
    const QString encoder = dir + QStringLiteral("/avformat.dll");
    // QFile::copy does not overwrite, so an encoder already there has to go first.
    QFile::remove(encoder);
    QFile::copy(QStringLiteral(REELWISE_FAKE_ENCODER), encoder);
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#ifdef REELWISE_PROGRAM_DIR
    QFile::copy(QStringLiteral(REELWISE_PROGRAM_DIR "/reelwise-probe"), dir + QStringLiteral("/reelwise-probe"));
#endif
    return dir;
}

void print(const QString &line)
{
    std::puts(line.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString startXvfb(QProcess &server)
{
    // Xvfb picks a free number itself and writes it on the descriptor named:
    // two benches, or a bench and a test, never meet on one display.
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted())
        return {};
    while (!server.canReadLine() && server.state() == QProcess::Running)
        server.waitForReadyRead(10000);
    const QByteArray number = server.readLine().trimmed();
    return number.isEmpty() ? QString() : u':' + QString::fromLatin1(number);
}

} // namespace BenchSupport
