// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter runs FFmpeg before the probe has read the input and replaces it
// when the probe's report changes the command. Here the FFmpeg on the PATH is
// a script that notes each start and each stop signal, and the report comes
// through the pipe the job would hand down, written when the test says.

#include "TestSupport.h"
#include "ipc/StreamReport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Notes its start (with its process id) and a stop signal, then waits.
constexpr char kFakeFfmpeg[] = R"(#!/bin/sh
log="$(dirname "$0")/log"
for s in HUP INT QUIT TERM; do trap "echo stopped by $s >>'$log'; exit 255" $s; done
echo "start $$" >>"$log"
while :; do sleep 0.02; done
)";

// A report whose second picture is flagged as the default: the command maps
// it by index, so the first command (the first picture) is replaced.
std::string reportThatChangesTheCommand()
{
    formats::InputStreams in;
    formats::StreamFacts picture, flagged, sound;
    picture.kind = flagged.kind = formats::StreamKind::Picture;
    flagged.defaultFlag = true;
    sound.kind = formats::StreamKind::Sound;
    sound.channels = 2;
    in.streams = {picture, flagged, sound};
    return formats::writeStreamReport(in);
}

} // namespace

class TestSupervisor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void replacesOnlyARunningEncoder_data();
    void replacesOnlyARunningEncoder();
    void stopSignalsReachTheEncoder_data();
    void stopSignalsReachTheEncoder();

private:
    void startAdapter();
    QStringList log() const;
    qint64 encoderPid() const;
    bool sendReport();
    bool adapterEnds();

    QTemporaryDir dir_;
    QProcess adapter_;
    int reportPipe_[2] = {-1, -1};
};

void TestSupervisor::initTestCase()
{
    // A report written after the adapter has gone must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
}

void TestSupervisor::init()
{
    QVERIFY(dir_.isValid());
    QFile ffmpeg(dir_.filePath("ffmpeg"));
    QVERIFY(ffmpeg.open(QIODevice::WriteOnly));
    ffmpeg.write(kFakeFfmpeg);
    ffmpeg.close();
    QVERIFY(ffmpeg.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile::remove(dir_.filePath("log"));
    QFile::remove(dir_.filePath("out.mkv"));
}

// Whatever a check left running ends here.
void TestSupervisor::cleanup()
{
    if (adapter_.state() != QProcess::NotRunning) {
        adapter_.kill();
        adapter_.waitForFinished(5000);
    }
    for (int &fd : reportPipe_)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

void TestSupervisor::startAdapter()
{
    QVERIFY(::pipe2(reportPipe_, O_CLOEXEC) == 0);
    // The read end is the adapter's; the write end stays here.
    QVERIFY(::fcntl(reportPipe_[0], F_SETFD, 0) == 0);
    QStringList env = QProcess::systemEnvironment();
    env.removeIf([](const QString &v) { return v.startsWith("PATH=") || v.startsWith("REELWISE_"); });
    env << "PATH=" + dir_.path() + ":" + qEnvironmentVariable("PATH")
        << QString(formats::kStreamsFdVariable) + "=" + QString::number(reportPipe_[0]);
    adapter_.setEnvironment(env);
    adapter_.setProcessChannelMode(QProcess::ForwardedChannels);
    adapter_.setStandardInputFile(QProcess::nullDevice());
    adapter_.start(TestSupport::programFolder() + "/avformat.dll",
                   {"-i", dir_.filePath("in.avi"), "-y", dir_.filePath("out.mkv")});
    QVERIFY(adapter_.waitForStarted());
    ::close(reportPipe_[0]);
    reportPipe_[0] = -1;
    QTRY_COMPARE(log().size(), 1);
}

QStringList TestSupervisor::log() const
{
    QFile f(dir_.filePath("log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

qint64 TestSupervisor::encoderPid() const
{
    const QStringList lines = log();
    return lines.isEmpty() ? -1 : lines.first().section(u' ', 1).toLongLong();
}

bool TestSupervisor::adapterEnds()
{
    return adapter_.state() == QProcess::NotRunning || adapter_.waitForFinished(15000);
}

bool TestSupervisor::sendReport()
{
    const std::string report = reportThatChangesTheCommand();
    const bool whole = ::write(reportPipe_[1], report.data(), report.size()) == ssize_t(report.size());
    ::close(reportPipe_[1]);
    reportPipe_[1] = -1;
    return whole;
}

void TestSupervisor::replacesOnlyARunningEncoder_data()
{
    QTest::addColumn<bool>("killFirst");
    QTest::newRow("running: replaced") << false;
    QTest::newRow("killed from outside: the run ends with it") << true;
}

void TestSupervisor::replacesOnlyARunningEncoder()
{
    QFETCH(bool, killFirst);
    startAdapter();
    const qint64 first = encoderPid();
    QVERIFY(first > 0);
    if (killFirst) {
        QVERIFY(::kill(pid_t(first), SIGKILL) == 0);
        // Gone from the process table once the adapter has taken its end.
        QTRY_VERIFY(!QDir("/proc/" + QString::number(first)).exists());
    }
    QVERIFY(sendReport());
    if (!killFirst) {
        QTRY_COMPARE(log().size(), 2);
        // The adapter itself becomes the right FFmpeg.
        QCOMPARE(log().at(1), "start " + QString::number(adapter_.processId()));
        QVERIFY(!QDir("/proc/" + QString::number(first)).exists());
        return;
    }
    QVERIFY2(adapterEnds(), qPrintable(log().join(" / ")));
    QCOMPARE(adapter_.exitStatus(), QProcess::CrashExit);
    QCOMPARE(log(), QStringList{"start " + QString::number(first)});
}

void TestSupervisor::stopSignalsReachTheEncoder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGTERM") << int(SIGTERM) << "TERM";
    QTest::newRow("SIGINT") << int(SIGINT) << "INT";
    QTest::newRow("SIGHUP") << int(SIGHUP) << "HUP";
    QTest::newRow("SIGQUIT") << int(SIGQUIT) << "QUIT";
}

// The encoder gets the stop, the adapter ends as the encoder ended, and a
// report that comes after changes nothing.
void TestSupervisor::stopSignalsReachTheEncoder()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, name);
    startAdapter();
    QVERIFY(::kill(pid_t(adapter_.processId()), signalNumber) == 0);
    QTRY_COMPARE(log().size(), 2);
    sendReport(); // the adapter may have closed its end already
    QVERIFY(adapterEnds());
    QCOMPARE(adapter_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(adapter_.exitCode(), 255);
    QCOMPARE(log().at(1), "stopped by " + name);
    QCOMPARE(log().size(), 2);
}

QTEST_GUILESS_MAIN(TestSupervisor)
#include "tst_supervisor.moc"
