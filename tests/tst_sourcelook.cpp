// SPDX-License-Identifier: GPL-3.0-or-later
// The look at a file before it is converted: what the probe reads of real
// clips (turned, HDR, sound alone, unreadable), the words the window makes
// of it, the background queue that reads it, and the window showing it.

#include "Form1Fixture.h"
#include "TestSupport.h"
#include "window/Announce.h"
#include "window/FileListModel.h"
#include "window/LookQueue.h"
#include "window/SourceFacts.h"
#include "window/SourcePreview.h"
#include "window/SourceSummary.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A 320x180 picture, black but for a white box in its top left corner.
const QString kCorner = "color=c=black:s=320x180:r=25:d=2,drawbox=x=0:y=0:w=80:h=45:c=white:t=fill";
// Three patches of 10-bit BT.2020 pictures (dark grey, mid grey, red), to be
// tagged PQ, HLG or plain BT.709.
const QString kPatches = "nullsrc=s=320x240:r=25:d=2,format=yuv420p10le,"
                         "geq=lum='if(lt(X,106),195,if(lt(X,212),509,400))':cb=512:cr='if(lt(X,106),512,700)'";
// The same tone map as the encoder adapter's, for the reference picture.
const QString kToneMap = "zscale=tin=%1:pin=bt2020:min=bt2020nc:rin=tv:t=linear:p=bt709:npl=100,format=gbrpf32le,"
                         "tonemap=hable:desat=0,zscale=t=bt709:r=full,format=gbrp";

// Callers compare the result with 0. Old outputs are overwritten without a question and standard
// input is left alone, so a run cannot stop to wait for an answer.
int ffmpeg(const QStringList &args)
{
    return TestSupport::runProgram("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + args);
}

// The probe is started from the program folder, so the tests run the built program itself and not
// a copy found on the path.
QString probeProgram()
{
    return TestSupport::programFolder() + "/reelwise-probe";
}

// The probe's look at a file, as the window asks for it.
std::optional<SourceFacts> lookAt(const QString &path, int *exitCode = nullptr)
{
    QByteArray out;
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    // The "file:" prefix makes FFmpeg take the rest as a local path, even if the name holds a
    // colon. The last two arguments are the box the picture has to fit in.
    p.start(probeProgram(), {"--look", "file:" + path, "160", "90"});
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    // The answer is parsed whatever the exit code was; a probe that printed nothing gives an empty
    // optional, so callers that care about the code ask for it separately.
    return SourceFacts::parse(p.readAllStandardOutput());
}

// The mean of a channel over a share of the picture's width, all rows.
double meanOf(const QImage &image, double from, double to, int channel)
{
    // The bounds are fractions of the width, cut down to whole columns, with the last one left
    // out: 0.38 to 0.62 of 120 pixels takes columns 45 to 73.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = int(from * image.width()); x < int(to * image.width()); ++x, ++n) {
            const QRgb p = image.pixel(x, y);
            sum += channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
        }
    // An image or a share without pixels gives -1, which no real mean can be, instead of a
    // division by zero.
    return n ? sum / n : -1;
}

// The three patches' mean red, green and blue, inside their edges.
QList<double> patchMeans(const QImage &image)
{
    // Nine values, patch by patch and red, green, blue within each: 0 to 5 are the two greys, 6 to
    // 8 the red. At 120 pixels wide the patches meet near 40 and 80, and the shares stop short of
    // both, so pixels blended by scaling stay out of the means.
    QList<double> means;
    for (auto [from, to] : {std::pair{0.0, 0.28}, std::pair{0.38, 0.62}, std::pair{0.72, 1.0}})
        for (int c = 0; c < 3; ++c)
            means << meanOf(image, from, to, c);
    return means;
}

// Which corner holds the white box: "top left", "top right", ...
QString brightCorner(const QImage &image)
{
    // A quarter each way matches the box drawn in the clip, 80 of 320 by 45 of 180, so the right
    // corner is white throughout at any scale.
    const int w = image.width() / 4, h = image.height() / 4;
    const QList<std::pair<QString, QPoint>> corners{{"top left", {0, 0}},
                                                    {"top right", {image.width() - w, 0}},
                                                    {"bottom left", {0, image.height() - h}},
                                                    {"bottom right", {image.width() - w, image.height() - h}}};
    QStringList bright;
    for (const auto &[name, at] : corners) {
        double sum = 0;
        for (int y = at.y(); y < at.y() + h; ++y)
            for (int x = at.x(); x < at.x() + w; ++x)
                sum += qGray(image.pixel(x, y));
        // The mean must be nearly white, which a box that only partly covers the corner does not
        // reach. No bright corner gives an empty string and several are joined, so either one
        // fails the comparison.
        if (sum / (w * h) > 200)
            bright << name;
    }
    return bright.join(" and ");
}

// A plain 25 fps source without tracks, turn or HDR; the rows change only the fields they are
// about.
SourceFacts facts(int w, int h, double seconds)
{
    SourceFacts f;
    f.width = w;
    f.height = h;
    f.rateNum = 25;
    f.rateDen = 1;
    f.seconds = seconds;
    return f;
}

} // namespace

// Works from the outside in: the words and the parser alone, then the probe run on clips made by
// initTestCase, then LookQueue with a probe that logs its reads, then Form1 showing the result.
// The clips are made once in dir_ and shared, so tests that replace or spoil a file work on a copy
// under another name.
class TestSourceLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // The fixture is set up and cleared around each test, and for tables around each row, unlike
    // the clips, which last for the whole run.
    void init() { fx_.init(); }
    void cleanup() { fx_.cleanup(); }

    void summaryWords_data();
    void summaryWords();
    void brokenAnswersAreRefused_data();
    void brokenAnswersAreRefused();

    void turnedClipIsUpright_data();
    void turnedClipIsUpright();
    void hdrIsToneMapped_data();
    void hdrIsToneMapped();
    void soundAloneHasNoPicture();
    void unreadableHasNoLook_data();
    void unreadableHasNoLook();

    void queueStartsWhenToldAndKeepsLooks();
    void queueOrderAndHold();

    void windowShowsTheChosenFile();
    void windowReadsNothingBeforeItIsShown();
    void listRowsGetPicturesAndSelectionShowsItsFile();

private:
    // Only builds the path; whether a file is there depends on initTestCase or on the test itself.
    QString clip(const QString &name) const { return dir_.filePath(name); }
    QString loggingProbe(const QString &log) const;
    QStringList readsIn(const QString &log) const;

    // Removed with everything in it when the test object goes, the clips, logs and script
    // included.
    QTemporaryDir dir_;
    Form1Fixture fx_;
};

// A failed check here ends the run before any test, since all the later ones would fail for want
// of their clips.
void TestSourceLook::initTestCase()
{
    fx_.initTestCase();
    QVERIFY(dir_.isValid());
    // The sine source has one channel, hence the "AAC mono" that the turned clips' summaries
    // expect.
    QCOMPARE(ffmpeg({"-f", "lavfi", "-i", kCorner, "-f", "lavfi", "-i", "sine=d=2", "-c:v", "libx264", "-pix_fmt",
                     "yuv420p", "-c:a", "aac", clip("plain.mp4")}),
             0);
    // Turned as a phone turns them: the display matrix only, the pixels as shot.
    for (const char *turn : {"90", "180", "270"})
        QCOMPARE(ffmpeg({"-i", clip("plain.mp4"), "-c", "copy", "-metadata:s:v:0", QString("rotate=") + turn,
                         clip(QString("turned%1.mp4").arg(turn))}),
                 0);
    // All three encode the same pixel values and differ in their colour tags, so any difference
    // between their looks comes from how the tags are read.
    for (auto [name, transfer, primaries, matrix] : {std::tuple{"pq.mp4", "smpte2084", "bt2020", "bt2020nc"},
                                                     std::tuple{"hlg.mkv", "arib-std-b67", "bt2020", "bt2020nc"},
                                                     std::tuple{"sdr.mp4", "bt709", "bt709", "bt709"}})
        QCOMPARE(ffmpeg({"-f", "lavfi", "-i", kPatches, "-c:v", "libx265", "-x265-params", "log-level=error",
                         "-pix_fmt", "yuv420p10le", "-color_trc", transfer, "-color_primaries", primaries,
                         "-colorspace", matrix, clip(name)}),
                 0);
    QCOMPARE(ffmpeg({"-f", "lavfi", "-i", "sine=d=3", "-ac", "2", "-c:a", "libmp3lame", clip("sound.mp3")}), 0);
    // The clip for the window tests: its size, length and stereo sound set it apart from plain.mp4
    // in a summary.
    QCOMPARE(ffmpeg({"-f", "lavfi", "-i", "testsrc=s=640x360:r=25:d=4", "-f", "lavfi", "-i", "sine=d=4", "-ac", "2",
                     "-c:v", "mpeg4", "-c:a", "aac", clip("clip.mp4")}),
             0);
}

void TestSourceLook::summaryWords_data()
{
    QTest::addColumn<SourceFacts>("facts");
    QTest::addColumn<QString>("text");
    SourceFacts f = facts(640, 360, 42);
    f.sounds = {{"aac", 2, "stereo"}};
    QTest::newRow("plain") << f << "640x360, 16:9, 25 fps, 0:42, 1 sound track (AAC stereo), 0 subtitle tracks";
    // Wide pixels count towards the shape but not the size: 720 x 16 / 15 = 768, and 768 to 576 is
    // 4:3, while the text keeps 720x576. The second sound track has no layout name, so its
    // channels are counted instead.
    f = facts(720, 576, 3723.4);
    f.aspectNum = 16;
    f.aspectDen = 15;
    f.rateNum = 30000;
    f.rateDen = 1001;
    f.sounds = {{"ac3", 6, "5.1(side)"}, {"pcm_s16le", 1, ""}};
    f.subtitles = {"subrip"};
    QTest::newRow("wide pixels, NTSC, an hour, two tracks")
        << f << "720x576, 4:3, 29.97 fps, 1:02:03, 2 sound tracks (AC-3 5.1, PCM 1 channel), 1 subtitle track";
    f = facts(1920, 1080, 5);
    f.rateNum = 24000;
    f.rateDen = 1001;
    f.hdr = "pq";
    // A quarter turn swaps the sides in both size and shape: 1920x1080 is told as 1080x1920, 9:16.
    f.turn = 90;
    f.subtitles = {"ass", "mov_text"};
    QTest::newRow("HDR, turned") << f
                                 << "1080x1920, 9:16, 23.976 fps, 0:05, HDR (PQ), rotated 90\u00b0, 0 sound tracks, "
                                    "2 subtitle tracks";
    // 854 / 480 is 1.779, close enough to 16:9 to be named so. The length is rounded before it is
    // split, so 59.6 s reads 1:00 and not 0:60, and a rate of 0 leaves the fps out.
    f = facts(854, 480, 59.6);
    f.rateNum = 0;
    QTest::newRow("no named shape, no rate") << f << "854x480, 16:9, 1:00, 0 sound tracks, 0 subtitle tracks";
    f = facts(1280, 544, 1);
    QTest::newRow("scope") << f << "1280x544, 2.35:1, 25 fps, 0:01, 0 sound tracks, 0 subtitle tracks";
    // A width and height of 0 mean there is no picture; the 25 fps that facts() sets is then left
    // out along with the shape.
    f = facts(0, 0, 185);
    f.sounds = {{"mp3", 2, "stereo"}};
    QTest::newRow("sound alone") << f << "Sound only, 3:05, 1 sound track (MP3 stereo), 0 subtitle tracks";
}

void TestSourceLook::summaryWords()
{
    QFETCH(SourceFacts, facts);
    QFETCH(QString, text);
    QCOMPARE(SourceSummary::text(facts), text);
}

void TestSourceLook::brokenAnswersAreRefused_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("no length") << QByteArray("picture 4 2 1 1 25 1\n");
    QTest::newRow("bad number") << QByteArray("length x\n");
    QTest::newRow("cut line") << QByteArray("length 2.000\npicture 4 2");
    // A 2x2 frame takes 2 x 2 x 3 = 12 bytes. One fewer here and one more in the next row are both
    // refused, so the count has to match exactly.
    QTest::newRow("short picture") << QByteArray("length 2.000\nframe 2 2\n") + QByteArray(11, '\0');
    QTest::newRow("long picture") << QByteArray("length 2.000\nframe 2 2\n") + QByteArray(13, '\0');
    // The 30,000 bytes are just what 5000 x 2 x 3 asks for, so it is the width that gets this
    // answer refused and not a wrong count.
    QTest::newRow("huge picture") << QByteArray("length 2.000\nframe 5000 2\n") + QByteArray(30000, '\0');
}

void TestSourceLook::brokenAnswersAreRefused()
{
    QFETCH(QByteArray, answer);
    QVERIFY(!SourceFacts::parse(answer));
    // The same answer made whole is taken.
    QVERIFY(SourceFacts::parse("length 2.000\nframe 2 2\n" + QByteArray(12, '\0')));
}

void TestSourceLook::turnedClipIsUpright_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("corner");
    QTest::addColumn<QString>("summary");
    const QString rest = ", 25 fps, 0:02, %1 sound track (AAC mono), 0 subtitle tracks";
    QTest::newRow("as shot") << "plain.mp4"
                             << "top left"
                             << "320x180, 16:9" + rest.arg(1);
    // The tag of 90 reads back as 270: the picture goes a quarter turn anticlockwise, which takes
    // the box from top left to bottom left, and the summary counts clockwise.
    QTest::newRow("a quarter back") << "turned90.mp4"
                                    << "bottom left"
                                    << "180x320, 9:16, 25 fps, 0:02, rotated 270\u00b0, 1 sound "
                                       "track (AAC mono), 0 subtitle tracks";
    QTest::newRow("upside down") << "turned180.mp4"
                                 << "bottom right"
                                 << "320x180, 16:9, 25 fps, 0:02, rotated 180\u00b0, 1 sound "
                                    "track (AAC mono), 0 subtitle tracks";
    QTest::newRow("a quarter on") << "turned270.mp4"
                                  << "top right"
                                  << "180x320, 9:16, 25 fps, 0:02, rotated 90\u00b0, 1 sound "
                                     "track (AAC mono), 0 subtitle tracks";
}

// The picture as FFmpeg's own player shows it: turned by the display
// matrix, in the box the right way round.
void TestSourceLook::turnedClipIsUpright()
{
    QFETCH(QString, file);
    QFETCH(QString, corner);
    QFETCH(QString, summary);
    const auto look = lookAt(clip(file));
    QVERIFY(look);
    QCOMPARE(SourceSummary::text(*look), summary);
    const bool portrait = summary.startsWith("180x");
    // The turned picture is fitted after turning: 180x320 in a box 90 high becomes 180 x 90 / 320
    // = 50.6, rounded to 51. Fitting before turning would give another size.
    QCOMPARE(look->picture.size(), portrait ? QSize(51, 90) : QSize(160, 90));
    QCOMPARE(brightCorner(look->picture), corner);
}

void TestSourceLook::hdrIsToneMapped_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("transfer");
    QTest::addColumn<QString>("words");
    QTest::newRow("PQ") << "pq.mp4"
                        << "smpte2084"
                        << "HDR (PQ)";
    QTest::newRow("HLG") << "hlg.mkv"
                         << "arib-std-b67"
                         << "HDR (HLG)";
}

// The same pixels tagged HDR look as the adapter's tone map makes them,
// not as the plain reading of the same numbers does.
void TestSourceLook::hdrIsToneMapped()
{
    QFETCH(QString, file);
    QFETCH(QString, transfer);
    QFETCH(QString, words);
    const auto look = lookAt(clip(file));
    const auto plain = lookAt(clip("sdr.mp4"));
    QVERIFY(look && plain);
    QVERIFY2(SourceSummary::text(*look).contains(", " + words + ", "), qPrintable(SourceSummary::text(*look)));
    QVERIFY(!SourceSummary::text(*plain).contains("HDR"));
    const QSize size = look->picture.size();
    // 320x240 is limited by the box's height: 240 to 90 is a factor of 0.375, which makes the
    // width 120.
    QCOMPARE(size, QSize(120, 90));
    const QString reference = clip(file + ".rgb");
    // The reference is scaled to the probe's own size so the patches line up. The clip does not
    // move, so the frame at 0.2 s stands for any other.
    QCOMPARE(ffmpeg({"-ss", "0.2", "-i", clip(file), "-frames:v", "1", "-vf",
                     QString("scale=%1:%2,").arg(size.width()).arg(size.height()) + kToneMap.arg(transfer), "-f",
                     "rawvideo", "-pix_fmt", "rgb24", reference}),
             0);
    QFile raw(reference);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // This check has to come before the image is made: QImage reads the buffer by the given size
    // without knowing its length. Here that is 120 x 90 x 3 = 32,400 bytes.
    QCOMPARE(bytes.size(), size.width() * size.height() * 3);
    // The image does not copy the pixels, so the byte array must outlive it. The line length is
    // given because the raw output has no padding, while QImage would otherwise assume lines
    // aligned to 4 bytes.
    const QImage mapped(reinterpret_cast<const uchar *>(bytes.constData()), size.width(), size.height(),
                        size.width() * 3, QImage::Format_RGB888);
    const QList<double> ours = patchMeans(look->picture), theirs = patchMeans(mapped),
                        untouched = patchMeans(plain->picture);
    // Both become maxima over the nine means: nearest is the largest gap to the reference, apart
    // the largest gap to the untouched picture.
    double nearest = 0, apart = 0;
    for (int i = 0; i < ours.size(); ++i) {
        nearest = qMax(nearest, qAbs(ours[i] - theirs[i]));
        apart = qMax(apart, qAbs(ours[i] - untouched[i]));
    }
    // The greys match the adapter's to a level; the saturated red, which
    // BT.709 cannot hold, within a few.
    for (int i = 0; i < 6; ++i)
        QVERIFY2(qAbs(ours[i] - theirs[i]) <= 3,
                 qPrintable(QString("%1: %2 against %3").arg(i).arg(ours[i]).arg(theirs[i])));
    // The wider bound covers the red patch as well, which the loop over the first six values
    // leaves out.
    QVERIFY2(nearest <= 20, qPrintable(QString::number(nearest)));
    // Shows that the comparison can tell the two apart: without a tone map the look would equal
    // the plain one and this gap would be near 0.
    QVERIFY2(apart >= 40, qPrintable(QString::number(apart)));
}

void TestSourceLook::soundAloneHasNoPicture()
{
    int code = -1;
    const auto look = lookAt(clip("sound.mp3"), &code);
    // Having no picture is not a failure: the probe exits with 0 and the facts are whole, only the
    // image is null.
    QCOMPARE(code, 0);
    QVERIFY(look);
    QVERIFY(look->picture.isNull());
    QCOMPARE(SourceSummary::text(*look), "Sound only, 0:03, 1 sound track (MP3 stereo), 0 subtitle tracks");
}

void TestSourceLook::unreadableHasNoLook_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    // Empty but not null, unlike the row above. The test asks isNull, so this row does create a
    // file, of 0 bytes.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("random") << QByteArray(4096, '\x5a');
    // A playlist would open other files: the probe never follows one.
    QTest::newRow("playlist") << QByteArray("#EXTM3U\n#EXTINF:2,\nplain.mp4\n");
}

void TestSourceLook::unreadableHasNoLook()
{
    QFETCH(QByteArray, content);
    // The row's name goes into the path, so each row has its own file and the "missing" one finds
    // nothing left by another.
    const QString path = clip(QString("unreadable-%1.m3u").arg(QTest::currentDataTag()));
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    int code = -1;
    QVERIFY(!lookAt(path, &code));
    // Starting from -1, a 1 shows that the probe ran and refused the file itself.
    QCOMPARE(code, 1);
}

QString TestSourceLook::loggingProbe(const QString &log) const
{
    // The real probe behind a script that notes each file it is asked about.
    const QString script = clip("logging-probe");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The second argument is the path, after --look. exec puts the probe in the shell's place, so
    // its output and exit code reach the queue unchanged.
    f.write(QString("#!/bin/sh\necho \"$2\" >> '%1'\nexec '%2' \"$@\"\n").arg(log, probeProgram()).toUtf8());
    // Closed before use, so the whole script is on disk and no longer open for writing, which
    // would keep Linux from running it.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The script appends, so a log left from before would be counted as reads.
    QFile::remove(log);
    return script;
}

QStringList TestSourceLook::readsIn(const QString &log) const
{
    QFile f(log);
    // No log means that the probe was never started, which is an empty list and not an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty())
            names << QFileInfo(QString::fromUtf8(line)).fileName();
    return names;
}

void TestSourceLook::queueStartsWhenToldAndKeepsLooks()
{
    const QString log = clip("reads.log");
    // The first size is the box for the picture on show, the second the one for a row in the list;
    // a single read has to fill both.
    LookQueue queue(loggingProbe(log), {160, 90}, {32, 18});
    QSignalSpy ready(&queue, &LookQueue::ready);
    const QString copy = clip("copy.mp4");
    QFile::remove(copy);
    QVERIFY(QFile::copy(clip("plain.mp4"), copy));
    queue.want(copy);
    // That nothing happens can only be seen by waiting, here and in the other fixed waits; what
    // should happen is awaited with QTRY instead.
    QTest::qWait(300);
    QVERIFY(readsIn(log).isEmpty());
    QVERIFY(!queue.find(copy));
    queue.start();
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(ready.first().first().toString(), copy);
    // The pointer belongs to the queue, so it is used only until the file is replaced; later
    // checks call find again.
    const LookQueue::Look *look = queue.find(copy);
    QVERIFY(look && look->readable);
    QCOMPARE(queue.picture(copy).size(), QSize(160, 90));
    QCOMPARE(look->rowPicture.size(), QSize(32, 18));
    // Shown again, as a row too: read once.
    queue.want(copy);
    queue.wantRow(copy);
    QTest::qWait(200);
    QCOMPARE(readsIn(log), QStringList{"copy.mp4"});
    // The file changed: read anew.
    QFile::remove(copy);
    QVERIFY(QFile::copy(clip("turned90.mp4"), copy));
    // The path is the same but the file is not, so the kept look no longer counts, even before
    // anything asks for a new one.
    QVERIFY(!queue.find(copy));
    queue.want(copy);
    QTRY_COMPARE(ready.size(), 2);
    QCOMPARE(readsIn(log), (QStringList{"copy.mp4", "copy.mp4"}));
    QCOMPARE(queue.find(copy)->facts.turn, 270);
    // Unreadable: known as such, with no picture, and not read again.
    const QString bad = clip("bad.mp4");
    QFile junk(bad);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(1000, 'x'));
    junk.close();
    // Asking for a row's picture is enough to queue the read: no want call comes before the third
    // ready. Until then a picture of the full row size is handed out, so the row has its size from
    // the start.
    QCOMPARE(queue.rowPicture(bad).size(), QSize(32, 18));
    QTRY_COMPARE(ready.size(), 3);
    QVERIFY(queue.find(bad) && !queue.find(bad)->readable);
    QVERIFY(queue.find(bad)->rowPicture.isNull());
    queue.want(bad);
    QTest::qWait(200);
    // Two reads of copy.mp4 and one of bad.mp4: a failed look is kept like a good one, or a broken
    // file would be read over and over.
    QCOMPARE(readsIn(log).size(), 3);
}

void TestSourceLook::queueOrderAndHold()
{
    const QString log = clip("order.log");
    LookQueue queue(loggingProbe(log), {160, 90}, {32, 18});
    QSignalSpy ready(&queue, &LookQueue::ready);
    QStringList files;
    for (const char *name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4"}) {
        files << clip(name);
        QFile::remove(files.last());
        QVERIFY(QFile::copy(clip("plain.mp4"), files.last()));
    }
    // The rows as a view asks for them, then the file on show.
    queue.wantRow(files[0]);
    queue.wantRow(files[1]);
    queue.wantRow(files[2]);
    // Asked for last but read first, since the file on show goes before the rows.
    queue.want(files[3]);
    queue.start();
    QTRY_COMPARE(ready.size(), 4);
    // The rows come out newest first, c, b, a. All four were queued before start, so the order
    // does not depend on how fast a read is.
    QCOMPARE(readsIn(log), (QStringList{"d.mp4", "c.mp4", "b.mp4", "a.mp4"}));
    // While a conversion runs, rows wait; the file on show does not.
    queue.setHeld(true);
    queue.wantRow(files[4]);
    QTest::qWait(300);
    QCOMPARE(ready.size(), 4);
    // The row's request is kept but no probe runs for it, so the conversion does not have to share
    // the machine with it.
    QVERIFY(!queue.isReading());
    queue.want(clip("clip.mp4"));
    QTRY_COMPARE(ready.size(), 5);
    queue.setHeld(false);
    QTRY_COMPARE(ready.size(), 6);
    // The first four names belong to the part before the hold. After it, the wanted file was read
    // during the hold and the waiting row once it was lifted, without being asked for again.
    QCOMPARE(readsIn(log).mid(4), (QStringList{"clip.mp4", "e.mp4"}));
}

void TestSourceLook::windowShowsTheChosenFile()
{
    auto f = fx_.makeForm();
    QVERIFY(!f->sourcePreview()); // made when a file first is
    const QString file = fx_.programDir_->filePath("clip.mp4");
    QVERIFY(QFile::copy(clip("clip.mp4"), file));
    f->loadInputs({file});
    QVERIFY(f->sourcePreview() && f->sourcePreview()->isVisible());
    // The summary is filled in when the probe answers, so the test waits for words only a finished
    // look has before it compares the whole text.
    QTRY_VERIFY_WITH_TIMEOUT(f->sourcePreview()->summary().contains("fps"), 15000);
    QCOMPARE(f->sourcePreview()->summary(),
             "clip.mp4\n640x360, 16:9, 25 fps, 0:04, 1 sound track (AAC stereo), 0 subtitle tracks");
    auto *picture = Form1Fixture::find<QLabel>(*f, "SourcePicture");
    // The picture keeps its shape at a height of 88: 88 x 16 / 9 = 156.4, so 156 wide.
    QCOMPARE(picture->pixmap().size(), QSize(156, 88));
    // The label must not become a stop for the Tab key; a screen reader gets at it through the
    // name and description checked below.
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(picture);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), "Picture of the source");
    QVERIFY(a->text(QAccessible::Description).contains("640x360"));
    QAccessibleInterface *words =
        QAccessible::queryAccessibleInterface(Form1Fixture::find<QLabel>(*f, "SourceSummary"));
    QVERIFY(words && words->text(QAccessible::Name).contains("1 sound track"));

    // Sound alone: its facts, no picture; a file that cannot be read says so.
    f->loadInputs({fx_.input("song.wav")});
    QTRY_VERIFY_WITH_TIMEOUT(f->sourcePreview()->summary().contains("Sound only"), 15000);
    QCOMPARE(picture->text(), "No picture");
    const QString junk = fx_.programDir_->filePath("junk.avi");
    QFile j(junk);
    QVERIFY(j.open(QIODevice::WriteOnly));
    j.write(QByteArray(500, 'j'));
    j.close();
    f->loadInputs({junk});
    QTRY_COMPARE_WITH_TIMEOUT(f->sourcePreview()->summary(), "junk.avi\nNot a file this program can read", 15000);
    QCOMPARE(picture->text(), "No picture");
    // No file: no look, and the window as designed.
    const int withLook = f->height();
    f->loadInputs({});
    QVERIFY(!f->sourcePreview()->isVisible());
    QCOMPARE(f->height(), withLook - SourcePreview::kHeight);
}

void TestSourceLook::windowReadsNothingBeforeItIsShown()
{
    // Built directly and not shown, since the test is about the time between loading files and the
    // first show.
    Form1 f(fx_.folder_);
    const QString file = fx_.programDir_->filePath("clip.mp4");
    QVERIFY(QFile::copy(clip("clip.mp4"), file));
    f.loadInputs({file});
    QTest::qWait(500);
    QVERIFY(f.looks());
    // Both checks are needed: a read could be running, or could have finished within the wait.
    QVERIFY(!f.looks()->isReading());
    QVERIFY(!f.looks()->find(file));
    f.show();
    // The file loaded earlier was only waiting: showing the window starts its read without another
    // call to loadInputs.
    QTRY_VERIFY_WITH_TIMEOUT(f.looks()->find(file), 15000);
}

void TestSourceLook::listRowsGetPicturesAndSelectionShowsItsFile()
{
    auto f = fx_.makeForm();
    QStringList files;
    for (const char *name : {"one.mp4", "two.mp4", "three.mp4"}) {
        files << fx_.programDir_->filePath(name);
        // Only two.mp4 is turned, so the preview and the row pictures can be told apart by shape
        // as well as by name.
        QVERIFY(QFile::copy(clip(name == QLatin1String("two.mp4") ? "turned90.mp4" : "plain.mp4"), files.last()));
    }
    // The pictures coming in are no news to a screen reader.
    int rowsReadOut = 0;
    TestSupport::ScopedHook<Announce::Observer> listening(
        &Announce::setObserver,
        [&](const QAccessibleEvent &e) { rowsReadOut += e.type() == QAccessible::NameChanged && e.child() >= 0; }, {});
    f->loadInputs(files);
    auto *list = Form1Fixture::find<QListView>(*f, "FileList");
    // The first file is on show until a row is chosen.
    QTRY_VERIFY_WITH_TIMEOUT(f->sourcePreview()->summary().startsWith("one.mp4\n320x180"), 15000);
    // Choosing a row moves the preview to that file, though the list itself stays as loaded.
    list->setCurrentIndex(f->fileList().index(1));
    QTRY_VERIFY_WITH_TIMEOUT(f->sourcePreview()->summary().startsWith("two.mp4\n180x320"), 15000);
    // Every row shown gets its small picture, the same size for all.
    for (int row = 0; row < files.size(); ++row) {
        const QModelIndex index = f->fileList().index(row);
        // The look has to be there before the row's picture is asked for, or the check could see
        // the picture handed out while it waits.
        QTRY_VERIFY_WITH_TIMEOUT(f->looks()->find(files[row]), 15000);
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY2(!picture.isNull() && picture.width() <= 32 && picture.height() == 18, qPrintable(files[row]));
        QVERIFY(list->visualRect(index).height() >= 18);
    }
    // The turned clip fits by height: 180 x 18 / 320 = 10.1, so 10 wide.
    QCOMPARE(f->fileList().index(1).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(10, 18));
    // Checked last, when all three pictures have come in and each had its chance to raise an
    // event.
    QCOMPARE(rowsReadOut, 0);
}

// The window tests use widgets, so this needs the full application object and not the guiless
// main.
QTEST_MAIN(TestSourceLook)
#include "tst_sourcelook.moc"
