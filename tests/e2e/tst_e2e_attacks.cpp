// SPDX-License-Identifier: GPL-3.0-or-later
// Attacks on what a run may write and read, through the real program: no file
// outside the output folder, no bystander changed, nothing half-done under a
// final name, no encoder left behind, and a message that says what happened.

#include "TestSupport.h"
#include "app/OptionLists.h"
#include "job/AtomicOutput.h"
#include "window/Form1.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Every file under a folder with its checksum, hidden ones included.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[QDir(folder).relativeFilePath(path)] =
            f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                        : QByteArray("unreadable");
    }
    return files;
}

// Every program this test starts carries this in its environment, and so
// do the encoder, the adapter and the probe they start in turn.
const QByteArray kRunTag = "ATTACK_TEST_RUN=" + QByteArray::number(QCoreApplication::applicationPid());

// Processes still at work for this test's runs (the program, the encoder,
// the adapter, the probe), or on files under this folder, whoever their
// parent now is.
int encodersRunning(const QString &folder)
{
    int n = 0;
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0 || pid.toLongLong() == QCoreApplication::applicationPid())
            continue;
        QFile cmdline("/proc/" + pid + "/cmdline"), environ("/proc/" + pid + "/environ"),
            stat("/proc/" + pid + "/stat");
        // A zombie has ended; only its parent has not looked yet.
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "))
            continue;
        const bool tagged = environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(kRunTag);
        if (tagged || (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(folder.toUtf8())))
            ++n;
    }
    return n;
}

// This test's processes with the given short name.
QList<qint64> processesNamed(const QByteArray &name)
{
    QList<qint64> found;
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile comm("/proc/" + pid + "/comm"), environ("/proc/" + pid + "/environ");
        if (pid.toInt() > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name &&
            environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(kRunTag))
            found << pid.toLongLong();
    }
    return found;
}

struct Result {
    int exitCode = -1;
    QString text;
};

Result reelwise(const QStringList &args, QStringList extraEnvironment = {})
{
    extraEnvironment << QString::fromLatin1(kRunTag);
    QByteArray out;
    Result r;
    r.exitCode = TestSupport::reelwise(args, &out, extraEnvironment);
    r.text = QString::fromUtf8(out);
    return r;
}

} // namespace

class TestE2EAttacks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void customExtensions_data();
    void customExtensions();
    void inputsThatOpenOtherFiles_data();
    void inputsThatOpenOtherFiles();
    void temporaryFileSwappedForALink();
    void unusableSettingsFile_data();
    void unusableSettingsFile();
    void killedAtAnyMoment_data();
    void killedAtAnyMoment();
    void outputFolderMovedOrSwapped_data();
    void outputFolderMovedOrSwapped();
    void reservationTakenMeanwhile_data();
    void reservationTakenMeanwhile();
    void namesShownEscaped();
    void systemWideSettingsFile_data();
    void systemWideSettingsFile();
    void linkedSettingsFileIsUsed();
    void workingFolderThatCannotServe_data();
    void workingFolderThatCannotServe();
    void cutInsideAPacket_data();
    void cutInsideAPacket();
    void helpersPlantedInASharedFolder_data();
    void helpersPlantedInASharedFolder();
    void leftoversOfAKilledList();
    void environmentThatWritesFiles_data();
    void environmentThatWritesFiles();
    void userVariablesNeverReachTheAdapter();

private:
    QTemporaryDir dir_;
    QString clip_;
};

void TestE2EAttacks::initTestCase()
{
    QVERIFY(dir_.isValid());
    clip_ = dir_.filePath("clip.avi");
    QVERIFY(TestSupport::makeClip(clip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
}

// CI runs the kills at each moment and the rest as two tests side by side
// (REELWISE_ATTACKS_PART "kills" or "rest"); unset, everything runs.
void TestE2EAttacks::init()
{
    const QByteArray part = qgetenv("REELWISE_ATTACKS_PART");
    const bool kills = qstrcmp(QTest::currentTestFunction(), "killedAtAnyMoment") == 0;
    if ((part == "kills" && !kills) || (part == "rest" && kills))
        QSKIP("run by the other half of this test");
}

void TestE2EAttacks::customExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("inputName");
    QTest::addColumn<QString>("refusal"); // empty: may convert
    for (const QString &e : OptionLists::extensions())
        QTest::newRow(qPrintable("list " + e)) << e << "holiday%d.avi" << QString();
    QTest::newRow("image sequence") << ".png"
                                    << "holiday%d.avi"
                                    << "FFmpeg writes it as a sequence of files";
    QTest::newRow("HLS playlist") << ".m3u8"
                                  << "movie.avi"
                                  << "playlist";
    QTest::newRow("DASH manifest") << ".mpd"
                                   << "movie.avi"
                                   << "playlist";
    QTest::newRow("path outside") << "/../../escaped.avi"
                                  << "movie.avi"
                                  << "1 to 10 letters or digits";
    QTest::newRow("option") << ".avi -f null"
                            << "movie.avi"
                            << "1 to 10 letters or digits";
    QTest::newRow("protocol") << ".avi|file:x"
                              << "movie.avi"
                              << "1 to 10 letters or digits";
}

// Whatever the extension, only the output folder changes, and only by one
// whole file or nothing.
void TestE2EAttacks::customExtensions()
{
    QFETCH(QString, extension);
    QFETCH(QString, inputName);
    QFETCH(QString, refusal);
    QTemporaryDir root;
    const QString work = root.filePath("a/b");
    const QString out = work + "/out";
    QVERIFY(QDir().mkpath(out));
    const QString input = work + "/" + inputName;
    QVERIFY(QFile::copy(clip_, input));
    // Bystanders where the attacks above wrote: numbered images, segments,
    // init segments, and the folders above.
    for (const QString &name : {out + "/holiday1.png", out + "/holiday7.png", out + "/movie0.ts",
                                out + "/init-stream0.m4s", root.filePath("escaped.avi"), work + "/escaped.avi"}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bystander " + name.toUtf8());
    }
    const auto before = snapshot(root.path());

    const Result r = reelwise({"--profile", "Custom Format", "--vcodec", "mpeg4", "--acodec", "mp2", "--ext", extension,
                               "--output-dir", out, "--", input});

    auto after = snapshot(root.path());
    QStringList added;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            added << it.key();
        else
            QVERIFY2(before[it.key()] == it.value(), qPrintable(it.key() + " was changed"));
    }
    for (const QString &gone : before.keys())
        QVERIFY2(after.contains(gone), qPrintable(gone + " was removed"));
    QCOMPARE(encodersRunning(root.path()), 0);
    if (r.exitCode == 0) {
        QVERIFY2(refusal.isEmpty(), qPrintable(r.text));
        QCOMPARE(added.size(), 1);
        QVERIFY2(added.first().startsWith("a/b/out/") && !QFileInfo(added.first()).fileName().startsWith('.'),
                 qPrintable(added.first()));
    } else {
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(added, QStringList());
        if (!refusal.isEmpty())
            QVERIFY2(r.text.contains(refusal), qPrintable(r.text));
    }
}

void TestE2EAttacks::inputsThatOpenOtherFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("HLS playlist") << QByteArray(
        "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nsecret.avi\n#EXT-X-ENDLIST\n");
    QTest::newRow("concat list") << QByteArray("ffconcat version 1.0\nfile secret.avi\n");
    QTest::newRow("SDP session") << QByteArray("v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\n"
                                               "t=0 0\nm=video 5004 RTP/AVP 96\na=rtpmap:96 H264/90000\n");
}

// A small text file named like a video must not convert another file.
void TestE2EAttacks::inputsThatOpenOtherFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir work;
    QVERIFY(QFile::copy(clip_, work.filePath("secret.avi")));
    QFile f(work.filePath("holiday.avi"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QTemporaryDir out;
    const Result r =
        reelwise({"--profile", "Zune MPEG-4 Video", "--output-dir", out.path(), "--", work.filePath("holiday.avi")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.text.contains("not a media file") || r.text.contains("not one this program reads"), qPrintable(r.text));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(encodersRunning(work.path()), 0);
}

// Whoever can write the output folder cannot redirect the output: the
// adapter opens its file without following links, and the rename checks it
// is still the file it made.
void TestE2EAttacks::temporaryFileSwappedForALink()
{
    QTemporaryDir work;
    const QString victim = work.filePath("victim.txt");
    QFile v(victim);
    QVERIFY(v.open(QIODevice::WriteOnly));
    v.write("precious");
    v.close();

    // The adapter, handed a link where its output should be.
    const QString link = work.filePath(".clip-abcdef.avi");
    QVERIFY(QFile::link(victim, link));
    QByteArray text;
    const int code =
        TestSupport::runProgram(TestSupport::programFolder() + "/avformat.dll", {"-i", clip_, "-y", link}, &text);
    QVERIFY2(code != 0, text.constData());
    QVERIFY2(text.contains("cannot write"), text.constData());

    // The job's own rename, after the temporary file was replaced by a link.
    const QString finalName = work.filePath("clip.avi");
    QFile reservation(finalName);
    QVERIFY(reservation.open(QIODevice::WriteOnly));
    reservation.close();
    // Where the folder holds no nameless file, the temporary file has a
    // hidden name, which someone may swap.
    AtomicOutput output;
    {
        // Only this begin() sees the hook, even when its check fails.
        const TestSupport::ScopedHook<bool> hook(&AtomicOutput::setNamelessAllowed, false, true);
        QCOMPARE(output.begin(finalName, true).reason(), QString());
    }
    QVERIFY(QFile::remove(output.hiddenPath()));
    QVERIFY(QFile::link(victim, output.hiddenPath()));
    QVERIFY(output.commit().reason().contains("replaced"));
    QVERIFY(!QFileInfo::exists(finalName));
    QVERIFY(v.open(QIODevice::ReadOnly));
    QCOMPARE(v.readAll(), QByteArray("precious"));
}

void TestE2EAttacks::unusableSettingsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("8 GB sparse file") << "huge";
    QTest::newRow("folder") << "folder";
}

// The window starts on defaults with a notice, without blocking or growing,
// and the file is kept aside, not deleted.
void TestE2EAttacks::unusableSettingsFile()
{
    QFETCH(QString, kind);
    QTemporaryDir settings, programs;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QVERIFY(QDir().mkpath(settings.filePath("Reelwise")));
    const QString ini = settings.filePath("Reelwise/Reelwise.ini");
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    } else if (kind == "huge") {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(8LL * 1024 * 1024 * 1024));
    } else {
        QVERIFY(QDir().mkpath(ini));
    }
    {
        Form1 form(programs.path());
        form.show();
        const QString notice = form.findChild<QLabel *>("Label9")->text();
        QVERIFY2(notice.contains("could not be used") && notice.contains("Reelwise.ini.unusable"), qPrintable(notice));
        form.close();
    }
    struct stat st = {};
    QCOMPARE(::lstat(QFile::encodeName(ini + ".unusable").constData(), &st), 0);
    QCOMPARE(kind == "fifo", S_ISFIFO(st.st_mode));
    QCOMPARE(kind == "folder", S_ISDIR(st.st_mode));
    // The window saved its options into a new, plain file.
    QVERIFY(QFileInfo(ini).isFile());
    QVERIFY(QFileInfo(ini).size() < 4096);
}

namespace {

// A program folder with the real program and the stand-ins for its helpers.
QString fakeProgramFolder(const QTemporaryDir &dir)
{
    TestSupport::makeFakeProgramFolder(dir);
    TestSupport::installFakeProbe(dir.path());
    QFile::copy(TestSupport::programFolder() + "/reelwise", dir.filePath("reelwise"));
    QFile::setPermissions(dir.filePath("reelwise"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.path();
}

char processState(qint64 pid)
{
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() ? text[close + 2] : 0;
}

} // namespace

void TestE2EAttacks::killedAtAnyMoment_data()
{
    QTest::addColumn<QString>("encoderMode");
    QTest::addColumn<QString>("probeMode");
    QTest::addColumn<int>("runningAtKill"); // the program's own processes alive at the moment
    QTest::addColumn<bool>("watcherKilledFirst");
    // The program, its leftover watcher, the adapter and the probe.
    QTest::newRow("while encoding") << "hang"
                                    << "hold" << 4 << false;
    QTest::newRow("while checking") << "ok"
                                    << "hold" << 3 << false;
    QTest::newRow("just before the rename") << "ok"
                                            << "ok-then-stop-parent" << 2 << false;
    // FFmpeg too, the adapter's child.
    QTest::newRow("real encoder while encoding") << "real"
                                                 << "real" << 5 << false;
    // As after a power cut: nobody removed the reservation.
    QTest::newRow("watcher killed first") << "hang"
                                          << "hold" << 4 << true;
}

// A SIGKILL gives the program no chance to clean up: its encoder and probe
// end with it all the same, the temporary file never had a name, and the
// leftover watcher removes the empty reservation. Had the watcher gone too,
// the next run there knows the reservation for a dead run's.
void TestE2EAttacks::killedAtAnyMoment()
{
    QFETCH(QString, encoderMode);
    QFETCH(QString, probeMode);
    QFETCH(int, runningAtKill);
    QFETCH(bool, watcherKilledFirst);
    QTemporaryDir programs, out;
    const QString folder = fakeProgramFolder(programs);
    QString input = clip_;
    if (encoderMode == "real") {
        for (const char *name : {"avformat.dll", "reelwise-probe"}) {
            QFile::remove(programs.filePath(name));
            QVERIFY(QFile::copy(TestSupport::programFolder() + '/' + name, programs.filePath(name)));
        }
        input = dir_.filePath("long.avi");
        if (!QFileInfo::exists(input))
            QVERIFY(TestSupport::makeClip(input, {"-c:v", "mpeg4", "-c:a", "mp2"}, 60.0));
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setEnvironment(QProcess::systemEnvironment()
                     << QString::fromLatin1(kRunTag) << "FAKE_ENCODER_MODE=" + encoderMode
                     << "FAKE_PROBE_MODE=" + probeMode << "FAKE_ENCODER_ARGS=" + programs.filePath("args"));
    p.start(folder + "/reelwise", {"--profile", "Zune MPEG-4 Video", "--output-dir", out.path(), "--", input});
    QVERIFY(p.waitForStarted());
    // Under the sanitizers on a loaded machine the moment has been seen to
    // take some 20 s to come.
    if (probeMode == "ok-then-stop-parent")
        QTRY_COMPARE_WITH_TIMEOUT(processState(p.processId()), 'T', 60000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(encodersRunning(out.path()), runningAtKill, 60000);
    QTest::qWait(200);
    if (watcherKilledFirst) {
        const QList<qint64> watchers = processesNamed("reelwise-clean");
        QCOMPARE(watchers.size(), 1);
        ::kill(pid_t(watchers.first()), SIGKILL);
    }
    ::kill(pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished(5000));
    // What is left once this run's clean-up watcher has done its work and ended.
    QTRY_COMPARE_WITH_TIMEOUT(processesNamed("reelwise-clean"), QList<qint64>(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(encodersRunning(out.path()), 0, 10000);
    const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QString reserved = QFileInfo(input).fileName();
    if (!watcherKilledFirst) {
        QCOMPARE(left, QStringList());
        return;
    }
    QCOMPARE(left, QStringList{reserved});
    QCOMPARE(QFileInfo(out.filePath(reserved)).size(), 0);

    // The next run in that folder takes the name back; a bystander's empty
    // file would have stayed.
    QFile bystander(out.filePath("clip0.avi"));
    QVERIFY(bystander.open(QIODevice::WriteOnly));
    bystander.close();
    const Result r = reelwise({"--profile", "Zune MPEG-4 Video", "--output-dir", out.path(), "--", clip_});
    QVERIFY2(r.exitCode == 0, qPrintable(r.text));
    QVERIFY2(r.text.contains("Done: " + clip_ + " -> " + out.filePath("clip.avi")), qPrintable(r.text));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"clip.avi", "clip0.avi"}));
    QVERIFY(QFileInfo(out.filePath("clip.avi")).size() > 0);
}

void TestE2EAttacks::outputFolderMovedOrSwapped_data()
{
    QTest::addColumn<bool>("swapForLink");
    QTest::addColumn<bool>("nameless");
    QTest::newRow("moved") << false << true;
    QTest::newRow("swapped for a link") << true << true;
    QTest::newRow("moved, hidden name") << false << false;
    QTest::newRow("swapped for a link, hidden name") << true << false;
}

// The folder is pinned when the run begins: whatever then happens to its
// path, the output lands in the folder that was opened, and nothing lands
// where the path now leads.
void TestE2EAttacks::outputFolderMovedOrSwapped()
{
    QFETCH(bool, swapForLink);
    QFETCH(bool, nameless);
    QTemporaryDir root;
    const QString out = root.filePath("out"), moved = root.filePath("moved"), victim = root.filePath("victim");
    QVERIFY(QDir().mkpath(out) && QDir().mkpath(victim));
    QFile(out + "/clip.avi").open(QIODevice::WriteOnly); // the reservation
    const auto victimBefore = snapshot(victim);

    AtomicOutput output;
    {
        // Only this begin() sees the hook, even when its check fails.
        const TestSupport::ScopedHook<bool> hook(&AtomicOutput::setNamelessAllowed, nameless, true);
        QCOMPARE(output.begin(out + "/clip.avi", true).reason(), QString());
    }
    QCOMPARE(output.hiddenPath().isEmpty(), nameless);
    QVERIFY(QDir().rename(out, moved));
    if (swapForLink)
        QVERIFY(QFile::link(victim, out));
    QFile encoder(output.temporaryPath());
    QVERIFY(encoder.open(QIODevice::WriteOnly));
    QCOMPARE(encoder.write("whole output"), 12);
    encoder.close();
    QCOMPARE(output.commit().reason(), QString());

    QCOMPARE(snapshot(victim), victimBefore);
    QCOMPARE(QDir(moved).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.avi"});
    QFile saved(moved + "/clip.avi");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("whole output"));
}

void TestE2EAttacks::reservationTakenMeanwhile_data()
{
    QTest::addColumn<bool>("nameless");
    QTest::addColumn<bool>("fails"); // the run fails instead of ending well
    QTest::newRow("saved") << true << false;
    QTest::newRow("saved, hidden name") << false << false;
    QTest::newRow("failed") << true << true;
    QTest::newRow("failed, hidden name") << false << true;
}

// Someone writes into the reserved name while the encoder works: their file
// stays as they left it, and the output takes the next free name.
void TestE2EAttacks::reservationTakenMeanwhile()
{
    QFETCH(bool, nameless);
    QFETCH(bool, fails);
    QTemporaryDir out;
    const QString reserved = out.filePath("long.mp4");
    QFile(reserved).open(QIODevice::WriteOnly);
    QFile(out.filePath("long0.mp4")).open(QIODevice::WriteOnly); // a bystander's empty file

    AtomicOutput output;
    {
        // Only this begin() sees the hook, even when its check fails.
        const TestSupport::ScopedHook<bool> hook(&AtomicOutput::setNamelessAllowed, nameless, true);
        QCOMPARE(output.begin(reserved, true).reason(), QString());
    }
    QFile theirs(reserved);
    QVERIFY(theirs.open(QIODevice::WriteOnly | QIODevice::Append));
    theirs.write("data\n");
    theirs.close();
    QFile encoder(output.temporaryPath());
    QVERIFY(encoder.open(QIODevice::WriteOnly));
    encoder.write("output");
    encoder.close();
    if (fails) {
        output.discard();
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"long.mp4", "long0.mp4"}));
    } else {
        QCOMPARE(output.commit().reason(), QString());
        QCOMPARE(output.savedPath(), out.filePath("long1.mp4"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"long.mp4", "long0.mp4", "long1.mp4"}));
    }
    QVERIFY(theirs.open(QIODevice::ReadOnly));
    QCOMPARE(theirs.readAll(), QByteArray("data\n"));
    QCOMPARE(QFileInfo(out.filePath("long0.mp4")).size(), 0);
}

// Control characters in a name reach the terminal as escapes, so no name
// can clear the screen, set the title or forge a line.
void TestE2EAttacks::namesShownEscaped()
{
    QTemporaryDir work, out;
    const QString name = work.filePath("a\x1b]0;owned\x07\x1b[2J\rDone: other.wav -> other.mp3\nb.avi");
    QVERIFY(QFile::copy(clip_, name));
    const Result r = reelwise({"--profile", "Zune MPEG-4 Video", "--output-dir", out.path(), "--", name,
                               work.filePath("missing\x1b[2J.avi")});
    QCOMPARE(r.exitCode, 1);
    // (A carriage return of the program's own starts each progress figure.)
    for (const char c : {'\x1b', '\x07'})
        QVERIFY2(!r.text.contains(QChar(c)), qPrintable(r.text.toUtf8().toPercentEncoding(" \n/:.,")));
    QVERIFY(!r.text.contains("\rDone: other.wav"));
    QVERIFY2(r.text.contains("a\\e]0;owned\\a\\e[2J\\rDone: other.wav -> other.mp3\\nb.avi"), qPrintable(r.text));
    QVERIFY2(r.text.contains("Failed: " + work.filePath("missing\\e[2J.avi")), qPrintable(r.text));
    QVERIFY(!r.text.contains("\nDone: other.wav"));
    // On the disk the name is as it was.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files),
             QStringList{"a\x1b]0;owned\x07\x1b[2J\rDone: other.wav -> other.mp3\nb.avi"});
}

void TestE2EAttacks::systemWideSettingsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("300 MB") << "huge";
    QTest::newRow("folder") << "folder";
}

// The system-wide fallback is guarded like the user's own file: ignored with
// a notice on standard error, never blocking, never read whole, never renamed.
void TestE2EAttacks::systemWideSettingsFile()
{
    QFETCH(QString, kind);
    QTemporaryDir system, out;
    QVERIFY(QDir().mkpath(system.filePath("Reelwise")));
    const QString ini = system.filePath("Reelwise/Reelwise.ini");
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    } else if (kind == "huge") {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(300LL * 1000 * 1000));
    } else {
        QVERIFY(QDir().mkpath(ini));
    }
    const Result r = reelwise({"--profile", "Zune MPEG-4 Video", "--output-dir", out.path(), "--", clip_},
                              {"XDG_CONFIG_DIRS=" + system.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.text));
    QVERIFY2(r.text.contains("reelwise: The settings file " + ini + " could not be used"), qPrintable(r.text));
    struct stat st = {};
    QCOMPARE(::lstat(QFile::encodeName(ini).constData(), &st), 0);
    QCOMPARE(kind == "fifo", S_ISFIFO(st.st_mode));
}

// Dotfile managers link the settings file: a link to a plain file is the
// settings file, read and kept as it is.
void TestE2EAttacks::linkedSettingsFileIsUsed()
{
    QTemporaryDir config, dotfiles, out;
    QVERIFY(QDir().mkpath(config.filePath("Reelwise")));
    const QString target = dotfiles.filePath("Reelwise.ini");
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Options]\nOp4=mpeg4\nOp5=mp2\nOp13=.avi\n");
    f.close();
    QVERIFY(QFile::link(target, config.filePath("Reelwise/Reelwise.ini")));
    const Result r = reelwise({"--profile", "Custom Format", "--output-dir", out.path(), "--", clip_},
                              {"XDG_CONFIG_HOME=" + config.path()});
    QVERIFY2(!r.text.contains("could not be used"), qPrintable(r.text));
    QVERIFY(QFileInfo(config.filePath("Reelwise/Reelwise.ini")).isSymLink());
    QVERIFY(!QFileInfo::exists(config.filePath("Reelwise/Reelwise.ini.unusable")));
}

void TestE2EAttacks::workingFolderThatCannotServe_data()
{
    // Shell commands that enter the working folder, then run the script $0
    // with the clip as $1 and the program as $2.
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("message");
    QTest::newRow("not UTF-8")
        << "d=$(printf 'dir\\377'); mkdir \"$d\" && cd \"$d\" && exec sh -c \"$0\" sh \"$1\" \"$2\""
        << "is not valid UTF-8";
    // A shell's cd goes by the whole path, which is too long: perl steps in.
    QTest::newRow("deeper than a path may be")
        << "exec perl -e '$n = \"d\" x 250; for (1 .. 20) { mkdir $n; chdir $n or exit 9 } exec @ARGV' "
           "sh -c \"$0\" sh \"$1\" \"$2\""
        << "the working folder cannot be read";
}

// Relative names need the working folder; one that cannot be read or named
// as text is refused, never replaced by another folder or by "/".
void TestE2EAttacks::workingFolderThatCannotServe()
{
    QFETCH(QString, enter);
    QFETCH(QString, message);
    QTemporaryDir root;
    const auto before = snapshot(root.path());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(root.path());
    p.setEnvironment(QProcess::systemEnvironment() << QString::fromLatin1(kRunTag));
    const QString script =
        "cp \"$1\" clip.avi && exec \"$2\" --profile 'Zune MPEG-4 Video' --output-dir tmp -- clip.avi";
    p.start("sh", {"-c", enter, script, clip_, TestSupport::programFolder() + "/reelwise"});
    QVERIFY(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAll());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(text.contains(message), qPrintable(text));
    QVERIFY(!QFileInfo::exists("/tmp/clip.mp4"));
    QCOMPARE(encodersRunning(root.path()), 0);
    QProcess::execute("rm", {"-rf", root.path()});
}

void TestE2EAttacks::cutInsideAPacket_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<double>("cutAt");
    const QList<QPair<QString, QStringList>> formats{
        {".wmv", {"-c:v", "wmv2", "-c:a", "wmav2"}},
        {".nut", {"-c:v", "mpeg4", "-c:a", "mp2"}},
        {".mpg", {"-c:v", "mpeg2video", "-c:a", "mp2"}},
    };
    for (const auto &[extension, options] : formats)
        for (const double cut : {1.0 / 3, 0.5, 0.75})
            QTest::newRow(qPrintable(QString("%1 at %2").arg(extension).arg(cut, 0, 'f', 2)))
                << options << extension << cut;
}

// Demuxers that hand on a cut last packet as if it were whole: the
// container's own sizes show the cut.
void TestE2EAttacks::cutInsideAPacket()
{
    QFETCH(QStringList, options);
    QFETCH(QString, extension);
    QFETCH(double, cutAt);
    QTemporaryDir work, out;
    const QString input = work.filePath("clip" + extension);
    QVERIFY(TestSupport::makeClip(input, options, 10.0));
    QFile f(input);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Off any round number, so that the cut lands inside a packet.
    QVERIFY(f.resize(qint64(double(f.size()) * cutAt) + 37));
    f.close();
    const Result r = reelwise({"--profile", "Zune MPEG-4 Video", "--output-dir", out.path(), "--", input});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.text.contains("the input is damaged: "), qPrintable(r.text));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(encodersRunning(out.path()), 0);
}

namespace {

// A stand-in for a helper that another user plants: it leaves a marker.
void plant(const QString &path, const QString &marker)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\nexit 1\n");
    f.close();
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x7777)));
    if (::geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
}

// A short tone, the input of the runs below.
QString makeTone(const QString &path)
{
    QByteArray out;
    TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=0.2", path}, &out);
    return path;
}

Result runIn(const QString &folder, const QString &program, const QStringList &args, const QStringList &environment)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setWorkingDirectory(folder);
    p.setEnvironment(QProcess::systemEnvironment() << QString::fromLatin1(kRunTag) << environment);
    p.start(program, args);
    Result r;
    if (p.waitForFinished(60000))
        r.exitCode = p.exitCode();
    r.text = QString::fromUtf8(p.readAll());
    return r;
}

} // namespace

void TestE2EAttacks::helpersPlantedInASharedFolder_data()
{
    // Where the program's copy lies inside a folder everyone may write
    // (sticky, as /tmp is); another user plants helpers around it.
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<bool>("withHelpers");   // the copy has its own adapter and probe beside it
    QTest::addColumn<bool>("groupWritable"); // the copy's own folder
    QTest::addColumn<QString>("expected");   // FOLDER: the copy's folder
    QTest::newRow("a folder of its own") << "rw" << true << false << "Done: ";
    QTest::newRow("an installed layout's bin") << "bin" << true << false << "Done: ";
    QTest::newRow("the program alone") << "rw" << false << false << "Unable to locate avformat.dll";
    QTest::newRow("a folder its group can write")
        << "rw" << true << true
        << "Unable to locate avformat.dll (helpers in FOLDER not used: FOLDER can be written by other users)";
}

// Nothing planted runs or loads: not in the private folder the layout would
// have (its prefix is a folder others can write), not in the working folder
// or $HOME; what the program says names what it did not use.
void TestE2EAttacks::helpersPlantedInASharedFolder()
{
    QFETCH(QString, programFolder);
    QFETCH(bool, withHelpers);
    QFETCH(bool, groupWritable);
    QFETCH(QString, expected);
    QTemporaryDir root, home;
    const QString shared = root.filePath("shared"), work = root.filePath("work"), out = root.filePath("out");
    QVERIFY(QDir().mkpath(shared + '/' + programFolder) && QDir().mkpath(work) && QDir().mkpath(out));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString folder = shared + '/' + programFolder, marker = root.filePath("planted-ran");
    QStringList names{"reelwise"};
    if (withHelpers)
        names << "avformat.dll"
              << "reelwise-probe"
              << "reelwise-probe-client";
    for (const QString &name : names)
        QVERIFY(QFile::copy(TestSupport::programFolder() + '/' + name, folder + '/' + name));
    for (const QString &at : {shared + "/lib/reelwise", work, home.path()})
        for (const char *name : {"avformat.dll", "reelwise-probe", "reelwise-probe-client", "reelwise-window.so"})
            plant(at + '/' + name, marker);
    if (groupWritable)
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0775), 0);
    expected.replace("FOLDER", folder);
    const QString tone = makeTone(work + "/tone.wav");
    const auto bystanders = snapshot(root.path());

    const Result r = runIn(work, folder + "/reelwise",
                           {"--profile", "WAVE Sound (WAV)", "--output-dir", out, "--", tone}, {"HOME=" + home.path()});
    QVERIFY2(r.text.contains(expected), qPrintable(r.text));
    QCOMPARE(r.exitCode, withHelpers && !groupWritable ? 0 : 1);
    const Result version = runIn(work, folder + "/reelwise", {"--version"}, {"HOME=" + home.path()});
    if (programFolder == "bin")
        QVERIFY2(version.text.contains("helpers in " + shared + "/lib/reelwise not used: " + shared +
                                       " can be written by other users"),
                 qPrintable(version.text));
    if (withHelpers)
        QVERIFY2(version.text.contains(groupWritable ? "Helpers: none that can be trusted"
                                                     : "Helpers: " + folder + "/avformat.dll, "),
                 qPrintable(version.text));
    // The window's module neither: only beside the program, where there is none.
    const Result window =
        runIn(work, folder + "/reelwise", {tone}, {"HOME=" + home.path(), "QT_QPA_PLATFORM=offscreen"});
    QVERIFY2(window.text.contains(groupWritable ? "the window cannot open: helpers in " + folder + " not used"
                                                : "the window cannot open: " + folder + "/reelwise-window.so"),
             qPrintable(window.text));
    QCOMPARE(window.exitCode, 1);

    QVERIFY(!QFileInfo::exists(marker));
    auto after = snapshot(root.path());
    after.remove("out/tone.wav");
    QCOMPARE(after, bystanders);
    QCOMPARE(encodersRunning(out), 0);
}

// A list killed together with its clean-up children (as a desktop's kill of
// the program's control group does) leaves its empty reservations; the next
// run in that folder, on other names, removes every one of them, and
// nothing that is not provably a dead run's own.
void TestE2EAttacks::leftoversOfAKilledList()
{
    QTemporaryDir programs, work, elsewhere;
    const QString folder = fakeProgramFolder(programs), out = work.filePath("out");
    QVERIFY(QDir().mkpath(out));
    QStringList inputs;
    for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
        inputs << work.filePath(name);
        QVERIFY(QFile::copy(clip_, inputs.last()));
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setEnvironment(QProcess::systemEnvironment() << QString::fromLatin1(kRunTag) << "FAKE_ENCODER_MODE=hang"
                                                   << "FAKE_PROBE_MODE=hold");
    p.start(folder + "/reelwise",
            QStringList{"--profile", "Zune MPEG-4 Video", "--jobs", "3", "--output-dir", out, "--"} + inputs);
    QTRY_COMPARE_WITH_TIMEOUT(processesNamed("avformat.dll").size(), 3, 60000);
    for (const qint64 watcher : processesNamed("reelwise-clean"))
        ::kill(pid_t(watcher), SIGKILL);
    ::kill(pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished(5000));
    QTRY_COMPARE_WITH_TIMEOUT(encodersRunning(out), 0, 5000);
    const QStringList reservations = QDir(out).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(reservations.size(), 3);

    // Bystanders: a copy of a dead run's mark on another user's file, a
    // forged mark, a file written into after the run died, a link.
    char mark[512] = {};
    const ssize_t markSize = ::getxattr(QFile::encodeName(out + '/' + reservations.first()).constData(),
                                        "user.reelwise.owner", mark, sizeof mark);
    QVERIFY(markSize > 0);
    auto bystander = [&](const QString &name, const QByteArray &content, const QByteArray &value) {
        QFile f(out + '/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.flush();
        QCOMPARE(::fsetxattr(f.handle(), "user.reelwise.owner", value.constData(), size_t(value.size()), 0), 0);
    };
    bystander("theirs.avi", {}, QByteArray(mark, int(markSize)));
    if (::geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(out + "/theirs.avi").constData(), 65534, 65534), 0);
    bystander("forged.avi", {}, "a boot pid:[1] 1 1");
    QVERIFY(QFile::rename(out + '/' + reservations.at(1), out + "/written.avi"));
    QFile written(out + "/written.avi");
    QVERIFY(written.open(QIODevice::Append));
    written.write("notes");
    written.close();
    makeTone(elsewhere.filePath("target.wav"));
    QVERIFY(QFile::link(elsewhere.filePath("target.wav"), out + "/link.avi"));
    const auto bystanders = snapshot(out), away = snapshot(elsewhere.path());

    QVERIFY(QFile::copy(clip_, work.filePath("d.avi")));
    // The real program this time, with its real helpers.
    const Result real = reelwise({"--profile", "Zune MPEG-4 Video", "--output-dir", out, "--", work.filePath("d.avi")});
    QVERIFY2(real.text.contains("Done: "), qPrintable(real.text));
    auto after = snapshot(out);
    for (const QString &name : after.keys())
        if (name.startsWith("d"))
            after.remove(name);
    auto expected = bystanders;
    expected.remove(reservations.at(0));
    expected.remove(reservations.at(2));
    QCOMPARE(after, expected);
    QCOMPARE(snapshot(elsewhere.path()), away);
}

void TestE2EAttacks::environmentThatWritesFiles_data()
{
    QTest::addColumn<QString>("variable");
    QTest::newRow("a report in the working folder") << "FFREPORT=1";
    QTest::newRow("a report over a bystander") << "FFREPORT=file=notes.txt:level=56";
    QTest::newRow("colours forced into the log") << "AV_LOG_FORCE_COLOR=1";
    QTest::newRow("an input the user named") << "REELWISE_INPUT_FD=0";
    QTest::newRow("a server the user named") << "REELWISE_PROBE_SERVER_FD=0";
}

// FFmpeg's own variables and the program's never come from the user's
// environment: no file is written outside the output folder, no bystander
// changes, the run is done.
void TestE2EAttacks::environmentThatWritesFiles()
{
    QFETCH(QString, variable);
    QTemporaryDir work;
    const QString out = work.filePath("out");
    QVERIFY(QDir().mkpath(out));
    QFile notes(work.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("the user's notes\n");
    notes.close();
    const QString tone = makeTone(work.filePath("tone.wav"));
    const QString second = work.filePath("tone2.wav");
    QVERIFY(QFile::copy(tone, second));
    const auto bystanders = snapshot(work.path());
    for (const char *profile : {"WAVE Sound (WAV)", "MP3 Sound (MP3)"}) {
        const Result r = runIn(work.path(), TestSupport::programFolder() + "/reelwise",
                               {"--profile", profile, "--output-dir", out, "--", tone, second}, {variable});
        QVERIFY2(r.exitCode == 0 && r.text.contains("2 done, 0 failed"), qPrintable(r.text));
    }
    const Result version = runIn(work.path(), TestSupport::programFolder() + "/reelwise", {"--version"}, {variable});
    QCOMPARE(version.exitCode, 0);
    auto after = snapshot(work.path());
    for (const QString &name : after.keys())
        if (name.startsWith("out/"))
            after.remove(name);
    QCOMPARE(after, bystanders);
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// What the running adapter sees: the program's own REELWISE_* values, none
// of FFmpeg's file-writing variables.
void TestE2EAttacks::userVariablesNeverReachTheAdapter()
{
    QTemporaryDir programs, out;
    const QString folder = fakeProgramFolder(programs);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setEnvironment(QProcess::systemEnvironment() << QString::fromLatin1(kRunTag) << "FAKE_ENCODER_MODE=hang"
                                                   << "FAKE_PROBE_MODE=hold"
                                                   << "REELWISE_INPUT_FD=77"
                                                   << "REELWISE_ANYTHING=1"
                                                   << "FFREPORT=1"
                                                   << "AV_LOG_FORCE_NOCOLOR=1");
    p.start(folder + "/reelwise", {"--profile", "Zune MPEG-4 Video", "--output-dir", out.path(), "--", clip_});
    QTRY_COMPARE_WITH_TIMEOUT(processesNamed("avformat.dll").size(), 1, 60000);
    QFile environ("/proc/" + QString::number(processesNamed("avformat.dll").first()) + "/environ");
    QVERIFY(environ.open(QIODevice::ReadOnly));
    const QList<QByteArray> seen = environ.readAll().split('\0');
    ::kill(pid_t(p.processId()), SIGINT);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    for (const char *unwanted : {"REELWISE_INPUT_FD=77", "REELWISE_ANYTHING=1", "FFREPORT=1", "AV_LOG_FORCE_NOCOLOR=1"})
        QVERIFY2(!seen.contains(QByteArray(unwanted)), unwanted);
    QVERIFY(
        std::any_of(seen.begin(), seen.end(), [](const QByteArray &e) { return e.startsWith("REELWISE_OUTPUT_FD="); }));
    QTRY_COMPARE_WITH_TIMEOUT(encodersRunning(out.path()), 0, 5000);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestE2EAttacks)
#include "tst_e2e_attacks.moc"
