// SPDX-License-Identifier: GPL-3.0-or-later
// The probe's verdicts on surveys made by hand: each tolerance and threshold
// at its edge and one step past it, and each kind of answer.

#include "probe/Verdict.h"

#include <QtTest>

namespace {

// Sets only what the verdicts need most often. Flags such as attachedPicture and increasing keep
// their defaults, and tests that need others change them afterwards.
StreamSurvey stream(StreamKind kind, double start, double end, int64_t packets)
{
    StreamSurvey s;
    s.kind = kind;
    s.start = start;
    s.end = end;
    s.packets = packets;
    return s;
}

// The packet count also sets how long one frame lasts: 10 s in 250 packets is 0.04 s each, far
// below the half second always allowed, so it does not sway the length rows.
StreamSurvey picture(double seconds, int64_t packets = 250)
{
    return stream(StreamKind::Picture, 0, seconds, packets);
}

StreamSurvey sound(double seconds, int64_t packets = 400)
{
    return stream(StreamKind::Sound, 0, seconds, packets);
}

// A file of these streams; the first of each kind is the one an encoder takes.
MediaSurvey media(std::vector<StreamSurvey> streams)
{
    MediaSurvey m;
    m.streams = std::move(streams);
    // The first match is kept because a later one no longer finds the index below zero. This
    // relies on both indexes being negative in a new MediaSurvey, and they stay so when a kind is
    // absent.
    for (size_t i = 0; i < m.streams.size(); ++i) {
        if (m.streams[i].kind == StreamKind::Picture && m.bestPicture < 0)
            m.bestPicture = int(i);
        if (m.streams[i].kind == StreamKind::Sound && m.bestSound < 0)
            m.bestSound = int(i);
    }
    return m;
}

// Works on its own copy, so a survey such as cut can be used both with and without a declared
// length.
MediaSurvey declared(MediaSurvey m, double seconds)
{
    m.declaredSeconds = seconds;
    return m;
}

} // namespace

// Lets a survey be a column of test data. The macro has to stand at global scope, hence its place
// after the unnamed namespace.
Q_DECLARE_METATYPE(MediaSurvey)

class TestVerdict : public QObject
{
    Q_OBJECT
private slots:
    void tolerance_data();
    void tolerance();
    void shortTolerance_data();
    void shortTolerance();
    void outputs_data();
    void outputs();
    void inputs_data();
    void inputs();
    void readableSpanSkipsCoversAndOthers();
};

void TestVerdict::tolerance_data()
{
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("frame");
    QTest::addColumn<double>("expected");
    // The tolerance is the largest of 0.5 s, 2 % of the input and one frame: here 0.5, 0.2 and
    // 0.04.
    QTest::newRow("half a second over 2 %") << 10.0 << 0.04 << 0.5;
    QTest::newRow("2 % equal to half a second") << 25.0 << 0.0 << 0.5;
    QTest::newRow("2 % just over half a second") << 25.5 << 0.0 << 0.51;
    QTest::newRow("2 % of a long source") << 100.0 << 0.04 << 2.0;
    // The frame of 0.9 s wins over 0.5 s and over 2 % of 10 s, which is 0.2 s.
    QTest::newRow("a long frame") << 10.0 << 0.9 << 0.9;
    QTest::newRow("a frame over 2 %") << 100.0 << 2.5 << 2.5;
}

void TestVerdict::tolerance()
{
    QFETCH(double, input);
    QFETCH(double, frame);
    QFETCH(double, expected);
    QCOMPARE(lengthTolerance(input, frame), expected);
}

void TestVerdict::shortTolerance_data()
{
    QTest::addColumn<double>("sourceFrame");
    QTest::addColumn<double>("outputFrame");
    QTest::addColumn<double>("expected");
    QTest::newRow("the jitter over short frames") << 0.04 << 0.02 << 0.2;
    QTest::newRow("a long source frame") << 1.0 << 0.04 << 1.0;
    QTest::newRow("a long output frame") << 0.04 << 0.5 << 0.5;
}

void TestVerdict::shortTolerance()
{
    QFETCH(double, sourceFrame);
    QFETCH(double, outputFrame);
    QFETCH(double, expected);
    // Ten frames of each.
    QCOMPARE(::shortTolerance(picture(sourceFrame * 10, 10), picture(outputFrame * 10, 10)), expected);
}

void TestVerdict::outputs_data()
{
    QTest::addColumn<MediaSurvey>("input");
    QTest::addColumn<MediaSurvey>("output");
    QTest::addColumn<QString>("verdict");
    const auto av = [](double p, double s) { return media({picture(p), sound(s)}); };

    QTest::newRow("same lengths") << av(10, 10) << av(10, 10) << "ok";
    // Half a second either way, and one millisecond past it.
    QTest::newRow("picture 0.5 s long") << av(10, 10) << av(10.5, 10) << "ok";
    QTest::newRow("picture 0.501 s long") << av(10, 10) << av(10.501, 10) << "length picture 10.501 10.000";
    // Shorter is a stretch lost past the jitter of ordinary files or one
    // frame or packet, whichever is longer: half a second and 2 % no longer
    // cover it.
    QTest::newRow("sound the jitter short") << av(10, 10) << av(10, 9.8) << "ok";
    QTest::newRow("sound past the jitter short") << av(10, 10) << av(10, 9.79) << "length sound 9.790 10.000";
    QTest::newRow("picture past the jitter short") << av(10, 10) << av(9.79, 10) << "length picture 9.790 10.000";
    QTest::newRow("sound 0.5 s short") << av(10, 10) << av(10, 9.5) << "length sound 9.500 10.000";
    QTest::newRow("sound 2 % short") << av(100, 100) << av(100, 98) << "length sound 98.000 100.000";
    QTest::newRow("sound the jitter short of 100 s") << av(100, 100) << av(100, 99.8) << "ok";
    // A source of 25 packets of 0.4 s: one of them missing, and a little
    // more; a whole 2 s slide missing is past the half second still.
    QTest::newRow("a source packet short") << media({sound(10, 25)}) << media({sound(9.601)}) << "ok";
    QTest::newRow("past a source packet short")
        << media({sound(10, 25)}) << media({sound(9.59)}) << "length sound 9.590 10.000";
    QTest::newRow("a source slide short")
        << media({picture(10, 5)}) << media({picture(8, 80)}) << "length picture 8.000 10.000";
    // An output of four 2 s frames.
    QTest::newRow("an output frame short") << media({picture(10)}) << media({picture(8, 4)}) << "ok";
    QTest::newRow("past an output frame short")
        << media({picture(10)}) << media({picture(7.99, 4)}) << "length picture 7.990 10.000";
    QTest::newRow("picture 2 % long") << av(100, 100) << av(102, 100) << "ok";
    QTest::newRow("picture past 2 % long") << av(100, 100) << av(102.01, 100) << "length picture 102.010 100.000";
    // One output frame: four frames over 8 s last 2 s each.
    QTest::newRow("one frame long") << media({picture(6)}) << media({picture(8, 4)}) << "ok";
    QTest::newRow("past one frame long") << media({picture(6)}) << media({picture(8.25, 4)})
                                         << "length picture 8.250 6.000";
    // Each output stream against its own kind's source.
    QTest::newRow("sound judged by the sound") << av(4, 10) << av(4, 4) << "length sound 4.000 10.000";
    QTest::newRow("picture judged by the picture") << av(10, 4) << av(4, 4) << "length picture 4.000 10.000";
    // The source is the stream an encoder takes, not the longest.
    MediaSurvey twoSounds = media({sound(10), sound(3)});
    twoSounds.bestSound = 1;
    QTest::newRow("the chosen source stream") << twoSounds << media({sound(10)}) << "length sound 10.000 3.000";
    // A still picture has no length; neither has a one-picture format.
    QTest::newRow("still source") << media({picture(0.04, 1), sound(10)}) << av(10, 10) << "ok";
    MediaSurvey cover = media({picture(10), sound(10)});
    cover.streams[0].attachedPicture = true;
    QTest::newRow("cover source") << cover << av(2, 10) << "ok";
    MediaSurvey onePicture = media({picture(0.04, 1)});
    onePicture.timelessFormat = true;
    QTest::newRow("one picture written") << media({picture(10)}) << onePicture << "ok";
    MediaSurvey twoPictures = media({picture(0.08, 2)});
    twoPictures.timelessFormat = true;
    QTest::newRow("two pictures in a one-picture format")
        << media({picture(10)}) << twoPictures << "length picture 0.080 10.000";
    QTest::newRow("one picture in a moving format")
        << media({picture(10)}) << media({picture(0.04, 1)}) << "length picture 0.040 10.000";
    // The input's own hole explains a short output within the tolerance
    // (half a second here), and no further.
    const auto holed = [](double hole) {
        MediaSurvey m = media({sound(10)});
        m.streams[0].holeSeconds = hole;
        m.streams[0].firstHoleAt = 4;
        return m;
    };
    QTest::newRow("short by the hole") << holed(3) << media({sound(7)}) << "hole sound 3.000 4.000";
    QTest::newRow("short by the hole and a tolerance") << holed(3) << media({sound(6.5)}) << "hole sound 3.000 4.000";
    QTest::newRow("short by past the hole and a tolerance")
        << holed(3) << media({sound(6.49)}) << "length sound 6.490 10.000";
    QTest::newRow("short by a tolerance less than the hole")
        << holed(3) << media({sound(7.5)}) << "hole sound 3.000 4.000";
    QTest::newRow("short by past a tolerance less than the hole")
        << holed(3) << media({sound(7.51)}) << "length sound 7.510 10.000";
    QTest::newRow("short past the jitter, by a hole") << holed(0.4) << media({sound(9.6)}) << "hole sound 0.400 4.000";
    QTest::newRow("short by the jitter, with a hole") << holed(0.4) << media({sound(9.8)}) << "ok";
    // What the output holds at all.
    MediaSurvey backwards = av(10, 10);
    backwards.streams[1].increasing = false;
    backwards.streams[1].firstBackwardsAt = 1.25;
    QTest::newRow("backwards") << av(10, 10) << backwards << "backwards sound 1.250";
    QTest::newRow("sound without a source") << media({picture(10)}) << av(10, 10) << "unmatched sound";
    QTest::newRow("picture without a source") << media({sound(10)}) << av(10, 10) << "unmatched picture";
    QTest::newRow("empty source stream") << media({picture(10), sound(0, 0)}) << av(10, 10) << "unmatched sound";
    QTest::newRow("no streams") << av(10, 10) << media({}) << "nostream";
    QTest::newRow("only empty streams") << av(10, 10) << media({picture(0, 0), sound(0, 0)}) << "nostream";
    QTest::newRow("only other streams") << av(10, 10) << media({stream(StreamKind::Other, 0, 10, 10)}) << "nostream";
    QTest::newRow("an empty stream beside a whole one") << av(10, 10) << media({picture(0, 0), sound(10)}) << "ok";
    MediaSurvey pointsNowhere = av(10, 10);
    pointsNowhere.missingTrackReference = true;
    QTest::newRow("a reference to a missing track")
        << av(10, 10) << pointsNowhere << "unreadable output a track refers to a track that is not there";
    MediaSurvey unreadable;
    unreadable.error = "Invalid data found when processing input";
    QTest::newRow("unreadable output") << av(10, 10) << unreadable
                                       << "unreadable output Invalid data found when processing input";
}

void TestVerdict::outputs()
{
    QFETCH(MediaSurvey, input);
    QFETCH(MediaSurvey, output);
    QFETCH(QString, verdict);
    QCOMPARE(QString::fromStdString(judgeOutput(input, output)), verdict);
}

void TestVerdict::inputs_data()
{
    QTest::addColumn<MediaSurvey>("input");
    QTest::addColumn<QString>("verdict"); // empty: whole
    const auto av = [](double seconds) { return media({picture(seconds), sound(seconds)}); };
    // Without a declared length there is nothing to fall short of.
    QTest::newRow("no declared length") << av(3) << "";
    QTest::newRow("as declared") << declared(av(10), 10) << "";
    // Short by more than a second and more than a tenth: at 5 s the second
    // counts, at 100 s the tenth.
    QTest::newRow("a second short of 5 s") << declared(av(4), 5) << "";
    // The larger allowance holds: 1 s against a tenth of 5 s, which is 0.5 s. 5 - 3.99 = 1.01 s is
    // past it.
    QTest::newRow("past a second short of 5 s") << declared(av(3.99), 5) << "damaged 3.990 5.000";
    QTest::newRow("a tenth short of 100 s") << declared(av(90), 100) << "";
    // A tenth of 100 s is 10 s, and 10.01 s are missing.
    QTest::newRow("past a tenth short of 100 s") << declared(av(89.99), 100) << "damaged 89.990 100.000";
    QTest::newRow("longer than declared") << declared(av(12), 10) << "";
    MediaSurvey cut = av(4);
    cut.brokenOff = true;
    QTest::newRow("broken off") << cut << "brokenoff 4.000";
    // Being short of the declared length comes first: 6 s are missing where 1 s is allowed, so the
    // verdict is damaged and not brokenoff.
    QTest::newRow("broken off and short") << declared(cut, 10) << "damaged 4.000 10.000";
    MediaSurvey unreadable;
    unreadable.error = "Permission denied";
    QTest::newRow("unreadable") << unreadable << "unreadable input Permission denied";
}

void TestVerdict::inputs()
{
    QFETCH(MediaSurvey, input);
    QFETCH(QString, verdict);
    QCOMPARE(QString::fromStdString(judgeInput(input)), verdict);
}

void TestVerdict::readableSpanSkipsCoversAndOthers()
{
    // Sound from 1 s to 9 s, picture from 0.5 s to 8 s: 0.5 s to 9 s.
    MediaSurvey m = media({stream(StreamKind::Picture, 0.5, 8, 100), stream(StreamKind::Sound, 1, 9, 100),
                           stream(StreamKind::Other, 0, 60, 10), stream(StreamKind::Picture, 0, 100, 1)});
    // Counted in, this cover would stretch the span to 100 s, and the Other stream would stretch
    // it to 60 s.
    m.streams[3].attachedPicture = true;
    QCOMPARE(m.readableSeconds(), 8.5);
    // If it counted, the span would run from 0 s to 20 s.
    m.streams.push_back(stream(StreamKind::Sound, 0, 20, 0)); // no packets: no span
    QCOMPARE(m.readableSeconds(), 8.5);
    QCOMPARE(media({}).readableSeconds(), 0.0);
}

QTEST_GUILESS_MAIN(TestVerdict)
#include "tst_verdict.moc"
