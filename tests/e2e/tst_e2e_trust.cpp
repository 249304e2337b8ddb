// SPDX-License-Identifier: GPL-3.0-or-later
// Trust under faults, load and hostile input, with the real adapter, the real
// FFmpeg and real files: "Done" means a whole file, nothing of the user's is
// overwritten, and no input makes anything run but the encoder.

#include "TestSupport.h"
#include "conversion/ConversionStarter.h"
#include "conversion/OutputNaming.h"
#include "job/AVC.h"
#include "window/Form1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <malloc.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Drives conversions in two ways, by running the reelwise program as a child process and by using
// AVC, ConversionStarter and Form1 inside the test, then judges them by exit codes, messages,
// leftover files and what /proc shows. initTestCase has to run first, because it makes the two
// shared clips and redirects the settings that the window tests read and write. In-process jobs
// report through signals that fill an Outcome, and the QTRY macros keep the event loop turning
// until it has ended. The /proc helpers supply counts that tests compare before and after runs,
// and find the processes a job has started.
int openFileCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

int threadCount()
{
    // Each thread of the process has a directory under task, so the number of directories is the
    // number of threads.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::NoDotAndDotDot | QDir::Dirs).size());
}

// Bytes the heap holds for the program now: exact, where the resident size
// moves in whole pages and with the allocator's caching.
long heapBytesInUse()
{
    // uordblks covers blocks in use inside the allocator's arenas, and hblkhd covers large blocks
    // mapped on their own. Both are needed, or a big buffer that was kept would not show.
    const struct mallinfo2 m = ::mallinfo2();
    return long(m.uordblks + m.hblkhd);
}

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:    1234 kB" loses its six-character label, is trimmed to "1234 kB"
    // and yields 1234. A result of -1 means that the file or the line was not there.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Where in a run a cancel lands.
enum CancelMoment { AtOnce, Running, Writing, Ending };

// How a job finished, as told by its signals. Both fields keep their defaults while the job runs,
// so ended() turns true on Complete or on an error with a non-empty message.
struct Outcome {
    bool done = false;
    QString error;
    bool ended() const { return done || !error.isEmpty(); }
};

// The lambdas hold the Outcome by reference and have no context object to cut them off, so it must
// stay alive for as long as the job can emit.
void watch(AVC &job, Outcome &o)
{
    QObject::connect(&job, &AVC::Complete, [&o] { o.done = true; });
    QObject::connect(&job, &AVC::ErrorEvent, [&o](const QString &m) { o.error = m; });
}

// Runs a command as the unprivileged user when this test runs as root, so
// that file permissions mean something.
QStringList asOrdinaryUser(const QString &program, const QStringList &args)
{
    // Without root the test already runs as an ordinary user, and runuser would be refused, so the
    // command is passed through unchanged.
    if (::geteuid() != 0)
        return QStringList{program} + args;
    // The "--" ends runuser's own options, so that flags such as --profile reach the program
    // instead.
    return QStringList{"runuser", "-u", "nobody", "--", program} + args;
}

int runAs(const QString &program, const QStringList &args, QByteArray *out)
{
    const QStringList cmd = asOrdinaryUser(program, args);
    return TestSupport::runProgram(cmd.first(), cmd.mid(1), out);
}

} // namespace

class TestE2ETrust : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void truncatedInputIsNotDone();
    void simultaneousStartsGetTheirOwnNames();
    void hostileNames_data();
    void hostileNames();
    void unreadableInputAndReadOnlyFolder();
    void fullOutputFolder_data();
    void fullOutputFolder();
    void typedCustomValues_data();
    void typedCustomValues();
    void garbageSettingsFile_data();
    void garbageSettingsFile();
    void cancelAtEachMoment_data();
    void cancelAtEachMoment();
    void repeatedRunsHoldNothing();
    void encoderKilledFromOutside();
    void closingMidRunSavesAndStops();

private:
    // Holds the shared clips for the life of the test object and is deleted with it.
    QTemporaryDir dir_;
    QString clip_, longClip_;
    // Stands in for the user's settings folder, so window tests neither read nor change real
    // settings.
    QTemporaryDir settings_;
};

void TestE2ETrust::initTestCase()
{
    // This must come before any Form1 or QSettings is created, since the path applies to objects
    // made afterwards.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    // Qt's permission flags use one hex digit each for owner, user, group and other, so 0x7777
    // grants everything to everyone. A temporary folder starts out private to its creator, and the
    // unprivileged user must be able to reach clip_ inside it.
    QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777));
    clip_ = dir_.filePath("clip.avi");
    longClip_ = dir_.filePath("long.avi");
    QVERIFY(TestSupport::makeClip(clip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 0.4));
    // The long clip serves the tests that have to act while a conversion is still going, or that
    // need more output than will fit.
    QVERIFY(TestSupport::makeClip(longClip_, {"-c:v", "mpeg4", "-s", "640x480", "-c:a", "mp2"}, 30.0));
    // Read-only for everyone. QFile::copy carries permissions along, so copies of clip_ are
    // read-only too, whereas longClip_ stays writable for the test that cuts its copy short.
    QFile::setPermissions(clip_, QFileDevice::Permissions(0x4444));
}

void TestE2ETrust::truncatedInputIsNotDone()
{
    // FFmpeg converts what is there and exits 0 with a shorter file.
    const QString cut = dir_.filePath("cut.avi");
    QFile::remove(cut);
    QVERIFY(QFile::copy(longClip_, cut));
    QFile f(cut);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.resize(f.size() / 3));
    f.close();
    QTemporaryDir out;
    QByteArray text;
    QCOMPARE(TestSupport::reelwise({"--profile", "iPOD Nano (MP3)", "--output-dir", out.path(), cut}, &text), 1);
    QVERIFY2(text.contains("Conversion failed: the input is damaged: only"), text.constData());
    QVERIFY(!text.contains("Done"));
}

void TestE2ETrust::simultaneousStartsGetTheirOwnNames()
{
    QTemporaryDir out;
    // Two processes at once, and two jobs in this one.
    QProcess a, b;
    for (QProcess *p : {&a, &b})
        p->start(TestSupport::programFolder() + "/reelwise",
                 {"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), clip_});
    AVC job1(TestSupport::programFolder()), job2(TestSupport::programFolder());
    ConversionStarter s1(job1), s2(job2);
    Outcome o1, o2;
    watch(job1, o1);
    watch(job2, o2);
    const auto r1 = s1.StartConversion({"MP3 Sound (MP3)", clip_, out.path(), {}});
    const auto r2 = s2.StartConversion({"MP3 Sound (MP3)", clip_, out.path(), {}});
    QVERIFY(r1.outputPath != r2.outputPath);
    QTRY_VERIFY_WITH_TIMEOUT(o1.ended() && o2.ended(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(a.state() == QProcess::NotRunning && b.state() == QProcess::NotRunning, 60000);
    QCOMPARE(a.exitCode() + b.exitCode(), 0);
    QVERIFY(o1.done && o2.done);
    const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 4);
    for (const QString &name : files)
        QVERIFY2(QFileInfo(out.filePath(name)).size() > 1000, qPrintable(name));
}

void TestE2ETrust::hostileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("spaces at both ends") << "  clip  .avi"
                                         << "clip.mp3";
    QTest::newRow("newline") << "two\nlines.avi"
                             << "two\nlines.mp3";
    QTest::newRow("command substitution") << "$(touch trust-pwned).avi"
                                          << "$(touch trust-pwned).mp3";
    QTest::newRow("quotes") << "\"'\".avi"
                            << "\"'\".mp3";
    QTest::newRow("leading dash") << "-f null.avi"
                                  << "-f null.mp3";
    QTest::newRow("250 bytes") << QString(246, u'x') + ".avi" << QString(246, u'x') + ".mp3";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Überschall \u03c0.avi")
                               << QString::fromUtf8("Überschall \u03c0.mp3");
}

void TestE2ETrust::hostileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir in, out;
    const QString input = in.filePath(name);
    QVERIFY(QFile::copy(clip_, input));
    // An existing output of that name must survive.
    QFile keep(out.filePath(expected));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("keep me");
    keep.close();
    QByteArray text;
    QCOMPARE(TestSupport::reelwise({"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), "--", input}, &text),
             0);
    QVERIFY(keep.open(QIODevice::ReadOnly));
    QCOMPARE(keep.readAll(), QByteArray("keep me"));
    // The taken name gets the first number instead.
    const QString numbered = expected.chopped(4) + "0.mp3";
    QVERIFY2(QFileInfo(out.filePath(numbered)).size() > 1000, qPrintable(numbered));
    QVERIFY(!QFile::exists(QDir::current().filePath("trust-pwned")));
}

void TestE2ETrust::unreadableInputAndReadOnlyFolder()
{
    QTemporaryDir work;
    // The unprivileged user has to pass through this folder to reach everything below it.
    QFile::setPermissions(work.path(), QFileDevice::Permissions(0x7777));
    const QString secret = work.filePath("secret.avi");
    QVERIFY(QFile::copy(clip_, secret));
    // Leaves write permission for the owner and read permission for nobody. Root would read the
    // file regardless, which is why the program is started through runAs.
    QVERIFY(QFile::setPermissions(secret, QFileDevice::WriteOwner));
    const QString open = work.filePath("open");
    QVERIFY(QDir().mkdir(open));
    // mkdir is subject to the umask, so the permissions are set explicitly to let the other user
    // write here. That way the unreadable input is the only obstacle in the first run.
    QFile::setPermissions(open, QFileDevice::Permissions(0x7777));
    // A copy of the program folder the ordinary user can reach, wherever the
    // build lies.
    const QString programs = work.filePath("programs");
    QVERIFY(QDir().mkdir(programs));
    for (const char *file : {"reelwise", "avformat.dll", "reelwise-probe"}) {
        QVERIFY(QFile::copy(TestSupport::programFolder() + "/" + file, programs + "/" + file));
        QFile::setPermissions(programs + "/" + file, QFileDevice::Permissions(0x5555));
    }
    // Write permission is taken away only after the copies are in place, because without root the
    // copying itself would fail.
    QFile::setPermissions(programs, QFileDevice::Permissions(0x5555));
    const QString program = programs + "/reelwise";
    QByteArray text;
    QCOMPARE(runAs(program, {"--profile", "Zune WMV", "--output-dir", open, secret}, &text), 1);
    // The first letter is left out so that both "Permission denied" and "permission denied" match.
    QVERIFY2(text.contains("Conversion failed:") && text.contains("ermission denied"), text.constData());
    QCOMPARE(QDir(open).entryList(QDir::Files | QDir::Hidden), QStringList());

    const QString readOnly = work.filePath("readonly");
    QVERIFY(QDir().mkdir(readOnly));
    QFile::setPermissions(readOnly, QFileDevice::Permissions(0x5555));
    // Now the input is readable and the folder is the obstacle, so the failure has to be about
    // creating the output.
    QCOMPARE(runAs(program, {"--profile", "Zune WMV", "--output-dir", readOnly, clip_}, &text), 1);
    QVERIFY2(text.contains("Cannot create the output file"), text.constData());
}

void TestE2ETrust::fullOutputFolder_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("says");
    // A fixed rate is known too big before anything is written.
    QTest::newRow("estimated") << "WAVE Sound (WAV)"
                               << "not enough room in the output folder: needs about 5.1 MB, ";
    // A fixed quality gives no estimate: the disk fills, and that fails cleanly.
    QTest::newRow("filled anyway") << "MPEG (Best Quality)"
                                   << "Conversion failed:";
}

void TestE2ETrust::fullOutputFolder()
{
    QFETCH(QString, profile);
    QFETCH(QString, says);
    QTemporaryDir mountPoint;
    if (::mount("tmpfs", mountPoint.path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small file system here (needs root)");
    QByteArray text;
    const int code = TestSupport::reelwise({"--profile", profile, "--output-dir", mountPoint.path(), longClip_}, &text);
    const QStringList left = QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    ::umount(mountPoint.path().toLocal8Bit().constData());
    QCOMPARE(code, 1);
    QVERIFY2(text.contains(says.toUtf8()), text.constData());
    QVERIFY(!text.contains("Done"));
    QCOMPARE(left, QStringList());
}

void TestE2ETrust::typedCustomValues_data()
{
    QTest::addColumn<QString>("bitrate");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("converts");
    QTest::newRow("empty values") << ""
                                  << ""
                                  << ".avi" << true;
    QTest::newRow("negative bit rate") << "-360"
                                       << "320x240"
                                       << ".avi" << false;
    QTest::newRow("huge bit rate") << QString(400, u'9') << "320x240"
                                   << ".avi" << false;
    QTest::newRow("option-like size") << "360"
                                      << "-f null"
                                      << ".avi" << false;
    QTest::newRow("option-like extension") << "360"
                                           << "320x240"
                                           << " -f null" << false;
    QTest::newRow("huge size") << "360"
                               << "99999x99999"
                               << ".avi" << false;
}

void TestE2ETrust::typedCustomValues()
{
    QFETCH(QString, bitrate);
    QFETCH(QString, size);
    QFETCH(QString, extension);
    QFETCH(bool, converts);
    QTemporaryDir out;
    AVC job(TestSupport::programFolder());
    ConversionStarter starter(job);
    Outcome o;
    watch(job, o);
    CustomSettings c;
    c.videoCodec = "mpeg4";
    c.videoBitrate = bitrate;
    c.frameSize = size;
    c.extension = extension;
    c.audioCodec = "mp2";
    c.stereo = true;
    // A start refused before the job runs says why in its outcome; the job's
    // own events tell the rest.
    const StartOutcome started = starter.StartConversion({"Custom Format", clip_, out.path(), c});
    if (started.failure.failed())
        o.error = started.failure.message();
    QTRY_VERIFY_WITH_TIMEOUT(o.ended(), 60000);
    QCOMPARE(o.done, converts);
    if (!converts) {
        QVERIFY2(o.error.startsWith("Conversion failed: "), qPrintable(o.error));
        // nothing half-done left, hidden or not
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // Every value reached the encoder as one argument of its own; an
    // extension that could name anything but one file never starts it.
    const QStringList args = job.lastArguments();
    if (!OutputNaming::isValidExtension(extension)) {
        QVERIFY(args.isEmpty());
        return;
    }
    if (!bitrate.isEmpty())
        QCOMPARE(args.at(args.indexOf("-b") + 1), bitrate);
    if (!size.isEmpty())
        QCOMPARE(args.at(args.indexOf("-s") + 1), size);
}

void TestE2ETrust::garbageSettingsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray("[Options\nOp1=\nOp2=@Variant(\\0\\0\\0\x7f)\n=====\n[[[");
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 37 % 256);
    QTest::newRow("binary") << binary;
    QTest::newRow("extreme lengths") << "[Options]\nOp2=" + QByteArray(1 << 20, 'x') +
                                            "\nOp13=" + QByteArray(100000, '.') + "\nOp1=" + QByteArray(5000, 'A') +
                                            "\n";
    QTest::newRow("wrong types") << QByteArray(
        "[Options]\nOp9=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nOp11=@ByteArray(True)\n");
}

void TestE2ETrust::garbageSettingsFile()
{
    QFETCH(QByteArray, content);
    QDir().mkpath(settings_.filePath("Reelwise"));
    // This is where QSettings keeps the user's INI file for organisation and application
    // "Reelwise" under the path set in initTestCase. It is written and closed before the window is
    // built.
    QFile f(settings_.filePath("Reelwise/Reelwise.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    // The program folder stays empty because this test opens and closes the window without
    // converting anything.
    QTemporaryDir programs;
    Form1 form(programs.path());
    form.show();
    // A sane window: an entry of the profile list or none, bounded texts.
    auto *combo1 = form.findChild<QComboBox *>("Combo1");
    QVERIFY(combo1->currentText().isEmpty() || combo1->findText(combo1->currentText()) >= 0);
    for (const char *name : {"Combo2", "Combo3", "Combo9"})
        QVERIFY2(form.findChild<QComboBox *>(name)->currentText().size() <= 1024, name);
    QVERIFY(!form.findChild<QComboBox *>("Combo9")->currentText().isEmpty());
    form.close();
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    // None of the rows contains Op12, so finding it shows that closing the window saved its
    // settings over the garbage.
    QVERIFY(s.contains("Options/Op12"));
    // Removed so that the next row and the later window tests do not inherit this content.
    QFile::remove(settings_.filePath("Reelwise/Reelwise.ini"));
}

void TestE2ETrust::cancelAtEachMoment_data()
{
    // The moments of a run that a cancel meets, each once: before the encoder
    // has started, once it runs, while it writes, and as it ends (where the
    // cancel races the encoder's exit and the output check).
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("moment");
    QTest::newRow("at once") << "long" << int(AtOnce);
    QTest::newRow("encoder running") << "long" << int(Running);
    QTest::newRow("encoder writing") << "long" << int(Writing);
    QTest::newRow("encoder ending") << "short" << int(Ending);
}

void TestE2ETrust::cancelAtEachMoment()
{
    QFETCH(QString, input);
    QFETCH(int, moment);
    const int filesBefore = openFileCount();
    QTemporaryDir out;
    {
        AVC job(TestSupport::programFolder());
        ConversionStarter starter(job);
        Outcome o;
        watch(job, o);
        QSignalSpy converting(&job, &AVC::Converting);
        double fraction = 0;
        connect(&job, &AVC::Progress, this, [&fraction](double f, bool known) {
            if (known)
                fraction = f;
        });
        starter.StartConversion({"Zune MPEG-4 AVC", input == "long" ? longClip_ : clip_, out.path(), {}});
        QVERIFY(job.isRunning());
        if (moment == Running)
            QTRY_VERIFY_WITH_TIMEOUT(converting.count() >= 1 || o.ended(), 30000);
        else if (moment == Writing)
            QTRY_VERIFY_WITH_TIMEOUT(fraction > 0 || o.ended(), 30000);
        else if (moment == Ending)
            QTRY_VERIFY_WITH_TIMEOUT(fraction >= 1.0 || o.ended(), 30000);
        job.CancelConvert();
        QTRY_VERIFY_WITH_TIMEOUT(o.ended(), 30000);
        QVERIFY2(o.error == "Cancelled" || o.done, qPrintable(o.error));
        if (moment != Ending)
            QCOMPARE(o.error, QStringLiteral("Cancelled"));
        // A cancelled run leaves nothing, hidden or not; a finished one its file.
        const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), o.done ? 1 : 0);
        // The job is still alive: it holds no process and no file.
        QTRY_COMPARE_WITH_TIMEOUT(TestSupport::childProcesses(0, TestSupport::Zombies::Left), QList<qint64>(), 10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(openFileCount(), filesBefore, 10000);
}

void TestE2ETrust::repeatedRunsHoldNothing()
{
    // One job and one starter for many runs, as the window keeps them: after
    // a few runs to warm up, twenty more hold no more files, threads or
    // processes, and no more memory than one output's worth.
    QTemporaryDir out;
    AVC job(TestSupport::programFolder());
    ConversionStarter starter(job);
    constexpr int kWarmUp = 5, kRuns = 25;
    int files = 0, threads = 0;
    long rss = 0, heap = 0;
    for (int i = 1; i <= kRuns; ++i) {
        Outcome o;
        QMetaObject::Connection c1 = connect(&job, &AVC::Complete, this, [&o] { o.done = true; });
        QMetaObject::Connection c2 = connect(&job, &AVC::ErrorEvent, this, [&o](const QString &m) { o.error = m; });
        starter.StartConversion({"iPOD Nano (MP3)", clip_, out.path(), {}});
        QTRY_VERIFY_WITH_TIMEOUT(o.ended(), 30000);
        disconnect(c1);
        disconnect(c2);
        QVERIFY2(o.done, qPrintable(o.error));
        // Nothing of the run outlives it while the job lives on.
        QTRY_COMPARE_WITH_TIMEOUT(TestSupport::childProcesses(0, TestSupport::Zombies::Left), QList<qint64>(), 5000);
        if (i == kWarmUp) {
            files = openFileCount();
            threads = threadCount();
            rss = residentKiB();
            heap = heapBytesInUse();
        }
    }
    qInfo("after %d runs: %d open files, %d threads, %ld KiB resident, %ld bytes of heap; after %d: %d, %d, %ld KiB, "
          "%ld bytes",
          kWarmUp, files, threads, rss, heap, kRuns, openFileCount(), threadCount(), residentKiB(), heapBytesInUse());
    QCOMPARE(openFileCount(), files);
    QCOMPARE(threadCount(), threads);
#ifndef __SANITIZE_ADDRESS__
    // (Under AddressSanitizer freed memory is held back on purpose; its leak
    // checker stands in for these figures there.)
    QVERIFY2(residentKiB() - rss < 2048, "memory grows with the number of conversions");
    // A few kilobytes a run kept anywhere add up to this within twenty runs.
    QVERIFY2(heapBytesInUse() - heap < 64 * 1024, "the heap grows with the number of conversions");
#endif
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), kRuns);
}

void TestE2ETrust::encoderKilledFromOutside()
{
    QTemporaryDir programs;
    QVERIFY(QFile::copy(TestSupport::programFolder() + "/avformat.dll", programs.filePath("avformat.dll")));
    TestSupport::copyProbe(programs.path());
    Form1 form(programs.path());
    form.show();
    form.findChild<QComboBox *>("Combo1")->setCurrentText("Zune MPEG-4 AVC");
    form.findChild<QLineEdit *>("Text1")->setText(longClip_);
    form.Convert();
    QVERIFY(form.job());
    QVERIFY(form.job()->isRunning());
    QSignalSpy converting(form.job(), &AVC::Converting);
    QTRY_VERIFY_WITH_TIMEOUT(converting.count() >= 1, 30000);
    // FFmpeg itself, which the adapter runs.
    QList<qint64> encoders;
    for (qint64 child : TestSupport::childProcesses(0, TestSupport::Zombies::Left)) {
        QList<qint64> family = TestSupport::childProcesses(child, TestSupport::Zombies::Left);
        family << child;
        for (qint64 pid : family)
            if (TestSupport::commandOf(pid) == "ffmpeg")
                encoders << pid;
    }
    QCOMPARE(encoders.size(), 1);
    ::kill(pid_t(encoders.first()), SIGKILL);
    auto *label = form.findChild<QLabel *>("Label9");
    QTRY_VERIFY_WITH_TIMEOUT(!form.job(), 30000);
    QVERIFY2(label->text().startsWith("Failed: "), qPrintable(label->text()));
}

void TestE2ETrust::closingMidRunSavesAndStops()
{
    QTemporaryDir programs;
    QVERIFY(QFile::copy(TestSupport::programFolder() + "/avformat.dll", programs.filePath("avformat.dll")));
    TestSupport::copyProbe(programs.path());
    // The user answers the window's question with "Stop the conversion and close".
    QStringList asked;
    const TestSupport::ScopedHook<Form1::QuestionHandler> answer(
        &Form1::setQuestionHandler,
        [&asked](const QString &, const QString &text, const QStringList &) {
            asked << text;
            return 0;
        },
        {});
    QTemporaryDir out;
    {
        Form1 form(programs.path());
        form.show();
        form.findChild<QLineEdit *>("Text2")->setText(out.path());
        // A custom value typed while "Custom Format" is chosen, then a fixed profile.
        form.findChild<QComboBox *>("Combo1")->setCurrentText("Custom Format");
        form.findChild<QComboBox *>("Combo3")->setEditText("1200");
        form.findChild<QComboBox *>("Combo1")->setCurrentText("Zune MPEG-4 Video");
        form.findChild<QLineEdit *>("Text1")->setText(longClip_);
        form.Convert();
        QVERIFY(form.job());
        QVERIFY(form.job()->isRunning());
        QTRY_VERIFY(!QDir(out.path()).isEmpty(QDir::Files | QDir::Hidden));
        QVERIFY(form.close());
    }
    QCOMPARE(asked.size(), 1);
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    QCOMPARE(s.value("Options/Op1").toString(), QStringLiteral("Zune MPEG-4 Video"));
    QCOMPARE(s.value("Options/Op3").toString(), QStringLiteral("1200"));
    // The real encoder is stopped and what it wrote is gone with it.
    AVC::waitForReleasedRuns();
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::childProcesses(0, TestSupport::Zombies::Left), QList<qint64>(), 10000);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Supplies main() and runs the slots. The .moc file is included after it because a class with
// Q_OBJECT defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestE2ETrust)
#include "tst_e2e_trust.moc"
