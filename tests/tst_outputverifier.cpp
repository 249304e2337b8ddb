// SPDX-License-Identifier: GPL-3.0-or-later
// The output check with the real probe on files FFmpeg makes here: damaged
// inputs, lengths that must come from the streams and not from headers,
// tags or logs, unequal picture and sound, one-frame results, and outputs
// that are not what they claim.

#include "TestSupport.h"
#include "job/OutputVerifier.h"

#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

// The text of the latest ffmpeg() run, replaced by each call. It has to be read before the next
// run.
QString ffmpegError;

// Runs FFmpeg with lavfi sources; the last argument is the file to write.
bool ffmpeg(QStringList args)
{
    // The path is taken off the end to get the "file:" prefix, which stops FFmpeg from reading a
    // colon in a name as a protocol. -y replaces an existing file without asking, and -nostdin
    // keeps FFmpeg away from the terminal.
    const QString out = args.takeLast();
    QByteArray text;
    const int code = TestSupport::runProgram(
        QStringLiteral("ffmpeg"),
        QStringList{"-v", "error", "-nostdin", "-y"} + args + QStringList{QStringLiteral("file:") + out}, &text);
    ffmpegError = QString::fromUtf8(text);
    return code == 0;
}

// Gives the arguments of one FFmpeg input; 6 seconds at the default rate are 150 frames. Added in
// front of sound() it makes a two-input command, and codec options must follow both, since FFmpeg
// applies options to the next file named.
QStringList picture(double seconds, int rate = 25)
{
    return {"-f", "lavfi", "-i", QStringLiteral("testsrc=size=160x120:rate=%1:d=%2").arg(rate).arg(seconds)};
}

QStringList sound(double seconds)
{
    return {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=44100:d=%1").arg(seconds)};
}

bool cutToAThird(const QString &path)
{
    QFile f(path);
    // One byte more than a third, so the cut lands inside a packet.
    return f.open(QIODevice::ReadWrite) && f.resize(f.size() / 3 + 1);
}

} // namespace

// Most tests share the media files that initTestCase makes in dir_, named by what they hold.
// verdicts() passes pairs of them through check(), which runs the real probe and returns the
// problem text, empty for a good output. The remaining tests need little or no media: they cover
// the missing probe, the time limit, an interrupted run of the whole program, and the reading of
// the probe's one-line answers.
class TestOutputVerifier : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void verdicts_data();
    void verdicts();
    void answersWithoutALog();
    void timeLimitGrowsWithTheFiles();
    void timeLimitAtItsSteps_data();
    void timeLimitAtItsSteps();
    void interruptEndsAPausedCheck();
    void describesEveryVerdict_data();
    void describesEveryVerdict();
    void readsEveryVerdictWord_data();
    void readsEveryVerdictWord();

private:
    QString check(const QString &input, const QString &output);
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Lives as long as the test object, so the files made once serve each test and are removed
    // with it.
    QTemporaryDir dir_;
};

QString TestOutputVerifier::check(const QString &input, const QString &output)
{
    OutputVerifier verifier;
    // The spy must be in place before start(), which can emit finished before it returns, as it
    // does when the probe is missing.
    QSignalSpy finished(&verifier, &OutputVerifier::finished);
    verifier.prepare(TestSupport::programFolder() + QStringLiteral("/reelwise-probe"), input);
    verifier.start(output);
    // Waiting after the signal has already come would sit out the full minute, so the spy is
    // looked at first. The text for no answer is not empty, so a timeout cannot pass for a good
    // output.
    if (finished.isEmpty() && !finished.wait(60000))
        return QStringLiteral("(no answer)");
    return finished.first().first().toString();
}

void TestOutputVerifier::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QStringList mpeg4{"-c:v", "mpeg4", "-q:v", "5"};
    // Inputs.
    QVERIFY2(ffmpeg(picture(6) + sound(6) + mpeg4 + QStringList{"-c:a", "pcm_s16le", path("whole.avi")}),
             qPrintable(ffmpegError));
    // A third of a 6 s file leaves about 2 s, which is why the rows for cut files expect 2.x s.
    QVERIFY(QFile::copy(path("whole.avi"), path("cut.avi")) && cutToAThird(path("cut.avi")));
    QVERIFY(ffmpeg(sound(6) + QStringList{path("whole.wav")}));
    QVERIFY(QFile::copy(path("whole.wav"), path("cut.wav")) && cutToAThird(path("cut.wav")));
    QVERIFY(ffmpeg(picture(6) + sound(6) + QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", path("whole.ts")}));
    QVERIFY(QFile::copy(path("whole.ts"), path("cut.ts")) && cutToAThird(path("cut.ts")));
    // A length in the tags that the streams do not have.
    QVERIFY(ffmpeg(picture(6) + sound(6) +
                   QStringList{"-c:v", "flv", "-c:a", "libmp3lame", "-metadata", "duration=2.0", "-metadata",
                               "Duration=00:00:02.00", path("forged.flv")}));
    QVERIFY(QFile::copy(path("forged.flv"), path("cutforged.flv")) && cutToAThird(path("cutforged.flv")));
    // A variable bit rate MP3 without the header that states its length:
    // loud noise first, then silence, so that FFmpeg's estimate from the bit
    // rate says about 7 s of the 20.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=20:a=0.8,volume=enable='gt(t,1)':volume=0", "-c:a", "libmp3lame",
                    "-q:a", "0", "-write_xing", "0", path("noxing.mp3")}));
    // Picture and sound differ by 6 s in these two files, so comparing an output stream with the
    // wrong kind of input stream shows at once.
    QVERIFY(ffmpeg(picture(8) + sound(2) + mpeg4 + QStringList{"-c:a", "mp2", path("longpicture.avi")}));
    QVERIFY(ffmpeg(picture(2) + sound(8) + mpeg4 + QStringList{"-c:a", "mp2", path("longsound.avi")}));
    QVERIFY(ffmpeg(picture(0.1) + sound(0.1) + mpeg4 + QStringList{"-c:a", "mp2", path("tenth.avi")}));
    QVERIFY(ffmpeg(picture(1) + QStringList{"-frames:v", "1", path("still.png")}));

    // Outputs.
    QVERIFY(ffmpeg(sound(6) + QStringList{path("six.mp3")}));
    // These two lie on either side of the allowed difference from 6 s: 5.7 s is refused and 5.9 s
    // passes.
    QVERIFY(ffmpeg(sound(5.7) + QStringList{path("almostsix.mp3")}));
    QVERIFY(ffmpeg(sound(5.9) + QStringList{path("nearlysix.mp3")}));
    QVERIFY(ffmpeg(sound(2) + QStringList{path("two.mp3")}));
    QVERIFY(ffmpeg(sound(20) + QStringList{path("twenty.wav")}));
    QVERIFY(ffmpeg(picture(2) + sound(2) + QStringList{"-c:v", "flv", "-c:a", "libmp3lame", path("short.flv")}));
    QVERIFY(ffmpeg(picture(2) + QStringList{"-vf", "fps=2", path("two.gif")}));
    QVERIFY(ffmpeg(picture(8) + QStringList{"-vf", "fps=2", path("eight.gif")}));
    // At two frames a second a single frame stands for 0.5 s, five times the source's length.
    QVERIFY(ffmpeg(picture(0.1) + QStringList{"-r", "2", path("oneframe.gif")}));
    QVERIFY(ffmpeg({"-i", path("still.png"), path("still.gif")}));
    // Two clips one after the other: the second's timestamps start again.
    QVERIFY(ffmpeg(picture(3) + QStringList{"-c:v", "mpeg2video", path("half.ts")}));
    QFile half(path("half.ts")), twice(path("twice.ts"));
    QVERIFY(half.open(QIODevice::ReadOnly) && twice.open(QIODevice::WriteOnly));
    // MPEG-TS is a run of small packets that can be joined byte by byte, so no new timestamps are
    // written for the second clip.
    const QByteArray bytes = half.readAll();
    twice.write(bytes + bytes);
    // Closing flushes the data to disk; the probe reads the file while this QFile object may still
    // exist.
    twice.close();
    // Only a subtitle: a file with no picture and no sound.
    QFile srt(path("words.srt"));
    QVERIFY(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,000 --> 00:00:02,000\nHello\n");
    // Must be closed here, because FFmpeg reads the subtitle in the next step.
    srt.close();
    QVERIFY(ffmpeg({"-i", path("words.srt"), path("words.mkv")}));
    QFile noise(path("noise.avi"));
    QVERIFY(noise.open(QIODevice::WriteOnly));
    // The bytes are computed, not random, so each run gets the same file: 13, 151, 38 and so on.
    for (int i = 0; i < 5000; ++i)
        noise.putChar(char((i * 7919 + 13) % 251));
}

// Input and output are names inside dir_. The patterns leave the last digit open where the
// measured length depends on where a cut falls or how a codec frames its data.
void TestOutputVerifier::verdicts_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("problem"); // a regular expression; empty for a good output

    QTest::newRow("whole, sound only") << "whole.avi"
                                       << "six.mp3"
                                       << "";
    // Shorter by the jitter of ordinary files at most; a stretch lost past
    // it is refused, however short against the whole.
    QTest::newRow("within the jitter") << "whole.avi"
                                       << "nearlysix.mp3"
                                       << "";
    QTest::newRow("0.3 s short") << "whole.avi"
                                 << "almostsix.mp3"
                                 << "^the output's sound is 5\\.7 s long, the input's 6\\.0 s$";
    QTest::newRow("a third of the sound") << "whole.avi"
                                          << "two.mp3"
                                          << "^the output's sound is 2\\.\\d s long, the input's 6\\.0 s$";
    QTest::newRow("truncated AVI") << "cut.avi"
                                   << "two.mp3"
                                   << "^the input is damaged: only 2\\.\\d s of its 6\\.0 s can be read$";
    QTest::newRow("truncated WAVE") << "cut.wav"
                                    << "two.mp3"
                                    << "^the input is damaged: only 2\\.\\d s of its 6\\.0 s can be read$";
    // MPEG-TS states no total length in a header, so the message can say only where the data ends,
    // unlike the AVI and WAVE rows.
    QTest::newRow("truncated MPEG-TS") << "cut.ts"
                                       << "two.mp3"
                                       << "^the input is damaged: it breaks off after 2\\.\\d s$";
    // The tags say 2 s: neither a whole input nor a 2 s output may pass by them.
    QTest::newRow("forged tag, short output")
        << "forged.flv"
        << "short.flv"
        << "^the output's (picture|sound) is 2\\.\\d s long, the input's 6\\.0 s$";
    QTest::newRow("forged tag, truncated input")
        << "cutforged.flv"
        << "two.mp3"
        << "^the input is damaged: only 2\\.\\d s of its 6\\.\\d s can be read$";
    // Passes only if the input's 20 s are really measured: against an estimate of 7 s the output
    // would look 13 s too long.
    QTest::newRow("VBR MP3 without a length header") << "noxing.mp3"
                                                     << "twenty.wav"
                                                     << "";
    // Like is compared with like: the 2 s output is held against the 2 s of sound, not the 8 s of
    // picture.
    QTest::newRow("picture longer than sound, to sound") << "longpicture.avi"
                                                         << "two.mp3"
                                                         << "";
    QTest::newRow("picture shorter than sound, to GIF") << "longsound.avi"
                                                        << "two.gif"
                                                        << "";
    // Eight seconds would match the input's sound, but a GIF has only a picture, and the input's
    // picture lasts 2 s.
    QTest::newRow("picture shorter than sound, GIF too long")
        << "longsound.avi"
        << "eight.gif"
        << "^the output's picture is 8\\.0 s long, the input's 2\\.0 s$";
    // The 0.5 s frame is longer than the 0.1 s input and still passes, since an output cannot hold
    // less than one frame.
    QTest::newRow("a tenth of a second to one frame") << "tenth.avi"
                                                      << "oneframe.gif"
                                                      << "";
    QTest::newRow("still picture to GIF") << "still.png"
                                          << "still.gif"
                                          << "";
    // Two clips of 3 s add up to the input's 6 s, so the lengths alone would not show the fault;
    // the timestamps do.
    QTest::newRow("timestamps start again") << "whole.avi"
                                            << "twice.ts"
                                            << "^the output's picture timestamps stop increasing at \\d+\\.\\d+ s$";
    QTest::newRow("no picture and no sound") << "whole.avi"
                                             << "words.mkv"
                                             << "^the output carries no picture and no sound$";
    QTest::newRow("not media") << "whole.avi"
                               << "noise.avi"
                               << "^the output cannot be read back \\(.+\\)$";
    QTest::newRow("picture the input lacks") << "whole.wav"
                                             << "two.gif"
                                             << "^the output carries a picture the input does not have$";
    // The fault is put on the check and not on the output, because nothing is known about an
    // output without a readable input.
    QTest::newRow("input not media") << "noise.avi"
                                     << "two.mp3"
                                     << "^the output could not be checked: the input cannot be read \\(.+\\)$";
    QTest::newRow("no output") << "whole.avi"
                               << "missing.mp3"
                               << "^the output file was not written$";
    // This name is not made by initTestCase; verdicts() creates it when it sees the ".empty"
    // ending.
    QTest::newRow("empty output") << "whole.avi"
                                  << "words.srt.empty"
                                  << "^the output file is empty$";
}

void TestOutputVerifier::verdicts()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, problem);
    // Opening for writing creates a file of zero bytes, and the end of the block closes it before
    // the check starts.
    if (output.endsWith(QLatin1String(".empty"))) {
        QFile f(path(output));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString got = check(path(input), path(output));
    // An empty pattern matches any text, so a good output needs an exact comparison or every
    // complaint would pass.
    if (problem.isEmpty())
        QCOMPARE(got, QString());
    else
        QVERIFY2(QRegularExpression(problem).match(got).hasMatch(), qPrintable(got));
}

void TestOutputVerifier::answersWithoutALog()
{
    // The probe needs nothing but the two files; a program that never
    // reads them is a failure, never a pass.
    OutputVerifier verifier;
    QSignalSpy finished(&verifier, &OutputVerifier::finished);
    verifier.prepare(dir_.filePath(QStringLiteral("no-such-probe")), path("whole.avi"));
    verifier.start(path("six.mp3"));
    // Checked right after start() with no event loop run in between: a missing probe is reported
    // within the call itself.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toString(),
             QStringLiteral("the output could not be checked: reelwise-probe is missing"));
}

void TestOutputVerifier::timeLimitGrowsWithTheFiles()
{
    const auto floor = OutputVerifier::timeLimit(0, 0);
    QVERIFY(floor >= std::chrono::seconds(5));
    // By the steps tested below, a billion bytes add 50 s to the ten, so the limit is 60 s: above
    // the 30 s and below the five minutes asked here.
    const auto gigabyte = OutputVerifier::timeLimit(1000LL * 1000 * 1000, 0);
    QVERIFY(gigabyte > floor + std::chrono::seconds(20));
    QVERIFY(gigabyte < std::chrono::minutes(5));
}

void TestOutputVerifier::timeLimitAtItsSteps_data()
{
    // Ten seconds, and a millisecond more for every 20,000 bytes of the input
    // and the output together.
    QTest::addColumn<qint64>("input");
    QTest::addColumn<qint64>("output");
    QTest::addColumn<qint64>("milliseconds");
    QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(10000);
    // 19,999 / 20,000 is cut down to 0, not rounded up to 1.
    QTest::newRow("one byte short of a millisecond") << qint64(19999) << qint64(0) << qint64(10000);
    QTest::newRow("a millisecond") << qint64(20000) << qint64(0) << qint64(10001);
    QTest::newRow("20 MB in") << qint64(20000000) << qint64(0) << qint64(11000);
    QTest::newRow("20 MB out") << qint64(0) << qint64(20000000) << qint64(11000);
    QTest::newRow("both count") << qint64(10000000) << qint64(10000000) << qint64(11000);
    // Adding the -1 as it stands would give 19,999,999 bytes and 10,999 ms, so this row notices an
    // unknown size that is not first turned into 0.
    QTest::newRow("an unknown size counts nothing") << qint64(-1) << qint64(20000000) << qint64(11000);
}

void TestOutputVerifier::timeLimitAtItsSteps()
{
    QFETCH(qint64, input);
    QFETCH(qint64, output);
    QFETCH(qint64, milliseconds);
    QCOMPARE(OutputVerifier::timeLimit(input, output).count(), milliseconds);
}

void TestOutputVerifier::interruptEndsAPausedCheck()
{
    // The real program in a program folder of its own, with a probe that is
    // stopped (SIGSTOP) before it answers: Ctrl+C must still end the run.
    QTemporaryDir folder, out;
    // The copies get a folder of their own so that the fake probe can sit beside the program
    // without replacing the real one.
    for (const char *name : {"reelwise", "avformat.dll"})
        QVERIFY(QFile::copy(TestSupport::programFolder() + u'/' + QLatin1String(name), folder.filePath(name)));
    for (const char *name : {"reelwise", "avformat.dll"})
        QFile::setPermissions(folder.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TestSupport::installFakeProbe(folder.path());
    QProcess program;
    // Merged channels let the final check find its word whether the program prints it to standard
    // output or to standard error.
    program.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the started program alone and inherited by its children, so the fake probe sees it
    // and the other tests do not.
    environment.insert(QStringLiteral("FAKE_PROBE_MODE"), QStringLiteral("pause"));
    program.setProcessEnvironment(environment);
    program.start(folder.filePath("reelwise"),
                  {"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), path("whole.wav")});
    QVERIFY(program.waitForStarted());
    // The run now waits on the stopped probe alone: no FFmpeg runs (it has
    // ended, or waits for the probe's report) and the probe is stopped.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(), 20000);
    const auto waitsOnTheStoppedProbe = [&] {
        QList<qint64> family{program.processId()};
        // Walks the whole process tree: children are appended while the loop runs and are visited
        // in their turn. It goes by index because appending can move the list's storage and would
        // break an iterator.
        for (qsizetype i = 0; i < family.size(); ++i)
            family += TestSupport::childProcesses(family[i], TestSupport::Zombies::Left);
        bool ffmpeg = false, probeStopped = false;
        for (const qint64 pid : family) {
            const QString command = TestSupport::commandOf(pid);
            ffmpeg = ffmpeg || command == QLatin1String("ffmpeg");
            if (command == QLatin1String("reelwise-probe")) {
                // The line reads like "42 (reelwise-probe) T 1 ...". The last parenthesis is
                // searched for, as a command may contain one itself, and 2 skips it and the space.
                // For a process already gone the text is empty and does not equal "T".
                QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
                const QByteArray fields = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
                // The state follows the command's closing parenthesis.
                probeStopped = probeStopped || fields.mid(fields.lastIndexOf(')') + 2, 1) == "T";
            }
        }
        return probeStopped && !ffmpeg;
    };
    // Polled, because the conversion must end and the probe must start and stop first; a signal
    // sent earlier would test the cancelling of FFmpeg instead.
    QTRY_VERIFY_WITH_TIMEOUT(waitsOnTheStoppedProbe(), 20000);
    // Shows that the run was still waiting, so the end that follows comes from the signal.
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), SIGINT);
    // Three seconds is short beside the ten that timeLimit starts from, so the end has to come
    // from the signal and not from a limit running out.
    QVERIFY(program.waitForFinished(3000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY2(program.readAll().contains("Cancelled"), "no word of the cancel");
}

void TestOutputVerifier::describesEveryVerdict_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("text");
    QTest::newRow("ok") << "ok"
                        << "";
    // The probe's three decimals are shortened to one: 3.320 is shown as 3.3.
    QTest::newRow("damaged") << "damaged 3.320 10.000"
                             << "the input is damaged: only 3.3 s of its 10.0 s can be read";
    // Times this far below a second keep two decimals, 0.125 becoming 0.13; with one decimal,
    // small differences could vanish from the text.
    QTest::newRow("short times") << "length sound 0.125 0.640"
                                 << "the output's sound is 0.13 s long, the input's 0.64 s";
    // "ok" must be the whole answer; a longer line that merely begins with it is not taken as a
    // pass.
    QTest::newRow("ok with more")
        << "ok then"
        << "the output could not be checked: reelwise-probe gave an answer that makes no sense";
    QTest::newRow("old answer") << "duration 12.5"
                                << "the output could not be checked: reelwise-probe gave an answer that makes no sense";
    // An empty answer is a failure, although an empty description is what success gives.
    QTest::newRow("nothing") << ""
                             << "the output could not be checked: reelwise-probe gave an answer that makes no sense";
}

void TestOutputVerifier::describesEveryVerdict()
{
    QFETCH(QString, verdict);
    QFETCH(QString, text);
    QCOMPARE(OutputVerifier::describe(verdict), text);
}

namespace {

// The two numbers change meaning with the kind: for a damaged input they are the readable and the
// full length, for a hole its length and its position. Picture is the default stream, so the
// reader must also leave Picture where a verdict names none.
Failure timed(Failure::Kind kind, double seconds, double total = 0, Failure::Stream stream = Failure::Stream::Picture)
{
    Failure f = Failure::of(kind);
    f.seconds = seconds;
    f.totalSeconds = total;
    f.stream = stream;
    return f;
}

// For verdicts that name a stream but no time; both numbers stay as Failure::of() sets them.
Failure about(Failure::Kind kind, Failure::Stream stream)
{
    Failure f = Failure::of(kind);
    f.stream = stream;
    return f;
}

} // namespace

void TestOutputVerifier::readsEveryVerdictWord_data()
{
    using K = Failure::Kind;
    using S = Failure::Stream;
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("ok") << "ok" << Failure() << "";
    QTest::newRow("damaged") << "damaged 6.000 10.000" << timed(K::InputDamaged, 6, 10)
                             << "the input is damaged: only 6.0 s of its 10.0 s can be read";
    QTest::newRow("broken off") << "brokenoff 3.500" << timed(K::InputBrokenOff, 3.5)
                                << "the input is damaged: it breaks off after 3.5 s";
    // All words after "input" are the detail, spaces included, and go into the parentheses
    // unchanged.
    QTest::newRow("input unreadable")
        << "unreadable input Permission denied" << Failure::withDetail(K::CheckInputUnreadable, "Permission denied")
        << "the output could not be checked: the input cannot be read (Permission denied)";
    QTest::newRow("output unreadable") << "unreadable output Invalid data found when processing input"
                                       << Failure::withDetail(K::OutputUnreadable,
                                                              "Invalid data found when processing input")
                                       << "the output cannot be read back (Invalid data found when processing input)";
    QTest::newRow("no stream") << "nostream" << Failure::of(K::NoStream)
                               << "the output carries no picture and no sound";
    QTest::newRow("picture length") << "length picture 4.000 10.000" << timed(K::LengthDiffers, 4, 10, S::Picture)
                                    << "the output's picture is 4.0 s long, the input's 10.0 s";
    // The output's length comes first and the input's second, so here the output is the longer
    // one.
    QTest::newRow("sound length") << "length sound 10.000 4.000" << timed(K::LengthDiffers, 10, 4, S::Sound)
                                  << "the output's sound is 10.0 s long, the input's 4.0 s";
    QTest::newRow("backwards") << "backwards sound 2.750" << timed(K::Backwards, 2.75, 0, S::Sound)
                               << "the output's sound timestamps stop increasing at 2.8 s";
    // The first number is how long the picture stops, the second where: 2 s missing at the 5 s
    // mark.
    QTest::newRow("hole") << "hole picture 2.000 5.000" << timed(K::Hole, 2, 5, S::Picture)
                          << "the input is damaged: its picture stops for 2.0 s at 5.0 s";
    QTest::newRow("unmatched") << "unmatched sound" << about(K::Unmatched, S::Sound)
                               << "the output carries a sound the input does not have";
    QTest::newRow("undecodable start") << "undecodable sound 4.300" << timed(K::InputUndecodableStart, 4.3, 0, S::Sound)
                                       << "the input's sound is damaged in its first 4.3 s";
    // Words the check does not know, or values that are not what the word takes.
    const Failure nonsense = Failure::of(K::ProbeNonsense);
    const QString nonsenseText = "the output could not be checked: reelwise-probe gave an answer that makes no sense";
    // For a refused line the numbers must equal those of a fresh Failure too, so the 4 and 10
    // already read may not be left in the result.
    QTest::newRow("unknown stream") << "length subtitle 4.000 10.000" << nonsense << nonsenseText;
    // The whole word must be a number; reading just the leading 6.000 and ignoring the x would
    // accept a garbled line.
    QTest::newRow("number with letters") << "damaged 6.000x 10.000" << nonsense << nonsenseText;
    QTest::newRow("a value short") << "hole picture 2.000" << nonsense << nonsenseText;
    QTest::newRow("undecodable without where") << "undecodable sound" << nonsense << nonsenseText;
    // Only "input" or "output" may follow "unreadable", since the word decides which of two kinds
    // of failure is meant.
    QTest::newRow("unreadable what") << "unreadable both oops" << nonsense << nonsenseText;
}

void TestOutputVerifier::readsEveryVerdictWord()
{
    QFETCH(QString, verdict);
    QFETCH(Failure, failure);
    QFETCH(QString, text);
    const Failure read = OutputVerifier::failureOf(verdict);
    // Fields are compared one by one so that a failing row names the field that differs; the texts
    // come last because they are built from these.
    QCOMPARE(read.kind, failure.kind);
    QCOMPARE(read.stream, failure.stream);
    QCOMPARE(read.seconds, failure.seconds);
    QCOMPARE(read.totalSeconds, failure.totalSeconds);
    QCOMPARE(read.detail, failure.detail);
    QCOMPARE(read.reason(), text);
    // The job's event text says the conversion failed, whatever the kind.
    QCOMPARE(read.message(), text.isEmpty() ? QString() : "Conversion failed: " + text);
}

QTEST_GUILESS_MAIN(TestOutputVerifier)
#include "tst_outputverifier.moc"
