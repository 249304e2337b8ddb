// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QList>

#include <optional>

// What a list's encoders keep busy of the processor, from the CPU time the
// kernel counts: the running encoders' own (/proc/PID/stat, each with its
// children) and that of the ended ones, which this program has waited for
// (its children's usage). Measured over whole files, their single-core
// start and end included: a list whose encoders leave cores idle can start
// another file beside them.
class CoreGauge
{
public:
    CoreGauge();

    // Measures from now, with these encoders running.
    void reset(const QList<qint64> &encoders);
    // The cores kept busy on average since reset(), once kJudgeMs have passed.
    std::optional<double> sample(const QList<qint64> &encoders);

    // CPU seconds a process and its descendants used so far; nothing when
    // it has ended.
    static std::optional<double> cpuSeconds(qint64 pid);
    // CPU seconds of this program's children that it has waited for.
    static double endedChildrenSeconds();

    // How long a look lasts before it tells, and how often to look.
    static constexpr qint64 kJudgeMs = 500;
    static constexpr qint64 kLookMs = 250;

private:
    static double usedSoFar(const QList<qint64> &encoders);

    QElapsedTimer since_;
    double base_ = 0;
};
