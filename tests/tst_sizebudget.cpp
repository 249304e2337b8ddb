// SPDX-License-Identifier: GPL-3.0-or-later
// What an output will weigh and the rate that fits a size: the arithmetic,
// and the words that tell a size, a length and the refusals.

#include "conversion/SizeBudget.h"
#include "job/Failure.h"

#include <QtTest>

// Pins the arithmetic that links a size in bytes, a length in seconds and bit rates, in both
// directions: estimate goes from settings to bytes, fit from a byte limit to a picture rate.
// Parsing turns typed text into the byte limit, and Failure::message turns the numbers back into
// words. Each _data slot supplies the rows for the slot of the same name, and no state is shared
// between rows. Units are decimal throughout: 1 kB is 1000 bytes and 1 kbit/s is 1000 bits a
// second.
class TestSizeBudget : public QObject
{
    Q_OBJECT
private slots:
    void parsesSizes_data();
    void parsesSizes();
    void estimates_data();
    void estimates();
    void fitsTheRate_data();
    void fitsTheRate();
    void words_data();
    void words();
};

void TestSizeBudget::parsesSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("bytes"); // -1: refused
    QTest::newRow("megabytes") << "25M" << qint64(25'000'000);
    QTest::newRow("gigabytes, a fraction") << "1.5G" << qint64(1'500'000'000);
    QTest::newRow("kilobytes, lower case") << "700k" << qint64(700'000);
    QTest::newRow("with B") << "25MB" << qint64(25'000'000);
    QTest::newRow("lower case mb") << "25mb" << qint64(25'000'000);
    QTest::newRow("spaces around") << " 25 M " << qint64(25'000'000);
    QTest::newRow("plain bytes") << "123456" << qint64(123456);
    // Zero is refused, not returned as a limit of 0 bytes, so it shares the -1 of text that cannot
    // be read.
    QTest::newRow("zero") << "0M" << qint64(-1);
    QTest::newRow("negative") << "-5M" << qint64(-1);
    QTest::newRow("unknown unit") << "25Q" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("two numbers") << "1.5.2M" << qint64(-1);
    QTest::newRow("unit only") << "M" << qint64(-1);
}

void TestSizeBudget::parsesSizes()
{
    QFETCH(QString, text);
    QFETCH(qint64, bytes);
    // A refusal is an empty optional; value_or folds it into -1, which no accepted size can be, so
    // one column serves both outcomes.
    QCOMPARE(SizeBudget::parseSize(text).value_or(-1), bytes);
}

void TestSizeBudget::estimates_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("sameQuality");
    QTest::addColumn<qint64>("bytes");
    // 10 s: (kbit/s x 1000 / 8 x 10) x (1 + overhead) + 4 kB of headers.
    QTest::newRow("picture and sound, MP4") << "1000"
                                            << "aac"
                                            << "128"
                                            << ".mp4" << false << qint64(1'410'000 * 1.012 + 4000);
    QTest::newRow("AVI's larger overhead") << "1000"
                                           << "mp3"
                                           << "128"
                                           << ".avi" << false << qint64(1'410'000 * 1.025 + 4000);
    // The settings still hold a picture rate of 1000, but .mp3 carries no picture, so only the
    // sound counts: 128 x 1000 / 8 x 10 = 160,000 bytes.
    QTest::newRow("sound only: no picture counted") << "1000"
                                                    << "mp3"
                                                    << "128"
                                                    << ".mp3" << false << qint64(160'000 * 1.03 + 4000);
    // PCM ignores the 128 asked for; its size follows from the samples: 44,100 x 2 channels x 2
    // bytes x 10 s = 1,764,000 bytes.
    QTest::newRow("uncompressed sound") << ""
                                        << "pcm_s16le"
                                        << "128"
                                        << ".wav" << false << qint64(1'764'000 * 1.03 + 4000);
    // The 48 asked for is not used either: 165,250 bytes in 10 s is 132.2 kbit/s, the picture's
    // 120 plus 12.2 for the sound.
    QTest::newRow("AMR-NB's own rate") << "120"
                                       << "amr_nb"
                                       << "48"
                                       << ".3gp" << false << qint64(165'250 * 1.02 + 4000);
    // From here on 0 means that no estimate can be given, because some part of the output has no
    // rate known beforehand.
    QTest::newRow("a fixed quality: none") << "1000"
                                           << "aac"
                                           << "128"
                                           << ".mp4" << true << qint64(0);
    QTest::newRow("no picture rate: none") << ""
                                           << "aac"
                                           << "128"
                                           << ".mp4" << false << qint64(0);
    QTest::newRow("the encoder's sound rate: none") << "1000"
                                                    << "mp3"
                                                    << ""
                                                    << ".avi" << false << qint64(0);
    QTest::newRow("lossless, whatever its rate: none") << ""
                                                       << "flac"
                                                       << "128"
                                                       << ".flac" << false << qint64(0);
    QTest::newRow("an animated GIF: none") << ""
                                           << ""
                                           << ""
                                           << ".gif" << false << qint64(0);
}

void TestSizeBudget::estimates()
{
    QFETCH(QString, video);
    QFETCH(QString, audioCodec);
    QFETCH(QString, audio);
    QFETCH(QString, extension);
    QFETCH(bool, sameQuality);
    QFETCH(qint64, bytes);
    JobSettings s;
    s.VideoBitrate = video;
    s.AudioCodec = audioCodec;
    s.AudioBitrate = audio;
    // Sample rate and channels stay the same for every row; the uncompressed row's expected bytes
    // are worked out from these two values.
    s.AudioSamples = QStringLiteral("44100");
    s.AudioChannels = QStringLiteral("2");
    s.SameQuality = sameQuality;
    s.DestFile = QStringLiteral("/out/x") + extension;
    const InputFacts input{10.0, true, true};
    // One byte of slack, because both sides cut a floating-point product down to a whole number
    // and may land on either side of it.
    QVERIFY(qAbs(SizeBudget::estimate(s, input, extension) - bytes) <= 1);
}

void TestSizeBudget::fitsTheRate_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("picture");
    QTest::addColumn<bool>("tooSmall");
    // (limit x 0.975 - 4 kB) / 1.012 x 8 / 1000 / seconds, less 128 for the sound.
    QTest::newRow("25 MB for 10 minutes") << qint64(25'000'000) << 600.0 << true << 193 << false;
    QTest::newRow("without sound, all to the picture") << qint64(25'000'000) << 600.0 << false << 321 << false;
    // The whole budget is 25.6 kbit/s, less than the sound alone takes. The shortfall is reported
    // as a negative rate, rounded down, and not clamped to 0.
    QTest::newRow("2 MB for 10 minutes") << qint64(2'000'000) << 600.0 << true << -103 << true;
    // The whole rate is 160.5 kbit/s, which leaves 32 after the sound: the lowest picture rate
    // these rows accept.
    QTest::newRow("just enough: 32 kbit/s") << qint64(691'400) << 33.0 << true << 32 << false;
    // The whole rate is 159.97 kbit/s. Rounding down makes the picture 31, so a limit that misses
    // by a fraction is refused; rounding to nearest would let it pass.
    QTest::newRow("just short: 31 kbit/s") << qint64(689'000) << 33.0 << true << 31 << true;
}

void TestSizeBudget::fitsTheRate()
{
    QFETCH(qint64, limit);
    QFETCH(double, seconds);
    QFETCH(bool, sound);
    QFETCH(int, picture);
    QFETCH(bool, tooSmall);
    JobSettings s;
    s.AudioCodec = QStringLiteral("aac");
    s.AudioBitrate = QStringLiteral("128");
    // The third input fact says whether there is sound. When it is false the 128 in the settings
    // is not subtracted.
    const SizeBudget::Fit fit = SizeBudget::fit(limit, s, InputFacts{seconds, true, sound}, QStringLiteral(".mp4"));
    QCOMPARE(fit.pictureKbps, picture);
    QCOMPARE(fit.tooSmall, tooSmall);
}

void TestSizeBudget::words_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("text");
    // The number is the rate for picture and sound together, 25.6 rounded to 26 for the 2 MB and
    // 10 minutes set below, not what is left for the picture.
    Failure small = Failure::withNumber(Failure::Kind::SizeTooSmall, 26);
    small.limitBytes = 2'000'000;
    small.seconds = 600;
    QTest::newRow("too small") << small << "2 MB for 10 minutes is 26 kbit/s in all: too small for a picture";
    Failure over = Failure::of(Failure::Kind::OverSize);
    over.bytes = 26'400'000;
    over.limitBytes = 25'000'000;
    // Sizes are told in two digits, so 26.4 MB reads as 26 MB, while the excess is taken from the
    // exact bytes: 26.4 - 25 = 1.4 MB.
    QTest::newRow("over") << over
                          << "Conversion failed: the output is 26 MB, 1.4 MB over the target size of 25 MB, also "
                             "after a second try at a lower rate";
    Failure room = Failure::of(Failure::Kind::NoRoom);
    room.bytes = 48'200'000;
    // For this kind limitBytes holds the free space in the output folder, not a target size.
    room.limitBytes = 12'000'000;
    QTest::newRow("no room") << room << "not enough room in the output folder: needs about 48 MB, 12 MB free";
    Failure kb = room;
    kb.bytes = 1'500'000'000;
    kb.limitBytes = 999;
    Failure close = room;
    // At two digits both sizes would read 1.1 GB and the message would contradict itself, so a
    // third digit is shown: 1.12 against 1.08.
    close.bytes = 1'120'000'000;
    close.limitBytes = 1'080'000'000;
    QTest::newRow("two sizes that round alike")
        << close << "not enough room in the output folder: needs about 1.12 GB, 1.08 GB free";
    // Reusing the variable is harmless to the row above, which holds its own copy of the failure.
    close.bytes = 1'100'400'000;
    close.limitBytes = 1'100'300'000;
    QTest::newRow("as alike as three more digits show")
        << close << "not enough room in the output folder: needs about 1.1004 GB, 1.1003 GB free";
    // These differ only in the eighth digit, beyond the three extra ones, so both stay 48.2 MB:
    // the added digits have a limit and trailing zeros are dropped.
    close.bytes = 48'200'000;
    close.limitBytes = 48'200'001;
    QTest::newRow("a byte apart") << close << "not enough room in the output folder: needs about 48.2 MB, 48.2 MB free";
    QTest::newRow("gigabytes and bytes") << kb
                                         << "not enough room in the output folder: needs about 1.5 GB, 999 bytes free";
    QTest::newRow("a sound profile")
        << Failure::withDetail(Failure::Kind::SizeNeedsPicture, "MP3 Sound (MP3)")
        << "a target size needs a profile that writes a picture at a bit rate; \"MP3 Sound (MP3)\" does not";
}

void TestSizeBudget::words()
{
    QFETCH(Failure, failure);
    QFETCH(QString, text);
    QCOMPARE(failure.message(), text);
}

QTEST_GUILESS_MAIN(TestSizeBudget)
#include "tst_sizebudget.moc"
