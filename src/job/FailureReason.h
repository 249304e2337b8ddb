// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Failure.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Picks, from an encoder's last lines, the one that names why it failed: a
// component's own error, a system error or a format's limit, never a generic
// follow-up, a statistics line or an encoder's closing summary.
namespace FailureReason {

// What the output was meant to carry, for the reason given when the input
// has nothing to put in it.
enum class OutputKind { Sound, Picture, Both };

// The fault the lines name: the encoder's line (EncoderSaid) or a kind of
// its own; no failure when no line says anything useful.
Failure fromEncoder(const QStringList &lines, OutputKind kind);
// The same in words, or an empty text.
QString fromLines(const QStringList &lines, OutputKind kind);

// The encoder reads and writes files handed to it open, so its lines name
// them "/proc/self/fd/N" (or "file:/proc/self/fd/N"); this puts back the
// names the user knows, from the descriptor numbers in `names`.
QString withFileNames(QString text, const QHash<int, QString> &names);

// The kind of output a file name's extension means.
OutputKind outputKindOf(const QString &path);

} // namespace FailureReason
