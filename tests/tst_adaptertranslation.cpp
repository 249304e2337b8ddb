// The adapter's translation of the old option set, row by row of its tables.

#include "AdapterTables.h"
#include "Translator.h"

#include <QtTest>

namespace {

std::vector<std::string> toStd(const QString &spaced)
{
    std::vector<std::string> out;
    for (const QString &a : spaced.split(u' ', Qt::SkipEmptyParts))
        out.push_back(a.toStdString());
    return out;
}

QString joined(const std::vector<std::string> &args)
{
    QStringList parts;
    for (const auto &a : args)
        parts << QString::fromStdString(a);
    return parts.join(u' ');
}

adapter::Translation run(const QString &old, bool allEncoders = true)
{
    return adapter::translate(toStd(old), [allEncoders](std::string_view) { return allEncoders; });
}

} // namespace

class TestAdapterTranslation : public QObject
{
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void profilesAndContainers_data();
    void profilesAndContainers();
    void refusals_data();
    void refusals();
    void pathsStayPlainFiles();
    void everyCodecRowIsConsistent();
};

// One row at least for each row of the option table.
void TestAdapterTranslation::options_data()
{
    QTest::addColumn<QString>("old");       // between the input and the output path
    QTest::addColumn<QString>("expected");  // between the input and the output path
    QTest::newRow("-y") << "-y" << "-y";
    QTest::newRow("-b kbit") << "-b 1500" << "-b:v 1500k";
    QTest::newRow("-b not a number") << "-b -f" << "-b:v -f";
    QTest::newRow("-r NTSC") << "-r 29.97" << "-r 30000/1001";
    QTest::newRow("-r plain") << "-r 25" << "-r 25";
    QTest::newRow("-s") << "-s 320x240" << "-s 320x240";
    QTest::newRow("-vtag") << "-vtag XVID" << "-tag:v XVID";
    QTest::newRow("-aspect") << "-aspect 4:3" << "-aspect 4:3";
    QTest::newRow("-bt kbit") << "-bt 60" << "-bt 60k";
    QTest::newRow("-f") << "-f avi" << "-f avi";
    QTest::newRow("-target") << "-target pal-vcd" << "-target pal-vcd";
    QTest::newRow("-bufsize kilobytes") << "-bufsize 128" << "-bufsize 1024k";
    QTest::newRow("-g") << "-g 250" << "-g 250";
    QTest::newRow("-qscale") << "-qscale 25" << "-q:v 25";
    QTest::newRow("-maxrate kbit") << "-maxrate 1500" << "-maxrate 1500k";
    QTest::newRow("-deinterlace") << "-deinterlace" << "-vf yadif=deint=interlaced";
    QTest::newRow("-sameq") << "-sameq" << "-q:v 2";
    QTest::newRow("-sameq wins over -b") << "-b 360 -sameq" << "-q:v 2";
    QTest::newRow("-vcodec renamed") << "-vcodec h264"
                                     << "-c:v libx264 -vf scale=trunc(iw/2)*2:trunc(ih/2)*2 -pix_fmt yuv420p";
    QTest::newRow("-vcodec as is") << "-vcodec wmv2" << "-c:v wmv2";
    QTest::newRow("-atag") << "-atag 0x0055" << "-tag:a 0x0055";
    QTest::newRow("-ab kbit") << "-ab 64" << "-b:a 64k";
    QTest::newRow("-ar") << "-ar 44100" << "-ar 44100";
    QTest::newRow("-ac") << "-ac 2" << "-ac 2";
    QTest::newRow("-acodec renamed") << "-acodec mp3" << "-c:a libmp3lame";
    QTest::newRow("-pix_fmt dropped") << "-pix_fmt rgb24" << "";
    QTest::newRow("-loop_output outside GIF") << "-loop_output 0" << "";
}

void TestAdapterTranslation::options()
{
    QFETCH(QString, old);
    QFETCH(QString, expected);
    const auto t = run("-i i.avi " + old + " o.avi");
    QCOMPARE(t.status, adapter::Translation::Ok);
    QString prefix = "-hide_banner -nostdin ";
    QString middle = expected;
    if (old == "-y") {
        prefix += "-y ";
        middle.clear();
    }
    QCOMPARE(joined(t.args), (prefix + "-i ./i.avi " + middle + (middle.isEmpty() ? "" : " ") + "./o.avi"));
}

void TestAdapterTranslation::profilesAndContainers_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<bool>("allEncoders");
    QTest::addColumn<QString>("expected"); // after "-hide_banner -nostdin -y -i ./i.avi"
    QTest::newRow("Zune MPEG-4 AVC")
        << "-i i.avi -y -b 1500 -r 29.97 -s 320x240 -bufsize 128 -g 250 -qscale 25 -maxrate 1500 -vcodec h264 "
           "-ab 64 -ar 48000 -ac 2 -acodec aac o.avi"
        << true
        << "-c:v libx264 -s 320x240 -r 30000/1001 -b:v 1500k -pix_fmt yuv420p -bufsize 1024k -g 250 "
           "-maxrate 1500k -b:a 64k -ar 48000 -ac 2 -c:a aac ./o.avi";
    QTest::newRow("GIF 160x120")
        << "-i i.avi -y -s 160x120 -f gif -pix_fmt rgb24 -loop_output 0 -r 2 o.gif" << true
        << "-an -vf fps=2,scale=160:120:flags=lanczos,split[a][b];[a]palettegen=stats_mode=single[p];"
           "[b][p]paletteuse=new=1 -loop 0 -f gif ./o.gif";
    QTest::newRow("GIF same size, deinterlaced")
        << "-i i.avi -y -deinterlace -f gif -pix_fmt rgb24 -loop_output 0 -r 2 o.gif" << true
        << "-an -vf yadif=deint=interlaced,fps=2,split[a][b];[a]palettegen=stats_mode=single[p];"
           "[b][p]paletteuse=new=1 -loop 0 -f gif ./o.gif";
    QTest::newRow("FLV takes flv1 for h263")
        << "-i i.avi -y -vcodec h263 o.flv" << true << "-c:v flv ./o.flv";
    QTest::newRow("MPEG program stream takes MP2 for AAC")
        << "-i i.avi -y -acodec aac o.mpg" << true << "-c:a mp2 ./o.mpg";
    QTest::newRow("3GP with AMR-NB")
        << "-i i.avi -y -vcodec h263 -ab 48 -ar 8000 -ac 1 -acodec amr_nb o.3gp" << true
        << "-c:v h263 -b:a 12.2k -ar 8000 -ac 1 -c:a libopencore_amrnb ./o.3gp";
    QTest::newRow("3GP without an AMR-NB encoder")
        << "-i i.avi -y -ab 48 -ar 8000 -ac 1 o.3gp" << false << "-b:a 48k -ar 8000 -ac 1 -c:a aac ./o.3gp";
    QTest::newRow("3GP default sound is AMR-NB")
        << "-i i.avi -y o.3gp" << true << "-c:a libopencore_amrnb -ar 8000 -ac 1 -b:a 12.2k ./o.3gp";
    QTest::newRow("XviD without libxvid")
        << "-i i.avi -y -vcodec xvid o.avi" << false << "-c:v mpeg4 -tag:v XVID ./o.avi";
    QTest::newRow("XviD with libxvid") << "-i i.avi -y -vcodec xvid o.avi" << true << "-c:v libxvid ./o.avi";
    QTest::newRow("MOV defaults to H.264") << "-i i.avi -y -sameq o.mov" << true
                                           << "-crf 18 -pix_fmt yuv420p ./o.mov";
    QTest::newRow("H.264 ignores qscale at a bit rate")
        << "-i i.avi -y -b 400 -s 368x208 -qscale 25 -vcodec h264 o.avi" << true
        << "-c:v libx264 -s 368x208 -b:v 400k -pix_fmt yuv420p ./o.avi";
    QTest::newRow("RealVideo 2 at the input's size")
        << "-i i.avi -y -sameq -vcodec rv20 o.rm" << true
        << "-c:v rv20 -vf scale=trunc(iw/4)*4:trunc(ih/4)*4 -q:v 2 ./o.rm";
    QTest::newRow("WAVE has no picture")
        << "-i i.avi -y -f wav -ab 128 -ar 41000 -ac 2 -acodec pcm_s16le o.wav" << true
        << "-vn -b:a 128k -ar 41000 -ac 2 -c:a pcm_s16le -f wav ./o.wav";
    QTest::newRow("MP3 drops picture options")
        << "-i i.avi -y -s 320x240 -b 300 -acodec mp3 o.MP3" << true << "-vn -c:a libmp3lame ./o.MP3";
    QTest::newRow("experimental encoder")
        << "-i i.avi -y -acodec sonic o.avi" << true << "-c:a sonic -strict -2 ./o.avi";
    QTest::newRow("lossless JPEG needs -strict -1")
        << "-i i.avi -y -vcodec ljpeg o.avi" << true << "-c:v ljpeg -strict -1 ./o.avi";
    QTest::newRow("RealAudio 1 at its only rate")
        << "-i i.avi -y -ar 44100 -ac 2 -acodec real_144 o.rm" << true
        << "-ar 8000 -ac 1 -c:a real_144 ./o.rm";
}

void TestAdapterTranslation::profilesAndContainers()
{
    QFETCH(QString, old);
    QFETCH(bool, allEncoders);
    QFETCH(QString, expected);
    const auto t = run(old, allEncoders);
    QCOMPARE(t.status, adapter::Translation::Ok);
    QCOMPARE(joined(t.args), "-hide_banner -nostdin -y -i ./i.avi " + expected);
}

void TestAdapterTranslation::refusals_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("inMessage");
    QTest::newRow("unknown option") << "-i i.avi -vf hflip o.avi" << 2 << "unknown option \"-vf\"";
    QTest::newRow("missing value") << "-i i.avi -b o.avi" << 2 << "needs a value";
    QTest::newRow("no input") << "-y -b 1 o.avi" << 2 << "no input";
    QTest::newRow("nothing") << "" << 2 << "usage";
    QTest::newRow("decoder only video") << "-i i.avi -vcodec vp3 o.avi" << 1 << "video codec \"vp3\"";
    QTest::newRow("decoder only audio") << "-i i.avi -acodec shorten o.avi" << 1 << "audio codec \"shorten\"";
    QTest::newRow("H.263 size") << "-i i.avi -s 320x240 -vcodec h263 o.avi" << 1 << "128x96 176x144";
    QTest::newRow("RealVideo 1 size") << "-i i.avi -s 100x100 -vcodec rv10 o.rm" << 1 << "multiples of 16";
    QTest::newRow("GIF size") << "-i i.avi -s 1x1,movie=x -f gif o.gif" << 1 << "invalid frame size";
    QTest::newRow("GIF rate") << "-i i.avi -r 2,x -f gif o.gif" << 1 << "invalid frame rate";
}

void TestAdapterTranslation::refusals()
{
    QFETCH(QString, old);
    QFETCH(int, status);
    QFETCH(QString, inMessage);
    const auto t = run(old);
    QCOMPARE(int(t.status), status);
    QVERIFY2(QString::fromStdString(t.message).contains(inMessage), t.message.c_str());
    QVERIFY(t.args.empty());
}

void TestAdapterTranslation::pathsStayPlainFiles()
{
    const auto t = adapter::translate({"-i", "-in put.avi", "-y", "http://x/o.avi"}, [](std::string_view) {
        return true;
    });
    QCOMPARE(t.status, adapter::Translation::Ok);
    QCOMPARE(t.args, (std::vector<std::string>{"-hide_banner", "-nostdin", "-y", "-i", "./-in put.avi",
                                               "./http://x/o.avi"}));
    const auto absolute = adapter::translate({"-i", "/v/-a.avi", "/o/b.avi"}, [](std::string_view) { return true; });
    QCOMPARE(absolute.args, (std::vector<std::string>{"-hide_banner", "-nostdin", "-i", "/v/-a.avi", "/o/b.avi"}));
}

// Decoder-only rows carry nothing else; a fallback always names its encoder.
void TestAdapterTranslation::everyCodecRowIsConsistent()
{
    for (const auto &rule : adapter::codecRules()) {
        const QString name = QString::fromLatin1(rule.oldName.data(), rule.oldName.size());
        if (rule.encoder.empty())
            QVERIFY2(rule.fallbackEncoder.empty() && rule.frameSizes.empty(), qPrintable(name));
        QVERIFY2(rule.fallbackTag.empty() || !rule.fallbackEncoder.empty(), qPrintable(name));
        QCOMPARE(adapter::findCodecRule(rule.kind, rule.oldName), &rule);
    }
}

QTEST_GUILESS_MAIN(TestAdapterTranslation)
#include "tst_adaptertranslation.moc"
