// SPDX-License-Identifier: GPL-3.0-or-later
// Stops from outside on the command line: Ctrl+C typed at a real (pseudo)
// terminal reaching the whole foreground process group, the terminal hung
// up, each stop signal sent to the program, and a reader that goes away.

#include "TerminalRun.h"
#include "TestSupport.h"

#include <QtTest>

#include <csignal>

class TestE2ESignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ctrlCAtTerminalStopsBatch();
    void ctrlCStopsEveryRunningFile();
    void hangUpCancels();
    void ctrlZPausesAndFgResumes();
    void stopSignals_data();
    void stopSignals();
    void readerGoingAwayIsHarmless();
    void adapterPassesStopsToFfmpeg_data();
    void adapterPassesStopsToFfmpeg();

private:
    static QString program() { return TestSupport::programFolder() + "/reelwise"; }
    // Processes still running with this folder on their command line.
    // What is left under a final output name is readable (the encoder was
    // stopped once, cleanly), and is a whole conversion.
    void checkLeftover(const QString &finalName, double inputSeconds);
    QTemporaryDir dir_;
    QString shortClip_, longClip_;
};

void TestE2ESignals::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The base names matter: outputs are named after their input, so the tests look for long.mov
    // or long.avi after converting this pair.
    shortClip_ = dir_.filePath("short.avi");
    longClip_ = dir_.filePath("long.avi");
    QVERIFY(TestSupport::makeClip(shortClip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
    // Two minutes of video leave the encoder with work to do when the stop arrives.
    QVERIFY(TestSupport::makeClip(longClip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 120.0));
}

// The adapter runs FFmpeg as its child: a stop sent to the adapter (as the
// job sends one) reaches FFmpeg, which ends at once, and the adapter ends as
// FFmpeg ended, leaving no process behind.
void TestE2ESignals::adapterPassesStopsToFfmpeg_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGQUIT") << int(SIGQUIT);
}

void TestE2ESignals::adapterPassesStopsToFfmpeg()
{
    QFETCH(int, signal);
    QTemporaryDir out;
    QProcess adapter;
    adapter.setProcessChannelMode(QProcess::MergedChannels);
    adapter.start(TestSupport::programFolder() + "/avformat.dll",
                  {"-i", longClip_, "-y", "-vcodec", "mpeg4", "-acodec", "mp2", out.filePath("o.avi")});
    QVERIFY(adapter.waitForStarted());
    // Under way: FFmpeg has written its first progress line.
    QByteArray lines;
    QTRY_VERIFY_WITH_TIMEOUT((lines += adapter.readAll()).contains("time="), 30000);
    QVERIFY(!TestSupport::processesUsing(out.path()).isEmpty());
    ::kill(pid_t(adapter.processId()), signal);
    // Without the stop reaching FFmpeg it would run to the clip's end and exit 0.
    QVERIFY2(adapter.waitForFinished(20000), "the adapter did not end");
    QVERIFY(adapter.exitStatus() == QProcess::CrashExit || adapter.exitCode() != 0);
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::processesUsing(out.path()), QStringList(), 5000);
}

namespace {

using TestSupport::statFields;

QByteArray commandOf(int pid)
{
    return TestSupport::commandOf(pid).toLatin1();
}

// The process and everything under it that does work, with each one's
// state and processor time; the idle watch that would clean up after a kill
// is left out.
QMap<int, QPair<char, qint64>> tree(int root)
{
    QMultiMap<int, int> children;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs))
        if (const QList<QByteArray> f = statFields(entry.toInt()); entry.toInt() > 0 && f.size() > 1)
            children.insert(f[1].toInt(), entry.toInt());
    QMap<int, QPair<char, qint64>> found;
    QList<int> todo{root};
    while (!todo.isEmpty()) {
        const int pid = todo.takeFirst();
        if (const QList<QByteArray> f = statFields(pid);
            f.size() > 12 && f[0] != "Z" && commandOf(pid) != "reelwise-clean")
            found[pid] = {f[0].at(0), f[11].toLongLong() + f[12].toLongLong()};
        todo << children.values(pid);
    }
    return found;
}

} // namespace

// Ctrl+Z at the terminal stops the program and the encoder and check it
// runs in sessions of their own (the terminal's stop reaches only the
// program); fg lets them go on and the file converts to its end. A shell
// with job control runs it, as a person's does: a process group that no
// shell watches would have the terminal's stop thrown away.
void TestE2ESignals::ctrlZPausesAndFgResumes()
{
    QTemporaryDir work;
    const QString out = work.filePath("out"), big = work.filePath("big.avi");
    QVERIFY(QDir().mkpath(out));
    // Large pictures: the conversion lasts long enough to be caught.
    QVERIFY(TestSupport::makeClip(big, {"-s", "1280x720", "-c:v", "mpeg4", "-q:v", "5", "-c:a", "mp2"}, 30.0));
    TerminalRun run;
    QVERIFY(run.start("/bin/bash", {"-m", "-c", "\"$0\" \"$@\"; sleep 2; fg", program(), "--profile",
                                    "AVI (MPEG4-XviD-Best Quality)", "--output-dir", out, big}));
    QTRY_VERIFY_WITH_TIMEOUT(run.output().split('\n').last().contains("Converting:"), 60000);
    int programPid = 0;
    for (const QString &line : TestSupport::processesUsing(out))
        if (line.section(u' ', 1, 1) == program() && commandOf(line.section(u':', 0, 0).toInt()) == "reelwise")
            programPid = line.section(u':', 0, 0).toInt();
    QVERIFY(programPid > 0);
    run.type("\x1a");
    auto allStopped = [&] {
        const auto t = tree(programPid);
        return t.size() >= 3 && std::all_of(t.cbegin(), t.cend(), [](const auto &p) { return p.first == 'T'; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allStopped(), 1500);
    auto ticks = [&] {
        qint64 sum = 0;
        for (const auto &p : tree(programPid))
            sum += p.second;
        return sum;
    };
    const qint64 stopped = ticks();
    QTest::qWait(1000);
    QCOMPARE(ticks(), stopped);
    // The shell's fg, two seconds after the stop.
    int exitCode = -1;
    QVERIFY(run.waitForExit(120000, &exitCode));
    QVERIFY2(exitCode == 0 && run.output().contains("Done: "), run.output().constData());
}

void TestE2ESignals::checkLeftover(const QString &finalName, double inputSeconds)
{
    // A stopped run leaves nothing: neither the final name nor a hidden
    // temporary file beside it.
    QVERIFY2(!QFileInfo::exists(finalName), qPrintable(QStringLiteral("%1 was left (%2 s of %3 s)")
                                                           .arg(finalName)
                                                           .arg(TestSupport::probeDuration(finalName))
                                                           .arg(inputSeconds)));
    const QDir folder = QFileInfo(finalName).dir();
    const QString stem = QFileInfo(finalName).completeBaseName();
    QCOMPARE(folder.entryList({"." + stem + "-*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestE2ESignals::ctrlCAtTerminalStopsBatch()
{
    QTemporaryDir work;
    const QString first = work.filePath("first.avi"), third = work.filePath("third.avi");
    QVERIFY(QFile::copy(shortClip_, first));
    QVERIFY(QFile::copy(shortClip_, third));
    const QString out = work.filePath("out");
    QVERIFY(QDir().mkpath(out));
    TerminalRun run;
    QVERIFY(run.start(program(), {"--profile", "QuickTime MOV", "--output-dir", out, first, longClip_, third}));
    // Ctrl+C once the second file's encoder reports progress.
    QTRY_VERIFY_WITH_TIMEOUT(
        run.output().contains("Converting 2 of 3") && run.output().split('\n').last().contains("Converting:"), 60000);
    run.type("\x03");
    int exitCode = 0;
    QVERIFY(run.waitForExit(20000, &exitCode));
    const QString text = QString::fromLocal8Bit(run.output());
    QCOMPARE(exitCode, 2);
    QVERIFY2(text.contains("Done: " + first), qPrintable(text));
    QVERIFY2(text.contains("Cancelled: " + longClip_), qPrintable(text));
    QVERIFY2(text.contains("Not started: " + third), qPrintable(text));
    QVERIFY2(text.contains("1 done, 0 failed, 1 cancelled, 1 not started"), qPrintable(text));
    QCOMPARE(TestSupport::processesUsing(out), QStringList());
    QVERIFY(TestSupport::probeDuration(out + "/first.mov") > 0.5);
    QVERIFY(!QFileInfo::exists(out + "/third.mov"));
    checkLeftover(out + "/long.mov", 120);
}

void TestE2ESignals::ctrlCStopsEveryRunningFile()
{
    // Two at once: the short first file is done, two long ones run, the last waits.
    QTemporaryDir work;
    const QString first = work.filePath("first.avi"), longer = work.filePath("longer.avi"),
                  last = work.filePath("last.avi"), out = work.filePath("out");
    QVERIFY(QFile::copy(shortClip_, first));
    QVERIFY(QFile::copy(longClip_, longer));
    QVERIFY(QFile::copy(shortClip_, last));
    QVERIFY(QDir().mkpath(out));
    TerminalRun run;
    QVERIFY(run.start(
        program(), {"--profile", "QuickTime MOV", "--output-dir", out, "--jobs", "2", first, longClip_, longer, last}));
    QTRY_VERIFY_WITH_TIMEOUT(run.output().contains("Converting 3 of 4") &&
                                 run.output().contains("Done: " + first.toLocal8Bit()) &&
                                 run.output().split('\n').last().contains("Converting:"),
                             60000);
    run.type("\x03");
    int exitCode = 0;
    QVERIFY(run.waitForExit(20000, &exitCode));
    const QString text = QString::fromLocal8Bit(run.output());
    QCOMPARE(exitCode, 2);
    // One line each, in the order given.
    const QStringList lines{"Done: " + first, "Cancelled: " + longClip_, "Cancelled: " + longer, "Not started: " + last,
                            "1 done, 0 failed, 2 cancelled, 1 not started"};
    qsizetype at = 0;
    for (const QString &line : lines) {
        const qsizetype found = text.indexOf(line, at);
        QVERIFY2(found >= at, qPrintable(line + " in\n" + text));
        at = found + line.size();
    }
    QCOMPARE(TestSupport::processesUsing(out), QStringList());
    QVERIFY(TestSupport::probeDuration(out + "/first.mov") > 0.5);
    QVERIFY(!QFileInfo::exists(out + "/last.mov"));
    checkLeftover(out + "/long.mov", 120);
    checkLeftover(out + "/longer.mov", 120);
}

void TestE2ESignals::hangUpCancels()
{
    QTemporaryDir work;
    const QString log = work.filePath("log"), out = work.filePath("out");
    QVERIFY(QDir().mkpath(out));
    TerminalRun run;
    QVERIFY(run.start(program(), {"--profile", "QuickTime MOV", "--output-dir", out, longClip_}, log));
    // Into a log there is no progress line: the start line, then a moment
    // for the encoder to get going.
    QTRY_VERIFY_WITH_TIMEOUT(run.output().contains("      to "), 60000);
    QTest::qWait(1000);
    run.hangUp();
    int exitCode = 0;
    QVERIFY(run.waitForExit(20000, &exitCode));
    const QByteArray text = run.output();
    QCOMPARE(exitCode, 2);
    QVERIFY2(text.contains("Cancelled: " + longClip_.toLocal8Bit()), text.constData());
    QCOMPARE(TestSupport::processesUsing(out), QStringList());
    checkLeftover(out + "/long.mov", 120);
}

// Left to their default action, all four signals would end the process at once, with no summary
// and no cleaning up.
void TestE2ESignals::stopSignals_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGQUIT") << SIGQUIT;
}

void TestE2ESignals::stopSignals()
{
    QFETCH(int, signalNumber);
    QTemporaryDir out;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // One at a time: on "Auto" the second file could start beside the first.
    p.start(program(),
            {"--profile", "Zune MPEG-4 AVC", "--jobs", "1", "--output-dir", out.path(), longClip_, shortClip_});
    QVERIFY(p.waitForStarted());
    QByteArray text;
    // In a pipe there is no progress line: the file's start line, then a
    // moment for its encoder to get going.
    QTRY_VERIFY_WITH_TIMEOUT((text += p.readAll()).contains("      to "), 60000);
    QTest::qWait(1000);
    ::kill(pid_t(p.processId()), signalNumber);
    QVERIFY(p.waitForFinished(20000));
    text += p.readAll();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QVERIFY2(text.contains("Cancelled: " + longClip_.toLocal8Bit()), text.constData());
    QVERIFY2(text.contains("Not started: " + shortClip_.toLocal8Bit()), text.constData());
    QCOMPARE(TestSupport::processesUsing(out.path()), QStringList());
    checkLeftover(out.filePath("long.avi"), 120);
}

void TestE2ESignals::readerGoingAwayIsHarmless()
{
    // `reelwise ... | head -c 60`: the reader leaves after the first line.
    QTemporaryDir out;
    const QString clip = dir_.filePath("medium.avi");
    QVERIFY(TestSupport::makeClip(clip, {"-c:v", "mpeg4", "-c:a", "mp2"}, 8.0));
    QByteArray text;
    const QString script = QStringLiteral("\"$0\" --profile 'Zune MPEG-4 AVC' --output-dir \"$1\" \"$2\" | head -c 60 "
                                          ">/dev/null; echo \"status=${PIPESTATUS[0]}\"");
    QCOMPARE(TestSupport::runProgram("bash", {"-c", script, program(), out.path(), clip}, &text), 0);
    QVERIFY2(text.contains("status=0"), text.constData());
    QVERIFY(TestSupport::probeDuration(out.filePath("medium.avi")) > 7.5);
    QCOMPARE(TestSupport::processesUsing(out.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestE2ESignals)
#include "tst_e2e_signals.moc"
