// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/EncoderCommand.h"

#include <QtTest>

// Pins down the argument list that EncoderCommand::arguments() builds from a JobSettings and the
// overwrite flag. The tests compare whole lists, so the order, the absence of unset options and
// the splitting into arguments are checked together. One test fills every option it expects,
// others leave nearly everything unset, and the last covers the extra arguments put before a GIF
// output. No encoder is run.
class TestEncoderCommand : public QObject
{
    Q_OBJECT
private slots:
    void everyOptionInItsPlace();
    void overwriteOnlyAddsY();
    void nothingSetGivesBarePaths();
    void valuesStayOneArgument_data();
    void valuesStayOneArgument();
    void gifForm_data();
    void gifForm();
};

void TestEncoderCommand::everyOptionInItsPlace()
{
    // Every text field gets a value of its own, so two options that swapped their values would
    // show. The two bool fields add a switch with no value after it.
    JobSettings s;
    s.SourceFile = "in";
    s.DestFile = "out";
    s.VideoBitrate = "b";
    s.VideoFrameRate = "r";
    s.VideoSize = "s";
    s.VideoFourCCTag = "vtag";
    s.VideoAspectRatio = "aspect";
    s.VideoBitrateTolerance = "bt";
    s.ForceFormat = "f";
    s.TargetFormat = "target";
    s.RateControlBuffer = "bufsize";
    s.GroupOfPictureSize = "g";
    s.VideoQuantiserScale = "qscale";
    s.MaxVideoBitrate = "maxrate";
    s.DeInterlace = true;
    s.SameQuality = true;
    s.VideoCodec = "vcodec";
    s.AudioFourCCTag = "atag";
    s.AudioBitrate = "ab";
    s.AudioSamples = "ar";
    s.AudioChannels = "ac";
    s.AudioCodec = "acodec";
    const QStringList expected{"-i",     "in",      "-y",      "-b",      "b",        "-r",       "r",
                               "-s",     "s",       "-vtag",   "vtag",    "-aspect",  "aspect",   "-bt",
                               "bt",     "-f",      "f",       "-target", "target",   "-bufsize", "bufsize",
                               "-g",     "g",       "-qscale", "qscale",  "-maxrate", "maxrate",  "-deinterlace",
                               "-sameq", "-vcodec", "vcodec",  "-atag",   "atag",     "-ab",      "ab",
                               "-ar",    "ar",      "-ac",     "ac",      "-acodec",  "acodec",   "out"};
    QCOMPARE(EncoderCommand::arguments(s, true), expected);
}

void TestEncoderCommand::overwriteOnlyAddsY()
{
    JobSettings s;
    s.SourceFile = "in";
    s.DestFile = "out";
    s.VideoBitrate = "360";
    QStringList with = EncoderCommand::arguments(s, true);
    const QStringList without = EncoderCommand::arguments(s, false);
    // takeAt() also removes the entry, so this must come before the comparison below. Index 2 is
    // the place right after "-i" and the input; without it the two lists must be equal.
    QCOMPARE(with.takeAt(2), QStringLiteral("-y"));
    QCOMPARE(with, without);
}

void TestEncoderCommand::nothingSetGivesBarePaths()
{
    JobSettings s;
    s.SourceFile = "C:/Videos/holiday.avi";
    s.DestFile = "C:/Tools/Media/holiday.avi";
    // An unset field must add nothing at all, not an option followed by an empty argument.
    QCOMPARE(EncoderCommand::arguments(s, false),
             (QStringList{"-i", "C:/Videos/holiday.avi", "C:/Tools/Media/holiday.avi"}));
}

void TestEncoderCommand::valuesStayOneArgument_data()
{
    QTest::addColumn<QString>("value");
    // A value of blanks alone counts as set: it must arrive as " " after "-b", neither trimmed nor
    // dropped.
    QTest::newRow("one space") << " ";
    QTest::newRow("inner space") << "15 00";
    QTest::newRow("option-like") << "-f null";
    QTest::newRow("quotes") << "a\"b'c";
    QTest::newRow("shell") << "$(touch /tmp/x); rm -rf ~";
}

void TestEncoderCommand::valuesStayOneArgument()
{
    QFETCH(QString, value);
    JobSettings s;
    // The leading dash makes the input look like an option, yet it must stay unchanged directly
    // after "-i".
    s.SourceFile = "-" + value + ".avi";
    s.DestFile = value + ".avi";
    s.VideoBitrate = value;
    QCOMPARE(EncoderCommand::arguments(s, false), (QStringList{"-i", s.SourceFile, "-b", value, s.DestFile}));
}

void TestEncoderCommand::gifForm_data()
{
    QTest::addColumn<QString>("dest");
    QTest::addColumn<bool>("gif");
    QTest::newRow(".gif") << "/m/holiday.gif" << true;
    QTest::newRow(".GIF") << "/m/holiday.GIF" << true;
    // The last three letters decide, in either case and without a dot, so "holidaygif" and a bare
    // "GiF" count as GIF. "holiday.gifv" ends in "ifv" and does not, and "if" is too short to
    // match.
    QTest::newRow("no dot") << "/m/holidaygif" << true;
    QTest::newRow(".gifv") << "/m/holiday.gifv" << false;
    QTest::newRow("short") << "if" << false;
    QTest::newRow("exactly gif") << "GiF" << true;
}

void TestEncoderCommand::gifForm()
{
    QFETCH(QString, dest);
    QFETCH(bool, gif);
    JobSettings s;
    s.SourceFile = "in";
    s.DestFile = dest;
    s.VideoFrameRate = "25";
    const QStringList args = EncoderCommand::arguments(s, true);
    const QStringList tail{"-pix_fmt", "rgb24", "-loop_output", "0", "-r", "2", dest};
    // Compared with == against the flag, so the other rows prove that the tail is absent. For
    // "holiday.gifv" the list has 6 entries against the tail's 7; mid() then starts at -1 and
    // gives the whole list, which differs.
    QCOMPARE(args.mid(args.size() - tail.size()) == tail, gif);
    // The GIF form adds to the usual options and does not replace them: "-r 25" stays in front,
    // and the tail brings a second "-r" with 2.
    QCOMPARE(args.mid(0, 5), (QStringList{"-i", "in", "-y", "-r", "25"}));
}

// Only strings and lists are handled, so no GUI application is made and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestEncoderCommand)
#include "tst_encodercommand.moc"
