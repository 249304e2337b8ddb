// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ipc/HelperNames.h"
#include "job/Failure.h"
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <memory>

class ProbeServer;

// Checks an encoder's output from the streams before it is called done.
// The probe program reads the whole input while the encoder works; when the
// encoder has ended well it reads the output and compares each output stream
// with the input stream it comes from (see src/probe/Verdict.h). A check
// that cannot run is a failure, never a pass. Nothing here waits: every
// outcome arrives through finished().
class OutputVerifier : public QObject
{
    Q_OBJECT
public:
    explicit OutputVerifier(QObject *parent = nullptr);
    ~OutputVerifier() override;

    // When the encoder starts: starts the probe on the input. The probe
    // inherits the open files named (the input's and the output's), so that
    // paths such as /proc/self/fd/N reach the very files this program holds.
    // Given a pipe's writing end, the probe sends the input's streams through
    // it as soon as it has read them (see StreamReport.h).
    void prepare(const QString &probeProgram, const QString &inputPath, int inheritedInput = -1,
                 int inheritedOutput = -1, int streamsPipe = -1);
    // Later probes run through this server (ProbeServer.h); null: each starts
    // on its own.
    void setProbeServer(std::shared_ptr<ProbeServer> server) { server_ = std::move(server); }
    // When the encoder has ended well: checks the output it wrote.
    // finished() follows, possibly before this returns.
    void start(const QString &outputPath);
    // The run ended another way, or was cancelled: the probe is stopped and
    // finished() is not emitted.
    void discard();
    // Between start() and finished().
    bool isChecking() const { return checking_; }
    // Stops the probe where it is (its process group) and lets it go on; the
    // answer's time limit does not run meanwhile.
    void pause();
    void resume();

    // The answer's time limit for an input and an output of these sizes.
    static std::chrono::milliseconds timeLimit(qint64 inputBytes, qint64 outputBytes);
    // Tests shorten the limit's floor to see a stuck probe fail quickly.
    static void setMinimumTimeLimit(std::chrono::milliseconds floor);

    // The probe's one-line verdict as a failure: none when good.
    static Failure failureOf(const QString &verdict);
    // The same in words for people: empty when good.
    static QString describe(const QString &verdict);
    // What the latest check found, read when finished() comes.
    const Failure &failure() const { return failure_; }

    static constexpr auto kProbeFileName = Helpers::kProbeFileName;

signals:
    // An empty problem means the output is good; failure() holds it as data.
    void finished(const QString &problem);

private:
    void onProbeFinished(int exitCode, QProcess::ExitStatus status);
    void onProbeError(QProcess::ProcessError error);
    void finish(const Failure &problem);
    void stopProbe();

    QProcess *probe_ = nullptr;
    std::shared_ptr<ProbeServer> server_;
    QString inputPath_;
    Failure earlyProblem_; // what went wrong with the probe before the check
    Failure failure_;
    QTimer deadline_;
    std::chrono::milliseconds limit_{0}; // the current check's whole limit
    bool checking_ = false;
    bool paused_ = false;
    qint64 limitLeftMs_ = -1; // while paused: what the limit had left; -1 when not running
};
