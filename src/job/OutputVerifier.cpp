#include "OutputVerifier.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

OutputVerifier::~OutputVerifier()
{
    stopProbe();
    // Probes still loading end as soon as they read no path; let them.
    for (QProcess *probe : findChildren<QProcess *>()) {
        if (probe->state() != QProcess::NotRunning && !probe->waitForFinished(1000)) {
            probe->kill();
            probe->waitForFinished(1000);
        }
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

void OutputVerifier::prepare(const QString &probeProgram)
{
    stopProbe();
    probeProgram_ = probeProgram;
    probeFailed_ = false;
    probe_ = new QProcess(this);
    probe_->setProcessChannelMode(QProcess::SeparateChannels);
    probe_->setStandardErrorFile(QProcess::nullDevice());
    connect(probe_, &QProcess::finished, this, &OutputVerifier::onProbeFinished);
    connect(probe_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        // Without the probe the length cannot be read back; the file is
        // there and not empty, which is all that can be known then.
        probeFailed_ = true;
        if (checking_)
            finish({});
    });
    probe_->start(probeProgram_, {});
}

void OutputVerifier::discard()
{
    stopProbe();
}

void OutputVerifier::stopProbe()
{
    if (!probe_)
        return;
    probe_->disconnect(this);
    if (probe_->state() == QProcess::NotRunning) {
        probe_->deleteLater();
    } else {
        // Given no path it ends by itself; nobody waits for it.
        QProcess *probe = probe_;
        connect(probe, &QProcess::finished, probe, &QObject::deleteLater);
        probe->closeWriteChannel();
    }
    probe_ = nullptr;
}

void OutputVerifier::start(const QString &outputPath, std::optional<double> inputSeconds)
{
    checking_ = true;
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
    if (!probe_ && !probeProgram_.isEmpty())
        prepare(probeProgram_);
    if (!probe_ || probeFailed_) {
        finish({});
        return;
    }
    QByteArray request = info.absoluteFilePath().toUtf8();
    request.append('\0');
    probe_->write(request);
    probe_->closeWriteChannel();
}

void OutputVerifier::onProbeFinished()
{
    if (!probe_ || !checking_)
        return;
    const QString reply = QString::fromUtf8(probe_->readAllStandardOutput()).trimmed();
    if (reply.startsWith(QLatin1String("duration "))) {
        bool ok = false;
        const double seconds = reply.mid(9).toDouble(&ok);
        finish(ok ? compareDurations(seconds, inputSeconds_) : tr("the output cannot be read back"));
    } else if (reply == QLatin1String("none")) {
        finish({}); // a format without a length: nothing to compare
    } else {
        finish(tr("the output cannot be read back"));
    }
}

void OutputVerifier::finish(const QString &problem)
{
    checking_ = false;
    stopProbe();
    emit finished(problem);
}
