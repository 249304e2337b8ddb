// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/CoreGauge.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray readProcFile(const QByteArray &path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.readAll();
}

// utime, stime and the waited-for children's cutime and cstime, in ticks.
std::optional<qint64> ownTicks(qint64 pid)
{
    const QByteArray stat = readProcFile("/proc/" + QByteArray::number(pid) + "/stat");
    // The name in parentheses may hold spaces: the fields follow its end.
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    // After the name: state is field 3, utime 14 ... cstime 17.
    constexpr int kUtime = 14 - 3;
    if (fields.size() <= kUtime + 3)
        return std::nullopt;
    qint64 ticks = 0;
    for (int i = kUtime; i <= kUtime + 3; ++i)
        ticks += fields[i].toLongLong();
    return ticks;
}

QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    const QByteArray tasks = "/proc/" + QByteArray::number(pid) + "/task";
    DIR *dir = ::opendir(tasks.constData());
    if (!dir)
        return children;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray list = readProcFile(tasks + '/' + entry->d_name + "/children");
        for (const QByteArray &child : list.split(' '))
            if (const qint64 id = child.trimmed().toLongLong(); id > 0)
                children << id;
    }
    ::closedir(dir);
    return children;
}

std::optional<qint64> treeTicks(qint64 pid, int depth)
{
    std::optional<qint64> ticks = ownTicks(pid);
    if (!ticks || depth == 0)
        return ticks;
    for (const qint64 child : childrenOf(pid))
        *ticks += treeTicks(child, depth - 1).value_or(0);
    return ticks;
}

} // namespace

CoreGauge::CoreGauge()
{
    since_.start();
}

std::optional<double> CoreGauge::cpuSeconds(qint64 pid)
{
    // The adapter, FFmpeg below it, and whatever FFmpeg starts.
    constexpr int kDepth = 3;
    const std::optional<qint64> ticks = pid > 0 ? treeTicks(pid, kDepth) : std::nullopt;
    if (!ticks)
        return std::nullopt;
    return double(*ticks) / double(::sysconf(_SC_CLK_TCK));
}

double CoreGauge::endedChildrenSeconds()
{
    rusage usage = {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// An encoder that ended since the last look moved its whole time from the
// running ones' sum into the ended children's.
double CoreGauge::usedSoFar(const QList<qint64> &encoders)
{
    double used = endedChildrenSeconds();
    for (const qint64 pid : encoders)
        used += cpuSeconds(pid).value_or(0);
    return used;
}

void CoreGauge::reset(const QList<qint64> &encoders)
{
    base_ = usedSoFar(encoders);
    since_.restart();
}

std::optional<double> CoreGauge::sample(const QList<qint64> &encoders)
{
    const qint64 elapsed = since_.elapsed();
    if (elapsed < kJudgeMs)
        return std::nullopt;
    return (usedSoFar(encoders) - base_) * 1000.0 / double(elapsed);
}
