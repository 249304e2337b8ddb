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

// Has a separate probe process report an input's length and streams, and reads its one-line
// answer. start() and read() share startRead(), which must set environment, descriptors and
// arguments before the launch. result() checks the exit, then parses the output; after start() the
// caller waits for the end itself, while read() blocks.
std::optional<InputFacts> parse(const QByteArray &line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    // "length 12.5 picture 1 sound 0" gives 12.5, true, false; a doubled space adds an empty word
    // and is refused.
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

void startRead(QProcess &probe, const QString &helperFolder, const QStringList &inputs, const ProbeServer *server)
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
    // The pid is taken here, in the parent: inside the modifier, which runs in the child, getpid()
    // would give the child's own.
    probe.setChildProcessModifier([parent = ::getpid(), socket] { ChildLifetime::setUp(parent, {socket}); });
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("--length")};
    // With the prefix, FFmpeg does not take a name holding a colon for a protocol.
    for (const QString &input : inputs)
        arguments << QStringLiteral("file:") + input;
    probe.start(program, arguments);
}

void start(QProcess &probe, const QString &helperFolder, const QString &input, const ProbeServer *server)
{
    startRead(probe, helperFolder, {input}, server);
}

std::optional<InputFacts> result(QProcess &probe)
{
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return std::nullopt;
    // Fits one input only: two lines split into 11 words, which parse() refuses.
    return parse(probe.readAllStandardOutput());
}

std::optional<InputFacts> read(const QString &helperFolder, const QString &input, const ProbeServer *server)
{
    QProcess probe;
    startRead(probe, helperFolder, {input}, server);
    // Also false when the probe could not start.
    if (!probe.waitForFinished(kReadLimitMs)) {
        probe.kill();
        probe.waitForFinished();
        return std::nullopt;
    }
    return result(probe);
}

} // namespace InputFactsReader
