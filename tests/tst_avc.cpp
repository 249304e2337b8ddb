// The encoder job against a fake encoder: preconditions, outcomes, cancel,
// heavy output, and the settings' life cycle.

#include "AVC.h"
#include "TestSupport.h"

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

} // namespace

class TestAVC : public QObject
{
    Q_OBJECT
private slots:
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
    void progressFromEncoderFigures();

private:
    void prepare(AVC &job, const QString &source = QStringLiteral("in.avi"));
    QTemporaryDir dir_;
    QString folder_;
};

void TestAVC::init()
{
    QVERIFY(dir_.isValid());
    folder_ = TestSupport::makeFakeProgramFolder(dir_);
    qputenv("FAKE_ENCODER_MODE", "ok");
    qunsetenv("FAKE_ENCODER_ARGS");
}

void TestAVC::prepare(AVC &job, const QString &source)
{
    job.SourceFile(source);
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
    QTest::newRow("both empty") << "" << "" << false << "No source filename defined";
    QTest::newRow("no dest") << "in.avi" << "" << false << "No destination filename defined";
    QTest::newRow("no encoder") << "in.avi" << "out.avi" << false << "Unable to locate avformat.dll";
    QTest::newRow("no source, encoder there") << "" << "out.avi" << true << "No source filename defined";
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
    QTest::newRow("ends at once") << QByteArray("quick") << "Complete";
    QTest::newRow("fails with a message")
        << QByteArray("fail") << "Error: Conversion failed: in.avi: Invalid data found when processing input";
    QTest::newRow("fails silently")
        << QByteArray("silentfail") << "Error: Conversion failed: the encoder ended with exit code 4";
    QTest::newRow("crashes") << QByteArray("crash") << "Error: Conversion failed: the encoder stopped unexpectedly";
    QTest::newRow("success, but short")
        << QByteArray("short") << "Error: Conversion failed: the output is 12.0 s long, the input 60.0 s";
    QTest::newRow("success, but empty") << QByteArray("empty") << "Error: Conversion failed: the output file is empty";
}

void TestAVC::outcomes()
{
    QFETCH(QByteArray, mode);
    QFETCH(QString, last);
    qputenv("FAKE_ENCODER_MODE", mode);
    AVC job(folder_);
    Recorder r(job);
    prepare(job);
    job.ConvertMedia(true);
    QVERIFY(job.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), 10000);
    QCOMPARE(r.events, (QStringList{"Converting", last}));
    QVERIFY(!job.isRunning());
    // Every end of a run resets every setting.
    QCOMPARE(job.currentSettings(), JobSettings());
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
    // The encoder writes a hidden temporary file beside the destination.
    QCOMPARE(QFileInfo(output).path(), dir_.path());
    QVERIFY2(QFileInfo(output).fileName().startsWith(".out-") && output.endsWith(".avi"), qPrintable(output));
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
    QCOMPARE(r.events.last(), QStringLiteral("Complete"));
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
    AVC job(folder_);
    Recorder r(job);
    QSignalSpy progress(&job, &AVC::Progress);
    prepare(job);
    job.ConvertMedia(true);
    // The fake writes its first line once it ignores the polite stop.
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0, 5000);
    job.CancelConvert();
    QTRY_VERIFY_WITH_TIMEOUT(r.ended(), AVC::kKillAfterMs + 5000);
    QCOMPARE(r.events.last(), QStringLiteral("Error: Cancelled"));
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

QTEST_GUILESS_MAIN(TestAVC)
#include "tst_avc.moc"
