// How many files of a list convert at the same time by default: every
// profile against a list written apart from the encoder table, and the
// custom format's codec and extension.

#include "conversion/AtOnce.h"
#include "profiles/ProfileCatalogue.h"

#include <QtTest>

class TestAtOnce : public QObject
{
    Q_OBJECT
private slots:
    void everyProfile_data();
    void everyProfile();
    void customFormat_data();
    void customFormat();
};

void TestAtOnce::everyProfile_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("sideBySide"); // the encoder uses one core
    // H.264, VP9, MPEG-1 and a .mov whose default encoder is H.264 use every core.
    const QStringList alone{"Zune MPEG-4 AVC",      "Sony PSP (PSP AVC)",    "QuickTime MOV",
                            "MPEG (Best Quality)",  "MPEG (Max Compatible)", "MP4 Video (H.264/AAC)",
                            "WebM Video (VP9/Opus)"};
    const QStringList sideBySide{"Animated GIF (64x48) GIF",
                                 "Animated GIF (160x120) GIF",
                                 "Animated GIF (320x240) GIF",
                                 "Animated GIF (Same as Input) GIF",
                                 "WAVE Sound (WAV)",
                                 "MP3 Sound (MP3)",
                                 "3G2 (for Mobile)",
                                 "3GP (for Mobile)",
                                 "Zune WMV",
                                 "Zune MPEG-4 Video",
                                 "Sony PSP (Minimal Size)",
                                 "Sony PSP (Excellent Quality)",
                                 "Sony PSP (Normal)",
                                 "RM (RealONE/RealPlayer)",
                                 "WMV(WindowsMedia-Best Quality)",
                                 "WMV(WindowsMedia-Compatible)",
                                 "iPOD Nano (MP3)",
                                 "iPOD Mini (MP3)",
                                 "iPOD Shuffle (MP3)",
                                 "iPhone Video",
                                 "iPOD Video2 (640x480) MPEG4",
                                 "iPOD Video (320x240) MPEG4",
                                 "AVI (MPEG4-XviD-Best Quality)",
                                 "AVI (MPEG4-XviD-Compatible)",
                                 "AVI (MPEG4-DivX-Best Quality)",
                                 "AVI (MPEG4-DivX-Compatible)",
                                 "FLV (Flash Live Video)",
                                 "M4A Sound (AAC)",
                                 "Opus Sound (OPUS)",
                                 "FLAC Sound (Lossless)"};
    for (const QString &p : alone)
        QTest::newRow(qPrintable(p)) << p << false;
    for (const QString &p : sideBySide)
        QTest::newRow(qPrintable(p)) << p << true;
    // Every profile of the list has its row above.
    QCOMPARE(alone.size() + sideBySide.size() + 1, ProfileCatalogue::listOrder().size());
}

void TestAtOnce::everyProfile()
{
    QFETCH(QString, profile);
    QFETCH(bool, sideBySide);
    QVERIFY(ProfileCatalogue::find(profile));
    const ConversionRequest request{profile, QString(), QString(), {}};
    QCOMPARE(AtOnce::automatic(request, 2), sideBySide ? 2 : 1);
    QCOMPARE(AtOnce::automatic(request, 8), sideBySide ? 8 : 1);
    QCOMPARE(AtOnce::automatic(request, 1), 1);
}

void TestAtOnce::customFormat_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("atOnce"); // on 4 cores
    QTest::newRow("mpeg4 in AVI") << "mpeg4"
                                  << ".avi" << 4;
    QTest::newRow("typed with spaces and capitals") << " WMV2 "
                                                    << ".WMV" << 4;
    QTest::newRow("h264") << "h264"
                          << ".mkv" << 1;
    QTest::newRow("no codec: AVI's own is MPEG-4") << ""
                                                   << ".avi" << 4;
    QTest::newRow("no codec: MP4's own is H.264") << ""
                                                  << ".mp4" << 1;
    QTest::newRow("no codec, container not known") << ""
                                                   << ".xyz" << 1;
    QTest::newRow("codec not known") << "mjpeg"
                                     << ".avi" << 1;
    QTest::newRow("sound-only output") << "h264"
                                       << ".mp3" << 4;
    QTest::newRow("extension without a dot") << ""
                                             << "flac" << 4;
}

void TestAtOnce::customFormat()
{
    QFETCH(QString, codec);
    QFETCH(QString, extension);
    QFETCH(int, atOnce);
    CustomSettings custom;
    custom.videoCodec = codec;
    custom.extension = extension;
    QCOMPARE(AtOnce::automatic({QLatin1String(ProfileCatalogue::kCustomFormat), QString(), QString(), custom}, 4),
             atOnce);
}

QTEST_MAIN(TestAtOnce)
#include "tst_atonce.moc"
