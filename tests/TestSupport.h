// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <type_traits>
#include <utility>

namespace TestSupport {

// The build's program folder: the real program and its encoder adapter.
QString programFolder();

// Puts the output probe into a program folder of a test's own.
void copyProbe(const QString &folder);

// Replaces a program folder's output probe with the fake one.
void installFakeProbe(const QString &folder);
// The real probe behind a script that, for "--length", notes each run's
// files in FOLDER/runs, dies on a file named *crash* and hangs on one named
// *stuck* (its pid in FOLDER/stuck.pid); everything else is the real probe's.
bool installLengthProbe(const QString &folder);

// A temporary program folder whose "avformat.dll" is the fake encoder.
QString makeFakeProgramFolder(const QTemporaryDir &dir);

// Runs a program to its end; returns its exit code (-1 when it did not run).
int runProgram(const QString &program, const QStringList &args, QByteArray *output = nullptr,
               const QStringList &extraEnvironment = {});

// Makes a short clip with FFmpeg's own sources; true on success.
bool makeClip(const QString &path, const QStringList &ffmpegOutputOptions, double seconds = 2.0, bool withVideo = true,
              bool withAudio = true);

// Runs the real command-line program of the build to its end, as runProgram.
int reelwise(const QStringList &args, QByteArray *output = nullptr, const QStringList &extraEnvironment = {});

// An Ogg file's pages with their stream serial and checksum blanked, for
// comparing two runs' outputs: FFmpeg draws a new serial for every run.
// Other files are returned as they are.
QByteArray withoutOggSerials(QByteArray bytes);

// FFmpeg's own reading of a file: ffprobe's format and streams as JSON
// (an empty object when ffprobe cannot read it).
QJsonObject probeJson(const QString &path);

// Every encoder name this machine's FFmpeg lists.
QStringList ffmpegEncoders();

// The file's length as ffprobe reads it from the container; -1 when it cannot.
double probeDuration(const QString &path);

// Processes whose parent is `parent` (this one by default). A zombie counts
// when asked: a child its parent never reaped has not been cleaned up.
enum class Zombies { Counted, Left };
QList<qint64> childProcesses(qint64 parent = 0, Zombies zombies = Zombies::Counted);

// A process's short name ("avformat.dll", "ffmpeg"); empty when it is gone.
QString commandOf(qint64 pid);
// A process's /proc/PID/stat fields from its state on (the name before it
// may hold spaces and brackets); empty when it has gone.
QList<QByteArray> statFields(qint64 pid);

// Other processes whose command line names `folder`, each as "PID: command line".
QStringList processesUsing(const QString &folder);

// Sets a global test hook for one scope: the hook gets `during` now and
// `after` when the scope ends, a failed check (which returns early) included,
// so no hook leaks into the next test.
template <typename Value> class ScopedHook
{
public:
    using Setter = void (*)(Value);
    ScopedHook(Setter set, std::type_identity_t<Value> during, std::type_identity_t<Value> after)
        : set_(set), after_(std::move(after))
    {
        set_(std::move(during));
    }
    ~ScopedHook() { set_(std::move(after_)); }
    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

private:
    Setter set_;
    std::decay_t<Value> after_;
};

} // namespace TestSupport
