// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the command line that decide without running anything:
// argument bytes, the display check, name suggestions, the custom options
// against the window's own reading of the stored options, the batch's exit
// status and summary, and the profile summaries.

#include "TestSupport.h"
#include "app/CustomOptions.h"
#include "app/StoredOptions.h"
#include "cli/ArgumentBytes.h"
#include "cli/BatchConversion.h"
#include "cli/DisplayCheck.h"
#include "cli/ProfileListing.h"
#include "cli/ProfileSuggestions.h"
#include "cli/ShownName.h"
#include "profiles/ProfileCatalogue.h"
#include "window/Form1.h"

#include <QCommandLineParser>
#include <QtTest>

// Checks the command line's deciding functions against tables of inputs and expected results,
// mostly as exact text. Settings are compared through describe(), which flattens them to one
// string, both for the stored options and for the options given as arguments. The stored-options
// test is the one that touches disk and builds a window: it writes an ini file, reads it by both
// routes and wants equal answers. That file lives in a temporary folder which initTestCase() must
// set before any settings are opened.
Q_DECLARE_METATYPE(CustomSettings)

namespace {

// Puts the fields in a fixed order, so one string comparison covers them and a failure prints both
// sides in full. The expected strings in customOptions_data() rely on this order. Mono and stereo
// are separate places, so "-|-" means neither is set. The last two are printed as numbers, not as
// yes or no, so that a value such as 2 stays distinct from 1.
QString describe(const CustomSettings &c)
{
    return QStringList{c.videoCodec,
                       c.videoBitrate,
                       c.frameRate,
                       c.frameSize,
                       c.extension,
                       c.audioCodec,
                       c.audioBitrate,
                       c.sampleRate,
                       c.mono ? "mono" : "-",
                       c.stereo ? "stereo" : "-",
                       QString::number(c.sameQuality),
                       QString::number(c.deInterlace)}
        .join(u'|');
}

} // namespace

// Qt Test runs the private slots in the order declared here, initTestCase() first. A slot with a
// partner ending in _data runs once per row of it, and its QFETCH names and types must match the
// columns added there.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void argumentBytes_data();
    void argumentBytes();
    void displayCheck_data();
    void displayCheck();
    void suggestions_data();
    void suggestions();
    void storedCustomMatchesWindow_data();
    void storedCustomMatchesWindow();
    void customOptions_data();
    void customOptions();
    void batchStatus_data();
    void batchStatus();
    void failureLines_data();
    void failureLines();
    void profileSummaries_data();
    void profileSummaries();
    void listingAligned();
    void shownNames_data();
    void shownNames();

private:
    // Holds Reelwise/Reelwise.ini for storedCustomMatchesWindow(). The folder is deleted with the
    // test object, so it outlasts every slot.
    QTemporaryDir settingsDir_;
};

void TestCommandLine::initTestCase()
{
    // QSettings picks its path when it is constructed, so this must come before the first one is
    // made. Without it the test would read and overwrite the options of the user running it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
}

void TestCommandLine::argumentBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ascii") << QByteArray("clip.avi") << true << "clip.avi";
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "e" after \x9f would become part of the number.
    QTest::newRow("utf-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e \xe6\x97\xa5.avi")
                           << true << QString::fromUtf8("Grüße 日.avi");
    QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x8e\xac.mp4") << true << QString::fromUtf8("🎬.mp4");
    QTest::newRow("lone ff") << QByteArray("bad\xff.avi") << false << "bad\\xff.avi";
    QTest::newRow("latin-1") << QByteArray("caf\xe9.avi") << false << "caf\\xe9.avi";
    // The byte e6 opens a three-byte sequence, but only two bytes are there. Both are expected
    // escaped, not just the first.
    QTest::newRow("cut sequence") << QByteArray("x\xe6\x97") << false << "x\\xe6\\x97";
    // The bytes c0 af would spell "/" in two bytes where UTF-8 allows only the one-byte form. They
    // must be refused, while the plain "b" after them is shown as it is.
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                  "b")
                                    << false << "a\\xc0\\xafb";
    // These bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow on
    // its own.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false << "\\xed\\xa0\\x80";
    // Here U+FFFD is properly encoded in the argument itself. Decoding and then looking for that
    // character would wrongly reject it, since a decoder also puts it in place of bad bytes.
    QTest::newRow("replacement char itself")
        << QByteArray("bad\xef\xbf\xbd.avi") << true << QString::fromUtf8("bad\uFFFD.avi");
}

void TestCommandLine::argumentBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    QFETCH(QString, shown);
    QCOMPARE(ArgumentBytes::isText(bytes), text);
    QCOMPARE(ArgumentBytes::shown(bytes), shown);
    // The program name is never judged; each other argument is.
    const char *argv[] = {"\xff"
                          "prog",
                          "--profile", bytes.constData()};
    // The bad byte in argv[0] must not be reported, and "--profile" is plain ASCII, so the list
    // holds either nothing or just the row's argument in its shown form.
    QCOMPARE(ArgumentBytes::undecodable(3, argv), text ? QStringList() : QStringList{shown});
}

void TestCommandLine::displayCheck_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("can");
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << false;
    QTest::newRow("X11") << ""
                         << ":0"
                         << "" << true;
    QTest::newRow("Wayland") << ""
                             << ""
                             << "wayland-0" << true;
    // A platform named outright needs its own display: a Wayland display is there, but xcb cannot
    // use it.
    QTest::newRow("xcb without X") << "xcb"
                                   << ""
                                   << "wayland-0" << false;
    QTest::newRow("xcb with X") << "xcb"
                                << ":1"
                                << "" << true;
    QTest::newRow("wayland without it") << "wayland"
                                        << ":0"
                                        << "" << false;
    QTest::newRow("wayland-egl") << "wayland-egl"
                                 << ""
                                 << "wayland-1" << true;
    // One usable entry is enough. There is no Wayland display, but the second entry finds X on :0;
    // the next row takes that away and the answer turns to false.
    QTest::newRow("list falls back") << "wayland;xcb"
                                     << ":0"
                                     << "" << true;
    QTest::newRow("list, neither") << "wayland;xcb"
                                   << ""
                                   << "" << false;
    QTest::newRow("offscreen") << "offscreen"
                               << ""
                               << "" << true;
    // Only the part before the colon names the platform. Like offscreen, vnc needs neither
    // display, while xcb with options, in the next row, still needs X.
    QTest::newRow("vnc with options") << "vnc:size=800x600"
                                      << ""
                                      << "" << true;
    QTest::newRow("xcb with options") << "xcb:nograb"
                                      << ""
                                      << "" << false;
    // Two spaces must not pass for a platform that needs no display, as offscreen and vnc do.
    QTest::newRow("blank platform") << "  "
                                    << ""
                                    << "" << false;
}

void TestCommandLine::displayCheck()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, can);
    QCOMPARE(DisplayCheck::canOpenWindow({platform, display, wayland}), can);
}

void TestCommandLine::suggestions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // the leading suggestions, in order
    QTest::newRow("wrong case") << "zune mpeg-4 avc" << QStringList{"Zune MPEG-4 AVC"};
    QTest::newRow("one slip") << "Zune WMW" << QStringList{"Zune WMV"};
    QTest::newRow("missing bracket") << "Sony PSP (Normal" << QStringList{"Sony PSP (Normal)"};
    // Three names contain the typed word, which just fills the limit of three that suggestions()
    // checks, so their order is fully fixed here.
    QTest::newRow("part of names") << "zune" << QStringList{"Zune MPEG-4 Video", "Zune MPEG-4 AVC", "Zune WMV"};
    QTest::newRow("custom") << "custom format" << QStringList{"Custom Format"};
    QTest::newRow("nothing close") << "Betamax" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestCommandLine::suggestions()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    const QStringList got = ProfileSuggestions::closest(typed, ProfileCatalogue::listOrder());
    QVERIFY(got.size() <= 3);
    // Only the leading part is compared: with one name expected, up to two further suggestions may
    // follow it.
    QCOMPARE(got.mid(0, expected.size()), expected);
    // With nothing expected, mid(0, 0) is empty whatever came back, so the comparison above would
    // pass on any answer. This one demands that there are no suggestions.
    if (expected.isEmpty())
        QCOMPARE(got, QStringList());
}

void TestCommandLine::storedCustomMatchesWindow_data()
{
    // The rows give no expected result. What is tested is that both readers agree, also on values
    // that are odd, empty, too long or of the wrong type.
    QTest::addColumn<QVariantMap>("stored");
    QTest::newRow("nothing stored") << QVariantMap{};
    QTest::newRow("everything") << QVariantMap{
        {"Op2", "h264"},    {"Op3", "1500"}, {"Op4", "aac"}, {"Op5", "64"},    {"Op6", "22050"},  {"Op7", "25"},
        {"Op8", "640x480"}, {"Op9", "1"},    {"Op10", "1"},  {"Op11", "True"}, {"Op12", "False"}, {"Op13", ".mp4"}};
    QTest::newRow("greyed boxes") << QVariantMap{{"Op9", "2"}, {"Op10", "2"}};
    QTest::newRow("True is no tick") << QVariantMap{{"Op9", "True"}, {"Op10", "banana"}};
    QTest::newRow("both channels off") << QVariantMap{{"Op11", "False"}, {"Op12", "False"}};
    QTest::newRow("both channels on") << QVariantMap{{"Op11", "True"}, {"Op12", "True"}};
    QTest::newRow("mono as number") << QVariantMap{{"Op11", "-1"}, {"Op12", "junk"}};
    QTest::newRow("empty extension") << QVariantMap{{"Op13", ""}, {"Op2", ""}};
    // One character more than StoredOptions::kMaxTextLength, the smallest length over the limit.
    QTest::newRow("too long") << QVariantMap{{"Op2", QString(StoredOptions::kMaxTextLength + 1, u'x')}};
    QTest::newRow("not a text") << QVariantMap{{"Op3", QStringList{"1", "2"}}};
}

void TestCommandLine::storedCustomMatchesWindow()
{
    QFETCH(QVariantMap, stored);
    // Drops the file of the row before, so keys that this row does not set are really absent. On
    // the first row there may be no file, and the failed removal does not matter.
    QFile::remove(settingsDir_.filePath("Reelwise/Reelwise.ini"));
    {
        // The inner scope destroys this writer before the readers start, and QSettings writes out
        // its pending changes when destroyed. The group puts the keys under Options, so "Op2" is
        // stored as "Options/Op2".
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
        s.beginGroup("Options");
        for (auto it = stored.begin(); it != stored.end(); ++it)
            s.setValue(it.key(), it.value());
        s.endGroup();
    }
    std::unique_ptr<QSettings> settings(StoredOptions::openSettings());
    // Read before the window exists, so nothing the window might do to the settings can affect
    // this side.
    const CustomSettings headless = CustomOptions::stored(*settings);
    // Declared before the window so that it is destroyed after it: the program folder stays in
    // place for as long as the window lives.
    QTemporaryDir programs;
    Form1 window(TestSupport::makeFakeProgramFolder(programs));
    QCOMPARE(describe(headless), describe(window.customSettings()));
}

void TestCommandLine::customOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected"); // as describe() prints, or the error's start
    QTest::addColumn<bool>("given");
    // The settings that customOptions() builds before applying the arguments, as describe() prints
    // them. The two must be changed together. Each expected string below is this one with only the
    // places altered that the row's arguments name.
    const QString base = "mpeg4|360|29.97|320x240|.avi|mp2|128|44100|-|stereo|0|0";
    QTest::newRow("none") << QStringList{} << base << false;
    QTest::newRow("every text option") << QStringList{"--vcodec",    "h264", "--vbitrate",   "900",
                                                      "--framerate", "25",   "--size",       "640x480",
                                                      "--ext",       ".mp4", "--acodec",     "aac",
                                                      "--abitrate",  "96",   "--samplerate", "48000"}
                                       << "h264|900|25|640x480|.mp4|aac|96|48000|-|stereo|0|0" << true;
    QTest::newRow("mono") << QStringList{"--channels", "mono"}
                          << "mpeg4|360|29.97|320x240|.avi|mp2|128|44100|mono|-|0|0" << true;
    QTest::newRow("1 is mono") << QStringList{"--channels", "1"}
                               << "mpeg4|360|29.97|320x240|.avi|mp2|128|44100|mono|-|0|0" << true;
    // Over a stored mono, so that a word read as the wrong choice shows.
    const QString stereo = "mpeg4|360|29.97|320x240|.avi|mp2|128|44100|-|stereo|0|0";
    QTest::newRow("stereo over stored mono") << QStringList{"--channels", "stereo"} << stereo << true;
    QTest::newRow("2 over stored mono") << QStringList{"--channels", "2"} << stereo << true;
    // The source's own channels are written as neither mono nor stereo, so the stored mono has to
    // be cleared without stereo being set in its place.
    QTest::newRow("source over stored mono")
        << QStringList{"--channels", "source"} << "mpeg4|360|29.97|320x240|.avi|mp2|128|44100|-|-|0|0" << true;
    // The capital letter checks that the word is taken in either case.
    QTest::newRow("source") << QStringList{"--channels", "Source"}
                            << "mpeg4|360|29.97|320x240|.avi|mp2|128|44100|-|-|0|0" << true;
    QTest::newRow("flags on") << QStringList{"--same-quality", "--deinterlace"}
                              << "mpeg4|360|29.97|320x240|.avi|mp2|128|44100|-|stereo|1|1" << true;
    // Starts from settings with both switches at 1, set in customOptions(), so getting base back
    // shows that they were really turned off.
    QTest::newRow("flags off over stored") << QStringList{"--no-same-quality", "--no-deinterlace"} << base << true;
    // The text after "error:" is the start of the message wanted. The last column stays true,
    // since an option was given even though its value is refused.
    QTest::newRow("bad channels") << QStringList{"--channels", "3"} << "error:--channels takes" << true;
    QTest::newRow("contradiction") << QStringList{"--same-quality", "--no-same-quality"} << "error:--same-quality and"
                                   << true;
    QTest::newRow("too long") << QStringList{"--vcodec", QString(StoredOptions::kMaxTextLength + 1, u'x')}
                              << "error:The value of --vcodec" << true;
    // The dot plus kMaxTextLength - 1 letters makes exactly the limit, which is still taken. With
    // the row above, at one character more, this pins the boundary from both sides.
    QTest::newRow("longest taken") << QStringList{"--ext", "." + QString(StoredOptions::kMaxTextLength - 1, u'a')}
                                   << "mpeg4|360|29.97|320x240|." + QString(StoredOptions::kMaxTextLength - 1, u'a') +
                                          "|mp2|128|44100|-|stereo|0|0"
                                   << true;
}

void TestCommandLine::customOptions()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(bool, given);
    QCommandLineParser parser;
    parser.addOptions(CustomOptions::commandLineOptions());
    // The parser skips the first entry as the program's name, so without "reelwise" the first
    // option would be lost. parse() returns false on a bad option, where process() would end the
    // whole test program.
    QVERIFY2(parser.parse(QStringList{"reelwise"} + args), qPrintable(parser.errorText()));
    CustomSettings base;
    base.videoCodec = "mpeg4";
    base.videoBitrate = "360";
    base.frameRate = "29.97";
    base.frameSize = "320x240";
    base.extension = ".avi";
    base.audioCodec = "mp2";
    base.audioBitrate = "128";
    base.sampleRate = "44100";
    base.stereo = true;
    // Both fields start at 1 here. Otherwise they would already be 0 and the "--no-" switches
    // would pass without doing anything.
    if (args.contains("--no-same-quality"))
        base.sameQuality = base.deInterlace = 1; // what the off switches override
    // The row's name selects the starting settings, so renaming a row changes what it tests. "2
    // over stored mono" matches; "flags off over stored" does not and keeps stereo.
    if (QByteArray(QTest::currentDataTag()).endsWith("over stored mono")) {
        base.stereo = false;
        base.mono = true;
    }
    const CustomOptions::Outcome out = CustomOptions::apply(parser, base);
    QCOMPARE(out.given, given);
    if (expected.startsWith("error:")) {
        // Skips the six characters of "error:" and compares only the beginning, so the rest of the
        // message may be reworded freely.
        QVERIFY2(out.error.startsWith(expected.mid(6)), qPrintable(out.error));
    } else {
        QCOMPARE(out.error, QString());
        QCOMPARE(describe(out.settings), expected);
    }
}

void TestCommandLine::failureLines_data()
{
    using K = Failure::Kind;
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("line"); // for the input "in.avi"
    Failure damaged = Failure::of(K::InputDamaged);
    // Whole seconds must still come out with one decimal: 6 and 10 are expected as "6.0 s" and
    // "10.0 s".
    damaged.seconds = 6;
    damaged.totalSeconds = 10;
    QTest::newRow("damaged") << damaged
                             << "Failed: in.avi: Conversion failed: the input is damaged: only 6.0 s of its 10.0 s "
                                "can be read\n";
    Failure fifo = Failure::withPath(K::NotPlainFile, "in.avi");
    fifo.fileType = Failure::FileType::Fifo;
    QTest::newRow("a FIFO") << fifo << "Failed: in.avi: not a plain file (a FIFO)\n";
    // The name appears twice in the line: once as the batch's label for the input and once inside
    // the failure's own message.
    QTest::newRow("missing") << Failure::withPath(K::InputNotFound, "in.avi")
                             << "Failed: in.avi: Input file not found: in.avi\n";
    QTest::newRow("folder not made") << Failure::withPath(K::CannotMakeFolder, "/x/y", "Permission denied")
                                     << "Failed: in.avi: Cannot create the output folder /x/y: Permission denied\n";
    QTest::newRow("exit code") << Failure::withNumber(K::EncoderExitCode, 3)
                               << "Failed: in.avi: Conversion failed: the encoder ended with exit code 3\n";
    // Names and the encoder's lines are escaped, the sentence around them is not.
    QTest::newRow("encoder line") << Failure::withDetail(K::EncoderSaid, "x\x1b[2Jy")
                                  << "Failed: in.avi: Conversion failed: x\\e[2Jy\n";
    QTest::newRow("folder named oddly")
        << Failure::withPath(K::CannotCreateOutput, "/a\nb/in.mp3", "Permission denied")
        << "Failed: in.avi: Cannot create the output file /a\\nb/in.mp3: Permission denied\n";
}

void TestCommandLine::failureLines()
{
    QFETCH(Failure, failure);
    QFETCH(QString, line);
    BatchConversion::Result r;
    r.input = "in.avi";
    r.outcome = BatchConversion::Outcome::Failed;
    r.failure = failure;
    r.reason = failure.message();
    QCOMPARE(BatchConversion::resultLine(r), line);
}

void TestCommandLine::batchStatus_data()
{
    using O = BatchConversion::Outcome;
    // Outcomes travel as plain ints, cast here and cast back in batchStatus(), because QList<int>
    // fits a test column without declaring the enum to Qt's type system.
    QTest::addColumn<QList<int>>("outcomes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("summary");
    QTest::newRow("all done") << QList<int>{int(O::Done), int(O::Done)} << 0 << "2 done, 0 failed";
    QTest::newRow("one failed") << QList<int>{int(O::Done), int(O::Failed), int(O::Done)} << 1 << "2 done, 1 failed";
    QTest::newRow("all failed") << QList<int>{int(O::Failed), int(O::Failed)} << 1 << "0 done, 2 failed";
    // Being interrupted outranks failing: one input failed, yet the status is 2 and not 1. The
    // cancelled and not started counts appear in the summary only when above zero, unlike done and
    // failed, which are printed even as 0.
    QTest::newRow("interrupted") << QList<int>{int(O::Failed), int(O::Cancelled), int(O::NotStarted)} << 2
                                 << "0 done, 1 failed, 1 cancelled, 1 not started";
    QTest::newRow("interrupted between") << QList<int>{int(O::Done), int(O::NotStarted)} << 2
                                         << "1 done, 0 failed, 1 not started";
}

void TestCommandLine::batchStatus()
{
    QFETCH(QList<int>, outcomes);
    QFETCH(int, exitCode);
    QFETCH(QString, summary);
    QList<BatchConversion::Result> results;
    for (int o : outcomes) {
        BatchConversion::Result r;
        r.input = "in";
        r.output = "out";
        r.outcome = BatchConversion::Outcome(o);
        r.reason = "why";
        results << r;
    }
    QCOMPARE(BatchConversion::exitCode(results), exitCode);
    QCOMPARE(BatchConversion::summary(results), summary);
}

void TestCommandLine::profileSummaries_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("summary");
    QTest::newRow("video and audio") << "Zune MPEG-4 AVC"
                                     << "AVI, video h264 320x240 29.97 fps, audio aac 48000 Hz stereo";
    QTest::newRow("mobile mono") << "3GP (for Mobile)"
                                 << "3GP, video h263 176x144 11 fps, audio amr_nb 8000 Hz mono";
    QTest::newRow("sound only") << "MP3 Sound (MP3)"
                                << "MP3, no video, audio mp3 44100 Hz stereo";
    // A codec the profile leaves open is named as the default, and a side it does not have at all
    // is "no audio" or "no video". The sizes, rates and channels left to the source read "input".
    QTest::newRow("picture only") << "Animated GIF (Same as Input) GIF"
                                  << "GIF, video default codec input size, no audio";
    QTest::newRow("codec only") << "iPOD Nano (MP3)"
                                << "MP3, no video, audio mp3 input rate input channels";
    QTest::newRow("input size") << "RM (RealONE/RealPlayer)"
                                << "RM, video rv20 input size, audio default codec 44100 Hz stereo";
}

void TestCommandLine::profileSummaries()
{
    QFETCH(QString, profile);
    QFETCH(QString, summary);
    const Profile *p = ProfileCatalogue::find(profile);
    // Stops here if the catalogue has no profile of that name, before the pointer is followed.
    QVERIFY(p);
    QCOMPARE(ProfileCatalogue::describe(*p), summary);
}

void TestCommandLine::listingAligned()
{
    const QStringList names = ProfileCatalogue::listOrder();
    // Each name ends in a newline, the last one too, so the joined names need one more.
    QCOMPARE(ProfileListing::text(false), names.join(u'\n') + u'\n');
    // The newline at the end would give an empty last part; skipping it lets the line count equal
    // the number of names. That check must come first, as the loop uses one index for both lists.
    const QStringList lines = ProfileListing::text(true).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), names.size());
    // Every summary starts in the same column, two spaces past the longest name.
    qsizetype column = 0;
    for (const QString &n : names)
        column = std::max(column, n.size() + 2);
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines[i].startsWith(names[i]), qPrintable(lines[i]));
        // Being longer than the column is tested first, so both characters exist when they are
        // read. If the longest name has 30 characters, the column is 32: index 31 must be a space
        // and index 32 the summary's first character.
        QVERIFY2(lines[i].size() > column && lines[i][column - 1] == u' ' && lines[i][column] != u' ',
                 qPrintable(lines[i]));
    }
}

// Names as the terminal shows them: nothing that moves the cursor, turns the
// text's direction or breaks a line goes out raw, and an escape is never
// mistaken for a name's own backslash.
void TestCommandLine::shownNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QString::fromUtf8("Grüße 日.avi") << QString::fromUtf8("Grüße 日.avi");
    QTest::newRow("backslash doubled") << "a\\b.avi"
                                       << "a\\\\b.avi";
    // The name is a, backslash, n, newline. The backslash is doubled and the newline becomes a
    // backslash and n, so the two stay distinguishable in the result.
    QTest::newRow("backslash before an escape") << "a\\n\n"
                                                << "a\\\\n\\n";
    QTest::newRow("newline and return") << "a\nb\r"
                                        << "a\\nb\\r";
    QTest::newRow("escape character") << "\x1b[2J"
                                      << "\\e[2J";
    QTest::newRow("delete") << "a\x7f"
                            << "a\\x7f";
    // Built from the code point because a lone byte 9b in a literal is not valid UTF-8 and would
    // not decode to this character. Up to here the escapes have two hex digits; the characters
    // below need four.
    QTest::newRow("C1 control") << QString(QChar(0x9b)) << "\\x9b";
    QTest::newRow("line separator") << QString(QChar(0x2028)) << "\\u2028";
    QTest::newRow("paragraph separator") << QString(QChar(0x2029)) << "\\u2029";
    // The controls that embed, override or isolate text direction, along with those that end them.
    // arg() with width 4 and base 16 writes lower-case digits, so for 0x202E the escape ends in
    // 202e.
    for (const char16_t c : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069})
        QTest::addRow("bidi %04x", unsigned(c))
            << "cod" + QString(QChar(c)) + "piva.exe" << QStringLiteral("cod\\u%1piva.exe").arg(unsigned(c), 4, 16);
    QTest::newRow("zero-width joiner") << QString(QChar(0x200D)) << "\\u200d";
}

void TestCommandLine::shownNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(ShownName::escaped(name), shown);
}

// storedCustomMatchesWindow() builds a window, so the program needs the GUI application object
// that QTEST_MAIN sets up, and a platform plugin that can start.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
