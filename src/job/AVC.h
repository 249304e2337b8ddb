// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ipc/HelperNames.h"
#include "job/AtomicOutput.h"
#include "job/Failure.h"
#include "job/HelperFolder.h"
#include "job/JobSettings.h"
#include "job/OutputLines.h"
#include "job/OutputVerifier.h"
#include "job/ProgressParser.h"

#include <QHash>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <memory>

class ProbeServer;
class SharedEncoder;

// The encoder job: holds the settings of one conversion, runs the encoder on
// them and reports how it goes. One run at a time.
class AVC : public QObject
{
    Q_OBJECT
public:
    // programFolder is the program's folder, by default the executable's; the
    // encoder and the probe lie beside it or in its private folder (HelperFolder).
    explicit AVC(QString programFolder = {}, QObject *parent = nullptr);
    // With the helpers' place chosen already (chooseHelpers), as a list's
    // files share it.
    AVC(HelperFolder::Choice helpers, QObject *parent);
    static HelperFolder::Choice chooseHelpers(const QString &programFolder);
    // Destroying a job stops its encoder and removes what it wrote.
    ~AVC() override;

    // Lets a running conversion finish, its check and rename included, with
    // nobody listening; the job deletes itself when the run ends.
    void release();
    // Runs the event loop until every released job has ended.
    static void waitForReleasedRuns();

    // Write-only settings, kept as given.
    void RateControlBuffer(const QString &v) { settings_.RateControlBuffer = v; }
    void VideoBitrateTolerance(const QString &v) { settings_.VideoBitrateTolerance = v; }
    void TargetFormat(const QString &v) { settings_.TargetFormat = v; }
    void GroupOfPictureSize(const QString &v) { settings_.GroupOfPictureSize = v; }
    void VideoQuantiserScale(const QString &v) { settings_.VideoQuantiserScale = v; }
    void MaxVideoBitrate(const QString &v) { settings_.MaxVideoBitrate = v; }
    void SourceFile(const QString &v) { settings_.SourceFile = v; }
    void DestFile(const QString &v) { settings_.DestFile = v; }
    void DeInterlace(bool v) { settings_.DeInterlace = v; }
    void SameQuality(bool v) { settings_.SameQuality = v; }
    void VideoSize(const QString &v) { settings_.VideoSize = v; }
    void VideoBitrate(const QString &v) { settings_.VideoBitrate = v; }
    void VideoFrameRate(const QString &v) { settings_.VideoFrameRate = v; }
    void VideoCodec(const QString &v) { settings_.VideoCodec = v; }
    void VideoFourCCTag(const QString &v) { settings_.VideoFourCCTag = v; }
    void VideoAspectRatio(const QString &v) { settings_.VideoAspectRatio = v; }
    void ForceFormat(const QString &v) { settings_.ForceFormat = v; }
    void AudioBitrate(const QString &v) { settings_.AudioBitrate = v; }
    void AudioCodec(const QString &v) { settings_.AudioCodec = v; }
    void AudioFourCCTag(const QString &v) { settings_.AudioFourCCTag = v; }
    void AudioSamples(const QString &v) { settings_.AudioSamples = v; }
    void AudioChannels(const QString &v) { settings_.AudioChannels = v; }

    // Our own: the output may take at most limitBytes, its picture's rate
    // worked out from lengthSeconds; it is encoded in two passes where the
    // encoder has them, and an output over the size is never kept: it is
    // encoded once more at the rate its overshoot shows, else fails (OverSize).
    void fitInto(qint64 limitBytes, double lengthSeconds)
    {
        settings_.SizeLimit = limitBytes;
        settings_.Length = lengthSeconds;
        settings_.TwoPass = limitBytes > 0;
    }

    void ConvertMedia(bool OverWrite);
    // Ends the run; a paused one is continued as it is stopped, so that it
    // can hear the stop.
    void CancelConvert();
    // Stops a running conversion as a cancel does, failing with `why`.
    void stopFor(const Failure &why);
    // Stops the encoder and the output check where they are (their process
    // groups), and lets them go on; the check's time limit stands still
    // meanwhile. Nothing while no run is under way.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // A start refused before the encoder runs: ErrorEvent with its text,
    // failure() with its data. A running conversion is left alone.
    void refuse(const Failure &failure);

    // From the start until Complete or ErrorEvent, the output check included.
    bool isRunning() const { return running_; }
    // While the encoder itself runs: a run's output check comes after it.
    bool isEncoding() const { return process_ != nullptr || sharing_; }
    // The running encoder's process id, 0 when none runs: what it and its
    // children take of the processor is read from there.
    qint64 encoderProcessId() const;
    // The next run goes through this encoder run with other files' (the input
    // inputSeconds long), unless it ends unclean: the file then converts
    // alone. Call before ConvertMedia.
    void shareEncoder(std::shared_ptr<SharedEncoder> encoder, double inputSeconds);
    // The encoder run the file went through, until the file ends (also while
    // it converts alone after it); null else.
    const SharedEncoder *sharedEncoder() const { return shared_.get(); }
    // Converts the file on its own after the shared run did not: false when
    // it has ended meanwhile (a cancel) or its encoder did not start.
    bool runAlone();
    // Where the encoder of the current run writes, until the file is checked
    // and linked in at the destination.
    QString temporaryOutput() const { return output_.temporaryPath(); }
    // Where the latest complete run saved its output: the destination, or
    // the next free name when something else took the destination meanwhile.
    const QString &savedOutput() const { return output_.savedPath(); }
    QString encoderPath() const;
    // Whether the latest start failed for a passing lack of resources (too
    // many open files, no process to spare): it may start once others end.
    bool lackedResources() const { return lackedResources_; }
    // The folder the encoder and the probe are taken from.
    const QString &helperFolder() const { return programFolder_; }
    // The output checks of later runs go through this server (ProbeServer.h).
    void setProbeServer(std::shared_ptr<ProbeServer> server)
    {
        probeServer_ = server;
        verifier_.setProbeServer(std::move(server));
    }
    // The list's probe server, or null: a start's own reads go through it too.
    const std::shared_ptr<ProbeServer> &probeServer() const { return probeServer_; }

    // For tests and diagnostics: what the settings hold now, and the command
    // line the last start used.
    const JobSettings &currentSettings() const { return settings_; }
    const QStringList &lastArguments() const { return lastArguments_; }
    // Why the latest run or start failed, read when ErrorEvent comes; no
    // failure after Complete.
    const Failure &failure() const { return failure_; }
    // The encoder's last non-empty output lines of the latest run, kept after it ends.
    QStringList lastOutputLines() const;
    // Forgets them: a run that fails before its encoder starts has none.
    void clearLastOutput()
    {
        if (!running_)
            lines_.clear();
    }

    // The input's length in seconds as the encoder reported it; 0 until then.
    double inputSeconds() const { return progress_.durationSeconds().value_or(0.0); }
    static constexpr int kPollIntervalMs = 300;
    static constexpr int kKillAfterMs = 3000;
    // How long Cancel waits after the polite stop before it kills: kKillAfterMs
    // unless a test shortens it, read when a cancel or the job's end begins.
    static void setKillDelay(std::chrono::milliseconds delay);
    static std::chrono::milliseconds killDelay();
    // The environment that hands the adapter the open input and output.
    static constexpr auto kInputFdVariable = Helpers::kInputFdVariable;
    static constexpr auto kOutputFdVariable = Helpers::kOutputFdVariable;

signals:
    void Converting();
    // The encoder ended well and its output check begins: the processor is
    // free for the next file's encoder while the check reads the output.
    void EncoderEnded();
    void Complete();
    void ErrorEvent(const QString &ErrorMessage);
    // Fraction done, 0 to 1; known is false while the encoder gives no duration.
    void Progress(double fraction, bool known);

private:
    void startEncoderProcess(const QStringList &arguments);
    // Forgets what the run before said and did.
    void beginRun(const QStringList &arguments);
    // The run's own adapter, handed the probe's report pipe.
    void startOwnEncoder(const QStringList &arguments, int streams);
    // The run joins the shared encoder instead of starting its own.
    void joinShared(int streams);
    void onSharedFinished(bool clean);
    void convertAlone();
    void drain();
    void poll();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onErrorOccurred(QProcess::ProcessError error);
    void endRun(const Failure &failure);
    // After the output check passed: the size check, another try, or the rename.
    void afterCheck();
    // Whether the output is over the size limit: the failure that says so.
    Failure sizeProblem() const;
    // Starts the encoder again at a lower rate; false when no lower rate is worth it.
    bool retryBelow(const Failure &over);
    Failure openInput();
    void closeInput();
    Failure encoderFailure(int exitCode, QProcess::ExitStatus status) const;
    Failure stopFailure() const;

    // Where the helpers are taken from, or why a place holding them was not.
    HelperFolder::Choice helpers_;
    bool lackedResources_ = false;
    bool starting_ = false; // within QProcess::start(), whose failures errno explains
    QString programFolder_;
    JobSettings settings_;
    QStringList lastArguments_;
    QProcess *process_ = nullptr;
    std::shared_ptr<SharedEncoder> shared_;
    double sharedSeconds_ = 0;
    bool sharing_ = false; // the shared encoder runs this file
    bool alone_ = false;   // converting on its own after the shared run
    OutputVerifier verifier_;
    AtomicOutput output_;
    int input_ = -1;                  // the input, opened once: the encoder and the probe read it
    QHash<int, QString> handedNames_; // descriptor numbers the encoder sees, with the names they stand for
    bool running_ = false;
    QTimer pollTimer_;
    QTimer killTimer_;
    Failure failure_;
    OutputLines lines_;
    ProgressParser progress_;
    bool progressAnnounced_ = false;
    bool cancelled_ = false;
    Failure stopReason_; // what a stop by stopFor() ends in, instead of a cancel
    bool released_ = false;
    bool paused_ = false;
    std::shared_ptr<ProbeServer> probeServer_;
    std::unique_ptr<QTemporaryDir> passLog_; // the two passes' log files, this run's only
    bool retried_ = false;                   // the size's second try has run
    bool retryPending_ = false;              // it starts on the next turn of the event loop
};
