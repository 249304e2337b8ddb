// SPDX-License-Identifier: GPL-3.0-or-later
// What a conversion carries beyond a plain picture and sound: a picture of
// high dynamic range shown right on a standard screen, and the subtitle
// tracks and chapters of containers that hold them; the real program, the
// real adapter and FFmpeg on clips made here, checked with FFmpeg's own
// tools.

#include "TestSupport.h"

#include <QtEndian>
#include <QtTest>

#include <string_view>

namespace {

int makeFile(const QStringList &args)
{
    return TestSupport::runProgram(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + args);
}

// Three patches side by side, in 10-bit values: a dark grey (195), a light
// grey (509) and a red (400, Cr 700). Read as 8-bit standard pictures
// unchanged they come out at Y 49, Y 127 and Y 100 with Cr 175.
const QString kPatches = "nullsrc=s=320x240:r=25:d=2,format=yuv420p10le,"
                         "geq=lum='if(lt(X,106),195,if(lt(X,212),509,400))':cb=512:cr='if(lt(X,106),512,700)'";

struct Patch {
    double luma = -1, red = -1; // mean Y and mean Cr of the first frame
};

// The mean luma and Cr of a patch of the output's first frame, by its place
// across the picture (0, 1 or 2), as FFmpeg's signalstats measures them.
Patch measure(const QString &path, int patch)
{
    const QString crop = QStringLiteral("crop=iw*0.26:ih*0.8:iw*%1:ih*0.1").arg(0.03 + patch * 0.333);
    QByteArray out;
    TestSupport::runProgram("ffmpeg",
                            {"-v", "error", "-nostdin", "-i", path, "-vf", crop + ",signalstats,metadata=print:file=-",
                             "-frames:v", "1", "-f", "null", "-"},
                            &out);
    Patch p;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("lavfi.signalstats.YAVG="))
            p.luma = line.mid(23).toDouble();
        if (line.startsWith("lavfi.signalstats.VAVG="))
            p.red = line.mid(23).toDouble();
    }
    return p;
}

QByteArray box(const char *type, const QByteArray &payload)
{
    QByteArray b(4, '\0');
    qToBigEndian(quint32(8 + payload.size()), b.data());
    return b + type + payload;
}

QByteArray bigEndian(std::initializer_list<quint32> values, int bytes)
{
    QByteArray out;
    for (const quint32 v : values)
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
            out.append(char((v >> shift) & 0xff));
    return out;
}

// Puts HDR10's mastering display and light levels into an MP4's picture
// sample entry, as cameras write them and FFmpeg itself cannot: a box each
// at the entry's end, every box around it that much longer. FFmpeg writes
// the index after the media, so no sample moves.
bool addMasteringBoxes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    const QByteArray more = box("mdcv", bigEndian({13250, 34500, 7500, 3000, 34000, 16000, 15635, 16450}, 2) +
                                            bigEndian({10000000, 1}, 4)) +
                            box("clli", bigEndian({1000, 400}, 2));
    auto sizeAt = [&](qsizetype at) { return qsizetype(qFromBigEndian<quint32>(data.constData() + at)); };
    QList<qsizetype> around;
    qsizetype at = 0, end = data.size();
    for (const char *name : {"moov", "trak", "mdia", "minf", "stbl", "stsd"}) {
        while (at + 8 <= end && data.mid(at + 4, 4) != name)
            at += std::max<qsizetype>(8, sizeAt(at));
        if (at + 8 > end)
            return false;
        around.append(at);
        end = at + sizeAt(at);
        at += name == std::string_view("stsd") ? 16 : 8; // its version, flags and count
    }
    around.append(at); // the first sample entry
    data.insert(at + sizeAt(at), more);
    for (const qsizetype outer : around)
        qToBigEndian(quint32(sizeAt(outer) + more.size()), data.data() + outer);
    return file.seek(0) && file.write(data) == data.size();
}

// The HDR side data types of a stream, as ffprobe names them.
QStringList hdrSideData(const QJsonObject &stream)
{
    QStringList found;
    for (const QJsonValue &sd : stream["side_data_list"].toArray())
        if (const QString type = sd.toObject()["side_data_type"].toString();
            type == "Mastering display metadata" || type == "Content light level metadata")
            found << type;
    return found;
}

QJsonObject pictureStream(const QJsonObject &probe)
{
    for (const QJsonValue &s : probe["streams"].toArray())
        if (s.toObject()["codec_type"] == "video")
            return s.toObject();
    return {};
}

// Two subtitle files, SubRip and ASS, and two named chapters.
const char kSubRip[] = "1\n00:00:00,500 --> 00:00:01,500\nHello there\n\n"
                       "2\n00:00:02,000 --> 00:00:03,000\nSecond line\n";
const char kAss[] = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                    "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,"
                    "2,10,10,10,1\n\n[Events]\n"
                    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                    "Dialogue: 0,0:00:00.50,0:00:02.00,Default,,0,0,0,,{\\i1}Bonjour{\\i0}\n";
const char kChapters[] = ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1500\ntitle=Opening\n"
                         "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1500\nEND=3000\ntitle=Ending\n";

bool writeText(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

// The subtitle streams' codecs and languages, "codec:language" each.
QStringList subtitlesOf(const QJsonObject &probe)
{
    QStringList found;
    for (const QJsonValue &v : probe["streams"].toArray()) {
        const QJsonObject s = v.toObject();
        if (s["codec_type"] == "subtitle")
            found << s["codec_name"].toString() + ':' + s["tags"].toObject()["language"].toString();
    }
    return found;
}

QStringList chapterTitles(const QString &path)
{
    QByteArray out;
    TestSupport::runProgram("ffprobe", {"-v", "error", "-show_entries", "chapter_tags=title", "-of", "csv=p=0", path},
                            &out);
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestE2ECarried : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void highDynamicRangeToStandard_data();
    void highDynamicRangeToStandard();
    void subtitlesAndChaptersWhereTheyFit_data();
    void subtitlesAndChaptersWhereTheyFit();

private:
    int convert(const QString &profile, const QString &input, QString *output, QString *text,
                const QStringList &more = {});

    QTemporaryDir dir_;
};

int TestE2ECarried::convert(const QString &profile, const QString &input, QString *output, QString *text,
                            const QStringList &more)
{
    const QString folder = dir_.filePath(QStringLiteral("out-%1").arg(QRandomGenerator::global()->generate()));
    QDir().mkpath(folder);
    QByteArray said;
    const int code = TestSupport::reelwise(
        QStringList{"--profile", profile, "--output-dir", folder} + more + QStringList{input}, &said);
    *text = QString::fromUtf8(said);
    const QStringList made = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    *output = made.size() == 1 ? QDir(folder).filePath(made.first()) : QString();
    return code;
}

void TestE2ECarried::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The same 10-bit HEVC pictures, as a phone records them, tagged three
    // ways: PQ and HLG in BT.2020, and BT.709 of standard range.
    const struct {
        const char *name, *transfer, *primaries, *matrix;
    } clips[] = {{"pq.mp4", "smpte2084", "bt2020", "bt2020nc"},
                 {"hlg.mkv", "arib-std-b67", "bt2020", "bt2020nc"},
                 {"sdr.mp4", "bt709", "bt709", "bt709"}};
    for (const auto &c : clips)
        QCOMPARE(makeFile({"-f", "lavfi", "-i", kPatches, "-c:v", "libx265", "-x265-params", "log-level=error",
                           "-pix_fmt", "yuv420p10le", "-color_trc", c.transfer, "-color_primaries", c.primaries,
                           "-colorspace", c.matrix, dir_.filePath(c.name)}),
                 0);

    // The PQ clip as a camera writes HDR10: with its mastering display and
    // light levels beside the pictures.
    QVERIFY(QFile::copy(dir_.filePath("pq.mp4"), dir_.filePath("hdr10.mp4")));
    QVERIFY(addMasteringBoxes(dir_.filePath("hdr10.mp4")));
    QCOMPARE(hdrSideData(pictureStream(TestSupport::probeJson(dir_.filePath("hdr10.mp4")))).size(), 2);

    // A Matroska clip with two text subtitle tracks (English SubRip, French
    // ASS) and two named chapters; the same made into MP4, whose subtitles
    // are MP4's own text.
    QVERIFY(writeText(dir_.filePath("a.srt"), kSubRip));
    QVERIFY(writeText(dir_.filePath("b.ass"), kAss));
    QVERIFY(writeText(dir_.filePath("chapters.txt"), kChapters));
    QCOMPARE(makeFile({"-f",
                       "lavfi",
                       "-i",
                       "testsrc=s=160x120:r=25:d=3",
                       "-f",
                       "lavfi",
                       "-i",
                       "sine=d=3",
                       "-i",
                       dir_.filePath("a.srt"),
                       "-i",
                       dir_.filePath("b.ass"),
                       "-f",
                       "ffmetadata",
                       "-i",
                       dir_.filePath("chapters.txt"),
                       "-map",
                       "0",
                       "-map",
                       "1",
                       "-map",
                       "2",
                       "-map",
                       "3",
                       "-map_chapters",
                       "4",
                       "-metadata:s:s:0",
                       "language=eng",
                       "-metadata:s:s:1",
                       "language=fre",
                       "-c:v",
                       "mpeg4",
                       "-c:a",
                       "mp2",
                       "-c:s",
                       "copy",
                       dir_.filePath("tracks.mkv")}),
             0);
    QCOMPARE(makeFile({"-i", dir_.filePath("tracks.mkv"), "-map", "0", "-c:v", "copy", "-c:a", "aac", "-c:s",
                       "mov_text", dir_.filePath("tracks.mp4")}),
             0);
}

// PQ and HLG pictures come out in BT.709 and say so; their contrast and
// colours are those of the scene, not the flat grey of PQ values read as
// standard ones (dark patch Y 49, light Y 127, red Cr 175). A standard
// 10-bit picture comes out as it was.
void TestE2ECarried::highDynamicRangeToStandard_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("tagged"); // the container keeps colour tags
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<QStringList>("more"); // options
    QTest::newRow("PQ to MP4") << "pq.mp4"
                               << "MP4 Video (H.264/AAC)" << true << true << QStringList{};
    QTest::newRow("HLG to WebM") << "hlg.mkv"
                                 << "WebM Video (VP9/Opus)" << true << true << QStringList{};
    QTest::newRow("PQ to AVI") << "pq.mp4"
                               << "AVI (MPEG4-XviD-Compatible)" << false << true << QStringList{};
    QTest::newRow("HLG at a device's size") << "hlg.mkv"
                                            << "Sony PSP (Normal)" << false << true << QStringList{};
    QTest::newRow("HDR10 to MP4") << "hdr10.mp4"
                                  << "MP4 Video (H.264/AAC)" << true << true << QStringList{};
    QTest::newRow("HDR10 to WebM") << "hdr10.mp4"
                                   << "WebM Video (VP9/Opus)" << true << true << QStringList{};
    QTest::newRow("HDR10 to QuickTime") << "hdr10.mp4"
                                        << "QuickTime MOV" << true << true << QStringList{};
    // Both passes know the picture is HDR: the first maps it too.
    QTest::newRow("HDR10 to MP4 in two passes")
        << "hdr10.mp4"
        << "MP4 Video (H.264/AAC)" << true << true << QStringList{"--max-size", "300k"};
    QTest::newRow("standard to MP4") << "sdr.mp4"
                                     << "MP4 Video (H.264/AAC)" << true << false << QStringList{};
    QTest::newRow("standard to WebM") << "sdr.mp4"
                                      << "WebM Video (VP9/Opus)" << true << false << QStringList{};
}

void TestE2ECarried::highDynamicRangeToStandard()
{
    QFETCH(QString, input);
    QFETCH(QString, profile);
    QFETCH(bool, tagged);
    QFETCH(bool, mapped);
    QFETCH(QStringList, more);
    QString output, text;
    QCOMPARE(convert(profile, dir_.filePath(input), &output, &text, more), 0);
    QVERIFY2(!output.isEmpty(), qPrintable(text));
    const QJsonObject picture = pictureStream(TestSupport::probeJson(output));
    // Never tags of high dynamic range over pixels of standard range.
    for (const char *tag : {"color_transfer", "color_primaries", "color_space"}) {
        const QString value = picture[tag].toString();
        QVERIFY2(!value.contains("2084") && !value.contains("b67") && !value.contains("2020"),
                 qPrintable(QStringLiteral("%1=%2").arg(tag, value)));
        if (tagged)
            QCOMPARE(value, QStringLiteral("bt709"));
    }
    // Nor an HDR10 mastering display or light level beside them.
    QCOMPARE(hdrSideData(picture), QStringList());
    const Patch dark = measure(output, 0), light = measure(output, 1), red = measure(output, 2);
    if (!mapped) {
        QVERIFY2(qAbs(dark.luma - 49) <= 2 && qAbs(light.luma - 127) <= 2, qPrintable(text));
        QVERIFY2(qAbs(red.red - 175) <= 3, qPrintable(QString::number(red.red)));
        return;
    }
    // BT.2020's red is redder than BT.709's: mapped, it is near the edge.
    QVERIFY2(red.red >= 190, qPrintable(QString::number(red.red)));
    // PQ is far from a standard curve: its darks come out darker and its
    // lights lighter. HLG is made to be near one there.
    if (input.startsWith("pq")) {
        QVERIFY2(dark.luma <= 42, qPrintable(QString::number(dark.luma)));
        QVERIFY2(light.luma >= 140, qPrintable(QString::number(light.luma)));
    }
}

// Every text subtitle track goes along in the container's own text format
// with its language, and the named chapters too, where the container holds
// them; the others leave both out. The output check passes on each: it
// compares the picture and the sound, and the subtitle tracks leave them
// alone.
void TestE2ECarried::subtitlesAndChaptersWhereTheyFit_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("profile"); // the profile, and Custom Format's options
    QTest::addColumn<QStringList>("subtitles");
    QTest::addColumn<bool>("chapters");
    const QStringList mp4Text{"mov_text:eng", "mov_text:fre"};
    QTest::newRow("MP4") << "tracks.mkv" << QStringList{"MP4 Video (H.264/AAC)"} << mp4Text << true;
    QTest::newRow("an iPod's M4V") << "tracks.mkv" << QStringList{"iPOD Video (320x240) MPEG4"} << mp4Text << true;
    QTest::newRow("M4A") << "tracks.mkv" << QStringList{"M4A Sound (AAC)"} << mp4Text << true;
    QTest::newRow("WebM, from MP4's text")
        << "tracks.mp4" << QStringList{"WebM Video (VP9/Opus)"} << QStringList{"webvtt:eng", "webvtt:fre"} << true;
    QTest::newRow("Matroska as they are")
        << "tracks.mkv" << QStringList{"Custom Format", "--ext", ".mkv", "--vcodec", "mpeg4", "--acodec", "mp3"}
        << QStringList{"subrip:eng", "ass:fre"} << true;
    QTest::newRow("Matroska, MP4's text as SubRip")
        << "tracks.mp4" << QStringList{"Custom Format", "--ext", ".mkv", "--vcodec", "mpeg4", "--acodec", "mp3"}
        << QStringList{"subrip:eng", "subrip:fre"} << true;
    QTest::newRow("AVI holds neither") << "tracks.mkv" << QStringList{"AVI (MPEG4-XviD-Compatible)"} << QStringList{}
                                       << false;
    QTest::newRow("MP3 holds chapters only") << "tracks.mkv" << QStringList{"MP3 Sound (MP3)"} << QStringList{} << true;
    QTest::newRow("FLAC holds neither") << "tracks.mkv" << QStringList{"FLAC Sound (Lossless)"} << QStringList{}
                                        << false;
}

void TestE2ECarried::subtitlesAndChaptersWhereTheyFit()
{
    QFETCH(QString, input);
    QFETCH(QStringList, profile);
    QFETCH(QStringList, subtitles);
    QFETCH(bool, chapters);
    const QString folder = dir_.filePath(QStringLiteral("out-%1").arg(QRandomGenerator::global()->generate()));
    QVERIFY(QDir().mkpath(folder));
    QByteArray said;
    const int code = TestSupport::reelwise(
        QStringList{"--profile"} + profile + QStringList{"--output-dir", folder, dir_.filePath(input)}, &said);
    QVERIFY2(code == 0, said.constData());
    const QStringList made = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    QCOMPARE(made.size(), 1);
    const QString output = QDir(folder).filePath(made.first());
    QCOMPARE(subtitlesOf(TestSupport::probeJson(output)), subtitles);
    QCOMPARE(chapterTitles(output), chapters ? QStringList({"Opening", "Ending"}) : QStringList());
}

QTEST_GUILESS_MAIN(TestE2ECarried)
#include "tst_e2e_carried.moc"
