// SPDX-License-Identifier: GPL-3.0-or-later
// The probe's readings of files on disk: the sizes a container writes down
// against the bytes that are there (bytes written by the test), a header's
// declared length, and what demuxing a real file made by FFmpeg shows.

#include "OggDamage.h"
#include "TestSupport.h"
#include "formats/FormatTables.h"
#include "probe/ContainerFit.h"
#include "probe/DeclaredLength.h"
#include "probe/InputLength.h"
#include "probe/MediaSurvey.h"
#include "probe/TrackReferences.h"
#include "probe/Verdict.h"

#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

QByteArray le64(quint64 v)
{
    QByteArray b(8, 0);
    for (int i = 0; i < 8; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

QByteArray be64(quint64 v)
{
    QByteArray b(8, 0);
    for (int i = 0; i < 8; ++i)
        b[7 - i] = char(v >> (8 * i));
    return b;
}

const QByteArray kAsfHeaderId = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
const QByteArray kAsfDataId = QByteArray::fromHex("3626B2758E66CF11A6D900AA0062CE6C");

// An ASF file: a header object of 30 bytes, then a data object whose size
// says `dataSize`, then `held` bytes of it (its 24-byte head included).
QByteArray asf(quint64 dataSize, int held)
{
    QByteArray header = kAsfHeaderId + le64(30) + QByteArray(6, 0);
    QByteArray data = kAsfDataId + le64(dataSize) + QByteArray(qMax(0, held - 24), 'd');
    return header + data.left(held);
}

// A NUT file's end: `body` bytes, then the tail's distance back (from the
// file's end) and a checksum.
QByteArray nut(const QByteArray &body, quint64 back)
{
    return body + be64(back) + QByteArray(4, 'c');
}

const QByteArray kNutIndex = QByteArray::fromHex("4E58DD672F23E64E");

// RIFF/WAVE: 16-bit stereo at 8000 Hz (32000 bytes a second), the data
// chunk's size as given, and `held` bytes of samples.
QByteArray wave(quint32 riffSize, quint32 dataSize, int held)
{
    QByteArray fmt = "fmt " + le32(16) + QByteArray::fromHex("01000200") + le32(8000) + le32(32000) +
                     QByteArray::fromHex("04001000");
    return "RIFF" + le32(riffSize) + "WAVE" + fmt + "data" + le32(dataSize) + QByteArray(held, 0);
}

QByteArray be32(quint32 v)
{
    return be64(v).mid(4);
}

QByteArray box(const char *type, const QByteArray &body)
{
    return be32(quint32(8 + body.size())) + type + body;
}

// A track header of the given version, numbered `id`.
QByteArray trackHeader(quint32 id, int version = 0)
{
    const QByteArray times(version == 1 ? 16 : 8, 0);
    return box("tkhd", QByteArray(1, char(version)) + QByteArray(3, 0) + times + be32(id) + QByteArray(60, 0));
}

// A track numbered `id` whose reference box lists `refers` as chapters.
QByteArray track(quint32 id, QList<quint32> refers = {}, int version = 0)
{
    QByteArray body = trackHeader(id, version);
    if (!refers.isEmpty()) {
        QByteArray ids;
        for (const quint32 r : refers)
            ids += be32(r);
        body += box("tref", box("chap", ids));
    }
    return box("trak", body + box("mdia", QByteArray(16, 0)));
}

QByteArray movie(const QByteArray &tracks)
{
    return box("ftyp", "M4A \0\0\0\0") + box("mdat", QByteArray(100, 's')) +
           box("moov", box("mvhd", QByteArray(100, 0)) + tracks);
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("file"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class TestProbeFiles : public QObject
{
    Q_OBJECT
private slots:
    void inputLength_data();
    void inputLength();
    void containerFit_data();
    void containerFit();
    void declaredLength_data();
    void declaredLength();
    void trackReferences_data();
    void trackReferences();
    void chaptersFromFfmpeg_data();
    void chaptersFromFfmpeg();
    void repeatedTimestamps_data();
    void repeatedTimestamps();
    void fromHeaderAsDecoded_data();
    void fromHeaderAsDecoded();
    void decodedSoundLength_data();
    void decodedSoundLength();
    void soundThatStartsDamaged_data();
    void soundThatStartsDamaged();
};

void TestProbeFiles::inputLength_data()
{
    // Files of 3 s made by FFmpeg: headers that name every stream and a
    // length, and ones whose streams or length only the packets tell.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("sound");
    const QStringList both{"-c:v", "mpeg4", "-c:a", "mp2"};
    QTest::newRow("WAVE") << "a.wav" << QStringList{"-vn"} << false << true;
    QTest::newRow("AVI") << "a.avi" << both << true << true;
    QTest::newRow("Matroska, a picture alone") << "a.mkv" << QStringList{"-an", "-c:v", "mpeg4"} << true << false;
    QTest::newRow("MP3 with no length in its header")
        << "a.mp3" << QStringList{"-vn", "-c:a", "libmp3lame", "-write_xing", "0"} << false << true;
    QTest::newRow("MPEG transport stream") << "a.ts" << both << true << true;
    QTest::newRow("FLV") << "a.flv" << QStringList{"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"} << true << true;
}

void TestProbeFiles::inputLength()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(bool, picture);
    QFETCH(bool, sound);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QCOMPARE(TestSupport::runProgram("ffmpeg", QStringList{"-v", "error", "-nostdin", "-f", "lavfi", "-i",
                                                           "testsrc=size=160x120:rate=25:d=3", "-f", "lavfi", "-i",
                                                           "sine=sample_rate=44100:d=3"} +
                                                   options + QStringList{"-t", "3", path}),
             0);
    const std::optional<InputLength> length =
        readInputLength("file:" + path.toStdString(), std::string(formats::inputFormatWhitelist()));
    QVERIFY(length);
    QVERIFY2(std::abs(length->seconds - 3.0) < 0.1, qPrintable(QString::number(length->seconds)));
    QCOMPARE(length->picture, picture);
    QCOMPARE(length->sound, sound);
}

void TestProbeFiles::containerFit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("demuxer");
    QTest::addColumn<bool>("cut");
    QTest::newRow("asf ends with its data") << asf(1000, 1000) << "asf" << false;
    QTest::newRow("asf a byte short") << asf(1000, 999) << "asf" << true;
    QTest::newRow("asf with bytes after its data") << asf(1000, 1000) + QByteArray(50, 'i') << "asf" << false;
    QTest::newRow("asf data size left open") << asf(0, 500) << "asf" << false;
    QTest::newRow("asf cut inside its header") << (kAsfHeaderId + le64(4000) + QByteArray(100, 0)) << "asf" << true;
    const QByteArray body = QByteArray(200, 'p') + kNutIndex + QByteArray(40, 'x');
    // The index starts 48 bytes before the tail, and the tail is 12 bytes.
    QTest::newRow("nut tail points at its index") << nut(body, 60) << "nut" << false;
    QTest::newRow("nut tail points a byte off") << nut(body, 61) << "nut" << true;
    QTest::newRow("nut tail points nowhere") << nut(body, 120) << "nut" << true;
    QTest::newRow("nut tail points before the file") << nut(body, 1000) << "nut" << true;
    QTest::newRow("nut tail zero") << nut(body, 0) << "nut" << true;
    QTest::newRow("nut shorter than a tail") << QByteArray("nut") << "nut" << true;
    QTest::newRow("other formats are not judged") << asf(1000, 10) << "matroska" << false;
}

void TestProbeFiles::containerFit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, demuxer);
    QFETCH(bool, cut);
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    QVERIFY(!path.isEmpty());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const bool found = breaksOffInsideContainerPacket(fd, demuxer.toStdString());
    ::close(fd);
    QCOMPARE(found, cut);
}

void TestProbeFiles::declaredLength_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("seconds"); // negative: no length declared
    QTest::newRow("whole") << wave(36 + 64000, 64000, 64000) << 2.0;
    QTest::newRow("cut: the header still says 2 s") << wave(36 + 64000, 64000, 100) << 2.0;
    // A stream written as it goes leaves its sizes open.
    QTest::newRow("data size open") << wave(36 + 64000, 0xFFFFFFFFu, 64000) << -1.0;
    QTest::newRow("both sizes open") << wave(0xFFFFFFFFu, 0xFFFFFFFFu, 64000) << -1.0;
    QTest::newRow("data size zero") << wave(36, 0, 0) << -1.0;
    QTest::newRow("not RIFF") << QByteArray(64, 'x') << -1.0;
}

void TestProbeFiles::declaredLength()
{
    QFETCH(QByteArray, bytes);
    QFETCH(double, seconds);
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    QVERIFY(!path.isEmpty());
    const std::optional<double> length = declaredByHeader(path.toStdString());
    QCOMPARE(length.has_value(), seconds >= 0);
    if (length)
        QCOMPARE(*length, seconds);
}

void TestProbeFiles::trackReferences_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("missing");
    QTest::newRow("no references") << movie(track(1)) << false;
    QTest::newRow("chapters in a track that is there") << movie(track(1, {2}) + track(2)) << false;
    QTest::newRow("chapters in a track that is not") << movie(track(1, {3}) + track(2)) << true;
    QTest::newRow("chapters in track zero") << movie(track(1, {0})) << true;
    QTest::newRow("one of two references missing") << movie(track(1, {2, 4}) + track(2)) << true;
    QTest::newRow("version 1 track header") << movie(track(1, {2}, 1) + track(2, {}, 1)) << false;
    QTest::newRow("version 1, missing") << movie(track(1, {5}, 1) + track(2, {}, 1)) << true;
    QTest::newRow("no movie box") << box("ftyp", "isom") + box("mdat", "x") << false;
    QTest::newRow("not this family") << QByteArray("\x1a\x45\xdf\xa3 a Matroska file") << false;
}

void TestProbeFiles::trackReferences()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, missing);
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    QVERIFY(!path.isEmpty());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const bool found = refersToMissingTrack(fd);
    ::close(fd);
    QCOMPARE(found, missing);
}

// FFmpeg's MP4 muxer writes a chapter reference and leaves out the chapter
// track when no chapter has a title; with titles it writes both.
void TestProbeFiles::chaptersFromFfmpeg_data()
{
    QTest::addColumn<QString>("titles"); // as the chapters' metadata lines say
    QTest::addColumn<bool>("missing");
    QTest::newRow("titled") << "title=One" << false;
    QTest::newRow("untitled") << "" << true;
}

void TestProbeFiles::chaptersFromFfmpeg()
{
    QFETCH(QString, titles);
    QFETCH(bool, missing);
    QTemporaryDir dir;
    QFile chapters(dir.filePath("chapters.txt"));
    QVERIFY(chapters.open(QIODevice::WriteOnly));
    for (const int start : {0, 1000})
        chapters.write(QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\n%3\n")
                           .arg(start)
                           .arg(start + 1000)
                           .arg(titles)
                           .prepend(start == 0 ? ";FFMETADATA1\n" : "")
                           .toUtf8());
    chapters.close();
    const QString path = dir.filePath("sound.m4a");
    QByteArray log;
    const int code =
        TestSupport::runProgram(QStringLiteral("ffmpeg"),
                                {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i", "sine=duration=2", "-i",
                                 chapters.fileName(), "-map", "0", "-map_chapters", "1", "-c:a", "aac", "file:" + path},
                                &log);
    QVERIFY2(code == 0, log.constData());
    const MediaSurvey survey = surveyMedia(path.toStdString());
    QCOMPARE(QString::fromStdString(survey.error), QString());
    QCOMPARE(survey.missingTrackReference, missing);
}

// A stream whose decoding times repeat one is what players stumble over, as
// they do over one that goes back; FFmpeg's Matroska muxer writes a repeated
// time when told to. So is one whose times put two pictures on one frame of
// the rate it declares: an odd rate in ASF's milliseconds is read back as the
// standard rate nearest it.
void TestProbeFiles::repeatedTimestamps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("timestamps"); // setts's expression
    QTest::addColumn<bool>("increasing");
    QTest::addColumn<double>("brokenAt");
    QTest::newRow("clean") << "clip.mkv"
                           << "mpeg4"
                           << "10"
                           << "TS" << true << 0.0;
    QTest::newRow("one repeated") << "clip.mkv"
                                  << "mpeg4"
                                  << "10"
                                  << "if(eq(N\\,5)\\,PREV_OUTPTS\\,TS)" << false << 0.4;
    QTest::newRow("an odd rate in milliseconds") << "clip.mkv"
                                                 << "mpeg4"
                                                 << "30.12"
                                                 << "TS" << true << 0.0;
    // Matroska keeps presentation times only: the first frames of a
    // reordered stream have no decoding time to compare.
    QTest::newRow("B-frames in Matroska") << "clip.mkv"
                                          << "libx264"
                                          << "30000/1001"
                                          << "TS" << true << 0.0;
    QTest::newRow("an odd rate in ASF") << "clip.wmv"
                                        << "wmv2"
                                        << "30.12"
                                        << "TS" << false << 4.183;
    QTest::newRow("a whole rate in ASF") << "clip.wmv"
                                         << "wmv2"
                                         << "30"
                                         << "TS" << true << 0.0;
    QTest::newRow("an NTSC rate in ASF") << "clip.wmv"
                                         << "wmv2"
                                         << "30000/1001"
                                         << "TS" << true << 0.0;
}

void TestProbeFiles::repeatedTimestamps()
{
    QFETCH(QString, name);
    QFETCH(QString, codec);
    QFETCH(QString, rate);
    QFETCH(QString, timestamps);
    QFETCH(bool, increasing);
    QFETCH(double, brokenAt);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QByteArray log;
    const int code = TestSupport::runProgram(QStringLiteral("ffmpeg"),
                                             {"-nostdin", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                                              "testsrc=size=64x48:rate=" + rate, "-t", "10", "-c:v", codec, "-bsf:v",
                                              "setts=ts=" + timestamps, "file:" + path},
                                             &log);
    QVERIFY2(code == 0, log.constData());
    // An output's check reads the streams from the header where it can: the
    // same frames, the same rate.
    for (const StreamInfo info : {StreamInfo::Decoded, StreamInfo::FromHeader}) {
        const MediaSurvey survey = surveyMedia(path.toStdString(), info);
        QCOMPARE(QString::fromStdString(survey.error), QString());
        QVERIFY(survey.picture());
        QVERIFY(survey.picture()->packets >= 100);
        QCOMPARE(survey.picture()->increasing, increasing);
        QCOMPARE(survey.picture()->firstBackwardsAt, brokenAt);
    }
}

// What the output's check reads without decoding: every stream as decoding
// finds it, in each container the profiles write.
void TestProbeFiles::fromHeaderAsDecoded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    const struct {
        const char *name;
        const char *options;
    } rows[] = {
        {"sound.mp3", "-vn -c:a libmp3lame"},
        {"sound.m4a", "-vn -c:a aac"},
        {"sound.wav", "-vn"},
        {"sound.flac", "-vn"},
        {"sound.opus", "-vn -c:a libopus"},
        {"clip.mp4", "-c:v libx264 -c:a aac"},
        {"clip.webm", "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus"},
        {"clip.avi", "-c:v mpeg4 -c:a libmp3lame"},
        {"clip.flv", "-c:v flv -c:a libmp3lame"},
        {"clip.wmv", "-c:v wmv2 -c:a wmav2"},
        {"clip.gif", "-an"},
        {"clip.3gp", "-c:v h263 -s 176x144 -c:a aac -ar 8000 -ac 1"},
        {"clip.rm", "-c:v rv10 -c:a ac3"},
        {"clip.mpg", "-c:v mpeg1video -c:a mp2"},
        {"clip.mkv", "-c:v libx264 -c:a aac"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.name << QString::fromLatin1(row.options).split(u' ');
}

void TestProbeFiles::fromHeaderAsDecoded()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QByteArray log;
    const int code = TestSupport::runProgram(QStringLiteral("ffmpeg"),
                                             QStringList{"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                                         "testsrc=size=176x144:rate=25:d=2", "-f", "lavfi", "-i",
                                                         "sine=d=2", "-shortest"} +
                                                 options + QStringList{"file:" + path},
                                             &log);
    QVERIFY2(code == 0, log.constData());
    const MediaSurvey decoded = surveyMedia(path.toStdString(), StreamInfo::Decoded);
    const MediaSurvey fromHeader = surveyMedia(path.toStdString(), StreamInfo::FromHeader);
    QCOMPARE(QString::fromStdString(fromHeader.error), QString());
    QVERIFY(!decoded.streams.empty());
    QCOMPARE(fromHeader.streams.size(), decoded.streams.size());
    QCOMPARE(fromHeader.bestPicture, decoded.bestPicture);
    QCOMPARE(fromHeader.bestSound, decoded.bestSound);
    QCOMPARE(fromHeader.timelessFormat, decoded.timelessFormat);
    QCOMPARE(fromHeader.brokenOff, decoded.brokenOff);
    for (size_t i = 0; i < decoded.streams.size(); ++i) {
        const StreamSurvey &a = decoded.streams[i], &b = fromHeader.streams[i];
        QCOMPARE(int(b.kind), int(a.kind));
        QCOMPARE(b.packets, a.packets);
        QCOMPARE(b.start, a.start);
        QCOMPARE(b.end, a.end);
        QCOMPARE(b.increasing, a.increasing);
        QCOMPARE(b.holeSeconds, a.holeSeconds);
    }
}

// Sound formats whose packets may misstate their length: each lasts as
// long as it decodes (4.1234 s of sine, to within one of its frames).
void TestProbeFiles::decodedSoundLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("encoding");
    QTest::addColumn<double>("decoded"); // seconds, as "ffmpeg -i FILE -f null -" counts the samples
    // RealAudio 1.0 stamps every packet with the same time.
    QTest::newRow("RealAudio 1.0") << "a.ra" << QStringList{"-ar", "8000", "-c:a", "real_144"} << 4.16;
    // The others' packets tell the truth: decoding them would cost for nothing.
    QTest::newRow("TTA") << "a.tta" << QStringList{"-c:a", "tta"} << 4.1234;
    QTest::newRow("Speex") << "a.spx" << QStringList{"-ar", "16000", "-c:a", "libspeex"} << 4.14;
    QTest::newRow("AMR") << "a.amr" << QStringList{"-ar", "8000", "-c:a", "libopencore_amrnb", "-b:a", "12.2k"} << 4.14;
}

void TestProbeFiles::decodedSoundLength()
{
    QFETCH(QString, name);
    QFETCH(QStringList, encoding);
    QFETCH(double, decoded);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QByteArray log;
    const int code = TestSupport::runProgram(QStringLiteral("ffmpeg"),
                                             QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-f",
                                                         "lavfi", "-i", "sine=f=440:sample_rate=44100:duration=4.1234"}
                                                 << encoding << "file:" + path,
                                             &log);
    QVERIFY2(code == 0, log.constData());
    const MediaSurvey survey = surveyMedia(path.toStdString());
    QCOMPARE(QString::fromStdString(survey.error), QString());
    QVERIFY(survey.sound());
    QVERIFY2(std::abs(survey.sound()->length() - decoded) < 0.001,
             qPrintable(QString::number(survey.sound()->length())));
}

// Sound whose first packets do not decode: where the first that does starts.
void TestProbeFiles::soundThatStartsDamaged_data()
{
    QTest::addColumn<double>("spoiled"); // seconds of pages spoiled, 0: none
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("whole") << 0.0 << false << "";
    // A page holds a second of Opus: the first two are spoiled (FFmpeg's
    // Opus starts 6.5 ms early, for the encoder's priming).
    QTest::newRow("spoiled start") << 2.5 << true << "undecodable sound 1.993";
    QTest::newRow("spoiled start, longer") << 4.3 << true << "undecodable sound 3.994";
}

void TestProbeFiles::soundThatStartsDamaged()
{
    QFETCH(double, spoiled);
    QFETCH(bool, late);
    QFETCH(QString, verdict);
    QTemporaryDir dir;
    const QString whole = dir.filePath("whole.ogv");
    QByteArray log;
    const int code = TestSupport::runProgram(
        QStringLiteral("ffmpeg"),
        {"-nostdin", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=15", "-f",
         "lavfi", "-i", "sine=sample_rate=48000", "-t", "8", "-c:v", "libtheora", "-c:a", "libopus", "file:" + whole},
        &log);
    QVERIFY2(code == 0, log.constData());
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = spoiled > 0 ? OggDamage::spoilOpusStart(file.readAll(), spoiled) : file.readAll();
    QVERIFY(!bytes.isEmpty());
    const MediaSurvey survey = surveyMedia(writeFile(dir, bytes).toStdString());
    QCOMPARE(QString::fromStdString(survey.error), QString());
    QVERIFY(survey.sound());
    QCOMPARE(survey.sound()->decodesFrom.has_value(), late);
    QVERIFY(!survey.brokenOff);
    QCOMPARE(QString::fromStdString(judgeInput(survey)), verdict);
}

QTEST_GUILESS_MAIN(TestProbeFiles)
#include "tst_probefiles.moc"
