// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace BenchSupport {

// Wall time in seconds of a program run to its end, output discarded.
double timeProgram(const QString &program, const QStringList &args, const QStringList &extraEnvironment = {});

double median(QList<double> values);

// A fake program folder whose avformat.dll is the fake encoder.
QString fakeProgramFolder(const QString &dir);

void print(const QString &line);

// Starts a private Xvfb on a display number no other server holds and
// returns its name (":N"), or an empty string when none started.
QString startXvfb(QProcess &server);

} // namespace BenchSupport
