// SPDX-License-Identifier: GPL-3.0-or-later
// The reason a failed run gives, picked from FFmpeg's real output: one
// transcript per kind of failure, kept in tests/fixtures/ffmpeg.

#include "job/FailureReason.h"

#include <QtTest>

using FailureReason::OutputKind;

// Feeds recorded encoder output, output paths and message texts to the three functions of
// FailureReason and compares the text or kind that comes back. Qt Test calls each slot once per
// row of the slot with the same name plus _data, so the two must be renamed together, and the
// column names must match those given to QFETCH. The transcripts are read from disk; the other two
// tests carry their input in their rows. No state is shared between rows, so they can be reordered
// or run singly.
class TestFailureReason : public QObject
{
    Q_OBJECT
private slots:
    void fromTranscripts_data();
    void fromTranscripts();
    void kindFromExtension_data();
    void kindFromExtension();
    void handedFilesNamed_data();
    void handedFilesNamed();
};

// Each row names a transcript by its file name without folder or ending, the kind of output that
// was asked for, and the start of the reason. The same kind must be given here as the failed run
// had, since fromLines takes it along with the lines.
void TestFailureReason::fromTranscripts_data()
{
    QTest::addColumn<QString>("transcript");
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QString>("reason"); // how the reason starts
    // FFmpeg writes a component as its name and a memory address in brackets. The expected text
    // has the bare name, so a reason reads the same from one run to the next.
    QTest::newRow("an encoder's own error, then generic lines")
        << "wmv2-odd-width" << OutputKind::Both << "[wmv2] width must be multiple of 2";
    QTest::newRow("a muxer's refusal, then advice and a queue notice")
        << "flv-refuses-codec" << OutputKind::Both << "[flv] Codec mpeg4 is not supported in the official FLV";
    QTest::newRow("a muxer's limit, then statistics")
        << "realmedia-packet-too-large" << OutputKind::Both
        << "[rm] Muxing packets larger than 64 kB (80035) is not supported";
    QTest::newRow("a full disk, then encoder summaries")
        << "disk-full" << OutputKind::Both << "No space left on device";
    QTest::newRow("sound asked of a silent input")
        << "sound-profile-silent-input" << OutputKind::Sound << "The input has no sound";
    QTest::newRow("a playlist named like a video")
        << "hls-playlist-input" << OutputKind::Both
        << "the input is a playlist or a list of other files, not a media file";
    QTest::newRow("a missing input") << "missing-input" << OutputKind::Both
                                     << "/home/user/nothere.avi: No such file or directory";
    QTest::newRow("text named like a video")
        << "not-media-input" << OutputKind::Both << "the input's format is not one FFmpeg reads";
    QTest::newRow("a picture asked of a sound-only input")
        << "picture-profile-sound-only-input" << OutputKind::Both << "The input has no picture";
    QTest::newRow("an MP4 cut before its index")
        << "damaged-mp4-no-moov" << OutputKind::Both << "the input is damaged: moov atom not found";
    // The reason joins a plain opening with the detail from the transcript. The detail tells this
    // row from the one before it: both are damaged MP4 files, but the text after the colon
    // differs.
    QTest::newRow("an MP4 with a broken sample table")
        << "damaged-mp4-stsd" << OutputKind::Both << "the input is damaged: invalid STSD entries -1";
    QTest::newRow("a Matroska file without its header, after a misdetection notice")
        << "damaged-mkv-ebml" << OutputKind::Both << "the input is damaged: EBML header parsing failed";
    QTest::newRow("a Matroska file that ends inside its header, an I/O error last")
        << "damaged-mkv-ends-in-header" << OutputKind::Both << "the input is damaged: File ended prematurely";
    QTest::newRow("an Ogg file that ends before any packet")
        << "damaged-ogg-ends-in-header" << OutputKind::Sound
        << "the input is damaged: it ends before its first picture or sound";
    // The expected text is one string; the two adjacent literals are joined by the compiler. It
    // checks the explanation in front and the detail behind it together.
    QTest::newRow("a big-endian RIFX wave FFmpeg does not read")
        << "rifx-not-implemented" << OutputKind::Sound
        << "FFmpeg cannot read this variant of the input's format: WAVEFORMATEX support for RIFX files is not "
           "implemented";
    // Neither an encoder's warning nor FFmpeg's words on a packet it could
    // not decode is a cause a person can act on.
    QTest::newRow("an encoder's warning last, after packets that did not decode")
        << "realmedia-encoder-warning-after-decoding-errors" << OutputKind::Both
        << "the input is damaged: parts of it do not decode";
    // FFmpeg gives up when most packets fail to decode, the decoder's
    // complaint before each, and names no cause of its own.
    QTest::newRow("sound that mostly does not decode")
        << "opus-start-does-not-decode" << OutputKind::Sound << "the input is damaged: parts of it do not decode";
    QTest::newRow("a picture in a codec FFmpeg does not know")
        << "unknown-picture-codec" << OutputKind::Both << "the input's picture cannot be decoded: unknown codec";
}

// Rebuilds the line list a run would have given, asks for the reason, then checks it three ways:
// it starts as the row says, it is not one of the generic closings, and it is a single finished
// line.
void TestFailureReason::fromTranscripts()
{
    QFETCH(QString, transcript);
    QFETCH(OutputKind, kind);
    QFETCH(QString, reason);
    // REELWISE_FIXTURES is a string literal set by the build and is glued to the rest at compile
    // time. The row "disk-full" thus opens ffmpeg/disk-full.txt below that folder.
    QFile f(QStringLiteral(REELWISE_FIXTURES "/ffmpeg/%1.txt").arg(transcript));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    // Blank lines are dropped here, so fromLines is not tested with empty entries. The split is at
    // line feeds alone; a carriage return in a transcript stays inside its line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString got = FailureReason::fromLines(lines, kind);
    // Only the start is compared, which lets a reason carry more detail after the expected words.
    // The checks below bound what that rest may be.
    QVERIFY2(got.startsWith(reason), qPrintable(got));
    // Never FFmpeg's generic closing words alone.
    for (const char *generic : {"Invalid data found when processing input", "End of file", "Decoder (codec"})
        QVERIFY2(!got.startsWith(QLatin1String(generic)), qPrintable(got));
    // One line, without the generic follow-ups or advice after it.
    QVERIFY2(!got.contains(u'\n') && !got.endsWith(u','), qPrintable(got));
}

// The kind comes from the file's ending alone; none of these paths needs to exist.
void TestFailureReason::kindFromExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<OutputKind>("kind");
    QTest::newRow("WAVE") << "/o/a.wav" << OutputKind::Sound;
    // Guards against a comparison that minds the case: "MP3" must give the same kind as "mp3"
    // would.
    QTest::newRow("upper case MP3") << "/o/a.MP3" << OutputKind::Sound;
    // The name begins with a dot and has a second one before the ending. Taking what follows the
    // first dot would give "a-x1y2z3.opus" and miss the sound kind.
    QTest::newRow("Opus") << "/o/.a-x1y2z3.opus" << OutputKind::Sound;
    QTest::newRow("GIF") << "/o/a.gif" << OutputKind::Picture;
    QTest::newRow("AVI") << "/o/a.avi" << OutputKind::Both;
    // The last dot of the whole path is not enough when a folder has one too: ".wav" belongs to
    // the folder here, and the file's own ".avi" decides.
    QTest::newRow("a folder named like sound") << "/o.wav/a.avi" << OutputKind::Both;
}

void TestFailureReason::kindFromExtension()
{
    QFETCH(QString, path);
    QFETCH(OutputKind, kind);
    QCOMPARE(FailureReason::outputKindOf(path), kind);
}

// The encoder reads and writes files handed to it open; the user is told
// the names they know.
void TestFailureReason::handedFilesNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The "file:" in front goes together with the descriptor path; leaving it would show the user
    // "file:/in/clip.avi".
    QTest::newRow("input as a URL") << "file:/proc/self/fd/5: Invalid data found when processing input"
                                    << "/in/clip.avi: Invalid data found when processing input";
    QTest::newRow("output as a path") << "cannot write /proc/self/fd/12: full"
                                      << "cannot write /out/clip.mp4: full";
    // Two different descriptors in one text, one with the prefix and one without, so the
    // replacement must go on after its first find.
    QTest::newRow("both") << "/proc/self/fd/5 -> file:/proc/self/fd/12"
                          << "/in/clip.avi -> /out/clip.mp4";
    // Descriptor 5 is in the table and 51 is not. Replacing by plain text search would turn this
    // into "/in/clip.avi1 x".
    QTest::newRow("a longer number is another file") << "/proc/self/fd/51 x"
                                                     << "/proc/self/fd/51 x";
    // A number without an entry in the table is left as it stands, not replaced by an empty name.
    QTest::newRow("a descriptor not handed") << "/proc/self/fd/7: odd"
                                             << "/proc/self/fd/7: odd";
    QTest::newRow("nothing to name") << "moov atom not found"
                                     << "moov atom not found";
}

void TestFailureReason::handedFilesNamed()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The table for every row: descriptor 5 is the input and 12 the output. Rows that expect no
    // change rely on 7 and 51 being absent.
    const QHash<int, QString> names{{5, QStringLiteral("/in/clip.avi")}, {12, QStringLiteral("/out/clip.mp4")}};
    QCOMPARE(FailureReason::withFileNames(text, names), expected);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestFailureReason)
#include "tst_failurereason.moc"
