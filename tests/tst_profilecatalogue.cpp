// SPDX-License-Identifier: GPL-3.0-or-later
// Profiles applied to the job and the start of a conversion, checked as the
// argument vectors the encoder receives.

#include "TestSupport.h"
#include "conversion/ConversionStarter.h"
#include "encoder/Translator.h"
#include "job/AVC.h"
#include "job/EncoderCommand.h"
#include "profiles/ProfileCatalogue.h"

#include <QtTest>

#include <algorithm>

namespace {

// The options a profile gives, as the encoder sees them (no paths, with -y).
QString optionsOf(const QString &profile, const CustomSettings &custom = {})
{
    // The job only holds settings here; nothing is started, so the folder need not exist.
    AVC job(QStringLiteral("/nonexistent"));
    if (profile == QLatin1String(ProfileCatalogue::kCustomFormat))
        ProfileCatalogue::applyCustom(custom, job);
    else if (const Profile *p = ProfileCatalogue::find(profile))
        ProfileCatalogue::apply(*p, job);
    else
        return QStringLiteral("<none>");
    // Taken by value after the profile is applied, so the fixed IN and OUT replace the paths in
    // this copy and the expected strings need no real ones.
    JobSettings s = job.currentSettings();
    s.SourceFile = QStringLiteral("IN");
    s.DestFile = QStringLiteral("OUT");
    // Arguments are joined by one space, so a value that itself begins with a space shows as two
    // spaces in the result.
    return EncoderCommand::arguments(s, true).join(u' ');
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot with a _data twin runs once for
// each row the twin adds, and the column names given to addColumn must match those in QFETCH.
// Tests that start a conversion each make their own folder and job, so no settings pass from one
// to another.
class TestProfileCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void listAndCatalogueAgree();
    void everyProfileTranslates_data();
    void everyProfileTranslates();
    void profileOptions_data();
    void profileOptions();
    void notProfiles_data();
    void notProfiles();
    void customFormat_data();
    void customFormat();
    void customExtension();
    void descriptionsSayWhatIsMade_data();
    void descriptionsSayWhatIsMade();
    void startNamesAndStarts();
    void failedStartRemovesReservationAndKeepsSettings();
    void refusedStartAnswersInOutcome_data();
    void refusedStartAnswersInOutcome();
};

// Checks the list and the catalogue in both directions: unique names, equal counts apart from
// Custom Format, each listed name found, and each profile listed once. A profile added to only one
// of the two fails here.
void TestProfileCatalogue::listAndCatalogueAgree()
{
    const QStringList list = ProfileCatalogue::listOrder();
    QCOMPARE(list.first(), QString::fromLatin1(ProfileCatalogue::kCustomFormat));
    // Each name once, and every name but the first a profile found by it.
    QCOMPARE(qsizetype(QSet<QString>(list.begin(), list.end()).size()), list.size());
    // The one extra entry is Custom Format, which is listed but has no fixed profile.
    QCOMPARE(list.size(), qsizetype(ProfileCatalogue::profiles().size()) + 1);
    for (const QString &name : list.mid(1))
        QVERIFY2(ProfileCatalogue::find(name), qPrintable(name));
    for (const Profile &p : ProfileCatalogue::profiles())
        QVERIFY2(list.count(QString::fromLatin1(p.name)) == 1, p.name);
    // Today's formats come after every old name, which keeps its place: the
    // old list ends with the MP3 sound.
    const qsizetype lastOld = list.indexOf("MP3 Sound (MP3)");
    // indexOf gives -1 for a missing name, and then every name that is found would pass the
    // comparisons below. This check has to come first.
    QVERIFY(lastOld > 0);
    for (const char *today : {"MP4 Video (H.264/AAC)", "WebM Video (VP9/Opus)", "M4A Sound (AAC)", "Opus Sound (OPUS)",
                              "FLAC Sound (Lossless)"})
        QVERIFY2(list.indexOf(today) > lastOld, today);
    // The loop above only asks for a later place; this one pins the first of today's formats
    // directly behind the old list.
    QCOMPARE(list.indexOf("MP4 Video (H.264/AAC)"), lastOld + 1);
}

// Rows come from the catalogue itself, so a new profile is tested without a change here, and a
// failure carries the profile's name.
void TestProfileCatalogue::everyProfileTranslates_data()
{
    QTest::addColumn<QString>("profile");
    for (const Profile &p : ProfileCatalogue::profiles())
        QTest::newRow(p.name) << QString::fromLatin1(p.name);
}

// What every profile must do, whatever its values: give the encoder's
// option set in its order, each value one argument, which the adapter
// translates with this machine's FFmpeg, with encoders it has, into a file of the profile's
// extension; a sound-only profile takes and encodes no picture.
void TestProfileCatalogue::everyProfileTranslates()
{
    QFETCH(QString, profile);
    // Static, so the encoder list is asked for once and shared by all rows; it also lets the
    // lambda below use it without a capture.
    static const QStringList encoders = TestSupport::ffmpegEncoders();
    const Profile *p = ProfileCatalogue::find(profile);
    QVERIFY(p);
    // Splitting at spaces gives back the argument vector only while no value is empty or holds a
    // space. A value that broke this would shift the pieces and upset the translation.
    const QStringList options = optionsOf(profile).split(u' ');
    QCOMPARE(options.mid(0, 3), (QStringList{"-i", "IN", "-y"}));
    QCOMPARE(options.last(), QStringLiteral("OUT"));
    std::vector<std::string> args{"-i", "in.avi"};
    // Drops "-i IN" at the front and OUT at the end. For "-i IN -y -f gif OUT", six entries,
    // mid(2, 3) leaves "-y -f gif", which goes between the real input and output names.
    for (const QString &o : options.mid(2, options.size() - 3))
        args.push_back(o.toStdString());
    args.push_back("out" + std::string(p->extension));
    // The adapter gets the arguments, a test for whether an encoder exists, and the working
    // folder. Since /w is only a name to resolve against, the relative output has to come back as
    // file:/w/out plus the extension.
    const auto t = adapter::translate(
        args, [](std::string_view e) { return encoders.contains(QString::fromLatin1(e.data(), qsizetype(e.size()))); },
        "/w");
    QVERIFY2(t.status == adapter::Translation::Ok, t.message.c_str());
    QCOMPARE(QString::fromStdString(t.args.back()), "file:/w/out" + QString::fromLatin1(p->extension));
    // Every encoder it names is one this FFmpeg has.
    for (size_t i = 0; i + 1 < t.args.size(); ++i)
        if (t.args[i] == "-c:v" || t.args[i] == "-c:a")
            QVERIFY2(encoders.contains(QString::fromStdString(t.args[i + 1])), t.args[i + 1].c_str());
    // The description decides which profiles are sound-only, so this check depends on the words
    // "no video", which descriptionsSayWhatIsMade pins for four sound profiles. Change the wording
    // in both places.
    if (ProfileCatalogue::describe(*p).contains(QStringLiteral("no video")))
        for (size_t i = 0; i < t.args.size(); ++i) {
            QVERIFY2(t.args[i] != "-c:v", p->name);
            // The last argument was checked above to be the output file, so a -map always has an
            // argument after it to read.
            if (t.args[i] == "-map")
                QVERIFY2(t.args[i + 1].starts_with("0:a"), t.args[i + 1].c_str());
        }
}

// Each expected string is the whole command, so a missing, added or moved option fails.
// Neighbouring literals join into one string, which is why a broken line keeps its space before
// the closing quote.
void TestProfileCatalogue::profileOptions_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("options");
    // The worked examples, and one profile at least for each option a
    // profile sets: each reaches its place in the encoder's order. What every
    // profile must do is everyProfileTranslates; what each one makes, the
    // end-to-end profile test.
    QTest::newRow("Zune MPEG-4 AVC (worked example)")
        << "Zune MPEG-4 AVC"
        << "-i IN -y -b 1500 -r 29.97 -s 320x240 -bufsize 128 -g 250 -qscale 25 -maxrate 1500 -vcodec h264 "
           "-ab 64 -ar 48000 -ac 2 -acodec aac OUT";
    QTest::newRow("GIF 160x120 (worked example)") << "Animated GIF (160x120) GIF"
                                                  << "-i IN -y -s 160x120 -f gif OUT";
    // With no size in the profile, -s is left out altogether rather than given an empty value.
    QTest::newRow("GIF same as input has no size") << "Animated GIF (Same as Input) GIF"
                                                   << "-i IN -y -f gif OUT";
    QTest::newRow("WAVE at 41000") << "WAVE Sound (WAV)"
                                   << "-i IN -y -f wav -ab 128 -ar 41000 -ac 2 -acodec pcm_s16le OUT";
    // The one row with -bt, which sits between -s and -vcodec.
    QTest::newRow("3GP") << "3GP (for Mobile)"
                         << "-i IN -y -b 120 -r 11 -s 176x144 -bt 60 -vcodec h263 -ab 48 -ar 8000 -ac 1 "
                            "-acodec amr_nb OUT";
    // The one row with -deinterlace and -sameq. The profile names no video codec, so -vcodec is
    // absent while the sound options still follow.
    QTest::newRow("MOV") << "QuickTime MOV"
                         << "-i IN -y -b 360 -r 29.97 -s 320x240 -deinterlace -sameq -ab 48 -ar 44100 -ac 2 "
                            "-acodec aac OUT";
    // The one row with -aspect; it also shows a video profile without a frame rate, hence no -r.
    QTest::newRow("iPhone") << "iPhone Video"
                            << "-i IN -y -b 1200 -s 320x240 -aspect 4:3 -vcodec mpeg4 -ab 80 -ar 44100 -ac 2 "
                               "-acodec aac OUT";
}

void TestProfileCatalogue::profileOptions()
{
    QFETCH(QString, profile);
    QFETCH(QString, options);
    QCOMPARE(optionsOf(profile), options);
}

// Near misses of real names: the look-up is exact, so letter case and a trailing space both count.
// The text repeats the name unchanged, which leaves two spaces before "is" for the empty name and
// for the one ending in a space.
void TestProfileCatalogue::notProfiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ""
                           << "Error:  is not defined.";
    QTest::newRow("lower case") << "zune wmv"
                                << "Error: zune wmv is not defined.";
    QTest::newRow("trailing space") << "Zune WMV "
                                    << "Error: Zune WMV  is not defined.";
}

// An unknown name must be turned away before anything is touched: settings still equal a fresh
// JobSettings, no process runs, no error signal is sent and no output name is reserved. The caller
// learns of it from the outcome's kind alone.
void TestProfileCatalogue::notProfiles()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QTemporaryDir dir;
    AVC job(TestSupport::makeFakeProgramFolder(dir));
    ConversionStarter starter(job);
    QSignalSpy errors(&job, &AVC::ErrorEvent);
    // The request holds the profile name, the input, the output folder and the custom settings.
    // in.avi is never created, so the name is refused without the input having to exist.
    const auto outcome = starter.StartConversion({name, dir.filePath("in.avi"), dir.path(), {}});
    QCOMPARE(outcome.kind, StartOutcome::NotSupported);
    QCOMPARE(ConversionStarter::notSupportedText(name), text);
    QCOMPARE(ConversionStarter::notSupportedTitle(), QStringLiteral("Not Supported"));
    QCOMPARE(job.currentSettings(), JobSettings());
    QVERIFY(!job.isRunning());
    QCOMPARE(errors.count(), 0);
    // Nothing but the program's own files: no output was named.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"avformat.dll", "reelwise-probe"}));
}

// sameQuality has three states and only 1 gives -sameq; the greyed state 2 acts like 0.
void TestProfileCatalogue::customFormat_data()
{
    QTest::addColumn<QString>("frameRate");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<int>("sameQuality");
    QTest::addColumn<QString>("options");
    QTest::newRow("stereo, ticked")
        << "25" << false << true << 1
        << "-i IN -y -b 360 -r 25 -s 320x240 -sameq -vcodec mpeg4 -ab 128 -ar 44100 -ac 2 -acodec mp2 OUT";
    // The rate " 25" is passed on untrimmed, so the joined string has two spaces after -r.
    QTest::newRow("typed space kept, mono, greyed")
        << " 25" << true << false << 2
        << "-i IN -y -b 360 -r  25 -s 320x240 -vcodec mpeg4 -ab 128 -ar 44100 -ac 1 -acodec mp2 OUT";
    // An empty rate drops -r, and with neither mono nor stereo set -ac is dropped too; the other
    // options keep their places.
    QTest::newRow("no channels, empty rate")
        << "" << false << false << 0 << "-i IN -y -b 360 -s 320x240 -vcodec mpeg4 -ab 128 -ar 44100 -acodec mp2 OUT";
}

void TestProfileCatalogue::customFormat()
{
    QFETCH(QString, frameRate);
    QFETCH(bool, mono);
    QFETCH(bool, stereo);
    QFETCH(int, sameQuality);
    QFETCH(QString, options);
    CustomSettings c;
    c.videoCodec = "mpeg4";
    c.videoBitrate = "360";
    c.frameRate = frameRate;
    c.frameSize = "320x240";
    // The extension never shows in the compared options, because optionsOf puts OUT in place of
    // the output path.
    c.extension = ".avi";
    c.audioCodec = "mp2";
    c.audioBitrate = "128";
    c.sampleRate = "44100";
    c.mono = mono;
    c.stereo = stereo;
    c.sameQuality = sameQuality;
    // The name is written out, so a changed kCustomFormat would send this call to the catalogue
    // look-up instead and fail.
    QCOMPARE(optionsOf(QStringLiteral("Custom Format"), c), options);
}

// What --list-profiles prints: a sound profile makes no video, a GIF no audio.
void TestProfileCatalogue::descriptionsSayWhatIsMade_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("starts");
    QTest::newRow("M4A") << "M4A Sound (AAC)"
                         << "M4A, no video, audio aac";
    QTest::newRow("Opus") << "Opus Sound (OPUS)"
                          << "OPUS, no video, audio opus";
    QTest::newRow("FLAC") << "FLAC Sound (Lossless)"
                          << "FLAC, no video, audio flac";
    QTest::newRow("MP3") << "MP3 Sound (MP3)"
                         << "MP3, no video, audio mp3";
    QTest::newRow("GIF") << "Animated GIF (64x48) GIF"
                         << "GIF, video default codec 64x48, no audio";
    QTest::newRow("MP4") << "MP4 Video (H.264/AAC)"
                         << "MP4, video h264 input size, audio aac";
}

void TestProfileCatalogue::descriptionsSayWhatIsMade()
{
    QFETCH(QString, profile);
    QFETCH(QString, starts);
    // The result of find is used directly, so each row has to name a profile that is in the
    // catalogue.
    const QString text = ProfileCatalogue::describe(*ProfileCatalogue::find(profile));
    QVERIFY2(text.startsWith(starts), qPrintable(text));
}

// applyCustom returns the extension just as it was given: empty when unset, and "mkv" without a
// dot being added. Judging whether an extension is usable is left to the start of the conversion.
void TestProfileCatalogue::customExtension()
{
    AVC job(QStringLiteral("/nonexistent"));
    CustomSettings c;
    QCOMPARE(ProfileCatalogue::applyCustom(c, job), QString());
    c.extension = "mkv";
    QCOMPARE(ProfileCatalogue::applyCustom(c, job), QStringLiteral("mkv"));
}

// Follows one conversion from naming to completion. holiday.avi is the input and holiday0.avi is
// taken, so the output becomes holiday1.avi, and neither existing file may change.
void TestProfileCatalogue::startNamesAndStarts()
{
    QTemporaryDir dir;
    AVC job(TestSupport::makeFakeProgramFolder(dir));
    ConversionStarter starter(job);
    // An encoder that writes 10 s of sound, from a real 10 s input.
    qputenv("FAKE_ENCODER_MODE", "mute");
    QVERIFY(TestSupport::makeClip(dir.filePath("holiday.avi"), {}, 10.0, false, true));
    QFile taken(dir.filePath("holiday0.avi"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("existing");
    taken.close();
    const QByteArray inputBefore = [&] {
        QFile in(dir.filePath("holiday.avi"));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    // Connected before the start, so that no Complete signal can go unrecorded.
    QSignalSpy complete(&job, &AVC::Complete);
    const QString input = dir.filePath("holiday.avi");
    const auto outcome = starter.StartConversion({"Zune MPEG-4 AVC", input, dir.path(), {}});
    QCOMPARE(outcome.kind, StartOutcome::Started);
    QCOMPARE(outcome.outputPath, dir.filePath("holiday1.avi"));
    QCOMPARE(job.lastArguments().first(), QStringLiteral("-i"));
    QCOMPARE(job.lastArguments().at(1), input);
    // The reserved name tells the encoder the format; it writes the open
    // temporary file it is handed, which has no name beside the reservation.
    QCOMPARE(job.lastArguments().last(), dir.filePath("holiday1.avi"));
    QVERIFY(QFileInfo(job.temporaryOutput()).isFile());
    // A name with a leading dot is hidden on Unix, so without QDir::Hidden a leftover temporary
    // file would not be listed.
    QCOMPARE(QDir(dir.path()).entryList({".holiday1-*"}, QDir::Files | QDir::Hidden), QStringList());
    // Runs the event loop, which the job needs to notice the encoder's end, and fails after 10
    // seconds.
    QVERIFY(complete.wait(10000));
    QFile f(dir.filePath("holiday.avi"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), inputBefore);
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), QByteArray("existing"));
    // The file existing proves little, since the name was reserved at the start; a size above 0
    // shows that output has arrived under it.
    QVERIFY(QFileInfo(dir.filePath("holiday1.avi")).size() > 0);
}

// The program folder is empty, so the start fails after the output name is chosen. The outcome
// still reports that name, but the reserved file must be gone. Unlike a refusal by the starter,
// this failure does reach the job's ErrorEvent, once.
void TestProfileCatalogue::failedStartRemovesReservationAndKeepsSettings()
{
    QTemporaryDir dir, noEncoder;
    AVC job(noEncoder.path());
    ConversionStarter starter(job);
    QSignalSpy errors(&job, &AVC::ErrorEvent);
    auto outcome = starter.StartConversion({"3GP (for Mobile)", dir.filePath("clip.avi"), dir.path(), {}});
    QCOMPARE(outcome.kind, StartOutcome::NotStarted);
    QCOMPARE(outcome.outputPath, dir.filePath("clip.3gp"));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Unable to locate avformat.dll"));
    QVERIFY(!QFile::exists(dir.filePath("clip.3gp")));
    // The settings stay: the next profile's assignments go on top of them.
    starter.StartConversion({"iPOD Nano (MP3)", dir.filePath("clip.avi"), dir.path(), {}});
    QCOMPARE(job.currentSettings().VideoCodec, QStringLiteral("h263"));
    QCOMPARE(job.currentSettings().AudioCodec, QStringLiteral("mp3"));
}

// An empty refusal means that only the failure itself is checked, not its wording.
void TestProfileCatalogue::refusedStartAnswersInOutcome_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("folder"); // under the test's folder; empty: the folder itself
    QTest::addColumn<QString>("refusal");
    QTest::newRow("extension") << " -f null" << QString()
                               << "Conversion failed: cannot use the extension \" -f null\": an extension is a dot "
                                  "and 1 to 10 letters or digits";
    // A missing folder is made; one under a file cannot be.
    QTest::newRow("folder cannot be made") << ".avi"
                                           << "blocker/deeper"
                                           << "";
}

// A start the starter refuses says why in its outcome, never through the
// job's own signal; nothing is left behind.
void TestProfileCatalogue::refusedStartAnswersInOutcome()
{
    QFETCH(QString, extension);
    QFETCH(QString, folder);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    AVC job(TestSupport::makeFakeProgramFolder(dir));
    ConversionStarter starter(job);
    QSignalSpy errors(&job, &AVC::ErrorEvent);
    CustomSettings c;
    c.extension = extension;
    const QString out = folder.isEmpty() ? dir.path() : dir.filePath(folder);
    // Makes an empty file; the temporary QFile closes it at the end of the statement. As a plain
    // file stands at "blocker", the folder "blocker/deeper" cannot be made.
    QVERIFY(QFile(dir.filePath("blocker")).open(QIODevice::WriteOnly));
    const auto outcome = starter.StartConversion({"Custom Format", dir.filePath("clip.avi"), out, c});
    QCOMPARE(outcome.kind, StartOutcome::NotStarted);
    QVERIFY(outcome.failure.failed());
    if (!refusal.isEmpty())
        QCOMPARE(outcome.failure.message(), refusal);
    QCOMPARE(errors.count(), 0);
    QVERIFY(!job.isRunning());
    // The input clip.avi was never created, so any file matching clip* would be a reservation or
    // output left behind.
    QCOMPARE(QDir(dir.path()).entryList({"clip*"}, QDir::Files | QDir::Hidden), QStringList());
}

// Supplies a main with an event loop but no GUI, so no display is needed. The .moc include below
// is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProfileCatalogue)
#include "tst_profilecatalogue.moc"
