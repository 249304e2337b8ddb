// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/InputFacts.h"

#include "ipc/ForkRequest.h"
#include "ipc/HelperNames.h"
#include "job/ChildLifetime.h"
#include "job/HelperEnvironment.h"
#include "job/ProbeServer.h"

#include <QProcess>

#include <unistd.h>

namespace InputFactsReader {

namespace {

// A header read takes a moment; a probe that hangs on a strange file must
// not hold the start for longer than this.
constexpr int kReadLimitMs = 20000;

} // namespace

std::optional<InputFacts> parse(const QByteArray &line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 6 || words[0] != "length" || words[2] != "picture" || words[4] != "sound")
        return std::nullopt;
    bool ok = false;
    InputFacts facts;
    facts.seconds = words[1].toDouble(&ok);
    if (!ok || facts.seconds < 0)
        return std::nullopt;
    facts.picture = words[3] == "1";
    facts.sound = words[5] == "1";
    return facts;
}

void start(QProcess &probe, const QString &helperFolder, const QString &input, const ProbeServer *server)
{
    QProcessEnvironment environment = HelperEnvironment::clean();
    QString program = helperFolder + u'/' + QLatin1String(Helpers::kProbeFileName);
    const int socket = server ? server->socket() : -1;
    if (server) {
        // The server forks a probe that has FFmpeg loaded already.
        program = server->clientProgram();
        environment.insert(QLatin1String(formats::kProbeServerFdVariable), QString::number(socket));
    }
    probe.setProcessEnvironment(environment);
    probe.setChildProcessModifier([parent = ::getpid(), socket] { ChildLifetime::setUp(parent, {socket}); });
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(program, {QStringLiteral("--length"), QStringLiteral("file:") + input});
}

std::optional<InputFacts> read(const QString &helperFolder, const QString &input, const ProbeServer *server)
{
    QProcess probe;
    start(probe, helperFolder, input, server);
    if (!probe.waitForFinished(kReadLimitMs)) {
        probe.kill();
        probe.waitForFinished();
        return std::nullopt;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return std::nullopt;
    return parse(probe.readAllStandardOutput());
}

} // namespace InputFactsReader
