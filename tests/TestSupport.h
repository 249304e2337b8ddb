#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// The build's program folder: the real program and its encoder adapter.
QString programFolder();

// Puts the output probe into a program folder of a test's own.
void copyProbe(const QString &folder);

// Replaces a program folder's output probe with the fake one.
void installFakeProbe(const QString &folder);

// A temporary program folder whose "avformat.dll" is the fake encoder.
QString makeFakeProgramFolder(const QTemporaryDir &dir);

// Runs a program to its end; returns its exit code (-1 when it did not run).
int runProgram(const QString &program, const QStringList &args, QByteArray *output = nullptr,
               const QStringList &extraEnvironment = {});

// Makes a short clip with FFmpeg's own sources; true on success.
bool makeClip(const QString &path, const QStringList &ffmpegOutputOptions, double seconds = 2.0, bool withVideo = true,
              bool withAudio = true);

} // namespace TestSupport
