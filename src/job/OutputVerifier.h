#pragma once

#include <QObject>
#include <QProcess>
#include <optional>

// Checks a finished encoder's output before it is called done: the file is
// there, it is not empty, and FFmpeg's own demuxers read it back as long as
// the input (within the larger of 0.5 s and 2%). The probe program starts
// beside the encoder, so the check costs next to nothing when it ends.
class OutputVerifier : public QObject
{
    Q_OBJECT
public:
    explicit OutputVerifier(QObject *parent = nullptr) : QObject(parent) {}
    ~OutputVerifier() override;

    // Starts the probe program ahead of need.
    void prepare(const QString &probeProgram);
    // Checks the output; finished() follows, possibly before this returns.
    void start(const QString &outputPath, std::optional<double> inputSeconds);
    // The run ended without an output to check.
    void discard();

    // What is wrong with a result of this length, or an empty text.
    static QString compareDurations(double outputSeconds, double inputSeconds);

    static constexpr auto kProbeFileName = "reelwise-probe";

signals:
    // An empty problem means the output is good.
    void finished(const QString &problem);

private:
    void onProbeFinished();
    void finish(const QString &problem);
    void stopProbe();

    QProcess *probe_ = nullptr;
    QString probeProgram_;
    double inputSeconds_ = 0;
    bool checking_ = false;
    bool probeFailed_ = false;
};
