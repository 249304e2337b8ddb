// The headless command line, run as a person runs it: odd file names, bad
// input, a missing FFmpeg, and the adapter on its own.

#include "TestSupport.h"
#include "profiles/ProfileCatalogue.h"

#include <QtTest>

class TestE2ECommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsProfilesInListOrder();
    void oddFileNames_data();
    void oddFileNames();
    void pipeGetsWholeLines();
    void failures_data();
    void failures();
    void ffmpegMissing();
    void defaultOutputFolderBesideProgram();
    void adapterRefusesUnknownOption();

private:
    int reelwise(const QStringList &args, QByteArray *out = nullptr, const QStringList &env = {});
    QTemporaryDir dir_;
    QString clip_;
};

void TestE2ECommandLine::initTestCase()
{
    QVERIFY(dir_.isValid());
    clip_ = dir_.filePath("clip.avi");
    QVERIFY(TestSupport::makeClip(clip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
}

int TestE2ECommandLine::reelwise(const QStringList &args, QByteArray *out, const QStringList &env)
{
    return TestSupport::runProgram(TestSupport::programFolder() + "/reelwise", args, out, env);
}

void TestE2ECommandLine::listsProfilesInListOrder()
{
    QByteArray out;
    QCOMPARE(reelwise({"--list-profiles"}, &out), 0);
    QCOMPARE(QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts), ProfileCatalogue::listOrder());
}

void TestE2ECommandLine::oddFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("spaces") << "my holiday clip.avi"
                            << "my holiday clip.mp3";
    QTest::newRow("double quotes") << "say \"cheese\".avi"
                                   << "say \"cheese\".mp3";
    QTest::newRow("single quotes") << "it's.avi"
                                   << "it's.mp3";
    QTest::newRow("leading dash") << "-y.avi"
                                  << "-y.mp3";
    QTest::newRow("shell") << "$(touch pwned).avi"
                           << "$(touch pwned).mp3";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße ñ 日本.avi") << QString::fromUtf8("Grüße ñ 日本.mp3");
    QTest::newRow("protocol-like") << "concat:a.avi"
                                   << "concat:a.mp3";
}

void TestE2ECommandLine::oddFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir out;
    const QString input = dir_.filePath(name);
    QFile::remove(input);
    QVERIFY(QFile::copy(clip_, input));
    QByteArray text;
    QCOMPARE(reelwise({"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), "--", input}, &text), 0);
    QVERIFY2(text.contains("Done"), text.constData());
    const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList{expected});
    QVERIFY(QFileInfo(out.filePath(expected)).size() > 1000);
    QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
}

void TestE2ECommandLine::pipeGetsWholeLines()
{
    // `reelwise ... | cat` or a log: no updating progress line, no carriage
    // return; each file's line when it starts and when it ends.
    QTemporaryDir out;
    const QString second = dir_.filePath("second.avi");
    QFile::remove(second);
    QVERIFY(QFile::copy(clip_, second));
    QByteArray text;
    QCOMPARE(reelwise({"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), clip_, second}, &text), 0);
    QVERIFY2(!text.contains('\r'), text.constData());
    QStringList starts, ends, others;
    for (const QString &line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("Converting "))
            starts << line;
        else if (line.startsWith("Done: "))
            ends << line;
        else if (!line.startsWith("      to ") && line != "2 done, 0 failed")
            others << line;
    }
    QCOMPARE(starts, (QStringList{"Converting 1 of 2: " + clip_, "Converting 2 of 2: " + second}));
    QCOMPARE(ends.size(), 2);
    QCOMPARE(others, QStringList());
}

void TestE2ECommandLine::failures_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("inputKind");
    QTest::addColumn<QString>("outputKind");
    QTest::addColumn<QString>("message");
    QTest::newRow("not media") << "Zune WMV"
                               << "text"
                               << "folder"
                               << "Conversion failed: ";
    QTest::newRow("empty input") << "Zune WMV"
                                 << "empty"
                                 << "folder"
                                 << "Conversion failed: ";
    QTest::newRow("missing input") << "Zune WMV"
                                   << "missing"
                                   << "folder"
                                   << "Input file not found";
    QTest::newRow("unknown profile") << "Zune wmv"
                                     << "clip"
                                     << "folder"
                                     << "reelwise: Error: Zune wmv is not defined.";
    QTest::newRow("output folder missing") << "Zune WMV"
                                           << "clip"
                                           << "missing"
                                           << "Cannot create the output file";
    QTest::newRow("output folder is a file") << "Zune WMV"
                                             << "clip"
                                             << "file"
                                             << "Cannot create the output file";
}

void TestE2ECommandLine::failures()
{
    QFETCH(QString, profile);
    QFETCH(QString, inputKind);
    QFETCH(QString, outputKind);
    QFETCH(QString, message);
    QTemporaryDir work;
    QString input = clip_;
    if (inputKind != "clip") {
        input = work.filePath("input.avi");
        QFile f(input);
        if (inputKind != "missing") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inputKind == "text" ? "this is not a video\n" : "");
        }
    }
    const QString out = work.filePath("out");
    if (outputKind == "folder")
        QVERIFY(QDir().mkpath(out));
    if (outputKind == "file") {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString target = outputKind == "file" ? out + "/sub" : out;
    QByteArray text;
    QCOMPARE(reelwise({"--profile", profile, "--output-dir", target, input}, &text), 1);
    QVERIFY2(text.contains(message.toUtf8()), text.constData());
    QVERIFY(!text.contains("Done"));
    // Nothing half-done is left behind.
    if (outputKind == "folder")
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestE2ECommandLine::ffmpegMissing()
{
    QTemporaryDir out;
    QByteArray text;
    QCOMPARE(reelwise({"--profile", "Zune WMV", "--output-dir", out.path(), clip_}, &text, {"PATH=" + out.path()}), 1);
    QVERIFY2(text.contains("Conversion failed: FFmpeg was not found on the PATH"), text.constData());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestE2ECommandLine::defaultOutputFolderBesideProgram()
{
    // A copy of the program folder, so the build's own stays untouched.
    QTemporaryDir programs;
    for (const char *file : {"reelwise", "avformat.dll", "reelwise-probe"})
        QVERIFY(QFile::copy(TestSupport::programFolder() + "/" + file, programs.filePath(file)));
    QByteArray text;
    QCOMPARE(TestSupport::runProgram(programs.filePath("reelwise"), {"--profile", "iPOD Nano (MP3)", clip_}, &text), 0);
    QVERIFY(QFileInfo(programs.filePath("Media/clip.mp3")).size() > 1000);
}

void TestE2ECommandLine::adapterRefusesUnknownOption()
{
    QByteArray text;
    QCOMPARE(TestSupport::runProgram(TestSupport::programFolder() + "/avformat.dll",
                                     {"-i", clip_, "-vf", "hflip", dir_.filePath("x.avi")}, &text),
             2);
    QVERIFY2(text.contains("unknown option \"-vf\""), text.constData());
    QVERIFY(!QFile::exists(dir_.filePath("x.avi")));
}

QTEST_GUILESS_MAIN(TestE2ECommandLine)
#include "tst_e2e_commandline.moc"
