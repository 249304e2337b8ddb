// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SourceSummary.h"

#include "window/SourceFacts.h"

#include <cmath>
#include <utility>

namespace {

// Shapes people know by name, and how near a picture must come to one.
constexpr std::pair<int, int> kNamedShapes[] = {{4, 3},  {16, 9}, {1, 1}, {3, 2},  {5, 4},
                                                {9, 16}, {3, 4},  {2, 3}, {16, 10}};
// Relative, so 0.01 means within one percent: 854x480 is 1.779 against 1.778 for 16:9 and takes
// that name. The named shapes lie further apart than this, so a picture matches one at most.
constexpr double kNear = 0.01;

// FFmpeg's codec names as people write them; others in capitals.
constexpr std::pair<const char *, const char *> kSoundNames[] = {
    {"aac", "AAC"},       {"mp3", "MP3"},       {"mp2", "MP2"},       {"ac3", "AC-3"},  {"eac3", "E-AC-3"},
    {"opus", "Opus"},     {"vorbis", "Vorbis"}, {"flac", "FLAC"},     {"alac", "ALAC"}, {"dts", "DTS"},
    {"truehd", "TrueHD"}, {"amr_nb", "AMR-NB"}, {"amr_wb", "AMR-WB"}, {"wmav1", "WMA"}, {"wmav2", "WMA"}};

// Every codec starting with "pcm_" reads as plain PCM, whatever its sample format. A name not in
// the table is put in capitals.
QString codecName(const QString &codec)
{
    if (codec.startsWith(QLatin1String("pcm_")))
        return QStringLiteral("PCM");
    for (const auto &[ffmpeg, shown] : kSoundNames)
        if (codec == QLatin1String(ffmpeg))
            return QString::fromLatin1(shown);
    return codec.toUpper();
}

} // namespace

// Gives the shape as displayed, not as stored: pixel aspect first, then the turn, then the nearest
// name.
QString SourceSummary::aspect(const SourceFacts &facts)
{
    if (!facts.hasPicture())
        return {};
    // Pixels count as square when the aspect is missing or 0. With 16:15 pixels, 720x576 gives 720
    // * 1.0667 / 576 = 1.333, which is 4:3.
    const double pixel = facts.aspectNum > 0 && facts.aspectDen > 0 ? double(facts.aspectNum) / facts.aspectDen : 1.0;
    double shape = facts.width * pixel / facts.height;
    // A quarter turn swaps the sides: 1920x1080 turned by 90 becomes 0.5625 and reads 9:16.
    if (facts.turn == 90 || facts.turn == 270)
        shape = 1 / shape;
    for (const auto &[w, h] : kNamedShapes)
        if (std::abs(shape / (double(w) / h) - 1) < kNear)
            return QStringLiteral("%1:%2").arg(w).arg(h);
    // A shape without a name is given against 1: 1920x804 reads "2.39:1".
    return QStringLiteral("%1:1").arg(shape, 0, 'f', 2);
}

QString SourceSummary::rate(int num, int den)
{
    if (num <= 0 || den <= 0)
        return {};
    const double fps = double(num) / den;
    // Whole rates bare; NTSC's 30000/1001 as 29.97, film's 24000/1001 as 23.976.
    QString shown = QString::number(fps, 'f', 3);
    // The three decimals guarantee a point, which stops this loop before it can eat zeros of the
    // whole part: "30.000" becomes "30.", then "30".
    while (shown.endsWith(u'0'))
        shown.chop(1);
    if (shown.endsWith(u'.'))
        shown.chop(1);
    return tr("%1 fps").arg(shown);
}

QString SourceSummary::length(double seconds)
{
    // Rounded before it is split, so the seconds never show as 60: 59.6 becomes 60 and reads
    // "1:00". Negative lengths count as 0.
    const qint64 whole = qint64(std::llround(std::max(0.0, seconds)));
    const qint64 h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    return h ? QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss)
             : QStringLiteral("%1:%2").arg(m).arg(ss);
}

// The channel count is used only when the layout is empty: "ac3" with 6 channels and no layout
// reads "AC-3 6 channels". With neither known, the codec stands alone.
QString SourceSummary::soundName(const QString &codec, const QString &layout, int channels)
{
    QString shown = layout;
    // "5.1(side)" and "5.1" sound the same to a listener.
    if (const qsizetype paren = shown.indexOf(u'('); paren > 0)
        shown.truncate(paren);
    if (shown.isEmpty() && channels > 0)
        shown = channels == 1 ? tr("1 channel") : tr("%1 channels").arg(channels);
    return shown.isEmpty() ? codecName(codec) : codecName(codec) + u' ' + shown;
}

// Joins the parts in a fixed order. Rate, HDR and rotation are left out when there is nothing to
// say; the length and both track counts are always there, even at 0.
QString SourceSummary::text(const SourceFacts &facts)
{
    QStringList parts;
    if (facts.hasPicture()) {
        // Width and height are swapped for the same turns as in aspect(), so that the size and the
        // shape beside it agree.
        const bool sideways = facts.turn == 90 || facts.turn == 270;
        parts << QStringLiteral("%1x%2")
                     .arg(sideways ? facts.height : facts.width)
                     .arg(sideways ? facts.width : facts.height)
              << aspect(facts);
        if (const QString r = rate(facts.rateNum, facts.rateDen); !r.isEmpty())
            parts << r;
    } else {
        parts << tr("Sound only");
    }
    parts << length(facts.seconds);
    if (!facts.hdr.isEmpty())
        parts << tr("HDR (%1)").arg(facts.hdr.toUpper());
    if (facts.turn)
        parts << tr("rotated %1\u00b0").arg(facts.turn);
    QStringList sounds;
    for (const SourceFacts::Sound &s : facts.sounds)
        sounds << soundName(s.codec, s.layout, s.channels);
    // The brackets with the names come only when there are tracks, so a silent file reads "0 sound
    // tracks".
    QString sound = sounds.size() == 1 ? tr("1 sound track") : tr("%1 sound tracks").arg(sounds.size());
    if (!sounds.isEmpty())
        sound += QStringLiteral(" (%1)").arg(sounds.join(QStringLiteral(", ")));
    const qsizetype subtitles = facts.subtitles.size();
    parts << sound << (subtitles == 1 ? tr("1 subtitle track") : tr("%1 subtitle tracks").arg(subtitles));
    return parts.join(QStringLiteral(", "));
}
