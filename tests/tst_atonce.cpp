// SPDX-License-Identifier: GPL-3.0-or-later
// How many files of a list convert at the same time by default: every
// profile against a list written apart from the encoder table, and the
// custom format's codec and extension.

#include "conversion/AtOnce.h"
#include "conversion/CoreGauge.h"
#include "profiles/ProfileCatalogue.h"

#include <QtTest>
#include <csignal>

class TestAtOnce : public QObject
{
    Q_OBJECT
private slots:
    void everyProfile_data();
    void everyProfile();
    void customFormat_data();
    void customFormat();
    void roomForAnother_data();
    void roomForAnother();
    void gaugeCountsTheWholeTree();
};

// The two lists hold 7 and 30 names, so the catalogue must have 38 entries: one entry gets no row
// here. A profile added to the catalogue fails the final count until it is put in one of the
// lists.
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
    // Whatever the encoder, the list may grow to a file per core.
    QCOMPARE(AtOnce::most(request, 8), 8);
    QCOMPARE(AtOnce::most(request, 1), 1);
}

void TestAtOnce::customFormat_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("atOnce"); // on 4 cores
    QTest::newRow("mpeg4 in AVI") << "mpeg4"
                                  << ".avi" << 4;
    // Codec and extension are matched without regard to case, and the codec also without the
    // blanks around it.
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
    // A typed codec outranks the container: .avi with no codec gives 4, but with an unknown codec
    // it falls back to 1.
    QTest::newRow("codec not known") << "mjpeg"
                                     << ".avi" << 1;
    // The extension rules out a picture, so the h264 that gives 1 for .mkv has no effect here.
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
    // The number of cores is fixed at 4, so a row can expect only 4 or 1.
    QCOMPARE(AtOnce::automatic({QLatin1String(ProfileCatalogue::kCustomFormat), QString(), QString(), custom}, 4),
             atOnce);
}

void TestAtOnce::roomForAnother_data()
{
    QTest::addColumn<double>("busy");
    QTest::addColumn<int>("cores");
    QTest::addColumn<bool>("room");
    // x264 at 640x480 on two cores, and one that keeps them all but noise busy.
    QTest::newRow("1.73 of 2") << 1.73 << 2 << true;
    QTest::newRow("a fifth idle") << 1.8 << 2 << true;
    QTest::newRow("less than a fifth idle") << 1.81 << 2 << false;
    QTest::newRow("every core") << 2.0 << 2 << false;
    QTest::newRow("two encoders on fifteen") << 12.5 << 15 << true;
    QTest::newRow("fifteen busy") << 14.9 << 15 << false;
}

void TestAtOnce::roomForAnother()
{
    QFETCH(double, busy);
    QFETCH(int, cores);
    QFETCH(bool, room);
    QCOMPARE(AtOnce::roomForAnother(busy, cores), room);
}

void TestAtOnce::gaugeCountsTheWholeTree()
{
    // The processor time is a grandchild's, as FFmpeg's is under the adapter.
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("sh -c 'while :; do :; done' & echo $!; wait")});
    QVERIFY(shell.waitForReadyRead());
    const qint64 spinner = shell.readLine().trimmed().toLongLong();
    QVERIFY(spinner > 0);
    const qint64 pid = shell.processId();
    CoreGauge gauge;
    gauge.reset({pid});
    QVERIFY(!gauge.sample({pid})); // too soon to tell
    QTest::qWait(int(CoreGauge::kJudgeMs) + 200);
    // Even on a busy machine the spinning loop gets a share of a core.
    const std::optional<double> busy = gauge.sample({pid});
    QVERIFY(busy);
    QVERIFY2(*busy > 0.1 && *busy < 1.5, qPrintable(QString::number(*busy)));
    // Ended and waited for, its time moves to this program's children's.
    const double endedBefore = CoreGauge::endedChildrenSeconds();
    ::kill(pid_t(spinner), SIGKILL);
    QVERIFY(shell.waitForFinished());
    const double ran = CoreGauge::endedChildrenSeconds() - endedBefore;
    QVERIFY2(ran > 0.1, qPrintable(QString::number(ran)));
    QVERIFY(!CoreGauge::cpuSeconds(pid));
}

QTEST_MAIN(TestAtOnce)
#include "tst_atonce.moc"
