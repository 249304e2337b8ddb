// Attacks on what a run may write and read, through the real program: no file
// outside the output folder, no bystander changed, nothing half-done under a
// final name, no encoder left behind, and a message that says what happened.

#include "AtomicOutput.h"
#include "Form1.h"
#include "OptionLists.h"
#include "TestSupport.h"

#include <QtTest>
#include <QCryptographicHash>
#include <QLabel>
#include <QSettings>

#include <sys/stat.h>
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

// Processes still at work on files under this folder (the encoder, the
// adapter, the probe), whoever their parent now is.
int encodersRunning(const QString &folder)
{
    int n = 0;
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (pid.toInt() > 0 && pid.toLongLong() != QCoreApplication::applicationPid()
            && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(folder.toUtf8()))
            ++n;
    }
    return n;
}

struct Result {
    int exitCode = -1;
    QString text;
};

Result reelwise(const QStringList &args)
{
    QByteArray out;
    Result r;
    r.exitCode = TestSupport::runProgram(TestSupport::programFolder() + "/reelwise", args, &out);
    r.text = QString::fromUtf8(out);
    return r;
}

} // namespace

class TestE2EAttacks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void customExtensions_data();
    void customExtensions();
    void inputsThatOpenOtherFiles_data();
    void inputsThatOpenOtherFiles();
    void temporaryFileSwappedForALink();
    void unusableSettingsFile_data();
    void unusableSettingsFile();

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

void TestE2EAttacks::customExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("inputName");
    QTest::addColumn<QString>("refusal"); // empty: may convert
    for (const QString &e : OptionLists::extensions())
        QTest::newRow(qPrintable("list " + e)) << e << "holiday%d.avi" << QString();
    QTest::newRow("image sequence") << ".png" << "holiday%d.avi" << "FFmpeg writes it as a sequence of files";
    QTest::newRow("HLS playlist") << ".m3u8" << "movie.avi" << "playlist";
    QTest::newRow("DASH manifest") << ".mpd" << "movie.avi" << "playlist";
    QTest::newRow("path outside") << "/../../escaped.avi" << "movie.avi" << "1 to 10 letters or digits";
    QTest::newRow("option") << ".avi -f null" << "movie.avi" << "1 to 10 letters or digits";
    QTest::newRow("protocol") << ".avi|file:x" << "movie.avi" << "1 to 10 letters or digits";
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

    const Result r = reelwise({"--profile", "Custom Format", "--vcodec", "mpeg4", "--acodec", "mp2", "--ext",
                               extension, "--output-dir", out, "--", input});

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
    QTest::newRow("HLS playlist")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nsecret.avi\n#EXT-X-ENDLIST\n");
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
    QVERIFY2(r.text.contains("not a media file") || r.text.contains("not one this program reads"),
             qPrintable(r.text));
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
    const int code = TestSupport::runProgram(TestSupport::programFolder() + "/avformat.dll",
                                             {"-i", clip_, "-y", link}, &text);
    QVERIFY2(code != 0, text.constData());
    QVERIFY2(text.contains("cannot write"), text.constData());

    // The job's own rename, after the temporary file was replaced by a link.
    const QString finalName = work.filePath("clip.avi");
    QFile reservation(finalName);
    QVERIFY(reservation.open(QIODevice::WriteOnly));
    reservation.close();
    AtomicOutput output;
    QCOMPARE(output.begin(finalName, true), QString());
    QVERIFY(QFile::remove(output.temporaryPath()));
    QVERIFY(QFile::link(victim, output.temporaryPath()));
    QVERIFY(output.commit().contains("replaced"));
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
        QVERIFY2(notice.contains("could not be used") && notice.contains("Reelwise.ini.unusable"),
                 qPrintable(notice));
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

QTEST_MAIN(TestE2EAttacks)
#include "tst_e2e_attacks.moc"
