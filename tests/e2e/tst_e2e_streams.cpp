// SPDX-License-Identifier: GPL-3.0-or-later
// Which streams a conversion takes, what music keeps, and the reasons a run
// on an unusable input gives: the real program, the real adapter and FFmpeg
// on files made here with FFmpeg, checked with ffprobe.

#include "TestSupport.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Tags of the file and of its sound stream (Ogg keeps them on the stream),
// with names in lower case.
QMap<QString, QString> tagsOf(const QJsonObject &root)
{
    // The file's tags go in first and those of the sound streams after them, so a stream's value
    // replaces the file's where both have the same name.
    QMap<QString, QString> tags;
    auto take = [&](const QJsonObject &o) {
        // Containers differ in the case of tag names, as with "TITLE" and "title"; one case lets
        // the tests look each up by a single name.
        for (auto it = o.begin(); it != o.end(); ++it)
            tags[it.key().toLower()] = it.value().toString();
    };
    take(root["format"].toObject()["tags"].toObject());
    for (const QJsonValue &s : root["streams"].toArray())
        if (s.toObject()["codec_type"] == "audio")
            take(s.toObject()["tags"].toObject());
    return tags;
}

// FFmpeg shows a cover as a video stream with the attached_pic flag set. A missing flag reads as
// 0, so an ordinary picture stream does not count.
bool hasCover(const QJsonObject &root)
{
    for (const QJsonValue &s : root["streams"].toArray())
        if (s.toObject()["disposition"].toObject()["attached_pic"].toInt())
            return true;
    return false;
}

// Returns FFmpeg's exit code, 0 for success. The output path comes last in the arguments, and an
// existing file there is overwritten without a question.
int makeFile(const QStringList &args)
{
    return TestSupport::runProgram(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + args);
}

} // namespace

class TestE2EStreams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void musicKeepsTagsAndCover_data();
    void musicKeepsTagsAndCover();
    void theDefaultFlaggedStreamsAreConverted_data();
    void theDefaultFlaggedStreamsAreConverted();
    void layoutsEveryEncoderTakes_data();
    void layoutsEveryEncoderTakes();
    void unusableInputsNameTheCause_data();
    void unusableInputsNameTheCause();
    void aProgramStreamWithoutTimestamps();
    void cleanWhereThePlayersStumbled_data();
    void cleanWhereThePlayersStumbled();

private:
    int convert(const QString &profile, const QString &input, QString *output, QString *text);

    QTemporaryDir dir_;
    // The index into twoOfEach_ is the number of the stream that carries the default flag: 0 for
    // the first of each kind, 1 for the second.
    QString music_, twoOfEach_[2], soundOnly_, pictureOnly_;
};

int TestE2EStreams::convert(const QString &profile, const QString &input, QString *output, QString *text)
{
    const QString folder = dir_.filePath(QStringLiteral("out-%1").arg(QRandomGenerator::global()->generate()));
    QDir().mkpath(folder);
    QByteArray said;
    const int code = TestSupport::reelwise({"--profile", profile, "--output-dir", folder, input}, &said);
    *text = QString::fromUtf8(said);
    const QStringList made = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    *output = made.size() == 1 ? QDir(folder).filePath(made.first()) : QString();
    if (code != 0 && !made.isEmpty())
        *text += QStringLiteral("\n(left behind: %1)").arg(made.join(u' '));
    return code;
}

void TestE2EStreams::initTestCase()
{
    QVERIFY(dir_.isValid());
    // A tagged song with a JPEG cover.
    music_ = dir_.filePath("song.mp3");
    // The first input gives 3 s of sound. From the second a single 96x96 frame is taken and
    // flagged as an attached picture, which makes it a cover and not a video track.
    QCOMPARE(makeFile({"-f",
                       "lavfi",
                       "-i",
                       "sine=frequency=330:duration=3",
                       "-f",
                       "lavfi",
                       "-i",
                       "testsrc=size=96x96:duration=1",
                       "-map",
                       "0",
                       "-map",
                       "1",
                       "-frames:v",
                       "1",
                       "-c:v",
                       "mjpeg",
                       "-disposition:v",
                       "attached_pic",
                       "-c:a",
                       "libmp3lame",
                       "-metadata",
                       "title=Blue Tune",
                       "-metadata",
                       "artist=The Testers",
                       "-metadata",
                       "album=Clips",
                       "-metadata",
                       "track=7",
                       "-metadata",
                       "date=2019",
                       music_}),
             0);
    // Two pictures and two sounds of different sizes and rates, so the
    // output shows which it took; the default flag on the second, or on the first.
    for (int flagged : {0, 1}) {
        // A reference, so the path assigned below lands in the member that the tests use later.
        QString &path = twoOfEach_[flagged];
        path = dir_.filePath(QStringLiteral("two-of-each-%1.mkv").arg(flagged));
        // These are FFmpeg stream specifiers: with flagged = 1 the options become
        // "-disposition:v:1 default" and "-disposition:a:1 default".
        const QString v = QStringLiteral("v:%1").arg(flagged), a = QStringLiteral("a:%1").arg(flagged);
        // The first pair is 160x120 and 22050 Hz for 2 s, the second 320x240 and 48000 Hz for 4 s.
        // The disposition options first clear the flag on all streams and then set it on one of
        // each kind; the order counts, since the last option that matches a stream wins.
        QCOMPARE(makeFile({"-f",
                           "lavfi",
                           "-i",
                           "testsrc=size=160x120:rate=25:duration=2",
                           "-f",
                           "lavfi",
                           "-i",
                           "testsrc2=size=320x240:rate=25:duration=4",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=300:sample_rate=22050:duration=2",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=600:sample_rate=48000:duration=4",
                           "-map",
                           "0",
                           "-map",
                           "1",
                           "-map",
                           "2",
                           "-map",
                           "3",
                           "-c:v",
                           "mpeg4",
                           "-c:a",
                           "pcm_s16le",
                           "-disposition:v",
                           "0",
                           "-disposition:a",
                           "0",
                           "-disposition:" + v,
                           "default",
                           "-disposition:" + a,
                           "default",
                           path}),
                 0);
    }
    soundOnly_ = dir_.filePath("speech.wav");
    QCOMPARE(makeFile({"-f", "lavfi", "-i", "sine=duration=2", soundOnly_}), 0);
    pictureOnly_ = dir_.filePath("picture.mp4");
    // This file has an AAC sound track next to its picture. It serves as the whole MP4 from which
    // the cut copy is made.
    QCOMPARE(makeFile({"-f", "lavfi", "-i", "testsrc=size=160x120:duration=6", "-f", "lavfi", "-i", "sine=duration=6",
                       "-c:v", "libx264", "-c:a", "aac", pictureOnly_}),
             0);
}

// The cover column is compared in both directions: the WAVE row demands that no cover appears in
// the output, and the others demand that one does.
void TestE2EStreams::musicKeepsTagsAndCover_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("cover"); // the container has a place for it
    QTest::newRow("MP3") << "MP3 Sound (MP3)" << true;
    QTest::newRow("iPod Nano") << "iPOD Nano (MP3)" << true;
    QTest::newRow("M4A") << "M4A Sound (AAC)" << true;
    QTest::newRow("FLAC") << "FLAC Sound (Lossless)" << true;
    QTest::newRow("Opus") << "Opus Sound (OPUS)" << true;
    // The tags are still expected here; only the cover has to be absent.
    QTest::newRow("WAVE") << "WAVE Sound (WAV)" << false;
}

void TestE2EStreams::musicKeepsTagsAndCover()
{
    QFETCH(QString, profile);
    QFETCH(bool, cover);
    QString output, text;
    QCOMPARE(convert(profile, music_, &output, &text), 0);
    QVERIFY2(!output.isEmpty(), qPrintable(text));
    const QJsonObject root = TestSupport::probeJson(output);
    const QMap<QString, QString> tags = tagsOf(root);
    QCOMPARE(tags.value("title"), QStringLiteral("Blue Tune"));
    QCOMPARE(tags.value("artist"), QStringLiteral("The Testers"));
    QCOMPARE(tags.value("album"), QStringLiteral("Clips"));
    QVERIFY2(tags.value("track").startsWith(u'7'), qPrintable(tags.value("track")));
    QVERIFY2(tags.value("date").startsWith(QLatin1String("2019")), qPrintable(tags.value("date")));
    QCOMPARE(hasCover(root), cover);
}

// The expected width and rate are those of the flagged pair made in initTestCase(): 160 and 22050
// for index 0, 320 and 48000 for index 1. These profiles leave size and rate alone, so the numbers
// identify the source stream.
void TestE2EStreams::theDefaultFlaggedStreamsAreConverted_data()
{
    QTest::addColumn<int>("flagged"); // which of the two of each kind
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("width"); // of the picture taken; 0: a sound profile
    QTest::addColumn<int>("sampleRate");
    QTest::newRow("second flagged, a video profile keeping size and rate")
        << 1 << "WMV(WindowsMedia-Best Quality)" << 320 << 48000;
    QTest::newRow("first flagged, a video profile") << 0 << "WMV(WindowsMedia-Best Quality)" << 160 << 22050;
    QTest::newRow("second flagged, a sound profile") << 1 << "FLAC Sound (Lossless)" << 0 << 48000;
    QTest::newRow("first flagged, a sound profile") << 0 << "FLAC Sound (Lossless)" << 0 << 22050;
}

void TestE2EStreams::theDefaultFlaggedStreamsAreConverted()
{
    QFETCH(int, flagged);
    QFETCH(QString, profile);
    QFETCH(int, width);
    QFETCH(int, sampleRate);
    QString output, text;
    // The check compares with the same streams: lengths of 2 s and 4 s would
    // fail it if the encoder took one and the check the other.
    QCOMPARE(convert(profile, twoOfEach_[flagged], &output, &text), 0);
    QVERIFY2(!output.isEmpty(), qPrintable(text));
    int pictures = 0, sounds = 0;
    for (const QJsonValue &v : TestSupport::probeJson(output)["streams"].toArray()) {
        const QJsonObject s = v.toObject();
        if (s["codec_type"] == "video") {
            ++pictures;
            QCOMPARE(s["width"].toInt(), width);
        } else if (s["codec_type"] == "audio") {
            ++sounds;
            QCOMPARE(s["sample_rate"].toString().toInt(), sampleRate);
        }
    }
    QCOMPARE(pictures, width ? 1 : 0);
    QCOMPARE(sounds, 1);
}

// Three channels as a 2.1 WAVE labels them, and as an AU file leaves them
// unlabelled; one channel as TTA and Speex leave it unlabelled, which AAC
// refuses: encoders that refuse layouts they do not know still get sound,
// and a layout an encoder takes stays as it is.
void TestE2EStreams::layoutsEveryEncoderTakes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("make"); // FFmpeg's options for the input; empty: three tones
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("layout"); // the output's; empty: not compared
    QTest::newRow("2.1 to Opus") << "three.wav" << QStringList{} << "Opus Sound (OPUS)" << 2 << "";
    QTest::newRow("unlabelled three to Opus") << "three.au" << QStringList{} << "Opus Sound (OPUS)" << 3 << "";
    QTest::newRow("2.1 to FLAC") << "three.wav" << QStringList{} << "FLAC Sound (Lossless)" << 3 << "";
    QTest::newRow("2.1 to M4A stays 2.1") << "three.wav" << QStringList{} << "M4A Sound (AAC)" << 3 << "2.1";
    const QStringList tone{"-f", "lavfi", "-i", "sine=frequency=300:duration=2"};
    QTest::newRow("unlabelled mono (TTA) to M4A")
        << "mono.tta" << tone + QStringList{"-ac", "1", "-c:a", "tta"} << "M4A Sound (AAC)" << 1 << "mono";
    QTest::newRow("unlabelled mono (Speex) to M4A")
        << "mono.spx" << tone + QStringList{"-ac", "1", "-ar", "16000", "-c:a", "libspeex"} << "M4A Sound (AAC)" << 1
        << "mono";
    // AAC writes it with a channel configuration of its own, which reads back
    // as six channels unnamed: kept, not mixed down.
    QTest::newRow("5.1 (side) to M4A keeps its six")
        << "side.wav" << tone + QStringList{"-af", "aformat=channel_layouts=5.1(side)", "-c:a", "pcm_s16le"}
        << "M4A Sound (AAC)" << 6 << "";
}

void TestE2EStreams::layoutsEveryEncoderTakes()
{
    QFETCH(QString, name);
    QFETCH(QStringList, make);
    QFETCH(QString, profile);
    QFETCH(int, channels);
    QFETCH(QString, layout);
    const QString input = dir_.filePath(name);
    if (make.isEmpty())
        make = QStringList{"-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=300:duration=2",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=500:duration=2",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=700:duration=2",
                           "-filter_complex",
                           "[0][1][2]amerge=inputs=3",
                           "-c:a",
                           name.endsWith(".au") ? "pcm_s16be" : "pcm_s16le"};
    if (!QFileInfo::exists(input))
        QCOMPARE(makeFile(make << input), 0);
    QString output, text;
    QCOMPARE(convert(profile, input, &output, &text), 0);
    QVERIFY2(!output.isEmpty(), qPrintable(text));
    const QJsonArray streams = TestSupport::probeJson(output)["streams"].toArray();
    QCOMPARE(streams.size(), 1);
    QCOMPARE(streams[0].toObject()["channels"].toInt(), channels);
    if (!layout.isEmpty())
        QCOMPARE(streams[0].toObject()["channel_layout"].toString(), layout);
}

// The reason is searched for within the program's text, so it has to match the wording up to its
// last character but may have other output around it.
void TestE2EStreams::unusableInputsNameTheCause_data()
{
    QTest::addColumn<QString>("profile");
    // The value is a key that the test branches on: "sound" and "silent" stand for intact files
    // that lack one kind of stream, the others for damaged copies or plain text.
    QTest::addColumn<QString>("input"); // how the input is made from a whole file
    QTest::addColumn<QString>("reason");
    QTest::newRow("a picture profile on sound alone") << "Zune MPEG-4 Video"
                                                      << "sound"
                                                      << "Conversion failed: The input has no picture";
    QTest::newRow("a sound profile on a picture without sound") << "MP3 Sound (MP3)"
                                                                << "silent"
                                                                << "Conversion failed: The input has no sound";
    QTest::newRow("an MP4 cut before its index") << "Zune MPEG-4 Video"
                                                 << "cut-mp4"
                                                 << "Conversion failed: the input is damaged: moov atom not found";
    QTest::newRow("a Matroska file cut inside its header")
        << "MP4 Video (H.264/AAC)"
        << "cut-mkv"
        << "Conversion failed: the input is damaged: File ended prematurely";
    QTest::newRow("text named like Matroska") << "MP4 Video (H.264/AAC)"
                                              << "text-mkv"
                                              << "Conversion failed: the input's format is not one FFmpeg reads";
    QTest::newRow("text named like AVI") << "MP4 Video (H.264/AAC)"
                                         << "text-avi"
                                         << "Conversion failed: the input's format is not one FFmpeg reads";
}

void TestE2EStreams::unusableInputsNameTheCause()
{
    QFETCH(QString, profile);
    QFETCH(QString, input);
    QFETCH(QString, reason);
    QString path;
    if (input == "sound") {
        path = soundOnly_;
    } else if (input == "silent") {
        path = dir_.filePath("silent.avi");
        // The only source is a picture generator, so the file is whole but has no sound stream.
        QCOMPARE(makeFile({"-f", "lavfi", "-i", "testsrc=duration=1", path}), 0);
    } else {
        // Damaged copies, byte for byte from whole files.
        QFile whole(input == "cut-mp4" ? pictureOnly_ : twoOfEach_[0]);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QByteArray bytes = whole.readAll();
        // The damage differs by case: half of the MP4 loses the index at its end, 100 bytes of the
        // Matroska file end inside its header, and the text is 32 bytes repeated 2000 times, which
        // gives 64000 bytes with no media in them.
        if (input == "cut-mp4")
            bytes.truncate(bytes.size() / 2); // the index is written last
        else if (input == "cut-mkv")
            bytes.truncate(100);
        else
            bytes = QByteArray("These are words, not a picture.\n").repeated(2000);
        // The extension names the format the file pretends to be: "text-avi" becomes text-avi.avi,
        // and both the cut Matroska file and the other text end in .mkv.
        path = dir_.filePath(input + (input == "cut-mp4" ? ".mp4" : input == "text-avi" ? ".avi" : ".mkv"));
        // Lives only in this block, so the file is flushed and closed before convert() hands it to
        // the program.
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes);
    }
    QString output, text;
    // A failed conversion exits with 1, and the cause has to be in the text as well.
    QCOMPARE(convert(profile, path, &output, &text), 1);
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(output.isEmpty(), qPrintable(text));
}

void TestE2EStreams::aProgramStreamWithoutTimestamps()
{
    // An MPEG-1 program stream whose packets carry no times at all, as some
    // real ones do: FFmpeg times them by their durations, and the check must
    // measure the input the same way, not call it 0 s long.
    const QString made = dir_.filePath("timed.mpg"), path = dir_.filePath("timeless.mpg");
    QCOMPARE(makeFile({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v", "mpeg1video", "-f",
                       "mpeg", made}),
             0);
    QFile in(made);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // Each picture packet's time stamps become stuffing bytes of the same length.
    int cleared = 0;
    for (qsizetype at = 0; (at = bytes.indexOf(QByteArray("\x00\x00\x01\xe0", 4), at)) >= 0; at += 4) {
        qsizetype i = at + 6;
        while (i < bytes.size() && quint8(bytes[i]) == 0xff)
            ++i;
        if (i + 2 < bytes.size() && (quint8(bytes[i]) & 0xc0) == 0x40)
            i += 2; // buffer size
        const int fields = (quint8(bytes[i]) & 0xf0) == 0x20 ? 5 : (quint8(bytes[i]) & 0xf0) == 0x30 ? 10 : 0;
        if (fields == 0 || i + fields > bytes.size())
            continue;
        bytes.replace(i, fields, QByteArray(fields - 1, char(0xff)) + char(0x0f));
        ++cleared;
    }
    QVERIFY(cleared > 0);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    QByteArray times;
    TestSupport::runProgram("ffprobe", {"-v", "error", "-show_entries", "packet=pts", "-of", "csv=p=0", path}, &times);
    QVERIFY2(times.contains("N/A") && !times.contains('0') && !times.contains('1'), times.constData()); // every one N/A

    QString output, text;
    QCOMPARE(convert("MP4 Video (H.264/AAC)", path, &output, &text), 0);
    QVERIFY2(text.contains("Done: "), qPrintable(text));
    const double length = TestSupport::probeDuration(output);
    QVERIFY2(qAbs(length - 2.0) < 0.2, qPrintable(QString::number(length)));
}

// Inputs whose outputs once read back with repeated times, a chapter list
// pointing nowhere or a last picture cut short: each now converts to a file a
// full decode finds nothing wrong with, every picture where the input has it.
void TestE2EStreams::cleanWhereThePlayersStumbled_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("make"); // FFmpeg's options for the input
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cuePoints"); // a WAVE cue chunk of two points added
    QTest::newRow("an odd rate in milliseconds to WMV")
        << "WMV(WindowsMedia-Compatible)"
        << QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=30.12:duration=10", "-c:v", "mpeg4"} << "odd.mkv"
        << false;
    QTest::newRow("two frames at one a second to WMV")
        << "WMV(WindowsMedia-Best Quality)"
        << QStringList{"-f", "lavfi", "-i", "testsrc=size=84x34:rate=1:duration=2", "-c:v", "mpeg4"} << "two.mkv"
        << false;
    QTest::newRow("WAVE cue points to M4A")
        << "M4A Sound (AAC)" << QStringList{"-f", "lavfi", "-i", "sine=duration=3", "-c:a", "pcm_s24le"} << "organ.wav"
        << true;
}

void TestE2EStreams::cleanWhereThePlayersStumbled()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, make);
    QFETCH(QString, name);
    QFETCH(bool, cuePoints);
    const QString input = dir_.filePath(name);
    QCOMPARE(makeFile(make << input), 0);
    if (cuePoints) {
        // Two cue points without labels, as sample libraries write them.
        QFile wave(input);
        QVERIFY(wave.open(QIODevice::ReadWrite));
        QByteArray bytes = wave.readAll();
        QByteArray cue;
        QDataStream out(&cue, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint32(2);
        for (const quint32 point : {1u, 2u}) {
            const quint32 sample = (point - 1) * 44100;
            out << point << sample;
            out.writeRawData("data", 4);
            out << quint32(0) << quint32(0) << sample;
        }
        QByteArray size(4, 0);
        qToLittleEndian(quint32(cue.size()), size.data());
        bytes += "cue " + size + cue;
        qToLittleEndian(quint32(bytes.size() - 8), bytes.data() + 4);
        QVERIFY(wave.seek(0));
        QCOMPARE(wave.write(bytes), bytes.size());
        wave.close();
        QByteArray chapters;
        TestSupport::runProgram("ffprobe", {"-v", "error", "-show_chapters", "-of", "csv=p=0", input}, &chapters);
        QCOMPARE(chapters.count('\n'), 2);
    }
    QString output, text;
    QCOMPARE(convert(profile, input, &output, &text), 0);
    QVERIFY2(text.contains("Done: "), qPrintable(text));
    QByteArray errors;
    TestSupport::runProgram("ffmpeg", {"-nostdin", "-v", "error", "-i", "file:" + output, "-f", "null", "-"}, &errors);
    QVERIFY2(errors.isEmpty(), errors.constData());
    if (cuePoints)
        return;
    // The last picture's time and one frame at the rate the file declares
    // reach the input's end: a decode shows every second of it.
    auto probed = [&](const QString &entries) {
        QByteArray said;
        TestSupport::runProgram(
            "ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries", entries, "-of", "csv=p=0", output},
            &said);
        return said.trimmed();
    };
    const QByteArray declared = probed("stream=r_frame_rate");
    const QList<QByteArray> rate = declared.split('/');
    const double frame = rate.size() == 2 && rate[0].toDouble() > 0 ? rate[1].toDouble() / rate[0].toDouble() : 1;
    QVERIFY2(frame <= 0.1, declared.constData());
    double last = 0;
    for (const QByteArray &line : probed("packet=pts_time").split('\n'))
        last = qMax(last, line.toDouble());
    const double inputSeconds = name == u"two.mkv" ? 2.0 : 10.0;
    QVERIFY2(last + frame >= inputSeconds - 0.01, qPrintable(QString::number(last + frame)));
}

QTEST_GUILESS_MAIN(TestE2EStreams)
#include "tst_e2e_streams.moc"
