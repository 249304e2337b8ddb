#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <optional>

// What the running encoders keep busy of the processor, from the CPU time
// the kernel counts for each encoder and its children (/proc/PID/stat): a
// list whose encoder leaves cores idle can start another file beside it.
class CoreGauge
{
public:
    CoreGauge();

    // Cores kept busy since the previous look at these same encoders, each
    // running for a while already; nothing when the set changed meanwhile or
    // one is too young to tell (an encoder starts on one core).
    std::optional<double> sample(const QList<qint64> &encoders);
    void reset();

    // CPU seconds a process and its descendants used so far; nothing when
    // it has ended.
    static std::optional<double> cpuSeconds(qint64 pid);

    // How long an encoder runs before its use counts, and the shortest look.
    static constexpr qint64 kSettleMs = 400;
    static constexpr qint64 kWindowMs = 400;

private:
    struct Seen {
        qint64 firstMs = 0;
        double cpu = 0;
    };
    QElapsedTimer clock_;
    QHash<qint64, Seen> seen_;
    qint64 lastMs_ = -1;
};
