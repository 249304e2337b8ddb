#include "OutputVerifier.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

OutputVerifier::~OutputVerifier()
{
    if (probe_) {
        probe_->disconnect(this);
        probe_->kill();
        probe_->waitForFinished(1000);
    }
}

QString OutputVerifier::compareDurations(double outputSeconds, double inputSeconds)
{
    const double tolerance = std::max(0.5, inputSeconds * 0.02);
    if (std::abs(outputSeconds - inputSeconds) <= tolerance)
        return {};
    return tr("the output is %1 s long, the input %2 s")
        .arg(outputSeconds, 0, 'f', 1)
        .arg(inputSeconds, 0, 'f', 1);
}

void OutputVerifier::start(const QString &outputPath, std::optional<double> inputSeconds)
{
    const QFileInfo info(outputPath);
    if (!info.isFile()) {
        finish(tr("the output file was not written"));
        return;
    }
    if (info.size() == 0) {
        finish(tr("the output file is empty"));
        return;
    }
    // A still picture or an input of unknown length has nothing to compare.
    if (!inputSeconds || *inputSeconds <= 0) {
        finish({});
        return;
    }
    inputSeconds_ = *inputSeconds;
    probe_ = new QProcess(this);
    probe_->setStandardInputFile(QProcess::nullDevice());
    connect(probe_, &QProcess::finished, this, &OutputVerifier::onProbeFinished);
    connect(probe_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Without the probe the length cannot be read back; the file is there
        // and not empty, which is all that can be known.
        if (error == QProcess::FailedToStart)
            finish({});
    });
    const QString path = outputPath.startsWith(u'/') ? outputPath : QStringLiteral("./") + outputPath;
    probe_->start(QLatin1String(kProbeProgram), {QStringLiteral("-v"), QStringLiteral("error"),
                                                 QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
                                                 QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path});
}

void OutputVerifier::onProbeFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!probe_)
        return;
    const QString out = QString::fromUtf8(probe_->readAllStandardOutput()).trimmed();
    bool ok = false;
    const double seconds = out.toDouble(&ok);
    if (status != QProcess::NormalExit || exitCode != 0)
        finish(tr("the output cannot be read back"));
    else if (!ok)
        finish({}); // a format without a length (a single picture): nothing to compare
    else
        finish(compareDurations(seconds, inputSeconds_));
}

void OutputVerifier::finish(const QString &problem)
{
    if (probe_) {
        probe_->disconnect(this);
        probe_->deleteLater();
        probe_ = nullptr;
    }
    emit finished(problem);
}
