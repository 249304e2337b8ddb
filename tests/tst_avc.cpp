// SPDX-License-Identifier: GPL-3.0-or-later
// The encoder job against a fake encoder: preconditions, outcomes, cancel,
// heavy output, and the settings' life cycle.

#include "TestSupport.h"
#include "job/AVC.h"

#include <QtTest>

namespace {

struct Recorder {
    QStringList events;
    explicit Recorder(AVC &job)
    {
        QObject::connect(&job, &AVC::Converting, [this] {
            if (events.isEmpty() || events.last() != QLatin1String("Converting"))
                events << QStringLiteral("Converting");
        });
        QObject::connect(&job, &AVC::Complete, [this] { events << QStringLiteral("Complete"); });
        QObject::connect(&job, &AVC::ErrorEvent, [this](const QString &m) { events << "Error: " + m; });
    }
    bool ended() const
    {
        return !events.isEmpty() && (events.last() == QLatin1String("Complete") || events.last().startsWith("Error"));
    }
};

// Whether the job's encoder still runs or waits to be reaped: gone only
// once the job has seen its end.
bool encoderAlive()
{
    const QList<qint64> children = TestSupport::childProcesses();
    return std::any_of(children.begin(), children.end(),
                       [](qint64 pid) { return TestSupport::commandOf(pid) == QLatin1String("avformat.dll"); });
}

} // namespace

class TestAVC : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void preconditionsInOrder_data();
    void preconditionsInOrder();
    void outcomes_data();
    void outcomes();
    void failedStartKeepsSettings();
    void argumentsReachEncoderIntact();
    void heavyOutputIsNotThrottled();
    void cancelEndsOnlyOwnEncoder();
    void cancelKillsAnEncoderThatIgnoresTerminate();
    void cancelWithoutRunDoesNothing();
    void pausedEncoderStopsAndCancels();
    void progressFromEncoderFigures();
    void checkThatCannotRunIsAFailure_data();
    void checkThatCannotRunIsAFailure();
    void cancelEndsTheCheck();

private:
    void prepare(AVC &job, const QString &source = {});
    QTemporaryDir dir_;
    QTemporaryDir inputDir_;
    QString input_;
    QString folder_;
};

void TestAVC::initTestCase()
{
    // The output check reads the input: a real 10 s sound.
    input_ = inputDir_.filePath(QStringLiteral("in.wav"));
    QVERIFY(TestSupport::makeClip(input_, {}, 10.0, false, true));
}

void TestAVC::init()
{
    QVERIFY(dir_.isValid());
    folder_ = TestSupport::makeFakeProgramFolder(dir_);
    qputenv("FAKE_ENCODER_MODE", "ok");
    qunsetenv("FAKE_ENCODER_ARGS");
    qunsetenv("FAKE_PROBE_MODE");
}

void TestAVC::prepare(AVC &job, const QString &source)
{
    job.SourceFile(source.isEmpty() ? input_ : source);
    job.DestFile(dir_.filePath(QStringLiteral("out.avi")));
    job.VideoBitrate(QStringLiteral("360"));
    job.SameQuality(true);
}

void TestAVC::preconditionsInOrder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<bool>("encoderPresent");
    QTest::addColumn<QString>("message");
    QTest::newRow("both empty") << ""
                                << "" << false << "No source filename defined";
    QTest::newRow("no dest") << "in.avi"
                             << "" << false << "No destination filename defined";
    QTest::newRow("no encoder") << "in.avi"
                                << "out.avi" << false << "Unable to locate avformat.dll";
    QTest::newRow("no source, encoder there") << ""
                                              << "out.avi" << true << "No source filename defined";
}

void TestAVC::preconditionsInOrder()
{
    QFETCH(QString, source);
    QFETCH(QString, dest);
    QFETCH(bool, encoderPresent);
    QFETCH(QString, message);
    QTemporaryDir empty;
    AVC job(encoderPresent ? folder_ : empty.path());
    Recorder r(job);
    job.SourceFile(source);
    job.DestFile(dest);
    job.VideoCodec(QStringLiteral("mpeg4"));
    job.ConvertMedia(true);
    QCOMPARE(r.events, QStringList{"Error: " + message});
    QVERIFY(!job.isRunning());
    // A failed precondition keeps the settings for the next attempt.
    QCOMPARE(job.currentSettings().VideoCodec, QStringLiteral("mpeg4"));
}

void TestAVC::outcomes_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("last");
    QTest::newRow("success") << QByteArray("ok") << "Complete";
    QTest::newRow("ends at once, output no media")
        << QByteArray("quick")
        << "Error: Conversion failed: the output cannot be read back (Invalid data found when processing input)";
    // The check reads the streams: the log plays no part.
    QTest::newRow("no log, whole output") << QByteArray("mute") << "Complete";
    QTest::newRow("no log, short output")
        << QByteArray("mute-short") << "Error: Conversion failed: the output's sound is 3.0 s long, the input's 10.0 s";
    // Read without its name, the file is judged by its bytes alone.
    QTest::newRow("no log, random bytes")
        << QByteArray("random") << "Error: Conversion failed: the output cannot be read back (";
    QTest::newRow("fails with a message")
        << QByteArray("fail") << "Error: Conversion failed: in.avi: Invalid data found when processing input";
    QTest::newRow("fails silently") << QByteArray("silentfail")
                                    << "Error: Conversion failed: the encoder ended with exit code 4";
    QTest::newRow("crashes") << QByteArray("crash") << "Error: Conversion failed: the encoder stopped unexpectedly";
    QTest::newRow("success, but short")
        << QByteArray("short") << "Error: Conversion failed: the output's sound is 12.0 s long, the input's 10.0 s";
    QTest::newRow("success, but empty") << QByteArray("empty") << "Error: Conversion failed: the output file is empty";
}

void TestAVC::outcomes()
{
    QFETCH(QByteArray, mode);
    QFETCH(QString, last);
    qputenv("FAKE_ENCODER_MODE", mode);
    QFile::remove(dir_.filePath(QStringLiteral("out.avi")));
    AVC job(folder_);
    Recorder r(job);
    prepare(job);
    job.ConvertMedia(true);
    QVERIFY(job.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 10000);
    QCOMPARE(r.events.size(), 2);
    QCOMPARE(r.events.first(), QStringLiteral("Converting"));
    // A reason that ends in "(" is checked up to there: the library's words follow.
    if (last.endsWith(u'('))
        QVERIFY2(r.events.last().startsWith(last), qPrintable(r.events.last()));
    else
        QCOMPARE(r.events.last(), last);
    QVERIFY(!job.isRunning());
    // Every end of a run resets every setting.
    QCOMPARE(job.currentSettings(), JobSettings());
    // The job lives on; nothing of the run does: no encoder, no probe, no
    // temporary file, and the output only after a good run.
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::childProcesses(), QList<qint64>(), 5000);
    QCOMPARE(QDir(dir_.path()).entryList({".out-*"}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QFile::exists(dir_.filePath(QStringLiteral("out.avi"))), last == QLatin1String("Complete"));
    QFile::remove(dir_.filePath(QStringLiteral("out.avi")));
}

void TestAVC::failedStartKeepsSettings()
{
    // An encoder file that cannot be executed.
    QFile::setPermissions(folder_ + "/avformat.dll", QFile::ReadOwner | QFile::WriteOwner);
    AVC job(folder_);
    Recorder r(job);
    prepare(job);
    job.ConvertMedia(true);
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 10000);
    QCOMPARE(r.events, QStringList{"Error: Unable to start avformat.dll"});
    QVERIFY(!job.isRunning());
    QCOMPARE(job.currentSettings().VideoBitrate, QStringLiteral("360"));
}

void TestAVC::argumentsReachEncoderIntact()
{
    const QString argsFile = dir_.filePath(QStringLiteral("args"));
    qputenv("FAKE_ENCODER_ARGS", argsFile.toLocal8Bit());
    const QString source = QString::fromUtf8("-my \"clip\" 'ünï' $(touch x) .avi");
    AVC job(folder_);
    Recorder r(job);
    prepare(job, source);
    job.VideoSize(QStringLiteral("-f null"));
    job.ConvertMedia(true);
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 10000);
    QFile f(argsFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList received;
    for (const QByteArray &a : f.readAll().split('\0'))
        received << QString::fromUtf8(a);
    received.removeLast(); // after the last NUL
    const QString output = received.takeLast();
    QCOMPARE(received, (QStringList{"-i", source, "-y", "-b", "360", "-s", "-f null", "-sameq"}));
    // The destination names the format; the encoder writes the open
    // temporary file it is handed, which has no name in the folder.
    QCOMPARE(output, dir_.filePath(QStringLiteral("out.avi")));
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral(".out-*")}, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
}

void TestAVC::heavyOutputIsNotThrottled()
{
    qputenv("FAKE_ENCODER_MODE", "noisy");
    AVC job(folder_);
    Recorder r(job);
    prepare(job);
    QElapsedTimer clock;
    clock.start();
    job.ConvertMedia(true);
    // 20 MB read 256 bytes per 300 ms would take hours; read as it comes it takes well under a minute.
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 60000);
    // It wrote no media, which only the check after the run can say.
    QVERIFY2(r.events.last().startsWith("Error: Conversion failed: the output cannot be read back"),
             qPrintable(r.events.last()));
}

void TestAVC::cancelEndsOnlyOwnEncoder()
{
    qputenv("FAKE_ENCODER_MODE", "hang");
    // A bystander with the encoder's name, started outside the job.
    QProcess bystander;
    bystander.start(folder_ + "/avformat.dll", {"-i", "x", "y"});
    QVERIFY(bystander.waitForStarted());

    AVC job(folder_);
    Recorder r(job);
    prepare(job);
    job.ConvertMedia(true);
    QVERIFY(job.isRunning());
    job.CancelConvert();
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 10000);
    QCOMPARE(r.events.last(), QStringLiteral("Error: Cancelled"));
    QCOMPARE(job.currentSettings(), JobSettings());
    QCOMPARE(bystander.state(), QProcess::Running);
    bystander.kill();
    bystander.waitForFinished();
}

void TestAVC::cancelKillsAnEncoderThatIgnoresTerminate()
{
    qputenv("FAKE_ENCODER_MODE", "stubborn");
    // Users wait the full delay; this test waits a short one.
    QCOMPARE(AVC::killDelay(), std::chrono::milliseconds(AVC::kKillAfterMs));
    const std::chrono::milliseconds delay(400);
    const TestSupport::ScopedHook<std::chrono::milliseconds> shortDelay(&AVC::setKillDelay, delay, AVC::killDelay());
    AVC job(folder_);
    Recorder r(job);
    QSignalSpy progress(&job, &AVC::Progress);
    prepare(job);
    job.ConvertMedia(true);
    // The fake writes its first line once it ignores the polite stop.
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0, 5000);
    QElapsedTimer clock;
    clock.start();
    job.CancelConvert();
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 10000);
    QCOMPARE(r.events.last(), QStringLiteral("Error: Cancelled"));
    // Killed after the delay: not before, and not long after.
    QVERIFY2(clock.elapsed() >= delay.count() - 20, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < delay.count() + 2000, qPrintable(QString::number(clock.elapsed())));
}

// A paused encoder is stopped (its state in /proc), goes on when resumed,
// and a cancel while paused continues it so that it hears the polite stop at
// once, instead of the kill three seconds later.
void TestAVC::pausedEncoderStopsAndCancels()
{
    qputenv("FAKE_ENCODER_MODE", "hang");
    AVC job(folder_);
    Recorder r(job);
    QSignalSpy progress(&job, &AVC::Progress);
    prepare(job);
    job.ConvertMedia(true);
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0, 5000);
    const QList<QProcess *> processes = job.findChildren<QProcess *>();
    QVERIFY(!processes.isEmpty());
    const QString stat = QStringLiteral("/proc/%1/stat").arg(processes.first()->processId());
    auto state = [&stat] {
        QFile f(stat);
        const QByteArray line = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return line.mid(line.lastIndexOf(')') + 2, 1);
    };
    job.pause();
    QVERIFY(job.isPaused());
    QTRY_COMPARE_WITH_TIMEOUT(state(), QByteArray("T"), 2000);
    job.resume();
    QTRY_COMPARE_WITH_TIMEOUT(state(), QByteArray("S"), 2000);
    job.pause();
    QTRY_COMPARE_WITH_TIMEOUT(state(), QByteArray("T"), 2000);
    QElapsedTimer clock;
    clock.start();
    job.CancelConvert();
    QVERIFY(!job.isPaused());
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), AVC::kKillAfterMs + 5000);
    QCOMPARE(r.events.last(), QStringLiteral("Error: Cancelled"));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

void TestAVC::cancelWithoutRunDoesNothing()
{
    AVC job(folder_);
    Recorder r(job);
    job.CancelConvert();
    QTest::qWait(50);
    QVERIFY(r.events.isEmpty());
}

void TestAVC::progressFromEncoderFigures()
{
    AVC job(folder_);
    QList<double> fractions;
    connect(&job, &AVC::Progress, this, [&](double f, bool known) {
        if (known)
            fractions << f;
    });
    Recorder r(job);
    prepare(job);
    job.ConvertMedia(true);
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 10000);
    QCOMPARE(fractions, (QList<double>{0.0, 0.5, 1.0}));
}

void TestAVC::checkThatCannotRunIsAFailure_data()
{
    QTest::addColumn<QByteArray>("probeMode"); // empty: no probe at all
    QTest::addColumn<QString>("why");          // a regular expression
    QTest::newRow("probe missing") << QByteArray() << "reelwise-probe is missing";
    // Whether its end is seen before the encoder's or after is a race.
    QTest::newRow("probe exits at once")
        << QByteArray("exit")
        << "reelwise-probe ended (before the output was ready|without an answer) \\(exit code 0\\)";
    QTest::newRow("probe crashes") << QByteArray("crash") << "reelwise-probe stopped unexpectedly";
    QTest::newRow("probe paused past its limit") << QByteArray("pause") << "reelwise-probe gave no answer within 1 s";
    QTest::newRow("probe ends silently") << QByteArray("silent")
                                         << "reelwise-probe ended without an answer \\(exit code 3\\)";
    QTest::newRow("probe talks nonsense")
        << QByteArray("garbage") << "reelwise-probe gave an answer that makes no sense";
}

void TestAVC::checkThatCannotRunIsAFailure()
{
    QFETCH(QByteArray, probeMode);
    QFETCH(QString, why);
    const TestSupport::ScopedHook<std::chrono::milliseconds> limit(&OutputVerifier::setMinimumTimeLimit,
                                                                   std::chrono::seconds(1), std::chrono::seconds(10));
    if (probeMode.isEmpty())
        QVERIFY(QFile::remove(folder_ + "/reelwise-probe"));
    else
        TestSupport::installFakeProbe(folder_);
    qputenv("FAKE_PROBE_MODE", probeMode);
    AVC job(folder_);
    Recorder r(job);
    prepare(job);
    job.ConvertMedia(true);
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 10000);
    const QRegularExpression expected("^Error: Conversion failed: the output could not be checked: " + why + '$');
    QVERIFY2(expected.match(r.events.last()).hasMatch(), qPrintable(r.events.last()));
    QVERIFY(!job.isRunning());
}

void TestAVC::cancelEndsTheCheck()
{
    // A paused probe holds the run in its check; Cancel still ends it.
    TestSupport::installFakeProbe(folder_);
    qputenv("FAKE_PROBE_MODE", "pause");
    AVC job(folder_);
    Recorder r(job);
    prepare(job);
    job.ConvertMedia(true);
    // The encoder's own file, not the final name (which stays empty).
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(job.temporaryOutput()).size() > 80000, 10000);
    // The fake encoder has ended: the run is in its check.
    QTRY_VERIFY_WITH_TIMEOUT(!encoderAlive(), 10000);
    QVERIFY(job.isRunning());
    QElapsedTimer clock;
    clock.start();
    job.CancelConvert();
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 2000);
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(r.events.last(), QStringLiteral("Error: Cancelled"));
    QVERIFY(!job.isRunning());
}

QTEST_GUILESS_MAIN(TestAVC)
#include "tst_avc.moc"
