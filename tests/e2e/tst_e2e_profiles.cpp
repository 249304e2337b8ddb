// SPDX-License-Identifier: GPL-3.0-or-later
// Every fixed profile converts a generated clip through the job and the real
// adapter, and FFmpeg's own probe reads the result back as the profile asks.

#include "TestSupport.h"
#include "conversion/ConversionStarter.h"
#include "job/AVC.h"
#include "profiles/ProfileCatalogue.h"

#include <QtTest>

namespace {

// Holds what convert() compares from ffprobe's JSON: the container, the first video stream, the
// first audio stream and the length. An empty object stands for a file without a stream of that
// kind.
struct Probe {
    QString format;
    QJsonObject video, audio;
    double duration = -1;
};

Probe probe(const QString &path)
{
    const QJsonObject root = TestSupport::probeJson(path);
    Probe p;
    p.format = root["format"].toObject()["format_name"].toString();
    p.duration = root["format"].toObject()["duration"].toString().toDouble();
    for (const QJsonValue &s : root["streams"].toArray()) {
        const QJsonObject o = s.toObject();
        if (o["codec_type"] == "video" && p.video.isEmpty())
            p.video = o;
        if (o["codec_type"] == "audio" && p.audio.isEmpty())
            p.audio = o;
    }
    return p;
}

// What FFmpeg's full decode of a file reports as errors; empty when none.
QByteArray decodeErrors(const QString &path)
{
    QByteArray errors;
    TestSupport::runProgram(QStringLiteral("ffmpeg"),
                            {"-v", "error", "-nostdin", "-i", "file:" + path, "-f", "null", "-"}, &errors);
    return errors.trimmed();
}

} // namespace

class TestE2EProfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyProfileIsCovered();
    void convert_data();
    void convert();
    void rateOfTheInput_data();
    void rateOfTheInput();
    void webmPicturesEveryPlayerDecodes_data();
    void webmPicturesEveryPlayerDecodes();

private:
    QString converted(const QString &profile, const QString &input, QString *error);
    QTemporaryDir dir_, out_;
    QString videoClip_, soundClip_;
};

constexpr double kClipSeconds = 2.0;

// One conversion and its result, written as convert() builds its strings from ffprobe. An empty
// video or audio text demands that the output has no such stream; it does not mean "do not care".
struct ExpectedResult {
    const char *profile;
    // Chooses the source: the sound-only clip if true, the clip with a picture if false. A profile
    // can have a row for each.
    bool soundInput;
    const char *format;
    const char *video;
    const char *audio;
};

// One FFmpeg demuxer reads this whole family and ffprobe prints its full list of names, so MOV,
// MP4, 3GP, 3G2 and M4A results all compare with the same text.
constexpr const char *kMp4 = "mov,mp4,m4a,3gp,3g2,mj2";

// What each profile gives from a 320x240, 25 fps clip with 44.1 kHz stereo sound.
constexpr ExpectedResult kExpected[] = {
    {"Animated GIF (64x48) GIF", false, "gif", "gif 64x48 2/1", ""},
    {"Animated GIF (160x120) GIF", false, "gif", "gif 160x120 2/1", ""},
    {"Animated GIF (320x240) GIF", false, "gif", "gif 320x240 2/1", ""},
    {"Animated GIF (Same as Input) GIF", false, "gif", "gif 320x240 2/1", ""},
    {"WAVE Sound (WAV)", false, "wav", "", "pcm_s16le 41000 2"},
    {"WAVE Sound (WAV)", true, "wav", "", "pcm_s16le 41000 2"},
    {"MP3 Sound (MP3)", false, "mp3", "", "mp3 44100 2"},
    {"MP3 Sound (MP3)", true, "mp3", "", "mp3 44100 2"},
    {"3G2 (for Mobile)", false, kMp4, "mpeg4 176x144 11/1", "amr_nb 8000 1"},
    {"3GP (for Mobile)", false, kMp4, "h263 176x144 11/1", "amr_nb 8000 1"},
    {"Zune WMV", false, "asf", "wmv2 320x240 30000/1001", "mp3 48000 2"},
    {"Zune MPEG-4 AVC", false, "avi", "h264 320x240 30000/1001", "aac 48000 2"},
    {"Zune MPEG-4 Video", false, "avi", "mpeg4 320x240 30000/1001", "aac 48000 2"},
    {"Sony PSP (PSP AVC)", false, "avi", "h264 368x208 30000/1001", "aac 48000 2"},
    {"Sony PSP (Minimal Size)", false, "avi", "mpeg4 160x112 30000/1001", "aac 24000 2"},
    {"Sony PSP (Excellent Quality)", false, "avi", "mpeg4 368x208 30000/1001", "aac 24000 2"},
    {"Sony PSP (Normal)", false, "avi", "mpeg4 368x208 30000/1001", "aac 24000 2"},
    {"QuickTime MOV", false, kMp4, "h264 320x240 30000/1001", "aac 44100 2"},
    {"RM (RealONE/RealPlayer)", false, "rm", "rv20 320x240 25/1", "ac3 44100 2"},
    {"WMV(WindowsMedia-Best Quality)", false, "asf", "wmv2 320x240 25/1", "wmav2 44100 2"},
    {"WMV(WindowsMedia-Compatible)", false, "asf", "wmv2 320x240 25/1", "wmav2 44100 2"},
    {"MPEG (Best Quality)", false, "mpeg", "mpeg1video 320x240 30000/1001", "mp2 44100 2"},
    {"MPEG (Max Compatible)", false, "mpeg", "mpeg1video 320x240 30000/1001", "mp2 44100 2"},
    {"iPOD Nano (MP3)", true, "mp3", "", "mp3 44100 2"},
    {"iPOD Mini (MP3)", false, "mp3", "", "mp3 44100 2"},
    {"iPOD Shuffle (MP3)", true, "mp3", "", "mp3 44100 2"},
    {"iPhone Video", false, kMp4, "mpeg4 320x240 25/1", "aac 44100 2"},
    {"iPOD Video2 (640x480) MPEG4", false, kMp4, "mpeg4 640x480 25/1", "aac 44100 2"},
    {"iPOD Video (320x240) MPEG4", false, kMp4, "mpeg4 320x240 25/1", "aac 44100 2"},
    {"AVI (MPEG4-XviD-Best Quality)", false, "avi", "mpeg4 320x240 30000/1001", "mp3 44100 2"},
    {"AVI (MPEG4-XviD-Compatible)", false, "avi", "mpeg4 320x240 30000/1001", "mp3 22050 2"},
    {"AVI (MPEG4-DivX-Best Quality)", false, "avi", "mpeg4 320x240 30000/1001", "mp3 44100 2"},
    {"AVI (MPEG4-DivX-Compatible)", false, "avi", "mpeg4 320x240 30000/1001", "mp3 22050 2"},
    {"FLV (Flash Live Video)", false, "flv", "flv1 352x288 25/1", "mp3 22050 1"},
    {"MP4 Video (H.264/AAC)", false, kMp4, "h264 320x240 25/1", "aac 44100 2"},
    {"WebM Video (VP9/Opus)", false, "matroska,webm", "vp9 320x240 25/1", "opus 48000 2"},
    {"M4A Sound (AAC)", false, kMp4, "", "aac 44100 2"},
    {"M4A Sound (AAC)", true, kMp4, "", "aac 44100 2"},
    {"Opus Sound (OPUS)", true, "ogg", "", "opus 48000 2"},
    {"FLAC Sound (Lossless)", true, "flac", "", "flac 44100 2"},
};

// A check that fails here makes Qt Test skip the remaining test functions, so no row runs on a
// clip that was not made.
void TestE2EProfiles::initTestCase()
{
    QVERIFY(dir_.isValid());
    videoClip_ = dir_.filePath("clip.avi");
    soundClip_ = dir_.filePath("sound.wav");
    QVERIFY(TestSupport::makeClip(videoClip_, {"-c:v", "mpeg4", "-q:v", "3", "-c:a", "pcm_s16le", "-ac", "2"},
                                  kClipSeconds));
    QVERIFY(TestSupport::makeClip(soundClip_, {"-ac", "2"}, kClipSeconds, false, true));
}

// The output's path once the job has converted the input with the profile;
// empty otherwise, with what went wrong in `error`.
QString TestE2EProfiles::converted(const QString &profile, const QString &input, QString *error)
{
    AVC job(TestSupport::programFolder());
    ConversionStarter starter(job);
    QSignalSpy complete(&job, &AVC::Complete);
    connect(&job, &AVC::ErrorEvent, this, [&](const QString &m) { *error = m; });
    const auto outcome = starter.StartConversion({profile, input, out_.path(), {}});
    if (outcome.kind != StartOutcome::Started)
        *error = QStringLiteral("not started");
    else if (!QTest::qWaitFor([&] { return complete.count() == 1 || !error->isEmpty(); }, 120000))
        *error = QStringLiteral("still running after two minutes");
    return error->isEmpty() ? outcome.outputPath : QString();
}

// The comparison goes one way: each catalogue profile must have a row. The first one without a row
// ends the function, and its name is the failure message.
void TestE2EProfiles::everyProfileIsCovered()
{
    QStringList covered;
    for (const ExpectedResult &r : kExpected)
        covered << QString::fromLatin1(r.profile);
    for (const Profile &p : ProfileCatalogue::profiles())
        QVERIFY2(covered.contains(QString::fromLatin1(p.name)), p.name);
}

// The column names and types here must match the QFETCH lines in convert(), and the values of a
// row must follow the order of the columns.
void TestE2EProfiles::convert_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("soundInput");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("video"); // "codec WxH rate" or ""
    QTest::addColumn<QString>("audio"); // "codec rate channels" or ""
    for (const ExpectedResult &r : kExpected) {
        // A profile tested with both sources would give two rows of one name, so the sound row
        // gets a suffix: "MP3 Sound (MP3)" and "MP3 Sound (MP3) (sound input)".
        const QByteArray tag = QByteArray(r.profile) + (r.soundInput ? " (sound input)" : "");
        QTest::newRow(tag.constData()) << QString::fromLatin1(r.profile) << r.soundInput << r.format << r.video
                                       << r.audio;
    }
}

void TestE2EProfiles::convert()
{
    QFETCH(QString, profile);
    QFETCH(bool, soundInput);
    QFETCH(QString, format);
    QFETCH(QString, video);
    QFETCH(QString, audio);

    QString error;
    const QString output = converted(profile, soundInput ? soundClip_ : videoClip_, &error);
    QCOMPARE(error, QString());

    // The whole file decodes without a single error.
    const QByteArray errors = decodeErrors(output);
    QVERIFY2(errors.isEmpty(), errors.constData());

    const Probe p = probe(output);
    QCOMPARE(p.format, format);
    QVERIFY2(qAbs(p.duration - kClipSeconds) <= qMax(0.5, kClipSeconds * 0.02),
             qPrintable(QString::number(p.duration)));
    if (video.isEmpty()) {
        QVERIFY(p.video.isEmpty());
    } else {
        const QString got = QStringLiteral("%1 %2x%3 %4")
                                .arg(p.video["codec_name"].toString())
                                .arg(p.video["width"].toInt())
                                .arg(p.video["height"].toInt())
                                .arg(p.video["r_frame_rate"].toString());
        QCOMPARE(got, video);
    }
    if (audio.isEmpty()) {
        QVERIFY(p.audio.isEmpty());
    } else {
        const QString got = QStringLiteral("%1 %2 %3")
                                .arg(p.audio["codec_name"].toString(), p.audio["sample_rate"].toString())
                                .arg(p.audio["channels"].toInt());
        QCOMPARE(got, audio);
    }
    if (format == "gif") {
        // Loops for ever: the NETSCAPE2.0 block with a repeat count of 0.
        QFile f(output);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(QByteArray("NETSCAPE2.0\x03\x01\x00\x00", 16)));
    }
}

// Profiles that keep the input's rate. A container that stores a fractional
// rate keeps NTSC's; RealMedia, whose header holds whole frames a second,
// gets the nearest whole rate; a camera's rate a hair off a whole number is
// that number. Each time what the file declares and its pictures' times
// agree, so a full decode finds no two frames at one time.
void TestE2EProfiles::rateOfTheInput_data()
{
    QTest::addColumn<QString>("inputRate");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("rate");
    QTest::newRow("NTSC to RealMedia") << "30000/1001"
                                       << "RM (RealONE/RealPlayer)"
                                       << "30/1";
    QTest::newRow("NTSC to Windows Media") << "30000/1001"
                                           << "WMV(WindowsMedia-Best Quality)"
                                           << "30000/1001";
    QTest::newRow("a camera's 15.0002 to MPEG") << "500000/33333"
                                                << "iPOD Video2 (640x480) MPEG4"
                                                << "15/1";
}

void TestE2EProfiles::rateOfTheInput()
{
    QFETCH(QString, inputRate);
    QFETCH(QString, profile);
    QFETCH(QString, rate);
    const QString input = dir_.filePath(QStringLiteral("rate-%1.avi").arg(QString(inputRate).replace('/', '-')));
    if (!QFile::exists(input))
        // A small Motion JPEG picture, as such cameras write it: scaled up,
        // its frames straddle the program stream's packs, and the decoder
        // then times some of them by the declared rate.
        QCOMPARE(TestSupport::runProgram(QStringLiteral("ffmpeg"),
                                         {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                          "testsrc2=size=160x120:rate=25:d=5", "-f", "lavfi", "-i", "sine=d=5", "-r",
                                          inputRate, "-c:v", "mjpeg", "-c:a", "mp2", "file:" + input}),
                 0);
    QString error;
    const QString output = converted(profile, input, &error);
    QCOMPARE(error, QString());
    const QByteArray errors = decodeErrors(output);
    QVERIFY2(errors.isEmpty(), errors.constData());
    QCOMPARE(probe(output).video["r_frame_rate"].toString(), rate);
}

// VP9 keeps what it is given: a 4:4:4 or 10-bit source would make a profile
// 1 to 3 file that browsers and hardware decoders mostly refuse. The WebM
// profile gives 4:2:0 (profile 0), and keeps a real alpha plane.
void TestE2EProfiles::webmPicturesEveryPlayerDecodes_data()
{
    QTest::addColumn<QString>("source"); // the lavfi picture
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("4:4:4 H.264") << "testsrc2=size=160x120:rate=25:d=2"
                                 << QStringList{"-c:v", "libx264", "-pix_fmt", "yuv444p"} << false;
    QTest::newRow("10-bit H.264") << "testsrc2=size=160x120:rate=25:d=2"
                                  << QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p10le"} << false;
    QTest::newRow("pictures with a see-through half")
        << "testsrc=size=160x120:rate=25:d=2,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,80),0,255)'"
        << QStringList{"-c:v", "png"} << true;
}

void TestE2EProfiles::webmPicturesEveryPlayerDecodes()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(bool, alpha);
    const QString input = dir_.filePath(QStringLiteral("webm-source-%1.mov").arg(QTest::currentDataTag()));
    QCOMPARE(TestSupport::runProgram(QStringLiteral("ffmpeg"),
                                     QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", source} + options << input),
             0);
    QString error;
    const QString output = converted(QStringLiteral("WebM Video (VP9/Opus)"), input, &error);
    QCOMPARE(error, QString());
    const Probe p = probe(output);
    QCOMPARE(p.video["profile"].toString(), QStringLiteral("Profile 0"));
    QCOMPARE(p.video["pix_fmt"].toString(), QStringLiteral("yuv420p"));
    // The alpha plane, decoded as libvpx decodes it, is there only where the
    // source had one: half of the first picture see-through.
    QByteArray pixels;
    TestSupport::runProgram(QStringLiteral("ffmpeg"),
                            {"-v", "error", "-c:v", "libvpx-vp9", "-i", "file:" + output, "-frames:v", "1", "-f",
                             "rawvideo", "-pix_fmt", "rgba", "-"},
                            &pixels);
    QCOMPARE(pixels.size(), 160 * 120 * 4);
    int clear = 0;
    for (qsizetype i = 3; i < pixels.size(); i += 4)
        clear += uchar(pixels[i]) < 128;
    QCOMPARE(clear > 160 * 120 / 3, alpha);
}

QTEST_GUILESS_MAIN(TestE2EProfiles)
#include "tst_e2e_profiles.moc"
