// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter's and the format library's tables, row by row, against lists
// written here apart from them, and against what FFmpeg itself can encode.

#include "TestSupport.h"
#include "encoder/AdapterTables.h"
#include "encoder/Translator.h"
#include "formats/Containers.h"
#include "formats/EncoderCores.h"
#include "formats/FormatTables.h"

#include <QtTest>

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// A string_view need not end in a null character, so its length is passed along.
QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The result is a temporary at the call sites and is gone after the full expression, so a rule
// pointer kept from a lookup must point into the table and not into this string.
std::string plain(const QString &s)
{
    return s.toStdString();
}

} // namespace

class TestTables : public QObject
{
    Q_OBJECT
private slots:
    void muxers_data();
    void muxers();
    void refusedOutputs_data();
    void refusedOutputs();
    void frameRates();
    void codecRows_data();
    void codecRows();
    void codecRowsDoWhatTheySay_data();
    void codecRowsDoWhatTheySay();
    void encodersExistInFFmpeg();
    void containers_data();
    void containers();
    void containerKinds_data();
    void containerKinds();
    void containerRules_data();
    void containerRules();
    void sameQuality_data();
    void sameQuality();
    void layouts_data();
    void layouts();
    void pictureFormats_data();
    void pictureFormats();
};

// Several extensions may share one muxer, as ts, mts and m2ts share mpegts. An empty muxer marks
// an extension that must have no rule at all, which checks that the lookup is exact: "avi " with a
// space and "AVI" in capitals are not found.
void TestTables::muxers_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("muxer");
    const char *rows[][2] = {
        {"3g2", "3g2"},   {"3gp", "3gp"},   {"aac", "adts"},       {"ac3", "ac3"},      {"aif", "aiff"},
        {"aifc", "aiff"}, {"aiff", "aiff"}, {"amr", "amr"},        {"asf", "asf"},      {"au", "au"},
        {"avi", "avi"},   {"caf", "caf"},   {"dv", "dv"},          {"flac", "flac"},    {"flv", "flv"},
        {"gif", "gif"},   {"ivf", "ivf"},   {"m1v", "mpeg1video"}, {"m2ts", "mpegts"},  {"m2v", "mpeg2video"},
        {"m4a", "ipod"},  {"m4v", "ipod"},  {"mka", "matroska"},   {"mkv", "matroska"}, {"mov", "mov"},
        {"mp2", "mp2"},   {"mp3", "mp3"},   {"mp4", "mp4"},        {"mpa", "mp2"},      {"mpe", "mpeg"},
        {"mpeg", "mpeg"}, {"mpg", "mpeg"},  {"mts", "mpegts"},     {"nut", "nut"},      {"oga", "ogg"},
        {"ogg", "ogg"},   {"ogv", "ogg"},   {"opus", "opus"},      {"qt", "mov"},       {"ra", "rm"},
        {"rm", "rm"},     {"snd", "au"},    {"swf", "swf"},        {"ts", "mpegts"},    {"vob", "vob"},
        {"voc", "voc"},   {"w64", "w64"},   {"wav", "wav"},        {"webm", "webm"},    {"wm", "asf"},
        {"wma", "asf"},   {"wmv", "asf"},   {"wv", "wv"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << row[0] << row[1];
    // Neighbours of real rows that no single-file muxer writes.
    for (const char *none : {"mp", "mp5", "mkv2", "avi ", "AVI", "wmvx", "m3u8", "png", ""})
        QTest::addRow("no row for \"%s\"", none) << none << "";
}

void TestTables::muxers()
{
    QFETCH(QString, extension);
    QFETCH(QString, muxer);
    const formats::Container *rule = formats::findContainer(plain(extension));
    if (muxer.isEmpty()) {
        QVERIFY(!rule);
        return;
    }
    QVERIFY(rule);
    QCOMPARE(text(rule->muxer), muxer);
    QVERIFY(formats::isSingleFileMuxer(plain(muxer)));
    QVERIFY(!formats::findRefusedOutputRule(plain(extension)));
}

// One column carries two kinds of row. A plain extension is looked up among the refused outputs,
// while a name after "muxer " is only tested against the single-file muxers, and its reason stays
// empty.
void TestTables::refusedOutputs_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("why");
    // The reasons are compared in full, so a change of wording in the table has to be made here as
    // well.
    const QString sequence = "FFmpeg writes it as a sequence of files";
    const QString playlist = "FFmpeg writes it as a playlist with separate segment files";
    for (const char *e : {"bmp", "dpx", "exr", "j2k", "jp2", "jpeg", "jpg",  "pam",  "pbm", "pcx",
                          "pgm", "png", "ppm", "sgi", "tga", "tif",  "tiff", "webp", "xbm", "xwd"})
        QTest::newRow(e) << e << sequence;
    for (const char *e : {"m3u8", "mpd", "ism", "f4m", "m3u", "ram"})
        QTest::newRow(e) << e << playlist;
    // Muxers that write several files or none are never single-file ones.
    for (const char *muxer : {"image2", "hls", "dash", "segment", "tee", "null", "smoothstreaming"})
        QTest::addRow("muxer %s", muxer) << QString("muxer ") + muxer << "";
}

void TestTables::refusedOutputs()
{
    QFETCH(QString, extension);
    QFETCH(QString, why);
    if (extension.startsWith("muxer ")) {
        QVERIFY(!formats::isSingleFileMuxer(plain(extension.mid(6))));
        return;
    }
    const formats::RefusedOutputRule *rule = formats::findRefusedOutputRule(plain(extension));
    QVERIFY(rule);
    QCOMPARE(text(rule->why), why);
    QVERIFY(!formats::findContainer(plain(extension)));
}

void TestTables::frameRates()
{
    // The NTSC family in decimals and the exact fractions they stand for.
    const QList<QPair<QString, QString>> expected{
        {"29.97", "30000/1001"}, {"23.976", "24000/1001"}, {"23.98", "24000/1001"}, {"59.94", "60000/1001"}};
    QList<QPair<QString, QString>> table;
    // Collects the table in its own order, and the comparison after the loop is between lists, so
    // a missing, extra or moved row fails as well as a wrong value.
    for (const auto &r : adapter::frameRateRules()) {
        table.append({text(r.decimal), text(r.fraction)});
        // Each fraction is within rounding of its decimal.
        const QStringList f = text(r.fraction).split(u'/');
        // Must come before the division: QCOMPARE leaves the function when it fails, so f[1] is
        // read only if there really are two parts.
        QCOMPARE(f.size(), 2);
        // 24000/1001 is about 23.97602. That is 0.00002 from 23.976 and 0.00398 from 23.98, so a
        // limit of 0.005 lets both decimals stand for the same fraction.
        QVERIFY2(qAbs(f[0].toDouble() / f[1].toDouble() - text(r.decimal).toDouble()) < 0.005, r.decimal.data());
    }
    QCOMPARE(table, expected);
}

namespace {

// Encoders renamed, or limited in what they take: old name, encoder, fallback
// encoder and tag, -strict, the fixed sample rate, channels and bit rate, the
// frame sizes taken, the multiple of width and height.
struct CodecRow {
    bool video;
    // No pointer here is null; an empty string says that the rule sets nothing. fallback and fixed
    // pack several fields of the rule into one string, parted by single spaces, and codecRows()
    // joins the rule's fields the same way before comparing.
    const char *oldName, *encoder, *fallback, *strict, *fixed, *frameSizes;
    // 0 in rows whose rule asks for no multiple.
    int multiple;
};
// As an example, xvid goes to libxvid, with mpeg4 and the tag XVID as its fallback. A row added to
// the adapter's table needs its match here, or codecTableHoldsOnlyTheseRows() fails.
const CodecRow kCodecRows[] = {
    {true, "h264", "libx264", "", "", "", "", 2},
    {true, "xvid", "libxvid", "mpeg4 XVID", "", "", "", 0},
    {true, "theora", "libtheora", "", "", "", "", 0},
    {true, "h263", "h263", "", "", "", "128x96 176x144 352x288 704x576 1408x1152", 0},
    {true, "h261", "h261", "", "", "", "176x144 352x288", 0},
    {true, "dvvideo", "dvvideo", "", "", "", "720x480 720x576 960x720 1280x1080 1440x1080 1920x1080", 0},
    {true, "rv10", "rv10", "", "", "", "", 16},
    {true, "rv20", "rv20", "", "", "", "", 4},
    {true, "ljpeg", "ljpeg", "", "-1", "", "", 0},
    {true, "snow", "snow", "", "-2", "", "", 0},
    {true, "mpeg4", "mpeg4", "", "", "", "", 2},
    {true, "vp9", "libvpx-vp9", "", "", "", "", 2},
    {false, "opus", "libopus", "", "", "", "", 0},
    {false, "mp3", "libmp3lame", "", "", "", "", 0},
    {false, "amr_nb", "libopencore_amrnb", "aac", "", "8000 1 12.2k", "", 0},
    {false, "real_144", "real_144", "", "", "8000 1", "", 0},
    {false, "g726", "g726", "", "", "8000 1", "", 0},
    {false, "roq_dpcm", "roq_dpcm", "", "", "22050", "", 0},
    {false, "sonic", "sonic", "", "-2", "", "", 0},
    {false, "sonicls", "sonicls", "", "-2", "", "", 0},
};
// Formats FFmpeg reads but cannot write.
const char *const kReadOnlyVideo[] = {
    "4xm",  "8bps", "camtasia",    "cyuv",       "flic",      "h263i", "idcinvideo", "indeo3", "interplayvideo",
    "loco", "mdec", "mjpegb",      "mpegvideo",  "msmpeg4v1", "msrle", "mszh",       "qdraw",  "qpeg",
    "sp5x", "svq3", "truemotion1", "ultimotion", "vc9",       "vcr1",  "vmdvideo",   "vp3",    "vqavideo",
    "wmv3", "wnv1", "xan_wc3",     "xl"};
// These names, like the video ones above, must have a rule whose encoder is empty.
// encodersExistInFFmpeg() relies on that to check that FFmpeg indeed has no encoder of the same
// name.
const char *const kReadOnlyAudio[] = {
    "adpcm_4xm", "adpcm_ct",       "adpcm_ea", "adpcm_ima_dk3", "adpcm_ima_dk4", "adpcm_ima_smjpeg",
    "adpcm_xa",  "interplay_dpcm", "mace3",    "mace6",         "mp3adu",        "mp3on4",
    "real_288",  "shorten",        "sol_dpcm", "vmdaudio",      "ws_snd1",       "xan_dpcm"};

} // namespace

void TestTables::codecRows_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("strict");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("frameSizes");
    QTest::addColumn<int>("multiple");
    for (const CodecRow &r : kCodecRows)
        QTest::newRow(r.oldName) << r.video << r.oldName << r.encoder << r.fallback << r.strict << r.fixed
                                 << r.frameSizes << r.multiple;
    // The read-only formats have no encoder, and their rules must leave the other fields empty or
    // 0 too.
    for (const char *v : kReadOnlyVideo)
        QTest::newRow(v) << true << v << ""
                         << ""
                         << ""
                         << ""
                         << "" << 0;
    for (const char *a : kReadOnlyAudio)
        QTest::newRow(a) << false << a << ""
                         << ""
                         << ""
                         << ""
                         << "" << 0;
}

void TestTables::codecRows()
{
    QFETCH(bool, video);
    QFETCH(QString, oldName);
    QFETCH(QString, encoder);
    QFETCH(QString, fallback);
    QFETCH(QString, strict);
    QFETCH(QString, fixed);
    QFETCH(QString, frameSizes);
    QFETCH(int, multiple);
    const auto kind = video ? adapter::MediaKind::Video : adapter::MediaKind::Audio;
    // Old names are looked up together with their kind, and the last check of this test asks for
    // the same name under the other kind, which must find nothing.
    const adapter::CodecRule *rule = adapter::findCodecRule(kind, plain(oldName));
    QVERIFY(rule);
    QCOMPARE(text(rule->encoder), encoder);
    // "mpeg4" and "XVID" join to "mpeg4 XVID". With no tag, "aac " is trimmed to "aac", and with
    // neither field the lone space is trimmed away.
    QCOMPARE((text(rule->fallbackEncoder) + u' ' + text(rule->fallbackTag)).trimmed(), fallback);
    QCOMPARE(text(rule->strict), strict);
    // Rate, channels and bit rate in this order: 8000, 1 and nothing give "8000 1 ", trimmed to
    // "8000 1". Trimming works only at the ends, so a rule with a rate and a bit rate but no
    // channels would show two spaces in the middle.
    QCOMPARE(QStringList({text(rule->sampleRate), text(rule->channels), text(rule->bitrate)}).join(u' ').trimmed(),
             fixed);
    QCOMPARE(text(rule->frameSizes), frameSizes);
    QCOMPARE(rule->dimensionMultiple, multiple);
    // A name of one kind is not found as the other.
    QVERIFY(!adapter::findCodecRule(video ? adapter::MediaKind::Audio : adapter::MediaKind::Video, plain(oldName)));
}

void TestTables::codecRowsDoWhatTheySay_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("oldName");
    for (const auto &rule : adapter::codecRules()) {
        const bool video = rule.kind == adapter::MediaKind::Video;
        QTest::addRow("%s %s", video ? "video" : "audio", qPrintable(text(rule.oldName)))
            << video << text(rule.oldName);
    }
}

// Whatever rows the table holds, each does what it says in the adapter's
// translation with this machine's FFmpeg: a row without an encoder refuses
// the codec by name; any other gives its encoder (or, where that is not
// built in, its fallback), its -strict and its fixed sample rate.
void TestTables::codecRowsDoWhatTheySay()
{
    QFETCH(bool, video);
    QFETCH(QString, oldName);
    static const QStringList encoders = TestSupport::ffmpegEncoders();
    const auto kind = video ? adapter::MediaKind::Video : adapter::MediaKind::Audio;
    const adapter::CodecRule *rule = adapter::findCodecRule(kind, plain(oldName));
    QVERIFY(rule);
    // Found as itself: no earlier row of the same kind and name hides it.
    const auto rules = adapter::codecRules();
    const auto here = std::find_if(rules.begin(), rules.end(), [&](const adapter::CodecRule &r) {
        return r.kind == kind && text(r.oldName) == oldName;
    });
    QCOMPARE(std::count_if(here, rules.end(),
                           [&](const adapter::CodecRule &r) { return r.kind == kind && text(r.oldName) == oldName; }),
             1);
    std::vector<std::string> args{"-i", "i.avi"};
    if (video) {
        const QString size = text(rule->frameSizes).section(u' ', 0, 0);
        args.insert(args.end(), {"-s", size.isEmpty() ? std::string("320x240") : plain(size)});
    }
    args.insert(args.end(), {video ? "-vcodec" : "-acodec", plain(oldName), "o.mkv"});
    const auto t = adapter::translate(
        args, [](std::string_view e) { return encoders.contains(text(e)); }, "/w");
    const std::string said = t.message;
    const QString encoder = encoders.contains(text(rule->encoder)) ? text(rule->encoder) : text(rule->fallbackEncoder);
    if (rule->encoder.empty() || encoder.isEmpty()) {
        QCOMPARE(t.status, adapter::Translation::BadValue);
        QVERIFY2(QString::fromStdString(said).contains("codec \"" + oldName + "\""), said.c_str());
        return;
    }
    QVERIFY2(t.status == adapter::Translation::Ok, said.c_str());
    const QStringList out = [&] {
        QStringList l;
        for (const std::string &a : t.args)
            l << QString::fromStdString(a);
        return l;
    }();
    auto valueOf = [&](const QString &option) { return out.value(out.indexOf(option) + 1); };
    QCOMPARE(valueOf(video ? "-c:v" : "-c:a"), encoder);
    if (!rule->strict.empty())
        QCOMPARE(valueOf("-strict"), text(rule->strict));
    if (!rule->sampleRate.empty())
        QCOMPARE(valueOf("-ar"), text(rule->sampleRate));
}

void TestTables::encodersExistInFFmpeg()
{
    const QStringList encoders = TestSupport::ffmpegEncoders();
    QVERIFY(encoders.contains("mpeg4"));
    for (const auto &rule : adapter::codecRules()) {
        const QString name = text(rule.oldName);
        for (std::string_view e : {rule.encoder, rule.fallbackEncoder})
            if (!e.empty())
                QVERIFY2(encoders.contains(text(e)), qPrintable(name + " -> " + text(e)));
        // A row that says FFmpeg cannot write a format: no encoder of that name.
        if (rule.encoder.empty())
            QVERIFY2(!encoders.contains(name), qPrintable(name));
    }
}

namespace {

// Every muxer FFmpeg lists, and what `ffmpeg -h muxer=NAME` says of one.
QStringList ffmpegMuxers()
{
    QByteArray out;
    TestSupport::runProgram(QStringLiteral("ffmpeg"), {"-hide_banner", "-muxers"}, &out);
    QStringList names;
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() > 1 && words[0].contains('E'))
            for (const QByteArray &name : words[1].split(','))
                names << QString::fromLatin1(name);
    }
    return names;
}

QString muxerHelp(const QString &muxer)
{
    QByteArray out;
    TestSupport::runProgram(QStringLiteral("ffmpeg"), {"-hide_banner", "-h", "muxer=" + muxer}, &out);
    return QString::fromLatin1(out);
}

// "-opt value -opt value": options in pairs.
bool optionPairs(std::string_view options)
{
    const QStringList words = text(options).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); i += 2)
        if (!words[i].startsWith(u'-') || i + 1 == words.size() || words[i + 1].startsWith(u'-'))
            return false;
    return true;
}

// "old=new" pairs of codec names: each one the codec table renames, or an
// encoder of FFmpeg's own name.
bool knownSwaps(std::string_view swaps, adapter::MediaKind kind, const QStringList &encoders)
{
    auto known = [&](const QString &name) {
        return adapter::findCodecRule(kind, plain(name)) || encoders.contains(name);
    };
    for (const QString &pair : text(swaps).split(u' ', Qt::SkipEmptyParts)) {
        const QStringList names = pair.split(u'=');
        if (names.size() != 2 || names[0] == names[1] || !known(names[0]) || !known(names[1]))
            return false;
    }
    return true;
}

} // namespace

void TestTables::containers_data()
{
    QTest::addColumn<QString>("extension");
    for (const formats::Container &c : formats::containers())
        QTest::newRow(c.extension.data()) << text(c.extension);
}

// What each row must do, whatever its values.
void TestTables::containers()
{
    QFETCH(QString, extension);
    const formats::Container *c = formats::findContainer(plain(extension));
    QVERIFY(c);
    const auto rows = formats::containers();
    QCOMPARE(std::count_if(rows.begin(), rows.end(),
                           [&](const formats::Container &r) { return r.extension == c->extension; }),
             1);
    QCOMPARE(extension, extension.toLower());
    QVERIFY(!extension.startsWith(u'.'));
    QVERIFY(formats::whyNotWritable(plain(extension)).empty());
    QVERIFY(!formats::findRefusedOutputRule(plain(extension)));

    // Its muxer is one FFmpeg 5.1 has, and one that writes a single file.
    static const QStringList muxers = ffmpegMuxers();
    QVERIFY2(muxers.contains(text(c->muxer)), c->muxer.data());
    for (const char *several : {"image2", "hls", "dash", "segment", "stream_segment", "ssegment", "tee",
                                "smoothstreaming", "webm_chunk", "webm_dash_manifest", "fifo", "null"})
        QVERIFY(c->muxer != several);
    QVERIFY(formats::isSingleFileMuxer(c->muxer));
}

void TestTables::containerKinds_data()
{
    containers_data();
}

// Sound, pictures and covers: what each row carries, against FFmpeg's own word.
void TestTables::containerKinds()
{
    QFETCH(QString, extension);
    const formats::Container *c = formats::findContainer(plain(extension));
    QVERIFY(c);
    // A muxer that has no video codec of its own writes sound only.
    const bool muxerTakesVideo = muxerHelp(text(c->muxer)).contains("Default video codec:");
    if (!muxerTakesVideo)
        QVERIFY(c->soundOnly);
    QCOMPARE(formats::carriesSoundOnly(plain(extension)), c->soundOnly);
    QCOMPARE(formats::carriesPictureOnly(plain(extension)), c->pictureOnly);
    // FFmpeg's own format for the name says sound or pictures; only names
    // that say sound in a format that holds pictures too differ from it.
    if (const AVOutputFormat *guessed = av_guess_format(nullptr, plain("x." + extension).c_str(), nullptr)) {
        const QString mime = QString::fromLatin1(guessed->mime_type ? guessed->mime_type : "");
        const bool sound = mime.startsWith("audio/") || guessed->video_codec == AV_CODEC_ID_NONE;
        const bool soundByName = QStringList{"m4a", "ra", "wma"}.contains(extension);
        QCOMPARE(c->soundOnly, sound || soundByName);
        // Pictures alone only where the muxer has no sound codec of its own.
        if (c->pictureOnly)
            QCOMPARE(guessed->audio_codec, AV_CODEC_ID_NONE);
        // A cover as a picture stream goes only where the muxer takes one.
        if (c->cover == formats::CoverPlace::AttachedPicture)
            QVERIFY(guessed->video_codec != AV_CODEC_ID_NONE);
    }
    // A sound-only row never carries a picture, but a cover may go in.
    const formats::ContainerRule &a = c->adapter;
    if (c->soundOnly) {
        QVERIFY(c->ffmpegVideo.empty() && a.defaultVideo.empty() && a.videoSwaps.empty());
        QVERIFY(!a.constantFrameRate && a.maxFrameRate.empty() && a.minFrameRate.empty());
        QVERIFY(!a.wholeFrameRate && !a.noBFrames && a.videoLimits.empty());
    } else {
        QCOMPARE(c->cover, formats::CoverPlace::None);
    }
    QCOMPARE(formats::coverPlace(plain(extension)), c->cover);
}

void TestTables::containerRules_data()
{
    containers_data();
}

// What the adapter does for each row: names it knows, rates that hold.
void TestTables::containerRules()
{
    QFETCH(QString, extension);
    const formats::Container *c = formats::findContainer(plain(extension));
    QVERIFY(c);
    const formats::ContainerRule &a = c->adapter;
    // The encoders named for it are ones FFmpeg has; the one FFmpeg picks
    // itself is one whose use of cores is known.
    static const QStringList encoders = TestSupport::ffmpegEncoders();
    if (!a.defaultVideo.empty())
        QVERIFY2(encoders.contains(text(a.defaultVideo)), a.defaultVideo.data());
    if (!c->ffmpegVideo.empty())
        QVERIFY2(formats::findEncoderCoreRule(c->ffmpegVideo), c->ffmpegVideo.data());
    if (!a.defaultAudio.empty())
        QVERIFY(adapter::findCodecRule(adapter::MediaKind::Audio, a.defaultAudio));
    QVERIFY(knownSwaps(a.videoSwaps, adapter::MediaKind::Video, encoders));
    QVERIFY(knownSwaps(a.audioSwaps, adapter::MediaKind::Audio, encoders));
    QVERIFY(optionPairs(a.videoLimits));

    // Rates: a ceiling is a common display rate; a floor, or whole frames a
    // second, only where the rate is made constant, and under the ceiling.
    if (!a.maxFrameRate.empty())
        QVERIFY2(QStringList({"24", "25", "30", "50", "60"}).contains(text(a.maxFrameRate)), a.maxFrameRate.data());
    if (!a.minFrameRate.empty() || a.wholeFrameRate)
        QVERIFY(a.constantFrameRate);
    if (!a.minFrameRate.empty()) {
        bool ok = false;
        const int floor = text(a.minFrameRate).toInt(&ok);
        QVERIFY(ok && floor > 0 && floor < text(a.maxFrameRate).toInt());
    }

    // Subtitles go only where chapters can go too, as text the muxer takes.
    if (!c->subtitles.empty()) {
        QVERIFY(c->chapters);
        QVERIFY(c->subtitles == "copy" || encoders.contains(text(c->subtitles)));
    }
}

void TestTables::sameQuality_data()
{
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<QString>("options");
    QTest::newRow("libx264") << "libx264"
                             << "-crf 18";
    QTest::newRow("libvpx-vp9") << "libvpx-vp9"
                                << "-crf 32 -b:v 0 -deadline good -cpu-used 5 -row-mt 1";
    QTest::newRow("rv10") << "rv10"
                          << "-b:v 3M";
    QTest::newRow("rv20") << "rv20"
                          << "-b:v 3M";
    // Any encoder without a row of its own gets -q:v 2, the empty name included. libvpx and
    // libx264rgb differ only in part from encoders that have rows, so they show that the whole
    // name has to match.
    for (const char *other : {"mpeg4", "wmv2", "flv", "libvpx", "libx264rgb", ""})
        QTest::newRow(*other ? other : "none") << other << "-q:v 2";
}

void TestTables::sameQuality()
{
    QFETCH(QString, encoder);
    QFETCH(QString, options);
    // The lookup always yields options, so unlike the rule lookups above there is no null to test
    // for.
    QCOMPARE(text(adapter::sameQualityFor(plain(encoder)).options), options);
}

void TestTables::layouts_data()
{
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<QString>("layouts");
    QTest::newRow("libopus") << "libopus"
                             << "mono|stereo|3.0|quad|5.0|5.1|6.1|7.1";
    QTest::newRow("wmav1") << "wmav1"
                           << "mono|stereo";
    QTest::newRow("wmav2") << "wmav2"
                           << "mono|stereo";
    // Every layout FFmpeg names but downmix and 22.2, which AAC refuses.
    QTest::newRow("aac") << "aac"
                         << "mono|stereo|2.1|3.0|3.0(back)|4.0|quad|quad(side)|3.1|5.0|5.0(side)|4.1|5.1|5.1(side)|"
                            "6.0|6.0(front)|hexagonal|6.1|6.1(back)|6.1(front)|7.0|7.0(front)|7.1|7.1(wide)|"
                            "7.1(wide-side)|octagonal|hexadecagonal";
    for (const char *other : {"libmp3lame", "flac", "libvorbis", "ac3", "mp2", "pcm_s16le", ""})
        QTest::newRow(*other ? other : "none") << other << "";
}

void TestTables::layouts()
{
    QFETCH(QString, encoder);
    QFETCH(QString, layouts);
    QCOMPARE(text(adapter::layoutsFor(plain(encoder))), layouts);
    // No row beyond those listed above.
    if (!layouts.isEmpty())
        return;
    QCOMPARE(adapter::layoutRules().size(), size_t(4));
}

void TestTables::pictureFormats_data()
{
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<QString>("formats");
    QTest::newRow("libvpx-vp9") << "libvpx-vp9"
                                << "yuv420p|yuva420p";
    for (const char *other : {"libx264", "mpeg4", "libxvid", "wmv2", "rv20", "flv", "gif", "libtheora", "vp9", ""})
        QTest::newRow(*other ? other : "none") << other << "";
}

void TestTables::pictureFormats()
{
    QFETCH(QString, encoder);
    QFETCH(QString, formats);
    QCOMPARE(text(adapter::pictureFormatsFor(plain(encoder))), formats);
    // No row beyond those listed above.
    if (!formats.isEmpty())
        return;
    QCOMPARE(adapter::pictureFormatRules().size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
