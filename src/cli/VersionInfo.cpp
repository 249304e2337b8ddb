// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VersionInfo.h"

#include "ipc/HelperNames.h"
#include "job/HelperEnvironment.h"
#include "job/HelperFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace VersionInfo {

namespace {

// Gathers the version report from the program's own version, the answer of the FFmpeg on the PATH
// and the paths of the helper programs. text() joins the three, and a failed lookup becomes a line
// of the report instead of an error. ffmpegLine() runs a process and blocks until it ends or times
// out.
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
    // Without the user's FFREPORT, which would leave a log in the working folder.
    p.setProcessEnvironment(HelperEnvironment::clean());
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ffmpeg, {QStringLiteral("-version")});
    // A program that could not be started ends up here too, since waitForFinished() then returns
    // false. The exit status is tested before the exit code, which means nothing after a crash.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // After a timeout the process is still running, so it is killed and given a second to end
        // before p is destroyed.
        p.kill();
        p.waitForFinished(1000);
        return tr("FFmpeg: %1 did not report its version").arg(ffmpeg);
    }
    const QString first = QString::fromUtf8(p.readAll()).section(u'\n', 0, 0).trimmed();
    // Both values go into one arg() call, so a "%2" inside the first is not taken for a place to
    // fill.
    return tr("FFmpeg: %1 (%2)").arg(first, ffmpeg);
}

QString helperLines()
{
    const HelperFolder::Choice helpers = HelperFolder::choose(QCoreApplication::applicationDirPath());
    QString lines;
    if (helpers.folder.isEmpty()) {
        lines = tr("Helpers: none that can be trusted") + u'\n';
    } else {
        QStringList paths;
        for (const char *name : {Helpers::kEncoderFileName, Helpers::kProbeFileName, Helpers::kProbeClientFileName})
            paths << helpers.folder + u'/' + QLatin1String(name);
        lines = tr("Helpers: %1").arg(paths.join(QStringLiteral(", "))) + u'\n';
    }
    // Tested apart from the folder, so a refusal is reported whether or not a folder was chosen.
    if (!helpers.refusal.isEmpty())
        lines += helpers.refusal + u'\n';
    return lines;
}

QString text()
{
    return tr("reelwise %1\n%2\n").arg(programVersion(), ffmpegLine()) + helperLines();
}

} // namespace VersionInfo
