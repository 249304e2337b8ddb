// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/OutputLines.h"
#include "job/ProgressParser.h"

#include <QtTest>

// Covers the path from encoder output to progress: OutputLines cuts raw bytes into lines, and
// ProgressParser turns lines into a fraction between 0 and 1. The two are tested apart, so the
// parser is fed whole lines.
class TestProgressParser : public QObject
{
    Q_OBJECT
private slots:
    void clock_data();
    void clock();
    void realOutput_data();
    void realOutput();
    void neverBackwardsNorPastEnd();
    void linesEndWithCarriageReturnOrNewline();
    void longOutputStaysBounded();
};

void TestProgressParser::clock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds"); // negative: not a clock
    QTest::newRow("plain") << "00:00:20.00" << 20.0;
    // 1 x 3600 + 2 x 60 + 3.5 = 3723.5.
    QTest::newRow("hours") << "01:02:03.50" << 3723.5;
    QTest::newRow("micro") << "00:00:01.000000" << 1.0;
    QTest::newRow("no fraction") << "00:01:00" << 60.0;
    QTest::newRow("N/A") << "N/A" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
    QTest::newRow("garbage") << "12:ab:00" << -1.0;
}

void TestProgressParser::clock()
{
    QFETCH(QString, text);
    QFETCH(double, seconds);
    const auto parsed = ProgressParser::parseClock(text);
    // The sign of the expected value says whether a result should exist; the -1 itself is never
    // compared with a time.
    QCOMPARE(parsed.has_value(), seconds >= 0);
    if (parsed)
        QCOMPARE(*parsed, seconds);
}

// Lines as FFmpeg 5.1 writes them, and the newer form with sizes in KiB.
void TestProgressParser::realOutput_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("known");
    QTest::addColumn<double>("fraction");
    const QString input = "Input #0, avi, from 'in.avi':";
    const QString duration = "  Duration: 00:00:20.00, start: 0.000000, bitrate: 1205 kb/s";
    QTest::newRow("5.1 stats")
        << QStringList{input, duration,
                       "frame=  150 fps=0.0 q=2.0 size=     512kB time=00:00:05.00 bitrate= 838.9kbits/s speed=  10x"}
        << true << 0.25;
    QTest::newRow("KiB stats")
        << QStringList{input, duration,
                       "frame=  300 fps=150 q=-0.0 size=    1024KiB time=00:00:10.00 bitrate= 838.9kbits/s speed=5x"}
        << true << 0.5;
    // Sound-only output has no frame= field, so the time must be found without it.
    QTest::newRow("audio only stats")
        << QStringList{duration, "size=     256kB time=00:00:15.00 bitrate= 139.8kbits/s speed=  42x"} << true << 0.75;
    // The lines stand for 4, 5 and 6 s, and the last gives 6 / 20 = 0.3. out_time_ms also counts
    // microseconds; read as milliseconds it would be 5000 s, and the fraction would stick at 1.
    QTest::newRow("machine readable") << QStringList{duration, "out_time_us=4000000", "out_time_ms=5000000",
                                                     "out_time=00:00:06.000000"}
                                      << true << 0.3;
    // The end marker completes the fraction although the last time was only 1 s of 20.
    QTest::newRow("progress end") << QStringList{duration, "out_time_us=1000000", "progress=end"} << true << 1.0;
    QTest::newRow("no duration")
        << QStringList{"  Duration: N/A, start: 0.000000, bitrate: N/A",
                       "frame=  150 fps=0.0 q=2.0 size=     512kB time=00:00:05.00 bitrate= 838.9kbits/s"}
        << false << 0.0;
    // A duration after the Output line must not replace the input's: 5 / 20 is 0.25, where 5 / 5
    // would show a finished job.
    QTest::newRow("output duration ignored")
        << QStringList{duration, "Output #0, avi, to 'out.avi':", "  Duration: 00:00:05.00, start: 0.000000",
                       "frame=  150 fps=0.0 q=2.0 size=     512kB time=00:00:05.00 bitrate= 838.9kbits/s"}
        << true << 0.25;
    QTest::newRow("time N/A") << QStringList{duration,
                                             "frame=    0 fps=0.0 q=0.0 size=       0kB time=N/A bitrate=N/A speed=N/A"}
                              << true << 0.0;
    QTest::newRow("negative time") << QStringList{duration, "size=       0kB time=-00:00:00.02 bitrate=N/A speed=N/A"}
                                   << true << 0.0;
    const QString atTen = "frame=  300 fps=150 q=-0.0 size=    1024KiB time=00:00:10.00 bitrate= 838.9kbits/s";
    // Each pass fills an equal share: in pass 1, (0 + 0.5) / 2 = 0.25; in pass 2 below, (1 + 0.5)
    // / 2 = 0.75.
    QTest::newRow("first of two passes, half way")
        << QStringList{"avformat.dll: pass 1 of 2", duration, atTen} << true << 0.25;
    QTest::newRow("second of two passes, half way")
        << QStringList{"avformat.dll: pass 1 of 2", duration, atTen, "avformat.dll: pass 2 of 2", duration, atTen}
        << true << 0.75;
    // The pass line alone moves the fraction to (1 + 0) / 2, before any time is reported.
    QTest::newRow("second pass begun") << QStringList{"avformat.dll: pass 1 of 2", duration,
                                                      "avformat.dll: pass 2 of 2"}
                                       << true << 0.5;
    // Pass 3 of 2 is ignored, so the time counts as in a single pass: 10 / 20.
    QTest::newRow("a pass past the count") << QStringList{duration, "avformat.dll: pass 3 of 2", atTen} << true << 0.5;
    // Taken as progress, the file name would give 19 / 20.
    QTest::newRow("time in a file name") << QStringList{duration, "Input #0, avi, from 'time=00:00:19.00.avi':"} << true
                                         << 0.0;
}

void TestProgressParser::realOutput()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, known);
    QFETCH(double, fraction);
    // A new parser for each row, since the duration, the pass and the fraction reached carry over
    // from line to line.
    ProgressParser p;
    for (const QString &line : lines)
        p.addLine(line);
    QCOMPARE(p.known(), known);
    QCOMPARE(p.fraction(), fraction);
}

// addLine returns true when a line moves progress on. 6 of 10 s does; the later 3 s does not and
// leaves 0.6 standing; 12.5 s is held at 1.0.
void TestProgressParser::neverBackwardsNorPastEnd()
{
    ProgressParser p;
    p.addLine(u"Duration: 00:00:10.00, start: 0.000000");
    QVERIFY(p.addLine(u"frame=1 size=1kB time=00:00:06.00 bitrate=1"));
    QVERIFY(!p.addLine(u"frame=1 size=1kB time=00:00:03.00 bitrate=1"));
    QCOMPARE(p.fraction(), 0.6);
    p.addLine(u"frame=1 size=1kB time=00:00:12.50 bitrate=1");
    QCOMPARE(p.fraction(), 1.0);
}

void TestProgressParser::linesEndWithCarriageReturnOrNewline()
{
    QStringList seen;
    // The callback gets a view that does not own its bytes, so the text is copied into a QString
    // at once.
    OutputLines lines([&](QByteArrayView l) { seen << QString::fromUtf8(l); });
    lines.feed("  Duration: 00:00:10.00\nframe=1 time=00:00:01.00\rfra");
    // Completes the "fra" held back from the previous feed. The empty lines made by \r\n\n are not
    // passed on.
    lines.feed("me=2 time=00:00:02.00\r\n\n");
    lines.feed("last line without end");
    // The text without a line end is held until finish, which hands it over as the fourth line.
    QCOMPARE(seen.size(), 3);
    lines.finish();
    QCOMPARE(seen, (QStringList{"Duration: 00:00:10.00", "frame=1 time=00:00:01.00", "frame=2 time=00:00:02.00",
                                "last line without end"}));
    QCOMPARE(lines.lastLines().last(), QStringLiteral("last line without end"));
}

// Memory must stay limited both for one endless line and for many short ones. 5 MiB without a line
// end is kept as a single line cut to kMaxLineBytes, and the line after it still arrives whole.
void TestProgressParser::longOutputStaysBounded()
{
    OutputLines lines;
    const QByteArray chunk(1024 * 1024, 'x');
    for (int i = 0; i < 5; ++i)
        lines.feed(chunk);
    lines.feed("\nfinal\n");
    QCOMPARE(lines.lastLines().size(), 2);
    QCOMPARE(lines.lastLines().last(), QStringLiteral("final"));
    QCOMPARE(lines.lastLines().first().size(), OutputLines::kMaxLineBytes);
    // With the two lines already kept, this makes kKeptLines + 7 in all, so the oldest seven must
    // have been dropped.
    for (int i = 0; i < OutputLines::kKeptLines + 5; ++i)
        lines.feed("line\n");
    QCOMPARE(lines.lastLines().size(), OutputLines::kKeptLines);
}

QTEST_GUILESS_MAIN(TestProgressParser)
#include "tst_progressparser.moc"
