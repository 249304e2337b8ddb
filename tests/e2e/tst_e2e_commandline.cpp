// SPDX-License-Identifier: GPL-3.0-or-later
// The headless command line, run as a person runs it: odd file names, bad
// input, a missing FFmpeg, and the adapter on its own.

#include "TestSupport.h"
#include "profiles/ProfileCatalogue.h"

#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Converts one short clip under varied names, inputs and output folders, and checks the exit code,
// the messages and which files remain. initTestCase runs before the other slots and makes the
// clip, which they then read or copy but must not change. Slots that list an output folder use a
// temporary one of their own, so the listing shows only what that run left. Ordinary runs go
// through TestSupport::reelwise; the last two slots use runProgram to start a copied program and
// the adapter by their paths.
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
    void makesTheOutputFolder();
    void ffmpegMissing();
    void defaultOutputFolderBesideProgram();
    void adapterRefusesUnknownOption();

private:
    // Lives as long as the test object and then deletes itself with everything in it, so the clip
    // and its renamed copies need no cleaning up.
    QTemporaryDir dir_;
    QString clip_;
};

void TestE2ECommandLine::initTestCase()
{
    // When a check in initTestCase fails, Qt Test runs none of the other slots, so they can rely
    // on the clip being there.
    QVERIFY(dir_.isValid());
    clip_ = dir_.filePath("clip.avi");
    QVERIFY(TestSupport::makeClip(clip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
}

void TestE2ECommandLine::listsProfilesInListOrder()
{
    QByteArray out;
    QCOMPARE(TestSupport::reelwise({"--list-profiles"}, &out), 0);
    QCOMPARE(QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts), ProfileCatalogue::listOrder());
}

void TestE2ECommandLine::oddFileNames_data()
{
    // The expected name is the input's with only the extension changed; nothing in it may be
    // escaped, replaced or dropped.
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
    // A shell given this name unquoted would run the touch command inside it and leave a file
    // called pwned, which the last check of oddFileNames looks for.
    QTest::newRow("shell") << "$(touch pwned).avi"
                           << "$(touch pwned).mp3";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße ñ 日本.avi") << QString::fromUtf8("Grüße ñ 日本.mp3");
    // concat: is a protocol prefix to FFmpeg, so a name starting with it is read as a protocol and
    // not as a file if it is passed on bare.
    QTest::newRow("protocol-like") << "concat:a.avi"
                                   << "concat:a.mp3";
}

void TestE2ECommandLine::oddFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir out;
    const QString input = dir_.filePath(name);
    // QFile::copy does not overwrite, so a file of that name has to go first or the copy fails.
    QFile::remove(input);
    QVERIFY(QFile::copy(clip_, input));
    QByteArray text;
    QCOMPARE(TestSupport::reelwise({"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), "--", input}, &text),
             0);
    QVERIFY2(text.contains("Done"), text.constData());
    // Hidden files are listed too, so a leftover working file whose name starts with a dot would
    // break the comparison.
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
    QCOMPARE(TestSupport::reelwise({"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), clip_, second}, &text),
             0);
    QVERIFY2(!text.contains('\r'), text.constData());
    // Each line is sorted by its beginning. Lines that name the output and the closing count are
    // let through unchecked; anything else lands in others, which must stay empty.
    QStringList starts, ends, others;
    for (const QString &line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("Converting "))
            starts << line;
        else if (line.startsWith("Done: "))
            ends << line;
        else if (!line.startsWith("      to ") && line != "2 done, 0 failed")
            others << line;
    }
    // Whole lines are compared, which settles the number of files, their order and the full paths
    // at once.
    QCOMPARE(starts, (QStringList{"Converting 1 of 2: " + clip_, "Converting 2 of 2: " + second}));
    QCOMPARE(ends.size(), 2);
    QCOMPARE(others, QStringList());
}

void TestE2ECommandLine::failures_data()
{
    // inputKind and outputKind say what failures() puts in place before the run. %1 in a message
    // stands for that row's temporary folder, which is not known until then.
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
    // Only the case differs from Zune WMV, so this row shows that profile names are matched
    // exactly.
    QTest::newRow("unknown profile") << "Zune wmv"
                                     << "clip"
                                     << "folder"
                                     << "reelwise: Error: Zune wmv is not defined.";
    // The folder asked for is out/sub, while out is an ordinary file. The message has to name out,
    // the part that is in the way, and not the whole path.
    QTest::newRow("output folder is a file") << "Zune WMV"
                                             << "clip"
                                             << "file"
                                             << "Cannot create the output folder %1/out: File exists";
    QTest::newRow("a FIFO") << "Zune WMV"
                            << "fifo"
                            << "folder"
                            << "Failed: %1/input.avi: not a plain file (a FIFO)";
    QTest::newRow("a device") << "Zune WMV"
                              << "device"
                              << "folder"
                              << "Failed: /dev/null: not a plain file (a device)";
    QTest::newRow("a folder") << "Zune WMV"
                              << "folder"
                              << "folder"
                              << "Failed: %1/input.avi: not a plain file (a folder)";
    QTest::newRow("a socket") << "Zune WMV"
                              << "socket"
                              << "folder"
                              << "Failed: %1/input.avi: not a plain file (a socket)";
}

void TestE2ECommandLine::failures()
{
    QFETCH(QString, profile);
    QFETCH(QString, inputKind);
    QFETCH(QString, outputKind);
    QFETCH(QString, message);
    QTemporaryDir work;
    QString input = clip_;
    if (inputKind == "device") {
        input = "/dev/null";
    } else if (inputKind != "clip") {
        input = work.filePath("input.avi");
        QFile f(input);
        const QByteArray name = QFile::encodeName(input);
        if (inputKind == "fifo") {
            // Opening a FIFO for reading normally waits until something writes to it, and nothing
            // does here. The program therefore has to look at the kind of file before it opens it.
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (inputKind == "folder") {
            QVERIFY(QDir().mkpath(input));
        } else if (inputKind == "socket") {
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            // A socket path has a small fixed size. Less than, not equal, leaves room for the zero
            // at the end, which is already there because the structure starts out zeroed.
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // Binding is what creates the socket file; nobody needs to listen on it for the
            // program to meet it as an input.
            QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
            ::close(listener); // the socket file stays
        } else if (inputKind != "missing") {
            // The empty kind is created and given no bytes, while the missing kind skips this
            // branch. f goes out of scope before the program starts, so its text has reached the
            // file by then.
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
    QCOMPARE(TestSupport::reelwise({"--profile", profile, "--output-dir", target, input}, &text), 1);
    // arg() puts the temporary folder in place of %1; messages without the marker come back as
    // they are.
    QVERIFY2(text.contains(message.arg(work.path()).toUtf8()), text.constData());
    // The capital matters: the closing count writes "done" in small letters even when nothing
    // succeeded, and only the line for a finished file starts with "Done".
    QVERIFY(!text.contains("Done"));
    // Nothing half-done is left behind.
    if (outputKind == "folder")
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestE2ECommandLine::makesTheOutputFolder()
{
    // A folder that is not there yet is made, with its parents.
    QTemporaryDir work;
    const QString target = work.filePath("new/folder");
    QByteArray text;
    QCOMPARE(TestSupport::reelwise({"--profile", "Zune WMV", "--output-dir", target, clip_}, &text), 0);
    QVERIFY2(text.contains("Done: "), text.constData());
    QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{"clip.wmv"});
}

void TestE2ECommandLine::ffmpegMissing()
{
    QTemporaryDir out;
    QByteArray text;
    // The empty output folder also serves as the whole PATH, so no ffmpeg can be found. The
    // listing at the end shows that the failed run put nothing in it.
    QCOMPARE(TestSupport::reelwise({"--profile", "Zune WMV", "--output-dir", out.path(), clip_}, &text,
                                   {"PATH=" + out.path()}),
             1);
    QVERIFY2(text.contains("Conversion failed: FFmpeg was not found on the PATH"), text.constData());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestE2ECommandLine::defaultOutputFolderBesideProgram()
{
    // A copy of the program folder, so the build's own stays untouched.
    QTemporaryDir programs;
    // These three files are enough for a conversion without a window. With no --output-dir given,
    // the result goes into Media beside whichever copy is running, here the temporary one.
    for (const char *file : {"reelwise", "avformat.dll", "reelwise-probe"})
        QVERIFY(QFile::copy(TestSupport::programFolder() + "/" + file, programs.filePath(file)));
    QByteArray text;
    QCOMPARE(TestSupport::runProgram(programs.filePath("reelwise"), {"--profile", "iPOD Nano (MP3)", clip_}, &text), 0);
    QVERIFY(QFileInfo(programs.filePath("Media/clip.mp3")).size() > 1000);
}

void TestE2ECommandLine::adapterRefusesUnknownOption()
{
    QByteArray text;
    // The adapter is started directly, with an input that is fine, so -vf is the one thing to
    // object to. It answers with 2, where a failed conversion gives 1, and must stop before it
    // creates the output file.
    QCOMPARE(TestSupport::runProgram(TestSupport::programFolder() + "/avformat.dll",
                                     {"-i", clip_, "-vf", "hflip", dir_.filePath("x.avi")}, &text),
             2);
    QVERIFY2(text.contains("unknown option \"-vf\""), text.constData());
    QVERIFY(!QFile::exists(dir_.filePath("x.avi")));
}

QTEST_GUILESS_MAIN(TestE2ECommandLine)
#include "tst_e2e_commandline.moc"
