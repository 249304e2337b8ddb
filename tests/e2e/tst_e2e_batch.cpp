// SPDX-License-Identifier: GPL-3.0-or-later
// Several files in one command, "Custom Format" from the command line with
// its options and with the window's stored values, and names that are not
// text.

#include "TestSupport.h"

#include <QtTest>

#include <sys/resource.h>

// Runs the built command-line program on small generated clips and checks its exit code, its
// printed lines, the files it leaves and the streams inside them. Qt Test calls initTestCase()
// first, and the one clip it makes is the source that later tests convert or copy; they do not
// change it. Output goes to a temporary folder made for the test or run, so numbered names such as
// same0.mp3 come out predictably. Batch tests compare a run of one job with a parallel one, while
// the Custom Format tests point XDG_CONFIG_HOME at a folder of their own.
class TestE2EBatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void severalFilesOneLineEach();
    void severalAtOnceAsOneAtATime();
    void automaticH264AsOneAtATime();
    void aListLoadsTheProbeOnce();
    void moreFilesAtOnceThanDescriptors();
    void customFormatEveryOption();
    void customFormatStoredValues();
    void refusedBeforeAnything_data();
    void refusedBeforeAnything();

private:
    // "video.codec_name" -> "mpeg4", "audio.channels" -> "1", ...
    static QMap<QString, QString> streams(const QString &path);
    // Lives as long as the test object and is removed with it. Besides the clip it holds the decoy
    // file that refusedBeforeAnything() puts beside it.
    QTemporaryDir dir_;
    // Empty until initTestCase() has run, so no other slot may be used without it.
    QString clip_;
};

void TestE2EBatch::initTestCase()
{
    // A failed check in initTestCase() makes Qt Test skip the test functions, so they need not ask
    // again whether the clip exists.
    QVERIFY(dir_.isValid());
    clip_ = dir_.filePath("clip.avi");
    QVERIFY(TestSupport::makeClip(clip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
}

// Flattens ffprobe's JSON into one map keyed by stream type and field. Two streams of one type
// share their keys, and the later one overwrites the earlier. JSON without streams gives an empty
// map, which callers use to tell that there was no readable output.
QMap<QString, QString> TestE2EBatch::streams(const QString &path)
{
    static const QStringList wanted{"codec_name", "width", "height", "r_frame_rate", "sample_rate", "channels"};
    QMap<QString, QString> found;
    for (const QJsonValue &stream : TestSupport::probeJson(path)["streams"].toArray()) {
        const QJsonObject fields = stream.toObject();
        const QString type = fields["codec_type"].toString();
        found[type + ".codec_type"] = type;
        // ffprobe gives some fields as numbers and others as text; going through QVariant makes
        // both plain strings, so a width of 176 compares as "176".
        for (const QString &name : wanted)
            if (fields.contains(name))
                found[type + "." + name] = fields[name].toVariant().toString();
    }
    return found;
}

void TestE2EBatch::severalFilesOneLineEach()
{
    QTemporaryDir work;
    const QString second = work.filePath("second.avi"), missing = work.filePath("missing.avi"),
                  text = work.filePath("notes.avi"), out = work.filePath("out");
    QVERIFY(QFile::copy(clip_, second));
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    // The file exists but holds no media, so it gets past the check for a missing input and has to
    // fail in the conversion itself.
    notes.write("this is not a video\n");
    notes.close();
    QVERIFY(QDir().mkpath(out));
    QByteArray output;
    // Two good and two bad inputs: the exit code is 1 as soon as some file failed, even though
    // others succeeded. The "--" ends the options, and what follows is taken as file names.
    QCOMPARE(TestSupport::reelwise(
                 {"--profile", "MP3 Sound (MP3)", "--output-dir", out, "--", clip_, missing, text, second}, &output),
             1);
    const QString shown = QString::fromUtf8(output);
    const QStringList lines = shown.split(u'\n');
    // Matches by the start of a line only, because the reason after "Conversion failed: " is not
    // fixed here.
    auto count = [&](const QString &start) {
        return std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(start); });
    };
    // A failure does not stop the files after it; each file has its one line.
    QCOMPARE(count("Done: " + clip_ + " -> " + out + "/clip.mp3"), 1);
    QCOMPARE(count("Failed: " + missing + ": Input file not found"), 1);
    QCOMPARE(count("Failed: " + text + ": Conversion failed: "), 1);
    QCOMPARE(count("Done: " + second + " -> " + out + "/second.mp3"), 1);
    // The four checks above would miss an extra result line with other wording after its prefix;
    // the total of 2 + 2 rules that out.
    QCOMPARE(count("Done: ") + count("Failed: "), 4);
    QVERIFY2(lines.contains("2 done, 2 failed"), qPrintable(shown));
    QVERIFY2(shown.indexOf("Converting 1 of 4") < shown.indexOf("Converting 4 of 4"), qPrintable(shown));
    // Lists the whole folder, so a partial file left under a visible name by one of the failed
    // inputs would show here.
    QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"clip.mp3", "second.mp3"}));
    QCOMPARE(streams(out + "/second.mp3").value("audio.codec_name"), QStringLiteral("mp3"));
}

void TestE2EBatch::severalAtOnceAsOneAtATime()
{
    // A failure, a missing file and two inputs that would take one name:
    // three at once give what one at a time gives, line for line.
    QTemporaryDir work;
    // Two folders are needed to have two inputs called same.avi, which both ask for same.mp3 in
    // the one output folder.
    QVERIFY(QDir().mkpath(work.filePath("a")) && QDir().mkpath(work.filePath("b")));
    const QString first = work.filePath("a/same.avi"), text = work.filePath("notes.avi"),
                  missing = work.filePath("missing.avi"), second = work.filePath("b/same.avi"),
                  third = work.filePath("third.avi");
    for (const QString &path : {first, second, third})
        QVERIFY(QFile::copy(clip_, path));
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("this is not a video\n");
    notes.close();
    struct Run {
        int code = -1;
        QStringList results; // result lines and summary, the output folder as OUT
        QStringList starts;  // each start's output and estimate, in the list's order
        QStringList files;
        QString shown;
    };
    // Gives every run an empty output folder, so name numbering starts afresh. The folder is
    // deleted on return, which is why the file list is read into the Run before that.
    auto run = [&](const QString &jobs) {
        QTemporaryDir out;
        QByteArray output;
        Run r;
        r.code = TestSupport::reelwise({"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), "--jobs", jobs,
                                        "--", first, text, missing, second, third},
                                       &output);
        // The temporary folder's path differs from run to run; with OUT in its place the lines of
        // two runs can be compared as they are.
        r.shown = QString::fromUtf8(output).replace(out.path(), "OUT");
        for (const QString &line : r.shown.split(u'\n'))
            if (line.startsWith("Done: ") || line.startsWith("Failed: ") || line.contains(" done, "))
                r.results << line;
            else if (line.trimmed().startsWith("to OUT/"))
                r.starts << line;
        // Hidden files are listed too, so a working file left behind under a dot name would make
        // the comparison fail.
        r.files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        return r;
    };
    // With three jobs the first three places go to one good file and two that fail. The failures
    // free their places without printing "Done: ", so the fourth file can start while the first
    // still encodes, which the order checks below rely on.
    const Run one = run("1"), three = run("3");
    QCOMPARE(one.code, 1);
    // Five inputs give five result lines, and the summary is the sixth.
    QCOMPARE(one.results.size(), 6);
    // The order is that of the command line. The second same.avi gets same0.mp3, and neither
    // failed input uses up a name.
    const QStringList starts{
        "Done: " + first + " -> OUT/same.mp3",           "Failed: " + text + ": Conversion failed: ",
        "Failed: " + missing + ": Input file not found", "Done: " + second + " -> OUT/same0.mp3",
        "Done: " + third + " -> OUT/third.mp3",          "3 done, 2 failed"};
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(one.results[i].startsWith(starts[i]), qPrintable(one.shown));
    QCOMPARE(one.files, (QStringList{"same.mp3", "same0.mp3", "third.mp3"}));
    QCOMPARE(three.code, one.code);
    QCOMPARE(three.results, one.results);
    // The lengths read ahead give each start the estimate it had alone.
    QCOMPARE(one.starts.size(), 4);
    // Anchored at the end of the line, so the estimate must be the last thing printed there and
    // must be a whole number.
    QVERIFY2(one.starts[0].contains(QRegularExpression("to OUT/same.mp3 \\(about \\d+ kB\\)$")), qPrintable(one.shown));
    QCOMPARE(three.starts, one.starts);
    QCOMPARE(three.files, one.files);
    // They did run side by side: the fourth began before the first was through.
    QVERIFY2(three.shown.indexOf("Converting 4 of 5") < three.shown.indexOf("Done: "), qPrintable(three.shown));
    // The counterpart for one job: the fourth file may start only after the first is done, which
    // shows that the order check tells the two ways of running apart.
    QVERIFY2(one.shown.indexOf("Converting 4 of 5") > one.shown.indexOf("Done: "), qPrintable(one.shown));
}

void TestE2EBatch::automaticH264AsOneAtATime()
{
    // On "Auto" an H.264 list grows while x264 leaves cores idle, and each
    // file's check runs beside the next encoder: the same lines, files and
    // exit code as one at a time.
    QTemporaryDir work;
    QVERIFY(QDir().mkpath(work.filePath("a")) && QDir().mkpath(work.filePath("b")));
    QStringList inputs{work.filePath("a/same.avi"), work.filePath("missing.avi"), work.filePath("b/same.avi")};
    // Five more clips bring the list to eight inputs, seven of them real.
    for (int i = 0; i < 5; ++i)
        inputs << work.filePath(QStringLiteral("clip%1.avi").arg(i));
    for (const QString &path : std::as_const(inputs))
        if (!path.endsWith("missing.avi"))
            QVERIFY(QFile::copy(clip_, path));
    // An empty jobs list leaves the option out altogether, which is how the automatic choice is
    // reached. The file names come back through the second parameter.
    auto run = [&](const QStringList &jobs, QStringList &files) {
        QTemporaryDir out;
        QByteArray output;
        const int code =
            TestSupport::reelwise(QStringList{"--profile", "MP4 Video (H.264/AAC)", "--output-dir", out.path()} + jobs +
                                      QStringList{"--"} + inputs,
                                  &output);
        QStringList results;
        for (const QString &line : QString::fromUtf8(output).replace(out.path(), "OUT").split(u'\n'))
            if (line.startsWith("Done: ") || line.startsWith("Failed: ") || line.contains(" done, "))
                results << line;
        files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        // The exit code goes in front of the result lines, so a single comparison of two lists
        // covers both.
        return QStringList{QString::number(code)} + results;
    };
    QStringList oneFiles, autoFiles;
    const QStringList one = run({"--jobs", "1"}, oneFiles), automatic = run({}, autoFiles);
    QCOMPARE(one.first(), QStringLiteral("1"));
    // One exit code, eight result lines and one summary make 10 entries.
    QCOMPARE(one.size(), 1 + int(inputs.size()) + 1);
    QCOMPARE(one.last(), QStringLiteral("7 done, 1 failed"));
    QCOMPARE(automatic, one);
    QCOMPARE(autoFiles, oneFiles);
    QCOMPARE(oneFiles.size(), 7);
    QVERIFY(oneFiles.contains("same.mp4") && oneFiles.contains("same0.mp4"));
}

void TestE2EBatch::aListLoadsTheProbeOnce()
{
    // The program in a folder of its own, its probe a script that notes each
    // start and then runs the real one.
    QTemporaryDir folder;
    const QString real = TestSupport::programFolder();
    // The program is copied with its companions so that it starts the probe lying beside it, which
    // here is the script. QFile::copy keeps the permissions, so the copies can still be run.
    for (const char *name : {"reelwise", "avformat.dll", "reelwise-probe-client"})
        QVERIFY(QFile::copy(real + "/" + name, folder.filePath(name)));
    const QString log = folder.filePath("starts.log");
    QFile probe(folder.filePath("reelwise-probe"));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    // Only the first argument is logged, one line per start, while "$@" hands all of them on. With
    // exec the real probe replaces the shell, so it keeps the same process, pipes and exit status.
    probe.write(
        QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexec '%2/reelwise-probe' \"$@\"\n").arg(log, real).toUtf8());
    probe.close();
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    QVERIFY(probe.setPermissions(probe.permissions() | QFileDevice::ExeOwner));
    auto starts = [&](const QStringList &inputs) {
        // Clears the log of the previous call, so the lines counted belong to this run alone.
        QFile::remove(log);
        QTemporaryDir out;
        QByteArray output;
        const int code = TestSupport::runProgram(
            folder.filePath("reelwise"),
            QStringList{"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), "--"} + inputs, &output);
        const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        QFile f(log);
        // No log file means the script was never started, and that counts as an empty list.
        const QStringList lines = f.open(QIODevice::ReadOnly)
                                      ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                      : QStringList();
        return std::make_tuple(code, files.size(), lines, QString::fromUtf8(output));
    };
    QTemporaryDir work;
    QStringList inputs;
    // Two files, the shortest list.
    for (int i = 0; i < 2; ++i) {
        inputs << work.filePath(QStringLiteral("clip%1.avi").arg(i));
        QVERIFY(QFile::copy(clip_, inputs.last()));
    }
    // A list: one probe, serving; every file checked through it.
    const auto [code, outputs, lines, shown] = starts(inputs);
    QVERIFY2(code == 0 && outputs == 2, qPrintable(shown));
    // Comparing the whole list checks two things at once: there was exactly one start, and its
    // first argument was --serve.
    QCOMPARE(lines, QStringList{"--serve"});
    // One file too: its server loads while the file encodes.
    const auto [code1, outputs1, lines1, shown1] = starts(inputs.mid(0, 1));
    QVERIFY2(code1 == 0 && outputs1 == 1, qPrintable(shown1));
    QCOMPARE(lines1, QStringList{"--serve"});
}

// 300 files, all at once as asked, where the open files may number 256 and
// each running file holds a dozen: they take turns, and every one is done.
void TestE2EBatch::moreFilesAtOnceThanDescriptors()
{
    QTemporaryDir work;
    const QString tone = work.filePath("tone.wav"), out = work.filePath("out");
    QByteArray made;
    // A tenth of a second at 8000 Hz in mono is only 800 samples, which keeps 300 conversions
    // short.
    QCOMPARE(TestSupport::runProgram(
                 "ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=d=0.1", "-ar", "8000", "-ac", "1", tone}, &made),
             0);
    QStringList inputs;
    for (int i = 0; i < 300; ++i) {
        inputs << work.filePath(QStringLiteral("tone%1.wav").arg(i));
        QVERIFY(QFile::copy(tone, inputs.last()));
    }
    QVERIFY(QDir().mkpath(out));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, so the test's own limit stays as it is. The hard
    // limit is lowered along with the soft one, so an ordinary process cannot raise it again. At a
    // dozen descriptors each, 300 files would need about 3600, and 256 serve only some twenty at a
    // time.
    p.setChildProcessModifier([] {
        const rlimit limit{256, 256};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    p.start(TestSupport::programFolder() + "/reelwise",
            QStringList{"--profile", "WAVE Sound (WAV)", "--jobs", "300", "--output-dir", out, "--"} + inputs);
    // Four minutes, in milliseconds; Qt's default of 30 seconds could be too short for 300 files.
    QVERIFY(p.waitForFinished(240000));
    const QString shown = QString::fromUtf8(p.readAll());
    QVERIFY2(shown.contains("300 done, 0 failed"), qPrintable(shown.right(2000)));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 300);
}

void TestE2EBatch::customFormatEveryOption()
{
    QTemporaryDir config, out;
    QByteArray output;
    // The empty configuration folder keeps the user's own stored options out of the result. The
    // bit rates, --same-quality and --deinterlace need only be accepted together here; the checks
    // below read back codecs, size, rates and channels.
    QCOMPARE(TestSupport::reelwise({"--profile",     "Custom Format", "--output-dir", out.path(),    "--vcodec",
                                    "mpeg4",         "--vbitrate",    "400",          "--framerate", "25",
                                    "--size",        "176x144",       "--ext",        ".mov",        "--same-quality",
                                    "--deinterlace", "--acodec",      "mp3",          "--abitrate",  "64",
                                    "--samplerate",  "22050",         "--channels",   "mono",        clip_},
                                   &output, {"XDG_CONFIG_HOME=" + config.path()}),
             0);
    const auto s = streams(out.filePath("clip.mov"));
    QVERIFY2(!s.isEmpty(), output.constData());
    QCOMPARE(s.value("video.codec_name"), QStringLiteral("mpeg4"));
    QCOMPARE(s.value("video.width") + "x" + s.value("video.height"), QStringLiteral("176x144"));
    // ffprobe writes frame rates as a fraction, so 25 reads "25/1".
    QCOMPARE(s.value("video.r_frame_rate"), QStringLiteral("25/1"));
    QCOMPARE(s.value("audio.codec_name"), QStringLiteral("mp3"));
    QCOMPARE(s.value("audio.sample_rate"), QStringLiteral("22050"));
    QCOMPARE(s.value("audio.channels"), QStringLiteral("1"));
    // The command line reads the stored options and never writes them.
    QVERIFY(!QFileInfo::exists(config.filePath("Reelwise/Reelwise.ini")));
}

void TestE2EBatch::customFormatStoredValues()
{
    QTemporaryDir config, out;
    QVERIFY(QDir().mkpath(config.filePath("Reelwise")));
    const QString ini = config.filePath("Reelwise/Reelwise.ini");
    // The values differ from the source clip's codecs, so mjpeg and pcm_s16le in the output can
    // only come from this file. It is kept in a variable to be compared again at the end.
    const QByteArray stored = "[Options]\nOp1=Zune WMV\nOp2=mjpeg\nOp4=pcm_s16le\nOp6=22050\nOp7=25\nOp8=128x96\n"
                              "Op11=True\nOp12=False\nOp13=.avi\n";
    {
        // The inner scope closes the file, which flushes it to disk before the program reads it.
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(stored);
    }
    QByteArray output;
    // None given: every value is the stored one.
    QCOMPARE(TestSupport::reelwise({"--profile", "Custom Format", "--output-dir", out.path(), clip_}, &output,
                                   {"XDG_CONFIG_HOME=" + config.path()}),
             0);
    auto s = streams(out.filePath("clip.avi"));
    QVERIFY2(!s.isEmpty(), output.constData());
    QCOMPARE(s.value("video.codec_name"), QStringLiteral("mjpeg"));
    QCOMPARE(s.value("video.width") + "x" + s.value("video.height"), QStringLiteral("128x96"));
    QCOMPARE(s.value("video.r_frame_rate"), QStringLiteral("25/1"));
    QCOMPARE(s.value("audio.codec_name"), QStringLiteral("pcm_s16le"));
    QCOMPARE(s.value("audio.sample_rate"), QStringLiteral("22050"));
    QCOMPARE(s.value("audio.channels"), QStringLiteral("1"));
    // One given: it wins; the rest stay stored; the window's defaults fill what is not stored.
    QCOMPARE(TestSupport::reelwise({"--profile", "Custom Format", "--output-dir", out.path(), "--size", "176x144",
                                    "--channels", "stereo", clip_},
                                   &output, {"XDG_CONFIG_HOME=" + config.path()}),
             0);
    // The first run left clip.avi in this same folder, so the second result is numbered instead of
    // overwriting it.
    s = streams(out.filePath("clip0.avi"));
    QCOMPARE(s.value("video.codec_name"), QStringLiteral("mjpeg"));
    QCOMPARE(s.value("video.width") + "x" + s.value("video.height"), QStringLiteral("176x144"));
    QCOMPARE(s.value("audio.channels"), QStringLiteral("2"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Byte for byte the same after both runs: neither the stored values nor the options given on
    // the command line were written back.
    QCOMPARE(f.readAll(), stored);
}

void TestE2EBatch::refusedBeforeAnything_data()
{
    QTest::addColumn<QString>("script"); // bash; $0 the program, $1 the output folder, $2 the clip
    // {clips} and {out} stand for folders known only when the test runs; refusedBeforeAnything()
    // fills them in.
    QTest::addColumn<QString>("message");
    QTest::newRow("name not UTF-8")
        << R"("$0" --profile 'MP3 Sound (MP3)' --output-dir "$1" -- "$2" "${2%/*}/bad"$'\xff'".avi")"
        << R"(reelwise: "{clips}/bad\xff.avi" is not valid UTF-8)";
    QTest::newRow("folder not UTF-8") << R"("$0" --profile 'MP3 Sound (MP3)' --output-dir "$1/x"$'\xe9' "$2")"
                                      << R"(reelwise: "{out}/x\xe9" is not valid UTF-8)";
    QTest::newRow("channels") << R"("$0" --profile 'Custom Format' --output-dir "$1" --channels 5.1 "$2")"
                              << R"(--channels takes mono, stereo or source, not "5.1")";
    QTest::newRow("custom option, fixed profile")
        << R"("$0" --profile 'MP3 Sound (MP3)' --output-dir "$1" --vcodec h264 "$2")"
        << R"(the custom options apply only to the profile "Custom Format")";
    QTest::newRow("contradiction") << R"("$0" --profile 'Custom Format' --output-dir "$1" --deinterlace )"
                                      R"(--no-deinterlace "$2")"
                                   << "--deinterlace and --no-deinterlace contradict each other";
    QTest::newRow("no file") << R"("$0" --profile 'Custom Format' --output-dir "$1")"
                             << "Usage: reelwise --profile NAME";
    QTest::newRow("jobs zero") << R"("$0" --profile 'MP3 Sound (MP3)' --output-dir "$1" --jobs 0 "$2")"
                               << R"(--jobs takes a whole number of 1 or more, not "0")";
    QTest::newRow("jobs not a number") << R"("$0" --profile 'MP3 Sound (MP3)' --output-dir "$1" --jobs two "$2")"
                                       << R"(--jobs takes a whole number of 1 or more, not "two")";
}

void TestE2EBatch::refusedBeforeAnything()
{
    QFETCH(QString, script);
    QFETCH(QString, message);
    QTemporaryDir out;
    // The replacement character's own file stands beside the one that is not text.
    QFile decoy(dir_.filePath(QString::fromUtf8("bad\uFFFD.avi")));
    // Were the bad byte read as U+FFFD, the name would lead to this real clip and the run would
    // succeed, which the checks below would catch. The file stays in dir_, so later rows find it
    // already there.
    if (!decoy.exists())
        QVERIFY(QFile::copy(clip_, decoy.fileName()));
    QByteArray output;
    // After -c and the script, bash takes the next arguments as $0, $1 and $2, which is the order
    // the scripts count on.
    QCOMPARE(TestSupport::runProgram(
                 "bash", {"-c", script, TestSupport::programFolder() + "/reelwise", out.path(), clip_}, &output),
             1);
    QVERIFY2(output.contains(QString(message).replace("{clips}", dir_.path()).replace("{out}", out.path()).toUtf8()),
             output.constData());
    // The exit code alone would also fit a batch that failed halfway; no "Done" and an empty
    // folder show that nothing was converted.
    QVERIFY2(!output.contains("Done"), output.constData());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
}

// Makes a main() with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestE2EBatch)
#include "tst_e2e_batch.moc"
