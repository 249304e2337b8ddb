// The adapter's and the format library's tables, row by row, against lists
// written here apart from them, and against what FFmpeg itself can encode.

#include "TestSupport.h"
#include "encoder/AdapterTables.h"
#include "encoder/Translator.h"
#include "formats/FormatTables.h"

#include <QtTest>

#include <algorithm>

namespace {

QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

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
    void sameQuality_data();
    void sameQuality();
    void layouts_data();
    void layouts();
    void pictureFormats_data();
    void pictureFormats();
};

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
    const formats::MuxerRule *rule = formats::findMuxerRule(plain(extension));
    if (muxer.isEmpty()) {
        QVERIFY(!rule);
        return;
    }
    QVERIFY(rule);
    QCOMPARE(text(rule->muxer), muxer);
    QVERIFY(formats::isSingleFileMuxer(plain(muxer)));
    QVERIFY(!formats::findRefusedOutputRule(plain(extension)));
}

void TestTables::refusedOutputs_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("why");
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
    QVERIFY(!formats::findMuxerRule(plain(extension)));
}

void TestTables::frameRates()
{
    // The NTSC family in decimals and the exact fractions they stand for.
    const QList<QPair<QString, QString>> expected{
        {"29.97", "30000/1001"}, {"23.976", "24000/1001"}, {"23.98", "24000/1001"}, {"59.94", "60000/1001"}};
    QList<QPair<QString, QString>> table;
    for (const auto &r : adapter::frameRateRules()) {
        table.append({text(r.decimal), text(r.fraction)});
        // Each fraction is within rounding of its decimal.
        const QStringList f = text(r.fraction).split(u'/');
        QCOMPARE(f.size(), 2);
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
    const char *oldName, *encoder, *fallback, *strict, *fixed, *frameSizes;
    int multiple;
};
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
    const adapter::CodecRule *rule = adapter::findCodecRule(kind, plain(oldName));
    QVERIFY(rule);
    QCOMPARE(text(rule->encoder), encoder);
    QCOMPARE((text(rule->fallbackEncoder) + u' ' + text(rule->fallbackTag)).trimmed(), fallback);
    QCOMPARE(text(rule->strict), strict);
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

void TestTables::containers_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("defaults"); // video encoder, audio codec
    QTest::addColumn<QString>("swaps");    // video swaps | audio swaps
    QTest::addColumn<QString>("rate");     // "cfr" when constant, then the ceiling
    QTest::addColumn<bool>("noBFrames");
    QTest::addColumn<QString>("limits");
    QTest::newRow("3gp") << "3gp"
                         << " amr_nb"
                         << "|"
                         << "cfr 30" << true << "";
    QTest::newRow("3g2") << "3g2"
                         << " amr_nb"
                         << "|"
                         << "cfr 30" << true << "";
    QTest::newRow("flv") << "flv"
                         << " "
                         << "h263=flv|"
                         << "cfr 60" << true << "";
    for (const char *e : {"mpg", "mpeg", "mpe", "vob"})
        QTest::newRow(e) << e << " "
                         << "|aac=mp2"
                         << "cfr 30" << false << "";
    QTest::newRow("avi") << "avi"
                         << " "
                         << "|"
                         << "cfr 60" << true << "";
    for (const char *e : {"wmv", "asf", "wm"})
        QTest::newRow(e) << e << " "
                         << "|"
                         << "cfr 60" << false << "";
    QTest::newRow("rm") << "rm"
                        << " "
                        << "|"
                        << "cfr 30" << true << "-maxrate 6M -bufsize 480k";
    QTest::newRow("swf") << "swf"
                         << " "
                         << "|"
                         << "cfr 30" << false << "";
    QTest::newRow("dv") << "dv"
                        << " "
                        << "|"
                        << "cfr " << false << "";
    for (const char *e : {"mov", "qt", "mp4"})
        QTest::newRow(e) << e << "libx264 "
                         << "|"
                         << " 60" << false << "";
    QTest::newRow("webm") << "webm"
                          << "libvpx-vp9 "
                          << "|"
                          << " 60" << false << "";
    // Containers with nothing of their own.
    for (const char *e : {"mkv", "wav", "mp3", "ogg", "gif", "ra", "m4a", "AVI", "av"})
        QTest::newRow(e) << e << ""
                         << ""
                         << "" << false << "";
}

void TestTables::containers()
{
    QFETCH(QString, extension);
    QFETCH(QString, defaults);
    QFETCH(QString, swaps);
    QFETCH(QString, rate);
    QFETCH(bool, noBFrames);
    QFETCH(QString, limits);
    const adapter::ContainerRule *rule = adapter::findContainerRule(plain(extension));
    if (defaults.isEmpty()) {
        QVERIFY(!rule);
        return;
    }
    QVERIFY(rule);
    QCOMPARE(text(rule->defaultVideo) + u' ' + text(rule->defaultAudio), defaults);
    QCOMPARE(text(rule->videoSwaps) + u'|' + text(rule->audioSwaps), swaps);
    QCOMPARE(QString(rule->constantFrameRate ? "cfr " : " ") + text(rule->maxFrameRate), rate);
    QCOMPARE(rule->noBFrames, noBFrames);
    QCOMPARE(text(rule->videoLimits), limits);
    // Only AVI fills gaps in the sound with empty chunks.
    QCOMPARE(rule->continuousSound, extension == QLatin1String("avi"));
    // Only RealMedia's header holds the rate in whole frames a second.
    QCOMPARE(rule->wholeFrameRate, extension == QLatin1String("rm"));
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
    for (const char *other : {"mpeg4", "wmv2", "flv", "libvpx", "libx264rgb", ""})
        QTest::newRow(*other ? other : "none") << other << "-q:v 2";
}

void TestTables::sameQuality()
{
    QFETCH(QString, encoder);
    QFETCH(QString, options);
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
    for (const char *other : {"aac", "libmp3lame", "flac", "libvorbis", "ac3", "mp2", "pcm_s16le", ""})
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
    QCOMPARE(adapter::layoutRules().size(), size_t(3));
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
