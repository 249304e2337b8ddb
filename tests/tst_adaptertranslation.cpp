// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter's translation of the old option set, row by row of its tables.

#include "encoder/AdapterTables.h"
#include "encoder/SharedCommand.h"
#include "encoder/Translator.h"
#include "formats/FormatTables.h"
#include "ipc/StreamReport.h"

#include <QtTest>

namespace {

// Checks how old command lines become FFmpeg arguments, how two commands are joined into one run,
// and how the stream report is read back from text. Tests driven by rows come in pairs: a _data
// method fills named columns, and Qt Test runs the method of the same name once for each row. The
// helpers here split a spaced string into arguments, translate it and cut off the expected input
// part, so that rows hold what follows it. Where the streams matter, inputOf builds them from a
// short layout string and the translation gets them as an extra argument.
std::vector<std::string> toStd(const QString &spaced)
{
    std::vector<std::string> out;
    // Skipping empty parts lets a row's option string be empty or be joined with extra spaces
    // without producing empty arguments. There is no quoting, so a path holding a space cannot be
    // given this way; pathsStayPlainFiles builds its arguments by hand for that reason.
    for (const QString &a : spaced.split(u' ', Qt::SkipEmptyParts))
        out.push_back(a.toStdString());
    return out;
}

// Joins with single spaces and no quotes, so one argument that holds a space looks the same as two
// arguments. The rows compared through it therefore use names without spaces.
QString joined(const std::vector<std::string> &args)
{
    QStringList parts;
    for (const auto &a : args)
        parts << QString::fromStdString(a);
    return parts.join(u' ');
}

// Translates with a stand-alone answer to "does this encoder exist": the same for whichever name
// is asked. False shows the fallbacks, such as mpeg4 with an XVID tag for xvid. Relative paths in
// the result come out below /w.
adapter::Translation run(const QString &old, bool allEncoders = true)
{
    return adapter::translate(
        toStd(old), [allEncoders](std::string_view) { return allEncoders; }, "/w");
}

// What every translation starts with: decoding errors left to the output
// check, plain files only, media demuxers only.
QString inputPart(bool overwrite)
{
    // "%1" takes "-y " with its own space or nothing at all, so both forms keep single spaces. The
    // input name is fixed: a row must read i.avi for this text to match its command.
    return QStringLiteral("-hide_banner -nostdin -max_error_rate 1 %1-protocol_whitelist file -format_whitelist %2 "
                          "-i file:/w/i.avi ")
        .arg(overwrite ? "-y " : "", QString::fromLatin1(formats::inputFormatWhitelist().data(),
                                                         qsizetype(formats::inputFormatWhitelist().size())));
}

// The arguments after the input, or the whole line when the input part differs.
QString afterInput(const adapter::Translation &t)
{
    // The two forms part right after the error rate, so at most one can match and the order they
    // are tried in makes no difference. A row whose input is i.mkv or i.wav matches neither and
    // gets the whole command back, which suits tests that search for parts of it but not those
    // that compare the full tail.
    QString all = joined(t.args);
    for (bool y : {true, false})
        if (all.startsWith(inputPart(y)))
            return all.mid(inputPart(y).size());
    return all;
}

// The default picture filter: square pixels, even sides.
const QString kSquare = "-vf scale=w='max(2,trunc(iw*sar/2)*2)':h='max(2,trunc(ih/2)*2)',setsar=1";

// A fixed frame: the picture fitted by its display shape, padded with black.
QString fit(int w, int h)
{
    // For 320x240 and a 16:9 picture the width is min(320, 426) = 320 and the height min(240, 180)
    // = 180; pad then centres it with 30 black lines above and below. The inner min keeps the
    // picture inside the frame, as pad cannot make a picture smaller, and trunc(x/2)*2 keeps the
    // sides even.
    return QStringLiteral("scale=w='max(2,min(%1,trunc(%2*dar/2)*2))':h='max(2,min(%2,trunc(%1/dar/2)*2))',"
                          "pad=%1:%2:(ow-iw)/2:(oh-ih)/2,setsar=1")
        .arg(w)
        .arg(h);
}

// The fps filter at the input's own rate, capped at `cap` frames a second
// (uncapped: at most 25 when FFmpeg cannot tell the input's rate), first in
// the chain so that a held last frame keeps its time.
// The input's own rate under a ceiling (0: none), a rate within a hundredth
// of a whole number taken as that number.
QString ownRate(int cap)
{
    // With a cap of 60, an input at 24.999 is within 0.01 of 25 and gives 25, while 29.97 is 0.03
    // away from 30 and stays as it is. An input at 120 gives 60. When source_fps is unknown the
    // comparison with 0 fails, and the result is the cap itself, or 25 without one.
    const QString x = cap ? QStringLiteral("min(source_fps,%1)").arg(cap) : QStringLiteral("source_fps");
    return QStringLiteral("fps='if(gt(source_fps,0),if(lt(abs(%1-round(%1)),0.01),round(%1),%1),%2)',")
        .arg(x)
        .arg(cap ? cap : 25);
}
// The input's own rate in whole frames a second, as RealMedia's header holds it.
QString ownWholeRate(int cap)
{
    // With a cap of 30, 29.97 rounds to 30, 59.94 is first cut to 30, and 0.4 would round to 0 but
    // is lifted to 1 by the max. An unknown rate gives the cap.
    return QStringLiteral("fps='if(gt(source_fps,0),max(1,round(min(source_fps,%1))),%1)',").arg(cap);
}
// The input's own rate for a millisecond clock (ASF): an NTSC rate as it
// is, any other in whole frames a second.
QString ownMillisecondRate(int cap)
{
    // Multiplying by 1.001 turns an NTSC rate into a whole number: 30000/1001 becomes 30, so it is
    // kept unrounded. For 25 the product is 25.025, too far from 25 to count as NTSC, and the rate
    // is rounded, which leaves 25. A rate of 12.5 becomes 13.
    const QString x = QStringLiteral("min(source_fps,%1)").arg(cap);
    return QStringLiteral(
               "fps='if(gt(source_fps,0),if(lt(abs(%1*1.001-round(%1*1.001)),0.01),%1,max(1,round(%1))),%2)',")
        .arg(x)
        .arg(cap);
}
// The whole default -vf argument with its trailing space, ready to stand between other options.
// mid(4) cuts "-vf " off kSquare, so that the fps filter can go first in the same chain.
QString squareAt(int cap)
{
    return "-vf " + ownRate(cap) + kSquare.mid(4) + " ";
}

// The picture is split in two: one copy yields the palette, the other is drawn with it.
// stats_mode=single makes a palette for each frame and new=1 makes paletteuse take each new one;
// the two settings belong together.
const QString kPalette = "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1";
// The capital V leaves attached pictures such as cover art out of the count, and the question mark
// lets FFmpeg go on when the input has no sound.
const QString kVideo = "-map 0:V:0 -map 0:a:0? ";
// AAC's layouts: every layout FFmpeg names but two; what nobody labelled
// gets the named layout of its count.
const QString kAacLayouts =
    "aformat=channel_layouts=mono|stereo|2.1|3.0|3.0(back)|4.0|quad|quad(side)|3.1|5.0|5.0(side)|4.1|5.1|5.1(side)|"
    "6.0|6.0(front)|hexagonal|6.1|6.1(back)|6.1(front)|7.0|7.0(front)|7.1|7.1(wide)|7.1(wide-side)|octagonal|"
    "hexadecagonal";

} // namespace

// Qt Test calls the private slots as tests, in the order they are declared, and finds a data
// method by the _data ending, so a new test needs its slot, and its data slot if it has rows,
// listed here. A slot without a partner runs once.
class TestAdapterTranslation : public QObject
{
    Q_OBJECT
private slots:
    void sharedCommand_data();
    void sharedCommand();
    void options_data();
    void options();
    void profilesAndContainers_data();
    void profilesAndContainers();
    void refusals_data();
    void refusals();
    void pathsStayPlainFiles();
    void outputFormats_data();
    void outputFormats();
    void formatsStayContained();
    void everyCodecRowIsConsistent();
    void streamsFromTheInput_data();
    void streamsFromTheInput();
    void sizesAtTheirLimits_data();
    void sizesAtTheirLimits();
    void plainInputsKeepTheFirstCommand_data();
    void plainInputsKeepTheFirstCommand();
    void streamReports_data();
    void streamReports();
};

// One row at least for each row of the option table.
void TestAdapterTranslation::options_data()
{
    QTest::addColumn<QString>("old");      // between the input and the output path
    QTest::addColumn<QString>("expected"); // between the input and the output path
    QTest::newRow("-y") << "-y"
                        << "";
    // A bare number counts as kilobits and gets a "k". The same goes for -bt, -maxrate and -ab in
    // the rows below, while -g, -ar and -ac pass their number unchanged.
    QTest::newRow("-b kbit") << "-b 1500"
                             << "-b:v 1500k";
    // The word after -b is its value even when it looks like an option, and what is not a number
    // passes through without a "k".
    QTest::newRow("-b not a number") << "-b -f"
                                     << "-b:v -f";
    // The fps filter first keeps a held last frame's time.
    QTest::newRow("-r NTSC") << "-r 29.97"
                             << "-vf fps=30000/1001," + kSquare.mid(4) + " -r 30000/1001";
    // A whole rate stays whole; 29.97 in the row above becomes the exact fraction 30000/1001. In
    // both the rate is written twice, as the first filter and as the output's -r.
    QTest::newRow("-r plain") << "-r 25"
                              << "-vf fps=25," + kSquare.mid(4) + " -r 25";
    // A given size replaces the square-pixel scaling with the fit into a frame. Without -r, the
    // input's own rate leads the chain, with no cap because the test writes Matroska.
    QTest::newRow("-s") << "-s 320x240"
                        << "-vf " + ownRate(0) + fit(320, 240);
    QTest::newRow("-vtag") << "-vtag XVID"
                           << "-tag:v XVID";
    QTest::newRow("-aspect") << "-aspect 4:3"
                             << "-aspect 4:3";
    QTest::newRow("-bt kbit") << "-bt 60"
                              << "-bt 60k";
    QTest::newRow("-target") << "-target pal-vcd"
                             << "-target pal-vcd";
    // The old value is in kilobytes and the new one in kilobits: 128 * 8 = 1024.
    QTest::newRow("-bufsize kilobytes") << "-bufsize 128"
                                        << "-bufsize 1024k";
    QTest::newRow("-g") << "-g 250"
                        << "-g 250";
    QTest::newRow("-qscale") << "-qscale 25"
                             << "-q:v 25";
    QTest::newRow("-maxrate kbit") << "-maxrate 1500"
                                   << "-maxrate 1500k";
    // yadif stands before the scaling because scaling first would mix the lines of the two fields,
    // and they could no longer be told apart.
    QTest::newRow("-deinterlace") << "-deinterlace"
                                  << "-vf " + ownRate(0) +
                                         "yadif=deint=interlaced,scale=w='max(2,trunc(iw*sar/2)*2)':"
                                         "h='max(2,trunc(ih/2)*2)',setsar=1";
    QTest::newRow("-sameq") << "-sameq"
                            << "-q:v 2";
    // Only one rate control may reach the encoder: -sameq removes the bit rate altogether, so no
    // -b:v is expected beside -q:v.
    QTest::newRow("-sameq wins over -b") << "-b 360 -sameq"
                                         << "-q:v 2";
    // Besides the new name, x264 gets a pixel format. For wmv2 in the next row neither the name
    // changes nor a format is added.
    QTest::newRow("-vcodec renamed") << "-vcodec h264"
                                     << "-c:v libx264 -pix_fmt yuv420p";
    QTest::newRow("-vcodec as is") << "-vcodec wmv2"
                                   << "-c:v wmv2";
    QTest::newRow("-atag") << "-atag 0x0055"
                           << "-tag:a 0x0055";
    QTest::newRow("-ab kbit") << "-ab 64"
                              << "-b:a 64k";
    QTest::newRow("-ar") << "-ar 44100"
                         << "-ar 44100";
    QTest::newRow("-ac") << "-ac 2"
                         << "-ac 2";
    QTest::newRow("-acodec renamed") << "-acodec mp3"
                                     << "-c:a libmp3lame";
    // The option and its value must both go: an "rgb24" left behind would be read by FFmpeg as an
    // output name.
    QTest::newRow("-pix_fmt dropped") << "-pix_fmt rgb24"
                                      << "";
    QTest::newRow("-loop_output outside GIF") << "-loop_output 0"
                                              << "";
}

// Runs one option through a Matroska output and takes the default picture filter out of the
// result, so that a row states just what its own option adds.
void TestAdapterTranslation::options()
{
    QFETCH(QString, old);
    QFETCH(QString, expected);
    // Matroska has no rule of its own: only the option's translation shows.
    const auto t = run("-i i.avi " + old + " o.mkv");
    QCOMPARE(t.status, adapter::Translation::Ok);
    QString body = afterInput(t);
    // squareAt ends in a space, which chopped drops, and one is put in front instead: removing
    // that text leaves a single space between the neighbours. Rows that bring their own filter,
    // such as -r or -s, do not contain this exact text, so nothing is removed and their filter is
    // compared in full.
    body.remove(" " + squareAt(0).chopped(1));
    // An empty expectation must not add its separating space, or the line would hold two spaces
    // and never match.
    QCOMPARE(body, kVideo + expected + (expected.isEmpty() ? "" : " ") + "-f matroska file:/w/o.mkv");
}

// Whole command lines, mostly one for each container or encoder with rules of its own. The
// expected text is compared exactly, so the order of the options counts as well.
void TestAdapterTranslation::profilesAndContainers_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<bool>("allEncoders");
    QTest::addColumn<QString>("expected"); // after the input
    QTest::newRow("Zune MPEG-4 AVC: fitted, constant rate, no B-frames in AVI")
        << "-i i.avi -y -b 1500 -r 29.97 -s 320x240 -bufsize 128 -g 250 -qscale 25 -maxrate 1500 -vcodec h264 "
           "-ab 64 -ar 48000 -ac 2 -acodec aac o.avi"
        << true
        << kVideo + "-c:v libx264 -vf fps=30000/1001," + fit(320, 240) +
               " -r 30000/1001 -fps_mode cfr -b:v 1500k -pix_fmt yuv420p -bf 0 -bufsize 1024k -g 250 "
               "-maxrate 1500k -b:a 64k -ar 48000 -ac 2 -af aresample=async=1:first_pts=0," +
               kAacLayouts +
               " -c:a aac -f avi "
               "file:/w/o.avi";
    // A GIF has no sound map, and its -r goes into the filter chain without an -r option of its
    // own. The palette filters come last, so the palette is made from the picture at its final
    // size and rate. -loop_output 0 becomes -loop 0, and the pixel format is dropped.
    QTest::newRow("GIF 160x120: at least one frame, fitted")
        << "-i i.avi -y -s 160x120 -f gif -pix_fmt rgb24 -loop_output 0 -r 2 o.gif" << true
        << "-map 0:V:0 -vf fps=2:eof_action=pass," + fit(160, 120) + "," + kPalette + " -loop 0 -f gif file:/w/o.gif";
    // Dividing by 1 leaves the sides free to be odd, down to a single pixel, where the default
    // filter asks for even ones. yadif comes before fps here, so frames are thinned out after
    // their fields have been joined.
    QTest::newRow("GIF same size, deinterlaced, square pixels")
        << "-i i.avi -y -deinterlace -f gif -pix_fmt rgb24 -loop_output 0 -r 2 o.gif" << true
        << "-map 0:V:0 -vf yadif=deint=interlaced,fps=2:eof_action=pass,"
           "scale=w='max(1,trunc(iw*sar/1)*1)':h='max(1,trunc(ih/1)*1)',setsar=1," +
               kPalette + " -loop 0 -f gif file:/w/o.gif";
    // The same old name gives a different encoder by container: h263 becomes flv here but stays
    // h263 in the 3GP row. FLV also gets a ceiling of 60 frames a second and a constant rate.
    QTest::newRow("FLV takes flv1 for h263")
        << "-i i.avi -y -vcodec h263 o.flv" << true
        << kVideo + "-c:v flv " + squareAt(60) + "-fpsmax 60 -fps_mode cfr -f flv file:/w/o.flv";
    QTest::newRow("iPod and iPhone video: MP4 with AAC, 30 frames a second at most")
        << "-i i.avi -y -vcodec mpeg4 -acodec aac o.m4v" << true
        << kVideo + "-c:v mpeg4 " + squareAt(30) + "-fpsmax 30 -af " + kAacLayouts + " -c:a aac -f ipod file:/w/o.m4v";
    QTest::newRow("MPEG program stream takes MP2 for AAC")
        << "-i i.avi -y -acodec aac o.mpg" << true
        << kVideo + squareAt(30) + "-fpsmax 30 -fps_mode cfr -c:a mp2 -f mpeg file:/w/o.mpg";
    // The 48 asked for is replaced by 12.2k, the highest bit rate AMR-NB has. AMR-NB works at 8000
    // Hz in mono, which this command already asks for.
    QTest::newRow("3GP with AMR-NB")
        << "-i i.avi -y -vcodec h263 -ab 48 -ar 8000 -ac 1 -acodec amr_nb o.3gp" << true
        << kVideo + "-c:v h263 " + squareAt(30) +
               "-fpsmax 30 -fps_mode cfr -b:a 12.2k -ar 8000 -ac 1 -c:a libopencore_amrnb -f 3gp file:/w/o.3gp";
    // Without an AMR-NB encoder the sound goes to AAC. The 48k then stands, and the AAC layout
    // filter appears, which the AMR-NB rows do not have.
    QTest::newRow("3GP without an AMR-NB encoder")
        << "-i i.avi -y -ab 48 -ar 8000 -ac 1 o.3gp" << false
        << kVideo + squareAt(30) + "-fpsmax 30 -fps_mode cfr -b:a 48k -ar 8000 -ac 1 -af " + kAacLayouts +
               " -c:a aac -f 3gp file:/w/o.3gp";
    // With no sound options at all, the container's default encoder still brings the rate, channel
    // count and bit rate it needs. They follow -c:a here, unlike options the command gave itself,
    // which come before it.
    QTest::newRow("3GP default sound is AMR-NB")
        << "-i i.avi -y o.3gp" << true
        << kVideo + squareAt(30) +
               "-fpsmax 30 -fps_mode cfr -c:a libopencore_amrnb -ar 8000 -ac 1 -b:a 12.2k -f 3gp file:/w/o.3gp";
    // With no encoder available, FFmpeg's own mpeg4 writes the stream under the XVID tag. The next
    // row shows that libxvid needs no such tag.
    QTest::newRow("XviD without libxvid")
        << "-i i.avi -y -vcodec xvid o.avi" << false
        << kVideo + "-c:v mpeg4 -tag:v XVID " + squareAt(60) +
               "-fpsmax 60 -fps_mode cfr -af aresample=async=1:first_pts=0 -f avi file:/w/o.avi";
    QTest::newRow("XviD with libxvid")
        << "-i i.avi -y -vcodec xvid o.avi" << true
        << kVideo + "-c:v libxvid " + squareAt(60) +
               "-fpsmax 60 -fps_mode cfr -af aresample=async=1:first_pts=0 -f avi file:/w/o.avi";
    // No encoder is named on either side, yet the H.264 rules apply: -sameq becomes -crf 18 rather
    // than -q:v 2, and the pixel format is set.
    QTest::newRow("MOV defaults to H.264")
        << "-i i.avi -y -sameq o.mov" << true
        << kVideo + squareAt(60) + "-fpsmax 60 -crf 18 -pix_fmt yuv420p -f mov file:/w/o.mov";
    // The bit rate wins and -qscale leaves no trace. The cap of 60 shows twice, in the fps filter
    // and as -fpsmax.
    QTest::newRow("H.264 ignores qscale at a bit rate")
        << "-i i.avi -y -b 400 -s 368x208 -qscale 25 -vcodec h264 o.avi" << true
        << kVideo + "-c:v libx264 -vf " + ownRate(60) + fit(368, 208) +
               " -fpsmax 60 -fps_mode cfr -b:v 400k -pix_fmt yuv420p -bf 0 -af aresample=async=1:first_pts=0 -f avi "
               "file:/w/o.avi";
    // -sameq turns into fixed rates for RealMedia, 3M with a maximum of 6M and a buffer of 480k,
    // and no -q:v is written. Both sides are cut to multiples of 4; for rv10 in the next row it is
    // 16.
    QTest::newRow("RealVideo 2: multiples of 4, a rate that keeps packets small")
        << "-i i.avi -y -sameq -vcodec rv20 o.rm" << true
        << kVideo + "-c:v rv20 -vf " + ownWholeRate(30) +
               "scale=w='max(4,trunc(iw*sar/4)*4)':h='max(4,trunc(ih/4)*4)',setsar=1 "
               "-fpsmax 30 -fps_mode cfr -b:v 3M -maxrate 6M -bufsize 480k -f rm file:/w/o.rm";
    // The command's own 300k and 600k stand, while the 480k buffer is still added because the
    // command named none.
    QTest::newRow("RealMedia keeps a lower maximum rate")
        << "-i i.avi -y -b 300 -maxrate 600 -vcodec rv10 o.rm" << true
        << kVideo + "-c:v rv10 -vf " + ownWholeRate(30) +
               "scale=w='max(16,trunc(iw*sar/16)*16)':h='max(16,trunc(ih/16)*16)',setsar=1 "
               "-fpsmax 30 -fps_mode cfr -b:v 300k -maxrate 600k -bufsize 480k -f rm file:/w/o.rm";
    QTest::newRow("WAVE is the sound alone")
        << "-i i.avi -y -f wav -ab 128 -ar 41000 -ac 2 -acodec pcm_s16le o.wav" << true
        << "-map 0:a:0 -b:a 128k -ar 41000 -ac 2 -c:a pcm_s16le -f wav file:/w/o.wav";
    // The extension is matched whatever its case, but the output keeps the name it was given. The
    // size and the picture's bit rate must not reach a command that maps no picture.
    QTest::newRow("MP3 drops picture options") << "-i i.avi -y -s 320x240 -b 300 -acodec mp3 o.MP3" << true
                                               << "-map 0:a:0 -c:a libmp3lame -f mp3 file:/w/o.MP3";
    QTest::newRow("experimental encoder") << "-i i.avi -y -acodec sonic o.mkv" << true
                                          << kVideo + squareAt(0) + "-c:a sonic -strict -2 -f matroska file:/w/o.mkv";
    QTest::newRow("lossless JPEG needs -strict -1")
        << "-i i.avi -y -vcodec ljpeg o.mkv" << true
        << kVideo + "-c:v ljpeg " + squareAt(0) + "-strict -1 -f matroska file:/w/o.mkv";
    // This encoder has a single rate and channel count, so 44100 and 2 are replaced by 8000 and 1
    // and not refused.
    QTest::newRow("RealAudio 1 at its only rate") << "-i i.avi -y -ar 44100 -ac 2 -acodec real_144 o.ra" << true
                                                  << "-map 0:a:0 -ar 8000 -ac 1 -c:a real_144 -f rm file:/w/o.ra";
}

void TestAdapterTranslation::profilesAndContainers()
{
    QFETCH(QString, old);
    QFETCH(bool, allEncoders);
    QFETCH(QString, expected);
    const auto t = run(old, allEncoders);
    QCOMPARE(t.status, adapter::Translation::Ok);
    // Comparing the whole tail, and not parts of it, also catches an option that was added without
    // being asked for.
    QCOMPARE(afterInput(t), expected);
}

void TestAdapterTranslation::refusals_data()
{
    QTest::addColumn<QString>("old");
    // 1 stands for a value or codec that cannot be used, 2 for a command line that cannot be
    // understood. They are compared with the status as a number, so the order of the enumeration
    // matters.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("inMessage");
    QTest::newRow("unknown option") << "-i i.avi -vf hflip o.avi" << 2 << "unknown option \"-vf\"";
    // The last word is the output, so -b has no value left. The message has to name that, not a
    // missing output.
    QTest::newRow("missing value") << "-i i.avi -b o.avi" << 2 << "needs a value";
    QTest::newRow("no input") << "-y -b 1 o.avi" << 2 << "no input";
    QTest::newRow("nothing") << "" << 2 << "usage";
    QTest::newRow("decoder only video") << "-i i.avi -vcodec vp3 o.avi" << 1 << "video codec \"vp3\"";
    QTest::newRow("decoder only audio") << "-i i.avi -acodec shorten o.avi" << 1 << "audio codec \"shorten\"";
    QTest::newRow("H.263 size") << "-i i.avi -s 320x240 -vcodec h263 o.avi" << 1 << "128x96 176x144";
    QTest::newRow("RealVideo 1 size") << "-i i.avi -s 100x100 -vcodec rv10 o.rm" << 1 << "multiples of 16";
    // Size and rate are written into a filter chain, where a comma starts another filter. A value
    // with anything after its numbers is refused as a whole and not cut to the part that fits. The
    // three rows below hold the same for ordinary video and for rates.
    QTest::newRow("GIF size") << "-i i.avi -s 1x1,movie=x -f gif o.gif" << 1 << "invalid frame size";
    QTest::newRow("video size") << "-i i.avi -s 320x240,movie=x o.avi" << 1 << "invalid frame size";
    QTest::newRow("video rate") << "-i i.avi -r 25,movie=x o.avi" << 1 << "invalid frame rate";
    QTest::newRow("GIF rate") << "-i i.avi -r 2,x -f gif o.gif" << 1 << "invalid frame rate";
    // Past what a double holds, and a number whose bits are past it.
    QTest::newRow("buffer past any number")
        << "-i i.avi -bufsize 1" + QString(400, u'0') + " o.avi" << 1 << "option \"-bufsize\" is out of range";
    // 1 followed by 308 zeros still fits a double, whose largest value is about 1.8e308, but its
    // eightfold, as bits, does not. The range must therefore be checked after the conversion too.
    QTest::newRow("buffer past any number of bits")
        << "-i i.avi -bufsize 1" + QString(308, u'0') + " o.avi" << 1 << "option \"-bufsize\" is out of range";
}

void TestAdapterTranslation::refusals()
{
    QFETCH(QString, old);
    QFETCH(int, status);
    QFETCH(QString, inMessage);
    const auto t = run(old);
    QCOMPARE(int(t.status), status);
    QVERIFY2(QString::fromStdString(t.message).contains(inMessage), t.message.c_str());
    // A refused translation hands back no arguments, so a caller cannot start FFmpeg with half a
    // command.
    QVERIFY(t.args.empty());
}

// Names that FFmpeg would read as an option, a number pattern or a network address must arrive as
// plain files. The "file:" prefix does that, together with the folder put in front of relative
// names; a path that starts with a slash keeps its own folder.
void TestAdapterTranslation::pathsStayPlainFiles()
{
    const auto t = adapter::translate(
        {"-i", "-in %d put.avi", "-y", "http://x/o%d.avi"}, [](std::string_view) { return true; }, "/w");
    QCOMPARE(t.status, adapter::Translation::Ok);
    // Looks the input up as the word after "-i", since its place depends on how many options stand
    // before it.
    QCOMPARE(t.args[std::size_t(std::find(t.args.begin(), t.args.end(), "-i") - t.args.begin()) + 1],
             std::string("file:/w/-in %d put.avi"));
    QCOMPARE(t.args.back(), std::string("file:/w/http://x/o%d.avi"));
    const auto absolute = adapter::translate(
        {"-i", "/v/-a.avi", "/o/b.avi"}, [](std::string_view) { return true; }, "/w");
    QCOMPARE(absolute.args.back(), std::string("file:/o/b.avi"));
    QVERIFY(std::find(absolute.args.begin(), absolute.args.end(), "file:/v/-a.avi") != absolute.args.end());
}

// Every output is one file written by a muxer chosen here; anything that
// would write a sequence, a playlist or an unknown format is refused.
void TestAdapterTranslation::outputFormats_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("muxer"); // empty: refused
    QTest::addColumn<QString>("inMessage");
    QTest::newRow("avi") << "o.avi"
                         << "avi"
                         << "";
    // The muxer follows from the extension in any case, and the file name is passed on unchanged.
    QTest::newRow("upper case") << "o.MPG"
                                << "mpeg"
                                << "";
    QTest::newRow("QuickTime") << "o.qt"
                               << "mov"
                               << "";
    QTest::newRow("Windows Media") << "o.wmv"
                                   << "asf"
                                   << "";
    QTest::newRow("RealAudio") << "o.ra"
                               << "rm"
                               << "";
    QTest::newRow("M4A") << "o.m4a"
                         << "ipod"
                         << "";
    QTest::newRow("image sequence") << "o.png"
                                    << ""
                                    << "Cannot write \".png\": FFmpeg writes it as a sequence";
    // The per cent sign has no part in the refusal wanted here: .jpg is refused for its format, as
    // .png is in the row above.
    QTest::newRow("JPEG sequence") << "o%d.jpg"
                                   << ""
                                   << "a sequence of files";
    QTest::newRow("HLS") << "o.m3u8"
                         << ""
                         << "playlist";
    QTest::newRow("DASH") << "o.mpd"
                          << ""
                          << "playlist";
    QTest::newRow("unknown") << "o.cda"
                             << ""
                             << "no single-file format is known";
    QTest::newRow("none") << "o"
                          << ""
                          << "without an extension";
}

void TestAdapterTranslation::outputFormats()
{
    QFETCH(QString, output);
    QFETCH(QString, muxer);
    QFETCH(QString, inMessage);
    const auto t = run("-i i.avi -y " + output);
    // An empty muxer marks a refusal, so the row's message is looked at and the test ends before
    // the success checks.
    if (muxer.isEmpty()) {
        QCOMPARE(t.status, adapter::Translation::BadValue);
        QVERIFY2(QString::fromStdString(t.message).contains(inMessage), t.message.c_str());
        return;
    }
    QCOMPARE(t.status, adapter::Translation::Ok);
    // The muxer is named with -f right before the output, so FFmpeg does not choose one itself
    // from the file name.
    QVERIFY2(afterInput(t).endsWith(" -f " + muxer + " file:/w/" + output), qPrintable(afterInput(t)));
}

// A forced format must still be one file; only listed demuxers read the input.
void TestAdapterTranslation::formatsStayContained()
{
    // A forced format beats the extension. The three after it use harmless extensions to show that
    // the forced name is checked as well and is refused when it stands for several files.
    QVERIFY(afterInput(run("-i i.avi -y -f mov o.mkv")).endsWith(" -f mov file:/w/o.mkv"));
    QCOMPARE(run("-i i.avi -y -f image2 o.gif").status, adapter::Translation::BadValue);
    QCOMPARE(run("-i i.avi -y -f hls o.avi").status, adapter::Translation::BadValue);
    QCOMPARE(run("-i i.avi -y -f tee o.avi").status, adapter::Translation::BadValue);
    // Split at the commas so that whole names are compared. In the joined text a short name such
    // as "rm" could be found inside a longer one.
    const auto whitelist =
        QString::fromLatin1(formats::inputFormatWhitelist().data(), qsizetype(formats::inputFormatWhitelist().size()))
            .split(u',');
    // The two tables must not overlap: a demuxer listed as refused may not turn up in the list
    // FFmpeg is given.
    for (std::string_view refused : formats::refusedInputFormats())
        QVERIFY2(!whitelist.contains(QLatin1String(refused.data(), qsizetype(refused.size()))), refused.data());
    // The other direction: a few ordinary formats must stay readable, so the list cannot be
    // tightened until everyday files fail.
    for (const char *common :
         {"mov", "matroska", "avi", "mpeg", "mpegts", "flv", "ogg", "wav", "mp3", "rm", "asf", "png_pipe", "voc"})
        QVERIFY2(whitelist.contains(QLatin1String(common)), common);
}

// Decoder-only rows carry nothing else; a fallback always names its encoder.
void TestAdapterTranslation::everyCodecRowIsConsistent()
{
    for (const auto &rule : adapter::codecRules()) {
        const QString name = QString::fromLatin1(rule.oldName.data(), rule.oldName.size());
        // A row with no encoder is refused before a fallback or a list of sizes could matter, so
        // either would be an entry without effect.
        if (rule.encoder.empty())
            QVERIFY2(rule.fallbackEncoder.empty() && rule.frameSizes.empty(), qPrintable(name));
        QVERIFY2(rule.fallbackTag.empty() || !rule.fallbackEncoder.empty(), qPrintable(name));
        // Comparing addresses asks that a search by kind and old name finds this very row. Two
        // rows with the same kind and name would fail here, because the search can return just one
        // of them.
        QCOMPARE(adapter::findCodecRule(rule.kind, rule.oldName), &rule);
    }
}

namespace {

// "P P* S3u C": a picture, a default-flagged picture, a sound of three
// unlabelled channels, a JPEG cover; "P@1" a picture at 1 frame a second;
// "N" chapters, none of them named, "K" named ones; "Xsubrip" a subtitle
// stream of that codec; "=T/P/M/R" the picture's transfer, primaries,
// matrix and range; "P@15~14.4" a picture whose last frames, repeats
// FFmpeg drops, hold it to 14.4 s.
// The layouts libopus takes: the Vorbis ones.
const QString kOpusLayouts = "mono|stereo|3.0|quad|5.0|5.1|6.1|7.1";

// The tone map from high to standard dynamic range, read as given.
QString toneMap(const QString &in)
{
    // Tone mapping works on linear light in floating point, so the picture is first made linear,
    // then converted to gbrpf32le, mapped, and brought back to BT.709 in limited range. The `in`
    // text tells the first zscale how to read the input, which matters when the stream does not
    // say so itself.
    return "zscale=" + in +
           ":t=linear:p=bt709:npl=100,format=gbrpf32le,tonemap=hable:desat=0,zscale=t=bt709:m=bt709:r=tv";
}
// A layout word for inputOf: the leading "=" marks it as colours, and the slashes part transfer,
// primaries, matrix and range.
const QString kPq = "=smpte2084/bt2020/bt2020nc/tv";

// Words are read from left to right, and each one that describes a stream appends it, so a word's
// position is its FFmpeg stream index. In "C P S S*" the last sound is stream 3, which a row
// expects as "-map 0:3". Chapter and colour words add no stream and do not shift the count.
adapter::InputStreams inputOf(const QString &layout)
{
    adapter::InputStreams in;
    for (const QString &word : layout.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u'N' || word == u'K') {
            in.chapters = 2;
            // Both letters give two chapters; just N marks them as unnamed.
            in.untitledChapters = word == u'N';
            continue;
        }
        if (word.startsWith(u'=')) {
            // value() returns an empty string for a name that is not there, so a shorter colour
            // word is allowed and does not fail on an index.
            const QStringList names = word.mid(1).split(u'/');
            in.colours = {names.value(0).toStdString(), names.value(1).toStdString(), names.value(2).toStdString(),
                          names.value(3).toStdString()};
            continue;
        }
        formats::StreamFacts f;
        // Handled before the flag letters are looked for, since a codec's name may hold them: the
        // "u" in "Xsubrip" says nothing about channels.
        if (word.startsWith(u'X')) {
            f.kind = formats::StreamKind::Other;
            f.codec = word.mid(1).toStdString();
            in.streams.push_back(f);
            continue;
        }
        // What does not start with S counts as a picture, cover art included; coverArt alone tells
        // the two apart.
        f.kind = word.startsWith(u'S') ? formats::StreamKind::Sound : formats::StreamKind::Picture;
        f.coverArt = word.startsWith(u'C');
        f.defaultFlag = word.contains(u'*');
        // The rate ends at the tilde: "P@15~14.4" gives 15 here and 14.4 held seconds below.
        // Without these marks both keep the values StreamFacts starts with.
        if (const qsizetype at = word.indexOf(u'@'); at >= 0)
            f.frameRate = word.mid(at + 1).section(u'~', 0, 0).toDouble();
        if (const qsizetype at = word.indexOf(u'~'); at >= 0)
            f.heldSeconds = word.mid(at + 1).toDouble();
        if (f.kind == formats::StreamKind::Sound) {
            // Just the character right after the S is read as a count, so "S3u" has three channels
            // and "S" or "S*" gets two. Channels count as labelled unless a "u" says otherwise.
            f.channels = word.size() > 1 && word[1].isDigit() ? word[1].digitValue() : 2;
            f.channelsLabelled = !word.contains(u'u');
        }
        // The four bytes and the 1x1 size must agree with what pictureBlock writes, as the Opus
        // row compares the two.
        if (f.coverArt) {
            in.cover.mime = "image/jpeg";
            in.cover.data = "JFIF";
            in.cover.width = in.cover.height = 1;
        }
        in.streams.push_back(f);
    }
    return in;
}

// The cover as Ogg players read it, built here on its own: a FLAC picture
// block (front cover, type, no description, 1x1, 24 bits) in base64.
QString pictureBlock()
{
    // QDataStream writes big-endian numbers by default, which is the byte order this block uses.
    // The texts are appended directly because streaming a QByteArray would put a length of its own
    // in front; the lengths are written by hand instead, 10 for "image/jpeg" and 4 for "JFIF".
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out << quint32(3) << quint32(10);
    block.append("image/jpeg");
    // The type was appended behind the first stream's back, so a second one opened in Append mode
    // goes on at the new end of the block.
    QDataStream rest(&block, QIODevice::Append);
    rest << quint32(0) << quint32(1) << quint32(1) << quint32(24) << quint32(0) << quint32(4);
    block.append("JFIF");
    return QString::fromLatin1(block.toBase64());
}

} // namespace

// The streams mapped are those the output check compares: default-flagged
// first, never cover art as the picture; the cover kept where music has a
// place for it; rates and channel layouts from the input.
void TestAdapterTranslation::streamsFromTheInput_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("expected"); // parts of the line after the input, in order
    QTest::addColumn<QStringList>("absent");
    // Chapters nobody named (a WAVE's cue points) are left out; others kept.
    QTest::newRow("untitled chapters left out")
        << "-i i.wav -y -ab 128 -acodec aac o.m4a"
        << "S N" << QStringList{"-map 0:a:0", "-map_chapters -1"} << QStringList{};
    // The same holds when a picture is mapped, so the rule does not hang on the sound-only path.
    QTest::newRow("untitled chapters left out of a picture")
        << "-i i.mkv -y o.mp4"
        << "P S N" << QStringList{"-map 0:V:0", "-map_chapters -1"} << QStringList{};
    // The counterpart: without chapters the option must not appear, or the command would differ
    // from the first one for no reason.
    QTest::newRow("no chapters, nothing to leave out")
        << "-i i.wav -y -ab 128 -acodec aac o.m4a"
        << "S" << QStringList{"-map 0:a:0"} << QStringList{"-map_chapters"};
    for (const char *kept : {"-acodec aac o.m4a", "-acodec mp3 o.mp3", "-acodec opus o.opus", "-acodec wmav2 o.wma"})
        QTest::addRow("named chapters kept: %s", kept) << QStringLiteral("-i i.mkv -y -ab 128 %1").arg(kept) << "S K"
                                                       << QStringList{"-map 0:a:0"} << QStringList{"-map_chapters"};
    // FLAC is the odd one among the sound formats: even named chapters are dropped, whereas the
    // four in the loop above keep them.
    QTest::newRow("named chapters left out of FLAC") << "-i i.mkv -y -acodec flac o.flac"
                                                     << "S K" << QStringList{"-map_chapters -1"} << QStringList{};
    for (const char *kept : {"o.mp4", "o.m4v", "o.mov", "o.mkv", "o.webm", "o.wmv", "o.nut"})
        QTest::addRow("named chapters kept in %s", kept) << QStringLiteral("-i i.mkv -y %1").arg(kept) << "P S K"
                                                         << QStringList{"-map 0:V:0"} << QStringList{"-map_chapters"};
    // In these containers named chapters are left out too, which for the ones in the loop above
    // happens just to unnamed ones.
    for (const char *dropped : {"o.avi", "o.ogv", "o.flv", "o.mpg", "o.3gp"})
        QTest::addRow("named chapters left out of %s", dropped)
            << QStringLiteral("-i i.mkv -y %1").arg(dropped) << "P S K" << QStringList{"-map_chapters -1"}
            << QStringList{};
    // Every text subtitle track, in the container's own text format; the
    // language goes along with the stream.
    QTest::newRow("text subtitles to MP4 as its own text")
        << "-i i.mkv -y o.mp4"
        << "P S Xsubrip Xass" << QStringList{kVideo + "-map 0:2 -map 0:3 ", "-c:s:0 mov_text -c:s:1 mov_text"}
        << QStringList{"-c:s:2"};
    QTest::newRow("to an iPod's M4V and to QuickTime likewise")
        << "-i i.mkv -y o.m4v"
        << "P S Xwebvtt" << QStringList{kVideo + "-map 0:2 ", "-c:s:0 mov_text"} << QStringList{};
    // Each subtitle is converted whatever its source codec, and the numbers after "-c:s:" count
    // the output's subtitles, not the input's streams.
    QTest::newRow("to WebM as WebVTT") << "-i i.mkv -y o.webm"
                                       << "P S Xsubrip Xmov_text"
                                       << QStringList{kVideo + "-map 0:2 -map 0:3 ", "-c:s:0 webvtt -c:s:1 webvtt"}
                                       << QStringList{};
    QTest::newRow("Matroska keeps them as they are, MP4's text as SubRip")
        << "-i i.mp4 -y o.mkv"
        << "P S Xass Xmov_text Xwebvtt"
        << QStringList{"-map 0:2 -map 0:3 -map 0:4 ", "-c:s:0 copy -c:s:1 subrip -c:s:2 copy"} << QStringList{};
    // Streams 2 and 4 are bitmaps and are skipped. The text track is input stream 3 but the first
    // subtitle of the output, hence "-map 0:3" with "-c:s:0". The dash at the end of the map shows
    // that the number is complete.
    QTest::newRow("picture subtitles left out, the text ones counted on")
        << "-i i.mkv -y o.mkv"
        << "P S Xhdmv_pgs_subtitle Xsubrip Xdvd_subtitle" << QStringList{kVideo + "-map 0:3 -", "-c:s:0 copy"}
        << QStringList{"0:2", "0:4", "-c:s:1"};
    // The subtitle is input stream 0, yet it is mapped after the picture and the sound, so the
    // output's order does not follow the input's.
    QTest::newRow("subtitles before the picture")
        << "-i i.mkv -y o.mp4"
        << "Xsubrip P S" << QStringList{kVideo + "-map 0:0 -", "-c:s:0 mov_text"} << QStringList{};
    QTest::newRow("M4A carries them too")
        << "-i i.mkv -y -ab 128 -acodec aac o.m4a"
        << "S Xsubrip" << QStringList{"-map 0:a:0 -map 0:1 -", "-c:s:0 mov_text"} << QStringList{};
    // The absent "-c:s" is a prefix and so covers a codec for a subtitle of any number.
    for (const char *without : {"o.avi", "o.flv", "o.ogv", "o.mpg", "o.3gp", "o.wmv"})
        QTest::addRow("%s carries none", without) << QStringLiteral("-i i.mkv -y %1").arg(without) << "P S Xsubrip"
                                                  << QStringList{"-map 0:V:0"} << QStringList{"0:2", "-c:s"};
    // The format given with -f decides, not the extension: the output is called .mkv but follows
    // AVI's rules for chapters and subtitles.
    QTest::newRow("a format named for another container gets none")
        << "-i i.mkv -y -f avi o.mkv"
        << "P S Xsubrip K" << QStringList{"-map_chapters -1"} << QStringList{"0:2", "-c:s"};
    // Repeats FFmpeg drops: the last picture held to the stream's end, at
    // the output's rate; the GIF's after its own few frames.
    QTest::newRow("held last frame padded to the stream's end")
        << "-i i.ogv -y -r 25 o.mp4"
        << "P@15~14.4" << QStringList{"-vf fps=25,tpad=stop=-1:stop_mode=clone,trim=duration=14.400000,"}
        << QStringList{};
    // tpad with stop=-1 repeats the last frame without end, so trim has to follow and cut at 14.4
    // seconds; on its own the padding would not stop.
    QTest::newRow("held last frame in a GIF") << "-i i.ogv -y -r 2 o.gif"
                                              << "P@15~14.4"
                                              << QStringList{"fps=2:eof_action=pass,tpad=stop=-1:stop_mode=clone,"
                                                             "trim=duration=14.400000,"}
                                              << QStringList{};
    QTest::newRow("no padding where the packets tell")
        << "-i i.ogv -y -r 25 o.mp4"
        << "P@15" << QStringList{"-vf fps=25,"} << QStringList{"tpad", "trim"};
    // The flagged picture is stream 1 and is mapped by its index, while the sound keeps its
    // general form because the first one is taken anyway.
    QTest::newRow("two pictures, the second the default")
        << "-i i.avi -y o.mkv"
        << "P P* S S" << QStringList{"-map 0:1 -map 0:a:0? -vf"} << QStringList{"0:V:0"};
    // A sound picked by its index is known to exist, so its map carries no question mark.
    QTest::newRow("two sounds, the second the default")
        << "-i i.avi -y o.mkv"
        << "P S S*" << QStringList{"-map 0:V:0 -map 0:2 -vf"} << QStringList{"0:a"};
    // The first of each kind is named as such: the command the adapter runs
    // before it knows the streams, which then goes on.
    QTest::newRow("both defaults first") << "-i i.avi -y o.mkv"
                                         << "P* P S* S" << QStringList{"-map 0:V:0 -map 0:a:0? -vf"}
                                         << QStringList{"0:0", "0:2"};
    // The flag on the cover must not win. As 0:V:0 skips covers, it already means stream 1 here
    // and the command can stay as it is.
    QTest::newRow("cover art before the picture, even flagged")
        << "-i i.avi -y o.mkv"
        << "C* P S" << QStringList{"-map 0:V:0 -map 0:a:0? -vf"} << QStringList{"0:0"};
    // The picture's map has no question mark, so FFmpeg itself stops and reports what is missing;
    // the translation does not decide that.
    QTest::newRow("cover art only: FFmpeg is asked for a picture it cannot find")
        << "-i i.avi -y o.mkv"
        << "S C" << QStringList{"-map 0:V:0 -map 0:a:0? -vf"} << QStringList{"0:1"};
    QTest::newRow("no sound: the sound is optional")
        << "-i i.avi -y o.mkv"
        << "P" << QStringList{"-map 0:V:0 -map 0:a:0? -vf"} << QStringList{};
    QTest::newRow("a second sound after cover art")
        << "-i i.avi -y o.mkv"
        << "C P S S*" << QStringList{"-map 0:V:0 -map 0:3 -vf"} << QStringList{};
    // Like a missing picture, a missing sound is left to FFmpeg: the map here has no question
    // mark, unlike the optional one in video commands.
    QTest::newRow("no sound for a sound profile: FFmpeg is asked for one")
        << "-i i.avi -y -acodec mp3 o.mp3"
        << "P" << QStringList{"-map 0:a:0 -c:a libmp3lame"} << QStringList{};
    // The cover is copied as it is and flagged as an attached picture, which keeps players from
    // taking it for a video track.
    QTest::newRow("MP3 keeps the cover as an attached picture")
        << "-i i.avi -y -acodec mp3 o.mp3"
        << "S C" << QStringList{"-map 0:a:0 -map 0:1 -c:v copy -disposition:v:0 attached_pic -c:a libmp3lame -f mp3"}
        << QStringList{};
    QTest::newRow("M4A and FLAC too") << "-i i.avi -y -acodec flac o.flac"
                                      << "C S*"
                                      << QStringList{"-map 0:a:0 -map 0:0 -c:v copy -disposition:v:0 attached_pic"}
                                      << QStringList{};
    QTest::newRow("a sound profile takes the default-flagged sound")
        << "-i i.avi -y -acodec mp3 o.mp3"
        << "S S*" << QStringList{"-map 0:1 -c:a libmp3lame"} << QStringList{"0:a"};
    // The picture travels as a tag in this case, so stream 1 must not be mapped. The expected text
    // comes from pictureBlock, built apart from the code under test.
    QTest::newRow("Opus keeps it as a picture comment")
        << "-i i.avi -y -acodec opus o.opus"
        << "S C" << QStringList{"-map 0:a:0 -metadata METADATA_BLOCK_PICTURE=" + pictureBlock(), " -c:a libopus"}
        << QStringList{"0:1"};
    QTest::newRow("WAVE has no place for it")
        << "-i i.avi -y -f wav -acodec pcm_s16le o.wav"
        << "S C" << QStringList{"-map 0:a:0 -c:a pcm_s16le"} << QStringList{"0:1", "METADATA", "-c:v"};
    // With the rate fixed at 11 there is nothing to cap, so -fpsmax must be missing although 3GP
    // otherwise sets it to 30.
    QTest::newRow("a fixed rate: fps first, so a held last frame keeps its time")
        << "-i i.avi -y -r 11 -s 176x144 -vcodec h263 o.3gp"
        << "P@1 S" << QStringList{"-vf fps=11,scale=", " -r 11 -fps_mode cfr"} << QStringList{"-fpsmax"};
    QTest::newRow("the input's own rate, under the container's ceiling")
        << "-i i.avi -y -sameq -vcodec mpeg4 o.avi"
        << "P@1 S" << QStringList{"-vf " + ownRate(60) + "scale=", " -fpsmax 60 -fps_mode cfr"} << QStringList{"fps=1"};
    // ASF keeps no packet durations: a player guesses the last frame's.
    QTest::newRow("ASF never under 10 frames a second")
        << "-i i.avi -y -sameq -vcodec wmv2 o.wmv"
        << "P@1 S" << QStringList{"-vf fps=10,scale=", " -r 10 -fps_mode cfr"} << QStringList{"-fpsmax"};
    // The limit is compared with the rate before rounding: 9.99 is still under 10 and is raised.
    QTest::newRow("ASF just under 10 frames a second")
        << "-i i.avi -y -sameq -vcodec wmv2 o.asf"
        << "P@9.99 S" << QStringList{"-vf fps=10,scale=", " -r 10 -fps_mode cfr"} << QStringList{"-fpsmax"};
    // Exactly 10 is enough to keep the input's rate. The absent "fps=10" tells the fixed filter
    // from the expression, which starts with a quote.
    QTest::newRow("ASF at 10 frames a second keeps the input's rate")
        << "-i i.avi -y -sameq -vcodec wmv2 o.wmv"
        << "P@10 S" << QStringList{"-vf " + ownMillisecondRate(60) + "scale=", " -fpsmax 60 -fps_mode cfr"}
        << QStringList{"fps=10"};
    QTest::newRow("RealVideo never under 10 frames a second")
        << "-i i.avi -y -sameq -vcodec rv20 o.rm"
        << "P@1 S" << QStringList{"-vf fps=10,scale=", " -r 10 "} << QStringList{};
    QTest::newRow("RealVideo at or over 10 frames a second keeps its rate")
        << "-i i.avi -y -sameq -vcodec rv20 o.rm"
        << "P@10 S" << QStringList{"-vf " + ownWholeRate(30), "-fpsmax 30"} << QStringList{"fps=10"};
    // RealMedia's header holds whole frames a second: 29.97 would be declared
    // as 29, and a full decode then stumbles once a second.
    QTest::newRow("RealMedia at a fractional rate takes the nearest whole one")
        << "-i i.avi -y -r 29.97 -sameq -vcodec rv20 o.rm"
        << "P@30 S" << QStringList{"-vf fps=30,", " -r 30 "} << QStringList{"1001"};
    // 12.5 lies halfway and goes up to 13. Both the filter and -r must carry the rounded number,
    // or the two would contradict each other.
    QTest::newRow("RealMedia rounds a rate half a frame up")
        << "-i i.avi -y -r 12.5 -sameq -vcodec rv20 o.rm"
        << "P@30 S" << QStringList{"-vf fps=13,", " -r 13 "} << QStringList{"12.5"};
    QTest::newRow("RealMedia takes one frame a second from half a frame")
        << "-i i.avi -y -r 0.5 -sameq -vcodec rv20 o.rm"
        << "P@30 S" << QStringList{"-vf fps=1,", " -r 1 "} << QStringList{"0.5"};
    // 0.4 would round to 0, so it is passed on as it is. With 0.5 in the row above the rounding
    // gives 1, the lowest rate it can yield.
    QTest::newRow("RealMedia leaves a rate under half a frame for FFmpeg to refuse")
        << "-i i.avi -y -r 0.4 -sameq -vcodec rv20 o.rm"
        << "P@30 S" << QStringList{"-vf fps=0.4,", " -r 0.4 "} << QStringList{"fps=1"};
    // VP9 would keep a 4:4:4 or 10-bit source as it is, in profiles few
    // players decode; the alpha plane stays where there is one.
    QTest::newRow("WebM pictures in 4:2:0")
        << "-i i.avi -y -sameq o.webm"
        << "P@25 S" << QStringList{",setsar=1,format=yuv420p|yuva420p -"} << QStringList{"-pix_fmt"};
    // The absent "format=" makes sure that the 4:2:0 rule for WebM does not spread to other
    // encoders.
    QTest::newRow("other encoders take the picture's own format")
        << "-i i.avi -y -sameq -vcodec mpeg4 o.avi"
        << "P@25 S" << QStringList{",setsar=1 "} << QStringList{"format="};
    QTest::newRow("other containers keep a fractional rate")
        << "-i i.avi -y -r 29.97 -sameq -vcodec wmv2 o.wmv"
        << "P@30 S" << QStringList{"-vf fps=30000/1001,", " -r 30000/1001 "} << QStringList{};
    QTest::newRow("three unlabelled channels get a layout")
        << "-i i.avi -y -acodec opus o.opus"
        << "S3u"
        << QStringList{"-af channelmap=channel_layout=3.0,aformat=channel_layouts=" + kOpusLayouts + " -c:a libopus"}
        << QStringList{};
    // Without the "u" the channels already have positions, so assigning them anew with channelmap
    // could move them; the list of accepted layouts is still applied.
    QTest::newRow("labelled channels stay as they are")
        << "-i i.avi -y -acodec opus o.opus"
        << "S3" << QStringList{"-map 0:a:0 -af aformat=channel_layouts=" + kOpusLayouts + " -c:a"}
        << QStringList{"channelmap"};
    QTest::newRow("two unlabelled channels are plain stereo")
        << "-i i.avi -y -acodec opus o.opus"
        << "S2u" << QStringList{"-map 0:a:0 -af aformat=channel_layouts=" + kOpusLayouts + " -c:a"}
        << QStringList{"channelmap"};
    // Encoders that refuse layouts they do not know get the nearest they take.
    QTest::newRow("WMA takes two channels at most")
        << "-i i.avi -y -acodec wmav2 o.wma"
        << "S3" << QStringList{"-af aformat=channel_layouts=mono|stereo -c:a wmav2"} << QStringList{};
    // Pictures of high dynamic range are mapped to the standard range once
    // at their final size, before the encoder's format cuts their depth.
    QTest::newRow("PQ to H.264: mapped before x264's own format")
        << "-i i.avi -y -vcodec h264 o.mp4"
        << "P@25 " + kPq + " S"
        << QStringList{",setsar=1," + toneMap("tin=smpte2084:pin=bt2020:min=bt2020nc:rin=tv") + "[v] ",
                       "-pix_fmt yuv420p"}
        << QStringList{};
    QTest::newRow("HLG to VP9: mapped before its 4:2:0")
        << "-i i.avi -y -sameq o.webm"
        << "P@25 =arib-std-b67/bt2020/bt2020nc/tv S"
        << QStringList{",setsar=1," + toneMap("tin=arib-std-b67:pin=bt2020:min=bt2020nc:rin=tv") +
                       ",format=yuv420p|yuva420p[v] -"}
        << QStringList{};
    // The mapping follows the fit, so it runs on the small picture and also covers the black bars.
    QTest::newRow("HDR at a fixed size: mapped after the fit")
        << "-i i.avi -y -s 320x240 -vcodec mpeg4 o.avi"
        << "P@25 " + kPq + " S"
        << QStringList{fit(320, 240) + "," + toneMap("tin=smpte2084:pin=bt2020:min=bt2020nc:rin=tv") + "[v] "}
        << QStringList{};
    // Mapping before the split lets both copies, the one that makes the palette and the one drawn
    // with it, hold the same standard-range colours.
    QTest::newRow("HDR to a GIF: mapped before the palette")
        << "-i i.avi -y -s 160x120 o.gif"
        << "P@25 " + kPq
        << QStringList{"setsar=1," + toneMap("tin=smpte2084:pin=bt2020:min=bt2020nc:rin=tv") + ",split[a][b]"}
        << QStringList{};
    // "unknown" and "reserved" are names a probe may give but not values to hand to zscale, so
    // each is replaced by the usual one for high dynamic range.
    QTest::newRow("HDR that does not say its primaries, matrix or range: BT.2020, limited")
        << "-i i.avi -y -vcodec mpeg4 o.avi"
        << "P@25 =smpte2084/unknown/reserved/unknown S"
        << QStringList{toneMap("tin=smpte2084:pin=bt2020:min=bt2020nc:rin=tv")} << QStringList{};
    // Here each name is usable and must be passed on instead of the usual values: smpte432 for the
    // primaries and pc for the range.
    QTest::newRow("HDR in full range, with P3 primaries")
        << "-i i.avi -y -vcodec mpeg4 o.avi"
        << "P@25 =arib-std-b67/smpte432/bt2020nc/pc S"
        << QStringList{toneMap("tin=arib-std-b67:pin=smpte432:min=bt2020nc:rin=pc")} << QStringList{};
    // FFmpeg copies the input's HDR10 side data onto a stream mapped from
    // it, never onto one a filter graph makes from a blank first input.
    QTest::newRow("HDR: the picture comes from a graph whose first input is blank")
        << "-i i.avi -y -vcodec h264 o.mp4"
        << "P@25 " + kPq + " S"
        << QStringList{"-f lavfi -i nullsrc=s=16x16:r=1:d=1 -filter_complex [1:v]nullsink;[0:V:0]fps=",
                       "[v] -map [v] -map 0:a:0? -c:v libx264"}
        << QStringList{"-vf"};
    // The label [v] goes on the last filter of the whole chain. Placed any earlier, it would map a
    // picture that has not been through the palette.
    QTest::newRow("HDR to a GIF: the palette ends the graph")
        << "-i i.avi -y -s 160x120 o.gif"
        << "P@25 " + kPq << QStringList{"[b][p]paletteuse=new=1[v] -map [v]"} << QStringList{"-vf"};
    QTest::newRow("a standard picture is left as it is")
        << "-i i.avi -y -vcodec h264 o.mp4"
        << "P@25 =bt709/bt709/bt709/tv S" << QStringList{"-map 0:V:0", ",setsar=1 "}
        << QStringList{"zscale", "tonemap", "lavfi", "-filter_complex"};
    QTest::newRow("a picture that does not say its transfer is left as it is")
        << "-i i.avi -y -vcodec h264 o.mp4"
        << "P@25 =unknown/bt2020/bt2020nc/tv S" << QStringList{",setsar=1 "} << QStringList{"zscale", "tonemap"};
    // The transfer alone decides. Wide BT.2020 primaries and matrix with a standard transfer are
    // no reason to map.
    QTest::newRow("a BT.2020 picture of standard range is left as it is")
        << "-i i.avi -y -vcodec h264 o.mp4"
        << "P@25 =bt2020-10/bt2020/bt2020nc/tv S" << QStringList{",setsar=1 "} << QStringList{"zscale", "tonemap"};
    // The input's colours are those of high dynamic range, but as no picture is mapped, neither a
    // filter nor a graph may appear.
    QTest::newRow("a sound profile has no picture to map")
        << "-i i.avi -y -acodec mp3 o.mp3"
        << "S P " + kPq << QStringList{"-map 0:a:0 -c:a libmp3lame"} << QStringList{"zscale", "-vf"};
    QTest::newRow("MP3's encoder converts by itself")
        << "-i i.avi -y -acodec mp3 o.mp3"
        << "S3" << QStringList{"-map 0:a:0 -c:a libmp3lame"} << QStringList{"-af"};
}

void TestAdapterTranslation::streamsFromTheInput()
{
    QFETCH(QString, old);
    QFETCH(QString, input);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    const adapter::InputStreams in = inputOf(input);
    const auto t = adapter::translate(
        toStd(old), [](std::string_view) { return true; }, "/w", &in);
    QCOMPARE(t.status, adapter::Translation::Ok);
    // For rows whose input is not i.avi this is the whole command, input part included, so an
    // absent part must be a text that does not occur there either.
    const QString line = afterInput(t);
    // The search goes on behind the part found last, so the parts have to appear in the row's
    // order and cannot overlap. What stands between them is left open.
    qsizetype from = 0;
    for (const QString &part : expected) {
        const qsizetype at = line.indexOf(part, from);
        QVERIFY2(at >= 0, qPrintable(part + "\n  not in: " + line));
        from = at + part.size();
    }
    // The absent parts are looked for in the whole line, not just behind the last match.
    for (const QString &part : absent)
        QVERIFY2(!line.contains(part), qPrintable(part + "\n  in: " + line));
}

// Each size rule at its edge and one step past it.
void TestAdapterTranslation::sizesAtTheirLimits_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("refusal"); // empty: translated
    // Two pixels each way is the smallest size accepted; the next two rows go one below it on one
    // side at a time, so both sides have to be checked.
    QTest::newRow("two pixels") << "-s 2x2"
                                << "";
    QTest::newRow("one pixel wide") << "-s 1x2"
                                    << "invalid frame size";
    QTest::newRow("one pixel high") << "-s 2x1"
                                    << "invalid frame size";
    QTest::newRow("H.264 even") << "-s 322x240 -vcodec h264"
                                << "";
    QTest::newRow("H.264 odd width") << "-s 321x240 -vcodec h264"
                                     << "multiples of 2";
    QTest::newRow("H.264 odd height") << "-s 320x241 -vcodec h264"
                                      << "multiples of 2";
    QTest::newRow("RealVideo 1 at 16") << "-s 176x144 -vcodec rv10"
                                       << "";
    // 184 is 11.5 times 16: a multiple of 8 that a weaker check would let through. 176x144 above
    // is 11 by 9 blocks of 16.
    QTest::newRow("RealVideo 1 at 8") << "-s 184x144 -vcodec rv10"
                                      << "multiples of 16";
    QTest::newRow("RealVideo 2 at 4") << "-s 180x144 -vcodec rv20"
                                      << "";
    // 178 is even but not a multiple of 4, while 180 above is 45 times 4 and no multiple of 16,
    // which separates this rule from the one for RealVideo 1.
    QTest::newRow("RealVideo 2 at 2") << "-s 178x144 -vcodec rv20"
                                      << "multiples of 4";
    QTest::newRow("H.263 listed size") << "-s 704x576 -vcodec h263"
                                       << "";
    // "04x576" is the tail of the listed "704x576". A plain search in the list's text would find
    // it, so whole entries have to be compared.
    QTest::newRow("H.263 part of a listed size") << "-s 04x576 -vcodec h263"
                                                 << "takes only these frame sizes";
    // One line short of H.263's 352x288, so a near miss is refused and not moved to the closest
    // size.
    QTest::newRow("H.263 other size") << "-s 352x287 -vcodec h263"
                                      << "takes only these frame sizes";
}

void TestAdapterTranslation::sizesAtTheirLimits()
{
    QFETCH(QString, old);
    QFETCH(QString, refusal);
    // Matroska sets no limits of its own on the size in these rows, so the refusal comes from the
    // size check or the codec's rule.
    const auto t = run("-i i.avi " + old + " o.mkv");
    if (refusal.isEmpty()) {
        // For an accepted size the status is enough here; the filters it leads to are covered by
        // the other tables.
        QCOMPARE(t.status, adapter::Translation::Ok);
        return;
    }
    QCOMPARE(t.status, adapter::Translation::BadValue);
    QVERIFY2(QString::fromStdString(t.message).contains(refusal), t.message.c_str());
}

// Two files' commands as one run's: each input keeps its options before it,
// each output its own, with the inputs it names renumbered and its tags and
// chapters taken from its own input; what cannot be renumbered is refused.
void TestAdapterTranslation::sharedCommand_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("shared"); // empty: refused
    // Options that stand before -i belong to that input, so the joined command must repeat them in
    // front of each one.
    const QStringList in{"-nostdin", "-protocol_whitelist", "file", "-i"};
    // The tags FFmpeg's own copy of the first input's leaves out.
    const QStringList notCopied{"-metadata",     "duration=", "-metadata",     "creation_time=", "-metadata",
                                "company_name=", "-metadata", "product_name=", "-metadata",      "product_version="};
    // All inputs come first, then the outputs. The first file's maps stay at 0; in the second,
    // "0:a:0?" becomes "1:a:0?" and "0:2" becomes "1:2". Each output is given tags and chapters
    // from its own input, since FFmpeg would otherwise take both from the first one that has them.
    QTest::newRow("maps") << in + QStringList{"a", "-map", "0:a:0", "-c:a", "flac", "A"}
                          << in + QStringList{"b", "-map", "0:a:0?", "-map", "0:2", "-c:a", "flac", "B"}
                          << in + QStringList{"a"} + in + QStringList{"b", "-map_metadata", "0"} + notCopied +
                                 QStringList{"-map_chapters", "0", "-map",          "0:a:0", "-c:a",
                                             "flac",          "A", "-map_metadata", "1"} +
                                 notCopied + QStringList{"-map_chapters", "1",    "-map", "1:a:0?", "-map",
                                                         "1:2",           "-c:a", "flac", "B"};
    // The number changes behind a minus sign too: "-0:s" becomes "-1:s" and still leaves streams
    // out. The "-1" of -map_chapters means none and stays, and no second -map_chapters is added.
    // Tags copied for a stream are renumbered but do not replace the file's own tag options, which
    // are still added.
    QTest::newRow("no chapters, a stream's tags, a stream left out")
        << QStringList{"-i", "a", "-map", "0", "-map", "-0:s", "-map_chapters", "-1", "A"}
        << QStringList{"-i", "b", "-map", "0", "-map", "-0:s", "-map_metadata:s:a", "0:s:a", "-map_chapters", "-1", "B"}
        << QStringList{"-i", "a", "-i", "b", "-map_metadata", "0"} + notCopied +
               QStringList{"-map", "0", "-map", "-0:s", "-map_chapters", "-1", "A", "-map_metadata", "1"} + notCopied +
               QStringList{"-map", "1", "-map", "-1:s", "-map_metadata:s:a", "1:s:a", "-map_chapters", "-1", "B"};
    // When a command already says where the file's tags come from, with or without ":g", neither
    // the added -map_metadata nor the emptied tags appear. "-1" means no tags and is not
    // renumbered. The chapters were not mentioned, so they are added.
    QTest::newRow("the file's own tags") << QStringList{"-i", "a", "-map_metadata", "0", "A"}
                                         << QStringList{"-i", "b", "-map_metadata:g", "-1", "B"}
                                         << QStringList{"-i",
                                                        "a",
                                                        "-i",
                                                        "b",
                                                        "-map_chapters",
                                                        "0",
                                                        "-map_metadata",
                                                        "0",
                                                        "A",
                                                        "-map_chapters",
                                                        "1",
                                                        "-map_metadata:g",
                                                        "-1",
                                                        "B"};
    // Renumbering counts on one input for each command. With two, the second file's inputs would
    // not simply move up by one.
    QTest::newRow("a second input") << QStringList{"-i", "a", "A"}
                                    << QStringList{"-f", "lavfi", "-i", "nullsrc", "-i", "b", "B"} << QStringList{};
    QTest::newRow("a filter graph") << QStringList{"-i", "a", "-filter_complex", "[0:a]anull[s]", "-map", "[s]", "A"}
                                    << QStringList{"-i", "b", "B"} << QStringList{};
    // The input is named inside a filter's text, where a number cannot be told reliably from other
    // text, so the command is refused and not rewritten.
    QTest::newRow("an input named in a filter")
        << QStringList{"-i", "a", "A"} << QStringList{"-i", "b", "-af", "amovie=x[0:a]", "B"} << QStringList{};
    // "b" belongs to -i, so the second command has no output to place.
    QTest::newRow("no output") << QStringList{"-i", "a", "A"} << QStringList{"-i", "b"} << QStringList{};
}

void TestAdapterTranslation::sharedCommand()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, shared);
    std::vector<std::vector<std::string>> commands(2);
    for (const QString &w : first)
        commands[0].push_back(w.toStdString());
    for (const QString &w : second)
        commands[1].push_back(w.toStdString());
    const auto got = adapter::sharedCommand(commands);
    // An empty list in the row means that no shared command may come back; the contents are
    // compared just when there is one.
    QCOMPARE(got.has_value(), !shared.isEmpty());
    if (!got)
        return;
    QStringList words;
    for (const std::string &w : *got)
        words << QString::fromStdString(w);
    QCOMPARE(words, shared);
}

// Gives the program a QCoreApplication, so the tests run without a display. The moc file must come
// after the class it describes; the methods defined below it are already declared there.
QTEST_GUILESS_MAIN(TestAdapterTranslation)
#include "tst_adaptertranslation.moc"

// The adapter starts FFmpeg before it knows the input's streams and replaces
// it only when knowing them changes the command: for an input whose first
// picture and sound are the ones taken, nothing may change.
void TestAdapterTranslation::plainInputsKeepTheFirstCommand_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("input");
    // True when the command made with the streams must equal the one made without them, which lets
    // a running FFmpeg go on.
    QTest::addColumn<bool>("same");
    const QString zune =
        "-i i.avi -y -b 1500 -r 29.97 -s 320x240 -vcodec h264 -ab 64 -ar 48000 -ac 2 -acodec aac o.mp4";
    const QString mp3 = "-i i.avi -y -ab 192 -acodec mp3 o.mp3";
    QTest::newRow("picture and sound") << zune << "P S" << true;
    QTest::newRow("both flagged") << zune << "P* S*" << true;
    QTest::newRow("picture only") << zune << "P" << true;
    // The missing picture does not change the command, even though a video is asked for: the map
    // stays the same and FFmpeg reports the lack.
    QTest::newRow("sound only") << zune << "S" << true;
    QTest::newRow("cover art, then the picture") << zune << "C P S" << true;
    QTest::newRow("sound to MP3") << mp3 << "S" << true;
    QTest::newRow("sound and a picture to MP3") << mp3 << "S P" << true;
    // Choosing stream 1 replaces "0:V:0" by "0:1", so the command differs. The next row does the
    // same for the sound.
    QTest::newRow("the second picture flagged") << zune << "P P* S" << false;
    QTest::newRow("the second sound flagged") << zune << "P S S*" << false;
    // An MP3 has room for the cover, so a map for it is added. In the row with the Zune command a
    // cover is skipped and nothing changes.
    QTest::newRow("a cover to keep") << mp3 << "S C" << false;
    QTest::newRow("a picture of standard range") << zune << "P =bt709/bt709/bt709/tv S" << true;
    QTest::newRow("a picture of high dynamic range") << zune << "P " + kPq + " S" << false;
    // MP4 keeps named chapters without being told to, so no option is added.
    QTest::newRow("named chapters where they are kept") << zune << "P S K" << true;
    QTest::newRow("a picture subtitle, left out") << zune << "P S Xdvd_subtitle" << true;
    // A text subtitle has to be mapped by its index, which the first command could not know. The
    // bitmap one above is left out and so needs no change.
    QTest::newRow("a text subtitle to carry") << zune << "P S Xsubrip" << false;
}

void TestAdapterTranslation::plainInputsKeepTheFirstCommand()
{
    QFETCH(QString, old);
    QFETCH(QString, input);
    QFETCH(bool, same);
    const adapter::InputStreams in = inputOf(input);
    const auto any = [](std::string_view) { return true; };
    const auto first = adapter::translate(toStd(old), any, "/w");
    // The same arguments once more, now with the streams; a null or missing pointer is what the
    // adapter's first command stands for.
    const auto final = adapter::translate(toStd(old), any, "/w", &in);
    QCOMPARE(final.status, adapter::Translation::Ok);
    // Compares whole argument lists, so even a different order or spelling with the same meaning
    // counts as a change and would have FFmpeg replaced.
    QCOMPARE(final.args == first.args, same);
}

// The probe's report as the adapter reads it: whole ones come back as they
// went, anything cut short or garbled is no report at all.
void TestAdapterTranslation::streamReports_data()
{
    QTest::addColumn<QByteArray>("text"); // empty: the written report of "P@25 S3u C*" with a cover
    QTest::addColumn<bool>("read");
    // An empty text with true asks streamReports to fill in a written report; the "nothing" row,
    // empty with false, keeps its empty text and has to be refused.
    QTest::newRow("written, with a cover") << QByteArray() << true;
    QTest::newRow("no streams") << QByteArray("end\n") << true;
    QTest::newRow("nothing") << QByteArray("") << false;
    // The closing "end" line is what proves a report whole. A probe that stops halfway leaves it
    // out, and even complete stream lines before that point do not count.
    QTest::newRow("no end") << QByteArray("stream p 1 0 25 0 1 0 h264\n") << false;
    QTest::newRow("after the end") << QByteArray("end\nstream p 1 0 25 0 1\n") << false;
    QTest::newRow("unknown kind") << QByteArray("stream x 1 0 25 0 1 0 h264\nend\n") << false;
    QTest::newRow("flag not 0 or 1") << QByteArray("stream p 2 0 25 0 1 0 h264\nend\n") << false;
    QTest::newRow("rate not a number") << QByteArray("stream p 1 0 fast 0 1 0 h264\nend\n") << false;
    // A number has to take up its whole word. A reader that stops at the first letter would accept
    // 25 here.
    QTest::newRow("rate with trailing letters") << QByteArray("stream p 1 0 25fps 0 1 0 h264\nend\n") << false;
    QTest::newRow("channels with trailing letters") << QByteArray("stream s 1 0 0 2ch 1 0 aac\nend\n") << false;
    QTest::newRow("cover size with trailing letters") << QByteArray("cover image/png 1 1 3b\nabc\nend\n") << false;
    // The words are told apart by position, so one missing would make the rest slip: the codec
    // must not be read as a number or be taken as left out.
    QTest::newRow("a word short") << QByteArray("stream p 1 0 25 0 1\nend\n") << false;
    QTest::newRow("held seconds not a number") << QByteArray("stream p 1 0 25 0 1 long h264\nend\n") << false;
    QTest::newRow("held seconds below nothing") << QByteArray("stream p 1 0 25 0 1 -1 h264\nend\n") << false;
    // Ten bytes are announced, but just eight follow, counting the "end" line, so the size runs
    // past the end of the text.
    QTest::newRow("cover cut short") << QByteArray("cover image/png 1 1 10\nabc\nend\n") << false;
    // After the two bytes announced comes the "c" where the newline must be.
    QTest::newRow("cover longer than said") << QByteArray("cover image/png 1 1 2\nabc\nend\n") << false;
    // A size one past the largest wraps to nothing when the newline is counted.
    QTest::newRow("cover of the largest size")
        << QByteArray("cover image/png 1 1 18446744073709551615\nend\n") << false;
    // The byte after the cover must be its newline, not the next line's start.
    QTest::newRow("cover without its newline") << QByteArray("cover image/png 1 1 3\nabcXend\n") << false;
    QTest::newRow("untitled chapters") << QByteArray("stream s 1 0 0 2 1 0 pcm_s16le\nchapters 3 untitled\nend\n")
                                       << true;
    QTest::newRow("titled chapters") << QByteArray("chapters 1 titled\nend\n") << true;
    // A chapters line with a count of 0 says nothing and is refused, not read as "no chapters".
    QTest::newRow("no chapters counted") << QByteArray("chapters 0 titled\nend\n") << false;
    QTest::newRow("chapters not counted") << QByteArray("chapters untitled\nend\n") << false;
    QTest::newRow("chapters of another kind") << QByteArray("chapters 3 named\nend\n") << false;
    // A second line of the same kind would leave open which one counts, so the whole report is
    // refused; the same holds for the colours below.
    QTest::newRow("chapters twice") << QByteArray("chapters 3 untitled\nchapters 3 untitled\nend\n") << false;
    QTest::newRow("colours") << QByteArray("stream p 1 0 25 0 1 0 hevc\ncolours smpte2084 bt2020 bt2020nc tv\nend\n")
                             << true;
    // Four names are required, no fewer and, as the next row shows, no more.
    QTest::newRow("colours a name short") << QByteArray("colours smpte2084 bt2020 bt2020nc\nend\n") << false;
    QTest::newRow("colours a name long") << QByteArray("colours smpte2084 bt2020 bt2020nc tv pc\nend\n") << false;
    QTest::newRow("colours twice") << QByteArray(
                                          "colours smpte2084 bt2020 bt2020nc tv\ncolours bt709 bt709 bt709 tv\nend\n")
                                   << false;
    // The eight bytes announced are "end", newline, "end", newline; then come the cover's own
    // newline and the real end. The reader must step over the cover by its size and not look for
    // lines in it.
    QTest::newRow("cover bytes that look like lines") << QByteArray("cover image/png 1 1 8\nend\nend\n\nend\n") << true;
}

void TestAdapterTranslation::streamReports()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, read);
    // Picture, sound and cover are streams 0, 1 and 2; the lines below add what the layout string
    // cannot express.
    adapter::InputStreams written = inputOf("P@25~14.4 S3u C*");
    // 30000/1001 has no short decimal form, so the report must write enough digits for the number
    // to come back. QCOMPARE allows doubles a tiny relative difference.
    written.streams[0].frameRate = 30000.0 / 1001;
    // The length is given because the data holds zero bytes, where a plain C string would end:
    // eight bytes are spelled out and the ninth is the literal's own closing zero. A newline and
    // an "end" line inside test that the cover is read by its size.
    written.cover.data = std::string("\xff\xd8\n\0end\n", 9);
    written.chapters = 4;
    written.untitledChapters = true;
    written.streams.push_back({.kind = formats::StreamKind::Other, .codec = "subrip"});
    written.colours = {"arib-std-b67", "bt2020", "bt2020nc", "pc"};
    if (text.isEmpty() && read)
        text = QByteArray::fromStdString(formats::writeStreamReport(written));
    // Built with the size, so that the zero bytes inside the cover do not end the text.
    const auto report = formats::readStreamReport(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(report.has_value(), read);
    // Just the written report has known contents to compare. For the other rows, whether the text
    // was accepted is the whole test.
    if (!report || QTest::currentDataTag() != QLatin1String("written, with a cover"))
        return;
    QCOMPARE(report->streams.size(), written.streams.size());
    for (size_t i = 0; i < written.streams.size(); ++i) {
        const formats::StreamFacts &a = report->streams[i], &b = written.streams[i];
        QVERIFY(a.kind == b.kind);
        QCOMPARE(a.defaultFlag, b.defaultFlag);
        QCOMPARE(a.coverArt, b.coverArt);
        QCOMPARE(a.frameRate, b.frameRate);
        QCOMPARE(a.channels, b.channels);
        QCOMPARE(a.channelsLabelled, b.channelsLabelled);
        // inputOf leaves the codec of pictures and sounds empty. As the words of a line are parted
        // by spaces, an empty one would vanish, so it is written as "none" and comes back as that.
        QCOMPARE(a.codec, b.codec.empty() ? std::string("none") : b.codec);
        QCOMPARE(a.heldSeconds, b.heldSeconds);
    }
    QCOMPARE(report->cover.mime, written.cover.mime);
    QCOMPARE(report->cover.data, written.cover.data);
    QCOMPARE(report->cover.width, written.cover.width);
    QVERIFY(report->untitledChapters);
    QCOMPARE(report->chapters, 4);
    // The four names are compared one by one, as two of them swapped would still read as a valid
    // line.
    QCOMPARE(report->colours.transfer, written.colours.transfer);
    QCOMPARE(report->colours.primaries, written.colours.primaries);
    QCOMPARE(report->colours.matrix, written.colours.matrix);
    QCOMPARE(report->colours.range, written.colours.range);
}
