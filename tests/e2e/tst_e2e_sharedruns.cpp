// SPDX-License-Identifier: GPL-3.0-or-later
// Short sound files of a list sharing one FFmpeg run: every output is the
// very file its own run writes (tags, covers and chapters its input's, not
// another file's), a file that fails is failed by a run of its own with the
// words it has alone, and a cancel during a shared run leaves nothing.
// FFmpeg is reached through a script first on the PATH that notes how many
// inputs each run was given.

#include "TestSupport.h"

#include <QtTest>

#include <csignal>

class TestE2ESharedRuns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachOutputAsItsOwnRunWritesIt_data();
    void eachOutputAsItsOwnRunWritesIt();
    void failuresAsAlone();
    void cancelDuringASharedRunLeavesNothing();

private:
    struct Run {
        int code = -1;
        QStringList starts;              // each start's output and estimate, the output folder as OUT
        QStringList results;             // each file's result line, then the summary
        QMap<QString, QByteArray> files; // every file left in the output folder
        QList<int> inputsPerRun;         // of each FFmpeg run, in order
    };
    Run convert(const QString &profile, const QStringList &inputs, const QStringList &extraEnvironment = {});
    QList<int> ffmpegRuns() const;
    QTemporaryDir dir_;
    QString wrapperFolder_, log_;
    QStringList inputs_;
};

namespace {

bool ffmpeg(const QStringList &args)
{
    return TestSupport::runProgram("ffmpeg", QStringList{"-v", "error", "-nostdin", "-y"} + args) == 0;
}

} // namespace

void TestE2ESharedRuns::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The real FFmpeg, each run's inputs noted first.
    wrapperFolder_ = dir_.filePath("path");
    log_ = dir_.filePath("ffmpeg-runs.log");
    QVERIFY(QDir().mkpath(wrapperFolder_));
    QFile wrapper(wrapperFolder_ + "/ffmpeg");
    QVERIFY(wrapper.open(QIODevice::WriteOnly));
    wrapper.write(QStringLiteral("#!/bin/sh\n"
                                 "n=0; for a in \"$@\"; do [ \"$a\" = -i ] && n=$((n+1)); done\n"
                                 "echo $n >> '%1'\n"
                                 "[ -n \"$SLOW_SHARED_RUN\" ] && [ $n -gt 1 ] && set -- -re \"$@\"\n"
                                 "exec /usr/bin/ffmpeg \"$@\"\n")
                      .arg(log_)
                      .toUtf8());
    wrapper.close();
    QVERIFY(wrapper.setPermissions(wrapper.permissions() | QFileDevice::ExeOwner));

    // Short files of every kind, each with tags of its own; one has a
    // cover, one chapters, one none of these.
    const QString chapters = dir_.filePath("chapters.txt");
    QFile meta(chapters);
    QVERIFY(meta.open(QIODevice::WriteOnly));
    meta.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=800\ntitle=Start\n"
               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=800\nEND=2000\ntitle=End\n");
    meta.close();
    auto sine = [](int hz, double seconds) {
        return QStringList{"-f", "lavfi", "-i", QStringLiteral("sine=f=%1:d=%2").arg(hz).arg(seconds)};
    };
    inputs_ = {dir_.filePath("one.wav"),  dir_.filePath("two.flac"), dir_.filePath("three.mp3"),
               dir_.filePath("four.ogg"), dir_.filePath("five.m4a"), dir_.filePath("six.wav")};
    QVERIFY(ffmpeg(sine(440, 1) + QStringList{"-metadata", "title=One", "-ac", "2", inputs_[0]}));
    QVERIFY(ffmpeg(sine(660, 0.6) + QStringList{"-metadata", "title=Two", "-metadata", "artist=B", inputs_[1]}));
    QVERIFY(ffmpeg(sine(550, 1.5) + QStringList{"-f", "lavfi", "-i", "color=red:s=64x64:d=1", "-map", "0", "-map", "1",
                                                "-c:v", "mjpeg", "-frames:v", "1", "-disposition:v", "attached_pic",
                                                "-metadata", "title=Three", inputs_[2]}));
    QVERIFY(ffmpeg(sine(330, 2) + QStringList{"-i", chapters, "-map", "0", "-map_chapters", "1", "-c:a", "libvorbis",
                                              "-metadata", "title=Four", inputs_[3]}));
    QVERIFY(ffmpeg(sine(880, 0.8) + QStringList{"-c:a", "aac", "-metadata", "title=Five", inputs_[4]}));
    QVERIFY(ffmpeg(sine(220, 1) + QStringList{inputs_[5]}));
}

QList<int> TestE2ESharedRuns::ffmpegRuns() const
{
    QList<int> runs;
    QFile f(log_);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                runs << line.toInt();
    return runs;
}

TestE2ESharedRuns::Run TestE2ESharedRuns::convert(const QString &profile, const QStringList &inputs,
                                                  const QStringList &extraEnvironment)
{
    QFile::remove(log_);
    QTemporaryDir out;
    QByteArray output;
    Run r;
    // Two lanes: on a machine of many cores each file would have one of its own.
    r.code = TestSupport::reelwise(
        QStringList{"--profile", profile, "--output-dir", out.path(), "--jobs", "2", "--"} + inputs, &output,
        QStringList{"PATH=" + wrapperFolder_ + ":" + qEnvironmentVariable("PATH")} + extraEnvironment);
    for (const QString &line : QString::fromUtf8(output).replace(out.path(), "OUT").split(u'\n'))
        if (line.startsWith("Done: ") || line.startsWith("Failed: ") || line.contains(" done, "))
            r.results << line;
        else if (line.trimmed().startsWith("to OUT/"))
            r.starts << line;
    for (const QString &name : QDir(out.path()).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(out.filePath(name));
        r.files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }
    r.inputsPerRun = ffmpegRuns();
    return r;
}

void TestE2ESharedRuns::eachOutputAsItsOwnRunWritesIt_data()
{
    QTest::addColumn<QString>("profile");
    for (const char *profile : {"MP3 Sound (MP3)", "M4A Sound (AAC)", "FLAC Sound (Lossless)", "WAVE Sound (WAV)",
                                "Opus Sound (OPUS)", "iPOD Nano (MP3)"})
        QTest::newRow(profile) << QString::fromLatin1(profile);
}

void TestE2ESharedRuns::eachOutputAsItsOwnRunWritesIt()
{
    QFETCH(QString, profile);
    const Run list = convert(profile, inputs_);
    QCOMPARE(list.code, 0);
    // They did share: fewer runs than files, one of several inputs at least.
    QVERIFY2(list.inputsPerRun.size() < inputs_.size() &&
                 *std::max_element(list.inputsPerRun.begin(), list.inputsPerRun.end()) > 1,
             qPrintable(QDebug::toString(list.inputsPerRun)));
    QMap<QString, QByteArray> alone;
    QStringList aloneStarts, aloneResults;
    for (const QString &input : inputs_) {
        const Run one = convert(profile, {input});
        QCOMPARE(one.code, 0);
        QCOMPARE(*std::max_element(one.inputsPerRun.begin(), one.inputsPerRun.end()), 1);
        QCOMPARE(one.files.size(), 1);
        alone.insert(one.files);
        aloneStarts << one.starts;
        aloneResults << one.results; // a single file has no summary
    }
    QCOMPARE(list.files.keys(), alone.keys());
    for (auto it = alone.cbegin(); it != alone.cend(); ++it)
        QVERIFY2(TestSupport::withoutOggSerials(list.files.value(it.key())) ==
                     TestSupport::withoutOggSerials(it.value()),
                 qPrintable(it.key() + " differs from its own run's"));
    QCOMPARE(list.starts, aloneStarts);
    QCOMPARE(list.results.mid(0, list.results.size() - 1), aloneResults);
    QCOMPARE(list.results.last(), QStringLiteral("6 done, 0 failed"));
}

void TestE2ESharedRuns::failuresAsAlone()
{
    // Among short good files: a picture with no sound, a file cut short, a
    // sound no decoder reads (which fails the run it shares), and text: each
    // fails or converts as it does alone, the files beside it are done.
    QTemporaryDir work;
    const QString silent = work.filePath("picture.avi"), cut = work.filePath("cut.wav"), odd = work.filePath("odd.wav"),
                  text = work.filePath("notes.wav");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=s=64x48:d=1", "-c:v", "mpeg4", silent}));
    QFile whole(inputs_[0]);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile part(cut);
    QVERIFY(part.open(QIODevice::WriteOnly));
    const QByteArray sound = whole.readAll();
    part.write(sound.left(sound.size() / 3));
    part.close();
    QByteArray unknown = sound;
    unknown[20] = 0x34; // a WAVE format tag of no codec
    unknown[21] = 0x12;
    QFile oddFile(odd);
    QVERIFY(oddFile.open(QIODevice::WriteOnly));
    oddFile.write(unknown);
    oddFile.close();
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("RIFF this is not a sound\n");
    notes.close();
    const QStringList inputs{inputs_[0], silent, inputs_[1], odd, inputs_[5], cut, text, inputs_[4], inputs_[2]};
    const Run list = convert("MP3 Sound (MP3)", inputs);
    QVERIFY2(*std::max_element(list.inputsPerRun.begin(), list.inputsPerRun.end()) > 1,
             qPrintable(QDebug::toString(list.inputsPerRun)));
    int failed = 0;
    QMap<QString, QByteArray> alone;
    QStringList aloneStarts, aloneResults;
    for (const QString &input : inputs) {
        const Run one = convert("MP3 Sound (MP3)", {input});
        failed += one.code == 0 ? 0 : 1;
        alone.insert(one.files);
        aloneStarts << one.starts;
        aloneResults << one.results;
    }
    QVERIFY2(failed >= 1, "no input failed alone");
    QCOMPARE(list.code, 1);
    QCOMPARE(list.starts, aloneStarts);
    QCOMPARE(list.results.mid(0, list.results.size() - 1), aloneResults);
    QCOMPARE(list.results.last(), QStringLiteral("%1 done, %2 failed").arg(inputs.size() - failed).arg(failed));
    QCOMPARE(list.files.keys(), alone.keys());
    for (auto it = alone.cbegin(); it != alone.cend(); ++it)
        QVERIFY2(TestSupport::withoutOggSerials(list.files.value(it.key())) ==
                     TestSupport::withoutOggSerials(it.value()),
                 qPrintable(it.key()));
}

void TestE2ESharedRuns::cancelDuringASharedRunLeavesNothing()
{
    // The shared run reads its first input at its own pace: an interrupt
    // comes while it runs, with every file of the run started.
    QTemporaryDir out;
    QFile::remove(log_);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", wrapperFolder_ + ":" + environment.value("PATH"));
    environment.insert("SLOW_SHARED_RUN", "1");
    p.setProcessEnvironment(environment);
    QStringList inputs;
    for (int i = 0; i < 4; ++i)
        inputs << inputs_[3]; // two seconds each
    p.start(TestSupport::programFolder() + "/reelwise",
            QStringList{"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), "--jobs", "1", "--"} + inputs);
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(ffmpegRuns().contains(3) || ffmpegRuns().contains(4), 20000);
    QTest::qWait(300);
    const QStringList during = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    ::kill(pid_t(p.processId()), SIGINT);
    QVERIFY(p.waitForFinished(20000));
    const QString shown = QString::fromUtf8(p.readAll());
    QCOMPARE(p.exitCode(), 2);
    QVERIFY2(during.size() >= 3, qPrintable(during.join(u' '))); // the run's files had their names
    // A file done before the run began stays; of the run's files nothing does.
    QStringList done;
    for (const QString &line : shown.split(u'\n'))
        if (line.startsWith("Done: "))
            done << QFileInfo(line.section(" -> ", 1)).fileName();
    QVERIFY2(shown.count("Cancelled: ") >= 3, qPrintable(shown));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), done);
    QVERIFY2(TestSupport::processesUsing(out.path()).isEmpty(),
             qPrintable(TestSupport::processesUsing(out.path()).join(u'\n')));
}

QTEST_GUILESS_MAIN(TestE2ESharedRuns)
#include "tst_e2e_sharedruns.moc"
