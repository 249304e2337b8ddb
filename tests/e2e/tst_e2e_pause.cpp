// SPDX-License-Identifier: GPL-3.0-or-later
// Pause and resume a running list with the real encoder: the encoders stop
// (their processor time stands still, they are in the stopped state), the
// list's running time stands still, and once resumed every file ends done
// with the same streams as a run without a pause. Cancel while paused ends
// the list at once and leaves nothing.

#include "TestSupport.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"

#include <QtTest>

#include <unistd.h>

namespace {

const QString kProfile = QStringLiteral("AVI (MPEG4-XviD-Best Quality)");

struct ProcessTimes {
    char state = '?';
    qint64 ticks = 0; // user and system time
};

using TestSupport::statFields;

QByteArray commandOf(int pid)
{
    return TestSupport::commandOf(pid).toLatin1();
}

// Every process under this test.
QList<int> descendants()
{
    QMultiMap<int, int> children;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs))
        if (const QList<QByteArray> f = statFields(entry.toInt()); entry.toInt() > 0 && f.size() > 1)
            children.insert(f[1].toInt(), entry.toInt());
    QList<int> found, todo{int(::getpid())};
    while (!todo.isEmpty())
        for (const int child : children.values(todo.takeFirst())) {
            found << child;
            todo << child;
        }
    return found;
}

// The encoders, the adapters and the probes under this test, by process id.
QMap<int, ProcessTimes> encoders()
{
    static const QByteArray kNames[] = {"ffmpeg", "avformat.dll", "reelwise-probe"};
    QMap<int, ProcessTimes> found;
    for (const int pid : descendants()) {
        const QList<QByteArray> f = statFields(pid);
        const QByteArray name = commandOf(pid);
        // Fields from the state on: utime and stime are the 12th and 13th.
        if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames) && f.size() > 12 && f[0] != "Z")
            found[pid] = {f[0].at(0), f[11].toLongLong() + f[12].toLongLong()};
    }
    return found;
}

int encoderCount()
{
    int n = 0;
    for (const int pid : descendants())
        n += commandOf(pid) == "ffmpeg";
    return n;
}

bool allStopped()
{
    const auto e = encoders();
    return !e.isEmpty() && std::all_of(e.cbegin(), e.cend(), [](const ProcessTimes &t) { return t.state == 'T'; });
}

qint64 totalTicks(const QMap<int, ProcessTimes> &processes)
{
    qint64 sum = 0;
    for (const ProcessTimes &t : processes)
        sum += t.ticks;
    return sum;
}

// Two files running, each with something done.
bool bothUnderWay(const ListRunner &runner)
{
    int underWay = 0;
    for (const ListRunner::Item &item : runner.items())
        underWay += item.outcome == ListRunner::Outcome::Running && item.fractionKnown && item.fraction > 0.05;
    return underWay == 2;
}

// The encoded packets of each stream, free of any container's own bytes.
QByteArray streamHash(const QString &path)
{
    QByteArray out;
    TestSupport::runProgram("ffmpeg",
                            {"-v", "error", "-nostdin", "-i", "file:" + path, "-map", "0", "-c", "copy", "-f",
                             "streamhash", "-hash", "md5", "-"},
                            &out);
    return out;
}

} // namespace

class TestE2EPause : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pauseStopsEncodersAndResumeFinishes();
    void cancelWhilePausedLeavesNothing();

private:
    QStringList inputs(const QTemporaryDir &dir, int n) const;
    QTemporaryDir dir_;
    QString clip_;
};

void TestE2EPause::initTestCase()
{
    QVERIFY(dir_.isValid());
    clip_ = dir_.filePath("long.avi");
    QVERIFY(TestSupport::makeClip(clip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 180.0));
}

QStringList TestE2EPause::inputs(const QTemporaryDir &dir, int n) const
{
    QStringList paths;
    for (int i = 0; i < n; ++i) {
        paths << dir.filePath(QStringLiteral("clip%1.avi").arg(i));
        QFile::link(clip_, paths.last());
    }
    return paths;
}

void TestE2EPause::pauseStopsEncodersAndResumeFinishes()
{
    QTemporaryDir in, paused, plain;
    const QStringList files = inputs(in, 3);
    ListRunner runner(TestSupport::programFolder());
    runner.setMaxAtOnce(2);
    QSignalSpy pausedChanged(&runner, &ListRunner::pausedChanged);
    QVERIFY(runner.start(files, {kProfile, QString(), paused.path(), {}}));
    // Both encoders under way, with something done.
    QTRY_VERIFY_WITH_TIMEOUT(bothUnderWay(runner), 60000);
    runner.pause();
    QVERIFY(runner.isPaused());
    QCOMPARE(pausedChanged.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(allStopped(), 5000);
    QCOMPARE(encoderCount(), 2);
    const QMap<int, ProcessTimes> stopped = encoders();
    const double runningAtPause = runner.runningSeconds();
    QTest::qWait(1500);
    // Not a tick of processor time, and not a second of the list's running time.
    const QMap<int, ProcessTimes> later = encoders();
    QCOMPARE(later.keys(), stopped.keys());
    QCOMPARE(totalTicks(later), totalTicks(stopped));
    QVERIFY2(runner.runningSeconds() - runningAtPause < 0.1, qPrintable(QString::number(runner.runningSeconds())));
    QCOMPARE(runner.summary().running, 2);
    QCOMPARE(runner.summary().waiting, 1);

    runner.resume();
    QVERIFY(!runner.isPaused());
    QTRY_VERIFY_WITH_TIMEOUT(!allStopped() && totalTicks(encoders()) > totalTicks(stopped), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!runner.isActive(), 180000);
    QCOMPARE(runner.summary().done, 3);

    // The same streams as a run that was never paused.
    ListRunner reference(TestSupport::programFolder());
    reference.setMaxAtOnce(2);
    QVERIFY(reference.start(files, {kProfile, QString(), plain.path(), {}}));
    QTRY_VERIFY_WITH_TIMEOUT(!reference.isActive(), 180000);
    QCOMPARE(reference.summary().done, 3);
    for (int i = 0; i < 3; ++i) {
        const QByteArray hash = streamHash(runner.items()[i].output);
        QVERIFY(!hash.isEmpty());
        QCOMPARE(hash, streamHash(reference.items()[i].output));
    }
}

void TestE2EPause::cancelWhilePausedLeavesNothing()
{
    QTemporaryDir in, out;
    ListRunner runner(TestSupport::programFolder());
    runner.setMaxAtOnce(2);
    QSignalSpy finished(&runner, &ListRunner::finished);
    QVERIFY(runner.start(inputs(in, 3), {kProfile, QString(), out.path(), {}}));
    QTRY_VERIFY_WITH_TIMEOUT(bothUnderWay(runner), 60000);
    runner.pause();
    QTRY_VERIFY_WITH_TIMEOUT(allStopped(), 5000);
    // A stopped encoder that was only sent SIGTERM would wait for ever; the
    // kill three seconds later would leave a broken file. Neither happens.
    QElapsedTimer clock;
    clock.start();
    runner.cancel();
    QVERIFY(!runner.isPaused());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QVERIFY2(clock.elapsed() < AVC::kKillAfterMs, qPrintable(QString::number(clock.elapsed())));
    const ListRunner::Summary s = runner.summary();
    QCOMPARE(s.cancelled, 2);
    QCOMPARE(s.notStarted, 1);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(encoderCount(), 0, 5000);
}

QTEST_GUILESS_MAIN(TestE2EPause)
#include "tst_e2e_pause.moc"
