// SPDX-License-Identifier: GPL-3.0-or-later
// A size you can trust and room checked first, on real clips: --max-size
// gives files at or just under the size, a size too small or a folder too
// full is refused before anything is written, and a file that cannot be
// brought under the size is never kept.

#include "TestSupport.h"

#include <QtTest>

#include <sys/mount.h>

class TestE2EFitSize : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fitsTheSize_data();
    void fitsTheSize();
    void refusedBeforeTheEncode_data();
    void refusedBeforeTheEncode();
    void overTheSizeIsNeverKept();
    void estimateIsClose_data();
    void estimateIsClose();
    void listTooLargeForTheDisk();
    void noRoomFoundWhileItsLengthIsRead();
    void killedRunsPassLogsGoNextTime();

private:
    // A clip whose picture and sound are busy enough that encoders spend the
    // rate they are given, as real footage makes them.
    bool makeBusyClip(const QString &path, double seconds, const QString &rate = QStringLiteral("25"));
    QString clip(const QString &name) const
    {
        return dir_.filePath(name.contains(u'.') ? name : name + QStringLiteral(".mp4"));
    }
    static qint64 sizeOf(const QString &folder);

    QTemporaryDir dir_;
};

bool TestE2EFitSize::makeBusyClip(const QString &path, double seconds, const QString &rate)
{
    const QString d = QString::number(seconds);
    return TestSupport::runProgram(
               "ffmpeg",
               {"-v",   "error",   "-nostdin",  "-y",
                "-f",   "lavfi",   "-i",        "testsrc2=s=320x240:r=" + rate + ":d=" + d + ",noise=alls=25:allf=t",
                "-f",   "lavfi",   "-i",        "anoisesrc=a=0.3:d=" + d,
                "-c:v", "libx264", "-crf",      "20",
                "-c:a", "aac",     "-shortest", "file:" + path}) == 0;
}

qint64 TestE2EFitSize::sizeOf(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    return files.size() == 1 ? files.first().size() : -1;
}

void TestE2EFitSize::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const auto &[name, seconds] : {std::pair{"short", 5.0}, {"middle", 12.0}, {"long", 30.0}})
        QVERIFY(makeBusyClip(clip(QLatin1String(name)), seconds));
    // NTSC's rate with B-frames in Matroska, as a camera or a rip has it.
    QVERIFY(makeBusyClip(clip("ntsc.mkv"), 6.0, "30000/1001"));
}

void TestE2EFitSize::fitsTheSize_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("size");
    QTest::addColumn<qint64>("bytes");
    // libx264 in two passes, in three containers; an MPEG-4 Part 2 encoder
    // in one (its rate control and the size's second try keep it under).
    QTest::newRow("5 s, MP4") << "short"
                              << "MP4 Video (H.264/AAC)"
                              << "250k" << qint64(250'000);
    QTest::newRow("12 s, MP4") << "middle"
                               << "MP4 Video (H.264/AAC)"
                               << "0.5M" << qint64(500'000);
    QTest::newRow("30 s, MP4") << "long"
                               << "MP4 Video (H.264/AAC)"
                               << "1.2M" << qint64(1'200'000);
    // The first pass syncs its frames as the MP4 muxer does: a frame
    // repeated at the start of the second only would end it early.
    QTest::newRow("6 s at 29.97 from Matroska, MP4") << "ntsc.mkv"
                                                     << "MP4 Video (H.264/AAC)"
                                                     << "300k" << qint64(300'000);
    QTest::newRow("12 s, MOV") << "middle"
                               << "QuickTime MOV"
                               << "500k" << qint64(500'000);
    QTest::newRow("30 s, AVI (PSP AVC)") << "long"
                                         << "Sony PSP (PSP AVC)"
                                         << "1.2MB" << qint64(1'200'000);
    QTest::newRow("12 s, 3GP (MPEG-4 Part 2)") << "middle"
                                               << "3GP (for Mobile)"
                                               << "500k" << qint64(500'000);
}

void TestE2EFitSize::fitsTheSize()
{
    QFETCH(QString, clip);
    QFETCH(QString, profile);
    QFETCH(QString, size);
    QFETCH(qint64, bytes);
    QTemporaryDir out, tmp;
    QByteArray text;
    // Its own temporary folder: other runs beside this one make pass logs too.
    QCOMPARE(
        TestSupport::reelwise({"--profile", profile, "--output-dir", out.path(), "--max-size", size, this->clip(clip)},
                              &text, {"TMPDIR=" + tmp.path()}),
        0);
    QVERIFY2(text.contains("(at most "), text.constData());
    const qint64 written = sizeOf(out.path());
    QVERIFY2(written > 0 && written <= bytes, qPrintable(QString::number(written)));
    QVERIFY2(written >= bytes * 95 / 100, qPrintable(QStringLiteral("%1 of %2").arg(written).arg(bytes)));
    // The passes' logs went with the run.
    QCOMPARE(QDir(tmp.path()).entryList({"reelwise-passes-*"}, QDir::Dirs | QDir::Hidden), QStringList());
}

void TestE2EFitSize::refusedBeforeTheEncode_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("says");
    QTest::newRow("too small for the length") << "MP4 Video (H.264/AAC)"
                                              << "100k"
                                              << "100 kB for 30.0 s is 24 kbit/s in all: too small for a picture";
    QTest::newRow("room for the sound only") << "MP4 Video (H.264/AAC)"
                                             << "700k"
                                             << "700 kB for 30.0 s is 178 kbit/s in all: too small for a picture";
    QTest::newRow("a sound profile") << "MP3 Sound (MP3)"
                                     << "1M"
                                     << "a target size needs a profile that writes a picture at a bit rate";
    QTest::newRow("an animated GIF") << "Animated GIF (160x120) GIF"
                                     << "1M"
                                     << "a target size needs a profile that writes a picture at a bit rate";
    QTest::newRow("not a size") << "MP4 Video (H.264/AAC)"
                                << "25Q"
                                << "--max-size takes a size such as 25M or 1.5G";
}

void TestE2EFitSize::refusedBeforeTheEncode()
{
    QFETCH(QString, profile);
    QFETCH(QString, size);
    QFETCH(QString, says);
    QTemporaryDir out;
    QByteArray text;
    QCOMPARE(TestSupport::reelwise({"--profile", profile, "--output-dir", out.path(), "--max-size", size, clip("long")},
                                   &text),
             1);
    QVERIFY2(text.contains(says.toUtf8()), text.constData());
    QVERIFY2(!text.contains("Converting"), text.constData());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestE2EFitSize::overTheSizeIsNeverKept()
{
    // MPEG-1 at its frame size cannot get this busy clip down to 130 kbit/s:
    // both tries come out over the size, and neither is kept.
    QTemporaryDir out;
    QByteArray text;
    QCOMPARE(TestSupport::reelwise({"--profile", "MPEG (Max Compatible)", "--output-dir", out.path(), "--max-size",
                                    "400k", clip("middle")},
                                   &text),
             1);
    QVERIFY2(text.contains("over the target size of 400 kB, also after a second try at a lower rate"),
             text.constData());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestE2EFitSize::estimateIsClose_data()
{
    QTest::addColumn<QString>("profile");
    // The profiles whose rates the encoders hold on this clip.
    for (const char *profile :
         {"Sony PSP (PSP AVC)", "Sony PSP (Normal)", "Zune MPEG-4 Video", "Zune MPEG-4 AVC", "Zune WMV", "iPhone Video",
          "iPOD Video2 (640x480) MPEG4", "3GP (for Mobile)", "3G2 (for Mobile)", "WAVE Sound (WAV)", "MP3 Sound (MP3)",
          "M4A Sound (AAC)", "Opus Sound (OPUS)"})
        QTest::newRow(profile) << QString::fromLatin1(profile);
}

void TestE2EFitSize::estimateIsClose()
{
    QFETCH(QString, profile);
    QTemporaryDir out;
    QByteArray text;
    QCOMPARE(TestSupport::reelwise({"--profile", profile, "--output-dir", out.path(), clip("middle")}, &text), 0);
    const QRegularExpression about(QStringLiteral("\\(about ([0-9.]+) (kB|MB)\\)"));
    const auto m = about.match(QString::fromUtf8(text));
    QVERIFY2(m.hasMatch(), text.constData());
    const double estimate = m.captured(1).toDouble() * (m.captured(2) == QLatin1String("MB") ? 1e6 : 1e3);
    const double written = double(sizeOf(out.path()));
    QVERIFY2(qAbs(estimate - written) <= 0.15 * written,
             qPrintable(QStringLiteral("estimate %1, written %2").arg(estimate).arg(written)));
}

void TestE2EFitSize::listTooLargeForTheDisk()
{
    QTemporaryDir mountPoint;
    if (::mount("tmpfs", mountPoint.path().toLocal8Bit().constData(), "tmpfs", 0, "size=2m") != 0)
        QSKIP("cannot mount a small file system here (needs root)");
    QByteArray text;
    // Each needs about 2.5 MB: every one fails at once, with the numbers.
    const int code = TestSupport::reelwise(
        {"--profile", "Zune WMV", "--jobs", "2", "--output-dir", mountPoint.path(), clip("middle"), clip("middle")},
        &text);
    const QStringList left = QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden);
    ::umount(mountPoint.path().toLocal8Bit().constData());
    QCOMPARE(code, 1);
    QCOMPARE(text.count("not enough room in the output folder: needs about 2.5 MB, 2.1 MB free"), 2);
    QVERIFY2(!text.contains("Converting"), text.constData());
    QCOMPARE(left, QStringList());
}

// With a gigabyte or more free, a file starts while its length is read; the
// room is checked as the length comes, and a file that would not fit stops
// then, with the numbers, no start line and nothing left.
void TestE2EFitSize::noRoomFoundWhileItsLengthIsRead()
{
    QTemporaryDir mountPoint, work;
    if (::mount("tmpfs", mountPoint.path().toLocal8Bit().constData(), "tmpfs", 0, "size=1025m") != 0)
        QSKIP("cannot mount a small file system here (needs root)");
    // 6400 s of silence, small as FLAC, about 1.1 GB as WAVE.
    const QString input = work.filePath("long-silence.flac");
    const int made = QProcess::execute(
        "ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", "6400", "-c:a", "flac", input});
    QByteArray text;
    const int code =
        made == 0
            ? TestSupport::reelwise({"--profile", "WAVE Sound (WAV)", "--output-dir", mountPoint.path(), input}, &text)
            : -1;
    const QStringList left = QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden);
    ::umount(mountPoint.path().toLocal8Bit().constData());
    QCOMPARE(made, 0);
    QCOMPARE(code, 1);
    // 1.08 GB against the 1.07 GB a 1025 MiB folder leaves: the digits that tell them apart.
    QVERIFY2(QString::fromUtf8(text).contains(
                 QRegularExpression("not enough room in the output folder: needs about 1\\.08 GB, 1\\.0[67] GB free")),
             text.constData());
    QVERIFY2(!text.contains("Converting"), text.constData());
    QCOMPARE(left, QStringList());
}

// A run killed in its first pass cannot remove its logs' folder: the next
// two-pass run does, and leaves a running one's alone.
void TestE2EFitSize::killedRunsPassLogsGoNextTime()
{
    QTemporaryDir tmp, out;
    const QStringList environment{"TMPDIR=" + tmp.path()};
    auto passFolders = [&] { return QDir(tmp.path()).entryList({"reelwise-passes-*"}, QDir::Dirs | QDir::Hidden); };
    QProcess killed;
    killed.setEnvironment(QProcess::systemEnvironment() + environment);
    killed.setStandardOutputFile(QProcess::nullDevice());
    killed.setStandardErrorFile(QProcess::nullDevice());
    killed.start(TestSupport::programFolder() + "/reelwise", {"--profile", "MP4 Video (H.264/AAC)", "--output-dir",
                                                              out.path(), "--max-size", "1.2M", clip("long")});
    QTRY_VERIFY_WITH_TIMEOUT(passFolders().size() == 1 &&
                                 !QDir(tmp.filePath(passFolders().first())).entryList({"pass*"}, QDir::Files).isEmpty(),
                             20000);
    const QStringList left = passFolders();
    killed.kill();
    QVERIFY(killed.waitForFinished());
    QCOMPARE(passFolders(), left);

    QByteArray text;
    QCOMPARE(TestSupport::reelwise({"--profile", "MP4 Video (H.264/AAC)", "--output-dir", out.path(), "--max-size",
                                    "250k", clip("short")},
                                   &text, environment),
             0);
    QCOMPARE(passFolders(), QStringList());
}

QTEST_GUILESS_MAIN(TestE2EFitSize)
#include "tst_e2e_fitsize.moc"
