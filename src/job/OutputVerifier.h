#pragma once

#include <QObject>
#include <QProcess>
#include <optional>

// Checks a finished encoder's output before it is called done: the file is
// there, it is not empty, and FFmpeg's own probe reads it back as long as the
// input (within the larger of 0.5 s and 2%).
class OutputVerifier : public QObject
{
    Q_OBJECT
public:
    explicit OutputVerifier(QObject *parent = nullptr) : QObject(parent) {}
    ~OutputVerifier() override;

    // Starts the check; finished() follows, possibly before this returns.
    void start(const QString &outputPath, std::optional<double> inputSeconds);
    bool isRunning() const { return probe_ != nullptr; }

    // What is wrong with a result of this length, or an empty text.
    static QString compareDurations(double outputSeconds, double inputSeconds);

    static constexpr auto kProbeProgram = "ffprobe";

signals:
    // An empty problem means the output is good.
    void finished(const QString &problem);

private:
    void onProbeFinished(int exitCode, QProcess::ExitStatus status);
    void finish(const QString &problem);

    QProcess *probe_ = nullptr;
    double inputSeconds_ = 0;
};
