// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class ProbeServer;
class QProcess;

// The input's length and streams, read by the probe before a start.
struct InputFacts {
    double seconds = 0;
    bool picture = false;
    bool sound = false;
};

namespace InputFactsReader {

// Runs the probe in helperFolder on the input (an absolute path), through
// the list's probe server when there is one; nothing when the probe is
// missing, fails or cannot read it.
std::optional<InputFacts> read(const QString &helperFolder, const QString &input, const ProbeServer *server = nullptr);

// Starts the probe on the inputs (absolute paths) and does not wait: it
// prints a line for each, in their order, as read (parse() takes one; one
// that cannot be read gives none). A single input that cannot be read
// gives no line and exit code 1, which result() reads once it has ended.
void startRead(QProcess &probe, const QString &helperFolder, const QStringList &inputs, const ProbeServer *server);
std::optional<InputFacts> result(QProcess &probe);

// A header read takes a moment; a probe that hangs on a strange file must
// not hold the start for longer than this.
inline constexpr int kReadLimitMs = 20000;

// Starts the probe's length read on the input without waiting for it: its
// standard output, once it has exited with 0, is parse()'s line.
void start(QProcess &probe, const QString &helperFolder, const QString &input, const ProbeServer *server = nullptr);

// The probe's "--length" line; nothing when it is not one.
std::optional<InputFacts> parse(const QByteArray &line);

} // namespace InputFactsReader
