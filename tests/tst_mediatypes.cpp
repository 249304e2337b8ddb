// SPDX-License-Identifier: GPL-3.0-or-later
// The media types the desktop entry (and with it the AppStream data) offers
// are types FFmpeg reads: each is read by a demuxer the real FFmpeg has and
// the program lets an input be read with; the common ones are all there.

#include "formats/FormatTables.h"

#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Holds the desktop entry's media types against what can be read and against two other lists.
// initTestCase parses the MimeType line once into desktopTypes_, which the later tests only read.
// Each type is looked up in kReaders for a demuxer name, and that name must stand both in the
// listing of the installed ffmpeg and in the program's own whitelist. So ffmpeg must be on the
// PATH, and the metainfo must already exist in the build folder.
class TestMediaTypes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyTypeIsReadByFFmpeg();
    void commonTypesOffered();
    void metainfoProvidesTheSameTypes();

private:
    // Keeps the order and letter case of the desktop entry, because the metainfo test compares
    // both.
    QStringList desktopTypes_;
};

namespace {

// The FFmpeg 5.1 demuxer that reads each type the desktop entry offers.
struct TypeReader {
    const char *type;
    const char *demuxer;
};
// The check runs one way: a type in the desktop entry without a row here fails, but a row the
// entry does not list goes unnoticed. Each demuxer is one single name, such as m4a, because the
// joined names in FFmpeg's listing are split before the lookup.
constexpr TypeReader kReaders[] = {
    {"video/mp4", "mov"},
    {"video/x-m4v", "m4v"},
    {"video/quicktime", "mov"},
    {"video/x-matroska", "matroska"},
    {"video/webm", "webm"},
    {"video/x-msvideo", "avi"},
    {"video/x-ms-wmv", "asf"},
    {"application/vnd.ms-asf", "asf"},
    {"video/x-flv", "flv"},
    {"video/mpeg", "mpeg"},
    {"video/mp2t", "mpegts"},
    {"video/3gpp", "3gp"},
    {"video/3gpp2", "3g2"},
    {"video/ogg", "ogg"},
    {"video/x-ogm+ogg", "ogg"},
    {"video/x-theora+ogg", "ogg"},
    {"video/dv", "dv"},
    {"video/x-flic", "flic"},
    {"video/x-nsv", "nsv"},
    {"video/mj2", "mj2"},
    {"video/x-mjpeg", "mjpeg"},
    {"application/vnd.rn-realmedia", "rm"},
    {"video/vnd.rn-realvideo", "rm"},
    {"audio/mpeg", "mp3"},
    {"audio/mp2", "mp3"},
    {"audio/x-wav", "wav"},
    {"audio/flac", "flac"},
    {"audio/ogg", "ogg"},
    {"audio/x-vorbis+ogg", "ogg"},
    {"audio/x-opus+ogg", "ogg"},
    {"audio/x-flac+ogg", "ogg"},
    {"audio/x-speex", "ogg"},
    {"audio/mp4", "m4a"},
    {"audio/x-m4b", "m4a"},
    {"audio/aac", "aac"},
    {"audio/x-aiff", "aiff"},
    {"audio/x-ms-wma", "asf"},
    {"audio/ac3", "ac3"},
    {"audio/AMR", "amrnb"},
    {"audio/AMR-WB", "amrwb"},
    {"audio/vnd.dts", "dts"},
    {"audio/x-matroska", "matroska"},
    {"audio/webm", "webm"},
    {"audio/x-ape", "ape"},
    {"audio/x-wavpack", "wv"},
    {"audio/basic", "au"},
    {"audio/x-musepack", "mpc8"},
    {"audio/x-tta", "tta"},
    {"audio/vnd.rn-realaudio", "rm"},
    {"audio/x-gsm", "gsm"},
    {"audio/x-voc", "voc"},
};

// A file that cannot be opened gives the same empty result as an empty file, so each caller has a
// check that fails on no data.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Media types are compared without regard to case.
QSet<QString> folded(const QStringList &types)
{
    QSet<QString> set;
    for (const QString &t : types)
        set.insert(t.toLower());
    return set;
}

} // namespace

void TestMediaTypes::initTestCase()
{
    const QString desktop = QString::fromUtf8(readFile(REELWISE_SOURCE_DIR "/resources/reelwise.desktop"));
    // The multiline option lets ^ and $ match at each line; without it the key would be found only
    // at the very start of the text.
    static const QRegularExpression line(QStringLiteral("^MimeType=(.*)$"), QRegularExpression::MultilineOption);
    const auto m = line.match(desktop);
    QVERIFY(m.hasMatch());
    // The closing semicolon makes no blank type: "video/mp4;audio/flac;" gives two entries, not
    // three.
    desktopTypes_ = m.captured(1).split(u';', Qt::SkipEmptyParts);
    QVERIFY(!desktopTypes_.isEmpty());
}

void TestMediaTypes::everyTypeIsReadByFFmpeg()
{
    // The demuxers of the FFmpeg on the PATH, each of its comma-joined names.
    QByteArray listing;
    QCOMPARE(TestSupport::runProgram("ffmpeg", {"-hide_banner", "-demuxers"}, &listing), 0);
    QSet<QString> ffmpegReads;
    // A row such as " D  mov,mp4,m4a " captures "mov,mp4,m4a", which the loop below splits into
    // three names.
    static const QRegularExpression row(QStringLiteral(R"(^ D[ d] (\S+) )"), QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(QString::fromUtf8(listing)); it.hasNext();)
        for (const QString &name : it.next().captured(1).split(u','))
            ffmpegReads.insert(name);
    // If the pattern matched no row, the test stops here instead of blaming the first media type.
    QVERIFY(ffmpegReads.contains("mov"));
    const QStringList allowed =
        QString::fromLatin1(formats::inputFormatWhitelist().data(), qsizetype(formats::inputFormatWhitelist().size()))
            .split(u',');
    for (const QString &type : std::as_const(desktopTypes_)) {
        const TypeReader *reader = nullptr;
        for (const TypeReader &r : kReaders)
            if (type.compare(QLatin1String(r.type), Qt::CaseInsensitive) == 0)
                reader = &r;
        // A failed check returns from the test, so the null pointer is not followed in the next
        // two lines.
        QVERIFY2(reader, qPrintable(type + " has no demuxer named here"));
        QVERIFY2(ffmpegReads.contains(reader->demuxer), qPrintable(type + ": FFmpeg has no " + reader->demuxer));
        QVERIFY2(allowed.contains(reader->demuxer), qPrintable(type + ": the program refuses " + reader->demuxer));
    }
    QCOMPARE(desktopTypes_.size(), folded(desktopTypes_).size()); // no type twice
}

void TestMediaTypes::commonTypesOffered()
{
    const QSet<QString> offered = folded(desktopTypes_);
    // Counts the types compared: a missing list would otherwise pass, since its loop would meet
    // one blank line and skip it.
    int checked = 0;
    for (const QByteArray &raw : readFile(REELWISE_SOURCE_DIR "/tests/package/common-media-types").split('\n')) {
        const QString type = QString::fromUtf8(raw).trimmed();
        if (type.isEmpty() || type.startsWith(u'#'))
            continue;
        ++checked;
        QVERIFY2(offered.contains(type.toLower()), qPrintable(type + " is not in the desktop entry"));
    }
    QVERIFY(checked > 0);
}

void TestMediaTypes::metainfoProvidesTheSameTypes()
{
    const QString metainfo =
        QString::fromUtf8(readFile(REELWISE_BUILD_DIR "/src/program/io.github.reelwise.Reelwise.metainfo.xml"));
    QStringList provided;
    static const QRegularExpression mediatype(QStringLiteral("<mediatype>([^<]+)</mediatype>"));
    for (auto it = mediatype.globalMatch(metainfo); it.hasNext();)
        provided << it.next().captured(1);
    // Order, letter case and repeats must agree, not just the set of types.
    QCOMPARE(provided, desktopTypes_);
}

QTEST_GUILESS_MAIN(TestMediaTypes)
#include "tst_mediatypes.moc"
