#include "cli/VersionInfo.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace VersionInfo {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VersionInfo", text);
}

} // namespace

QString programVersion()
{
    return QStringLiteral(REELWISE_VERSION);
}

QString ffmpegLine()
{
    // The adapter looks FFmpeg up on the PATH the same way.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return tr("FFmpeg: not found on the PATH (conversions need it)");
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ffmpeg, {QStringLiteral("-version")});
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return tr("FFmpeg: %1 did not report its version").arg(ffmpeg);
    }
    const QString first = QString::fromUtf8(p.readAll()).section(u'\n', 0, 0).trimmed();
    return tr("FFmpeg: %1 (%2)").arg(first, ffmpeg);
}

QString text()
{
    return tr("reelwise %1\n%2\n").arg(programVersion(), ffmpegLine());
}

} // namespace VersionInfo
